// The circles from three conditions on small fixed figures: circumcircle, three lines,
// touching a line at a point, three circles, the two-candidate mixtures of points and
// lines, and the closed forms for objects that touch each other. Each case checks the
// circle's values, the branch choice and the status word, and the degenerate inputs
// give a status or a non-finite value, never a wrong circle reported as solved.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"

namespace qb {
namespace test_sym_solver_three_condition_circles {

using test_doubles::RecordingVariableProvider;

const double kSqrt2 = std::numbers::sqrt2;
const double kSqrt3 = std::numbers::sqrt3;

double V(const SymScalar& s) { return s.Value().GetValue(); }
SymPoint Pt(double x, double y) { return SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))); }
SymLine Ln(int a, int b, int c) { return SymLine(SymScalar(a), SymScalar(b), SymScalar(c), false); }
SymCircle Circle(double x, double y, double r) { return SymCircle(Pt(x, y), SymScalar(HBReal(r))); }

::testing::AssertionResult IsCircle(const SymCircle& c, double x, double y, double r) {
    const double cx = V(c.Centre().X()), cy = V(c.Centre().Y()), cr = V(c.Radius());
    if (std::abs(cx - x) < 1e-12 && std::abs(cy - y) < 1e-12 && std::abs(cr - r) < 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "circle (" << cx << ", " << cy << ") r " << cr
                                         << " instead of (" << x << ", " << y << ") r " << r;
}
bool IsUnitCircle(const SymCircle& c) {
    return c.Centre().X().IsZero() && c.Centre().Y().IsZero() && c.Radius().IsOne();
}

class ThreeConditionCircleTest : public ::testing::Test {
  protected:
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
};

TEST_F(ThreeConditionCircleTest, CircumcircleAndItsCollinearDegeneration) {
    EXPECT_TRUE(
        IsCircle(solver.CircleThroughThreePoints(Pt(0, 0), Pt(2, 0), Pt(0, 2)), 1, 1, kSqrt2));
    const SymCircle flat = solver.CircleThroughThreePoints(Pt(0, 0), Pt(1, 1), Pt(3, 3));
    EXPECT_FALSE(flat.Centre().X().Value().IsFinite());
    EXPECT_FALSE(flat.Radius().Value().IsFinite());
}

TEST_F(ThreeConditionCircleTest, ThreeLinesSolveThreePlanes) {
    int status = 0;
    // x - R = 0, y - R = 0, x + R = 4.
    const SymCircle c = solver.CircleAtDistancesFromThreeLines(
        Ln(1, 0, 0), 0, 1, 1, Ln(0, 1, 0), 0, 1, 1, Ln(1, 0, -4), 0, 1, -1, status);
    EXPECT_TRUE(IsCircle(c, 2, 2, 2));
    EXPECT_EQ(status, 0);
    // Without the radius flag the centre keeps the distance 3 from y = 0.
    const SymCircle offset = solver.CircleAtDistancesFromThreeLines(
        Ln(1, 0, 0), 0, 1, 1, Ln(0, 1, 0), 3, 0, 1, Ln(1, 0, -4), 0, 1, -1, status);
    EXPECT_TRUE(IsCircle(offset, 2, 3, 2));
    // Three parallel lines have no common point; sides asking for a negative radius
    // have no circle: both are failures, not circles.
    solver.CircleAtDistancesFromThreeLines(Ln(1, 0, 0), 0, 1, 1, Ln(1, 0, -1), 0, 1, 1,
                                           Ln(1, 0, -4), 0, 1, -1, status);
    EXPECT_EQ(status, 1);
    status = 0;
    const SymCircle negative = solver.CircleAtDistancesFromThreeLines(
        Ln(1, 0, 0), 0, 1, -1, Ln(0, 1, 0), 0, 1, 1, Ln(1, 0, -4), 0, 1, 1, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsUnitCircle(negative));
}

TEST_F(ThreeConditionCircleTest, TouchingALineAtAPointThroughAnother) {
    int status = 7;
    const SymCircle c =
        solver.CircleTangentAtPointThroughPoint(Pt(0, 0), Pt(2, 2), Ln(0, 1, 0), status);
    EXPECT_TRUE(IsCircle(c, 0, 2, 2));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(provider.Names().back().substr(0, 1), L"d");
}

TEST_F(ThreeConditionCircleTest, ThreeCirclesTakeThePositiveCandidateWhateverTheBranch) {
    for (int branch : {1, -1}) {
        int status = 7;
        const SymCircle c = solver.CircleAtDistancesFromThreeCircles(
            Pt(0, 0), 1, -1, Pt(4, 0), 1, -1, Pt(0, 4), 1, -1, branch, 0, status, false);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(IsCircle(c, 2, 2, 2 * kSqrt2 - 1));
    }
    // Concentric given circles inside each other: no circle touches all three.
    int status = 0;
    const SymCircle none = solver.CircleAtDistancesFromThreeCircles(
        Pt(0, 0), 1, -1, Pt(0, 0), 2, -1, Pt(10, 0), 1, -1, 1, 0, status, false);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsUnitCircle(none));
}

