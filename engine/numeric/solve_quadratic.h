#pragma once

// Real roots of one quadratic equation in one parameter, the last step of every numeric
// construction of the kernel that reduces to c0 t^2 + c1 t + c2 = 0 (the conic-line solver, the
// circle constructions in centre-radius space).

#include "engine/numeric/hbreal.h"

namespace qb {

// Real roots of c0 t^2 + c1 t + c2 = 0. Returns how many roots were written (0, 1 or 2); a slot
// the outcome does not name keeps its value.
//
// - |c0| > 1e-12 (value comparison): D = c1^2 - 4 c0 c2.
//     D < -1e-12 |c1|  : no real root, 0.
//     |D| < 1e-12 |c1| : one double root r1 = -c1 / (2 c0), 1 (r2 untouched).
//     otherwise        : 2 roots. Branch choice: r1 = (-c1 + sqrt D) / (2 c0) always takes the
//                        plus sign of the square root and r2 the minus sign; the roots are not
//                        sorted (for c0 > 0 r1 is the larger, for c0 < 0 the smaller). Callers
//                        that number solutions (first and second intersection) rely on this.
//                        The root of larger magnitude is computed first and the other from
//                        r1 r2 = c2 / c0, so neither loses precision to cancellation. A
//                        discriminant below 1e-12 has the square root 0 (HBReal::Sqrt): such
//                        near-double roots merge into two equal roots.
// - |c0| <= 1e-12 < |c1|: the linear root r1 = r2 = -c2 / c1, 1.
// - c0 and c1 both within 1e-12 of 0: the equation is the constant c2. When c2 is nearly zero
//   (|c2| < 1e-8) every t solves it and the representative t = 0 is written to both slots (1);
//   otherwise nothing solves it and the result is 0 with the slots untouched.
//
// The double-root tolerance is relative to |c1| alone. Infinite or indeterminate coefficients
// follow the HBReal rules; nothing is thrown.
int SolveQuadratic(HBReal c0, HBReal c1, HBReal c2, HBReal& r1, HBReal& r2);

}  // namespace qb
