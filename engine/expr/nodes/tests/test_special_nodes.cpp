// The special nodes as nodes: construction, the node factory, canonical order, copies,
// texts and the byte image.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/gcd_rvalue.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/inert_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/tests/hb_stream_test_support.h"
#include "engine/expr/tests/operator_test_support.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"
#include "engine/expr/wide_string.h"

namespace qb {
namespace test_special_nodes {

using operator_test::Int;
using operator_test::NodeLeakCheck;
using operator_test::Same;
using operator_test::Var;
using stream_test::ImageOf;
using stream_test::ScalarFrom;

// Cuts each wide character down to a char, which keeps only plain ASCII intact. That is enough
// here, since the result just labels failure messages.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// A body function t -> t * t.
SymFunction Square() {
    // The same node t serves as the parameter and as both factors of the body, so applying the
    // function to 3 gives 9.
    const SymScalar t = Var(L"t");
    return SymFunction(new SymFunctionBody(t * t, t));
}

// One maker per kind, over the operands a and b (and fixed others).
struct KindCase {
    NodeTag tag;
    // Some kinds have one free operand and ignore b. Every maker uses a as its first operand, so
    // exchanging a and b changes the node whatever the kind.
    std::function<SymScalar(const SymScalar& a, const SymScalar& b)> make;
};

// Builds the table that the construction test and the byte image test both run through, so a new
// kind added here gets both sets of checks.
std::vector<KindCase> Kinds() {
    // The lambdas capture k and u by value, which keeps these nodes alive after the function
    // returns. Two calls of one maker also share the same bound variable, so their results differ
    // only through a and b.
    const SymScalar k = Var(L"k");
    const SymScalar u = Var(L"u", 0.5);
    return {
        {NodeTag::Derivative,
         [](const SymScalar& a, const SymScalar& b) {
             return SymScalar(new DerivativeRValue(a, b));
         }},
        {NodeTag::Solve,
         [u](const SymScalar& a, const SymScalar&) {
             return SymScalar(new SolveRValue(a, u, HBReal(0.0)));
         }},
        {NodeTag::IndefiniteIntegral,
         [u](const SymScalar& a, const SymScalar&) {
             return SymScalar(new IndefiniteIntegralRValue(a, u));
         }},
        {NodeTag::GCD,
         [](const SymScalar& a, const SymScalar& b) { return SymScalar(new GCDRValue(a, b)); }},
        {NodeTag::Integral,
         [u](const SymScalar& a, const SymScalar& b) {
             return SymScalar(new IntegralRValue(a, u, Int(0), b));
         }},
        {NodeTag::UnevaluatedSum,
         [k](const SymScalar& a, const SymScalar& b) {
             return SymScalar(new UnevaluatedSumRValue(a, k, Int(1), b));
         }},
        {NodeTag::Implicitize,
         [](const SymScalar& a, const SymScalar& b) {
             return SymScalar(new ImplicitizeRValue(a, b, Int(3)));
         }},
        {NodeTag::Expand,
         [](const SymScalar& a, const SymScalar&) { return SymScalar(new ExpandRValue(a)); }},
        {NodeTag::Simplify,
         [](const SymScalar& a, const SymScalar&) { return SymScalar(new SimplifyRValue(a)); }},
        {NodeTag::Inert,
         [](const SymScalar& a, const SymScalar&) { return SymScalar(new InertRValue(a, 4)); }},
        {NodeTag::Assumption,
         [](const SymScalar& a, const SymScalar&) { return SymScalar(new RVAssumption(a, 1)); }},
        {NodeTag::ExpressionWithAssumptions,
         [](const SymScalar& a, const SymScalar& b) {
             SymScalarList list;
             list.Append(SymScalar(new RVAssumption(b, 0)));
             return SymScalar(new RVExpressionWithAssumptions(a, list));
         }},
        {NodeTag::ScalarPlusCount,
         [](const SymScalar& a, const SymScalar&) {
             return SymScalar(new RVScalarPlusCount(a, 3));
         }},
        {NodeTag::FunctionApplication,
         [](const SymScalar& a, const SymScalar&) {
             // Square() builds a new function on each call. Two applications made here are
             // therefore equal only if body functions are compared by content and not by identity.
             return SymScalar(new FunctionApplication(Square(), a));
         }},
    };
}

// --- Construction, order, copies, factory ------------------------------------------------

TEST(SpecialNodes, EveryKindBuildsComparesAndCopies) {
    // Declared before any handle and so destroyed after them, when the nodes of this test have
    // been let go.
    NodeLeakCheck leaks;
    const SymScalar x = Var(L"x", 2);
    const SymScalar y = Var(L"y", 3);
    for (const KindCase& c : Kinds()) {
        SCOPED_TRACE(NodeClassName(c.tag));
        const SymScalar n = c.make(x, y);
        EXPECT_EQ(n.Tag(), c.tag);
        // The arity table and the node must agree on the operand count for each kind.
        EXPECT_EQ(ArityOfTag(c.tag), n->OperandCount());

        // Canonical equality: same operands equal, other operands not.
        EXPECT_TRUE(Same(c.make(x, y), n));
        // With the operands exchanged, even the kinds that ignore b get y in place of x, so none
        // of them may compare equal to n.
        const SymScalar other = c.make(y, x);
        EXPECT_NE(n.CompareTo(other, TheCanonicalComparison()), kCompareEqual);
        // Comparing from the other side must give the mirrored answer. An order without this
        // property would leave sorted operands dependent on their starting arrangement.
        EXPECT_EQ(n.CompareTo(other, TheCanonicalComparison()),
                  MirrorComparison(other.CompareTo(n, TheCanonicalComparison())));

        // Structural copies are equal and unshared.
        const SymScalar structure = n->CopyStructure();
        EXPECT_FALSE(structure.SameNode(n));
        EXPECT_EQ(structure.Tag(), c.tag);
        EXPECT_TRUE(Same(structure, n));
        const SymScalar deep = n->DeepCopy();
        EXPECT_FALSE(deep.SameNode(n));
        EXPECT_TRUE(Same(deep, n));

        // The factory makes the kind with empty operands.
        std::unique_ptr<RValue> empty(RValueFactory::Create(ToInt(c.tag)));
        // The raw node is owned by the unique_ptr and never enters a handle. Only its tag is
        // checked, because its operands are still empty.
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->TypeTag(), c.tag);
    }
}

TEST(SpecialNodes, KindFieldsSurviveRebuildsAndCopies) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar inert(new InertRValue(x, 7));
    // The marker is a field and not an operand, so a copy rebuilt from the operands alone would
    // lose it. The same holds for the kind and the count checked below.
    EXPECT_EQ(inert->CopyStructure().As<InertRValue>()->Marker(), 7);
    const SymScalar assumption(new RVAssumption(x, 1));
    EXPECT_EQ(assumption->DeepCopy().As<RVAssumption>()->Kind(), 1);
    const SymScalar counted(new RVScalarPlusCount(x, 5));
    EXPECT_EQ(counted->CopyStructure().As<RVScalarPlusCount>()->Count(), 5);

