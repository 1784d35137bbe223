// Construction, predicates, the two comparison families and the arithmetic tables
// of HBReal, every kind against every kind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/tests/hbreal_test_support.h"

namespace qb {
namespace test_hbreal {

using namespace test;
using Kind = HBReal::Kind;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// HBReal is passed by value throughout these tests. A user-written copy constructor or a larger
// layout stops the build at these two lines.
static_assert(std::is_trivially_copyable_v<HBReal>);
static_assert(sizeof(HBReal) == 16);

// --- Construction -------------------------------------------------------------------

TEST(HBRealConstruction, KindsCarryTheirFixedValues) {
    EXPECT_TRUE(Same(HBReal(), F(0.0)));
    EXPECT_TRUE(Same(HBReal(Kind::Finite), F(0.0)));
    // The value field of a non-finite kind is fixed at 1, -1 or 0, and it matters: >, >=, != and
    // Atan2 read it.
    EXPECT_EQ(P.GetKind(), Kind::PlusInfinity);
    EXPECT_EQ(P.GetValue(), 1.0);
    EXPECT_EQ(M.GetKind(), Kind::MinusInfinity);
    EXPECT_EQ(M.GetValue(), -1.0);
    EXPECT_EQ(I.GetKind(), Kind::Indeterminate);
    EXPECT_EQ(I.GetValue(), 0.0);
}

TEST(HBRealConstruction, NumbersAreFinite) {
    // The numbers used here are exactly representable in their own type and in double, so the
    // conversion involves no rounding.
    EXPECT_TRUE(Same(HBReal(3), F(3.0)));
    EXPECT_TRUE(Same(HBReal(-7L), F(-7.0)));
    EXPECT_TRUE(Same(HBReal(std::size_t{5}), F(5.0)));
    EXPECT_TRUE(Same(HBReal(2.5f), F(2.5)));
    // Doubles outside the real numbers stay finite-kind; nothing normalises them.
    EXPECT_EQ(HBReal(kInf).GetKind(), Kind::Finite);
    EXPECT_EQ(HBReal(kNaN).GetKind(), Kind::Finite);
    constexpr HBReal c(Kind::PlusInfinity);
    static_assert(c.GetValue() == 1.0);
}

TEST(HBRealConstruction, InPlaceSumAndDifferenceAssignAndReturnTrue) {
    // Each step works on the previous result: 2 + 3 is 5, 5 minus plus infinity is minus infinity,
    // and adding plus infinity to that is indeterminate. The last step still returns true, so the
    // return value does not tell whether the result is a usable number.
    HBReal x(2.0);
    EXPECT_TRUE(x += F(3.0));
    EXPECT_TRUE(Same(x, F(5.0)));
    EXPECT_TRUE(x -= P);
    EXPECT_TRUE(Same(x, M));
    EXPECT_TRUE(x += P);
    EXPECT_TRUE(Same(x, I));
}

// --- Predicates ----------------------------------------------------------------------

TEST(HBRealPredicates, KindTests) {
    struct Case {
        HBReal x;
        bool negative, infinite, indeterminate, bounded, nearly_zero;
    };
    // The rows sit close to the thresholds. Nearly zero excludes 1e-8 itself but accepts 9e-9 of
    // either sign; bounded includes 1e7 but not 1.0000001e7. IsInfinite looks at the kind, so a
    // finite-kind double holding infinity is not infinite, yet it is not bounded either.
    const Case cases[] = {
        {F(-1.0), true, false, false, true, false},
        {F(-0.0), false, false, false, true, true},  // -0.0 is not negative
        {F(0.0), false, false, false, true, true},
        {F(9e-9), false, false, false, true, true},
        {F(-9e-9), true, false, false, true, true},
        {F(1e-8), false, false, false, true, false},
        {F(1e7), false, false, false, true, false},
        {F(-1e7), true, false, false, true, false},
        {F(1.0000001e7), false, false, false, false, false},
        {P, false, true, false, false, false},
        {M, true, true, false, false, false},
        {I, false, false, true, false, false},
        {F(kInf), false, false, false, false, false},
        // A NaN double is neither bounded nor nearly zero.
        {F(kNaN), false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.x));
        EXPECT_EQ(c.x.IsNegative(), c.negative);
        EXPECT_EQ(c.x.IsInfinite(), c.infinite);
        EXPECT_EQ(c.x.IsIndeterminate(), c.indeterminate);
        EXPECT_EQ(c.x.IsBounded(), c.bounded);
        EXPECT_EQ(IsNearlyZero(c.x), c.nearly_zero);
        // Finiteness is purely a matter of kind, so the rows holding an infinite or NaN double
        // also count as finite.
        EXPECT_EQ(c.x.IsFinite(), c.x.GetKind() == Kind::Finite);
    }
}

// --- Comparisons ---------------------------------------------------------------------

// Rows a, columns b, both in the order finite, plus infinity, minus infinity,
// indeterminate. The finite row operand is 2 and the finite column operand 3, both
// above the value 1.0 that plus infinity carries, so the value-only family and the
// kind-aware family give different answers.
const HBReal kRows[4] = {F(2.0), P, M, I};
const HBReal kColumns[4] = {F(3.0), P, M, I};

using Comparison = bool (*)(HBReal, HBReal);

// The left operand picks the row of expected and the right operand the column. Lambdas without
// captures convert to the plain function pointer, so one loop can drive all the operators.
struct ComparisonTable {
    const char* name;
    Comparison op;
    bool expected[4][4];
};

// The first three operators take kinds into account and the last three do not, so they are not
// opposites. For 2 against plus infinity both < and > are true: the first by kind, the second
// because 2 > 1. Indeterminate equals itself but is not <= itself, so <= is not simply < or ==.
const ComparisonTable kComparisonTables[] = {
    {"<",
     [](HBReal a, HBReal b) { return a < b; },
     {{true, true, false, false},
      {false, false, false, false},
      {true, true, false, false},
      {false, false, false, false}}},
    {"<=",
     [](HBReal a, HBReal b) { return a <= b; },
     {{true, true, false, false},
      {false, true, false, false},
      {true, true, true, false},
      {false, false, false, false}}},
    {"==",
     [](HBReal a, HBReal b) { return a == b; },
     {{false, false, false, false},
      {false, true, false, false},
      {false, false, true, false},
      {false, false, false, true}}},
    // Value fields only: 2, 1, -1, 0 against 3, 1, -1, 0.
    {">",
     [](HBReal a, HBReal b) { return a > b; },
     {{false, true, true, true},
      {false, false, true, true},
      {false, false, false, false},
      {false, false, true, false}}},
    {">=",
     [](HBReal a, HBReal b) { return a >= b; },
     {{false, true, true, true},
      {false, true, true, true},
      {false, false, true, false},
      {false, false, true, true}}},
    {"!=",
     [](HBReal a, HBReal b) { return a != b; },
     {{true, true, true, true},
      {true, false, true, true},
      {true, true, false, true},
      {true, true, true, false}}},
};

TEST(HBRealComparison, EveryKindAgainstEveryKind) {
    for (const ComparisonTable& table : kComparisonTables) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_EQ(table.op(kRows[r], kColumns[c]), table.expected[r][c])
                    << ::testing::PrintToString(kRows[r]) << " " << table.name << " "
                    << ::testing::PrintToString(kColumns[c]);
            }
        }
    }
}

