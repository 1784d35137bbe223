// Deep copies: fresh variables and intermediate variables that keep every field,
// sharing inside the copied expression kept, numbers shared, cached values kept, and
// a clear error for an expression that contains itself.

#include <gtest/gtest.h>

#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/tests/variable_test_support.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {
namespace test_expression_deep_copier {

using namespace variable_test;

HBReal FreshValue(const SymScalar& x) {
    AdvanceChangeCounter();
    return x->RefreshedValue();
}

TEST(ExpressionDeepCopier, VariableKeepsEveryField) {
    SymScalar x(HBName(L"r", L"1"), HBReal(2.5));
    RVVariable& node = MutableVariable(x);
    node.SetFixed(true);
    node.SetRange(HBReal(0), HBReal(10));
    node.SetSignCode(RValue::kSignNonNegative);
    node.SetDependencyState(RValue::kIndependentOfVariable);
    node.SetHasValue(false);  // an evaluation at a point was under way

    const SymScalar copy = x->DeepCopy();
    ASSERT_NE(copy.As<RVVariable>(), nullptr);
    EXPECT_FALSE(copy.SameNode(x));
    const RVVariable& c = AsVariable(copy);
    EXPECT_EQ(c.Name().GetText(), L"r[1]");
    EXPECT_EQ(c.Name().Kind(), kNameKindSubscript);
    EXPECT_FALSE(c.IsDefined());
    EXPECT_EQ(c.StoredValue(), HBReal(2.5));
    EXPECT_TRUE(c.IsFixed());
    HBReal lower, upper;
    ASSERT_TRUE(c.GetRange(lower, upper));
    EXPECT_EQ(lower, HBReal(0));
    EXPECT_EQ(upper, HBReal(10));
    EXPECT_EQ(c.StoredSignCode(), RValue::kSignNonNegative);
    EXPECT_EQ(c.DependencyState(), RValue::kIndependentOfVariable);
    EXPECT_TRUE(c.HasValue());  // a copy refreshes from its stored value

    // The copy is re-valued without touching the original.
    SymScalar writable = copy;
    writable.SetValue(HBReal(9));
    EXPECT_EQ(AsVariable(x).StoredValue(), HBReal(2.5));
}

TEST(ExpressionDeepCopier, DefinedVariableGetsACopiedDefinition) {
    const SymScalar y = Var(L"y", 4);
    SymScalar v = Var(L"v", 1);
    v.MutableNode().AssignValue(y * SymScalar(2));
    const SymScalar copy = DeepCopyExpression(v);
    const RVVariable& c = AsVariable(copy);
    ASSERT_TRUE(c.IsDefined());
    ASSERT_TRUE(c.Definition().IsTag(NodeTag::Product));
    EXPECT_FALSE(c.Definition().SameNode(AsVariable(v).Definition()));
    const SymScalar& copiedY = *c.Definition()->OperandAt(0);
    ASSERT_NE(copiedY.As<RVVariable>(), nullptr);
    EXPECT_FALSE(copiedY.SameNode(y));
    EXPECT_EQ(FreshValue(copy), HBReal(8));
}

TEST(ExpressionDeepCopier, IntermediateVariableKeepsMarkAndSign) {
    const SymScalar x = Var(L"x", 3);
    SymScalar t = IV(L"t", x * x, 150);
    t.MutableNode().SetSignCode(RValue::kSignNonNegative);
    const SymScalar copy = t->DeepCopy();
    ASSERT_TRUE(copy.IsTag(NodeTag::IntermediateVariable));
    EXPECT_FALSE(copy.SameNode(t));
    const RVIntermediateVariable& c = AsIV(copy);
    EXPECT_EQ(c.Mark(), 150);
    EXPECT_EQ(c.StoredSignCode(), RValue::kSignNonNegative);
    EXPECT_FALSE(c.Symbol().SameNode(AsIV(t).Symbol()));
    EXPECT_EQ(AsVariable(c.Symbol()).Name().GetText(), L"t");
    EXPECT_FALSE(c.Definition().SameNode(AsIV(t).Definition()));
    // x occurs twice in the definition: one fresh node in the copy.
    const SymScalar& first = *c.Definition()->OperandAt(0);
    const SymScalar& second = *c.Definition()->OperandAt(1);
    EXPECT_TRUE(first.SameNode(second));
    EXPECT_FALSE(first.SameNode(x));
    EXPECT_EQ(FreshValue(copy), HBReal(9));
}

TEST(ExpressionDeepCopier, SharingIsKeptAndNumbersAreShared) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar y = Var(L"y", 3);
    const SymScalar two(2);
    const SymScalar t = IV(L"t", x + two);
    const SymScalar e(new SumRValue({x * y, t * x, t}));

