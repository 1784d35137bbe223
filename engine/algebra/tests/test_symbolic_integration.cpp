// Symbolic integration: antiderivatives of a table of integrands differentiated back and
// compared with the integrand at seeded random points; definite integrals against the
// integral node's own numeric value; integrands without antiderivative stay integrals.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/algebra/morpher.h"
#include "engine/algebra/special_morphers.h"
#include "engine/algebra/symbolic_integration.h"
#include "engine/expr/function_application.h"
#include "engine/expr/integral_rvalue.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace {

using namespace services_test;

struct IntegrandCase {
    const char* name;
    SymScalar integrand;
    double from;  // the random points lie in [from, to]
    double to;
};

class IntegrationTest : public ::testing::Test {
  protected:
    std::vector<IntegrandCase> Table() const {
        const SymScalar& x = x_;
        const SymScalar two(2), three(3);
        return {
            {"constant", a_, -3, 3},
            {"x", x, -3, 3},
            {"polynomial", Int(3) * Pow(x, three) - Int(2) * x + Int(5), -3, 3},
            {"a x^4", a_ * Pow(x, Int(4)), -2, 2},
            {"1/x", Pow(x, Int(-1)), 0.5, 4},
            {"(2x+1)^5", Pow(Int(2) * x + Int(1), Int(5)), -1, 1},
            {"(3x-1)^(-1)", Pow(Int(3) * x - Int(1), Int(-1)), 1, 3},
            {"sqrt(x)", Sqrt(x), 0.5, 4},
            {"sin(2x+1)", Sin(two * x + Int(1), false), -3, 3},
            {"cos(x/3)", Cos(x / three, false), -3, 3},
            {"tan(x)", Tan(x, false), -1, 1},
            {"exp(-x)", Exp(-x), -2, 2},
            {"sinh(2x)", Sinh(two * x), -2, 2},
            {"cosh(x)", Cosh(x), -2, 2},
            {"log(x)", Log(x), 0.5, 4},
            {"arctan(x)", ATan(x), -3, 3},
            {"arcsin(x/2)", ASin(x / two), -1.5, 1.5},
            {"arccos(x)", ACos(x), -0.9, 0.9},
            {"2^x", Pow(two, x), -2, 2},
            {"x e^x (by parts)", x * Exp(x), -2, 2},
            {"x^2 sin x (by parts twice)", Pow(x, two) * Sin(x, false), -3, 3},
            {"e^(2x) cos(3x)", Exp(two * x) * Cos(three * x, false), -1, 1},
            {"e^x sin(x)", Exp(x) * Sin(x, false), -1, 1},
            {"1/(x^2+1)", Pow(Pow(x, two) + Int(1), Int(-1)), -3, 3},
            {"1/(x^2+2x+1) (zero discriminant)", Pow(Pow(x, two) + two * x + Int(1), Int(-1)), 0,
             3},
            {"1/(x^2-4)", Pow(Pow(x, two) - Int(4), Int(-1)), 2.5, 5},
            {"1/sqrt(x^2+2x+3)", Pow(Pow(x, two) + two * x + three, Q(-1, 2)), -3, 3},
            {"1/sqrt(4-x^2)", Pow(Int(4) - Pow(x, two), Q(-1, 2)), -1.5, 1.5},
            {"sqrt(x^2+1)", Sqrt(Pow(x, two) + Int(1)), -3, 3},
            {"sqrt(9-x^2)", Sqrt(Int(9) - Pow(x, two)), -2.5, 2.5},
            {"x sqrt(x^2+2x+5)", x * Sqrt(Pow(x, two) + two * x + Int(5)), -3, 3},
            {"x / sqrt(8-x^2)", x * Pow(Int(8) - Pow(x, two), Q(-1, 2)), -2, 2},
            {"a sin(x) + x^2", a_ * Sin(x, false) + Pow(x, two), -3, 3},
        };
    }

    SymScalar x_ = Var(L"x", 0.5);
    SymScalar a_ = Var(L"a", 1.7);
};

