// The document writer's elements of the items drawn along other curves and of curve
// equations: loci (pass 4), arcs (pass 5), envelopes (pass 8) and equation measures
// (pass 12). An arc refers
// to its curve and its two end points by their ids, so it comes after the lines,
// functions and loci it may lie on.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/arc.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/function_equation_measure.h"
#include "doc/items/curves/locus.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {
constexpr int kCurveWriterLociPass = 4;
constexpr int kCurveWriterArcsPass = 5;
constexpr int kCurveWriterEnvelopePass = 8;
}  // namespace

void ktDocXmlOutputVisitor::VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kCurveWriterEnvelopePass)) return;
    const ktEnvelope::Range range = item.GetRange();
    stream_->StartElement(wxS("envelope"));
    WriteItemNumbers(self);
    stream_->WriteAttribute(wxS("start_val"), range.start.GetValue());
    stream_->WriteAttribute(wxS("end_val"), range.end.GetValue());
    stream_->WriteAttribute(wxS("step_count"), range.steps.GetValue());
    if (!range.parameter.IsEmpty()) WriteValue(wxS("var"), ktValuePtr(SymExpression(range.parameter)), true);
    for (const ktItemWeakRef& source : item.GetSources()) {
        stream_->StartElement(wxS("envelope_item"));
        stream_->WriteAttribute(wxS("id"), GetItemId(source));
        stream_->EndElement();
    }
    EndItemElement(item);
}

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
    EndItemElement(item);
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
    EndItemElement(item);
}

void ktDocXmlOutputVisitor::VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self) {
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kMeasurementsPass)) return;
    ktResultOptions options;
    const bool hasOptions = item.GetOutputName(options);
    ktResult result;
    item.GetCurrentResult(result);
    const bool complete = result.state == ktResult::kStateComplete;

    stream_->StartElement(wxS("equation_measure"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("name"), wxString(options.name.GetText()));
    // The attach mode, then the label position, which the equation writes in capital letters.
    const s_point position = GetLabelPosition(item);
    stream_->WriteAttribute(wxS("X"), position.x.GetValue());
    stream_->WriteAttribute(wxS("Y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(item.GetForm()));
    stream_->WriteAttribute(wxS("part"), static_cast<std::int32_t>(item.GetValueMode()));
    stream_->WriteAttribute(wxS("value_is_valid"), static_cast<std::int32_t>(complete ? 1 : 0));
    stream_->WriteAttribute(wxS("value_id"), ValueNumber(result.index));
    // A label hanging from a point of a function curve: that point's parameter and the
    // label's offset from it.
    if (const auto* onCurve = dynamic_cast<const ktFunctionEquationMeasureAttachment*>(item.GetBehavior().get())) {
        stream_->WriteAttribute(wxS("T"), onCurve->GetParameter().GetValue());
        stream_->WriteAttribute(wxS("x_offset"), onCurve->GetOffset().x.GetValue());
        stream_->WriteAttribute(wxS("y_offset"), onCurve->GetOffset().y.GetValue());
    }
    WriteParents(item);
    if (complete) WriteValue(wxS("value"), result.GetValue(), true);
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    if (hasOptions) WriteResultSettings(options);
    stream_->EndElement();
}

}  // namespace qb