    ExpressionDeepCopier copier;
    const SymScalar copy = copier.Copy(e);
    EXPECT_EQ(FreshValue(copy), FreshValue(e));
    // Collect the distinct variable and intermediate nodes of the copy.
    std::vector<const RValue*> variables, intermediates, numbers;
    std::vector<SymScalar> stack = {copy};
    while (!stack.empty()) {
        const SymScalar h = stack.back();
        stack.pop_back();
        const RValue* node = h.NodePtr();
        auto note = [](std::vector<const RValue*>& list, const RValue* n) {
            for (const RValue* seen : list) {
                if (seen == n) return;
            }
            list.push_back(n);
        };
        if (h.IsTag(NodeTag::Variable)) {
            note(variables, node);
        } else if (const auto* iv = h.As<RVIntermediateVariable>()) {
            note(intermediates, node);
            stack.push_back(iv->Symbol());
            stack.push_back(iv->Definition());
        } else if (h.IsTag(NodeTag::Integer)) {
            note(numbers, node);
        }
        for (int32_t i = 0; i < node->OperandCount(); ++i) {
            if (const SymScalar* op = node->OperandAt(i)) stack.push_back(*op);
        }
    }
    // x, y and t's symbol; one intermediate variable; the number 2 shared.
    EXPECT_EQ(variables.size(), 3u);
    EXPECT_EQ(intermediates.size(), 1u);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0], two.NodePtr());
    for (const RValue* v : variables) {
        EXPECT_NE(v, x.NodePtr());
        EXPECT_NE(v, y.NodePtr());
    }
    // A second copy through the same copier hands out the same fresh nodes.
    const SymScalar& copiedProduct = *copy->OperandAt(0);  // x * y
    EXPECT_TRUE(copier.Copy(x).SameNode(*copiedProduct->OperandAt(0)));
}

TEST(ExpressionDeepCopier, NodeDeepCopiesKeepAVariableUsedTwiceAsOneNode) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar y = Var(L"y", 3);
    MutableVariable(x).SetFixed(true);

    // Many operands: x in the sum and in the product is one fresh node that keeps its
    // fields.
    const SymScalar sum(new SumRValue(NaryRValue::OperandList{x, x * y}));
    const SymScalar sumCopy = sum->DeepCopy();
    const SymScalar& copiedX = *sumCopy->OperandAt(0);
    EXPECT_FALSE(copiedX.SameNode(x));
    EXPECT_TRUE((*sumCopy->OperandAt(1))->OperandAt(0)->SameNode(copiedX));
    EXPECT_TRUE(AsVariable(copiedX).IsFixed());

    // Fixed arity: both operands of x^x, and the degrees flag of a sine.
    const SymScalar power(new PowerRValue(x, x));
    const SymScalar powerCopy = power->DeepCopy();
    EXPECT_FALSE(powerCopy->OperandAt(0)->SameNode(x));
    EXPECT_TRUE(powerCopy->OperandAt(0)->SameNode(*powerCopy->OperandAt(1)));
    const SymScalar sine = Sin(x * x, true)->DeepCopy();
    ASSERT_TRUE(sine.IsTag(NodeTag::Sin));
    EXPECT_TRUE(sine.As<SinRValue>()->Degrees());

    // An expression with assumptions: the expression and its condition share x.
    SymScalarList assumptions;
    assumptions.Append(SymScalar(new RVAssumption(x, 0)));
    const SymScalar assumed(new RVExpressionWithAssumptions(x + y, assumptions));
    const SymScalar assumedCopy = assumed->DeepCopy();
    const auto* node = assumedCopy.As<RVExpressionWithAssumptions>();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Assumptions().Count(), 1);
    const SymScalar& conditionX = *(*node->Assumptions().First())->OperandAt(0);
    EXPECT_FALSE(conditionX.SameNode(x));
    EXPECT_TRUE(node->Expression()->OperandAt(0)->SameNode(conditionX) ||
                node->Expression()->OperandAt(1)->SameNode(conditionX));
}

