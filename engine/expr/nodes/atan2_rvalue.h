#pragma once

// ATan2RValue, tag 42: the angle of the point (x, y), atan2(y, x), in (-pi, pi].
// Left operand y, right operand x. It prints as the arc tangent of the quotient
// y/x and its content MathML is that of arctan(y/x); its simplification
// (engine/algebra/inverse_trig_algebra.cpp) rewrites it into arc tangents of
// quotients plus the multiple of pi that the current signs of y and x call for.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"

namespace qb {

class ATan2RValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::ATan2;

    // Operands empty, for the node factory and the stream reader.
    ATan2RValue() noexcept : BinaryRValue(kTag) {}
    ATan2RValue(const SymScalar& y, const SymScalar& x) noexcept : BinaryRValue(kTag, y, x) {}

    const SymScalar& Y() const { return Left(); }
    const SymScalar& X() const { return Right(); }

    SymScalar Rebuild(const SymScalar& y, const SymScalar& x) const override;
    // HBReal::Atan2(y, x).
    HBReal EvaluateFunction(const HBReal& y, const HBReal& x) const override {
        return HBReal::Atan2(y, x);
    }

    // "arctan((y)/(x))".
    std::wstring ToText(int32_t digits) const override;
    // Java and Mathematica read no "arctan" of a quotient (nor would it keep the
    // quadrant): Math.atan2(y,x) and ArcTan[x,y].
    std::wstring ToJava() const override;
    std::wstring ToMathematica(int32_t option) const override;
    // The content MathML of the one-argument arc tangent of y/x.
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    // arctan before the bracketed fraction y over x.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // --- Algebra (engine/algebra/inverse_trig_algebra.cpp, function_algebra.cpp) ------
    // (x y' - y x') / (x^2 + y^2); integer 0 when independent of the variable.
    SymScalar Derivative(const SymScalar& variable) const override;
    // Two real numbers: a real number. Otherwise by the current signs: pi/2 or -pi/2
    // for x exactly 0, pi/2 - arctan(x/y) (minus pi below the axis) for x near 0,
    // arctan(y/x) plus or minus pi on the left half-plane; simplified.
    SymScalar SimplifyNode() override;
    // As the one-argument inverse functions: 180 * node / pi, respectively pi * node / 180.
    SymScalar ToRadianForm() const override;
    SymScalar ToDegreeForm() const override;
};

}  // namespace qb