    SymScalarList list;
    // The two assumptions share their operand and differ in kind, so 0 followed by 1 in a copy
    // proves that both the fields and the list order survive.
    list.Append(SymScalar(new RVAssumption(x, 0)));
    list.Append(SymScalar(new RVAssumption(x, 1)));
    const SymScalar with(new RVExpressionWithAssumptions(x, list));
    for (const SymScalar& copy : {with->CopyStructure(), with->DeepCopy()}) {
        const auto* node = copy.As<RVExpressionWithAssumptions>();
        ASSERT_NE(node, nullptr);
        // The count is asserted first because First and Second are dereferenced right after it.
        ASSERT_EQ(node->Assumptions().Count(), 2);
        EXPECT_EQ(node->Assumptions().First()->As<RVAssumption>()->Kind(), 0);
        EXPECT_EQ(node->Assumptions().Second()->As<RVAssumption>()->Kind(), 1);
    }
    // The deep copy gives the assumptions fresh nodes too.
    EXPECT_FALSE(
        with->DeepCopy().As<RVExpressionWithAssumptions>()->Assumptions().First()->SameNode(
            *list.First()));
}

TEST(SpecialNodes, SolveRebuildStartsFromOne) {
    const SymScalar x = Var(L"x", 0);
    // A handle with a given cached value: the node's value (a root search) is not
    // asked for.
    const SymScalar solve(new SolveRValue(x * x - Int(2), x, HBReal(-1.0)), HBReal(0.0));
    EXPECT_DOUBLE_EQ(solve.As<SolveRValue>()->CurrentSolution().GetValue(), -1.0);
    // SetValue on a solve node moves its current solution, from -1 to 5 here, and leaves the
    // equation alone.
    solve.MutableNode().SetValue(HBReal(5.0));
    EXPECT_DOUBLE_EQ(solve.As<SolveRValue>()->CurrentSolution().GetValue(), 5.0);
    // A structural copy does not inherit the solution: it starts at 1 although the source stands
    // at 5. Code that needs the root found so far has to carry it over itself.
    const SymScalar rebuilt = solve->CopyStructure();
    EXPECT_DOUBLE_EQ(rebuilt.As<SolveRValue>()->CurrentSolution().GetValue(), 1.0);
    std::unique_ptr<RValue> read(RValueFactory::Create(ToInt(NodeTag::Solve)));
    // A node made by the factory starts at 0 instead, so the two ways of making a solve node do
    // not begin alike.
    EXPECT_DOUBLE_EQ(static_cast<SolveRValue&>(*read).CurrentSolution().GetValue(), 0.0);
}

