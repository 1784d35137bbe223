// The traversal orders of the functionals: which nodes each order visits, in which
// order, how intermediate variables are entered, how shared nodes are met once per
// pass, in-place rewriting through the visited handle, and cancellation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/tests/test_nodes.h"

namespace qb {
namespace test_functional {

using namespace testing_nodes;
using Texts = std::vector<std::wstring>;

// Records the text of every node visited.
template <class Base>
class Recorder : public Base {
public:
    bool DescendIntoDefinitions() const override { return descend; }
    bool DescendIntoValues() const override { return values; }
    void Visit(SymScalar& s) override { visits.push_back(s.ToText()); }

    // Off by default, so an intermediate variable is treated as a leaf unless a test opens it.
    bool descend = false;
    // Takes effect together with descend: once a definition is entered, it decides whether the
    // variable's symbol gets a visit of its own.
    bool values = true;
    Texts visits;
};

// Also records the nodes met again.
template <class Base>
class RevisitRecorder : public Recorder<Base> {
public:
    // Called in place of Visit when a node already carries the current pass; its operands are not
    // entered again.
    void OnRevisit(SymScalar& s) override { revisits.push_back(s.ToText()); }
    Texts revisits;
};

int Count(const Texts& texts, const std::wstring& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

class FunctionalTest : public ::testing::Test {
protected:
    // The leaves below are built with the fixture, before SetUp, and destroyed after TearDown.
    // They are in both counts and cancel out, while a test's own trees must be gone by TearDown.
    void SetUp() override { liveAtStart_ = RValue::LiveNodeCount(); }
    void TearDown() override { EXPECT_EQ(RValue::LiveNodeCount(), liveAtStart_) << "node leak"; }

    SymScalar x_ = Leaf(L"x", 1);
    SymScalar y_ = Leaf(L"y", 2);
    SymScalar z_ = Leaf(L"z", 3);

private:
    int64_t liveAtStart_ = 0;
};

TEST_F(FunctionalTest, RecurseFirstVisitsOperandsBeforeTheNode) {
    SymScalar tree = Sum({Product({x_, y_}), Function(z_)});
    Recorder<RecurseFirstSymScalarFunctional> f;
    f.Apply(tree);
    EXPECT_EQ(f.visits, (Texts{L"x", L"y", L"(x*y)", L"z", L"f(z)", L"((x*y)+f(z))"}));
}

TEST_F(FunctionalTest, RecurseLastVisitsTheNodeFirst) {
    SymScalar tree = Sum({Product({x_, y_}), Function(z_)});
    Recorder<RecurseLastSymScalarFunctional> f;
    f.Apply(tree);
    // Each parent comes before its operands, and the operands still run from left to right.
    EXPECT_EQ(f.visits, (Texts{L"((x*y)+f(z))", L"(x*y)", L"x", L"y", L"f(z)", L"z"}));
}

TEST_F(FunctionalTest, SharedNodeIsVisitedPerPathByRecurseFirstAndOnceByConservative) {
    SymScalar shared = Function(x_);
    SymScalar tree = Sum({shared, Product({shared, y_})});

    Recorder<RecurseFirstSymScalarFunctional> plain;
    plain.Apply(tree);
    // The shared node is reached directly from the sum and again through the product; without
    // marks each path counts.
    EXPECT_EQ(Count(plain.visits, L"f(x)"), 2);
    EXPECT_EQ(Count(plain.visits, L"x"), 2);

    RevisitRecorder<ConservativeRecurseFirstSymScalarFunctional> conservative;
    conservative.Apply(tree);
    EXPECT_EQ(conservative.visits, (Texts{L"x", L"f(x)", L"y", L"(f(x)*y)", L"(f(x)+(f(x)*y))"}));
    // Only f(x) is reported. Its operand x is not listed because the traversal turns back at the
    // marked node.
    EXPECT_EQ(conservative.revisits, (Texts{L"f(x)"}));
}

TEST_F(FunctionalTest, EachConservativeFunctionalStartsANewPass) {
    SymScalar tree = Sum({x_, Function(x_)});
    RevisitRecorder<ConservativeRecurseFirstSymScalarFunctional> first;
    // Constructing a conservative functional advances the global change counter, and that number
    // serves as the mark for visited nodes. A functional should therefore be applied before
    // another one is constructed.
    const int32_t before = ChangeCounter();
    RevisitRecorder<ConservativeRecurseFirstSymScalarFunctional> second;
    EXPECT_EQ(ChangeCounter(), before + 1);
    first.Apply(tree);  // its pass is now the second one's: it sees that pass's marks
    second.Apply(tree);
    EXPECT_EQ(first.visits.size(), 3u);
    EXPECT_TRUE(second.visits.empty());  // every node already carries the pass

    // A fresh functional brings a new number, so the marks left by the earlier passes no longer
    // count.
    RevisitRecorder<ConservativeRecurseFirstSymScalarFunctional> third;
    third.Apply(tree);
    EXPECT_EQ(third.visits, first.visits);
    // The leaf x is first met as an operand of the sum and then again below f.
    EXPECT_EQ(third.revisits, (Texts{L"x"}));
}

TEST_F(FunctionalTest, RecurseFirstEntersADefinitionTwice) {
    SymScalar v = Intermediate(L"v", Function(x_));
    SymScalar tree = Sum({v});

    Recorder<RecurseFirstSymScalarFunctional> closed;
    closed.Apply(tree);
    // Although values is on, v appears only once: the separate visit to the symbol belongs to an
    // opened definition.
    EXPECT_EQ(closed.visits, (Texts{L"v", L"(v)"}));

    Recorder<RecurseFirstSymScalarFunctional> open;
    open.descend = true;
    open.Apply(tree);
    // In place through ApplyToOperands, again through the copy, then the symbol.
    EXPECT_EQ(open.visits, (Texts{L"x", L"f(x)", L"x", L"f(x)", L"v", L"v", L"(v)"}));

    Recorder<RecurseFirstSymScalarFunctional> noValues;
    noValues.descend = true;
    noValues.values = false;
    noValues.Apply(tree);
    // Turning values off removes one of the two visits to v. The definition is still entered
    // twice.
    EXPECT_EQ(noValues.visits, (Texts{L"x", L"f(x)", L"x", L"f(x)", L"v", L"(v)"}));
}

TEST_F(FunctionalTest, NestedDefinitionsAreEnteredOnlyWhenAsked) {
    SymScalar w = Intermediate(L"w", Function(y_));
    SymScalar v = Intermediate(L"v", Sum({x_, w}));
    SymScalar tree = Product({v, z_});

    Recorder<RecurseFirstSymScalarFunctional> open;
    open.descend = true;
    open.Apply(tree);
    EXPECT_GT(Count(open.visits, L"(x+w)"), 0);
    // w is entered twice per entry of v's definition, which is entered twice.
    EXPECT_EQ(Count(open.visits, L"f(y)"), 4);

    Recorder<RecurseFirstSymScalarFunctional> closed;
    closed.Apply(tree);
    // A closed variable acts as a leaf, so neither w nor y shows up.
    EXPECT_EQ(closed.visits, (Texts{L"v", L"z", L"(v*z)"}));
}

TEST_F(FunctionalTest, OnceIntoEachIntermediateVariable) {
    SymScalar w = Intermediate(L"w", Function(y_));
    SymScalar v = Intermediate(L"v", Sum({x_, w}));
    SymScalar tree = Sum({v, Product({w, v})});

    RevisitRecorder<OnceIntoEachIVRecurseFirstSymScalarFunctional> f;
    f.descend = true;
    f.Apply(tree);
    // The list is filled when a variable is finished, not when it is first reached, so a
    // definition's inner variables come ahead of the variable itself.
    ASSERT_EQ(f.MetIntermediateVariables().size(), 2u);
    // w is finished first (inside v's definition), then v.
    EXPECT_TRUE(f.MetIntermediateVariables()[0].SameNode(w));
    EXPECT_TRUE(f.MetIntermediateVariables()[1].SameNode(v));
    EXPECT_EQ(Count(f.visits, L"v"), 2);  // the node and its symbol, once
    // The second v stands under the product and is reported as a revisit, without entering its
    // definition again.
    EXPECT_EQ(Count(f.revisits, L"v"), 1);
    // w met again inside the second pass over v's definition and under the product.
    EXPECT_EQ(Count(f.revisits, L"w"), 2);
}

TEST_F(FunctionalTest, OnceIntoEachIntermediateVariableGoesByNodeIdentity) {
    // Two distinct variables with the same symbol text are both entered.
    SymScalar tree = Sum({Intermediate(L"v", x_), Intermediate(L"v", y_)});
    Recorder<OnceIntoEachIVRecurseFirstSymScalarFunctional> f;
    f.descend = true;
    f.Apply(tree);
    // Matching by symbol text would have entered just one of them and left y unvisited.
    EXPECT_EQ(f.MetIntermediateVariables().size(), 2u);
}

TEST_F(FunctionalTest, PolyRecurseFirstStaysOnThePolynomialSkeleton) {
    // The node's flag, not its numeric value, makes an exponent count as a positive integer, so it
    // is set explicitly.
    SymScalar three = Leaf(L"3", 3, {.positiveInteger = true});
    SymScalar one = Leaf(L"1", 1, {.one = true});

    Recorder<PolyRecurseFirstSymScalarFunctional> insideFunction;
    SymScalar s = Function(Sum({Power(x_, Leaf(L"2", 2, {.positiveInteger = true})), one}));
    insideFunction.Apply(s);
    // A function is not part of a polynomial, so it is visited as a whole and the polynomial
    // inside it is not entered.
    EXPECT_EQ(insideFunction.visits, (Texts{L"f((x^2+1))"}));

    Recorder<PolyRecurseFirstSymScalarFunctional> cube;
    SymScalar c = Power(Sum({x_, one}), three);
    cube.Apply(c);
    EXPECT_EQ(cube.visits, (Texts{L"x", L"1", L"(x+1)", L"3", L"(x+1)^3"}));

    Recorder<PolyRecurseFirstSymScalarFunctional> root;
    // The leaf y has the value 2 but lacks the flag, so the power is visited as one unit and its
    // base is not entered.
    SymScalar r = Power(x_, y_);  // not a positive-integer exponent
    root.Apply(r);
    EXPECT_EQ(root.visits, (Texts{L"x^y"}));
}

TEST_F(FunctionalTest, NonPolyRecurseFirstVisitsTheOperandsOfNonPolynomialNodes) {
    SymScalar one = Leaf(L"1", 1, {.one = true});
    Recorder<NonPolyRecurseFirstSymScalarFunctional> polynomial;
    SymScalar p = Sum({Power(x_, Leaf(L"2", 2, {.positiveInteger = true})), one});
    polynomial.Apply(p);
    // The tree is polynomial down to its leaves, so there is no node whose operands would be
    // visited.
    EXPECT_TRUE(polynomial.visits.empty());

    Recorder<NonPolyRecurseFirstSymScalarFunctional> function;
    SymScalar f = Sum({Function(Sum({x_, one})), Power(y_, z_)});
    function.Apply(f);
    // The visits go to the operands of f and of y^z, not to those nodes themselves. The polynomial
    // x + 1 is visited whole, without x and 1.
    EXPECT_EQ(function.visits, (Texts{L"(x+1)", L"y", L"z"}));
}

// Searches for a node whose text is the target, recording what it looked at.
template <class Base>
class TextSearch : public Base {
public:
    explicit TextSearch(std::wstring target) : target_(std::move(target)) {}
    bool Matches(SymScalar& s) override {
        // Recorded before the comparison, so the matching node is the last entry of a successful
        // search.
        looked.push_back(s.ToText());
        return s.ToText() == target_;
    }
    Texts looked;

private:
    std::wstring target_;
};

TEST_F(FunctionalTest, OrStopsAtTheFirstMatchInPreOrder) {
    SymScalar tree = Sum({Product({x_, y_}), Function(z_)});
    TextSearch<OrSymScalarFunctional> search(L"(x*y)");
    search.Apply(tree);
    EXPECT_TRUE(search.Found());
    // The match ends the search: neither the product's operands nor f(z) are looked at.
    EXPECT_EQ(search.looked, (Texts{L"((x*y)+f(z))", L"(x*y)"}));

    TextSearch<OrSymScalarFunctional> missing(L"w");
    missing.Apply(tree);
    EXPECT_FALSE(missing.Found());
    // A failed search looks at all six nodes: the sum, the product, x, y, f(z) and z.
    EXPECT_EQ(missing.looked.size(), 6u);
}

TEST_F(FunctionalTest, PolyOrDoesNotEnterFunctions) {
    SymScalar tree = Sum({Function(x_), y_});
    TextSearch<PolyOrSymScalarFunctional> search(L"x");
    search.Apply(tree);
    // The only x stands inside f, which this order treats as closed; the general search below
    // finds it.
    EXPECT_FALSE(search.Found());
    TextSearch<OrSymScalarFunctional> deep(L"x");
    deep.Apply(tree);
    EXPECT_TRUE(deep.Found());
}

TEST_F(FunctionalTest, RecursiveOrSearchesDefinitionsAndMeetsSharedNodesOnce) {
    SymScalar shared = Function(y_);
    SymScalar v = Intermediate(L"v", Sum({shared, x_}));
    SymScalar tree = Product({shared, v, shared});

    TextSearch<RecursiveOrSymScalarFunctional> search(L"x");
    search.Apply(tree);
    EXPECT_TRUE(search.Found());
    // The function f(y) is an operand of the product and also of the sum that defines v, yet it is
    // compared once.
    EXPECT_EQ(Count(search.looked, L"f(y)"), 1);

    TextSearch<OrSymScalarFunctional> shallow(L"x");
    shallow.Apply(tree);
    EXPECT_FALSE(shallow.Found());  // does not pass into the definition
}

// Replaces every leaf named from by a leaf named to.
template <class Base>
class Renamer : public Base {
public:
    Renamer(std::wstring from, std::wstring to) : from_(std::move(from)), to_(std::move(to)) {}
    bool DescendIntoDefinitions() const override { return true; }
    void Visit(SymScalar& s) override {
        // The handle refers to the parent's operand slot, so the assignment puts a new leaf there
        // and leaves the old node itself unchanged.
        if (s.ToText() == from_) s = Leaf(to_, 7);
    }

private:
    std::wstring from_;
    std::wstring to_;
};

TEST_F(FunctionalTest, VisitRewritesTheParentThroughTheHandle) {
    SymScalar tree = Sum({x_, Product({y_, Function(x_)})});
    Renamer<RecurseFirstSymScalarFunctional> rename(L"x", L"t");
    rename.Apply(tree);
    EXPECT_EQ(tree.ToText(), L"(t+(y*f(t)))");
    // The fixture's own handle still holds the old leaf; only the slots in the tree were
    // redirected.
    EXPECT_EQ(x_.ToText(), L"x");

    SymScalar root = x_;
    // A root has no parent slot, so here the caller's handle is what gets replaced.
    rename.Apply(root);  // the root handle itself
    EXPECT_EQ(root.ToText(), L"t");
}

TEST_F(FunctionalTest, RewritesReachDefinitionsThroughTheCopyStoredBack) {
    SymScalar v = Intermediate(L"v", Function(x_));
    SymScalar tree = Sum({v, y_});
    Renamer<RecurseFirstSymScalarFunctional> rename(L"x", L"t");
    rename.Apply(tree);
    // Read from v's own node and not through the tree, which shows that the rewritten definition
    // was stored in the shared variable.
    EXPECT_EQ(static_cast<const TestIntermediate&>(v.Node()).Definition().ToText(), L"f(t)");
}

TEST_F(FunctionalTest, RecurseLastDescendsIntoTheReplacement) {
    // Each f(a) becomes (a+z); the traversal then enters the new sum.
    class Unfold : public RecurseLastSymScalarFunctional {
    public:
        void Visit(SymScalar& s) override {
            // Recorded before the replacement, so the list shows what the traversal met and not
            // what it left behind.
            seen.push_back(s.ToText());
            // The test functions carry the Sin tag. The new sum is complete, with its own handle
            // to the operand, before the assignment lets go of the old node.
            if (s.IsTag(NodeTag::Sin)) s = Sum({*s->OperandAt(0), Leaf(L"z")});
        }
        Texts seen;
    } unfold;
    SymScalar tree = Product({Function(x_), y_});
    unfold.Apply(tree);
    EXPECT_EQ(tree.ToText(), L"((x+z)*y)");
    // After f(x) come x and z, the operands of the replacement. The new sum itself is not visited,
    // which also keeps the rewriting from repeating at the same place.
    EXPECT_EQ(unfold.seen, (Texts{L"(f(x)*y)", L"f(x)", L"x", L"z", L"y"}));
}

// Cancels after a given number of polls.
class CountdownMonitor : public AlgebraCancel {
public:
    explicit CountdownMonitor(int polls) : polls_(polls) {}
    // With a start value of 2 the counter goes to 1, 0 and -1, so two polls pass and the third
    // cancels. With 0 the first poll cancels already.
    bool IsCancelled() override { return --polls_ < 0; }

private:
    int polls_;
};

TEST_F(FunctionalTest, CancellationLeavesTheTraversalBetweenOperands) {
    SymScalar tree = Sum({x_, y_, z_, Function(x_)});
    Recorder<RecurseFirstSymScalarFunctional> f;
    // The traversal polls before each operand, so x and y are visited and the third poll throws
    // ahead of z.
    SetAlgebraCancelMonitor(CountedRef<AlgebraCancel>(new CountdownMonitor(2)));
    EXPECT_THROW(f.Apply(tree), AlgebraCancel::Exception);
    // The monitor is global and its counter stays below zero, so left in place it would cancel the
    // algebra that follows. EXPECT_THROW does not leave the test on failure, so this line is
    // reached in either case.
    ClearAlgebraCancelMonitor();
    EXPECT_EQ(f.visits, (Texts{L"x", L"y"}));

    SetAlgebraCancelMonitor(CountedRef<AlgebraCancel>(new CountdownMonitor(0)));
    EXPECT_THROW(tree.ApplyToOperands(f), AlgebraCancel::Exception);  // polls first
    ClearAlgebraCancelMonitor();
}

}  // namespace test_functional
}  // namespace qb
