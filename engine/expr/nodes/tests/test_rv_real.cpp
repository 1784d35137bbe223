/*
 * Exercises a node that holds one HBReal, from tolerant zero and one tests to exact ordering and
 * digit-limited layout. Values enter through Real, whose SymScalar handle keeps the node alive
 * while the test queries it. NumberText turns results into text, so one comparison covers both the
 * kind of node and its value.
 */
#include <gtest/gtest.h>

#include "engine/expr/layout_options.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/tests/number_text.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {
namespace test_rv_real {

using testing_numbers::NumberText;

SymScalar Real(HBReal v) { return SymScalar(new RVReal(v)); }

TEST(RVReal, ZeroAndOneWithinTolerance) {
    struct Case {
        HBReal value;
        bool zero, one;
    };
    // The rows bracket the tolerance: 1e-9 counts as zero and 2e-8 does not, while about 1e-8 away
    // from one still counts as one.
    const Case cases[] = {
        {HBReal(1e-9), true, false},
        {HBReal(-1e-9), true, false},
        {HBReal(2e-8), false, false},
        {HBReal(1.00000001), false, true},
        {HBReal(0.999999995), false, true},
        {HBReal(1.0001), false, false},
        {HBReal(HBReal::Kind::PlusInfinity), false, false},
        {HBReal(HBReal::Kind::Indeterminate), false, false},
    };
    for (const Case& c : cases) {
        const SymScalar x = Real(c.value);
        EXPECT_EQ(x->IsZero(), c.zero) << NumberText(x);
        EXPECT_EQ(x->IsOne(), c.one) << NumberText(x);
    }
    // A real never claims to be exactly -1, nor a half.
    EXPECT_FALSE(Real(HBReal(-1.0))->IsMinusOne());
    EXPECT_FALSE(Real(HBReal(0.5))->IsHalf());
}

TEST(RVReal, ValueSignAndNegation) {
    EXPECT_EQ(SymScalar(new RVReal())->NumericValue(), HBReal(0.0));
    EXPECT_EQ(Real(-2.5)->SignCode(), RValue::kSignNegative);
    EXPECT_EQ(Real(0.0)->SignCode(), RValue::kSignNonNegative);
    EXPECT_EQ(Real(HBReal(HBReal::Kind::MinusInfinity))->SignCode(), RValue::kSignNegative);
    // An indeterminate real falls in with the non-negative ones, unlike RVIndeterminate, which
    // answers kSignUnknown.
    EXPECT_EQ(Real(HBReal(HBReal::Kind::Indeterminate))->SignCode(), RValue::kSignNonNegative);
    // The result is 1 for a negative value, so it must not be read as the sign itself.
    EXPECT_EQ(Real(-2.5)->LeadingSign(), 1);
    EXPECT_TRUE(Real(1.0)->IsNumber());
    EXPECT_EQ(NumberText(-Real(-2.5)), L"real(2.5)");

    SymScalar magnitude;
    EXPECT_TRUE(Real(-2.5)->ExtractNegation(magnitude));
    EXPECT_EQ(NumberText(magnitude), L"real(2.5)");
}

TEST(RVReal, CompareKindIsExactOnValues) {
    EXPECT_EQ(Real(1.5)->CompareKind(Real(1.5).Node()), 0);
    // No tolerance applies here: 1e-15 is enough to order the two, with 2 for the smaller and 1
    // for the larger.
    EXPECT_EQ(Real(1.5)->CompareKind(Real(1.5 + 1e-15).Node()), 2);
    EXPECT_EQ(Real(2.0)->CompareKind(Real(1.0).Node()), 1);
    // Two plus infinities are the same value.
    EXPECT_EQ(Real(HBReal(HBReal::Kind::PlusInfinity))
                  ->CompareKind(Real(HBReal(HBReal::Kind::PlusInfinity)).Node()),
              0);
    // Another number kind orders by tag: reals after integers.
    EXPECT_EQ(Real(0.5)->CompareKind(SymScalar(new RVInteger(7)).Node()), 1);
}

TEST(RVReal, LayoutUsesTheDigitCount) {
    LayoutOptions options;
    // Digits are significant digits, not decimals: three of them give 3.14.
    options.digits = 3;
    EXPECT_EQ(Real(3.14159)->BuildLayout(options)->ToLinearText(), L"3.14");
    options.digits = 15;
    EXPECT_EQ(Real(-0.25)->BuildLayout(options)->ToLinearText(), L"-0.25");
}

}  // namespace test_rv_real
}  // namespace qb
