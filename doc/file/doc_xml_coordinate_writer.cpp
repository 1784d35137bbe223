// The document writer's coordinate, direction and vector-coefficient elements. The
// measures share the frame of the other measures, except that a coordinate or vector
// measure carries its result only in symbolic mode (its numbers are the figure's). A
// direction element carries whether it shows a slope or an angle and where its vertex sits
// on the line. The vector elements carry no attach mode: they are read back in constant
// clearance.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/results/result.h"

namespace qb {

namespace {
// The file's word for a direction type; empty (no attribute) for any other type.
wxString DirectionTypeWord(int type) {
    // These words go into saved files, so changing one changes the file format. Callers test for
    // an empty word and then skip the attribute.
    if (type == ktDirection::kSlopeType) return wxS("slope");
    if (type == ktDirection::kDirectionType) return wxS("angle");
    return wxString();
}
}  // namespace

// The callers pass one object twice, as item and as measure: the first view gives place, parents
// and display, the second the symbolic result. The flag attachMode chooses how the place is
// obtained.
void ktDocXmlOutputVisitor::WritePointValueMeasureElement(const wxString& element, ktAttachedItem& item,
                                                          ktItemSymbolicResult& measure, const ktItemWeakRef& self,
                                                          bool attachMode) {
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kMeasurementsPass)) return;
    ktResultOptions options;
    // The return value decides whether the result settings are written at the end. The name
    // attribute is written from the options either way.
    const bool hasOptions = item.GetOutputName(options);
    const bool symbolic = item.GetValueMode() == 0;
    ktResult result;
    // Outside mode 0 the result is not asked for, and nothing below reads it: the test for
    // completeness stops at the mode, and the validity attributes and the value are skipped.
    if (symbolic) measure.GetCurrentResult(result);
    const bool complete = symbolic && result.state == ktResult::kStateComplete;

    stream_->StartElement(element);
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("name"), wxString(options.name.GetText()));
    // Coordinates come with attachMode true and use the label position; vector coefficients come
    // with false and use the position to store, which keeps the attach mode out of their element.
    const s_point position = attachMode ? GetLabelPosition(item) : item.GetPositionToStore();
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(item.GetValueMode()));
    // A symbolic measure with an incomplete result gets value_is_valid 0 and a value_id but no
    // value child. In the other modes both attributes are left out, and the type written above
    // tells why.
    if (symbolic) {
        stream_->WriteAttribute(wxS("value_is_valid"), static_cast<std::int32_t>(complete ? 1 : 0));
        stream_->WriteAttribute(wxS("value_id"), ValueNumber(result.index));
    }
    // The attributes end here. The children follow in a fixed order: parents, value if complete,
    // display properties, then result settings if there are any.
    WriteParents(item);
    if (complete) WriteValue(wxS("value"), result.GetValue(), true);
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    if (hasOptions) WriteResultSettings(options);
    stream_->EndElement();
}

// A frame for elements whose attribute order differs from the common one. The caller picks the
// write pass, the place of the draw index and the source of the position. Of value and label, the
// callers here give one and pass null for the other; null means that this kind of child is not
// written.
void ktDocXmlOutputVisitor::WriteOwnOrderValueElement(const wxString& element, ktAttachedItem& item,
                                                      const ktItemWeakRef& self, int kindPass, bool drawIndexFirst,
                                                      bool attachMode, const ktValuePtr* value, const MUIRef* label) {
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kindPass)) return;
    stream_->StartElement(element);
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    // The draw index is written once, at one of two places. With drawIndexFirst the order is id,
    // draw_index, index, x, y; without it, id, index, x, y, draw_index.
    if (drawIndexFirst) stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    const s_point position = attachMode ? GetLabelPosition(item) : item.GetPositionToStore();
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    if (!drawIndexFirst) stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    WriteParents(item);
    // The pointer tells whether the element is of the kind that has a value, not whether the value
    // is filled: a pointer to an empty value still reaches WriteValue.
    if (value != nullptr) WriteValue(wxS("value"), *value, true);
    if (label != nullptr) WriteMathAnnotation(wxS("value"), *label);
    EndItemElement(item);
}

