#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_line_constructions {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

constexpr double kPi = std::numbers::pi;

::testing::AssertionResult IsLineNear(const s_line& line, double nx, double ny, double c,
                                      double tolerance = 1e-12) {
    const auto n = IsVectorNear(line.n, nx, ny, tolerance);
    if (!n) return ::testing::AssertionFailure() << "normal " << n.message();
    const auto k = IsFiniteNear(line.c, c, tolerance);
    if (!k) return ::testing::AssertionFailure() << "constant " << k.message();
    return ::testing::AssertionSuccess();
}

double Value(const s_line& line, const s_point& p) { return SignedDistance(p, line).GetValue(); }

s_line UnitLine(double nx, double ny, double c) {
    s_line line(nx, ny, c);
    line.Normalize();
    return line;
}

// --- Feet and mirror images -----------------------------------------------------------------

TEST(ProjectAndReflect, FootAndMirrorImageOnASlantedLine) {
    // x + y = 2 with unit normal.
    const s_line line = UnitLine(1, 1, -2);
    EXPECT_TRUE(IsVectorNear(ProjectPointOnLine(s_point(0, 0), line), 1, 1, 1e-15));
    EXPECT_TRUE(IsVectorNear(ReflectPointInLine(s_point(0, 0), line), 2, 2, 1e-15));
    // A point on the line is its own foot and its own image.
    EXPECT_TRUE(IsVectorNear(ReflectPointInLine(s_point(3, -1), line), 3, -1, 1e-15));
}

TEST(ProjectAndReflect, UsesTheNormalAsStored) {
    // x = 1 written with normal (2, 0): n (n.p + c) overshoots by the factor |n|^2.
    const s_line line(2, 0, -2);
    EXPECT_TRUE(IsVectorNear(ProjectPointOnLine(s_point(0, 0), line), 4, 0, 0));
}

// --- Intersections --------------------------------------------------------------------------

TEST(IntersectLines, CrossingAxesMeetAtTheOrigin) {
    int status = -1;
    const s_point x = IntersectLines(s_line(0, 1, 0), s_line(1, 0, 0), status, s_point(5, 5));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVectorNear(x, 0, 0, 0));

    const s_point y = IntersectLines(UnitLine(1, 1, -2), UnitLine(1, -1, 0), status, s_point());
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVectorNear(y, 1, 1, 1e-15));
}

struct ParallelCase {
    const char* name;
    s_line first;
    s_line second;
    int status;
};

TEST(IntersectLines, ParallelLinesGiveTheFootOfTheFallbackPoint) {
    const s_point fallback(3, 7);
    const ParallelCase cases[] = {
        {"same normal, constants 0 and 1", s_line(0, 1, 0), s_line(0, 1, 1), 1},
        {"same normal, same constant", s_line(0, 1, 0), s_line(0, 1, 0), 0},
        // The same line with its orientation reversed coincides with it.
        {"reversed normal and constant", s_line(0, 1, -2), s_line(0, -1, 2), 0},
        // y = 2 and y = -2: opposite normals with equal constants are distinct lines.
        {"reversed normal, same constant", s_line(0, 1, -2), s_line(0, -1, -2), 1},
        {"reversed normal, constant zero", s_line(0, 1, 0), s_line(0, -1, 0), 0},
        // A cross product of 5e-7 already counts as parallel.
        {"nearly parallel, same constant", s_line(0, 1, 0), s_line(5e-7, 1, 0), 0},
        {"nearly parallel, other constant", s_line(0, 1, 0), s_line(-5e-7, 1, 1), 1},
    };
    for (const ParallelCase& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        const s_point x = IntersectLines(c.first, c.second, status, fallback);
        EXPECT_EQ(status, c.status);
        const s_point foot = ProjectPointOnLine(fallback, c.first);
        EXPECT_TRUE(IsVectorNear(x, foot.x.GetValue(), foot.y.GetValue(), 0));
    }
}

