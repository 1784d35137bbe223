// Elementary functions, Pow, ToString and the text constructor of HBReal.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/algebra/numeric/area_functions.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/tests/hbreal_test_support.h"

namespace qb {
namespace test_hbreal_functions {

using namespace test;

constexpr double kPi = 3.141592653589793;
// This is the double nearest to pi/2, not pi/2 itself, so std::tan here is finite, about 1.6e16.
// The Tan rows that expect P therefore depend on a tolerance around the pole.
constexpr double kHalfPi = 1.5707963267948966;
// NaN compares unequal to itself, so the ACosh row that expects it can pass only if Same matches
// NaN explicitly instead of relying on ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Unary = HBReal (*)(HBReal);

// One call f(x) and its result. The name serves only the failure message, because a function
// pointer would not print as anything readable.
struct FunctionCase {
    const char* name;
    Unary f;
    HBReal x;
    HBReal expected;
};

// Each function against the three special kinds and characteristic finite
// arguments. Limits at the infinities are the function's own limits.
const FunctionCase kFunctionCases[] = {
    {"Log", HBReal::Log, F(0.0), M},
    {"Log", HBReal::Log, F(1e-13), M},
    {"Log", HBReal::Log, F(-1e-13), M},
    {"Log", HBReal::Log, F(-1.0), I},
    {"Log", HBReal::Log, F(std::exp(2.0)), F(std::log(std::exp(2.0)))},
    {"Log", HBReal::Log, P, P},
    {"Log", HBReal::Log, M, I},  // the logarithm of a negative number
    {"Log", HBReal::Log, I, I},

    {"Exp", HBReal::Exp, F(0.0), F(1.0)},
    {"Exp", HBReal::Exp, F(1.0), F(std::exp(1.0))},
    {"Exp", HBReal::Exp, P, P},
    {"Exp", HBReal::Exp, M, F(0.0)},
    {"Exp", HBReal::Exp, I, I},

    {"Sqrt", HBReal::Sqrt, F(4.0), F(2.0)},
    {"Sqrt", HBReal::Sqrt, F(-1e-13), F(0.0)},
    {"Sqrt", HBReal::Sqrt, F(5e-13), F(0.0)},
    {"Sqrt", HBReal::Sqrt, F(-1.0), I},
    {"Sqrt", HBReal::Sqrt, P, P},
    {"Sqrt", HBReal::Sqrt, M, I},  // the root of a negative number
    {"Sqrt", HBReal::Sqrt, I, I},

    {"Sin", HBReal::Sin, F(0.5), F(std::sin(0.5))},
    {"Sin", HBReal::Sin, P, I},
    {"Sin", HBReal::Sin, M, I},
    {"Sin", HBReal::Sin, I, I},
    {"Cos", HBReal::Cos, F(0.5), F(std::cos(0.5))},
    {"Cos", HBReal::Cos, P, I},
    {"Cos", HBReal::Cos, M, I},
    {"Cos", HBReal::Cos, I, I},

    // Poles at odd multiples of pi/2, from exactly there to 1e-12 above.
    {"Tan", HBReal::Tan, F(kHalfPi), P},
    {"Tan", HBReal::Tan, F(kHalfPi + 5e-13), P},
    {"Tan", HBReal::Tan, F(3 * kHalfPi), P},
    {"Tan", HBReal::Tan, F(-kHalfPi), P},
    {"Tan", HBReal::Tan, F(5 * kHalfPi), P},
    {"Tan", HBReal::Tan, F(0.0), F(0.0)},
    {"Tan", HBReal::Tan, F(1.0), F(std::tan(1.0))},
    // Multiples of pi are zeros of the tangent, not poles.
    {"Tan", HBReal::Tan, F(kPi), F(std::tan(kPi))},
    {"Tan", HBReal::Tan, F(-kPi), F(std::tan(-kPi))},
    {"Tan", HBReal::Tan, F(2 * kPi), F(std::tan(2 * kPi))},
    {"Tan", HBReal::Tan, P, I},
    {"Tan", HBReal::Tan, M, I},
    {"Tan", HBReal::Tan, I, I},

    {"Sinh", HBReal::Sinh, F(1.0), F(std::sinh(1.0))},
    {"Sinh", HBReal::Sinh, P, P},
    {"Sinh", HBReal::Sinh, M, M},
    {"Sinh", HBReal::Sinh, I, I},
    {"Cosh", HBReal::Cosh, F(1.0), F(std::cosh(1.0))},
    {"Cosh", HBReal::Cosh, P, P},
    {"Cosh", HBReal::Cosh, M, P},  // even function
    {"Cosh", HBReal::Cosh, I, I},
    {"Tanh", HBReal::Tanh, F(0.0), F(0.0)},
    {"Tanh", HBReal::Tanh, F(0.5), F(std::tanh(0.5))},
    {"Tanh", HBReal::Tanh, P, F(1.0)},
    {"Tanh", HBReal::Tanh, M, F(-1.0)},  // odd function
    {"Tanh", HBReal::Tanh, I, I},

    {"ASin", HBReal::ASin, F(0.5), F(std::asin(0.5))},
    {"ASin", HBReal::ASin, F(1.0000000000005), F(kHalfPi)},
    {"ASin", HBReal::ASin, F(-1.0000000000005), F(0.0 - kHalfPi)},
    {"ASin", HBReal::ASin, F(1.00001), I},
    {"ASin", HBReal::ASin, F(-1.00001), I},
    {"ASin", HBReal::ASin, P, I},
    {"ASin", HBReal::ASin, M, I},
    {"ASin", HBReal::ASin, I, I},
    {"ACos", HBReal::ACos, F(0.5), F(std::acos(0.5))},
    {"ACos", HBReal::ACos, F(1.0), F(0.0)},
    {"ACos", HBReal::ACos, F(1.0000000000005), F(0.0)},
    {"ACos", HBReal::ACos, F(-1.0000000000005), F(kPi)},
    {"ACos", HBReal::ACos, F(1.00001), I},
    {"ACos", HBReal::ACos, F(-1.00001), I},
    {"ACos", HBReal::ACos, P, I},
    {"ACos", HBReal::ACos, M, I},
    {"ACos", HBReal::ACos, I, I},
    {"ATan", HBReal::ATan, F(1.0), F(std::atan(1.0))},
    {"ATan", HBReal::ATan, P, F(kHalfPi)},
    {"ATan", HBReal::ATan, M, F(-kHalfPi)},  // odd function
    {"ATan", HBReal::ATan, I, I},

    {"ASinh", HBReal::ASinh, F(2.0), F(AreaSinh(2.0))},
    {"ASinh", HBReal::ASinh, P, P},
    {"ASinh", HBReal::ASinh, M, M},
    {"ASinh", HBReal::ASinh, I, I},
    {"ACosh", HBReal::ACosh, F(2.0), F(AreaCosh(2.0))},
    {"ACosh", HBReal::ACosh, F(0.5), F(kNaN)},  // outside the domain: a finite NaN
    {"ACosh", HBReal::ACosh, P, P},
    {"ACosh", HBReal::ACosh, M, I},  // defined from 1 up
    {"ACosh", HBReal::ACosh, I, I},
    {"ATanh", HBReal::ATanh, F(0.5), F(AreaTanh(0.5))},
    {"ATanh", HBReal::ATanh, P, I},  // defined on [-1, 1] only
    {"ATanh", HBReal::ATanh, M, I},
    {"ATanh", HBReal::ATanh, I, I},

    {"Ceil", HBReal::Ceil, F(1.5), F(2.0)},
    {"Ceil", HBReal::Ceil, F(-1.5), F(-1.0)},
    {"Ceil", HBReal::Ceil, P, P},
    {"Ceil", HBReal::Ceil, M, M},
    {"Ceil", HBReal::Ceil, I, I},
    {"Floor", HBReal::Floor, F(1.5), F(1.0)},
    {"Floor", HBReal::Floor, F(-1.5), F(-2.0)},
    {"Floor", HBReal::Floor, P, P},
    {"Floor", HBReal::Floor, M, M},
    {"Floor", HBReal::Floor, I, I},
};

// Several rows pin tolerances, not just mathematics. Sqrt(5e-13) must be 0, not 7.07e-7, and
// Log(-1e-13) counts as the logarithm of zero, giving M, while Log(-1) gives I.
// ACos(1.0000000000005) is 5e-13 past the domain and is pulled back to 1, giving 0, but
// ACos(1.00001) is I.
TEST(HBRealFunctions, TableOfArguments) {
    for (const FunctionCase& c : kFunctionCases) {
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every failing row.
        EXPECT_TRUE(Same(c.f(c.x), c.expected))
            << c.name << "(" << ::testing::PrintToString(c.x) << ")";
    }
}

// The pole window is one-sided. The table expects P at 5e-13 above pi/2, but the same step below
// must stay an ordinary number: the tangent there is about 1 / 5e-13 = 2e12, well over the bound
// of 1e11.
TEST(HBRealFunctions, TangentJustBelowAPoleIsLarge) {
    const HBReal below = HBReal::Tan(F(kHalfPi - 5e-13));
    EXPECT_TRUE(below.IsFinite());
    EXPECT_GT(below.GetValue(), 1e11);
}

TEST(HBRealFunctions, DegreeConversion) {
    // Floating-point multiplication is not associative, so the grouping of the expected product
    // can decide its last bit. Regrouping it, or the conversion it mirrors, may break this check.
    EXPECT_TRUE(Same(HBReal::DegreesToRadians(F(180.0)), F((180.0 * kPi) * (1.0 / 180.0))));
    EXPECT_TRUE(Near(HBReal::DegreesToRadians(F(90.0)), F(kHalfPi)));
    // Neighbouring doubles near 180 are about 2.8e-14 apart, so 1e-12 allows some 35 rounding
    // steps.
    EXPECT_TRUE(Near(HBReal::RadiansToDegrees(F(kPi)), F(180.0), 1e-12));
    EXPECT_TRUE(Same(HBReal::DegreesToRadians(P), P));
    EXPECT_TRUE(Same(HBReal::RadiansToDegrees(M), M));
    EXPECT_TRUE(Same(HBReal::DegreesToRadians(I), I));
    EXPECT_TRUE(Same(HBReal::DegreesToRadians(F(0.0)), F(0.0)));
}

// --- Pow -------------------------------------------------------------------------------

struct PowCase {
    // All three share one type, so swapped columns would still compile. The order is base,
    // exponent, result: {2, 3, 8} means 2^3 = 8.
    HBReal base, exponent, expected;
};

const PowCase kPowCases[] = {
    // Finite operands.
    {F(2.0), F(3.0), F(8.0)},
    {F(-2.0), F(3.0), F(-8.0)},
    {F(4.0), F(0.5), F(2.0)},
    {F(0.0), F(2.0), F(0.0)},
    {F(0.0), F(-1.0), I},
    {F(-8.0), F(1.0 / 3.0), I},
    {F(-1e-13), F(0.5), F(0.0)},  // a vanishing base with a positive exponent
    {F(10.0), F(400.0), I},       // overflow
    {F(5.0), F(0.0), F(1.0)},
    // Indeterminate operands.
    {F(2.0), I, I},
    {I, F(2.0), I},
    {I, P, I},
    // Infinite bases.
    {P, F(2.0), P},
    {P, F(0.5), P},
    {P, F(-1.0), F(0.0)},
    {P, F(0.0), F(1.0)},
    {M, F(2.0), P},
    {M, F(3.0), M},
    {M, F(-1.0), F(0.0)},
    {M, F(-2.0), F(0.0)},
    {M, F(0.5), I},  // no real fractional power of a negative number
    // Infinite exponents.
    {F(2.0), P, P},
    {F(0.5), P, F(0.0)},
    {F(2.0), M, F(0.0)},
    {F(0.5), M, P},
    {F(1.0), P, F(1.0)},
    {F(0.0), P, F(0.0)},
    {F(0.0), M, I},   // 0 to a negative power
    {F(-2.0), P, I},  // the sign alternates without a limit
    {F(-0.5), P, F(0.0)},
    {F(-2.0), M, F(0.0)},
    {F(-1.0), P, I},
    // Both infinite.
    {P, P, P},
    {P, M, F(0.0)},
    {M, P, I},
    {M, M, F(0.0)},
};

TEST(HBRealPow, TableOfOperands) {
    for (const PowCase& c : kPowCases) {
        EXPECT_TRUE(Same(HBReal::Pow(c.base, c.exponent), c.expected))
            << "Pow(" << ::testing::PrintToString(c.base) << ", "
            << ::testing::PrintToString(c.exponent) << ")";
    }
}

// --- ToString --------------------------------------------------------------------------

TEST(HBRealToString, Formats) {
    struct Case {
        HBReal x;
        int precision;
        const wchar_t* expected;
    };
    // Precision counts significant digits, as with printf's %g: 1234.5678 at 6 becomes 1234.57,
    // and trailing zeros are dropped, so 2 at 1000 stays "2". Exponent form starts once the
    // decimal exponent reaches the precision (1e20 at 6) or falls below -4 (1e-5). Values as small
    // as 1e-13 print as 0 rather than in exponent form.
    const Case cases[] = {
        {F(1e-13), 6, L"0"},
        {F(-5e-13), 6, L"0"},
        {F(0.0), 6, L"0"},
        {F(1234.5678), 6, L"1234.57"},
        {F(-2.5), 3, L"-2.5"},
        {F(1e20), 6, L"1e+20"},
        {F(1e-5), 6, L"1e-05"},
        {F(1.0 / 3.0), 15, L"0.333333333333333"},
        {F(0.1), 17, L"0.10000000000000001"},
        {F(1234.5678), 0, L"1e+03"},     // precision 0 counts as 1, as in printf
        {F(1234.5678), -1, L"1234.57"},  // a negative precision is printf's default
        {F(2.0), 1000, L"2"},
        {P, 6, L"infinity"},
        {M, 6, L"-infinity"},
        {I, 6, L"indeterminate"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.x.ToString(c.precision), c.expected)
            << ::testing::PrintToString(c.x) << " precision " << c.precision;
    }
}

// The exact expansion of 0.1 has 55 significant digits, so precision 60 reaches its end and adds
// no zeros. A fixed-size output buffer would have to hold at least the 301 digits of the second
// case.
TEST(HBRealToString, LongPrecisionPrintsTheExactExpansion) {
    // 0.1 is 0.1000000000000000055511151231257827021181583404541015625 exactly.
    EXPECT_EQ(F(0.1).ToString(60), L"0.1000000000000000055511151231257827021181583404541015625");
    // 1e300 has 301 integer digits; a huge precision prints them all, no more.
    const std::wstring big = F(1e300).ToString(100000);
    // This must be an ASSERT: substr(291) below throws std::out_of_range if the string is shorter
    // than 291 characters.
    ASSERT_EQ(big.size(), 301u);
    EXPECT_EQ(big.substr(0, 30), L"100000000000000005250476025520");
    EXPECT_EQ(big.substr(291), L"9400540160");
}

// --- Text constructor --------------------------------------------------------------------

TEST(HBRealFromText, DecimalNumbers) {
    struct Case {
        const wchar_t* text;
        double expected;
    };
    // The longest valid prefix counts and the rest is ignored: "1e+x" yields 1 because the
    // exponent is dropped whole when no digit follows its sign. The 30-digit row holds more digits
    // than a double can, so parsing must round as the compiler does for the literal.
    const Case cases[] = {
        {L"2.5e3", 2500.0},
        {L"  -1.5xyz", -1.5},
        {L"\t\n\v\f\r 3", 3.0},
        {L"+7", 7.0},
        {L".5", 0.5},
        {L"5.", 5.0},
        {L"-0.25E+2", -25.0},
        {L"1e-2", 0.01},
        {L"1e", 1.0},  // an exponent needs digits: the number ends before it
        {L"1e+", 1.0},
        {L"1e+x", 1.0},
        {L"1,5", 1.0},  // the decimal point is '.' whatever the locale
        {L"12 34", 12.0},
        {L"123456789012345678901234567890", 123456789012345678901234567890.0},
        {L"0.000000000000000000000000000001", 1e-30},
    };
    for (const Case& c : cases) {
        const HBReal x{std::wstring(c.text)};
        EXPECT_TRUE(Same(x, F(c.expected))) << "text \"" << ::testing::PrintToString(c.text);
    }
}

// The C library's own conversion would read "0x1A" as 26 and accept "inf" and "nan", so text
// cannot be passed to it unfiltered. A number also needs a mantissa digit, which "-.e5" lacks.
TEST(HBRealFromText, NonNumbersGiveZero) {
    // Hexadecimal, infinities and NaN are outside the decimal grammar.
    for (const wchar_t* text :
         {L"abc", L"", L"-", L"+", L".", L"-.e5", L"e5", L"0x1A", L"0X10", L"inf", L"-inf",
          L"infinity", L"INF", L"nan", L"NaN(123)", L"\u0132", L"\uFF11"}) {
        // The braces matter: with parentheses this line would declare a function x taking a
        // parameter named text.
        const HBReal x{std::wstring(text)};
        // "0x1A" reads the leading 0 and stops at the 'x'.
        EXPECT_TRUE(Same(x, F(0.0))) << ::testing::PrintToString(text);
    }
}

TEST(HBRealFromText, CharactersBeyondAsciiEndTheNumber) {
    // U+0135 has the low byte of '5': it must not be read as that digit.
    EXPECT_TRUE(Same(HBReal(std::wstring(L"1\u0135")), F(1.0)));
    EXPECT_TRUE(Same(HBReal(std::wstring(L"\u01302")), F(0.0)));
    EXPECT_TRUE(Same(HBReal(std::wstring(L"7\U0001F600")), F(7.0)));
}

// Overflowing text stays of the finite kind and holds HUGE_VAL, unlike an overflowing Pow, which
// is I.
TEST(HBRealFromText, OutOfRangeFollowsTheCLibrary) {
    const HBReal huge(std::wstring(L"1e400"));
    EXPECT_TRUE(huge.IsFinite());
    EXPECT_EQ(huge.GetValue(), HUGE_VAL);
    EXPECT_EQ(HBReal(std::wstring(L"-12.5e999")).GetValue(), -HUGE_VAL);
    EXPECT_EQ(HBReal(std::wstring(L"1e-400")).GetValue(), 0.0);
    // The value is 1e-324, less than half the smallest positive double (about 4.9e-324), so it
    // rounds to zero although 1e-320 alone would not.
    EXPECT_EQ(HBReal(std::wstring(L"0.0001e-320")).GetValue(), 0.0);
    // This exponent does not fit in a 64-bit integer, so reading it must not wrap around to a
    // small or positive one.
    EXPECT_EQ(HBReal(std::wstring(L"1e-99999999999999999999999")).GetValue(), 0.0);
    EXPECT_EQ(HBReal(std::wstring(L"1e99999999999999999999999")).GetValue(), HUGE_VAL);
    // Mantissa and exponent have to be taken together: 1e-327 alone would vanish, but 10000e-327
    // is 1e-323, which a subnormal double can hold.
    EXPECT_EQ(HBReal(std::wstring(L"10000e-327")).GetValue(), 1e-323);
}

}  // namespace test_hbreal_functions
}  // namespace qb
