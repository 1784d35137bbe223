// Analysis functionals: containment in pre-order with early exit, counts, the printed
// size estimate, variable and atom lists, dependency clearing and the consolidation of
// variables into shared nodes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/algebra/analysis_functionals.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_analysis_functionals {

using namespace services_test;

// Runs functionals over small hand-built expressions and checks what they found, counted or listed
// against numbers worked out node by node. The helper below passes Apply a copy of the handle; the
// copy shares its node with the caller's handle, so a change made inside the node is seen through
// both. It returns the functional itself, so the result can be read in the same expression; a
// temporary one lives only to the end of that expression. Tests that replace variables work on
// their own handle instead.
template <class Functional>
Functional& Applied(const SymScalar& x, Functional&& functional) {
    SymScalar copy = x;
    functional.Apply(copy);
    return functional;
}

// Items keep the list's own order, so the expected strings below check order as well as content.
// An empty list gives {}.
std::wstring ListText(const SymScalarList& list) {
    std::wstring text;
    SymScalarListIterator it(list);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) {
        if (!text.empty()) text += L",";
        text += Show(*x);
    }
    return L"{" + text + L"}";
}

class AnalysisFunctionalsTest : public ::testing::Test {
  protected:
    SymScalar x_ = Var(L"x", 2);
    SymScalar y_ = Var(L"y", 3);
    SymScalar z_ = Var(L"z", 5);
};

// Records the nodes its search looked at.
class RecordingContainsType final : public OrSymScalarFunctional {
  public:
    explicit RecordingContainsType(NodeTag tag) : tag_(tag) {}
    bool Matches(SymScalar& s) override {
        looked.push_back(Show(s));
        return s.IsTag(tag_);
    }
    std::vector<std::wstring> looked;

  private:
    NodeTag tag_;
};

TEST_F(AnalysisFunctionalsTest, SearchesStopAtTheFirstMatchInPreOrder) {
    const SymScalar e = Sin(x_, false) + y_;
    RecordingContainsType root(NodeTag::Sum);
    Applied(e, root);
    EXPECT_TRUE(root.Found());
    EXPECT_EQ(root.looked, (std::vector<std::wstring>{L"(sin(x)+y)"}));

    RecordingContainsType inner(NodeTag::Sin);
    Applied(e, inner);
    EXPECT_EQ(inner.looked, (std::vector<std::wstring>{L"(sin(x)+y)", L"sin(x)"}));

    EXPECT_TRUE(Applied(e, ContainsTypeFunctional(NodeTag::Sum)).Found());
    EXPECT_FALSE(Applied(e, ContainsTypeFunctional(NodeTag::Cos)).Found());
}

// Counts the nodes its search looked at.
class CountingContainsType final : public OrSymScalarFunctional {
  public:
    explicit CountingContainsType(NodeTag tag) : tag_(tag) {}
    bool Matches(SymScalar& s) override {
        ++looked;
        return s.IsTag(tag_);
    }
    int looked = 0;

  private:
    NodeTag tag_;
};

// A node that several operands share is searched once: twenty powers, each of the one
// below to itself, are a tree of two million nodes held in twenty-three.
TEST_F(AnalysisFunctionalsTest, SearchesEnterASharedNodeOnce) {
    const SymScalar base = Sin(x_, false) + y_;
    CountingContainsType inBase(NodeTag::Cos);
    EXPECT_FALSE(Applied(base, inBase).Found());
    SymScalar tower = base;
    // Both operands are the same handle, so each round adds one node while the tree it stands for
    // doubles.
    for (int i = 0; i < 20; ++i) tower = Pow(tower, tower);
    CountingContainsType missing(NodeTag::Cos);
    EXPECT_FALSE(Applied(tower, missing).Found());
    // If shared nodes were searched again, each level would look at twice the nodes below it plus
    // one: with B for the base, 2^20 * B + 2^20 - 1 instead of B + 20.
    EXPECT_EQ(missing.looked, inBase.looked + 20);  // the base's nodes and the powers
    CountingContainsType deepest(NodeTag::Variable);
    EXPECT_TRUE(Applied(tower, deepest).Found());
    EXPECT_TRUE(Applied(tower, ContainsTypeFunctional(NodeTag::Sin)).Found());
    EXPECT_TRUE(Applied(tower, ContainsFunctional(y_)).Found());
    EXPECT_FALSE(Applied(tower, ContainsFunctional(z_)).Found());
}

