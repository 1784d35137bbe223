/*
 * Ties a vector item to the x and y components it shows, and supplies them in three ways: none for
 * a plain label, a stored value for a constraint, a computed one for a measure. The shared base
 * reads everything through one virtual call, GetCurrentResult, so the expression and text getters
 * work the same for each variant. Data comes either from the parent vector's positions or from
 * engine objects. For a symbolic measure, UpdateSymbolicResult has to run with the engine before
 * GetCurrentResult can hand out newly measured components.
 */
#include "doc/items/values/vector_coefficient.h"

#include <wx/intl.h>

#include "doc/items/angle_attachment.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "doc/items/vector.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

// --- ktVectorCoefficient ------------------------------------------------------------------------

ktVectorCoefficient::ktVectorCoefficient(const ktItemWeakRef& vector) {
    // Slot 0 is the contract with GetParentVector and with the measure's GetParentObject(0);
    // moving the vector to another slot breaks both lookups.
    SetParent(vector, 0);
    SetBehavior(std::make_shared<ktLineAngleAttachment>(ktLineAngleAttachment::kDirectionMode));
}

// The attached item's mask comes first, so the flags changed here override what it set.
void ktVectorCoefficient::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAttachedItem::GetPropertyMask(added, allowed);
    added.Set(kDecimalDigitsFlag);
    allowed.Clear(kLineColorFlag);
    allowed.Clear(kLineStyleFlag);
    allowed.Clear(kLineWidthFlag);
}

std::wstring ktVectorCoefficient::GetKindName() const { return wxGetTranslation(L"coefficient").ToStdWstring(); }

// The output is reset before the checks, so a caller asking for index 1, or asking a variant
// without value forms, gets an empty expression and not its old content. The const_cast is needed
// because GetCurrentResult is not const.
void ktVectorCoefficient::GetValueExpression(SymExpression& expression, int index) const {
    expression = SymExpression();
    if (index != 0 || HasValueForms() == 0) return;
    ktResult result;
    const_cast<ktVectorCoefficient*>(this)->GetCurrentResult(result);
    expression = result.GetValue().GetExpression(ktValueObject::kRadianForm);
}

ktItemLock<ktVector> ktVectorCoefficient::GetParentVector() const { return ktItemLock<ktVector>(GetParent(0)); }

// A null handle never matches, even when the parent vector itself has no engine object yet;
// without that test two nulls would compare equal.
bool ktVectorCoefficient::HasParentVectorObject(const HBGObject& vector) const {
    const ktItemLock<ktVector> parent = GetParentVector();
    return parent && vector && parent->GetEngineObject() == vector;
}

std::wstring ktVectorCoefficient::GetResultText() {
    ktResult result;
    GetCurrentResult(result);
    const ktValuePtr value = result.GetValue();
    // A result without an expression gives empty text, and the conversion below is not reached.
    if (!value.HasExpression()) return std::wstring();
    return value.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// --- ktVectorCoefficientAnnotation --------------------------------------------------------------

ktVectorCoefficientAnnotation::ktVectorCoefficientAnnotation(const ktItemWeakRef& vector, const MUIRef& label)
    : ktVectorCoefficient(vector), label_(label ? label : MUIRef(new MUIString())) {}

void ktVectorCoefficientAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitVectorCoefficientAnnotation(*this, self);
}

int ktVectorCoefficientAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

// The decimal digits bit set by the base stays in the added mask; it is taken out of the allowed
// mask only.
void ktVectorCoefficientAnnotation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktVectorCoefficient::GetPropertyMask(added, allowed);
    allowed.Clear(kDecimalDigitsFlag);
}

int ktVectorCoefficientAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

void ktVectorCoefficientAnnotation::GetCurrentResult(ktResult& result) { result = ktResult(); }

// --- ktVectorCoefficientConstraint --------------------------------------------------------------

ktVectorCoefficientConstraint::ktVectorCoefficientConstraint(const HBGObject& object, const ktItemWeakRef& vector,
                                                             const ktValuePtr& value)
    : ktVectorCoefficient(vector) {
    // Attaching comes first because it may fill value_ from the engine object; the explicit value
    // must be assigned afterwards to win. With a difference holding (3, 4) and a given value of
    // (5, 6), value_ ends as (5, 6); with an empty given value it stays (3, 4).
    AttachEngineObject(object);
    if (value.HasExpression()) value_ = value;
}

void ktVectorCoefficientConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitVectorCoefficientConstraint(*this, self);
}

int ktVectorCoefficientConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktVectorCoefficientConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

// A null object or one of another type leaves the earlier object and value in place, so this call
// cannot be used to detach. A later vector difference replaces both.
bool ktVectorCoefficientConstraint::AttachEngineObject(const HBGObject& object) {
    if (!object || object->type_code() != gtype::kVectorDifference) return true;
    object_ = object;
    // If the cast fails, the object is still kept and value_ holds what it had before.
    if (const auto* difference = dynamic_cast<const SymVectorDifference*>(object.get())) {
        const SymVector& vector = difference->symbolic_vector();
        value_.Assign(SymExpression(SymVector(vector.X(), vector.Y(), false)));
    }
    return true;
}

int ktVectorCoefficientConstraint::GetConstraintKind() const { return ktConstraintKind::kValue; }

void ktVectorCoefficientConstraint::GetCurrentResult(ktResult& result) {
    result = ktResult(value_, ktResult::kStateComplete);
}

// --- ktVectorCoefficientMeasure -----------------------------------------------------------------

ktVectorCoefficientMeasure::ktVectorCoefficientMeasure(const Record& record, const ktItemWeakRef& vector,
                                                       int valueMode, const ktValuePtr& initialValue)
    : ktVectorCoefficient(vector), ktItemSymbolicResult(record) {
    SetValueMode(valueMode);
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

void ktVectorCoefficientMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitVectorCoefficientMeasure(*this, self);
}

int ktVectorCoefficientMeasure::GetDisplayKind() const { return kCalculationDisplayKind; }

int ktVectorCoefficientMeasure::GetCategory() const { return ktItemCategory::kMeasurement; }

bool ktVectorCoefficientMeasure::GetOutputName(ktResultOptions& options) const {
    options = const_cast<ktVectorCoefficientMeasure*>(this)->CheckedOptions();
    return true;
}

// The options live in the result generator, which also builds the real-mode result, so a change
// here affects the next GetCurrentResult in that mode.
bool ktVectorCoefficientMeasure::SetOutputName(const ktResultOptions& options) {
    GetResultGenerator().SetOptions(options);
    return true;
}

std::wstring ktVectorCoefficientMeasure::GetKindName() const {
    return wxGetTranslation(L"Coefficient measure").ToStdWstring();
}

// There is a single result, delivered at pass 0; later passes clear the output so that nothing
// from the previous pass remains in it.
void ktVectorCoefficientMeasure::GetResult(ktResult& result, int pass) {
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetCurrentResult(result);
}

void ktVectorCoefficientMeasure::GetCurrentResult(ktResult& result) {
    // Real mode recomputes from the vector's current positions at each call and needs no engine
    // update. A vector from (1, 2) to (4, 6) gives (3, 4).
    if (GetValueMode() == kRealMode) {
        s_point start;
        s_point end;
        if (const ktItemLock<ktVector> vector = GetParentVector()) {
            vector->GetStartPosition(start);
            vector->GetEndPosition(end);
        }
        result = MakeRealPointResult(GetResultGenerator(), s_point(end - start), true);
        return;
    }
    result = CurrentResultFor(GetValueMode());
}

bool ktVectorCoefficientMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    // Read on entry, before the new value is taken, so that the flag passed on describes the state
    // that led to this update.
    const bool restart = NeedsSymbolicUpdate();
    if (!NeedsResultUpdate()) return false;
    const HBGObject vector = GetParentObject(0);
    // Leaving here keeps the earlier result untouched, since no new value has been taken.
    if (!vector) return false;
    SymScalar x;
    SymScalar y;
    engine.MeasureCoordinates(vector, x, y);
    TakeSymbolicValue(ktValuePtr(SymExpression(SymVector(x, y, false))), restart);
    return true;
}

}  // namespace qb
