// Intermediate-variable functionals that run a strategy on definitions: each definition
// simplified once however often it is used, substitution everywhere or of selected
// variables, substitution into too simple definitions, and use counts.

#include <gtest/gtest.h>

#include <string>

#include "engine/algebra/iv_functionals.h"
#include "engine/algebra/iv_simplify_functionals.h"
#include "engine/algebra/morpher.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_iv_simplify_functionals {

using namespace services_test;

// Simplifies and counts its calls.
class CountingMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override {
        ++calls;
        return Simplified(in);
    }
    mutable int32_t calls = 0;
};

class IVSimplifyTest : public ::testing::Test {
  protected:
    SymScalar x_ = Var(L"x", 2);
    SymScalar y_ = Var(L"y", 3);
    CountingMorpher morpher_;
};

TEST_F(IVSimplifyTest, SimplifyOnceSubstituteEverywhere) {
    const SymScalar a = IV(L"a", x_ + x_);
    SymScalar e = Nary(NodeTag::Sum, {a, Sin(a, false), Nary(NodeTag::Product, {a, y_})});
    SimplifyIVFunctional simplify(morpher_);
    simplify.Apply(e);
    EXPECT_EQ(morpher_.calls, 1);
    EXPECT_EQ(AsIV(a).Definition().ToText(), L"(x*2)");
    EXPECT_EQ(Show(e), L"([a]+sin([a])+([a]*y))");

    const SymScalar b = IV(L"b", y_ + y_);
    SymScalar f = Nary(NodeTag::Sum, {b, Sin(b, false), Nary(NodeTag::Product, {b, x_})});
    SimplifyAndSubstituteIVFunctional substitute(morpher_);
    substitute.Apply(f);
    EXPECT_EQ(morpher_.calls, 2);
    EXPECT_EQ(Show(f), L"((y*2)+sin((y*2))+((y*2)*x))");
}

TEST_F(IVSimplifyTest, NestedVariablesAndTheKeepMark) {
    const SymScalar inner = IV(L"i", x_ + x_);
    const SymScalar outer = IV(L"o", inner + inner);
    const SymScalar kept = IV(L"k", y_ * Int(1), RVIntermediateVariable::kKeepMark);
    SymScalar e = Nary(NodeTag::Sum, {outer, kept});
    SimplifyAndSubstituteIVFunctional substitute(morpher_);
    substitute.Apply(e);
    // The nested variable is substituted inside the outer definition first; the kept one
    // stays a variable.
    EXPECT_EQ(Show(e), L"((x*4)+[k])");
}

TEST_F(IVSimplifyTest, SelectiveSubstitutionOfOneVariable) {
    const SymScalar a = IV(L"a", x_ + x_);
    const SymScalar b = IV(L"b", y_ + y_);
    SymScalar e = Nary(NodeTag::Sum, {a, b, Sin(a, false)});
    // The base substitutes nothing and simplifies nothing.
    SelectivelySimplifyAndSubstituteIVFunctional none(morpher_);
    none.Apply(e);
    EXPECT_EQ(Show(e), L"([a]+[b]+sin([a]))");
    EXPECT_EQ(morpher_.calls, 0);

    SimplifyAndSubstituteSpecificIVFunctional specific(morpher_, a);
    specific.Apply(e);
    EXPECT_EQ(Show(e), L"((x*2)+[b]+sin((x*2)))");
    EXPECT_EQ(morpher_.calls, 1);
    // The variable's own definition is simplified in the node; b is untouched.
    EXPECT_EQ(AsIV(a).Definition().ToText(), L"(x*2)");
    EXPECT_EQ(Show(AsIV(b).Definition()), L"(y+y)");
}

TEST_F(IVSimplifyTest, SubstitutionLeavesTheSharedDefinitionAlone) {
    // The traversal goes on inside a substituted definition: the nested variable is
    // replaced there, in a private copy, not in the outer variable's own definition.
    const SymScalar inner = IV(L"i", x_ + Int(1));
    const SymScalar outer = IV(L"o", Nary(NodeTag::Product, {inner, y_}));
    SymScalar e = Nary(NodeTag::Sum, {outer, Int(1)});
    const SymScalar other = Nary(NodeTag::Sum, {outer, x_});
    SimplifyAndSubstituteSpecificIVFunctional specific(morpher_, outer);
    specific.Apply(e);
    EXPECT_EQ(Show(e), L"(([i]*y)+1)");
    EXPECT_EQ(Show(AsIV(outer).Definition()), L"([i]*y)");
    EXPECT_EQ(Show(other), L"([o]+x)");
}

TEST_F(IVSimplifyTest, SubstituteIntoTooSimpleDefinitions) {
    const SymScalar a = IV(L"a", x_ + x_);
    const SymScalar b = IV(L"b", a + Int(1));
    const SymScalar big = IV(L"c", Nary(NodeTag::Sum, {a, x_, y_, Sin(x_, false), Cos(y_, false)}));
    const SymScalar kept = IV(L"k", x_, RVIntermediateVariable::kKeepMark);
    const SymScalar d = IV(L"d", kept * Int(3));
    SymScalar e = Nary(NodeTag::Sum, {b, big, d});
    SubstituteIntoTooSimpleIVFunctional into(morpher_, 8);
    into.Apply(e);
    // b's definition was small and held a: a is substituted into it and the result
    // simplified; c's is too large; d's variable has the keep mark.
    EXPECT_EQ(AsIV(b).Definition().ToText(), L"(1+(x*2))");
    EXPECT_EQ(Show(AsIV(big).Definition()), L"([a]+x+y+sin(x)+cos(y))");
    EXPECT_EQ(Show(AsIV(d).Definition()), L"([k]*3)");
    EXPECT_EQ(Show(e), L"([b]+[c]+[d])");
    // a itself keeps its definition.
    EXPECT_EQ(Show(AsIV(a).Definition()), L"(x+x)");
}

TEST_F(IVSimplifyTest, UseCountsAndCandidates) {
    const SymScalar a = IV(L"a", x_ + Int(1));
    const SymScalar b = IV(L"b", Nary(NodeTag::Product, {a, y_, x_}));
    SymScalar e = Nary(NodeTag::Sum, {a, b, Sin(a, false)});
    IVUseCountFunctional count;
    count.Apply(e);
    SymScalarListIterator it(count.Records());
    const SymScalar* first = it.Next();
    const SymScalar* second = it.Next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_TRUE(first->As<RVScalarPlusCount>()->Argument().SameNode(a));
    EXPECT_EQ(first->As<RVScalarPlusCount>()->Count(), 3);
    EXPECT_TRUE(second->As<RVScalarPlusCount>()->Argument().SameNode(b));
    EXPECT_EQ(second->As<RVScalarPlusCount>()->Count(), 1);

    IVUseCountFunctional::Candidates candidates;
    ASSERT_TRUE(count.SelectCandidates(candidates));
    // a: 4 nodes (x weighs two) used 3 times; b: 6 nodes used once.
    EXPECT_TRUE(candidates.smallest.SameNode(a));
    EXPECT_EQ(candidates.smallestSize, 4);
    EXPECT_TRUE(candidates.lightest.SameNode(b));
    EXPECT_EQ(candidates.lightestWeight, 6);

    IVUseCountFunctional empty;
    SymScalar plain = x_ + y_;
    empty.Apply(plain);
    EXPECT_FALSE(empty.SelectCandidates(candidates));
}

}  // namespace test_iv_simplify_functionals
}  // namespace qb