// --- Coordinates --------------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) {
    WritePointValueMeasureElement(wxS("coordinate_measure"), item, item, self, true);
}

void ktDocXmlOutputVisitor::VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef& self) {
    ktResult result;
    item.GetCurrentResult(result);
    // Kept in a local because the frame takes its address; it must live until that call returns.
    const ktValuePtr value = result.GetValue();
    WriteOwnOrderValueElement(wxS("coordinate_constraint"), item, self, kConstraintsPass, true, true, &value, nullptr);
}

void ktDocXmlOutputVisitor::VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef& self) {
    // Unlike the coordinate constraint, the annotation uses the common annotation frame, so its
    // draw index comes after the place and not right after the id.
    WriteValueAnnotationElement(wxS("coordinate_annotation"), item, self, item.GetLabel(), {});
}

// --- Directions ---------------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) {
    // The slide is written for each direction measure, the type just when it has a word in the
    // file. The constraint and the annotation below write the same pair.
    const auto slideAndType = [&] {
        stream_->WriteAttribute(wxS("angle_slide"), item.GetVertexOffset().GetValue());
        const wxString type = DirectionTypeWord(item.GetDirectionType());
        if (!type.empty()) stream_->WriteAttribute(wxS("direction_type"), type);
    };
    WriteMeasureElement(wxS("direction_measure"), item, item, self, slideAndType, {});
}

void ktDocXmlOutputVisitor::VisitDirectionConstraint(ktDirectionConstraint& item, const ktItemWeakRef& self) {
    ktResult result;
    item.GetCurrentResult(result);
    const auto slideAndType = [&] {
        stream_->WriteAttribute(wxS("angle_slide"), item.GetVertexOffset().GetValue());
        const wxString type = DirectionTypeWord(item.GetDirectionType());
        if (!type.empty()) stream_->WriteAttribute(wxS("direction_type"), type);
    };
    // The pair goes in as the second hook, after the draw index. The first hook, ahead of the
    // label's place, stays empty.
    WriteValueConstraintElement(wxS("direction_constraint"), item, self, result.GetValue(), {}, slideAndType);
}

void ktDocXmlOutputVisitor::VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef& self) {
    const auto slideAndType = [&] {
        stream_->WriteAttribute(wxS("angle_slide"), item.GetVertexOffset().GetValue());
        const wxString type = DirectionTypeWord(item.GetDirectionType());
        if (!type.empty()) stream_->WriteAttribute(wxS("direction_type"), type);
    };
    // The annotation frame has one hook, also after the draw index, so the pair stands at the same
    // place as in the constraint.
    WriteValueAnnotationElement(wxS("direction_annotation"), item, self, item.GetLabel(), slideAndType);
}

// --- Vector coefficients ------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item, const ktItemWeakRef& self) {
    // The last argument, false, is what sets this apart from the coordinate measure: the position
    // to store is written instead of the label position.
    WritePointValueMeasureElement(wxS("vector_measure"), item, item, self, false);
}

void ktDocXmlOutputVisitor::VisitVectorCoefficientConstraint(ktVectorCoefficientConstraint& item,
                                                             const ktItemWeakRef& self) {
    ktResult result;
    item.GetCurrentResult(result);
    const ktValuePtr value = result.GetValue();
    // Both flags are false, so the draw index comes last among the attributes and the position is
    // the stored one. The coordinate constraint passes true for both.
    WriteOwnOrderValueElement(wxS("vector_constraint"), item, self, kConstraintsPass, false, false, &value, nullptr);
}

void ktDocXmlOutputVisitor::VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item,
                                                             const ktItemWeakRef& self) {
    // The label is held in a local for the same reason as the constraint's value: its address is
    // passed on. This call gives a label and no value, and names the annotations pass.
    const MUIRef label = item.GetLabel();
    WriteOwnOrderValueElement(wxS("vector_annotation"), item, self, kAnnotationsPass, false, false, nullptr, &label);
}

}  // namespace qb
