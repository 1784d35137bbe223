#include "doc/file/doc_xml_parser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include <wx/filename.h>
#include <wx/intl.h>

#include "doc/file/stored_expressions.h"
#include "doc/file/xml_attribute_map.h"
#include "doc/items/attached_item.h"
#include "doc/items/label.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"

namespace qb {

// --- Handler base ------------------------------------------------------------------------

int ktDocXmlParser::ktDocXmlHandler::ReadAttachMode(XmlAttributeMap& attributes) {
    XmlAttributeMap::Hint hint;
    return ReadAttachMode(attributes, hint);
}

int ktDocXmlParser::ktDocXmlHandler::ReadAttachMode(XmlAttributeMap& attributes, XmlAttributeMap::Hint& hint) {
    const std::wstring& mode = attributes.Value(L"attach_mode", hint);
    pendingAttachMode_ = mode.empty() || mode == L"constant_clearance" ? 1 : 0;
    return pendingAttachMode_;
}

void ktDocXmlParser::ktDocXmlHandler::ApplyAttachMode(const ktItemWeakRef& item) const {
    if (pendingAttachMode_ == -1) return;
    const ktItemPtr locked = item.lock();
    // Only the mode: the element's position is applied after it, in the new mode.
    if (ktAttachedItem* attached = locked ? locked->AsAttachedItem() : nullptr)
        attached->SetAttachMode(pendingAttachMode_, false);
}

void ktDocXmlParser::ktDocXmlHandler::ApplyPosition(const ktItemWeakRef& item,
                                                    const s_point& position) const {
    const ktItemPtr locked = item.lock();
    ktAttachedItem* attached = locked ? locked->AsAttachedItem() : nullptr;
    if (attached != nullptr && attached->PlaceAtReadPosition(position) && parser_ != nullptr &&
        parser_->GetDocument() != nullptr)
        parser_->GetDocument()->NoteItemAtReadPosition(locked);
}

void ktDocXmlParser::ktDocXmlHandler::ApplyDisplayProperties(
    const ktItemWeakRef& item, const ktDisplayProperties& properties) {
    if (const ktItemPtr locked = item.lock()) locked->SetDisplayProperties(properties);
}

void ktDocXmlParser::ktDocXmlHandler::ApplyResultOptions(const ktItemWeakRef& item) const {
    if (parser_ == nullptr || !parser_->HasPendingResultOptions()) return;
    const ktItemPtr locked = item.lock();
    if (!locked) return;
    // The element carries only the switches: the item keeps the name it has.
    ktResultOptions options = parser_->GetPendingResultOptions();
    ktResultOptions own;
    if (locked->GetOutputName(own)) options.name = own.name;
    locked->SetOutputName(options);
}

namespace {
// The named attribute's text when the element carries it. A missing one is entered by
// the lookup as the format's reading routines expect, and reads as not given.
const std::wstring* GivenAttribute(XmlAttributeMap& attributes, std::wstring_view name) {
    bool inserted = false;
    const XmlAttributeMap::Entry& entry = attributes.FindOrInsert(name, inserted);
    return entry.given ? &entry.value : nullptr;
}

const std::wstring* GivenAttribute(XmlAttributeMap& attributes, std::wstring_view name,
                                   XmlAttributeMap::Hint& hint) {
    bool inserted = false;
    const XmlAttributeMap::Entry& entry = attributes.FindOrInsert(name, inserted, hint);
    return entry.given ? &entry.value : nullptr;
}
}  // namespace

s_point ktDocXmlParser::ktDocXmlHandler::ReadPoint(XmlAttributeMap& attributes, std::wstring_view x,
                                                   std::wstring_view y) const {
    XmlAttributeMap::Hint xHint;
    XmlAttributeMap::Hint yHint;
    return ReadPoint(attributes, x, y, xHint, yHint);
}

s_point ktDocXmlParser::ktDocXmlHandler::ReadPoint(XmlAttributeMap& attributes, std::wstring_view x,
                                                   std::wstring_view y, XmlAttributeMap::Hint& xHint,
                                                   XmlAttributeMap::Hint& yHint) const {
    double coordinates[2] = {0.0, 0.0};
    const std::wstring_view names[2] = {x, y};
    XmlAttributeMap::Hint* hints[2] = {&xHint, &yHint};
    for (int i = 0; i < 2; ++i) {
        const std::wstring* text = GivenAttribute(attributes, names[i], *hints[i]);
        if (parser_ == nullptr) {
            if (text != nullptr) ReadReal(*text, coordinates[i]);
        } else if (text == nullptr) {
            // Every element that has a place writes both coordinates: one missing was lost.
            parser_->NoteCoordinateMissing();
        } else if (!ReadReal(*text, coordinates[i])) {
            parser_->NoteCoordinateNotANumber();
        }
    }
    return s_point(HBReal(coordinates[0]), HBReal(coordinates[1]));
}

double ktDocXmlParser::ktDocXmlHandler::ReadRealOr(XmlAttributeMap& attributes, std::wstring_view name,
                                                   double fallback) const {
    double value = fallback;
    const std::wstring* text = GivenAttribute(attributes, name);
    if (text != nullptr && !ReadReal(*text, value)) {
        value = fallback;
        if (parser_ != nullptr) parser_->NoteValueNotANumber();
    }
    return value;
}

bool ktDocXmlParser::ktDocXmlHandler::ReadGivenInteger(XmlAttributeMap& attributes, std::wstring_view name,
                                                       int& value) const {
    const std::wstring* text = GivenAttribute(attributes, name);
    if (text == nullptr) return false;
    if (ReadInteger(*text, value)) return true;
    if (parser_ != nullptr) parser_->NoteValueNotANumber();
    return false;
}

ktColour ktDocXmlParser::ktDocXmlHandler::ReadColourNoted(const wxString& text) const {
    if (!IsColourText(text)) NoteValueNotANumber();
    return ReadColour(text);
}

void ktDocXmlParser::ktDocXmlHandler::NoteValueNotANumber() const {
    if (parser_ != nullptr) parser_->NoteValueNotANumber();
}

int ktDocXmlParser::ktDocXmlHandler::ReadIntegerOr(XmlAttributeMap& attributes, std::wstring_view name,
                                                   int fallback) const {
    int value = fallback;
    return ReadGivenInteger(attributes, name, value) ? value : fallback;
}

// --- Construction and parsing ------------------------------------------------------------

namespace {
// What the text of one item takes, about: the sizes of the tables of a read are
// estimated from the size of the text (an estimate too large costs little room, one too
// small only a few regrowths).
constexpr std::size_t kTextBytesPerItem = 256;
constexpr std::size_t kEventsPerItem = 3;
// The depth of the item elements: root, "document", item.
constexpr std::size_t kItemDepth = 3;
// Ids below this number are kept in the reader's list whatever the size of the text.
constexpr std::uint64_t kDenseIdsOfAnyText = 4096;
}  // namespace

ktDocXmlParser::ktDocXmlParser(ktDoc* document, int pasteMode)
    : document_(document), pasteMode_(pasteMode) {
    RegisterHandler("symscalar", std::make_shared<DXH_SymExpression>(*this));
}

ktDocXmlParser::~ktDocXmlParser() = default;

bool ktDocXmlParser::ParseFile(const wxString& path) {
    return ParseAndApply([&] { return ktXMLParser::ParseFile(path); }, false);
}

bool ktDocXmlParser::ParseMemory(const void* bytes, std::size_t byteCount) {
    return ParseAndApply([&] { return ktXMLParser::ParseMemory(bytes, byteCount); }, true,
                         byteCount / kTextBytesPerItem);
}

bool ktDocXmlParser::ParseRecorded(const ktXmlEventLog& log) {
    // A document's items are the elements inside its "document" element, under the
    // root; a label made with its point has an element of its own there too. The
    // settings and page elements beside them are a few dozen.
    std::size_t items = log.StartsAtDepth(kItemDepth);
    if (items == 0) items = log.Events().size() / kEventsPerItem;
    return ParseAndApply([&] { return ktXMLParser::Replay(log); }, true, items);
}

bool ktDocXmlParser::ParseString(const wxString& text) {
    return ParseAndApply([&] { return ktXMLParser::ParseString(text); }, true);
}

bool ktDocXmlParser::ParseAndApply(const std::function<bool()>& parse, bool fromMemory, std::size_t items) {
    if (document_ == nullptr) return false;
    if (fromMemory) CollectExistingNames();
    indexes_.clear();
    // Room for the items at once: growing tables of thousands of entries step by step
    // costs more than the reading of the entries.
    indexes_.reserve(items);
    // Room for the ids the writer gives such a text, and for a number of ids of any text
    // that cannot make the list large. Set once: ids entered by an earlier parse stay
    // where they were entered.
    if (denseLimit_ == 0) denseLimit_ = std::max<std::uint64_t>(kDenseIdsOfAnyText, std::uint64_t{2} * items + 1);
    if (denseItems_.size() < items + 1) denseItems_.resize(std::min<std::size_t>(items + 1, denseLimit_));
    drawKeys_.reserve(items);
    if (ktDocItemSet* set = document_->GetItemSet()) set->Reserve(items);
    // Room for the names the items bring; without an engine yet, in the one the first
    // item makes. Room the read did not take is forgotten when it ends.
    document_->ReserveEngineNames(items);
    struct ForgetNameRoom {
        ktDoc* document;
        ~ForgetNameRoom() { document->ReserveEngineNames(0); }
    } forgetNameRoom{document_};
    itemsBeforePaste_.clear();
    loadNotes_.clear();
    summary_ = LoadSummaryCounts();
    countedElement_ = 0;
    if (GetPasteMode()) {
        for (const ktItemPtr& item : document_->GetItemSet()->DrawOrder().Items()) {
            itemsBeforePaste_.insert(item);
        }
    }
    if (!parse()) return false;
    ApplyIndexes();
    ApplyDrawOrder();
    return true;
}

bool ktDocXmlParser::RequestedNameOptions(const wxString& name, ktResultOptions& options) const {
    if (name.empty() || GetPasteMode()) return false;
    options = ktResultOptions();
    options.name = HBName(name.ToStdWstring());
    options.KeepRequestedName = true;
    return true;
}

void ktDocXmlParser::CollectExistingNames() {
    existingFunctionNames_.clear();
    existingVariableNames_.clear();
    // Asking for the engine would make one: a document without one has no names.
    if (!document_->HasEngine()) return;
    const VariableEngine* variables = document_->GetEngine()->VariableGraph();
    if (variables == nullptr) return;
    FunctionList functions;
    variables->GetFunctions(functions);
    for (const auto& entry : functions) existingFunctionNames_.emplace_back(entry.second.GetText());
    VariableAssignmentRecord record;
    variables->GetVariableValues(record);
    for (const SymScalar& variable : record.variables) {
        HBName name;
        if (SymScalar::VariableName(variable, &name)) existingVariableNames_.emplace_back(name.GetText());
    }
}

void ktDocXmlParser::ApplyIndexes() {
    // A paste keeps the target's own engine order: the indexes were the source
    // document's.
    if (GetPasteMode()) return;
    // Ascending positions: each exchange then leaves the positions already filled
    // alone, so distinct saved indexes come back exactly. An item registered twice takes
    // the index it was registered with last; equal indexes (a damaged file) are taken in
    // the order their items were read.
    std::vector<std::pair<int, ktItemPtr>> moves;
    moves.reserve(indexes_.size());
    // One flat table: a file of thousands of items registers thousands of indexes.
    ktAddressMap<const ktItem*, bool> seen;
    seen.reserve(indexes_.size());
    for (auto entry = indexes_.rbegin(); entry != indexes_.rend(); ++entry) {
        ktItemPtr item = entry->item.lock();
        if (!item || !seen.try_emplace(item.get(), true).second || entry->number < 0) continue;
        moves.emplace_back(entry->number, std::move(item));
    }
    const auto byPosition = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The writer numbers the items down from the last position in the order it writes
    // them: met backwards, they ascend already, and with no two alike the order of
    // their reading decides nothing.
    const bool ascending = std::adjacent_find(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
                               return a.first >= b.first;
                           }) == moves.end();
    if (!ascending) {
        std::reverse(moves.begin(), moves.end());
        std::stable_sort(moves.begin(), moves.end(), byPosition);
    }
    // A file read into an empty document puts every object where the reading made it:
    // one walk tells, without the engine's table of positions the first move builds.
    if (document_->EngineObjectsStandAt(moves)) return;
    // The engine ignores positions beyond its objects (a damaged file).
    for (const auto& [index, item] : moves) document_->SetEngineOrder(*item, index);
}

