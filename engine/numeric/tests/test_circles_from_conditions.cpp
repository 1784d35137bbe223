#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/numeric/circles_from_conditions.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_circles_from_conditions {

using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

::testing::AssertionResult IsCircleNear(const s_circle& c, double x, double y, double r,
                                        double tolerance = 1e-12) {
    const auto rc = IsVectorNear(c.center, x, y, tolerance);
    if (!rc) return ::testing::AssertionFailure() << "centre: " << rc.message();
    const auto rr = IsFiniteNear(c.radius, r, tolerance);
    if (!rr) return ::testing::AssertionFailure() << "radius: " << rr.message();
    return ::testing::AssertionSuccess();
}

const double kRoot2 = std::numbers::sqrt2;
const s_line kXAxis(0, 1, 0);  // y = 0, positive side above
const s_line kYAxis(1, 0, 0);  // x = 0, positive side right

// --- Three lines -------------------------------------------------------------------------------

TEST(CircleFromThreeLines, IncircleOfATriangle) {
    const s_line hypotenuse(-1 / kRoot2, -1 / kRoot2, 4 / kRoot2);  // x + y = 4, normal inwards
    int status = 99;
    const s_circle c = CircleFromThreeLines(kYAxis, HBReal(0), 1, 1, kXAxis, HBReal(0), 1, 1,
                                            hypotenuse, HBReal(0), 1, 1, &status);
    const double r = 4 / (2 + kRoot2);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(c, r, r, r));
}

TEST(CircleFromThreeLines, CentreOnlyConditionAndDistances) {
    // f = 0: the centre at value 2 on y = 0 whatever the radius; then tangent to x = 0 and to
    // x = 10 from inside: centre (5, 2), radius 5. A distance d = 1 from x = 10 shrinks it.
    int status = 99;
    s_circle c = CircleFromThreeLines(kXAxis, HBReal(2), 0, 1, kYAxis, HBReal(0), 1, 1,
                                      s_line(-1, 0, 10), HBReal(0), 1, 1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(c, 5, 2, 5));
    c = CircleFromThreeLines(kXAxis, HBReal(2), 0, 1, kYAxis, HBReal(0), 1, 1, s_line(-1, 0, 10),
                             HBReal(1), 1, 1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(c, 4.5, 2, 4.5));
}

TEST(CircleFromThreeLines, ParallelLinesAreSingular) {
    int status = 99;
    const s_circle c = CircleFromThreeLines(kXAxis, HBReal(0), 1, 1, s_line(0, 1, -3), HBReal(0), 1,
                                            1, s_line(0, -1, 7), HBReal(0), 1, 1, &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsCircleNear(c, 0, 0, 0, 0));
}

TEST(CircleFromThreeLines, NegativeRadiusIsNoCircle) {
    // The incircle asked on the outer sides of all three lines: the equations give radius -r,
    // which is no circle on those sides.
    const s_line hypotenuse(-1 / kRoot2, -1 / kRoot2, 4 / kRoot2);
    int status = 99;
    const s_circle c = CircleFromThreeLines(kYAxis, HBReal(0), 1, -1, kXAxis, HBReal(0), 1, -1,
                                            hypotenuse, HBReal(0), 1, -1, &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(c.radius < HBReal(0.0));
    // Three concurrent lines at distance 0: the point circle is a valid answer.
    const s_circle point =
        CircleFromThreeLines(kYAxis, HBReal(0), 1, 1, kXAxis, HBReal(0), 1, 1,
                             s_line(-1 / kRoot2, 1 / kRoot2, 0), HBReal(0), 1, 1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(point, 0, 0, 0));
}

TEST(CircleFromThreeLines, NormalLengthDoesNotMatter) {
    // The incircle again with the lines written with normals of length 2, 3 and 0.5.
    const s_line hypotenuse(-0.5 / kRoot2, -0.5 / kRoot2, 2 / kRoot2);
    int status = 99;
    const s_circle c = CircleFromThreeLines(s_line(2, 0, 0), HBReal(0), 1, 1, s_line(0, 3, 0),
                                            HBReal(0), 1, 1, hypotenuse, HBReal(0), 1, 1, &status);
    const double r = 4 / (2 + kRoot2);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(c, r, r, r));
}

