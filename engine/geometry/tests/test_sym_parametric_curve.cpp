// The parametric-curve record and the plain name generator it carries.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/constraint/names/name_space.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_parametric_curve.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_transform.h"

namespace qb {
namespace test_sym_parametric_curve {

TEST(SymParametricCurve, KeepsItsExpressionsAndNamesAuxiliaryVariables) {
    const SymScalar t(std::wstring(L"t"), HBReal(0.0));
    // The product and the sum are built outside the curve. The checks below ask for these same
    // nodes, so the curve may not copy or simplify them.
    const SymScalar x = t * t;
    const SymScalar y = t + SymScalar(1);
    SymParametricCurve curve(x, y, t);
    EXPECT_TRUE(curve.X().SameNode(x));
    EXPECT_TRUE(curve.Y().SameNode(y));
    EXPECT_TRUE(curve.Parameter().SameNode(t));
    EXPECT_EQ(curve.Solver(), nullptr);
    // Next moves the counter on, so two calls in a row give different names.
    EXPECT_EQ(curve.AuxiliaryNames().Next().GetText(), L"___0");
    EXPECT_EQ(curve.AuxiliaryNames().Next().GetText(), L"___1");
}

double V(const SymScalar& s) { return s.Value().GetValue(); }

// Gives each test its own t and the parabola (t, t*t). The order of the members matters: t is
// constructed first because the parabola is built from it.
class CurveGeometry : public ::testing::Test {
  protected:
    SymScalar t{std::wstring(L"t"), HBReal(0.0)};
    SymParametricCurve parabola{t, t* t, t};
};

TEST_F(CurveGeometry, PointsAndTangentsAtParameterValues) {
    // Puts 3 in place of t and gives (3, 9), although the variable t itself has the value 0.
    const SymPoint p = parabola.PointAt(SymScalar(3));
    EXPECT_EQ(V(p.X()), 3);
    EXPECT_EQ(V(p.Y()), 9);
    // Substituted, not simplified.
    EXPECT_EQ(p.Y().ToText(), L"(3*3)");
    // y = 2x - 1 with normal (-2, 1).
    const SymLine tangent = parabola.TangentAt(SymScalar(1));
    // The normal is the velocity (1, 2) turned by a quarter: (-2, 1). With the point (1, 1) the
    // constant is 2*1 - 1*1 = 1.
    EXPECT_DOUBLE_EQ(V(tangent.NormalX()), -2);
    EXPECT_DOUBLE_EQ(V(tangent.NormalY()), 1);
    EXPECT_DOUBLE_EQ(V(tangent.Constant()), 1);
    // Where both derivatives vanish the normal is zero.
    const SymParametricCurve cusp(Pow(t, SymScalar(2)), Pow(t, SymScalar(3)), t);
    // The derivatives 2t and 3t^2 are both 0 at t = 0. The call still returns a line, so a caller
    // has to check for a zero normal itself.
    const SymLine degenerate = cusp.TangentAt(SymScalar(0));
    EXPECT_DOUBLE_EQ(V(degenerate.NormalX()), 0);
    EXPECT_DOUBLE_EQ(V(degenerate.NormalY()), 0);
}

TEST_F(CurveGeometry, TangentsTouchTheCurveAtSeededParameters) {
    // The tangent of (cos 2t, sin 3t) passes through the point and is perpendicular to
    // the velocity.
    const SymParametricCurve lissajous(Cos(SymScalar(2) * t, false), Sin(SymScalar(3) * t, false),
                                       t);
    for (double value = -3; value <= 3; value += 0.37) {
        const SymScalar at{HBReal(value)};
        const SymLine tangent = lissajous.TangentAt(at);
        const double x = std::cos(2 * value), y = std::sin(3 * value);
        const double dx = -2 * std::sin(2 * value), dy = 3 * std::cos(3 * value);
        const double a = V(tangent.NormalX()), b = V(tangent.NormalY()), c = V(tangent.Constant());
        EXPECT_NEAR(a * x + b * y + c, 0, 1e-12);
        EXPECT_NEAR(a * dx + b * dy, 0, 1e-12);
        // The two checks above hold for any multiple of the line. This one settles the factor and
        // the sign: the normal is (-dy, dx), not scaled to length 1.
        EXPECT_NEAR(a, -dy, 1e-12);
    }
}

TEST_F(CurveGeometry, TransformedCurvesKeepTheParameter) {
    const SymParametricCurve circle(Cos(t, false), Sin(t, false), t);
    const SymParametricCurve moved =
        circle.Transformed(SymTransform::Translation(SymVector(SymScalar(1), SymScalar(0), false)));
    // The parameter stays the same node, so a parameter value means the same point on both curves.
    EXPECT_TRUE(moved.Parameter().SameNode(t));
    EXPECT_EQ(moved.X().ToText(), L"(cos(t)+1)");
    // Adding the exact 0 of the translation leaves no trace in the text.
    EXPECT_EQ(moved.Y().ToText(), L"sin(t)");
}

TEST_F(CurveGeometry, CopiesStartTheirOwnNamesAndAssignmentsKeepThem) {
    SymParametricCurve first(t, t, t);
    // Uses up one name, so the counter of first stands at 1 when it is copied and assigned to.
    EXPECT_EQ(first.AuxiliaryNames().Next().GetText(), L"___0");
    SymParametricCurve copy(first);
    EXPECT_EQ(copy.AuxiliaryNames().Next().GetText(), L"___0");
    // Assignment replaces the expressions but leaves the counter alone. Starting again at 0 could
    // hand out a name that is already in use.
    first = parabola;
    EXPECT_TRUE(first.Y().SameNode(parabola.Y()));
    EXPECT_EQ(first.AuxiliaryNames().Next().GetText(), L"___1");
    const SymParametricCurve empty(t);
    EXPECT_TRUE(empty.X().IsZero());
    EXPECT_TRUE(empty.Y().IsZero());
}

TEST(SimpleNameGenerator, CountsFromZeroAndSkipsHeldNames) {
    SimpleNameGenerator free(L"t", nullptr);
    EXPECT_EQ(free.Generate().GetText(), L"t0");
    EXPECT_EQ(free.Generate().GetText(), L"t1");
    EXPECT_EQ(free.Generate().GetText(), L"t2");
    free.Reset();
    EXPECT_EQ(free.Generate().GetText(), L"t0");

    // With a name space that already holds t0, the first name is t1, and it is recorded.
    NameSpaceArray spaces(2);
    // The generator is given the address of the array, which is declared first and so outlives it.
    SimpleNameGenerator t(L"t", &spaces);
    SimpleNameGenerator other(L"s", &spaces);
    // The space belongs to the other generator, so t0 must be skipped whichever generator holds
    // it.
    auto held = std::make_unique<SimpleNameSpace>(&other);
    held->Add(HBName(L"t0"), &other);
    spaces.Push(std::move(held));
    // The array takes ownership of both spaces, and held is empty after the push above.
    spaces.Push(std::make_unique<SimpleNameSpace>(&t));
    EXPECT_EQ(t.Next().GetText(), L"t1");
    EXPECT_TRUE(spaces.Contains(HBName(L"t1")));
}

}  // namespace test_sym_parametric_curve
}  // namespace qb
