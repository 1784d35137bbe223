/*
 * Checks the 2D vector, point and segment types and the 3D vector against hand-computed results.
 * Several tests walk a table of inputs with expected outputs and use SCOPED_TRACE so that a
 * failure names its row. Finite results go through IsFiniteNear or IsVectorNear, while infinite
 * and indeterminate ones are compared with EXPECT_EQ against the helper constants. Two rules
 * recur: a length of at most 1e-6 counts as zero, and an infinity is told apart by its kind, since
 * its stored value is merely a unit number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_segment.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_s_vector {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;
using geometry_test::MinusInfinity;
using geometry_test::PlusInfinity;

constexpr double kPi = 3.141592653589793;

// One row for the Length, MaxNorm and Angle tables: the input (x, y) and the scalar it must give.
struct VectorToScalar {
    double x, y;
    double expected;
};

TEST(SVector, LengthIsZeroUpToOneMillionth) {
    // 9e-7 must collapse to 0 while 2e-6 survives, which brackets the floor from both sides. 1e154
    // squares to 1e308, still inside the range of a double.
    const VectorToScalar cases[] = {
        {3, 4, 5},       {-3, -4, 5}, {0, 0, 0},    {1e-7, 0, 0},
        {9e-7, 0, 0},    {2e-6, 0, 2e-6}, {0, -2e-6, 2e-6}, {1e154, 0, 1e154},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        // The tolerance is relative, so rows expecting 0 get a tolerance of 0: a length under the
        // floor must be exactly zero, not just small.
        EXPECT_TRUE(IsFiniteNear(s_vector(c.x, c.y).Length(), c.expected, 1e-15 * c.expected));
    }
}

TEST(SVector, LengthOfInfiniteComponentIsInfinite) {
    EXPECT_EQ(s_vector(PlusInfinity(), 0).Length(), PlusInfinity());
    EXPECT_EQ(s_vector(1, MinusInfinity()).Length(), PlusInfinity());
}

TEST(SVector, MaxNormTakesTheLargerMagnitude) {
    // The 1e-13 row shows that MaxNorm has no floor, unlike Length, which would give 0 for the
    // same vector.
    const VectorToScalar cases[] = {{3, -4, 4}, {-5, 2, 5}, {0, 0, 0}, {-1e-13, 1e-14, 1e-13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_TRUE(IsFiniteNear(s_vector(c.x, c.y).MaxNorm(), c.expected, 0));
    }
}

TEST(SVector, MaxNormRanksAnInfiniteComponentAboveFiniteOnes) {
    // Plus infinity carries the value 1.0; ranking by value alone would answer 5 here.
    EXPECT_EQ(s_vector(PlusInfinity(), 5).MaxNorm(), PlusInfinity());
    // The infinity now sits in the second slot, and its sign is dropped because the norm is a
    // magnitude.
    EXPECT_EQ(s_vector(5, MinusInfinity()).MaxNorm(), PlusInfinity());
    EXPECT_EQ(s_vector(0.5, PlusInfinity()).MaxNorm(), PlusInfinity());
}

TEST(SVector, AngleLiesInZeroToTwoPi) {
    // Directions below the x axis have a negative atan2 and need a full turn added: (0, -1) goes
    // from -pi/2 to 3 pi/2. For (-1, -1e-300) atan2 rounds to -pi, which must come out as pi.
    const VectorToScalar cases[] = {
        {1, 0, 0},          {1, 1, kPi / 4},      {0, 1, kPi / 2},     {-1, 0, kPi},
        {0, -1, 3 * kPi / 2}, {1, -1, 7 * kPi / 4}, {-1, -1e-300, kPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        const HBReal a = s_vector(c.x, c.y).Angle();
        EXPECT_TRUE(IsFiniteNear(a, c.expected, 1e-15));
        // The range is half open, so the positive x axis has the angle 0 and never 2 pi.
        EXPECT_TRUE(HBReal(0) <= a && a < HBReal(2 * kPi));
    }
}

TEST(SVector, AngleTakesInfinitiesAsUnitValues) {
    // An infinity enters atan2 as +-1.
    EXPECT_TRUE(IsFiniteNear(s_vector(PlusInfinity(), PlusInfinity()).Angle(), kPi / 4, 1e-15));
}

struct VectorToVector {
    double x, y;
    double ex, ey;
};

TEST(SVector, NormalizeScalesToUnitLengthOrFallsBackToXAxis) {
    const VectorToVector cases[] = {
        {0, -2, 0, -1}, {3, 4, 0.6, 0.8}, {-1e5, 0, -1, 0},
        // Length 0 (at most 1e-6) falls back to (1, 0), whatever the direction.
        {0, 0, 1, 0},   {0, -1e-7, 1, 0}, {-9e-7, 0, 1, 0},
        // Just above the floor the direction is kept.
        {0, -2e-6, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        // Normalize changes its object in place, so it needs a named copy; Unit returns its result
        // and is held to the same row.
        s_vector v(c.x, c.y);
        v.Normalize();
        EXPECT_TRUE(IsVectorNear(v, c.ex, c.ey, 1e-15));
        EXPECT_TRUE(IsVectorNear(s_vector(c.x, c.y).Unit(), c.ex, c.ey, 1e-15));
    }
}

TEST(SVector, UnitNormalIsTheQuarterTurnCounterClockwise) {
    // The turn maps (x, y) to (-y, x) before scaling, so (3, 4) gives (-0.8, 0.6). The zero vector
    // gives (1, 0), the plain fallback, not that fallback turned to (0, 1).
    const VectorToVector cases[] = {
        {2, 0, 0, 1}, {0, 3, -1, 0}, {3, 4, -0.8, 0.6}, {-1, 0, 0, -1}, {0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        const s_vector v(c.x, c.y);
        const s_vector n = v.UnitNormal();
        EXPECT_TRUE(IsVectorNear(n, c.ex, c.ey, 1e-15));
        // The zero vector is left out because its cross product with anything is 0, which would
        // fail the strict comparison.
        if (c.x != 0 || c.y != 0) {
            EXPECT_GT(Cross(v, n).GetValue(), 0.0);
        }
    }
}

TEST(SVector, NegatedNeverProducesNegativeZero) {
    const s_vector n = s_vector(0, -2).Negated();
    EXPECT_TRUE(IsVectorNear(n, 0, 2, 0));
    // Negative zero compares equal to zero, so the check above cannot see it; only the sign bit
    // can. The sign matters to atan2, which takes (-1, -0.0) to -pi instead of pi.
    EXPECT_FALSE(std::signbit(n.x.GetValue()));
    // Negation works on the kind as well: an infinity changes sign and an indeterminate component
    // stays indeterminate.
    EXPECT_EQ(s_vector(PlusInfinity(), Indeterminate()).Negated().x, MinusInfinity());
    EXPECT_EQ(s_vector(PlusInfinity(), Indeterminate()).Negated().y, Indeterminate());
}

TEST(SVector, ComponentOutsideTheIndexRangeIsZero) {
    const s_vector v(7, 8);
    EXPECT_TRUE(IsFiniteNear(v.Component(0), 7, 0));
    EXPECT_TRUE(IsFiniteNear(v.Component(1), 8, 0));
    for (int index : {2, -1, 1000}) EXPECT_TRUE(IsFiniteNear(v.Component(index), 0, 0));
}

TEST(SVector, ArithmeticIsComponentWise) {
    const s_vector a(1, 2);
    const s_vector b(3, -4);
    EXPECT_TRUE(IsVectorNear(a + b, 4, -2, 0));
    EXPECT_TRUE(IsVectorNear(a - b, -2, 6, 0));
    EXPECT_TRUE(IsVectorNear(HBReal(3) * a, 3, 6, 0));
    EXPECT_TRUE(IsVectorNear(a * HBReal(3), 3, 6, 0));

    s_vector v = a;
    // Each compound operator must also return something that tests true. The steps build on each
    // other: (1, 2) becomes (4, -2), then (3, -4), then (-1.5, 2), so their order matters.
    EXPECT_TRUE(v += b);
    EXPECT_TRUE(IsVectorNear(v, 4, -2, 0));
    EXPECT_TRUE(v -= a);
    EXPECT_TRUE(IsVectorNear(v, 3, -4, 0));
    EXPECT_TRUE(v *= HBReal(-0.5));
    EXPECT_TRUE(IsVectorNear(v, -1.5, 2, 0));
}

TEST(SVector, ScalingFollowsTheExtendedRules) {
    // A tiny factor times an infinity is indeterminate; a negative one flips its sign.
    const s_vector v(PlusInfinity(), 2);
    EXPECT_EQ((HBReal(1e-13) * v).x, Indeterminate());
    EXPECT_EQ((HBReal(-2) * v).x, MinusInfinity());
    // The infinite x does not spill over into y, which is scaled on its own.
    EXPECT_TRUE(IsFiniteNear((HBReal(-2) * v).y, -4, 0));
}

TEST(SVector, DotAndCross) {
    EXPECT_TRUE(IsFiniteNear(Dot(s_vector(1, 2), s_vector(3, 4)), 11, 0));
    EXPECT_TRUE(IsFiniteNear(Cross(s_vector(1, 0), s_vector(0, 1)), 1, 0));
    EXPECT_TRUE(IsFiniteNear(Cross(s_vector(0, 1), s_vector(1, 0)), -1, 0));
    // Opposite directions are parallel too: 2 * -2 - 4 * -1 = 0.
    EXPECT_TRUE(IsFiniteNear(Cross(s_vector(2, 4), s_vector(-1, -2)), 0, 0));
    EXPECT_TRUE(IsFiniteNear(Dot(s_vector(0, 0), s_vector(5, 7)), 0, 0));
}

TEST(SVector, EqualityComparesValuesOnly) {
    EXPECT_TRUE(s_vector(1, 2) == s_vector(1, 2));
    // A difference of 1e-7 already makes vectors unequal, so equality does not share the 1e-6
    // floor of Length.
    EXPECT_FALSE(s_vector(1, 2) == s_vector(1, 2.0000001));
    // Plus infinity carries the value 1.0.
    EXPECT_TRUE(s_vector(PlusInfinity(), 0) == s_vector(1, 0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself, so a vector holding one does not equal an identical vector.
    EXPECT_FALSE(s_vector(nan, 0) == s_vector(nan, 0));
    EXPECT_TRUE(s_vector(1, 2) != s_vector(2, 1));
}

TEST(SPoint, IsAPositionWithVectorComponents) {
    const s_point p(3, 4);
    EXPECT_TRUE(IsFiniteNear(p.GetY(), 4, 0));
    // A point is built explicitly from a vector, and adding a vector moves it: (1, 1) + (2, 3) =
    // (3, 4).
    const s_point q = s_point(s_vector(1, 1)) + s_vector(2, 3);
    EXPECT_TRUE(IsVectorNear(q, 3, 4, 0));
    EXPECT_TRUE(IsVectorNear(p - s_point(1, 1), 2, 3, 0));
    EXPECT_TRUE(IsVectorNear(s_point(), 0, 0, 0));
}

TEST(SPoint, Distance) {
    // Swapping the two points must keep the distance, and points 5e-7 apart have distance 0, in
    // line with the floor of Length.
    const struct {
        double x1, y1, x2, y2;
        double expected;
    } cases[] = {
        {0, 0, 3, 4, 5}, {3, 4, 0, 0, 5}, {-1, -1, -1, -1, 0}, {0, 0, 5e-7, 0, 0}, {1, 1, 1, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        EXPECT_TRUE(IsFiniteNear(Distance(s_point(c.x1, c.y1), s_point(c.x2, c.y2)), c.expected));
    }
}

TEST(SVector3D, CrossComponentsAndArithmetic) {
    const s_vector3D z = s_vector3D::Cross(s_vector3D(1, 0, 0), s_vector3D(0, 1, 0));
    EXPECT_TRUE(IsFiniteNear(z.x, 0, 0));
    EXPECT_TRUE(IsFiniteNear(z.y, 0, 0));
    EXPECT_TRUE(IsFiniteNear(z.z, 1, 0));

    // Three non-zero components catch a swapped index or sign: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) =
    // (-3, 6, -3).
    const s_vector3D c = s_vector3D::Cross(s_vector3D(1, 2, 3), s_vector3D(4, 5, 6));
    EXPECT_TRUE(IsFiniteNear(c.x, -3, 0));
    EXPECT_TRUE(IsFiniteNear(c.y, 6, 0));
    EXPECT_TRUE(IsFiniteNear(c.z, -3, 0));

    const s_vector3D v = HBReal(2) * (s_vector3D(1, 2, 3) + s_vector3D(1, 1, 1));
    // The sum is (2, 3, 4), doubled to (4, 6, 8), which is 2 (i + 2) for i = 0, 1, 2.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsFiniteNear(v.Component(i), 2.0 * (i + 2), 0));
    EXPECT_TRUE(IsFiniteNear(v.Component(3), 0, 0));
    EXPECT_TRUE(IsFiniteNear(v.Component(-1), 0, 0));
}

TEST(SSegment, HoldsItsEndPoints) {
    const s_segment a(HBReal(1), HBReal(2), HBReal(3), HBReal(4));
    EXPECT_TRUE(IsVectorNear(a.First(), 1, 2, 0));
    EXPECT_TRUE(IsVectorNear(a.Second(), 3, 4, 0));
    // End points may be given as a vector and a point mixed, and are readable as members as well
    // as through First and Second.
    const s_segment b(s_vector(-1, 0), s_point(0, -1));
    EXPECT_TRUE(IsVectorNear(b.first, -1, 0, 0));
    EXPECT_TRUE(IsVectorNear(b.second, 0, -1, 0));
}

}  // namespace test_s_vector
}  // namespace qb
