// Seeded property tests of the circles from three conditions: on a few thousand random
// figures of every mixture of points, circles and lines, the symbolic circle agrees with
// the numeric construction for the same conditions, side codes and branch (centre and
// radius to 1e-9 relative), and fails exactly where the numeric construction finds no
// circle. The closed forms for objects that touch each other are checked for tangency.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/random_figure.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/circles_from_conditions.h"

namespace qb {
namespace test_sym_solver_three_condition_properties {

using test_doubles::Close;
using test_doubles::RandomFigure;
using test_doubles::RecordingVariableProvider;
using test_doubles::WellCrossing;

constexpr int kFigures = 3000;

struct Tally {
    int solved = 0, failed = 0;
};

// The symbolic circle (evaluated in the state) equals the numeric one.
::testing::AssertionResult SameCircle(const RandomFigure& f, const SymCircle& c,
                                      const s_circle& expected, int state) {
    const double x = f.Evaluate(c.Centre().X(), state), y = f.Evaluate(c.Centre().Y(), state);
    const double r = f.Evaluate(c.Radius(), state);
    const double ex = expected.center.x.GetValue(), ey = expected.center.y.GetValue();
    const double er = expected.radius.GetValue();
    if (Close(x, ex) && Close(y, ey) && Close(r, er)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") r " << r << " against ("
                                         << ex << ", " << ey << ") r " << er;
}

// Both fail, or both give the same circle.
::testing::AssertionResult Agree(const RandomFigure& f, const SymCircle& c, int status,
                                 const s_circle& expected, int expectedStatus, Tally& tally) {
    if ((status != 0) != (expectedStatus != 0))
        return ::testing::AssertionFailure()
               << "status " << status << " against the numeric " << expectedStatus << ": ("
               << f.Evaluate(c.Centre().X(), 0) << ", " << f.Evaluate(c.Centre().Y(), 0) << ") r "
               << f.Evaluate(c.Radius(), 0);
    if (status != 0) {
        ++tally.failed;
        return ::testing::AssertionSuccess();
    }
    ++tally.solved;
    return SameCircle(f, c, expected, 0);
}

class ThreeConditionCircleProperties : public ::testing::Test {
  protected:
    std::mt19937_64 rng{20261213};
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};

    int Code(bool withZero) {
        const int n = std::uniform_int_distribution<int>(withZero ? 0 : 1, 2)(rng);
        return n == 0 ? 0 : (n == 1 ? 1 : -1);
    }
    int Sign() { return std::uniform_int_distribution<int>(0, 1)(rng) ? 1 : -1; }
    // A point (radius 0) or a circle. Code 0 (the centre at the distance r from P) comes
    // with a circle: with r = 0 the centre would sit on P, where the line of the two
    // planes only touches the cylinder and rounding alone decides.
    RandomFigure::Scalar Radius(RandomFigure& f, int code = 1) {
        if (code != 0 && std::uniform_int_distribution<int>(0, 3)(rng) == 0)
            return {SymScalar(0), [](int) { return 0.0; }};
        return f.NewScalar(L"r", 0.5, 4);
    }

    void ExpectBothOutcomes(const Tally& tally) {
        // Seeded figures must exercise both the solved and the failing paths.
        EXPECT_GT(tally.solved, kFigures / 5);
        EXPECT_GT(tally.failed, 0);
    }
};

TEST_F(ThreeConditionCircleProperties, ThreeCirclesAsTheNumericConstruction) {
    Tally tally;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p1 = f.NewPoint(), p2 = f.NewPoint(), p3 = f.NewPoint();
        const auto r1 = Radius(f), r2 = Radius(f), r3 = Radius(f);
        const int s1 = Code(false), s2 = Code(false), s3 = Code(false), branch = Sign();
        int status = -1, expectedStatus = -1;
        const SymCircle c = solver.CircleAtDistancesFromThreeCircles(
            p1.symbolic, r1.symbolic, s1, p2.symbolic, r2.symbolic, s2, p3.symbolic, r3.symbolic,
            s3, branch, 0, status, false);
        const s_circle expected = CircleFromThreeDistanceConditions(
            p1.numeric(0), HBReal(r1.numeric(0)), s1, p2.numeric(0), HBReal(r2.numeric(0)), s2,
            p3.numeric(0), HBReal(r3.numeric(0)), s3, branch, &expectedStatus);
        EXPECT_TRUE(Agree(f, c, status, expected, expectedStatus, tally)) << "figure " << i;
    }
    ExpectBothOutcomes(tally);
}

TEST_F(ThreeConditionCircleProperties, TwoPointsAndALineAsTheNumericConstruction) {
    Tally tally;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p1 = f.NewPoint(), p2 = f.NewPoint();
        const int s1 = Code(false), s2 = Code(true), flag = Code(true) != 0, side = Sign();
        const auto r1 = Radius(f), r2 = Radius(f, s2);
        const auto line = f.NewLine();
        const auto d = f.NewScalar(L"d", 0, 3);
        const int branch = Sign();
        int status = -1, expectedStatus = -1;
        const SymCircle c = solver.CircleAtDistancesFromTwoPointsAndLine(
            p1.symbolic, r1.symbolic, s1, p2.symbolic, r2.symbolic, s2, line.symbolic, d.symbolic,
            flag, side, branch, status, false);
        const s_circle expected = CircleFromTwoPointsAndLine(
            p1.numeric(0), HBReal(r1.numeric(0)), s1, p2.numeric(0), HBReal(r2.numeric(0)), s2,
            line.numeric(0), HBReal(d.numeric(0)), flag, side, branch, &expectedStatus);
        EXPECT_TRUE(Agree(f, c, status, expected, expectedStatus, tally))
            << "figure " << i << " codes " << s1 << " " << s2 << " line " << flag << " " << side
            << " r " << r1.numeric(0) << " " << r2.numeric(0);
    }
    ExpectBothOutcomes(tally);
}

