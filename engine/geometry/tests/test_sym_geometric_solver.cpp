/*
 * Checks a symbolic geometry solver on small worked cases: lines, feet, parallels and crossings
 * are built from exact integers or from variables that carry a value, then compared by value, by
 * printed text or by node identity. The solver asks a recording provider for names, so the
 * provider's list shows which sub-expressions were named and in what order. That list and its
 * counters build up over the calls within a test until a reset, so the order of calls is part of
 * what is checked. Later tests call the provider directly, and the algebra component through the
 * solver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"

namespace qb {
namespace test_sym_geometric_solver {

using test_doubles::RecordingVariableProvider;

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }

double V(const SymScalar& s) { return s.Value().GetValue(); }

// Tests the node as well as the value: an unreduced expression that merely evaluates to n fails,
// so this proves the result was simplified to an integer.
bool IsInteger(const SymScalar& s, double n) {
    return s.IsTag(NodeTag::Integer) && s.Value().GetValue() == n;
}

class SolverTest : public ::testing::Test {
  protected:
    // Must stay declared before the solver, which is constructed from it, since members are
    // initialised in declaration order. Each test gets a new fixture, so its names start again at
    // index 0.
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
};

// --- The primitives' own cases -----------------------------------------------------------

TEST_F(SolverTest, LineThroughPointsOrientation) {
    const SymLine xAxis = solver.LineThroughPoints(SymPoint(SymScalar(0), SymScalar(0)),
                                                   SymPoint(SymScalar(1), SymScalar(0)));
    EXPECT_EQ(V(xAxis.NormalX()), 0.0);
    EXPECT_EQ(V(xAxis.NormalY()), 1.0);
    EXPECT_EQ(V(xAxis.Constant()), 0.0);
    // Swapping the points reverses the normal: its y part is the second x minus the first, here 0
    // - 1 = -1.
    const SymLine reversed = solver.LineThroughPoints(SymPoint(SymScalar(1), SymScalar(0)),
                                                      SymPoint(SymScalar(0), SymScalar(0)));
    EXPECT_EQ(V(reversed.NormalY()), -1.0);
    EXPECT_TRUE(provider.Names().empty());
}

// The printed text pins the exact shape of each expression, so a rewrite with equal values still
// fails here. A change of term order or of sign handling in a primitive means updating these
// strings.
TEST_F(SolverTest, ShapesOfThePrimitives) {
    const SymPoint a(Var(L"a", 1), Var(L"b", 2)), p(Var(L"p", 4), Var(L"q", -1));
    const SymLine through = solver.LineThroughPoints(a, p);
    EXPECT_EQ(through.Normal().ToText(15), L"((((-1)*q)+((-1)*((-1)*b))),(p+((-1)*a)))");
    EXPECT_EQ(through.Constant().ToText(),
              L"(((((-1)*((-1)*q))+((-1)*((-1)*((-1)*b))))*a)+((((-1)*p)+((-1)*((-1)*a)))*b))");
    const SymLine bisector = solver.PerpendicularBisector(a, p);
    // The constant is minus the dot product of p - a with the midpoint. With a = (1, 2) and p =
    // (4, -1) it is -3 * 5 / 2 + 3 * 1 / 2 = -6.
    EXPECT_EQ(bisector.Constant().ToText(),
              L"(((((-1)*p)+((-1)*((-1)*a)))*(a+p)*(2)^((-1)))+"
              L"((((-1)*q)+((-1)*((-1)*b)))*(b+q)*(2)^((-1))))");
    const SymLine line(Var(L"m", 1), Var(L"n", 2), Var(L"c", 3), false);
    // Dividing by m^2 + n^2 means the normal need not have unit length. Here x = (16 + 2 - 3) / 5
    // = 3 and y = (-1 - 8 - 6) / 5 = -3, and 3 + 2 * (-3) + 3 = 0 puts the foot on the line.
    const SymPoint foot = solver.FootOfPerpendicular(p, line);
    EXPECT_EQ(foot.ToText(15),
              L"(((((p*n*n)+((-1)*(q*m*n)))+((-1)*(m*c)))*(((m*m)+(n*n)))^((-1))),"
              L"((((q*m*m)+((-1)*(p*m*n)))+((-1)*(n*c)))*(((m*m)+(n*n)))^((-1))))");
    // A positive s moves the line towards the side its normal points to, while the point offset
    // below subtracts the unit normal times s and so moves the other way. The two signs must not
    // be mixed up.
    EXPECT_EQ(solver.ParallelAtDistance(line, Var(L"s", 1)).Constant().ToText(),
              L"(c+((-1)*(s*(((m*m)+(n*n)))^(1/2))))");
    EXPECT_EQ(solver.OffsetAlongNormal(p, line, Var(L"s", 1)).ToText(15),
              L"((p+((-1)*(m*s*((((m*m)+(n*n)))^(1/2))^((-1))))),"
              L"(q+((-1)*(n*s*((((m*m)+(n*n)))^(1/2))^((-1))))))");
    // The determinant is 1 * (-1) - 2 * 3 = -7 and both numerators are 7, so the crossing is (-1,
    // -1).
    const SymPoint crossing =
        solver.IntersectLines(line, SymLine(Var(L"k", 3), Var(L"l", -1), Var(L"e", 2), false));
    EXPECT_EQ(
        crossing.ToText(15),
        L"((((c*(-1)*l)+(n*e))*(\u03c6[0])^((-1))),(((k*c)+((-1)*(m*e)))*(\u03c6[0])^((-1))))");
    // Only the crossing's determinant takes a name; the squared lengths and roots in the earlier
    // primitives stay written out.
    EXPECT_EQ(provider.Names(), std::vector<std::wstring>{L"\u03c6[0]"});
}

TEST_F(SolverTest, IntersectingTheAxesNamesNothing) {
    const SymLine yAxis(SymScalar(1), SymScalar(0), SymScalar(0), false);
    const SymLine xAxis(SymScalar(0), SymScalar(1), SymScalar(0), false);
    const SymPoint origin = solver.IntersectLines(yAxis, xAxis);
    EXPECT_TRUE(IsInteger(origin.X(), 0));
    EXPECT_TRUE(IsInteger(origin.Y(), 0));
    EXPECT_TRUE(provider.Names().empty());  // the determinant is exactly 1
}

// The determinant 1 * 2 - 1 * 2 has value 0 but is made of variables, so it is still named and
// divided by. Nothing is raised for parallel lines: a caller has to test whether the coordinates
// are finite.
TEST_F(SolverTest, ParallelLinesLeaveAZeroDenominator) {
    const SymLine first(Var(L"a", 1), Var(L"b", 1), Var(L"c", 0), false);
    const SymLine second(Var(L"a", 2), Var(L"b", 2), Var(L"c", 5), false);
    const SymPoint p = solver.IntersectLines(first, second);
    EXPECT_FALSE(p.X().Value().IsFinite());
    EXPECT_FALSE(p.Y().Value().IsFinite());
    EXPECT_EQ(provider.Names(), std::vector<std::wstring>{L"\u03c6[0]"});
}

TEST_F(SolverTest, FootOfAPointOnTheLineIsThePoint) {
    const SymLine line(Var(L"a", 3), Var(L"b", -4), Var(L"c", 5), false);
    const SymPoint on(Var(L"x", 1), Var(L"y", 2));  // 3 - 8 + 5 = 0
    const SymPoint foot = solver.FootOfPerpendicular(on, line);
    // The general formula is kept even though the point is already on the line: x is (16 + 24 -
    // 15) / 25 = 1.
    EXPECT_FALSE(foot.X().SameNode(on.X()));  // not reduced
    EXPECT_NEAR(V(foot.X()), 1.0, 1e-15);
    EXPECT_NEAR(V(foot.Y()), 2.0, 1e-15);
}

TEST_F(SolverTest, ParallelAtZeroKeepsTheConstant) {
    const SymScalar c = Var(L"c", 5);
    const SymLine line(Var(L"a", 3), Var(L"b", -4), c, false);
    // With an exact 0 the offset term drops out entirely, so the very same constant node comes
    // back, not just an equal value.
    EXPECT_TRUE(solver.ParallelAtDistance(line, SymScalar(0)).Constant().SameNode(c));
}

TEST_F(SolverTest, LineAtAQuarterTurnIsThePerpendicular) {
    const SymLine line(Var(L"a", 3), Var(L"b", -4), Var(L"c", 5), false);
    const SymPoint p(Var(L"x", 2), Var(L"y", 7));
    const SymLine turned = solver.LineAtAngle(line, PiConstant() / SymScalar(2), p);
    EXPECT_NEAR(V(Dot(turned.Normal(), line.Normal())), 0.0, 1e-12);
    // The turned line must also pass through p, which holds when its constant is minus the dot
    // product of its normal with p.
    EXPECT_NEAR(V(Dot(turned.Normal(), p) + turned.Constant()), 0.0, 1e-12);
    // A polar normal keeps its form: the angle grows by t.
    const SymLine polar(SymVector(std::make_unique<SymPolarVector>(SymScalar(1), Var(L"t", 1))),
                        SymScalar(0));
    const SymLine polarTurned = solver.LineAtAngle(polar, Var(L"s", 0.5), p);
    ASSERT_EQ(polarTurned.Normal().Representation().Kind(), kPolarVector);
    EXPECT_EQ(polarTurned.Normal().Angle().ToText(), L"(t+s)");
}

// --- Naming of sub-expressions -------------------------------------------------------------

TEST_F(SolverTest, DeterminantsAreNamedInCallOrder) {
    const SymLine l1(Var(L"a", 1), Var(L"b", 2), Var(L"c", 3), false);
    const SymLine l2(Var(L"d", -2), Var(L"e", 1), Var(L"f", 0), false);
    const SymPoint first = solver.IntersectLines(l1, l2);
    // The axes have determinant exactly 1 and use up no name, so the next named determinant is
    // number 1, not 2.
    solver.IntersectLines(SymLine(SymScalar(1), SymScalar(0), SymScalar(0), false),
                          SymLine(SymScalar(0), SymScalar(1), SymScalar(0), false));
    // Moving the lines by s and t changes only their constants, so the determinant is again that
    // of the two normals.
    const SymPoint centre = solver.PointAtDistancesFromLines(l1, Var(L"s", 1), l2, Var(L"t", 2));
    EXPECT_EQ(provider.Names(), (std::vector<std::wstring>{L"\u03c6[0]", L"\u03c6[1]"}));
    EXPECT_FALSE(provider.Created());  // intermediate variables only

    // The determinant is one shared intermediate variable in both coordinates.
    EXPECT_EQ(
        first.ToText(15),
        L"((((c*(-1)*e)+(b*f))*(\u03c6[0])^((-1))),(((d*c)+((-1)*(a*f)))*(\u03c6[0])^((-1))))");
    SymScalarList named;
    centre.X().IntermediateVarsNoDups(named);
    ASSERT_EQ(named.Count(), 1);
    const std::unique_ptr<SymScalar> only = named.PopFront();
    const auto* phi1 = only->As<RVIntermediateVariable>();
    ASSERT_NE(phi1, nullptr);
    EXPECT_EQ(phi1->Symbol().ToText(), L"\u03c6[1]");
    EXPECT_EQ(phi1->Mark(), 0);
    EXPECT_DOUBLE_EQ(V(phi1->Definition()), 5.0);  // 1*1 - 2*(-2)
}

TEST_F(SolverTest, PointOnALineThroughTheProvider) {
    const SymLine line(Var(L"a", 1), Var(L"b", 1), Var(L"c", -4), false);
    const s_point onLine(HBReal(1.5), HBReal(2.5));

    // Without an anchor: the foot of a new (u, v) point.
    const SymPoint free = provider.PlacePointOnLine(line, onLine, solver);
    EXPECT_DOUBLE_EQ(V(free.X()), 1.5);
    EXPECT_DOUBLE_EQ(V(free.Y()), 2.5);

    // With one: the anchor's foot moved along the line by a new d, named before the
    // foot's φ.
    provider.SetAnchor(SymPoint(Var(L"u", 0), Var(L"w", 0)), s_point(HBReal(0.0), HBReal(0.0)));
    ASSERT_TRUE(provider.AnchorSet());
    // The anchor (0, 0) has its foot at (2, 2), so d must have magnitude sqrt(0.5) to reach (1.5,
    // 2.5).
    const SymPoint anchored = provider.PlacePointOnLine(line, onLine, solver);
    EXPECT_NEAR(V(anchored.X()), 1.5, 1e-12);
    EXPECT_NEAR(V(anchored.Y()), 2.5, 1e-12);
    // The list covers both placements: u and v come from the first, d and φ from the second.
    EXPECT_EQ(provider.Names(),
              (std::vector<std::wstring>{L"u[0]", L"v[0]", L"d[0]", L"\u03c6[0]"}));
    provider.Reset();
    EXPECT_FALSE(provider.AnchorSet());
}

// What every provider does, shown on the recording one: the names and their order.
TEST_F(SolverTest, ProviderNamesAndOrder) {
    // Exactly 0 or 1 stays unwrapped and uses no name; anything else is wrapped.
    const SymScalar zero(0), one(1), two(2), x = Var(L"x", 3);
    EXPECT_TRUE(provider.MakeIntermediateD(zero, 0).SameNode(zero));
    EXPECT_TRUE(provider.MakeIntermediateD(one, 0).SameNode(one));
    // Being a constant is not enough to avoid a name: 2 is wrapped and takes d[0], which leaves
    // d[1] for x.
    EXPECT_TRUE(provider.MakeIntermediateD(two, 1).IsTag(NodeTag::IntermediateVariable));
    const SymScalar wrapped = provider.MakeIntermediateD(x, 0);
    EXPECT_EQ(wrapped.Value().GetValue(), 3.0);
    // Wrapping an existing expression does not count as creating a variable; the free line below
    // does.
    EXPECT_FALSE(provider.Created());

    // A free line: θ for the direction of its normal, then c for its offset.
    const SymLine line = provider.NewLineVariables(s_line(HBReal(0.0), HBReal(2.0), HBReal(4.0)));
    EXPECT_TRUE(provider.Created());
    EXPECT_EQ(line.Normal().Representation().Kind(), kPolarVector);
    EXPECT_TRUE(provider.FirstAngle().SameNode(line.Normal().Angle()));
    EXPECT_DOUBLE_EQ(V(line.NormalY()), 1.0);
    EXPECT_DOUBLE_EQ(V(line.Constant()), 2.0);
    const SymScalar theta = provider.NewThetaVariable(HBReal(0.5));
    EXPECT_EQ(provider.AngleVariables().size(), 2u);
    // A later angle is added to the list but does not replace the first one.
    EXPECT_FALSE(provider.FirstAngle().SameNode(theta));
    // Each letter has its own counter, while the list keeps the overall order of the requests.
    EXPECT_EQ(provider.Names(),
              (std::vector<std::wstring>{L"d[0]", L"d[1]", L"\u03b8[0]", L"c[0]", L"\u03b8[1]"}));

    // Reset restarts the counters.
    provider.Reset();
    EXPECT_EQ(provider.NewDVariable(HBReal(1.0)).ToText(), L"d[0]");
}

// The algebra component works over the solver's own provider: the square root of the
// discriminant it names is the provider's next φ.
TEST_F(SolverTest, AlgebraComponentNamesThroughTheSameProvider) {
    const SymGeometricSolver& shared = solver;
    SymScalar t1, t2;
    // The coefficients run from the highest power down: t^2 - 3t + 2 has discriminant 9 - 8 = 1
    // and roots (3 + 1) / 2 = 2 and (3 - 1) / 2 = 1, the larger one in t1. The return value is the
    // number of roots.
    EXPECT_EQ(
        shared.Algebra().SolveQuadratic(SymScalar(1), SymScalar(-3), SymScalar(2), t1, t2, false),
        2);
    EXPECT_DOUBLE_EQ(V(t1), 2.0);
    EXPECT_DOUBLE_EQ(V(t2), 1.0);
    EXPECT_EQ(provider.Names(), (std::vector<std::wstring>{L"\u03c6[0]"}));
    EXPECT_FALSE(provider.Created());
}

}  // namespace test_sym_geometric_solver
}  // namespace qb
