/*
 * Labels a point with its pair of coordinates and supplies the value behind the label. The
 * variants differ mainly in where GetCurrentResult finds that value: nowhere for an annotation,
 * the stored value of a constraint, the live figure or an evaluation for a measure, the solver's
 * variables for the last one. The shared base reads the same method to hand out an expression. A
 * measure in real mode reads the position at each request, while in symbolic mode
 * UpdateSymbolicResult must first fetch the engine's exact pair. The link to the point is weak, so
 * code that follows it checks that the point still exists.
 */
#include "doc/items/values/coordinate.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "doc/items/point.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

// Builds a new result on each call; the generator lends only its output name and options. A
// position of (3, 4) becomes a SymPoint, or with vector set a SymVector of the same two numbers.
ktResult MakeRealPointResult(ktResultGenerator& generator, const s_point& point, bool vector) {
    const SymScalar x(point.x);
    const SymScalar y(point.y);
    const SymExpression value = vector ? SymExpression(SymVector(x, y, false)) : SymExpression(SymPoint(x, y));
    ktResult result(value, ktResult::kStateComplete);
    result.name = generator.GetOutputName();
    result.options = generator.GetOptions(true);
    return result;
}

// --- ktCoordinate -------------------------------------------------------------------------------

ktCoordinate::ktCoordinate(const ktItemWeakRef& point) {
    SetParent(point, 0);
    SetBehavior(std::make_shared<ktPointAttachment>());
}

void ktCoordinate::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAttachedItem::GetPropertyMask(added, allowed);
    added.Set(kDecimalDigitsFlag);
    allowed.Clear(kLineColorFlag);
    allowed.Clear(kLineStyleFlag);
    allowed.Clear(kLineWidthFlag);
}

std::wstring ktCoordinate::GetKindName() const { return wxGetTranslation(L"coordinate").ToStdWstring(); }

void ktCoordinate::GetValueExpression(SymExpression& expression, int index) const {
    expression = SymExpression();
    // The output was emptied first, so a refused index leaves no old expression behind.
    // HasValueForms is virtual: one form lets only index 0 through, and the annotation's zero
    // forms refuse every index.
    if (index < 0 || index >= HasValueForms()) return;
    // Reading the current result may join a finished evaluation; what the item shows
    // does not change by it.
    ktResult result;
    const_cast<ktCoordinate*>(this)->GetCurrentResult(result);
    expression = result.GetValue().GetExpression(ktValueObject::kRadianForm);
}

ktItemLock<ktPoint> ktCoordinate::GetPoint() const { return ktItemLock<ktPoint>(GetParent(0)); }

// Compares engine handles, not items, so another point item on the same engine object matches too.
// The handle is tested before the comparison, so an empty one never matches a parent that has no
// engine object.
bool ktCoordinate::MeasuresPoint(const HBGObject& point) const {
    const ktItemLock<ktPoint> parent = GetPoint();
    return parent && point && parent->GetEngineObject() == point;
}

// --- ktCoordinateAnnotation ---------------------------------------------------------------------

ktCoordinateAnnotation::ktCoordinateAnnotation(const ktItemWeakRef& point, const MUIRef& label)
    : ktCoordinate(point), label_(label ? label : MUIRef(new MUIString())) {}

void ktCoordinateAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCoordinateAnnotation(*this, self);
}

int ktCoordinateAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

void ktCoordinateAnnotation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktCoordinate::GetPropertyMask(added, allowed);
    // The base call put this flag in the added mask; it is withdrawn here through the allowed
    // mask, and added stays as the base left it.
    allowed.Clear(kDecimalDigitsFlag);
}

int ktCoordinateAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

void ktCoordinateAnnotation::GetCurrentResult(ktResult& result) { result = ktResult(); }

std::wstring ktCoordinateAnnotation::GetLabelText() const {
    // The constructor replaces a missing label by an empty MUIString, but SetLabel stores what it
    // is given, so label_ can still be null here.
    return label_ ? label_->ToLinearText() : std::wstring();
}

// --- ktCoordinateConstraint ---------------------------------------------------------------------

ktCoordinateConstraint::ktCoordinateConstraint(const HBGObject& object, const ktItemWeakRef& point,
                                               const ktValuePtr& value)
    : ktCoordinate(point) {
    // Attaching has to come first because it assigns value_: the other way round, the engine's
    // point would overwrite the value passed in.
    AttachEngineObject(object);
    if (value.HasExpression()) value_ = value;
}

void ktCoordinateConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCoordinateConstraint(*this, self);
}

int ktCoordinateConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktCoordinateConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

bool ktCoordinateConstraint::AttachEngineObject(const HBGObject& object) {
    // A null handle or another type of object leaves an earlier attachment and its value in place.
    if (!object || object->type_code() != gtype::kCoordinates) return true;
    object_ = object;
    // If the object has no symbolic side the handle is still kept, and value_ stays as it was.
    if (const auto* coordinates = dynamic_cast<const SymCoordinates*>(object.get())) {
        const SymVector& vector = coordinates->symbolic_vector();
        // The engine holds the pair as a vector; it is rebuilt as a point so that a constraint's
        // value has the same form as a measure's.
        value_.Assign(SymExpression(SymPoint(vector.X(), vector.Y())));
    }
    return true;
}

int ktCoordinateConstraint::GetConstraintKind() const { return ktConstraintKind::kValue; }

void ktCoordinateConstraint::GetCurrentResult(ktResult& result) {
    // No evaluation stands behind a constraint, so the state is complete even while value_ is
    // empty.
    result = ktResult(value_, ktResult::kStateComplete);
}

std::wstring ktCoordinateConstraint::GetValueText() const {
    if (!value_.HasExpression()) return std::wstring();
    return value_.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// --- ktCoordinateMeasure ------------------------------------------------------------------------

ktCoordinateMeasure::ktCoordinateMeasure(const Record& record, const ktItemWeakRef& point, int valueMode,
                                         const ktValuePtr& initialValue)
    : ktCoordinate(point), ktItemSymbolicResult(record) {
    SetValueMode(valueMode);
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

void ktCoordinateMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCoordinateMeasure(*this, self);
}

int ktCoordinateMeasure::GetDisplayKind() const { return kCalculationDisplayKind; }

int ktCoordinateMeasure::GetCategory() const { return ktItemCategory::kMeasurement; }

bool ktCoordinateMeasure::GetOutputName(ktResultOptions& options) const {
    // The size check reads the current value, which may join a finished evaluation.
    options = const_cast<ktCoordinateMeasure*>(this)->CheckedOptions();
    return true;
}

bool ktCoordinateMeasure::SetOutputName(const ktResultOptions& options) {
    GetResultGenerator().SetOptions(options);
    return true;
}

void ktCoordinateMeasure::GetResult(ktResult& result, int pass) {
    // A measure has a single result, which pass 0 delivers; later passes get an empty one.
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetCurrentResult(result);
}

void ktCoordinateMeasure::GetCurrentResult(ktResult& result) {
    if (GetValueMode() == kRealMode) {
        const ktItemLock<ktPoint> point = GetPoint();
        // Read from the live position, so the numbers follow a moved point without a call to
        // UpdateSymbolicResult. Once the point is gone a default s_point stands in, and the result
        // still counts as complete.
        result = MakeRealPointResult(GetResultGenerator(), point ? point->GetPositionOrOrigin() : s_point(), false);
        return;
    }
    result = CurrentResultFor(GetValueMode());
}

bool ktCoordinateMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    // The answer is carried to TakeSymbolicValue, where it decides whether an evaluation starts
    // with the new value or the value is only kept for later.
    const bool restart = NeedsSymbolicUpdate();
    if (!NeedsResultUpdate()) return false;
    const HBGObject point = GetParentObject(0);
    if (!point) return false;
    SymScalar x;
    SymScalar y;
    engine.MeasureCoordinates(point, x, y);
    TakeSymbolicValue(ktValuePtr(SymExpression(SymPoint(x, y))), restart);
    return true;
}

// --- ktSystemVariableCoordinate --------------------------------------------------------------

ktSystemVariableCoordinate::ktSystemVariableCoordinate(const ktItemWeakRef& point, const SymVector& variables)
    : ktCoordinate(point), variables_(variables) {}

void ktSystemVariableCoordinate::Accept(ktItemVisitor& /*visitor*/, const ktItemWeakRef& /*self*/) {}

int ktSystemVariableCoordinate::GetDisplayKind() const { return kSystemVariableDisplayKind; }

void ktSystemVariableCoordinate::GetCurrentResult(ktResult& result) {
    // The pair stays a SymVector here, unlike the SymPoint of a constraint or measure. The
    // variables are shown as they are, so there is nothing to wait for.
    result = ktResult(SymExpression(variables_), ktResult::kStateComplete);
}

}  // namespace qb
