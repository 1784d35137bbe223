// Variables: values and the has-value switch, the fixed flag, ranges, definitions
// (assigning, dropping, and the variable behaving as its definition), derivative,
// substitution, evaluation, the dependency mark, ordering, printing and the factory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/function_program_writer.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/tests/variable_test_support.h"

namespace qb {
namespace test_rv_variable {

using namespace variable_test;

// The value a node holds after the next refresh.
HBReal FreshValue(const SymScalar& x) {
    AdvanceChangeCounter();
    return x->RefreshedValue();
}

TEST(RVVariable, ConstructionDefaults) {
    const RVVariable blank;
    EXPECT_EQ(blank.TypeTag(), NodeTag::Variable);
    EXPECT_EQ(blank.Name().GetText(), L"");
    EXPECT_FALSE(blank.IsDefined());
    EXPECT_TRUE(blank.Definition().IsZero());
    EXPECT_EQ(blank.StoredValue(), HBReal(0));
    EXPECT_FALSE(blank.IsFixed());
    EXPECT_TRUE(blank.HasValue());
    HBReal lower(7), upper(8);
    EXPECT_FALSE(blank.GetRange(lower, upper));
    EXPECT_EQ(lower, HBReal(7));  // untouched

    const SymScalar x = Var(L"x", 2.5);
    EXPECT_EQ(x.Value(), HBReal(2.5));
    EXPECT_EQ(AsVariable(x).Name().GetText(), L"x");
    EXPECT_EQ(x->NumericValue(), HBReal(2.5));
    EXPECT_TRUE(x->IsVariable());
    EXPECT_TRUE(x->IsPlainVariable());
    EXPECT_FALSE(x->IsConstant());

    // A text with a subscript part makes a subscripted name.
    const SymScalar a1(std::wstring(L"a[1]"), HBReal(1));
    EXPECT_EQ(AsVariable(a1).Name().Kind(), kNameKindSubscript);
}

TEST(RVVariable, FactoryMakesBothKinds) {
    std::unique_ptr<RValue> variable(RValueFactory::Create(8));
    ASSERT_NE(variable, nullptr);
    EXPECT_NE(variable->As<RVVariable>(), nullptr);
    std::unique_ptr<RValue> intermediate(RValueFactory::Create(10));
    ASSERT_NE(intermediate, nullptr);
    ASSERT_NE(intermediate->As<RVIntermediateVariable>(), nullptr);
    EXPECT_TRUE(intermediate->As<RVIntermediateVariable>()->Symbol().IsZero());
    EXPECT_TRUE(intermediate->As<RVIntermediateVariable>()->Definition().IsZero());
}

TEST(RVVariable, RefreshTakesStoredValueOnlyWhileTheSwitchIsOn) {
    SymScalar x = Var(L"x", 1);
    EXPECT_EQ(FreshValue(x), HBReal(1));

    // An evaluation at a point writes the cache and turns the switch off: the
    // refresh keeps the injected value.
    MutableVariable(x).SetHasValue(false);
    x->SetCachedValue(HBReal(42));
    EXPECT_EQ(FreshValue(x), HBReal(42));
    MutableVariable(x).SetHasValue(true);
    EXPECT_EQ(FreshValue(x), HBReal(1));
}

TEST(RVVariable, FixedFlagGuardsOnlySetValueIfFree) {
    SymScalar x = Var(L"x", 1);
    x.SetValueIfFree(HBReal(2));
    EXPECT_EQ(AsVariable(x).StoredValue(), HBReal(2));
    MutableVariable(x).SetFixed(true);
    x.SetValueIfFree(HBReal(3));
    EXPECT_EQ(AsVariable(x).StoredValue(), HBReal(2));
    x.SetValue(HBReal(4));
    EXPECT_EQ(AsVariable(x).StoredValue(), HBReal(4));
    EXPECT_EQ(FreshValue(x), HBReal(4));
}

TEST(RVVariable, Range) {
    SymScalar angle = Var(L"w");
    HBReal lower, upper;
    EXPECT_FALSE(AsVariable(angle).GetRange(lower, upper));
    MutableVariable(angle).SetRange(HBReal(0), HBReal(6.25));
    ASSERT_TRUE(AsVariable(angle).GetRange(lower, upper));
    EXPECT_EQ(lower, HBReal(0));
    EXPECT_EQ(upper, HBReal(6.25));
    // A later range replaces the earlier one.
    MutableVariable(angle).SetRange(HBReal(-1), HBReal(1));
    ASSERT_TRUE(AsVariable(angle).GetRange(lower, upper));
    EXPECT_EQ(lower, HBReal(-1));
    EXPECT_EQ(upper, HBReal(1));
}

TEST(RVVariable, NameAndRangeThroughTheHandle) {
    SymScalar angle = Var(L"w[1]");
    HBName name(L"unchanged");
    ASSERT_TRUE(SymScalar::VariableName(angle, &name));
    EXPECT_EQ(name, AsVariable(angle).Name());
    EXPECT_TRUE(SymScalar::VariableName(angle, nullptr));
    angle.SetVariableRange(HBReal(0), HBReal(2));
    HBReal lower, upper;
    ASSERT_TRUE(AsVariable(angle).GetRange(lower, upper));
    EXPECT_EQ(lower, HBReal(0));
    EXPECT_EQ(upper, HBReal(2));

    // Other kinds and empty handles: no name, and the range is ignored.
    SymScalar sum = angle + Var(L"v");
    name = HBName(L"unchanged");
    EXPECT_FALSE(SymScalar::VariableName(sum, &name));
    EXPECT_FALSE(SymScalar::VariableName(SymScalar(nullptr), &name));
    EXPECT_FALSE(SymScalar::VariableName(IV(L"t", angle), &name));
    EXPECT_EQ(name.GetText(), L"unchanged");
    sum.SetVariableRange(HBReal(5), HBReal(6));  // nothing to take it
}

TEST(RVVariable, DefinedVariableBehavesAsItsDefinition) {
    SymScalar x = Var(L"x", 1);
    SymScalar y = Var(L"y", 2);
    SymScalar v = Var(L"v", 100);
    v.MutableNode().AssignValue(x + y);
    EXPECT_TRUE(AsVariable(v).IsDefined());
    EXPECT_EQ(v->NumericValue(), HBReal(3));
    EXPECT_EQ(FreshValue(v), HBReal(3));

    // A new value of x reaches v through the definition's own refresh, not through
    // the value its handle cached when the sum was built.
    x.SetValue(HBReal(10));
    EXPECT_EQ(FreshValue(v), HBReal(12));

    // Dropping the definition refreshes from the stored value at once.
    v.Unassign();
    EXPECT_FALSE(AsVariable(v).IsDefined());
    EXPECT_EQ(v->CachedValue(), HBReal(100));
    EXPECT_EQ(v->NumericValue(), HBReal(100));
}

TEST(RVVariable, AssignZeroMakesTheVariableZero) {
    SymScalar x = Var(L"x", 5);
    EXPECT_FALSE(x.IsZero());
    x.AssignZero();
    EXPECT_TRUE(x.IsZero());
    EXPECT_EQ(FreshValue(x), HBReal(0));
}

TEST(RVVariable, DefinitionThatContainsTheVariableIsRefused) {
    SymScalar x = Var(L"x", 1);
    SymScalar y = Var(L"y", 2);
    EXPECT_THROW(x.MutableNode().AssignValue(x), AlgebraException);
    EXPECT_THROW(x.MutableNode().AssignValue(y * (x + SymScalar(1))), AlgebraException);
    // Also through another variable's definition and through an intermediate one.
    y.MutableNode().AssignValue(x + SymScalar(1));
    EXPECT_THROW(x.MutableNode().AssignValue(y * SymScalar(2)), AlgebraException);
    EXPECT_THROW(x.MutableNode().AssignValue(IV(L"t", x * SymScalar(3))), AlgebraException);
    EXPECT_FALSE(AsVariable(x).IsDefined());
    // Another variable of the same name is a different node: allowed.
    x.MutableNode().AssignValue(Var(L"x", 7) + SymScalar(1));
    EXPECT_EQ(FreshValue(x), HBReal(8));
}

TEST(RVVariable, DerivativeTable) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar y = Var(L"y", 5);
    const SymScalar otherX = Var(L"x", 9);  // another node of the same name
    const SymScalar x1(HBName(L"x", L"1"), HBReal(0));
    struct Case {
        const char* what;
        SymScalar expression;
        SymScalar variable;
        int expected;
    };
    const std::vector<Case> cases = {
        {"x by x", x, x, 1},
        {"x by y", x, y, 0},
        {"x by another node named x", x, otherX, 1},
        {"x by x[1]", x, x1, 0},
        {"x by a number", x, SymScalar(3), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntegerText(c.expression->Derivative(c.variable)), std::to_wstring(c.expected))
            << c.what;
    }

