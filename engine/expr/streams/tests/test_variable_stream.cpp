// Variables and intermediate variables in the expression byte image: the exact bytes
// of a variable, round trips that keep names, definitions, values, marks and
// sharing, the intermediate variable that is its own symbol, and damaged images.

#include <gtest/gtest.h>

#include <string>

#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/tests/hb_stream_test_support.h"
#include "engine/expr/tests/variable_test_support.h"
#include "engine/numeric/byte_stream.h"

namespace qb {
namespace test_variable_stream {

using namespace stream_test;
using namespace variable_test;

TEST(VariableStream, ExactBytesOfAVariable) {
    const SymScalar x = Var(L"x", 2.5);
    ImageBuilder expected;
    expected
        .Int(1)  // a scalar
        .Int(0)
        .Double(2.5)
        .Int(1)   // the handle: cached value, object 1
        .Node(8)  // variable, sign unknown
        .Int(0)   // not defined
        .Cached(0)
        .Int(2)
        .Node(1)
        .SmallInteger(0)  // the placeholder definition
        .Int(kNameKindPlain)
        .Text(u"x")  // the name
        .Int(0)
        .Double(2.5);  // the value
    EXPECT_EQ(Hex(ImageOf(x)), Hex(expected.Image(2)));
}

TEST(VariableStream, VariableRoundTrip) {
    const SymScalar y = Var(L"y", 3);
    SymScalar v(HBName(L"v", L"1"), HBReal(7));
    v.MutableNode().SetSignCode(RValue::kSignNonNegative);
    v.MutableNode().AssignValue(y * y);
    MutableVariable(v).SetFixed(true);
    MutableVariable(v).SetRange(HBReal(0), HBReal(1));

    const SymScalar back = ScalarFrom(ImageOf(v));
    ASSERT_NE(back.As<RVVariable>(), nullptr);
    const RVVariable& node = AsVariable(back);
    EXPECT_EQ(node.Name().GetText(), L"v[1]");
    EXPECT_EQ(node.Name().Kind(), kNameKindSubscript);
    EXPECT_TRUE(node.IsDefined());
    EXPECT_EQ(node.StoredValue(), HBReal(7));
    EXPECT_EQ(node.StoredSignCode(), RValue::kSignNonNegative);
    ASSERT_TRUE(node.Definition().IsTag(NodeTag::Product));
    // y occurs twice in the definition and is one node after reading.
    EXPECT_TRUE(node.Definition()->OperandAt(0)->SameNode(*node.Definition()->OperandAt(1)));
    EXPECT_EQ(AsVariable(*node.Definition()->OperandAt(0)).Name().GetText(), L"y");
    // The fixed flag and the range are not part of the image; the structural copy
    // keeps them.
    HBReal lower, upper;
    EXPECT_FALSE(node.IsFixed());
    EXPECT_FALSE(node.GetRange(lower, upper));
    const SymScalar copy = DeepCopyExpression(v);
    EXPECT_TRUE(AsVariable(copy).IsFixed());
    EXPECT_TRUE(AsVariable(copy).GetRange(lower, upper));
}

TEST(VariableStream, IntermediateVariableRoundTrip) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar t = IV(L"t", x * x, 150);
    const SymScalar e = t + t;
    const SymScalar back = ScalarFrom(ImageOf(e));
    ASSERT_TRUE(back.IsTag(NodeTag::Sum));
    const SymScalar& first = *back->OperandAt(0);
    EXPECT_TRUE(first.SameNode(*back->OperandAt(1)));
    ASSERT_TRUE(first.IsTag(NodeTag::IntermediateVariable));
    EXPECT_EQ(AsIV(first).Mark(), 150);
    EXPECT_EQ(AsVariable(AsIV(first).Symbol()).Name().GetText(), L"t");
    EXPECT_TRUE(AsIV(first).Definition().IsTag(NodeTag::Product));
    AdvanceChangeCounter();
    EXPECT_EQ(back->RefreshedValue(), HBReal(8));
}

TEST(VariableStream, VariableThatIsItsOwnSymbol) {
    const int64_t before = RValue::LiveNodeCount();
    {
        const SymScalar x = Var(L"x", 3);
        SymScalar t = IV(L"t", SymScalar(0));
        t.AsMutable<RVIntermediateVariable>()->RestoreFields(t, x * SymScalar(2), 7);
        const RVIntermediateVariable& node = AsIV(t);
        ASSERT_TRUE(node.HasSelfSymbol());
        EXPECT_TRUE(node.Symbol().SameNode(t));
        EXPECT_EQ(t->RefCount(), 1);  // no reference on itself
        EXPECT_EQ(t.MutableNode().SymbolPtr(), nullptr);
        // It shows its definition and is its own variable.
        EXPECT_EQ(t->ToText(15), (x * SymScalar(2))->ToText(15));
        EXPECT_TRUE(node.IsSameVariable(t));
        EXPECT_EQ(IntegerText(t->Derivative(t)), L"1");

        // Its image refers back to the node being read, which the reader refuses.
        EXPECT_THROW(ScalarFrom(ImageOf(t)), StreamFormatError);

        const SymScalar copy = DeepCopyExpression(t);
        EXPECT_TRUE(AsIV(copy).HasSelfSymbol());
        EXPECT_FALSE(copy.SameNode(t));
        AdvanceChangeCounter();
        EXPECT_EQ(copy->RefreshedValue(), HBReal(6));
    }
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

TEST(VariableStream, DamagedImagesAreRefused) {
    // A defined flag of 2.
    ImageBuilder badFlag;
    badFlag.Int(1)
        .Cached(0)
        .Int(1)
        .Node(8)
        .Int(2)
        .Cached(0)
        .Int(2)
        .Node(1)
        .SmallInteger(0)
        .Int(kNameKindPlain)
        .Text(u"x")
        .Int(0)
        .Double(0);
    EXPECT_THROW(ScalarFrom(badFlag.Image(2)), StreamFormatError);

    // No definition object.
    ImageBuilder noDefinition;
    noDefinition.Int(1)
        .Cached(0)
        .Int(1)
        .Node(8)
        .Int(0)
        .Cached(0)
        .Int(0)
        .Int(kNameKindPlain)
        .Text(u"x")
        .Int(0)
        .Double(0);
    EXPECT_THROW(ScalarFrom(noDefinition.Image(1)), StreamFormatError);

    // An intermediate variable whose definition is the variable itself.
    ImageBuilder selfDefinition;
    selfDefinition.Int(1)
        .Cached(0)
        .Int(1)
        .Node(10)
        .Int(0)
        .Cached(0)
        .Int(2)
        .Node(1)
        .SmallInteger(1)  // symbol
        .Cached(0)
        .Int(1);  // definition: object 1 again
    EXPECT_THROW(ScalarFrom(selfDefinition.Image(2)), StreamFormatError);
}

}  // namespace test_variable_stream
}  // namespace qb
