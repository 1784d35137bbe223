// The three-condition circle step's solve: each mixture of references and edges reaches
// its solver with the distances, side codes and sides that solver reads, so that the
// named figures give their circles.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/construct/sym_construct_cddd.h"
#include "engine/geometry/tests/recording_variable_provider.h"

namespace qb {
namespace test_sym_construct_cddd {

using test_doubles::RecordingVariableProvider;
using Step = SymConstructCDDD;
using Kind = Step::ReferenceKind;
using Edge = Step::EdgeKind;

const double kSqrt2 = std::numbers::sqrt2;
const double kSqrt3 = std::numbers::sqrt3;

double V(const SymScalar& s) { return s.Value().GetValue(); }
SymScalar Num(double v) { return SymScalar(HBReal(v)); }

Step::Condition PointCondition(double x, double y, Edge edge) {
    Step::Condition c;
    c.kind = Kind::Point;
    c.edge = edge;
    c.circle = SymCircle(SymPoint(Num(x), Num(y)), SymScalar(0));
    return c;
}
Step::Condition CircleCondition(double x, double y, double r, Edge edge, int sideSign) {
    Step::Condition c = PointCondition(x, y, edge);
    c.kind = Kind::Circle;
    c.circle = SymCircle(SymPoint(Num(x), Num(y)), Num(r));
    c.sideSign = sideSign;
    return c;
}
Step::Condition LineCondition(int a, int b, int cc, Edge edge, int sideSign) {
    Step::Condition c;
    c.kind = Kind::Line;
    c.edge = edge;
    c.line = SymLine(SymScalar(a), SymScalar(b), SymScalar(cc), false);
    c.sideSign = sideSign;
    return c;
}

::testing::AssertionResult IsCircle(const SymCircle& c, double x, double y, double r) {
    const double cx = V(c.Centre().X()), cy = V(c.Centre().Y()), cr = V(c.Radius());
    if (std::abs(cx - x) < 1e-12 && std::abs(cy - y) < 1e-12 && std::abs(cr - r) < 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "circle (" << cx << ", " << cy << ") r " << cr;
}

class SymConstructCDDDTest : public ::testing::Test {
  protected:
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
    Step::ReferenceEdges none;

    SymCircle Solve(const std::array<Step::Condition, 3>& conditions,
                    const Step::ReferenceEdges& edges, int branch = 1, s_point q = s_point()) {
        status = -1;
        return Step::Solve(solver, conditions, edges, branch, q, status);
    }
    int status = -1;
};

TEST_F(SymConstructCDDDTest, TranslatesDistancesAndSideCodes) {
    Step::Condition c = CircleCondition(0, 0, 5, Edge::Distance, 1);
    c.value = SymScalar(2);
    Step::SolverCondition t = Step::Translate(c);
    EXPECT_EQ(V(t.distance), 3.0);  // the radius minus the gap: the circle lies inside
    EXPECT_EQ(t.sideCode, -1);
    EXPECT_EQ(t.lineSide, -1);
    c.sideSign = -1;
    t = Step::Translate(c);
    EXPECT_EQ(V(t.distance), 7.0);
    EXPECT_EQ(t.sideCode, 1);
    c.circumference = false;
    EXPECT_EQ(Step::Translate(c).sideCode, 0);
    Step::Condition p = PointCondition(1, 1, Edge::Distance);
    p.value = SymScalar(4);
    EXPECT_EQ(V(Step::Translate(p).distance), 4.0);
    EXPECT_EQ(Step::Translate(p).sideCode, 1);
    p.circumference = false;
    EXPECT_EQ(Step::Translate(p).sideCode, 0);
}

TEST_F(SymConstructCDDDTest, EachMixtureReachesItsSolver) {
    EXPECT_TRUE(IsCircle(
        Solve({PointCondition(0, 0, Edge::Incidence), PointCondition(2, 0, Edge::Incidence),
               PointCondition(0, 2, Edge::Incidence)},
              none),
        1, 1, kSqrt2));
    // Three separate unit circles touched from outside: the general solver, whose side
    // codes are negated by the step.
    EXPECT_TRUE(IsCircle(Solve({CircleCondition(0, 0, 1, Edge::Tangency, -1),
                                CircleCondition(4, 0, 1, Edge::Tangency, -1),
                                CircleCondition(0, 4, 1, Edge::Tangency, -1)},
                               none),
                         2, 2, 2 * kSqrt2 - 1));
    EXPECT_EQ(status, 0);
    // The same circles touching each other: the closed form.
    Step::ReferenceEdges touching;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) touching.touching[i][j] = i != j;
    EXPECT_TRUE(IsCircle(Solve({CircleCondition(0, 0, 1, Edge::Tangency, -1),
                                CircleCondition(2, 0, 1, Edge::Tangency, -1),
                                CircleCondition(1, kSqrt3, 1, Edge::Tangency, -1)},
                               touching),
                         1, kSqrt3 / 3, 1 / (3 + 2 * kSqrt3)));
    EXPECT_EQ(status, 0);
    // Three lines: sides +1, +1, -1 are the negated stored signs.
    EXPECT_TRUE(IsCircle(Solve({LineCondition(1, 0, 0, Edge::Tangency, -1),
                                LineCondition(0, 1, 0, Edge::Tangency, -1),
                                LineCondition(1, 0, -4, Edge::Tangency, 1)},
                               none),
                         2, 2, 2));
    // A line, a point on it and a second point: touching the line at the first.
    Step::ReferenceEdges onLine;
    onLine.incident[1][0] = onLine.incident[0][1] = true;
    EXPECT_TRUE(IsCircle(
        Solve({LineCondition(0, 1, 0, Edge::Tangency, -1), PointCondition(0, 0, Edge::Incidence),
               PointCondition(2, 2, Edge::Incidence)},
              onLine),
        0, 2, 2));
    // Without the point on the line: the two-candidate solver, here the circles through
    // (0, 2) and (0, 6) touching y = 0.
    for (int branch : {1, -1}) {
        EXPECT_TRUE(IsCircle(
            Solve({PointCondition(0, 2, Edge::Incidence), PointCondition(0, 6, Edge::Incidence),
                   LineCondition(0, 1, 0, Edge::Tangency, -1)},
                  none, branch),
            -branch * 2 * kSqrt3, 4, 4));
    }
}

TEST_F(SymConstructCDDDTest, CircleInAnAngleFollowsTheDrawnCircle) {
    Step::ReferenceEdges edges;
    edges.touching[0][1] = edges.touching[1][0] = edges.touching[0][2] = edges.touching[2][0] =
        true;
    const std::array<Step::Condition, 3> conditions{CircleCondition(3, 3, 3, Edge::Tangency, -1),
                                                    LineCondition(0, 1, 0, Edge::Tangency, -1),
                                                    LineCondition(1, 0, 0, Edge::Tangency, -1)};
    const double k = 3 - 2 * kSqrt2;
    // Drawn near the vertex: the smaller neighbour.
    EXPECT_TRUE(IsCircle(Solve(conditions, edges, 1, s_point(HBReal(0.5), HBReal(0.5))), 3 * k,
                         3 * k, 3 * k));
    const SymCircle away = Solve(conditions, edges, 1, s_point(HBReal(17), HBReal(17)));
    EXPECT_NEAR(V(away.Radius()), 3 * (3 + 2 * kSqrt2), 1e-11);
}

TEST_F(SymConstructCDDDTest, NoCircleIsAFailure) {
    // Two points on opposite sides of the line the circle must touch.
    const SymCircle c =
        Solve({PointCondition(0, 2, Edge::Incidence), PointCondition(0, -6, Edge::Incidence),
               LineCondition(0, 1, 0, Edge::Tangency, -1)},
              none);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsCircle(c, 0, 0, 1));
}

}  // namespace test_sym_construct_cddd
}  // namespace qb
