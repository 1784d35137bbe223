// Symbolic integration: antiderivatives of a table of integrands differentiated back and
// compared with the integrand at seeded random points; definite integrals against the
// integral node's own numeric value; integrands without antiderivative stay integrals.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/algebra/indefinite_integral_generators.h"
#include "engine/algebra/morpher.h"
#include "engine/algebra/special_morphers.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_symbolic_integration {

using namespace services_test;

// The antiderivative of f in x found in full (no integral left in it).
bool IntegratedInFull(const SymScalar& f, const SymScalar& x, SymScalar& out) {
    const SymScalar node(new IndefiniteIntegralRValue(f, x));
    const SymScalar result = node.As<IndefiniteIntegralRValue>()->Integrate(0);
    // Integrate may succeed for some terms only and leave an integral in its result, so the whole
    // tree is searched. The output is written only on success; on failure the caller's value stays
    // as it was.
    if (result.ContainsType(NodeTag::IndefiniteIntegral)) return false;
    out = result;
    return true;
}

struct IntegrandCase {
    // Printed when a check fails, to tell the table rows apart.
    const char* name;
    SymScalar integrand;
    double from;  // the random points lie in [from, to]
    double to;
};

class IntegrationTest : public ::testing::Test {
  protected:
    // Builds the cases from the fixture's x_ and a_, so both tests that loop over it work on the
    // same variables. The ranges keep the integrands real and finite: 1/(x^2-4) starts at 2.5,
    // right of its pole at 2, and tan(x) stays within [-1, 1], inside its poles at plus and minus
    // pi/2. A new row needs such a range too, since the definite integrals take their bounds from
    // it.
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

    // The stored values are only starting values for x; the checks pass their own points to At.
    // The parameter a_ keeps 1.7 and shows that other variables are treated as constants.
    SymScalar x_ = Var(L"x", 0.5);
    SymScalar a_ = Var(L"a", 1.7);
};

