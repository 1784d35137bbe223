/*
 * Labels a line with its slope or its direction angle and manages the mark drawn with it. The
 * direction type runs through everything: it picks the attachment's mode, the numeric formula, the
 * engine query and whether a value is flagged as an angle, so a change for one type has to be
 * carried through all of these. Mark geometry is left to the line-angle attachment held as the
 * item's behaviour, and the methods that forward to it cope with its absence. The label and the
 * mark's vertex are selected separately, and a drag moves one of them. As with coordinates, each
 * variant supplies its value through GetCurrentResult, and a symbolic measure needs
 * UpdateSymbolicResult to obtain it first.
 */
#include "doc/items/values/direction.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {
// The attachment mode that draws a direction item's mark: the slope's for every type but
// the direction's.
int LineAngleModeForDirectionType(int directionType) {
    return directionType == ktDirection::kDirectionType ? ktLineAngleAttachment::kDirectionMode
                                                        : ktLineAngleAttachment::kSlopeMode;
}
}  // namespace

// --- ktDirection --------------------------------------------------------------------------------

ktDirection::ktDirection(const ktItemWeakRef& line, int directionType) : directionType_(directionType) {
    SetParent(line, 0);
    SetBehavior(std::make_shared<ktLineAngleAttachment>(LineAngleModeForDirectionType(directionType)));
}

void ktDirection::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAttachedItem::GetPropertyMask(added, allowed);
    added.Set(kDecimalDigitsFlag);
    added.Set(kHideSymbolFlag);
}

void ktDirection::DragBy(const s_vector& from, const s_vector& to, int draggedCount) {
    // The item shifts by itself only when it is the single thing dragged; with a count of 2
    // neither the label nor the vertex is moved here.
    if (draggedCount != 1) return;
    if (IsLabelSelected()) {
        // SetSelected can turn both selections on, and the label then wins. Dropping the vertex
        // keeps the rest of the drag on the label alone.
        vertexSelected_ = false;
        ApplyDrag(to - from, 1);
        return;
    }
    if (!vertexSelected_) return;
    // The attachment receives a step, not a position: a drag from (2, 1) to (5, 3) passes on (3,
    // 2).
    if (const auto attachment = GetLineAngleAttachment()) attachment->MoveVertexBy(*this, to - from);
}

void ktDirection::OnDragEvent(int eventCode) {
    // Only the end of a label drag reaches the base; other events, and the end of a vertex drag,
    // stop here.
    if (eventCode == kDragEndedEvent && IsLabelSelected()) ktAttachedItem::OnDragEvent(eventCode);
}

bool ktDirection::IsSelected() const { return IsLabelSelected() || vertexSelected_; }

void ktDirection::SetSelected(bool selected) {
    // This call is virtual: a constraint redirects it to its engine object, whereas the vertex
    // selection stays in the item.
    SetLabelSelected(selected);
    vertexSelected_ = selected;
}

std::wstring ktDirection::GetKindName() const {
    return wxGetTranslation(directionType_ == kSlopeType ? L"slope" : L"direction").ToStdWstring();
}

void ktDirection::GetValueExpression(SymExpression& expression, int index) const {
    expression = SymExpression();
    // With the expression already emptied, an index outside the value forms yields an empty
    // expression instead of whatever the caller passed in.
    if (index < 0 || index >= HasValueForms()) return;
    ktResult result;
    const_cast<ktDirection*>(this)->GetCurrentResult(result);
    expression = result.GetValue().GetExpression(ktValueObject::kRadianForm);
}

bool ktDirection::GetNumericValue(HBReal& value) const {
    value = HBReal(0);
    // Set before the line is looked up, so a false answer comes with 0 and not with the caller's
    // old number.
    const ktItemLock<ktLine> line = GetParentLine(0);
    if (!line) return false;
    const s_vector d = line->GetDirection();
    // A level line (held so by a constraint, or parallel to one) rises by a rounding
    // either way: its slope came out as 1e-12 or -1e-12 and its direction as nothing or a
    // whole turn, by the last bit of its coordinates and so from one save and reopen to
    // the next. Rising by nothing by the engine's zero test, it is level exactly. A
    // vertical line's slope is plus infinity whichever way the line runs, as the engine
    // measures it: the sign of a zero run says only how the line is oriented.
    const bool level = IsNearlyZero(d.y / d.Length());
    // A slope does not depend on which way the line runs: (4, 2) and (-4, -2) both give 0.5. The
    // level test comes first, so (-5, 0) gives exactly 0. For (0, -3) the run is under
    // kVerticalSlopeRun, and plus infinity takes the place of a division by zero.
    if (directionType_ == kSlopeType) {
        if (level)
            value = HBReal(0.0);
        else
            value = HBReal::Abs(d.x) < HBReal(kVerticalSlopeRun) ? HBReal(HBReal::Kind::PlusInfinity) : d.y / d.x;
    } else if (directionType_ == kDirectionType) {
        // A direction does depend on which way the line runs: the level vector (5, 0) gives 0 and
        // (-5, 0) gives pi. Only lines that are not level go through Angle().
        value = level ? HBReal(d.x > HBReal(0.0) ? 0.0 : kPi) : d.Angle();
    }
    // True says only that the line exists; a type that is neither slope nor direction also ends
    // here, with value still 0.
    return true;
}

