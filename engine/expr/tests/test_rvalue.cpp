// The expression node base and the arity bases: sharing and release, the value
// cache, operand access, structural copies, kind comparison, sign codes, the
// dependency mark, flattening, and the factory's answers per tag.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/rvalue.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/tests/test_nodes.h"

namespace qb {
namespace test_rvalue {

using namespace testing_nodes;

// Every test must leave no node alive that it created.
class NodeTest : public ::testing::Test {
protected:
    // The baseline is a difference point, not zero: nodes that were alive before the test, such as
    // those held by statics, do not count against it.
    void SetUp() override { liveAtStart_ = RValue::LiveNodeCount(); }
    // Runs after the test body has returned, so the body's local handles have already released
    // their nodes. A count above the baseline means a reference was taken and not given back.
    void TearDown() override { EXPECT_EQ(RValue::LiveNodeCount(), liveAtStart_) << "node leak"; }

private:
    int64_t liveAtStart_ = 0;
};

using Sharing = NodeTest;

// A node built with new starts at count zero and belongs to nobody. The first handle brings it to
// one, and the release that returns it to zero deletes it.
TEST_F(Sharing, NodeTakenByTwoHandlesIsDestroyedOnTheSecondRelease) {
    const int64_t before = RValue::LiveNodeCount();
    auto* node = new TestLeaf(L"x", 1);
    EXPECT_EQ(node->RefCount(), 0);
    {
        SymScalar a(node);
        EXPECT_EQ(node->RefCount(), 1);
        {
            SymScalar b = a;
            EXPECT_EQ(node->RefCount(), 2);
        }
        EXPECT_EQ(node->RefCount(), 1);
        // Two handles existed a moment ago, but copying a handle adds a reference and makes no
        // node, so the live count rose by one.
        EXPECT_EQ(RValue::LiveNodeCount(), before + 1);
    }
    // The node is gone here and the raw pointer dangles, so the check asks the global count and
    // does not touch the node.
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

// Follows two nodes through each form of assignment. A missed release shows up as a leak in
// TearDown, a surplus one as a count that is too low here.
TEST_F(Sharing, AssignmentKeepsCountsRight) {
    SymScalar x = Leaf(L"x");
    SymScalar y = Leaf(L"y");
    const RValue* xNode = x.NodePtr();
    const RValue* yNode = y.NodePtr();

    SymScalar h = x;  // x's node: 2
    // Releasing before taking would be dangerous in a self-assignment. The count has to stay at 2,
    // one for x and one for h.
    h = *&h;            // self-assignment
    EXPECT_EQ(xNode->RefCount(), 2);
    h = x;  // same node: only the value is copied
    EXPECT_EQ(xNode->RefCount(), 2);
    // Changing nodes moves one reference: x's node goes from 2 to 1 and y's from 1 to 2.
    h = y;
    EXPECT_EQ(xNode->RefCount(), 1);
    EXPECT_EQ(yNode->RefCount(), 2);

    // A move hands over h's reference instead of adding one, so y's node stays at 2, now held by y
    // and moved.
    SymScalar moved = std::move(h);
    EXPECT_TRUE(h.IsEmpty());  // NOLINT: moved-from handles are empty
    EXPECT_EQ(yNode->RefCount(), 2);
    // Both handles hold a reference to the same node, so the move has to drop one of them: 2
    // becomes 1, held by moved alone.
    moved = std::move(y);  // both on y's node: the duplicate count goes
    EXPECT_EQ(yNode->RefCount(), 1);
}

TEST_F(Sharing, AssigningAnOperandOverItsOnlyParentIsSafe) {
    SymScalar h = Function(Function(Leaf(L"x", 3)));
    // h holds the only reference to the outer node; its operand must survive.
    h = h->Operand1();
    EXPECT_EQ(h.ToText(), L"f(x)");
    // The same step one level down: h is the sole owner of f(x), and the leaf must outlive the
    // node it is taken from.
    h = h->Operand1();
    EXPECT_EQ(h.ToText(), L"x");
}

// An empty handle has no node to count, copy or ask, so each operation must cope with a null
// pointer. Its value reads as zero.
TEST_F(Sharing, EmptyHandlesCopyAssignAndDestroy) {
    SymScalar a(nullptr);
    SymScalar b(static_cast<RValue*>(nullptr));
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.Value(), HBReal(0));
    a = b;
    SymScalar c = a;
    EXPECT_TRUE(c.IsEmpty());
    c.CopyStructure();  // accepted on an empty handle
    c.DeepCopy();
    EXPECT_TRUE(c.IsEmpty());
    // Fills the handle and then empties it by assignment. The leaf has to be released at that
    // point, or the fixture reports it.
    c = Leaf(L"x");
    c = a;
    EXPECT_TRUE(c.IsEmpty());
}

TEST_F(Sharing, ReleasingTheRootFreesTheWholeTree) {
    const int64_t before = RValue::LiveNodeCount();
    {
        SymScalar x = Leaf(L"x");
        SymScalar tree = Sum({Product({x, Leaf(L"y")}), Function(x), Power(x, Leaf(L"n"))});
        // Seven nodes: x, y, n, the product, the function, the power and the sum. x is used three
        // times but exists once.
        EXPECT_EQ(RValue::LiveNodeCount(), before + 7);
    }
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

using ValueCache = NodeTest;

TEST_F(ValueCache, NewNodeIsStaleWithFiniteZero) {
    SymScalar f = Function(Leaf(L"x", 2));
    EXPECT_TRUE(f->IsStale());
    // A stamp one behind the counter makes a new node stale without a separate flag, so the first
    // refresh computes it.
    EXPECT_EQ(f->EvaluationStamp(), ChangeCounter() - 1);
    EXPECT_EQ(f->CachedValue(), HBReal(0));
    // The handle made from the node caches the node's NumericValue.
    EXPECT_EQ(f.Value(), HBReal(4));
}

// Staleness is decided by comparing the node's stamp with the change counter, not by watching the
// operands. Whoever changes a value must advance the counter, or cached results stay in use.
TEST_F(ValueCache, CurrentNodeIsNotRecomputedUntilTheCounterMoves) {
    auto* x = new TestLeaf(L"x", 2);
    SymScalar xs(x);
    SymScalar f = Function(xs);
    EXPECT_EQ(f->RefreshedValue(), HBReal(4));
    EXPECT_FALSE(f->IsStale());

    // The new value does not move the counter, so f keeps 2*2 = 4 even though its operand now
    // holds 5.
    x->SetValue(HBReal(5));  // behind the node's back
    EXPECT_EQ(f->RefreshedValue(), HBReal(4));

    // One step of the counter makes f and x stale together. The next refresh reaches the leaf and
    // gives 2*5 = 10.
    AdvanceChangeCounter();
    EXPECT_TRUE(f->IsStale());
    EXPECT_TRUE(xs->IsStale());
    EXPECT_EQ(f->RefreshedValue(), HBReal(10));
}

TEST_F(ValueCache, SharedNodeIsRecomputedOncePerCounterValue) {
    SymScalar shared = Function(Leaf(L"x", 1));
    SymScalar tree = Sum({shared, Product({shared, shared}), shared});
    AdvanceChangeCounter();
    // Reset after the tree is built and the counter advanced, so that the count covers the
    // following refresh and nothing from construction.
    gRefreshCount = 0;
    EXPECT_EQ(tree->RefreshedValue(), HBReal(2 + 4 + 2));
    // x, f(x), the product and the sum: once each, however often f(x) is shared.
    EXPECT_EQ(gRefreshCount, 4);
    // The counter has not moved since the last call, so the root answers from its cache and the
    // refresh count stays at 4.
    EXPECT_EQ(tree->RefreshedValue(), HBReal(8));
    EXPECT_EQ(gRefreshCount, 4);
}

TEST_F(ValueCache, NumericValueReadsTheOperandHandlesWithoutStoring) {
    SymScalar f = Function(Leaf(L"x", 3));
    const int32_t stamp = f->EvaluationStamp();
    // Writes to the value cached in f's operand handle, not to the leaf, which still holds 3.
    // NumericValue then gives 2*10 = 20, which shows that it reads the handle.
    f.MutableNode().Operand1Ptr()->SetCachedValue(HBReal(10));
    EXPECT_EQ(f->NumericValue(), HBReal(20));
    // The node's own cache and stamp are untouched, so asking for the numeric value does not make
    // a stale node look current.
    EXPECT_EQ(f->CachedValue(), HBReal(0));
    EXPECT_EQ(f->EvaluationStamp(), stamp);
}

TEST_F(ValueCache, EvaluationStampWrapsAroundTheCounter) {
    // The stamp of a new node is the counter minus one, also across the wrap.
    const uint32_t saved = detail::tChangeCounter;
    // Read as a signed number this counter is INT32_MIN. One less in unsigned arithmetic is
    // 0x7fffffff, which is INT32_MAX, so the stamp differs from the counter across the wrap as
    // well.
    detail::tChangeCounter = 0x80000000u;
    {
        SymScalar x = Leaf(L"x");
        EXPECT_EQ(ChangeCounter(), INT32_MIN);
        EXPECT_EQ(x->EvaluationStamp(), INT32_MAX);
        EXPECT_TRUE(x->IsStale());
        EXPECT_EQ(x->RefreshedValue(), HBReal(0));
        EXPECT_FALSE(x->IsStale());
    }
    // Restored after the inner block, so x, stamped under the altered counter, is already gone.
    // The checks above are EXPECTs, which do not return on failure, so this line is still reached.
    detail::tChangeCounter = saved;
}

using OperandAccess = NodeTest;

// By value a leaf stands in for any operand asked of it here, but there is no operand slot to
// point at, so the address forms give null.
TEST_F(OperandAccess, LeafAnswersItselfAndHasNoOperandAddresses) {
    SymScalar x = Leaf(L"x");
    EXPECT_TRUE(x->Operand1().SameNode(x));
    EXPECT_TRUE(x->Operand2().SameNode(x));
    EXPECT_TRUE(x->Operand4().SameNode(x));
    EXPECT_TRUE(x->LastOperand().SameNode(x));
    EXPECT_TRUE(x->LastFactor().SameNode(x));
    EXPECT_EQ(x.MutableNode().Operand1Ptr(), nullptr);
    EXPECT_EQ(x.MutableNode().Operand2Ptr(), nullptr);
    EXPECT_EQ(x.MutableNode().LastOperandPtr(), nullptr);
    // A leaf reports one operand and yet has none at index 0. A loop up to OperandCount must
    // therefore still test the pointer from OperandAt.
    EXPECT_EQ(x->OperandCount(), 1);
    EXPECT_EQ(x->OperandAt(0), nullptr);
}

// Asking a fixed-arity node for an operand past its end falls back to its last one, whereas
// OperandAt with an index past the end gives null.
TEST_F(OperandAccess, FixedArityOperandsAndTheirFallbacks) {
    SymScalar a = Leaf(L"a"), b = Leaf(L"b"), c = Leaf(L"c"), d = Leaf(L"d");

    SymScalar unary = Function(a);
    EXPECT_EQ(unary->OperandCount(), 1);
    EXPECT_TRUE(unary->Operand1().SameNode(a));
    EXPECT_TRUE(unary->Operand2().SameNode(a));  // its only operand
    EXPECT_EQ(unary.MutableNode().Operand2Ptr(), unary.MutableNode().Operand1Ptr());

    SymScalar binary = Power(a, b);
    EXPECT_EQ(binary->OperandCount(), 2);
    EXPECT_TRUE(binary->Operand2().SameNode(b));
    EXPECT_TRUE(binary->Operand3().SameNode(b));
    EXPECT_TRUE(binary->LastOperand().SameNode(b));
    EXPECT_TRUE(binary.MutableNode().Operand2Ptr()->SameNode(b));

    SymScalar ternary(new TestTernary(a, b, c));
    EXPECT_EQ(ternary->OperandCount(), 3);
    EXPECT_TRUE(ternary->Operand3().SameNode(c));
    EXPECT_TRUE(ternary->Operand4().SameNode(c));
    // For three operands LastOperand is b, not c. Code that needs the final operand of a ternary
    // node must ask for Operand3.
    EXPECT_TRUE(ternary->LastOperand().SameNode(b));  // the base rule: Operand2

    SymScalar quaternary(new TestQuaternary(a, b, c, d));
    EXPECT_EQ(quaternary->OperandCount(), 4);
    EXPECT_TRUE(quaternary->Operand4().SameNode(d));
    EXPECT_TRUE(quaternary->OperandAt(3)->SameNode(d));
    EXPECT_EQ(quaternary->OperandAt(4), nullptr);
    EXPECT_EQ(quaternary.Value(), HBReal(0));
}

TEST_F(OperandAccess, NaryOperandsAndLastOperand) {
    SymScalar a = Leaf(L"a"), b = Leaf(L"b"), c = Leaf(L"c");
    SymScalar sum = Sum({a, b, c});
    EXPECT_EQ(sum->OperandCount(), 3);
    EXPECT_TRUE(sum->Operand1().SameNode(a));
    EXPECT_TRUE(sum->Operand3().SameNode(c));
    EXPECT_TRUE(sum->LastOperand().SameNode(c));
    EXPECT_TRUE(sum.MutableNode().LastOperandPtr()->SameNode(c));
    EXPECT_TRUE(sum.MutableNode().Operand2Ptr()->SameNode(b));

    // Unlike a unary node, a sum with one operand does not fall back to the first for the second
    // address: it gives null.
    SymScalar one = Sum({a});
    EXPECT_EQ(one.MutableNode().Operand2Ptr(), nullptr);
    SymScalar empty = Sum({});
    EXPECT_EQ(empty.MutableNode().Operand1Ptr(), nullptr);
    EXPECT_EQ(empty.MutableNode().LastOperandPtr(), nullptr);
    EXPECT_EQ(empty->OperandCount(), 0);
}

// What remains depends on the operand count: three leave a new node over the first two, two leave
// the bare first operand without a wrapper, and one or none leave the neutral element, 0 for a sum
// and 1 for a product.
TEST_F(OperandAccess, OtherFactorsDropsTheLastOperand) {
    SymScalar x = Leaf(L"x"), y = Leaf(L"y"), z = Leaf(L"z");
    EXPECT_EQ(Sum({x, y, z})->OtherFactors().ToText(), L"(x+y)");
    EXPECT_TRUE(Sum({x, y})->OtherFactors().SameNode(x));  // the first operand itself
    EXPECT_TRUE(Sum({x})->OtherFactors()->IsZero());       // the kind's identity
    EXPECT_TRUE(Product({x})->OtherFactors()->IsOne());
    EXPECT_TRUE(Product({})->OtherFactors()->IsOne());
}

using Copies = NodeTest;

TEST_F(Copies, CopyStructureOwnsTheInteriorAndSharesTheLeaves) {
    SymScalar x = Leaf(L"x", 2), y = Leaf(L"y", 3);
    SymScalar inner = Product({x, y});
    SymScalar original = Sum({inner, Function(x), Power(x, y)});

    SymScalar copy = original;
    // Until this call both handles share one root. The call gives copy its own interior nodes,
    // which is needed before anything below it is edited in place.
    copy.CopyStructure();
    EXPECT_FALSE(copy.SameNode(original));
    EXPECT_EQ(copy.ToText(), original.ToText());
    EXPECT_EQ(copy.Value(), original.Value());
    // A borrowed pointer, valid as long as copy keeps its product node.
    const RValue* copiedInner = copy->OperandAt(0)->NodePtr();
    EXPECT_NE(copiedInner, inner.NodePtr());
    EXPECT_EQ(copiedInner->OperandAt(0)->NodePtr(), x.NodePtr());  // leaves shared
    EXPECT_NE(copy->OperandAt(1)->NodePtr(), original->OperandAt(1)->NodePtr());
    EXPECT_EQ(copy->OperandAt(2)->NodePtr()->OperandAt(1)->NodePtr(), y.NodePtr());

    // Changing the copy in place leaves the original alone.
    AsNary(copy->OperandAt(0)->MutableNode())->MutableOperands().pop_back();
    EXPECT_EQ(original.ToText(), L"((x*y)+f(x)+x^y)");
    EXPECT_EQ(copy.ToText(), L"((x)+f(x)+x^y)");
    // inner is also the first operand of original, so a shared product would have lost its y here
    // too.
    EXPECT_EQ(inner->OperandCount(), 2);
}

TEST_F(Copies, StructuralCopyKeepsEachOperandsCachedValue) {
    SymScalar x = Leaf(L"x", 2);
    SymScalar f = Function(x);
    // Makes the operand handle disagree with its leaf, 7 against 2, so the copy shows which of the
    // two it carried over.
    f.MutableNode().Operand1Ptr()->SetCachedValue(HBReal(7));
    SymScalar copy = f->CopyStructure();
    EXPECT_EQ(copy->OperandAt(0)->Value(), HBReal(7));
    // 2*7 = 14. A copy that went back to the leaf for its operand would give 4.
    EXPECT_EQ(copy.Value(), HBReal(14));
}

using KindOrder = NodeTest;

TEST_F(KindOrder, ByTagWithProductsAndPowersDeciding) {
    SymScalar x = Leaf(L"x");
    SymScalar f = Function(x);      // tag 27
    SymScalar power = Power(x, x);  // tag 16
    SymScalar sum = Sum({x});       // tag 12
    // The lower tag comes first: 12 is before 27, and swapping the sides swaps the answer.
    EXPECT_EQ(sum->CompareKind(f.Node()), kCompareBefore);
    EXPECT_EQ(f->CompareKind(sum.Node()), kCompareAfter);
    // Against a power, the power answers and the answer is mirrored.
    EXPECT_EQ(f->CompareKind(power.Node()), MirrorComparison(power->CompareKind(f.Node())));
    EXPECT_EQ(f->CompareKind(power.Node()), kCompareAfter);
    EXPECT_EQ(sum->CompareKind(power.Node()), kCompareBefore);
    // Two separate nodes of the same class are equal in kind: node identity plays no part.
    EXPECT_EQ(f->CompareKind(Function(x).Node()), kCompareEqual);
}

TEST_F(KindOrder, CanonicalEqualityLooksThroughSharing) {
    SymScalar x = Leaf(L"x"), y = Leaf(L"y");
    // The two x leaves are different nodes with the same name, so equality rests on content and
    // not on the pointer.
    EXPECT_TRUE(AreCanonicallyEqual(Sum({x, Function(y)}), Sum({Leaf(L"x"), Function(y)})));
    // Operands are compared position by position, so the same terms in another order are unequal.
    // The next check covers a list that is a prefix of the other.
    EXPECT_FALSE(AreCanonicallyEqual(Sum({x, y}), Sum({y, x})));
    EXPECT_FALSE(AreCanonicallyEqual(Sum({x, y}), Sum({x, y, y})));
    EXPECT_FALSE(AreCanonicallyEqual(Sum({x, y}), Product({x, y})));
    EXPECT_EQ(x->PolynomialDegree(Leaf(L"x")), 1);
    EXPECT_EQ(x->PolynomialDegree(y), 0);
}

// Code 3 must satisfy both the non-negative and the angle predicate, while code 0 satisfies none.
// A false IsNegative therefore does not imply that IsNonNegative is true.
TEST(SignCodes, PredicatesFollowTheStoredCode) {
    struct Case {
        int32_t code;
        bool nonNegative, negative, angle;
    };
    for (const Case& c : {Case{0, false, false, false}, Case{1, true, false, false},
                          Case{2, false, true, false}, Case{3, true, false, true}}) {
        SymScalar x = Leaf(L"x");
        x.MutableNode().SetSignCode(c.code);
        EXPECT_EQ(x->IsNonNegative(), c.nonNegative) << c.code;
        EXPECT_EQ(x->IsNegative(), c.negative) << c.code;
        EXPECT_EQ(x->IsAngleZeroToPi(), c.angle) << c.code;
    }
}

TEST(NodeDefaults, LeafAnswersTheTableDefaults) {
    SymScalar x = Leaf(L"x");
    EXPECT_EQ(x->TruthValue(), 0);
    EXPECT_FALSE(x->IsCondition());
    EXPECT_TRUE(x->IsExpanded());
    EXPECT_FALSE(x->NeedsExpansion());
    EXPECT_TRUE(x->IsSorted());
    EXPECT_EQ(x->LeadingSign(), 1);
    int16_t small = 7;
    EXPECT_FALSE(x->FitsSmallInt(small));
    int16_t p = 0, q = 0;
    EXPECT_FALSE(x->PiMultiple(p, q));
    // Starts at a value other than the expected 0, so the check proves that the call writes its
    // output argument.
    int32_t code = 9;
    EXPECT_TRUE(x->SplitPiMultiple(code).SameNode(x));
    EXPECT_EQ(code, 0);
    SymScalar positive(nullptr);
    // The answer is false, but the output handle is still set, to the leaf itself, so it does not
    // stay empty.
    EXPECT_FALSE(x->ExtractNegation(positive));
    EXPECT_TRUE(positive.SameNode(x));
    EXPECT_TRUE(x->Expand().SameNode(x));
    EXPECT_TRUE(x->CopyStructure().SameNode(x));
    EXPECT_TRUE(x->DeepCopy().SameNode(x));
    EXPECT_EQ(x->ToTextDefault(), L"x");
    EXPECT_EQ(RValue::Parenthesize(L"a+b"), L"(a+b)");
}

TEST(NodeDefaults, InfinityWordsOfMupadDeriveAndMaxima) {
    SymScalar big = Leaf(L"big", 0);
    // The infinity is put in the value while the name stays "big". The printers look at the value
    // first, and a finite leaf prints its name.
    big.MutableNode().SetValue(HBReal(HBReal::Kind::PlusInfinity));
    SymScalar small = Leaf(L"small", 0);
    small.MutableNode().SetValue(HBReal(HBReal::Kind::MinusInfinity));
    EXPECT_EQ(big->ToMupad(0), L"infinity");
    EXPECT_EQ(small->ToMupad(0), L"-infinity");
    EXPECT_EQ(big->ToDerive(0), L"inf");
    EXPECT_EQ(small->ToMaxima(0), L"-inf");
    EXPECT_EQ(Leaf(L"x")->ToMaxima(0), L"x");
    EXPECT_EQ(Leaf(L"x")->ToMathematica(1), L"x");
}

TEST(NodeDefaults, OneOperandPrintersUseTheNames) {
    SymScalar f = Function(Leaf(L"x"));
    EXPECT_EQ(f->ToMathematica(1), L"F[x]");
    EXPECT_EQ(f->ToJava(), L"Math.f(x)");
    EXPECT_EQ(f->ToMaple(1), L"f(x)");
    EXPECT_EQ(f->ToNSpire(1), L"f(x)");
}

using Dependence = NodeTest;

TEST_F(Dependence, ArityBasesMarkFromAllOperandsAndKeepTheMemo) {
    SymScalar x = Leaf(L"x"), y = Leaf(L"y");
    SymScalar tree = Sum({Function(y), Power(x, y)});
    // The variable passed is a fresh leaf, so the match is by name. f(y) comes out independent,
    // and x^y makes the sum above it dependent.
    tree.MutableNode().MarkDependence(Leaf(L"x"));
    EXPECT_EQ(tree->DependencyState(), RValue::kDependsOnVariable);
    EXPECT_EQ(tree->OperandAt(0)->NodePtr()->DependencyState(), RValue::kIndependentOfVariable);
    EXPECT_EQ(tree->OperandAt(1)->NodePtr()->DependencyState(), RValue::kDependsOnVariable);
    // A second mark, for any variable, changes nothing.
    tree.MutableNode().MarkDependence(Leaf(L"z"));
    // z does not occur in the tree, yet the state still says dependent. The mark answers for the
    // variable of the first call, not the latest one.
    EXPECT_EQ(tree->DependencyState(), RValue::kDependsOnVariable);
}

using ArityOperations = NodeTest;

TEST_F(ArityOperations, SubstituteAndEvaluateWithGoThroughTheOperands) {
    SymScalar x = Leaf(L"x", 1), y = Leaf(L"y", 2);
    SymScalar tree = Sum({Function(x), Power(y, x), Product({x, y})});
    // With x = 3 and y = 2 the terms are 2*3 = 6, 2^3 = 8 and 3*2 = 6.
    EXPECT_EQ(tree->EvaluateWith(Leaf(L"x"), HBReal(3)), HBReal(6 + 8 + 6));
    SymScalar substituted = tree->Substitute(Leaf(L"x"), Leaf(L"t", 3), true);
    EXPECT_EQ(substituted.ToText(), L"(f(t)+y^t+(t*y))");
    // Substitution builds a new tree and leaves the one it was called on unchanged. Since t holds
    // 3, the new tree has the value computed above.
    EXPECT_EQ(tree.ToText(), L"(f(x)+y^x+(x*y))");
    EXPECT_EQ(substituted->NumericValue(), HBReal(6 + 8 + 6));
}

TEST_F(ArityOperations, IsConstantNeedsEveryOperandConstant) {
    // Test leaves are not numbers, so nothing over them is constant; an empty sum is.
    EXPECT_FALSE(Function(Leaf(L"x"))->IsConstant());
    // With no operands there is none that fails the test, so the answer is true.
    EXPECT_TRUE(Sum({})->IsConstant());
}

TEST_F(ArityOperations, FlattenSplicesNestedNodesOfTheSameKindAtTheEnd) {
    SymScalar x = Leaf(L"x"), y = Leaf(L"y"), z = Leaf(L"z"), w = Leaf(L"w");
    SymScalar s = Sum({Sum({x, y}), z});
    // z keeps its place and the nested sum's x and y go to the end, so flattening changes the
    // order of the terms.
    AsNary(s.MutableNode())->Flatten();
    EXPECT_EQ(s.ToText(), L"(z+x+y)");

    // The middle sum is replaced by its own operands at the end, and one of these is again a sum,
    // so appended operands must be examined too. The product is another kind and stays whole.
    SymScalar deep = Sum({w, Sum({Sum({x, y}), Product({z, w})}), z});
    AsNary(deep.MutableNode())->Flatten();
    EXPECT_EQ(deep.ToText(), L"(w+z+(z*w)+x+y)");
}

TEST(Factory, MakesEveryNodeClassAndNothingForOtherTags) {
    const int64_t before = RValue::LiveNodeCount();
    for (int32_t tag = 1; tag <= kLastNodeTag; ++tag) {
        // The tag numbers have gaps, so numbers without a class are skipped here. The second loop
        // checks some of them.
        if (!IsNodeClassTag(tag)) continue;
        // Create hands back a raw node that no handle has counted yet, so a unique_ptr can own it.
        // Giving the same node to a SymScalar as well would delete it twice.
        std::unique_ptr<RValue> node(RValueFactory::Create(tag));
        ASSERT_NE(node, nullptr) << NodeClassName(static_cast<NodeTag>(tag));
        EXPECT_EQ(ToInt(node->TypeTag()), tag) << NodeClassName(static_cast<NodeTag>(tag));
    }
    // An unknown tag is answered with null and not with an exception, so a caller has to test the
    // result before using it.
    for (int32_t tag : {std::numeric_limits<int32_t>::min(), -1, 0, 9, 11, 50, kLastNodeTag + 1,
                        1000, std::numeric_limits<int32_t>::max()}) {
        EXPECT_EQ(RValueFactory::Create(tag), nullptr) << tag;
    }
    // The stream code of a minus infinity is no class tag but makes that number.
    std::unique_ptr<RValue> minusInfinity(RValueFactory::Create(kNegativeInfinityStreamTag));
    ASSERT_NE(minusInfinity, nullptr);
    EXPECT_EQ(minusInfinity->TypeTag(), NodeTag::InfiniteNumber);
    // Released by hand because the count below is taken while minusInfinity is still in scope.
    minusInfinity.reset();
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

TEST(Factory, ArityTableAndClassNames) {
    // -1 stands for any number of operands, 0 for a node without operands.
    EXPECT_EQ(ArityOfTag(NodeTag::Sum), -1);
    EXPECT_EQ(ArityOfTag(NodeTag::Piecewise), -1);
    EXPECT_EQ(ArityOfTag(NodeTag::Power), 2);
    EXPECT_EQ(ArityOfTag(NodeTag::FunctionApplication), 1);
    EXPECT_EQ(ArityOfTag(NodeTag::IfZero), 3);
    EXPECT_EQ(ArityOfTag(NodeTag::Integral), 4);
    EXPECT_EQ(ArityOfTag(NodeTag::Variable), 0);
    EXPECT_EQ(ArityOfTag(NodeTag::IntermediateVariable), 0);
    EXPECT_STREQ(NodeClassName(NodeTag::ExpressionWithAssumptions), "RVExpressionWithAssumptions");
    EXPECT_STREQ(NodeClassName(NodeTag::None), "");
    for (int32_t tag = 1; tag <= kLastNodeTag; ++tag) {
        // The class test and the name table must agree on each tag up to the last, so a new node
        // class has to be entered in both.
        EXPECT_EQ(IsNodeClassTag(tag), NodeClassName(static_cast<NodeTag>(tag))[0] != '\0') << tag;
    }
}

TEST(Factory, BuildsOverOperandsAndChecksTheArity) {
    // Declared ahead of the inner block, so it is in place while the nodes are built and is
    // destroyed after them.
    TestKindsInFactory kinds;
    const int64_t before = RValue::LiveNodeCount();
    {
        SymScalar x = Leaf(L"x", 2), y = Leaf(L"y", 3);
        SymScalar p(RValueFactory::MakeWithOperands(NodeTag::Power, {x, y}));
        EXPECT_EQ(p.Value(), HBReal(8));
        SymScalar s(RValueFactory::MakeWithOperands(NodeTag::Sum, {x, y, x}));
        EXPECT_EQ(s.ToText(), L"(x+y+x)");
        // Power takes two operands and gets one. The live count at the end also shows that a
        // refused build leaves no node behind.
        EXPECT_THROW(RValueFactory::MakeWithOperands(NodeTag::Power, {x}), AlgebraException);
        // The empty list matches Variable's arity of 0 and is still refused: a kind without
        // operands cannot be made this way.
        EXPECT_THROW(RValueFactory::MakeWithOperands(NodeTag::Variable, {}), AlgebraException);
    }
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

TEST(Factory, NumberMakers) {
    std::unique_ptr<RValue> integer(RValueFactory::MakeInteger(-7));
    EXPECT_EQ(integer->TypeTag(), NodeTag::Integer);
    EXPECT_EQ(integer->NumericValue(), HBReal(-7));
    std::unique_ptr<RValue> half(RValueFactory::MakeRational(2, 4));  // reduced
    EXPECT_TRUE(half->IsHalf());
    std::unique_ptr<RValue> real(RValueFactory::MakeReal(HBReal(2.5)));
    EXPECT_EQ(real->TypeTag(), NodeTag::Real);
    EXPECT_EQ(real->NumericValue(), HBReal(2.5));
    std::unique_ptr<RValue> minusInfinity(RValueFactory::Create(kNegativeInfinityStreamTag));
    // The type tag is InfiniteNumber and does not tell the direction, so the sign code has to be
    // set when the node is made.
    EXPECT_EQ(minusInfinity->SignCode(), RValue::kSignNegative);
}

}  // namespace test_rvalue
}  // namespace qb
