#pragma once

// The coordinates (x, y) of a point, shown, fixed or measured:
//   ktCoordinate            the base: one parent (the point), placed at an offset from it
//   ktCoordinateAnnotation  the coordinates marked with a typeset name; fixes nothing
//   ktCoordinateConstraint  the coordinates held at a value by an engine coordinates
//                           constraint (type 81)
//   ktCoordinateMeasure     the coordinates measured: the engine's exact point evaluated
//                           in the background, or the point's numbers
// Their value is a point, not a number.

#include <string>

#include "doc/items/attached_item.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/results/result.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

class constraint_engine;
class ktPoint;

class ktCoordinate : public ktAttachedItem {
  public:
    // The point as parent 0, a point attachment with no offset, symbolic mode.
    explicit ktCoordinate(const ktItemWeakRef& point);

    // Adds decimal digits; a coordinate label draws no line, so the line properties go.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetValueMode() const override { return valueMode_; }
    // "coordinate".
    std::wstring GetKindName() const override;
    int HasValueForms() const override { return 1; }
    // The value of the current result for index 0 (within the value forms).
    void GetValueExpression(SymExpression& expression, int index) const override;

    virtual void GetCurrentResult(ktResult& result) = 0;

    // Parent 0 as a point; null when it is gone or no point.
    ktItemLock<ktPoint> GetPoint() const;
    // The point parent still exists and its engine object is the handle (the search for
    // an equivalent coordinate item).
    bool MeasuresPoint(const HBGObject& point) const;

  protected:
    void SetValueMode(int mode) override { valueMode_ = mode; }

  private:
    int valueMode_ = 0;
};

class ktCoordinateAnnotation : public ktCoordinate, public ktAnnotation {
  public:
    ktCoordinateAnnotation(const ktItemWeakRef& point, const MUIRef& label);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // As every coordinate item, but without decimal digits (the label is text).
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    int HasValueForms() const override { return 0; }
    // Empty: an annotation computes nothing.
    void GetCurrentResult(ktResult& result) override;

    void SetLabel(const MUIRef& label) override { label_ = label; }
    MUIRef GetLabel() const override { return label_; }
    // The plain text of the label; empty without one.
    std::wstring GetLabelText() const;

  private:
    MUIRef label_;
    bool selected_ = false;
};

class ktCoordinateConstraint : public ktCoordinate {
  public:
    // Takes the engine object (and with it the engine's point); then a given value that
    // holds an expression replaces it (a constraint read from a file keeps its value).
    ktCoordinateConstraint(const HBGObject& object, const ktItemWeakRef& point, const ktValuePtr& value);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // An engine coordinates constraint is stored with the engine's point as the value;
    // anything else changes nothing. Always true.
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override { return object_; }
    int GetConstraintKind() const override;
    // The value as a complete result.
    void GetCurrentResult(ktResult& result) override;

    const ktValuePtr& GetValue() const { return value_; }
    // The value written as text for the in-place editor; empty without a value.
    std::wstring GetValueText() const;

  private:
    ktValuePtr value_;
    HBGObject object_;
};

class ktCoordinateMeasure : public ktCoordinate, public ktItemSymbolicResult {
  public:
    // With an initial value (as read from a file) that value is complete at once and
    // nothing is pending.
    ktCoordinateMeasure(const Record& record, const ktItemWeakRef& point, int valueMode,
                        const ktValuePtr& initialValue = ktValuePtr());

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    bool GetOutputName(ktResultOptions& options) const override;
    bool SetOutputName(const ktResultOptions& options) override;
    int HasResult() const override { return 1; }
    void GetResult(ktResult& result, int pass) override;

    // Real mode: the point's numbers as a complete point; symbolic mode: the evaluation's.
    void GetCurrentResult(ktResult& result) override;
    // 0: a point has no single number.
    HBReal GetNumericValue() const override { return HBReal(0); }

    bool NeedsSymbolicUpdate() { return NeedsSymbolicUpdateFor(GetValueMode()); }
    bool NeedsResultUpdate() { return NeedsResultUpdateFor(GetValueMode()); }
    // Asks the engine for the point's exact coordinates; false when nothing needed doing
    // or the point (or its engine object) is gone.
    bool UpdateSymbolicResult(constraint_engine& engine);

  private:
    bool selected_ = false;
};

// The complete result of a point of two numbers, named and optioned as a measure's
// real-mode result (shared by the measures whose value is a point or vector).
ktResult MakeRealPointResult(ktResultGenerator& generator, const s_point& point, bool vector);

// The label of a point's coordinates that the solver introduced as two variables. Its
// parent is a transient point on the engine's point; no visitor ever sees it.
class ktSystemVariableCoordinate : public ktCoordinate {
  public:
    ktSystemVariableCoordinate(const ktItemWeakRef& point, const SymVector& variables);

    // Calls nothing.
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // The vector of the two variables as a complete result.
    void GetCurrentResult(ktResult& result) override;
    const SymVector& GetVariables() const { return variables_; }

  private:
    SymVector variables_;
};

}  // namespace qb
