/*
 * Measures the angle of a quadrant, either as a number from the arc or as an exact value from the
 * engine. An update turns the quadrant into side signs for the lines as they lie, asks the engine
 * for the angle with them, and records them next to the value. Later checks compare the recorded
 * signs with the current ones to find out whether the exact value still describes the same angle.
 * Variable changes and new quadrants mark the value pending, and the next update picks that up.
 */
#include "doc/items/values/angle_measure.h"

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"

namespace qb {

ktAngleMeasure::ktAngleMeasure(const Record& record, const dvAngleQuadrant& quadrant, const ktItemWeakRef& a,
                               const ktItemWeakRef& b, int valueMode, const ktValuePtr& initialValue)
    : ktAngle(quadrant, a, b), ktItemSymbolicResult(record) {
    // Its results are angles: shown in the document's angle mode.
    GetEvaluation().SetAngleFlag(true);
    SetValueMode(valueMode);
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

void ktAngleMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitAngleMeasure(*this, self);
}

int ktAngleMeasure::GetDisplayKind() const { return kCalculationDisplayKind; }

void ktAngleMeasure::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAngle::GetPropertyMask(added, allowed);
    added.Set(kArrowheadVisibleFlag);
}

int ktAngleMeasure::GetCategory() const { return ktItemCategory::kMeasurement; }

bool ktAngleMeasure::GetOutputName(ktResultOptions& options) const {
    // The size check reads the current value, which may join a finished evaluation.
    options = const_cast<ktAngleMeasure*>(this)->CheckedOptions();
    return true;
}

bool ktAngleMeasure::SetOutputName(const ktResultOptions& options) {
    GetResultGenerator().SetOptions(options);
    return true;
}

// There is a single result, delivered in pass 0; later passes get an empty one.
void ktAngleMeasure::GetResult(ktResult& result, int pass) {
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetValueResult(result);
}

void ktAngleMeasure::GetValueResult(ktResult& result) {
    result = CurrentResultFor(GetValueMode());
    result.GetValue().SetAngleFlag(true);
}

// A failed computation also gives 0, so callers cannot tell it from an angle of zero by this
// number alone.
HBReal ktAngleMeasure::GetNumericValue() const {
    HBReal value(0);
    if (!GetAngleValue(value)) return HBReal(0);
    return value;
}

// On failure first and second are left untouched, so callers must test the return value before
// using them.
bool ktAngleMeasure::CurrentSigns(int& first, int& second) const {
    const HBGObject a = GetParentObject(0);
    const HBGObject b = GetParentObject(1);
    if (!a || !b) return false;
    GetAngleQuadrant().GetSigns(GetLinePosition(a), GetLinePosition(b), first, second);
    return true;
}

int ktAngleMeasure::GetSideToStore(int index) const {
    const int taken = GetLineSide(index);
    if (taken != 0) return taken;
    int first = 0;
    int second = 0;
    if (!CurrentSigns(first, second)) return 0;
    const int sign = index == 0 ? first : second;
    return sign > 0 ? 1 : -1;
}

// A recorded side of 0 means no update has happened yet and does not count as a change; neither
// does a missing line. With recorded sides (1, 1), a swap in the order of the normals makes the
// current signs (-1, -1), and the answer becomes true.
bool ktAngleMeasure::SidesChanged() const {
    if (GetValueMode() == kRealMode) return false;
    int first = 0;
    int second = 0;
    if (!CurrentSigns(first, second)) return false;
    const auto differs = [](int stored, int sign) { return stored != 0 && stored != (sign > 0 ? 1 : -1); };
    return differs(line0Side_, first) || differs(line1Side_, second);
}

// Marking the value pending makes the change stick: the update stays due even if the line swings
// back before it runs.
bool ktAngleMeasure::OnVariableValueChanged() {
    if (!SidesChanged()) return false;
    SetPending();
    return true;
}

bool ktAngleMeasure::NeedsSymbolicUpdate() {
    if (GetValueMode() == kRealMode) return false;
    return IsPending() || GetEvaluation().IsInProgress() || SidesChanged();
}

// A value without an expression also needs an update. This is how a numeric measure gets its exact
// value once, although NeedsSymbolicUpdate is false for it.
bool ktAngleMeasure::NeedsResultUpdate() { return NeedsSymbolicUpdate() || !GetEvaluation().GetExpression().HasExpression(); }

bool ktAngleMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    // Must be read before the sides are overwritten below, since recording the new sides makes
    // SidesChanged false and would hide the reason for the restart.
    const bool restart = NeedsSymbolicUpdate();
    if (!NeedsResultUpdate()) return false;
    const HBGObject a = GetParentObject(0);
    const HBGObject b = GetParentObject(1);
    if (!a || !b) return false;
    int first = 0;
    int second = 0;
    GetAngleQuadrant().GetSigns(GetLinePosition(a), GetLinePosition(b), first, second);
    SymScalar angle(0);
    engine.MeasureAngle(angle, a.get(), b.get(), first, second, false);
    const ktValuePtr value{SymExpression(angle)};
    // The sides record the orientation the exact value was taken in. A numeric measure
    // never takes it again, so the sides it has (from its first update, or read back from
    // a file or an undo snapshot) stay: taking them afresh after an undo would give the
    // restored measure other sides than the one it restores.
    const bool keepSides = GetValueMode() == kRealMode && line0Side_ != 0 && line1Side_ != 0;
    // One side still at 0 is enough for both to be taken afresh. A numeric measure with sides (1,
    // -1) keeps them even if the current signs are (-1, 1).
    if (!keepSides) {
        line0Side_ = first > 0 ? 1 : -1;
        line1Side_ = second > 0 ? 1 : -1;
    }
    value.SetAngleFlag(true);
    TakeSymbolicValue(value, restart);
    return true;
}

}  // namespace qb