bool ktDirection::DrawsOnLine(const HBGObject& line) const {
    const HBGObject own = GetParentObject(0);
    // Both handles must be non-empty, so a missing line never equals a missing argument.
    return own && line && own == line;
}

std::shared_ptr<ktLineAngleAttachment> ktDirection::GetLineAngleAttachment() const {
    // The behaviour is held under a general type, so the cast can come back null; callers have to
    // test the pointer before using it.
    return std::dynamic_pointer_cast<ktLineAngleAttachment>(GetBehavior());
}

HBReal ktDirection::GetVertexOffset() const {
    const auto attachment = GetLineAngleAttachment();
    return attachment ? attachment->GetVertexOffset() : HBReal(0);
}

void ktDirection::SetVertexOffset(HBReal offset) {
    if (const auto attachment = GetLineAngleAttachment()) attachment->SetVertexOffset(offset);
}

void ktDirection::MoveVertexTo(const s_point& point) {
    // The attachment moves by steps, so the target is turned into the difference from the present
    // attached position: from (2, 0) to a target of (5, 1) the step is (3, 1).
    if (const auto attachment = GetLineAngleAttachment())
        attachment->MoveVertexBy(*this, point - GetAttachedPosition(false));
}

bool ktDirection::GetVertexGeometry(ktDirectionVertexGeometry& geometry) const {
    const auto attachment = GetLineAngleAttachment();
    ktAngleGeometry angle;
    // The attachment fills a local first, so on failure the caller's geometry keeps its former
    // contents.
    if (!attachment || !attachment->GetAngleGeometry(*this, angle)) return false;
    geometry.firstRay = angle.firstRay;
    geometry.secondRay = angle.secondRay;
    geometry.vertex = angle.vertex;
    return true;
}

// --- ktDirectionAnnotation ----------------------------------------------------------------------

ktDirectionAnnotation::ktDirectionAnnotation(const ktItemWeakRef& line, int directionType, const MUIRef& label)
    : ktDirection(line, directionType), label_(label ? label : MUIRef(new MUIString())) {
    SetValueMode(ktItemSymbolicResult::kSymbolicMode);
}

void ktDirectionAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitDirectionAnnotation(*this, self);
}

int ktDirectionAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

void ktDirectionAnnotation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktDirection::GetPropertyMask(added, allowed);
    // Only the digits are withdrawn; the flag for hiding the symbol, added by the base, still
    // applies to an annotation.
    allowed.Clear(kDecimalDigitsFlag);
}

int ktDirectionAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

void ktDirectionAnnotation::GetCurrentResult(ktResult& result) { result = ktResult(); }

std::wstring ktDirectionAnnotation::GetLabelText() const {
    return label_ ? label_->ToLinearText() : std::wstring();
}

// --- ktDirectionConstraint ----------------------------------------------------------------------

ktDirectionConstraint::ktDirectionConstraint(const HBGObject& object, const ktItemWeakRef& line, int directionType,
                                             const ktValuePtr& value)
    : ktDirection(line, directionType) {
    SetValueMode(ktItemSymbolicResult::kSymbolicMode);
    // Attaching assigns value_ from the engine, so it must run before the given value is stored,
    // or that value would be lost.
    AttachEngineObject(object);
    if (value.HasExpression()) {
        value_ = value;
        // Replacing value_ also drops the angle flag that attaching had set, so it is set again
        // from the type.
        value_.SetAngleFlag(directionType == kDirectionType);
    }
}

void ktDirectionConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitDirectionConstraint(*this, self);
}

int ktDirectionConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktDirectionConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

bool ktDirectionConstraint::AttachEngineObject(const HBGObject& object) {
    // The same engine type code is required whatever the item's direction type. Null or any other
    // object leaves object_ and value_ alone, and the answer is still true.
    if (!object || object->type_code() != gtype::kDirection) return true;
    object_ = object;
    if (const auto* edge = dynamic_cast<const SymEdge*>(object.get())) {
        value_ = ktValuePtr(SymExpression(edge->symbolic_value()));
        // The expression alone does not tell an angle from a plain number; the item's type
        // decides, and a slope gets the flag turned off.
        value_.SetAngleFlag(GetDirectionType() == kDirectionType);
    }
    return true;
}

