// Putting tabled values into the variables of an expression: matched variables get
// the value in their node and in the handle that holds them, the change counter makes
// earlier cached values stale, and unmatched variables, constants and intermediate
// variables are left alone.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/algebra/apply_variables_functional.h"
#include "engine/expr/tests/variable_test_support.h"

namespace qb {
namespace test_apply_variables_functional {

using namespace variable_test;

TEST(ApplyVariablesFunctional, InjectsValuesAndMakesCachesStale) {
    SymScalar x = Var(L"x", 1);
    SymScalar y = Var(L"y", 2);
    SymScalar z = Var(L"z", 5);
    SymScalar e = x * y + z;
    AdvanceChangeCounter();
    EXPECT_EQ(e->RefreshedValue(), HBReal(7));
    const int32_t stamp = e->EvaluationStamp();

    ApplyVariablesFunctional functional(VariableValueTable{{L"x", HBReal(3)}, {L"y", HBReal(4)}});
    functional.Apply(e);
    EXPECT_EQ(functional.AppliedCount(), 2);
    EXPECT_EQ(AsVariable(x).StoredValue(), HBReal(3));
    EXPECT_EQ(AsVariable(y).StoredValue(), HBReal(4));
    EXPECT_EQ(AsVariable(z).StoredValue(), HBReal(5));
    // The handles inside the product carry the new values too.
    const SymScalar& product = *e->OperandAt(0);
    EXPECT_EQ(product->OperandAt(0)->Value(), HBReal(3));
    EXPECT_EQ(product->OperandAt(1)->Value(), HBReal(4));
    // The sum computed before is stale and recomputes with the new values.
    EXPECT_NE(ChangeCounter(), stamp);
    EXPECT_TRUE(e->IsStale());
    EXPECT_EQ(e->RefreshedValue(), HBReal(17));
}

TEST(ApplyVariableValues, ReturnsTheExpressionWithItsValueRefreshed) {
    const SymScalar x = Var(L"x", 1);
    const SymScalar e = x * x + SymScalar(1);
    const SymScalar result = ApplyVariableValues(e, {{L"x", HBReal(6)}});
    EXPECT_TRUE(result.SameNode(e));
    EXPECT_EQ(result.Value(), HBReal(37));
    // A table without the expression's names changes nothing.
    const SymScalar again = ApplyVariableValues(e, {{L"q", HBReal(100)}});
    EXPECT_EQ(again.Value(), HBReal(37));
}

TEST(ApplyVariablesFunctional, LeavesIntermediateVariablesAlone) {
    const SymScalar x = Var(L"x", 1);
    const SymScalar inner = Var(L"w", 1);
    // t's symbol is named "t" and its definition holds w only.
    const SymScalar t = IV(L"t", inner * SymScalar(2));
    SymScalar e = t + x;
    ApplyVariablesFunctional functional(
        VariableValueTable{{L"t", HBReal(100)}, {L"x", HBReal(3)}, {L"w", HBReal(50)}});
    functional.Apply(e);
    EXPECT_EQ(functional.AppliedCount(), 1);
    EXPECT_EQ(AsVariable(x).StoredValue(), HBReal(3));
    EXPECT_EQ(AsVariable(AsIV(t).Symbol()).StoredValue(), HBReal(2));
    // Definitions of intermediate variables are not entered.
    EXPECT_EQ(AsVariable(inner).StoredValue(), HBReal(1));
    EXPECT_EQ(e->RefreshedValue(), HBReal(5));
}

TEST(ApplyVariablesFunctional, EntersTheDefinitionsOfDefinedVariables) {
    const SymScalar x = Var(L"x", 1);
    SymScalar v = Var(L"v", 0);
    v.MutableNode().AssignValue(x * SymScalar(10));
    const SymScalar result = ApplyVariableValues(v + SymScalar(1), {{L"x", HBReal(2)}});
    EXPECT_EQ(AsVariable(x).StoredValue(), HBReal(2));
    EXPECT_EQ(result.Value(), HBReal(21));
}

TEST(ApplyVariablesFunctional, TableFromPairsKeepsTheFirstOfEqualNames) {
    const std::vector<std::pair<std::wstring, HBReal>> pairs = {
        {L"a", HBReal(1)}, {L"b", HBReal(2)}, {L"a", HBReal(3)}};
    const ApplyVariablesFunctional functional(pairs);
    ASSERT_EQ(functional.Values().size(), 2u);
    EXPECT_EQ(functional.Values().at(L"a"), HBReal(1));
    EXPECT_FALSE(functional.DescendIntoDefinitions());
    EXPECT_TRUE(functional.DescendIntoValues());
}

TEST(ApplyVariablesFunctional, SubscriptedNamesMatchByTheirText) {
    const SymScalar a1(HBName(L"a", L"1"), HBReal(0));
    const SymScalar result = ApplyVariableValues(a1, {{L"a[1]", HBReal(8)}});
    EXPECT_EQ(result.Value(), HBReal(8));
    EXPECT_EQ(AsVariable(a1).StoredValue(), HBReal(8));
}

}  // namespace test_apply_variables_functional
}  // namespace qb
