/*
 * Checks a plane line type and the distance and contact functions around it against small
 * hand-computed inputs. A line is held as a normal n and a constant c, and the dot product n * p
 * plus c is zero for a point p on it; the direction of n decides which side counts as positive.
 * The segment functions take bare end points instead of a line. A tolerance of 0 demands the exact
 * value, so a small one appears where rounding can enter.
 */
#include <gtest/gtest.h>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_s_line {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;
using geometry_test::MinusInfinity;
using geometry_test::PlusInfinity;

TEST(SLine, DefaultIsTheYAxis) {
    const s_line line;
    EXPECT_TRUE(IsVectorNear(line.Normal(), 1, 0, 0));
    EXPECT_TRUE(IsFiniteNear(line.c, 0, 0));
    EXPECT_TRUE(IsFiniteNear(SignedDistance(s_point(3, 5), line), 3, 0));
    EXPECT_TRUE(IsFiniteNear(SignedDistance(s_point(-2, 5), line), -2, 0));
}

TEST(SLine, ConstructionFromNormalAndPointPassesThroughThePoint) {
    const s_line line(s_vector(0, 2), s_point(1, 1));
    // The constant is minus the dot product of normal and point: -(0*1 + 2*1) = -2. The normal
    // keeps its length of 2, so c carries that scale as well.
    EXPECT_TRUE(IsFiniteNear(line.c, -2, 0));
    EXPECT_TRUE(IsFiniteNear(SignedDistance(s_point(1, 1), line), 0, 0));
    EXPECT_TRUE(IsFiniteNear(line.NormalY(), 2, 0));

    const s_line slanted(s_vector(3, -4), s_point(-2, 7));
    EXPECT_TRUE(IsFiniteNear(SignedDistance(s_point(-2, 7), slanted), 0, 0));
    // (4, 3) is perpendicular to the normal, 3*4 - 4*3 = 0, so the shifted point must stay on the
    // line.
    EXPECT_TRUE(IsFiniteNear(SignedDistance(s_point(-2, 7) + s_vector(4, 3), slanted), 0, 0));
}

TEST(SLine, NormalizeGivesUnitNormalAndSignedDistances) {
    s_line line(s_vector(0, 2), s_point(1, 1));
    line.Normalize();
    EXPECT_TRUE(IsVectorNear(line.n, 0, 1, 0));
    EXPECT_TRUE(IsFiniteNear(line.c, -1, 0));

    // The normal has length 5, and c must shrink with it, 10 / 5 = 2; scaling n alone would move
    // the line.
    s_line slanted(3, 4, 10);
    slanted.Normalize();
    EXPECT_TRUE(IsVectorNear(slanted.n, 0.6, 0.8, 1e-15));
    EXPECT_TRUE(IsFiniteNear(slanted.c, 2, 1e-15));
    // (0, 0) lies 2 from the line on the side the normal points to.
    EXPECT_TRUE(IsFiniteNear(SignedDistance(s_point(0, 0), slanted), 2, 1e-15));
}

// Dividing by such a short normal would blow up the constant, 4 / 1e-9 = 4e9, or divide by zero.
// Both n and c stay as they were, so a caller cannot count on a unit normal after Normalize.
TEST(SLine, NormalizeLeavesAVanishingNormalAlone) {
    for (double a : {1e-9, 0.0, -5e-7}) {
        SCOPED_TRACE(a);
        s_line line(a, 0, 4);
        line.Normalize();
        EXPECT_TRUE(IsVectorNear(line.n, a, 0, 0));
        EXPECT_TRUE(IsFiniteNear(line.c, 4, 0));
    }
}

TEST(SLine, ReversedNegatesNormalAndConstant) {
    const s_line r = s_line(1, 2, 3).Reversed();
    EXPECT_TRUE(IsVectorNear(r.n, -1, -2, 0));
    EXPECT_TRUE(IsFiniteNear(r.c, -3, 0));
    // The same points, opposite sides.
    const s_point p(5, -1);
    EXPECT_TRUE(IsFiniteNear(SignedDistance(p, r), -SignedDistance(p, s_line(1, 2, 3)).GetValue()));
}