TEST(IntersectLines, JustAboveTheParallelToleranceIntersects) {
    int status = -1;
    const s_point x = IntersectLines(s_line(0, 1, 0), s_line(2e-6, 1, -1e-6), status, s_point());
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVectorNear(x, 0.5, 0, 1e-9));
}

TEST(IntersectLines, UndefinedInputGivesAnUndefinedPoint) {
    int status = -1;
    const s_point x =
        IntersectLines(s_line(0, 1, Indeterminate()), s_line(1, 0, 0), status, s_point());
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(x.y.IsIndeterminate());
}

// --- Parallels and lines at angles ----------------------------------------------------------

TEST(LinesAtAnglesAndDistances, OffsetMovesTheZeroSet) {
    // The points of y = 1 offset by 2 are those with value 2 on it: y = 3.
    const s_line moved = OffsetLine(s_line(0, 1, -1), 2);
    EXPECT_TRUE(IsLineNear(moved, 0, 1, -3, 0));
    EXPECT_DOUBLE_EQ(Value(moved, s_point(7, 3)), 0);
}

TEST(LinesAtAnglesAndDistances, AngleTurnsTheNormalCounterClockwise) {
    const s_point p(2, 3);
    const s_line turned = LineAtAngleThroughPoint(s_line(1, 0, 5), kPi / 2, p);
    EXPECT_TRUE(IsVectorNear(turned.n, 0, 1, 1e-15));
    EXPECT_NEAR(Value(turned, p), 0, 1e-15);

    // Angle 0 and distance 0: the parallel through p.
    const s_line parallel = LineAtAngleAndDistance(UnitLine(3, 4, 1), 0, p, 0);
    EXPECT_TRUE(IsVectorNear(parallel.n, 0.6, 0.8, 1e-15));
    EXPECT_NEAR(Value(parallel, p), 0, 1e-15);

    const s_line atDistance = LineAtAngleAndDistance(UnitLine(3, 4, 1), kPi / 6, p, -1.5);
    EXPECT_NEAR(Value(atDistance, p), -1.5, 1e-15);
    EXPECT_NEAR(Dot(atDistance.n, UnitLine(3, 4, 1).n).GetValue(), std::cos(kPi / 6), 1e-15);
}

TEST(LinesAtAnglesAndDistances, DirectionAndDistance) {
    const s_point p(1, 1);
    const s_line line = LineAtDirectionAndDistance(s_vector(2, 0), p, 0.5);
    // Normal: (2, 0) turned counter-clockwise, unit; p lies 0.5 on its positive side.
    EXPECT_TRUE(IsLineNear(line, 0, 1, -0.5));
    EXPECT_NEAR(Value(line, p), 0.5, 1e-15);

    const s_line fromZero = LineAtDirectionAndDistance(s_vector(0, 0), p, 0);
    EXPECT_TRUE(IsLineNear(fromZero, 1, 0, -1));
}

TEST(LinesAtAnglesAndDistances, DistanceFromAPointKeepsTheStoredNormal) {
    const s_line line = LineAtDistanceFromObject(s_point(1, 2), 3, s_line(0, 2, 7));
    EXPECT_TRUE(IsLineNear(line, 0, 2, -1, 0));  // constant d - n.p = 3 - 4
    EXPECT_NEAR(Value(line, s_point(1, 2)), 3, 0);
}

// --- Common tangents ------------------------------------------------------------------------

TEST(LinesAtDistancesFromTwoObjects, OuterAndInnerTangents) {
    const s_point a(0, 0), b(4, 0);
    const s_line fallback;
    int status = -1;
    EXPECT_TRUE(
        IsLineNear(LinesAtDistancesFromTwoObjects(a, 1, b, 1, 1, status, fallback), 0, 1, 1));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(
        IsLineNear(LinesAtDistancesFromTwoObjects(a, 1, b, 1, -1, status, fallback), 0, -1, 1));
    EXPECT_EQ(status, 0);

    // Inner tangents of the circles of radius 1 about a and b: value 1 at a, -1 at b.
    for (int choice : {1, -1}) {
        const s_line inner = LinesAtDistancesFromTwoObjects(a, 1, b, -1, choice, status, fallback);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(Value(inner, a), 1, 1e-15);
        EXPECT_NEAR(Value(inner, b), -1, 1e-15);
        EXPECT_NEAR(inner.n.Length().GetValue(), 1, 1e-15);
        EXPECT_EQ(HBReal::Sign(Cross(b - a, inner.n)), choice);
    }
}

