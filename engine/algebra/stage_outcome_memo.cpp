// The memo of costly steps' outcomes: see stage_outcome_memo.h.

#include "engine/algebra/stage_outcome_memo.h"

#include <algorithm>

#include "engine/algebra/unchanged_input_memo.h"

namespace qb {

namespace {

// Shared by every call on this thread, so no lock is needed; closing a scope only clears tOpen and
// leaves the contents for the next stage.
thread_local StageOutcomeMemo tMemo;
thread_local bool tOpen = false;
thread_local int64_t tHits = 0;

StageOutcomeMemo::Outcome PrivateCopy(const StageOutcomeMemo::Outcome& outcome) {
    StageOutcomeMemo::Outcome copy = outcome;
    // Copying the vector alone would leave its expressions sharing nodes with the source.
    for (SymScalar& s : copy) s.CopyStructure();
    return copy;
}

}  // namespace

StageOutcomeMemo* StageOutcomeMemo::Open() noexcept { return tOpen ? &tMemo : nullptr; }

// The counts are added up, so two inputs of 150 nodes each reach the limit of 300.
bool StageOutcomeMemo::WorthRemembering(std::initializer_list<const SymScalar*> inputs) {
    int32_t nodes = 0;
    for (const SymScalar* s : inputs) nodes += s->NodeCount();
    return nodes >= kMinNodes;
}

std::string StageOutcomeMemo::KeyOf(CostlyStep step,
                                    std::initializer_list<const SymScalar*> inputs) {
    // The step leads the key, so equal inputs to different steps stay apart: a 12-byte image under
    // kCancellation gives "c12:" and then the image.
    std::string key(1, static_cast<char>(step));
    for (const SymScalar* s : inputs) {
        // The byte image, empty when the writer refuses it.
        const std::string image = UnchangedInputMemo::KeyOf(*s);
        // One refused image voids the whole key, since a key without it would also match other
        // inputs.
        if (image.empty()) return std::string();
        // Each image's length leads it, so no two input lists share a key.
        key += std::to_string(image.size()) + ':' + image;
    }
    return key;
}

std::optional<StageOutcomeMemo::Outcome> StageOutcomeMemo::Find(const std::string& key) const {
    const auto found = outcomes_.find(key);
    if (found == outcomes_.end()) return std::nullopt;
    ++tHits;
    return PrivateCopy(found->second);
}

void StageOutcomeMemo::Remember(const std::string& key, const Outcome& outcome) {
    int64_t nodes = 0;
    for (const SymScalar& s : outcome) nodes += s.NodeCount();
    // Nothing is evicted: once a bound is reached, new outcomes are dropped and the old ones keep
    // answering. Key bytes are counted together with those of the refusals.
    if (key.empty() || outcomes_.size() >= kMaxEntries || keyBytes_ + key.size() > kMaxKeyBytes ||
        outcomeNodes_ + nodes > kMaxOutcomeNodes) {
        return;
    }
    // A key already present keeps its first outcome and is not counted twice.
    if (outcomes_.emplace(key, PrivateCopy(outcome)).second) {
        keyBytes_ += key.size();
        outcomeNodes_ += nodes;
    }
}

void StageOutcomeMemo::RememberRefusal(const std::string& key, std::uint64_t nodesMade) {
    if (key.empty() || refusals_.size() >= kMaxEntries || keyBytes_ + key.size() > kMaxKeyBytes) {
        return;
    }
    const auto [entry, added] = refusals_.emplace(key, nodesMade);
    if (added) {
        keyBytes_ += key.size();
    } else {
        // The highest count reached is the strongest bound: after refusals at 400 and 900 nodes,
        // RecalledOrComputed refuses with 900 left and tries again with 901.
        entry->second = std::max(entry->second, nodesMade);
    }
}

std::uint64_t StageOutcomeMemo::KnownNeed(const std::string& key) const {
    const auto found = refusals_.find(key);
    return found == refusals_.end() ? 0 : found->second;
}

void StageOutcomeMemo::ForgetAll() noexcept {
    // The totals must be reset along with the maps, or the bounds would stay used up. tOpen is
    // untouched, so a stage can call this inside its own scope.
    tMemo.outcomes_.clear();
    tMemo.refusals_.clear();
    tMemo.keyBytes_ = 0;
    tMemo.outcomeNodes_ = 0;
}

int64_t StageOutcomeMemo::HitCount() noexcept { return tHits; }

// outermost_ is initialised before the body sets tOpen, so it records whether a scope was already
// open.
StageOutcomeScope::StageOutcomeScope() : outermost_(!tOpen) { tOpen = true; }

StageOutcomeScope::~StageOutcomeScope() {
    // Also runs when a stage is left by an exception, such as the time bound's.
    if (outermost_) tOpen = false;
}

}  // namespace qb