TEST_F(ThreeConditionCircleTest, StatusSetOnEntryStopsTheQuadricRoutines) {
    SymVector3D q1(1, 2, 3), q2(4, 5, 6);
    int status = 1;
    const int n =
        solver.IntersectPlanesWithQuadric(SymVector3D(1, 0, 0), 0, SymVector3D(0, 1, 0), 0,
                                          SymVector3D(0, 0, 1), 0, 1, q1, q2, status, false);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(V(q1.X()), 1.0);
    EXPECT_EQ(V(q2.Z()), 6.0);
}

TEST_F(ThreeConditionCircleTest, TwoPointsAndALineChooseByTheBranch) {
    for (int branch : {1, -1}) {
        int status = 7;
        const SymCircle c = solver.CircleAtDistancesFromTwoPointsAndLine(
            Pt(0, 2), 0, 1, Pt(0, 6), 0, 1, Ln(0, 1, 0), 0, 1, 1, branch, status, false);
        EXPECT_EQ(status, 0);
        // Left of the directed line (0, 2) -> (0, 6) is x < 0.
        EXPECT_TRUE(IsCircle(c, -branch * 2 * kSqrt3, 4, 4));
    }
    // The points on opposite sides of the line: no circle through both touches it.
    int status = 0;
    const SymCircle none = solver.CircleAtDistancesFromTwoPointsAndLine(
        Pt(0, 2), 0, 1, Pt(0, -6), 0, 1, Ln(0, 1, 0), 0, 1, 1, 1, status, false);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsUnitCircle(none));
}

TEST_F(ThreeConditionCircleTest, PointOnALineAndASecondLine) {
    double ys[2];
    for (int i = 0; i < 2; ++i) {
        int status = 7;
        const SymCircle c = solver.CircleAtDistancesFromPointAndTwoLines(
            Pt(0, 0), 0, 1, Ln(0, 1, 0), 0, 1, 1, true, Ln(1, 0, -2), 0, 1, -1, false, i ? -1 : 1,
            status, false);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(V(c.Centre().X()), 0, 1e-12);
        EXPECT_NEAR(std::abs(V(c.Centre().Y())), 2, 1e-12);
        EXPECT_NEAR(V(c.Radius()), 2, 1e-12);
        ys[i] = V(c.Centre().Y());
    }
    EXPECT_NE(ys[0], ys[1]);
}

// A circle touching y = 0 at the origin and the parallel y = 3 exists: half the gap wide.
// (The closed form used to report parallel lines as unsolvable.)
TEST_F(ThreeConditionCircleTest, PointOnALineAndAParallelLineHasItsCircle) {
    for (int branch : {1, -1}) {
        int status = 7;
        const SymCircle c = solver.CircleAtDistancesFromPointAndTwoLines(
            Pt(0, 0), 0, 1, Ln(0, 1, 0), 0, 1, 1, true, Ln(0, 1, -3), 0, 1, -1, false, branch,
            status, false);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(IsCircle(c, 0, 1.5, 1.5));
    }
    // Centred on the second line instead: the same circle for either branch.
    SymCircle c1, c2;
    int status = 0;
    solver.CirclesTangentToLineAtPointAndLine(Pt(1, 0), Ln(0, 1, 0), 1, Ln(1, 1, -4), 1, false, c1,
                                              c2, status);
    EXPECT_TRUE(IsCircle(c1, 1, 3, 3));
    EXPECT_TRUE(IsCircle(c2, 1, 3, 3));
}

TEST_F(ThreeConditionCircleTest, ThreeTouchingCircles) {
    const SymCircle a = Circle(0, 0, 1), b = Circle(2, 0, 1), c = Circle(1, kSqrt3, 1);
    int status = 7;
    EXPECT_TRUE(
        IsCircle(solver.CircleTangentToThreeTouchingCircles(a, 1, b, 1, c, 1, 1, s_point(), status),
                 1, kSqrt3 / 3, 1 / (3 + 2 * kSqrt3)));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircle(
        solver.CircleTangentToThreeTouchingCircles(a, -1, b, -1, c, -1, 1, s_point(), status), 1,
        kSqrt3 / 3, 1 / (2 * kSqrt3 - 3)));
    EXPECT_EQ(status, 0);
    const SymCircle none =
        solver.CircleTangentToThreeTouchingCircles(a, 1, b, -1, c, 0, 1, s_point(), status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsUnitCircle(none));
}

