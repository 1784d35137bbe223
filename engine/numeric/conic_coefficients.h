#pragma once

// A conic as the vector of its six coefficients k0 .. k5 in the order of quadratic_form:
//   k0 x^2 + k1 y^2 + 2 k2 x y + 2 k3 x + 2 k4 y + k5 = 0.
// The conic constructions through four points use these to build the pencil spanned by two line
// pairs and to pick one member of it.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_line.h"

namespace qb {

// The coefficients of the degenerate conic L1 L2 = 0 for the lines a1 x + b1 y + d1 = 0 and
// a2 x + b2 y + d2 = 0, as given (not normalized first; the result scales with the normals):
//   k0 = a1 a2, k1 = b1 b2, k2 = (a1 b2 + b1 a2) / 2, k3 = (a1 d2 + d1 a2) / 2,
//   k4 = (b1 d2 + d1 b2) / 2, k5 = d1 d2.
void LinePairCoefficients(const s_line& L1, const s_line& L2, HBReal& k0, HBReal& k1, HBReal& k2,
                          HBReal& k3, HBReal& k4, HBReal& k5);

// The t for which C1 + t C2 comes closest, in the least-squares sense over the six coefficients,
// to a multiple of R:
//   t = (|z|^2 (x.y) - (x.z)(y.z)) / ((y.z)^2 - |y|^2 |z|^2)
// with x, y, z the coefficient vectors of C1, C2, R. When C2 and R are dependent there is no
// such choice and the result is 1: the denominator is below 1e-12, or below 1e-12 relative to
// |y|^2 |z|^2 (its rounding level, which grows with the size of the coefficients).
HBReal ConicPencilCoefficient(const quadratic_form& C1, const quadratic_form& C2,
                              const quadratic_form& R);

}  // namespace qb