void ktDocXmlParser::ApplyDrawOrder() {
    if (!GetPasteMode()) {
        // The keys as given: the draw order keeps each with its item while it sorts.
        std::vector<ktDocDrawOrderList::DrawKey> keys;
        keys.reserve(drawKeys_.size());
        for (const ItemNumber& entry : drawKeys_)
            if (const ktItemPtr item = entry.item.lock()) keys.emplace_back(item.get(), entry.number);
        document_->GetItemSet()->SortDrawOrder(keys);
        return;
    }
    // A paste: the document's own items keep their order below the pasted ones, which
    // are ranked by their keys among themselves (ties in their present order).
    const ktAddressMap<const ktItem*, int> keys = DrawKeysByItem();
    ktAddressMap<const ktItem*, int> order;
    std::vector<std::pair<int, const ktItem*>> pasted;
    for (const ktItemPtr& item : document_->GetItemSet()->DrawOrder().Items()) {
        if (itemsBeforePaste_.count(item) != 0) {
            order[item.get()] = 0;
            continue;
        }
        if (const int* key = keys.find(item.get())) pasted.emplace_back(*key, item.get());
    }
    std::stable_sort(pasted.begin(), pasted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int rank = 1;
    for (const auto& entry : pasted) order[entry.second] = rank++;
    document_->GetItemSet()->SortDrawOrder(order);
}

// --- Items by id, draw keys ----------------------------------------------------------------

namespace {
// The value of an id written as a plain decimal number: 1 to 19 digits, without a
// leading zero unless it is the only digit, so that every number stands for one text.
bool DecimalIdValue(std::wstring_view id, std::uint64_t& value) {
    if (id.empty() || id.size() > 19 || (id[0] == L'0' && id.size() > 1)) return false;
    std::uint64_t parsed = 0;
    for (const wchar_t c : id) {
        if (c < L'0' || c > L'9') return false;
        parsed = parsed * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    value = parsed;
    return true;
}
}  // namespace

ktDocXmlParser::IdItem& ktDocXmlParser::IdEntry(std::wstring_view id) {
    std::uint64_t number = 0;
    if (DecimalIdValue(id, number)) {
        if (number >= denseLimit_) return numberedItems_[number];
        const auto at = static_cast<std::size_t>(number);
        if (at >= denseItems_.size())
            denseItems_.resize(std::min<std::size_t>(std::max(at + 1, denseItems_.size() * 2),
                                                     static_cast<std::size_t>(denseLimit_)));
        return denseItems_[at];
    }
    const auto found = namedItems_.find(id);
    if (found != namedItems_.end()) return found->second;
    return namedItems_.emplace(std::wstring(id), IdItem()).first->second;
}

const ktDocXmlParser::IdItem* ktDocXmlParser::FindIdEntry(std::wstring_view id) const {
    std::uint64_t number = 0;
    if (DecimalIdValue(id, number)) {
        if (number >= denseLimit_) return numberedItems_.find(number);
        // An id never entered has an empty entry, which finds no item, as no entry does.
        return number < denseItems_.size() ? &denseItems_[static_cast<std::size_t>(number)] : nullptr;
    }
    const auto found = namedItems_.find(id);
    return found == namedItems_.end() ? nullptr : &found->second;
}

void ktDocXmlParser::RegisterItem(std::wstring_view id, const ktItemWeakRef& item, int index,
                                  const ktItemWeakRef& label) {
    IdItem& entry = IdEntry(id);
    // Another item under an id read before: references after it reach this one.
    if (!id.empty() && !item.expired() && !entry.item.expired() && entry.item.lock() != item.lock())
        CountRunningElement(&LoadSummaryCounts::repeatedIds);
    entry.item = item;
    entry.label = label;
    if (!item.expired()) indexes_.push_back(ItemNumber{item, index});
    currentItem_ = item;
    pendingDisplayProperties_.RemoveFromPropertyMask(pendingDisplayProperties_.GetPropertyMask());
    resultOptionsPending_ = false;
    ClearPendingValues();
}

void ktDocXmlParser::NoteDroppedElement(const wxString& element, const wxString& reason) {
    loadNotes_.push_back(wxString::Format(wxS("\"%s\" not read: %s"), element, reason));
    // An element whose references were found missing is counted already.
    CountRunningElement(&LoadSummaryCounts::notBuilt);
}

void ktDocXmlParser::CountRunningElement(int LoadSummaryCounts::*kind) const {
    const std::uint64_t element = RunningElement();
    if (element != 0 && element == countedElement_) return;
    countedElement_ = element;
    ++(summary_.*kind);
}

std::vector<wxString> ktDocXmlParser::GetLoadSummary() const {
    std::vector<wxString> sentences;
    const auto add = [&sentences](int count, const char* one, const char* many) {
        if (count > 0) sentences.push_back(wxString::Format(wxGetTranslation(one, many, count), count));
    };
    add(summary_.missingReferences, "%d item referred to objects that do not exist and was left out",
        "%d items referred to objects that do not exist and were left out");
    add(summary_.selfReferences, "%d item referred to itself and was left out",
        "%d items referred to themselves and were left out");
    add(summary_.repeatedIds, "%d item had the id of an earlier item; later references reach the later one",
        "%d items had the id of an earlier item; later references reach the later one");
    add(summary_.notBuilt, "%d item could not be built and was left out",
        "%d items could not be built and were left out");
    add(summary_.missingCoordinates, "%d coordinate was missing and was set to 0",
        "%d coordinates were missing and were set to 0");
    add(summary_.coordinates, "%d coordinate was not a number and was set to 0",
        "%d coordinates were not numbers and were set to 0");
    add(summary_.values, "%d other value was not a number and was given its default",
        "%d other values were not numbers and were given their defaults");
    return sentences;
}

wxString ktDocXmlParser::DroppedReason(const std::vector<std::pair<wxString, ktItemWeakRef>>& references) {
    for (const auto& [id, item] : references)
        if (item.expired()) return id.empty() ? wxString(wxS("an item reference is missing"))
                                              : wxString::Format(wxS("no earlier item has the id %s"), id);
    return wxS("the document does not accept its items");
}

ktItemWeakRef ktDocXmlParser::FindItem(std::wstring_view id) const {
    const IdItem* entry = nullptr;
    return FindItem(id, entry);
}

ktItemWeakRef ktDocXmlParser::FindItem(std::wstring_view id, const IdItem*& entry) const {
    entry = FindIdEntry(id);
    ktItemWeakRef item;
    if (entry != nullptr) item = entry->item;
    // "0" is the writer's "none"; any other id that names nothing is a reference the
    // element cannot keep: to itself when it is the element's own id (which is entered
    // only once the element's item exists), else to an object that is not there.
    if (item.expired() && !id.empty() && id != L"0")
        CountRunningElement(id == RunningElementId() ? &LoadSummaryCounts::selfReferences
                                                     : &LoadSummaryCounts::missingReferences);
    return item;
}

void ktDocXmlParser::SetDrawIndex(int drawIndex) { SetDrawIndex(currentItem_, drawIndex); }

void ktDocXmlParser::SetDrawIndex(const ktItemWeakRef& item, int drawIndex) {
    // A key read from the file needs only to know that the item is there.
    if (drawIndex != -1) {
        if (!item.expired()) drawKeys_.push_back(ItemNumber{item, drawIndex});
        return;
    }
    const ktItemPtr locked = item.lock();
    if (!locked) return;
    drawKeys_.push_back(ItemNumber{item, -locked->GetDrawCategory()});
}

bool ktDocXmlParser::GetDrawKey(const ktItemWeakRef& item, int& key) const {
    const ktItemPtr locked = item.lock();
    if (!locked) return false;
    // The last key given counts; an entry of an item gone meanwhile is no key of an item
    // made later at the same address.
    for (auto entry = drawKeys_.rbegin(); entry != drawKeys_.rend(); ++entry) {
        if (entry->item.lock() != locked) continue;
        key = entry->number;
        return true;
    }
    return false;
}

ktAddressMap<const ktItem*, int> ktDocXmlParser::DrawKeysByItem() const {
    ktAddressMap<const ktItem*, int> keys;
    keys.reserve(drawKeys_.size());
    // In the order given, so that the last key of an item replaces the ones before.
    for (const ItemNumber& entry : drawKeys_)
        if (const ktItemPtr item = entry.item.lock()) keys[item.get()] = entry.number;
    return keys;
}

// --- Pending display properties, kind defaults, result options ------------------------------

void ktDocXmlParser::SetKindDefaults(int kind, const ktDisplayProperties& properties) {
    if (IsDisplayKind(kind)) kindDefaults_[static_cast<std::size_t>(kind)] = properties;
}

ktDisplayProperties ktDocXmlParser::GetKindDefaults(int kind) const {
    return IsDisplayKind(kind) ? kindDefaults_[static_cast<std::size_t>(kind)] : ktDisplayProperties();
}

void ktDocXmlParser::SetPendingResultOptions(const ktResultOptions& options) {
    pendingResultOptions_ = options;
    resultOptionsPending_ = true;
}

// --- Stored expressions and typeset values --------------------------------------------------

void ktDocXmlParser::StoreExpression(const wxString& name, SymExpression expression) {
    expressions_[name.ToStdWstring()] = std::move(expression);
}

SymExpression ktDocXmlParser::GetExpression(const wxString& name) const {
    const auto found = expressions_.find(name.ToStdWstring());
    return found == expressions_.end() ? SymExpression() : found->second;
}

ktValuePtr ktDocXmlParser::GetValue(const wxString& name) const {
    return ktValuePtr(std::make_shared<ktValueObject>(GetExpression(name),
                                                      GetExpression(name + wxS("_in_degrees")), false));
}

void ktDocXmlParser::StoreAnnotation(const wxString& name, const MUIRef& value, int angleMode) {
    annotations_[name.ToStdWstring()] = StoredAnnotation{value, angleMode};
}

bool ktDocXmlParser::FindAnnotation(const wxString& name, MUIRef& value, int& angleMode) const {
    const auto found = annotations_.find(name.ToStdWstring());
    if (found == annotations_.end()) return false;
    value = found->second.value;
    angleMode = found->second.angleMode;
    return true;
}

// --- Child value lists, polygon sides -----------------------------------------------------

namespace {
// The same key, the one as wide text and the other as an ASCII literal.
bool SameChildKey(const std::wstring& key, std::wstring_view other) { return key == other; }

bool SameChildKey(const std::wstring& key, const char* other) {
    const std::size_t length = std::char_traits<char>::length(other);
    return key.size() == length &&
           std::equal(key.begin(), key.end(), other,
                      [](wchar_t a, char b) { return a == static_cast<wchar_t>(static_cast<unsigned char>(b)); });
}

template <class Lists, class Key>
auto FindChildListIn(Lists& lists, const Key& key) -> decltype(&lists.front()) {
    for (auto& list : lists)
        if (SameChildKey(list.key, key)) return &list;
    return nullptr;
}
}  // namespace

const ktDocXmlParser::ChildList* ktDocXmlParser::FindChildList(std::wstring_view key) const {
    return FindChildListIn(childLists_, key);
}

const ktDocXmlParser::ChildList* ktDocXmlParser::FindChildList(const char* key) const {
    return FindChildListIn(childLists_, key);
}

ktDocXmlParser::ChildList* ktDocXmlParser::FindChildList(std::wstring_view key) {
    return FindChildListIn(childLists_, key);
}

ktDocXmlParser::ChildList* ktDocXmlParser::FindChildList(const char* key) { return FindChildListIn(childLists_, key); }

ktDocXmlParser::ChildList& ktDocXmlParser::ChildListOf(std::wstring_view key) {
    if (ChildList* found = FindChildList(key)) return *found;
    childLists_.push_back(ChildList{std::wstring(key), {}});
    return childLists_.back();
}

void ktDocXmlParser::AddChildValue(const wxString& key, const wxString& value) {
    ChildListOf(std::wstring_view(key.wc_str(), key.length())).values.push_back(value);
}

void ktDocXmlParser::AddChildValue(const char* key, const wxString& value) {
    if (ChildList* found = FindChildList(key)) {
        found->values.push_back(value);
        return;
    }
    AddChildValue(wxString::FromAscii(key), value);
}

void ktDocXmlParser::ClearChildValues(const wxString& key) {
    if (ChildList* found = FindChildList(std::wstring_view(key.wc_str(), key.length()))) found->values.clear();
}

void ktDocXmlParser::ClearChildLists() {
    for (ChildList& list : childLists_) list.values.clear();
}

namespace {
int CountOf(const std::vector<wxString>* values) { return values == nullptr ? 0 : static_cast<int>(values->size()); }

wxString ValueAt(const std::vector<wxString>* values, int i) {
    if (values == nullptr || i < 0 || static_cast<std::size_t>(i) >= values->size()) return wxString();
    return (*values)[static_cast<std::size_t>(i)];
}
}  // namespace

int ktDocXmlParser::ChildValueCount(const wxString& key) const {
    const ChildList* found = FindChildList(std::wstring_view(key.wc_str(), key.length()));
    return CountOf(found != nullptr ? &found->values : nullptr);
}

int ktDocXmlParser::ChildValueCount(const char* key) const {
    const ChildList* found = FindChildList(key);
    return CountOf(found != nullptr ? &found->values : nullptr);
}

wxString ktDocXmlParser::GetChildValue(const wxString& key, int i) const {
    const ChildList* found = FindChildList(std::wstring_view(key.wc_str(), key.length()));
    return ValueAt(found != nullptr ? &found->values : nullptr, i);
}

wxString ktDocXmlParser::GetChildValue(const char* key, int i) const {
    const ChildList* found = FindChildList(key);
    return ValueAt(found != nullptr ? &found->values : nullptr, i);
}

namespace {
// Whether the label is there and attached to the point first, with every parent there:
// what the document's search asks of the label it answers.
bool IsLabelOf(const ktItemWeakRef& label, const ktItemWeakRef& point) {
    const ktItemPtr locked = label.lock();
    const auto* found = dynamic_cast<const ktLabel*>(locked.get());
    if (found == nullptr) return false;
    const std::vector<ktItemWeakRef>& parents = found->GetParentVector();
    return !parents.empty() && SameItem(parents.front(), point) && !found->HasMissingParent();
}
}  // namespace

ktItemWeakRef ktDocXmlParser::FindLabelOfSingleParent() const {
    const ChildList* parents = FindChildList("parent");
    if (document_ == nullptr || parents == nullptr || parents->values.size() != 1) return ktItemWeakRef();
    const wxString& id = parents->values.front();
    const IdItem* entry = nullptr;
    const ktItemWeakRef parent = FindItem(std::wstring_view(id.wc_str(), id.length()), entry);
    if (parent.expired()) return ktItemWeakRef();
    // The label made with the point is the one the search finds: labels are made only
    // with a new point, and keep the parent they were made with.
    if (IsLabelOf(entry->label, parent)) return entry->label;
    return document_->FindLabelForPoint(parent);
}

void ktDocXmlParser::AddPolygonSegment(const ktItemWeakRef& firstPoint,
                                       const ktItemWeakRef& secondPoint,
                                       const ktItemWeakRef& segmentObject, const wxString& type) {
    int kind = ktPendingPolygonSegment::kStraight;
    if (type == "curve" || type == "arc") {
        kind = ktPendingPolygonSegment::kAlongCurveApproximation;
    } else if (type == "ngon") {
        kind = ktPendingPolygonSegment::kAlongNgon;
    }
    polygonSegments_.push_back(ktPendingPolygonSegment{firstPoint, secondPoint, segmentObject, kind});
}

// --- Names and pending values ---------------------------------------------------------------

bool ktDocXmlParser::IsExistingVariableName(const wxString& name) const {
    return std::find(existingVariableNames_.begin(), existingVariableNames_.end(), name) !=
           existingVariableNames_.end();
}

bool ktDocXmlParser::IsExistingFunctionVariableName(const wxString& name) const {
    return std::find(existingFunctionNames_.begin(), existingFunctionNames_.end(), name) !=
           existingFunctionNames_.end();
}

void ktDocXmlParser::ClearPendingValues() {
    // Most items leave none: a clear of an empty table still sweeps its buckets.
    if (!expressions_.empty()) ClearExpressions();
    if (!annotations_.empty()) ClearAnnotations();
    ClearChildLists();
}

wxString ktDocXmlParser::PictureFileToRead(const wxString& path) const {
    if (!fromLocalFile_ || path.empty()) return {};
    if (pictureFolder_.empty()) return path;
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path folder = fs::canonical(fs::path(pictureFolder_.fn_str().data()), failed);
    if (failed) return {};
    fs::path named(path.fn_str().data());
    if (named.is_relative()) named = folder / named;
    const fs::path target = fs::weakly_canonical(named, failed);
    if (failed) return {};
    // Inside means below the folder: the folder's every part, then at least one more.
    const auto [inFolder, inTarget] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
    if (inFolder != folder.end() || inTarget == target.end()) return {};
    return wxString(target.wstring());
}

}  // namespace qb
