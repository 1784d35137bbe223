// The document writer's measure elements beyond the distance: angles, areas, perimeters
// and circle radii. All measures share one frame: where the label is, the value mode, and the
// result record, whose complete value travels with the element so that reading the text
// (opening a file, undo, redo) gives the measure its value back without evaluating again.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/circle.h"
#include "doc/model/results/result.h"

namespace qb {

namespace {
// The file's word for a line side.
wxString LineSideWord(int side) {
    if (side == 1) return wxS("positive");
    if (side == -1) return wxS("negative");
    return wxS("invalid");
}
}  // namespace

void ktDocXmlOutputVisitor::WriteMeasureElement(const wxString& element, ktAttachedItem& item,
                                                ktItemSymbolicResult& measure, const ktItemWeakRef& self,
                                                const std::function<void()>& beforeType,
                                                const std::function<void()>& beforeResult,
                                                const std::function<void()>& afterResult) {
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kMeasurementsPass)) return;
    ktResultOptions options;
    const bool hasOptions = item.GetOutputName(options);
    ktResult result;
    measure.GetCurrentResult(result);
    const bool complete = result.state == ktResult::kStateComplete;

    stream_->StartElement(element);
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    // The name the result carries (a rename gives the result a new name, not the options).
    stream_->WriteAttribute(wxS("name"), wxString(measure.GetResultGenerator().GetOutputName().GetText()));
    const s_point position = GetLabelPosition(item);
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    if (beforeType) beforeType();
    stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(item.GetValueMode()));
    if (beforeResult) beforeResult();
    stream_->WriteAttribute(wxS("value_is_valid"), static_cast<std::int32_t>(complete ? 1 : 0));
    stream_->WriteAttribute(wxS("value_id"), ValueNumber(result.index));
    if (afterResult) afterResult();
    WriteParents(item);
    if (complete) WriteValue(wxS("value"), result.GetValue(), true);
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    if (hasOptions) WriteResultSettings(options);
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) {
    const auto radius = [&] {
        // An arc the user never sized is drawn at the automatic radius.
        if (item.IsArcRadiusSet()) stream_->WriteAttribute(wxS("radius"), item.GetArcRadius().GetValue());
    };
    const auto quadrantAndSides = [&] {
        const dvAngleQuadrant quadrant = item.GetAngleQuadrant();
        const int bits = (quadrant.GetFirstFlag() ? 1 : 0) | (quadrant.GetSecondFlag() ? 2 : 0);
        stream_->WriteAttribute(wxS("quadrant"), static_cast<std::int32_t>(bits));
        stream_->WriteAttribute(wxS("line0_side"), LineSideWord(item.GetSideToStore(0)));
        stream_->WriteAttribute(wxS("line1_side"), LineSideWord(item.GetSideToStore(1)));
    };
    WriteMeasureElement(wxS("angle_measure"), item, item, self, radius, quadrantAndSides);
}

void ktDocXmlOutputVisitor::VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self) {
    WriteMeasureElement(wxS("area_measure"), item, item, self, {}, {});
}

void ktDocXmlOutputVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) {
    WriteMeasureElement(wxS("radius_measure"), item, item, self, {}, {});
}

void ktDocXmlOutputVisitor::VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) {
    WriteMeasureElement(wxS("perimeter_measure"), item, item, self, {}, {});
}

}  // namespace qb