TEST(SpecialNodes, ZeroFormOfEquationsAndExpressions) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar equation(new EqualRValue(x * x, Int(2)));
    // The zero form is left side minus right side: x * x = 2 at x = 3 gives 9 - 2 = 7, where the
    // reverse order would give -7. The temporary solve node may go at the end of the statement,
    // since zero holds the result.
    const SymScalar zero = SymScalar(new SolveRValue(equation, x, HBReal(1.0)), HBReal(0.0))
                               .As<SolveRValue>()
                               ->ZeroForm();
    EXPECT_DOUBLE_EQ(zero->RefreshedValue().GetValue(), 7.0);
    const SymScalar plain = x + Int(1);
    // An expression that is not an equation already is its zero form and comes back as the same
    // node, without a copy.
    EXPECT_TRUE(SymScalar(new SolveRValue(plain, x, HBReal(1.0)), HBReal(0.0))
                    .As<SolveRValue>()
                    ->ZeroForm()
                    .SameNode(plain));
}

TEST(SpecialNodes, AssumptionsCompareByKind) {
    const SymScalar x = Var(L"x");
    const SymScalar y = Var(L"y");
    // The operands run against the kinds: y sorts after x, yet the assumption on y must come first
    // because its kind is 0. The later comparison of y with x under one kind gives equal, as
    // CompareKind leaves operands to the caller.
    const SymScalar positive(new RVAssumption(y, 0));
    const SymScalar negative(new RVAssumption(x, 1));
    EXPECT_EQ(positive->CompareKind(negative.Node()), kCompareBefore);
    EXPECT_EQ(negative->CompareKind(positive.Node()), kCompareAfter);
    EXPECT_EQ(positive->CompareKind(SymScalar(new RVAssumption(x, 0)).Node()), kCompareEqual);
    // Against another kind: by type tag.
    EXPECT_EQ(positive->CompareKind(x.Node()), kCompareAfter);
}

