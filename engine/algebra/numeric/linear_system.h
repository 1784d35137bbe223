#pragma once

// Dense linear solver on extended reals: Gaussian elimination with partial
// pivoting. Used for the Newton step of the multivariate solver and for the small
// (3 x 3) systems of the numeric geometry.

#include "engine/numeric/hbreal.h"

namespace qb {

// Solves the n x n system M x = b. M holds n rows of rowLength entries each
// (rowLength >= n), row by row; b holds n entries; x receives n entries. M and b
// are overwritten by the elimination.
//
// *status is set to 0 first and to 1 when the system is singular: a pivot (the
// entry of largest magnitude on or below the diagonal of its column, the last
// diagonal entry included) is below 1e-12 in magnitude, where the reciprocal of an
// HBReal is already infinite. A singular system leaves x as it was.
//
// Returns 1 after the n = 1 case (solved or not) and after a singular system,
// 0 after a regular solve of n > 1 (and for n <= 0, which does nothing). Callers
// read *status rather than the result.
int SolveLinearSystem(int n, HBReal* M, HBReal* b, HBReal* x, int* status, int rowLength);

}  // namespace qb
