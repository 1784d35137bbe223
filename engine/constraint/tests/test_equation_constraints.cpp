// Coordinates, vector differences and equations through the facade: the exact value each
// edge keeps, the figure the solve makes of it, refusals of equations of the wrong kind,
// and a point letting go of a line made from its equation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/xy_equation_analyzer.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/sym_curve_equations.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_gfunction.h"

namespace qb {
namespace test_equation_constraints {

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and no
// points, curves or constraints carry over. The tests share one pattern: build objects, attach an
// equation through the engine, check the flag the engine sets and the type code of the returned
// edge, then read the result.
class EquationConstraints : public ::testing::Test {
  protected:
    EquationConstraints() { engine_.SetupNamespaces(); }

    // The coordinates are only a starting place: a later solve may move the point, as it moves (0,
    // 0) to (3, -2) in the first test.
    HBGObject Point(double x, double y) {
        return engine_.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false);
    }
    // The name is what ToText prints and the value is what a numeric solve uses, so one scalar can
    // show that the exact and the numeric side are both kept.
    static SymScalar Var(const wchar_t* name, double value) {
        return SymScalar(std::wstring(name), HBReal(value));
    }
    // Builds the equation as an expression node. Nothing is compared here, so x + y = 1 stays a
    // relation for the engine to read by its form.
    static SymScalar Eq(const SymScalar& left, const SymScalar& right) {
        return SymScalar(new EqualRValue(left, right));
    }
    // Reads the point's present numeric position, which is the solved one only after
    // ResolveConstraints has succeeded.
    static double X(const HBGObject& p) { return p->as_point().x.GetValue(); }
    static double Y(const HBGObject& p) { return p->as_point().y.GetValue(); }

