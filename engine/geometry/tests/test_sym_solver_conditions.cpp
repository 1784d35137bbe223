// The circle, side-test, distance, plane and condition solvers on small fixed figures:
// the named cases of each routine (values, which sub-expressions get names and in which
// order, the exact form where the routine fixes it) and the degenerate inputs (parallel
// lines and planes, concentric circles, zero radii, coincident points), which must give
// a status or a non-finite value, never a non-finite value reported as solved.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/expr/sym_vector3d.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector3d_arithmetic.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/geometry/tests/recording_variable_provider.h"

namespace qb {
namespace test_sym_solver_conditions {

using test_doubles::RecordingVariableProvider;

constexpr double kPi = std::numbers::pi;

double V(const SymScalar& s) { return s.Value().GetValue(); }
SymPoint Pt(int x, int y) { return SymPoint(SymScalar(x), SymScalar(y)); }
SymLine Ln(int a, int b, int c) { return SymLine(SymScalar(a), SymScalar(b), SymScalar(c), false); }
SymVector Polar(double length, double angle) {
    return SymVector(
        std::make_unique<SymPolarVector>(SymScalar(HBReal(length)), SymScalar(HBReal(angle))));
}
bool Finite(const SymVector& v) { return v.X().Value().IsFinite() && v.Y().Value().IsFinite(); }

class ConditionSolverTest : public ::testing::Test {
  protected:
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};

