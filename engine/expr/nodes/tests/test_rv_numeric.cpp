/*
 * Checks the exact number nodes, integers and rationals: construction, queries, ordering, sums,
 * products, powers and common factors. Most tests build their operands with the small makers
 * below, run one operation through a thin wrapper and compare the NumberText of the result with an
 * expected string. The power tests use a fixture that puts plain product and power kinds into the
 * factory, so a text such as mul(2,pow(3,1/2)) shows what the number rules build before any node
 * simplifies it. Where identity matters, the tests compare nodes or tags as well, because equal
 * text does not show whether a node was reused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/integer_transformer.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/tests/number_text.h"
#include "engine/expr/tests/test_nodes.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {
namespace test_rv_numeric {

using testing_numbers::NumberText;

SymScalar Int(int32_t n) { return SymScalar(new RVInteger(n)); }
// For values that do not fit the 32-bit argument of Int.
SymScalar Big(const wchar_t* decimal) { return SymScalar(new RVInteger(BigInteger(decimal))); }
SymScalar Rat(int16_t p, int16_t q) { return SymScalar(new RVRational(p, q)); }

// The reference points into the node held by the handle, so that handle must stay alive while it
// is used. The handle must hold a number.
const RVNumeric& Num(const SymScalar& s) { return *AsNumeric(s); }

// The left operand runs the rule. Swapping the operands therefore tests a different path even
// where the mathematical result is the same.
SymScalar Multiply(const SymScalar& a, const SymScalar& b) { return Num(a).Multiply(b); }
SymScalar Add(const SymScalar& a, const SymScalar& b) { return Num(a).Add(b); }
SymScalar Power(const SymScalar& a, const SymScalar& b) { return Num(a).Power(b); }

// The results that hold products and powers are checked with the factory making
// plain stand-in kinds, which neither sort nor fold: what is checked is exactly the
// expression the number rules build.
class NumberPowers : public ::testing::Test {
  protected:
    testing_nodes::TestKindsInFactory kinds_;
};

// --- Construction and queries ---------------------------------------------------------

TEST(RVInteger, ConstructorsAndSmallIntRange) {
    EXPECT_EQ(NumberText(SymScalar(new RVInteger())), L"0");
    // 70000 is 1 * 65536 + 4464 and so needs two 16-bit digits.
    EXPECT_EQ(NumberText(Int(70000)), L"70000");
    EXPECT_EQ(NumberText(Int(-32768)), L"-32768");

    struct Case {
        int32_t value;
        bool fits;
    };
    // The accepted range is symmetric: -32768 is refused although int16_t could hold it, so a
    // value that fits can be negated without overflow. 65535 fits one unsigned digit but not the
    // signed result.
    for (const Case c : {Case{32767, true}, Case{-32767, true}, Case{0, true}, Case{32768, false},
                         Case{-32768, false}, Case{65535, false}}) {
        int16_t v = 0;
        EXPECT_EQ(Int(c.value)->FitsSmallInt(v), c.fits) << c.value;
        if (c.fits) {
            EXPECT_EQ(v, c.value);
        }
    }
    // An integer beyond the size limit carries the overflow code, never a small value.
    BigInteger overflow(int32_t{1});
    // The number underneath is 1, which would fit, so the refusal below can only come from the
    // code.
    overflow.SetSpecialCode(BigInteger::kOverflowCode);
    int16_t v = 0;
    EXPECT_FALSE(SymScalar(new RVInteger(overflow))->FitsSmallInt(v));
}

TEST(RVInteger, SignAndUnitQueries) {
    // Mind the name: seven holds -7.
    const SymScalar minusOne = Int(-1), one = Int(1), zero = Int(0), seven = Int(-7);
    EXPECT_TRUE(minusOne->IsMinusOne());
    EXPECT_FALSE(one->IsMinusOne());
    EXPECT_TRUE(one->IsOne());
    EXPECT_TRUE(zero->IsZero());
    EXPECT_FALSE(seven->IsZero());
    EXPECT_EQ(seven->SignCode(), RValue::kSignNegative);
    // Zero shares its sign code with positive numbers, so this code alone cannot tell them apart.
    EXPECT_EQ(zero->SignCode(), RValue::kSignNonNegative);
    EXPECT_EQ(seven->LeadingSign(), -1);
    EXPECT_EQ(one->LeadingSign(), 1);
    EXPECT_TRUE(seven->IsNumber());
    EXPECT_TRUE(seven->IsConstant());
    EXPECT_FALSE(seven->IsInfinite());
    // The sign is kept here, whereas the rational -1/3 reports 1 in the Queries test below.
    EXPECT_EQ(seven->NumeratorGcd().ToString(), L"-7");
    EXPECT_EQ(seven->DenominatorLcm().ToString(), L"1");
    EXPECT_EQ(NumberText(-seven), L"7");
}

TEST(RVInteger, NumericValue) {
    EXPECT_EQ(Int(-12)->NumericValue(), HBReal(-12.0));
    EXPECT_EQ(Big(L"123456789012345678901234567890")->NumericValue(),
              HBReal(1.2345678901234568e29));
    // 61 digits of 16 bits are beyond any double: indeterminate.
    BigInteger huge = BigInteger(int32_t{2}).Power(16 * 60);
    EXPECT_TRUE(SymScalar(new RVInteger(huge))->NumericValue().IsIndeterminate());
    // A new handle caches the node's value.
    EXPECT_EQ(Int(5).Value(), HBReal(5.0));
}

TEST(RVInteger, CompareKindOrdersIntegersByValue) {
    // The codes are 0 for equal, 1 when the left number is larger and 2 when it is smaller. They
    // are not a signed difference, so testing the result for being negative would tell nothing.
    EXPECT_EQ(Int(3)->CompareKind(Int(3).Node()), 0);
    EXPECT_EQ(Int(4)->CompareKind(Int(3).Node()), 1);
    EXPECT_EQ(Int(-4)->CompareKind(Int(3).Node()), 2);
    // Different number kinds order by tag.
    EXPECT_EQ(Int(9)->CompareKind(Rat(1, 2).Node()), 2);
    // 1/2 gets the code for "larger" against 9: between kinds the values are not looked at, so
    // mixed numbers are not in numeric order.
    EXPECT_EQ(Rat(1, 2)->CompareKind(Int(9).Node()), 1);
}

TEST(RVInteger, ExtractNegation) {
    SymScalar magnitude;
    const SymScalar minusThree = Int(-3);
    // True means that a minus sign was taken off. With false the output is still set, to the node
    // itself, so a caller can use the magnitude in both cases.
    EXPECT_TRUE(minusThree->ExtractNegation(magnitude));
    EXPECT_EQ(NumberText(magnitude), L"3");
    const SymScalar three = Int(3);
    EXPECT_FALSE(three->ExtractNegation(magnitude));
    EXPECT_TRUE(magnitude.SameNode(three));
    EXPECT_TRUE(Rat(-1, 2)->ExtractNegation(magnitude));
    EXPECT_EQ(NumberText(magnitude), L"1/2");
}

class Doubler : public IntegerTransformer {
  public:
    void Inspect(const BigInteger& value) override { seen_ = value; }
    // Zero is declined, which lets the test cover an integer that is inspected but left alone.
    bool WantsReplacement() override { return !seen_.IsZero(); }
    BigInteger Replacement() override { return seen_ * BigInteger(int32_t{2}); }

  private:
    // Carries the value from Inspect to the two later calls, which take no argument; Inspect must
    // therefore come first. Each inspection overwrites it, so one object can serve several nodes.
    BigInteger seen_;
};

TEST(RVInteger, MapIntegersReplacesOnRequest) {
    Doubler doubler;
    SymScalar n = Int(21);
    n.MutableNode().MapIntegers(doubler);
    EXPECT_EQ(NumberText(n), L"42");
    SymScalar zero = Int(0);
    zero.MutableNode().MapIntegers(doubler);
    EXPECT_EQ(NumberText(zero), L"0");
    // Other numbers have no integer leaves of their own.
    SymScalar half = Rat(1, 2);
    half.MutableNode().MapIntegers(doubler);
    EXPECT_EQ(NumberText(half), L"1/2");
}

TEST(RVInteger, LayoutIsTheDecimalText) {
    const auto layout = Int(-1234)->BuildLayout(LayoutOptions{});
    // The minus sign is part of the string; no separate negation layout is built around it.
    EXPECT_EQ(layout->Kind(), kMUIKindString);
    EXPECT_EQ(layout->ToLinearText(), L"-1234");
    // A rational is a fraction of its decimal numerator (with its sign) and denominator.
    const auto half = Rat(-1, 2)->BuildLayout(LayoutOptions{});
    EXPECT_EQ(half->Kind(), kMUIKindDivide);
    EXPECT_EQ(half->ToLinearText(), L"(-1)/(2)");
}

TEST(RVRational, ConstructorsReduce) {
    // 2/-4 is divided by the common factor 2 and the sign moves to the numerator, giving -1/2.
    EXPECT_EQ(NumberText(Rat(2, -4)), L"-1/2");
    EXPECT_EQ(NumberText(SymScalar(new RVRational(BigInteger(int32_t{6}), BigInteger(int32_t{9})))),
              L"2/3");
    // From a BigRational the value is taken as it is.
    EXPECT_EQ(NumberText(SymScalar(new RVRational(BigRational(3, 4)))), L"3/4");
    // The default is the reader's blank 0/0.
    EXPECT_EQ(NumberText(SymScalar(new RVRational())), L"0/0");
}

TEST(RVRational, MakeNodeGivesIntegersForDenominatorOne) {
    // MakeNode is the way to get an integer node when the denominator reduces to 1: 6/3 becomes 2,
    // while 6/4 becomes 3/2 and stays rational. Calling the RVRational constructor directly yields
    // a rational node even for a whole value.
    EXPECT_EQ(RVRational::MakeNode(BigRational(6, 3)).Tag(), NodeTag::Integer);
    EXPECT_EQ(NumberText(RVRational::MakeNode(BigRational(6, 3))), L"2");
    EXPECT_EQ(RVRational::MakeNode(BigRational(6, 4)).Tag(), NodeTag::Rational);
}

TEST(RVRational, Queries) {
    // Here too a name hides the sign: third holds -1/3.
    const SymScalar half = Rat(1, 2), minusHalf = Rat(-1, 2), third = Rat(-1, 3);
    EXPECT_TRUE(half->IsHalf());
    EXPECT_FALSE(half->IsMinusHalf());
    EXPECT_TRUE(minusHalf->IsMinusHalf());
    EXPECT_FALSE(third->IsMinusHalf());
    EXPECT_FALSE(half->IsOne());
    EXPECT_FALSE(half->IsZero());
    EXPECT_FALSE(minusHalf->IsMinusOne());
    EXPECT_EQ(third->SignCode(), RValue::kSignNegative);
    EXPECT_EQ(half->SignCode(), RValue::kSignNonNegative);
    EXPECT_EQ(third->LeadingSign(), -1);
    EXPECT_EQ(third->DenominatorLcm().ToString(), L"3");
    EXPECT_EQ(third->NumeratorGcd().ToString(), L"1");
    // The expected value is formed as numerator times reciprocal. A direct division could round
    // differently in the last bit, and the comparison is exact.
    EXPECT_EQ(third->NumericValue(), HBReal(-1.0) * HBReal::Reciprocal(HBReal(3.0)));
    EXPECT_EQ(NumberText(-third), L"1/3");
    EXPECT_EQ(Rat(1, 3)->CompareKind(Rat(1, 2).Node()), 2);
    // 2/4 is reduced on construction, so it compares equal to 1/2.
    EXPECT_EQ(Rat(2, 4)->CompareKind(Rat(1, 2).Node()), 0);

    SymScalar numerator, denominator;
    third->SplitNumeratorDenominator(numerator, denominator, true);
    // The sign goes with the numerator and the denominator stays positive.
    EXPECT_EQ(NumberText(numerator), L"-1");
    EXPECT_EQ(NumberText(denominator), L"3");
    EXPECT_EQ(numerator.Tag(), NodeTag::Integer);
}

TEST(RVRational, SmallNumeratorDenominator) {
    int16_t p = 0, q = 0;
    // Two odd numbers that differ by 2 have no common factor, so nothing is reduced and both parts
    // stay close to the 16-bit limit.
    ASSERT_TRUE(SymScalar(new RVRational(int16_t{-32767}, int16_t{32765}))
                    .As<RVRational>()
                    ->SmallNumeratorDenominator(p, q));
    EXPECT_EQ(p, -32767);
    EXPECT_EQ(q, 32765);
    // Both parts must fit: the numerator 1 does, but 32768 is one more than the largest accepted
    // value.
    const SymScalar big(new RVRational(BigInteger(int32_t{1}), BigInteger(int32_t{32768})));
    EXPECT_FALSE(big.As<RVRational>()->SmallNumeratorDenominator(p, q));
}

// --- Exact sums and products -----------------------------------------------------------

TEST(ExactArithmetic, IntegersAndRationals) {
    struct Case {
        SymScalar a, b;
        const wchar_t* product;
        const wchar_t* sum;
    };
    // Mixed pairs appear with the integer on either side, since the left operand decides the path.
    // A worked row: 3/4 + -4/3 = 9/12 - 16/12 = -7/12, while the product of the two cancels to the
    // integer -1.
    const Case cases[] = {
        {Int(6), Int(-7), L"-42", L"-1"},
        {Int(0), Int(5), L"0", L"5"},
        {Big(L"99999999999999999999"), Big(L"99999999999999999999"),
         L"9999999999999999999800000000000000000001", L"199999999999999999998"},
        {Rat(1, 2), Int(4), L"2", L"9/2"},     // 1/2 * 4 is the integer 2
        {Int(4), Rat(1, 2), L"2", L"9/2"},     // the integer hands over to the rational
        {Rat(2, 3), Rat(1, 3), L"2/9", L"1"},  // 2/3 + 1/3 is the integer 1
        {Rat(3, 4), Rat(-4, 3), L"-1", L"-7/12"},
        {Rat(-1, 2), Int(-3), L"3/2", L"-7/2"},
        {Rat(5, 6), Int(0), L"0", L"5/6"},
    };
    for (const Case& c : cases) {
        const SymScalar product = Multiply(c.a, c.b);
        const SymScalar sum = Add(c.a, c.b);
        EXPECT_EQ(NumberText(product), c.product) << NumberText(c.a) << " * " << NumberText(c.b);
        EXPECT_EQ(NumberText(sum), c.sum) << NumberText(c.a) << " + " << NumberText(c.b);
        // Value() is the number cached in the handle and NumericValue() is asked of the node; a
        // result fresh from arithmetic must have the two in agreement.
        EXPECT_EQ(product.Value(), product->NumericValue());
    }
}

TEST(ExactArithmetic, ResultsAreNewNodes) {
    const SymScalar a = Int(3), b = Int(0);
    // Adding 0 would allow returning the left operand itself. A new node is made all the same, and
    // the count of 1 below shows that the result holds no reference to a.
    const SymScalar sum = Add(a, b);
    EXPECT_FALSE(sum.SameNode(a));
    EXPECT_EQ(a.Node().RefCount(), 1);
}

// --- Integer and rational powers --------------------------------------------------------

TEST_F(NumberPowers, IntegerToIntegerPower) {
    struct Case {
        SymScalar base;
        SymScalar exponent;
        const wchar_t* expected;
    };
    // Negative exponents invert the positive power: (-2)^-3 is 1/(-8), written as -1/8. The limit
    // lies between 65535, the largest exponent of one 16-bit digit, and 65536, and it applies to
    // the magnitude, so -65536 is refused as well.
    const Case cases[] = {
        {Int(2), Int(10), L"1024"},
        {Int(2), Int(-2), L"1/4"},
        {Int(-2), Int(-3), L"-1/8"},  // the sign moves to the numerator
        {Int(-1), Int(-3), L"-1"},
        {Int(-1), Int(4), L"1"},
        {Int(-1), Int(-4), L"1"},
        {Int(7), Int(0), L"1"},
        {Int(-3), Int(3), L"-27"},
        {Int(2), Int(65535), nullptr},  // checked below: 4096 digits
        // Exponents of two 16-bit digits stay unevaluated.
        {Int(2), Int(65536), L"pow(2,65536)"},
        {Int(3), Int(-65536), L"pow(3,-65536)"},
    };
    for (const Case& c : cases) {
        const SymScalar r = Power(c.base, c.exponent);
        // A null expectation still runs the power but skips the text comparison.
        if (c.expected != nullptr) {
            EXPECT_EQ(NumberText(r), c.expected)
                << NumberText(c.base) << " ^ " << NumberText(c.exponent);
        }
    }
    const SymScalar big = Power(Int(2), Int(65535));
    ASSERT_EQ(big.Tag(), NodeTag::Integer);
    // 2^65535 has 65536 bits, which fill exactly 4096 digits of 16 bits.
    EXPECT_EQ(big.As<RVInteger>()->Value().Count(), 4096u);
}

TEST_F(NumberPowers, ZeroAndOneToIntegerPowersAreThemselves) {
    for (int32_t base : {0, 1}) {
        // The negative exponents show that 0 is returned without trying to invert it, and 70000
        // shows that this shortcut applies even where other bases would stay unevaluated because
        // of the exponent's size.
        for (int32_t k : {-5, -1, 2, 70000}) {
            const SymScalar n = Int(base);
            const SymScalar r = Power(n, Int(k));
            EXPECT_TRUE(r.SameNode(n)) << base << " ^ " << k;
        }
    }
}

TEST_F(NumberPowers, PowerTooLargeForTheIntegerStaysUnevaluated) {
    // A 33000-digit integer squared would need more than the 65534-digit limit.
    const std::vector<BigInteger::Digit> digits(33000, 1);
    const SymScalar base(new RVInteger(BigInteger::FromDigits(digits, false)));
    // The square of a 33000-digit number has at least 2 * 33000 - 1 = 65999 digits. The rule gives
    // back a power node holding the original base instead of an overflowed integer.
    const SymScalar r = Power(base, Int(2));
    ASSERT_EQ(r.Tag(), NodeTag::Power);
    EXPECT_TRUE(r->OperandAt(0)->SameNode(base));
    EXPECT_EQ(NumberText(*r->OperandAt(1)), L"2");
}

TEST_F(NumberPowers, RationalToIntegerPower) {
    struct Case {
        SymScalar base;
        SymScalar exponent;
        const wchar_t* expected;
    };
    // A negative exponent swaps numerator and denominator, with the sign kept in front: (-2/3)^-3
    // is (-3/2)^3 = -27/8. The exponent limit is the same as for integers, so 70000 stays a power.
    const Case cases[] = {
        {Rat(3, 4), Int(2), L"9/16"},
        {Rat(3, 4), Int(-2), L"16/9"},
        {Rat(1, 2), Int(-1), L"2"},  // an integer node
        {Rat(-1, 2), Int(-3), L"-8"},
        {Rat(-2, 3), Int(3), L"-8/27"},
        {Rat(-2, 3), Int(-3), L"-27/8"},
        {Rat(5, 7), Int(0), L"1"},
        {Rat(1, 2), Int(70000), L"pow(1/2,70000)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(Power(c.base, c.exponent)), c.expected)
            << NumberText(c.base) << " ^ " << NumberText(c.exponent);
    }
    EXPECT_EQ(Power(Rat(1, 2), Int(-1)).Tag(), NodeTag::Integer);
}

TEST_F(NumberPowers, ZeroRationalFollowsTheIntegerZeroRule) {
    // Never built by arithmetic, but a direct construction must not divide by zero.
    const SymScalar zero(new RVRational(BigRational(0, 1)));
    // Inverting 0/1 would put the zero into the denominator. Both signs of the exponent give 0, as
    // they do for the integer 0.
    EXPECT_EQ(NumberText(Power(zero, Int(-2))), L"0");
    EXPECT_EQ(NumberText(Power(zero, Int(3))), L"0");
}

// The exponent is split into a whole part, rounded down, and a fraction from 0 up to 1. The whole
// part gives a plain number; for the fraction the base is factored and each prime's multiplicity
// is multiplied by it.
TEST_F(NumberPowers, PerfectPowersArePulledOutOfRoots) {
    struct Case {
        SymScalar base;
        SymScalar exponent;
        const wchar_t* expected;
    };
    // Worked rows: 12 = 2^2 * 3, so its square root is 2 * 3^(1/2). 72 = 2^3 * 3^2 gives 2^(3/2)
    // and 3. For 12^(-3/2) the exponent is -2 + 1/2, hence 1/144 times the square root of 12.
    // 8^(-1/3) is -1 + 2/3, hence 1/8 times 2^2.
    const Case cases[] = {
        {Int(8), Rat(1, 3), L"2"},
        {Int(12), Rat(1, 2), L"mul(2,pow(3,1/2))"},
        // A factor exponent other than 0 and 1 stays a power for the power node's
        // own simplification.
        {Int(16), Rat(1, 2), L"pow(2,2)"},
        {Int(8), Rat(2, 3), L"pow(2,2)"},
        // A multiplicity that the denominator does not divide stays in one power.
        {Int(72), Rat(1, 2), L"mul(pow(2,3/2),3)"},
        {Int(2), Rat(1, 2), L"pow(2,1/2)"},
        {Int(7), Rat(-1, 2), L"mul(pow(7,1/2),1/7)"},
        // The whole part of the exponent comes out as a number, unfolded here.
        {Int(4), Rat(3, 2), L"mul(2,4)"},
        {Int(9), Rat(-1, 2), L"mul(3,1/9)"},
        {Int(8), Rat(-1, 3), L"mul(pow(2,2),1/8)"},
        {Int(2), Rat(7, 2), L"mul(pow(2,1/2),8)"},
        // Flattening puts the operands of the nested product last.
        {Int(12), Rat(-3, 2), L"mul(1/144,2,pow(3,1/2))"},
        // The cofactor above the 100th prime is kept whole.
        {Int(547 * 557), Rat(1, 2), L"pow(304679,1/2)"},
        {Big(L"1000000000000000000000000"), Rat(1, 2), L"mul(pow(2,12),pow(5,12))"},
    };
    // In the table, 304679 is 547 * 557. Both primes lie above 541, the 100th prime, so the number
    // is not split and remains a single base.
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(Power(c.base, c.exponent)), c.expected)
            << NumberText(c.base) << " ^ " << NumberText(c.exponent);
    }
}

TEST_F(NumberPowers, NegativeBaseGetsAMinusOneFactor) {
    // The result keeps (-1)^(1/3) as a factor beside the root of 8; it is not turned into the real
    // cube root -2.
    EXPECT_EQ(NumberText(Power(Int(-8), Rat(1, 3))), L"mul(pow(-1,1/3),2)");
    EXPECT_EQ(NumberText(Power(Int(-12), Rat(1, 2))), L"mul(pow(-1,1/2),2,pow(3,1/2))");
    // Only the positive part has its exponent split: 4^(-1/2) becomes 4^(1/2) * 4^-1 = 2 * 1/4,
    // while -1 keeps the exponent -1/2.
    EXPECT_EQ(NumberText(Power(Int(-4), Rat(-1, 2))), L"mul(pow(-1,-1/2),2,1/4)");
}

TEST_F(NumberPowers, MinusOneToRationalPowersReducesTheExponentModuloTwo) {
    struct Case {
        int16_t p, q;
        const wchar_t* expected;
    };
    // Since (-1)^2 = 1, the exponent may be shifted by 2: 5/2 becomes 1/2, 11/4 becomes 3/4 and
    // -3/2 becomes 1/2. Exponents such as 3/2 and -1/2 are left alone, so a reduced exponent can
    // still be negative or greater than 1.
    const Case cases[] = {
        {5, 2, L"pow(-1,1/2)"},   {7, 3, L"pow(-1,1/3)"},   {3, 2, L"pow(-1,3/2)"},
        {1, 2, L"pow(-1,1/2)"},   {-1, 2, L"pow(-1,-1/2)"}, {-3, 2, L"pow(-1,1/2)"},
        {-5, 2, L"pow(-1,-1/2)"}, {9, 4, L"pow(-1,1/4)"},   {11, 4, L"pow(-1,3/4)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(Power(Int(-1), Rat(c.p, c.q))), c.expected) << c.p << "/" << c.q;
    }
}

TEST_F(NumberPowers, ZeroAndOneToRationalPowersAreThemselves) {
    for (int32_t base : {0, 1}) {
        const SymScalar n = Int(base);
        EXPECT_TRUE(Power(n, Rat(1, 2)).SameNode(n));
        // A negative exponent makes no difference, so even 0^(-3/2) gives back the 0 node.
        EXPECT_TRUE(Power(n, Rat(-3, 2)).SameNode(n));
    }
}

TEST_F(NumberPowers, RationalToRationalPowerSplitsNumeratorAndDenominator) {
    // (a/b)^s = a^s / b^s, simplified (the stand-in kinds have no rules of their own).
    EXPECT_EQ(NumberText(Power(Rat(2, 3), Rat(1, 2))), L"mul(pow(2,1/2),pow(pow(3,1/2),-1))");
    // The minus sign stays with the numerator, which goes into the power as -3 without a separate
    // -1 factor. The denominator's power is inverted by an outer exponent of -1.
    EXPECT_EQ(NumberText(Power(Rat(-3, 4), Rat(1, 3))), L"mul(pow(-3,1/3),pow(pow(4,1/3),-1))");
}

TEST_F(NumberPowers, LargeRationalExponentsStayUnevaluated) {
    // 65537 needs two 16-bit digits. With such a denominator the base is not even factored: 8
    // stays 8 and does not become 2^3.
    const SymScalar exponent(new RVRational(BigInteger(int32_t{1}), BigInteger(int32_t{65537})));
    const SymScalar r = Power(Int(8), exponent);
    EXPECT_EQ(NumberText(r), L"pow(8,1/65537)");
}

TEST_F(NumberPowers, OtherExponentsLeaveThePowerUnevaluated) {
    // The real 0.5 is not taken for the fraction 1/2, so 4^0.5 does not become 2. Exact evaluation
    // is kept to integer and rational exponents.
    EXPECT_EQ(NumberText(Power(Int(4), SymScalar(new RVReal(0.5)))), L"pow(4,real(0.5))");
    EXPECT_EQ(NumberText(Power(Rat(1, 4), PiConstant())), L"pow(1/4,pi)");
}

TEST_F(NumberPowers, MakePowerShortCuts) {
    const SymScalar three = Int(3);
    const RVNumeric& n = Num(three);
    // Unlike Power, MakePower does not evaluate: 3^5 stays a power instead of becoming 243. Only
    // the exponent 1 is short-cut, to the base node itself.
    EXPECT_TRUE(n.MakePower(Int(1)).SameNode(three));
    EXPECT_EQ(NumberText(n.MakePower(Int(5))), L"pow(3,5)");
}

// --- Common factor ----------------------------------------------------------------------

TEST(CommonFactor, OfIntegersIsTheGcd) {
    EXPECT_EQ(NumberText(CommonFactor(Int(12), Int(18))), L"6");
    // The sign is dropped, so the common factor of -4 and 6 is 2. With 0 as one operand, the other
    // operand is the answer.
    EXPECT_EQ(NumberText(CommonFactor(Int(-4), Int(6))), L"2");
    EXPECT_EQ(NumberText(CommonFactor(Int(7), Int(0))), L"7");
    EXPECT_EQ(NumberText(CommonFactor(Int(1), Int(18))), L"1");
    EXPECT_EQ(NumberText(CommonFactor(Int(18), Int(1))), L"1");
    // An integer and another kind of number share no factor.
    EXPECT_EQ(NumberText(CommonFactor(Int(4), Rat(1, 2))), L"1");
    // Equal operands are their own common factor, so the answer here is 1/2 and not 1.
    EXPECT_EQ(NumberText(CommonFactor(Rat(1, 2), Rat(1, 2))), L"1/2");
}

TEST(CommonFactor, CancelCommonFactorOfIntegersDividesBoth) {
    SymScalar a = Int(-12), b = Int(18), factor;
    // The reduced left operand is the return value, while b and factor are replaced through their
    // references: -12 = 6 * -2 and 18 = 6 * 3. A caller that wants a reduced must assign the
    // result itself.
    const SymScalar reduced = a.MutableNode().CancelCommonFactor(b, factor, true);
    EXPECT_EQ(NumberText(reduced), L"-2");
    EXPECT_EQ(NumberText(b), L"3");
    EXPECT_EQ(NumberText(factor), L"6");
    // The operands are not changed in place: the caller's handle on 18 keeps it.
    EXPECT_EQ(NumberText(a), L"-12");
}

TEST(IsNumericallyZero, LooksAtTheCachedValue) {
    EXPECT_TRUE(IsNumericallyZero(SymScalar(new RVReal(1e-9))));
    // The threshold lies between 5e-9, which counts as zero below, and 2e-8, which does not.
    EXPECT_FALSE(IsNumericallyZero(SymScalar(new RVReal(2e-8))));
    EXPECT_FALSE(IsNumericallyZero(SymScalar(new RVInfiniteNumber(1))));
    SymScalar x = Int(5);
    // The node is still the integer 5; only the cached number in this handle changes. The answer
    // turns to true, so the check depends on the cache being current, and a small negative value
    // counts as zero as well.
    x.SetCachedValue(HBReal(-5e-9));
    EXPECT_TRUE(IsNumericallyZero(x));
}

}  // namespace test_rv_numeric
}  // namespace qb