TEST(LinesAtDistancesFromTwoObjects, NoTangentAndCoincidentCentres) {
    const s_point a(0, 0), b(4, 0);
    const s_line fallback(0, 1, 9);
    int status = -1;
    // Overlapping circles have no inner tangent.
    EXPECT_TRUE(
        IsLineNear(LinesAtDistancesFromTwoObjects(a, 3, b, -3, 1, status, fallback), 1, 0, 0, 0));
    EXPECT_EQ(status, 1);

    // One centre: equal distances give the parallel of the fallback line, others nothing.
    const s_line parallel = LinesAtDistancesFromTwoObjects(a, 2, a, 2, 1, status, fallback);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsLineNear(parallel, 0, 1, 2, 0));
    EXPECT_TRUE(
        IsLineNear(LinesAtDistancesFromTwoObjects(a, 2, a, 1, 1, status, fallback), 1, 0, 0, 0));
    EXPECT_EQ(status, 1);
}

TEST(LinesAtDistancesFromTwoObjects, ZeroDistancesGiveTheOrientedLineThroughBothPoints) {
    const s_point a(1, 1), b(1, 5);
    int status = -1;
    EXPECT_TRUE(
        IsLineNear(LinesAtDistancesFromTwoObjects(a, 0, b, 0, 1, status, s_line()), -1, 0, 1));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(
        IsLineNear(LinesAtDistancesFromTwoObjects(a, 0, b, 0, -1, status, s_line()), 1, 0, -1));
}

TEST(LinesAtDistancesFromTwoObjects, TangentsFromAPointPassExactlyThroughIt) {
    // dB = 0: the tangents from b to the circle of radius 2 about a.
    const s_point a(0.1, 0.7), b(3.3, -2.9);
    int status = -1;
    for (int choice : {1, -1}) {
        const s_line t = LinesAtDistancesFromTwoObjects(a, 2, b, 0, choice, status, s_line());
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(Value(t, b), 0, 1e-15);
        EXPECT_NEAR(Value(t, a), 2, 1e-14);
    }
}

TEST(LinesAtDistancesFromTwoObjects, EveryPositiveChoiceIsTheFirstSolution) {
    // Both orientation rules read the same branch value, so choice 2 is not half of each.
    const s_point a(0, 0), b(4, 0);
    int status = -1;
    for (double d : {0.0, 1.0}) {
        SCOPED_TRACE(d);
        const s_line one = LinesAtDistancesFromTwoObjects(a, d, b, d, 1, status, s_line());
        const s_line two = LinesAtDistancesFromTwoObjects(a, d, b, d, 2, status, s_line());
        const s_line zero = LinesAtDistancesFromTwoObjects(a, d, b, d, 0, status, s_line());
        const s_line minus = LinesAtDistancesFromTwoObjects(a, d, b, d, -1, status, s_line());
        EXPECT_TRUE(IsLineNear(two, one.n.x.GetValue(), one.n.y.GetValue(), one.c.GetValue(), 0));
        EXPECT_TRUE(
            IsLineNear(zero, minus.n.x.GetValue(), minus.n.y.GetValue(), minus.c.GetValue(), 0));
    }
}

TEST(LinesAtDistancesFromTwoObjects, TouchingCirclesFarFromTheOriginKeepTheirTangent) {
    // Circles of radii 1999.9 and 1000 about centres 999.9 apart touch internally on x = 7000.
    // The squared distance and the squared radius difference round apart by about 1e-9, far
    // above an absolute 1e-12; the tangent must not be lost.
    const s_point a(5000.1, 3000.3), b(6000.0, 3000.3);
    int status = -1;
    const s_line tangent = LinesAtDistancesFromTwoObjects(a, 1999.9, b, 1000, 1, status, s_line());
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(Value(tangent, a), 1999.9, 1e-6);
    EXPECT_NEAR(Value(tangent, b), 1000, 1e-6);
    EXPECT_NEAR(std::fabs(tangent.n.x.GetValue()), 1, 1e-9);
}