TEST(SpecialNodes, FunctionApplicationsCompareByTheirFunctions) {
    const SymScalar x = Var(L"x");
    const SymScalar y = Var(L"y");
    // Both functions have an empty second function, so the name is what separates g from h.
    const SymFunction g(new SymGenericFunction(HBName(L"g"), SymFunction()));
    const SymFunction h(new SymGenericFunction(HBName(L"h"), SymFunction()));
    const SymScalar gx(new FunctionApplication(g, x));
    // Same function, different arguments: equal kinds, the operands decide.
    EXPECT_EQ(gx->CompareKind(SymScalar(new FunctionApplication(g, y)).Node()), kCompareEqual);
    EXPECT_EQ(gx->CompareKind(SymScalar(new FunctionApplication(h, x)).Node()), kCompareBefore);
    // A body function (kind 1) sorts before a generic one (kind 3).
    EXPECT_EQ(gx->CompareKind(SymScalar(new FunctionApplication(Square(), x)).Node()),
              kCompareAfter);
    EXPECT_FALSE(Same(gx, SymScalar(new FunctionApplication(h, x))));
    // The application hands back the very function it was given, not a copy.
    EXPECT_TRUE(gx->GetAppliedFunction().SameFunction(g));
    // Any other node answers with an empty function, so the question can be put to a node without
    // checking its tag first.
    EXPECT_TRUE(x->GetAppliedFunction().IsEmpty());
}

TEST(SpecialNodes, ScalarPlusCountCountsNodesByIdentity) {
    const SymScalar x = Var(L"x");
    const SymScalar alsoX = Var(L"x");
    SymScalarList counts;
    // The first sighting of a node appends an entry with count 1 and the next one raises it to 2,
    // so the list length is the number of distinct nodes and not of occurrences.
    RVScalarPlusCount::CountOccurrence(counts, x);
    RVScalarPlusCount::CountOccurrence(counts, x);
    ASSERT_EQ(counts.Count(), 1);
    EXPECT_EQ(counts.First()->As<RVScalarPlusCount>()->Count(), 2);
    // Matching by canonical equality would have raised the first entry to 3. Identity keeps the
    // two nodes named x apart.
    RVScalarPlusCount::CountOccurrence(counts, alsoX);  // equal, but another node
    ASSERT_EQ(counts.Count(), 2);
    EXPECT_EQ(counts.Second()->As<RVScalarPlusCount>()->Count(), 1);
}

TEST(SpecialNodes, ScalarPlusCountNegatesAndDifferentiatesItsOperand) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar counted(new RVScalarPlusCount(x, 4));
    // Negation gives up the counting wrapper and returns plain -x, so the count of 4 is lost at
    // this point.
    const SymScalar negated = counted->Negate();
    EXPECT_NE(negated.Tag(), NodeTag::ScalarPlusCount);
    EXPECT_TRUE(Same(negated, -x));
    // The count takes no part in the mathematics: the derivative is 1, not 4 or 5.
    EXPECT_TRUE(counted->Derivative(x).IsOne());
}

TEST(SpecialNodes, ValuesOfTheRequestNodes) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar y = Var(L"y", 3);
    struct ValueCase {
        SymScalar node;
        double value;
    };
    SymScalarList list;
    list.Append(SymScalar(new RVAssumption(y, 0)));
    // A request node does not carry out its request to get a value. The derivative of x * y by x
    // would be 3, but the node reports 0. The wrappers pass on their operand's value, so
    // RVScalarPlusCount over y gives 3 and not 3 + 2, and an assumption is worth 0 whatever its
    // operand.
    const std::vector<ValueCase> cases = {
        {SymScalar(new DerivativeRValue(x * y, x)), 0.0},
        {SymScalar(new GCDRValue(x, y)), 1.0},
        {SymScalar(new ImplicitizeRValue(x, y, y)), 2.0},
        {SymScalar(new ExpandRValue(x + y)), 5.0},
        {SymScalar(new SimplifyRValue(x * y)), 6.0},
        {SymScalar(new InertRValue(y, 1)), 3.0},
        {SymScalar(new RVAssumption(y, 1)), 0.0},
        {SymScalar(new RVExpressionWithAssumptions(x, list)), 2.0},
        {SymScalar(new RVScalarPlusCount(y, 2)), 3.0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(NodeClassName(c.node.Tag()));
        // Moves the change counter on so that RefreshedValue works the value out again and does
        // not answer from what was cached at construction.
        AdvanceChangeCounter();
        EXPECT_DOUBLE_EQ(c.node->RefreshedValue().GetValue(), c.value);
    }
}

