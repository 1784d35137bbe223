#pragma once

// The arc-length items: a distance item whose quantity is the length of an arc (ktArc)
// rather than the gap between two items.
//   ktArcDistance            the base: the two end points of the arc as the dimension's
//                            ends and the arc itself; on an arc of a circle the label hangs
//                            from the arc (its only parent), otherwise it is placed by the
//                            two end points and may sit on either side of the chord
//   ktArcDistanceAnnotation  the dimension with a typeset label; no value
//   ktArcDistanceMeasure     the measured arc length: exact (evaluated in the background)
//                            or the number at once

#include <string>

#include "doc/items/values/distance.h"

namespace qb {

class ktArc;

class ktArcDistance : public ktDistance {
  public:
    // a and b are the arc's end points. See the header comment for parents and behaviour.
    ktArcDistance(const ktItemWeakRef& a, const ktItemWeakRef& b, const ktItemWeakRef& arc);

    // "arc measure".
    std::wstring GetKindName() const override;
    // The arc's end point 0 or 1 (the arc's point 1 or point 2), whatever places the
    // label; (0, 0) for a gone arc, an end that is no point, or another index.
    void GetEndPoint(s_point& point, int index) const override;

    const ktItemWeakRef& GetArc() const { return arc_; }
    // The arc still exists and its engine object is this non-empty handle.
    bool MeasuresArc(const HBGObject& arcObject) const;

  protected:
    // The arc as a ktArc; empty when gone or of another kind.
    ktItemLock<ktArc> LockArc() const;

  private:
    ktItemWeakRef arc_;
};

class ktArcDistanceAnnotation : public ktArcDistance, public ktAnnotation {
  public:
    ktArcDistanceAnnotation(const ktItemWeakRef& a, const ktItemWeakRef& b, const ktItemWeakRef& arc,
                            const MUIRef& label);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    int HasValueForms() const override { return 0; }
    // An empty result: an annotation computes nothing.
    void GetCurrentResult(ktResult& result) override;

    void SetLabel(const MUIRef& label) override { label_ = label; }
    MUIRef GetLabel() const override { return label_; }
    // The label as plain text; empty without a label.
    std::wstring GetLabelText() const;

  private:
    bool selected_ = false;
    MUIRef label_;
};

class ktArcDistanceMeasure : public ktArcDistance, public ktItemSymbolicResult {
  public:
    // With an initial value (as read from a file) that value is complete at once and
    // nothing is pending.
    ktArcDistanceMeasure(const Record& record, const ktItemWeakRef& a, const ktItemWeakRef& b,
                         const ktItemWeakRef& arc, int valueMode, const ktValuePtr& initialValue = ktValuePtr());

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    bool GetOutputName(ktResultOptions& options) const override;
    bool SetOutputName(const ktResultOptions& options) override;
    int HasResult() const override { return 1; }
    // Empty for a pass above 0, else the current result.
    void GetResult(ktResult& result, int pass) override;
    // An arc length is never offered for conversion into a constraint.
    bool CanConvertToConstraint() const override { return false; }

    // Real mode: the arc's numeric length, complete (empty once the arc is gone);
    // symbolic mode: the evaluation's latest result. Named, options after the size check.
    void GetCurrentResult(ktResult& result) override;
    // The numeric length of the arc's engine object; 0 without one.
    HBReal GetNumericValue() const override;
    bool IsShapeMeasure() const override { return true; }

    // Symbolic mode only: pending, or the last run did not complete.
    virtual bool NeedsSymbolicUpdate();
    bool NeedsResultUpdate();
    // Symbolic mode: asks the engine for the exact arc length and evaluates it (or keeps
    // it for the next run); true when a new value was obtained. Real mode: the engine's
    // number becomes the complete result at once, and the answer is false (a number is
    // never a new symbolic result).
    bool UpdateSymbolicResult(constraint_engine& engine);

  private:
    bool selected_ = false;
};

}  // namespace qb
