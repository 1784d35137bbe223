// The building blocks of symbolic sums: the explicit sum of the first terms, the
// factors free of the index moved in front, and the Bernoulli polynomials.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/algebra/unevaluated_sum_terms.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/tests/canonical_test_support.h"
#include "engine/expr/tests/variable_test_support.h"

namespace qb {
namespace test_unevaluated_sum_terms {

using canonical_test::FactoryKinds;
using canonical_test::PowerNode;
using namespace variable_test;

// A stand-in for the unevaluated sum (tag 57): four operands, no value.
class SumStandIn : public QuaternaryRValue {
  public:
    SumStandIn() : QuaternaryRValue(NodeTag::UnevaluatedSum) {}
    SumStandIn(const SymScalar& f, const SymScalar& k, const SymScalar& lo, const SymScalar& hi)
        : QuaternaryRValue(NodeTag::UnevaluatedSum, f, k, lo, hi) {}
    SymScalar Rebuild(const SymScalar& f, const SymScalar& k, const SymScalar& lo,
                      const SymScalar& hi) const override {
        return SymScalar(new SumStandIn(f, k, lo, hi));
    }
    HBReal EvaluateFunction(const HBReal&, const HBReal&, const HBReal&,
                            const HBReal&) const override {
        return HBReal(0);
    }
};

class UnevaluatedSumTerms : public ::testing::Test {
  protected:
    UnevaluatedSumTerms() {
        previous_ = RValueFactory::SetCreatorForTesting(
            NodeTag::UnevaluatedSum, [] { return static_cast<RValue*>(new SumStandIn); });
    }
    ~UnevaluatedSumTerms() override {
        RValueFactory::SetCreatorForTesting(NodeTag::UnevaluatedSum, previous_);
    }

    static SymScalar SumOver(const SymScalar& f, const SymScalar& k, int32_t lo, int32_t hi) {
        return SymScalar(new SumStandIn(f, k, SymScalar(lo), SymScalar(hi)));
    }