    // A defined variable differentiates as its definition: a constant gives 0 even by
    // its own name, x * y gives y by x.
    SymScalar constant = Var(L"c", 1);
    constant.MutableNode().AssignValue(SymScalar(4));
    EXPECT_EQ(IntegerText(constant->Derivative(Var(L"c"))), L"0");
    SymScalar product = Var(L"p", 1);
    product.MutableNode().AssignValue(x * y);
    product.MutableNode().MarkDependence(x);
    const SymScalar d = product->Derivative(x);
    EXPECT_EQ(FreshValue(d), HBReal(5));
}

TEST(RVVariable, SubstituteAndEvaluateWith) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar y = Var(L"y", 5);
    const SymScalar two(2);

    EXPECT_TRUE(x->Substitute(Var(L"x"), two, false).SameNode(two));
    EXPECT_TRUE(x->Substitute(y, two, false).SameNode(x));
    EXPECT_EQ(x->EvaluateWith(Var(L"x"), HBReal(8)), HBReal(8));
    EXPECT_EQ(x->EvaluateWith(y, HBReal(8)), HBReal(3));

    // Defined: the definition, with the substitution made in it.
    SymScalar constant = Var(L"c", 1);
    constant.MutableNode().AssignValue(SymScalar(6));
    EXPECT_EQ(IntegerText(constant->Substitute(Var(L"c"), two, false)), L"6");
    EXPECT_EQ(IntegerText(constant->Substitute(x, two, false)), L"6");
    EXPECT_EQ(constant->EvaluateWith(Var(L"c"), HBReal(1)), HBReal(6));

