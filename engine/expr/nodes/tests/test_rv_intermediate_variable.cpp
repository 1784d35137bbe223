// Intermediate variables: value refresh once per change, derivative and evaluation
// through the definition, shallow and deep substitution, the dependency mark, entry
// into the definition by traversals, ordering, the definition operations and the
// definition text per target system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/tests/variable_test_support.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {
namespace test_rv_intermediate_variable {

using namespace variable_test;

// Advancing the change counter first makes nodes that refresh once per change recompute instead of
// answering the value kept under the previous count. Tests that want the no-change path call
// RefreshedValue() directly.
HBReal FreshValue(const SymScalar& x) {
    AdvanceChangeCounter();
    return x->RefreshedValue();
}

// Twice its operand; counts its evaluations.
class CountingTwice : public UnaryRValue {
  public:
    // The Sin tag is only borrowed: the value comes from EvaluateFunction below, which doubles its
    // operand.
    explicit CountingTwice(const SymScalar& x) : UnaryRValue(NodeTag::Sin, x) {}
    SymScalar Rebuild(const SymScalar& x) const override { return SymScalar(new CountingTwice(x)); }
    HBReal EvaluateFunction(const HBReal& x) const override {
        ++evaluations;
        return x * HBReal(2);
    }
    // One counter serves all instances, including those made by Rebuild, so a test must zero it
    // before measuring. Being static also lets the const EvaluateFunction increment it.
    static inline int evaluations = 0;
};

TEST(RVIntermediateVariable, Fields) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar t = IV(L"t", x * SymScalar(3), 150);
    const RVIntermediateVariable& node = AsIV(t);
    EXPECT_EQ(t->TypeTag(), NodeTag::IntermediateVariable);
    EXPECT_EQ(node.Mark(), 150);
    EXPECT_EQ(AsVariable(node.Symbol()).Name().GetText(), L"t");
    EXPECT_TRUE(node.Definition().IsTag(NodeTag::Product));
    EXPECT_TRUE(t->IsVariable());
    // The two queries differ on purpose: the node passes as a variable but can still be told apart
    // from a plain one.
    EXPECT_FALSE(t->IsPlainVariable());
    EXPECT_EQ(t.Value(), HBReal(6));  // the definition handle's cached value
}

TEST(RVIntermediateVariable, SharedDefinitionIsEvaluatedOncePerChange) {
    SymScalar x = Var(L"x", 1);
    // Both variables below hold this same node as their definition, so a second evaluation within
    // one change would show up in the counter.
    const SymScalar shared(new CountingTwice(x));
    const SymScalar t = IV(L"t", shared);
    const SymScalar u = IV(L"u", shared);
    const SymScalar sum = t + u + t;
    // Reset after the expression is built, so that evaluations made during construction do not
    // count.
    CountingTwice::evaluations = 0;
    // With x = 1 the shared node gives 2, and t + u + t is 2 + 2 + 2 = 6. Three references lead to
    // a single evaluation.
    EXPECT_EQ(FreshValue(sum), HBReal(6));
    EXPECT_EQ(CountingTwice::evaluations, 1);
    // Without a change nothing is recomputed.
    EXPECT_EQ(sum->RefreshedValue(), HBReal(6));
    EXPECT_EQ(CountingTwice::evaluations, 1);
    // The new value reaches the sum only once FreshValue advances the counter: 5 doubles to 10,
    // three times 10 is 30, and the count rises by exactly one.
    x.SetValue(HBReal(5));
    EXPECT_EQ(FreshValue(sum), HBReal(30));
    EXPECT_EQ(CountingTwice::evaluations, 2);
}

TEST(RVIntermediateVariable, DerivativeTable) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar y = Var(L"y", 5);
    const SymScalar t = IV(L"t", x * y);
    // Another node standing for the same symbol is the same variable.
    const SymScalar alias = IV(AsIV(t).Symbol(), x);
    // IV with a text makes its own symbol, so the equal name and definition do not make this the
    // same variable as t; its expected derivative is 0.
    const SymScalar other = IV(L"t", x * y);  // equal but separate: another variable
    struct Case {
        const char* what;
        SymScalar variable;
        double expected;
    };
    const std::vector<Case> cases = {
        {"by itself", t, 1},
        {"by a node with the same symbol", alias, 1},
        {"by a separate variable of the same text", other, 0},
        {"through the definition by x", x, 5},
        {"through the definition by y", y, 3},
    };
    for (const Case& c : cases) {
        // A second handle on t's node, so the state set through it is what t->Derivative reads
        // below.
        SymScalar expression = t;
        // The dependency states are left over from the previous case. Both the variable and its
        // definition are cleared before marking again, since a remembered answer about another
        // variable would steer the derivative.
        expression.MutableNode().SetDependencyState(RValue::kDependencyUnknown);
        AsIV(t).Definition().MutableNode().SetDependencyState(RValue::kDependencyUnknown);
        expression.MutableNode().MarkDependence(c.variable);
        EXPECT_EQ(FreshValue(t->Derivative(c.variable)), HBReal(c.expected)) << c.what;
    }
}