// --- Texts ------------------------------------------------------------------------------

TEST(SpecialNodes, OwnTexts) {
    const SymScalar x = Var(L"x");
    const SymScalar y = Var(L"y");
    const SymScalar k = Var(L"k");
    const SymScalar n = Var(L"n");
    SymScalarList list;
    list.Append(SymScalar(new RVAssumption(y, 0)));
    // These texts do not show everything a node holds. The inert marker, the kind of an
    // assumption, the assumption list and the count are all absent, so nodes that differ only in
    // those fields can print alike.
    const std::vector<std::pair<SymScalar, std::wstring>> cases = {
        {SymScalar(new DerivativeRValue(x, y)), L"diff(x,y)"},
        {SymScalar(new SolveRValue(x, y, HBReal(1.0))), L"solve(x,y)"},
        {SymScalar(new IndefiniteIntegralRValue(x, y)), L"integrate(x,y)"},
        {SymScalar(new IntegralRValue(x, y, k, n)), L"integrate(x,y,k,n)"},
        {SymScalar(new UnevaluatedSumRValue(x, k, y, n)), L"sum(x,k=y,n)"},
        {SymScalar(new ImplicitizeRValue(x, y, k)), L"implicitize(x,y,k)"},
        {SymScalar(new GCDRValue(x, y)), L"gcd(x,y)"},
        {SymScalar(new ExpandRValue(x)), L"expand(x)"},
        {SymScalar(new SimplifyRValue(x)), L"simplify(x)"},
        {SymScalar(new InertRValue(x, 1)), L"inert(x)"},
        {SymScalar(new RVAssumption(x, 0)), L"(x)"},
        {SymScalar(new RVExpressionWithAssumptions(x, list)), L"(x)"},
        {SymScalar(new RVScalarPlusCount(x, 2)), L"x"},
        {SymScalar(new FunctionApplication(
             SymFunction(new SymGenericFunction(HBName(L"g"), SymFunction())), x)),
         L"g(x)"},
    };
    for (const auto& [node, text] : cases) EXPECT_EQ(node.ToText(), text) << Narrow(text);
}