// Two large circles and a small one in their notch: the circle enclosing all three is
// centred on the far side of the large circles' line from the small one (a side rule by
// the small circle's side alone put it on the wrong side, touching nothing).
TEST_F(ThreeConditionCircleTest, EnclosingCircleOfANotchIsCentredBeyondTheLine) {
    const double y3 = std::sqrt(7.0);
    int status = 7;
    const SymCircle c = solver.CircleTangentToThreeTouchingCircles(
        Circle(-3, 0, 3), -1, Circle(3, 0, 3), -1, Circle(0, y3, 1), -1, 1, s_point(), status);
    EXPECT_EQ(status, 0);
    const double cx = V(c.Centre().X()), cy = V(c.Centre().Y()), r = V(c.Radius());
    EXPECT_NEAR(r, 1 / (2 * std::sqrt(1.0 / 9 + 2.0 / 3) - 5.0 / 3), 1e-9);
    EXPECT_LT(cy, 0);
    EXPECT_NEAR(std::hypot(cx + 3, cy), r - 3, 1e-9);
    EXPECT_NEAR(std::hypot(cx - 3, cy), r - 3, 1e-9);
    EXPECT_NEAR(std::hypot(cx, cy - y3), r - 1, 1e-9);
}

// A common line parallel to a cylinder's axis meets it nowhere or everywhere: no
// candidate (it used to give the line's point at height 0 as a circle).
TEST_F(ThreeConditionCircleTest, VerticalLineGivesNoCandidateOnACylinder) {
    SymVector3D q1, q2;
    int status = 0;
    const int n = solver.IntersectLineWithCylinder(SymVector3D(1, 0, 0), 1, SymVector3D(0, 1, 0), 0,
                                                   SymVector(SymScalar(0), SymScalar(0), false), 2,
                                                   q1, q2, status, false);
    EXPECT_EQ(n, 0);
}

TEST_F(ThreeConditionCircleTest, CirclesInsideATouchingEnclosure) {
    // The circle of radius 2 encloses two unit circles touching each other at its centre.
    const SymCircle big = Circle(0, 0, 2), left = Circle(-1, 0, 1), right = Circle(1, 0, 1);
    for (int branch : {1, -1}) {
        int status = 7;
        // Codes (1, 1, -1) reorder to (big, left, right).
        const SymCircle c = solver.CircleTangentToThreeTouchingCircles(left, 1, right, 1, big, -1,
                                                                       branch, s_point(), status);
        EXPECT_EQ(status, 0);
        const double cx = V(c.Centre().X()), cy = V(c.Centre().Y()), r = V(c.Radius());
        EXPECT_NEAR(r, 2.0 / 3, 1e-12);
        EXPECT_NEAR(std::hypot(cx, cy), 2 - r, 1e-12);
        EXPECT_NEAR(std::hypot(cx + 1, cy), 1 + r, 1e-12);
        EXPECT_NEAR(std::hypot(cx - 1, cy), 1 + r, 1e-12);
    }
}

TEST_F(ThreeConditionCircleTest, TwoTouchingCirclesAndALine) {
    int status = 7;
    const SymCircle c = solver.CircleTangentToTwoTouchingCirclesAndLine(
        Circle(-1, 1, 1), 1, Circle(1, 1, 1), 1, Ln(0, 1, 0), status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsCircle(c, 0, 0.25, 0.25));
    const SymCircle apart = solver.CircleTangentToTwoTouchingCirclesAndLine(
        Circle(-1, 1, 1), 1, Circle(1, -1, 1), 1, Ln(0, 1, 0), status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsUnitCircle(apart));
    status = 0;
    solver.CircleTangentToTwoTouchingCirclesAndLine(Circle(-1, 1, 1), 1, Circle(1, 1, 1), -1,
                                                    Ln(0, 1, 0), status);
    EXPECT_EQ(status, 1);
}

TEST_F(ThreeConditionCircleTest, NextCircleInAnAngleAndInAStrip) {
    int status = 7;
    const double inward = 3 - 2 * kSqrt2, outward = 3 + 2 * kSqrt2;
    EXPECT_TRUE(IsCircle(solver.CircleTangentToTwoLinesAndCircle(Circle(3, 3, 3), Ln(0, 1, 0), 1,
                                                                 Ln(1, 0, 0), status),
                         3 * inward, 3 * inward, 3 * inward));
    EXPECT_EQ(status, 0);
    const SymCircle away = solver.CircleTangentToTwoLinesAndCircle(Circle(3, 3, 3), Ln(0, 1, 0), -1,
                                                                   Ln(1, 0, 0), status);
    EXPECT_NEAR(V(away.Centre().X()), 3 * outward, 1e-11);
    EXPECT_NEAR(V(away.Radius()), 3 * outward, 1e-11);
    EXPECT_TRUE(IsCircle(solver.CircleTangentToTwoLinesAndCircle(Circle(0, 1, 1), Ln(0, 1, 0), 1,
                                                                 Ln(0, 1, -2), status),
                         -2, 1, 1));
    EXPECT_TRUE(IsCircle(solver.CircleTangentToTwoLinesAndCircle(Circle(0, 1, 1), Ln(0, 1, 0), -1,
                                                                 Ln(0, 1, -2), status),
                         2, 1, 1));
}

}  // namespace test_sym_solver_three_condition_circles
}  // namespace qb