    SymScalar v = Var(L"v", 0);
    v.MutableNode().AssignValue(x * y);
    const SymScalar substituted = v->Substitute(x, two, false);
    EXPECT_EQ(FreshValue(substituted), HBReal(10));
    EXPECT_EQ(v->EvaluateWith(x, HBReal(4)), HBReal(20));
}

TEST(RVVariable, SimplifyNodeOfADefinedVariableSimplifiesTheDefinition) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar undefined = Var(L"u", 0);
    EXPECT_TRUE(undefined.MutableNode().SimplifyNode().SameNode(undefined));

    SymScalar v = Var(L"v", 0);
    // x + 2 + 3, shared with another holder: the holder keeps its operand order.
    SymScalar shared(new SumRValue({x, SymScalar(2), SymScalar(3)}));
    v.MutableNode().AssignValue(shared);
    const SymScalar simplified = v.MutableNode().SimplifyNode();
    ASSERT_TRUE(simplified.IsTag(NodeTag::Sum));
    EXPECT_EQ(simplified->OperandCount(), 2);
    EXPECT_EQ(shared->OperandCount(), 3);
    EXPECT_TRUE(shared->OperandAt(0)->SameNode(x));
}

TEST(RVVariable, MarkDependence) {
    SymScalar x = Var(L"x", 1);
    SymScalar y = Var(L"y", 2);
    x.MutableNode().MarkDependence(Var(L"x"));
    EXPECT_EQ(x->DependencyState(), RValue::kDependsOnVariable);
    x.MutableNode().MarkDependence(y);
    EXPECT_EQ(x->DependencyState(), RValue::kIndependentOfVariable);

    // A defined variable takes its definition's state.
    SymScalar v = Var(L"v", 0);
    SymScalar definition = x * y;
    v.MutableNode().AssignValue(definition);
    v.MutableNode().MarkDependence(y);
    EXPECT_EQ(v->DependencyState(), RValue::kDependsOnVariable);
    EXPECT_EQ(definition->DependencyState(), RValue::kDependsOnVariable);
}

