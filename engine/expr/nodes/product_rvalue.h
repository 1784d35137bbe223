#pragma once

// ProductRValue: the product of its operands (factors), type tag 13.
//
// Canonical form, reached through SimplifyNode: flat, the factors in reverse
// canonical order (canonical_comparison.h), the numeric factors folded into one
// number placed last, and factors with the same base merged (x * x^2 = x^3). So the
// numeric coefficient is always the last factor: 3xy is held as y, x, 3, and the
// typeset form shows the factors from last to first (3 x y).
//
// The node-local rules are in product_rvalue.cpp; the algebra (product rule,
// expansion, fractions, common factors, pi multiples, signs) is in
// engine/algebra/product_algebra.cpp.

#include <cstdint>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class SymScalarList;

class ProductRValue final : public NaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Product;

    ProductRValue() noexcept : NaryRValue(kTag) {}
    explicit ProductRValue(OperandList operands) noexcept : NaryRValue(kTag, std::move(operands)) {}
    ProductRValue(const SymScalar& a, const SymScalar& b) : NaryRValue(kTag, a, b) {}
    // Copies of the list's handles, in order.
    explicit ProductRValue(const SymScalarList& operands);

    // --- The kind's arithmetic --------------------------------------------------------
    HBReal CombineValues(const HBReal& a, const HBReal& b) const override;  // a * b
    SymScalar MakeLike(OperandList operands) const override;
    // The number's exact Multiply of the running total.
    SymScalar CombineNumbers(const SymScalar& total, const SymScalar& number) const override;
    // Pow(rest, coefficient).
    SymScalar Recombine(const SymScalar& coefficient, const SymScalar& rest) const override;
    std::wstring MathMLName() const override;                    // "times"
    bool IsIdentityElement(const SymScalar& n) const override;   // n is one
    bool IsAbsorbingElement(const SymScalar& n) const override;  // n is zero
    bool NumberFirst() const override { return false; }
    SymScalar IdentityElement() const override;  // integer 1
    // Printers (nary_printers.cpp). Engine text: the operands in brackets joined by
    // "*", (x*y). Content MathML: split into numerator and denominator; the times
    // element over the operands when the denominator is one, else the divide element
    // of the two.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    // --- Values -----------------------------------------------------------------------
    HBReal NumericValue() const override;
    void RefreshValue() const override;

    // --- Canonical form ---------------------------------------------------------------
    // Flatten, sort in reverse canonical order, fold the numbers (last), sort again,
    // merge factors with the same base; after a merge flatten, sort and fold once
    // more. Reorders this node's list in place.
    SymScalar SimplifyNode() override;
    // Merges neighbouring factors with the same base into one power.
    SymScalar CollectLikeOperands(bool& changed) const override;
    using NaryRValue::CollectLikeOperands;
    // Sorts the factors in place by how they involve x (x and its powers last) and
    // answers this product.
    SymScalar CollectWithRespectTo(const SymScalar& x) override;
    bool IsSorted() const override;  // reverse canonical order
    void Sort() override;            // in place, reverse canonical order
    SymScalar LastFactor() const override { return LastOperand(); }

    // --- Node algebra (engine/algebra/product_algebra.cpp) -------------------------------
    // The product rule: a sum of products, each with one factor replaced by its
    // derivative (at the end); not simplified.
    SymScalar Derivative(const SymScalar& variable) const override;
    SymScalar PolynomialDerivative(const SymScalar& variable) const override;
    // The sum of the factors' degrees (16-bit, wrapping).
    uint16_t PolynomialDegree(const SymScalar& variable) const override;
    bool IsSumOrProduct() const override { return true; }
    bool NeedsExpansion() const override;  // some factor is a sum
    bool IsExpanded() const override;
    // The last factor when it is a number, else integer 1.
    SymScalar NumericCoefficient() const override;
    // The last factor when it is a number (rest: the other factors), else integer 1
    // (rest: a new product of all factors).
    SymScalar SplitCoefficient(SymScalar& rest) const override;
    // The factors multiplied out one after another.
    SymScalar Expand() const override;
    // Numerator and denominator expanded separately.
    SymScalar ExpandNumDen() const override;
    // Cancels each factor against other in turn; factor receives the product of the
    // common parts.
    SymScalar CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag) override;
    BigInteger DenominatorLcm() const override;  // of the numeric coefficient
    BigInteger NumeratorGcd() const override;    // of the numeric coefficient
    // The transformer sees the numeric coefficient (1 when there is none) and may
    // replace an integer coefficient's value in place.
    void MapIntegers(IntegerTransformer& transformer) override;
    bool IsPolynomialForm() const override { return true; }
    // A product (pi, k) with k a small integer or rational: k pi reduced into [0, 2).
    bool PiMultiple(int16_t& numerator, int16_t& denominator) const override;
    // 0 when a factor's sign is unknown; 2 for an odd number of negative factors.
    int32_t SignCode() const override;
    // The products of the factors' numerators and of their denominators, simplified.
    void SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator,
                                   bool combineSums) const override;
    // Numerator and denominator with their common factor cancelled.
    SymScalar NormalizeFraction() const override;
    // The last factor's.
    int16_t LeadingSign() const override;
    // A last factor n that is a small integer: the visitor's Multiple with the other
    // factors and |n| (the other factors negated for n < 0); otherwise Single.
    SymScalar Decompose(DecompositionVisitor& visitor) const override;
    // A negative numeric coefficient: true and the product with the coefficient
    // negated (-1 dropped).
    bool ExtractNegation(SymScalar& positive) const override;
    // The first two sines or cosines (exponentials) joined, the rest combined
    // (engine/algebra/trig_combine.h).
    SymScalar TrigCombine() override;
    SymScalar ExpCombine() override;
    // The typeset form: factors from last to first, a fraction, or a leading minus.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // The product of the factors known to be non-negative; rest receives the product
    // of the others. Both simplified.
    SymScalar SplitNonNegative(SymScalar& rest) const;
    // The product of the factors of known sign (sign is -1 for an odd number of
    // negative ones, else 1); rest receives the product of the others. Both
    // simplified.
    SymScalar SplitBySign(SymScalar& rest, int32_t& sign) const;
};

}  // namespace qb
