#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/numeric/solve_quadratic.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_solve_quadratic {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;

// A value no outcome writes, to see which slots were left alone.
constexpr double kUntouched = 12345.0;

struct QuadraticCase {
    const char* name;
    double c0, c1, c2;
    int count;
    double r1, r2;  // kUntouched: the slot must keep its value
};

class SolveQuadraticTable : public ::testing::TestWithParam<QuadraticCase> {};

TEST_P(SolveQuadraticTable, CountAndRoots) {
    const QuadraticCase& c = GetParam();
    HBReal r1(kUntouched);
    HBReal r2(kUntouched);
    EXPECT_EQ(SolveQuadratic(c.c0, c.c1, c.c2, r1, r2), c.count);
    EXPECT_TRUE(IsFiniteNear(r1, c.r1, 1e-12));
    EXPECT_TRUE(IsFiniteNear(r2, c.r2, 1e-12));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolveQuadraticTable,
    ::testing::Values(
        // Two roots: r1 always takes +sqrt(D), so it is the larger root for c0 > 0 ...
        QuadraticCase{"UnitRoots", 1, 0, -1, 2, 1, -1},
        QuadraticCase{"PositiveLeading", 2, -6, 4, 2, 2, 1},
        // ... and the smaller one for c0 < 0.
        QuadraticCase{"NegativeLeading", -1, 0, 1, 2, -1, 1},
        QuadraticCase{"NegativeLeadingShifted", -2, 6, -4, 2, 1, 2},
        // Double root relative to |c1|: only r1 is written.
        QuadraticCase{"DoubleRoot", 1, -2, 1, 1, 1, kUntouched},
        // With c1 = 0 the double-root test is never met: two equal roots.
        QuadraticCase{"ZeroDiscriminantZeroC1", 1, 0, 0, 2, 0, 0},
        QuadraticCase{"NoRealRoot", 1, 0, 1, 0, kUntouched, kUntouched},
        // A leading coefficient of at most 1e-12 is never inverted: the linear case.
        QuadraticCase{"TinyLeadingIsLinear", 1e-13, 2, -4, 1, 2, 2},
        QuadraticCase{"Linear", 0, 4, 2, 1, -0.5, -0.5},
        // c0 = c1 = 0: the equation is the constant c2. Zero: every t solves it, t = 0 stands
        // for them; non-zero: nothing solves it (no invented root).
        QuadraticCase{"IdentityZero", 0, 0, 0, 1, 0, 0},
        QuadraticCase{"NearlyZeroConstant", 0, 1e-13, 5e-9, 1, 0, 0},
        QuadraticCase{"NonZeroConstantHasNoRoot", 0, 0, 5, 0, kUntouched, kUntouched},
        QuadraticCase{"SmallConstantHasNoRoot", 1e-13, 0, 1e-6, 0, kUntouched, kUntouched}),
    [](const ::testing::TestParamInfo<QuadraticCase>& info) { return info.param.name; });

TEST(SolveQuadratic, UndefinedCoefficientsGiveUndefinedRoots) {
    HBReal r1(kUntouched);
    HBReal r2(kUntouched);
    EXPECT_EQ(SolveQuadratic(1, 0, Indeterminate(), r1, r2), 2);
    EXPECT_TRUE(r1.IsIndeterminate());
    EXPECT_TRUE(r2.IsIndeterminate());
    // An indeterminate constant with vanishing leading terms solves nothing.
    EXPECT_EQ(SolveQuadratic(0, 0, Indeterminate(), r1, r2), 0);
}

// Roots of very different size: the small one must not vanish in -c1 + sqrt(D).
TEST(SolveQuadratic, SmallRootKeepsItsPrecision) {
    HBReal r1;
    HBReal r2;
    ASSERT_EQ(SolveQuadratic(1, 1e8, 1, r1, r2), 2);
    EXPECT_NEAR(r1.GetValue(), -1e-8, 1e-22);  // plus sign: the larger root for c0 > 0
    EXPECT_NEAR(r2.GetValue(), -1e8, 1e-6);
    ASSERT_EQ(SolveQuadratic(-1, -1e8, -1, r1, r2), 2);
    EXPECT_NEAR(r1.GetValue(), -1e8, 1e-6);  // plus sign: the smaller root for c0 < 0
    EXPECT_NEAR(r2.GetValue(), -1e-8, 1e-22);
}