TEST_F(AnalysisFunctionalsTest, PolynomialSearchesStayInTheSkeleton) {
    const SymScalar s = Sin(x_, false) + Int(1);
    // The sine is a term of the sum and matches as a whole, but its argument is not entered, so
    // the search for x in the same sum fails.
    EXPECT_TRUE(Applied(s, PolyContainsTypeFunctional(NodeTag::Sin)).Found());
    EXPECT_FALSE(Applied(Sqrt(s), PolyContainsTypeFunctional(NodeTag::Sin)).Found());
    EXPECT_FALSE(Applied(s, PolyContainsFunctional(x_)).Found());
    // A power with the exponent 3 is entered and y is found in its base; with 1/3, as with the
    // square root above, the base stays closed.
    EXPECT_TRUE(Applied(Pow(x_ + y_, Int(3)), PolyContainsFunctional(y_)).Found());
    EXPECT_FALSE(Applied(Pow(x_ + y_, Q(1, 3)), PolyContainsFunctional(y_)).Found());
}

TEST_F(AnalysisFunctionalsTest, RecursiveContainmentEntersEachDefinition) {
    const SymScalar inner = IV(L"b", z_ + Int(1));
    const SymScalar outer = IV(L"a", inner * y_);
    const SymScalar e = outer + outer * x_;
    // z lies two definitions deep: e holds a, a is b*y and b is z+1. The plain search stops at a;
    // the recursive one passes through both definitions and can also match b itself on the way.
    EXPECT_FALSE(Applied(e, ContainsFunctional(z_)).Found());
    EXPECT_TRUE(Applied(e, RecursiveContainsFunctional(z_)).Found());
    EXPECT_TRUE(Applied(e, RecursiveContainsFunctional(inner)).Found());
    EXPECT_FALSE(Applied(e, RecursiveContainsFunctional(Var(L"w"))).Found());
}

TEST_F(AnalysisFunctionalsTest, NodeCountsAndComplexity) {
    struct Case {
        SymScalar expression;
        int32_t nodes;
        // Differs from the node count where a product holds the factor -1: x*y*(-1) has 1+2+2+1 =
        // 6 nodes, but the -1 is free here, giving 5. The factor -2 is charged as usual.
        int32_t complexity;
    };
    const SymScalar a = IV(L"a", Pow(x_ + y_, Int(5)));
    // A variable counts 2, itself and a node it holds, so x+1 is 1+2+1 = 4. An either-or adds
    // nothing of its own and counts as its lighter branch: of x*y*z and y that is y, 2. In the
    // last row the branches have 3 and 4 nodes, but a complexity of 3 each.
    const std::vector<Case> cases = {
        {Int(4), 1, 1},
        {x_, 2, 2},
        {x_ + Int(1), 4, 4},
        {Sin(x_ * y_, false), 6, 6},
        {Nary(NodeTag::Product, {x_, y_, Int(-1)}), 6, 5},
        {Nary(NodeTag::Product, {x_, Int(-2)}), 4, 4},
        // Definitions are not counted: an intermediate variable is one node.
        {a * a, 3, 3},
        {SymScalar(new EitherOrRValue(x_ * y_ * z_, y_)), 2, 2},
        {SymScalar(new EitherOrRValue(Int(1), Nary(NodeTag::Product, {x_, Int(-1)}))), 1, 1},
        {SymScalar(new EitherOrRValue(Int(1) + Int(2), Nary(NodeTag::Product, {x_, Int(-1)}))), 3,
         3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Applied(c.expression, NodeCountFunctional()).Count(), c.nodes)
            << Show(c.expression);
        EXPECT_EQ(Applied(c.expression, ComputeComplexityFunctional()).Count(), c.complexity)
            << Show(c.expression);
    }
    // A nested either-or adds its lighter branch to what the rest of the tree counts.
    const SymScalar nested = x_ + SymScalar(new EitherOrRValue(x_ * y_, Int(3)));
    EXPECT_EQ(Applied(nested, NodeCountFunctional()).Count(), 4);
}