    // The value 0 plays no part in the equations below: (x - 1)^2 + y^2 = 4 is read as a circle
    // although it does not hold at x = y = 0.
    const SymScalar x_ = Var(L"x", 0);
    const SymScalar y_ = Var(L"y", 0);
    constraint_engine engine_;
};

TEST_F(EquationConstraints, CoordinatesKeepTheirExactValuesAndPlaceThePoint) {
    const HBGObject a = Point(0, 0);
    bool accepted = false;
    // The edge must keep the name u while the solve uses its value 3.
    const HBGObject e = engine_.AddCoordinates(a, Var(L"u", 3), SymScalar(-2), accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(e->type_code(), gtype::kCoordinates);
    const auto& coordinates = dynamic_cast<const SymCoordinates&>(*e);
    EXPECT_EQ(coordinates.symbolic_vector().X().ToText(), L"u");
    EXPECT_EQ(coordinates.symbolic_vector().Y().ToText(), L"(-2)");
    // Asserted, not just expected, because the positions read next mean nothing if the solve
    // failed.
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(X(a), 3.0, 1e-12);
    EXPECT_NEAR(Y(a), -2.0, 1e-12);

    // A point has one coordinate constraint.
    bool again = true;
    engine_.AddCoordinates(a, SymScalar(1), SymScalar(1), again);
    // The flag went in as true, so false here shows that the refused call wrote to it.
    EXPECT_FALSE(again);
}

TEST_F(EquationConstraints, AVectorDifferencePlacesTheSecondPointFromTheFirst) {
    const HBGObject a = Point(1, 1);
    const HBGObject b = Point(5, 5);
    bool accepted = false;
    bool fixed = false;
    // Pins the first point at (1, 1). The difference relates the two points only to each other, so
    // without this the second would have no definite place to be checked against.
    engine_.AddCoordinates(a, SymScalar(1), SymScalar(1), fixed);
    ASSERT_TRUE(fixed);
    const HBGObject e =
        engine_.AddVectorDifference(a, b, SymScalar(2), SymScalar(-1) / SymScalar(2), accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(e->type_code(), gtype::kVectorDifference);
    const auto& difference = dynamic_cast<const SymVectorDifference&>(*e);
    // The text shows how the quotient is held: -1 times 2 to the power -1. A change in how
    // division is built or printed would alter this string even with the value still -0.5.
    EXPECT_EQ(difference.symbolic_vector().X().ToText(), L"2");
    // Kept exactly as given, not as a number.
    EXPECT_EQ(difference.symbolic_vector().Y().ToText(), L"((-1)*(2)^((-1)))");
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // (1, 1) plus (2, -1/2) gives (3, 0.5), so b has to leave its starting place at (5, 5).
    EXPECT_NEAR(X(b), 3.0, 1e-12);
    EXPECT_NEAR(Y(b), 0.5, 1e-12);
}

TEST_F(EquationConstraints, ACircleFollowsItsEquation) {
    const HBGObject centre = Point(1, 1);
    const HBGObject through = Point(3, 1);
    const HBGObject circle = engine_.AddCircle(centre, through, false);
    ASSERT_TRUE(circle);
    // Counted after the circle and its points exist, so an equal count later means that the
    // refused equation left no object behind.
    const int32_t objects = engine_.Objects().count();

    // Not a circle's equation: nothing is built.
    bool refused = true;
    EXPECT_FALSE(engine_.AddCircleEquation(circle, Eq(x_ + y_, SymScalar(1)), refused));
    EXPECT_FALSE(refused);
    EXPECT_EQ(engine_.Objects().count(), objects);

    // (x - 1)^2 + y^2 = 4: centre (1, 0), radius 2.
    const SymScalar dx = x_ - SymScalar(1);
    bool accepted = false;
    const HBGObject e =
        engine_.AddCircleEquation(circle, Eq(dx * dx + y_ * y_, SymScalar(4)), accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(e->type_code(), gtype::kCircleEquation);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(X(centre), 1.0, 1e-9);
    EXPECT_NEAR(Y(centre), 0.0, 1e-9);
    // The equation fixes the radius but not where on the circle this point lies, so only its
    // distance from (1, 0) is checked.
    EXPECT_NEAR(std::hypot(X(through) - 1.0, Y(through)), 2.0, 1e-9);
}

TEST_F(EquationConstraints, APointGivenCoordinatesLetsGoOfAnAxisButNotOfAnotherLine) {
    const HBGObject axis = engine_.AddLine(SymScalar(0), SymScalar(1), SymScalar(-1), false);
    const HBGObject other = engine_.AddLine(SymScalar(1), SymScalar(0), SymScalar(-1), false);
    bool accepted = false;
    // Not a line's equation.
    EXPECT_FALSE(engine_.AddLineEquation(axis, Eq(x_ * x_, y_), accepted, true));
    EXPECT_FALSE(accepted);
    // The x axis, made from its equation, and the line x = 2, given one afterwards.
    const HBGObject e = engine_.AddLineEquation(axis, Eq(y_, SymScalar(0)), accepted, true);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(e->type_code(), gtype::kLineEquation);
    EXPECT_TRUE(dynamic_cast<const SymLineEquation&>(*e).fixed_form());
    engine_.AddLineEquation(other, Eq(x_, SymScalar(2)), accepted, false);
    ASSERT_TRUE(accepted);

    // (2, 0) is where y = 0 and x = 2 meet, so both incidences can hold at once and the solve has
    // an answer.
    const HBGObject p = Point(2, 0);
    bool onAxis = false;
    bool onOther = false;
    const HBGObject first = engine_.AddIncidence(p, axis, onAxis);
    const HBGObject second = engine_.AddIncidence(p, other, onOther);
    ASSERT_TRUE(onAxis && onOther);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(X(p), 2.0, 1e-9);
    EXPECT_NEAR(Y(p), 0.0, 1e-9);

    // Returns true when an incidence was removed. The one on the axis leaves the engine, so its
    // index becomes -1, while the one on x = 2 stays.
    EXPECT_TRUE(engine_.DetachFromEquationLines(p, nullptr));
    EXPECT_EQ(engine_.IndexOfObject(first), -1);
    EXPECT_GE(engine_.IndexOfObject(second), 0);
    // Nothing is left to let go of.
    EXPECT_FALSE(engine_.DetachFromEquationLines(p, nullptr));
}

TEST_F(EquationConstraints, AFunctionEquationRedefinesTheGraphAndStartsZeroParametersAtOne) {
    const SymScalar a = Var(L"a", 0);
    const HBGObject graph = engine_.AddFunction(a * x_, x_);
    ASSERT_TRUE(graph);
    auto& function = dynamic_cast<SymGFunction&>(*graph);
    // Sets the parameter to zero explicitly, so the 1.0 found later can only come from adding the
    // equation.
    function.set_parameter_value(0, HBReal(0.0));
    bool accepted = false;
    // The variable comes before the expression here, the reverse of AddFunction above. With a left
    // at 0, a * x^2 would be the flat line y = 0 whatever its form.
    const HBGObject e = engine_.AddFunctionEquation(graph, x_, a * x_ * x_, accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(e->type_code(), gtype::kFunctionEquation);
    // The curve's own variable is X, so that a user variable x stays the user's.
    EXPECT_EQ(function.variable().ToText(), L"X");
    // Only a counts as a parameter; the curve's variable is held apart from the list.
    ASSERT_EQ(function.parameter_count(), 1);
    EXPECT_EQ(function.GetParameter(0).ToText(), L"a");
    EXPECT_EQ(function.parameter_value(0).GetValue(), 1.0);
    const auto& equation = dynamic_cast<const SymFunctionEquation&>(*e);
    EXPECT_EQ(equation.curve_variable().ToText(), L"X");

    // Only function graphs and polar functions take a function equation.
    const HBGObject line = engine_.AddLine(SymScalar(0), SymScalar(1), SymScalar(0), false);
    bool refused = true;
    EXPECT_FALSE(engine_.AddFunctionEquation(line, x_, a * x_, refused));
    EXPECT_FALSE(refused);
}

TEST_F(EquationConstraints, AConicTakesTheValueOfItsEquationAndKeepsItsKind) {
    const HBGObject conic =
        engine_.AddCentralConic(Point(-1, 0), Point(1, 0), Point(0, 1), 0, false);
    ASSERT_TRUE(conic);
    const int32_t objects = engine_.Objects().count();
    bool refused = true;
    // x^3 = y is of third degree, so it cannot describe a conic.
    EXPECT_FALSE(engine_.AddEllipseEquation(conic, Eq(x_ * x_ * x_, y_), refused));
    EXPECT_FALSE(refused);
    EXPECT_EQ(engine_.Objects().count(), objects);

    // x^2/9 + y^2/4 = 1.
    const SymScalar equation = Eq(x_ * x_ / SymScalar(9) + y_ * y_ / SymScalar(4), SymScalar(1));
    SymGeometricSolver& solver = engine_.SymbolicSolver();
    SymEllipse expected(&solver);
    // The analyzer is called directly to get a reference value. SubstituteXY has to be applied by
    // hand here, whereas AddEllipseEquation below takes the equation as written.
    ASSERT_TRUE(XYEquationAnalyzer(&engine_, &solver)
                    .ConicFromEquation(constraint_engine::SubstituteXY(equation), expected));
    bool accepted = false;
    const HBGObject e = engine_.AddEllipseEquation(conic, equation, accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(e->type_code(), gtype::kEllipseEquation);
    const auto& exact = dynamic_cast<const SymGBasicEllipse&>(*conic);
    EXPECT_EQ(exact.symbolic_value().Kind(), kSymConicEllipse);
    // The conic's exact value is the one read from the equation.
    const SymEllipse& value = exact.symbolic_value();
    // Read without a solve in between: the exact value is already in place once the equation is
    // accepted. Comparing with the analyzer's result avoids tying the test to one way of scaling
    // the ellipse.
    EXPECT_NEAR(value.SecondAxisSquare().Value().GetValue(),
                expected.SecondAxisSquare().Value().GetValue(), 1e-12);
    EXPECT_NEAR(value.AxisPoint().X().Value().GetValue(),
                expected.AxisPoint().X().Value().GetValue(), 1e-12);
    EXPECT_NEAR(value.BasePoint().X().Value().GetValue(), 0.0, 1e-12);
}

TEST_F(EquationConstraints, ParametricEquationsRedefineTheCurveOnItsOwnParameter) {
    const SymScalar t = Var(L"t", 0);
    const SymScalar a = Var(L"a", 0);
    // Starts as (t, t^2), with no parameter besides t itself, so the a found at the end must come
    // from the new equations.
    const HBGObject curve =
        engine_.AddDraggableParametricCurve(t, t * t, t, HBReal(0.0), HBReal(1.0));
    ASSERT_TRUE(curve);
    bool accepted = false;
    const HBGObject e = engine_.AddParametricEquations(curve, a * t, t * t, t, accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(e->type_code(), gtype::kParametricEquations);
    const auto& equations = dynamic_cast<const SymParametricEquations&>(*e);
    // The edge names the variable T although the caller passed t, just as function equations use X
    // for x.
    EXPECT_EQ(equations.parameter_variable().ToText(), L"T");
    const auto& draggable = dynamic_cast<const SymGDraggableParametricCurve&>(*curve);
    ASSERT_EQ(draggable.parameter_count(), 1);
    EXPECT_EQ(draggable.GetParameter(0).ToText(), L"a");
    // a was created with value 0, which would make a * t zero everywhere and flatten the curve
    // onto the y axis; it starts at 1 instead.
    EXPECT_EQ(draggable.parameter_value(0).GetValue(), 1.0);
}

}  // namespace test_equation_constraints
}  // namespace qb