TEST(ExpressionDeepCopier, SolveGoesOnFromItsCurrentSolution) {
    const SymScalar x = Var(L"x", 0);
    // A given cached value: the node's own value would run the root search.
    const SymScalar solve(new SolveRValue(x * x - SymScalar(2), x, HBReal(1.0)), HBReal(0.0));
    solve.MutableNode().SetValue(HBReal(-1.4));
    const SymScalar copy = DeepCopyExpression(solve);
    ASSERT_NE(copy.As<SolveRValue>(), nullptr);
    EXPECT_FALSE(copy.SameNode(solve));
    EXPECT_EQ(copy.As<SolveRValue>()->CurrentSolution(), HBReal(-1.4));
    EXPECT_EQ(solve->DeepCopy().As<SolveRValue>()->CurrentSolution(), HBReal(-1.4));
}

TEST(ExpressionDeepCopier, KeepsCachedValuesOfHandles) {
    const SymScalar x = Var(L"x", 2);
    SymScalar e = x * SymScalar(5);
    e.SetCachedValue(HBReal(-1));  // whatever the holder last cached
    const SymScalar copy = DeepCopyExpression(e);
    EXPECT_EQ(copy.Value(), HBReal(-1));
    EXPECT_EQ(copy->OperandAt(0)->Value(), HBReal(2));
}

TEST(ExpressionDeepCopier, ChainOfSharedIntermediatesIsCopiedOncePerNode) {
    const SymScalar x = Var(L"x", 1);
    SymScalar t = IV(L"t0", x);
    for (int i = 1; i <= 40; ++i) {
        t = IV(L"t" + std::to_wstring(i), t + t);  // each level used twice by the next
    }
    const int64_t before = RValue::LiveNodeCount();
    const SymScalar copy = DeepCopyExpression(t);
    // One intermediate variable, one symbol and one sum per level, plus x and t0.
    EXPECT_LE(RValue::LiveNodeCount() - before, 3 * 41 + 2);
    EXPECT_EQ(FreshValue(copy), HBReal(1099511627776.0));  // 2^40
}

TEST(ExpressionDeepCopier, ExpressionThatContainsItselfIsRefused) {
    const SymScalar x = Var(L"x", 1);
    SymScalar t = IV(L"t", x);
    t.AsMutable<RVIntermediateVariable>()->SetDefinition(t * SymScalar(2));
    EXPECT_THROW(DeepCopyExpression(t), AlgebraException);
    t.AsMutable<RVIntermediateVariable>()->SetDefinition(x);  // break the cycle
    EXPECT_NO_THROW(DeepCopyExpression(t));
}

TEST(ExpressionDeepCopier, EmptyHandleAndLeaves) {
    EXPECT_TRUE(DeepCopyExpression(SymScalar(nullptr)).IsEmpty());
    const SymScalar five(5);
    EXPECT_TRUE(DeepCopyExpression(five).SameNode(five));
}

}  // namespace test_expression_deep_copier
}  // namespace qb