TEST(HBRealComparison, FiniteOperands) {
    EXPECT_TRUE(F(2.0) < F(3.0));
    EXPECT_FALSE(F(3.0) < F(3.0));
    EXPECT_TRUE(F(3.0) <= F(3.0));
    EXPECT_TRUE(F(3.0) == F(3.0));
    EXPECT_FALSE(F(3.0) != F(3.0));
    EXPECT_TRUE(F(0.0) == F(-0.0));
    // Plain numbers convert on either side of the operator.
    EXPECT_TRUE(F(-1.0) < 0);
    EXPECT_TRUE(2.0 > F(1.0));
}

TEST(HBRealComparison, ValueFamilyOrdersInfinitiesByTheirFixedValues) {
    // Plus infinity against 2: by value it is 1.0; by kind it is not less either.
    EXPECT_FALSE(P > F(2.0));
    EXPECT_FALSE(P < F(2.0));
    EXPECT_FALSE(P <= F(2.0));
    EXPECT_TRUE(P > F(0.5));
    // Plus infinity and a finite 1.0 are "not different" by value, yet not equal.
    EXPECT_FALSE(P != F(1.0));
    EXPECT_FALSE(P == F(1.0));
    EXPECT_TRUE(HBReal(Kind::Indeterminate) == HBReal(Kind::Indeterminate));
}

