// Angle normalisation and comparison of HBReal.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/tests/hbreal_test_support.h"

namespace qb {
namespace test_angles {

using namespace test;

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

TEST(NormalizeAngle, IntoZeroToTwoPi) {
    struct Case {
        double x, expected;
    };
    // Same compares exactly, so each expected value is spelled as the chain of one-turn steps
    // whose rounding the result must reproduce: -7 needs two additions and ends near 5.566.
    const Case cases[] = {
        {-kHalfPi, -kHalfPi + kTwoPi},  // 3 pi / 2
        {kTwoPi, kTwoPi},               // 2 pi stays
        {0.0, 0.0},
        {1.0, 1.0},
        {7.0, 7.0 - kTwoPi},
        {-7.0, (-7.0 + kTwoPi) + kTwoPi},
        {3 * kTwoPi + 1.0, ((3 * kTwoPi + 1.0) - kTwoPi - kTwoPi) - kTwoPi},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(HBReal::NormalizeAngle(F(c.x)), F(c.expected))) << c.x;
    }
}

TEST(NormalizeAngle, IntoMinusPiToPi) {
    struct Case {
        double x, expected;
    };
    // Both ends of this range are kept as given, so pi and -pi remain two results for one
    // direction. The angle 10 loses two turns and ends near -2.566.
    const Case cases[] = {
        {3 * kHalfPi, 3 * kHalfPi - kTwoPi},  // -pi / 2
        {kPi, kPi},                           // pi and -pi stay
        {-kPi, -kPi},
        {0.5, 0.5},
        {-4.0, -4.0 + kTwoPi},
        {10.0, (10.0 - kTwoPi) - kTwoPi},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(HBReal::NormalizeAngleSigned(F(c.x)), F(c.expected))) << c.x;
    }
}

TEST(NormalizeAngle, SpecialKindsAreUnchangedAndTerminate) {
    // Taking turns off an infinity leaves it infinite, so a loop that waits for the range would
    // not end. The special values arrive both as kinds and through the double constructor.
    for (HBReal x : {P, M, I, F(std::numeric_limits<double>::infinity()),
                     F(-std::numeric_limits<double>::infinity()),
                     F(std::numeric_limits<double>::quiet_NaN())}) {
        SCOPED_TRACE(::testing::PrintToString(x));
        EXPECT_TRUE(Same(HBReal::NormalizeAngle(x), x));
        EXPECT_TRUE(Same(HBReal::NormalizeAngleSigned(x), x));
    }
}

TEST(NormalizeAngle, HugeAnglesTerminateInRange) {
    // Near 1e17 neighbouring doubles are 16 apart, so subtracting one turn of about 6.28 rounds
    // back to the same number; step-by-step reduction would stand still there.
    for (double x : {1e300, -1e300, 1e17, -1e17, 12345.678, -98765.4321}) {
        SCOPED_TRACE(x);
        const double unsigned_angle = HBReal::NormalizeAngle(F(x)).GetValue();
        EXPECT_GE(unsigned_angle, 0.0);
        EXPECT_LE(unsigned_angle, kTwoPi);
        const double signed_angle = HBReal::NormalizeAngleSigned(F(x)).GetValue();
        EXPECT_GE(signed_angle, -kPi);
        EXPECT_LE(signed_angle, kPi);
    }
    EXPECT_NEAR(HBReal::NormalizeAngle(F(12345.678)).GetValue(), std::fmod(12345.678, kTwoPi),
                1e-9);
}

TEST(CompareAngles, Directions) {
    struct Case {
        HBReal a, b;
        int expected;
    };
    // The results are 1 when a lies counter-clockwise of b by the shorter way, -1 when clockwise,
    // 0 for one direction and -2 for opposite ones. The tolerance works across the full turn: 2 pi
    // - 1e-9 equals 0.
    const Case cases[] = {
        {F(0.1), F(0.0), 1},
        {F(0.0), F(0.1), -1},
        {F(kPi), F(0.0), -2},
        {F(0.0), F(kPi), -2},
        {F(kTwoPi), F(0.0), 0},
        {F(0.0), F(kTwoPi - 1e-9), 0},
        {F(1.0), F(1.0 + 5e-9), 0},
        {F(3.0), F(-3.0), -1},  // 6 radians counter-clockwise is 0.28 clockwise
        {F(-3.0), F(3.0), 1},
        {F(kPi + 1e-9), F(0.0), -2},
        {M, F(0.0), -1},  // an infinite difference has no direction: it terminates
        {I, F(0.0), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HBReal::CompareAngles(c.a, c.b), c.expected)
            << ::testing::PrintToString(c.a) << " vs " << ::testing::PrintToString(c.b);
    }
}

TEST(IsAngleBetween, ShorterArc) {
    struct Case {
        double x, a, b;
        bool expected;
    };
    // Between 0.2 and 2 pi - 0.2 the shorter arc is the 0.4 radians through zero, so 0.1 is inside
    // and pi, on the long way round, is outside.
    const Case cases[] =
        {
            {0.5, 1.0, 0.0, true},
            {1.5, 1.0, 0.0, false},
            {1.0, 1.0, 0.0, true},  // an end
            {0.0, 1.0, 0.0, true},  // the other end
            {-0.5, 1.0, 0.0, false},
            {0.5, 0.0, 1.0, true},           // the order of the ends does not matter
            {0.5, kPi, 0.0, false},          // opposite ends: no shorter arc
            {0.1, 0.2, kTwoPi - 0.2, true},  // across zero
            {kPi, 0.2, kTwoPi - 0.2, false},
            {1.0, 1.0, 1.0, true},  // coinciding ends: only the end itself
            {1.5, 1.0, 1.0, false},
        };
    for (const Case& c : cases) {
        EXPECT_EQ(HBReal::IsAngleBetween(F(c.x), F(c.a), F(c.b)), c.expected)
            << c.x << " between " << c.a << " and " << c.b;
    }
}

}  // namespace test_angles
}  // namespace qb
