/*
 * Checks pi, the infinities, the indeterminate and error nodes, and the function that makes
 * default number nodes from a tag. The tests ask the same questions of each node (value, sign,
 * whether it is a number), because the answers differ in ways that callers depend on. Nodes are
 * held by SymScalar handles, and NumberText makes the results comparable as text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/tests/number_text.h"

namespace qb {
namespace test_rv_special_numbers {

using testing_numbers::NumberText;

TEST(RVPi, IsAConstantButNotANumber) {
    const SymScalar pi = PiConstant();
    EXPECT_EQ(pi.Tag(), NodeTag::Pi);
    EXPECT_EQ(pi->NumericValue(), HBReal(3.141592653589793));
    EXPECT_EQ(pi.Value(), HBReal(3.141592653589793));
    EXPECT_FALSE(pi->IsNumber());
    EXPECT_TRUE(pi->IsConstant());
    EXPECT_EQ(pi->SignCode(), RValue::kSignNonNegative);
    // Pi has a value but no numeric interface, so the result of AsNumeric has to be tested before
    // arithmetic is done through it.
    EXPECT_EQ(AsNumeric(pi), nullptr);
    int16_t p = 0, q = 0;
    EXPECT_TRUE(pi->PiMultiple(p, q));
    EXPECT_EQ(p, 1);
    EXPECT_EQ(q, 1);
    // Two calls give two nodes, so pi is recognised by its tag and not by node identity.
    EXPECT_FALSE(PiConstant().SameNode(pi));
}

TEST(RVInfiniteNumber, ValueAndSignFollowTheSign) {
    const SymScalar plus(new RVInfiniteNumber(1));
    const SymScalar minus(new RVInfiniteNumber(-1));
    const SymScalar zeroSign(new RVInfiniteNumber(0));  // any sign <= 0 is minus
    EXPECT_EQ(plus->NumericValue(), HBReal(HBReal::Kind::PlusInfinity));
    // Minus infinity is worth minus infinity (not plus infinity).
    EXPECT_EQ(minus->NumericValue(), HBReal(HBReal::Kind::MinusInfinity));
    EXPECT_EQ(zeroSign->NumericValue(), HBReal(HBReal::Kind::MinusInfinity));
    EXPECT_EQ(minus.Value(), HBReal(HBReal::Kind::MinusInfinity));
    EXPECT_EQ(plus->SignCode(), RValue::kSignNonNegative);
    EXPECT_EQ(minus->SignCode(), RValue::kSignNegative);
    EXPECT_EQ(zeroSign->SignCode(), RValue::kSignNegative);
    EXPECT_TRUE(minus->IsInfinite());
    EXPECT_TRUE(minus->IsNumber());
    EXPECT_FALSE(minus->IsZero());
    EXPECT_EQ(NumberText(-minus), L"+inf");
    EXPECT_EQ(NumberText(-plus), L"-inf");
    // Negation goes by the side the sign falls on: 0 counts as minus and turns into plus, where
    // flipping the number 0 would have left it minus.
    EXPECT_EQ(NumberText(-zeroSign), L"+inf");

    SymScalar magnitude;
    EXPECT_TRUE(minus->ExtractNegation(magnitude));
    EXPECT_EQ(NumberText(magnitude), L"+inf");
    // Even when the answer is false the output is written: it becomes the node itself, replacing
    // the earlier magnitude.
    EXPECT_FALSE(plus->ExtractNegation(magnitude));
    EXPECT_TRUE(magnitude.SameNode(plus));
}

TEST(RVInfiniteNumber, RealPlusMinusInfinityIsMinusInfinity) {
    const SymScalar minus(new RVInfiniteNumber(-1));
    const SymScalar sum = AsNumeric(SymScalar(new RVReal(2.0)))->Add(minus);
    // The sum is an RVReal whose value has the infinite kind, not an RVInfiniteNumber, so code
    // looking for infinities must handle both forms.
    EXPECT_EQ(sum.As<RVReal>()->Value(), HBReal(HBReal::Kind::MinusInfinity));
}

TEST(RVIndeterminate, Queries) {
    const SymScalar x(new RVIndeterminate());
    EXPECT_TRUE(x->NumericValue().IsIndeterminate());
    EXPECT_TRUE(x.Value().IsIndeterminate());
    EXPECT_TRUE(x->IsNumber());
    EXPECT_FALSE(x->IsInfinite());
    EXPECT_EQ(x->SignCode(), RValue::kSignUnknown);
    SymScalar magnitude;
    EXPECT_FALSE(x->ExtractNegation(magnitude));
    EXPECT_TRUE(magnitude.SameNode(x));
}

TEST(RVError, CarriesItsCode) {
    const SymScalar e(new RVError(17));
    EXPECT_EQ(e.As<RVError>()->Code(), 17);
    // An error is worth 0, so its value alone does not tell it from a real zero.
    EXPECT_EQ(e->NumericValue(), HBReal(0.0));
    EXPECT_FALSE(e->IsNumber());
    EXPECT_FALSE(e->IsConstant());
    EXPECT_EQ(AsNumeric(e), nullptr);
    EXPECT_EQ(SymScalar(new RVError())->As<RVError>()->Code(), 0);
}

TEST(CreateNumberNode, MakesTheDefaultNodeOfEachTag) {
    struct Case {
        int32_t tag;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1, L"0"},    {2, L"0/0"},  {3, L"real(0)"}, {4, L"pi"},
        {5, L"+inf"}, {6, L"-inf"}, {7, L"indet"},   {44, L"error(0)"},
    };
    for (const Case& c : cases) {
        RValue* node = CreateNumberNode(c.tag);
        ASSERT_NE(node, nullptr) << c.tag;
        // The handle takes over the raw pointer, which is why null is ruled out first.
        const SymScalar s(node);
        EXPECT_EQ(NumberText(s), c.text);
    }
    // Null means the tag is not one of the number kinds, even if it is valid elsewhere:
    // RValueFactory makes a variable from 8.
    for (int32_t tag : {0, 8, 12, 13, 16, 43, 45, 63, 64, -1}) {
        EXPECT_EQ(CreateNumberNode(tag), nullptr) << tag;
    }
}

}  // namespace test_rv_special_numbers
}  // namespace qb