// --- Bisectors ------------------------------------------------------------------------------

TEST(Bisectors, PerpendicularBisector) {
    EXPECT_TRUE(
        IsLineNear(PerpendicularBisector(s_point(0, 0), s_point(2, 0), s_line()), 1, 0, -1, 0));
    const s_line fromFallback =
        PerpendicularBisector(s_point(3, 4), s_point(3, 4), s_line(0, 2, 0));
    EXPECT_TRUE(IsLineNear(fromFallback, 0, 2, -8, 0));
}

TEST(Bisectors, BisectorDirection) {
    EXPECT_TRUE(IsVectorNear(BisectorDirection(s_vector(1, 0), s_vector(-1, 0)), 1, 0, 0));
    EXPECT_TRUE(IsVectorNear(BisectorDirection(s_vector(1, 0), s_vector(0, 1)), std::sqrt(0.5),
                             std::sqrt(0.5), 1e-15));
    // Opposite vectors give the first one unchanged, whatever its length.
    EXPECT_TRUE(IsVectorNear(BisectorDirection(s_vector(3, 0), s_vector(-3, 0)), 3, 0, 0));
}

TEST(Bisectors, AngleBisectorsOfCrossingLines) {
    // y = 0 and x = 0 through (1, 2) (shifted).
    const s_line horizontal(0, 1, -2);
    const s_line vertical(1, 0, -1);
    const s_line first = AngleBisector(horizontal, 1, vertical, 1);
    // Along u1 + u2 = (1, 1) through (1, 2).
    EXPECT_TRUE(IsLineNear(first, -std::sqrt(0.5), std::sqrt(0.5), -std::sqrt(0.5), 1e-15));
    const s_line second = AngleBisector(horizontal, 1, vertical, -1);
    EXPECT_NEAR(Dot(first.n, second.n).GetValue(), 0, 1e-15);
    EXPECT_NEAR(Value(second, s_point(1, 2)), 0, 1e-15);
    // Flipping both normals gives the same line, reversed.
    const s_line reversed = AngleBisector(horizontal, -1, vertical, -1);
    EXPECT_TRUE(IsLineNear(reversed, -first.n.x.GetValue(), -first.n.y.GetValue(),
                           -first.c.GetValue(), 1e-15));
}

TEST(Bisectors, ParallelLinesGiveTheMidline) {
    // y = 1 and y = 5, with both orientations of the second line and every choice.
    const s_line low(0, 1, -1);
    for (const s_line& high : {s_line(0, 1, -5), s_line(0, -1, 5)}) {
        for (int o1 : {1, -1}) {
            for (int o2 : {1, -1}) {
                SCOPED_TRACE(testing::Message() << o1 << " " << o2);
                const s_line mid = AngleBisector(low, o1, high, o2);
                EXPECT_TRUE(IsLineNear(mid, 0, o1, -3 * o1, 1e-15));
            }
        }
    }
    // Coincident lines: the line itself.
    EXPECT_TRUE(IsLineNear(AngleBisector(low, 1, low.Reversed(), 1), 0, 1, -1, 1e-15));
}

// --- Side of a line -------------------------------------------------------------------------

TEST(SideOfLine, LeftOnAndRight) {
    const s_point a(0, 0), b(2, 0);
    EXPECT_EQ(SideOfLine(a, b, s_point(1, 1)), 1);
    EXPECT_EQ(SideOfLine(a, b, s_point(5, 0)), 1);
    EXPECT_EQ(SideOfLine(a, b, s_point(1, -1)), -1);
    // Coincident points: the vertical line through a decides.
    EXPECT_EQ(SideOfLine(a, a, s_point(-1, 4)), -1);
    EXPECT_EQ(SideOfLine(a, a, s_point(1, -4)), 1);
}

