#pragma once

// UnevaluatedSumRValue: sum(f, k = lo, hi), type tag 57: a finite sum over an index
// variable, kept unevaluated until the sum evaluation replaces it by a closed form.
// Its numeric value adds up the summand at k = lo, lo + 1, ... while k <= hi.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"

namespace qb {

class UnevaluatedSumRValue final : public QuaternaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::UnevaluatedSum;

    // The most terms the numeric value adds up; a sum with more (or with an infinite
    // bound) has the indeterminate value.
    static constexpr double kMaxNumericTerms = 1e6;

    UnevaluatedSumRValue() noexcept : QuaternaryRValue(kTag) {}
    UnevaluatedSumRValue(const SymScalar& summand, const SymScalar& index, const SymScalar& lower,
                         const SymScalar& upper) noexcept
        : QuaternaryRValue(kTag, summand, index, lower, upper) {}

    const SymScalar& Summand() const { return Operand(0); }
    const SymScalar& Index() const { return Operand(1); }
    const SymScalar& Lower() const { return Operand(2); }
    const SymScalar& Upper() const { return Operand(3); }

    SymScalar Rebuild(const SymScalar& summand, const SymScalar& index, const SymScalar& lower,
                      const SymScalar& upper) const override;

    // "sum(" f "," k "=" lo "," hi ")" and the other systems' forms.
    std::wstring ToText(int32_t digits) const override;
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring ToNSpire(int32_t option) const override;
    std::wstring MathMLName() const override { return L"sum"; }
    // apply(sum, bvar k, lowlimit lo, uplimit hi, f).
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    // The summation sign with its limits before the bracketed summand.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // --- Algebra (engine/algebra/unevaluated_sum_algebra.cpp) -------------------------
    // The summand's values with the index at lo, lo + 1, ... while the index is at most
    // hi, added up (0 for no term). Infinite bounds, or more than kMaxNumericTerms
    // terms, give the indeterminate value.
    HBReal EvaluateFunction(const HBReal& summand, const HBReal& index, const HBReal& lower,
                            const HBReal& upper) const override;
    // The sum of the summand's derivative over the same index and bounds.
    SymScalar Derivative(const SymScalar& variable) const override;
    // The summand is a sum.
    bool NeedsExpansion() const override;
    // False when the summand is a power that can expand.
    bool IsExpanded() const override;
    // A sum summand: the sum over its terms of each term's evaluated sum (same index
    // and bounds), node-simplified. Otherwise this node.
    SymScalar Expand() const override;

    // --- Closed forms (engine/algebra/closed_form_sums.cpp) ---------------------------
    // The closed form of this sum, or the sum itself when there is none: up to 15 terms
    // written out, then by the summand's kind (constant, sum, product, power, exp, sin,
    // cos, sinh, cosh, the index itself).
    SymScalar EvaluateSum() const;
    // A sum summand: the sum of each term's evaluated sum, node-simplified.
    SymScalar EvaluateTermwise() const;
    // A power summand: k^m (1 <= m <= 255) by its power sum, a^(c k + b) as a geometric
    // sum; otherwise the node itself.
    SymScalar EvaluatePowerSummand() const;
    // The sum of index^m over the bounds.
    SymScalar EvaluatePowerSum(int16_t m) const;
    // F(upper + 1) - F(lower), simplified, for an antidifference F of the summand.
    SymScalar EvaluateAntiDifference(const SymScalar& antidifference) const;
    // An antidifference of index^m: B(m + 1, index) / (m + 1), expanded.
    SymScalar PowerSumAntiDifference(int16_t m) const;

    // The antidifference F(k) of g(c k + b) for one function g (F(k + 1) - F(k) =
    // g(c k + b)); c and b free of k.
    class TranscendentalIndefiniteSumGenerator;
    // The closed form for a summand g(u) with u linear in the index; the node itself
    // otherwise. The argument u is the function's operand, or a power's exponent.
    SymScalar EvaluateWithGenerator(const TranscendentalIndefiniteSumGenerator& generator,
                               const SymScalar& argument) const;
};

}  // namespace qb
