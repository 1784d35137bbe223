/*
 * Checks plane geometry helpers for intersections, distances and angles, using figures worked out
 * by hand and seeded random ones. Table rows become geometry objects, go through a helper, and the
 * result is compared within a tolerance. Intersection helpers return a count and write points
 * through out-parameters, so the count decides which points may be read. The random tests store no
 * answers; they rely on how a figure was built or on facts such as the convexity of a disc.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/numeric/curve_intersections.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_curve_intersections {

using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

constexpr double kPi = std::numbers::pi;

const s_circle kUnitCircle(0, 0, 1);

// --- Circle gap ----------------------------------------------------------------------------------

TEST(CircleGap, ApartNestedTangentAndCrossing) {
    // For circles apart or crossing, the gap is the centre distance minus both radii; for nested
    // ones it is the radius difference minus the centre distance, 3 - 1 - 1 = 1 in the second row.
    // The last row separates the two formulas: 4 - 7 gives the expected -3, whereas |5 - 2| - 4
    // would give -1.
    const struct {
        double ax, ay, ar, bx, by, br, gap;
    } cases[] = {
        {0, 0, 1, 3, 0, 1, 1},   // apart
        {0, 0, 3, 1, 0, 1, 1},   // B inside A
        {1, 0, 1, 0, 0, 3, 1},   // A inside B
        {0, 0, 1, 1, 0, 1, -1},  // crossing
        {0, 0, 1, 2, 0, 1, 0},   // outer tangency
        {0, 0, 2, 1, 0, 1, 0},   // inner tangency
        {0, 0, 5, 0, 4, 2, -3},  // crossing, offset on y
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ax << "," << c.ay << " r" << c.ar << " / " << c.bx
                                          << "," << c.by << " r" << c.br);
        EXPECT_TRUE(
            IsFiniteNear(CircleGap(s_circle(c.ax, c.ay, c.ar), s_circle(c.bx, c.by, c.br)), c.gap));
    }
}

// --- Point on segment ----------------------------------------------------------------------------

TEST(PointOnSegment, InsideBeyondAndOffTheSegment) {
    // The end points belong to the segment. Lying on the carrying line is not enough: (3, 0) is
    // one unit past the end.
    EXPECT_TRUE(PointOnSegment(s_point(1, 0), s_point(0, 0), s_point(2, 0)));
    EXPECT_TRUE(PointOnSegment(s_point(0, 0), s_point(0, 0), s_point(2, 0)));
    EXPECT_FALSE(PointOnSegment(s_point(3, 0), s_point(0, 0), s_point(2, 0)));
    EXPECT_FALSE(PointOnSegment(s_point(1, 1e-3), s_point(0, 0), s_point(2, 0)));
}

// The tolerance scales with the coordinates: the points of a long segment far from the origin,
// computed with rounding, still lie on it, and the test is the same for an enlarged figure.
TEST(PointOnSegment, PointsOfALongSegmentLieOnItAtAnyScale) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int rejected = 0;
    for (int i = 0; i < 2000; ++i) {
        // The exponent runs from 1 to 5, so the box holding the end points is between 10 and
        // 100000 wide.
        const double scale = std::pow(10.0, 1.0 + 4.0 * unit(random));
        const s_point a(scale * (unit(random) - 0.5), scale * (unit(random) - 0.5));
        const s_point b(scale * (unit(random) - 0.5), scale * (unit(random) - 0.5));
        const s_point p = a + (b - a) * HBReal(unit(random));
        // Misses are counted and checked after the loop, so a tolerance that is too tight reports
        // one total.
        if (!PointOnSegment(p, a, b)) ++rejected;
        // Off the segment by a thousandth of its length: not on it.
        const s_vector off = (b - a).UnitNormal() * (Distance(a, b) * HBReal(1e-3));
        EXPECT_FALSE(PointOnSegment(p + off, a, b));
    }
    EXPECT_EQ(rejected, 0);
}

// --- Segment and circle --------------------------------------------------------------------------

TEST(IntersectSegmentCircle, ReportsThePointsOnTheSegmentInItsOrder) {
    // Coordinates beyond count are filler and are not compared. In the first row x = -2 + 4t, so
    // the roots are t = 0.25 at x = -1 and t = 0.75 at x = 1. Starting at the centre puts the
    // entry root at t = -0.5, off the segment, and the exit point must then arrive in the first
    // output. A tangent reports its double root once.
    const struct {
        const char* name;
        double ax, ay, bx, by;
        int count;
        double x1, y1, x2, y2;
    } cases[] = {
        {"through", -2, 0, 2, 0, 2, -1, 0, 1, 0},
        {"through, reversed", 2, 0, -2, 0, 2, 1, 0, -1, 0},
        {"starts inside: the exit point", 0, 0, 2, 0, 1, 1, 0, 0, 0},
        {"ends inside: the entry point only", -2, 0, 0.5, 0, 1, -1, 0, 0, 0},
        {"tangent", -2, 1, 2, 1, 1, 0, 1, 0, 0},
        {"ends on the circle", -2, 0, -1, 0, 1, -1, 0, 0, 0},
        {"wholly inside", -0.5, 0, 0.5, 0, 0, 0, 0, 0, 0},
        {"misses", 2, 2, 3, 3, 0, 0, 0, 0, 0},
        {"short of the circle", -3, 0, -2, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sentinels show which out-parameters were written.
        s_point out1(99, 99);
        s_point out2(99, 99);
        const int count = IntersectSegmentCircle(s_point(c.ax, c.ay), s_point(c.bx, c.by),
                                                 kUnitCircle, out1, out2);
        ASSERT_EQ(count, c.count);
        // An output for which there is no point must still hold 99 after the call.
        const s_point expected1 = count >= 1 ? s_point(c.x1, c.y1) : s_point(99, 99);
        const s_point expected2 = count == 2 ? s_point(c.x2, c.y2) : s_point(99, 99);
        EXPECT_TRUE(IsVectorNear(out1, expected1.x.GetValue(), expected1.y.GetValue(), 1e-12));
        EXPECT_TRUE(IsVectorNear(out2, expected2.x.GetValue(), expected2.y.GetValue(), 1e-12));
    }
}

// A segment of zero length yields no points even though (1, 0) is itself on the circle.
TEST(IntersectSegmentCircle, DegenerateSegmentMeetsNothing) {
    s_point out1(99, 99);
    s_point out2(99, 99);
    EXPECT_EQ(IntersectSegmentCircle(s_point(1, 0), s_point(1, 0), kUnitCircle, out1, out2), 0);
    EXPECT_TRUE(IsVectorNear(out1, 99, 99, 0));
}

// Every reported point lies on the circle and on the segment, and the count agrees with the
// number of crossings of the circle's boundary found from the end points' sides.
TEST(IntersectSegmentCircle, SeededPointsLieOnBothAndCountsAgreeWithTheEnds) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
    std::uniform_real_distribution<double> radius(0.2, 2.5);
    for (int i = 0; i < 3000; ++i) {
        const s_circle circle(coordinate(random), coordinate(random), radius(random));
        const s_point a(coordinate(random), coordinate(random));
        const s_point b(coordinate(random), coordinate(random));
        s_point out[2];
        const int count = IntersectSegmentCircle(a, b, circle, out[0], out[1]);
        for (int k = 0; k < count; ++k) {
            EXPECT_NEAR(Distance(out[k], circle.center).GetValue(), circle.radius.GetValue(), 1e-9);
            EXPECT_TRUE(PointOnSegment(out[k], a, b));
        }
        const double r = circle.radius.GetValue();
        // Ends within 1e-9 of the boundary count as neither inside nor outside, because rounding
        // could put them on either side. With r = 1, an end at distance 1 + 5e-10 makes no claim
        // about the count.
        const bool aInside = Distance(a, circle.center).GetValue() < r - 1e-9;
        const bool bInside = Distance(b, circle.center).GetValue() < r - 1e-9;
        const bool aOutside = Distance(a, circle.center).GetValue() > r + 1e-9;
        const bool bOutside = Distance(b, circle.center).GetValue() > r + 1e-9;
        // A disc is convex, so a segment from inside to outside crosses its boundary exactly once.
        if ((aInside && bOutside) || (aOutside && bInside)) {
            EXPECT_EQ(count, 1);
        }
        // By the same convexity, a segment between two inner points cannot leave the disc. Two
        // outer ends can give zero, one or two points, so they fix no count.
        if (aInside && bInside) {
            EXPECT_EQ(count, 0);
        }
        if (count == 2) {
            // In the order of the segment.
            EXPECT_LE(Distance(a, out[0]).GetValue(), Distance(a, out[1]).GetValue());
        }
    }
}

// --- Segment and conic ---------------------------------------------------------------------------

TEST(IntersectSegmentConic, KeepsThePointsOnTheSegment) {
    const quadratic_form unit;  // x^2 + y^2 - 1
    // The carrying line may have two roots, but each row keeps at most one. From (-2, 0) to (0, 0)
    // the roots are x = -1 and x = 1, and only -1 is on the segment. The vertical rows cover a
    // direction in which a slope would divide by zero.
    const struct {
        const char* name;
        double ax, ay, bx, by;
        int count;
        double x1, y1;
    } cases[] = {
        {"one root on the segment", -2, 0, 0, 0, 1, -1, 0},
        {"the other root on the segment", 0, 0, 2, 0, 1, 1, 0},
        {"vertical, upper root", 0, 0, 0, 3, 1, 0, 1},
        {"vertical, lower root", 0, -3, 0, 0, 1, 0, -1},
        {"short of the circle", 2, 0, 3, 0, 0, 0, 0},
        {"line misses", -2, 2, 2, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_point out1;
        s_point out2;
        const int count =
            IntersectSegmentConic(s_point(c.ax, c.ay), s_point(c.bx, c.by), unit, out1, out2);
        ASSERT_EQ(count, c.count);
        if (count == 1) {
            EXPECT_TRUE(IsVectorNear(out1, c.x1, c.y1, 1e-12));
        }
    }
    s_point out1;
    s_point out2;
    // The checks below accept either order of the roots: -1, 1 and 1, -1 both have magnitude 1 and
    // sum to zero.
    ASSERT_EQ(IntersectSegmentConic(s_point(-2, 0), s_point(2, 0), unit, out1, out2), 2);
    EXPECT_NEAR(std::fabs(out1.x.GetValue()), 1, 1e-12);
    EXPECT_NEAR((out1.x + out2.x).GetValue(), 0, 1e-12);
}

// A figure far from the origin: the roots, found with rounding of the coordinates' size, still
// count as points of the segment.
TEST(IntersectSegmentConic, LargeCoordinatesKeepTheirRoots) {
    // The circle about (30000, -20000) with radius 5000.
    const double cx = 30000;
    const double cy = -20000;
    const double r = 5000;
    // The linear coefficients are passed as halves: expanding the circle's equation gives -2cx and
    // -2cy, and the arguments are -cx and -cy. The constant is 9e8 + 4e8 - 2.5e7 = 1.275e9, so
    // terms of about a billion have to cancel at a root.
    const quadratic_form form(1, 1, 0, -cx, -cy, cx * cx + cy * cy - r * r);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> angle(0.0, 2 * kPi);
    for (int i = 0; i < 500; ++i) {
        // A chord between two points of the circle, extended a little at both ends.
        const double s = angle(random);
        const double t = angle(random);
        const s_point p(cx + r * std::cos(s), cy + r * std::sin(s));
        const s_point q(cx + r * std::cos(t), cy + r * std::sin(t));
        // Nearly equal angles give a chord whose two roots almost coincide, so two points are
        // required only from length 1 upwards.
        if (Distance(p, q).GetValue() < 1.0) continue;
        // Each end moves out by one percent of the chord, 50 units for a chord of 5000, which
        // leaves both roots strictly within the segment.
        const s_vector d = (q - p) * HBReal(0.01);
        s_point out1;
        s_point out2;
        EXPECT_EQ(IntersectSegmentConic(p - d, q + d, form, out1, out2), 2);
    }
}

// --- Angles --------------------------------------------------------------------------------------

TEST(AngleAtVertex, RightStraightZeroAndDegenerate) {
    // The middle argument is the vertex. The angle is unsigned, so swapping the outer points still
    // gives a quarter turn.
    EXPECT_TRUE(IsFiniteNear(AngleAtVertex(s_point(1, 0), s_point(0, 0), s_point(0, 1)), kPi / 2));
    EXPECT_TRUE(IsFiniteNear(AngleAtVertex(s_point(0, 1), s_point(0, 0), s_point(1, 0)), kPi / 2));
    EXPECT_TRUE(IsFiniteNear(AngleAtVertex(s_point(1, 0), s_point(0, 0), s_point(-3, 0)), kPi));
    EXPECT_TRUE(IsFiniteNear(AngleAtVertex(s_point(1, 1), s_point(0, 0), s_point(3, 3)), 0));
    EXPECT_TRUE(IsFiniteNear(AngleAtVertex(s_point(2, 1), s_point(1, 1), s_point(1, 3)), kPi / 2));
    // A vertex on an end point.
    EXPECT_TRUE(IsFiniteNear(AngleAtVertex(s_point(0, 0), s_point(0, 0), s_point(0, 1)), 0));
    EXPECT_TRUE(IsFiniteNear(AngleAtVertex(s_point(1, 0), s_point(0, 0), s_point(0, 0)), 0));
}

// The turn is measured from the receiver to the argument, so order matters: up to right takes
// three quarters of a turn, right to up one quarter.
TEST(AngleTo, VectorsCounterClockwiseInZeroToTwoPi) {
    EXPECT_TRUE(IsFiniteNear(s_vector(0, 1).AngleTo(s_vector(1, 0)), 3 * kPi / 2));
    EXPECT_TRUE(IsFiniteNear(s_vector(1, 0).AngleTo(s_vector(0, 1)), kPi / 2));
    EXPECT_TRUE(IsFiniteNear(s_vector(1, 1).AngleTo(s_vector(2, 2)), 0));
    EXPECT_TRUE(IsFiniteNear(s_vector(1, 0).AngleTo(s_vector(-1, 0)), kPi));
}

// The coefficients a, b, c mean ax + by + c = 0 with normal (a, b). Reversing a line keeps its
// points but turns the normal by half a turn, from pi/2 to 3pi/2 for the horizontal line.
TEST(AngleTo, LinesAndNormalAngleUseTheNormals) {
    const s_line horizontal(0, 1, 0);  // y = 0, normal up
    const s_line vertical(1, 0, -2);   // x = 2, normal right
    EXPECT_TRUE(IsFiniteNear(horizontal.AngleTo(vertical), 3 * kPi / 2));
    EXPECT_TRUE(IsFiniteNear(vertical.AngleTo(horizontal), kPi / 2));
    EXPECT_TRUE(IsFiniteNear(horizontal.NormalAngle(), kPi / 2));
    EXPECT_TRUE(IsFiniteNear(horizontal.Reversed().NormalAngle(), 3 * kPi / 2));
}

// --- Parallel lines and midpoint -----------------------------------------------------------------

TEST(ParallelLinesDistance, SignedForParallelLinesZeroOtherwise) {
    // The sign is seen along the second line's normal: y = 0 is 2 below y = 2, giving -2, and with
    // the arguments swapped the result is 2.
    const s_line y0(0, 1, 0);
    const s_line y2(0, 1, -2);
    EXPECT_TRUE(IsFiniteNear(ParallelLinesDistance(y0, y2), -2));
    EXPECT_TRUE(IsFiniteNear(ParallelLinesDistance(y2, y0), 2));
    // Crossing lines, the same line, the same line reversed.
    EXPECT_TRUE(IsFiniteNear(ParallelLinesDistance(y0, s_line(1, 0, -1)), 0));
    // Zero stands for coincident lines as well as crossing ones, so a caller cannot take it as
    // proof that the lines are the same.
    EXPECT_TRUE(IsFiniteNear(ParallelLinesDistance(y2, y2), 0));
    EXPECT_TRUE(IsFiniteNear(ParallelLinesDistance(y2, y2.Reversed()), 0));
    // Opposite normals: L2's equation at L1's points.
    EXPECT_TRUE(IsFiniteNear(ParallelLinesDistance(y0, y2.Reversed()), 2));
}

// (-1 + 3) / 2 and (4 - 2) / 2 are both exactly 1 in binary floating point, so no tolerance is
// needed.
TEST(Midpoint, HalfwayIncludingNegativeCoordinates) {
    EXPECT_TRUE(IsVectorNear(Midpoint(s_point(-1, 4), s_point(3, -2)), 1, 1, 0));
}

}  // namespace test_curve_intersections
}  // namespace qb
