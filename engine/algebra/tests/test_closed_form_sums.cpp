// Closed forms of symbolic sums: each checked against the explicit sum of its terms
// over a range of upper bounds, plus the forms the rules fix and the summands that stay
// unevaluated.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/algebra/closed_form_sums.h"
#include "engine/algebra/morpher.h"
#include "engine/algebra/special_morphers.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_closed_form_sums {

using namespace services_test;

class ClosedFormSumTest : public ::testing::Test {
  protected:
    SymScalar Sum(const SymScalar& f, const SymScalar& lo, const SymScalar& hi) const {
        return SymScalar(new UnevaluatedSumRValue(f, k_, lo, hi));
    }
    static SymScalar Closed(const SymScalar& sum) {
        return sum.As<UnevaluatedSumRValue>()->EvaluateSum();
    }

    SymScalar k_ = Var(L"k", 0);
    SymScalar n_ = Var(L"n", 20);
    SymScalar t_ = Var(L"t", 0.3);
};

// Each summand's closed form from 1 (or 0) to a symbolic n, compared with the explicit
// sum for n from 15 to 40 (below 15 terms the sum is written out anyway).
TEST_F(ClosedFormSumTest, ClosedFormsAgreeWithExplicitSummation) {
    const struct {
        const char* name;
        SymScalar summand;
        int32_t lower;
        std::function<double(double)> term;
    } cases[] = {
        {"k", k_, 1, [](double k) { return k; }},
        {"k^2", Pow(k_, Int(2)), 1, [](double k) { return k * k; }},
        {"k^5", Pow(k_, Int(5)), 1, [](double k) { return std::pow(k, 5); }},
        {"3k^2", Int(3) * Pow(k_, Int(2)), 1, [](double k) { return 3 * k * k; }},
        {"k^2 + k", Pow(k_, Int(2)) + k_, 1, [](double k) { return k * k + k; }},
        {"constant t", t_, 1, [](double) { return 0.3; }},
        {"2^k", Pow(Int(2), k_), 0, [](double k) { return std::pow(2.0, k); }},
        {"(1/2)^(2k+1)", Pow(Q(1, 2), Int(2) * k_ + Int(1)), 0,
         [](double k) { return std::pow(0.5, 2 * k + 1); }},
        {"e^(k/3)", Exp(k_ / Int(3)), 1, [](double k) { return std::exp(k / 3); }},
        {"cos(2k+1)", Cos(Int(2) * k_ + Int(1), false), 1,
         [](double k) { return std::cos(2 * k + 1); }},
        {"sin(k/2)", Sin(k_ / Int(2), false), 1, [](double k) { return std::sin(k / 2); }},
        {"sinh(k/4)", Sinh(k_ / Int(4)), 0, [](double k) { return std::sinh(k / 4); }},
        {"cosh(k/5-1)", Cosh(k_ / Int(5) - Int(1)), 0,
         [](double k) { return std::cosh(k / 5 - 1); }},
        {"t k", t_ * k_, 1, [](double k) { return 0.3 * k; }},
    };
    for (const auto& c : cases) {
        const SymScalar closed = Closed(Sum(c.summand, Int(c.lower), n_));
        EXPECT_FALSE(closed.ContainsType(NodeTag::UnevaluatedSum)) << c.name;
        for (int32_t n = 15; n <= 40; n += 5) {
            double expected = 0;
            for (int32_t k = c.lower; k <= n; ++k) expected += c.term(k);
            EXPECT_NEAR(At(closed, n_, n), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
                << c.name << " n=" << n;
        }
    }
}

TEST_F(ClosedFormSumTest, FormsTheRulesFix) {
    // Short sums are written out, long ones go through the antidifference.
    EXPECT_EQ(Closed(Sum(Pow(k_, Int(2)), Int(1), Int(10))).ToText(), L"385");
    EXPECT_EQ(Closed(Sum(k_, Int(1), Int(15))).ToText(), L"120");
    EXPECT_EQ(Closed(Sum(k_, Int(1), Int(16))).ToText(), L"136");
    EXPECT_EQ(Closed(Sum(k_, Int(5), Int(1))).ToText(), L"0");
    // c (n + 1) - c: node simplification does not multiply out; the staged
    // simplification brings it to n t.
    EXPECT_EQ(Closed(Sum(t_, Int(1), n_)).ToText(), L"((t*(-1))+((1+n)*t))");
    const SymScalar squares = Closed(Sum(Pow(k_, Int(2)), Int(1), n_));
    EXPECT_DOUBLE_EQ(At(squares, n_, 7), 7.0 * 8 * 15 / 6);
    EXPECT_EQ(Closed(Sum(Pow(Int(2), k_), Int(0), n_)).ToText(), L"((-1)+(2)^((1+n)))");
}

TEST_F(ClosedFormSumTest, SummandsWithoutClosedFormStay) {
    const SymScalar unevaluated[] = {
        Sum(Cos(k_ * t_, false), Int(1), n_),       // symbolic coefficient
        Sum(Pow(k_, Int(256)), Int(1), n_),         // power beyond the tables
        Sum(Pow(k_, Int(-1)), Int(1), n_),          // harmonic sum
        Sum(Pow(k_ + Int(1), Int(2)), Int(1), n_),  // base other than k
        Sum(Pow(k_, k_), Int(1), n_),
        Sum(Tan(k_, false), Int(1), n_),
        Sum(k_ * Sin(k_, false), Int(1), n_),  // every factor holds k
    };
    for (const SymScalar& sum : unevaluated) {
        EXPECT_TRUE(Closed(sum).SameNode(sum)) << sum.ToText();
    }
}

TEST_F(ClosedFormSumTest, SumMorphers) {
    const SymScalar sum = Sum(Int(2) * k_, Int(1), n_);
    // Expansion alone does not remove a sum of a non-sum summand: the input comes back.
    EXPECT_TRUE(EvaluateSumsMorpher().Morph(sum).SameNode(sum));
    const SymScalar ofSum = Sum(k_ + Int(1), Int(1), Int(4));
    EXPECT_EQ(EvaluateSumsMorpher().Morph(ofSum).ToText(), L"14");
    EXPECT_EQ(DoIntegralMorpher().Morph(sum).ToText(), L"((((1+n)*(-1/2))+(((1+n))^(2)*1/2))*2)");
    // Other nodes pass unchanged.
    EXPECT_TRUE(DoIntegralMorpher().Morph(k_).SameNode(k_));
}

// The two closed-form operations the summand rules lean on, called directly: an
// antidifference F gives F(n + 1) - F(lo), and a generator gives the closed form of
// g(c k + b) for a summand whose argument is linear in the index.
TEST_F(ClosedFormSumTest, AntiDifferenceAndGeneratorOperations) {
    const SymScalar sum = Sum(k_, Int(1), n_);
    const auto* node = sum.As<UnevaluatedSumRValue>();
    ASSERT_NE(node, nullptr);
    const struct {
        const char* name;
        SymScalar antidifference;
        std::function<double(double)> expected;
    } differences[] = {
        {"k", k_, [](double n) { return n; }},
        {"k^2/2 - k/2", Pow(k_, Int(2)) / Int(2) - k_ / Int(2), [](double n) { return n * (n + 1) / 2; }},
        {"3", Int(3), [](double) { return 0.0; }},
    };
    for (const auto& c : differences) {
        const SymScalar closed = node->EvaluateAntiDifference(c.antidifference);
        for (int32_t n = 2; n <= 30; n += 7) {
            EXPECT_NEAR(At(closed, n_, n), c.expected(n), 1e-9) << c.name << " n=" << n;
        }
    }
    // The power-sum antidifference of k^m gives the power sum itself.
    const SymScalar squares = node->EvaluateAntiDifference(node->PowerSumAntiDifference(2));
    EXPECT_NEAR(At(squares, n_, 10), 385.0, 1e-9);

    // 2^(k + 1) over 1..n by the geometric generator: 2^(n + 2) - 4.
    const SymScalar geometric = node->EvaluateWithGenerator(PowerIndefiniteSumGenerator(Int(2)), k_ + Int(1));
    EXPECT_FALSE(geometric.ContainsType(NodeTag::UnevaluatedSum));
    EXPECT_NEAR(At(geometric, n_, 10), std::pow(2.0, 12) - 4.0, 1e-9);
    // An argument not linear in the index leaves the node itself.
    const SymScalar kept = node->EvaluateWithGenerator(ExpIndefiniteSumGenerator(), Pow(k_, Int(2)));
    EXPECT_TRUE(kept.ContainsType(NodeTag::UnevaluatedSum));
}

}  // namespace test_closed_form_sums
}  // namespace qb