TEST(SpecialNodes, TextsForOtherSystems) {
    const SymScalar x = Var(L"x");
    const SymScalar y = Var(L"y");
    const SymScalar k = Var(L"k");
    const SymScalar n = Var(L"n");
    const SymScalar solve(new SolveRValue(x, y, HBReal(1.0)));
    EXPECT_EQ(solve->ToMathematica(0), L"Solve[x,y]");
    EXPECT_EQ(solve->ToMaple(0), L"solve(x,y)");
    // For Derive the whole call is wrapped in double quotes, as it is for implicitize below, while
    // the other targets get a bare call.
    EXPECT_EQ(solve->ToDerive(0), L"\"solve(x,y)\"");
    EXPECT_EQ(solve->ToJava(), L"solve(x,y)");

    const SymScalar integral(new IntegralRValue(x, y, k, n));
    EXPECT_EQ(integral->ToMathematica(0), L"Integrate[x,{y,k,n}]");
    // Limits follow the target's own syntax where the printer has one: a braced list for
    // Mathematica, a range for Maple. Maxima receives the four operands as plain arguments.
    EXPECT_EQ(integral->ToMaple(0), L"int(x,y=k..n)");
    EXPECT_EQ(integral->ToMaxima(0), L"int(x,y,k,n)");
    const SymScalar antiderivative(new IndefiniteIntegralRValue(x, y));
    EXPECT_EQ(antiderivative->ToMathematica(0), L"Integrate[x,y]");
    EXPECT_EQ(antiderivative->ToMupad(0), L"int(x,y)");

    const SymScalar sum(new UnevaluatedSumRValue(x, k, y, n));
    EXPECT_EQ(sum->ToMathematica(0), L"Sum[x,{k,y,n}]");
    EXPECT_EQ(sum->ToMaple(0), L"sum(x,k=y..n)");
    EXPECT_EQ(sum->ToNSpire(0), L"sum(x,k,y,n)");

    const SymScalar implicitize(new ImplicitizeRValue(x, y, k));
    EXPECT_EQ(implicitize->ToMathematica(0), L"Implicitize[x,y,k]");
    EXPECT_EQ(implicitize->ToDerive(0), L"\"implicitize(x,y,k)\"");

    // Taken from the number printer and not written out, so the expectations below stay valid if
    // integers come to be printed differently.
    const std::wstring zero = SymScalar(0)->ToMaple(0);
    EXPECT_EQ(SymScalar(new RVAssumption(x, 0))->ToMaple(0), L"x>" + zero);
    EXPECT_EQ(SymScalar(new RVAssumption(x, 1))->ToMaple(0), L"x<" + zero);
    // Kind 9 has no relation sign, so the operand and the zero are printed with nothing between
    // them. No exception is raised.
    EXPECT_EQ(SymScalar(new RVAssumption(x, 9))->ToMaple(0), L"x" + zero);

    SymScalarList list;
    list.Append(SymScalar(new RVAssumption(x, 0)));
    list.Append(SymScalar(new RVAssumption(y, 1)));
    const SymScalar with(new RVExpressionWithAssumptions(x, list));
    // The expression comes first, then the assumptions in list order, each with its own relation.
    EXPECT_EQ(with->ToMaple(0), L"[x,x>" + zero + L",y<" + zero + L"]");
    EXPECT_EQ(with->ToMathematica(0), L"{x,x>" + SymScalar(0)->ToMathematica(0) + L",y<" +
                                          SymScalar(0)->ToMathematica(0) + L"}");
    // Java output keeps only the expression and drops the assumptions.
    EXPECT_EQ(with->ToJava(), x->ToJava());
}

TEST(SpecialNodes, ContentMathML) {
    const SymScalar x = Var(L"x");
    const SymScalar y = Var(L"y");
    const SymScalar k = Var(L"k");
    const SymScalar n = Var(L"n");
    // Expected strings are put together from the operands' own output, so a change in how a
    // variable or number is written does not disturb these checks. Only the surrounding elements
    // and their order are tested.
    auto m = [](const SymScalar& s) { return s->ToMathMLContent(15); };
    // The output order differs from the constructor order: the bound variable and limits come
    // before the integrand, which is the first constructor argument but is written last.
    EXPECT_EQ(m(SymScalar(new IntegralRValue(x, y, k, n))),
              L"<apply><int/><bvar>" + m(y) + L"</bvar><lowlimit>" + m(k) +
                  L"</lowlimit><uplimit>" + m(n) + L"</uplimit>" + m(x) + L"</apply>");
    EXPECT_EQ(m(SymScalar(new IndefiniteIntegralRValue(x, y))),
              L"<apply><int/><bvar>" + m(y) + L"</bvar>" + m(x) + L"</apply>");
    EXPECT_EQ(m(SymScalar(new UnevaluatedSumRValue(x, k, y, n))),
              L"<apply><sum/><bvar>" + m(k) + L"</bvar><lowlimit>" + m(y) +
                  L"</lowlimit><uplimit>" + m(n) + L"</uplimit>" + m(x) + L"</apply>");
    EXPECT_EQ(m(SymScalar(new RVAssumption(x, 1))),
              L"<apply><lt/>" + m(x) + m(SymScalar(0)) + L"</apply>");
    // An unknown kind yields an empty string here, whereas the Maple printer still writes the
    // operand and the zero.
    EXPECT_EQ(m(SymScalar(new RVAssumption(x, 6))), L"");
    // No element for the wrappers: the operand's content.
    EXPECT_EQ(m(SymScalar(new InertRValue(x + y, 2))), m(x + y));
    EXPECT_EQ(m(SymScalar(new RVScalarPlusCount(x + y, 2))), m(x + y));
    EXPECT_EQ(m(SymScalar(new DerivativeRValue(x, y))),
              L"<apply><diff/>" + m(x) + m(y) + L"</apply>");
    const SymFunction g(new SymGenericFunction(HBName(L"g"), SymFunction()));
    EXPECT_EQ(m(SymScalar(new FunctionApplication(g, x))),
              L"<apply><fn><ci>g</ci></fn>" + m(x) + L"</apply>");
    SymScalarList list;
    list.Append(SymScalar(new RVAssumption(y, 0)));
    // Unlike the Java form, content MathML keeps the assumptions, as further items of a list after
    // the expression.
    EXPECT_EQ(m(SymScalar(new RVExpressionWithAssumptions(x, list))),
              L"<list>" + m(x) + m(*list.First()) + L"</list>");
}

