#pragma once

// The distance items: they show, measure or fix the distance between two figure
// elements (points, lines). ktDistance is their base: an attached item with two
// parents, placed by the two-parent behaviour, drawing a dimension line between the
// two ends that behaviour finds. One concrete kind per role:
//   ktDistanceAnnotation  draws the dimension and its label; no value
//   ktDistanceConstraint  a value constraint realised by an engine distance
//   ktDistanceMeasure     a measurement: the engine's exact distance evaluated in the
//                         background, or the number measured from the figure
// and ktSystemVariableDistance, the view's label of a distance the solver introduced.

#include <memory>
#include <string>

#include "doc/items/attached_item.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/results/result.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class constraint_engine;

class ktDistance : public ktAttachedItem {
  public:
    // Parents a and b in that order, the behaviour made for the pair, no label extent,
    // a dimension line, symbolic value mode.
    ktDistance(const ktItemWeakRef& a, const ktItemWeakRef& b);

    // The base masks with decimal digits and the symbol switch added.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetValueMode() const override { return valueMode_; }
    // "distance".
    std::wstring GetKindName() const override;
    int HasValueForms() const override { return 1; }
    // The value of the current result for index 0 (within the value forms); empty
    // otherwise.
    void GetValueExpression(SymExpression& expression, int index) const override;
    s_vector GetLabelExtent() const override { return labelExtent_; }

    // The item's current result record.
    virtual void GetCurrentResult(ktResult& result) = 0;
    // End 0 or 1 of the dimension: the behaviour's parent point; (0, 0) without a
    // two-point behaviour.
    virtual void GetEndPoint(s_point& point, int index) const;
    // The item measures between exactly these two engine objects, in either order.
    virtual bool ConnectsObjects(const HBGObject& a, const HBGObject& b) const;

    // The view stores the size of the value label it drew.
    void SetLabelExtent(const s_vector& extent) { labelExtent_ = extent; }
    bool GetShowDimensionLine() const { return showDimensionLine_; }
    // Sets the keep-clear flag of a two-point behaviour; nothing for another one.
    void SetKeepClear(bool keepClear);

  protected:
    void SetValueMode(int mode) override { valueMode_ = mode; }

  private:
    s_vector labelExtent_;
    bool showDimensionLine_ = true;
    int valueMode_ = 0;
};

class ktDistanceAnnotation : public ktDistance, public ktAnnotation {
  public:
    ktDistanceAnnotation(const ktItemWeakRef& a, const ktItemWeakRef& b, const MUIRef& label);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // As every distance, but without decimal digits (the label is text).
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    // The annotation has no engine object to carry the selection: its own flag.
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    int HasValueForms() const override { return 0; }
    // An empty result: an annotation computes nothing.
    void GetCurrentResult(ktResult& result) override;

    void SetLabel(const MUIRef& label) override { label_ = label; }
    MUIRef GetLabel() const override { return label_; }

  private:
    bool selected_ = false;
    MUIRef label_;
};

class ktDistanceConstraint : public ktDistance {
  public:
    // Takes the engine object; then a given value that holds an expression replaces the
    // engine's (a constraint read from a file or copied keeps its value).
    ktDistanceConstraint(const HBGObject& object, const ktItemWeakRef& a, const ktItemWeakRef& b,
                         const ktValuePtr& value);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // An engine distance (type 41) is stored with the engine's value; anything else
    // changes nothing. Always true.
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override { return object_; }
    int GetConstraintKind() const override;
    // Between two line-like objects the distance fixes no value of its own.
    bool IsValueConstraint() const override { return !HasLineLikeEnds(); }
    // The value as a complete result.
    void GetCurrentResult(ktResult& result) override;

    // The value while the engine object is a distance; empty otherwise.
    ktValuePtr GetValue() const;
    // Both ends of the engine distance are lines, segments or vectors.
    bool HasLineLikeEnds() const;
    // The value written as text for the in-place editor; empty without a value.
    std::wstring GetValueText() const;

  private:
    ktValuePtr value_;
    HBGObject object_;
};

class ktDistanceMeasure : public ktDistance, public ktItemSymbolicResult {
  public:
    // With an initial value (as read from a file) that value is complete at once and
    // nothing is pending.
    ktDistanceMeasure(const Record& record, const ktItemWeakRef& a, const ktItemWeakRef& b,
                      int valueMode, const ktValuePtr& initialValue = ktValuePtr());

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

    // Real mode: the measured length, complete; symbolic mode: the evaluation's latest
    // result. Named with the output name, options after the size check.
    void GetCurrentResult(ktResult& result) override;
    // The length between the two ends.
    HBReal GetNumericValue() const override;

    // Symbolic mode only: pending, or the last run did not complete.
    virtual bool NeedsSymbolicUpdate();
    bool NeedsResultUpdate();
    // Asks the engine for the exact distance between the parents' objects; starts its
    // evaluation when an update is needed, otherwise only keeps it. False when nothing
    // needed doing or a parent (or its engine object) is gone.
    bool UpdateSymbolicResult(constraint_engine& engine);

  private:
    bool selected_ = false;
};

// The label of a distance that the solver introduced as a variable (shown while the
// user explores the figure's free quantities). Its parents are transient points; no
// visitor ever sees it.
class ktSystemVariableDistance : public ktDistance {
  public:
    ktSystemVariableDistance(const ktItemWeakRef& a, const ktItemWeakRef& b,
                             const SymScalar& variable);

    // Calls nothing.
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // The variable as a complete result.
    void GetCurrentResult(ktResult& result) override;
    const SymScalar& GetVariable() const { return variable_; }

  private:
    SymScalar variable_;
};

}  // namespace qb