// --- Branches followed while the figure moves -----------------------------------------------

TEST(BranchContinuity, CommonTangentsFollowTheirChoice) {
    const s_point a0(0.3, -0.2), b0(4.1, 1.7);
    int status = -1;
    for (int choice : {1, -1}) {
        for (double dA : {1.0, -1.0}) {
            SCOPED_TRACE(testing::Message() << choice << " " << dA);
            s_line previous =
                LinesAtDistancesFromTwoObjects(a0, dA, b0, 0.7, choice, status, s_line());
            ASSERT_EQ(status, 0);
            for (int step = 1; step <= 200; ++step) {
                // b turns a little around a per step.
                const double angle = 0.01 * step;
                const s_vector d = b0 - a0;
                const s_point b(a0.x.GetValue() + std::cos(angle) * d.x.GetValue() -
                                    std::sin(angle) * d.y.GetValue(),
                                a0.y.GetValue() + std::sin(angle) * d.x.GetValue() +
                                    std::cos(angle) * d.y.GetValue());
                const s_line next =
                    LinesAtDistancesFromTwoObjects(a0, dA, b, 0.7, choice, status, s_line());
                ASSERT_EQ(status, 0);
                EXPECT_GT(Dot(previous.n, next.n).GetValue(), 0.999);
                EXPECT_NEAR(next.c.GetValue(), previous.c.GetValue(), 0.1);
                EXPECT_EQ(HBReal::Sign(Cross(b - a0, next.n)), choice);
                previous = next;
            }
        }
    }
}

TEST(BranchContinuity, AngleBisectorsFollowTheirChoice) {
    const s_line fixed = UnitLine(0.2, 1, -0.5);
    for (int o2 : {1, -1}) {
        SCOPED_TRACE(o2);
        s_line previous = AngleBisector(fixed, 1, UnitLine(1, 0.1, 0.3), o2);
        for (int step = 1; step <= 100; ++step) {
            const double angle = 0.005 * step;
            const s_line turning = UnitLine(std::cos(angle), 0.1 + std::sin(angle), 0.3);
            const s_line next = AngleBisector(fixed, 1, turning, o2);
            EXPECT_GT(Dot(previous.n, next.n).GetValue(), 0.999);
            // Equal angles with both lines on every step.
            EXPECT_NEAR(std::fabs(Dot(next.n, fixed.n).GetValue()),
                        std::fabs(Dot(next.n, turning.n).GetValue()), 1e-12);
            previous = next;
        }
    }
}

// --- Defining conditions on random figures --------------------------------------------------

class RandomFigures : public ::testing::Test {
  protected:
    std::mt19937_64 rng{20240611};
    std::uniform_real_distribution<double> coordinate{-50.0, 50.0};
    std::uniform_real_distribution<double> distance{-20.0, 20.0};

    s_point Point() { return s_point(coordinate(rng), coordinate(rng)); }
    s_line Line() {
        s_point p = Point();
        s_point q = Point();
        return LineThroughPoints(p, q, s_line());
    }
};

double Scale(const s_point& p) {
    return std::max({1.0, std::fabs(p.x.GetValue()), std::fabs(p.y.GetValue())});
}