TEST_F(IntegrationTest, AntiderivativesDifferentiateBackToTheIntegrand) {
    std::mt19937 random(18);
    for (const IntegrandCase& c : Table()) {
        SymScalar F(nullptr);
        ASSERT_TRUE(Antiderivative(c.integrand, x_, F)) << c.name;
        const SymScalar derivative = Simplified(Canonicalized(F.Differentiate(x_)));
        std::uniform_real_distribution<double> point(c.from, c.to);
        for (int32_t i = 0; i < 20; ++i) {
            const double v = point(random);
            const double expected = At(c.integrand, x_, v);
            EXPECT_NEAR(At(derivative, x_, v), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
                << c.name << " at " << v;
        }
    }
}

TEST_F(IntegrationTest, DefiniteIntegralsAgreeWithTheNumericIntegral) {
    for (const IntegrandCase& c : Table()) {
        const double lower = c.from + 0.1 * (c.to - c.from);
        const double upper = c.to - 0.2 * (c.to - c.from);
        const SymScalar node(new IntegralRValue(c.integrand, x_, SymScalar(HBReal(lower)),
                                                SymScalar(HBReal(upper))));
        const double numeric = Evaluate(node);
        const SymScalar closed = DoIntegralMorpher().Morph(node);
        EXPECT_FALSE(closed.ContainsType(NodeTag::Integral)) << c.name;
        // Simpson's rule with 40 intervals is itself accurate to about 1e-5 here.
        EXPECT_NEAR(Evaluate(closed), numeric, 1e-4 * std::max(1.0, std::fabs(numeric))) << c.name;
    }
}

TEST_F(IntegrationTest, FormsAndIntegralsThatStay) {
    SymScalar F(nullptr);
    ASSERT_TRUE(Antiderivative(Pow(x_, Int(2)), x_, F));
    EXPECT_EQ(F.ToText(), L"((x)^(3)*1/3)");
    ASSERT_TRUE(Antiderivative(Pow(x_, Int(-1)), x_, F));
    EXPECT_EQ(F.ToText(), L"log(x)");
    ASSERT_TRUE(Antiderivative(Sin(Int(2) * x_, false), x_, F));
    EXPECT_EQ(F.ToText(), L"(cos((x*2))*(-1/2))");
    // x log x: by parts with u = x leads back to itself until the depth limit.
    for (const SymScalar& f : {x_ * Log(x_), Pow(x_, x_), Exp(Pow(x_, Int(2))), Abs(x_),
                               Sin(x_, false) * Cos(x_ * x_, false),
                               Pow(Pow(x_, Int(3)) + Int(1), Q(1, 2)), Sin(x_, true)}) {
        SymScalar out(nullptr);
        EXPECT_FALSE(Antiderivative(f, x_, out));
        const SymScalar indefinite(new IndefiniteIntegralRValue(f, x_));
        EXPECT_TRUE(
            DoIntegralMorpher().Morph(indefinite).ContainsType(NodeTag::IndefiniteIntegral));
    }
    // The derivative function of a generic function integrates back to the function.
    const SymScalar t = Var(L"t", 0);
    const SymFunction g(
        new SymGenericFunction(HBName(L"g"), SymFunction(new SymFunctionBody(Pow(t, Int(3)), t))));
    ASSERT_TRUE(
        Antiderivative(SymScalar(new FunctionApplication(g->DerivativeFunction(), x_)), x_, F));
    ASSERT_EQ(F.Tag(), NodeTag::FunctionApplication);
    EXPECT_TRUE(F.As<FunctionApplication>()->Function().SameFunction(g));
    EXPECT_FALSE(Antiderivative(
        SymScalar(new FunctionApplication(g->DerivativeFunction(), Pow(x_, Int(2)))), x_, F));
    const SymScalar definite(new IntegralRValue(Abs(x_), x_, Int(0), Int(1)));
    EXPECT_TRUE(DoIntegralMorpher().Morph(definite).IsTag(NodeTag::Integral));
    // Exact bounds give an exact value.
    const SymScalar exact(new IntegralRValue(Pow(x_, Int(2)), x_, Int(0), Int(3)));
    EXPECT_EQ(DoIntegralMorpher().Morph(exact).ToText(), L"9");
}

}  // namespace
}  // namespace qb
