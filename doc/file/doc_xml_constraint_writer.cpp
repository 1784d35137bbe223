// The document writer's constraint and annotation elements. A value constraint carries
// its parents, its label's place and its value; the reader replays the document's add
// action with them, which makes the same engine constraint again. A relation constraint
// names the items it relates by id. An annotation carries its typeset name as MathML in
// an "annotation" child.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/angle_mode.h"
#include "doc/items/circle.h"
#include "doc/items/congruence.h"
#include "doc/items/values/distance.h"
#include "doc/items/incidence.h"
#include "doc/items/parallel.h"
#include "doc/items/perpendicular.h"
#include "doc/items/values/point_proportional.h"
#include "doc/model/results/result.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"

namespace qb {

namespace {
// The quadrant as the file's integer: bit 0 the first flag, bit 1 the second.
std::int32_t ConstraintQuadrantBits(const dvAngleQuadrant& quadrant) {
    // The flags map to independent bits, so the result is 0 to 3: the first flag alone gives 1,
    // the second alone 2, both together 3.
    return (quadrant.GetFirstFlag() ? 1 : 0) | (quadrant.GetSecondFlag() ? 2 : 0);
}
}  // namespace

// Opens a child element, so it has to be called while the item's element is open and after its
// last attribute. An empty value writes nothing at all, and the item's element then has no
// "annotation" child.
void ktDocXmlOutputVisitor::WriteMathAnnotation(const wxString& name, const MUIRef& value) {
    if (!value) return;
    // The declaration and the math root go inside the character data, which makes the child's text
    // a whole XML document of its own rather than nested elements of the document file.
    wxString text = wxS("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
    text += wxS("<math>");
    text += wxString(value->ToMathML());
    text += wxS("</math>");
    stream_->StartElement(wxS("annotation"));
    stream_->WriteAttribute(wxS("name"), name);
    // The angle mode is read at the moment of writing, not taken from the value, so the child
    // records the mode in force when the MathML text was made.
    stream_->WriteAttribute(wxS("angle_mode"), static_cast<std::int32_t>(GetAngleMode()));
    stream_->WriteCData(text);
    stream_->EndElement();
}

// The common frame of the constraints that hold a value. The callers differ in the element's name,
// the value and two hooks, which run during this call at fixed points among the attributes. A hook
// may write attributes but must not open a child, since more attributes can follow it. An empty
// hook is skipped.
void ktDocXmlOutputVisitor::WriteValueConstraintElement(const wxString& element, ktAttachedItem& item,
                                                        const ktItemWeakRef& self, const ktValuePtr& value,
                                                        const std::function<void()>& beforeAttachMode,
                                                        const std::function<void()>& afterDrawIndex) {
    // Pass 0 settles whether the item and its parents go into the output, and writes nothing. The
    // hooks do not run in it, though the callers have already worked out the value they hand over.
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kConstraintsPass)) return;
    stream_->StartElement(element);
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    // This hook stands ahead of GetLabelPosition and the place, the other one behind the draw
    // index. Moving either call changes the order of the attributes in the file.
    if (beforeAttachMode) beforeAttachMode();
    const s_point position = GetLabelPosition(item);
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    if (afterDrawIndex) afterDrawIndex();
    // Children start here, so every attribute has to be out by now. The parents come first, then
    // the value.
    WriteParents(item);
    WriteValue(wxS("value"), value, true);
    EndItemElement(item);
}

// The annotations' counterpart of WriteValueConstraintElement: the same attributes in the same
// order, but written in the annotations pass, with a single hook after the draw index and with a
// typeset name in place of a computed value.
void ktDocXmlOutputVisitor::WriteValueAnnotationElement(const wxString& element, ktAttachedItem& item,
                                                        const ktItemWeakRef& self, const MUIRef& value,
                                                        const std::function<void()>& afterDrawIndex) {
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kAnnotationsPass)) return;
    stream_->StartElement(element);
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    const s_point position = GetLabelPosition(item);
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    if (afterDrawIndex) afterDrawIndex();
    WriteParents(item);
    // The child is an "annotation" element whose name attribute is "value", unlike a constraint,
    // whose value goes through WriteValue.
    WriteMathAnnotation(wxS("value"), value);
    EndItemElement(item);
}