TEST_F(RandomFigures, ConstructionsMeetTheirDefiningConditions) {
    constexpr double kRelative = 1e-9;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        const s_point p = Point();
        const s_line l1 = Line();
        const s_line l2 = Line();

        // Foot: on the line, and p - foot along the normal.
        const s_point foot = ProjectPointOnLine(p, l1);
        const double scale = std::max(Scale(p), Scale(foot));
        EXPECT_NEAR(Value(l1, foot), 0, kRelative * scale);
        EXPECT_NEAR(Cross(p - foot, l1.n).GetValue(), 0, kRelative * scale);

        // Mirror image: same distance on the other side, midpoint on the mirror.
        const s_point image = ReflectPointInLine(p, l1);
        EXPECT_NEAR(Value(l1, image), -Value(l1, p), kRelative * scale);
        EXPECT_NEAR(Value(l1, s_point((p + image) * HBReal(0.5))), 0, kRelative * scale);

        // Intersection on both lines (skip nearly parallel pairs, whose point runs off).
        int status = -1;
        const s_point x = IntersectLines(l1, l2, status, p);
        if (std::fabs(Cross(l1.n, l2.n).GetValue()) > 1e-3) {
            EXPECT_EQ(status, 0);
            const double xs = Scale(x) / std::fabs(Cross(l1.n, l2.n).GetValue());
            EXPECT_NEAR(Value(l1, x), 0, kRelative * xs);
            EXPECT_NEAR(Value(l2, x), 0, kRelative * xs);

            // Bisectors: through the intersection, equal angles with both lines, and the two
            // choices perpendicular.
            const s_line b1 = AngleBisector(l1, 1, l2, 1);
            const s_line b2 = AngleBisector(l1, 1, l2, -1);
            EXPECT_NEAR(Value(b1, x), 0, kRelative * xs);
            EXPECT_NEAR(std::fabs(Dot(b1.n, l1.n).GetValue()),
                        std::fabs(Dot(b1.n, l2.n).GetValue()), kRelative);
            EXPECT_NEAR(std::fabs(Dot(b2.n, l1.n).GetValue()),
                        std::fabs(Dot(b2.n, l2.n).GetValue()), kRelative);
            EXPECT_NEAR(Dot(b1.n, b2.n).GetValue(), 0, kRelative);
            // A point of a bisector is equally far from both lines.
            const s_point along = s_point(x + s_vector(-b1.n.y, b1.n.x) * HBReal(3.0));
            EXPECT_NEAR(std::fabs(Value(l1, along)), std::fabs(Value(l2, along)),
                        kRelative * (xs + 3));
        }

        // Perpendicular bisector: equal distances from both points.
        const s_point a = Point();
        const s_point b = Point();
        const s_line bisector = PerpendicularBisector(a, b, s_line());
        const double ab = std::max(Scale(a), Scale(b));
        EXPECT_NEAR(Distance(a, ProjectPointOnLine(a, bisector)).GetValue(),
                    Distance(b, ProjectPointOnLine(b, bisector)).GetValue(), kRelative * ab);
        EXPECT_NEAR(ReflectPointInLine(a, bisector).x.GetValue(), b.x.GetValue(), kRelative * ab);
        EXPECT_NEAR(ReflectPointInLine(a, bisector).y.GetValue(), b.y.GetValue(), kRelative * ab);

        // Lines at distances: the values at a and b, when the tangent exists.
        const double dA = distance(rng);
        const double dB = distance(rng);
        for (int choice : {1, -1}) {
            const s_line t = LinesAtDistancesFromTwoObjects(a, dA, b, dB, choice, status, s_line());
            const double gap = Distance(a, b).GetValue() - std::fabs(dA - dB);
            if (gap > 1e-6) {
                EXPECT_EQ(status, 0);
                EXPECT_NEAR(t.n.Length().GetValue(), 1, kRelative);
                EXPECT_NEAR(Value(t, a), dA, kRelative * ab);
                EXPECT_NEAR(Value(t, b), dB, kRelative * ab);
            } else if (gap < -1e-6) {
                EXPECT_EQ(status, 1);
            }
        }

        // Parallel at a distance and line at an angle: the value of p.
        const s_line offset = LineAtDistanceFromObject(p, dA, l1);
        EXPECT_NEAR(Value(offset, p), dA, kRelative * scale);
        EXPECT_NEAR(Cross(offset.n, l1.n).GetValue(), 0, 0);
        const double angle = distance(rng);
        const s_line turned = LineAtAngleAndDistance(l1, angle, p, dB);
        EXPECT_NEAR(Value(turned, p), dB, kRelative * scale);
        EXPECT_NEAR(Dot(turned.n, l1.n).GetValue(), std::cos(angle), kRelative);
    }
}

}  // namespace test_line_constructions
}  // namespace qb