TEST_F(AnalysisFunctionalsTest, TrigAndExponentialCounts) {
    const SymScalar e = Sin(x_, false) + Cos(x_, false) + Tan(x_, false);
    // The plain counts do not look into the operands of a sum, so e gives 0 though it holds
    // trigonometric terms; the recursive count does go in, and 2 is expected for this sum.
    EXPECT_EQ(Applied(e, CountTrigsFunctional()).Count(), 0);
    EXPECT_EQ(Applied(Sin(x_, false), CountTrigsFunctional()).Count(), 1);
    EXPECT_EQ(Applied(e, RecursiveCountTrigsFunctional()).Count(), 2);
    EXPECT_EQ(Applied(Exp(x_), CountExpsFunctional()).Count(), 1);
    EXPECT_EQ(Applied(Exp(x_) + Int(1), CountExpsFunctional()).Count(), 0);
}

TEST_F(AnalysisFunctionalsTest, SizeNumberWeighsKindsAndIntermediateVariablesOnce) {
    EXPECT_EQ(SizeNumberFunctional::TagWeight(NodeTag::Integer), 1);
    EXPECT_EQ(SizeNumberFunctional::TagWeight(NodeTag::Real), 5);
    EXPECT_EQ(SizeNumberFunctional::TagWeight(NodeTag::Divide), 5);
    EXPECT_EQ(SizeNumberFunctional::TagWeight(NodeTag::Sin), 3);
    EXPECT_EQ(SizeNumberFunctional::TagWeight(NodeTag::Fabs), 1);
    EXPECT_EQ(SizeNumberFunctional::TagWeight(NodeTag::Signum), 3);
    EXPECT_EQ(SizeNumberFunctional::TagWeight(NodeTag::Sum), 0);
    EXPECT_EQ(SizeNumberFunctional::TagWeight(NodeTag::Power), 0);
    EXPECT_EQ(SizeNumberFunctional::TagWeight(NodeTag::Inert), 0);

    // sum 0, x 1 (and its integer 0: 1), sin 3, y 1 + 1.
    EXPECT_EQ(Applied(x_ + Sin(y_, false), SizeNumberFunctional()).Size(), 7);
    // The first a costs 1+5, the second 1, the integer 2 another 1, sum and product nothing: 8 in
    // all. Entering x*y would add 4 more, two for each variable.
    const SymScalar a = IV(L"a", x_ * y_);
    // Each occurrence weighs 1; the first meeting adds 5; the definition is not entered.
    EXPECT_EQ(Applied(a + a * Int(2), SizeNumberFunctional()).Size(), 1 + 5 + 1 + 1);
}

TEST_F(AnalysisFunctionalsTest, VariableAndAtomLists) {
    OrderedSymScalarSet vars;
    Applied(x_ * y_ + x_ + Sin(z_, false), VarListFunctional(vars));
    EXPECT_EQ(ListText(vars), L"{x,y,z}");

    OrderedSymScalarSet except;
    Applied(x_ + y_ + x_, VarListExceptFunctional(except, Var(L"x")));
    EXPECT_EQ(ListText(except), L"{y}");

    OrderedSymScalarSet atoms;
    // The sine and the square root are listed whole, so neither x nor z appears by itself, and the
    // number 2 is not listed.
    Applied(Sin(x_, false) * y_ + Int(2) + Pow(z_, Q(1, 2)), PolyVarListFunctional(atoms));
    EXPECT_EQ(ListText(atoms), L"{y,z^1/2,sin(x)}");

    OrderedSymScalarSet containing;
    Applied(Sin(x_, false) * y_ + x_ * z_, PolyVarListContainingFunctional(containing, x_));
    EXPECT_EQ(ListText(containing), L"{x,sin(x)}");
}

