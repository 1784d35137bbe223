// The document writer's elements of the items drawn along other curves: loci (pass 4) and
// arcs (pass 5). An arc refers to its curve and its two end points by their ids, so it
// comes after the lines, functions and loci it may lie on.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/arc.h"
#include "doc/items/locus.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {
constexpr int kCurveWriterLociPass = 4;
constexpr int kCurveWriterArcsPass = 5;
}  // namespace

void ktDocXmlOutputVisitor::VisitLocus(ktLocus& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kCurveWriterLociPass)) return;
    stream_->StartElement(wxS("locus"));
    if (document_ != nullptr) {
        stream_->WriteAttribute(wxS("id"), GetItemId(self));
        stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
        if (const HBGObject traced = item.GetTracedObject())
            stream_->WriteAttribute(wxS("object"), GetObjectItemId(traced.get()));
        if (item.GetCircleEnvelopeSide() == ktLocus::kPositiveSide)
            stream_->WriteAttribute(wxS("circle_envelope_position"), wxS("positive"));
        else if (item.GetCircleEnvelopeSide() == ktLocus::kNegativeSide)
            stream_->WriteAttribute(wxS("circle_envelope_position"), wxS("negative"));
        stream_->WriteAttribute(wxS("start"), item.GetDomainStart().GetValue());
        stream_->WriteAttribute(wxS("end"), item.GetDomainEnd().GetValue());
        // Its place in the drawing order too, so that a locus comes back where it was
        // drawn (the reader takes it when present).
        stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
        SymScalar parameter(nullptr);
        if (item.GetLocusParameter(parameter) && !parameter.IsEmpty())
            WriteValue(wxS("t"), ktValuePtr(SymExpression(parameter)), true);
    }
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    stream_->EndElement();
}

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
