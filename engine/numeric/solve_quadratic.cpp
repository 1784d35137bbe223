#include "engine/numeric/solve_quadratic.h"

namespace qb {

int SolveQuadratic(HBReal c0, HBReal c1, HBReal c2, HBReal& r1, HBReal& r2) {
    const HBReal tiny(1e-12);
    if (HBReal::Abs(c0) > tiny) {
        const HBReal d = c1 * c1 - (HBReal(4) * c0) * c2;
        const HBReal h = HBReal(0.5) * (HBReal(1) / c0);
        const HBReal absC1 = HBReal::Abs(c1);
        if (d < HBReal(-1e-12) * absC1) return 0;
        if (HBReal::Abs(d) < tiny * absC1) {
            r1 = HBReal::Negate(c1) * h;
            return 1;
        }
        // Plus sign first: r1 is the root with +sqrt(D), r2 the root with -sqrt(D). A
        // discriminant below 1e-12 has the square root 0: such near-double roots merge.
        const HBReal s = HBReal::Sqrt(d);
        const HBReal minusC1 = HBReal::Negate(c1);
        if (s == HBReal(0) || !s.IsFinite() || !c1.IsFinite()) {
            r1 = (minusC1 + s) * h;
            r2 = (minusC1 - s) * h;
            return 2;
        }
        // -c1 and the square root are added where their signs agree; the other root follows
        // from r1 r2 = c2 / c0, so a root much smaller than the other does not vanish in the
        // cancellation of -c1 + s or -c1 - s. Which root is which stays the same.
        if (c1.IsNegative()) {
            const HBReal sum = minusC1 + s;  // -c1 + s, both terms positive
            r1 = sum * h;
            r2 = HBReal(2) * c2 * (HBReal(1) / sum);
        } else {
            const HBReal sum = minusC1 - s;  // -c1 - s, both terms non-positive
            r2 = sum * h;
            r1 = HBReal(2) * c2 * (HBReal(1) / sum);
        }
        return 2;
    }
    if (HBReal::Abs(c1) > tiny) {
        r1 = HBReal::Negate(c2) * (HBReal(1) / c1);
        r2 = r1;
        return 1;
    }
    // Both leading coefficients vanish: the equation reads c2 = 0. A non-zero constant has no
    // solution; reporting t = 0 for it would invent a point (a line that misses a degenerate
    // conic would get an intersection).
    if (!IsNearlyZero(c2)) return 0;
    r1 = HBReal(0);
    r2 = HBReal(0);
    return 1;
}

}  // namespace qb
