// Coefficient lists and polynomials: the worked cases of construction, term
// operations, arithmetic, roots and the bivariate form, by exact engine text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/algebra/polynomial.h"
#include "engine/algebra/tests/polynomial_test_support.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {
namespace test_polynomial {

using namespace polynomial_test;

class PolynomialTest : public ::testing::Test {
  protected:
    SymScalar x = Var(L"x", 2.0);
    SymScalar y = Var(L"y", 3.0);

    // "power:coefficient" of every term, first to last.
    static std::wstring TermsText(const SCoefficientList& p) {
        // Terms are written in stored order with zero coefficients kept, so the text reveals a
        // wrong order or a leftover term such as 0:0.
        std::wstring text;
        for (const CoefficientTerm& t : p.Terms()) {
            if (!text.empty()) text += L" ";
            text += std::to_wstring(t.power) + L":" + t.coefficient.ToText();
        }
        return text;
    }
    static std::wstring ListText(const SymScalarList& list) { return list.ToText(15); }
};

// The support's random rationals are numbers as the engine builds them: a zero
// numerator gives the integer 0, which the zero test recognises, and a whole quotient an
// integer.
TEST(PolynomialTestSupport, RandomRationalsAreCanonical) {
    EXPECT_TRUE(Q(0, 5).IsZero());
    EXPECT_TRUE(Q(4, 2).IsTag(NodeTag::Integer));
    RandomPolynomials random(4711, true);
    int zeros = 0;
    for (int i = 0; i < 400; ++i) {
        const SymScalar c = random.Coefficient(false);
        // Only draws whose numeric value is 0 matter here, and each must also be recognised by
        // IsZero. Counting them keeps the test from passing when no zero was drawn.
        if (c.Value().GetValue() != 0) continue;
        ++zeros;
        EXPECT_TRUE(c.IsZero()) << c.ToText();
    }
    EXPECT_GT(zeros, 0);
}

TEST_F(PolynomialTest, ConstructionClearsDenominatorsIntoTheScale) {
    // The common denominator of 1/2 and 1/3 is 6, so x/2 + 1/3 is stored as (3x + 2) * 1/6. Raw
    // coefficients leave the scale out: power 1 reads 3 raw, but 3 * 1/6 = 1/2 through
    // Coefficient.
    const Polynomial p(x / Int(2) + Q(1, 3), x);
    EXPECT_EQ(TermsText(p), L"1:3 0:2");
    EXPECT_EQ(p.Scale().ToText(), L"1/6");
    EXPECT_EQ(p.RawCoefficient(1).ToText(), L"3");
    EXPECT_EQ(p.Coefficient(1).ToText(), L"1/2");
    EXPECT_EQ(p.ToSymScalar().ToText(), L"(1/3+(x*1/2))");

    const Polynomial q(Pow(x, Int(2)) + Int(2) * x + Int(1), x);
    EXPECT_EQ(TermsText(q), L"2:1 1:2 0:1");
    EXPECT_EQ(q.Degree(), 2u);
    EXPECT_EQ(q.Scale().ToText(), L"1");
}

TEST_F(PolynomialTest, TermsThatAreNotPowersLandInPowerZero) {
    // 2x + 3x^-1: the negative power is part of the constant coefficient.
    const Polynomial p(Int(2) * x + Int(3) * Pow(x, Int(-1)), x);
    EXPECT_EQ(p.Degree(), 1u);
    // The coefficient of power 0 contains x itself here, so code that reads coefficients cannot
    // assume they are free of the variable.
    EXPECT_EQ(p.RawCoefficient(0).ToText(), L"((x)^((-1))*3)");
    // sin x in x + sin x is a power-0 coefficient.
    const Polynomial s(x + Sin(x, false), x);
    EXPECT_EQ(TermsText(s), L"1:1 0:sin(x)");
    // Coefficients that are expressions in another variable are collected.
    const Polynomial c(x * y + Int(2) * x + Pow(y, Int(2)), x);
    EXPECT_EQ(TermsText(c), L"1:(2+y) 0:(y)^(2)");
}

TEST_F(PolynomialTest, ZeroExpressionGivesOneZeroTermUntilCleaned) {
    Polynomial p(Int(0), x);
    EXPECT_EQ(TermsText(p), L"0:0");
    // Clean drops the zero term. Degree is 0 for an empty list just as for a constant, so HasTerms
    // is what tells them apart.
    p.Clean();
    EXPECT_FALSE(p.HasTerms());
    EXPECT_EQ(p.Degree(), 0u);
    EXPECT_EQ(p.LeadingCoefficient().ToText(), L"0");
    EXPECT_EQ(p.ToSymScalar().ToText(), L"0");
}

TEST_F(PolynomialTest, AddTermKeepsPowersDescendingAndMerges) {
    Polynomial p(x);
    p.AddTerm(Int(5), 5);
    p.AddTerm(Int(2), 2);
    // Power 3 arrives after 2 but is placed between 5 and 2. The next term of power 3 is added to
    // this coefficient instead of making a second entry.
    p.AddTerm(Var(L"c"), 3);
    EXPECT_EQ(TermsText(p), L"5:5 3:c 2:2");
    p.AddTerm(Int(4), 3);
    EXPECT_EQ(TermsText(p), L"5:5 3:(c+4) 2:2");
    p.AddTerm(Int(7), 0);
    EXPECT_EQ(TermsText(p), L"5:5 3:(c+4) 2:2 0:7");
    EXPECT_EQ(p.RawCoefficient(4).ToText(), L"0");
    EXPECT_EQ(p.LowestPower(), 0u);
    // The term goes to the end whatever its power, so a caller that needs descending powers has to
    // append them in that order.
    p.AppendTerm(Int(1), 9);  // no ordering
    EXPECT_EQ(TermsText(p), L"5:5 3:(c+4) 2:2 0:7 9:1");
}

TEST_F(PolynomialTest, CopiesShareTheListUntilDetached) {
    const Polynomial p(Pow(x, Int(3)) + x, x);
    Polynomial copy = p;
    EXPECT_TRUE(copy.SharesListWith(p));
    EXPECT_EQ(p.ShareCount(), 2);
    // From here copy has its own list, so doubling its coefficients leaves p at 3:1 1:1.
    copy.Detach();
    EXPECT_FALSE(copy.SharesListWith(p));
    copy.MultiplyAll(Int(2));
    copy.Clean();
    EXPECT_EQ(TermsText(copy), L"3:2 1:2");
    EXPECT_EQ(TermsText(p), L"3:1 1:1");
    // The copies that change powers leave the original alone.
    EXPECT_EQ(TermsText(p.ShiftedCopy(2)), L"5:1 3:1");
    EXPECT_EQ(TermsText(p.ShiftedCopy(-1)), L"2:1 0:1");
    // Deflating divides each power, so 4 and 2 become 2 and 1. Stripping subtracts the lowest
    // power instead, so 3 and 1 become 2 and 0.
    EXPECT_EQ(TermsText(Polynomial(Pow(x, Int(4)) + Pow(x, Int(2)), x).DeflatedCopy(2)),
              L"2:1 1:1");
    EXPECT_EQ(TermsText(p.LowestPowerStripped()), L"2:1 0:1");
    EXPECT_EQ(TermsText(p), L"3:1 1:1");
    EXPECT_FALSE(Polynomial(x).LowestPowerStripped().HasTerms());
}

TEST_F(PolynomialTest, PowerGcd) {
    // The gcd runs over the powers, with a constant counting as 0: 4 and 0 give 4, 6 and 4 give 2.
    // No terms, or a constant alone, give 0, so check for 0 before dividing by the result.
    EXPECT_EQ(Polynomial(x).PowerGcd(), 0u);
    EXPECT_EQ(Polynomial(Pow(x, Int(4)) - Int(1), x).PowerGcd(), 4u);
    EXPECT_EQ(Polynomial(Pow(x, Int(6)) + Pow(x, Int(4)), x).PowerGcd(), 2u);
    EXPECT_EQ(Polynomial(Pow(x, Int(3)) + x, x).PowerGcd(), 1u);
    EXPECT_EQ(Polynomial(Int(5), x).PowerGcd(), 0u);
}

TEST_F(PolynomialTest, DifferenceAndProductBringScalesTogether) {
    const Polynomial a(x / Int(2) + Int(1), x);  // (x + 2) / 2
    const Polynomial b(x / Int(3), x);           // x / 3
    // Over the common scale 1/6 the difference is 3(x + 2) - 2x = x + 6. The product multiplies
    // the scales, 1/2 * 1/3 = 1/6, and the lists, (x + 2) * x = x^2 + 2x.
    const Polynomial d = Polynomial::Difference(a, b);
    EXPECT_EQ(TermsText(d), L"1:1 0:6");
    EXPECT_EQ(d.Scale().ToText(), L"1/6");
    EXPECT_EQ(d.ToSymScalar().ToText(), L"(1+(x*1/6))");
    const Polynomial p = Polynomial::Product(a, b);
    EXPECT_EQ(TermsText(p), L"2:1 1:2");
    EXPECT_EQ(p.ToSymScalar().ToText(), L"((x*1/3)+((x)^(2)*1/6))");
    const Polynomial s = Polynomial::Product(Polynomial(x + Int(1), x), b);
    EXPECT_EQ(s.Scale().ToText(), L"1/3");
}

TEST_F(PolynomialTest, LowDegreeRoots) {
    struct Case {
        SymScalar expression;
        bool solved;
        // The roots exactly as Roots builds them, unsimplified and in list order, so putting a
        // formula together differently changes this text even when the values stay equal.
        const wchar_t* roots;
    };
    // By value the roots are 3; -1 twice; none; 1 and -1; 2, -2, 1 and -1; 2; none. Where the
    // powers share a divisor, the equation is solved in a power of x: x^4 - 5x^2 + 4 becomes u^2 -
    // 5u + 4 with u = 4 and u = 1. An even divisor then gives each u a root of either sign, an odd
    // one a single root, as with 8^(1/3). For x^4 - 1 just the two real roots are listed.
    const std::vector<Case> cases = {
        {Int(2) * x - Int(6), true, L"{(6*(2)^((-1)))}"},
        // A zero discriminant: the double root -1 twice, built separately.
        {Pow(x, Int(2)) + Int(2) * x + Int(1), true,
         L"{(((-2)+(((2*2)+(-4)))^(1/2))*(2)^((-1))),"
         L"(((-2)+((-1)*(((2*2)+(-4)))^(1/2)))*(2)^((-1)))}"},
        {Pow(x, Int(3)) + x, false, L"{}"},
        {Pow(x, Int(4)) - Int(1), true, L"{(1)^((1*(4)^((-1)))),((-1)*(1)^((1*(4)^((-1)))))}"},
        // 4^(1/2), -4^(1/2), 1^(1/2), -1^(1/2) before simplification.
        {Pow(x, Int(4)) - Int(5) * Pow(x, Int(2)) + Int(4), true,
         L"{(((5+((((-5)*(-5))+((-1)*(4*4))))^(1/2))*(2)^((-1))))^((1*(2)^((-1)))),"
         L"((-1)*(((5+((((-5)*(-5))+((-1)*(4*4))))^(1/2))*(2)^((-1))))^((1*(2)^((-1))))),"
         L"(((5+((-1)*((((-5)*(-5))+((-1)*(4*4))))^(1/2)))*(2)^((-1))))^((1*(2)^((-1)))),"
         L"((-1)*(((5+((-1)*((((-5)*(-5))+((-1)*(4*4))))^(1/2)))*(2)^((-1))))^((1*(2)^((-1)))))}"},
        {Pow(x, Int(3)) - Int(8), true, L"{(8)^((1*(3)^((-1))))}"},
        {Int(0), false, L"{}"},
    };
    for (const Case& c : cases) {
        Polynomial p(c.expression, x);
        p.Clean();
        SymScalarList roots;
        // An unsolved case returns false with an empty list, so the loop over the roots does
        // nothing for it.
        EXPECT_EQ(p.Roots(roots), c.solved) << c.expression.ToText();
        EXPECT_EQ(ListText(roots), c.roots) << c.expression.ToText();
        // Every root is a root.
        SymScalarListIterator it(roots);
        for (SymScalar* r = it.First(); r != nullptr; r = it.Next()) {
            EXPECT_NEAR(p.Evaluate(*r).Value().GetValue(), 0.0, 1e-12) << r->ToText();
        }
    }
}

TEST_F(PolynomialTest, RootsOfRandomQuadraticsSubstituteToExactlyZero) {
    RandomPolynomials random(6060);
    for (int trial = 0; trial < 100; ++trial) {
        // k (x - r1)(x - r2) with rational roots, or k x^2 + c (roots that are roots).
        const SymScalar k = Int(random.Between(1, 4) * (trial % 2 == 0 ? 1 : -1));
        const SymScalar r1 = Q(static_cast<int16_t>(random.Between(-9, 9)),
                               static_cast<int16_t>(random.Between(1, 3)));
        const SymScalar r2 = Int(random.Between(-9, 9));
        // Every fifth trial has no linear term. In odd trials k is negative, so in trial 9 values
        // such as k = -2 and c = 8 give -2x^2 - 8, where x^2 = -4 and the roots are not real.
        const SymScalar e = trial % 5 == 4 ? k * Pow(x, Int(2)) - Int(random.Between(1, 20))
                                           : Expanded(k * (x - r1) * (x - r2));
        Polynomial p(e, x);
        p.Clean();
        SymScalarList roots;
        ASSERT_TRUE(p.Roots(roots)) << e.ToText();
        // A double root is listed twice, so the count is 2 even when r1 equals r2.
        EXPECT_EQ(roots.Count(), 2);
        SymScalarListIterator it(roots);
        for (SymScalar* r = it.First(); r != nullptr; r = it.Next()) {
            EXPECT_TRUE(IsExactlyZero(p.Evaluate(*r))) << e.ToText() << " at " << r->ToText();
        }
    }
}

TEST_F(PolynomialTest, PairIndexIsTheCantorPairing) {
    // The index is (i + j)(i + j + 1) / 2 + j: pairs are numbered along diagonals of equal i + j,
    // with j counting up inside each. For 200 and 300 that is 500 * 501 / 2 + 300 = 125550.
    const uint32_t expected[][3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {2, 0, 3},
                                    {1, 1, 4}, {0, 2, 5}, {3, 0, 6}, {200, 300, 125250 + 300}};
    for (const auto& e : expected) {
        EXPECT_EQ(BivariatePolynomial::PairIndex(e[0], e[1]), e[2]);
        // 99 appears in no expected pair, so an output that SplitIndex left unwritten would be
        // noticed.
        uint32_t i = 99;
        uint32_t j = 99;
        BivariatePolynomial::SplitIndex(e[2], i, j);
        EXPECT_EQ(i, e[0]);
        EXPECT_EQ(j, e[1]);
    }
    // Splitting and pairing again must return the same index. The last one, 4999, lies on diagonal
    // 99, which starts at 4950, so it splits into i = 50 and j = 49.
    for (uint32_t index = 0; index < 5000; ++index) {
        uint32_t i = 0;
        uint32_t j = 0;
        BivariatePolynomial::SplitIndex(index, i, j);
        ASSERT_EQ(BivariatePolynomial::PairIndex(i, j), index);
    }
}

TEST_F(PolynomialTest, BivariateFormKeepsTheClearedFactor) {
    const BivariatePolynomial p(x * y + Int(2) * Pow(x, Int(2)) - y + Int(3), x, y);
    EXPECT_EQ(p.ToSymScalar().ToText(), L"(3+((x)^(2)*2)+(y*(-1))+(y*x))");
    EXPECT_EQ(p.TermCount(), 4u);
    // The first argument is the power of x and the second that of y, so x*y sits at index 4 and -y
    // at index 2.
    EXPECT_EQ(p.RawCoefficient(BivariatePolynomial::PairIndex(1, 1)).ToText(), L"1");
    EXPECT_EQ(p.RawCoefficient(BivariatePolynomial::PairIndex(0, 1)).ToText(), L"(-1)");
    // X/2 + Y/3 comes back multiplied by 6.
    const BivariatePolynomial q(x / Int(2) + y / Int(3), x, y);
    // Polynomial applies its scale again in ToSymScalar, but the bivariate form does not. A caller
    // that needs x/2 + y/3 itself has to divide by 6.
    EXPECT_EQ(q.ToSymScalar().ToText(), L"((x*3)+(y*2))");
}

TEST_F(PolynomialTest, IsPolynomialInWantsTheExactDegreeAndNoOtherVariable) {
    const SymScalar two(2);
    struct Case {
        SymScalar expression;
        int16_t degree;
        bool expected;
    };
    // Rational coefficients are accepted, as in x/3 - 2. A constant fails even for degree 0, so a
    // caller has to handle constants separately.
    const Case cases[] = {
        {x * two + SymScalar(1), 1, true},
        {x / SymScalar(3) - SymScalar(2), 1, true},
        {Pow(x, two) - x * SymScalar(4) + SymScalar(1), 2, true},
        {Pow(x, two) + SymScalar(1), 1, false},  // degree 2, not 1
        {x * y + SymScalar(1), 1, false},        // another variable
        {Sin(x, false) + x, 1, false},           // x inside a function
        {Pow(x, SymScalar(-1)), 1, false},       // not a polynomial
        {SymScalar(5), 0, false},                // no variable at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPolynomialIn(c.expression, x, c.degree), c.expected)
            << c.expression.ToText() << " degree " << c.degree;
    }
}

}  // namespace test_polynomial
}  // namespace qb
