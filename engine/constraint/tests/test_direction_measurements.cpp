// The engine's measurements of slopes, directions, oriented angles, arc lengths and
// regular n-gons: stated directions in the form they were given, otherwise read from the
// exact lines, agreeing with the numeric figure.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_direction_measurements {

// Checks measured slopes, directions, angles, arc lengths and n-gon sizes against figures worked
// out by hand, then against a drawn line. The fixture holds one engine and builds symbolic points
// and lines in it; most measurements come back as expressions, which Number turns into doubles.
// None of the fixture's tests solve, so a stated angle or slope may disagree with its line, and
// the answer shows which of the two was read. The last test does solve, because its expected
// values come from the drawn segment.
class MeasureFigure : public ::testing::Test {
  protected:
    MeasureFigure() { engine.SetupNamespaces(); }

    SymGeometricSolver* Solver() { return &engine.SymbolicSolver(); }
    static SymScalar Num(double x) { return SymScalar(HBReal(x)); }

    HBGObject Point(double x, double y) {
        HBGObject p(new SymGPoint(Solver(), SymVector(Num(x), Num(y), false)));
        EXPECT_TRUE(engine.AddObject(p.get()));
        return p;
    }
    // The line a x + b y + c = 0; its direction runs along (b, -a).
    HBGObject Line(double a, double b, double c) {
        HBGObject l(new SymGLine(Solver(), SymLine(Num(a), Num(b), Num(c), false)));
        EXPECT_TRUE(engine.AddObject(l.get()));
        return l;
    }

    constraint_engine engine;
};

// Reevaluates before reading, so the comparison uses the expression as it now stands.
double Number(SymScalar s) {
    s.Reevaluate();
    return s.Value().GetValue();
}

TEST_F(MeasureFigure, ADirectionOfAnExactLineIsAFullTurnAngleOrDegrees) {
    struct Case {
        double a, b, radians;
    };
    // Down-left (-1, -1) lies between π and 2π; straight up is π/2; along x is 0.
    for (const Case& c : {Case{1, -1, 1.25 * M_PI}, Case{-1, 0, 0.5 * M_PI}, Case{0, 1, 0.0},
                          Case{1, 0, 1.5 * M_PI}}) {
        SCOPED_TRACE(c.radians);
        const HBGObject l = Line(c.a, c.b, 2);
        // The flag picks the unit: for the first case false gives 1.25π and true gives 225.
        EXPECT_NEAR(Number(engine.MeasureDirection(l, false)), c.radians, 1e-12);
        EXPECT_NEAR(Number(engine.MeasureDirection(l, true)), c.radians * 180 / M_PI, 1e-9);
    }
    // (-2, -1): the slope of the line is 1/2.
    EXPECT_NEAR(Number(engine.MeasureSlope(Line(1, -2, 0))), 0.5, 1e-12);
}

TEST_F(MeasureFigure, AStatedDirectionIsTheMeasurementInTheFormItWasGiven) {
    const HBGObject l = Line(1, 1, 0), m = Line(1, -1, 0);
    // Neither stated value fits its line: l runs along (1, -1), not at 0.75 radians, and m has
    // slope 1, not 3. A measurement read from the wrong source therefore gives a visibly different
    // result.
    const SymScalar alpha(L"\u03b1", HBReal(0.75));
    HBGObject byAngle(new SymDirection(l.get(), SymAngleValue(alpha, 0), false));
    HBGObject bySlope(new SymDirection(m.get(), SymScalar(3), s_vector(1, 3).Unit()));
    ASSERT_TRUE(engine.AddObject(byAngle.get()));
    ASSERT_TRUE(engine.AddObject(bySlope.get()));
    EXPECT_EQ(engine.MeasureDirection(l, false).ToText(), L"\u03b1");
    EXPECT_EQ(engine.MeasureSlope(m).ToText(), L"3");
    // Asked in the other form, each is read from the exact line.
    EXPECT_NEAR(Number(engine.MeasureSlope(l)), -1.0, 1e-12);
    EXPECT_NEAR(Number(engine.MeasureDirection(m, false)), 1.25 * M_PI, 1e-12);
}