TEST(RVVariable, CompareKindAndIsPowerOf) {
    const SymScalar a = Var(L"a");
    const SymScalar b = Var(L"b");
    const SymScalar a1(HBName(L"a", L"1"), HBReal(0));
    EXPECT_EQ(a->CompareKind(b.Node()), kCompareBefore);
    EXPECT_EQ(b->CompareKind(a.Node()), kCompareAfter);
    EXPECT_EQ(a->CompareKind(Var(L"a").Node()), kCompareEqual);
    EXPECT_EQ(a->CompareKind(a1.Node()), kCompareBefore);  // plain names first
    // Against a number: by type tag (numbers first).
    EXPECT_EQ(a->CompareKind(SymScalar(5).Node()), kCompareAfter);
    EXPECT_TRUE(AreCanonicallyEqual(a, Var(L"a")));
    EXPECT_TRUE(a->IsPowerOf(Var(L"a")));
    EXPECT_FALSE(a->IsPowerOf(b));
}

TEST(RVVariable, Printers) {
    const SymScalar t(HBName(L"t", L"1"), HBReal(0));
    EXPECT_EQ(t->ToText(15), L"t[1]");
    EXPECT_EQ(t->ToMaple(0), L"t_1");
    EXPECT_EQ(t->ToMaple(1), L"t[1]");
    EXPECT_EQ(t->ToMaple(0x101), L"t[1]");  // only the low byte is the flag
    EXPECT_EQ(t->ToMathematica(1), L"Subscript[t,1]");
    EXPECT_EQ(t->ToJava(), L"t_1");
    EXPECT_EQ(t->ToMaxima(1), L"t[1]");
    EXPECT_EQ(t->ToDerive(1), L"t SUB 1");
    EXPECT_EQ(t->ToNSpire(0), L"t__1");
    EXPECT_EQ(t->ToMupad(0), L"t_1");

    // Defined: the engine text shows the definition, the other systems the name.
    SymScalar v = Var(L"speed", 0);
    v.MutableNode().AssignValue(Var(L"w", 1));
    EXPECT_EQ(v->ToText(15), L"w");
    EXPECT_EQ(v->ToMaple(0), L"speed");
    EXPECT_EQ(v->ToJava(), L"speed");
}

