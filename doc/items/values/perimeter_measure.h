#pragma once

// The perimeter measure and its base, shared with the area measure:
//   ktAreaPerimeterMeasure  a measurement of one closed shape (a polygon, a circle or a
//                           regular n-gon), its only parent; the label keeps a fixed
//                           offset from the shape (a point attachment)
//   ktPerimeterMeasure      the shape's perimeter: the number measured from the figure,
//                           or the engine's exact perimeter simplified in the background

#include "doc/items/attached_item.h"
#include "doc/items/symbolic_result.h"

namespace qb {

class constraint_engine;

class ktAreaPerimeterMeasure : public ktAttachedItem, public ktItemSymbolicResult {
  public:
    // With an initial value (as read from a file) that value is complete at once and
    // nothing is pending.
    ktAreaPerimeterMeasure(const Record& record, const ktItemWeakRef& shape, int valueMode,
                           const ktValuePtr& initialValue = ktValuePtr());

    int GetDisplayKind() const override;
    // Adds the decimal digits.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    bool GetOutputName(ktResultOptions& options) const override;
    bool SetOutputName(const ktResultOptions& options) override;
    int HasResult() const override { return 1; }
    // Empty for a pass above 0, else the current result.
    void GetResult(ktResult& result, int pass) override;
    // Never offered for conversion into a constraint.
    bool CanConvertToConstraint() const override { return false; }
    int GetValueMode() const override { return valueMode_; }
    void SetValueMode(int mode) override { valueMode_ = mode; }
    // Shape measurements: true.
    bool IsShapeMeasure() const override { return true; }

    // Asks the engine for the measured quantity; true when a new symbolic value was
    // obtained. The document's symbolic-result update calls it after every solve.
    virtual bool UpdateSymbolicResult(constraint_engine& engine) = 0;

    // Symbolic mode only: pending, or the last run did not complete.
    bool NeedsSymbolicUpdate() { return NeedsSymbolicUpdateFor(valueMode_); }
    // NeedsSymbolicUpdate, or the evaluation holds no expression yet.
    bool NeedsResultUpdate() { return NeedsResultUpdateFor(valueMode_); }

  private:
    bool selected_ = false;
    int valueMode_;
};

class ktPerimeterMeasure : public ktAreaPerimeterMeasure {
  public:
    using ktAreaPerimeterMeasure::ktAreaPerimeterMeasure;

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    std::wstring GetKindName() const override;
    // Real mode: the measured perimeter, complete; symbolic mode: the evaluation's latest
    // result. Named with the output name, options after the size check.
    void GetCurrentResult(ktResult& result) override;
    // By the shape's engine object: a polygon's summed sides, 2 pi r of a circle, an
    // n-gon's sides times its side length; 0 for anything else or a gone shape.
    HBReal GetNumericValue() const override;
    // Symbolic mode: the engine's exact perimeter; it starts the evaluation when an update
    // is needed, otherwise it is only kept. False when the shape (or its object) is gone
    // or nothing needed doing; always false in real mode, whose value is read at once.
    bool UpdateSymbolicResult(constraint_engine& engine) override;
};

}  // namespace qb
