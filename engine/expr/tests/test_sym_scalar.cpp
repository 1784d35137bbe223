// The SymScalar handle: construction, value cache, and the arithmetic with its
// shortcuts for 0 and 1. Operator and function nodes come from test kinds made
// known to the factory; the engine's number nodes are its own.

#include <gtest/gtest.h>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/tests/test_nodes.h"

namespace qb {
namespace test_sym_scalar {

using namespace testing_nodes;

// The leaves are members and so exist before SetUp takes the count, while the locals of a test are
// gone before TearDown compares it. Only nodes that a test leaves behind change the balance.
class SymScalarTest : public ::testing::Test {
protected:
    void SetUp() override { liveAtStart_ = RValue::LiveNodeCount(); }
    void TearDown() override { EXPECT_EQ(RValue::LiveNodeCount(), liveAtStart_) << "node leak"; }

    // Declared before the leaves, so it is constructed before them and destroyed after them.
    TestKindsInFactory kinds_;
    // The value and the zero or one property are given separately. The values 0, 1, 2, 3 and 5 are
    // those used in the expected numbers below.
    SymScalar zero_ = Leaf(L"0", 0, {.zero = true});
    SymScalar one_ = Leaf(L"1", 1, {.one = true});
    SymScalar x_ = Leaf(L"x", 2);
    SymScalar y_ = Leaf(L"y", 3);
    SymScalar z_ = Leaf(L"z", 5);

private:
    int64_t liveAtStart_ = 0;
};

// x_ is 2 and the function node computes 4 from it. The second handle is given 42, which the node
// would not compute, so reading 42 shows that the given value was taken as it stands.
TEST_F(SymScalarTest, HandleFromANodeCachesItsValueAndFromAValueDoesNotAsk) {
    SymScalar f = Function(x_);
    EXPECT_EQ(f.Value(), HBReal(4));
    SymScalar g(new TestFunction(NodeTag::Sin, x_), HBReal(42));
    EXPECT_EQ(g.Value(), HBReal(42));
    EXPECT_EQ(g->RefCount(), 1);
}

TEST_F(SymScalarTest, ValueSettersAndComparison) {
    SymScalar x = x_;
    // This writes to the handle only. x and x_ share one node, and that node keeps 2.
    x.SetCachedValue(HBReal(9));
    EXPECT_EQ(x.Value(), HBReal(9));
    EXPECT_EQ(x_->NumericValue(), HBReal(2));  // the node did not hear of it
    // This one goes through to the shared node, which now says 7, but the value cached in the
    // handle x_ is still 2. That is why the two handles differ in the last check of this pair.
    x.SetValue(HBReal(7));
    EXPECT_EQ(x_->NumericValue(), HBReal(7));  // a variable stores it
    EXPECT_TRUE(x.ValueDiffers(x_));
    // Values compared by their value fields: plus infinity is 1.0 there.
    SymScalar a = Leaf(L"a", 1);
    SymScalar b = Leaf(L"b");
    b.SetCachedValue(HBReal(HBReal::Kind::PlusInfinity));
    EXPECT_FALSE(a.ValueDiffers(b));
}

// Identity is tested, not equality: the shortcut hands back the existing node and builds no sum.
// For a difference this holds only with the zero on the right, since 0 - y has to be negated.
TEST_F(SymScalarTest, AddingZeroReturnsTheOtherOperandsNode) {
    EXPECT_TRUE((zero_ + x_).SameNode(x_));
    EXPECT_TRUE((x_ + zero_).SameNode(x_));
    EXPECT_TRUE((x_ - zero_).SameNode(x_));
}

TEST_F(SymScalarTest, MultiplyingByOneReturnsTheOtherOperandsNode) {
    EXPECT_TRUE((one_ * y_).SameNode(y_));
    EXPECT_TRUE((y_ * one_).SameNode(y_));
    EXPECT_TRUE((x_ / one_).SameNode(x_));
    // An exponent of one takes the same shortcut, so no power node is built.
    EXPECT_TRUE(Pow(y_, one_).SameNode(y_));
}

TEST_F(SymScalarTest, SumIsFlattenedWithNestedOperandsAtTheEnd) {
    SymScalar xy = x_ + y_;
    EXPECT_EQ(xy.ToText(), L"(x+y)");
    EXPECT_EQ(xy.Value(), HBReal(5));
    // The plain operand z is placed first and the operands of the nested sum follow it, which
    // gives (z+x+y). The order is part of what callers see, since nothing is sorted here.
    SymScalar xyz = xy + z_;
    EXPECT_EQ(xyz.ToText(), L"(z+x+y)");
    EXPECT_EQ(xyz->OperandCount(), 3);
    EXPECT_EQ(xyz.Value(), HBReal(10));
    EXPECT_EQ(xy.ToText(), L"(x+y)");  // the operand is untouched
}

TEST_F(SymScalarTest, ProductIsFlattenedAndCachesTheProductOfValues) {
    // Both operands are products, so their factors are joined in order. The two x stay separate
    // factors and are not gathered into a power; the value is 2*3*5*2 = 60.
    SymScalar p = (x_ * y_) * (z_ * x_);
    EXPECT_EQ(p.ToText(), L"(x*y*z*x)");
    EXPECT_EQ(p.Value(), HBReal(60));
}

// s starts on the same node as x_, so += must give s a new node and leave the shared one alone.
// The values run 2, 5, 10 and then 10*2 = 20.
TEST_F(SymScalarTest, CompoundAssignmentReplacesTheLeftHandle) {
    SymScalar s = x_;
    s += y_;
    s += z_;
    EXPECT_EQ(s.ToText(), L"(z+x+y)");
    s *= x_;
    // A sum inside a product stays one factor; only operands of the same kind are merged.
    EXPECT_EQ(s.ToText(), L"((z+x+y)*x)");
    EXPECT_EQ(s.Value(), HBReal(20));
}

TEST_F(SymScalarTest, PowerAndFunctionBuildersCacheTheHBRealFunction) {
    SymScalar p = Pow(x_, y_);
    EXPECT_EQ(p->TypeTag(), NodeTag::Power);
    // The expected value comes from the same HBReal function the builder uses, so the check is on
    // which function is called and not on its rounding.
    EXPECT_EQ(p.Value(), HBReal::Pow(HBReal(2), HBReal(3)));
    SymScalar l = Log(y_);
    EXPECT_EQ(l->TypeTag(), NodeTag::Log);
    EXPECT_EQ(l.Value(), HBReal::Log(HBReal(3)));
    EXPECT_TRUE(l->OperandAt(0)->SameNode(y_));
}

// Zero and an indeterminate value both give 1, so the cached signum is never 0 in these cases. A
// caller that needs to recognise zero has to test the argument itself.
TEST_F(SymScalarTest, SignumCachesMinusOneOnlyBelowZero) {
    struct Case {
        HBReal value;
        double expected;
    };
    for (const Case& c : {Case{HBReal(0), 1}, Case{HBReal(-0.5), -1}, Case{HBReal(3), 1},
                          Case{HBReal(HBReal::Kind::MinusInfinity), -1},
                          Case{HBReal(HBReal::Kind::Indeterminate), 1}}) {
        SymScalar v = Leaf(L"v");
        // The value is set on the handle and not in the leaf, so Signum has to take its argument's
        // cached value to pass.
        v.SetCachedValue(c.value);
        SymScalar s = Signum(v);
        EXPECT_EQ(s->TypeTag(), NodeTag::Signum);
        EXPECT_EQ(s.Value(), HBReal(c.expected));
    }
}

TEST_F(SymScalarTest, CopyStructureKeepsTheCachedValue) {
    SymScalar s = x_ + y_;
    // 11 is not the 5 that the operands add up to, so a copy that computed its value again would
    // be noticed.
    s.SetCachedValue(HBReal(11));
    const RValue* before = s.NodePtr();
    s.CopyStructure();
    EXPECT_NE(s.NodePtr(), before);
    EXPECT_EQ(s.Value(), HBReal(11));
    EXPECT_EQ(s.ToText(), L"(x+y)");
}

// --- Shortcuts that make number nodes -------------------------------------------------

using SymScalarNumbersTest = SymScalarTest;

TEST_F(SymScalarNumbersTest, ZeroFactorGivesANewIntegerZero) {
    SymScalar a = x_ * zero_;
    // The shortcut for one would return the node of zero_ itself. The check that the result is
    // another node is what proves that zero is tested first.
    SymScalar b = zero_ * one_;  // the zero test comes first
    for (const SymScalar& r : {a, b}) {
        EXPECT_EQ(r->TypeTag(), NodeTag::Integer);
        EXPECT_TRUE(r.IsZero());
        EXPECT_FALSE(r.SameNode(zero_));
    }
}

// The exponent decides before the base is looked at, so 0^0 is the integer 1 and not
// indeterminate.
TEST_F(SymScalarNumbersTest, PowerZeroIsOneEvenForBaseZero) {
    SymScalar r = Pow(zero_, zero_);
    EXPECT_EQ(r->TypeTag(), NodeTag::Integer);
    EXPECT_TRUE(r.IsOne());
}

TEST_F(SymScalarNumbersTest, DivisionByZeroBuildsThePowerAndCachesInfinity) {
    // Division does not throw. It builds x times 0 to the power -1, and the infinity appears only
    // in the cached value.
    SymScalar q = x_ / zero_;
    EXPECT_EQ(q->TypeTag(), NodeTag::Product);
    EXPECT_EQ(q->OperandAt(1)->Tag(), NodeTag::Power);
    EXPECT_EQ(q.Value(), HBReal(HBReal::Kind::PlusInfinity));
    // The shortcut for a zero factor would have made this 0. The division keeps the value
    // indeterminate instead.
    SymScalar zeroByZero = zero_ / Leaf(L"0", 0, {.zero = true});
    EXPECT_TRUE(zeroByZero.Value().IsIndeterminate());
}

TEST_F(SymScalarNumbersTest, ConstructorsMakeNumberNodes) {
    // A default handle is the number 0 with a node behind it, unlike a handle made from a null
    // pointer, which is empty.
    SymScalar zero;
    EXPECT_EQ(zero->TypeTag(), NodeTag::Integer);
    EXPECT_TRUE(zero.IsZero());
    EXPECT_EQ(zero.Value(), HBReal(0));
    SymScalar five(5);
    EXPECT_EQ(five.Value(), HBReal(5));
    SymScalar real(HBReal(2.5));
    EXPECT_EQ(real->TypeTag(), NodeTag::Real);
    EXPECT_EQ(real.Value(), HBReal(2.5));
}

TEST_F(SymScalarNumbersTest, QuotientIsAProductWithTheReciprocalPower) {
    SymScalar q = x_ / y_;
    EXPECT_EQ(q->TypeTag(), NodeTag::Product);
    EXPECT_TRUE(q->OperandAt(0)->SameNode(x_));
    const SymScalar& power = *q->OperandAt(1);
    EXPECT_EQ(power->TypeTag(), NodeTag::Power);
    EXPECT_TRUE(power->OperandAt(0)->SameNode(y_));
    EXPECT_TRUE((*power->OperandAt(1))->IsMinusOne());
    // The expectation multiplies by the reciprocal as the builder does. Dividing 2 by 3 directly
    // could round differently and fail an exact comparison.
    EXPECT_EQ(q.Value(), HBReal(2) * HBReal::Reciprocal(HBReal(3)));
    EXPECT_EQ(Reciprocal(y_).Value(), HBReal::Reciprocal(HBReal(3)));
}

TEST_F(SymScalarNumbersTest, SquareRootIsAPowerWithTheExactHalf) {
    SymScalar r = Sqrt(y_);
    EXPECT_EQ(r->TypeTag(), NodeTag::Power);
    // The exponent must be recognised as exactly one half, because the root is represented as a
    // power and has no node kind of its own.
    EXPECT_TRUE((*r->OperandAt(1))->IsHalf());
    EXPECT_EQ(r->OperandAt(1)->Value(), HBReal(0.5));
    EXPECT_EQ(r.Value(), HBReal::Sqrt(HBReal(3)));
    EXPECT_FALSE(r.IsRootOfNegative());
    // The leaf has the value -4, so the root is reported as one of a negative number; with the
    // value 3 above it is not.
    EXPECT_TRUE(Sqrt(Leaf(L"n", -4)).IsRootOfNegative());
}

// A number node answers with a new number, so -5 is one integer node. A variable cannot do that
// and becomes a product with -1 in front.
TEST_F(SymScalarNumbersTest, NegationAsksTheNode) {
    SymScalar minusFive = -SymScalar(5);
    EXPECT_EQ(minusFive->TypeTag(), NodeTag::Integer);
    EXPECT_EQ(minusFive.Value(), HBReal(-5));
    SymScalar minusX = -x_;
    EXPECT_EQ(minusX->TypeTag(), NodeTag::Product);  // integer -1 times x, not flattened
    EXPECT_TRUE((*minusX->OperandAt(0))->IsMinusOne());
    EXPECT_TRUE(minusX->OperandAt(1)->SameNode(x_));
    EXPECT_EQ(minusX.Value(), HBReal(-2));
}

TEST_F(SymScalarNumbersTest, DifferenceIsNotFlattened) {
    // The value is 2 - (3 - 5) = 4. The negated inner difference remains one operand, so there are
    // two operands where a plain sum would have had three.
    SymScalar d = x_ - (y_ - z_);
    EXPECT_EQ(d->TypeTag(), NodeTag::Sum);
    EXPECT_EQ(d->OperandCount(), 2);
    EXPECT_TRUE(d->OperandAt(0)->SameNode(x_));
    EXPECT_EQ(d.Value(), HBReal(2 - (3 - 5)));
    SymScalar negated = zero_ - y_;
    EXPECT_EQ(negated.Value(), HBReal(-3));
}

// This is a plain test without the fixture, so its kinds are not in force and the results have to
// match the order seen above: z first, then x and y.
TEST(SymScalarEngineKinds, SumsAndProductsOfTheEngineFlattenLikeTheBuilders) {
    // No test kinds in the factory: the engine's own sum and product nodes.
    SymScalar x = Leaf(L"x", 2), y = Leaf(L"y", 3), z = Leaf(L"z", 5);
    SymScalar sum = (x + y) + z;
    EXPECT_EQ(sum->TypeTag(), NodeTag::Sum);
    ASSERT_EQ(sum->OperandCount(), 3);
    EXPECT_TRUE(sum->OperandAt(0)->SameNode(z));
    EXPECT_TRUE(sum->OperandAt(1)->SameNode(x));
    EXPECT_TRUE(sum->OperandAt(2)->SameNode(y));
    EXPECT_EQ(sum.Value(), HBReal(10));
    // Here the nested product is on the right, and it is merged as well: three factors with the
    // value 2*3*5 = 30.
    SymScalar product = x * (y * z);
    EXPECT_EQ(product->TypeTag(), NodeTag::Product);
    EXPECT_EQ(product->OperandCount(), 3);
    EXPECT_EQ(product.Value(), HBReal(30));
}

TEST(SymScalarEngineKinds, AssigningAHandleFromInsideTheNodeItReleases) {
    // h holds the only reference on its node, so assigning a handle that lives inside
    // that node frees the source during the assignment: its node and cached value
    // must be taken first (AddressSanitizer reports the read otherwise).
    const SymScalar x(L"x", HBReal(0.5));
    SymScalar h = Sin(Cos(Exp(x), false), false);
    // The value is copied out beforehand, because the operand it is read from no longer exists
    // after the assignment.
    const HBReal cosine = h->OperandAt(0)->Value();
    h = *h->OperandAt(0);
    EXPECT_EQ(h->TypeTag(), NodeTag::Cos);
    EXPECT_EQ(h.Value(), cosine);

    // An operand of the operand: the freed node takes the source's holder with it.
    h = Sin(Cos(Exp(x), false), false);
    const HBReal expected = (*h->OperandAt(0))->OperandAt(0)->Value();
    // Releasing the sine node also frees the cosine node, and with it the handle being assigned.
    // Two levels are gone before the assignment returns.
    h = *(*h->OperandAt(0))->OperandAt(0);
    EXPECT_EQ(h->TypeTag(), NodeTag::Exp);
    EXPECT_EQ(h.Value(), expected);

    // The same through a move out of the node's own operand list.
    SymScalar sum = SymScalar(L"a", HBReal(1)) + SymScalar(L"b", HBReal(2));
    SymScalar& first = AsNary(sum.MutableNode())->MutableOperands().front();
    // The value 9 is set on this handle alone and differs from what its node holds, so finding 9
    // in the end shows that the cached value moves along with the node.
    first.SetCachedValue(HBReal(9));
    // first refers into the node that this assignment frees, so it must not be used afterwards.
    sum = std::move(first);
    EXPECT_EQ(sum->TypeTag(), NodeTag::Variable);
    EXPECT_EQ(sum.Value(), HBReal(9));
}

}  // namespace test_sym_scalar
}  // namespace qb
