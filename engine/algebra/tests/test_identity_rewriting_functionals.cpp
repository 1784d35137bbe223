// The identity rewrites: Pythagorean squares, improper fractional powers of sums, square
// roots of negative quantities, absolute values, and the rational simplification and
// light factorisation at every node. Forms are the engine's own text.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/algebra/identity_rewriting_functionals.h"
#include "engine/algebra/morpher.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_identity_rewriting_functionals {

using namespace services_test;

// Runs six rewriting functionals over small expressions and compares the resulting text exactly,
// so term order and brackets count as part of the expected form. Each table row carries a builder,
// a rewrite and the expected text; the builder's expression is simplified first, then passed to
// the rewrite, which With wraps around RewriteWith. Rows whose name says that something stays or
// is skipped pin the limits of a rewrite and matter as much as the ones that change. A second test
// evaluates input and result, which catches a change of value that text alone would not explain.
struct Case {
    const char* name;
    std::function<SymScalar()> input;
    std::function<SymScalar(const SymScalar&)> rewrite;
    std::wstring expected;
};

// The functional applied to a private copy of the simplified input, then simplified
// (the rewrite step of the strategies).
template <class Functional, class... Args>
std::function<SymScalar(const SymScalar&)> With(Args... args) {
    // The arguments are captured by value because the closure outlives this call. A new Functional
    // is built on every invocation, so no state passes from one rewrite to the next.
    return [=](const SymScalar& s) { return RewriteWith(Functional(args...), s); };
}

// The current values matter as well as the names: a and b are negative, which is what makes their
// square roots roots of negative quantities, while x is positive. Separate calls for one name act
// as the same variable, as when x()/y() + 1/y() comes out over a single y.
class IdentityRewritingTest : public ::testing::Test {
  protected:
    static SymScalar x() { return Var(L"x", 0.7); }
    static SymScalar y() { return Var(L"y", -1.3); }
    // With a = -2 and b = -3, sqrt(a)*sqrt(b) is i*sqrt(2)*i*sqrt(3) = -sqrt(6), hence the factor
    // -1 in the expected text. In sqrt(a)/sqrt(b) the two i cancel and no sign appears. The sum
    // a+b is -5, so the row with three roots has three negative radicands and still stays.
    static SymScalar a() { return Var(L"a", -2.0); }
    static SymScalar b() { return Var(L"b", -3.0); }
};