    std::vector<std::wstring> Names(std::initializer_list<const wchar_t*> names) {
        return std::vector<std::wstring>(names.begin(), names.end());
    }
};

// --- Distances and angles ------------------------------------------------------------------

TEST_F(ConditionSolverTest, DistancesOfTheNamedFigures) {
    EXPECT_EQ(V(SignedDistance(Pt(0, 5), Ln(0, 2, 0))), 5.0);
    EXPECT_EQ(V(SignedDistance(Pt(0, 5), Ln(0, -2, 0))), -5.0);
    const SymScalar d = Distance(Pt(1, 1), Pt(4, 5));
    EXPECT_EQ(V(d), 5.0);
    const SymCircle unit(Pt(0, 0), SymScalar(1));
    EXPECT_EQ(V(Distance(Pt(1, 0), unit)), 0.0);
    EXPECT_EQ(V(Distance(Pt(0, 0), unit)), 1.0);
    EXPECT_EQ(V(Distance(Ln(0, 1, -3), unit)), 2.0);
    EXPECT_EQ(V(Distance(Ln(0, 1, 0), unit)), -1.0);
    EXPECT_EQ(V(Distance(Ln(0, 1, -1), Ln(0, 1, -4))), -3.0);
    const struct {
        int x2, r1, r2;
        double gap;
    } circles[] = {{3, 1, 1, 1.0}, {1, 5, 1, 3.0}, {1, 1, 1, -1.0}, {2, 1, 1, 0.0}};
    for (const auto& c : circles) {
        const SymCircle first(Pt(0, 0), SymScalar(c.r1)), second(Pt(c.x2, 0), SymScalar(c.r2));
        EXPECT_EQ(V(Distance(first, second)), c.gap) << c.x2 << " " << c.r1 << " " << c.r2;
    }
    // Touching from outside falls through to the last form, which holds no tolerance.
    const SymCircle a(Pt(0, 0), SymScalar(1)), b(Pt(2, 0), SymScalar(1));
    EXPECT_EQ(Distance(a, b).ToText().find(L"1e-12"), std::wstring::npos);
}

TEST_F(ConditionSolverTest, AnglesOfTheNamedFigures) {
    EXPECT_NEAR(V(DirectionAngle(Pt(0, -1))), 1.5 * kPi, 1e-15);
    EXPECT_EQ(V(DirectionAngle(Pt(1, 0))), 0.0);
    EXPECT_NEAR(V(AngleFromTo(Pt(1, 0), Pt(0, -1))), -0.5 * kPi, 1e-15);
    EXPECT_NEAR(V(AngleFromTo(Polar(1, 0), Polar(1, 1.5 * kPi))), 1.5 * kPi, 1e-15);
    // Reversing one line turns the angle by π.
    const SymLine l1 = Ln(1, 2, 3), l2 = Ln(-2, 1, 0);
    const double turned = V(AngleBetweenLines(l1, l2.Reversed())) - V(AngleBetweenLines(l1, l2));
    EXPECT_NEAR(std::remainder(turned, 2 * kPi), kPi * (turned > 0 ? 1 : -1), 1e-12);
}

// --- Directed lines and side tests ----------------------------------------------------------

TEST_F(ConditionSolverTest, SideTestsAndArea) {
    EXPECT_EQ(solver.SideSign(Pt(0, 0), Pt(1, 0), Pt(0, 1)), 1);
    EXPECT_EQ(solver.SideSign(Pt(0, 0), Pt(1, 0), Pt(0, -1)), -1);
    EXPECT_EQ(solver.SideSign(Pt(0, 0), Pt(1, 0), Pt(2, 0)), 1);
    const SymScalar area = solver.TwiceTriangleArea(Pt(0, 0), Pt(1, 0), Pt(0, 1));
    EXPECT_EQ(V(area), 1.0);
    // Coincident lines: the intersection is indeterminate and the test answers +1.
    EXPECT_EQ(solver.IntersectionSideSign(Pt(0, 0), Ln(0, 1, -1), Ln(0, 1, -1), Pt(1, 0)), 1);
}

TEST_F(ConditionSolverTest, DirectedLinesAndBisectors) {
    const SymScalar t(HBReal(0.7));
    const SymLine up =
        solver.DirectedLineThroughPoint(Pt(1, 2), Pt(0, 0), 1, SymScalar(1), false, t, true);
    const SymLine down =
        solver.DirectedLineThroughPoint(Pt(1, 2), Pt(0, 0), -1, SymScalar(1), false, t, true);
    EXPECT_NEAR(V(up.NormalX()), -V(down.NormalX()), 1e-15);
    EXPECT_NEAR(V(up.NormalY()), -V(down.NormalY()), 1e-15);
    EXPECT_NEAR(V(up.Constant()), -V(down.Constant()), 1e-15);
    EXPECT_EQ(provider.Names(), Names({L"d[0]", L"d[1]"}));

    const SymVector mean = solver.BisectorDirection(Polar(1, 3), Polar(1, -3));
    EXPECT_NEAR(V(mean.Angle()), kPi, 1e-15);

    // The x-axis (normal (0, 1)) and the y-axis (normal (1, 0)): the line y = x.
    const SymLine bisector =
        solver.AngleBisectorLine(Ln(0, 1, 0), 1, Ln(1, 0, 0), 1, Pt(0, 0), false);
    EXPECT_NEAR(V(bisector.NormalX()), -V(bisector.NormalY()), 1e-15);
    EXPECT_NE(V(bisector.NormalX()), 0.0);
    // Flip values other than -1 keep both normals; -1 gives the other bisector.
    const SymLine kept = solver.AngleBisectorLine(Ln(0, 1, 0), -2, Ln(1, 0, 0), 0, Pt(0, 0), true);
    EXPECT_EQ(kept.Normal().ToText(15), bisector.Normal().ToText(15));
    const SymLine other = solver.AngleBisectorLine(Ln(0, 1, 0), -1, Ln(1, 0, 0), 1, Pt(0, 0), true);
    EXPECT_NEAR(V(other.NormalX()), V(other.NormalY()), 1e-15);
}

// --- Circle solvers --------------------------------------------------------------------------

TEST_F(ConditionSolverTest, CircleLinePoints) {
    int status = -1;
    const SymPoint left =
        solver.IntersectCircleLine(Pt(0, 0), SymScalar(2), Ln(0, 1, -1), SymScalar(-1), 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(V(left.X()), -std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(V(left.Y()), 1.0, 1e-15);
    const SymPoint right =
        solver.IntersectCircleLine(Pt(0, 0), SymScalar(2), Ln(0, 1, -1), SymScalar(-1), -1, status);
    EXPECT_NEAR(V(right.X()), std::sqrt(3.0), 1e-15);
    EXPECT_EQ(provider.Names(), Names({L"d[0]", L"d[1]"}));
    // d exactly 0: A moved by (r/|n|) perp(n), nothing named.
    const SymPoint onLine =
        solver.IntersectCircleLine(Pt(3, 0), SymScalar(2), Ln(0, 1, 0), SymScalar(0), 1, status);
    EXPECT_EQ(V(onLine.X()), 1.0);
    EXPECT_EQ(V(onLine.Y()), 0.0);
    EXPECT_EQ(provider.Names().size(), 2u);
}

TEST_F(ConditionSolverTest, TouchingPointAndCurvatureRadii) {
    const SymPoint touch = solver.TouchingPointOfCircles(SymCircle(Pt(0, 0), SymScalar(1)),
                                                         SymCircle(Pt(3, 0), SymScalar(2)));
    EXPECT_EQ(V(touch.X()), 1.0);
    EXPECT_EQ(V(touch.Y()), 0.0);
    SymScalar rho1, rho2;
    EXPECT_EQ(solver.InnerTangentRadius(1, 1, 1, rho1, rho2), 1);
    EXPECT_NEAR(V(rho1), 1 / (3 + 2 * std::sqrt(3.0)), 1e-15);
    EXPECT_EQ(solver.OuterTangentRadius(1, 1, 1, rho1, rho2), 1);
    EXPECT_NEAR(V(rho1), 1 / (-3 + 2 * std::sqrt(3.0)), 1e-14);
    // Radius 3 enclosing two of radius 1.5: the two circles in the gaps, radius 1 each.
    SymScalar e1, e2;
    const SymScalar big(HBReal(3.0)), half(HBReal(1.5));
    EXPECT_EQ(solver.EnclosedTangentRadii(big, half, half, e1, e2), 2);
    EXPECT_NEAR(V(e1), 1.0, 1e-14);
    EXPECT_NEAR(V(e2), 1.0, 1e-14);
    // A negative second root (here from a first curvature of -1): one circle, both written.
    e2 = SymScalar(99);
    EXPECT_EQ(solver.EnclosedTangentRadii(SymScalar(-1), SymScalar(1), SymScalar(1), e1, e2), 1);
    EXPECT_NEAR(V(e2), 1 / (3 - 2 * std::sqrt(3.0)), 1e-14);
    EXPECT_NEAR(V(e1), 1 / (3 + 2 * std::sqrt(3.0)), 1e-14);
}

TEST_F(ConditionSolverTest, TangencyPlane) {
    SymVector3D w;
    SymScalar e;
    solver.LineTangencyPlane(Ln(3, 4, -10), SymScalar(1), true, 1, w, e);
    EXPECT_EQ(V(w.X()), 3.0);
    EXPECT_EQ(V(w.Y()), 4.0);
    EXPECT_EQ(V(w.Z()), -5.0);
    EXPECT_EQ(V(e), 15.0);  // 1*1*5 - (-10)
    solver.LineTangencyPlane(Ln(3, 4, -10), SymScalar(1), false, -1, w, e);
    EXPECT_TRUE(w.Z().IsZero());
    EXPECT_EQ(V(e), 5.0);
}

// --- 3-vectors and planes --------------------------------------------------------------------

TEST_F(ConditionSolverTest, VectorArithmeticAndPlanes) {
    const SymVector3D ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    EXPECT_TRUE(ex.Component(3).IsZero());
    EXPECT_TRUE(ex.Component(-1).IsZero());
    EXPECT_EQ(Dot3D(ex, ey).ToText(), L"0");
    EXPECT_EQ(V(Cross3D(ex, ey).Z()), 1.0);

    int status = 7;
    const SymVector3D x = solver.SolveLinear3(ex, 1, ey, 2, ez, 3, status);
    EXPECT_EQ(V(x.X()), 1.0);
    EXPECT_EQ(V(x.Y()), 2.0);
    EXPECT_EQ(V(x.Z()), 3.0);
    EXPECT_EQ(status, 7);  // untouched when solved

    provider.Reset();
    SymVector3D p, u;
    solver.IntersectPlanes(ey, 0, ez, 0, p, u, status);
    EXPECT_TRUE(u.X().IsOne());
    EXPECT_TRUE(u.Y().IsZero());
    EXPECT_TRUE(u.Z().IsZero());
    EXPECT_EQ(V(p.X()), 0.0);
    EXPECT_EQ(V(p.Y()), 0.0);
    EXPECT_EQ(V(p.Z()), 0.0);
    EXPECT_EQ(status, 7);
}

// Cramer's rule over the cofactor expansion along the first row: the determinant is
// named once and divides each coordinate's column-replaced determinant.
TEST_F(ConditionSolverTest, SolveLinear3Form) {
    const SymScalar a(L"a", HBReal(2.0)), b(L"b", HBReal(3.0)), h(L"h", HBReal(4.0));
    int status = 0;
    const SymVector3D x = solver.SolveLinear3(SymVector3D(a, 1, 0), h, SymVector3D(0, b, 1), 2,
                                              SymVector3D(1, 0, 1), 3, status);
    EXPECT_EQ(provider.Names(), Names({L"\u03c6[0]"}));
    EXPECT_EQ(x.X().ToText(15), L"(((h*b)+(-2)+3)*(\u03c6[0])^((-1)))");
    EXPECT_EQ(x.Y().ToText(15), L"(((a*(2+(-3)))+((-1)*(h*(-1))))*(\u03c6[0])^((-1)))");
    EXPECT_EQ(x.Z().ToText(15), L"(((h*(-1)*b)+(a*b*3)+2)*(\u03c6[0])^((-1)))");
    // a x + y = 4, 3 y + z = 2, x + z = 3.
    EXPECT_NEAR(V(Dot3D(SymVector3D(a, 1, 0), x)), 4.0, 1e-12);
    EXPECT_NEAR(V(Dot3D(SymVector3D(0, b, 1), x)), 2.0, 1e-12);
    EXPECT_NEAR(V(Dot3D(SymVector3D(1, 0, 1), x)), 3.0, 1e-12);
    EXPECT_EQ(status, 0);
}

TEST_F(ConditionSolverTest, IntersectPlanesNamesInOrder) {
    const SymVector3D n1(SymScalar(L"a", HBReal(1.0)), 2, 3),
        n2(4, SymScalar(L"b", HBReal(5.0)), 6);
    SymVector3D p, u;
    int status = 0;
    solver.IntersectPlanes(n1, SymScalar(L"h", HBReal(1.0)), n2, SymScalar(L"k", HBReal(2.0)), p, u,
                           status);
    std::vector<std::wstring> expected;
    for (int i = 0; i < 12; ++i) expected.push_back(L"\u03c6[" + std::to_wstring(i) + L"]");
    EXPECT_EQ(provider.Names(), expected);
    // The point lies on both planes and on no other line through them: P.U = 0.
    const auto dot = [](const SymVector3D& a, const SymVector3D& b) { return V(Dot3D(a, b)); };
    EXPECT_NEAR(dot(n1, p), 1.0, 1e-12);
    EXPECT_NEAR(dot(n2, p), 2.0, 1e-12);
    EXPECT_NEAR(dot(u, p), 0.0, 1e-12);
}

// --- Lines and points from conditions -------------------------------------------------------

TEST_F(ConditionSolverTest, LinesFromConditions) {
    const SymLine horizontal = solver.LineWithDirectionFree(Pt(1, 0), HBReal(-2.0));
    EXPECT_EQ(V(horizontal.NormalX()), 0.0);
    EXPECT_EQ(V(horizontal.NormalY()), 1.0);
    EXPECT_EQ(V(horizontal.Constant()), -2.0);
    EXPECT_EQ(provider.Names(), Names({L"d[0]"}));

    int status = -1;
    const SymLine up = solver.LineAtDistancesFromTwoPoints(Pt(0, 0), 1, Pt(2, 0), 1, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(V(up.NormalX()), 0.0, 1e-15);
    EXPECT_NEAR(V(up.NormalY()), 1.0, 1e-15);
    EXPECT_NEAR(V(up.Constant()), 1.0, 1e-15);
    const SymLine down = solver.LineAtDistancesFromTwoPoints(Pt(0, 0), 1, Pt(2, 0), 1, 5, status);
    EXPECT_NEAR(V(down.NormalY()), -1.0, 1e-15);
    EXPECT_EQ(up.Normal().Representation().Kind(), kUnitVector);
    // d2 exactly 0: the constant is built from P2 alone, so the line passes through it.
    const SymPoint p2(SymScalar(L"p", HBReal(2.0)), SymScalar(L"q", HBReal(1.0)));
    const SymLine through = solver.LineAtDistancesFromTwoPoints(
        SymPoint(SymScalar(L"w", HBReal(0.0)), SymScalar(0)), 1, p2, 0, 1, status);
    EXPECT_EQ(through.Constant().ToText().find(L"w"), std::wstring::npos);
    EXPECT_NEAR(V(Dot(through.Normal(), p2) + through.Constant()), 0.0, 1e-15);

    const s_line numeric(s_vector(HBReal(-1.0), HBReal(0.0)), HBReal(4.0));
    provider.Reset();
    const SymLine turning = solver.LineThroughPointFree(Pt(4, 0), SymScalar(0), numeric);
    EXPECT_NEAR(V(provider.AngleVariables().front()), kPi, 1e-15);
    EXPECT_NEAR(V(turning.NormalX()), -1.0, 1e-15);
}

// A known distance between the two points replaces |P2 - P1|^2 by its square: the same
// line, written without the coordinates' difference; an empty hint is no hint.
TEST_F(ConditionSolverTest, LineAtDistancesFromTwoPointsUsesAKnownDistance) {
    const SymPoint p1(SymScalar(L"x", HBReal(0.0)), SymScalar(0));
    const SymPoint p2(SymScalar(L"y", HBReal(2.0)), SymScalar(0));
    const SymScalar known(L"a", HBReal(2.0));
    int status = -1;
    const SymLine hinted = solver.LineAtDistancesFromTwoPoints(p1, 1, p2, 1, 1, status, &known);
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(provider.Records().empty());
    const std::wstring lambda = provider.Records().front().definition.ToText();
    EXPECT_NE(lambda.find(L"a"), std::wstring::npos) << lambda;
    EXPECT_EQ(lambda.find(L"x"), std::wstring::npos) << lambda;
    EXPECT_EQ(lambda.find(L"y"), std::wstring::npos) << lambda;
    const SymLine plain = solver.LineAtDistancesFromTwoPoints(p1, 1, p2, 1, 1, status);
    for (const SymLine* line : {&hinted, &plain}) {
        EXPECT_NEAR(V(line->NormalX()), 0.0, 1e-15);
        EXPECT_NEAR(V(line->NormalY()), 1.0, 1e-15);
        EXPECT_NEAR(V(line->Constant()), 1.0, 1e-15);
    }
    EXPECT_NE(provider.Records().back().definition.ToText().find(L"x"), std::wstring::npos);
    const SymScalar empty(nullptr);
    const std::size_t before = provider.Records().size();
    solver.LineAtDistancesFromTwoPoints(p1, 1, p2, 1, 1, status, &empty);
    EXPECT_NE(provider.Records()[before].definition.ToText().find(L"y"), std::wstring::npos);
}

TEST_F(ConditionSolverTest, PointsAtDistances) {
    int status = -1;
    const SymPoint above =
        solver.PointAtDistancesFromTwoPoints(Pt(0, 0), 3, Pt(4, 0), 5, 4, 1, status, s_vector());
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(V(above.X()), 0.0, 1e-15);
    EXPECT_NEAR(V(above.Y()), 3.0, 1e-15);
    const SymPoint below =
        solver.PointAtDistancesFromTwoPoints(Pt(0, 0), 3, Pt(4, 0), 5, 4, -1, status, s_vector());
    EXPECT_NEAR(V(below.Y()), -3.0, 1e-15);
    // The same expression √2 twice: the midpoint form, h named d.
    size_t before = provider.Names().size();
    const SymScalar root = Sqrt(SymScalar(2));
    const SymPoint mid = solver.PointAtDistancesFromTwoPoints(Pt(0, 0), root, Pt(2, 0), root, 2, 1,
                                                              status, s_vector());
    EXPECT_NEAR(V(mid.X()), 1.0, 1e-15);
    EXPECT_NEAR(V(mid.Y()), 1.0, 1e-15);
    EXPECT_EQ(provider.Names().size(), before + 1);
    EXPECT_EQ(provider.Names().back(), L"d[4]");
    // Coincident centres with equal distances: a free direction towards Q.
    provider.Reset();
    const SymPoint free = solver.PointAtDistancesFromTwoPoints(
        Pt(1, 1), 2, Pt(1, 1), 2, 0, 1, status, s_vector(HBReal(1.0), HBReal(5.0)));
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(V(provider.AngleVariables().back()), kPi / 2, 1e-15);
    EXPECT_NEAR(V(free.Y()), 3.0, 1e-15);

    provider.Reset();
    before = provider.Names().size();
    const SymPoint onLine = solver.PointOnLineFree(Ln(1, 0, -2), s_point(HBReal(2.0), HBReal(5.0)));
    EXPECT_EQ(provider.Names().size(), before + 1);
    EXPECT_EQ(provider.Names().back(), L"d[0]");
    EXPECT_EQ(V(onLine.X()), 2.0);
    EXPECT_EQ(V(onLine.Y()), 5.0);
    // With an anchor, the provider places the point.
    provider.SetAnchor(Pt(0, 0), s_point(HBReal(0.0), HBReal(0.0)));
    const SymPoint anchored =
        solver.PointOnLineFree(Ln(1, 0, -2), s_point(HBReal(2.0), HBReal(5.0)));
    EXPECT_NEAR(V(anchored.X()), 2.0, 1e-15);
    EXPECT_NEAR(V(anchored.Y()), 5.0, 1e-15);
}

// Circles that touch only to the rounding of their numbers (a point of a circle, put on a
// point of the figure read back from its file): the exact chord is the root of a negative
// noise. Where the numeric step drew the contact, the exact point is that contact; drawn
// elsewhere, the circles still do not meet.
TEST_F(ConditionSolverTest, CirclesTouchingOnlyToTheRoundingMeetWhereTheContactIsDrawn) {
    const SymScalar root = Sqrt(SymScalar(2));
    const double rootValue = std::sqrt(2.0);
    const struct {
        const char* name;
        SymScalar rho1, rho2;
        double distance;  // |P1 P2|, P1 at the origin and P2 on the x axis
        double contact;   // the x of the contact
    } cases[] = {
        {"a point just inside a circle", SymScalar(2), SymScalar(0), 2 - 1e-11, 2 - 1e-11},
        {"a point just outside a circle", SymScalar(2), SymScalar(0), 2 + 1e-11, 2 + 1e-11},
        {"equal circles just apart", root, root, 2 * rootValue + 1e-11, rootValue + 5e-12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SymPoint p2(SymScalar(HBReal(c.distance)), SymScalar(0));
        const SymScalar distance{HBReal(c.distance)};
        int status = -1;
        const SymPoint drawn = solver.PointAtDistancesFromTwoPoints(
            Pt(0, 0), c.rho1, p2, c.rho2, distance, 1, status, s_vector(HBReal(c.contact), HBReal(0.0)));
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(V(drawn.X()), c.contact, 1e-10);
        EXPECT_NEAR(V(drawn.Y()), 0.0, 1e-10);
        status = -1;
        solver.PointAtDistancesFromTwoPoints(Pt(0, 0), c.rho1, p2, c.rho2, distance, 1, status,
                                             s_vector(HBReal(c.contact), HBReal(1.0)));
        EXPECT_EQ(status, 1);
    }
}

TEST_F(ConditionSolverTest, FormsOfTheCircleLinePointAndTheTangencyPlane) {
    const SymPoint a(SymScalar(L"a", HBReal(0.0)), SymScalar(L"b", HBReal(0.0)));
    const SymScalar r(L"r", HBReal(2.0)), d(L"d", HBReal(-1.0));
    const SymLine line(SymScalar(L"p", HBReal(0.0)), SymScalar(L"q", HBReal(1.0)),
                       SymScalar(L"c", HBReal(-1.0)), false);
    int status = -1;
    // The foot A - n (d/|n|) plus the named half chord h times perp(n) = (-q, p).
    const SymPoint x = solver.IntersectCircleLine(a, r, line, d, 1, status);
    EXPECT_EQ(x.ToText(15),
              L"(((d[0]*(-1)*q)+a+((-1)*(p*d*((((p*p)+(q*q)))^(1/2))^((-1))))),"
              L"((d[0]*p)+b+((-1)*(q*d*((((p*p)+(q*q)))^(1/2))^((-1))))))");
    EXPECT_EQ(provider.Names(), Names({L"d[0]"}));
    EXPECT_NEAR(V(x.X()), -std::sqrt(3.0), 1e-15);
    SymVector3D w;
    SymScalar e;
    solver.LineTangencyPlane(line, r, true, 1, w, e);
    EXPECT_EQ(w.Z().ToText(), L"((-1)*(((p*p)+(q*q)))^(1/2))");
    EXPECT_EQ(e.ToText(), L"((r*(((p*p)+(q*q)))^(1/2))+((-1)*c))");
}

// --- Degenerate inputs -------------------------------------------------------------------------

TEST_F(ConditionSolverTest, DegenerateInputsNeverReportANonFiniteResultAsSolved) {
    int status = -1;
    // A line that misses the circle.
    const SymPoint miss =
        solver.IntersectCircleLine(Pt(0, 0), SymScalar(1), Ln(0, 1, -3), SymScalar(-3), 1, status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(Finite(miss));
    solver.IntersectCircleParallel(Pt(0, 0), SymScalar(1), Ln(0, 1, 0), SymScalar(5), SymScalar(0),
                                   1, status);
    EXPECT_EQ(status, 1);
    // Zero radius on the line: the point itself, solved.
    const SymPoint zero =
        solver.IntersectCircleLine(Pt(2, 0), SymScalar(0), Ln(0, 1, 0), SymScalar(0), 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(V(zero.X()), 2.0);
    // Concentric circles have no touching point.
    EXPECT_FALSE(Finite(solver.TouchingPointOfCircles(SymCircle(Pt(1, 1), SymScalar(1)),
                                                      SymCircle(Pt(1, 1), SymScalar(2)))));
    // Parallel lines: no intersection, and the bisector's point is not finite.
    EXPECT_FALSE(Finite(solver.IntersectLines(Ln(0, 1, -1), Ln(0, 2, -4))));
    // Circles apart, nested, of zero radii, or about one centre with different radii.
    const struct {
        SymPoint p2;
        int r1, r2, d;
    } circles[] = {
        {Pt(10, 0), 1, 2, 10}, {Pt(1, 0), 5, 1, 1}, {Pt(3, 0), 0, 0, 3}, {Pt(0, 0), 1, 2, 0}};
    for (const auto& c : circles) {
        status = -1;
        const SymPoint x = solver.PointAtDistancesFromTwoPoints(Pt(0, 0), c.r1, c.p2, c.r2, c.d, 1,
                                                                status, s_vector());
        EXPECT_EQ(status, 1) << c.r1 << " " << c.r2 << " " << c.d;
        // About one exact centre the exact zeros of P2 - P1 cancel the zero denominators
        // and leave P1: finite, on neither circle, and reported so by the status.
        if (c.d != 0) {
            EXPECT_FALSE(Finite(x));
        }
    }
    // Coincident points give no line at different distances; one circle inside the other
    // neither.
    solver.LineAtDistancesFromTwoPoints(Pt(1, 1), 1, Pt(1, 1), 2, 1, status);
    EXPECT_EQ(status, 1);
    solver.LineAtDistancesFromTwoPoints(Pt(0, 0), 5, Pt(1, 0), 1, 1, status);
    EXPECT_EQ(status, 1);
    // Parallel planes.
    status = 0;
    SymVector3D p, u;
    solver.IntersectPlanes(SymVector3D(1, 2, 3), 1, SymVector3D(2, 4, 6), 5, p, u, status);
    EXPECT_EQ(status, 1);
    status = 0;
    solver.SolveLinear3(SymVector3D(1, 2, 3), 1, SymVector3D(2, 4, 6), 5, SymVector3D(0, 0, 1), 1,
                        status);
    EXPECT_EQ(status, 1);
}

}  // namespace test_sym_solver_conditions
}  // namespace qb