// --- Value constraints ------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef& self) {
    // The constraint's own value, while its engine object is a distance; any other object
    // leaves the element without a value (and the reader's add then refuses it).
    const HBGObject object = item.GetEngineObject();
    // The pointer is tested before its type code is read, so an item without an engine object
    // takes the same path as one with an object of another type: an empty value is passed on.
    const bool isDistance = object && object->type_code() == gtype::kDistance;
    WriteValueConstraintElement(wxS("distance_constraint"), item, self, isDistance ? item.GetValue() : ktValuePtr(),
                                {}, {});
}

// The result is fetched before the frame looks at the pass, so this happens in pass 0 too, where
// the value is not written. The radius needs no attributes beyond those of the frame.
void ktDocXmlOutputVisitor::VisitCircleRadiusConstraint(ktCircleRadiusConstraint& item, const ktItemWeakRef& self) {
    ktResult result;
    item.GetCurrentResult(result);
    WriteValueConstraintElement(wxS("radius_constraint"), item, self, result.GetValue(), {}, {});
}

// Both hooks capture the locals by reference. That holds because the frame calls them before it
// returns and the visitor does not keep them here.
void ktDocXmlOutputVisitor::VisitAngleConstraint(ktAngleConstraint& item, const ktItemWeakRef& self) {
    ktResult result;
    item.GetValueResult(result);
    const auto radius = [&] {
        // An arc the user never sized is drawn at the automatic radius.
        if (item.IsArcRadiusSet()) stream_->WriteAttribute(wxS("radius"), item.GetArcRadius().GetValue());
    };
    const auto quadrantAndOrientation = [&] {
        stream_->WriteAttribute(wxS("quadrant"), ConstraintQuadrantBits(item.GetAngleQuadrant()));
        // The quadrant comes from the item and is written in any case. The two orientation flags
        // come from the engine's angle, so both the type code and the cast must agree first;
        // otherwise neither attribute appears, which differs from writing them as 0.
        const HBGObject object = item.GetEngineObject();
        const auto* angle = object && object->type_code() == gtype::kAngle
                                ? dynamic_cast<const gangle*>(object.get())
                                : nullptr;
        if (angle == nullptr) return;
        // The two flags are unpacked from one byte into separate 0 or 1 attributes. With just
        // kAngleSupplement set, counter_clockwise is 0 and add_pi is 1.
        const std::uint8_t bits = angle->orientation();
        stream_->WriteAttribute(wxS("counter_clockwise"), static_cast<std::int32_t>((bits & kAngleKeepSign) != 0));
        stream_->WriteAttribute(wxS("add_pi"), static_cast<std::int32_t>((bits & kAngleSupplement) != 0));
    };
    WriteValueConstraintElement(wxS("angle_constraint"), item, self, result.GetValue(), radius,
                                quadrantAndOrientation);
}

// Without a document the write passes stop here, but pass 0 goes on, so that the frame can still
// decide whether the item is included.
void ktDocXmlOutputVisitor::VisitPointProportional(ktPointProportional& item, const ktItemWeakRef& self) {
    if (pass_ != 0 && document_ == nullptr) return;
    // A numeric proportion is the point's place itself: only a symbolic one carries its
    // value (its record is always complete).
    const bool symbolic = item.GetValueMode() == 0;
    const ktResult result = item.ComputeSymbolicResult();
    // Three outcomes follow. A value mode other than 0 writes just the type. Mode 0 with a
    // complete result writes value_is_valid as 1, the value's number and the value itself. Mode 0
    // with an incomplete result writes value_is_valid as 0 and the number, and passes on an empty
    // value.
    const bool complete = symbolic && result.state == ktResult::kStateComplete;
    const auto pointCurveAndValue = [&] {
        stream_->WriteAttribute(wxS("pt"), GetObjectItemId(item.GetPointObject().get()));
        stream_->WriteAttribute(wxS("curve"), GetObjectItemId(item.GetPathObject().get()));
        stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(item.GetValueMode()));
        if (!symbolic) return;
        stream_->WriteAttribute(wxS("value_is_valid"), static_cast<std::int32_t>(complete ? 1 : 0));
        // The number is written for an incomplete result as well; value_is_valid beside it tells
        // the two cases apart.
        stream_->WriteAttribute(wxS("value_id"), ValueNumber(result.index));
    };
    WriteValueConstraintElement(wxS("point_proportional_constraint"), item, self,
                                complete ? result.GetValue() : ktValuePtr(), {}, pointCurveAndValue);
}

