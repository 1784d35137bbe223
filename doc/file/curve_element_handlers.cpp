#include "doc/file/curve_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/model/doc.h"

namespace qb {

void RegisterCurveElementHandlers(ktDocXmlParser& parser) {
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

}  // namespace qb
