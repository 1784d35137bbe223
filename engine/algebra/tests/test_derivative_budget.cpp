// A derivative too large to hold is refused with a sentence, after work bounded by its
// budget: nested derivatives of a product of n factors make n terms of n factors at every
// level, so three levels over 62 factors would be some 15 million operands, simplified
// for minutes. Derivatives of the sizes figures and typed formulas meet keep their values.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/algebra/derivative_support.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/tests/operator_test_support.h"

namespace qb {
namespace test_derivative_budget {

using operator_test::Int;
using operator_test::Simplified;
using operator_test::Var;

constexpr double kX = 0.5;

// (x + 1) (x + 2) ... (x + n).
SymScalar Product(const SymScalar& x, int n) {
    SymScalar product = x + Int(1);
    for (int k = 2; k <= n; ++k) product = product * (x + Int(k));
    return product;
}

// The derivative request taken `levels` times over the expression.
SymScalar Requested(SymScalar expression, const SymScalar& x, int levels) {
    for (int level = 0; level < levels; ++level) expression = SymScalar(new DerivativeRValue(expression, x));
    return expression;
}

// The first or second derivative of the product at kX, from its logarithmic derivative:
// P' = P s1 and P'' = P (s1^2 - s2), with s1 and s2 the sums of 1/(x+k) and 1/(x+k)^2.
double ExpectedDerivative(int n, int levels) {
    double p = 1.0;
    double s1 = 0.0;
    double s2 = 0.0;
    for (int k = 1; k <= n; ++k) {
        p *= kX + k;
        s1 += 1.0 / (kX + k);
        s2 += 1.0 / ((kX + k) * (kX + k));
    }
    return levels == 1 ? p * s1 : p * (s1 * s1 - s2);
}

double Value(const SymScalar& x) {
    AdvanceChangeCounter();
    return x->RefreshedValue().GetValue();
}

// The sentence of the refusal the computation threw; empty when it threw none.
template <class Computation>
std::string Refusal(Computation&& computation) {
    try {
        computation();
    } catch (const AlgebraException& e) {
        return e.what();
    }
    return std::string();
}

TEST(DerivativeBudget, DerivativesOfFigureSizesKeepTheirValues) {
    const struct {
        int factors;
        int levels;
    } cases[] = {{1, 1}, {10, 1}, {10, 2}, {30, 2}, {62, 1}};
    for (const auto& c : cases) {
        const SymScalar x = Var(L"x", kX);
        SymScalar derivative(nullptr);
        EXPECT_EQ(Refusal([&] { derivative = Simplified(Requested(Product(x, c.factors), x, c.levels)); }), "")
            << c.factors << " factors, " << c.levels << " levels";
        if (derivative.IsEmpty()) continue;
        const double expected = ExpectedDerivative(c.factors, c.levels);
        EXPECT_NEAR(Value(derivative), expected, 1e-9 * std::abs(expected)) << c.factors << " factors";
    }
}

TEST(DerivativeBudget, NestedDerivativesOfALongProductAreRefusedWithASentence) {
    const SymScalar x = Var(L"x", kX);
    const SymScalar request = Requested(Product(x, 62), x, 3);
    EXPECT_EQ(Refusal([&] { Simplified(request); }), kDerivativeTooLarge);
    // The refusal leaves the request as it was, and nothing else refuses afterwards.
    EXPECT_EQ(request.Tag(), NodeTag::Derivative);
    const double expected = ExpectedDerivative(8, 2);
    EXPECT_NEAR(Value(Simplified(Requested(Product(x, 8), x, 2))), expected, 1e-9 * expected);
}

TEST(DerivativeBudget, DifferentiateRefusesADerivativeTooLargeToHold) {
    const SymScalar x = Var(L"x", kX);
    // The product rule over 62 factors: 62 products of 62 factors.
    SymScalar derivative(nullptr);
    EXPECT_EQ(Refusal([&] { derivative = Product(x, 62).Differentiate(x); }), "");
    EXPECT_NEAR(Value(derivative), ExpectedDerivative(62, 1), 1e-9 * ExpectedDerivative(62, 1));
    // Over 600 factors: some 360,000 operands.
    EXPECT_EQ(Refusal([&] { Product(x, 600).Differentiate(x); }), kDerivativeTooLarge);
}

}  // namespace test_derivative_budget
}  // namespace qb