// --- Relation constraints ---------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitAngleBisectorConstraint(ktAngleBisectorConstraint& item, const ktItemWeakRef& self) {
    // ShouldWrite is asked first, so it is called in every pass even when there is no document;
    // the document test then holds back the element. The other relation constraints keep this
    // order too.
    if (!ShouldWrite(item, self, kConstraintsPass) || document_ == nullptr) return;
    stream_->StartElement(wxS("angle_bisector_constraint"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    // The item gives engine objects here, while the file speaks of items, so GetObjectItemId turns
    // each of them into the id of its item. The quadrant below uses the same two bits as an angle
    // constraint.
    stream_->WriteAttribute(wxS("line1"), GetObjectItemId(item.GetFirstLineObject().get()));
    stream_->WriteAttribute(wxS("line2"), GetObjectItemId(item.GetSecondLineObject().get()));
    stream_->WriteAttribute(wxS("bisector"), GetObjectItemId(item.GetBisectorObject().get()));
    stream_->WriteAttribute(wxS("quadrant"), ConstraintQuadrantBits(item.GetBisectorQuadrant()));
    EndItemElement(item);
}

void ktDocXmlOutputVisitor::VisitIncidence(ktIncidence& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kConstraintsPass) || document_ == nullptr) return;
    stream_->StartElement(wxS("incidence"));
    WriteItemNumbers(self);
    // Point and curve have attribute names of their own, so their roles do not depend on the order
    // of any children.
    stream_->WriteAttribute(wxS("point"), GetObjectItemId(item.GetPointObject().get()));
    stream_->WriteAttribute(wxS("curve"), GetObjectItemId(item.GetCurveObject().get()));
    EndItemElement(item);
}

// --- Annotations ------------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef& self) {
    // The label handed over is the annotation's own typeset name; no result is computed for it.
    WriteValueAnnotationElement(wxS("distance_annotation"), item, self, item.GetLabel(), {});
}

void ktDocXmlOutputVisitor::VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item, const ktItemWeakRef& self) {
    WriteValueAnnotationElement(wxS("radius_annotation"), item, self, item.GetLabel(), {});
}

// Radius and quadrant both follow the draw index here, whereas the angle constraint writes its
// radius before the label's place. No orientation flags are written for an annotation.
void ktDocXmlOutputVisitor::VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef& self) {
    const auto radiusAndQuadrant = [&] {
        if (item.IsArcRadiusSet()) stream_->WriteAttribute(wxS("radius"), item.GetArcRadius().GetValue());
        stream_->WriteAttribute(wxS("quadrant"), ConstraintQuadrantBits(item.GetAngleQuadrant()));
    };
    WriteValueAnnotationElement(wxS("angle_annotation"), item, self, item.GetLabel(), radiusAndQuadrant);
}

// --- Parallel sets and marks ------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitParallelConstraint(ktParallelConstraint& item, const ktItemWeakRef& self) {
    WriteConstraintSetElement(wxS("parallel_constraint"), item, self);
}

void ktDocXmlOutputVisitor::VisitCongruenceConstraint(ktCongruenceConstraint& item, const ktItemWeakRef& self) {
    WriteConstraintSetElement(wxS("congruence_constraint"), item, self);
}

// Serves both the parallel and the congruence sets, which differ in the element's name alone. The
// members are listed as children because a set can hold any number of them, where the two-line
// relations use fixed attributes.
void ktDocXmlOutputVisitor::WriteConstraintSetElement(const wxString& element, ktMultiConstraintBase& item,
                                                      const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kConstraintsPass) || document_ == nullptr) return;
    stream_->StartElement(element);
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    // A set has no engine object of its own: its number stands in the index.
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(item.GetSetNumber()));
    std::list<HBGObject> members;
    item.GetMemberObjects(members, false);
    // One "child" element per member, in the order GetMemberObjects gives them. An empty list
    // leaves the element without such children.
    for (const HBGObject& member : members) {
        stream_->StartElement(wxS("child"));
        stream_->WriteAttribute(wxS("id"), GetObjectItemId(member.get()));
        stream_->EndElement();
    }
    EndItemElement(item);
}

