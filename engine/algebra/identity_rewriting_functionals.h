#pragma once

// Rewriting functionals that apply an identity or a fraction rule at the nodes they
// reach: the Pythagorean identity on powers of sines and cosines, the splitting of
// improper fractional powers of sums, the products of square roots of negative
// quantities and of absolute values, and the rational simplification and light
// factorisation at every node. They are the single moves of the simplification
// strategies (simplification_strategies.h) and, like the other rewriting functionals
// (rewriting_functionals.h), rewrite in place the tree they are applied to and do not
// enter the definitions of intermediate variables.

#include <cstdint>

#include "engine/algebra/functional.h"

namespace qb {

// The rational simplification of an expression: a private copy brought over one
// denominator with common factors cancelled (the node's NormalizeFraction), then
// simplified. x is not changed.
SymScalar RationalSimplify(const SymScalar& x);

// The light factorisation of a sum: brought over its common denominator, simplified.
// Other expressions come back as they are.
SymScalar FactorSumLite(const SymScalar& x);

// Over the polynomial skeleton: a power of a node of the kind (sine, cosine, hyperbolic
// sine or hyperbolic cosine) to a small integer n with |n| >= 2 is written through
// sin^2 = 1 - cos^2, cos^2 = 1 - sin^2, sinh^2 = cosh^2 - 1, cosh^2 = 1 + sinh^2:
// q = (replacement of the square)^(|n| div 2), times the base when |n| is odd, inverted
// when n < 0, then simplified.
class SinSquaredRemovalFunctional final : public PolyRecurseFirstSymScalarFunctional {
  public:
    explicit SinSquaredRemovalFunctional(NodeTag kind) : kind_(kind) {}
    void Visit(SymScalar& s) override;

  private:
    NodeTag kind_;
};

// A sum b raised to a small rational p/q with q < p becomes b^((p mod q)/q) distributed
// over the expanded b^(p div q): (x+1)^(5/2) = (x+1)^(1/2) (x^2 + 2x + 1) multiplied
// out. Proper, negative and non-rational exponents and other bases stay.
class ExpandFractionalPowersFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

// A product with an even number (at least two) of square roots (exponent 1/2 or -1/2)
// of quantities whose current value is negative: the roots are replaced by roots of the
// negated quantities, and the product negated when the imaginary units multiply to -1
// (sqrt(a) sqrt(b) = -sqrt(-a) sqrt(-b) for a, b < 0).
class CombineNegativeRootsFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

// A product with at least two factors that are absolute values or reciprocals of
// absolute values: |a| |b| / |c| * rest becomes |a b / c| * rest, simplified.
class CombineAbsoluteValuesFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

// Bottom-up, every node becomes its rational simplification. An equation is entered
// only when its cross-multiplication flag is set.
class RationalSimplifyFunctional : public RecurseFirstSymScalarFunctional {
  public:
    void Apply(SymScalar& s) override;
    void Visit(SymScalar& s) override { s = RationalSimplify(s); }
};

// Bottom-up, every sum becomes its light factorisation (FactorSumLite); equations as in
// RationalSimplifyFunctional.
class FactorLiteFunctional final : public RationalSimplifyFunctional {
  public:
    void Visit(SymScalar& s) override;
};

}  // namespace qb