TEST_F(ThreeConditionCircleProperties, PointAndTwoLinesAsTheNumericConstruction) {
    Tally tally;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p = f.NewPoint();
        const int s = Code(true);
        const auto r = Radius(f, s);
        const auto l1 = f.NewLine(), l2 = f.NewLine();
        if (!WellCrossing(l1.numeric(0), l2.numeric(0))) continue;
        const auto d1 = f.NewScalar(L"d", 0, 3), d2 = f.NewScalar(L"d", 0, 3);
        const int f1 = Code(true) != 0, f2 = Code(true) != 0;
        const int k1 = Sign(), k2 = Sign(), branch = Sign();
        int status = -1, expectedStatus = -1;
        const SymCircle c = solver.CircleAtDistancesFromPointAndTwoLines(
            p.symbolic, r.symbolic, s, l1.symbolic, d1.symbolic, f1, k1, false, l2.symbolic,
            d2.symbolic, f2, k2, false, branch, status, false);
        const s_circle expected = CircleFromPointAndTwoLines(
            p.numeric(0), HBReal(r.numeric(0)), s, l1.numeric(0), HBReal(d1.numeric(0)), f1, k1,
            l2.numeric(0), HBReal(d2.numeric(0)), f2, k2, branch, &expectedStatus);
        EXPECT_TRUE(Agree(f, c, status, expected, expectedStatus, tally)) << "figure " << i;
    }
    ExpectBothOutcomes(tally);
}

