// The memo of costly steps' outcomes: while a scope is open, large inputs met again
// take the first outcome, equal to a fresh computation and private to its caller;
// small inputs, calls outside any scope and calls after ForgetAll compute afresh; a step
// a node budget refused is refused at once when met again with no more nodes left.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/algebra/stage_outcome_memo.h"
#include "engine/algebra/tests/polynomial_test_support.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/node_budget.h"
#include "engine/expr/nodes/sum_rvalue.h"

namespace qb {
namespace test_stage_outcome_memo {

using namespace polynomial_test;

struct Outcome {
    std::wstring quotient;
    std::wstring other;
    std::wstring factor;
    const RValue* quotientNode = nullptr;
};

class StageOutcomeMemoTest : public ::testing::Test {
  protected:
    void SetUp() override { StageOutcomeMemo::ForgetAll(); }
    void TearDown() override { StageOutcomeMemo::ForgetAll(); }

    SymScalar x = Var(L"x", 2.0);
    SymScalar y = Var(L"y", 3.0);
    SymScalar z = Var(L"z", 5.0);

    // (x + y + z + 1)^power times the cofactor, expanded: a sum sharing the factor
    // x + y + z + 1 with the small sum, built anew on every call (new nodes).
    SymScalar Large(int32_t power, const SymScalar& cofactor) const {
        return (Pow(x + y + z + Int(1), Int(power)) * cofactor).Expand();
    }
    SymScalar Small() const { return (Pow(x + y + z + Int(1), Int(2)) * (x - z)).Expand(); }