// A NaN has the finite kind, so the result comes from comparing the doubles. The loop includes NaN
// itself because it is unequal even to itself, whereas two indeterminates compare equal.
TEST(HBRealComparison, NaNComparesFalseExceptNotEqual) {
    const HBReal nan = F(kNaN);
    for (HBReal other : {F(1.0), nan}) {
        EXPECT_FALSE(nan < other);
        EXPECT_FALSE(nan <= other);
        EXPECT_FALSE(nan > other);
        EXPECT_FALSE(nan >= other);
        EXPECT_FALSE(nan == other);
        EXPECT_TRUE(nan != other);
    }
}

// --- Arithmetic tables ----------------------------------------------------------------

using Binary = HBReal (*)(HBReal, HBReal);

// a_finite and b_finite fill the first row and the first column, so each operator can use numbers
// that bring out its sign rules.
struct ArithmeticTable {
    const char* name;
    Binary op;
    HBReal a_finite;
    HBReal b_finite;
    HBReal expected[4][4];
};

// An indeterminate operand makes the result indeterminate in all four tables. Subtraction agrees
// with adding the negated right side: 2 minus plus infinity is minus infinity, while an infinity
// minus itself is indeterminate. The finite quotient is written as 2.0 * (1.0 / 5.0) so that the
// expected value is rounded in the same steps.
const ArithmeticTable kArithmeticTables[] = {
    {"+",
     [](HBReal a, HBReal b) { return a + b; },
     F(2.0),
     F(5.0),
     {{F(7.0), P, M, I}, {P, P, I, I}, {M, I, M, I}, {I, I, I, I}}},
    {"-",
     [](HBReal a, HBReal b) { return a - b; },
     F(2.0),
     F(5.0),
     {{F(-3.0), M, P, I}, {P, I, P, I}, {M, M, I, I}, {I, I, I, I}}},
    // A negative finite column operand flips the infinity of the row.
    {"*",
     [](HBReal a, HBReal b) { return a * b; },
     F(2.0),
     F(-5.0),
     {{F(-10.0), P, M, I}, {M, P, M, I}, {P, M, P, I}, {I, I, I, I}}},
    // a / b is a * Reciprocal(b): an infinity over an infinity is an infinity times 0.
    {"/",
     [](HBReal a, HBReal b) { return a / b; },
     F(2.0),
     F(5.0),
     {{F(2.0 * (1.0 / 5.0)), F(0.0), F(0.0), I}, {P, I, I, I}, {M, I, I, I}, {I, I, I, I}}},
};

TEST(HBRealArithmetic, EveryKindAgainstEveryKind) {
    for (const ArithmeticTable& table : kArithmeticTables) {
        const HBReal rows[4] = {table.a_finite, P, M, I};
        const HBReal columns[4] = {table.b_finite, P, M, I};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_TRUE(Same(table.op(rows[r], columns[c]), table.expected[r][c]))
                    << ::testing::PrintToString(rows[r]) << " " << table.name << " "
                    << ::testing::PrintToString(columns[c]);
            }
        }
    }
}

TEST(HBRealArithmetic, ProductOfAnInfinityWithASmallOrSignedFactor) {
    struct Case {
        HBReal a, b, expected;
    };
    // A factor too close to zero makes the product with an infinity indeterminate: 1e-13 does so,
    // 1e-12 does not. This cut-off is far below the 1e-8 of IsNearlyZero, so the two tests cannot
    // replace each other. Larger factors follow the usual sign rule, and two minus infinities give
    // plus infinity.
    const Case cases[] = {
        {F(1e-13), P, I}, {P, F(-1e-13), I}, {F(0.0), M, I},   {M, F(-0.0), I},
        {F(-2.0), P, M},  {F(-2.0), M, P},   {F(1e-12), P, P}, {M, F(1e-12), M},
        {M, M, P},        {P, M, M},         {M, P, M},        {F(3.0), I, I},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(c.a * c.b, c.expected))
            << ::testing::PrintToString(c.a) << " * " << ::testing::PrintToString(c.b);
    }
}

