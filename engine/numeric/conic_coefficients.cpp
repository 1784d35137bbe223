/*
 * Multiplies two lines into the coefficient vector of a conic, and finds the weight that brings a
 * sum of two such vectors nearest to the direction of a third.
 */
#include "engine/numeric/conic_coefficients.h"

namespace qb {

void LinePairCoefficients(const s_line& L1, const s_line& L2, HBReal& k0, HBReal& k1, HBReal& k2,
                          HBReal& k3, HBReal& k4, HBReal& k5) {
    const HBReal a1 = L1.n.x, b1 = L1.n.y, d1 = L1.c;
    const HBReal a2 = L2.n.x, b2 = L2.n.y, d2 = L2.c;
    const HBReal half(0.5);
    k0 = a1 * a2;
    k1 = b1 * b2;
    // The mixed and linear terms are halved because the equation counts them twice. For the lines
    // x - 1 = 0 and x - 3 = 0, k3 is -2, which stands for -4x.
    k2 = half * (a1 * b2 + b1 * a2);
    k3 = half * (a1 * d2 + d1 * a2);
    k4 = half * (b1 * d2 + d1 * b2);
    k5 = d1 * d2;
}

HBReal ConicPencilCoefficient(const quadratic_form& C1, const quadratic_form& C2,
                              const quadratic_form& R) {
    HBReal u1(0), u2(0), u3(0), u4(0), u5(0), u6(0);
    for (int i = 0; i < 6; ++i) {
        const HBReal x = C1.Coefficient(i);
        const HBReal y = C2.Coefficient(i);
        const HBReal z = R.Coefficient(i);
        u1 = u1 + HBReal::Negate(y) * y;  // -|y|^2
        u2 = u2 + y * z;                  // y.z
        u3 = u3 + z * y;                  // y.z
        u4 = u4 + HBReal::Negate(z) * z;  // -|z|^2
        u5 = u5 + y * x;                  // x.y
        u6 = u6 + HBReal::Negate(z) * x;  // -x.z
    }
    // (y.z)^2 - |y|^2 |z|^2 <= 0, zero exactly when y and z are dependent (Cauchy-Schwarz).
    const HBReal denominator = HBReal::Negate(u1) * u4 + u3 * u2;
    const HBReal magnitude = HBReal::Abs(denominator);
    // u1 and u4 are both sums of negated squares, so their product is not negative and can serve
    // as a scale.
    const HBReal rounding = HBReal(1e-12) * (u1 * u4);
    if (magnitude < HBReal(1e-12) || magnitude <= rounding) return HBReal(1);
    return HBReal::Negate(u4 * u5 - u6 * u2) * (HBReal(1) / denominator);
}

}  // namespace qb