int ktDirectionConstraint::GetConstraintKind() const { return ktConstraintKind::kValue; }

void ktDirectionConstraint::GetCurrentResult(ktResult& result) {
    result = ktResult(value_, ktResult::kStateComplete);
}

void ktDirectionConstraint::SetLabelSelected(bool selected) {
    // The label's selection is kept through the engine handle and not in the item. Without an
    // object the request is dropped, and IsLabelSelected then answers false.
    if (object_) object_.SetSelected(selected);
}

bool ktDirectionConstraint::IsLabelSelected() const { return object_ && object_.IsSelected(); }

std::wstring ktDirectionConstraint::GetValueText() const {
    if (!value_.HasExpression()) return std::wstring();
    return value_.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// --- ktDirectionMeasure -------------------------------------------------------------------------

ktDirectionMeasure::ktDirectionMeasure(const Record& record, const ktItemWeakRef& line, int directionType,
                                       int valueMode, const ktValuePtr& initialValue)
    : ktDirection(line, directionType), ktItemSymbolicResult(record) {
    // Done before the initial result is handed over, so the evaluation is already marked as
    // dealing with an angle when a value arrives.
    if (directionType == kDirectionType) GetEvaluation().SetAngleFlag(true);
    SetValueMode(valueMode);
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

void ktDirectionMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitDirectionMeasure(*this, self);
}

int ktDirectionMeasure::GetDisplayKind() const { return kCalculationDisplayKind; }

int ktDirectionMeasure::GetCategory() const { return ktItemCategory::kMeasurement; }

bool ktDirectionMeasure::GetOutputName(ktResultOptions& options) const {
    // The cast is needed because checking the size reads the current value, which may join a
    // finished evaluation.
    options = const_cast<ktDirectionMeasure*>(this)->CheckedOptions();
    return true;
}

bool ktDirectionMeasure::SetOutputName(const ktResultOptions& options) {
    GetResultGenerator().SetOptions(options);
    return true;
}

void ktDirectionMeasure::GetResult(ktResult& result, int pass) {
    // HasValueForms plays no part here: the measure's one result belongs to pass 0, and a higher
    // pass clears the caller's result.
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetCurrentResult(result);
}

void ktDirectionMeasure::GetCurrentResult(ktResult& result) {
    // Both value modes take this path, unlike a coordinate measure, which builds its real result
    // itself. The flag is then set from the type, on for a direction and off for a slope.
    result = CurrentResultFor(GetValueMode());
    result.GetValue().SetAngleFlag(GetDirectionType() == kDirectionType);
}

HBReal ktDirectionMeasure::GetNumericValue() const {
    HBReal value(0);
    // A gone line and a level one can both give 0 here; the overload that returns a bool tells
    // them apart.
    return GetNumericValue(value) ? value : HBReal(0);
}

bool ktDirectionMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    const bool restart = NeedsSymbolicUpdate();
    if (!NeedsResultUpdate()) return false;
    const HBGObject line = GetParentObject(0);
    // Leaving here means no value is taken, so an item whose line is gone asks nothing of the
    // engine.
    if (!line) return false;
    ktValuePtr value;
    if (GetDirectionType() == kSlopeType) {
        value = ktValuePtr(SymExpression(engine.MeasureSlope(line)));
    } else if (GetDirectionType() == kDirectionType) {
        value = ktValuePtr(SymExpression(engine.MeasureDirection(line, false)));
        // A direction must carry the flag before TakeSymbolicValue passes it on; a slope is a
        // plain ratio and goes without.
        value.SetAngleFlag(true);
    }
    TakeSymbolicValue(value, restart);
    return true;
}

// --- ktSystemVariableDirection ---------------------------------------------------------------

ktSystemVariableDirection::ktSystemVariableDirection(const ktItemWeakRef& line, const SymScalar& variable)
    : ktDirection(line, kDirectionType), variable_(variable) {
    // A direction shows its number by default; this label is there to show the name.
    SetValueMode(ktItemSymbolicResult::kSymbolicMode);
}

void ktSystemVariableDirection::Accept(ktItemVisitor& /*visitor*/, const ktItemWeakRef& /*self*/) {}

int ktSystemVariableDirection::GetDisplayKind() const { return kSystemVariableDisplayKind; }

void ktSystemVariableDirection::GetCurrentResult(ktResult& result) {
    // The bare variable is the whole value, complete at once. Unlike a measure's result, it gets
    // no angle flag here.
    result = ktResult(SymExpression(variable_), ktResult::kStateComplete);
}

}  // namespace qb
