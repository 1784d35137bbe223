/*
 * Serves distances between two parents: the base finds the two ends and reads the value through
 * the virtual GetCurrentResult, and the concrete kinds differ in where that value comes from. An
 * annotation gives an empty result, a constraint keeps the expression of its engine edge, and a
 * solver variable is wrapped as it is. A measure works in two steps: UpdateSymbolicResult asks the
 * engine for the exact distance and hands it to the symbolic-result base, and later reads of the
 * current result pick up what that base holds. The numeric length needs no engine call, since it
 * comes from the behaviour's end points.
 */
#include "doc/items/values/distance.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

// --- ktDistance ---------------------------------------------------------------------------------

ktDistance::ktDistance(const ktItemWeakRef& a, const ktItemWeakRef& b) {
    // The slot numbers are relied on later: ConnectsObjects and the measure's update read the
    // engine objects from slots 0 and 1, and the behaviour is made for the same pair in the same
    // order.
    SetParent(a, 0);
    SetParent(b, 1);
    SetBehavior(MakeTwoParentAttachment(a, b));
}

void ktDistance::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAttachedItem::GetPropertyMask(added, allowed);
    // Both flags go into the added mask only. A derived kind withdraws one by clearing it in the
    // allowed mask, as the annotation does with the decimal digits.
    added.Set(kDecimalDigitsFlag);
    added.Set(kHideSymbolFlag);
}

std::wstring ktDistance::GetKindName() const {
    return wxGetTranslation(L"distance").ToStdWstring();
}

void ktDistance::GetValueExpression(SymExpression& expression, int index) const {
    expression = SymExpression();
    // HasValueForms is virtual, so the range follows the concrete kind. With one form only index 0
    // passes; the annotation reports 0 forms, so even index 0 leaves the expression empty and no
    // result is read.
    if (index < 0 || index >= HasValueForms()) return;
    // Reading the current result may join a finished evaluation; what the item shows
    // does not change by it.
    ktResult result;
    const_cast<ktDistance*>(this)->GetCurrentResult(result);
    expression = result.GetValue().GetExpression(ktValueObject::kRadianForm);
}

void ktDistance::GetEndPoint(s_point& point, int index) const {
    point = s_point();
    const auto twoPoint = std::dynamic_pointer_cast<ktTwoPointAttachment>(GetBehavior());
    if (!twoPoint) return;
    // The lookup writes to a local, so a failed one leaves the zeroed point as it is. A caller
    // cannot tell that (0, 0) from an end that really lies at the origin.
    s_vector end;
    if (twoPoint->GetParentPoint(*this, end, index)) point = end;
}

bool ktDistance::ConnectsObjects(const HBGObject& a, const HBGObject& b) const {
    const HBGObject p = GetParentObject(0);
    const HBGObject q = GetParentObject(1);
    // Missing engine objects must be ruled out before comparing, or two null arguments would match
    // two parents that have no object.
    if (!p || !q) return false;
    return (p == a && q == b) || (q == a && p == b);
}

void ktDistance::SetKeepClear(bool keepClear) {
    if (const auto twoPoint = std::dynamic_pointer_cast<ktTwoPointAttachment>(GetBehavior())) {
        twoPoint->SetKeepClear(keepClear);
    }
}

// --- ktDistanceAnnotation -----------------------------------------------------------------------

ktDistanceAnnotation::ktDistanceAnnotation(const ktItemWeakRef& a, const ktItemWeakRef& b,
                                           const MUIRef& label)
    : ktDistance(a, b), label_(label ? label : MUIRef(new MUIString())) {}

void ktDistanceAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitDistanceAnnotation(*this, self);
}

int ktDistanceAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

void ktDistanceAnnotation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktDistance::GetPropertyMask(added, allowed);
    allowed.Clear(kDecimalDigitsFlag);
}

int ktDistanceAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

void ktDistanceAnnotation::GetCurrentResult(ktResult& result) { result = ktResult(); }

// --- ktDistanceConstraint -----------------------------------------------------------------------

ktDistanceConstraint::ktDistanceConstraint(const HBGObject& object, const ktItemWeakRef& a,
                                           const ktItemWeakRef& b, const ktValuePtr& value)
    : ktDistance(a, b) {
    // The order decides which value wins, because attaching may write value_ as well. With a null
    // object the given value is still stored, but GetValue returns an empty one until a distance
    // object is attached. Attaching another symbolic edge later overwrites it.
    AttachEngineObject(object);
    if (value.HasExpression()) value_ = value;
}

void ktDistanceConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitDistanceConstraint(*this, self);
}

int ktDistanceConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktDistanceConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

bool ktDistanceConstraint::AttachEngineObject(const HBGObject& object) {
    // A null or foreign object leaves the previous object and value in place, so this call cannot
    // be used to detach. The result does not tell whether the object was taken.
    if (!object || object->type_code() != gtype::kDistance) return true;
    object_ = object;
    // The value is refreshed only from a symbolic edge; for a distance object of another class,
    // value_ keeps what it held before.
    if (const auto* edge = dynamic_cast<const SymEdge*>(object.get())) {
        value_ = ktValuePtr(SymExpression(edge->symbolic_value()));
    }
    return true;
}

