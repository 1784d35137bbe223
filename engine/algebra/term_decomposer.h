#pragma once

// Term decomposers: the strategies with which one merge algorithm
// (NaryRValue::CollectLikeOperands) collects like operands of different kinds.
// A decomposer says whether two neighbouring operands are alike (Matches) and how
// an operand splits into a coefficient and the rest that the run shares (Split,
// Coefficient); the node's Recombine joins the summed coefficient and the rest.
//
//   NumberTimesExpressionDecomposer  terms of a sum: 3x + 5x = 8x
//   NumericPowerDecomposer           factors of a product: x * x^2 = x^(1+2)
//   CollectDecomposer                terms collected on an expression v:
//                                    a v^2 + b v^2 = (a + b) v^2

#include <cstdint>

#include "engine/expr/canonical_comparison.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class TermDecomposer {
  public:
    virtual ~TermDecomposer() = default;

    // The coefficient of the term; rest receives what the run shares.
    virtual SymScalar Split(const SymScalar& term, SymScalar& rest) const = 0;
    // The coefficient alone.
    virtual SymScalar Coefficient(const SymScalar& term) const = 0;
    // Whether a and b may be merged.
    virtual bool Matches(const SymScalar& a, const SymScalar& b) const = 0;
};

class NumberTimesExpressionDecomposer : public TermDecomposer {
  public:
    // The term's SplitCoefficient: numeric coefficient and the rest. A product whose
    // numbers are not just its last factor gives the product of all its numbers and
    // the product of its other factors.
    SymScalar Split(const SymScalar& term, SymScalar& rest) const override;
    // The term's NumericCoefficient (all numbers of such a product).
    SymScalar Coefficient(const SymScalar& term) const override;
    // Equal when the numeric factors of products are ignored; numbers never match.
    bool Matches(const SymScalar& a, const SymScalar& b) const override;
};

class NumericPowerDecomposer : public TermDecomposer {
  public:
    // The term's SplitExponent: numeric exponent and the base.
    SymScalar Split(const SymScalar& term, SymScalar& base) const override;
    // The term's NumericExponent.
    SymScalar Coefficient(const SymScalar& term) const override;
    // A power against a non-integer with the same base (numeric exponents ignored);
    // otherwise canonical equality. An integer never merges with a power of it.
    bool Matches(const SymScalar& a, const SymScalar& b) const override;
};

class CollectDecomposer : public TermDecomposer {
  public:
    explicit CollectDecomposer(const SymScalar& x) : x_(x), comparison_(x) {}

    // The term's last factor is the rest, its other factors the coefficient.
    SymScalar Split(const SymScalar& term, SymScalar& rest) const override;
    SymScalar Coefficient(const SymScalar& term) const override;
    // Level under the collect comparison and the first term's last factor a power of
    // x, or x itself.
    bool Matches(const SymScalar& a, const SymScalar& b) const override;

    // For the polynomial builder: the coefficient of the term t as a polynomial in x
    // and the degree. The last factor x gives degree 1; a positive integer power of x
    // whose exponent fits one 16-bit digit gives that exponent; anything else degree
    // 0 and t itself as the coefficient.
    SymScalar DecomposeTerm(const SymScalar& t, uint16_t& degree) const;

    const CollectComparison& Comparison() const noexcept { return comparison_; }

  private:
    SymScalar x_;
    CollectComparison comparison_;
};

// The comparison of a power with another expression by base, for the product
// merge: two powers with numeric exponents compare their bases; a power with a
// numeric exponent against a non-power compares its base with it; otherwise the
// power itself is compared.
int32_t CompareByBase(const RValue& power, const RValue& other,
                      const SymScalarComparison& comparison);

}  // namespace qb
