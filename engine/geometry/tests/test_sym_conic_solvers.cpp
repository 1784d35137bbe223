// Worked cases of the conic solvers: conics from foci and from points, a line meeting a
// conic, and the tangents of a conic with a given normal.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_quadratic_form.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/central_conic_constructions.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {
namespace test_sym_conic_solvers {

using test_doubles::RecordingVariableProvider;

SymScalar Num(double value) { return SymScalar(HBReal(value)); }
double V(const SymScalar& s) { return s.Value().GetValue(); }
SymPoint P(double x, double y) { return SymPoint(Num(x), Num(y)); }

::testing::AssertionResult At(const SymVector& p, double x, double y, double tolerance = 1e-12) {
    if (std::abs(V(p.X()) - x) <= tolerance && std::abs(V(p.Y()) - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << V(p.X()) << ", " << V(p.Y()) << ")";
}

// The coefficients' values divided by the first one of magnitude above 1e-9.
std::vector<double> Normalised(const SymEllipse& conic) {
    SymScalar k[6];
    conic.GetCoefficients(&k[0], &k[1], &k[2], &k[3], &k[4], &k[5]);
    std::vector<double> v;
    for (const SymScalar& s : k) v.push_back(V(s));
    double lead = 0;
    for (double x : v)
        if (lead == 0 && std::abs(x) > 1e-9) lead = x;
    for (double& x : v) x /= lead;
    return v;
}

void ExpectCoefficients(const SymEllipse& conic, std::vector<double> want) {
    const std::vector<double> got = Normalised(conic);
    double lead = 0;
    for (double x : want)
        if (lead == 0 && std::abs(x) > 1e-9) lead = x;
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i] / lead, 1e-9) << "coefficient " << i;
}

class ConicSolvers : public ::testing::Test {
  protected:
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};

    // A coefficient-defined conic of the solver.
    SymEllipse Conic(double A, double B, double H, double G, double F, double C) {
        return SymEllipse(&solver, Num(A), Num(B), Num(H), Num(G), Num(F), Num(C));
    }
};

// --- Conics from foci and from points ------------------------------------------------

TEST_F(ConicSolvers, ConicFromFociPlacesCentreVertexAndSecondAxis) {
    const SymEllipse e = solver.ConicFromFoci(P(-3, 0), P(3, 0), SymScalar(6), SymScalar(5), 0);
    EXPECT_EQ(e.Kind(), kSymConicEllipse);
    EXPECT_TRUE(e.Solver() == &solver);
    EXPECT_TRUE(At(e.BasePoint(), 0, 0));
    EXPECT_TRUE(At(e.AxisPoint(), 5, 0));
    EXPECT_DOUBLE_EQ(V(e.SecondAxisSquare()), 16);
    // The semi-axis and the square are named d, in this order.
    ASSERT_EQ(provider.Names().size(), 2u);
    EXPECT_TRUE(provider.Records()[0].definition.IsTag(NodeTag::Integer));
    ExpectCoefficients(e, {16, 25, 0, 0, 0, -400});
    // A hyperbola carries the negated square: foci at +-5, real semi-axis 3.
    const SymEllipse h = solver.ConicFromFoci(P(-5, 0), P(5, 0), SymScalar(10), SymScalar(3), 1);
    EXPECT_DOUBLE_EQ(V(h.SecondAxisSquare()), -16);
    ExpectCoefficients(h, {16, -9, 0, 0, 0, -144});
}

TEST_F(ConicSolvers, ConicFromFociAndDistancesHalvesTheSumOrTheAbsoluteDifference) {
    const SymEllipse h = solver.ConicFromFociAndDistances(P(-5, 0), P(5, 0), SymScalar(10),
                                                          SymScalar(2), SymScalar(8), 1);
    EXPECT_TRUE(At(h.AxisPoint(), 3, 0));
    EXPECT_NE(provider.Records()[0].definition.ToText().find(L"abs"), std::wstring::npos)
        << provider.Records()[0].definition.ToText();
    const SymEllipse e = solver.ConicFromFociAndDistances(P(-3, 0), P(3, 0), SymScalar(6),
                                                          SymScalar(4), SymScalar(6), 0);
    EXPECT_TRUE(At(e.AxisPoint(), 5, 0));
}

TEST_F(ConicSolvers, ParabolaFromFocusAndVertex) {
    const SymEllipse p = solver.ParabolaFromPoints(P(0, 1), P(0, 0));
    EXPECT_EQ(p.Kind(), kSymConicParabola);
    EXPECT_TRUE(At(p.BasePoint(), 0, 0));
    EXPECT_TRUE(At(p.AxisPoint(), 0, 1));
    ExpectCoefficients(p, {1, 0, 0, 0, -2, 0});  // x^2 = 4y
}