TEST(RVIntermediateVariable, MarkedIndependentDifferentiatesToZeroWithoutTheDefinition) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar t = IV(L"t", x * x);
    // The mark is set by hand and contradicts the definition, which does depend on x. A zero
    // result therefore shows that the mark alone decides; going through x * x would give 2 * 3 =
    // 6. Whoever sets the mark is responsible for it being right.
    t.MutableNode().SetDependencyState(RValue::kIndependentOfVariable);
    const SymScalar d = t->Derivative(x);
    EXPECT_TRUE(d.IsTag(NodeTag::Integer));
    EXPECT_TRUE(d.IsZero());
}

TEST(RVIntermediateVariable, MarkDependence) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar y = Var(L"y", 5);
    const SymScalar definition = x * SymScalar(2);
    SymScalar t = IV(L"t", definition);

    // Marking the variable also marks its definition, and the variable takes over the answer found
    // there.
    t.MutableNode().MarkDependence(x);
    EXPECT_EQ(t->DependencyState(), RValue::kDependsOnVariable);
    EXPECT_EQ(definition->DependencyState(), RValue::kDependsOnVariable);

    // A variable depends on itself, whatever its definition contains.
    t.MutableNode().MarkDependence(t);
    EXPECT_EQ(t->DependencyState(), RValue::kDependsOnVariable);

    // The definition's state is a memo: asked again (about y) without clearing, the
    // product answers its earlier state and the variable copies it.
    t.MutableNode().MarkDependence(y);
    EXPECT_EQ(t->DependencyState(), RValue::kDependsOnVariable);
    // Both the product and its operand x still remember the answer given for x, so both are
    // cleared. The state of t itself is not: it still says "depends" here, and the next call
    // overwrites it.
    definition.MutableNode().SetDependencyState(RValue::kDependencyUnknown);
    x.MutableNode().SetDependencyState(RValue::kDependencyUnknown);
    t.MutableNode().MarkDependence(y);
    EXPECT_EQ(t->DependencyState(), RValue::kIndependentOfVariable);
}

TEST(RVIntermediateVariable, EvaluateWith) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar t = IV(L"t", x * SymScalar(2));
    // Asking about t itself yields the given value without using the definition. Asking about x
    // goes through it, 4 * 2 = 8, and an unrelated variable leaves the current value, 3 * 2 = 6.
    EXPECT_EQ(t->EvaluateWith(t, HBReal(11)), HBReal(11));
    EXPECT_EQ(t->EvaluateWith(x, HBReal(4)), HBReal(8));
    EXPECT_EQ(t->EvaluateWith(Var(L"z"), HBReal(4)), HBReal(6));
}

TEST(RVIntermediateVariable, ShallowSubstitutionLeavesTheDefinitionAlone) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar t = IV(L"t", x * SymScalar(2), 7);
    const SymScalar seven(7);
    EXPECT_TRUE(t->Substitute(t, seven, false).SameNode(seven));
    EXPECT_TRUE(t->Substitute(t, seven, true).SameNode(seven));
    // The x inside the definition is out of reach for a shallow substitution, so the very same
    // node comes back rather than a copy.
    EXPECT_TRUE(t->Substitute(x, seven, false).SameNode(t));
}