// Plain names are data in every target: hostile ones, primes among them, come out as one
// identifier of the target, the same with the indexed flag (the handle-level printers'
// flag) as without it.
TEST(RVVariable, HostilePlainNamesAreIdentifiersUnderEitherFlag) {
    struct Case {
        const wchar_t* name;
        const wchar_t* maple;
        const wchar_t* mathematica;
        const wchar_t* mupad;
        const wchar_t* derive;
        const wchar_t* maxima;
        const wchar_t* nspire;
        const wchar_t* java;
    };
    const Case cases[] = {
        {L"x'", L"`x'`", L"x$0027$", L"`x'`", L"x_u0027", L"x\\'", L"x_u0027", L"x_u0027"},
        {L"x\u2032", L"`x\u2032`", L"x$2032$", L"`x\u2032`", L"x_u2032", L"x\\\u2032", L"x_u2032",
         L"x_u2032"},
        {L"B\u2033", L"`B\u2033`", L"B$2033$", L"`B\u2033`", L"B_u2033", L"B\\\u2033", L"B_u2033",
         L"B_u2033"},
        {L"a\"b", L"`a\"b`", L"a$0022$b", L"`a\"b`", L"a_u0022b", L"a\\\"b", L"a_u0022b",
         L"a_u0022b"},
        {L"c*)/*", L"`c*)/*`", L"c$002A$$0029$$002F$$002A$", L"`c*)/*`",
         L"c_u002A_u0029_u002F_u002A", L"c\\*\\)\\/\\*", L"c_u002A_u0029_u002F_u002A",
         L"c_u002A_u0029_u002F_u002A"},
        {L"e\nf", L"`e\\u000Af`", L"e$000A$f", L"`e\\u000Af`", L"e_u000Af", L"e_u000Af",
         L"e_u000Af", L"e_u000Af"},
        {L"`q", L"`\\`q`", L"$0060$q", L"`\\`q`", L"_u0060q", L"\\`q", L"_u0060q", L"_u0060q"},
        {L"2nd", L"`2nd`", L"$2nd", L"`2nd`", L"_2nd", L"\\2nd", L"_2nd", L"_2nd"},
        {L"a b", L"`a b`", L"a$0020$b", L"`a b`", L"a_u0020b", L"a\\ b", L"a_u0020b", L"a_u0020b"},
        // Letters of other scripts stay; a no-break space does not.
        {L"\u03C6\u2032", L"`\u03C6\u2032`", L"\u03C6$2032$", L"`\u03C6\u2032`", L"\u03C6_u2032",
         L"\u03C6\\\u2032", L"\u03C6_u2032", L"\u03C6_u2032"},
        {L"n\u00A0m", L"`n\u00A0m`", L"n$00A0$m", L"`n\u00A0m`", L"n_u00A0m", L"n\\\u00A0m",
         L"n_u00A0m", L"n_u00A0m"},
        {L"speed", L"speed", L"speed", L"speed", L"speed", L"speed", L"speed", L"speed"},
    };
    for (const Case& c : cases) {
        const SymScalar v(HBName(std::wstring(c.name)), HBReal(1));
        ASSERT_EQ(v->ToJava(), c.java) << c.name;
        for (const int32_t flag : {0, 1}) {
            EXPECT_EQ(v->ToMaple(flag), c.maple) << c.name << " flag " << flag;
            EXPECT_EQ(v->ToMathematica(flag), c.mathematica) << c.name << " flag " << flag;
            EXPECT_EQ(v->ToMupad(flag), c.mupad) << c.name << " flag " << flag;
            EXPECT_EQ(v->ToDerive(flag), c.derive) << c.name << " flag " << flag;
            EXPECT_EQ(v->ToMaxima(flag), c.maxima) << c.name << " flag " << flag;
            EXPECT_EQ(v->ToNSpire(flag), c.nspire) << c.name << " flag " << flag;
        }
        // The handle-level printer (indexed flag) inside an expression.
        EXPECT_EQ(HeldScalarText(PrintTarget::kMathematica, v + SymScalar(1)),
                  L"(" + std::wstring(c.mathematica) + L"+1)")
            << c.name;
    }
}

// Records the nodes the traversal hands to Visit.
class VisitRecorder : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override { visited.push_back(s.NodePtr()); }
    std::vector<const RValue*> visited;
};

TEST(RVVariable, TraversalEntersTheDefinition) {
    SymScalar x = Var(L"x", 1);
    SymScalar v = Var(L"v", 0);
    v.MutableNode().AssignValue(x);
    VisitRecorder recorder;
    recorder.Apply(v);
    // x hands on its placeholder definition (integer 0), then x itself, then v.
    ASSERT_EQ(recorder.visited.size(), 3u);
    EXPECT_EQ(recorder.visited[0], AsVariable(x).Definition().NodePtr());
    EXPECT_EQ(recorder.visited[1], x.NodePtr());
    EXPECT_EQ(recorder.visited[2], v.NodePtr());
}

TEST(RVVariable, NodesAreReleased) {
    const int64_t before = RValue::LiveNodeCount();
    {
        SymScalar x = Var(L"x", 1);
        SymScalar v = Var(L"v", 0);
        v.MutableNode().AssignValue(x * SymScalar(2));
        v.Unassign();
        v.MutableNode().AssignValue(x + SymScalar(1));
    }
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

}  // namespace test_rv_variable
}  // namespace qb
