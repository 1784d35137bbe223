#include "doc/file/function_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/items/curves/function.h"
#include "doc/items/function_variables.h"
#include "doc/model/doc.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {
// The stored scalar of that name; the integer 0 when it is missing or no single scalar.
SymScalar StoredFunctionForm(const ktDocXmlParser& parser, const char* name) {
    const SymExpression stored = parser.GetValue(name).GetExpression();
    return stored.IsScalar() ? stored.AsScalar() : SymScalar(0);
}

// The number of a stored domain end; 0 when it is missing or no single scalar.
HBReal StoredFunctionBound(const ktDocXmlParser& parser, const char* name) {
    const SymExpression stored = parser.GetValue(name).GetExpression();
    return stored.IsScalar() ? stored.AsScalar().Value() : HBReal(0.0);
}
}  // namespace

void RegisterFunctionElementHandlers(ktDocXmlParser& parser) {
    auto generics = std::make_shared<ktGenericFunctionTable>();
    parser.RegisterHandler("function", std::make_shared<DXH_Function>(parser, generics));
    parser.RegisterHandler("function_generic", std::make_shared<DXH_FunctionGeneric>(parser, generics));
}

void DXH_Function::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    generics_->clear();
    id_ = attributes[L"id"];
    index_ = ReadIndex(attributes[L"index"]);
    anchor_ = ReadPoint(attributes, L"x_pos", L"y_pos");
    type_ = attributes[L"type"];
    transform_ = false;
    const wxString transform(attributes[L"transform"]);
    if (!transform.empty()) transform_ = ReadBool(transform);
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->ClearChildLists();
    Parser()->ClearExpressions();
}

void DXH_Function::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    SymScalar x = StoredFunctionForm(parser, "x");
    SymScalar y = StoredFunctionForm(parser, "y");
    if (const auto found = generics_->find(wxS("EQX")); found != generics_->end()) x = found->second;
    if (const auto found = generics_->find(wxS("EQY")); found != generics_->end()) y = found->second;
    const SymScalar t = StoredFunctionForm(parser, "t");
    int type = 0;
    if (!ReadInteger(type_, type)) type = 0;

    // The forms in the roles "Add Function" takes them: a graph and a polar curve are
    // y (or the radius) of t, a parametric curve is (x, y) of t.
    ktDoc::FunctionDefinition definition;
    definition.kind = type;
    definition.variable = t;
    definition.first = type == ktDoc::FunctionDefinition::kParametric ? x : y;
    if (type == ktDoc::FunctionDefinition::kParametric) definition.second = y;
    definition.start = StoredFunctionBound(parser, "start");
    definition.end = StoredFunctionBound(parser, "end");
    const ktItemWeakRef item = document->AddFunction(definition);
    if (const ktItemLock<ktFunction> function{item}) {
        function->SetAnchorPoint(anchor_);
        function->SetTransformImage(transform_);
    }
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    parser.RegisterItem(id_, item, index_);
    parser.SetDrawIndex(drawIndex_);
}

void DXH_FunctionGeneric::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    functionName_ = attributes[L"Name"];
    part_ = attributes[L"part"];
}

void DXH_FunctionGeneric::EndElement(const XmlChString&, wxString) {
    const ktDocXmlParser& parser = *Parser();
    if (parser.GetDocument() == nullptr || functionName_.empty() || part_.empty()) return;
    const SymExpression body = parser.GetValue(part_).GetExpression();
    const SymExpression argument = parser.GetValue(wxS("x0")).GetExpression();
    if (!body.IsScalar() || !argument.IsScalar()) return;
    const SymFunction definition(new SymFunctionBody(body.AsScalar(), MakeFunctionParameterX()));
    auto* generic = new SymGenericFunction(HBName(functionName_.ToStdWstring()), definition);
    // Defined: the engine keeps this body rather than giving the name a default shape.
    generic->Define(definition);
    const SymFunction function(generic);
    (*generics_)[part_] = SymScalar(new FunctionApplication(function, argument.AsScalar()));
}

}  // namespace qb