TEST(SpecialNodes, LayoutsOfIntegralsAndAssumptions) {
    const SymScalar x = Var(L"x");
    const LayoutOptions options;
    EXPECT_EQ(SymScalar(new IntegralRValue(x, x, x, x))->BuildLayout(options)->ToLinearText(),
              L"integrate(x,x,x,x)");
    // The layout of an assumption begins with its own separator, so that it can follow the
    // expression it belongs to.
    EXPECT_EQ(SymScalar(new RVAssumption(x, 0))->BuildLayout(options)->ToLinearText(), L" | x>0");
    // An assumption of another kind shows nothing; an empty list shows the expression.
    EXPECT_NO_THROW(SymScalar(new RVAssumption(x, 5))->BuildLayout(options));
    // With no assumptions there is no first entry to lay out, so the builder has to cope with an
    // empty list.
    EXPECT_NO_THROW(
        SymScalar(new RVExpressionWithAssumptions(x, SymScalarList()))->BuildLayout(options));
}

// --- Byte image ------------------------------------------------------------------------

TEST(SpecialNodes, EveryKindRoundTripsThroughTheByteImage) {
    NodeLeakCheck leaks;
    const SymScalar x = Var(L"x", 2);
    const SymScalar y = Var(L"y", 3);
    for (const KindCase& c : Kinds()) {
        SCOPED_TRACE(NodeClassName(c.tag));
        // The sum as second operand puts a nested node into the images of those kinds that use b,
        // so more than bare variables has to be restored.
        const SymScalar n = c.make(x, y + Int(1));
        const SymScalar back = ScalarFrom(ImageOf(n));
        EXPECT_EQ(back.Tag(), c.tag);
        EXPECT_TRUE(Same(back, n));
        // Writing the restored node again must give identical bytes. This catches a field that was
        // read back wrongly but plays no part in the canonical comparison above.
        EXPECT_EQ(ImageOf(back), ImageOf(n));
    }
}

