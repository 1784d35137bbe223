// The memo of polynomial cancellations: inside a scope a large pair met again takes
// the first outcome, equal to a fresh computation and private to its caller; small
// pairs and calls outside any scope compute afresh.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/algebra/polynomial_cancellation_memo.h"
#include "engine/algebra/tests/polynomial_test_support.h"
#include "engine/expr/nodes/sum_rvalue.h"

namespace qb {
namespace test_polynomial_cancellation_memo {

using namespace polynomial_test;

struct Outcome {
    std::wstring quotient;
    std::wstring other;
    std::wstring factor;
    const RValue* quotientNode = nullptr;
};

class PolynomialCancellationMemoTest : public ::testing::Test {
  protected:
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

TEST_F(PolynomialCancellationMemoTest, LargePairMetAgainInAScopeTakesTheFirstOutcome) {
    const SymScalar cofactor = x - Int(2) * y;
    ASSERT_TRUE(PolynomialCancellationMemo::WorthRemembering(Small(), Large(6, cofactor)));
    const Outcome fresh = Cancel(Small(), Large(6, cofactor));
    // The factor both share, (x + y + z + 1)^2, collected in y.
    EXPECT_EQ(fresh.factor, L"(1+(x*2)+(x)^(2)+(y)^(2)+(z*2)+(z*x*2)+(z)^(2)+((2+(x*2)+(z*2))*y))");

    const PolynomialCancellationScope scope;
    const int64_t before = PolynomialCancellationMemo::HitCount();
    const Outcome first = Cancel(Small(), Large(6, cofactor));
    EXPECT_EQ(PolynomialCancellationMemo::HitCount(), before);
    const Outcome second = Cancel(Small(), Large(6, cofactor));
    EXPECT_EQ(PolynomialCancellationMemo::HitCount(), before + 1);
    for (const Outcome* o : {&first, &second}) {
        EXPECT_EQ(o->quotient, fresh.quotient);
        EXPECT_EQ(o->other, fresh.other);
        EXPECT_EQ(o->factor, fresh.factor);
    }
    // Each caller gets nodes of its own.
    EXPECT_NE(first.quotientNode, second.quotientNode);

    // A pair that differs in one coefficient is another pair.
    const Outcome different = Cancel(Small(), Large(6, x - Int(3) * y));
    EXPECT_EQ(PolynomialCancellationMemo::HitCount(), before + 1);
    EXPECT_NE(different.other, fresh.other);
}

TEST_F(PolynomialCancellationMemoTest, OutsideAScopeAndForSmallPairsNothingIsRemembered) {
    const SymScalar cofactor = x - Int(2) * y;
    const int64_t before = PolynomialCancellationMemo::HitCount();
    ASSERT_EQ(PolynomialCancellationMemo::Open(), nullptr);
    Cancel(Small(), Large(6, cofactor));
    Cancel(Small(), Large(6, cofactor));
    EXPECT_EQ(PolynomialCancellationMemo::HitCount(), before);

    const PolynomialCancellationScope scope;
    ASSERT_FALSE(PolynomialCancellationMemo::WorthRemembering(Small(), Large(2, cofactor)));
    Cancel(Small(), Large(2, cofactor));
    Cancel(Small(), Large(2, cofactor));
    EXPECT_EQ(PolynomialCancellationMemo::HitCount(), before);
}

TEST_F(PolynomialCancellationMemoTest, TheOutermostScopeDropsTheMemo) {
    {
        const PolynomialCancellationScope outer;
        PolynomialCancellationMemo* open = PolynomialCancellationMemo::Open();
        ASSERT_NE(open, nullptr);
        {
            const PolynomialCancellationScope inner;
            EXPECT_EQ(PolynomialCancellationMemo::Open(), open);
        }
        EXPECT_EQ(PolynomialCancellationMemo::Open(), open);
    }
    EXPECT_EQ(PolynomialCancellationMemo::Open(), nullptr);
}

}  // namespace test_polynomial_cancellation_memo
}  // namespace qb
