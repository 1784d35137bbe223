// The document writer's element for tangencies: "tangency" names the items of the two
// related objects and, for a tangent to a curve, the item of the point of tangency (0
// when the tangency has none).

#include "doc/file/doc_xml_output_visitor.h"
#include "doc/file/xml_output_stream.h"
#include "doc/items/tangency.h"

namespace qb {

void ktDocXmlOutputVisitor::VisitTangency(ktTangency& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kConstraintsPass) || document_ == nullptr) return;
    stream_->StartElement(wxS("tangency"));
    WriteItemNumbers(self);
    stream_->WriteAttribute(wxS("object1"), GetObjectItemId(item.GetFirstObject().get()));
    stream_->WriteAttribute(wxS("object2"), GetObjectItemId(item.GetSecondObject().get()));
    stream_->WriteAttribute(wxS("point"), GetObjectItemId(item.GetTangentPointObject().get()));
    EndItemElement(item);
}

}  // namespace qb