// Comparing derivatives avoids fixing the form of an antiderivative or its constant: two correct
// results may differ by a constant, but their derivatives agree.
TEST_F(IntegrationTest, AntiderivativesDifferentiateBackToTheIntegrand) {
    std::mt19937 random(18);
    for (const IntegrandCase& c : Table()) {
        SymScalar F(nullptr);
        // A failed integration leaves F null, so the test has to stop here before differentiating
        // it.
        ASSERT_TRUE(IntegratedInFull(c.integrand, x_, F)) << c.name;
        const SymScalar derivative = Simplified(Canonicalized(F.Differentiate(x_)));
        std::uniform_real_distribution<double> point(c.from, c.to);
        for (int32_t i = 0; i < 20; ++i) {
            const double v = point(random);
            const double expected = At(c.integrand, x_, v);
            // The error allowed grows with the integrand but never falls below 1e-9, so points
            // where the integrand is near zero do not fail on rounding.
            EXPECT_NEAR(At(derivative, x_, v), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
                << c.name << " at " << v;
        }
    }
}

TEST_F(IntegrationTest, DefiniteIntegralsAgreeWithTheNumericIntegral) {
    for (const IntegrandCase& c : Table()) {
        // The bounds cut 10% off the lower end and 20% off the upper one: [-3, 3] becomes [-2.4,
        // 1.8]. The uneven cut matters for odd integrands such as x, whose integral over symmetric
        // bounds would be 0 and would hide a wrong factor.
        const double lower = c.from + 0.1 * (c.to - c.from);
        const double upper = c.to - 0.2 * (c.to - c.from);
        const SymScalar node(new IntegralRValue(c.integrand, x_, SymScalar(HBReal(lower)),
                                                SymScalar(HBReal(upper))));
        // This evaluates the integral node itself, giving a value that does not depend on any
        // antiderivative.
        const double numeric = Evaluate(node);
        const SymScalar closed = DoIntegralMorpher().Morph(node);
        // A node left unchanged would pass the value comparison trivially, so the integral has to
        // be gone first.
        EXPECT_FALSE(closed.ContainsType(NodeTag::Integral)) << c.name;
        // Simpson's rule with 40 intervals is itself accurate to about 1e-5 here.
        EXPECT_NEAR(Evaluate(closed), numeric, 1e-4 * std::max(1.0, std::fabs(numeric))) << c.name;
    }
}

TEST_F(IntegrationTest, FormsAndIntegralsThatStay) {
    SymScalar F(nullptr);
    // F is used again for each form below; a successful call replaces it.
    ASSERT_TRUE(IntegratedInFull(Pow(x_, Int(2)), x_, F));
    EXPECT_EQ(F.ToText(), L"((x)^(3)*1/3)");
    ASSERT_TRUE(IntegratedInFull(Pow(x_, Int(-1)), x_, F));
    EXPECT_EQ(F.ToText(), L"log(x)");
    ASSERT_TRUE(IntegratedInFull(Sin(Int(2) * x_, false), x_, F));
    EXPECT_EQ(F.ToText(), L"(cos((x*2))*(-1/2))");
    // x log x: by parts with u = x leads back to itself until the depth limit.
    for (const SymScalar& f : {x_ * Log(x_), Pow(x_, x_), Exp(Pow(x_, Int(2))), Abs(x_),
                               Sin(x_, false) * Cos(x_ * x_, false),
                               Pow(Pow(x_, Int(3)) + Int(1), Q(1, 2)), Sin(x_, true)}) {
        SymScalar out(nullptr);
        EXPECT_FALSE(IntegratedInFull(f, x_, out));
        // The morpher must leave the integral in place as well, in agreement with the direct call
        // that just failed.
        const SymScalar indefinite(new IndefiniteIntegralRValue(f, x_));
        EXPECT_TRUE(
            DoIntegralMorpher().Morph(indefinite).ContainsType(NodeTag::IndefiniteIntegral));
    }
    // The derivative function of a generic function integrates back to the function.
    const SymScalar t = Var(L"t", 0);
    // g is a named function whose body is t^3. The name has to survive integration: the result
    // expected below is g applied to x, not the cube.
    const SymFunction g(
        new SymGenericFunction(HBName(L"g"), SymFunction(new SymFunctionBody(Pow(t, Int(3)), t))));
    ASSERT_TRUE(
        IntegratedInFull(SymScalar(new FunctionApplication(g->DerivativeFunction(), x_)), x_, F));
    // The tag is asserted first because the next line dereferences the node as a function
    // application.
    ASSERT_EQ(F.Tag(), NodeTag::FunctionApplication);
    EXPECT_TRUE(F.As<FunctionApplication>()->Function().SameFunction(g));
    // With x^2 as the argument the rule does not apply: the derivative of g(x^2) is g'(x^2) times
    // 2x, and that factor is missing here.
    EXPECT_FALSE(IntegratedInFull(
        SymScalar(new FunctionApplication(g->DerivativeFunction(), Pow(x_, Int(2)))), x_, F));
    // The integral of |x| from 0 to 1 has a plain value, yet it stays a node, since no
    // antiderivative is found for the absolute value.
    const SymScalar definite(new IntegralRValue(Abs(x_), x_, Int(0), Int(1)));
    EXPECT_TRUE(DoIntegralMorpher().Morph(definite).IsTag(NodeTag::Integral));
    // Exact bounds give an exact value.
    const SymScalar exact(new IntegralRValue(Pow(x_, Int(2)), x_, Int(0), Int(3)));
    // The antiderivative x^3/3 gives 27/3 - 0 = 9, an integer and not a rounded decimal.
    EXPECT_EQ(DoIntegralMorpher().Morph(exact).ToText(), L"9");
}

TEST_F(IntegrationTest, IntegrateAndTheDefiniteEvaluationOnTheNodes) {
    // A sum integrand: the terms with a rule are integrated, the others stay integrals.
    const SymScalar tanh = Tanh(x_);
    // The variable has a rule and tanh has none, so the sum splits into x^2/2 and a remaining
    // integral over tanh alone.
    const SymScalar node(new IndefiniteIntegralRValue(x_ + tanh, x_));
    const SymScalar partial = node.As<IndefiniteIntegralRValue>()->Integrate(0);
    EXPECT_EQ(partial.ToText(), L"(((x)^(2)*1/2)+integrate(tanh(x),x))");
    // No rule at all, or past the depth limit: the node itself, not a rebuild.
    const SymScalar stays(new IndefiniteIntegralRValue(tanh, x_));
    // Comparing node pointers shows that no copy is made; equal text would not tell a rebuilt node
    // from the old one.
    EXPECT_EQ(stays.As<IndefiniteIntegralRValue>()->Integrate(0).NodePtr(), stays.NodePtr());
    const SymScalar deep(new IndefiniteIntegralRValue(x_, x_));
    // The same easy integrand is given at depths 6 and 5 to pin the limit: 5 is the last depth at
    // which a rule is still applied.
    EXPECT_EQ(deep.As<IndefiniteIntegralRValue>()->Integrate(6).NodePtr(), deep.NodePtr());
    EXPECT_EQ(deep.As<IndefiniteIntegralRValue>()->Integrate(5).ToText(), L"((x)^(2)*1/2)");

    // The definite integral: F(hi) - F(lo), or the node while any part stays.
    const SymScalar definite(new IntegralRValue(x_, x_, Int(0), Int(1)));
    EXPECT_EQ(definite.As<IntegralRValue>()->Evaluate().ToText(), L"1/2");
    // The given antiderivative is used as it is, without comparing it with the integrand: x^3
    // between 0 and 1 gives 1, although the integrand x would give 1/2.
    EXPECT_EQ(definite.As<IntegralRValue>()->FromAntiderivative(Pow(x_, Int(3))).ToText(), L"1");
    const SymScalar open(new IntegralRValue(x_ + tanh, x_, Int(0), Int(1)));
    // Unlike the indefinite case, a partly solved sum is not returned. The original node comes
    // back whole even though its x term could be integrated.
    EXPECT_EQ(open.As<IntegralRValue>()->Evaluate().NodePtr(), open.NodePtr());
}

// The quadratic generators' operations differentiate back to the integrands they name.
TEST_F(IntegrationTest, QuadraticGeneratorOperationsDifferentiateBack) {
    const SymScalar& x = x_;
    const SymScalar half = Q(1, 2), minusHalf = Q(-1, 2);
    // The coefficients of a x^2 + b x + c and the range from which the test points are drawn.
    struct Quadratic {
        int32_t a, b, c;
        double from, to;
    };
    // q > 0 on each range (no pole of 1/q); arc tangent and logarithm forms of 1/q, arc
    // sine and logarithm forms of 1/sqrt(q).
    const Quadratic quadratics[] = {{1, 2, 5, -3, 3}, {2, -1, -3, 2, 4}, {-1, 0, 4, -1.5, 1.5}};
    std::mt19937 random(116);
    // The lambda draws from the generator above by reference, so the points depend on the order of
    // the calls as well as on the seed.
    auto expectDerivative = [&](const SymScalar& F, const SymScalar& integrand, const Quadratic& q,
                                const char* what) {
        const SymScalar dF = Simplified(Canonicalized(F.Differentiate(x)));
        std::uniform_real_distribution<double> point(q.from, q.to);
        for (int32_t i = 0; i < 8; ++i) {
            const double v = point(random);
            const double expected = At(integrand, x, v);
            EXPECT_NEAR(At(dF, x, v), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
                << what << " of " << q.a << "x^2+" << q.b << "x+" << q.c << " at " << v;
        }
    };
    // The discriminants b^2 - 4ac are 4 - 20 = -16, 1 + 24 = 25 and 0 + 16 = 16. The first
    // quadratic has no real roots, the second has -1 and 1.5 and is sampled from 2 on, and the
    // third has -2 and 2 and is sampled between them.
    for (const Quadratic& q : quadratics) {
        const SymScalar qx = Int(q.a) * Pow(x, Int(2)) + Int(q.b) * x + Int(q.c);
        bool success = false;
        const PowerMinusOneQuadraticIntegralGenerator minusOne(Int(q.a), Int(q.b), Int(q.c));
        expectDerivative(minusOne.Integral(x, success), Pow(qx, Int(-1)), q, "1/q");
        EXPECT_TRUE(success);
        expectDerivative(minusOne.IntegralTimesX(x, success), x * Pow(qx, Int(-1)), q, "x/q");
        EXPECT_TRUE(success);
        // The generator itself names the companion's integrand through CompanionPower, so the pair
        // is checked for consistency without writing the power out here.
        expectDerivative(minusOne.CompanionIntegral(x, success), minusOne.CompanionPower(x), q,
                         "q");
        // The quotient q'/q integrates to a logarithm of q, and this operation needs no success
        // flag.
        expectDerivative(minusOne.DerivativeTimesPowerIntegral(x), qx.Differentiate(x) / qx, q,
                         "q'/q");
        // The flag selects the exponent: false stands for 1/2 and true for -1/2, as the choice of
        // power below shows.
        for (const bool flag : {false, true}) {
            const PowerHalfOrMinusHalfQuadraticIntegralGenerator g(Int(q.a), Int(q.b), Int(q.c),
                                                                   flag);
            const SymScalar power = Pow(qx, flag ? minusHalf : half);
            expectDerivative(g.Integral(x, success), power, q, flag ? "q^-1/2" : "q^1/2");
            EXPECT_TRUE(success);
            expectDerivative(g.CompanionIntegral(x, success), g.CompanionPower(x), q, "companion");
            EXPECT_TRUE(success);
            expectDerivative(g.DerivativeTimesPowerIntegral(x), qx.Differentiate(x) * power, q,
                             "q' q^n");
            expectDerivative(g.IntegralTimesX(x, success), x * power, q, "x q^n");
            EXPECT_TRUE(success);
        }
    }
    // A perfect square: the root integral has no result; the base knows no exponent.
    bool success = true;
    // x^2 + 2x + 1 is (x + 1)^2 with discriminant 4 - 4 = 0. The flag starts as true so that the
    // check proves the call cleared it.
    const PowerHalfOrMinusHalfQuadraticIntegralGenerator square(Int(1), Int(2), Int(1), false);
    EXPECT_EQ(square.RootIntegral(x, success).ToText(), L"0");
    EXPECT_FALSE(success);
    const QuadraticIntegralGenerator base(Int(1), Int(0), Int(1));
    // Set to true again, since the previous call left it false and the next check would otherwise
    // hold without the base doing anything.
    success = true;
    EXPECT_TRUE(base.Integral(x, success).IsZero());
    EXPECT_FALSE(success);
    EXPECT_TRUE(base.Generate(x).IsZero());
    SymScalar unused(nullptr);
    // The base refuses even x^2 + 1, the very quadratic it was built from, because matching a
    // power requires an exponent.
    EXPECT_FALSE(base.TryGenerate(Pow(x, Int(2)) + Int(1), x, unused));
    // For the coefficients 1, 0, 1 the discriminant is 0 - 4*1*1 = -4; ToText puts a negative
    // number in parentheses.
    EXPECT_EQ(Simplified(Canonicalized(base.Discriminant())).ToText(), L"(-4)");
}

}  // namespace test_symbolic_integration
}  // namespace qb
