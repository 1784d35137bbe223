#include "doc/file/doc_xml_parser.h"

#include <utility>

#include "doc/file/stored_expressions.h"

namespace qb {

int ktDocXmlParser::ktDocXmlHandler::ReadAttachMode(XmlAttributeMap& attributes) {
    const std::wstring& mode = attributes[L"attach_mode"];
    pendingAttachMode_ = mode.empty() || mode == L"constant_clearance" ? 1 : 0;
    return pendingAttachMode_;
}

ktDocXmlParser::ktDocXmlParser(int pasteMode) : pasteMode_(pasteMode) {
    RegisterHandler("symscalar", std::make_shared<DXH_SymExpression>(*this));
}

ktDocXmlParser::~ktDocXmlParser() = default;

void ktDocXmlParser::StoreExpression(const wxString& name, SymExpression expression) {
    expressions_[name.ToStdWstring()] = std::move(expression);
}

SymExpression ktDocXmlParser::GetExpression(const wxString& name) const {
    const auto found = expressions_.find(name.ToStdWstring());
    return found == expressions_.end() ? SymExpression() : found->second;
}

ktStoredValueForms ktDocXmlParser::GetValue(const wxString& name) const {
    return ktStoredValueForms{GetExpression(name), GetExpression(name + "_in_degrees")};
}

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

void ktDocXmlParser::ClearPendingValues() {
    ClearExpressions();
    ClearChildLists();
}

}  // namespace qb