TEST_F(MeasureFigure, OrientAngleFollowsTheTurnAndTheSides) {
    // Directions (1, 0) and (0, 1): the second turns counter-clockwise from the first.
    const HBGObject x = Line(0, 1, 0), y = Line(-1, 0, 0);
    const SymScalar t(L"t", HBReal(0.5));
    struct Case {
        const HBGObject &first, &second;
        int32_t side1, side2;
        double expected;
    };
    // With s = 1 when the second line turns counter-clockwise from the first and -1 when
    // clockwise, opposite sides give s·t and equal sides give π - s·t. For {y, x, -1, -1}, s is
    // -1, so the result is π + 0.5. Results are not brought into a range: {y, x, 1, -1} stays at
    // -0.5.
    const Case cases[] = {
        {x, y, 1, -1, 0.5},         {y, x, 1, -1, -0.5},        {x, y, 1, 1, M_PI - 0.5},
        {x, y, -1, -1, M_PI - 0.5}, {y, x, -1, -1, M_PI + 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const SymScalar oriented =
            constraint_engine::OrientAngle(t, c.first.get(), c.second.get(), c.side1, c.side2);
        EXPECT_NEAR(Number(oriented), c.expected, 1e-12);
        // The angle must remain an expression in t; a bare number of the right size would fail
        // here.
        EXPECT_TRUE(oriented.Contains(t, true));
    }
}

TEST_F(MeasureFigure, AnArcLengthOfAnythingButAnApproximationIsZero) {
    const HBGObject p = Point(1, 2);
    EXPECT_TRUE(engine.MeasureArcLength(p).IsZero());
    EXPECT_EQ(engine.MeasureArcLengthValue(Line(1, 0, 0)), HBReal(0));
}

TEST_F(MeasureFigure, ARegularNgonMeasuresItsAreaAndPerimeter) {
    const HBGObject centre = Point(1, 1), first = Point(4, 5);
    for (int n : {3, 4, 7}) {
        SCOPED_TRACE(n);
        HBGObject ngon(new SymGNgon(Solver(), centre.get(), first.get(), SymScalar(n)));
        // The first vertex lies 3 across and 4 up from the centre, so the circumradius is 5 for
        // every n. For n = 4 the area is 4·25·sin(π/2)/2 = 50.
        const double r = 5;
        EXPECT_NEAR(Number(engine.MeasureArea(ngon)), n * r * r * std::sin(2 * M_PI / n) / 2, 1e-9);
        EXPECT_NEAR(Number(engine.MeasurePerimeter(ngon)), n * 2 * r * std::sin(M_PI / n), 1e-9);
        EXPECT_NEAR(engine.MeasureAreaValue(ngon).GetValue(),
                    n * r * r * std::sin(2 * M_PI / n) / 2, 1e-9);
    }
}

TEST(MeasureRandomFigures, SlopesAndDirectionsOfFreeSegmentsAgreeWithTheDrawing) {
    std::mt19937 random(3141);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    for (int round = 0; round < 20; ++round) {
        constraint_engine engine;
        engine.SetupNamespaces();
        auto point = [&] {
            const SymVector at(SymScalar(HBReal(coordinate(random))),
                               SymScalar(HBReal(coordinate(random))), false);
            HBGObject p(new SymGPoint(&engine.SymbolicSolver(), at));
            EXPECT_TRUE(engine.AddObject(p.get()));
            return p;
        };
        const HBGObject a = point(), b = point();
        HBGObject segment(new SymGSegment(&engine.SymbolicSolver(), a.get(), b.get()));
        ASSERT_TRUE(engine.AddObject(segment.get()));
        ASSERT_EQ(engine.Solve(), kGraphSolved);
        const s_line drawn = segment->as_line();
        // The line runs along (b, -a) for the normal (a, b), hence this argument order. atan2 can
        // answer a negative angle, while directions are measured from 0 up to 2π: normal (1, 0)
        // gives -π/2, which becomes 3π/2.
        double angle = std::atan2(-drawn.n.x.GetValue(), drawn.n.y.GetValue());
        if (angle < 0) angle += 2 * M_PI;
        const SymScalar direction = engine.MeasureDirection(segment, false);
        EXPECT_NEAR(Number(direction), angle, 1e-9) << direction.ToText();
        // The tolerance grows with the slope, since a nearly vertical segment divides by a small
        // b: a slope of 1000 is allowed about 1e-6.
        EXPECT_NEAR(Number(engine.MeasureSlope(segment).NormalizeAndSimplify()),
                    -drawn.n.x.GetValue() / drawn.n.y.GetValue(),
                    1e-9 * (1 + std::fabs(-drawn.n.x.GetValue() / drawn.n.y.GetValue())));
    }
}

}  // namespace test_direction_measurements
}  // namespace qb