int ktDistanceConstraint::GetConstraintKind() const { return ktConstraintKind::kValue; }

void ktDistanceConstraint::GetCurrentResult(ktResult& result) {
    result = ktResult(GetValue(), ktResult::kStateComplete);
}

ktValuePtr ktDistanceConstraint::GetValue() const {
    // The current result and the editor text both read the value through here, so neither shows a
    // stored value while there is no engine distance behind it.
    if (!object_ || object_->type_code() != gtype::kDistance) return ktValuePtr();
    return value_;
}

// IsValueConstraint negates this answer. A missing object or a missing end therefore counts as a
// value constraint, and only two line-like ends make it none.
bool ktDistanceConstraint::HasLineLikeEnds() const {
    if (!object_ || object_->type_code() != gtype::kDistance) return false;
    const auto* distance = dynamic_cast<const edge*>(object_.get());
    if (distance == nullptr || !distance->first() || !distance->second()) return false;
    return GObjectAsLineLike(HBGObject(distance->first())) != nullptr &&
           GObjectAsLineLike(HBGObject(distance->second())) != nullptr;
}

std::wstring ktDistanceConstraint::GetValueText() const {
    const ktValuePtr value = GetValue();
    if (!value.HasExpression()) return std::wstring();
    return value.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// --- ktDistanceMeasure --------------------------------------------------------------------------

ktDistanceMeasure::ktDistanceMeasure(const Record& record, const ktItemWeakRef& a,
                                     const ktItemWeakRef& b, int valueMode,
                                     const ktValuePtr& initialValue)
    : ktDistance(a, b), ktItemSymbolicResult(record) {
    SetValueMode(valueMode);
    // The mode is already set here; an initial value without an expression is ignored, which
    // leaves the evaluation as the base constructor made it.
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

void ktDistanceMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitDistanceMeasure(*this, self);
}

int ktDistanceMeasure::GetDisplayKind() const { return kCalculationDisplayKind; }

int ktDistanceMeasure::GetCategory() const { return ktItemCategory::kMeasurement; }

bool ktDistanceMeasure::GetOutputName(ktResultOptions& options) const {
    // The size check reads the current value, which may join a finished evaluation.
    options = const_cast<ktDistanceMeasure*>(this)->CheckedOptions();
    return true;
}

bool ktDistanceMeasure::SetOutputName(const ktResultOptions& options) {
    GetResultGenerator().SetOptions(options);
    return true;
}

void ktDistanceMeasure::GetResult(ktResult& result, int pass) {
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetCurrentResult(result);
}

void ktDistanceMeasure::GetCurrentResult(ktResult& result) { result = CurrentResultFor(GetValueMode()); }

HBReal ktDistanceMeasure::GetNumericValue() const {
    s_point p0;
    s_point p1;
    GetEndPoint(p0, 0);
    GetEndPoint(p1, 1);
    // For ends (0, 0) and (3, 4) this gives 5. Without a two-point behaviour both ends are (0, 0)
    // and the length is 0.
    return (p1 - p0).Length();
}

bool ktDistanceMeasure::NeedsSymbolicUpdate() { return NeedsSymbolicUpdateFor(GetValueMode()); }

bool ktDistanceMeasure::NeedsResultUpdate() { return NeedsResultUpdateFor(GetValueMode()); }

bool ktDistanceMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    // Taken before the new value is handed over, so it describes the state this call found. It is
    // passed on below to choose between starting an evaluation and only keeping the expression.
    const bool restart = NeedsSymbolicUpdate();
    if (!NeedsResultUpdate()) return false;
    const HBGObject first = GetParentObject(0);
    const HBGObject second = GetParentObject(1);
    // Leaving here changes nothing in the evaluation, so the need for an update remains and a
    // later call can try again.
    if (!first || !second) return false;
    const SymScalar distance = engine.MeasureDistance(first, second);
    TakeSymbolicValue(ktValuePtr(SymExpression(distance)), restart);
    return true;
}

// --- ktSystemVariableDistance -------------------------------------------------------------------

ktSystemVariableDistance::ktSystemVariableDistance(const ktItemWeakRef& a, const ktItemWeakRef& b,
                                                   const SymScalar& variable)
    : ktDistance(a, b), variable_(variable) {}

void ktSystemVariableDistance::Accept(ktItemVisitor& /*visitor*/, const ktItemWeakRef& /*self*/) {}

int ktSystemVariableDistance::GetDisplayKind() const { return kSystemVariableDisplayKind; }

void ktSystemVariableDistance::GetCurrentResult(ktResult& result) {
    // A variable has nothing to evaluate, so its result is complete at once. It is set in the
    // constructor and stays the same for the item's life.
    result = ktResult(SymExpression(variable_), ktResult::kStateComplete);
}

}  // namespace qb