TEST(SpecialNodes, ImageKeepsAssumptionKindsListsAndAppliedFunctions) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar assumption(new RVAssumption(x, 1));
    EXPECT_EQ(ScalarFrom(ImageOf(assumption)).As<RVAssumption>()->Kind(), 1);

    SymScalarList list;
    // This assumption, the second one and the expression below all refer to the one node x, which
    // sets up the sharing check after reading.
    list.Append(assumption);
    list.Append(SymScalar(new RVAssumption(x * x, 0)));
    const SymScalar with(new RVExpressionWithAssumptions(x + Int(1), list));
    const SymScalar back = ScalarFrom(ImageOf(with));
    const auto* node = back.As<RVExpressionWithAssumptions>();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Assumptions().Count(), 2);
    EXPECT_EQ(node->Assumptions().First()->As<RVAssumption>()->Kind(), 1);
    // x is one node in the image, shared by the expression and the assumptions.
    EXPECT_TRUE(node->Assumptions().First()->Node().OperandAt(0)->SameNode(
                    *node->Expression()->OperandAt(1)) ||
                node->Assumptions().First()->Node().OperandAt(0)->SameNode(
                    *node->Expression()->OperandAt(0)));

    // This g has Square as its second function, so the image must store a function inside a
    // function. Evaluating at 3 after reading gives 9 only if the inner one came back too.
    const SymFunction g(new SymGenericFunction(HBName(L"g"), Square()));
    const SymScalar application(new FunctionApplication(g, x));
    const SymScalar readBack = ScalarFrom(ImageOf(application));
    const SymFunction f = readBack->GetAppliedFunction();
    // An empty function would make the calls through f below invalid, so the test stops here if
    // there is none.
    ASSERT_FALSE(f.IsEmpty());
    EXPECT_EQ(f->FunctionKind(), SymBaseFunction::kGenericFunction);
    EXPECT_EQ(f->NameText(), L"g");
    EXPECT_DOUBLE_EQ(f->EvaluateNumeric(HBReal(3.0)).GetValue(), 9.0);
}

TEST(SpecialNodes, DamagedImagesOfSpecialKindsFail) {
    using stream_test::ImageBuilder;
    // An application whose function kind is 2 (no such kind).
    ImageBuilder unknownKind;
    // Builds a well-formed start: an application node with the small integer 5 as its operand. The
    // next two cases repeat these steps exactly, so what is written afterwards for the function is
    // the only difference between them.
    unknownKind.Int(1).Cached(0).Int(1).Node(ToInt(NodeTag::FunctionApplication));
    unknownKind.Cached(5).Int(2).Node(1).SmallInteger(5);
    unknownKind.Int(2);
    EXPECT_THROW(ScalarFrom(unknownKind.Image(2)), StreamFormatError);

    // An application with no function (kind 0).
    ImageBuilder noFunction;
    noFunction.Int(1).Cached(0).Int(1).Node(ToInt(NodeTag::FunctionApplication));
    noFunction.Cached(5).Int(2).Node(1).SmallInteger(5);
    // Kind 0 stands for the absence of a function, and an application cannot do without one.
    noFunction.Int(0);
    EXPECT_THROW(ScalarFrom(noFunction.Image(2)), StreamFormatError);

    // Derivative functions nested without end: rejected at the nesting bound.
    ImageBuilder nested;
    nested.Int(1).Cached(0).Int(1).Node(ToInt(NodeTag::FunctionApplication));
    nested.Cached(5).Int(2).Node(1).SmallInteger(5);
    // Each 4 announces a derivative function, whose inner function must then be read in turn.
    // Going five past kMaxFunctionNesting makes sure the limit is crossed, since otherwise the
    // input would decide how deep the reading goes.
    for (int i = 0; i < kMaxFunctionNesting + 5; ++i) nested.Int(4);
    EXPECT_THROW(ScalarFrom(nested.Image(2)), StreamFormatError);

    // An assumption list whose count exceeds the image.
    ImageBuilder longList;
    longList.Int(1).Cached(0).Int(1).Node(ToInt(NodeTag::ExpressionWithAssumptions));
    longList.Cached(5).Int(2).Node(1).SmallInteger(5);
    // A million entries are announced and none follow. The reader has to report a format error
    // instead of relying on the count.
    longList.Int(1000000);
    EXPECT_THROW(ScalarFrom(longList.Image(2)), StreamFormatError);
}

}  // namespace test_special_nodes
}  // namespace qb
