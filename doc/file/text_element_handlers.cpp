#include "doc/file/text_element_handlers.h"

#include <memory>

#include "doc/file/xml_attribute_map.h"
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"

namespace qb {

void RegisterTextElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("text", std::make_shared<DXH_Text>(parser));
}

void DXH_Text::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    item_.reset();
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    const s_point corner = ReadPoint(attributes, L"x", L"y");
    ktBoxRect box;
    box.x = corner.x.GetValue();
    box.y = corner.y.GetValue();
    box.width = ReadRealOr(attributes, L"width", 0.0);
    box.height = ReadRealOr(attributes, L"height", 0.0);
    item_ = document->AddText(box);
    // The element carries no id of its own; registering makes the box the current item,
    // so that its display-property children apply to it.
    Parser()->RegisterItem(wxS("text"), item_, -1);
    Parser()->SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

void DXH_Text::EndElement(const XmlChString&, wxString text) {
    const ktItemLock<ktText> box(item_);
    item_.reset();
    if (box) box->SetText(text);
}

}  // namespace qb
