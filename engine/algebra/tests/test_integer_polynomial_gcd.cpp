// The gcd of polynomials whose coefficients are integer polynomials, worked on GMP
// integers: the integer kernel itself (exact division, heuristic gcd), and the
// polynomial gcd through it against the subresultant remainder sequence on the
// expression coefficients, which must give the same expression.

#include <gtest/gtest.h>

#include <string>

#include "engine/algebra/integer_polynomial.h"
#include "engine/algebra/integer_polynomial_reader.h"
#include "engine/algebra/polynomial.h"
#include "engine/algebra/tests/polynomial_test_support.h"

namespace qb {
namespace test_integer_polynomial_gcd {

using namespace polynomial_test;

class IntegerPolynomialGcd : public ::testing::Test {
  protected:
    SymScalar x = Var(L"x", 2.0);
    SymScalar y = Var(L"y", 3.0);
    SymScalar z = Var(L"z", 5.0);

    // The integer polynomial of an expression in x (over the inner variables met).
    IntegerPolynomial Read(IntegerPolynomialReader& reader, const SymScalar& e) const {
        const Polynomial p(e, x);
        EXPECT_TRUE(reader.CollectVariables(p)) << e.ToText();
        return reader.Read(p).value();
    }

    // Both routes of the primitive gcd, on the primitive parts of a and b.
    void ExpectRoutesAgree(const SymScalar& a, const SymScalar& b) const {
        Polynomial pa(a, x);
        Polynomial pb(b, x);
        pa.MakePrimitive();
        pb.MakePrimitive();
        pa.TakeScale();
        pb.TakeScale();
        const std::wstring fast = pa.PrimitiveGcd(pb).ToSymScalar().ToText();
        const std::wstring general = pa.PrimitiveGcdByRemainders(pb).ToSymScalar().ToText();
        EXPECT_EQ(fast, general) << "gcd of " << a.ToText() << " and " << b.ToText();
    }
};

TEST_F(IntegerPolynomialGcd, ExactDivisionAndHeuristicGcdOfKnownFactors) {
    IntegerPolynomialReader reader(x);
    // Read together so that both see y as the same inner variable.
    const SymScalar common = Int(3) * x * y - Int(2) * Pow(y, Int(2)) + Int(7);
    const SymScalar a = Expanded(common * (Pow(x, Int(2)) - y));
    const SymScalar b = Expanded(common * (x + Int(5) * y + Int(1)));
    Polynomial pa(a, x);
    Polynomial pb(b, x);
    ASSERT_TRUE(reader.CollectVariables(pa));
    ASSERT_TRUE(reader.CollectVariables(pb));
    const IntegerPolynomial ia = reader.Read(pa).value();
    const IntegerPolynomial ib = reader.Read(pb).value();
    ASSERT_EQ(ia.Level(), 2);

    const std::optional<IntegerPolynomial> g = IntegerPolynomial::HeuristicGcd(ia, ib);
    ASSERT_TRUE(g.has_value());
    EXPECT_TRUE(IsExactlyZero(reader.Write(*g).ToSymScalar() - common));
    // The cofactor divides out exactly; a non-divisor is refused, not truncated.
    const std::optional<IntegerPolynomial> q = IntegerPolynomial::DivideExact(ia, *g);
    ASSERT_TRUE(q.has_value());
    EXPECT_TRUE(IsExactlyZero(reader.Write(*q).ToSymScalar() - (Pow(x, Int(2)) - y)));
    EXPECT_FALSE(IntegerPolynomial::DivideExact(ia, ib).has_value());

    // Coprime polynomials: 1; integer contents 6 and 4: their gcd 2 is kept.
    IntegerPolynomialReader plain(x);
    const IntegerPolynomial c1 = Read(plain, Int(6) * Pow(x, Int(2)) + Int(6));
    const IntegerPolynomial c2 = Read(plain, Int(4) * x - Int(4));
    EXPECT_EQ(reader.Write(*IntegerPolynomial::HeuristicGcd(c1, c2)).ToSymScalar().ToText(), L"2");
}

TEST_F(IntegerPolynomialGcd, CoefficientsThatAreNotIntegerPolynomialsAreNotRead) {
    const SymScalar cases[] = {
        Sin(y, false) * x + Int(1),
        Sqrt(Int(2)) * x + Int(1),
        SymScalar(HBReal(0.5)) * x + Int(1),
        // The polynomial's own variable inside a coefficient (a negative power of x).
        Pow(x, Int(-1)) + x,
    };
    for (const SymScalar& e : cases) {
        IntegerPolynomialReader reader(x);
        EXPECT_FALSE(reader.CollectVariables(Polynomial(e, x))) << e.ToText();
    }
}

TEST_F(IntegerPolynomialGcd, UnivariateRoutesAgree) {
    RandomPolynomials random(2718);
    for (int trial = 0; trial < 40; ++trial) {
        const SymScalar g = random.Univariate(x, random.Between(0, 6));
        const SymScalar f1 = random.Univariate(x, random.Between(0, 8));
        const SymScalar f2 = random.Univariate(x, random.Between(0, 8));
        ExpectRoutesAgree(Expanded(g * f1), Expanded(g * f2));
    }
    // Negative leading coefficients, a gcd with 0 and equal inputs.
    ExpectRoutesAgree(Expanded((Int(1) - Int(3) * x) * (x + Int(2))),
                      Expanded((Int(1) - Int(3) * x) * (Int(4) - x)));
    ExpectRoutesAgree(Int(0), Int(-2) * x + Int(6));
    ExpectRoutesAgree(Pow(x, Int(4)) - Int(1), Pow(x, Int(4)) - Int(1));
}

TEST_F(IntegerPolynomialGcd, MultivariateRoutesAgree) {
    RandomPolynomials random(3141);
    for (int trial = 0; trial < 25; ++trial) {
        // Leading coefficients in x that are polynomials in y: their sign is often
        // undecided, which the general route then settles.
        const SymScalar g = random.Bivariate(x, y, random.Between(0, 2), random.Between(0, 2));
        const SymScalar f1 = random.Bivariate(x, y, random.Between(0, 3), random.Between(0, 2));
        const SymScalar f2 = random.Bivariate(x, y, random.Between(0, 3), random.Between(0, 2));
        ExpectRoutesAgree(Expanded(g * f1), Expanded(g * f2));
    }
    // Three variables, the common factor with a numeric leading coefficient in x.
    const SymScalar common = Int(2) * Pow(x, Int(2)) + x * y * z - Int(3) * z + Int(1);
    ExpectRoutesAgree(Expanded(common * (x * z + y)), Expanded(common * (x - y * y + Int(4))));
    // Coefficients that are not integer polynomials take the general route.
    ExpectRoutesAgree(Expanded((x + Sin(y, false)) * (x - Int(1))),
                      Expanded((x + Sin(y, false)) * (x + Int(2))));
}

}  // namespace test_integer_polynomial_gcd
}  // namespace qb