TEST(SLine, BasePointIsTheFootFromTheOrigin) {
    // For a unit normal the foot is -c times n: (0, 1) with c = -3 gives (0, 3), and (0.6, 0.8)
    // with c = -5 gives (3, 4).
    EXPECT_TRUE(IsVectorNear(s_line(0, 1, -3).BasePoint(), 0, 3, 0));
    EXPECT_TRUE(IsVectorNear(s_line(s_vector(0.6, 0.8), HBReal(-5)).BasePoint(), 3, 4, 1e-15));
    EXPECT_TRUE(IsVectorNear(s_line().BasePoint(), 0, 0, 0));
}

struct PointSegmentCase {
    double qx, qy, ax, ay, bx, by;
    double expected;
};

TEST(DistancePointToSegment, ClampsToTheNearestPointOfTheSegment) {
    // Past an end, that end is the nearest point: (-4, 3) is measured to (-1, 0), sqrt(9 + 9) =
    // 4.2426. For (0, 4) the foot on the diagonal is (2, 2), giving sqrt(8) = 2.8284.
    const PointSegmentCase cases[] = {
        {0, 1, -1, 0, 1, 0, 1},        // above the interior
        {3, 0, -1, 0, 1, 0, 2},        // beyond the second end
        {-4, 3, -1, 0, 1, 0, 4.242640687119285},  // beyond the first end, diagonally
        {0, 1e-7, -1, 0, 1, 0, 0},     // within 1e-6: exactly 0
        {1, 0, -1, 0, 1, 0, 0},        // on an end
        {2, 2, 0, 0, 4, 4, 0},         // on a slanted segment
        {0, 4, 0, 0, 4, 4, 2.8284271247461903},
        {4, 5, 1, 1, 1, 1, 5},         // the segment is a point
        {4, 5, 1, 1, 1 + 1e-11, 1, 5}, // shorter than 1e-10: a point as well
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "q (" << c.qx << ", " << c.qy << ")");
        const s_point q(c.qx, c.qy), a(c.ax, c.ay), b(c.bx, c.by);
        // 1e-12 is far below 1e-7, so the point at that height passes only if its distance is
        // snapped to 0.
        EXPECT_TRUE(IsFiniteNear(DistancePointToSegment(q, a, b), c.expected, 1e-12));
    }
}

TEST(DistancePointToSegment, ShortSegmentsBetweenTheTolerancesStayFinite) {
    // A segment of length 1e-7: its squared length 1e-14 lies below the extended-real
    // reciprocal's 1e-12, which must not make the projection parameter infinite.
    const s_point a(0, 0), b(1e-7, 0);
    // Only q and expected are read from this table; the zeros fill the segment fields, and the
    // loop passes a and b from above.
    const PointSegmentCase cases[] = {
        {2, 0, 0, 0, 0, 0, 2 - 1e-7},
        {-1, 0, 0, 0, 0, 0, 1},
        {5e-8, 1, 0, 0, 0, 0, 1},
        {5e-8, -3, 0, 0, 0, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "q (" << c.qx << ", " << c.qy << ")");
        EXPECT_TRUE(IsFiniteNear(DistancePointToSegment(s_point(c.qx, c.qy), a, b), c.expected,
                                 1e-12));
    }
}

TEST(DistancePointToSegment, InfiniteCoordinatesGiveNoFiniteDistance) {
    const HBReal d =
        DistancePointToSegment(s_point(PlusInfinity(), 0), s_point(0, 0), s_point(1, 0));
    EXPECT_FALSE(d.IsFinite());
}

// The first segment joins points 0 and 1, the second points 2 and 3. The expected result is 0 for
// no contact, 2 when an end of the second segment lies on the first, and 1 for other contact.
// Swapping the segments can therefore change the result.
struct SegmentPairCase {
    const char* name;
    double x0, y0, x1, y1, x2, y2, x3, y3;
    int expected;
};

