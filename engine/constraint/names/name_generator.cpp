/*
 * Turns counters into name texts and checks them against the name spaces: Next draws candidates
 * from the derived class's Generate until no space contains one, then adds that one with the
 * generator as its holder. Releasing runs the other way, first to the spaces and then, in
 * generators that rewind, to the counter. GeometryNameGenerator bundles eight generators over one
 * shared space array, so that each series skips the names of the others.
 * SubscriptNameArrayGenerator only queries the spaces and counts its groups itself.
 */
#include "engine/constraint/names/name_generator.h"

#include "engine/constraint/names/name_space.h"

namespace qb {

namespace {

// The whole text as a non-negative decimal number, or -1.
int32_t DecimalValue(std::wstring_view text) {
    // Nine digits reach at most 999999999, which fits int32_t; a tenth could overflow the sum
    // below.
    if (text.empty() || text.size() > 9) return -1;
    int32_t n = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return -1;
        n = n * 10 + static_cast<int32_t>(c - L'0');
    }
    return n;
}

}  // namespace

// --- NameGenerator ---------------------------------------------------------------------

HBName NameGenerator::Next() {
    if (spaces_ == nullptr) return Generate();
    // Candidates found held are used up: the counter has moved past them, and they come round
    // again only after a rewind or Reset.
    HBName name = Generate();
    while (spaces_->Contains(name)) name = Generate();
    spaces_->Add(name, this);
    return name;
}

HBName NameGenerator::GenerateOnly() { return Generate(); }

void NameGenerator::Reserve(const HBName& name) {
    if (spaces_ != nullptr) spaces_->Add(name, this);
}

bool NameGenerator::AddReference(const HBName& name) {
    return spaces_ != nullptr && spaces_->AddReference(name, this);
}

void NameGenerator::Release(const HBName& name) {
    if (spaces_ != nullptr) spaces_->Release(name, this);
}

void NameGenerator::Reset() {}

HBName NameGenerator::NextFrom(const HBName& proposed) {
    if (spaces_ == nullptr) return proposed;
    // A free proposal leaves the sequence where it was; only a held one draws candidates from it.
    HBName name = proposed;
    while (spaces_->Contains(name)) name = GenerateOnly();
    spaces_->Add(name, this);
    return name;
}

bool NameGenerator::IsHeld(const HBName& name) const {
    return spaces_ != nullptr && spaces_->Contains(name);
}

// --- SimpleNameGenerator ---------------------------------------------------------------

HBName SimpleNameGenerator::Generate() { return HBName(base_ + std::to_wstring(TakeCounter())); }

void SimpleNameGenerator::RewindFor(int32_t released) {
    // With the counter at 5, releasing number 4 sets it to 4, while releasing 2 changes nothing.
    // The test for a negative number matters at counter 0, where DecimalValue's -1 would otherwise
    // match and make the counter -1.
    if (released >= 0 && counter_ == released + 1) counter_ = released;
}

void SimpleNameGenerator::Release(const HBName& name) {
    NameGenerator::Release(name);
    const std::wstring text = name.GetText();
    // The prefix test also keeps substr within the text, since it throws when the start lies past
    // the end.
    if (text.starts_with(base_))
        RewindFor(DecimalValue(std::wstring_view(text).substr(base_.size())));
}

// --- SubscriptNameGenerator ------------------------------------------------------------

HBName SubscriptNameGenerator::Generate() { return HBName(Base(), std::to_wstring(TakeCounter())); }

void SubscriptNameGenerator::Release(const HBName& name) {
    NameGenerator::Release(name);
    if (name.Kind() == kNameKindSubscript) RewindFor(DecimalValue(name.Name().SubscriptText()));
}

// --- AlphabetNameGenerator -------------------------------------------------------------

std::wstring AlphabetNameGenerator::Letters(int32_t n) const {
    // For 'A' and 26 letters, 26 gives high 1, lowered to 0, hence AA; 675 gives high 25, lowered
    // to 24, hence YZ. At 676 high is 26 and already stands for two letters (AA), so it is not
    // lowered and the result is AAA.
    if (n < size_) return std::wstring(1, static_cast<wchar_t>(first_ + n));
    const int32_t high = n / size_;
    return Letters(high < size_ ? high - 1 : high) + Letters(n % size_);
}

HBName AlphabetNameGenerator::Generate() { return HBName(Letters(counter_++)); }

void AlphabetNameGenerator::Release(const HBName& name) {
    NameGenerator::Release(name);
    // Counter 0 means there is no last name, and Letters must not be asked for -1. The base
    // Release has already run, so the loop below sees the spaces without this holder. Example: A,
    // B and C are out and B came back earlier; releasing C steps from 3 to 2, then over the free B
    // to 1, and stops at the held A.
    if (counter_ == 0 || name.GetText() != Letters(counter_ - 1)) return;
    --counter_;
    while (counter_ > 0 && !IsHeld(HBName(Letters(counter_ - 1)))) --counter_;
}

// --- SymbolsThenSubscriptsNameGenerator ------------------------------------------------

HBName SymbolsThenSubscriptsNameGenerator::Generate() {
    // With eight symbols, counter 7 gives the last symbol alone, 8 the base with subscript 0, and
    // 9 subscript 1.
    const int32_t n = counter_++;
    const auto symbols = static_cast<int32_t>(symbols_.size());
    if (n < symbols) return HBName(std::wstring(1, symbols_[static_cast<size_t>(n)]));
    return HBName(std::wstring(1, base_), std::to_wstring(n - symbols));
}

