// Negating a sum builds one node that refers to the sum; the negated terms are built
// when the new sum's list is first read. What is read must be what negating every term
// at once gave (operands in order, nested sums negated in turn, values to the bit), the
// sum negated must keep its own list, and the negation must cost one node however large
// and deeply nested the sum is.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/nodes/uminus_rvalue.h"

namespace qb {
namespace test_sum_negation {

using List = NaryRValue::OperandList;

SymScalar Var(const std::wstring& name, const HBReal& value) {
    return SymScalar(HBName(name), value);
}

SymScalar Sum(List operands) { return SymScalar(new SumRValue(std::move(operands))); }

// The negation as it was built before it was deferred: a new sum of the terms' own
// negations, a nested sum negated the same way, all at once.
SymScalar EagerNegation(const SymScalar& x) {
    if (!x.IsTag(NodeTag::Sum)) return x->Negate();
    List negated;
    for (const SymScalar& term : AsNary(x.Node())->Operands()) negated.push_back(EagerNegation(term));
    return Sum(std::move(negated));
}

// The sums the cases negate: flat, nested (a sum among the terms, unflattened, two deep),
// with a negation node and numbers among the terms, and grown term by term (its splicing
// still pending when it is negated).
std::vector<SymScalar> NegationCases() {
    const SymScalar x = Var(L"x", 1.5);
    const SymScalar y = Var(L"y", -2.25);
    const SymScalar z = Var(L"z", 4.0);
    std::vector<SymScalar> cases;
    cases.push_back(x + y);
    cases.push_back(Sum({x, Sum({y, Sum({z, SymScalar(3)})}), x * y}));
    cases.push_back(Sum({SymScalar(new UMinusRValue(x + z)), SymScalar(new UMinusRValue(y)),
                         SymScalar(RValueFactory::MakeRational(-3, 7))}));
    SymScalar grown = x + y;
    for (int i = 0; i < 6; ++i) grown += SymScalar(i + 2) * (i % 2 == 0 ? z : x);
    grown = grown + (y + z);
    cases.push_back(grown);
    cases.push_back(Sum({}));
    return cases;
}

TEST(SumNegation, ReadsAsTheTermsNegatedAtOnce) {
    for (const SymScalar& s : NegationCases()) {
        // Compared before anything reads the source's list, and again once it has been.
        const SymScalar negated = -s;
        const SymScalar twice = -negated;
        const SymScalar thrice = -twice;
        const SymScalar eager = EagerNegation(s);
        EXPECT_EQ(negated.ToText(), eager.ToText());
        EXPECT_EQ(twice.ToText(), EagerNegation(eager).ToText());
        EXPECT_EQ(thrice.ToText(), EagerNegation(EagerNegation(eager)).ToText());
        EXPECT_EQ(negated->OperandCount(), s->OperandCount());
        EXPECT_EQ((-s).ToText(), eager.ToText());
    }
}

TEST(SumNegation, TheSumNegatedKeepsItsTerms) {
    for (const SymScalar& s : NegationCases()) {
        const SymScalar copy = s;
        const std::wstring before = s.ToText();
        const SymScalar negated = -s;
        (void)negated.ToText();
        EXPECT_EQ(s.ToText(), before);
        EXPECT_TRUE(copy.SameNode(s));
    }
}

TEST(SumNegation, CostsOneNodeHoweverLargeAndNestedTheSum) {
    // A thousand terms, each a sum of ten products nested in it.
    const SymScalar x = Var(L"x", 0.5);
    List terms;
    for (int i = 0; i < 1000; ++i) {
        List inner;
        for (int k = 0; k < 10; ++k) inner.push_back(SymScalar(i + k + 1) * x);
        terms.push_back(Sum(std::move(inner)));
    }
    const SymScalar s = Sum(std::move(terms));
    const int64_t before = RValue::LiveNodeCount();
    const SymScalar negated = -s;
    EXPECT_EQ(RValue::LiveNodeCount(), before + 1);
    // A negation of a negation refers to s as well: the one between is not kept.
    const SymScalar again = -(-negated);
    EXPECT_EQ(RValue::LiveNodeCount(), before + 2);
    // The value is known without building the terms.
    EXPECT_EQ(negated->NumericValue().GetValue(), -s->NumericValue().GetValue());
    EXPECT_EQ(again->NumericValue().GetValue(), -s->NumericValue().GetValue());
    EXPECT_EQ(RValue::LiveNodeCount(), before + 2);
    // Reading the list builds one level: the thousand nested sums are negated in turn,
    // one node each.
    EXPECT_EQ(negated->OperandCount(), 1000);
    EXPECT_EQ(RValue::LiveNodeCount(), before + 2 + 1000);
}

// The value the negation carries, read without building its terms, is the value of the
// terms once built, to the bit, for any number of negations: cancellation to zero,
// rounding, and infinite terms included.
TEST(SumNegation, TheValueKnownBeforeTheTermsIsTheirValue) {
    const HBReal inf(HBReal::Kind::PlusInfinity);
    const HBReal minusInf(HBReal::Kind::MinusInfinity);
    const std::vector<std::vector<HBReal>> valueSets = {
        {0.1, 0.2, 0.3},       {1e16, 1.0, -1e16}, {2.5, -2.5},
        {0.0, -0.0},           {1.0 / 3.0, 2.0 / 3.0, 1e-300},
        {inf, 1.0},            {minusInf, 2.0, 3.0}, {inf, minusInf},
    };
    for (const std::vector<HBReal>& values : valueSets) {
        List terms;
        for (size_t k = 0; k < values.size(); ++k) {
            const SymScalar v = Var(L"v" + std::to_wstring(k), values[k]);
            terms.push_back(k % 2 == 0 ? v : SymScalar(3) * v);
        }
        const SymScalar s = Sum(std::move(terms));
        for (int n = 1; n <= 4; ++n) {
            SymScalar negated = s;
            for (int k = 0; k < n; ++k) negated = -negated;
            const HBReal known = negated->NumericValue();
            EXPECT_EQ(negated->OperandCount(), s->OperandCount());  // builds the terms
            const HBReal built = negated->NumericValue();
            EXPECT_EQ(known.GetKind(), built.GetKind()) << values[0].GetValue() << " negated " << n;
            if (built.IsFinite()) {
                EXPECT_EQ(known.GetValue(), built.GetValue()) << values[0].GetValue() << " negated " << n;
                EXPECT_EQ(std::signbit(known.GetValue()), std::signbit(built.GetValue()));
            }
        }
    }
}

TEST(SumNegation, ALongRunOfNegationsIsNoChainOfNodes) {
    const SymScalar x = Var(L"x", 1.0);
    const SymScalar y = Var(L"y", 2.0);
    const SymScalar s = x + y;
    const int64_t before = RValue::LiveNodeCount();
    SymScalar negated = s;
    for (int i = 0; i < 100000; ++i) negated = -negated;
    // Each negation refers to s, not to the one before it.
    EXPECT_EQ(RValue::LiveNodeCount(), before + 1);
    EXPECT_EQ(negated.Value().GetValue(), 3.0);
    EXPECT_EQ(negated->NumericValue().GetValue(), 3.0);
    SymScalar odd = -(-(-s));
    EXPECT_EQ(odd->NumericValue().GetValue(), -3.0);
    EXPECT_EQ(odd.ToText(), EagerNegation(EagerNegation(EagerNegation(s))).ToText());
}

// A term the sum holds many times is negated once, and the negated list holds that one
// negation as many times: the sum's sharing survives its negation. Negated anew at every
// use, a sum of a thousand uses of x negated three times would build three thousand
// products (and their -1 factors), and a difference taken again and again of such a sum
// grows by that much at each step.
TEST(SumNegation, ATermHeldManyTimesIsNegatedOnce) {
    const SymScalar x = Var(L"x", 0.5);
    const SymScalar y = Var(L"y", 2.0);
    List terms;
    for (int i = 0; i < 1000; ++i) terms.push_back(i % 100 == 0 ? y : x);
    const SymScalar s = Sum(std::move(terms));
    const SymScalar negated = -(-(-s));
    const int64_t before = RValue::LiveNodeCount();
    ASSERT_EQ(negated->OperandCount(), 1000);
    // x and y each negated three times: a product of -1 and the term, thrice.
    EXPECT_EQ(RValue::LiveNodeCount(), before + 2 * 3 * 2);
    const List& operands = AsNary(negated.Node())->Operands();
    for (size_t i = 0; i < operands.size(); ++i) {
        EXPECT_TRUE(operands[i].SameNode(operands[i % 100 == 0 ? 0 : 1])) << i;
    }
    EXPECT_EQ(negated.ToText(), EagerNegation(EagerNegation(EagerNegation(s))).ToText());
    EXPECT_EQ(negated->NumericValue().GetValue(), -(10 * 2.0 + 990 * 0.5));
}

}  // namespace test_sum_negation
}  // namespace qb