// --- Cone routines -----------------------------------------------------------------------------

TEST(CircleFromThreeDistanceConditions, BranchPicksTheSideOfTheOrthogonalCircle) {
    // Three circles touched from outside (s = -1) by (3, 10; 12) outside their orthogonal circle
    // and by (-2, -5; 2) inside it.
    const s_point p1(-6, -2), p2(3, -5), p3(-2, -2);
    int status = 99;
    const s_circle outside = CircleFromThreeDistanceConditions(p1, HBReal(3), -1, p2, HBReal(3), -1,
                                                               p3, HBReal(1), -1, 1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(outside, 3, 10, 12, 1e-10));
    const s_circle inside = CircleFromThreeDistanceConditions(p1, HBReal(3), -1, p2, HBReal(3), -1,
                                                              p3, HBReal(1), -1, -1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(inside, -2, -5, 2, 1e-10));
    EXPECT_EQ(SideOfOrthogonalCircle(p1, HBReal(3), p2, HBReal(3), p3, HBReal(1), outside.center),
              1);
    EXPECT_EQ(SideOfOrthogonalCircle(p1, HBReal(3), p2, HBReal(3), p3, HBReal(1), inside.center),
              -1);
}

TEST(CircleFromThreeDistanceConditions, NoCircleGivesTheUnitCircleAndStatusOne) {
    // Three nested concentric-like circles with no circle touching all three from outside.
    int status = 99;
    const s_circle c =
        CircleFromThreeDistanceConditions(s_point(0, 0), HBReal(10), -1, s_point(0.1, 0), HBReal(1),
                                          -1, s_point(0, 0.1), HBReal(1), -1, 1, &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsCircleNear(c, 0, 0, 1, 0));
}

TEST(CircleFromTwoPointsAndLine, TwoSolutionsOnBothSidesOfTheCentres) {
    // Through (0, 1) and (0, 3) and touching y = 0 from above: centres (-+sqrt 3, 2), radius 2.
    int status = 99;
    const s_circle left =
        CircleFromTwoPointsAndLine(s_point(0, 1), HBReal(0), 1, s_point(0, 3), HBReal(0), 1, kXAxis,
                                   HBReal(0), 1, 1, 1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(left, -std::sqrt(3.0), 2, 2, 1e-12));
    const s_circle right =
        CircleFromTwoPointsAndLine(s_point(0, 1), HBReal(0), 1, s_point(0, 3), HBReal(0), 1, kXAxis,
                                   HBReal(0), 1, 1, -1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(right, std::sqrt(3.0), 2, 2, 1e-12));
}

TEST(CircleFromTwoPointsAndLine, SingleSolutionAndMissingSolution) {
    // Points (0, 2) and (2, 2) parallel to y = 0: the second solution runs off to infinity and
    // the single one remains, centre (1, 5/4).
    int status = 99;
    const s_circle c =
        CircleFromTwoPointsAndLine(s_point(0, 2), HBReal(0), 1, s_point(2, 2), HBReal(0), 1, kXAxis,
                                   HBReal(0), 1, 1, 1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(c, 1, 1.25, 1.25, 1e-12));
    // Points on both sides of the line: no circle through them touches it.
    const s_circle none =
        CircleFromTwoPointsAndLine(s_point(0, 2), HBReal(0), 1, s_point(1, -2), HBReal(0), 1,
                                   kXAxis, HBReal(0), 1, 1, 1, &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsCircleNear(none, 0, 0, 1, 0));
}

