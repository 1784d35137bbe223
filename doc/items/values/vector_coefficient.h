#pragma once

// The coefficients (x and y components) of a vector item, shown, fixed or measured:
//   ktVectorCoefficient            the base: one parent (the vector), placed along it
//   ktVectorCoefficientAnnotation  marked with a typeset name; fixes nothing
//   ktVectorCoefficientConstraint  held at a value by an engine vector difference (type 69)
//   ktVectorCoefficientMeasure     measured: the engine's exact components evaluated in the
//                                  background, or end minus start in numbers

#include <string>

#include "doc/items/attached_item.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/results/result.h"

namespace qb {

class constraint_engine;
class ktVector;

class ktVectorCoefficient : public ktAttachedItem {
  public:
    // The vector as parent 0, a line-angle attachment along it, symbolic mode.
    explicit ktVectorCoefficient(const ktItemWeakRef& vector);

    // As the coordinate items: decimal digits added, no line properties.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetValueMode() const override { return valueMode_; }
    // "coefficient".
    std::wstring GetKindName() const override;
    int HasValueForms() const override { return 1; }
    void GetValueExpression(SymExpression& expression, int index) const override;

    virtual void GetCurrentResult(ktResult& result) = 0;

    // Parent 0 as a vector; empty when it is gone or no vector.
    ktItemLock<ktVector> GetParentVector() const;
    // The parent vector exists and its engine object is the handle.
    bool HasParentVectorObject(const HBGObject& vector) const;
    // The value of the current result as the engine's text with 15 digits.
    std::wstring GetResultText();

  protected:
    void SetValueMode(int mode) override { valueMode_ = mode; }

  private:
    int valueMode_ = 0;
};

class ktVectorCoefficientAnnotation : public ktVectorCoefficient, public ktAnnotation {
  public:
    ktVectorCoefficientAnnotation(const ktItemWeakRef& vector, const MUIRef& label);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // As the coordinate annotation: no decimal digits either.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    int HasValueForms() const override { return 0; }
    void GetCurrentResult(ktResult& result) override;

    void SetLabel(const MUIRef& label) override { label_ = label; }
    MUIRef GetLabel() const override { return label_; }

  private:
    MUIRef label_;
    bool selected_ = false;
};

class ktVectorCoefficientConstraint : public ktVectorCoefficient {
  public:
    // Takes the engine object (and its vector); then a given value that holds an
    // expression replaces it.
    ktVectorCoefficientConstraint(const HBGObject& object, const ktItemWeakRef& vector, const ktValuePtr& value);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // An engine vector difference is stored with its vector as the value; anything else
    // changes nothing. Always true.
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override { return object_; }
    int GetConstraintKind() const override;
    void GetCurrentResult(ktResult& result) override;

    const ktValuePtr& GetValue() const { return value_; }

  private:
    ktValuePtr value_;
    HBGObject object_;
};

class ktVectorCoefficientMeasure : public ktVectorCoefficient, public ktItemSymbolicResult {
  public:
    ktVectorCoefficientMeasure(const Record& record, const ktItemWeakRef& vector, int valueMode,
                               const ktValuePtr& initialValue = ktValuePtr());

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    bool GetOutputName(ktResultOptions& options) const override;
    bool SetOutputName(const ktResultOptions& options) override;
    int HasResult() const override { return 1; }
    // "Coefficient measure".
    std::wstring GetKindName() const override;
    void GetResult(ktResult& result, int pass) override;
    // Real mode: end minus start of the vector as a complete vector ((0, 0) without the
    // vector); symbolic mode: the evaluation's.
    void GetCurrentResult(ktResult& result) override;

    bool NeedsSymbolicUpdate() { return NeedsSymbolicUpdateFor(GetValueMode()); }
    bool NeedsResultUpdate() { return NeedsResultUpdateFor(GetValueMode()); }
    // Asks the engine for the vector's exact components; false when nothing needed doing
    // or the vector (or its engine object) is gone.
    bool UpdateSymbolicResult(constraint_engine& engine);

  private:
    bool selected_ = false;
};

}  // namespace qb
