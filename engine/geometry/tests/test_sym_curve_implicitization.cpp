// Implicit equations of parametric curves: the worked examples of the operation and a
// table of classic curves. A result F(X, Y) is checked in two ways: it vanishes at
// seeded points of the curve, and it is a constant multiple of the expected polynomial
// (the ratio is the same at seeded points of the plane).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/special_morphers.h"
#include "engine/algebra/staged_simplification.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_parametric_curve.h"
#include "engine/geometry/symbolic_geometry_values.h"

namespace qb {
namespace test_sym_curve_implicitization {

SymScalar Int(int n) { return SymScalar(n); }

// The variables named X and Y of an implicit equation (empty handles when absent).
void FindXY(const SymScalar& f, SymScalar& x, SymScalar& y) {
    SymScalarList variables;
    f.DeepVarList(variables, false);
    SymScalarListIterator it(variables);
    for (const SymScalar* v = it.Next(); v != nullptr; v = it.Next()) {
        HBName name;
        // An entry that is not a named variable is skipped before its name is read.
        if (!SymScalar::VariableName(*v, &name)) continue;
        if (name.GetText() == L"X") x = *v;
        if (name.GetText() == L"Y") y = *v;
    }
}

// The two lists are matched by position, x with xv and y with yv, and both must hold a variable.
// CheckImplicit fills in an absent one before it calls this.
double EvaluateXY(const SymScalar& f, const SymScalar& x, const SymScalar& y, double xv,
                  double yv) {
    const std::vector<SymScalar> variables{x, y};
    const std::vector<HBReal> values{HBReal(xv), HBReal(yv)};
    return f.EvaluateAtMany(variables, values).GetValue();
}

using Expected = std::function<double(double, double)>;
using Coordinate = std::function<double(double)>;

// One curve given twice: x and y build the expressions handed to Implicitize, while xv and yv
// compute the same points in plain doubles, so the check does not lean on the symbolic code. The
// range tLow to tHigh has to stay inside the curve's domain, which is why the square root starts
// at 0.1. CheckImplicit reads just the numeric members, so x and y may be null when the caller
// already has an f.
struct CurveCase {
    const char* name;
    std::function<SymScalar(const SymScalar&)> x, y;
    Coordinate xv, yv;
    Expected expected;
    double tLow, tHigh;
};

// F vanishes on the curve (relative to the size of F's terms near it) and F / E is
// the same constant wherever E is not small.
void CheckImplicit(const CurveCase& c, const SymScalar& f) {
    SymScalar x(nullptr), y(nullptr);
    FindXY(f, x, y);
    ASSERT_FALSE(x.IsEmpty() && y.IsEmpty()) << f.ToText();
    // A coordinate that f does not contain gets a fresh variable, so that EvaluateXY has two
    // handles to bind. Its value cannot change the result, since f does not depend on it.
    if (x.IsEmpty()) x = SymScalar(std::wstring(L"X"), HBReal(1));
    if (y.IsEmpty()) y = SymScalar(std::wstring(L"Y"), HBReal(1));
    // The fixed seed draws the same points on each run, so a failure can be repeated.
    std::mt19937_64 rng(2512);
    std::uniform_real_distribution<double> pickT(c.tLow, c.tHigh), pickXY(-3, 3);
    // Zero means that no ratio has been taken yet. This works because the first ratio stored is
    // then required to be clearly different from zero.
    double ratio = 0;
    for (int i = 0; i < 40; ++i) {
        const double px = pickXY(rng), py = pickXY(rng);
        const double e = c.expected(px, py);
        // Close to the curve the division would magnify rounding errors. For the unit circle the
        // point (0.7, 0.7) gives 0.98 - 1 = -0.02 and is passed over.
        if (std::abs(e) < 0.1) continue;
        const double r = EvaluateXY(f, x, y, px, py) / e;
        if (ratio == 0) {
            ratio = r;
            // An f that is zero everywhere would vanish on the curve as well, so it has to be
            // rejected here.
            ASSERT_GT(std::abs(ratio), 1e-12) << f.ToText();
        } else {
            ASSERT_NEAR(r / ratio, 1.0, 1e-9) << f.ToText() << " at (" << px << ", " << py << ")";
        }
    }
    // Had all forty points been passed over, the ratio would still be zero and the loop below
    // would divide by it.
    ASSERT_NE(ratio, 0);
    for (int i = 0; i < 40; ++i) {
        const double t = pickT(rng);
        const double value = EvaluateXY(f, x, y, c.xv(t), c.yv(t));
        // Dividing by the ratio takes out the free constant factor of f, so one tolerance serves
        // whatever scale Implicitize returns. The tolerance grows with the coordinates because
        // rounding in the terms does too.
        ASSERT_NEAR(value / ratio, 0.0, 1e-8 * (1 + std::abs(c.xv(t)) + std::abs(c.yv(t))))
            << f.ToText() << " at t = " << t;
    }
}

class Implicitization : public ::testing::Test {
  protected:
    // The curves are built from this handle and it is also passed as their parameter; the two must
    // be the same variable for the elimination to find it. The value 0.3 is positive, so Sqrt(t)
    // is real.
    SymScalar t{std::wstring(L"t"), HBReal(0.3)};
};

TEST_F(Implicitization, ClassicCurvesGiveTheirImplicitEquations) {
    using std::cos;
    using std::sin;
    // The expected polynomials follow by hand. For the nodal cubic x = s^2 - 1 and y = s x, so y^2
    // = s^2 x^2 = (x + 1) x^2. For the figure-eight y = 2 sin s cos s, so y^2 = 4 x^2 (1 - x^2).
    // The rational circle does not reach (0, -1) at a finite s, yet its equation is that of the
    // whole circle.
    const std::vector<CurveCase> cases{
        {"line", [](const SymScalar& s) { return s; },
         [](const SymScalar& s) { return Int(2) * s + Int(1); }, [](double s) { return s; },
         [](double s) { return 2 * s + 1; }, [](double X, double Y) { return Y - 2 * X - 1; }, -5,
         5},
        {"unit circle", [](const SymScalar& s) { return Cos(s, false); },
         [](const SymScalar& s) { return Sin(s, false); }, [](double s) { return cos(s); },
         [](double s) { return sin(s); }, [](double X, double Y) { return X * X + Y * Y - 1; }, -3,
         3},
        {"circle about (2, -1)", [](const SymScalar& s) { return Int(2) + Int(3) * Cos(s, false); },
         [](const SymScalar& s) { return Int(-1) + Int(3) * Sin(s, false); },
         [](double s) { return 2 + 3 * cos(s); }, [](double s) { return -1 + 3 * sin(s); },
         [](double X, double Y) { return (X - 2) * (X - 2) + (Y + 1) * (Y + 1) - 9; }, -3, 3},
        {"ellipse", [](const SymScalar& s) { return Int(3) * Cos(s, false); },
         [](const SymScalar& s) { return Int(2) * Sin(s, false); },
         [](double s) { return 3 * cos(s); }, [](double s) { return 2 * sin(s); },
         [](double X, double Y) { return 4 * X * X + 9 * Y * Y - 36; }, -3, 3},
        {"hyperbola (cosh, sinh)", [](const SymScalar& s) { return Cosh(s); },
         [](const SymScalar& s) { return Sinh(s); }, [](double s) { return std::cosh(s); },
         [](double s) { return std::sinh(s); },
         [](double X, double Y) { return X * X - Y * Y - 1; }, -2, 2},
        {"parabola", [](const SymScalar& s) { return Pow(s, Int(2)); },
         [](const SymScalar& s) { return Int(2) * s; }, [](double s) { return s * s; },
         [](double s) { return 2 * s; }, [](double X, double Y) { return Y * Y - 4 * X; }, -3, 3},
        {"rational circle",
         [](const SymScalar& s) { return (Int(2) * s) / (Int(1) + Pow(s, Int(2))); },
         [](const SymScalar& s) { return (Int(1) - Pow(s, Int(2))) / (Int(1) + Pow(s, Int(2))); },
         [](double s) { return 2 * s / (1 + s * s); },
         [](double s) { return (1 - s * s) / (1 + s * s); },
         [](double X, double Y) { return X * X + Y * Y - 1; }, -3, 3},
        {"nodal cubic", [](const SymScalar& s) { return Pow(s, Int(2)) - Int(1); },
         [](const SymScalar& s) { return s * (Pow(s, Int(2)) - Int(1)); },
         [](double s) { return s * s - 1; }, [](double s) { return s * (s * s - 1); },
         [](double X, double Y) { return Y * Y - X * X * (X + 1); }, -2, 2},
        {"cuspidal cubic", [](const SymScalar& s) { return Pow(s, Int(2)); },
         [](const SymScalar& s) { return Pow(s, Int(3)); }, [](double s) { return s * s; },
         [](double s) { return s * s * s; }, [](double X, double Y) { return Y * Y - X * X * X; },
         -2, 2},
        {"figure-eight quartic", [](const SymScalar& s) { return Cos(s, false); },
         [](const SymScalar& s) { return Sin(Int(2) * s, false); }, [](double s) { return cos(s); },
         [](double s) { return sin(2 * s); },
         [](double X, double Y) { return Y * Y - 4 * X * X * (1 - X * X); }, -3, 3},
        {"square root", [](const SymScalar& s) { return Sqrt(s); },
         [](const SymScalar& s) { return s; }, [](double s) { return std::sqrt(s); },
         [](double s) { return s; }, [](double X, double Y) { return X * X - Y; }, 0.1, 4},
    };
    for (const CurveCase& c : cases) {
        // The asserts in CheckImplicit report the helper's own lines, so the trace is what tells
        // which curve failed.
        SCOPED_TRACE(c.name);
        const SymParametricCurve curve(c.x(t), c.y(t), t);
        SymScalar f(nullptr);
        ASSERT_TRUE(curve.Implicitize(f));
        // An Equal node is the form X = ... that comes from solving for the parameter. These
        // curves must come out as one polynomial F, which is what CheckImplicit evaluates.
        ASSERT_FALSE(f.IsTag(NodeTag::Equal)) << f.ToText();
        CheckImplicit(c, f);
    }
}

// CheckImplicit accepts a multiple of the expected polynomial; these texts also pin the sign, the
// scale and the order of the terms. The line, for example, has to come out as -1 - 2X + Y and not
// as its negative.
TEST_F(Implicitization, WorkedExamplesKeepTheirForms) {
    // The resultant's content and constant factors are divided out.
    const struct {
        SymScalar x, y;
        const wchar_t* text;
    } cases[] = {
        {t, Int(2) * t + Int(1), L"((-1)+(X*(-2))+Y)"},
        {Cos(t, false), Sin(t, false), L"((-1)+(X)^(2)+(Y)^(2))"},
        {Sqrt(t), t, L"(((X)^(2)*(-1))+Y)"},
    };
    for (const auto& c : cases) {
        SymScalar f(nullptr);
        ASSERT_TRUE(SymParametricCurve(c.x, c.y, t).Implicitize(f));
        EXPECT_EQ(f.ToText(), c.text);
    }
}

TEST_F(Implicitization, PolynomialEquationsRenameTheParameterToTheirKernel) {
    const SymScalar V(std::wstring(L"V"), HBReal(1));
    // cos t: rational in the tangent of t/2, which becomes the parameter.
    SymScalar e = Cos(t, false);
    // Both e and p are inputs and outputs: e goes in as the coordinate and comes back as the
    // equation, p goes in as the parameter and comes back as the kernel. They are therefore set
    // again before the calls that follow.
    SymScalar p = t;
    // With T = tan(t/2), cos t = (1 - T^2) / (1 + T^2), so V = cos t becomes V (1 + T^2) - (1 -
    // T^2) = 0, a polynomial in T.
    ASSERT_TRUE(SymParametricCurve::ToPolynomialEquation(e, V, p));
    EXPECT_TRUE(p.IsTag(NodeTag::Tan)) << p.ToText();
    EXPECT_TRUE(e.Contains(p)) << e.ToText();
    // A square root is squared away with V: t - V^2 in t.
    e = Sqrt(t);
    p = t;
    ASSERT_TRUE(SymParametricCurve::ToPolynomialEquation(e, V, p));
    EXPECT_TRUE(p.SameNode(t));
    EXPECT_TRUE(e.Contains(Pow(V, Int(2)), false)) << e.ToText();
    // t and the tangent of t/2 are two kernels.
    e = t + Sin(t, false);
    p = t;
    // Rewriting sin t in the tangent still leaves the bare t, so no single variable makes this a
    // polynomial and the call reports failure.
    EXPECT_FALSE(SymParametricCurve::ToPolynomialEquation(e, V, p));
}

TEST_F(Implicitization, ReductionKeepsOneCopyOfEachFactorInXAndY) {
    const SymScalar X(std::wstring(L"X"), HBReal(1)), Y(std::wstring(L"Y"), HBReal(1));
    // 6 (X - Y)^2 (X + 1): constants and multiplicities go.
    const SymScalar f = (Int(6) * Pow(X - Y, Int(2)) * (X + Int(1))).Expand();
    const SymScalar r = SymParametricCurve::ReduceImplicitEquation(f, X, Y);
    double ratio = 0;
    // None of these points has x = y or x = -1, so the divisor below is not zero; at (0.5, 0.25)
    // it is 0.25 * 1.5 = 0.375.
    for (double x : {0.5, -2.0, 3.0}) {
        for (double y : {0.25, 1.5}) {
            const double got = EvaluateXY(r, X, Y, x, y) / ((x - y) * (x + 1));
            if (ratio == 0) ratio = got;
            EXPECT_NEAR(got, ratio, 1e-12 * std::abs(ratio)) << r.ToText();
        }
    }
    // A reduction to zero would pass the loop, with both the values and the tolerance at zero, and
    // is caught here.
    EXPECT_NE(ratio, 0);
    // A content in Y leaves the equation as it is before the square-free step.
    const SymScalar g = (Y * (X + Int(1))).Expand();
    // Dropping the factor Y would lose the line Y = 0 from the curve. The check asks just that Y
    // still occurs, not for a particular form.
    EXPECT_TRUE(SymParametricCurve::ReduceImplicitEquation(g, X, Y).Contains(Y)) << g.ToText();
}

TEST_F(Implicitization, LinearParameterIsSolvedAndSubstituted) {
    const SymScalar X(std::wstring(L"X"), HBReal(1)), Y(std::wstring(L"Y"), HBReal(1));
    SymScalar r(nullptr);
    // y = 2t + 1 gives t = (Y - 1) / 2, and x = t^2 becomes X = ((Y - 1) / 2)^2.
    ASSERT_TRUE(SymParametricCurve::EliminateLinearParameter(Y, Int(2) * t + Int(1), X,
                                                             Pow(t, Int(2)), t, r));
    // The result is a relation with the other coordinate alone on the left, so its right side can
    // be evaluated in Y by itself: Y = 5 gives ((5 - 1) / 2)^2 = 4.
    ASSERT_TRUE(r.IsTag(NodeTag::Equal));
    EXPECT_TRUE(r->OperandAt(0)->SameNode(X));
    const SymScalar right = *r->OperandAt(1);
    EXPECT_NEAR(right.EvaluateAt(Y, HBReal(5)).GetValue(), 4, 1e-12) << right.ToText();
    // Not linear, or a coefficient holding the parameter.
    EXPECT_FALSE(SymParametricCurve::EliminateLinearParameter(Y, Pow(t, Int(2)), X, t, t, r));
    // Here the factor of t is sin t, which itself depends on t, so dividing by it would not solve
    // for t.
    EXPECT_FALSE(SymParametricCurve::EliminateLinearParameter(Y, t * Sin(t, false), X, t, t, r));
}

TEST_F(Implicitization, ParametersThatDifferFallBackToTheLinearCoordinate) {
    // cos t rationalises to the tangent of t/2, y = t keeps t: X = cos(Y).
    SymScalar f(nullptr);
    // The two coordinates yield different kernels and so share no variable to eliminate. Since y =
    // t is linear, t = Y is put into x instead.
    ASSERT_TRUE(SymParametricCurve(Cos(t, false), t, t).Implicitize(f));
    EXPECT_EQ(f.ToText(), L"X=cos(Y)");
    // The same with the coordinates exchanged: Y = cos(X).
    ASSERT_TRUE(SymParametricCurve(t, Cos(t, false), t).Implicitize(f));
    ASSERT_TRUE(f.IsTag(NodeTag::Equal)) << f.ToText();
}

TEST_F(Implicitization, TwoKernelsAndNoLinearCoordinateFail) {
    SymScalar f(nullptr);
    // Both routes are closed: the first coordinate has two kernels, and neither t + sin t nor t^2
    // is linear in t. Implicitize must report this by returning false.
    EXPECT_FALSE(SymParametricCurve(t + Sin(t, false), Pow(t, Int(2)), t).Implicitize(f));
}

TEST_F(Implicitization, TheSimplificationCarriesOutImplicitizeNodes) {
    RegisterSymbolicVectorsAndPoints();
    const SymScalar node(new ImplicitizeRValue(Cos(t, false), Sin(t, false), t));
    const SymScalar f = PerformImplicitizationMorpher(0).Morph(node);
    ASSERT_FALSE(f.IsTag(NodeTag::Implicitize));
    // The curve's symbolic members are null because f already exists; the check reads the numeric
    // ones.
    CheckImplicit({"circle", nullptr, nullptr, [](double s) { return std::cos(s); },
                   [](double s) { return std::sin(s); },
                   [](double X, double Y) { return X * X + Y * Y - 1; }, -3, 3},
                  f);
    // The full staged simplification carries it out too.
    const SymScalar staged = SubstituteAndSimplifyStages(
        SymScalar(new ImplicitizeRValue(Int(2) * Cos(t, false), Int(2) * Sin(t, false), t)), 0x100,
        -1);
    // The search goes through the whole expression, since a node left behind could sit below the
    // top.
    EXPECT_FALSE(staged.ContainsType(NodeTag::Implicitize)) << staged.ToText();
    CheckImplicit({"circle of radius 2", nullptr, nullptr, [](double s) { return 2 * std::cos(s); },
                   [](double s) { return 2 * std::sin(s); },
                   [](double X, double Y) { return X * X + Y * Y - 4; }, -3, 3},
                  staged);
    // A curve without an implicit equation keeps its node.
    const SymScalar hard(new ImplicitizeRValue(t + Sin(t, false), Pow(t, Int(2)), t));
    // This is the curve for which Implicitize fails. The morpher has to hand back the very same
    // node, so that an unsolved operation stays in the expression instead of being lost.
    EXPECT_TRUE(PerformImplicitizationMorpher(0).Morph(hard).SameNode(hard));
}

}  // namespace test_sym_curve_implicitization
}  // namespace qb
