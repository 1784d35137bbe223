#pragma once

// Building blocks of the evaluation of a symbolic sum sum(f, k = lo, hi) (the
// unevaluated-sum node, tag 57, operands f, k, lo, hi in this order): the explicit
// sum of the first terms, the factors of the summand that do not contain the index
// moved in front of the sum, and the Bernoulli polynomials behind the closed forms of
// sums of powers.

#include <cstdint>
#include <functional>

#include "engine/expr/sym_scalar.h"

namespace qb {

// Evaluates an unevaluated sum (a new tag-57 node): the closed form when there is one,
// otherwise the sum itself.
using UnevaluatedSumEvaluator = std::function<SymScalar(const SymScalar& sum)>;

// f(lo) + f(lo + 1) + ... + f(lo + count - 1), each term the summand with the index
// substituted (into intermediate variables too), the whole simplified. A count of 0
// or less gives integer 0.
SymScalar ExplicitSumTerms(const SymScalar& summand, const SymScalar& index, const SymScalar& lower,
                           int32_t count);

// The sum (a tag-57 node) with the factors of its product summand that do not contain
// the index (also looking inside intermediate variables) moved in front: b times the
// evaluated sum of the other factors a, node-simplified. The sum itself when the
// summand is not a product or every factor contains the index.
SymScalar FactorOutSumConstants(const SymScalar& sum, const UnevaluatedSumEvaluator& evaluate);

// Highest degree BernoulliPolynomial accepts: the sums of powers need at most
// 256 (powers up to 255).
inline constexpr int32_t kMaxBernoulliDegree = 256;

// The Bernoulli polynomial B(m, k) in the index k by the explicit double sum
// sum_{i=0..m} 1/(i + 1) sum_{j=0..i} (-1)^j C(i, j) (k + j)^m, unsimplified; integer
// 0 for m < 0. Throws AlgebraException for m above kMaxBernoulliDegree (the double
// sum grows with the square of m).
SymScalar BernoulliPolynomial(int32_t m, const SymScalar& index);

}  // namespace qb