TEST_F(AnalysisFunctionalsTest, DeepListsAndIntermediateVariables) {
    const SymScalar b = IV(L"b", z_ * Int(2));
    const SymScalar a = IV(L"a", b + x_);
    const SymScalar e = a * y_ + b;

    SymScalarList plain;
    // The walk goes from a*y into a, its definition b+x, then b and its definition z*2, so z is
    // met first; the b at the end of e adds nothing new.
    Applied(e, DeepVarListFunctional(plain, false));
    EXPECT_EQ(ListText(plain), L"{z,x,y}");  // order of first meeting, bottom-up

    SymScalarList all;
    // With true, an intermediate variable is listed after everything in its definition, so b
    // stands between z and x, and a comes after x.
    Applied(e, DeepVarListFunctional(all, true));
    EXPECT_EQ(ListText(all), L"{z,[b],x,[a],y}");

    SymScalarList ivs;
    Applied(e, IntermediateVarListNoDupsFunctional(ivs));
    EXPECT_EQ(ListText(ivs), L"{[b],[a]}");
}

TEST_F(AnalysisFunctionalsTest, ClearingDependenciesReachesDefinitions) {
    const SymScalar a = IV(L"a", x_ * y_);
    SymScalar e = a + Sin(z_, false);
    e.MutableNode().MarkDependence(x_);
    EXPECT_EQ(e->DependencyState(), RValue::kDependsOnVariable);
    // Shows that the mark reached the definition; without this the last checks could pass on
    // states that were unknown all along.
    EXPECT_NE(AsIV(a).Definition()->DependencyState(), RValue::kDependencyUnknown);
    Applied(e, ClearDependenciesFunctional());
    EXPECT_EQ(e->DependencyState(), RValue::kDependencyUnknown);
    EXPECT_EQ(a->DependencyState(), RValue::kDependencyUnknown);
    EXPECT_EQ(AsIV(a).Definition()->DependencyState(), RValue::kDependencyUnknown);
    EXPECT_EQ(AsIV(a).Symbol()->DependencyState(), RValue::kDependencyUnknown);
}

TEST_F(AnalysisFunctionalsTest, ConsolidationMakesVariablesShareNodes) {
    const SymScalar x1 = Var(L"x", 1);
    const SymScalar x2 = Var(L"x", 2);
    SymScalar e = Nary(NodeTag::Sum, {x1 * y_, x2});

    // Without an instance the first x met bottom-up is kept.
    SymScalarLookupMap map;
    VariableConsolidationFunctional consolidate(map);
    SymScalar first = e;
    // Copying the handle alone would share the node, and the replaced operands would show in e,
    // which the second pass needs with x1 and x2 still apart.
    first.CopyStructure();
    consolidate.Apply(first);
    EXPECT_EQ(map.Size(), 2);
    EXPECT_TRUE((*first->OperandAt(0))->OperandAt(0)->SameNode(x1));
    EXPECT_TRUE(first->OperandAt(1)->SameNode(x1));

    // With an instance every x becomes it; a sign code known only on an occurrence
    // goes over to the instance.
    const SymScalar instance = Var(L"x", 9);
    x2.MutableNode().SetSignCode(RValue::kSignNonNegative);
    SymScalar second = e;
    second.CopyStructure();
    ConsolidateVariablesWithInstance(second, instance);
    EXPECT_TRUE((*second->OperandAt(0))->OperandAt(0)->SameNode(instance));
    EXPECT_TRUE(second->OperandAt(1)->SameNode(instance));
    EXPECT_EQ(instance->SignCode(), RValue::kSignNonNegative);

    SymScalar found;
    EXPECT_TRUE(map.Find(L"y", found));
    EXPECT_TRUE(found.SameNode(y_));
    // The handle still holds y from the lookup above, so the zero afterwards shows that a miss
    // overwrites it.
    EXPECT_FALSE(map.Find(L"w", found));
    EXPECT_TRUE(found.IsZero());
    EXPECT_FALSE(map.Insert(Var(L"y")));
}

TEST_F(AnalysisFunctionalsTest, UseVariableInstanceEntersEachDefinitionOnce) {
    const SymScalar other = Var(L"x", 4);
    const SymScalar a = IV(L"a", other + Int(1));
    SymScalar e = Nary(NodeTag::Product, {a, a, other});
    UseVariableInstanceFunctional use(x_);
    use.Apply(e);
    EXPECT_TRUE(e->OperandAt(2)->SameNode(x_));
    EXPECT_TRUE(AsIV(a).Definition()->OperandAt(0)->SameNode(x_));
    // The product holds a twice, yet it is recorded once.
    EXPECT_EQ(use.MetIntermediateVariables().size(), 1u);
}

}  // namespace test_analysis_functionals
}  // namespace qb
