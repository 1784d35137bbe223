// The polynomial entry points of SymScalar and the common factor of two sums through
// their polynomial gcd, with the inert marking of non-polynomial atoms.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/algebra/tests/polynomial_test_support.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {
namespace test_polynomial_entry_points {

using namespace polynomial_test;

// The tests compare engine text exactly, so term order, parentheses and placement of a numeric
// factor are part of each expectation; an equal expression built in another order fails. The
// values given to the variables matter only where a test evaluates a result.
class EntryPoints : public ::testing::Test {
  protected:
    SymScalar x = Var(L"x", 2.0);
    SymScalar y = Var(L"y", 3.0);
    // RatioToTan repeats this 0.7 as a literal in its expected tangents, so the two must change
    // together.
    SymScalar a = Var(L"a", 0.7);
    SymScalar b = Var(L"b", 0.2);
};

TEST_F(EntryPoints, PolynomialQuotient) {
    // A numeric divisor: the simplified quotient, no polynomial division.
    EXPECT_EQ((Pow(x, Int(2)) - Int(1)).PolynomialQuotient(Int(2)).ToText(),
              L"(((-1)+(x)^(2))*1/2)");
    // Exact, since x^2 - 1 = (x + 1)(x - 1). The inexact case after it, x^2 + 1 = (x + 1)(x - 1) +
    // 2, gives the same text because its remainder 2 is lost.
    EXPECT_EQ((Pow(x, Int(2)) - Int(1)).PolynomialQuotient(x + Int(1)).ToText(), L"((-1)+x)");
    // Inexact: the quotient alone, the remainder dropped.
    EXPECT_EQ((Pow(x, Int(2)) + Int(1)).PolynomialQuotient(x + Int(1)).ToText(), L"((-1)+x)");
    // In the main common variable: y has the lower degree sum here.
    EXPECT_EQ((x * y + y).PolynomialQuotient(y).ToText(), L"(1+x)");
}

TEST_F(EntryPoints, PolynomialGcd) {
    EXPECT_EQ((Pow(x, Int(2)) - Int(1)).PolynomialGcd(x + Int(1)).ToText(), L"(1+x)");
    // The operands have no variable in common, so only the constant 1 divides both.
    EXPECT_EQ((x + Int(1)).PolynomialGcd(y + Int(1)).ToText(), L"1");
    // An indeterminate anywhere gives 1.
    const SymScalar indeterminate(new RVIndeterminate());
    EXPECT_EQ((x + Int(1)).PolynomialGcd(x * indeterminate + Int(1)).ToText(), L"1");
    // The inputs stay as they were.
    const SymScalar e = Pow(x, Int(2)) - Int(1);
    // The text is taken before the call and compared after it; the gcd itself is discarded.
    const std::wstring before = e.ToText();
    e.PolynomialGcd(x - Int(1));
    EXPECT_EQ(e.ToText(), before);
}

TEST_F(EntryPoints, ExtractContent) {
    SymScalar e = Int(6) * Pow(x, Int(2)) + Int(4);
    SymScalar content(nullptr);
    // The content goes to the out parameter and the primitive part replaces e: 6x^2 + 4 = 2 (3x^2
    // + 2). The later calls reuse the same content variable, so each check must come before the
    // next call.
    e.ExtractContent(content, x);
    EXPECT_EQ(content.ToText(), L"2");
    EXPECT_EQ(e.ToText(), L"(2+((x)^(2)*3))");
    // Coefficients in y: content y + 1.
    SymScalar f = Expanded((y + Int(1)) * (x + Int(2)));
    f.ExtractContent(content, x);
    EXPECT_EQ(content.ToText(), L"(1+y)");
    EXPECT_EQ(f.ToText(), L"(2+x)");
    SymScalar zero(0);
    zero.ExtractContent(content, x);
    EXPECT_EQ(content.ToText(), L"0");
}

TEST_F(EntryPoints, FactorOutCommonFactor) {
    EXPECT_EQ((Int(2) * x + Int(4)).FactorOutCommonFactor().ToText(), L"((2+x)*2)");
    // With nothing to take out, the sum keeps the order it was built in, x before 1, unlike the
    // (1+x) of the gcd results.
    EXPECT_EQ((x + Int(1)).FactorOutCommonFactor().ToText(), L"(x+1)");
    EXPECT_EQ((x * y + Int(3) * x).FactorOutCommonFactor().ToText(), L"((3+y)*x)");
    EXPECT_EQ(Pow(x, Int(2)).FactorOutCommonFactor().ToText(), L"(x)^(2)");
}

TEST_F(EntryPoints, SquareFreeFactor) {
    // The factors are multiplied out to x^3 + 4x^2 + 5x + 2 first, so the repeated factor has to
    // be found again from the coefficients.
    const SymScalar f = Expanded(Pow(x + Int(1), Int(2)) * (x + Int(2)));
    EXPECT_EQ(f.SquareFreeFactor(x).ToText(), L"((2+x)*((1+x))^(2))");
    // A numeric content left over ends the loop: 2 (x + 1)^2.
    const SymScalar g = Expanded(Int(2) * Pow(x + Int(1), Int(2)));
    EXPECT_EQ(g.SquareFreeFactor(x).ToText(), L"(2*((1+x))^(2))");
    const SymScalar cube = Expanded(Pow(x - Int(1), Int(3)) * (x + Int(3)));
    // Expanding the factored form must give back x^4 - 6x^2 + 8x - 3; the next check fixes the
    // form itself, with the triple root kept as one power.
    EXPECT_EQ(Expanded(cube.SquareFreeFactor(x)).ToText(), Expanded(cube).ToText());
    EXPECT_EQ(cube.SquareFreeFactor(x).ToText(), L"((3+x)*(((-1)+x))^(3))");
    // Square-free already: a copy.
    EXPECT_EQ((Pow(x, Int(2)) - Int(2)).SquareFreeFactor(x).ToText(), L"((x)^(2)+(-2))");
}

TEST_F(EntryPoints, Factor) {
    // Over the common denominator 6, x/2 + 1/3 = (3x + 2)/6.
    EXPECT_EQ((x / Int(2) + Q(1, 3)).Factor(false, false).ToText(), L"((2+(x*3))*1/6)");
    // The number comes last here, while SquareFreeFactor puts it first for the same polynomial, so
    // the two expected texts are not interchangeable.
    EXPECT_EQ(Expanded(Int(2) * Pow(x + Int(1), Int(2))).Factor(true, false).ToText(),
              L"(((1+x))^(2)*2)");
    EXPECT_EQ(Expanded((y + Int(1)) * Pow(x - Int(1), Int(2))).Factor(true, false).ToText(),
              L"((1+y)*(((-1)+x))^(2))");
    EXPECT_EQ(Int(5).Factor(true, false).ToText(), L"5");
}

TEST_F(EntryPoints, RatioToTan) {
    EXPECT_EQ((Sin(a, false) / Cos(a, false)).RatioToTan().ToText(), L"tan(a)");
    // tan(-(pi/2 - a)).
    EXPECT_EQ((-Cos(a, false) / Sin(a, false)).RatioToTan().ToText(),
              L"tan((((-1)*(\x3C0*(2)^((-1))))+((-1)*((-1)*a))))");
    // The arguments a and b differ, so the quotient stays as it was.
    EXPECT_EQ((Sin(a, false) / Cos(b, false)).RatioToTan().ToText(), L"(sin(a)*(cos(b))^((-1)))");
    // Degree-mode sine over degree-mode cosine: the tangent in degrees.
    const SymScalar t = (Sin(a, true) / Cos(a, true)).RatioToTan();
    // This must stop the test on any other node, because the static_cast below is valid only for a
    // tangent.
    ASSERT_TRUE(t.IsTag(NodeTag::Tan));
    EXPECT_TRUE(static_cast<const TrigRValue&>(t.Node()).Degrees());
    EXPECT_NEAR(t.Value().GetValue(), std::tan(0.7 * 3.141592653589793 / 180), 1e-12);
    // The cotangent of 0.7 degrees is about 81.8, against about 0.0122 for the tangent above,
    // hence the wider absolute tolerance.
    EXPECT_NEAR((Cos(a, true) / Sin(a, true)).RatioToTan().Value().GetValue(),
                1 / std::tan(0.7 * 3.141592653589793 / 180), 1e-9);
    // Mixed units are no tangent.
    EXPECT_EQ((Sin(a, true) / Cos(a, false)).RatioToTan().ToText(), L"(sin(a)*(cos(a))^((-1)))");
}

TEST_F(EntryPoints, TwoSumsSharingAVariableCancelTheirGcd) {
    SymScalar other = Pow(x, Int(2)) + Int(2) * x + Int(1);
    SymScalar factor(nullptr);
    SymScalar sum = Pow(x, Int(2)) - Int(1);
    // The call returns sum divided by the factor, replaces other with its own cofactor and writes
    // the shared part to factor. Here x^2 - 1 = (1 + x)(x - 1) and x^2 + 2x + 1 = (1 + x)(1 + x).
    const SymScalar quotient = sum.MutableNode().CancelCommonFactor(other, factor, false);
    EXPECT_EQ(factor.ToText(), L"(1+x)");
    EXPECT_EQ(quotient.ToText(), L"((-1)+x)");
    EXPECT_EQ(other.ToText(), L"(1+x)");
    // Through the expression gcd.
    EXPECT_EQ(CommonFactor(Pow(x, Int(3)) - x, Pow(x, Int(2)) - Int(2) * x + Int(1)).ToText(),
              L"((-1)+x)");
}

TEST_F(EntryPoints, RootsStayOpaqueWhileSumsCancel) {
    const SymScalar root = Sqrt(Int(2));
    // sqrt2 x + sqrt2 and x^2 - 1 share x + 1.
    SymScalar other = Pow(x, Int(2)) - Int(1);
    SymScalar factor(nullptr);
    SymScalar sum = root * x + root;
    // The root divides only the first sum, sqrt2 (x + 1), so it must end up in the quotient and
    // not in the common factor.
    const SymScalar quotient = sum.MutableNode().CancelCommonFactor(other, factor, false);
    EXPECT_EQ(factor.ToText(), L"(1+x)");
    EXPECT_EQ(quotient.ToText(), L"(2)^(1/2)");
    EXPECT_EQ(other.ToText(), L"((-1)+x)");
    // All three outputs are checked, the operand changed in place included, since a marker left in
    // any of them would reach the caller.
    for (const SymScalar* s : std::initializer_list<const SymScalar*>{&factor, &quotient, &other}) {
        EXPECT_FALSE(s->ContainsType(NodeTag::Inert)) << s->ToText();
    }
}

TEST_F(EntryPoints, GeneralPathMarksAndUnmarksNonPolynomialAtoms) {
    const SymScalar root = Sqrt(y);
    const SymScalar sumNode = Int(2) * root + Int(4) * x * root;
    SymScalar other = Int(6);
    SymScalar factor(nullptr);
    SymScalar sum = sumNode;
    const std::wstring before = sum.ToText();
    // Only the integer 2 is shared: 2 sqrt(y) + 4 x sqrt(y) gives sqrt(y) + 2 x sqrt(y), and 6
    // gives 3. The root is in both terms of the sum but not in 6, so it stays in the quotient.
    const SymScalar quotient = sum.MutableNode().CancelCommonFactor(other, factor, false);
    EXPECT_EQ(factor.ToText(), L"2");
    EXPECT_EQ(quotient.ToText(), L"((y)^(1/2)+((y)^(1/2)*x*2))");
    EXPECT_EQ(other.ToText(), L"3");
    // The call goes through MutableNode, yet the sum must read as before, with no trace of the
    // marking.
    EXPECT_EQ(sum.ToText(), before);
    for (const SymScalar* s : std::initializer_list<const SymScalar*>{&factor, &quotient, &other}) {
        EXPECT_FALSE(s->ContainsType(NodeTag::Inert)) << s->ToText();
    }
}

}  // namespace test_polynomial_entry_points
}  // namespace qb
