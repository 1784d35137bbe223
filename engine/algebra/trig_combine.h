#pragma once

// Trigonometric and exponential combination: products of sines and cosines become
// sums, powers of them become sums of multiple angles, and products and powers of
// exponentials become single exponentials:
//   sin A cos B  ->  sin(A + B)/2 + sin(A - B)/2
//   sin(x)^2     ->  1/2 - cos(2x)/2
//   exp A exp B  ->  exp(A + B),      exp(A)^B  ->  exp(A B)
//
// The combination is an operation of the nodes (RValue::TrigCombine, ExpCombine): the
// default answers the node itself, the sum combines each term, the product combines
// its first two sines or cosines (exponentials) and lets the functionals combine the
// rest, the power reduces a small integer power of a sine or cosine (raises the
// argument of an exponential). The bodies of the sum, product and power operations
// are here; the node kinds forward to them with a handle on themselves.
//
// None of these changes its operands: the functionals rewrite the operand handles of
// the tree they are applied to, so that tree must be held alone (CopyStructure), and
// every operation here applies them only to trees it has just built or copied.
//
// Sines and cosines built here are in radians; the angle of a degree-mode sine or
// cosine is converted (pi x / 180) before it is combined. Expansion above its size
// limit throws AlgebraException, which passes through.

#include "engine/algebra/functional.h"

namespace qb {

// --- Functionals --------------------------------------------------------------------------

// Polynomial recurse-first (sums, products and positive integer powers are entered):
// each visited node is replaced by the TrigCombine of its Expand.
class TrigCombineFunctional final : public PolyRecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

// As TrigCombineFunctional over the whole tree (function arguments too).
class RecursiveTrigCombineFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

// Polynomial recurse-first: each visited node is replaced by the ExpCombine of its
// Expand.
class ExpCombineFunctional final : public PolyRecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

// As ExpCombineFunctional over the whole tree.
class RecursiveExpCombineFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

// --- Node operations (each takes a handle on the node it is the body for) -------------------

// Sum: every term combined (a TrigCombineFunctional, respectively ExpCombineFunctional,
// over the operands of a private copy), then simplified.
SymScalar SumTrigCombine(const SymScalar& sum);
SymScalar SumExpCombine(const SymScalar& sum);

// Product: with two or more sine or cosine factors, the factors before the first one
// are kept, the later ones are combined themselves, the first two are joined by
// ProductToSum; the product is expanded, combined further by a TrigCombineFunctional
// and simplified. With fewer than two, the product itself.
SymScalar ProductTrigCombine(const SymScalar& product);
// Product: the same walk over exponential factors, joined by CombineTwoExps, then
// an ExpCombineFunctional. With fewer than two exponentials, the product itself.
SymScalar ProductExpCombine(const SymScalar& product);

// Power b^n, b a sine or cosine and n a small integer with 2 <= |n| <= 9: the power
// reduced to a sum of cosines (times b for odd |n|), its reciprocal for n < 0,
// simplified. Any other power: the power itself.
SymScalar PowerTrigCombine(const SymScalar& power);
// Power exp(A)^e: exp(A e), simplified. Any other power: the power itself.
SymScalar PowerExpCombine(const SymScalar& power);

// The product-to-sum identity for two sines or cosines d and c with angles A, B:
//   sin sin: cos(A - B)/2 - cos(A + B)/2     sin cos: sin(A + B)/2 + sin(A - B)/2
//   cos sin: sin(B + A)/2 + sin(B - A)/2     cos cos: cos(A - B)/2 + cos(A + B)/2
// simplified. Any other pair: their product, simplified.
SymScalar ProductToSum(const SymScalar& d, const SymScalar& c);
// exp(A + B) for two exponentials exp A, exp B, otherwise d * c; simplified.
SymScalar CombineTwoExps(const SymScalar& d, const SymScalar& c);

// --- Conveniences ---------------------------------------------------------------------------

// x combined: a structural copy rewritten by a TrigCombineFunctional (respectively
// ExpCombineFunctional), then simplified. x is not changed.
SymScalar TrigCombinedCopy(const SymScalar& x);
SymScalar ExpCombinedCopy(const SymScalar& x);

}  // namespace qb
