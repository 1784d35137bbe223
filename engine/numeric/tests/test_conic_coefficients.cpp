/*
 * Checks two helpers that build conics from coefficients: the product of two line equations, and
 * the choice of t in the pencil C1 + t C2 that brings it closest to a multiple of a reference
 * form. Fixed cases pin the coefficient order, the scaling and the fallback value 1 for dependent
 * input. A seeded test then recomputes the least-squares condition in plain doubles, so it does
 * not depend on how the helper arrives at t.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/numeric/conic_coefficients.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_conic_coefficients {

using geometry_test::IsFiniteNear;

// Gathers the six output arguments so that a test can loop over them. In order they multiply x^2,
// y^2, 2xy, 2x, 2y and 1.
struct Six {
    HBReal k[6];
};

Six PairOf(const s_line& a, const s_line& b) {
    Six r;
    LinePairCoefficients(a, b, r.k[0], r.k[1], r.k[2], r.k[3], r.k[4], r.k[5]);
    return r;
}

TEST(LinePairCoefficients, ProductOfTheLineEquations) {
    const Six xy = PairOf(s_line(1, 0, 0), s_line(0, 1, 0));
    // The product xy gives 0.5 in the third place because the mixed and linear coefficients are
    // stored halved.
    const double expectedXY[6] = {0, 0, 0.5, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsFiniteNear(xy.k[i], expectedXY[i]));
    const Six doubled = PairOf(s_line(1, 0, -1), s_line(1, 0, -1));
    const double expectedDouble[6] = {1, 0, 0, -1, 0, 1};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsFiniteNear(doubled.k[i], expectedDouble[i]));
    // Not normalized first: the coefficients scale with the normals.
    const Six scaled = PairOf(s_line(2, 0, -2), s_line(0, 3, 3));
    // (2x - 2)(3y + 3) = 6xy + 6x - 6y - 6, and halving the first three terms gives 3, 3, -3.
    const double expectedScaled[6] = {0, 0, 3, 3, -3, -6};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsFiniteNear(scaled.k[i], expectedScaled[i]));
}

TEST(LinePairCoefficients, TheConicVanishesOnBothLines) {
    const s_line a(0.6, 0.8, -3);
    const s_line b(-1, 2, 5);
    const Six c = PairOf(a, b);
    const quadratic_form form(c.k[0], c.k[1], c.k[2], c.k[3], c.k[4], c.k[5]);
    // (-0.8, 0.6) is perpendicular to a's normal, so the first point runs along a. The second
    // solves -x + 2y + 5 = 0 for x at y = t, so it runs along b.
    for (double t : {-3.0, 0.0, 2.5}) {
        EXPECT_NEAR(form.Evaluate(a.BasePoint() + HBReal(t) * s_vector(-0.8, 0.6)).GetValue(), 0,
                    1e-12);
        EXPECT_NEAR(form.Evaluate(s_point(2 * t + 5, t)).GetValue(), 0, 1e-12);
    }
}

TEST(ConicPencilCoefficient, PicksTheMemberClosestToTheReference) {
    const quadratic_form x2(1, 0, 0, 0, 0, 0);
    const quadratic_form y2(0, 1, 0, 0, 0, 0);
    // x^2 + t y^2 equals the circle's quadratic part for t = 1.
    EXPECT_TRUE(IsFiniteNear(ConicPencilCoefficient(x2, y2, quadratic_form(1, 1, 0, 0, 0, 0)), 1));
    // x^2 + 3y^2 is exactly half of 2x^2 + 6y^2: only the direction of the reference counts, not
    // its size.
    EXPECT_TRUE(
        IsFiniteNear(ConicPencilCoefficient(x2, y2, quadratic_form(2, 6, 0, 0, 0, 0)), 3, 1e-15));
}

// When the second form is a multiple of the reference, or zero, adding more of it leaves the
// distance to the reference's multiples unchanged. Every t is then equally good, and the agreed
// answer is 1.
TEST(ConicPencilCoefficient, DependentMemberAndReferenceGiveOne) {
    const quadratic_form c1(1, 2, 0, 0.5, 0, -1);
    const quadratic_form r(0.3, -1, 0.2, 0, 4, 2);
    EXPECT_TRUE(IsFiniteNear(ConicPencilCoefficient(c1, r, r), 1));
    const quadratic_form triple(0.9, -3, 0.6, 0, 12, 6);
    EXPECT_TRUE(IsFiniteNear(ConicPencilCoefficient(c1, triple, r), 1));
    EXPECT_TRUE(IsFiniteNear(ConicPencilCoefficient(c1, quadratic_form(0, 0, 0, 0, 0, 0), r), 1));
}

// With coefficients in the thousands the denominator of a dependent pair is rounding noise far
// above 1e-12; it must still count as dependent instead of producing an arbitrary t.
TEST(ConicPencilCoefficient, DependentLargeCoefficients) {
    const quadratic_form c1(1, 2, 0, 0.5, 0, -1);
    const double r[6] = {1234.567, -987.654, 321.987, 2345.678, -876.543, 4567.891};
    const double f = 1.1;  // not a power of two: the product rounds
    const quadratic_form ref(r[0], r[1], r[2], r[3], r[4], r[5]);
    const quadratic_form member(f * r[0], f * r[1], f * r[2], f * r[3], f * r[4], f * r[5]);
    EXPECT_TRUE(IsFiniteNear(ConicPencilCoefficient(c1, member, ref), 1));
}

// Seeded property test: t solves the least-squares normal equations, so the best residual
// x + t y - mu z is orthogonal to y.
TEST(ConicPencilCoefficientProperties, SolvesTheNormalEquations) {
    std::mt19937_64 rng(1121);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        double x[6];
        double y[6];
        double z[6];
        // One scale per case, from 0.01 to 100, shared by all three forms.
        const double scale = std::pow(10.0, static_cast<int>(rng() % 5) - 2);
        for (int j = 0; j < 6; ++j) {
            x[j] = scale * unit(rng);
            y[j] = scale * unit(rng);
            z[j] = scale * unit(rng);
        }
        const quadratic_form C1(x[0], x[1], x[2], x[3], x[4], x[5]);
        const quadratic_form C2(y[0], y[1], y[2], y[3], y[4], y[5]);
        const quadratic_form R(z[0], z[1], z[2], z[3], z[4], z[5]);
        const double t = ConicPencilCoefficient(C1, C2, R).GetValue();
        double xz = 0, yz = 0, zz = 0, yy = 0;
        for (int j = 0; j < 6; ++j) {
            xz += x[j] * z[j];
            yz += y[j] * z[j];
            zz += z[j] * z[j];
            yy += y[j] * y[j];
        }
        // For a given t, mu z is the multiple of z nearest to x + t y, so only t is left to be
        // judged.
        const double mu = (xz + t * yz) / zz;
        double along = 0;
        double size = 0;
        for (int j = 0; j < 6; ++j) {
            const double residual = x[j] + t * y[j] - mu * z[j];
            along += residual * y[j];
            size +=
                (std::fabs(x[j]) + std::fabs(t * y[j]) + std::fabs(mu * z[j])) * std::fabs(y[j]);
        }
        // size sums the magnitudes of the terms that cancel in along, which makes the bound
        // relative and valid at every scale.
        ASSERT_LE(std::fabs(along), 1e-9 * size) << "case " << i << " t " << t;
        // With y = 0 both sides of the check above would be 0 and it would pass without testing t.
        ASSERT_GT(yy, 0);
    }
}

}  // namespace test_conic_coefficients
}  // namespace qb