// The branch choice follows the sign of the square root, so a slightly moved equation keeps
// its roots in the same slots.
TEST(SolveQuadratic, BranchStaysOnItsRootUnderSmallChanges) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> jitter(-1e-7, 1e-7);
    for (double sign : {1.0, -1.0}) {
        HBReal base1;
        HBReal base2;
        ASSERT_EQ(SolveQuadratic(sign * 1, sign * -3, sign * 2, base1, base2), 2);
        for (int i = 0; i < 200; ++i) {
            HBReal r1;
            HBReal r2;
            ASSERT_EQ(SolveQuadratic(sign * (1 + jitter(rng)), sign * (-3 + jitter(rng)),
                                     sign * (2 + jitter(rng)), r1, r2),
                      2);
            EXPECT_NEAR(r1.GetValue(), base1.GetValue(), 1e-5);
            EXPECT_NEAR(r2.GetValue(), base2.GetValue(), 1e-5);
        }
    }
}

// Seeded property test: every reported root solves its equation to 1e-9 relative to the size
// of its terms, and "no root" only happens for a negative discriminant.
TEST(SolveQuadratic, RootsSatisfyTheEquation) {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> decade(-3, 3);
    int twoRoots = 0;
    int noRoot = 0;
    for (int i = 0; i < 4000; ++i) {
        double c0;
        double c1;
        double c2;
        if (i % 2 == 0) {  // from chosen roots, real ones guaranteed
            const double scale = std::pow(10.0, decade(rng)) * unit(rng);
            const double rho1 = 10.0 * unit(rng);
            const double rho2 = 10.0 * unit(rng);
            c0 = scale;
            c1 = -scale * (rho1 + rho2);
            c2 = scale * rho1 * rho2;
        } else {
            c0 = std::pow(10.0, decade(rng)) * unit(rng);
            c1 = std::pow(10.0, decade(rng)) * unit(rng);
            c2 = std::pow(10.0, decade(rng)) * unit(rng);
        }
        HBReal r1(kUntouched);
        HBReal r2(kUntouched);
        const int count = SolveQuadratic(c0, c1, c2, r1, r2);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, 2);
        const double d = c1 * c1 - 4 * c0 * c2;
        if (count == 0) {
            ++noRoot;
            EXPECT_LT(d, 0.0) << c0 << " " << c1 << " " << c2;
            EXPECT_EQ(r1.GetValue(), kUntouched);
            continue;
        }
        if (count == 2 && d > 0 && d < 1e-12) {
            // Near-double roots merge (the square root of a discriminant below 1e-12 is 0).
            EXPECT_EQ(r1.GetValue(), r2.GetValue());
            continue;
        }
        for (int k = 0; k < count; ++k) {
            const double t = (k == 0 ? r1 : r2).GetValue();
            const double size = std::fabs(c0) * t * t + std::fabs(c1 * t) + std::fabs(c2);
            EXPECT_LE(std::fabs(c0 * t * t + c1 * t + c2), 1e-9 * size)
                << c0 << " " << c1 << " " << c2 << " root " << t;
        }
        if (count == 2) {
            ++twoRoots;
            // The plus-sign root: for c0 > 0 the larger one.
            if (c0 > 0) {
                EXPECT_GE(r1.GetValue(), r2.GetValue());
            } else {
                EXPECT_LE(r1.GetValue(), r2.GetValue());
            }
        }
    }
    EXPECT_GT(twoRoots, 2000);
    EXPECT_GT(noRoot, 100);
}

}  // namespace test_solve_quadratic
}  // namespace qb
