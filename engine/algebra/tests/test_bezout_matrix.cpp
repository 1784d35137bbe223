// The Bezout matrix, its determinant, and the resultant's defining property over
// polynomials built from chosen roots.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/algebra/bezout_matrix.h"
#include "engine/algebra/tests/polynomial_test_support.h"

namespace qb {
namespace test_bezout_matrix {

using namespace polynomial_test;

class Bezout : public ::testing::Test {
  protected:
    SymScalar x = Var(L"x", 0.5);
    SymScalar f0 = Var(L"f0", 1.1);
    SymScalar f1 = Var(L"f1", 1.2);
    SymScalar f2 = Var(L"f2", 1.3);
    SymScalar g0 = Var(L"g0", 1.4);
    SymScalar g1 = Var(L"g1", 1.5);

    static std::wstring SignsText(const CofactorSigns& s) {
        std::wstring text;
        for (int32_t k = 0; k < s.Count(); ++k) text += std::to_wstring(s[k]) + L" ";
        return text;
    }
    static std::wstring RowText(const SCoefficientList& row) {
        std::wstring text;
        for (const CoefficientTerm& t : row.Terms()) {
            if (!text.empty()) text += L" ";
            text += std::to_wstring(t.power) + L":" + t.coefficient.ToText();
        }
        return text;
    }
};

TEST_F(Bezout, CofactorSignsRealternateAfterARemovedColumn) {
    CofactorSigns signs(4);
    EXPECT_EQ(SignsText(signs), L"1 -1 1 -1 ");
    CofactorSigns one = signs;
    one.RemoveColumn(1);
    EXPECT_EQ(SignsText(one), L"1 0 -1 1 ");
    CofactorSigns zero = signs;
    zero.RemoveColumn(0);
    EXPECT_EQ(SignsText(zero), L"0 1 -1 1 ");
    zero.RemoveColumn(2);
    EXPECT_EQ(SignsText(zero), L"0 1 0 -1 ");
}

TEST_F(Bezout, TwoConstantsHaveNoRows) {
    const BezoutMatrix m(Polynomial(Int(3), x), Polynomial(Int(5), x));
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Determinant().ToText(), L"1");
}

TEST_F(Bezout, QuadraticAgainstLinear) {
    const Polynomial f(f2 * Pow(x, Int(2)) + f1 * x + f0, x);
    const Polynomial g(g1 * x + g0, x);
    const BezoutMatrix m(g, f);  // the larger degree becomes F whatever the order
    ASSERT_EQ(m.Size(), 2);
    EXPECT_EQ(RowText(m.Row(0)), L"1:g1 0:g0");
    EXPECT_TRUE(IsExactlyZero(Polynomial(x).Evaluate(x)));  // the empty polynomial is 0
    Polynomial row1(x);
    row1.TakeList(m.Row(1));
    EXPECT_TRUE(IsExactlyZero(row1.ToSymScalar() - ((f1 * g1 - f2 * g0) * x + f0 * g1)))
        << RowText(m.Row(1));
    const SymScalar det = m.Determinant();
    EXPECT_EQ(det.ToText(), L"(((-1)*g1*g1*f0)+(g0*((g0*f2*(-1))+(g1*f1))))");
    EXPECT_TRUE(IsExactlyZero(m.ExpandedDeterminant() - det));
    // The negated resultant.
    EXPECT_TRUE(IsExactlyZero(det - (f1 * g0 * g1 - f2 * g0 * g0 - f0 * g1 * g1)));
}

TEST_F(Bezout, EqualDegreesOne) {
    const BezoutMatrix m(Polynomial(f1 * x + f0, x), Polynomial(g1 * x + g0, x));
    ASSERT_EQ(m.Size(), 1);
    // f0 g1 - g0 f1 in power 0.
    EXPECT_EQ(RowText(m.Row(0)), L"0:((g0*f1*(-1))+(g1*f0))");
    EXPECT_EQ(m.Determinant().ToText(), L"((g0*f1*(-1))+(g1*f0))");
}

TEST_F(Bezout, EliminationStripsTheLowestPowers) {
    // x (x - 1) and x (x - 2): only the root 0 is shared, and it is divided out.
    const SymScalar r = BezoutResultant(Expanded(x * (x - Int(1))), Expanded(x * (x - Int(2))), x);
    // The determinant of x - 1 and x - 2: f0 g1 - g0 f1 = -1 + 2.
    EXPECT_EQ(r.ToText(), L"1");
}

TEST_F(Bezout, ResultantOfPolynomialsWithAParameter) {
    // (x - a)(x - 2) and (x - 3)(x + 1) share a root exactly when a is 3 or -1.
    const SymScalar a = Var(L"a", 0.25);
    const SymScalar r =
        BezoutResultant(Expanded((x - a) * (x - Int(2))), Expanded((x - Int(3)) * (x + Int(1))), x);
    EXPECT_FALSE(r.Contains(x));
    for (const double value : {3.0, -1.0}) {
        EXPECT_NEAR(r.EvaluateAt(a, HBReal(value)).GetValue(), 0.0, 1e-9) << value;
    }
    for (const double value : {0.0, 2.0, 5.0}) {
        EXPECT_GT(std::fabs(r.EvaluateAt(a, HBReal(value)).GetValue()), 1e-6) << value;
    }
}

// leading * product of (x - root) over the roots.
SymScalar FromRoots(const std::vector<SymScalar>& roots, const SymScalar& leading,
                    const SymScalar& x) {
    SymScalar p = leading;
    for (const SymScalar& r : roots) p = p * (x - r);
    return Expanded(p);
}

TEST_F(Bezout, ResultantVanishesExactlyForASharedRoot) {
    RandomPolynomials random(2024);
    int shared = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const bool rational = trial % 3 == 2;
        const auto root = [&] {
            const int32_t p = random.Between(-6, 6);
            if (!rational) return Int(p);
            return Q(static_cast<int16_t>(p), static_cast<int16_t>(random.Between(1, 4)));
        };
        std::vector<SymScalar> rootsA;
        std::vector<SymScalar> rootsB;
        const int32_t degreeA = random.Between(1, 4);
        const int32_t degreeB = random.Between(1, 4);
        for (int32_t k = 0; k < degreeA; ++k) rootsA.push_back(root());
        for (int32_t k = 0; k < degreeB; ++k) rootsB.push_back(root());
        bool common = false;
        for (const SymScalar& ra : rootsA) {
            for (const SymScalar& rb : rootsB) common = common || IsExactlyZero(ra - rb);
        }
        shared += common;
        const SymScalar a = FromRoots(rootsA, Int(random.Between(1, 3)), x);
        const SymScalar b = FromRoots(rootsB, Int(-random.Between(1, 3)), x);
        // The matrix of the polynomials themselves (the eliminating caller strips
        // common powers of x first; the root 0 is tried here too).
        const BezoutMatrix matrix(Polynomial(a, x), Polynomial(b, x));
        const SymScalar r = Expanded(Simplified(matrix.Determinant()));
        // The minor-by-minor expansion agrees with the plain one.
        EXPECT_EQ(matrix.ExpandedDeterminant().ToText(), r.ToText());
        EXPECT_EQ(r.IsZero(), common) << a.ToText() << " and " << b.ToText() << ": " << r.ToText();
        EXPECT_TRUE(r->IsNumber()) << r.ToText();
    }
    // Both outcomes were tried often.
    EXPECT_GT(shared, 20);
    EXPECT_LT(shared, 100);
}