// --- GeometryNameGenerator -------------------------------------------------------------

GeometryNameGenerator::GeometryNameGenerator(NameSpaceArray& spaces) : NameGenerator(nullptr) {
    series_[0] = std::make_unique<SimpleNameGenerator>(L"v", &spaces);
    series_[1] = std::make_unique<AlphabetNameGenerator>(L'r', 6, &spaces);
    series_[2] = std::make_unique<AlphabetNameGenerator>(L'A', 26, &spaces);
    series_[3] = std::make_unique<SimpleNameGenerator>(L"L", &spaces);
    series_[4] = std::make_unique<SimpleNameGenerator>(L"C", &spaces);
    series_[5] = std::make_unique<SimpleNameGenerator>(L"u", &spaces);
    series_[6] = std::make_unique<SimpleNameGenerator>(L"x", &spaces);
    series_[7] = std::make_unique<SimpleNameGenerator>(L"y", &spaces);
    for (std::size_t i = 0; i < series_.size(); ++i) {
        auto space = std::make_unique<SimpleNameSpace>(series_[i].get());
        SimpleNameSpace* own = space.get();
        // The raw pointer is taken before the move and kept only if the array accepts the space.
        // Otherwise it stays null, and the reserving and prefetching methods do nothing for that
        // series.
        if (spaces.Push(std::move(space))) seriesSpaces_[i] = own;
    }
}

// The inherited Next would find null spaces here and return an unchecked candidate, so series 0,
// which has the spaces, answers instead.
HBName GeometryNameGenerator::Next() { return series_[0]->Next(); }

HBName GeometryNameGenerator::Generate() { return series_[0]->Generate(); }

void GeometryNameGenerator::Release(const HBName& name) {
    // The name does not tell which series made it, so each is asked; a series rewinds only if the
    // text matches its own last name.
    for (int32_t i = 0; i <= 5; ++i) series_[static_cast<size_t>(i)]->Release(name);
}

void GeometryNameGenerator::Reset() {
    for (int32_t i = 0; i <= 5; ++i) series_[static_cast<size_t>(i)]->Reset();
}

std::size_t GeometryNameGenerator::SeriesIndex(int32_t series) noexcept {
    const bool known = series >= 1 && series < kSeriesCount;
    return known ? static_cast<std::size_t>(series) : 0;
}

NameGenerator& GeometryNameGenerator::Series(int32_t series) const { return *series_[SeriesIndex(series)]; }

HBName GeometryNameGenerator::NextName(int32_t series) { return Series(series).Next(); }

// Only the series' own space records names for the series' generator (the generators are
// this class's own, and no other space is made for them), so a reserved name goes there
// directly rather than past every space of the array.
void GeometryNameGenerator::ReserveIn(int32_t series, const HBName& name) {
    const std::size_t index = SeriesIndex(series);
    // The series' counter stays put: a later Next reaches the reserved name, finds it held and
    // moves on.
    if (SimpleNameSpace* space = seriesSpaces_[index]) space->Add(name, series_[index].get());
}

void GeometryNameGenerator::ReserveTextIn(int32_t series, std::wstring_view text, std::size_t hash) {
    if (SimpleNameSpace* space = seriesSpaces_[SeriesIndex(series)]) space->AddText(text, hash);
}

void GeometryNameGenerator::PrefetchIn(int32_t series, std::size_t hash) const noexcept {
    if (const SimpleNameSpace* space = seriesSpaces_[SeriesIndex(series)]) space->Prefetch(hash);
}

// This object's own spaces are null, so its inherited IsHeld is always false; series 0 asks the
// shared array, which covers every series.
bool GeometryNameGenerator::Holds(const HBName& name) const { return series_[0]->IsHeld(name); }

void GeometryNameGenerator::ReserveRoom(int32_t series, std::size_t count) {
    if (SimpleNameSpace* space = seriesSpaces_[SeriesIndex(series)]) space->Reserve(count);
}

// --- SubscriptNameArrayGenerator -------------------------------------------------------

SubscriptNameArrayGenerator::SubscriptNameArrayGenerator(const std::wstring& letters,
                                                         NameSpaceArray* spaces)
    : letters_(letters), spaces_(spaces) {
    for (wchar_t letter : letters_) {
        generators_.push_back(
            std::make_unique<SubscriptNameGenerator>(std::wstring(1, letter), spaces));
    }
}

std::vector<HBName> SubscriptNameArrayGenerator::NextGroup() {
    std::vector<HBName> names;
    for (;;) {
        names.clear();
        // The counter moves on before the check, so without a Reset the next call starts after the
        // group returned here.
        const std::wstring subscript = std::to_wstring(group_++);
        bool held = false;
        for (wchar_t letter : letters_) {
            names.emplace_back(std::wstring(1, letter), subscript);
            held = held || (spaces_ != nullptr && spaces_->Contains(names.back()));
        }
        // One held name rejects the whole group: for "xy" with only y₀ held, the answer is x₁, y₁,
        // though x₀ is free.
        if (!held || letters_.empty()) return names;
    }
}

}  // namespace qb
