// The document writer's element of text boxes (pass 14, with the labels): the box, the
// draw index, the display properties and the content as a CDATA section, unchanged --
// plain text or the toolkit's rich-text XML.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/boxes/text.h"

namespace qb {

void ktDocXmlOutputVisitor::VisitText(ktText& item, const ktItemWeakRef& self) {
    if (document_ == nullptr || !ShouldWrite(item, self, kLabelsPass)) return;
    const ktBoxRect& box = item.GetRect();
    stream_->StartElement(wxS("text"));
    stream_->WriteAttribute(wxS("x"), box.x);
    stream_->WriteAttribute(wxS("y"), box.y);
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    stream_->WriteAttribute(wxS("width"), box.width);
    stream_->WriteAttribute(wxS("height"), box.height);
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    stream_->WriteCData(item.GetText());
    stream_->EndElement();
}

}  // namespace qb
