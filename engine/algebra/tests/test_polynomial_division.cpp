// Division, content and greatest common divisor of polynomials: the worked cases by
// exact engine text, the termination guards, and algebraic checks over seeded random
// polynomials in one and two variables with integer and rational coefficients.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/algebra/polynomial.h"
#include "engine/algebra/polynomial_expansion.h"
#include "engine/algebra/polynomial_image_gcd.h"
#include "engine/algebra/rewriting_functionals.h"
#include "engine/algebra/tests/polynomial_test_support.h"
#include "engine/expr/change_counter.h"

namespace qb {
namespace test_polynomial_division {

using namespace polynomial_test;

class PolynomialDivision : public ::testing::Test {
  protected:
    SymScalar x = Var(L"x", 2.0);
    SymScalar y = Var(L"y", 3.0);

    Polynomial P(const SymScalar& e) const { return Polynomial(e, x); }
    static std::wstring Text(const Polynomial& p) { return p.ToSymScalar().ToText(); }
};

TEST_F(PolynomialDivision, LongDivisionWorkedCases) {
    struct Case {
        SymScalar dividend;
        SymScalar divisor;
        const wchar_t* quotient;
        bool inexact;
    };
    const Case cases[] = {
        {Pow(x, Int(2)) - Int(1), x - Int(1), L"(1+x)", false},
        // The remainder 1 is dropped.
        {Pow(x, Int(2)) + Int(1), x, L"x", true},
        // By a constant: every coefficient halved.
        {Int(4) * Pow(x, Int(2)) + Int(2) * x + Int(6), Int(2), L"(3+x+((x)^(2)*2))", false},
        {Pow(x, Int(3)) - Int(1), Pow(x, Int(2)) + x + Int(1), L"((-1)+x)", false},
        // Scales divide: (x/2 + 1/2) / (x + 1) = 1/2.
        {x / Int(2) + Q(1, 2), x + Int(1), L"1/2", false},
        // A lower degree dividend gives the empty quotient and is inexact.
        {x + Int(1), Pow(x, Int(2)), L"0", true},
    };
    for (const Case& c : cases) {
        bool inexact = !c.inexact;
        const Polynomial q = P(c.dividend).Divide(P(c.divisor), inexact);
        EXPECT_EQ(Text(q), c.quotient) << c.dividend.ToText() << " / " << c.divisor.ToText();
        EXPECT_EQ(inexact, c.inexact) << c.dividend.ToText();
    }
}

TEST_F(PolynomialDivision, DivisionStopsWhereItCannotLowerTheDegree) {
    // A zero divisor.
    Polynomial zero(Int(0), x);
    zero.Clean();
    bool inexact = false;
    EXPECT_EQ(Text(P(Pow(x, Int(2)) + Int(1)).Divide(zero, inexact)), L"0");
    EXPECT_TRUE(inexact);
    // Leading coefficients in y that do not divide: x y by x (y + 1) leaves y x.
    Polynomial a(x * y, x);
    Polynomial b(x * (y + Int(1)), x);
    const Polynomial q = a.Divide(b, inexact);
    EXPECT_TRUE(inexact);
    // Leading coefficients that divide exactly as polynomials in y.
    const Polynomial exact = Polynomial(x * (Pow(y, Int(2)) - Int(1)), x)
                                 .Divide(Polynomial(x * (y + Int(1)), x), inexact);
    EXPECT_FALSE(inexact);
    EXPECT_EQ(Text(exact), L"((-1)+y)");
}

TEST_F(PolynomialDivision, PseudoDivisionWorkedCase) {
    // 4x^2 = (2x - 1)(2x + 1) + 1.
    Polynomial r(x);
    const Polynomial q = P(Pow(x, Int(2))).PseudoDivide(P(Int(2) * x + Int(1)), r);
    EXPECT_EQ(Text(q), L"((-1)+(x*2))");
    EXPECT_EQ(Text(r), L"1");
    // A divisor of higher degree: remainder = dividend, empty quotient.
    const Polynomial none = P(x).PseudoDivide(P(Pow(x, Int(2))), r);
    EXPECT_FALSE(none.HasTerms());
    EXPECT_EQ(Text(r), L"x");
}

TEST_F(PolynomialDivision, ContentAndGcdWorkedCases) {
    Polynomial p = P(Int(6) * Pow(x, Int(2)) + Int(4));
    EXPECT_EQ(p.MakePrimitive().ToText(), L"2");
    EXPECT_EQ(Text(p), L"(2+((x)^(2)*3))");
    Polynomial empty(x);
    EXPECT_EQ(empty.MakePrimitive().ToText(), L"0");

    struct Case {
        SymScalar a;
        SymScalar b;
        const wchar_t* gcd;
    };
    const Case cases[] = {
        {Pow(x, Int(2)) - Int(1), Pow(x, Int(2)) + Int(2) * x + Int(1), L"(1+x)"},
        // Contents 2 and 4, coprime primitive parts: the constant 2.
        {Int(2) * x + Int(2), Int(4) * x - Int(4), L"2"},
        // The last remainder -x - 1 is turned to a non-negative leading coefficient.
        {Pow(x, Int(2)) - Int(1), -x - Int(1), L"(1+x)"},
        {Pow(x, Int(3)) - x, Pow(x, Int(2)) - Int(2) * x + Int(1), L"((-1)+x)"},
        // gcd with 0 is the other polynomial.
        {Int(0), Int(3) * x + Int(3), L"(3+(x*3))"},
        // Scales are dropped: gcd(x/2 - 1/2, x^2 - 1) = x - 1.
        {x / Int(2) - Q(1, 2), Pow(x, Int(2)) - Int(1), L"((-1)+x)"},
        // Two variables: (x + y) shared.
        {(x + y) * (x - y), (x + y) * (x * y + Int(3)), L"(x+y)"},
        // A divisor without content, on either side, and a dividend with an integer or
        // a polynomial content: the gcd has no content either.
        {Int(6) * Pow(x, Int(2)) + Int(6) * x, x + Int(1), L"(1+x)"},
        {x + Int(1), Int(6) * Pow(x, Int(2)) + Int(6) * x, L"(1+x)"},
        {(x + Int(1)) * (x - Int(2)) * (y + Int(3)), x - Int(2), L"((-2)+x)"},
        {(x + Int(1)) * (y + Int(3)), x - Int(2), L"1"},
        // A divisor with content 2 and a dividend with content 4: 2 (x + 1).
        {Int(4) * Pow(x, Int(2)) - Int(4), Int(2) * x + Int(2), L"(2+(x*2))"},
    };
    for (const Case& c : cases) {
        Polynomial a = P(c.a);
        EXPECT_EQ(Text(a.Gcd(P(c.b))), c.gcd) << c.a.ToText() << ", " << c.b.ToText();
    }
}

// The images answer first where they settle the primitive gcd: coprime pairs, and a
// divisor that divides the other exactly. Coefficients hold the atoms a figure's
// results hold (sines and cosines of free angles); the answer is the polynomial the
// remainder sequence gives, and pairs the images cannot settle still get it.
TEST_F(PolynomialDivision, ImagesSettleThePrimitiveGcdAsTheRemainderSequenceWould) {
    const SymScalar s = Sin(y, false);
    const SymScalar c = Cos(y, false);
    const SymScalar r = Sin(y + Int(1), false);
    struct Case {
        const char* what;
        SymScalar a;
        SymScalar b;
        int32_t imageDegree;
        const wchar_t* gcd;
    };
    const Case cases[] = {
        {"coprime", Pow(x, Int(2)) + s * x + c, x * r + s, 0, L"1"},
        {"divisor divides", (x * s + c) * (Pow(x, Int(2)) + r), x * s + c, 1,
         L"((sin(y)*x)+cos(y))"},
        // A leading sine has no sign to turn: the divisor stays as it is.
        {"negated divisor", (x * s + c) * (x - r), -(x * s) - c, 1,
         L"((sin(y)*x*(-1))+(cos(y)*(-1)))"},
        {"shared factor, not the whole divisor", (x + s) * (x + c), (x + s) * (x - r), 1,
         L"(x+sin(y))"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Polynomial a = P(k.a);
        Polynomial b = P(k.b);
        a.MakePrimitive();
        b.MakePrimitive();
        EXPECT_EQ(ImageGcdDegree(a, b), std::optional<uint32_t>(k.imageDegree));
        const std::wstring byRemainders = Text(a.PrimitiveGcdByRemainders(b));
        EXPECT_EQ(byRemainders, k.gcd);
        EXPECT_EQ(Text(a.PrimitiveGcd(b)), byRemainders);
    }
    // A real number and a root are not read by the images (a root times itself is its
    // radicand): the remainder sequence answers.
    EXPECT_EQ(ImageGcdDegree(P(x + SymScalar(HBReal(0.5))), P(x - Int(1))), std::nullopt);
    EXPECT_EQ(ImageGcdDegree(P(x + Sqrt(y)), P(x - Int(1))), std::nullopt);
}

// After a gcd that proved its divisor by one exact division, dividing by the gcd takes
// that division's quotient; any other division, and the same one asked twice, is
// computed. Each answer is the one long division gives.
TEST_F(PolynomialDivision, DivisionByAGcdJustFoundGivesTheLongDivisionQuotient) {
    const SymScalar s = Sin(y, false);
    const SymScalar c = Cos(y, false);
    const SymScalar divisor = x * s + c;
    const SymScalar dividend = ((x * s + c) * (Pow(x, Int(2)) * c + Int(3) * x - s)).Expand();
    const SymScalar other = ((x * s + c) * (x - Int(2) * c)).Expand();
    // What the quotient of an exact division is, by long division alone.
    const auto longDivision = [this](const SymScalar& a, const SymScalar& b) {
        bool inexact = true;
        const Polynomial q = P(a).Divide(P(b), inexact);
        EXPECT_FALSE(inexact);
        return Expanded(q.ToSymScalar()).ToText();
    };
    const SymScalar g = divisor.PolynomialGcd(dividend);
    EXPECT_EQ(g.ToText(), L"((sin(y)*x)+cos(y))");
    const std::wstring expected = longDivision(dividend, g);
    EXPECT_EQ(dividend.PolynomialQuotient(g).ToText(), expected);
    // Taken once: the same division again is computed, to the same answer.
    EXPECT_EQ(dividend.PolynomialQuotient(g).ToText(), expected);
    // After a gcd, another dividend is divided, not given the gcd's quotient.
    divisor.PolynomialGcd(dividend);
    EXPECT_EQ(other.PolynomialQuotient(g).ToText(), longDivision(other, g));
}

// The images prove two expressions coprime only when they are: pairs over sines,
// cosines, variables and named atoms, with and without a common factor or a common
// integer, each answered as the general gcd answers it.
TEST_F(PolynomialDivision, ImagesProveCoprimeOnlyPairsThatShareNothing) {
    const SymScalar s = Sin(y, false);
    const SymScalar c = Cos(y, false);
    struct Case {
        const char* what;
        SymScalar a;
        SymScalar b;
        bool coprime;
    };
    const Case cases[] = {
        {"coprime in every atom", Expanded(Pow(s * x + c, Int(2)) + y), Expanded(x * c + s * y), true},
        {"a common factor in one atom", Expanded((x + s) * (y + c)), Expanded((x + s) * (y - c)),
         false},
        {"a common factor in no variable", Expanded((s + c) * x + (s + c) * y), Expanded((s + c) * y),
         false},
        {"a common integer", Expanded(Int(2) * x + Int(4) * s), Expanded(Int(6) * y + Int(2)), false},
        {"one without the other's atoms", Expanded(x + Int(1)), Expanded(y * s + Int(3)), true},
        {"a root is not read", x + Sqrt(y), x - Int(1), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(ImagesProveCoprime(k.a, k.b), k.coprime);
        if (k.coprime) {
            EXPECT_EQ(k.a.PolynomialGcd(k.b).ToText(), L"1");
        }
    }
}

// --- Algebraic checks over random polynomials ----------------------------------------

// The remainder a - q b expanded, as a polynomial in x.
Polynomial Remainder(const SymScalar& a, const SymScalar& b, const Polynomial& q,
                     const SymScalar& x) {
    Polynomial r(Expanded(a - q.ToSymScalar() * b), x);
    r.Clean();
    return r;
}

TEST_F(PolynomialDivision, QuotientTimesDivisorPlusRemainderIsTheDividend) {
    for (const bool rational : {false, true}) {
        RandomPolynomials random(1234 + rational, rational);
        for (int trial = 0; trial < 60; ++trial) {
            const SymScalar a = random.Univariate(x, random.Between(0, 7));
            const SymScalar b = random.Univariate(x, random.Between(1, 4));
            bool inexact = false;
            const Polynomial q = P(a).Divide(P(b), inexact);
            // Over the rationals the division always completes: deg r < deg b, and the
            // flag tells whether r is zero.
            const Polynomial r = Remainder(a, b, q, x);
            EXPECT_TRUE(!r.HasTerms() || r.Degree() < P(b).Degree()) << a.ToText();
            EXPECT_EQ(inexact, r.HasTerms()) << a.ToText() << " / " << b.ToText();
            // A product divides exactly and gives its other factor back.
            const Polynomial exact = P(Expanded(a * b)).Divide(P(b), inexact);
            EXPECT_FALSE(inexact);
            EXPECT_TRUE(IsExactlyZero(exact.ToSymScalar() - a)) << a.ToText();
        }
    }
}

TEST_F(PolynomialDivision, BivariateExactQuotients) {
    for (const bool rational : {false, true}) {
        RandomPolynomials random(77 + rational, rational);
        for (int trial = 0; trial < 30; ++trial) {
            const SymScalar a = random.Bivariate(x, y, random.Between(0, 3), random.Between(0, 2));
            const SymScalar b = random.Bivariate(x, y, random.Between(1, 3), random.Between(0, 2));
            bool inexact = false;
            const Polynomial q = P(Expanded(a * b)).Divide(P(b), inexact);
            EXPECT_FALSE(inexact) << a.ToText() << " * " << b.ToText();
            EXPECT_TRUE(IsExactlyZero(q.ToSymScalar() - a)) << a.ToText() << " * " << b.ToText();
        }
    }
}

TEST_F(PolynomialDivision, PseudoRemainderIdentity) {
    RandomPolynomials random(99);
    for (int trial = 0; trial < 60; ++trial) {
        const SymScalar a = random.Univariate(x, random.Between(0, 6));
        const SymScalar b = random.Univariate(x, random.Between(1, 4));
        const Polynomial pa = P(a);
        const Polynomial pb = P(b);
        Polynomial r(x);
        const Polynomial q = pa.PseudoDivide(pb, r);
        const int32_t d = static_cast<int32_t>(pa.Degree()) - static_cast<int32_t>(pb.Degree());
        EXPECT_TRUE(!r.HasTerms() || r.Degree() < pb.Degree());
        if (d < 0) continue;
        const SymScalar lhs = Pow(pb.LeadingCoefficient(), Int(d + 1)) * a;
        EXPECT_TRUE(IsExactlyZero(lhs - q.ToSymScalar() * b - r.ToSymScalar()))
            << a.ToText() << " by " << b.ToText();
    }
}

// The gcd divides both and the cofactors are coprime; a chosen common factor is kept.
void CheckGcd(const SymScalar& a, const SymScalar& b, const SymScalar& common, const SymScalar& x) {
    Polynomial pa(a, x);
    const Polynomial g = pa.Gcd(Polynomial(b, x));
    ASSERT_TRUE(g.HasTerms()) << a.ToText() << ", " << b.ToText();
    bool inexactA = true;
    bool inexactB = true;
    const Polynomial ca = Polynomial(a, x).Divide(g, inexactA);
    const Polynomial cb = Polynomial(b, x).Divide(g, inexactB);
    EXPECT_FALSE(inexactA) << a.ToText() << " by " << g.ToSymScalar().ToText();
    EXPECT_FALSE(inexactB) << b.ToText() << " by " << g.ToSymScalar().ToText();
    Polynomial cofactor = ca;
    const Polynomial h = cofactor.Gcd(cb);
    EXPECT_EQ(h.Degree(), 0u) << "cofactors of " << a.ToText() << ", " << b.ToText() << ": "
                              << h.ToSymScalar().ToText();
    bool inexact = true;
    Polynomial(g.ToSymScalar(), x).Divide(Polynomial(common, x), inexact);
    EXPECT_FALSE(inexact) << "gcd " << g.ToSymScalar().ToText() << " misses " << common.ToText();
}

TEST_F(PolynomialDivision, GcdOfUnivariateProducts) {
    for (const bool rational : {false, true}) {
        RandomPolynomials random(4321 + rational, rational);
        for (int trial = 0; trial < 60; ++trial) {
            const SymScalar g = random.Univariate(x, random.Between(0, 3));
            const SymScalar f1 = random.Univariate(x, random.Between(0, 4));
            const SymScalar f2 = random.Univariate(x, random.Between(0, 4));
            CheckGcd(Expanded(g * f1), Expanded(g * f2), g, x);
        }
    }
}

TEST_F(PolynomialDivision, GcdOfBivariateProducts) {
    for (const bool rational : {false, true}) {
        RandomPolynomials random(8765 + rational, rational);
        for (int trial = 0; trial < 30; ++trial) {
            const SymScalar g = random.Bivariate(x, y, random.Between(0, 2), random.Between(0, 1));
            const SymScalar f1 = random.Bivariate(x, y, random.Between(0, 2), random.Between(0, 2));
            const SymScalar f2 = random.Bivariate(x, y, random.Between(0, 2), random.Between(0, 2));
            CheckGcd(Expanded(g * f1), Expanded(g * f2), g, x);
        }
    }
}

}  // namespace test_polynomial_division
}  // namespace qb

namespace qb {
namespace test_polynomial_division {

// Division on packed monomials and on expression coefficients give one quotient (by
// engine text, node for node), and say inexact alike: multivariate dividends, function
// and root atoms, the inert wrappers the common-factor search hides roots in, rational
// coefficients, and divisors that leave a remainder.
TEST_F(PolynomialDivision, PackedDivisionGivesTheQuotientOfTheExpressionDivision) {
    const SymScalar a = Var(L"a", 1.5);
    const SymScalar s = Sin(y, false);
    const SymScalar c = Cos(y, false);
    const SymScalar root = Sqrt(a + Int(3));
    SymScalar inert = root;
    inert.CopyStructure();
    MakeInertFunctional(NextInertMarker()).Apply(inert);
    struct Case {
        SymScalar dividend;
        SymScalar divisor;
    };
    const SymScalar u = x * s + a * c + Int(2);
    const SymScalar v = Pow(x, Int(2)) * c - a * root + Int(3) * s;
    const Case cases[] = {
        {Expanded(u * v), u},
        {Expanded(u * v * v), v},
        {Expanded((x + inert) * (x * a - inert * s)), x + inert},
        {Expanded((x / Int(2) + a * Q(1, 3)) * (x * s - Q(5, 7))), x * s - Q(5, 7)},
        {Expanded(Pow(x + a + s, Int(4))), Expanded(Pow(x + a + s, Int(2)))},
        // Remainders: the quotient and the inexact flag are the expression division's.
        {Expanded(u * v) + Int(1), u},
        {Expanded(u * v) + x, v},
        {Pow(x, Int(3)) + a, Int(2) * x + Int(2)},
        {x * a + Int(1), Pow(a, Int(2)) * x},
    };
    for (const Case& k : cases) {
        bool inexactPacked = false;
        bool inexactGeneral = false;
        const std::wstring packed = Text(P(k.dividend).Divide(P(k.divisor), inexactPacked));
        std::wstring general;
        {
            const GeneralExpansionScope general_path;
            general = Text(P(k.dividend).Divide(P(k.divisor), inexactGeneral));
        }
        EXPECT_EQ(packed, general) << k.dividend.ToText() << " / " << k.divisor.ToText();
        EXPECT_EQ(inexactPacked, inexactGeneral) << k.dividend.ToText();
    }
}

// A quotient of hundreds of terms in six atoms: the product comes back exactly.
TEST_F(PolynomialDivision, PackedDivisionOfALargeProductReturnsTheOtherFactor) {
    const SymScalar a = Var(L"a", 1.5);
    const SymScalar b = Var(L"b", 0.5);
    const SymScalar s = Sin(y, false);
    const SymScalar c = Cos(y, false);
    const SymScalar f = Expanded(Pow(x * s + a * c + b + Int(1), Int(5)));
    const SymScalar g = Expanded(Pow(x * c - b * s + a, Int(4)));
    bool inexact = true;
    const Polynomial q = P(Expanded(f * g)).Divide(P(g), inexact);
    EXPECT_FALSE(inexact);
    EXPECT_TRUE(IsExactlyZero(q.ToSymScalar() - f));
}

}  // namespace test_polynomial_division
}  // namespace qb