TEST(RVIntermediateVariable, DeepSubstitutionGoesIntoDefinitions) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar t1 = IV(L"t1", x + SymScalar(1), 120);
    const SymScalar t2 = IV(L"t2", t1 * SymScalar(2), 130);
    const SymScalar ten = Var(L"w", 10);

    // The replacement has to pass through two levels, since x occurs only in the definition of t1,
    // which t2 refers to.
    const SymScalar s = t2->Substitute(x, ten, true);
    ASSERT_TRUE(s.IsTag(NodeTag::IntermediateVariable));
    EXPECT_FALSE(s.SameNode(t2));
    // The result is a new variable with mark 0; the 130 of t2 is not carried over.
    EXPECT_EQ(AsIV(s).Mark(), 0);
    // With w = 10 the inner definition becomes 10 + 1 = 11 and the outer one 11 * 2 = 22.
    EXPECT_EQ(FreshValue(s), HBReal(22));
    // The new symbol reads as the old one evaluated at x = w.
    EXPECT_EQ(s->ToText(15), L"t2|x=w");
    const SymScalar& symbol = AsIV(s).Symbol();
    ASSERT_TRUE(symbol.IsTag(NodeTag::EvaluateAt));
    // The new symbol is built around the existing nodes: the old symbol, x and w are shared, not
    // copied, which is why the checks here compare nodes and not text.
    EXPECT_TRUE(symbol->OperandAt(0)->SameNode(AsIV(t2).Symbol()));
    const SymScalar& equation = *symbol->OperandAt(1);
    ASSERT_TRUE(equation.IsTag(NodeTag::Equal));
    EXPECT_TRUE(equation->OperandAt(0)->SameNode(x));
    EXPECT_TRUE(equation->OperandAt(1)->SameNode(ten));
    // The originals are unchanged.
    EXPECT_EQ(FreshValue(t2), HBReal(8));
    EXPECT_EQ(AsIV(t2).Mark(), 130);
}

TEST(RVIntermediateVariable, EvenRootAsksTheDefinition) {
    class EvenRoot : public RValue {
      public:
        EvenRoot() : RValue(NodeTag::Power) {}
        bool IsEvenRoot() const override { return true; }
    };
    // The stub answers true by its override alone, so the variable can only have got this answer
    // from its definition. The same name over a plain x gives false.
    EXPECT_TRUE(IV(L"r", SymScalar(new EvenRoot))->IsEvenRoot());
    EXPECT_FALSE(IV(L"r", Var(L"x"))->IsEvenRoot());
}

// Counts what the traversal visits; descends into definitions when asked to.
class CountingFunctional : public SymScalarFunctional {
  public:
    explicit CountingFunctional(bool descend) : descend_(descend) {}
    bool DescendIntoDefinitions() const override { return descend_; }
    // The node is counted first and then passes this functional on to its operands. An
    // intermediate variable consults DescendIntoDefinitions at that point to decide whether its
    // definition is visited too.
    void Apply(SymScalar& s) override {
        Visit(s);
        s.MutableNode().ApplyToOperands(*this);
    }
    void Visit(SymScalar&) override { ++visits; }
    int visits = 0;

  private:
    bool descend_;
};

class CancelAlways : public AlgebraCancel {
  public:
    bool IsCancelled() override { return true; }
};

TEST(RVIntermediateVariable, TraversalsEnterTheDefinitionOnlyWhenAsked) {
    // Two nested definitions: the shallow traversal counts only t, the deep one counts t, u and
    // the 4, so symbols are not visited.
    SymScalar t = IV(L"t", IV(L"u", SymScalar(4)));
    CountingFunctional shallow(false);
    shallow.Apply(t);
    EXPECT_EQ(shallow.visits, 1);
    CountingFunctional deep(true);
    deep.Apply(t);
    EXPECT_EQ(deep.visits, 3);

    // Entering a definition polls the cancellation monitor.
    SetAlgebraCancelMonitor(CountedRef<AlgebraCancel>(new CancelAlways));
    CountingFunctional cancelled(true);
    EXPECT_THROW(cancelled.Apply(t), AlgebraCancel::Exception);
    // The same monitor is still installed, but a traversal that stays outside definitions does not
    // poll it here.
    CountingFunctional notEntering(false);
    EXPECT_NO_THROW(notEntering.Apply(t));
    // The monitor is installed globally. Left in place, it would cancel the traversals of later
    // tests that enter definitions.
    ClearAlgebraCancelMonitor();
}