TEST_F(IdentityRewritingTest, FormsOnATableOfInputs) {
    // The false flag selects radians; the degree form is covered by the separate test below.
    const auto sin = [](const SymScalar& u) { return Sin(u, false); };
    const auto cos = [](const SymScalar& u) { return Cos(u, false); };
    // Even powers are replaced whole and an odd one keeps a single factor: sin^3 becomes
    // sin*(1-cos^2), and sin^4 becomes (1-cos^2)^2. For (x+1)^(5/2) the whole part of the exponent
    // is 2, so the root (x+1)^(1/2) is multiplied through 1+2x+x^2, giving three terms. The
    // builders capture sin and cos by reference, so they may only be called while this test's
    // scope is alive.
    const std::vector<Case> cases = {
        // Pythagorean squares: every kind, odd, negative and too small powers.
        {"sin^2", [&] { return Pow(sin(x()), Int(2)); },
         With<SinSquaredRemovalFunctional>(NodeTag::Sin), L"(1+((cos(x))^(2)*(-1)))"},
        {"sin^3", [&] { return Pow(sin(x()), Int(3)); },
         With<SinSquaredRemovalFunctional>(NodeTag::Sin), L"(sin(x)*(1+((cos(x))^(2)*(-1))))"},
        {"sin^-2", [&] { return Pow(sin(x()), Int(-2)); },
         With<SinSquaredRemovalFunctional>(NodeTag::Sin), L"((1+((cos(x))^(2)*(-1))))^((-1))"},
        {"sin^4", [&] { return Pow(sin(x()), Int(4)); },
         With<SinSquaredRemovalFunctional>(NodeTag::Sin), L"((1+((cos(x))^(2)*(-1))))^(2)"},
        {"sin^1 stays", [&] { return sin(x()); }, With<SinSquaredRemovalFunctional>(NodeTag::Sin),
         L"sin(x)"},
        {"cos^2", [&] { return Pow(cos(x()), Int(2)) * y(); },
         With<SinSquaredRemovalFunctional>(NodeTag::Cos), L"((1+((sin(x))^(2)*(-1)))*y)"},
        {"sinh^2", [&] { return Pow(Sinh(x()), Int(2)); },
         With<SinSquaredRemovalFunctional>(NodeTag::Sinh), L"((-1)+(cosh(x))^(2))"},
        {"cosh^2", [&] { return Pow(Cosh(x()), Int(2)); },
         With<SinSquaredRemovalFunctional>(NodeTag::Cosh), L"(1+(sinh(x))^(2))"},
        {"root not entered", [&] { return Sqrt(Pow(sin(x()), Int(2)) + Int(1)); },
         With<SinSquaredRemovalFunctional>(NodeTag::Sin), L"((1+(sin(x))^(2)))^(1/2)"},
        {"other kind stays", [&] { return Pow(cos(x()), Int(2)); },
         With<SinSquaredRemovalFunctional>(NodeTag::Sin), L"(cos(x))^(2)"},
        // Improper fractional powers of sums.
        {"(x+1)^(5/2)", [&] { return Pow(x() + Int(1), Q(5, 2)); },
         With<ExpandFractionalPowersFunctional>(),
         L"(((1+x))^(1/2)+(((1+x))^(1/2)*x*2)+(((1+x))^(1/2)*(x)^(2)))"},
        {"(x+1)^(1/2) stays", [&] { return Pow(x() + Int(1), Q(1, 2)); },
         With<ExpandFractionalPowersFunctional>(), L"((1+x))^(1/2)"},
        {"(x+1)^(-5/2) stays", [&] { return Pow(x() + Int(1), Q(-5, 2)); },
         With<ExpandFractionalPowersFunctional>(), L"((1+x))^((-5/2))"},
        {"x^(5/2) stays", [&] { return Pow(x(), Q(5, 2)); },
         With<ExpandFractionalPowersFunctional>(), L"(x)^(5/2)"},
        // Square roots of negative quantities.
        {"two negative roots", [&] { return Sqrt(a()) * Sqrt(b()) * y(); },
         With<CombineNegativeRootsFunctional>(), L"(y*((b*(-1)))^(1/2)*((a*(-1)))^(1/2)*(-1))"},
        {"root over root", [&] { return Sqrt(a()) * Pow(b(), Q(-1, 2)); },
         With<CombineNegativeRootsFunctional>(), L"(((b*(-1)))^((-1/2))*((a*(-1)))^(1/2))"},
        {"three roots stay", [&] { return Sqrt(a()) * Sqrt(b()) * Sqrt(a() + b()); },
         With<CombineNegativeRootsFunctional>(), L"(((a+b))^(1/2)*(b)^(1/2)*(a)^(1/2))"},
        {"positive roots stay", [&] { return Sqrt(x()) * Sqrt(x() + Int(2)); },
         With<CombineNegativeRootsFunctional>(), L"(((2+x))^(1/2)*(x)^(1/2))"},
        // Absolute values.
        {"|x||y|", [&] { return Abs(x()) * Abs(y()) * Int(3); },
         With<CombineAbsoluteValuesFunctional>(), L"(abs((y*x))*3)"},
        {"|x|/|y|", [&] { return Abs(x()) / Abs(y()); }, With<CombineAbsoluteValuesFunctional>(),
         L"abs(((y)^((-1))*x))"},
        {"|x| y stays", [&] { return Abs(x()) * y(); }, With<CombineAbsoluteValuesFunctional>(),
         L"(abs(x)*y)"},
        // Rational simplification at every node, equations only with cross-multiplication.
        {"sin of a fraction sum", [&] { return sin(x() / y() + Int(1) / y()); },
         With<RationalSimplifyFunctional>(), L"sin(((1+x)*(y)^((-1))))"},
        {"equation entered",
         [&] { return SymScalar(new EqualRValue(x() / y() + Int(1) / y(), Int(2))); },
         With<RationalSimplifyFunctional>(), L"(1+x)=(y*2)"},
        {"equation skipped",
         [&] { return SymScalar(new EqualRValue(x() / y() + Int(1) / y(), Int(2), false, false)); },
         With<RationalSimplifyFunctional>(), L"((y)^((-1))+((y)^((-1))*x))=2"},
        // Light factorisation of sums.
        {"sum over a denominator", [&] { return x() / y() + Int(1) / y(); },
         With<FactorLiteFunctional>(), L"((1+x)*(y)^((-1)))"},
        {"inside a function", [&] { return Exp(Int(1) / x() + Int(1) / y()); },
         With<FactorLiteFunctional>(), L"exp(((x+y)*(y)^((-1))*(x)^((-1))))"},
    };
    for (const Case& c : cases) {
        const SymScalar input = Simplified(c.input());
        // Taken ahead of the rewrite; read afterwards, it would already include any damage to the
        // input and the last check could not fail.
        const std::wstring before = input.ToText();
        const SymScalar result = c.rewrite(input);
        // A non-fatal check, so one wrong form does not hide the remaining rows; the name and the
        // starting text identify the row.
        EXPECT_EQ(result.ToText(), c.expected)
            << c.name << " from " << std::string(before.begin(), before.end());
        // Handles can share nodes, so a rewrite working in place without its own copy would show
        // up here.
        EXPECT_EQ(input.ToText(), before) << c.name << ": the input changed";
    }
}

// The Pythagorean rewrite keeps the angle unit: a degree-mode sine squared becomes one
// minus a degree-mode cosine squared, with the same value.
TEST_F(IdentityRewritingTest, SquaresKeepTheAngleUnit) {
    // At 30 degrees sin^2 is 0.25 and cos^2 is 0.75, so with y = 2 the products are 0.5 and 1.5.
    // Were the unit lost, cos^2 of 30 radians is about 0.024 and the sine case would give about
    // 1.95 instead of 0.5.
    const SymScalar x30 = Var(L"x", 30.0);
    for (const NodeTag kind : {NodeTag::Sin, NodeTag::Cos}) {
        const SymScalar base = kind == NodeTag::Sin ? Sin(x30, true) : Cos(x30, true);
        // The factor y puts the square inside a product, so the rewrite has to find it below the
        // root of the expression.
        const SymScalar input = Simplified(Pow(base, Int(2)) * Var(L"y", 2.0));
        const SymScalar result = RewriteWith(SinSquaredRemovalFunctional(kind), input);
        // Show writes the degree sign after the function name, which makes the unit visible in the
        // compared text.
        EXPECT_EQ(Show(result), kind == NodeTag::Sin ? L"((1+(cos\u00b0(x)^2*-1))*y)"
                                                     : L"((1+(sin\u00b0(x)^2*-1))*y)");
        EXPECT_NEAR(Evaluate(result), Evaluate(input), 1e-12);
    }
}

}  // namespace test_identity_rewriting_functionals
}  // namespace qb