TEST(SegmentsIntersect, TellsEndContactFromOtherContact) {
    // In the last two rows, an end at -5e-7 has crossed the first segment, so a common point
    // exists within 1e-6 of that end and gives 2. At +5e-7 the segment stops short and there is no
    // common point.
    const SegmentPairCase cases[] = {
        {"crossing diagonals", 0, 0, 2, 2, 0, 2, 2, 0, 1},
        {"second starts on first", 0, 0, 2, 0, 1, 0, 1, 5, 2},
        {"second ends on first", 0, 0, 2, 0, 1, 5, 1, 0, 2},
        {"first starts on second", 1, 0, 1, 5, 0, 0, 2, 0, 1},
        {"shared end point", 0, 0, 1, 1, 1, 1, 2, 0, 2},
        {"lines cross beyond the ends", 0, 0, 1, 0, 2, -1, 2, 1, 0},
        {"crossing beyond the second", 0, 0, 4, 0, 2, 1, 2, 3, 0},
        {"parallel apart", 0, 0, 1, 0, 0, 1, 1, 1, 0},
        {"collinear overlapping", 0, 0, 2, 0, 1, 0, 3, 0, 2},
        {"collinear touching", 0, 0, 1, 0, 1, 0, 2, 0, 2},
        {"collinear apart", 0, 0, 1, 0, 2, 0, 3, 0, 0},
        {"second covers first", 1, 0, 2, 0, 0, 0, 3, 0, 1},
        {"first covers second", 0, 0, 3, 0, 1, 0, 2, 0, 2},
        {"first is a point on second", 1, 0, 1, 0, 0, 0, 2, 0, 1},
        {"second is a point on first", 0, 0, 2, 0, 1, 0, 1, 0, 2},
        {"both the same point", 1, 1, 1, 1, 1, 1, 1, 1, 2},
        {"point off the segment", 1, 1, 1, 1, 0, 0, 2, 0, 0},
        {"near miss above 1e-6", 0, 0, 2, 0, 1, 2e-6, 1, 5, 0},
        {"end just across, within 1e-6", 0, 0, 2, 0, 1, -5e-7, 1, 5, 2},
        // The tolerance applies to the common point, not to a gap before it.
        {"end just short, within 1e-6", 0, 0, 2, 0, 1, 5e-7, 1, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const s_point p0(c.x0, c.y0), p1(c.x1, c.y1), p2(c.x2, c.y2), p3(c.x3, c.y3);
        EXPECT_EQ(SegmentsIntersect(p0, p1, p2, p3), c.expected);
    }
}

TEST(SegmentsIntersect, NonFiniteEndPointsGiveNoContact) {
    const s_point cross0(1, -1), cross1(1, 1);
    // The parameters of the common point are not definite; plus infinity must not pass the
    // range test as the value 1.0.
    EXPECT_EQ(SegmentsIntersect(s_point(0, 0), s_point(PlusInfinity(), 0), cross0, cross1), 0);
    EXPECT_EQ(SegmentsIntersect(s_point(0, 0), s_point(5, Indeterminate()), cross0, cross1), 0);
    EXPECT_EQ(SegmentsIntersect(cross0, cross1, s_point(MinusInfinity(), 0), s_point(0, 0)), 0);
}

TEST(LineCircleGap, SignsCutTouchAndMiss) {
    const s_line xAxis(0, 1, 0);
    // The gap is the centre's distance from the line, whichever side it is on, minus the radius:
    // (0, -2) with radius 1 gives 2 - 1 = 1, and (0, 0.5) gives 0.5 - 1 = -0.5, a cut.
    const struct {
        double cx, cy, r;
        double expected;
    } cases[] = {
        {0, 2, 1, 1}, {0, -2, 1, 1}, {3, 1, 1, 0}, {0, 0.5, 1, -0.5}, {7, 0, 2, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "centre (" << c.cx << ", " << c.cy << ")");
        EXPECT_TRUE(IsFiniteNear(LineCircleGap(xAxis, s_point(c.cx, c.cy), HBReal(c.r)),
                                 c.expected, 0));
    }
}

}  // namespace test_s_line
}  // namespace qb