TEST_F(ConicSolvers, LinePairOfTheAxesIsXY) {
    SymScalar k[6];
    solver.LinePairCoefficients(SymLine(SymScalar(1), SymScalar(0), SymScalar(0), false),
                                SymLine(SymScalar(0), SymScalar(1), SymScalar(0), false), k[0],
                                k[1], k[2], k[3], k[4], k[5]);
    // The products vanish by the operators' shortcuts; the halved sums are built as
    // they stand.
    EXPECT_EQ(k[0].ToText(), L"0");
    EXPECT_EQ(k[1].ToText(), L"0");
    EXPECT_EQ(k[5].ToText(), L"0");
    EXPECT_DOUBLE_EQ(V(k[2]), 0.5);
    EXPECT_EQ(V(k[3]), 0);
    EXPECT_EQ(V(k[4]), 0);
}

TEST_F(ConicSolvers, ConicThroughFivePointsOfTheUnitCircle) {
    const double h = std::sqrt(0.5);
    const SymEllipse c =
        solver.ConicThroughFivePoints(P(1, 0), P(0, 1), P(-1, 0), P(0, -1), P(h, h));
    ExpectCoefficients(c, {1, 1, 0, 0, 0, -1});
    EXPECT_EQ(c.Kind(), kSymConicEllipse);
    EXPECT_FALSE(c.DefinedByPoints());
    // The line values at P5 (4), the pencil factor, then the six coefficients are named
    // first, in this order.
    ASSERT_GE(provider.Records().size(), 11u);
    EXPECT_NEAR(V(provider.Records()[4].definition),
                V(provider.Records()[0].definition) * V(provider.Records()[2].definition) /
                    (V(provider.Records()[1].definition) * V(provider.Records()[3].definition)),
                1e-12);
}

TEST_F(ConicSolvers, ConicThroughFourPointsFitsTheFiguresConic) {
    // The ellipse x^2/4 + y^2 = 1 through four of its points: one new free φ valued so
    // that the symbolic conic is that ellipse.
    const s_ellipse target(HBReal(0.25), HBReal(1), HBReal(0), HBReal(0), HBReal(0), HBReal(-1));
    const double y = std::sqrt(0.75);
    const size_t before = provider.Names().size();
    const SymEllipse c =
        solver.ConicThroughFourPoints(P(2, 0), P(1, y), P(-2, 0), P(1, -y), target);
    ASSERT_EQ(provider.Names().size() - before - provider.Records().size(), 1u);
    EXPECT_EQ(provider.Names()[before], L"\u03c6[0]");
    ExpectCoefficients(c, {0.25, 1, 0, 0, 0, -1});
}

TEST_F(ConicSolvers, CentralConicsThroughThreeAndTwoPoints) {
    // The ellipse (x - 1)^2 / 4 + (y - 2)^2 = 1 with centre (1, 2).
    const double y = std::sqrt(0.75);
    const SymEllipse three =
        solver.CentralConicThroughThreePoints(P(1, 2), P(3, 2), P(2, 2 + y), P(1, 3));
    ExpectCoefficients(three, {0.25, 1, 0, -0.25, -2, 0.25 + 4 - 1});
    const s_ellipse target(HBReal(0.25), HBReal(1), HBReal(0), HBReal(-0.25), HBReal(-2),
                           HBReal(3.25));
    const SymEllipse two =
        solver.CentralConicThroughTwoPoints(P(1, 2), P(3, 2), P(2, 2 + y), target);
    ExpectCoefficients(two, {0.25, 1, 0, -0.25, -2, 3.25});
}

// --- Line and conic --------------------------------------------------------------------