    static Outcome Cancel(const SymScalar& sum, const SymScalar& other) {
        SymScalar reduced = other;
        SymScalar factor(nullptr);
        const SymScalar quotient =
            sum.As<SumRValue>()->CancelCommonFactorOfPolynomials(reduced, factor);
        return Outcome{quotient.ToText(), reduced.ToText(), factor.ToText(), &quotient.Node()};
    }
};

TEST_F(StageOutcomeMemoTest, LargeCancellationMetAgainInAScopeTakesTheFirstOutcome) {
    const SymScalar cofactor = x - Int(2) * y;
    const SymScalar small = Small();
    const SymScalar large = Large(6, cofactor);
    ASSERT_TRUE(StageOutcomeMemo::WorthRemembering({&small, &large}));
    const Outcome fresh = Cancel(Small(), Large(6, cofactor));
    // The factor both share, (x + y + z + 1)^2, collected in y.
    EXPECT_EQ(fresh.factor, L"(1+(x*2)+(x)^(2)+(y)^(2)+(z*2)+(z*x*2)+(z)^(2)+((2+(x*2)+(z*2))*y))");

    const StageOutcomeScope scope;
    const int64_t before = StageOutcomeMemo::HitCount();
    const Outcome first = Cancel(Small(), Large(6, cofactor));
    EXPECT_EQ(StageOutcomeMemo::HitCount(), before);
    const Outcome second = Cancel(Small(), Large(6, cofactor));
    EXPECT_EQ(StageOutcomeMemo::HitCount(), before + 1);
    for (const Outcome* o : {&first, &second}) {
        EXPECT_EQ(o->quotient, fresh.quotient);
        EXPECT_EQ(o->other, fresh.other);
        EXPECT_EQ(o->factor, fresh.factor);
    }
    // Each caller gets nodes of its own.
    EXPECT_NE(first.quotientNode, second.quotientNode);

    // A pair that differs in one coefficient is another pair.
    const Outcome different = Cancel(Small(), Large(6, x - Int(3) * y));
    EXPECT_EQ(StageOutcomeMemo::HitCount(), before + 1);
    EXPECT_NE(different.other, fresh.other);

    // A new sequence of stages starts with nothing known.
    StageOutcomeMemo::ForgetAll();
    Cancel(Small(), Large(6, cofactor));
    EXPECT_EQ(StageOutcomeMemo::HitCount(), before + 1);
}

TEST_F(StageOutcomeMemoTest, OutsideAScopeAndForSmallInputsNothingIsRemembered) {
    const SymScalar cofactor = x - Int(2) * y;
    const int64_t before = StageOutcomeMemo::HitCount();
    ASSERT_EQ(StageOutcomeMemo::Open(), nullptr);
    Cancel(Small(), Large(6, cofactor));
    Cancel(Small(), Large(6, cofactor));
    EXPECT_EQ(StageOutcomeMemo::HitCount(), before);

    const StageOutcomeScope scope;
    const SymScalar small = Small();
    const SymScalar large = Large(1, cofactor);
    ASSERT_FALSE(StageOutcomeMemo::WorthRemembering({&small, &large}));
    Cancel(Small(), Large(1, cofactor));
    Cancel(Small(), Large(1, cofactor));
    EXPECT_EQ(StageOutcomeMemo::HitCount(), before);
}

TEST_F(StageOutcomeMemoTest, OutcomesStayBetweenScopesUntilForgotten) {
    const SymScalar cofactor = x - Int(2) * y;
    const int64_t before = StageOutcomeMemo::HitCount();
    {
        const StageOutcomeScope outer;
        StageOutcomeMemo* open = StageOutcomeMemo::Open();
        ASSERT_NE(open, nullptr);
        {
            const StageOutcomeScope inner;
            EXPECT_EQ(StageOutcomeMemo::Open(), open);
        }
        EXPECT_EQ(StageOutcomeMemo::Open(), open);
        Cancel(Small(), Large(6, cofactor));
    }
    EXPECT_EQ(StageOutcomeMemo::Open(), nullptr);
    // The next stage of the sequence finds what the last one remembered.
    const StageOutcomeScope next;
    Cancel(Small(), Large(6, cofactor));
    EXPECT_EQ(StageOutcomeMemo::HitCount(), before + 1);
}

TEST_F(StageOutcomeMemoTest, ASumOfLargeFractionsTakesItsCommonNumeratorOnceKnown) {
    // Built anew on every call: large numerators over denominators that share nothing.
    const auto sum = [this]() {
        return Large(5, x) / (x + Int(2)) + Large(5, y) / (y + Int(3)) + Large(4, z) / (z - x);
    };
    const auto common = [](const SymScalar& s) {
        SymScalar numerator(nullptr);
        SymScalar denominator(nullptr);
        s.As<SumRValue>()->ToCommonDenominator(numerator, denominator);
        return numerator.ToText() + L" / " + denominator.ToText();
    };
    ASSERT_TRUE(sum().IsTag(NodeTag::Sum));
    const std::wstring fresh = common(sum());

    const StageOutcomeScope scope;
    const int64_t before = StageOutcomeMemo::HitCount();
    EXPECT_EQ(common(sum()), fresh);
    const int64_t afterFirst = StageOutcomeMemo::HitCount();
    EXPECT_EQ(common(sum()), fresh);
    EXPECT_GT(StageOutcomeMemo::HitCount(), afterFirst);
    EXPECT_EQ(afterFirst, before);
}

TEST_F(StageOutcomeMemoTest, AStepANodeBudgetRefusedIsRefusedAtOnceWithNoMoreLeft) {
    const SymScalar input = Large(6, x);
    int32_t computed = 0;
    const auto step = [&]() {
        return RecalledOrComputed(CostlyStep::kNumDenExpansion, {&input}, [&]() {
            ++computed;
            return StageOutcomeMemo::Outcome{Large(8, x - y)};
        });
    };
    const auto refusedWithin = [&](std::uint64_t budget) {
        const NodeBudgetScope scope(budget, "too large");
        try {
            step();
        } catch (const AlgebraException&) {
            return true;
        }
        return false;
    };
    const StageOutcomeScope stage;
    EXPECT_TRUE(refusedWithin(500));
    EXPECT_EQ(computed, 1);
    // The same budget again: refused without building the step up to the same point.
    EXPECT_TRUE(refusedWithin(500));
    EXPECT_TRUE(refusedWithin(100));
    EXPECT_EQ(computed, 1);
    // With room to finish it is built, and its outcome is kept.
    EXPECT_FALSE(refusedWithin(100000000));
    EXPECT_EQ(computed, 2);
    EXPECT_FALSE(refusedWithin(500));
    EXPECT_EQ(computed, 2);

    // A new sequence of stages knows no refusal either.
    StageOutcomeMemo::ForgetAll();
    EXPECT_TRUE(refusedWithin(500));
    EXPECT_EQ(computed, 3);
}

TEST_F(StageOutcomeMemoTest, KeysTellStepsAndInputListsApart) {
    const SymScalar a = Large(6, x);
    const SymScalar b = Small();
    const std::string cancellation = StageOutcomeMemo::KeyOf(CostlyStep::kCancellation, {&a, &b});
    EXPECT_FALSE(cancellation.empty());
    EXPECT_NE(cancellation, StageOutcomeMemo::KeyOf(CostlyStep::kNumDenExpansion, {&a, &b}));
    EXPECT_NE(cancellation, StageOutcomeMemo::KeyOf(CostlyStep::kCancellation, {&b, &a}));
    EXPECT_EQ(cancellation, StageOutcomeMemo::KeyOf(CostlyStep::kCancellation, {&a, &b}));
}

}  // namespace test_stage_outcome_memo
}  // namespace qb
