#pragma once

// Exact values of the sine and cosine at rational multiples of pi, and the own
// simplification of the sine and cosine nodes that uses them.
//
// sin((p/q) pi) and cos((p/q) pi) have entries for the denominators q = 1, 2, 3, 4,
// 5, 6, 8, 10 and 12 (p reduced into 0 <= p < 2q): integers and halves exactly, the
// others as square-root expressions such as (sqrt(3) - 1) * sqrt(2) / 4, built with
// the SymScalar operators and simplified. Denominators 7, 9, 11 and above 12 have no
// entry.
//
// SimplifyNode of a radian-mode sine or cosine, the first rule that applies:
//   1. argument 0: 0 (sine), 1 (cosine);
//   2. a real-number argument: the real value;
//   3. an inverse function: sin(arcsin v) = v, sin(arccos v) = sqrt(1 - v^2),
//      sin(arctan v) = v / sqrt(1 + v^2), and the cosine likewise, simplified;
//   4. an argument r + k pi/2 (a sum with such a term): the shifted function of r;
//   5. a rational multiple of pi: the table entry;
//   6. a leading minus sign: sin(-u) = -sin(u), cos(-u) = cos(u);
// otherwise the function rebuilt around the argument. Everything built here is in
// radians.
//
// A degree-mode node keeps its unit: zero and real-number arguments as above, an
// exact number of degrees n with a table entry for n/180 pi gives that entry, a
// leading minus sign is taken out as in rule 6, and anything else stays as it is.

#include <cstdint>

#include "engine/expr/sym_scalar.h"

namespace qb {

// The entry for sin((p/q) pi), p already reduced into [0, 2q): true and the value
// (simplified), or false when the table has no entry for p and q.
bool ExactSineValue(int16_t p, int16_t q, SymScalar& value);
// The same for cos((p/q) pi).
bool ExactCosineValue(int16_t p, int16_t q, SymScalar& value);

// Whether the table has a row for the denominator q (1, 2, 3, 4, 5, 6, 8, 10, 12).
bool ExactTrigDenominator(int16_t q);

}  // namespace qb
