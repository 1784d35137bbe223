// Canonical form of sums and products: flattening, sorting, number folding and the
// merge of like operands. The tests pin the stored operand order of every result,
// since that order is what the engine prints. They run on the engine's own
// variable and power nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/term_decomposer.h"
#include "engine/expr/tests/canonical_test_support.h"

namespace qb {
namespace test_like_terms {

using namespace canonical_test;

// Members are initialized in declaration order, so kinds_ is set up before the first variable is
// made and destroyed after the last one. The text checks depend on the names alone; the values
// matter where Eval compares results.
class LikeTerms : public ::testing::Test {
  protected:
    FactoryKinds kinds_{PowerKind::kEnginePower};
    SymScalar x = Variable(L"x", 1.5);
    SymScalar y = Variable(L"y", -2.25);
    SymScalar z = Variable(L"z", 0.75);
    SymScalar a = Variable(L"a", 3.0);
    SymScalar b = Variable(L"b", 5.0);
    SymScalar c = Variable(L"c", -7.0);
};

// Simplifies the top node only. Operands are taken as they stand, which is why some expected texts
// below still hold unsimplified inner products.
std::wstring SimplifiedText(const SymScalar& x) { return Show(SimplifyTop(x)); }

// Operands first, then the node (Simplify).
SymScalar SimplifyAll(const SymScalar& x) {
    SymScalar copy = x;
    return copy.MutableNode().Simplify();
}

TEST_F(LikeTerms, BuildersFlattenAndSimplifyNodeSortsFoldsAndMerges) {
    // (x + y) + z: the builder splices the inner sum in at the end.
    const SymScalar built = (x + y) + z;
    // The inner sum's terms land behind z, so the built order is neither the written nor the
    // sorted one, and sorting is left to the simplification.
    EXPECT_EQ(Show(built), L"(z + x + y)");
    EXPECT_EQ(SimplifiedText(built), L"(x + y + z)");

    struct Case {
        const char* text;
        SymScalar input;
        std::wstring expected;
    };
    // Numbers come first in a canonical sum and last in a canonical product, as in (5 + x) and (x
    // * 6). The inputs mix the order on purpose of reaching both rules, and a result left with one
    // operand loses its enclosing node.
    const std::vector<Case> cases = {
        {"2 + x + 3: the number first", SumOf({Int(2), x, Int(3)}), L"(5 + x)"},
        {"x + (y + x): spliced and merged", SumOf({x, SumOf({y, x})}), L"((x * 2) + y)"},
        {"deep nesting", SumOf({SumOf({SumOf({z, y})}), x}), L"(x + y + z)"},
        {"3x + 5x + y", SumOf({ProductOf({x, Int(3)}), y, ProductOf({Int(5), x})}),
         L"((x * 8) + y)"},
        {"x + (-1)x cancels", SumOf({x, ProductOf({x, Int(-1)})}), L"0"},
        {"2 + x - x leaves the number", SumOf({Int(2), x, ProductOf({x, Int(-1)})}), L"2"},
        {"5x + 3x with the builders' factor order",
         SumOf({ProductOf({Int(5), x}), ProductOf({x, Int(3)})}), L"(x * 8)"},
        {"2 + 2*(-1): a product of numbers is no multiple of the number",
         SumOf({Int(2), ProductOf({Int(2), Int(-1)})}), L"(2 + (2 * -1))"},
        {"a merge leaving one term gives that term", SumOf({x, x}), L"(x * 2)"},
        {"1/2 + 1/2 folds to an integer", SumOf({Rational(1, 2), x, Rational(1, 2)}), L"(1 + x)"},
        {"0 + x is x", SumOf({Int(0), x}), L"x"},
        {"numbers only", SumOf({Int(2), Int(3)}), L"5"},
        {"x*2*x: like factors merge, number last", ProductOf({x, Int(2), x}), L"(x^2 * 2)"},
        {"x*y*x^2", ProductOf({x, y, EnginePower(x, Int(2))}), L"(y * x^3)"},
        {"a zero factor", ProductOf({x, Int(0), y}), L"0"},
        {"numbers multiplying to 1 drop out", ProductOf({x, Int(2), Rational(1, 2)}), L"x"},
        {"x*2*3", ProductOf({x, Int(2), Int(3)}), L"(x * 6)"},
        {"2*3", ProductOf({Int(2), Int(3)}), L"6"},
        {"nested product", ProductOf({ProductOf({z, x}), ProductOf({Int(3), y})}),
         L"(z * y * x * 3)"},
        {"2^(1/2) * 2 stays: an integer never merges with a power",
         ProductOf({Int(2), EnginePower(Int(2), Rational(1, 2))}), L"(2^1/2 * 2)"},
        {"x^(1/2) * x^(1/2) is x",
         ProductOf({EnginePower(x, Rational(1, 2)), EnginePower(x, Rational(1, 2))}), L"x"},
        {"x * x^-1 is 1", ProductOf({x, EnginePower(x, Int(-1))}), L"1"},
    };
    // The loop's c hides the fixture's symbol c, so the symbol cannot be used inside this loop.
    for (const Case& c : cases) EXPECT_EQ(SimplifiedText(c.input), c.expected) << c.text;
}

TEST_F(LikeTerms, SimplifyNodeWorksOnTheNodeItsCallerHoldsAlone) {
    // The node simplification reorders the node's own list; other nodes sharing the
    // operands are untouched.
    const SymScalar inner = SumOf({y, x});
    SymScalar outer = SumOf({z, inner});
    // The inner sum is spliced in before sorting: z, (y + x) becomes x, y, z in outer's own list.
    // Inner keeps its order because only its operands were taken over, not its list.
    const SymScalar result = outer.MutableNode().SimplifyNode();
    EXPECT_EQ(Show(result), L"(x + y + z)");
    EXPECT_EQ(Show(inner), L"(y + x)");

    // A product whose folding leaves one shared operand does not reorder that operand.
    const SymScalar shared = SumOf({y, x});
    // The factor 1 drops out and the shared sum itself is the answer. Sorting it at that point
    // would also reorder it for every other holder.
    SymScalar product = ProductOf({shared, Int(1)});
    EXPECT_EQ(Show(product.MutableNode().SimplifyNode()), L"(y + x)");
    EXPECT_EQ(Show(shared), L"(y + x)");

    // Simplify brings builder-made operands into canonical form first.
    EXPECT_EQ(Show(SimplifyAll(Int(2) + x + ProductOf({Int(-1), x}))), L"2");
    // With operands first, 2 * -1 becomes the number -2 and the sum folds to 0. The top-only
    // simplification in the table above leaves (2 + (2 * -1)) for the same input.
    EXPECT_EQ(Show(SimplifyAll(SumOf({Int(2), ProductOf({Int(2), Int(-1)})}))), L"0");
}

TEST_F(LikeTerms, FoldNumbersKeepsTheOtherOperandsInOrder) {
    // Folding is tested apart from sorting and merging: y stays ahead of x in the results, and
    // only the combined number moves to its place, first in a sum and last in a product.
    const auto fold = [](const SymScalar& node) {
        return Show(AsNary(node.Node())->FoldNumbers());
    };
    EXPECT_EQ(fold(SumOf({Int(2), y, x, Int(3)})), L"(5 + y + x)");
    EXPECT_EQ(fold(ProductOf({y, Int(2), x, Int(3)})), L"(y * x * 6)");
    EXPECT_EQ(fold(ProductOf({x, Int(0)})), L"0");
    EXPECT_EQ(fold(SumOf({Int(0), x})), L"x");
    EXPECT_EQ(fold(ProductOf({Int(2), Int(3)})), L"6");
    EXPECT_EQ(fold(SumOf({x})), L"(x)");  // fewer than two: a copy of the node
    // An infinite number absorbs both the 2 and the symbol, so nothing but inf remains. Opposite
    // infinities in the next check give undef instead, and there the symbol is kept.
    EXPECT_EQ(fold(SumOf({Int(2), x, SymScalar(new RVInfiniteNumber(1))})), L"inf");
    EXPECT_EQ(
        fold(SumOf({SymScalar(new RVInfiniteNumber(1)), x, SymScalar(new RVInfiniteNumber(-1))})),
        L"(undef + x)");
    // The node itself is not changed.
    const SymScalar node = SumOf({Int(2), x, Int(3)});
    // The result is dropped because only the side effect matters: folding has to build a new node
    // and leave this operand list alone.
    AsNary(node.Node())->FoldNumbers();
    EXPECT_EQ(Show(node), L"(2 + x + 3)");
}

TEST_F(LikeTerms, CollectLikeOperandsMergesOnlyNeighbours) {
    // Starts as true so that the first call has to write false itself; a call that left the flag
    // alone would fail the check.
    bool changed = true;
    // x, y, x: the two x are not neighbours, nothing merges.
    const SymScalar unsorted = SumOf({x, y, x});
    EXPECT_EQ(Show(unsorted->CollectLikeOperands(changed)), L"(x + y + x)");
    EXPECT_FALSE(changed);
    // The coefficients of the run add up as 1 + 1 + 3 = 5, a bare x counting as 1.
    const SymScalar sorted = SumOf({x, x, ProductOf({x, Int(3)}), y});
    EXPECT_EQ(Show(sorted->CollectLikeOperands(changed)), L"((x * 5) + y)");
    EXPECT_TRUE(changed);
    // Runs at both ends.
    const SymScalar twoRuns = SumOf({x, x, y, ProductOf({y, Int(2)})});
    // The second run, y + 2y = 3y, ends with the list itself and not at a differing neighbour, so
    // it must also be merged when the operands run out.
    EXPECT_EQ(Show(twoRuns->CollectLikeOperands(changed)), L"((x * 2) + (y * 3))");
    const SymScalar cancelling = SumOf({x, ProductOf({x, Int(-1)})});
    EXPECT_EQ(Show(cancelling->CollectLikeOperands(changed)), L"0");
    EXPECT_TRUE(changed);
    // An empty sum gives 0 with nothing changed, whereas the cancelled pair above gives 0 with a
    // change. A single operand comes back bare, unlike FoldNumbers, which keeps the enclosing sum.
    EXPECT_EQ(Show(SumOf({})->CollectLikeOperands(changed)), L"0");
    EXPECT_FALSE(changed);
    EXPECT_EQ(Show(SumOf({y})->CollectLikeOperands(changed)), L"y");
}

TEST_F(LikeTerms, DecomposersSayWhichTermsAreAlike) {
    const NumberTimesExpressionDecomposer terms;
    const SymScalar xy3 = ProductOf({y, x, Int(3)});
    const SymScalar xy5 = ProductOf({y, x, Int(5)});
    // Two terms are alike when they agree apart from their number. A bare x matches x * 3 in
    // either argument order, since its coefficient is taken as 1.
    EXPECT_TRUE(terms.Matches(xy3, xy5));
    EXPECT_TRUE(terms.Matches(ProductOf({x, Int(3)}), x));
    EXPECT_TRUE(terms.Matches(x, ProductOf({x, Int(3)})));
    EXPECT_FALSE(terms.Matches(xy3, ProductOf({z, x, Int(3)})));
    EXPECT_TRUE(terms.Matches(y, Variable(L"y")));
    // Split returns the number and hands the remaining factors back through this argument, so an
    // empty handle is enough to start with.
    SymScalar rest(nullptr);
    EXPECT_EQ(Show(terms.Split(xy3, rest)), L"3");
    EXPECT_EQ(Show(rest), L"(y * x)");
    EXPECT_EQ(Show(terms.Split(xy3 * 1, rest)), L"3");
    EXPECT_EQ(Show(terms.Coefficient(x)), L"1");

    const NumericPowerDecomposer factors;
    EXPECT_TRUE(factors.Matches(EnginePower(x, Int(2)), x));
    EXPECT_TRUE(factors.Matches(x, EnginePower(x, Int(2))));
    EXPECT_TRUE(factors.Matches(EnginePower(x, Int(2)), EnginePower(x, Rational(1, 2))));
    EXPECT_FALSE(factors.Matches(EnginePower(x, y), x));  // a symbolic exponent
    // A numeric base is not split, in line with 2^(1/2) * 2 staying unmerged in the table above.
    // Pi in the next check does count as a base, although it has a numeric value.
    EXPECT_FALSE(factors.Matches(EnginePower(Int(2), Rational(1, 2)), Int(2)));
    EXPECT_TRUE(factors.Matches(EnginePower(Pi(), Int(2)), Pi()));
    EXPECT_EQ(Show(factors.Split(EnginePower(x, Int(3)), rest)), L"3");
    EXPECT_EQ(Show(rest), L"x");

    const ProductRValue* xy3Node = xy3.As<ProductRValue>();
    const CanonicalComparison canonical;
    // The trailing 3 and 5 are skipped and y * x is compared with y * x. When one side has a
    // further factor z, the shorter product comes before the longer one.
    EXPECT_EQ(xy3Node->CompareIgnoringNumbers(xy5.Node(), canonical), kCompareEqual);
    EXPECT_EQ(xy3Node->CompareIgnoringNumbers(ProductOf({y, x}).Node(), canonical), kCompareEqual);
    EXPECT_EQ(xy3Node->CompareIgnoringNumbers(ProductOf({y, x, z}).Node(), canonical),
              kCompareBefore);
    EXPECT_EQ(
        ProductOf({x, Int(3)}).As<ProductRValue>()->CompareIgnoringNumbers(x.Node(), canonical),
        kCompareEqual);
}

TEST_F(LikeTerms, CollectWithRespectToMergesTermsWithTheSamePower) {
    // a*x + b*x + c gives c + (a + b)*x.
    SymScalar sum = SumOf({ProductOf({x, a}), ProductOf({b, x}), c});
    EXPECT_EQ(Show(sum.MutableNode().CollectWithRespectTo(x)), L"(c + ((a + b) * x))");
    // a*x^2 + x: different powers stay two terms, free terms first.
    SymScalar twoPowers = SumOf({ProductOf({EnginePower(x, Int(2)), a}), x});
    EXPECT_EQ(Show(twoPowers.MutableNode().CollectWithRespectTo(x)), L"(x + (a * x^2))");

    // The product's own collection sorts its factors in place, x last, and answers
    // the product itself: every holder sees the new order.
    SymScalar product = ProductOf({x, b, a});
    // Copying the handle shares the node, which lets the test see the in-place sort through a
    // second holder.
    const SymScalar holder = product;
    EXPECT_TRUE(product.MutableNode().CollectWithRespectTo(x).SameNode(product));
    EXPECT_EQ(Show(holder), L"(b * a * x)");
}

TEST_F(LikeTerms, DecomposeTermReadsTheDegreeFromTheLastFactor) {
    const CollectDecomposer byX(x);
    // 99 is a degree no case here expects, so the first check fails if the call does not write its
    // result.
    uint16_t degree = 99;
    EXPECT_EQ(Show(byX.DecomposeTerm(ProductOf({y, EnginePower(x, Int(4))}), degree)), L"y");
    EXPECT_EQ(degree, 4);
    EXPECT_EQ(Show(byX.DecomposeTerm(ProductOf({y, z, x}), degree)), L"(y * z)");
    EXPECT_EQ(degree, 1);
    // x is not the last factor, so the term counts as free of x and comes back whole with degree
    // 0. Products must therefore have x sorted to the end before they are decomposed, as their own
    // collection does.
    EXPECT_EQ(Show(byX.DecomposeTerm(ProductOf({x, y}), degree)), L"(x * y)");
    EXPECT_EQ(degree, 0);
    EXPECT_EQ(Show(byX.DecomposeTerm(x, degree)), L"1");
    EXPECT_EQ(degree, 1);
    // An exponent of two 16-bit digits is not a degree.
    EXPECT_EQ(Show(byX.DecomposeTerm(EnginePower(x, Int(70000)), degree)), L"x^70000");
    // 70000 does not fit the 16-bit degree, so the power is treated as a term of degree 0 and kept
    // whole. 65535 is the largest degree that is still read.
    EXPECT_EQ(degree, 0);
    EXPECT_EQ(Show(byX.DecomposeTerm(EnginePower(x, Int(65535)), degree)), L"1");
    EXPECT_EQ(degree, 65535);
}

TEST_F(LikeTerms, LeadingSignComesFromTheFirstTermOrTheLastFactor) {
    // The sign is read from one fixed position, where canonical order puts the number. On an
    // unsorted sum such as x + (-2) the first term is x and the answer is 1; an empty sum also
    // answers 1.
    EXPECT_EQ(ProductOf({x, Int(-3)})->LeadingSign(), -1);
    EXPECT_EQ(ProductOf({x, Int(3)})->LeadingSign(), 1);
    EXPECT_EQ(SumOf({Int(-2), x})->LeadingSign(), -1);
    EXPECT_EQ(SumOf({x, Int(-2)})->LeadingSign(), 1);
    EXPECT_EQ(SumOf({})->LeadingSign(), 1);
}

TEST_F(LikeTerms, OperandsGcdOfIntegersAndProducts) {
    // Step by step, gcd(12, 18) = 6 and gcd(6, 8) = 2. A product enters with its numeric
    // coefficient, so 4x and 6 also give 2.
    EXPECT_EQ(Show(SumOf({Int(12), Int(18), Int(8)}).As<SumRValue>()->OperandsGcd()), L"2");
    EXPECT_EQ(Show(SumOf({ProductOf({x, Int(4)}), Int(6)}).As<SumRValue>()->OperandsGcd()), L"2");
    EXPECT_EQ(Show(SumOf({Int(5), Int(7), Int(10)}).As<SumRValue>()->OperandsGcd()), L"1");
}

// Values of the test expressions, computed from the structure alone.
double Eval(const SymScalar& x) {
    // Variables answer with the value they were built with. Sums, products and powers are computed
    // here in plain doubles, so an error in the simplification cannot hide in both sides of a
    // comparison.
    if (const auto* v = x.As<RVVariable>()) return v->NumericValue().GetValue();
    if (x.IsTag(NodeTag::Sum) || x.IsTag(NodeTag::Product)) {
        const bool sum = x.IsTag(NodeTag::Sum);
        // Starts from the neutral element, which also gives an empty sum 0 and an empty product 1.
        double r = sum ? 0 : 1;
        for (const SymScalar& op : AsNary(x.Node())->Operands())
            r = sum ? r + Eval(op) : r * Eval(op);
        return r;
    }
    if (x.IsTag(NodeTag::Power)) return std::pow(Eval(*x->OperandAt(0)), Eval(*x->OperandAt(1)));
    return x->NumericValue().GetValue();
}

// Random sums and products over a few symbols: node simplification keeps the value,
// reaches the canonical form, does not depend on the order the operands came in, and
// a second simplification changes nothing.
TEST_F(LikeTerms, RandomSumsAndProductsReachOneCanonicalForm) {
    // The fixed seed makes failures repeatable. The generator's sequence is set by the standard,
    // but the order std::shuffle makes from it may differ between libraries.
    std::mt19937 rng(20261213);
    const std::vector<SymScalar> atoms = {
        x,   y, z, Int(2), Int(-1), Rational(1, 3), EnginePower(x, Int(2)), EnginePower(y, Int(3)),
        Pi()};
    // A lambda cannot name itself, so it receives itself as an argument. At depth 0 the remainder
    // is always 0 and an atom is returned, which ends the recursion; above that a quarter of the
    // draws are atoms, a quarter sums and half products.
    const auto randomTerm = [&](int depth, auto& self) -> SymScalar {
        const unsigned k = rng() % (depth > 0 ? 4 : 1);
        if (k == 0) return atoms[rng() % atoms.size()];
        std::vector<SymScalar> ops;
        const unsigned n = 2 + rng() % 3;
        for (unsigned i = 0; i < n; ++i) ops.push_back(self(depth - 1, self));
        return k == 1 ? SumOf(std::move(ops)) : ProductOf(std::move(ops));
    };
    const CanonicalComparison canonical;
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<SymScalar> ops;
        const unsigned n = 2 + rng() % 6;
        for (unsigned i = 0; i < n; ++i) ops.push_back(randomTerm(2, randomTerm));
        const bool sum = trial % 2 == 0;
        // Passes a copy of the operands, since ops is shuffled and used again further down.
        const SymScalar input = sum ? SumOf(ops) : ProductOf(ops);
        const SymScalar result = SimplifyTop(input);
        // The 1 + |value| factor makes the bound absolute near zero and relative for large values.
        EXPECT_NEAR(Eval(result), Eval(input), 1e-9 * (1 + std::fabs(Eval(input))))
            << ShowUtf8(input) << " -> " << ShowUtf8(result);
        // The result may also be a single term or a number, for which neither form check applies.
        if (result.IsTag(NodeTag::Sum)) {
            EXPECT_TRUE(IsCanonicalSumForm(*AsNary(result.Node()))) << ShowUtf8(result);
        }
        if (result.IsTag(NodeTag::Product)) {
            EXPECT_TRUE(IsCanonicalProductForm(*AsNary(result.Node()))) << ShowUtf8(result);
        }
        std::shuffle(ops.begin(), ops.end(), rng);
        const SymScalar shuffled = SimplifyTop(sum ? SumOf(ops) : ProductOf(ops));
        EXPECT_EQ(canonical.Compare(shuffled.Node(), result.Node()), kCompareEqual)
            << ShowUtf8(result) << " vs " << ShowUtf8(shuffled);
        // A canonical result must be a fixed point: simplifying it once more has to compare as
        // equal.
        const SymScalar again = SimplifyTop(result);
        EXPECT_EQ(canonical.Compare(again.Node(), result.Node()), kCompareEqual)
            << ShowUtf8(result) << " then " << ShowUtf8(again);
        // The full simplification (operands first) keeps the value too.
        const SymScalar full = SimplifyAll(input);
        EXPECT_NEAR(Eval(full), Eval(input), 1e-9 * (1 + std::fabs(Eval(input))))
            << ShowUtf8(input) << " -> " << ShowUtf8(full);
    }
}

TEST_F(LikeTerms, LongSumsSortOnBothSidesOfTheSortSwitch) {
    // 149, 150 and 400 distinct symbols in reverse order come out sorted.
    for (int n : {149, 150, 400}) {
        std::vector<SymScalar> ops;
        for (int k = n - 1; k >= 0; --k) {
            wchar_t name[16];
            // Zero padding makes the order of the names agree with the numbers; without it v10
            // would sort ahead of v2.
            std::swprintf(name, 16, L"v%04d", k);
            ops.push_back(Variable(name));
        }
        const SymScalar result = SimplifyTop(SumOf(ops));
        ASSERT_TRUE(result.IsTag(NodeTag::Sum));
        const auto& sorted = AsNary(result.Node())->Operands();
        // All names differ, so nothing may merge and the count must survive the sort.
        ASSERT_EQ(static_cast<int>(sorted.size()), n);
        EXPECT_EQ(Show(sorted.front()), L"v0000");
        EXPECT_TRUE(result->IsSorted());
    }
}

}  // namespace test_like_terms
}  // namespace qb
