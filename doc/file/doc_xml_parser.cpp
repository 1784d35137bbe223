#include "doc/file/doc_xml_parser.h"

#include <algorithm>
#include <utility>

#include "doc/file/stored_expressions.h"
#include "doc/items/attached_item.h"
#include "doc/model/doc.h"
#include "engine/constraint/variable_engine.h"

namespace qb {

// --- Handler base ------------------------------------------------------------------------

int ktDocXmlParser::ktDocXmlHandler::ReadAttachMode(XmlAttributeMap& attributes) {
    const std::wstring& mode = attributes[L"attach_mode"];
    pendingAttachMode_ = mode.empty() || mode == L"constant_clearance" ? 1 : 0;
    return pendingAttachMode_;
}

void ktDocXmlParser::ktDocXmlHandler::ApplyAttachMode(const ktItemWeakRef& item) const {
    if (pendingAttachMode_ == -1) return;
    const ktItemLock<ktAttachedItem> attached(item);
    // Only the mode: the element's position is applied after it, in the new mode.
    if (attached) attached->SetAttachMode(pendingAttachMode_, false);
}

void ktDocXmlParser::ktDocXmlHandler::ApplyPosition(const ktItemWeakRef& item,
                                                    const s_point& position) {
    const ktItemLock<ktAttachedItem> attached(item);
    if (attached) attached->MoveAttachedTo(position, true);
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

// --- Construction and parsing ------------------------------------------------------------

ktDocXmlParser::ktDocXmlParser(ktDoc* document, int pasteMode)
    : document_(document), pasteMode_(pasteMode) {
    RegisterHandler("symscalar", std::make_shared<DXH_SymExpression>(*this));
}

ktDocXmlParser::~ktDocXmlParser() = default;

bool ktDocXmlParser::ParseFile(const wxString& path) {
    return ParseAndApply([&] { return ktXMLParser::ParseFile(path); }, false);
}

bool ktDocXmlParser::ParseMemory(const void* bytes, std::size_t byteCount) {
    return ParseAndApply([&] { return ktXMLParser::ParseMemory(bytes, byteCount); }, true);
}

bool ktDocXmlParser::ParseRecorded(const ktXmlEventLog& log) {
    return ParseAndApply([&] { return ktXMLParser::Replay(log); }, true);
}

bool ktDocXmlParser::ParseString(const wxString& text) {
    return ParseAndApply([&] { return ktXMLParser::ParseString(text); }, true);
}

bool ktDocXmlParser::ParseAndApply(const std::function<bool()>& parse, bool fromMemory) {
    if (document_ == nullptr) return false;
    if (fromMemory) CollectExistingNames();
    indexes_.clear();
    itemsBeforePaste_.clear();
    loadNotes_.clear();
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
    // alone, so distinct saved indexes come back exactly.
    std::vector<std::pair<int, ktItemPtr>> moves;
    for (const auto& [reference, index] : indexes_) {
        if (index < 0) continue;
        if (ktItemPtr item = reference.lock()) moves.emplace_back(index, std::move(item));
    }
    std::stable_sort(moves.begin(), moves.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The engine ignores positions beyond its objects (a damaged file).
    for (const auto& [index, item] : moves) document_->SetEngineOrder(*item, index);
}

void ktDocXmlParser::ApplyDrawOrder() {
    std::map<const ktItem*, int> order;
    if (!GetPasteMode()) {
        for (const auto& [reference, key] : drawKeys_) {
            if (const ktItemPtr item = reference.lock()) order[item.get()] = key;
        }
    } else {
        // The document's own items keep their order below the pasted ones, which are
        // ranked by their keys among themselves (ties in their present order).
        std::vector<std::pair<int, const ktItem*>> pasted;
        for (const ktItemPtr& item : document_->GetItemSet()->DrawOrder().Items()) {
            if (itemsBeforePaste_.count(item) != 0) {
                order[item.get()] = 0;
                continue;
            }
            int key = 0;
            if (GetDrawKey(item, key)) pasted.emplace_back(key, item.get());
        }
        std::stable_sort(pasted.begin(), pasted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        int rank = 1;
        for (const auto& entry : pasted) order[entry.second] = rank++;
    }
    document_->GetItemSet()->SortDrawOrder(order);
}

// --- Items by id, draw keys ----------------------------------------------------------------

void ktDocXmlParser::RegisterItem(const wxString& id, const ktItemWeakRef& item, int index) {
    items_[id.ToStdWstring()] = item;
    if (!item.expired()) indexes_[item] = index;
    currentItem_ = item;
    pendingDisplayProperties_.RemoveFromPropertyMask(pendingDisplayProperties_.GetPropertyMask());
    resultOptionsPending_ = false;
    ClearPendingValues();
}

void ktDocXmlParser::NoteDroppedElement(const wxString& element, const wxString& reason) {
    loadNotes_.push_back(wxString::Format(wxS("\"%s\" not read: %s"), element, reason));
}

wxString ktDocXmlParser::DroppedReason(const std::vector<std::pair<wxString, ktItemWeakRef>>& references) {
    for (const auto& [id, item] : references)
        if (item.expired()) return id.empty() ? wxString(wxS("an item reference is missing"))
                                              : wxString::Format(wxS("no earlier item has the id %s"), id);
    return wxS("the document does not accept its items");
}

ktItemWeakRef ktDocXmlParser::FindItem(const wxString& id) const {
    const auto found = items_.find(std::wstring_view(id.wc_str(), id.length()));
    return found == items_.end() ? ktItemWeakRef() : found->second;
}

void ktDocXmlParser::SetDrawIndex(int drawIndex) { SetDrawIndex(currentItem_, drawIndex); }

void ktDocXmlParser::SetDrawIndex(const ktItemWeakRef& item, int drawIndex) {
    const ktItemPtr locked = item.lock();
    if (!locked) return;
    drawKeys_[item] = drawIndex != -1 ? drawIndex : -locked->GetDrawCategory();
}

bool ktDocXmlParser::GetDrawKey(const ktItemWeakRef& item, int& key) const {
    const auto found = drawKeys_.find(item);
    if (found == drawKeys_.end()) return false;
    key = found->second;
    return true;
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

void ktDocXmlParser::AddChildValue(const wxString& key, const wxString& value) {
    childLists_[key].push_back(value);
}

void ktDocXmlParser::ClearChildValues(const wxString& key) { childLists_.erase(key); }

int ktDocXmlParser::ChildValueCount(const wxString& key) const {
    const auto found = childLists_.find(key);
    return found == childLists_.end() ? 0 : static_cast<int>(found->second.size());
}

wxString ktDocXmlParser::GetChildValue(const wxString& key, int i) const {
    const auto found = childLists_.find(key);
    if (found == childLists_.end() || i < 0 ||
        static_cast<std::size_t>(i) >= found->second.size()) {
        return wxString();
    }
    return found->second[static_cast<std::size_t>(i)];
}

ktItemWeakRef ktDocXmlParser::FindLabelOfSingleParent() const {
    if (document_ == nullptr || ChildValueCount(wxS("parent")) != 1) return ktItemWeakRef();
    const ktItemWeakRef parent = FindItem(GetParentId(0));
    if (parent.expired()) return ktItemWeakRef();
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
    ClearExpressions();
    ClearAnnotations();
    ClearChildLists();
}

}  // namespace qb