TEST(CircleFromTwoPointsAndLine, CandidateBelowTheRadiusThresholdIsRejected) {
    // The circle about (0, 1) of radius 1 and the one about (3, 4) of radius 5 both pass through
    // the origin, 1e-13 above the line y = -1e-13: one candidate is a circle of radius about
    // 5e-14 there. It does not count, so both branches give the other candidate.
    const s_line line(0, 1, 1e-13);
    for (int branch : {1, -1}) {
        int status = 99;
        const s_circle c =
            CircleFromTwoPointsAndLine(s_point(0, 1), HBReal(1), 1, s_point(3, 4), HBReal(5), 1,
                                       line, HBReal(0), 1, 1, branch, &status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(IsCircleNear(c, -12.0 / 7, 36.0 / 49, 36.0 / 49, 1e-12));
    }
}

TEST(CircleFromPointAndTwoLines, BranchPicksTowardsOrAwayFromTheCorner) {
    // Through (1, 2), touching x = 0 and y = 0 from inside the first quadrant: radii 1 and 5.
    int status = 99;
    const s_circle near = CircleFromPointAndTwoLines(s_point(1, 2), HBReal(0), 1, kXAxis, HBReal(0),
                                                     1, 1, kYAxis, HBReal(0), 1, 1, 1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(near, 1, 1, 1, 1e-12));
    const s_circle far = CircleFromPointAndTwoLines(s_point(1, 2), HBReal(0), 1, kXAxis, HBReal(0),
                                                    1, 1, kYAxis, HBReal(0), 1, 1, -1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(far, 5, 5, 5, 1e-12));
}

TEST(CircleFromPointAndTwoLines, RadiusZeroAcceptedNegativeRejected) {
    // The point on both lines (the corner) and f = 0 on neither: the only circle through the
    // corner touching both lines is the corner itself.
    int status = 99;
    const s_circle zero = CircleFromPointAndTwoLines(s_point(0, 0), HBReal(0), 1, kXAxis, HBReal(0),
                                                     1, 1, kYAxis, HBReal(0), 1, 1, 1, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircleNear(zero, 0, 0, 0, 1e-9));

    // Centre fixed on both lines by f = 0 at (3, 2); the circle condition |X - P| = R + 1 with
    // P = (3, 2) needs R = -1: a single negative solution, no circle.
    const s_circle negative = CircleFromPointAndTwoLines(
        s_point(3, 2), HBReal(1), 1, kXAxis, HBReal(2), 0, 1, kYAxis, HBReal(3), 0, 1, 1, &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsCircleNear(negative, 0, 0, 1, 0));
}

TEST(CircleAtPointTangentToOneLine, TheCentreOnTheNormalNearestTheOneGiven) {
    // Through (1, 2), touching y = 2 there twice: once along the line as given, once along
    // it turned about the point by the rounding of two segments' ends, or turned round.
    const s_point p(1, 2);
    const s_line line(0, 1, -2);
    const auto about = [&](double turn, double way) {
        const HBReal nx(-way * std::sin(turn));
        const HBReal ny(way * std::cos(turn));
        return s_line(nx, ny, HBReal::Negate(nx * p.x + ny * p.y));
    };
    struct Case {
        s_line second;
        int firstSide;
        int secondSide;
        double qy;
        int status;
    };
    const Case cases[] = {
        {about(3e-12, 1), 1, 1, 5, 0},     // above, as given
        {about(-3e-12, -1), 1, -1, 5, 0},  // the same line turned round, its side with it
        {about(0, 1), -1, -1, -4, 0},      // below
        {about(0, 1), 1, -1, 5, 1},        // the conditions on either side: only the point
        {about(1e-6, 1), 1, 1, 5, 1},      // two lines through the point at an angle
        {about(0, 1), 1, 1, -4, 1},        // the centre given on the other side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sides " << c.firstSide << ", " << c.secondSide << ", q at " << c.qy);
        int status = 99;
        const s_circle circle =
            CircleAtPointTangentToOneLine(p, HBReal(0), 1, line, HBReal(0), 1, c.firstSide, c.second, HBReal(0),
                                          1, c.secondSide, s_point(1.3, c.qy), &status);
        EXPECT_EQ(status, c.status);
        if (c.status == 0) {
            EXPECT_TRUE(IsCircleNear(circle, 1, c.qy, std::abs(c.qy - 2), 1e-12));
        }
    }
}

// --- Side tests --------------------------------------------------------------------------------

TEST(SideOfOrthogonalCircle, InsideOutsideAndCollinearCentres) {
    // Circles of radius 3 about (+-5, 0) and (0, 5): the orthogonal circle has centre 0, radius 4.
    const s_point a(-5, 0), b(5, 0), c(0, 5);
    const HBReal r(3);
    EXPECT_EQ(SideOfOrthogonalCircle(a, r, b, r, c, r, s_point(0, 0)), -1);
    EXPECT_EQ(SideOfOrthogonalCircle(a, r, b, r, c, r, s_point(3.9, 0)), -1);
    EXPECT_EQ(SideOfOrthogonalCircle(a, r, b, r, c, r, s_point(4.1, 0)), 1);
    // Collinear centres: the side of the line from the first centre to the second.
    const s_point d(9, 0);
    EXPECT_EQ(SideOfOrthogonalCircle(a, r, b, r, d, r, s_point(0, 1)), 1);
    EXPECT_EQ(SideOfOrthogonalCircle(a, r, b, r, d, r, s_point(0, -1)), -1);
    EXPECT_EQ(SideOfOrthogonalCircle(a, r, b, r, d, r, s_point(2, 0)), -1);
    // First two centres coincide: the line to the third.
    EXPECT_EQ(SideOfOrthogonalCircle(a, r, a, HBReal(1), s_point(-5, 4), r, s_point(-6, 0)), 1);
}

TEST(SideOfLinePairIntersection, TowardsTheCornerOrAway) {
    const s_point p(1, 2);
    EXPECT_EQ(SideOfLinePairIntersection(p, kXAxis, kYAxis, s_point(0.5, 1)), 1);
    EXPECT_EQ(SideOfLinePairIntersection(p, kXAxis, kYAxis, s_point(3, 3)), -1);
    EXPECT_EQ(SideOfLinePairIntersection(p, kXAxis, kYAxis, p), 1);
    // Parallel lines y = 0 and y = 4: the side of q - p relative to the first normal (0, 1).
    const s_line top(0, 1, -4);
    EXPECT_EQ(SideOfLinePairIntersection(p, kXAxis, top, s_point(0, 2)), 1);
    EXPECT_EQ(SideOfLinePairIntersection(p, kXAxis, top, s_point(2, 2)), -1);
}

// --- Seeded properties -------------------------------------------------------------------------

// Residual of a circle condition |X - P| = |R + sigma r|.
double CircleResidual(const s_circle& c, const s_point& p, double r, int sigma) {
    return Distance(c.center, p).GetValue() - std::fabs(c.radius.GetValue() + sigma * r);
}

// Residual of a line condition with a unit normal.
double LineResidual(const s_circle& c, const s_line& l, double d, int f, int s) {
    const double value = SignedDistance(c.center, l).GetValue();
    return value - s * ((f != 0 ? c.radius.GetValue() : 0.0) + d);
}

struct Random {
    std::mt19937 engine{20240611};
    std::uniform_real_distribution<double> coordinate{-10.0, 10.0};
    std::uniform_real_distribution<double> radius{0.2, 4.0};
    std::uniform_real_distribution<double> angle{0.0, 2 * std::numbers::pi};
    std::bernoulli_distribution coin;

    s_point Point() { return s_point(coordinate(engine), coordinate(engine)); }
    int Sign() { return coin(engine) ? 1 : -1; }
    s_line Line() {
        const double a = angle(engine);
        return s_line(std::cos(a), std::sin(a), coordinate(engine));
    }
};

// The residuals stay within 1e-9 of the figure's scale (its coordinates and radii).
double Scale(const s_circle& c) {
    return std::max({1.0, std::fabs(c.center.x.GetValue()), std::fabs(c.center.y.GetValue()),
                     std::fabs(c.radius.GetValue()), 10.0});
}

TEST(CirclesFromConditions, SeededResultsMeetTheirThreeConditions) {
    Random random;
    int solved[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        const s_point p1 = random.Point(), p2 = random.Point(), p3 = random.Point();
        const double r1 = random.radius(random.engine), r2 = random.radius(random.engine),
                     r3 = random.radius(random.engine);
        const int s1 = random.Sign(), s2 = random.Sign(), s3 = random.Sign();
        const int branch = random.Sign();
        const s_line l1 = random.Line(), l2 = random.Line(), l3 = random.Line();
        const double d1 = random.radius(random.engine) - 1, d2 = random.radius(random.engine) - 1,
                     d3 = random.radius(random.engine) - 1;
        const int f1 = i % 5 == 0 ? 0 : 1, f2 = 1, f3 = 1;
        int status = 99;

        const s_circle a = CircleFromThreeDistanceConditions(p1, HBReal(r1), s1, p2, HBReal(r2), s2,
                                                             p3, HBReal(r3), s3, branch, &status);
        if (status == 0) {
            ++solved[0];
            const double tol = 1e-9 * Scale(a);
            EXPECT_GT(a.radius.GetValue(), 0.0);
            EXPECT_NEAR(CircleResidual(a, p1, r1, -s1), 0.0, tol);
            EXPECT_NEAR(CircleResidual(a, p2, r2, -s2), 0.0, tol);
            EXPECT_NEAR(CircleResidual(a, p3, r3, -s3), 0.0, tol);
        }

        const s_circle b = CircleFromTwoPointsAndLine(p1, HBReal(r1), s1, p2, HBReal(r2), s2, l3,
                                                      HBReal(d3), f3, s3, branch, &status);
        if (status == 0) {
            ++solved[1];
            const double tol = 1e-9 * Scale(b);
            EXPECT_GT(b.radius.GetValue(), 1e-12);
            EXPECT_NEAR(CircleResidual(b, p1, r1, s1), 0.0, tol);
            EXPECT_NEAR(CircleResidual(b, p2, r2, s2), 0.0, tol);
            EXPECT_NEAR(LineResidual(b, l3, d3, f3, s3), 0.0, tol);
        }

        const s_circle c = CircleFromPointAndTwoLines(p1, HBReal(r1), s1, l1, HBReal(d1), f1, s1,
                                                      l2, HBReal(d2), f2, s2, branch, &status);
        if (status == 0) {
            ++solved[2];
            const double tol = 1e-9 * Scale(c);
            EXPECT_GE(c.radius.GetValue(), 0.0);
            EXPECT_NEAR(CircleResidual(c, p1, r1, s1), 0.0, tol);
            EXPECT_NEAR(LineResidual(c, l1, d1, f1, s1), 0.0, tol);
            EXPECT_NEAR(LineResidual(c, l2, d2, f2, s2), 0.0, tol);
        }

        const s_circle d = CircleFromThreeLines(l1, HBReal(d1), f1, s1, l2, HBReal(d2), f2, s2, l3,
                                                HBReal(d3), f3, s3, &status);
        if (status == 0) {
            ++solved[3];
            const double tol = 1e-9 * Scale(d);
            EXPECT_GE(d.radius.GetValue(), 0.0);
            EXPECT_NEAR(LineResidual(d, l1, d1, f1, s1), 0.0, tol);
            EXPECT_NEAR(LineResidual(d, l2, d2, f2, s2), 0.0, tol);
            EXPECT_NEAR(LineResidual(d, l3, d3, f3, s3), 0.0, tol);
        }
    }
    // Enough of each kind was solvable for the checks to mean something.
    for (int kind = 0; kind < 4; ++kind) EXPECT_GT(solved[kind], 500) << kind;
}

TEST(CirclesFromConditions, SeededBranchesGiveBothSolutions) {
    // Where both branches succeed with different circles, each lies on the side its branch
    // asked for (the candidates lie on opposite sides of the reference).
    Random random;
    int pairs = 0;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        const s_point p1 = random.Point(), p2 = random.Point(), p3 = random.Point();
        const double r1 = random.radius(random.engine), r2 = random.radius(random.engine),
                     r3 = random.radius(random.engine);
        const int s = random.Sign();
        int plusStatus = 99, minusStatus = 99;
        const s_circle plus = CircleFromThreeDistanceConditions(
            p1, HBReal(r1), s, p2, HBReal(r2), s, p3, HBReal(r3), s, 1, &plusStatus);
        const s_circle minus = CircleFromThreeDistanceConditions(
            p1, HBReal(r1), s, p2, HBReal(r2), s, p3, HBReal(r3), s, -1, &minusStatus);
        if (plusStatus != 0 || minusStatus != 0) continue;
        if (Distance(plus.center, minus.center).GetValue() < 1e-6) continue;
        const int plusSide =
            SideOfOrthogonalCircle(p1, HBReal(r1), p2, HBReal(r2), p3, HBReal(r3), plus.center);
        const int minusSide =
            SideOfOrthogonalCircle(p1, HBReal(r1), p2, HBReal(r2), p3, HBReal(r3), minus.center);
        if (plusSide == minusSide) continue;  // both candidates on one side: not separable
        ++pairs;
        EXPECT_EQ(plusSide, 1);
        EXPECT_EQ(minusSide, -1);
    }
    EXPECT_GT(pairs, 100);
}

