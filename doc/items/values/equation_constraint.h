#pragma once

// The equations that fix a curve:
//   ktEquationConstraint          the implicit (or parametric) equation of a line, circle
//                                 or conic, realised by an engine line, circle or ellipse
//                                 equation (types 82, 83, 84)
//   ktFunctionEquationConstraint  the defining equation of a function curve, realised by
//                                 an engine function equation (86) or parametric
//                                 equations (87); one class per form of the curve:
//                                 Y = f(x), r = f(theta), (x(t), y(t))
// Each carries its equation as its value.

#include <string>

#include "doc/items/values/equation.h"
#include "doc/model/results/value_object.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class ktEquationConstraint : public ktEquation {
  public:
    // Takes the engine object as AttachEngineObject does.
    ktEquationConstraint(const HBGObject& object, const ktItemWeakRef& curve, int form);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // An engine line, circle or ellipse equation is stored and its equation becomes the
    // value (a line in the line-equation style of calculations). False for anything else,
    // and for an ellipse in parametric form, which has no parametric equation here; a
    // refused object is not stored.
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override { return object_; }
    int GetConstraintKind() const override;
    // The value as a complete result.
    void GetCurrentResult(ktResult& result) override;

    const ktValuePtr& GetValue() const { return value_; }

  private:
    ktValuePtr value_;
    HBGObject object_;
};

// The marker base of the equations of function curves.
class ktFunctionEquation : public ktEquation {
  public:
    using ktEquation::ktEquation;
};

class ktFunctionEquationConstraint : public ktFunctionEquation {
  public:
    // Function kind of GetFunctionKind when parent 0 is no function.
    static constexpr int kNoFunctionKind = 4;

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    bool CanConvertToConstraint() const override { return false; }
    bool IsValueConstraint() const override { return false; }
    int GetConstraintKind() const override;
    // A non-empty object is stored; an engine function equation gives its expression as
    // the value. Always true.
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override { return object_; }
    // "function equation".
    std::wstring GetKindName() const override;
    // Only on a function: the label moves while the function's position follows freely,
    // and the function holds its position afterwards unless the move ignored clearance.
    void MoveAttachedTo(const s_point& position, bool ignoreClearance) override;
    // The value as a complete result.
    void GetCurrentResult(ktResult& result) override;
    // Implicit form: a value that is no equation is shown as "n = value" with n the
    // dependent variable ("? " for a value that is not one scalar); the parametric form
    // of these curves shows nothing.
    void RefreshEquation() override;

    // "Y", "r", or empty for a parametric curve.
    virtual std::wstring GetDependentVariableName() const = 0;
    // The function kind of parent 0; kNoFunctionKind when it is no function.
    int GetFunctionKind() const;
    const ktValuePtr& GetValue() const { return value_; }
    // The value written as text for editing; empty without a value.
    std::wstring GetValueText() const;

  protected:
    // The value given replaces the engine's when it holds an expression.
    ktFunctionEquationConstraint(const HBGObject& object, const ktItemWeakRef& function, const ktValuePtr& value,
                                 int form);
    void SetValue(const ktValuePtr& value) { value_ = value; }
    void StoreEngineObject(const HBGObject& object) { object_ = object; }

  private:
    ktValuePtr value_;
    HBGObject object_;
};

// Y = f(x) on a function graph.
class ktCartesianFunctionEquationConstraint : public ktFunctionEquationConstraint {
  public:
    ktCartesianFunctionEquationConstraint(const HBGObject& object, const ktItemWeakRef& function,
                                          const ktValuePtr& value, int form)
        : ktFunctionEquationConstraint(object, function, value, form) {}
    std::wstring GetDependentVariableName() const override;
};

// r = f(theta) on a polar curve.
class ktPolarFunctionEquationConstraint : public ktFunctionEquationConstraint {
  public:
    ktPolarFunctionEquationConstraint(const HBGObject& object, const ktItemWeakRef& function,
                                      const ktValuePtr& value, int form)
        : ktFunctionEquationConstraint(object, function, value, form) {}
    std::wstring GetDependentVariableName() const override;
};

// (x(t), y(t)) on a parametric curve: the value is the vector of the engine's equations.
class ktParametricFunctionEquationConstraint : public ktFunctionEquationConstraint {
  public:
    ktParametricFunctionEquationConstraint(const HBGObject& object, const ktItemWeakRef& function,
                                           const ktValuePtr& value, int form);
    // Engine parametric equations give the vector of their two coordinate expressions.
    // Always true.
    bool AttachEngineObject(const HBGObject& object) override;
    std::wstring GetDependentVariableName() const override { return std::wstring(); }
    // The equation form of ktEquation (X = x(t), Y = y(t)).
    void RefreshEquation() override { ktEquation::RefreshEquation(); }
};

}  // namespace qb
