#pragma once

// ktAngleMeasure: the measurement of the angle between two lines. In real mode it shows
// the opening of its arc; in symbolic mode it asks the engine for the exact angle and has
// it simplified in the background. It remembers the orientation of its two lines at the
// last symbolic update, so that flipping a line makes the symbolic value out of date.

#include "doc/items/values/angle.h"
#include "doc/items/symbolic_result.h"

namespace qb {

class constraint_engine;

class ktAngleMeasure : public ktAngle, public ktItemSymbolicResult {
  public:
    // With an initial value (as read from a file) that value is complete at once and
    // nothing is pending.
    ktAngleMeasure(const Record& record, const dvAngleQuadrant& quadrant, const ktItemWeakRef& a,
                   const ktItemWeakRef& b, int valueMode, const ktValuePtr& initialValue = ktValuePtr());

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // The angle's masks with the arrowheads shown.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    bool GetOutputName(ktResultOptions& options) const override;
    bool SetOutputName(const ktResultOptions& options) override;
    int HasResult() const override { return 1; }
    void GetResult(ktResult& result, int pass) override;

    // The current result, its value marked as an angle.
    void GetValueResult(ktResult& result) override;
    void SetLabelSelected(bool selected) override { labelSelected_ = selected; }
    bool IsLabelSelected() const override { return labelSelected_; }
    // A new quadrant makes the symbolic value out of date.
    void OnQuadrantApplied() override { SetPending(); }

    void GetCurrentResult(ktResult& result) override { GetValueResult(result); }
    // The opening of the arc in [0, 2 pi]; 0 when the arc cannot be computed.
    HBReal GetNumericValue() const override;

    // Symbolic mode: a line's orientation changed since the last symbolic update.
    bool SidesChanged() const;
    // Symbolic mode: pending, running, or the sides changed.
    bool NeedsSymbolicUpdate();
    bool NeedsResultUpdate();
    // After a variable changed: true when, in symbolic mode, a line now points the other
    // way than at the last symbolic update (the value is then pending).
    bool OnVariableValueChanged();
    // Asks the engine for the exact angle with the quadrant's side signs; starts its
    // evaluation when an update is needed, otherwise only keeps it. False when nothing
    // needed doing or a parent line (or its engine object) is gone.
    bool UpdateSymbolicResult(constraint_engine& engine);

    // +1 or -1 per line from the last symbolic update; 0 before the first.
    int GetLineSide(int index) const { return index == 0 ? line0Side_ : line1Side_; }
    // The side a file keeps: the last symbolic update's, or before the first the one the
    // current lines give, which that update takes (a numeric measure keeps it ever after).
    // 0 without both lines.
    int GetSideToStore(int index) const;
    // The file reader restores them.
    void SetLineSides(int first, int second) {
        line0Side_ = first;
        line1Side_ = second;
    }

  private:
    // The quadrant's side signs for the current parent lines; false without both lines.
    bool CurrentSigns(int& first, int& second) const;

    bool labelSelected_ = false;
    int line0Side_ = 0;
    int line1Side_ = 0;
};

}  // namespace qb