TEST_F(ConicSolvers, TheUnitCircleMeetsTheXAxisAtPlusMinusOne) {
    const SymEllipse circle = Conic(1, 1, 0, 0, 0, -1);
    const SymLine axis(SymScalar(0), SymScalar(1), SymScalar(0), false);
    const SymScalar q = solver.ConicDirectionValue(circle, axis.NormalX(), axis.NormalY());
    EXPECT_DOUBLE_EQ(V(q), 1);
    const SymPoint middle = solver.ChordMidpoint(circle, axis, q);
    EXPECT_TRUE(At(middle, 0, 0));
    int status = -1;
    EXPECT_DOUBLE_EQ(V(solver.ChordHalfParameter(circle, axis, q, status)), 1);
    EXPECT_EQ(status, 0);
    SymPoint x1 = P(7, 7), x2 = P(7, 7);
    solver.IntersectLineConic(circle, axis, x1, x2, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(At(x1, -1, 0));
    EXPECT_TRUE(At(x2, 1, 0));
}

TEST_F(ConicSolvers, ALineMissingTheConicLeavesThePointsAlone) {
    const SymEllipse circle = Conic(1, 1, 0, 0, 0, -1);
    const SymLine high(SymScalar(0), SymScalar(1), SymScalar(-2), false);
    int status = 0;
    const SymScalar q = solver.ConicDirectionValue(circle, high.NormalX(), high.NormalY());
    EXPECT_TRUE(solver.ChordHalfParameter(circle, high, q, status).IsZero());
    EXPECT_EQ(status, 1);
    SymPoint x1 = P(7, 8), x2 = P(9, 10);
    solver.IntersectLineConic(circle, high, x1, x2, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(At(x1, 7, 8));
    EXPECT_TRUE(At(x2, 9, 10));
}

TEST_F(ConicSolvers, DirectionValueOmitsAnExactlyZeroMixedTerm) {
    const SymEllipse circle(&solver, SymScalar(1), SymScalar(1), SymScalar(0), SymScalar(0),
                            SymScalar(0), SymScalar(-1));
    const SymScalar a(std::wstring(L"a"), HBReal(1)), b(std::wstring(L"b"), HBReal(2));
    EXPECT_EQ(solver.ConicDirectionValue(circle, a, b).ToText(), L"((b)^(2)+(a)^(2))");
    const SymEllipse tilted = Conic(1, 1, 0.5, 0, 0, -1);
    EXPECT_DOUBLE_EQ(V(solver.ConicDirectionValue(tilted, a, b)), 4 + 1 - 2 * 0.5 * 2);
}

TEST_F(ConicSolvers, TangentsOfTheUnitCircleWithAVerticalNormal) {
    const SymEllipse circle = Conic(1, 1, 0, 0, 0, -1);
    int status = -1;
    const SymLine below = solver.TangentLineWithNormal(circle, SymScalar(0), SymScalar(1),
                                                       SymScalar(1), SymScalar(1), 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(V(below.Constant()), 1);  // y + 1 = 0
    const SymLine above = solver.TangentLineWithNormal(circle, SymScalar(0), SymScalar(1),
                                                       SymScalar(1), SymScalar(1), -1, status);
    EXPECT_DOUBLE_EQ(V(above.Constant()), -1);
    // A negative discriminant is reported, and a line is built from its negation.
    solver.TangentLineWithNormal(circle, SymScalar(0), SymScalar(1), SymScalar(-1), SymScalar(1), 1,
                                 status);
    EXPECT_EQ(status, 1);
}

// The tangents with normal (a, b) of the conic: c from the step's discriminant factors.
SymLine Tangent(const SymGeometricSolver& solver, const SymEllipse& conic, double a, double b,
                int sign, int& status) {
    const SymScalar sa = Num(a), sb = Num(b);
    return solver.TangentLineWithNormal(conic, sa, sb, solver.ConicDirectionValue(conic, sa, sb),
                                        conic.MinusDeterminant(), sign, status);
}

TEST_F(ConicSolvers, ParabolasTakeTheLinearBranchInEitherAxisDirection) {
    // y = x^2 (A leads) and x = y^2 (B leads; A = H = 0 leaves the A-form without terms).
    struct {
        double A, B, G, F;
        double a, b, c;  // the tangent with this normal has this constant
    } cases[] = {
        {1, 0, 0, -0.5, 0, 1, 0},    // the vertex tangent y = 0
        {1, 0, 0, -0.5, 2, -1, -1},  // at (1, 1): 2x - y - 1 = 0
        {0, 1, -0.5, 0, 1, 0, 0},    // x = y^2 at its vertex
        {0, 1, -0.5, 0, -1, 2, -1},  // at (1, 1): -x + 2y - 1 = 0
        {0, 3, -1.5, 0, -1, 2, -1},  // the same equation tripled
    };
    for (const auto& c : cases) {
        const SymEllipse parabola = Conic(c.A, c.B, 0, c.G, c.F, 0);
        ASSERT_EQ(parabola.Kind(), kSymConicParabola);
        int status = -1;
        const SymLine t = Tangent(solver, parabola, c.a, c.b, 1, status);
        EXPECT_EQ(status, 0) << c.a << ", " << c.b;
        EXPECT_NEAR(V(t.Constant()), c.c, 1e-12) << c.a << ", " << c.b;
    }
    // Lines parallel to the axis are never tangent.
    int status = 0;
    Tangent(solver, Conic(1, 0, 0, 0, -0.5, 0), 1, 0, 1, status);
    EXPECT_EQ(status, 1);
    Tangent(solver, Conic(0, 1, 0, -0.5, 0, 0), 0, 1, 1, status);
    EXPECT_EQ(status, 1);
}

TEST_F(ConicSolvers, AlgebraicIntersectionThroughTheQuadraticForm) {
    SymQuadraticForm form(&solver, Num(1), Num(1), Num(0), Num(0), Num(0), Num(-1));
    SymVector first = P(9, 9), second = P(9, 9);
    int status = -1;
    EXPECT_EQ(form.SolveWithLine(Num(0), Num(1), Num(0), &first, &second, &status), 2);
    EXPECT_EQ(status, 0);
    // The two points of y = 0, in either order.
    EXPECT_NEAR(std::abs(V(first.X())), 1, 1e-12);
    EXPECT_NEAR(V(first.X()) + V(second.X()), 0, 1e-12);
    EXPECT_NEAR(V(first.Y()), 0, 1e-12);
    // A singular line writes nothing.
    SymVector untouched = P(4, 5);
    EXPECT_EQ(form.SolveWithLine(Num(0), Num(0), Num(1), &untouched, &second, &status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(At(untouched, 4, 5));
    // A form of no solver finds nothing.
    const SymQuadraticForm alone(nullptr);
    EXPECT_EQ(alone.SolveWithLine(Num(0), Num(1), Num(0), &first, &second, &status), 0);
    EXPECT_EQ(status, 1);
}

}  // namespace test_sym_conic_solvers
}  // namespace qb
