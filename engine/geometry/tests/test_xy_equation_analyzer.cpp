// Lines, circles and conics recognised in equations in X and Y, with their exact
// coefficients.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/geometry/xy_equation_analyzer.h"

namespace qb {
namespace test_xy_equation_analyzer {

// Simplification is reached through the object of an expression, so the scalar is wrapped first
// and the result turned back into a scalar.
SymScalar SimplifiedCopy(const SymScalar& s) {
    return SymExpression(s).Object()->SimplifiedExpression().AsScalar();
}

// Divides two exact integers symbolically, so a value such as -1/3 is not rounded to a double.
SymScalar Q(int32_t p, int32_t q) { return SimplifiedCopy(SymScalar(p) / SymScalar(q)); }

// Converts character by character for the test messages, which is enough for the plain ASCII these
// expressions print.
std::string Narrow(const SymScalar& s) {
    const std::wstring text = s.ToText(15);
    return std::string(text.begin(), text.end());
}

::testing::AssertionResult Same(const SymScalar& actual, const SymScalar& expected) {
    // Both sides are simplified first, so an unsimplified result such as 1*(2)^(-1) matches Q(1,
    // 2). The failure message prints the scalars as they were passed in, which shows the form the
    // analyzer produced.
    if (AreCanonicallyEqual(SimplifiedCopy(actual), SimplifiedCopy(expected))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Narrow(actual) << " is not " << Narrow(expected);
}

class XYEquationAnalyzerTest : public ::testing::Test {
  protected:
    // Must stay the first member: X and Y are initialised from it, and members are initialised in
    // declaration order. The engine is null because recognising an equation does not use it.
    XYEquationAnalyzer analyzer{nullptr};
    // Taken from the analyzer so that the equations contain the same variables it collects powers
    // of.
    SymScalar X = analyzer.VariableX();
    SymScalar Y = analyzer.VariableY();
    // A parameter with the value 2 that must survive as a symbol in the coefficients; a result
    // with 2 in its place would fail the symbolic rows.
    SymScalar k = SymScalar(std::wstring(L"k"), HBReal(2.0));

    // Makes a scalar whose top node is the equation, the form that ToExpression splits into left
    // minus right.
    static SymScalar Eq(const SymScalar& left, const SymScalar& right) {
        return SymScalar(new EqualRValue(left, right));
    }
    static SymScalar Sq(const SymScalar& s) { return Pow(s, SymScalar(2)); }
};

TEST_F(XYEquationAnalyzerTest, Construction) {
    EXPECT_EQ(X.ToText(15), L"X");
    EXPECT_EQ(Y.ToText(15), L"Y");
    EXPECT_EQ(X.Value().GetValue(), 0.0);
    EXPECT_EQ(analyzer.Engine(), nullptr);
    // Not an equation: unchanged.
    EXPECT_TRUE(analyzer.ToExpression(X).SameNode(X));
}

TEST_F(XYEquationAnalyzerTest, Lines) {
    struct Row {
        const char* what;
        SymScalar equation;
        // Expected coefficients of a X + b Y + c = 0 after moving the right side over: X = 2 Y + 1
        // becomes X - 2 Y - 1, hence 1, -2, -1. In the symbolic row, k X - Y/2 is scaled by 2 to
        // 2k, -1, 0.
        SymScalar a, b, c;
    };
    const std::vector<Row> rows = {
        {"X = 2 Y + 1", Eq(X, SymScalar(2) * Y + SymScalar(1)), 1, -2, -1},
        {"Y = 3", Eq(Y, SymScalar(3)), 0, 1, -3},
        {"X + Y = 1", Eq(X + Y, SymScalar(1)), 1, 1, -1},
        // Raw coefficients: the rationals are cleared by a positive common factor.
        {"k X - Y/2 = 0, symbolic slope", Eq(k * X - Y / SymScalar(2), SymScalar(0)),
         SymScalar(2) * k, -1, 0},
        {"2 (X - 1) = 3 (Y + k), not yet expanded",
         Eq(SymScalar(2) * (X - SymScalar(1)), SymScalar(3) * (Y + k)), 2, -3,
         SymScalar(-2) - SymScalar(3) * k},
    };
    for (const Row& row : rows) {
        SymLine line;
        // An assertion that stops the test, because the coefficients of a line that was not
        // recognised mean nothing.
        ASSERT_TRUE(analyzer.LineFromEquation(row.equation, line)) << row.what;
        EXPECT_TRUE(Same(line.NormalX(), row.a)) << row.what;
        EXPECT_TRUE(Same(line.NormalY(), row.b)) << row.what;
        EXPECT_TRUE(Same(line.Constant(), row.c)) << row.what;
    }
}

TEST_F(XYEquationAnalyzerTest, NotLines) {
    // One object can serve all the equations, since it is assigned only on success. They are
    // turned down for a power of X above 1, a coefficient of X that contains Y, a remainder of
    // degree 2 in Y, or, for 3 = 4, no X and no Y at all.
    SymLine line;
    for (const SymScalar& equation :
         {Eq(Sq(X), Y), Eq(X * Y, SymScalar(1)), Eq(Sq(Y), X), Eq(SymScalar(3), SymScalar(4)),
          Eq(Y * X + X, SymScalar(0)), Eq(Pow(X, SymScalar(3)) + Y, SymScalar(0))}) {
        EXPECT_FALSE(analyzer.LineFromEquation(equation, line)) << Narrow(equation);
    }
}

TEST_F(XYEquationAnalyzerTest, Circles) {
    struct Row {
        const char* what;
        SymScalar equation;
        // Coefficients of X^2 + Y^2 + d X + e Y + f = 0, so the squares must have been scaled to
        // 1. In the second row -4 X is divided by 2, giving d = -2; in the third the constants
        // collect to 1 + 4 - k^2.
        SymScalar d, e, f;
    };
    const std::vector<Row> rows = {
        {"X^2 + Y^2 = 4", Eq(Sq(X) + Sq(Y), SymScalar(4)), 0, 0, -4},
        {"2 X^2 + 2 Y^2 - 4 X = 0",
         Eq(SymScalar(2) * Sq(X) + SymScalar(2) * Sq(Y) - SymScalar(4) * X, SymScalar(0)), -2, 0,
         0},
        {"(X - 1)^2 + (Y + 2)^2 = k^2", Eq(Sq(X - SymScalar(1)) + Sq(Y + SymScalar(2)), Sq(k)), -2,
         4, SymScalar(5) - Sq(k)},
        {"3 X^2 + 3 Y^2 = 1", Eq(SymScalar(3) * Sq(X) + SymScalar(3) * Sq(Y), SymScalar(1)), 0, 0,
         Q(-1, 3)},
    };
    for (const Row& row : rows) {
        SymCircle circle;
        ASSERT_TRUE(analyzer.CircleFromEquation(row.equation, circle)) << row.what;
        EXPECT_TRUE(Same(circle.d, row.d)) << row.what;
        EXPECT_TRUE(Same(circle.e, row.e)) << row.what;
        EXPECT_TRUE(Same(circle.f, row.f)) << row.what;
    }
    // The centre and radius follow from the coefficients.
    SymCircle circle;
    ASSERT_TRUE(analyzer.CircleFromEquation(
        Eq(Sq(X - SymScalar(1)) + Sq(Y + SymScalar(2)), SymScalar(9)), circle));
    // Here d = -2, e = 4 and f = 1 + 4 - 9 = -4. The centre is (-d/2, -e/2) = (1, -2) and the
    // radius is the root of 1 + 4 + 4, which is 3.
    EXPECT_DOUBLE_EQ(circle.Radius().Value().GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(circle.Centre().X().Value().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(circle.Centre().Y().Value().GetValue(), -2.0);
}

TEST_F(XYEquationAnalyzerTest, NotCircles) {
    SymCircle circle;
    struct Row {
        const char* what;
        SymScalar equation;
    };
    // The elements name Row because the element type of a bare nested list could not be deduced
    // here. X + Y = 1 matters most: its two square coefficients are equal, both being 0, so only
    // the separate zero check turns it down.
    for (const Row& row : {
             Row{"X^2 + 2 Y^2 = 1: unequal squares",
                 Eq(Sq(X) + SymScalar(2) * Sq(Y), SymScalar(1))},
             Row{"X Y = 1: a cross term", Eq(X * Y, SymScalar(1))},
             Row{"X + Y = 1: no squares", Eq(X + Y, SymScalar(1))},
             Row{"Y^2 = 4: no X", Eq(Sq(Y), SymScalar(4))},
             Row{"X^3 + Y = 0", Eq(Pow(X, SymScalar(3)) + Y, SymScalar(0))},
         }) {
        EXPECT_FALSE(analyzer.CircleFromEquation(row.equation, circle)) << row.what;
    }
}

TEST_F(XYEquationAnalyzerTest, Conics) {
    struct Row {
        const char* what;
        SymScalar equation;
        // The entries for xy, x and y are half the equation's coefficients, as in a symmetric
        // matrix. Signs follow left minus right and are not normalised: Y = X^2 - 3 X becomes -X^2
        // + 3 X + Y, so a is -1, halfD is 3/2 and halfE is 1/2.
        SymScalar a, c, halfB, halfD, halfE, f;
    };
    const std::vector<Row> rows = {
        {"X^2 + 2 Y^2 = 1", Eq(Sq(X) + SymScalar(2) * Sq(Y), SymScalar(1)), 1, 2, 0, 0, 0, -1},
        {"X Y = 1", Eq(X * Y, SymScalar(1)), 0, 0, Q(1, 2), 0, 0, -1},
        {"X + Y = 1: a degenerate conic", Eq(X + Y, SymScalar(1)), 0, 0, 0, Q(1, 2), Q(1, 2), -1},
        {"Y = X^2 - 3 X: a parabola", Eq(Y, Sq(X) - SymScalar(3) * X), -1, 0, 0, Q(3, 2), Q(1, 2),
         0},
        {"X^2 - k X Y + Y^2 + 2 Y = 5",
         Eq(Sq(X) - k * X * Y + Sq(Y) + SymScalar(2) * Y, SymScalar(5)), 1, 1, -k / SymScalar(2), 0,
         1, -5},
    };
    for (const Row& row : rows) {
        SymEllipse conic(nullptr);
        ASSERT_TRUE(analyzer.ConicFromEquation(row.equation, conic)) << row.what;
        // The conic keeps the matrix entries in its own order: x^2, y^2, xy, x, y, 1.
        SymScalar a, c, halfB, halfD, halfE, f;
        conic.GetCoefficients(&a, &c, &halfB, &halfD, &halfE, &f);
        EXPECT_TRUE(Same(a, row.a)) << row.what;
        EXPECT_TRUE(Same(c, row.c)) << row.what;
        EXPECT_TRUE(Same(halfB, row.halfB)) << row.what;
        EXPECT_TRUE(Same(halfD, row.halfD)) << row.what;
        EXPECT_TRUE(Same(halfE, row.halfE)) << row.what;
        EXPECT_TRUE(Same(f, row.f)) << row.what;
        // Recognition supplies only coefficients, so the conic must not report itself as given by
        // points.
        EXPECT_FALSE(conic.DefinedByPoints()) << row.what;
    }
}

// The conic is built from the halved entries as they come out of the equation, and
// classifies itself from them.
TEST_F(XYEquationAnalyzerTest, ConicKindsAndExactCoefficients) {
    struct Row {
        const char* what;
        SymScalar equation;
        // The expected kinds agree with the sign of H^2 - A B: -4 for the ellipse, 1 and 1/4 for
        // the two hyperbolas, 0 for the parabola.
        int32_t kind;
        const wchar_t* coefficients;  // A, B, H, G, F, C of the conic
    };
    // The halves are quotients by 2 as the equation gives them; the exact zeros stay.
    const std::vector<Row> rows = {
        {"X^2 + 4 Y^2 - 2 X = 3: an ellipse",
         Eq(Sq(X) + SymScalar(4) * Sq(Y) - SymScalar(2) * X, SymScalar(3)), kSymConicEllipse,
         L"1, 4, 0, ((-2)*(2)^((-1))), 0, (-3)"},
        {"X^2 - Y^2 + 6 Y = 1: a hyperbola", Eq(Sq(X) - Sq(Y) + SymScalar(6) * Y, SymScalar(1)),
         kSymConicHyperbola, L"1, (-1), 0, 0, (6*(2)^((-1))), (-1)"},
        {"X Y = k: a hyperbola of a cross term", Eq(X * Y, k), kSymConicHyperbola,
         L"0, 0, (1*(2)^((-1))), 0, 0, (k*(-1))"},
        {"Y = X^2 - 3 X: a parabola", Eq(Y, Sq(X) - SymScalar(3) * X), kSymConicParabola,
         L"(-1), 0, 0, (3*(2)^((-1))), (1*(2)^((-1))), 0"},
    };
    for (const Row& row : rows) {
        SymEllipse conic(nullptr);
        ASSERT_TRUE(analyzer.ConicFromEquation(row.equation, conic)) << row.what;
        EXPECT_EQ(conic.Kind(), row.kind) << row.what;
        SymScalar a, b, h, g, f, c;
        conic.GetCoefficients(&a, &b, &h, &g, &f, &c);
        const std::wstring texts = a.ToText() + L", " + b.ToText() + L", " + h.ToText() + L", " +
                                   g.ToText() + L", " + f.ToText() + L", " + c.ToText();
        // Compares the raw text without simplifying, unlike the Conics test, so a change in how
        // the halves are built shows up here even when the values stay equal.
        EXPECT_EQ(texts, row.coefficients) << row.what;
    }
    // The points form is derived: the centre of the ellipse, the vertex of the parabola.
    SymEllipse ellipse(nullptr);
    // The table is indexed by position here and below, so reordering its rows changes which conic
    // is examined. Completing the square gives (X - 1)^2 + 4 Y^2 = 4, with centre (1, 0).
    ASSERT_TRUE(analyzer.ConicFromEquation(rows[0].equation, ellipse));
    EXPECT_DOUBLE_EQ(ellipse.BasePoint().X().Value().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(ellipse.BasePoint().Y().Value().GetValue(), 0.0);
    SymEllipse parabola(nullptr);
    ASSERT_TRUE(analyzer.ConicFromEquation(rows[3].equation, parabola));
    // The vertex of X^2 - 3 X lies at 3/2, where the value is 9/4 - 9/2 = -9/4.
    EXPECT_DOUBLE_EQ(parabola.BasePoint().X().Value().GetValue(), 1.5);
    EXPECT_DOUBLE_EQ(parabola.BasePoint().Y().Value().GetValue(), -2.25);
}

TEST_F(XYEquationAnalyzerTest, NotConics) {
    // The limits apply part by part: X Y^2 fails because the coefficient of X has degree 2 in Y, Y
    // X^2 because the coefficient of X^2 contains Y, and Y^3 because the part without X has degree
    // 3.
    SymEllipse conic(nullptr);
    struct Row {
        const char* what;
        SymScalar equation;
    };
    for (const Row& row : {
             Row{"Y^2 = 4: degree 0 in X", Eq(Sq(Y), SymScalar(4))},
             Row{"X^3 + Y = 0: degree 3 in X", Eq(Pow(X, SymScalar(3)) + Y, SymScalar(0))},
             Row{"X^2 + X Y^2 = 1", Eq(Sq(X) + X * Sq(Y), SymScalar(1))},
             Row{"Y X^2 + 1 = 0", Eq(Y * Sq(X) + SymScalar(1), SymScalar(0))},
             Row{"X^2 + Y^3 = 0", Eq(Sq(X) + Pow(Y, SymScalar(3)), SymScalar(0))},
         }) {
        EXPECT_FALSE(analyzer.ConicFromEquation(row.equation, conic)) << row.what;
    }
}

}  // namespace test_xy_equation_analyzer
}  // namespace qb