TEST(HBRealArithmetic, DivisionByNearZero) {
    struct Case {
        HBReal a, b, expected;
    };
    // 1 / -1e-13 becomes 1 times minus infinity, which is minus infinity, and 0 / 0 becomes 0
    // times plus infinity, which is indeterminate. The reciprocal of -0.0 is plus infinity, so 1 /
    // -0.0 differs from the IEEE result.
    const Case cases[] = {
        {F(1.0), F(0.0), P},     {F(-1.0), F(0.0), M},   {F(0.0), F(0.0), I},
        {F(1.0), F(1e-13), P},   {F(1.0), F(-1e-13), M}, {F(-1.0), F(-1e-13), P},
        {F(1.0), F(-0.0), P},    {F(3.0), P, F(0.0)},    {P, P, I},
        {F(1e-13), F(1e-13), I},  // a small numerator times an infinite reciprocal
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(c.a / c.b, c.expected))
            << ::testing::PrintToString(c.a) << " / " << ::testing::PrintToString(c.b);
    }
    // Dividing multiplies by the reciprocal.
    EXPECT_EQ((F(7.0) / F(3.0)).GetValue(), 7.0 * (1.0 / 3.0));
}

TEST(HBRealArithmetic, EdgeSums) {
    EXPECT_TRUE(Same(F(5.0) - P, M));
    EXPECT_TRUE(Same(F(5.0) - M, P));
    // Taking away minus infinity adds plus infinity, so opposite infinities have a defined
    // difference and equal ones do not.
    EXPECT_TRUE(Same(P - M, P));
    EXPECT_TRUE(Same(P - P, I));
    EXPECT_TRUE(Same(2 + F(3.0), F(5.0)));
}

TEST(HBRealArithmetic, UnaryOperations) {
    struct Case {
        HBReal x, negated, absolute, reciprocal;
        int sign;
    };
    // Sign reports 0 for -5e-13, yet Reciprocal still uses the sign of the tiny value and gives
    // minus infinity. Reciprocal does not undo itself for minus infinity: that goes to 0, and 0
    // goes to plus infinity.
    const Case cases[] = {
        {F(3.0), F(-3.0), F(3.0), F(1.0 / 3.0), 1},
        {F(-4.0), F(4.0), F(4.0), F(-0.25), -1},
        {F(0.0), F(0.0), F(0.0), P, 0},
        {F(5e-13), F(-5e-13), F(5e-13), P, 0},
        {F(-5e-13), F(5e-13), F(5e-13), M, 0},
        {P, M, P, F(0.0), 1},
        {M, P, P, F(0.0), -1},
        {I, I, I, I, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.x));
        EXPECT_TRUE(Same(HBReal::Negate(c.x), c.negated));
        EXPECT_TRUE(Same(-c.x, c.negated));
        EXPECT_TRUE(Same(HBReal::Abs(c.x), c.absolute));
        EXPECT_TRUE(Same(HBReal::Reciprocal(c.x), c.reciprocal));
        EXPECT_EQ(HBReal::Sign(c.x), c.sign);
    }
    // Negating zero gives +0.0, not -0.0.
    EXPECT_FALSE(std::signbit(HBReal::Negate(F(0.0)).GetValue()));
    // signbit is needed because 0.0 == -0.0. The sign can matter later: std::atan2(-0.0, -1.0) is
    // -pi, while std::atan2(0.0, -1.0) is pi.
    EXPECT_FALSE(std::signbit(HBReal::Negate(F(-0.0)).GetValue()));
}

// The result has the finite kind even when an operand is infinite. Plus infinity over 1 is
// computed as atan2(1, 1) = pi/4, not the pi/2 of the true limit.
TEST(HBRealArithmetic, Atan2IgnoresKinds) {
    EXPECT_TRUE(Same(HBReal::Atan2(F(1.0), F(1.0)), F(std::atan2(1.0, 1.0))));
    // An infinity enters as its fixed value.
    EXPECT_TRUE(Same(HBReal::Atan2(P, F(1.0)), F(std::atan2(1.0, 1.0))));
    EXPECT_TRUE(Same(HBReal::Atan2(F(0.0), M), F(std::atan2(0.0, -1.0))));
}

TEST(HBRealPairs, Defaults) {
    const HBRealPair pair;
    EXPECT_TRUE(Same(pair.first, F(0.0)));
    EXPECT_TRUE(Same(pair.second, F(0.0)));
    const HBRealPair copy = HBRealPair(F(1.0), P);
    const HBRealPair other(copy);
    // Copying carries the kind along with the value, so the infinity does not turn into a finite
    // 1.0.
    EXPECT_TRUE(Same(other.second, P));
    // Unlike a pair, a default interval is not all zeros: it spans 0 to 1, so code that sets only
    // one end keeps the other default.
    const HBRealInterval unit;
    EXPECT_TRUE(Same(unit.lower, F(0.0)));
    EXPECT_TRUE(Same(unit.upper, F(1.0)));
}

}  // namespace test_hbreal
}  // namespace qb
