#pragma once

// The integral nodes, kept unevaluated until symbolic integration replaces them by a
// closed form:
//   IntegralRValue            integrate(f, x, lo, hi), type tag 58: the definite
//                             integral; numerically Simpson's rule with 40 intervals,
//                             cached until the next change of any value
//   IndefiniteIntegralRValue  integrate(f, x), type tag 59: an antiderivative;
//                             numerically the integral from 0 to the variable's value
//                             by Simpson's rule with 100 intervals
// Evaluating either sets the integration variable in place sample by sample; a
// definite integral leaves it at the upper bound's value, an indefinite one at its
// own value again.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"

namespace qb {

class IntegralRValue final : public QuaternaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Integral;

    IntegralRValue() noexcept : QuaternaryRValue(kTag) {}
    IntegralRValue(const SymScalar& integrand, const SymScalar& variable, const SymScalar& lower,
                   const SymScalar& upper) noexcept
        : QuaternaryRValue(kTag, integrand, variable, lower, upper) {}

    const SymScalar& Integrand() const { return Operand(0); }
    const SymScalar& Variable() const { return Operand(1); }
    const SymScalar& Lower() const { return Operand(2); }
    const SymScalar& Upper() const { return Operand(3); }

    // A new node; its cache starts empty.
    SymScalar Rebuild(const SymScalar& integrand, const SymScalar& variable, const SymScalar& lower,
                      const SymScalar& upper) const override;

    // "integrate(" f "," x "," lo "," hi ")" and the other systems' forms.
    std::wstring ToText(int32_t digits) const override;
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring ToNSpire(int32_t option) const override;
    std::wstring MathMLName() const override { return L"int"; }
    // apply(int, bvar x, lowlimit lo, uplimit hi, f).
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    // The integral sign with its limits, then "d" and the variable.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // --- Algebra (engine/algebra/integral_algebra.cpp) --------------------------------
    // Simpson's rule with 40 intervals from lo to hi (the bound values given), computed
    // once per state of the change counter: the cache holds while no value changes
    // after the integration.
    HBReal EvaluateFunction(const HBReal& integrand, const HBReal& variable, const HBReal& lower,
                            const HBReal& upper) const override;
    // hi' * f(hi) - lo' * f(lo): only the bounds' dependence counts.
    SymScalar Derivative(const SymScalar& variable) const override;
    // The integrand is a sum.
    bool NeedsExpansion() const override;
    // False when the integrand is a power that can expand.
    bool IsExpanded() const override;
    // A sum integrand: the sum of the terms' integrals, node-simplified. Otherwise
    // this node.
    SymScalar Expand() const override;

    // --- Symbolic integration (engine/algebra/symbolic_integration.cpp) --------------
    // The closed form: an antiderivative found in full, taken between the bounds;
    // otherwise this node.
    SymScalar Evaluate() const;
    // F(hi) - F(lo) for an antiderivative F in the node's variable, simplified.
    SymScalar FromAntiderivative(const SymScalar& antiderivative) const;

  private:
    mutable HBReal cachedIntegral_;
    // The counter before the current one: a new node's cache is stale.
    mutable int32_t cacheStamp_ = static_cast<int32_t>(static_cast<uint32_t>(ChangeCounter()) - 1u);
};

class IndefiniteIntegralRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::IndefiniteIntegral;

    IndefiniteIntegralRValue() noexcept : BinaryRValue(kTag) {}
    IndefiniteIntegralRValue(const SymScalar& integrand, const SymScalar& variable) noexcept
        : BinaryRValue(kTag, integrand, variable) {}

    const SymScalar& Integrand() const { return Left(); }
    const SymScalar& Variable() const { return Right(); }

    SymScalar Rebuild(const SymScalar& integrand, const SymScalar& variable) const override;

    std::wstring ToText(int32_t digits) const override;
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring ToNSpire(int32_t option) const override;
    std::wstring MathMLName() const override { return L"int"; }
    // apply(int, bvar x, f).
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    // The integral sign from 0 to the variable, then "d" and the variable.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // --- Algebra (engine/algebra/integral_algebra.cpp) --------------------------------
    // Simpson's rule with 100 intervals from 0 to the variable's value.
    HBReal EvaluateFunction(const HBReal& integrand, const HBReal& variable) const override;
    // The integrand for the integration variable itself; otherwise an unevaluated
    // derivative node of this node.
    SymScalar Derivative(const SymScalar& variable) const override;
    bool NeedsExpansion() const override;
    bool IsExpanded() const override;
    // A sum integrand: the sum of each term's evaluated indefinite integral (terms
    // without antiderivative stay integrals), node-simplified; otherwise this node.
    SymScalar Expand() const override;

    // --- Symbolic integration (engine/algebra/symbolic_integration.cpp) --------------
    // The generators: the antiderivatives of single functions and of powers of
    // quadratics (engine/algebra/indefinite_integral_generators.h).
    class IndefiniteIntegralGenerator;
    class CosIndefiniteIntegralGenerator;
    class SinIndefiniteIntegralGenerator;
    class TanIndefiniteIntegralGenerator;
    class CoshIndefiniteIntegralGenerator;
    class SinhIndefiniteIntegralGenerator;
    class ExpIndefiniteIntegralGenerator;
    class LogIndefiniteIntegralGenerator;
    class AtanIndefiniteIntegralGenerator;
    class AsinIndefiniteIntegralGenerator;
    class AcosIndefiniteIntegralGenerator;
    class ExponentIndefiniteIntegralGenerator;
    class PowerIndefiniteIntegralGenerator;
    class DerivativeFunctionIntegralGenerator;
    class QuadraticIntegralGenerator;
    class PowerMinusOneQuadraticIntegralGenerator;
    class PowerHalfOrMinusHalfQuadraticIntegralGenerator;

    // The closed form of the antiderivative, simplified; this node itself when no rule
    // applies. The terms of a sum integrand no rule covers stay integrals. depth counts
    // the nesting of integration by parts: past 5 nothing is integrated.
    SymScalar Integrate(int32_t depth) const;
};

}  // namespace qb