void ktDocXmlOutputVisitor::VisitParallelAnnotation(ktParallelAnnotation& item, const ktItemWeakRef& self) {
    WriteMarkElement(wxS("parallel_annotation"), item, self, item.GetAnnotatedItem());
}

void ktDocXmlOutputVisitor::VisitCongruenceAnnotation(ktCongruenceAnnotation& item, const ktItemWeakRef& self) {
    WriteMarkElement(wxS("congruence_annotation"), item, self, item.GetMarkedItem());
}

// Shared by the parallel and congruence marks, which get their marked item from differently named
// getters. A mark belongs to a single item, so its id fits in a "parent" attribute and
// WriteParents is not called.
void ktDocXmlOutputVisitor::WriteMarkElement(const wxString& element, ktItem& item, const ktItemWeakRef& self,
                                             const ktItemWeakRef& marked) {
    if (!ShouldWrite(item, self, kAnnotationsPass) || document_ == nullptr) return;
    stream_->StartElement(element);
    WriteItemNumbers(self);
    stream_->WriteAttribute(wxS("parent"), GetItemId(marked));
    EndItemElement(item);
}

// --- Perpendicular items ------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitPerpendicularConstraint(ktPerpendicularConstraint& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kConstraintsPass) || document_ == nullptr) return;
    stream_->StartElement(wxS("perpendicular"));
    WriteItemNumbers(self);
    // The item refers to its lines as items, so GetItemId serves directly, with no step through an
    // engine object as in the angle bisector.
    stream_->WriteAttribute(wxS("line1"), GetItemId(item.GetFirstItem()));
    stream_->WriteAttribute(wxS("line2"), GetItemId(item.GetSecondItem()));
    EndItemElement(item);
}

void ktDocXmlOutputVisitor::VisitPerpendicularAnnotation(ktPerpendicularAnnotation& item, const ktItemWeakRef& self) {
    if (pass_ == 0) {
        // In a selection copy the mark goes with its two lines only.
        if (!CheckIncluded(item, self) || !selectionOnly_) return;
        // CheckIncluded has accepted the mark by now, and what follows can just withdraw it. The
        // lines are held weakly, so they are locked before their selection is read.
        const ktItemPtr first = item.GetFirstItem().lock();
        const ktItemPtr second = item.GetSecondItem().lock();
        // With both lines present, one unselected line is enough: first selected and second not
        // sets the mark to not included. If either reference has expired, the decision of
        // CheckIncluded stands.
        if (first && second && (!first->IsSelected() || !second->IsSelected())) SetIncluded(self, false, true);
        return;
    }
    // Pass 0 has been dealt with above, so the plain pass test is used here in place of
    // ShouldWrite.
    if (!IsWritePass(self, kAnnotationsPass) || document_ == nullptr) return;
    stream_->StartElement(wxS("perpendicular_annotation"));
    WriteItemNumbers(self);
    stream_->WriteAttribute(wxS("line1"), GetItemId(item.GetFirstItem()));
    stream_->WriteAttribute(wxS("line2"), GetItemId(item.GetSecondItem()));
    EndItemElement(item);
}

// The two end points and the line are written as item ids found from their engine objects. The
// line's attribute is called "bisector", as in the angle bisector's element.
void ktDocXmlOutputVisitor::VisitPerpendicularBisectorConstraint(ktPerpendicularBisectorConstraint& item,
                                                                 const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kConstraintsPass) || document_ == nullptr) return;
    stream_->StartElement(wxS("perpendicular_bisector_constraint"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    stream_->WriteAttribute(wxS("pt1"), GetObjectItemId(item.GetFirstPoint().get()));
    stream_->WriteAttribute(wxS("pt2"), GetObjectItemId(item.GetSecondPoint().get()));
    stream_->WriteAttribute(wxS("bisector"), GetObjectItemId(item.GetLine().get()));
    EndItemElement(item);
}

}  // namespace qb
