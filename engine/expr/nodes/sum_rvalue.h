#pragma once

// SumRValue: the sum of its operands (terms), type tag 12.
//
// Canonical form, reached through SimplifyNode: flat (no term is a sum), the terms
// in canonical order (canonical_comparison.h), the numeric terms folded into one
// number placed first, and like terms merged (3x + 5x = 8x). Nodes built directly
// (the constructors, MakeLike) keep their operands as given; the SymScalar builders
// only flatten. SimplifyNode, Sort and CollectWithRespectTo reorder the node's own
// list in place, so they are applied to nodes the caller holds alone.
//
// The node-local rules are in sum_rvalue.cpp; the algebra (distribution, common
// factors, common denominators, pi multiples) is in engine/algebra/sum_algebra.cpp.

#include <cstdint>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class SymScalarList;

class SumRValue final : public NaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Sum;

    SumRValue() noexcept : NaryRValue(kTag) {}
    explicit SumRValue(OperandList operands) noexcept : NaryRValue(kTag, std::move(operands)) {}
    SumRValue(const SymScalar& a, const SymScalar& b) : NaryRValue(kTag, a, b) {}
    // Copies of the list's handles, in order.
    explicit SumRValue(const SymScalarList& operands);

    // --- The kind's arithmetic --------------------------------------------------------
    HBReal CombineValues(const HBReal& a, const HBReal& b) const override;  // a + b
    SymScalar MakeLike(OperandList operands) const override;
    // The number's exact Add of the running total.
    SymScalar CombineNumbers(const SymScalar& total, const SymScalar& number) const override;
    // coefficient * rest.
    SymScalar Recombine(const SymScalar& coefficient, const SymScalar& rest) const override;
    std::wstring MathMLName() const override;                   // "plus"
    bool IsIdentityElement(const SymScalar& n) const override;  // n is zero
    SymScalar IdentityElement() const override;                 // integer 0
    // Engine text (nary_printers.cpp): the operands in brackets joined by "+", (x+y).
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS

    // --- Values -----------------------------------------------------------------------
    HBReal NumericValue() const override;
    void RefreshValue() const override;

    // --- Canonical form ---------------------------------------------------------------
    // Every term simplified. A sum of integer multiples of plain variables (a linear
    // combination, however long) has its like terms merged first, one term per
    // variable: SimplifyNode then gives the same canonical sum without a simplified
    // copy of every term.
    SymScalar SimplifyOperands() const override;
    // Flatten, sort canonically, fold the numbers (first), merge like terms; again
    // while something merged. Reorders this node's list in place.
    SymScalar SimplifyNode() override;
    // Merges neighbouring terms with the same non-numeric part.
    SymScalar CollectLikeOperands(bool& changed) const override;
    using NaryRValue::CollectLikeOperands;
    // Sorts every product term's factors and then the terms in place by how they
    // involve x, then merges the terms with the same power of x:
    // a*x + b*x + c gives c + (a + b)*x.
    SymScalar CollectWithRespectTo(const SymScalar& x) override;
    bool IsSorted() const override;  // canonical order
    void Sort() override;            // in place, canonical order

    // --- Node algebra (engine/algebra/sum_algebra.cpp) -----------------------------------
    // New sum of the negated terms, built when its list is first read (see
    // NaryRValue::NegateOnFirstRead); until then it refers to this sum.
    SymScalar Negate() const override;
    // The largest degree of the terms; 0 for no term.
    uint16_t PolynomialDegree(const SymScalar& variable) const override;
    bool IsSumOrProduct() const override { return true; }
    // False when a product or power term needs expansion.
    bool IsExpanded() const override;
    // This sum times factor, multiplied out term by term and simplified (polynomials
    // in plain variables on packed monomials, engine/algebra/polynomial_expansion.h).
    // Throws AlgebraException when the distributed sum has more than 20000 operands
    // or its merged result more than 20000 terms.
    SymScalar MultiplyOut(const SymScalar& factor) const override;
    // The common factor of this sum and other: factor receives it, other is divided
    // by it and the quotient of this sum is returned. A product or polynomial power
    // partner does the work; otherwise the terms' common factor is cancelled against
    // other. Two sums with a polynomial variable in common cancel their polynomial gcd.
    SymScalar CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag) override;
    // Least common multiple of the terms' coefficient denominators.
    BigInteger DenominatorLcm() const override;
    // Greatest common divisor of the terms' integer coefficients (1 once any is 1).
    BigInteger NumeratorGcd() const override;
    // The transformer visits every term, in order, in place.
    void MapIntegers(IntegerTransformer& transformer) override;
    bool IsPolynomialForm() const override { return true; }
    // 1 all terms non-negative, 2 all negative, 0 mixed or unknown; 1 for no term.
    int32_t SignCode() const override;
    // The sum over one common denominator.
    SymScalar CombineOverCommonDenominator() const override;
    // combineSums: over the common denominator; otherwise this sum over 1.
    void SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator,
                                   bool combineSums) const override;
    // CombineOverCommonDenominator, node-simplified.
    SymScalar NormalizeFraction() const override;
    // The first term's.
    int16_t LeadingSign() const override;
    // Drops the terms that are multiples of pi/2 and reports the code of their total
    // (1 for 0, 2 for pi, 3 for pi/2, 4 for 3pi/2, all modulo 2pi); code 0 and this sum
    // when there is none. A sum whose every term is dropped gives integer 0.
    SymScalar SplitPiMultiple(int32_t& code) const override;
    // The visitor's Pair with all terms but the last and the last term.
    SymScalar Decompose(DecompositionVisitor& visitor) const override;
    // Every term combined, then simplified (engine/algebra/trig_combine.h).
    SymScalar TrigCombine() override;
    SymScalar ExpCombine() override;
    // The row a + b - c: a negative further term shows its positive part after "-".
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // The sum as numerator over denominator, the denominator being the least common
    // multiple of the terms' denominators.
    void ToCommonDenominator(SymScalar& numerator, SymScalar& denominator) const;
    // The general rule of CancelCommonFactor: the common factor g of the terms, its
    // common part with other, and the terms divided by it.
    SymScalar CancelCommonFactorOfTerms(SymScalar& other, SymScalar& factor, bool flag) const;
    // CancelCommonFactorOfTerms on a copy whose non-polynomial atoms are inert while
    // the factors are found; quotient and factor come back unwrapped
    // (engine/algebra/sum_polynomial_gcd.cpp).
    SymScalar CancelCommonFactorGeneral(SymScalar& other, SymScalar& factor, bool flag) const;
    // Two sums sharing a polynomial variable: their polynomial gcd, with the
    // non-polynomial atoms of both inert meanwhile; other and the returned quotient
    // are divided by it exactly. Within a stage of the staged simplification a large
    // pair met before takes its remembered outcome (engine/algebra/stage_outcome_memo.h).
    SymScalar CancelCommonFactorOfPolynomials(SymScalar& other, SymScalar& factor) const;
    // The same, always computed.
    SymScalar CancelCommonFactorOfPolynomialsAfresh(SymScalar& other, SymScalar& factor) const;
    // left: the sum of the terms that are not negative; right: the sum of the
    // magnitudes of the negative ones (a - b > 0 read as a > b); both simplified.
    void SplitSides(SymScalar& left, SymScalar& right) const;
};

}  // namespace qb
