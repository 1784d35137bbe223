/*
 * Checks how a line n·p + c = 0 is built from two points, with and without a flag that picks its
 * orientation. Distinct points fix the normal by a quarter turn of the direction from the first to
 * the second, and c follows from the line passing through them. When the points coincide, the
 * normal comes from a caller-supplied fallback line instead and the flag has no effect. Mostly the
 * tests compare n and c with hand-computed numbers, and some also measure signed distances, which
 * tie the sign of n to a side of the line.
 */
#include <gtest/gtest.h>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/line_through_points.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_line_through_points {

using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

// Normal (1, 0) and constant 0, the line x = 0. The tests passing it use distinct points, so it
// must not influence their results.
const s_line kXAxisFallback(1, 0, 0);

struct ThroughPointsCase {
    const char* name;
    double x1, y1, x2, y2;
    // Expected unit normal and constant. For (1, 2) to (4, 6) the direction is (3, 4) / 5, turned
    // to (-0.8, 0.6), and c = -(-0.8 * 1 + 0.6 * 2) = -0.4.
    double nx, ny, c;
};

TEST(LineThroughPoints, UnitNormalTurnedCounterClockwiseFromTheDirection) {
    const ThroughPointsCase cases[] = {
        {"x axis", 0, 0, 1, 0, 0, 1, 0},
        {"vertical through (1, 1)", 1, 1, 1, 3, -1, 0, 1},
        {"leftwards", 2, 5, -4, 5, 0, -1, 5},
        {"slanted", 1, 2, 4, 6, -0.8, 0.6, -0.4},
        {"far apart", -1e6, 0, 1e6, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const s_point p1(c.x1, c.y1), p2(c.x2, c.y2);
        const s_line line = LineThroughPoints(p1, p2, kXAxisFallback);
        EXPECT_TRUE(IsVectorNear(line.n, c.nx, c.ny, 1e-15));
        EXPECT_TRUE(IsFiniteNear(line.c, c.c, 1e-15));
        EXPECT_TRUE(IsFiniteNear(SignedDistance(p1, line), 0, 1e-12));
        EXPECT_TRUE(IsFiniteNear(SignedDistance(p2, line), 0, 1e-12));
    }
}

TEST(LineThroughPoints, PointsCloserThanOneMillionthKeepTheirDirection) {
    // Vectors this short have length 0 and would normalize to (1, 0) whatever their direction;
    // the line must still run along the two points.
    const ThroughPointsCase cases[] = {
        {"horizontal, 2e-12 apart", 0, 0, 2e-12, 0, 0, 1, 0},
        {"slanted, 5e-7 apart", 0, 0, 3e-7, 4e-7, -0.8, 0.6, 0},
        {"slanted, 5e-12 apart", 0, 0, -3e-12, -4e-12, 0.8, -0.6, 0},
        {"vertical, 1e-9 apart", 7, 0, 7, 1e-9, -1, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the fallback and a direction wrongly taken as (1, 0) would give the normal (0, 1),
        // which the slanted and vertical rows rule out.
        const s_line line = LineThroughPoints(s_point(c.x1, c.y1), s_point(c.x2, c.y2),
                                              s_line(0, 1, 0));
        EXPECT_TRUE(IsVectorNear(line.n, c.nx, c.ny, 1e-12));
        EXPECT_TRUE(IsFiniteNear(line.c, c.c, 1e-12));
    }
}

TEST(LineThroughPoints, PointsToTheLeftHaveThePositiveSide) {
    const s_line line = LineThroughPoints(s_point(0, 0), s_point(3, 4), kXAxisFallback);
    // With n = (-0.8, 0.6) and c = 0, the point (-4, 3) gives 3.2 + 1.8 = 5.
    EXPECT_TRUE(IsFiniteNear(SignedDistance(s_point(-4, 3), line), 5, 1e-12));
    EXPECT_TRUE(IsFiniteNear(SignedDistance(s_point(4, -3), line), -5, 1e-12));
}

TEST(LineThroughPoints, CoincidentPointsTakeTheFallbackNormalUnchanged) {
    const s_line fallback(s_vector(0, 2), HBReal(7));
    const struct {
        const char* name;
        double x1, y1, x2, y2;
    } cases[] = {
        {"equal", 2, 3, 2, 3},
        {"both differences below 1e-12", 2, 3, 2 + 5e-13, 3 + 5e-13},
        {"one difference zero", 2, 3, 2, 3 - 9e-13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const s_point p1(c.x1, c.y1), p2(c.x2, c.y2);
        // Not normalized, and the fallback's constant plays no part: the line runs through p1.
        const s_line line = LineThroughPoints(p1, p2, fallback);
        // Zero tolerance matters: anchoring at p2 in the second row would shift c from -2 * 3 = -6
        // by about 1e-12.
        EXPECT_TRUE(IsVectorNear(line.n, 0, 2, 0));
        EXPECT_TRUE(IsFiniteNear(line.c, -6, 0));
        // Reversal must not apply here: a flag of 0 or -1 would otherwise negate the fallback
        // normal.
        for (int flag : {1, 0, -1}) {
            const s_line oriented = OrientedLineThroughPoints(p1, p2, flag, fallback);
            EXPECT_TRUE(IsVectorNear(oriented.n, 0, 2, 0));
            EXPECT_TRUE(IsFiniteNear(oriented.c, -6, 0));
        }
    }
}

TEST(LineThroughPoints, DefaultLineAsFallbackGivesTheVerticalThroughThePoint) {
    // The expected normal (1, 0) is the default line's own, so c = -4 puts the line at x = 4.
    const s_line line = LineThroughPoints(s_point(4, 1), s_point(4, 1), s_line());
    EXPECT_TRUE(IsVectorNear(line.n, 1, 0, 0));
    EXPECT_TRUE(IsFiniteNear(line.c, -4, 0));
}

TEST(OrientedLineThroughPoints, FlagChoosesTheOrientation) {
    const s_point p1(1, 1), p2(1, 3);
    // Only the sign of the flag counts, not its size; zero belongs with the negative values below.
    for (int flag : {1, 2, 100}) {
        SCOPED_TRACE(flag);
        const s_line line = OrientedLineThroughPoints(p1, p2, flag, kXAxisFallback);
        EXPECT_TRUE(IsVectorNear(line.n, -1, 0, 0));
        EXPECT_TRUE(IsFiniteNear(line.c, 1, 0));
    }
    for (int flag : {0, -1, -100}) {
        SCOPED_TRACE(flag);
        const s_line line = OrientedLineThroughPoints(p1, p2, flag, kXAxisFallback);
        EXPECT_TRUE(IsVectorNear(line.n, 1, 0, 0));
        EXPECT_TRUE(IsFiniteNear(line.c, -1, 0));
    }
}

TEST(OrientedLineThroughPoints, NegativeFlagIsTheReversedLine) {
    const s_point p1(-2, 0.5), p2(3, 7);
    const s_line forward = LineThroughPoints(p1, p2, kXAxisFallback);
    const s_line backward = OrientedLineThroughPoints(p1, p2, 0, kXAxisFallback);
    // Reversing negates both n and c, so the same points stay on the line while its positive side
    // swaps.
    const s_line reversed = forward.Reversed();
    EXPECT_TRUE(IsVectorNear(backward.n, reversed.n.x.GetValue(), reversed.n.y.GetValue(), 1e-15));
    EXPECT_TRUE(IsFiniteNear(backward.c, reversed.c.GetValue(), 1e-15));
}

}  // namespace test_line_through_points
}  // namespace qb