TEST(RVIntermediateVariable, CompareKind) {
    const SymScalar a = IV(L"a", SymScalar(1));
    const SymScalar b = IV(L"b", SymScalar(1));
    EXPECT_EQ(a->CompareKind(b.Node()), kCompareBefore);
    EXPECT_EQ(b->CompareKind(a.Node()), kCompareAfter);
    // Two separate variables with the same name compare equal although their definitions are 1 and
    // 2: the order looks at the symbol's name only. Equal in this order does not mean the same
    // variable for derivatives.
    EXPECT_EQ(a->CompareKind(IV(L"a", SymScalar(2)).Node()), kCompareEqual);
    // Against a plain variable: by type tag (8 before 10).
    EXPECT_EQ(a->CompareKind(Var(L"z").Node()), kCompareAfter);
    EXPECT_EQ(Var(L"z")->CompareKind(a.Node()), kCompareBefore);
}

TEST(RVIntermediateVariable, SetAndTransformDefinitionInPlace) {
    const SymScalar x = Var(L"x", 3);
    SymScalar t = IV(L"t", x * SymScalar(2));
    const SymScalar e = t * SymScalar(10);  // shares the node
    EXPECT_EQ(FreshValue(e), HBReal(60));

    // The node is changed in place, so e sees the new definition without being rebuilt: (3 + 1) *
    // 10 = 40.
    t.AsMutable<RVIntermediateVariable>()->SetDefinition(x + SymScalar(1));
    EXPECT_EQ(FreshValue(e), HBReal(40));

    // The function receives the current definition and its result becomes the new one: (3 + 1) * 3
    // * 10 = 120.
    t.AsMutable<RVIntermediateVariable>()->TransformDefinition(
        [](SymScalar d) { return d * SymScalar(3); });
    EXPECT_EQ(FreshValue(e), HBReal(120));
    EXPECT_TRUE(AsIV(t).Definition().IsTag(NodeTag::Product));
}

TEST(RVIntermediateVariable, DefinitionTextPerTarget) {
    const SymScalar t1(HBName(L"t", L"1"), HBReal(0));
    const SymScalar a2(HBName(L"a", L"2"), HBReal(0));
    const SymScalar t = IV(t1, a2);
    const RVIntermediateVariable& node = AsIV(t);
    struct Case {
        DefinitionTarget target;
        const wchar_t* expected;
    };
    // Targets differ both in the assignment sign and in how name and subscript are joined, so each
    // row fixes the pair together.
    const std::vector<Case> cases = {
        {DefinitionTarget::Maple, L"t_1 := a_2"},
        {DefinitionTarget::Mathematica, L"t$$1 = a$$2"},
        {DefinitionTarget::Java, L"t_1 = a_2"},
        {DefinitionTarget::Mupad, L"t_1 := a_2"},
        {DefinitionTarget::Derive, L"t_1 := a_2"},
        {DefinitionTarget::Maxima, L"t_1 : a_2"},
        {DefinitionTarget::NSpire, L"t__1 := a__2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(node.DefinitionText(c.target), c.expected) << static_cast<int>(c.target);
    }
}

TEST(RVIntermediateVariable, PrintsItsSymbol) {
    const SymScalar t1(HBName(L"t", L"1"), HBReal(0));
    const SymScalar t = IV(t1, Var(L"x"));
    EXPECT_EQ(t->ToText(15), L"t[1]");
    // The definition x does not appear in any of these texts. The subscript form can differ from
    // the one in DefinitionText: Maple gets t[1] here but t_1 on the left of a definition.
    EXPECT_EQ(t->ToMaple(1), L"t[1]");
    EXPECT_EQ(t->ToMathematica(0), L"t$$1");
    EXPECT_EQ(t->ToJava(), L"t_1");
    EXPECT_EQ(t->ToMupad(1), L"t[1]");
    EXPECT_EQ(t->ToDerive(0), L"t_1");
    EXPECT_EQ(t->ToMaxima(0), L"t_1");
    EXPECT_EQ(t->ToNSpire(1), L"t[1]");
    EXPECT_EQ(t->BuildLayout(LayoutOptions{})->Kind(), kMUIKindSubscript);
}

TEST(RVIntermediateVariable, NodesAreReleased) {
    // The inner block ends before the second count, so the handles are gone by then. Equal counts
    // show that the variable, its substituted version and its deep copy keep no nodes alive, for
    // instance through a reference cycle.
    const int64_t before = RValue::LiveNodeCount();
    {
        const SymScalar x = Var(L"x", 3);
        const SymScalar t = IV(L"t", x * SymScalar(2));
        const SymScalar s = t->Substitute(x, SymScalar(1), true);
        SymScalar copy = t->DeepCopy();
    }
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

}  // namespace test_rv_intermediate_variable
}  // namespace qb
