#pragma once

// The equation of a curve shown beside it:
//   ktEquation         the base: one parent (the curve), a form (0 parametric: the pair
//                      x(t), y(t); 1 implicit: one relation in x and y) and the current
//                      result rewritten into equation form for display
//   ktEquationMeasure  the equation asked of the engine, evaluated in the background, or
//                      taken as numbers after every solve
// GetItemCurveKind tells which kind of equation a curve item has.

#include <memory>
#include <string>

#include "doc/items/attached_item.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/results/result.h"

namespace qb {

class constraint_engine;

// Curve kinds of GetItemCurveKind.
namespace ktCurveKind {
inline constexpr int kNone = 0;
inline constexpr int kCircle = 1;
inline constexpr int kLineLike = 2;
inline constexpr int kCentralConic = 3;
inline constexpr int kOtherCurve = 4;
}  // namespace ktCurveKind

// The curve class of the item's engine object; 0 for anything else, a gone item or one
// without engine object.
int GetItemCurveKind(const ktItemWeakRef& item);

class ktEquation : public ktAttachedItem {
  public:
    static constexpr int kParametricForm = 0;
    static constexpr int kImplicitForm = 1;

    // The curve as parent 0, placed in the axes of a circle and otherwise at an offset
    // from the curve's position; symbolic mode.
    ktEquation(const ktItemWeakRef& curve, int form);

    // Adds decimal digits.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetValueMode() const override { return valueMode_; }
    // "equation".
    std::wstring GetKindName() const override;
    int HasValueForms() const override { return 1; }
    // The current value for index 0.
    void GetValueExpression(SymExpression& expression, int index) const override;

    virtual void GetCurrentResult(ktResult& result) = 0;
    // Rebuilds the equation result when the current result's state or name changed or it
    // was marked stale: a pair of coordinates becomes X = x, Y = y; an implicit value e
    // that is no equation becomes e = 0 (? = 0 when e is not one scalar).
    virtual void RefreshEquation();
    // What the views show of an equation that holds its curve (a constraint): the
    // equation form of its value, for pass 0 only. Measures answer their evaluation.
    void GetResult(ktResult& result, int pass) override;

    int GetForm() const { return form_; }
    // Parent 0 is the curve with this engine object.
    bool IsOnObject(const HBGObject& object) const;
    // The current value as text, for editing.
    std::wstring GetEquationText() const;
    void SetStale() { stale_ = true; }
    bool IsStale() const { return stale_; }
    // The result as last rewritten into equation form.
    const ktResult& GetEquationResultRecord() const { return equationResult_; }

  protected:
    void SetValueMode(int mode) override { valueMode_ = mode; }
    // For classes that rewrite the result into their own equation form.
    void SetEquationResultRecord(const ktResult& result) { equationResult_ = result; }
    void ClearStale() { stale_ = false; }

  private:
    int valueMode_ = 0;
    int form_;
    ktResult equationResult_;
    bool stale_ = true;
};

class ktEquationMeasure : public ktEquation, public ktItemSymbolicResult {
  public:
    // An initial value (as read from a file) is the complete result at once.
    ktEquationMeasure(const Record& record, const ktItemWeakRef& curve, int form, int valueMode,
                      const ktValuePtr& initialValue, int lastStyle);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    ktEquationMeasure* AsEquationMeasure() override { return this; }
    int GetDisplayKind() const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    bool GetOutputName(ktResultOptions& options) const override;
    // The new options; the equation result is rebuilt at the next refresh.
    bool SetOutputName(const ktResultOptions& options) override;
    int HasResult() const override { return 1; }
    void GetResult(ktResult& result, int pass) override;
    // The equation form, whatever the pass.
    void GetDisplayResult(ktResult& result, int pass) override;
    // Only an implicit equation can fix the curve.
    bool CanConvertToConstraint() const override { return GetForm() == kImplicitForm; }

    // The evaluation's result: in symbolic mode with the size check.
    void GetCurrentResult(ktResult& result) override;

    // The equation result with the measure's current output options: what the views show.
    ktResult GetEquationResult();
    // Symbolic mode: pending, under way, or the line-equation style changed since the last
    // evaluation.
    bool NeedsSymbolicUpdate();
    bool NeedsResultUpdate();
    // Asks the engine for the exact equation and evaluates it (or keeps it for the next
    // run); false when nothing needed doing or the curve is gone.
    bool UpdateSymbolicResult(constraint_engine& engine);
    // Real mode: the equation in the figure's numbers, after every solve.
    void UpdateRealEquation(constraint_engine* engine);
    // The line-equation style of the measure's own display kind.
    int GetLineEquationStyle() const;
    int GetLastStyle() const { return lastStyle_; }

  private:
    bool selected_ = false;
    int lastStyle_;
};

}  // namespace qb