    FactoryKinds kinds_;  // real sums and products, a power with exact number folding
    RValueFactory::Creator previous_ = nullptr;
    const SymScalar k_ = Var(L"k", 0);
};

TEST_F(UnevaluatedSumTerms, ExplicitTermsOfSquares) {
    const SymScalar squares = PowerNode(k_, SymScalar(2));
    const SymScalar three = ExplicitSumTerms(squares, k_, SymScalar(1), 3);
    ASSERT_TRUE(three.IsTag(NodeTag::Integer)) << canonical_test::ShowUtf8(three);
    EXPECT_EQ(IntegerText(three), L"14");

    for (int32_t count : {0, -3}) {
        const SymScalar none = ExplicitSumTerms(squares, k_, SymScalar(1), count);
        EXPECT_TRUE(none.IsTag(NodeTag::Integer) && none.IsZero()) << count;
    }
    // From a symbolic lower bound: a^2 + (a + 1)^2, numerically at a = 2.
    const SymScalar a = Var(L"a", 2);
    const SymScalar two = ExplicitSumTerms(squares, k_, a, 2);
    AdvanceChangeCounter();
    EXPECT_EQ(two->RefreshedValue(), HBReal(13));
}

TEST_F(UnevaluatedSumTerms, ExplicitTermsSubstituteIntoIntermediateVariables) {
    // f = t with t := 2 k: the terms 2, 4, 6.
    const SymScalar f = IV(L"t", k_ * SymScalar(2));
    const SymScalar sum = ExplicitSumTerms(f, k_, SymScalar(1), 3);
    AdvanceChangeCounter();
    EXPECT_EQ(sum->RefreshedValue(), HBReal(12));
}

TEST_F(UnevaluatedSumTerms, FactorOutConstants) {
    const SymScalar a = Var(L"a", 5);
    std::vector<SymScalar> evaluated;
    const SymScalar d = Var(L"d", 7);  // what the evaluation answers
    const UnevaluatedSumEvaluator evaluate = [&](const SymScalar& sum) {
        evaluated.push_back(sum);
        return d;
    };

    // sum(3 a k): 3 a times the evaluated sum of k.
    const SymScalar product(new ProductRValue({SymScalar(3), a, k_}));
    const SymScalar result = FactorOutSumConstants(SumOver(product, k_, 1, 10), evaluate);
    ASSERT_EQ(evaluated.size(), 1u);
    const SymScalar& inner = evaluated[0];
    ASSERT_TRUE(inner.IsTag(NodeTag::UnevaluatedSum));
    EXPECT_TRUE(inner->OperandAt(0)->SameNode(k_));
    EXPECT_TRUE(inner->OperandAt(1)->SameNode(k_));
    EXPECT_EQ(IntegerText(*inner->OperandAt(2)), L"1");
    EXPECT_EQ(IntegerText(*inner->OperandAt(3)), L"10");
    ASSERT_TRUE(result.IsTag(NodeTag::Product)) << canonical_test::ShowUtf8(result);
    EXPECT_EQ(result->OperandCount(), 3);
    AdvanceChangeCounter();
    EXPECT_EQ(result->RefreshedValue(), HBReal(3 * 5 * 7));

    // Left as they are: a summand that is not a product, a constant summand, and a
    // product every factor of which contains k (also through an intermediate
    // variable's definition).
    const SymScalar t = IV(L"t", k_ + SymScalar(1));
    const std::vector<SymScalar> unchanged = {
        SumOver(PowerNode(k_, SymScalar(2)), k_, 1, 4),
        SumOver(SymScalar(3), k_, 1, 4),
        SumOver(SymScalar(new ProductRValue(t, k_)), k_, 1, 4),
    };
    evaluated.clear();
    for (const SymScalar& sum : unchanged) {
        EXPECT_TRUE(FactorOutSumConstants(sum, evaluate).SameNode(sum));
    }
    EXPECT_TRUE(evaluated.empty());
    EXPECT_THROW(FactorOutSumConstants(k_, evaluate), AlgebraException);
}

// Bernoulli polynomials B(m, x) for m = 0..4.
double KnownBernoulli(int m, double x) {
    switch (m) {
        case 0:
            return 1;
        case 1:
            return x - 0.5;
        case 2:
            return x * x - x + 1.0 / 6;
        case 3:
            return x * x * x - 1.5 * x * x + 0.5 * x;
        default:
            return x * x * x * x - 2 * x * x * x + x * x - 1.0 / 30;
    }
}

TEST_F(UnevaluatedSumTerms, BernoulliPolynomialValues) {
    for (int m = 0; m <= 4; ++m) {
        const SymScalar b = BernoulliPolynomial(m, k_);
        for (double x : {-2.0, 0.0, 0.5, 1.0, 3.0}) {
            EXPECT_NEAR(b->EvaluateWith(k_, HBReal(x)).GetValue(), KnownBernoulli(m, x), 1e-9)
                << "m=" << m << " x=" << x;
        }
    }
    // B(0, k) is exactly 1; B(1, k) - B(1, k + 1)... the antidifference property:
    // B(m, x + 1) - B(m, x) = m x^(m - 1), checked for m = 6.
    EXPECT_EQ(IntegerText(BernoulliPolynomial(0, k_)), L"1");
    const SymScalar b6 = BernoulliPolynomial(6, k_);
    for (double x : {-1.0, 0.25, 2.0}) {
        const double difference = b6->EvaluateWith(k_, HBReal(x + 1)).GetValue() -
                                  b6->EvaluateWith(k_, HBReal(x)).GetValue();
        EXPECT_NEAR(difference, 6 * std::pow(x, 5), 1e-7) << x;
    }
}

TEST_F(UnevaluatedSumTerms, BernoulliPolynomialLimits) {
    EXPECT_TRUE(BernoulliPolynomial(-1, k_).IsZero());
    EXPECT_THROW(BernoulliPolynomial(kMaxBernoulliDegree + 1, k_), AlgebraException);
}

}  // namespace test_unevaluated_sum_terms
}  // namespace qb
