/*
 * Checks the functions that intersect circles and lines, first on figures with hand-computed
 * answers, then on a moving figure and on seeded random ones. Two intersections are told apart by
 * a sign: for two circles, +1 is the point left of the direction from the first centre to the
 * second; for a circle and a line, +1 is the point further along the line's direction. The status
 * written through the pointer is 0 when the curves meet or touch and -1 when they do not, and a
 * point is still returned then. The random tests accept a point by measuring it against both
 * curves, not by comparing it with a stored answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/numeric/circle_intersections.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_circle_intersections {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

// The direction matters to the tests below: on this line sign +1 selects the solution with the
// smaller x.
const s_line kLineY3(0, 1, -3);  // y = 3, direction (-1, 0)

// From (1, 1) to (4, 5) is the vector (3, 4) of length 5, so distance 5 lands exactly on the
// target. With coincident points there is no direction, and the distance is laid off along +x: 1 +
// 2 = 3.
TEST(PointAtDistanceTowards, AlongTheRayOrAlongXWithoutDirection) {
    EXPECT_TRUE(
        IsVectorNear(PointAtDistanceTowards(s_point(1, 1), HBReal(5), s_point(4, 5)), 4, 5));
    EXPECT_TRUE(
        IsVectorNear(PointAtDistanceTowards(s_point(1, 1), HBReal(2), s_point(1, 1)), 3, 1));
}

TEST(FootOnOffsetLine, FootOnTheParallelAtValueD) {
    // Value 2 on y = 3 is the line y = 5.
    EXPECT_TRUE(IsVectorNear(FootOnOffsetLine(kLineY3, HBReal(2), s_point(7, -1)), 7, 5));
}

// One row of the table: circle a, circle b, the requested branch, then the expected status and
// point.
struct CirclesCase {
    const char* name;
    double ax, ay, rA, bx, by, rB;
    // +1 asks for the point left of the direction from a to b, -1 for the one on the right; at a
    // contact both give the same point.
    int sign;
    int status;
    double x, y;
};

TEST(IntersectCircles, MainAndDegenerateCases) {
    // With d the centre distance, the point lies (d^2 + rA^2 - rB^2) / (2d) from a towards b. For
    // radii 5, 5 and d = 8 that is 4, with half chord 3. For inner contact with b larger it is (25
    // + 4 - 49) / 10 = -2, on the side of a facing away from b.
    const CirclesCase cases[] = {
        {"two points, left", 0, 0, 5, 8, 0, 5, 1, 0, 4, 3},
        {"two points, right", 0, 0, 5, 8, 0, 5, -1, 0, 4, -3},
        {"outer contact", 0, 0, 2, 5, 0, 3, -1, 0, 2, 0},
        {"inner contact, a larger", 0, 0, 7, 5, 0, 2, 1, 0, 7, 0},
        {"inner contact, b larger", 0, 0, 2, 5, 0, 7, 1, 0, -2, 0},
        {"apart", 0, 0, 1, 5, 0, 1, 1, -1, 0, 0},
        {"one inside the other", 0, 0, 5, 1, 0, 1, 1, -1, 0, 0},
        {"concentric, equal radii", 2, 2, 3, 2, 2, 3, 1, 0, 5, 2},
        {"concentric, different radii", 2, 2, 3, 2, 2, 4, 1, -1, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 99 is a status no row expects, so a call that left it unwritten would fail the check.
        int status = 99;
        // The fallback point is a's own centre, so concentric rows have no direction to follow and
        // end up at rA along +x: (2 + 3, 2) = (5, 2), even where the status is -1.
        const s_point x = IntersectCircles(s_point(c.ax, c.ay), HBReal(c.rA), s_point(c.bx, c.by),
                                           HBReal(c.rB), c.sign, &status, s_point(c.ax, c.ay));
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(IsVectorNear(x, c.x, c.y, 1e-12));
    }
}

// Equal concentric circles share every point, so the fallback point picks one: (1, 9) is straight
// above the centre, and radius 2 in that direction gives (1, 3).
TEST(IntersectCircles, ConcentricCirclesFollowTheFallbackPoint) {
    int status = 99;
    const s_point x = IntersectCircles(s_point(1, 1), HBReal(2), s_point(1, 1), HBReal(2), 1,
                                       &status, s_point(1, 9));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVectorNear(x, 1, 3));
}

TEST(IntersectCircles, NearlyTouchingSmallCirclesStillMeet) {
    // Radii 0.01, centres 1e-11 closer than touching: the circles overlap, but by less than the
    // 1e-12 tangency tolerance on distances would notice, and their squared half chord is about
    // 1e-13. They meet (at the contact point), not "nowhere at (0, 0)".
    const double r = 0.01;
    int status = 99;
    const s_point x = IntersectCircles(s_point(0, 0), HBReal(r), s_point(2 * r - 1e-11, 0),
                                       HBReal(r), 1, &status, s_point(0, 0));
    EXPECT_EQ(status, 0);
    // The half chord is about sqrt(1e-13) = 3.2e-7, so a tolerance of 1e-6 accepts the contact
    // point as well as either true intersection.
    EXPECT_TRUE(IsVectorNear(x, r, 0, 1e-6));
    // Clearly apart by the same scale: still no intersection.
    const s_point apart = IntersectCircles(s_point(0, 0), HBReal(r), s_point(2 * r + 1e-6, 0),
                                           HBReal(r), 1, &status, s_point(0, 0));
    EXPECT_EQ(status, -1);
    // Tolerance 0: the point returned for separate circles must be exactly (0, 0).
    EXPECT_TRUE(IsVectorNear(apart, 0, 0, 0));
}

// An indeterminate radius has to show in the result; one indeterminate coordinate is enough, and
// the status is left unchecked.
TEST(IntersectCircles, UndefinedRadiusGivesAnUndefinedPoint) {
    int status = 99;
    const s_point x = IntersectCircles(s_point(0, 0), Indeterminate(), s_point(8, 0), HBReal(5), 1,
                                       &status, s_point(0, 0));
    EXPECT_TRUE(x.x.IsIndeterminate() || x.y.IsIndeterminate());
}

// The line is 3 from the centre, so radius 5 gives a half chord of sqrt(25 - 9) = 4. Radius 3
// touches at (0, 3). Radius 2 misses, yet the foot of the perpendicular, (0, 3), is still returned
// with status -1.
TEST(IntersectCircleWithLine, BranchesTouchingAndMissing) {
    int status = 99;
    EXPECT_TRUE(IsVectorNear(
        IntersectCircleWithLine(s_point(0, 0), HBReal(5), kLineY3, -1, &status), 4, 3));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVectorNear(IntersectCircleWithLine(s_point(0, 0), HBReal(5), kLineY3, 1, &status),
                             -4, 3));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(
        IsVectorNear(IntersectCircleWithLine(s_point(0, 0), HBReal(3), kLineY3, 1, &status), 0, 3));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(
        IsVectorNear(IntersectCircleWithLine(s_point(0, 0), HBReal(2), kLineY3, 1, &status), 0, 3));
    EXPECT_EQ(status, -1);
}

TEST(IntersectCircleWithLine, NormalLengthDoesNotMatter) {
    // y = 3 written as 2y - 6 = 0: the same points (4, 3) and (-4, 3), not points off the circle.
    int status = 99;
    // The line's value at the origin is -6, which is a distance of 3 only after division by the
    // normal's length 2; taken as 6 it would put the line outside the circle of radius 5.
    const s_line scaled(0, 2, -6);
    EXPECT_TRUE(
        IsVectorNear(IntersectCircleWithLine(s_point(0, 0), HBReal(5), scaled, -1, &status), 4, 3));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(
        IsVectorNear(IntersectCircleWithLine(s_point(0, 0), HBReal(2), scaled, 1, &status), 0, 3));
    EXPECT_EQ(status, -1);
}

TEST(PointAtDistancesFromTwoLines, OffsetLinesMeetOrAreParallel) {
    int status = 99;
    // Value 1 on x = 0 and value 2 on y = 0.
    const s_point x = PointAtDistancesFromTwoLines(s_line(1, 0, 0), HBReal(1), s_line(0, 1, 0),
                                                   HBReal(2), &status, s_point(0, 0));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVectorNear(x, 1, 2));
    // Two parallel lines with different offsets: IntersectLines' status 1, foot of the fallback.
    const s_point p = PointAtDistancesFromTwoLines(s_line(0, 1, 0), HBReal(1), s_line(0, 1, -5),
                                                   HBReal(1), &status, s_point(3, 0));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsVectorNear(p, 3, 1));
}

TEST(PointAtDistancesFromPointAndLine, DistanceFromPointAndValueOnLine) {
    int status = 99;
    // Distance 5 from the origin, value 3 on y = 0: (4, 3) along the line's direction (-1, 0)
    // for sign -1.
    const s_point x = PointAtDistancesFromPointAndLine(s_point(0, 0), HBReal(5), s_line(0, 1, 0),
                                                       HBReal(3), -1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVectorNear(x, 4, 3));
    // Value 3 on y = 0 is the line y = 3, out of reach at distance 1, so only the status is of
    // interest.
    PointAtDistancesFromPointAndLine(s_point(0, 0), HBReal(1), s_line(0, 1, 0), HBReal(3), 1,
                                     &status);
    EXPECT_EQ(status, -1);
}

TEST(CircleIntersections, BranchFollowsTheSameSolutionAsTheFigureMoves) {
    // Drag b around a in small steps; with the sign fixed the intersection point moves
    // continuously (never jumps to the other solution, which lies about 6 units away).
    const s_point a(0, 0);
    int status = 99;
    s_point previous = IntersectCircles(a, HBReal(5), s_point(8, 0), HBReal(5), 1, &status, a);
    for (int step = 1; step <= 200; ++step) {
        const double angle = 0.01 * step;
        // The extra drift in y also changes the centre distance, which stays below 8.4. That is
        // less than 5 + 5, so the circles meet at every step.
        const s_point b(8 * std::cos(angle), 8 * std::sin(angle) + 0.002 * step);
        const s_point x = IntersectCircles(a, HBReal(5), b, HBReal(5), 1, &status, a);
        ASSERT_EQ(status, 0);
        // One step turns the figure by 0.01 radians, moving a point at radius 5 by roughly 0.05;
        // the limit of 0.2 leaves room for that but not for a change of branch.
        EXPECT_LT(Distance(previous, x).GetValue(), 0.2) << step;
        // A positive cross product means x is left of the direction from a to b, the side sign +1
        // stands for.
        EXPECT_GT(Cross(b - a, x - a).GetValue(), 0.0) << step;
        previous = x;
    }
    // The line case: moving the line slightly keeps sign +1 on the same side.
    s_point prevOnLine = IntersectCircleWithLine(a, HBReal(5), kLineY3, 1, &status);
    for (int step = 1; step <= 100; ++step) {
        const double tilt = 0.005 * step;
        // The normal has unit length, so the line's distance from a is 3 + 0.01 * step, at most 4,
        // and it keeps cutting the circle of radius 5.
        const s_line line(std::sin(tilt), std::cos(tilt), -3 - 0.01 * step);
        const s_point x = IntersectCircleWithLine(a, HBReal(5), line, 1, &status);
        ASSERT_EQ(status, 0);
        EXPECT_LT(Distance(prevOnLine, x).GetValue(), 0.2) << step;
        prevOnLine = x;
    }
}

TEST(CircleIntersections, SeededPointsLieOnBothCurves) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_real_distribution<double> radius(0.1, 60.0);
    // Spans a full turn, for the angle of the line's normal.
    std::uniform_real_distribution<double> unit(0.0, 2 * std::numbers::pi);
    int met = 0;
    for (int i = 0; i < 4000; ++i) {
        SCOPED_TRACE(i);
        const s_point a(coordinate(random), coordinate(random));
        const s_point b(coordinate(random), coordinate(random));
        const double rA = radius(random), rB = radius(random);
        // Makes the tolerances relative to the larger radius, but never tighter than for radius 1.
        const double scale = std::max({std::fabs(rA), std::fabs(rB), 1.0});
        const int sign = i % 2 == 0 ? 1 : -1;
        int status = 99;
        const s_point x = IntersectCircles(a, HBReal(rA), b, HBReal(rB), sign, &status, a);
        const double d = Distance(a, b).GetValue();
        // Circles within 1e-9 of touching satisfy neither this nor the condition for missing, so
        // rounding there cannot fail the test.
        const bool meet = d < rA + rB - 1e-9 && d > std::fabs(rA - rB) + 1e-9;
        if (meet) {
            ++met;
            EXPECT_EQ(status, 0);
            EXPECT_NEAR(Distance(a, x).GetValue(), rA, 1e-9 * scale);
            EXPECT_NEAR(Distance(b, x).GetValue(), rB, 1e-9 * scale);
            EXPECT_EQ(Cross(b - a, x - a).GetValue() > 0 ? 1 : -1, sign);
        } else if (d > rA + rB + 1e-9 || d < std::fabs(rA - rB) - 1e-9) {
            EXPECT_EQ(status, -1);
        }

        // Circle and line, with a line of any normal length.
        const double angle = unit(random);
        // Normal lengths run from about 0.5 to 2.5, so a result that depended on a unit normal
        // would show up.
        const double length = 0.5 + radius(random) / 30;
        const s_line line(length * std::cos(angle), length * std::sin(angle), coordinate(random));
        const s_point y = IntersectCircleWithLine(a, HBReal(rA), line, sign, &status);
        // Divided by the normal's length to get a true distance that can be compared with rA.
        const double gap = std::fabs(SignedDistance(a, line).GetValue()) / length;
        if (gap < rA - 1e-9) {
            EXPECT_EQ(status, 0);
            EXPECT_NEAR(Distance(a, y).GetValue(), rA, 1e-9 * scale);
            EXPECT_NEAR(SignedDistance(y, line).GetValue() / length, 0.0, 1e-9 * scale);
        } else if (gap > rA + 1e-9) {
            EXPECT_EQ(status, -1);
        }
    }
    // Guards against an empty success: the checks on both radii and on the side run only for
    // circles that meet, so enough of the 4000 pairs must do so.
    EXPECT_GT(met, 1000);
}

}  // namespace test_circle_intersections
}  // namespace qb