TEST_F(Bezout, NumericDeterminantEqualsTheCofactorExpansion) {
    // Integer and rational coefficients, many of them zero so that the elimination
    // meets zero pivots and has to exchange rows.
    RandomPolynomials integers(77);
    RandomPolynomials rationals(78, true);
    for (int trial = 0; trial < 40; ++trial) {
        RandomPolynomials& random = trial % 2 == 0 ? integers : rationals;
        const auto sparse = [&](int32_t degree) {
            std::vector<SymScalar> c;
            for (int32_t k = 0; k <= degree; ++k) {
                c.push_back(k == degree || random.Between(0, 2) == 0 ? random.Coefficient(true)
                                                                     : Int(0));
            }
            return FromCoefficients(c, x);
        };
        const BezoutMatrix matrix(Polynomial(sparse(random.Between(1, 6)), x),
                                  Polynomial(sparse(random.Between(1, 6)), x));
        const std::optional<SymScalar> numeric = matrix.NumericDeterminant();
        ASSERT_TRUE(numeric.has_value());
        EXPECT_EQ(numeric->ToText(), Expanded(Simplified(matrix.Determinant())).ToText());
    }
    // A matrix with a symbol in it is left to the expression route.
    const BezoutMatrix symbolic(Polynomial(f1 * x + f0, x), Polynomial(x + Int(2), x));
    EXPECT_FALSE(symbolic.NumericDeterminant().has_value());
    EXPECT_EQ(symbolic.ExpandedDeterminant().ToText(),
              Expanded(Simplified(symbolic.Determinant())).ToText());
}

TEST_F(Bezout, NumericResultantEqualsTheMatrixOfExpressions) {
    // Integer and rational coefficients (so scales other than 1 on either side or
    // both), equal and unequal degrees, zeros among the coefficients, and constants.
    RandomPolynomials integers(91);
    RandomPolynomials rationals(92, true);
    const auto check = [&](const SymScalar& a, const SymScalar& b) {
        Polynomial pa(a, x);
        Polynomial pb(b, x);
        pa.Clean();
        pb.Clean();
        const std::optional<SymScalar> numeric = NumericBezoutResultant(pa, pb);
        ASSERT_TRUE(numeric.has_value()) << a.ToText() << " and " << b.ToText();
        EXPECT_EQ(numeric->ToText(), BezoutMatrix(pa, pb).ExpandedDeterminant().ToText())
            << a.ToText() << " and " << b.ToText();
    };
    for (int trial = 0; trial < 60; ++trial) {
        RandomPolynomials& first = trial % 3 == 0 ? integers : rationals;
        RandomPolynomials& second = trial % 2 == 0 ? integers : rationals;
        const auto sparse = [&](RandomPolynomials& random, int32_t degree) {
            std::vector<SymScalar> c;
            for (int32_t k = 0; k <= degree; ++k) {
                c.push_back(k == degree || random.Between(0, 2) != 0 ? random.Coefficient(true)
                                                                     : Int(0));
            }
            return FromCoefficients(c, x);
        };
        check(sparse(first, first.Between(0, 7)), sparse(second, second.Between(0, 7)));
    }
    check(Int(0), Pow(x, Int(3)) - Int(2));
    check(Q(3, 2), Int(5));
    // Anything but exact numbers is left to the expressions.
    EXPECT_FALSE(
        NumericBezoutResultant(Polynomial(f1 * x + f0, x), Polynomial(x + Int(2), x)).has_value());
    EXPECT_FALSE(NumericBezoutResultant(Polynomial(SymScalar(HBReal(0.5)) * x + Int(1), x),
                                        Polynomial(x + Int(2), x))
                     .has_value());
}

}  // namespace test_bezout_matrix
}  // namespace qb