TEST_F(ThreeConditionCircleProperties, ThreeLinesAsTheNumericConstructionBeforeAndAfterAMove) {
    Tally tally;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto l1 = f.NewLine(), l2 = f.NewLine(), l3 = f.NewLine();
        const auto d1 = f.NewScalar(L"d", 0, 3), d2 = f.NewScalar(L"d", 0, 3),
                   d3 = f.NewScalar(L"d", 0, 3);
        const int f1 = Code(true) != 0, f2 = Code(true) != 0, f3 = Code(true) != 0;
        const int k1 = Sign(), k2 = Sign(), k3 = Sign();
        int status = 0, expectedStatus = -1;
        const SymCircle c = solver.CircleAtDistancesFromThreeLines(
            l1.symbolic, d1.symbolic, f1, k1, l2.symbolic, d2.symbolic, f2, k2, l3.symbolic,
            d3.symbolic, f3, k3, status);
        for (int state : {0, 1}) {
            const s_circle expected = CircleFromThreeLines(
                l1.numeric(state), HBReal(d1.numeric(state)), f1, k1, l2.numeric(state),
                HBReal(d2.numeric(state)), f2, k2, l3.numeric(state), HBReal(d3.numeric(state)), f3,
                k3, &expectedStatus);
            if (state == 0) {
                EXPECT_TRUE(Agree(f, c, status, expected, expectedStatus, tally)) << "figure " << i;
            } else if (status == 0 && expectedStatus == 0 &&
                       std::abs(expected.radius.GetValue()) < 1e3) {
                EXPECT_TRUE(SameCircle(f, c, expected, 1)) << "figure " << i << " moved";
            }
        }
    }
    ExpectBothOutcomes(tally);
}

TEST_F(ThreeConditionCircleProperties, CircumcircleMeetsItsThreePointsBeforeAndAfterAMove) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p1 = f.NewPoint(), p2 = f.NewPoint(), p3 = f.NewPoint();
        const SymCircle c = solver.CircleThroughThreePoints(p1.symbolic, p2.symbolic, p3.symbolic);
        const auto turn = [&](int state) {
            return Cross(p2.numeric(state) - p1.numeric(state),
                         p3.numeric(state) - p1.numeric(state))
                .GetValue();
        };
        for (int state : {0, 1}) {
            const s_point a = p1.numeric(state), b = p2.numeric(state), d = p3.numeric(state);
            // Nearly collinear points put the centre far out; skip what rounding decides.
            // The doubled area is made positive by its value at creation, so the moved
            // figure keeps the form only while it keeps its orientation.
            if (std::abs(turn(state)) < 1 || turn(0) * turn(state) < 0) continue;
            const double x = f.Evaluate(c.Centre().X(), state),
                         y = f.Evaluate(c.Centre().Y(), state);
            const double r = f.Evaluate(c.Radius(), state);
            for (const s_point& p : {a, b, d})
                EXPECT_TRUE(Close(std::hypot(x - p.x.GetValue(), y - p.y.GetValue()), r))
                    << "figure " << i << " state " << state;
        }
    }
}

}  // namespace test_sym_solver_three_condition_properties
}  // namespace qb

namespace qb {
namespace test_sym_solver_three_condition_properties {

// A point on one of two parallel lines: the numeric construction finds the circle half
// the gap wide, and so does the symbolic closed form.
TEST(ThreeConditionCircleAgreement, PointOnOneOfTwoParallelLines) {
    RecordingVariableProvider provider;
    SymGeometricSolver solver(provider);
    const s_point origin(HBReal(0), HBReal(0));
    const s_line below{HBReal(0), HBReal(1), HBReal(0)}, above{HBReal(0), HBReal(1), HBReal(-3)};
    for (int branch : {1, -1}) {
        int status = -1, expectedStatus = -1;
        const s_circle expected =
            CircleFromPointAndTwoLines(origin, HBReal(0), 1, below, HBReal(0), 1, 1, above,
                                       HBReal(0), 1, -1, branch, &expectedStatus);
        const SymCircle c = solver.CircleAtDistancesFromPointAndTwoLines(
            SymPoint(SymScalar(0), SymScalar(0)), 0, 1, SymLine(0, 1, 0, false), 0, 1, 1, true,
            SymLine(0, 1, -3, false), 0, 1, -1, false, branch, status, false);
        ASSERT_EQ(expectedStatus, 0);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(c.Centre().X().Value().GetValue(), expected.center.x.GetValue(), 1e-9);
        EXPECT_NEAR(c.Centre().Y().Value().GetValue(), expected.center.y.GetValue(), 1e-9);
        EXPECT_NEAR(c.Radius().Value().GetValue(), expected.radius.GetValue(), 1e-9);
    }
}

}  // namespace test_sym_solver_three_condition_properties
}  // namespace qb
