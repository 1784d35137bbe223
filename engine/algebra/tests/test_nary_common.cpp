// Operations that all many-operand nodes share: derivative with the dependency
// shortcut, evaluation with a given variable value, comparison and sorting of
// operand lists, rebuilding over mapped operands, and the operand texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/tests/test_nodes.h"

namespace qb {
namespace test_nary_common {

using namespace testing_nodes;

// A leaf that counts how often it is differentiated.
class CountingLeaf : public TestLeaf {
public:
    using TestLeaf::TestLeaf;
    SymScalar Derivative(const SymScalar&) const override {
        ++derivatives;
        return SymScalar(1);
    }
    // One count for every CountingLeaf and for the whole run, so a test has to set it to 0 before
    // the calls it wants to count.
    static inline int derivatives = 0;
};

// A list: the base's value arithmetic (every combination is 0).
class TestList : public NaryRValue {
public:
    explicit TestList(OperandList operands) : NaryRValue(NodeTag::List, std::move(operands)) {}
    SymScalar MakeLike(OperandList operands) const override {
        return SymScalar(new TestList(std::move(operands)));
    }
    SymScalar IdentityElement() const override { return SymScalar(0); }
    std::wstring ToText(int32_t digits) const override {
        return JoinOperandTexts(L"{", L",", L"}", digits);
    }
};

// Orders nodes by their text; ties (equal texts) compare 0.
class TextOrder : public SymScalarComparison {
public:
    int32_t Compare(const RValue& a, const RValue& b) const override {
        ++calls;
        const std::wstring ta = a.ToText(15), tb = b.ToText(15);
        if (ta == tb) return kCompareEqual;
        return ta < tb ? kCompareBefore : kCompareAfter;
    }
    std::unique_ptr<SymScalarComparison> Clone() const override {
        return std::make_unique<TextOrder>();
    }
    // Raised inside the const Compare, hence mutable. A clone starts at 0, so comparisons made
    // through a clone are missing from the count of the original.
    mutable int calls = 0;
};

// SetUp takes the node count before the body runs, and TearDown compares it after the body's local
// handles are gone. Keep handles local in a test: a node still held by a static or a fixture
// member at that point counts as a leak.
class NaryCommonTest : public ::testing::Test {
protected:
    void SetUp() override { liveAtStart_ = RValue::LiveNodeCount(); }
    void TearDown() override { EXPECT_EQ(RValue::LiveNodeCount(), liveAtStart_) << "node leak"; }

private:
    int64_t liveAtStart_ = 0;
};

TEST_F(NaryCommonTest, DerivativeOfAnIndependentNodeIsZeroWithoutAskingTheOperands) {
    SymScalar a(new CountingLeaf(L"a", 1)), b(new CountingLeaf(L"b", 2));
    SymScalar sum = Sum({a, b});
    CountingLeaf::derivatives = 0;

    // Neither a nor b is x, so the sum is recorded as independent. The assertion that follows
    // makes sure the zero derivative comes from this recorded state.
    sum.MutableNode().MarkDependence(Leaf(L"x"));
    ASSERT_EQ(sum->DependencyState(), RValue::kIndependentOfVariable);
    SymScalar d = sum->Derivative(Leaf(L"x"));
    EXPECT_EQ(d->TypeTag(), NodeTag::Integer);
    EXPECT_TRUE(d.IsZero());
    EXPECT_EQ(CountingLeaf::derivatives, 0);

    SymScalar fresh = Sum({a, b});  // dependency not yet known: the n-ary rule
    SymScalar rule = fresh->Derivative(Leaf(L"x"));
    EXPECT_EQ(CountingLeaf::derivatives, 2);
    // The result stays the unsimplified sum 1 + 1, one operand for each leaf, rather than the
    // number 2.
    EXPECT_EQ(rule->TypeTag(), NodeTag::Sum);
    EXPECT_EQ(rule->OperandCount(), 2);
}

TEST_F(NaryCommonTest, EvaluateWithCombinesFromTheIdentity) {
    // The stored 10 must not be used: with 3 for x the sum is 2 + 3 = 5 and the product 2 * 3 = 6,
    // while 10 would give 12 and 20.
    SymScalar x = Leaf(L"x", 10);
    EXPECT_EQ(Sum({SymScalar(2), x})->EvaluateWith(Leaf(L"x"), HBReal(3)), HBReal(5));
    EXPECT_EQ(Product({SymScalar(2), x})->EvaluateWith(Leaf(L"x"), HBReal(3)), HBReal(6));
    SymScalar list(new TestList({SymScalar(2), x}));
    EXPECT_EQ(list->EvaluateWith(Leaf(L"x"), HBReal(3)), HBReal(0));
}

TEST_F(NaryCommonTest, OperandListsCompareLexicographicallyThenByLength) {
    SymScalar x = Leaf(L"x"), y = Leaf(L"y"), z = Leaf(L"z");
    TextOrder order;
    const std::vector<SymScalar> xy{x, y}, xyz{x, y, z}, xz{x, z};
    // xy matches xyz in both shared places, so the length decides and the shorter list comes
    // first. xy against xz is settled at the second place, y before z.
    EXPECT_EQ(CompareOperandLists(xy, xyz, order), kCompareBefore);
    EXPECT_EQ(CompareOperandLists(xyz, xy, order), kCompareAfter);
    EXPECT_EQ(CompareOperandLists(xy, xz, order), kCompareBefore);
    EXPECT_EQ(CompareOperandLists(xy, std::vector<SymScalar>{x, y}, order), kCompareEqual);
    EXPECT_EQ(Sum({x, y})->CompareOperands(Sum({x, y, z}).Node(), order), kCompareBefore);
}

TEST_F(NaryCommonTest, SortOperandsIsStableAndSkipsSortedLists) {
    // Names with a rank after the colon: equal ranks compare equal under the order.
    class RankOrder : public SymScalarComparison {
    public:
        // Looks only at the last character of the text, so e3:b and e7:b tie although their names
        // differ.
        int32_t Compare(const RValue& a, const RValue& b) const override {
            const wchar_t ra = a.ToText(15).back(), rb = b.ToText(15).back();
            return ra == rb ? kCompareEqual : ra < rb ? kCompareBefore : kCompareAfter;
        }
        std::unique_ptr<SymScalarComparison> Clone() const override {
            return std::make_unique<RankOrder>();
        }
    };
    std::mt19937 random(7);
    for (int n : {0, 1, 2, 15, 16, 17, 149, 150, 400}) {
        std::vector<std::wstring> names;
        for (int i = 0; i < n; ++i) {
            // There are five ranks, a to e, so a list longer than five must hold ties. The running
            // number in each name shows whether tied operands kept their order.
            names.push_back(L"e" + std::to_wstring(i) + L":" +
                            static_cast<wchar_t>(L'a' + random() % 5));
        }
        NaryRValue::OperandList operands;
        for (const std::wstring& name : names) operands.push_back(Leaf(name));
        SymScalar list(new TestList(operands));
        RankOrder order;
        list.MutableNode().SortOperands(order);

        // The standard stable sort on the same last character supplies the expected order.
        // Comparing full names then catches swapped ties, which the sortedness check alone would
        // let pass.
        std::stable_sort(
            names.begin(), names.end(),
            [](const std::wstring& a, const std::wstring& b) { return a.back() < b.back(); });
        ASSERT_EQ(list->OperandCount(), n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(list->OperandAt(i)->ToText(), names[i]) << n;
        EXPECT_TRUE(IsSortedByComparison(AsNary(list.Node())->Operands(), order));
    }

    SymScalar sorted(new TestList({Leaf(L"a"), Leaf(L"b"), Leaf(L"c"), Leaf(L"d")}));
    TextOrder counting;
    sorted.MutableNode().SortOperands(counting);
    // Four operands have three neighbouring pairs: a with b, b with c, c with d.
    EXPECT_EQ(counting.calls, 3);  // one check of the neighbours, no sort
}

TEST_F(NaryCommonTest, SortingSurvivesAnInconsistentOrder) {
    // Answers at random, so it may put a before b and also b before a. With such an order
    // std::sort has undefined behaviour, so a sort used here must keep its scans in range whatever
    // the comparison says.
    class Coin : public SymScalarComparison {
    public:
        int32_t Compare(const RValue&, const RValue&) const override {
            return static_cast<int32_t>(random_() % 3);
        }
        std::unique_ptr<SymScalarComparison> Clone() const override {
            return std::make_unique<Coin>();
        }

    private:
        mutable std::mt19937 random_{11};
    } coin;
    NaryRValue::OperandList operands;
    for (int i = 0; i < 300; ++i) operands.push_back(Leaf(L"v" + std::to_wstring(i)));
    SymScalar list(new TestList(operands));
    list.MutableNode().SortOperands(coin);
    EXPECT_EQ(list->OperandCount(), 300);  // every element kept, nothing read past the end
    // The vector operands keeps its own handles, so the original nodes stay alive for this check.
    // Sorting the addresses takes the order out, and equal lists then mean that no operand was
    // lost, doubled or replaced by a new node.
    std::vector<const RValue*> before, after;
    for (const SymScalar& op : operands) before.push_back(op.NodePtr());
    for (const SymScalar& op : AsNary(list.Node())->Operands()) after.push_back(op.NodePtr());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST_F(NaryCommonTest, MappingOperationsBuildNewNodesInOperandOrder) {
    SymScalar x = Leaf(L"x", 1), y = Leaf(L"y", 2);
    SymScalar sum = Sum({x, Function(y), y});
    SymScalar simplified = sum.MutableNode().SimplifyOperands();
    EXPECT_FALSE(simplified.SameNode(sum));
    EXPECT_EQ(simplified.ToText(), L"(x+f(y)+y)");
    EXPECT_TRUE(simplified->OperandAt(0)->SameNode(x));  // leaves stay shared

    SymScalar copy = sum->CopyStructure();
    // The function node in place 1 is built anew, while the value of the whole sum stays the same.
    EXPECT_NE(copy->OperandAt(1)->NodePtr(), sum->OperandAt(1)->NodePtr());
    EXPECT_EQ(copy.Value(), sum.Value());
}

TEST_F(NaryCommonTest, OperandTextsAndEmptyLists) {
    EXPECT_EQ(Sum({})->ToText(15), L"()");
    SymScalar list(new TestList({}));
    EXPECT_EQ(list.ToText(), L"{}");
    SymScalar filled(new TestList({Leaf(L"a"), Sum({Leaf(L"b"), Leaf(L"c")})}));
    EXPECT_EQ(filled.ToText(), L"{a,(b+c)}");
}

TEST_F(NaryCommonTest, ShortListsReadMissingOperandsAsIntegerZero) {
    SymScalar empty = Sum({});
    // Covers reads from an empty list and from a list of one, where the first place is filled but
    // the second is not. A caller can therefore read these places without checking the count
    // first.
    for (const SymScalar& op : {empty->Operand1(), empty->Operand2(), empty->Operand4(),
                                empty->LastOperand(), Sum({Leaf(L"a")})->Operand2()}) {
        EXPECT_EQ(op->TypeTag(), NodeTag::Integer);
        EXPECT_TRUE(op.IsZero());
    }
}

}  // namespace test_nary_common
}  // namespace qb
