#include "doc/file/curve_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/items/locus.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {
// A whole-text real, or the element's default for it.
HBReal CurveRealOr(const wxString& text, double fallback) {
    double value = fallback;
    return HBReal(ktXMLHandler::ReadReal(text, value) ? value : fallback);
}
}  // namespace

void RegisterCurveElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("locus", std::make_shared<DXH_Locus>(parser));
    parser.RegisterHandler("arc", std::make_shared<DXH_Arc>(parser));
}

void DXH_Arc::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    const wxString id(attributes[L"id"]);
    const int index = ReadIndex(attributes[L"index"]);
    const ktItemWeakRef curve = Parser()->FindItem(attributes[L"curve"]);
    ktItemWeakRef first = Parser()->FindItem(attributes[L"pt1"]);
    ktItemWeakRef second = Parser()->FindItem(attributes[L"pt2"]);
    // Registered also when nothing was made, so that later references find nothing.
    Parser()->RegisterItem(id, document->AddArc(curve, HBReal(0.0), HBReal(0.0), first, second), index);
    Parser()->SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

void DXH_Locus::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    index_ = ReadIndex(attributes[L"index"]);
    traced_ = Parser()->FindItem(attributes[L"object"]);
    start_ = CurveRealOr(attributes[L"start"], 0.0);
    end_ = CurveRealOr(attributes[L"end"], 1.0);
    const wxString side(attributes[L"circle_envelope_position"]);
    side_ = side == wxS("positive") ? ktLocus::kPositiveSide
            : side == wxS("negative") ? ktLocus::kNegativeSide
                                      : ktLocus::kNotCircleEnvelope;
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->ClearExpressions();
}

void DXH_Locus::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const SymExpression parameter = parser.GetValue("t").GetExpression();
    if (!parameter.IsScalar()) return;
    const ktItemWeakRef item = document->AddLocus(traced_, parameter.AsScalar(), start_, end_, side_);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    parser.RegisterItem(id_, item, index_);
    parser.SetDrawIndex(drawIndex_);
}

}  // namespace qb
