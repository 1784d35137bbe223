#pragma once

// Multiplying out polynomials without building intermediate nodes.
//
// Expanding a product of sums term by term builds, flattens, sorts and simplifies
// one product node per pair of terms and then sorts and merges the whole
// distributed sum; for (1+x+y+z)^20 (1+x+y+z)^20 that is 3.1 million nodes for a
// result of 12,341 terms. When both sides are polynomials with exact (integer or
// rational) coefficients in plain variables or function atoms (sin x, cos x, roots,
// |x|, ... wherever Simplify leaves the atom and its powers met as they are, so that
// they behave as variables), this kernel does the same multiplication on
// packed exponent vectors instead: each pair of terms adds two machine words and
// accumulates its coefficient (GMP integers over a common denominator) into a hash table keyed by
// the monomial, so like terms merge while distributing and memory follows the result. Only the
// final terms become nodes, built and ordered by the same rules as the general path (product and
// sum SimplifyNode), so the result is the same node for node, term for term and in the same order.
//
// The kernel polls the cancellation monitor while it works and refuses, with the
// same AlgebraException as the general path, a result that passes 20000 terms
// (counted after merging, so it may refuse before the last pair of terms).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/expr/sym_scalar.h"

namespace qb {

// The largest number of terms a multiplied-out sum may have.
inline constexpr int32_t kMaxMultipliedOutTerms = 20000;

// a * b multiplied out and in canonical form when both are polynomials (sums,
// products, powers with positive integer exponents, plain variables, function atoms,
// integers and fractions)
// that the kernel can pack; otherwise an empty handle, and the caller takes the
// general path.
SymScalar TryMultiplyOutPolynomials(const SymScalar& a, const SymScalar& b);

// base^n multiplied out (n >= 1) under the same conditions; an empty handle when
// the kernel does not apply. A two-term base is expanded by the binomial theorem.
SymScalar TryExpandPolynomialPower(const SymScalar& base, uint32_t n);

// True when x is a sum in the form the kernel gives its results: an optional
// non-zero number first, then products of atoms (variables, and function atoms that
// Simplify leaves with their powers) and their powers with
// integer exponents of 2 or more (and an exact number other than 0 and 1 last),
// all in canonical order with no like neighbours. Simplify leaves such a sum as
// it is, term for term, so an expansion need not simplify it again.
bool IsCanonicalPolynomialSum(const SymScalar& x);

struct CoefficientTerm;

// The quotient a / b of two polynomials in x, each given by its coefficient list
// (powers of x with coefficients free of x), when b divides a exactly and the kernel
// can read both (the same atoms as above, and the inert wrappers with which the
// common-factor search hides roots); the quotient's terms, highest power first, each
// coefficient in the canonical expanded form. Nothing when the kernel declines, a
// leading coefficient does not divide over the integers or a remainder is left: the
// caller then divides on expressions, which says what it leaves.
std::optional<std::vector<CoefficientTerm>> TryDividePolynomialsExactly(
    std::span<const CoefficientTerm> a, std::span<const CoefficientTerm> b, const SymScalar& x);

// While an object of this class lives, the kernel declines on this thread, so
// that tests and benchmarks can run the general path on the same input.
class GeneralExpansionScope {
  public:
    GeneralExpansionScope();
    GeneralExpansionScope(const GeneralExpansionScope&) = delete;
    GeneralExpansionScope& operator=(const GeneralExpansionScope&) = delete;
    ~GeneralExpansionScope();

  private:
    bool previous_;
};

}  // namespace qb
