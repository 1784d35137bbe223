// Intermediate-variable functionals: evaluation of each definition once, substitution
// at every occurrence under the mark, list, size and pattern rules, and the sharing of
// equal definitions.

#include <gtest/gtest.h>

#include <string>

#include "engine/algebra/hbreal_reevaluate_functional.h"
#include "engine/algebra/iv_functionals.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_iv_functionals {

using namespace services_test;

// A leaf that counts how often its node simplification and its numeric value are
// asked for, standing for an expensive definition.
class CountingLeaf final : public RValue {
  public:
    // Tagged as a real number and answering true to IsNumber, so the functionals under test meet
    // an ordinary numeric leaf.
    CountingLeaf() : RValue(NodeTag::Real) {}
    SymScalar SimplifyNode() override {
        ++simplified;
        // Answering itself keeps this very object in the tree, so the count goes on adding up on
        // the node the test still points to.
        return Self();
    }
    HBReal NumericValue() const override {
        ++evaluated;
        return HBReal(4.0);
    }
    bool IsNumber() const override { return true; }
    int32_t simplified = 0;
    mutable int32_t evaluated = 0;
};

class IVFunctionalsTest : public ::testing::Test {
  protected:
    SymScalar x_ = Var(L"x", 2);
    SymScalar y_ = Var(L"y", 3);
};

TEST_F(IVFunctionalsTest, EvaluationSimplifiesEachDefinitionOnce) {
    // The raw pointer only reads the counter; the node lives as long as the handles made from it,
    // so they must stay in scope.
    auto* leaf = new CountingLeaf;
    const SymScalar counted(leaf);
    const SymScalar a = IV(L"a", counted);
    const SymScalar b = IV(L"b", x_ + x_);
    const SymScalar c = IV(L"c", a * b + a);
    // Following every path would reach a seven times: three direct uses here, and two inside c for
    // each of the two uses of c. The expected single simplification therefore shows that handled
    // variables are remembered.
    SymScalar e = Nary(NodeTag::Sum, {c, a, Sin(a, false), c * a});
    EvaluateIVFunctional evaluate;
    evaluate.Apply(e);
    EXPECT_EQ(leaf->simplified, 1);
    EXPECT_EQ(evaluate.Handled().Count(), 3);
    // In the shared nodes: every holder of b sees the simplified definition.
    EXPECT_EQ(Show(AsIV(b).Definition()), L"(x*2)");
    EXPECT_EQ(Show(AsIV(c).Definition()), L"([a]+([b]*[a]))");
}

TEST_F(IVFunctionalsTest, ReevaluationEntersEachVariableOnce) {
    auto* leaf = new CountingLeaf;
    const SymScalar a = IV(L"a", SymScalar(leaf));
    SymScalar e = a * a + Sin(a, false) + a;
    // Cleared after building, so that only calls made by the reevaluation are counted.
    leaf->evaluated = 0;
    HBRealReevaluateFunctional reevaluate;
    reevaluate.Apply(e);
    // The definition is entered twice (in place and through its copy), once per variable.
    EXPECT_EQ(leaf->evaluated, 2);
    EXPECT_NEAR(e.Value().GetValue(), 16 + std::sin(4.0) + 4, 1e-12);
}

TEST_F(IVFunctionalsTest, SubstitutionReplacesEveryOccurrenceBelowTheMark) {
    const SymScalar a = IV(L"a", x_ + Int(1));
    const SymScalar kept = IV(L"k", y_ * Int(2), RVIntermediateVariable::kKeepMark);
    // a occurs three times through one shared node.
    SymScalar e = Nary(NodeTag::Sum, {a, a * kept, Sin(a, false)});
    SubstituteIVFunctional substitute;
    substitute.Apply(e);
    // Counts occurrences and not variables: a is one node but is replaced in three places, while
    // the marked k adds nothing.
    EXPECT_EQ(substitute.SubstitutionCount(), 3);
    EXPECT_EQ(Show(e), L"((x+1)+((x+1)*[k])+sin((x+1)))");
}

TEST_F(IVFunctionalsTest, SubstitutionEntersDefinitionsUnlessNonRecursive) {
    const SymScalar inner = IV(L"b", y_ * Int(3));
    const SymScalar outer = IV(L"a", inner + Int(1));

    // Both halves start from the same outer, and the second count of 2 is reached only if outer's
    // definition still holds [b] after the first substitution.
    SymScalar shallow = outer * x_;
    shallow.CopyStructure();
    NonRecursiveSubstituteIVFunctional once;
    once.Apply(shallow);
    EXPECT_EQ(Show(shallow), L"(([b]+1)*x)");
    EXPECT_EQ(once.SubstitutionCount(), 1);

    SymScalar deep = outer * x_;
    deep.CopyStructure();
    SubstituteIVFunctional all;
    all.Apply(deep);
    EXPECT_EQ(Show(deep), L"(((y*3)+1)*x)");
    EXPECT_EQ(all.SubstitutionCount(), 2);
}

TEST_F(IVFunctionalsTest, SubstitutionBySizeAndByPattern) {
    const SymScalar number = IV(L"n", Int(5));
    const SymScalar sum = IV(L"s", x_ + Int(1));
    const SymScalar other = IV(L"o", y_ + Int(1));

    SymScalar simple = Nary(NodeTag::Product, {number, sum});
    // The limit is a node count: 5 is one node and goes in, while x+1 takes four (the sum, two for
    // the variable, one for the number) and stays as [s].
    SubstituteSimpleIVFunctional small(1);
    small.Apply(simple);
    EXPECT_EQ(Show(simple), L"(5*[s])");

    SymScalar containing = Nary(NodeTag::Product, {sum, other, number});
    SubstituteIVContainingFunctional withX(x_);
    withX.Apply(containing);
    EXPECT_EQ(Show(containing), L"((x+1)*[o]*[n])");
    EXPECT_EQ(withX.SubstitutionCount(), 1);
}

TEST_F(IVFunctionalsTest, IdenticalDefinitionsAreSharedThenSubstituted) {
    const SymScalar first = IV(L"p", x_ * y_);
    // New variable nodes with the same names but other values, so the match cannot rest on shared
    // nodes or on numeric values.
    const SymScalar second = IV(L"q", Var(L"x", 1) * Var(L"y", 1));
    SymScalar e = Nary(NodeTag::Sum, {first, second, Int(1)});

    OrderedSymScalarSet identical;
    // The functional reports through this set, which therefore has to outlive it.
    FindIdenticalIVsFunctional find(identical);
    find.Apply(e);
    ASSERT_EQ(identical.Count(), 1);
    EXPECT_TRUE(identical.First()->SameNode(second));
    EXPECT_TRUE(AsIV(second).Definition().SameNode(AsIV(first).Definition()));

    SubstituteIVListFunctional substitute(identical);
    substitute.Apply(e);
    // Only q is in the list, so p stays a variable although both now hold the same definition
    // node.
    EXPECT_EQ(Show(e), L"([p]+(x*y)+1)");
}

}  // namespace test_iv_functionals
}  // namespace qb
