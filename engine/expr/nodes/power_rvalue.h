#pragma once

// PowerRValue: base to the power exponent, type tag 16. Powers are normally built
// with Pow (sym_scalar.h), which already answers 1 for an exponent exactly 0 and the
// base for an exponent exactly 1.
//
// The node-local queries (exponent kinds, polynomial form, sign) are in
// power_rvalue.cpp; the algebra (derivative, simplification rules, expansion,
// numerator and denominator, common factors) is in engine/algebra/power_algebra.cpp.

#include <cstdint>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class PowerRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Power;

    // Integer 0 to the power integer 0 (the stream reader fills the operands).
    PowerRValue() noexcept : BinaryRValue(kTag) {}
    PowerRValue(const SymScalar& base, const SymScalar& exponent) noexcept
        : BinaryRValue(kTag, base, exponent) {}

    const SymScalar& Base() const { return Left(); }
    const SymScalar& Exponent() const { return Right(); }

    SymScalar Rebuild(const SymScalar& base, const SymScalar& exponent) const override;
    // The extended-real power: limits at infinities, indeterminate where undefined.
    HBReal EvaluateFunction(const HBReal& base, const HBReal& exponent) const override;

    // --- Printers (operator_printers.cpp) ----------------------------------------------
    // (a)^(b).
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    // A negative exponent is written as a quotient, 1 over the base to the negated
    // exponent; an exponent one half as a square root; otherwise the power element.
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    std::wstring MathMLName() const override;  // "power"

    // --- Exponent queries (power_rvalue.cpp) -------------------------------------------
    // The exponent is a rational with an even denominator: a real root that is never
    // negative.
    bool IsEvenRoot() const override;
    // The exponent is an integer above 0.
    bool IsPolynomialForm() const override;
    bool HasIntegerExponent() const override;
    // IsPolynomialForm and the base canonically equal to x.
    bool IsPowerOf(const SymScalar& x) const override;
    // The exponent is a non-negative integer of one 16-bit digit and the base a sum or
    // a product: Expand would multiply it out.
    bool NeedsExpansion() const override;
    bool IsExpanded() const override { return !NeedsExpansion(); }
    // A numeric exponent: base := the base, the exponent; otherwise base := this
    // power, integer 1.
    SymScalar SplitExponent(SymScalar& base) const override;
    SymScalar NumericExponent() const override;
    // With a polynomial form, the base's degree times the exponent (16-bit product).
    uint16_t PolynomialDegree(const SymScalar& variable) const override;
    // Non-negative base: 1. Integer exponent: the base's code when odd, 1 when even.
    // Other exponents: 1 for an even root, else 0.
    int32_t SignCode() const override;
    // The lowest 16-bit digit of an integer exponent (0 for other exponents).
    uint16_t SmallExponent() const;
    // The exponent is an integer of one 16-bit digit.
    bool HasSmallIntegerExponent() const;

    // --- Algebra (engine/algebra/power_algebra.cpp) ---------------------------------------
    // u^v: v' ln(u) u^v for a constant base, v u' u^(v - 1) for a constant exponent,
    // (u' v + u v' ln(u)) u^(v - 1) otherwise, all in the form p * u^(v - 1); not
    // simplified.
    SymScalar Derivative(const SymScalar& variable) const override;
    // base' * exponent * base^(exponent - 1) for a polynomial form, else the atom rule.
    SymScalar PolynomialDerivative(const SymScalar& variable) const override;
    // The power rules, the first that applies: a zero base, a base one or exponent
    // zero, exponent one, two numbers, products to integer and to other powers,
    // powers of powers, even powers of absolute values.
    SymScalar SimplifyNode() override;
    // Sums raised to small non-negative integers multiplied out, products raised
    // factor by factor; other powers unchanged.
    SymScalar Expand() const override;
    // Numerator and denominator expanded separately.
    SymScalar ExpandNumDen() const override;
    // Numerator and denominator of the base raised to the exponent; a negative
    // exponent swaps them. Both simplified.
    void SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator,
                                   bool combineSums) const override;
    // Numerator over denominator with their common factor cancelled.
    SymScalar NormalizeFraction() const override;
    // A polynomial form cancels its base repeatedly against other; two powers with
    // the same exponent cancel their bases (flag clear); otherwise the atom rule.
    SymScalar CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag) override;
    // The repeated cancellation of b^n against other: up to n copies of b are
    // cancelled; factor receives the product of what was found.
    SymScalar CancelRepeated(SymScalar& other, SymScalar& factor, bool flag) const;

    // A small integer power of a sine or cosine as a sum of multiple angles; other
    // powers unchanged.
    SymScalar TrigCombine() override;
    // exp(A)^e as exp(A e); other powers unchanged.
    SymScalar ExpCombine() override;
    // A fraction for a negative exponent, a root for 1/2, otherwise a superscript.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
};

// True when the power's exponent is a negative number; magnitude receives its
// negation. The printers write such a power as a quotient.
bool NegativeNumberExponent(const PowerRValue& power, SymScalar& magnitude);

}  // namespace qb
