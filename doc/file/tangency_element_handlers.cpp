#include "doc/file/tangency_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/model/doc.h"

namespace qb {

void RegisterTangencyElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("tangency", std::make_shared<DXH_Tangency>(parser));
}

void DXH_Tangency::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const ktItemWeakRef first = parser.FindItem(attributes[L"object1"]);
    const ktItemWeakRef second = parser.FindItem(attributes[L"object2"]);
    // An absent or unknown point resolves to an empty reference: the tangency is added
    // without one.
    const ktItemWeakRef point = parser.FindItem(attributes[L"point"]);
    const ktItemWeakRef item = document->AddTangency(first, second, point);
    parser.RegisterItem(attributes[L"id"], item, ReadIndex(attributes[L"index"]));
    parser.SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

}  // namespace qb