// Re-solves while one input moves in small steps, deriving the branch from the previous circle
// with the routine's own side test, as the construction steps do. The circle must move
// continuously (never jump to the other candidate).
TEST(CirclesFromConditions, BranchFollowsTheSameSolutionWhileTheFigureMoves) {
    int status = 99;
    {
        const s_point p1(-6, -2), p3(-2, -2);
        for (int start : {1, -1}) {
            s_point p2(3, -5);
            s_circle current = CircleFromThreeDistanceConditions(
                p1, HBReal(3), -1, p2, HBReal(3), -1, p3, HBReal(1), -1, start, &status);
            ASSERT_EQ(status, 0);
            for (int step = 0; step < 100; ++step) {
                p2 = p2 + s_vector(0.01, 0.02);
                const int branch = SideOfOrthogonalCircle(p1, HBReal(3), p2, HBReal(3), p3,
                                                          HBReal(1), current.center);
                const s_circle next = CircleFromThreeDistanceConditions(
                    p1, HBReal(3), -1, p2, HBReal(3), -1, p3, HBReal(1), -1, branch, &status);
                ASSERT_EQ(status, 0) << step;
                EXPECT_LT(Distance(current.center, next.center).GetValue(), 0.5) << step;
                EXPECT_LT(std::fabs((next.radius - current.radius).GetValue()), 0.5) << step;
                current = next;
            }
        }
    }
    {
        for (int start : {1, -1}) {
            s_point p1(0, 1);
            const s_point p2(0, 3);
            s_circle current = CircleFromTwoPointsAndLine(p1, HBReal(0), 1, p2, HBReal(0), 1,
                                                          kXAxis, HBReal(0), 1, 1, start, &status);
            ASSERT_EQ(status, 0);
            for (int step = 0; step < 100; ++step) {
                p1 = p1 + s_vector(0.005, 0.003);
                const int branch = SideOfLine(p1, p2, current.center);
                const s_circle next = CircleFromTwoPointsAndLine(
                    p1, HBReal(0), 1, p2, HBReal(0), 1, kXAxis, HBReal(0), 1, 1, branch, &status);
                ASSERT_EQ(status, 0) << step;
                EXPECT_LT(Distance(current.center, next.center).GetValue(), 0.2) << step;
                current = next;
            }
        }
    }
    {
        for (int start : {1, -1}) {
            s_point p(1, 2);
            s_circle current = CircleFromPointAndTwoLines(p, HBReal(0), 1, kXAxis, HBReal(0), 1, 1,
                                                          kYAxis, HBReal(0), 1, 1, start, &status);
            ASSERT_EQ(status, 0);
            for (int step = 0; step < 100; ++step) {
                p = p + s_vector(0.01, -0.005);
                const int branch = SideOfLinePairIntersection(p, kXAxis, kYAxis, current.center);
                const s_circle next =
                    CircleFromPointAndTwoLines(p, HBReal(0), 1, kXAxis, HBReal(0), 1, 1, kYAxis,
                                               HBReal(0), 1, 1, branch, &status);
                ASSERT_EQ(status, 0) << step;
                EXPECT_LT(Distance(current.center, next.center).GetValue(), 0.2) << step;
                current = next;
            }
        }
    }
}

}  // namespace test_circles_from_conditions
}  // namespace qb
