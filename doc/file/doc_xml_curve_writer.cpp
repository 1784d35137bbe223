// The document writer's elements of the items drawn along other curves: arcs (pass 5).
// An arc refers to its curve and its two end points by their ids, so it comes after the
// lines, functions and loci it may lie on.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/arc.h"
#include "doc/model/doc.h"

namespace qb {

namespace {
constexpr int kCurveWriterArcsPass = 5;
}  // namespace

void ktDocXmlOutputVisitor::VisitArc(ktArc& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kCurveWriterArcsPass)) return;
    stream_->StartElement(wxS("arc"));
    if (document_ != nullptr) {
        stream_->WriteAttribute(wxS("id"), GetItemId(self));
        stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
        // A gone reference is written as 0: the reader then makes a new end point.
        stream_->WriteAttribute(wxS("curve"), GetItemId(item.GetCurve()));
        stream_->WriteAttribute(wxS("pt1"), GetItemId(item.GetPoint1()));
        stream_->WriteAttribute(wxS("pt2"), GetItemId(item.GetPoint2()));
    }
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    stream_->EndElement();
}

}  // namespace qb
