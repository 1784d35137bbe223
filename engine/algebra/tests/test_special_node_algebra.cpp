// Algebra of the special nodes: derivatives carried out, the numeric solve, integral and
// sum values, derivatives and expansions, normalised assumptions, the expand and gcd
// requests, function applications and the default definitions of generic functions.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/algebra/function_definitions.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/gcd_rvalue.h"
#include "engine/expr/nodes/inert_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/tests/operator_test_support.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"

namespace qb {
namespace test_special_node_algebra {

using operator_test::Int;
using operator_test::Same;
using operator_test::SameAfterSimplify;
using operator_test::Simplified;
using operator_test::SimplifyTop;
using operator_test::Var;

// The node's value after any change: every node refreshes.
double Evaluate(const SymScalar& x) {
    AdvanceChangeCounter();
    return x->RefreshedValue().GetValue();
}

bool EvaluatesIndeterminate(const SymScalar& x) {
    AdvanceChangeCounter();
    return x->RefreshedValue().IsIndeterminate();
}

// A handle that does not ask the node for its value (a solve or an integral would
// run its numeric search on construction).
SymScalar Hold(RValue* node) { return SymScalar(node, HBReal(0.0)); }

// --- Derivative ------------------------------------------------------------------------

TEST(DerivativeNode, SimplifiesToTheDerivative) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar y = Var(L"y", 5);
    const SymScalar node(new DerivativeRValue(x * x, x));
    EXPECT_TRUE(SameAfterSimplify(Simplified(node), Int(2) * x));
    // Stale dependency marks of another variable do not leak into the result.
    (x * x).MutableNode().MarkDependence(y);
    EXPECT_TRUE(SameAfterSimplify(Simplified(SymScalar(new DerivativeRValue(Pow(x, Int(3)), x))),
                                  Int(3) * Pow(x, Int(2))));
    // Marks for y on the expression's own nodes, also inside a variable's definition,
    // are cleared before marking for x.
    const SymScalar square = x * x;
    const SymScalar w = Var(L"w", 0);
    w.MutableNode().AssignValue(square);
    const SymScalar sum = square + w;
    sum.MutableNode().MarkDependence(y);
    ASSERT_EQ(square->DependencyState(), RValue::kIndependentOfVariable);
    EXPECT_TRUE(SameAfterSimplify(Simplified(SymScalar(new DerivativeRValue(sum, x))), Int(4) * x));
}

TEST(DerivativeNode, ItsDerivativeStaysADerivativeNode) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar y = Var(L"y", 5);
    const SymScalar node(new DerivativeRValue(x * y, x));
    const SymScalar dy = operator_test::D(node, y);
    ASSERT_EQ(dy.Tag(), NodeTag::Derivative);
    EXPECT_TRUE(dy.As<DerivativeRValue>()->Variable().SameNode(x));
    EXPECT_TRUE(SameAfterSimplify(dy.As<DerivativeRValue>()->Expression(), x));
    EXPECT_TRUE(SameAfterSimplify(Simplified(dy), Int(1)));
}

// --- Solve -----------------------------------------------------------------------------

TEST(SolveNode, FindsTheRootNearItsSolutionAndKeepsIt) {
    const double root2 = std::sqrt(2.0);
    for (double start : {1.0, -1.0}) {
        const SymScalar x = Var(L"x", 0);
        const SymScalar solve =
            Hold(new SolveRValue(SymScalar(new EqualRValue(x * x, Int(2))), x, HBReal(start)));
        const double expected = start > 0 ? root2 : -root2;
        EXPECT_NEAR(Evaluate(solve), expected, 1e-4) << start;
        EXPECT_NEAR(solve.As<SolveRValue>()->CurrentSolution().GetValue(), expected, 1e-4);
        EXPECT_NEAR(x->RefreshedValue().GetValue(), expected, 1e-4) << "the unknown holds it";
        // The next search starts from the root.
        EXPECT_NEAR(Evaluate(solve), expected, 1e-4);
    }
}

TEST(SolveNode, NoRealRootIsIndeterminateAndKeepsTheSolution) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar solve = Hold(new SolveRValue(x * x + Int(1), x, HBReal(0.5)));
    EXPECT_TRUE(EvaluatesIndeterminate(solve));
    EXPECT_DOUBLE_EQ(solve.As<SolveRValue>()->CurrentSolution().GetValue(), 0.5);
}

TEST(SolveNode, WidensTheBracketAndFollowsTheSignCode) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar far = Hold(new SolveRValue(x - Int(7), x, HBReal(0.0)));
    EXPECT_NEAR(Evaluate(far), 7.0, 1e-3);

    // Known non-negative: the search stays at or above 0 and finds the positive root.
    const SymScalar y = Var(L"y", 0);
    const SymScalar positive = Hold(new SolveRValue(y * y - Int(2), y, HBReal(-1.0)));
    positive.MutableNode().SetSignCode(RValue::kSignNonNegative);
    EXPECT_NEAR(Evaluate(positive), std::sqrt(2.0), 1e-3);

    // SetValue moves the start.
    const SymScalar z = Var(L"z", 0);
    const SymScalar moved = Hold(new SolveRValue(z * z - Int(4), z, HBReal(1.0)));
    moved.MutableNode().SetValue(HBReal(-2.5));
    EXPECT_NEAR(Evaluate(moved), -2.0, 1e-3);
}

TEST(SolveNode, DerivativeIsAnUnevaluatedDerivativeNode) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar a = Var(L"a", 2);
    const SymScalar solve = Hold(new SolveRValue(x * x - a, x, HBReal(1.0)));
    const SymScalar d = solve->Derivative(a);
    ASSERT_EQ(d.Tag(), NodeTag::Derivative);
    EXPECT_TRUE(d.As<DerivativeRValue>()->Expression().SameNode(solve));
    EXPECT_TRUE(d.As<DerivativeRValue>()->Variable().SameNode(a));
}

// --- Integrals -------------------------------------------------------------------------

TEST(IntegralNode, SimpsonValuesOfPolynomials) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar t = Var(L"t", 2);
    EXPECT_NEAR(Evaluate(SymScalar(new IntegralRValue(x, x, Int(0), Int(1)))), 0.5, 1e-12);
    EXPECT_NEAR(Evaluate(SymScalar(new IntegralRValue(Pow(x, Int(3)), x, Int(0), t))), 4.0, 1e-12);
    // The variable is left at the upper bound.
    EXPECT_DOUBLE_EQ(x->RefreshedValue().GetValue(), 2.0);
    // Reversed bounds change the sign.
    EXPECT_NEAR(Evaluate(SymScalar(new IntegralRValue(x, x, Int(1), Int(0)))), -0.5, 1e-12);
}

TEST(IntegralNode, ValueIsCachedUntilAValueChanges) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar integral = Hold(new IntegralRValue(x * x, x, Int(0), Int(3)));
    EXPECT_NEAR(Evaluate(integral), 9.0, 1e-9);
    // Without a change of the counter the cache answers: x is not sampled again.
    x.MutableNode().SetValue(HBReal(42.0));
    EXPECT_NEAR(integral->NumericValue().GetValue(), 9.0, 1e-9);
    EXPECT_DOUBLE_EQ(x->NumericValue().GetValue(), 42.0);
    // After a change it integrates again.
    EXPECT_NEAR(Evaluate(integral), 9.0, 1e-9);
    EXPECT_DOUBLE_EQ(x->NumericValue().GetValue(), 3.0);
}

TEST(IntegralNode, DerivativeByTheBounds) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar t = Var(L"t", 2);
    // d/dt of the integral of x from 1 to t^2 is 2 t * t^2.
    const SymScalar integral = Hold(new IntegralRValue(x, x, Int(1), t * t));
    const SymScalar d = operator_test::D(integral, t);
    EXPECT_NEAR(Evaluate(d), 16.0, 1e-12);
    // Bounds free of t: 0.
    EXPECT_TRUE(Simplified(operator_test::D(Hold(new IntegralRValue(x * t, x, Int(0), Int(1))), t))
                    .IsZero());
}

TEST(IntegralNode, ExpansionOverTheTermsOfASum) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar integral = Hold(new IntegralRValue(x + x * x, x, Int(0), Int(1)));
    EXPECT_TRUE(integral->NeedsExpansion());
    const SymScalar expanded = integral->Expand();
    ASSERT_EQ(expanded.Tag(), NodeTag::Sum);
    EXPECT_EQ(expanded->OperandCount(), 2);
    EXPECT_EQ(expanded->OperandAt(0)->Tag(), NodeTag::Integral);
    EXPECT_NEAR(Evaluate(expanded), 0.5 + 1.0 / 3.0, 1e-12);
    const SymScalar single = Hold(new IntegralRValue(x, x, Int(0), Int(1)));
    EXPECT_FALSE(single->NeedsExpansion());
    EXPECT_TRUE(single->Expand().SameNode(single));
    EXPECT_FALSE(
        Hold(new IntegralRValue(Pow(x + Int(1), Int(2)), x, Int(0), Int(1)))->IsExpanded());
}

TEST(IndefiniteIntegralNode, ValueDerivativeAndExpansion) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar y = Var(L"y", 1);
    const SymScalar integral(new IndefiniteIntegralRValue(x, x));
    EXPECT_NEAR(Evaluate(integral), 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(x->RefreshedValue().GetValue(), 2.0) << "the variable keeps its value";
    EXPECT_TRUE(integral->Derivative(x).SameNode(x));
    EXPECT_EQ(integral->Derivative(y).Tag(), NodeTag::Derivative);
    EXPECT_TRUE(integral->Expand().SameNode(integral));
    // Each term integrated; a term without antiderivative stays an integral.
    EXPECT_EQ(SymScalar(new IndefiniteIntegralRValue(x + y, x))->Expand().ToText(), L"(((x)^(2)*1/2)+(y*x))");
    EXPECT_EQ(SymScalar(new IndefiniteIntegralRValue(Abs(x) + y, x))->Expand().ToText(), L"((y*x)+integrate(abs(x),x))");
}

// --- Unevaluated sums --------------------------------------------------------------------

TEST(UnevaluatedSumNode, NumericSums) {
    const SymScalar k = Var(L"k", 0);
    const SymScalar n = Var(L"n", 4);
    struct Case {
        SymScalar lower, upper;
        double value;
    };
    const Case cases[] = {
        {Int(1), n, 10.0},      // 1 + 2 + 3 + 4
        {Int(1), Int(0), 0.0},  // no term
        {Int(5), Int(1), 0.0},  // no term
        {SymScalar(HBReal(0.5)), SymScalar(HBReal(2.9)), 0.5 + 1.5 + 2.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Evaluate(SymScalar(new UnevaluatedSumRValue(k, k, c.lower, c.upper))),
                         c.value);
    }
    // The index is bound: a sum over k of k * x depends on x only.
    const SymScalar x = Var(L"x", 2);
    EXPECT_DOUBLE_EQ(Evaluate(SymScalar(new UnevaluatedSumRValue(k * x, k, Int(1), Int(3)))), 12.0);
}

TEST(UnevaluatedSumNode, UnboundedSumsAreIndeterminate) {
    const SymScalar k = Var(L"k", 0);
    const SymScalar infinite{HBReal(HBReal::Kind::PlusInfinity)};
    EXPECT_TRUE(
        EvaluatesIndeterminate(SymScalar(new UnevaluatedSumRValue(k, k, Int(1), infinite))));
    EXPECT_TRUE(EvaluatesIndeterminate(
        SymScalar(new UnevaluatedSumRValue(k, k, Int(0), SymScalar(HBReal(1e12))))));
    // Where k + 1 rounds back to k the loop still ends.
    const SymScalar big(HBReal(1e17));
    const SymScalar sum(new UnevaluatedSumRValue(Int(1), k, big, big + Int(3)));
    EXPECT_GT(Evaluate(sum), 0.0);
}

TEST(UnevaluatedSumNode, DerivativeAndExpansion) {
    const SymScalar k = Var(L"k", 0);
    const SymScalar x = Var(L"x", 2);
    const SymScalar sum(new UnevaluatedSumRValue(k * x * x, k, Int(1), Int(3)));
    const SymScalar d = sum->Derivative(x);
    ASSERT_EQ(d.Tag(), NodeTag::UnevaluatedSum);
    EXPECT_DOUBLE_EQ(Evaluate(d), 6.0 * 2.0 * 2.0);  // sum of 2 k x
    EXPECT_TRUE(sum->Expand().SameNode(sum));
    EXPECT_FALSE(sum->NeedsExpansion());
    const SymScalar ofSum(new UnevaluatedSumRValue(k + x, k, Int(1), Int(3)));
    EXPECT_TRUE(ofSum->NeedsExpansion());
    // Each term's sum in closed form: 1 + 2 + 3 and 3 x.
    EXPECT_EQ(ofSum->Expand().ToText(), L"(6+(x*3))");
}

// --- Assumptions -------------------------------------------------------------------------

struct NormalizeCase {
    const wchar_t* name;
    SymScalar operand;
    int32_t kind;
    SymScalar expectedOperand;
    int32_t expectedKind;
};

TEST(AssumptionNode, NormalisedConditions) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar y = Var(L"y", 2);
    const NormalizeCase cases[] = {
        {L"-2 x > 0", Int(-2) * x, 0, x, 1},
        {L"3 x < 0", Int(3) * x, 1, x, 1},
        {L"x^-1 > 0", Pow(x, Int(-1)), 0, x, 0},
        {L"-2 x^-1 > 0", Int(-2) * Pow(x, Int(-1)), 0, x, 1},
        {L"x y > 0 stays", x * y, 0, x * y, 0},
        {L"x > 0 stays", x, 0, x, 0},
    };
    for (const NormalizeCase& c : cases) {
        SymScalar node(new RVAssumption(c.operand, c.kind));
        node.MutableNode().As<RVAssumption>()->Normalize();
        const RVAssumption* a = node.As<RVAssumption>();
        EXPECT_TRUE(Same(a->Argument(), c.expectedOperand)) << std::string(c.name, c.name + 3);
        EXPECT_EQ(a->Kind(), c.expectedKind);
    }
}

TEST(AssumptionNode, SumOfTwoTermsBecomesNumeratorPlusDenominator) {
    // 1 + x / y > 0 becomes x + y > 0, flipped where the two differ in sign now.
    struct Case {
        double x, y;
        int32_t kind;
    };
    for (const Case& c : {Case{3, 2, 0}, Case{3, -2, 1}, Case{-3, 2, 0}}) {
        const SymScalar x = Var(L"x", c.x);
        const SymScalar y = Var(L"y", c.y);
        SymScalar node(new RVAssumption(Int(1) + x / y, 0));
        EXPECT_TRUE(node.MutableNode().As<RVAssumption>()->NormalizeSum());
        EXPECT_TRUE(SameAfterSimplify(node.As<RVAssumption>()->Argument(), x + y));
        EXPECT_EQ(node.As<RVAssumption>()->Kind(), c.kind) << c.x << " " << c.y;
    }
    // Nothing smaller: unchanged.
    const SymScalar x = Var(L"x", 3);
    SymScalar plain(new RVAssumption(x - Int(3), 0));
    EXPECT_FALSE(plain.MutableNode().As<RVAssumption>()->NormalizeSum());
}

// A two-term sum with a zero term (an unsimplified 0 + b) is the other term's condition:
// reading it as the quotient of the terms would divide by 0, or turn 0 + b into the
// constant 0 + 1 and lose b.
TEST(AssumptionNode, SumWithAZeroTermKeepsTheOtherTerm) {
    const SymScalar y = Var(L"y", -2);
    const SymScalar z = Var(L"z", 5);
    const SymScalar zero(0);
    const SymScalar yz = y * z;
    const SymScalar sums[] = {SymScalar(new SumRValue(NaryRValue::OperandList{zero, yz})),
                              SymScalar(new SumRValue(NaryRValue::OperandList{yz, zero}))};
    for (const SymScalar& sum : sums) {
        for (const int32_t kind : {0, 1}) {
            SymScalar node(new RVAssumption(sum, kind));
            EXPECT_TRUE(node.MutableNode().As<RVAssumption>()->NormalizeSum()) << sum.ToText();
            EXPECT_TRUE(Same(node.As<RVAssumption>()->Argument(), yz)) << sum.ToText();
            EXPECT_EQ(node.As<RVAssumption>()->Kind(), kind) << sum.ToText();
            node.MutableNode().As<RVAssumption>()->Normalize();
            EXPECT_TRUE(Same(node.As<RVAssumption>()->Argument(), yz)) << sum.ToText();
        }
    }
}

TEST(AssumptionNode, StepsAnswerWhetherTheyApplied) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar y = Var(L"y", 2);
    SymScalar unknownSigns(new RVAssumption(x * y, 0));
    EXPECT_FALSE(unknownSigns.MutableNode().As<RVAssumption>()->NormalizeProduct());
    EXPECT_FALSE(unknownSigns.MutableNode().As<RVAssumption>()->NormalizePower());
    EXPECT_FALSE(unknownSigns.MutableNode().As<RVAssumption>()->NormalizeSum());
    SymScalar odd(new RVAssumption(x, 7));
    odd.MutableNode().As<RVAssumption>()->FlipRelation();
    EXPECT_EQ(odd.As<RVAssumption>()->Kind(), 7);
    SymScalar square(new RVAssumption(Pow(x, Int(2)), 0));
    EXPECT_FALSE(square.MutableNode().As<RVAssumption>()->NormalizePower());
}

TEST(AssumptionNode, ExpressionWithAssumptionsSimplifiesAndVisitsItsList) {
    const SymScalar x = Var(L"x", 3);
    SymScalarList list;
    list.Append(SymScalar(new RVAssumption(x + Int(0), 0)));
    const SymScalar with(new RVExpressionWithAssumptions(x * Int(1), list));
    const SymScalar simplified = with->SimplifyOperands();
    const auto* node = simplified.As<RVExpressionWithAssumptions>();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(Same(node->Expression(), x));
    EXPECT_TRUE(Same(*node->Assumptions().First(), SymScalar(new RVAssumption(x, 0))));

    // Split: the assumptions go into the ordered list, the expression comes back.
    OrderedSymScalarList collected;
    EXPECT_TRUE(SplitAssumptions(simplified, collected).SameNode(node->Expression()));
    EXPECT_EQ(collected.Count(), 1);
    EXPECT_TRUE(SplitAssumptions(x, collected).SameNode(x));
}

// --- Requests ---------------------------------------------------------------------------

TEST(RequestNodes, ExpandAndInert) {
    const SymScalar x = Var(L"x", 3);
    const SymScalar expand(new ExpandRValue(Pow(x + Int(1), Int(2))));
    const SymScalar expanded = Simplified(expand);
    EXPECT_TRUE(SameAfterSimplify(expanded, Pow(x, Int(2)) + Int(2) * x + Int(1)));

    const SymScalar inert(new InertRValue(x * Int(1), 5));
    const SymScalar kept = Simplified(inert);
    ASSERT_EQ(kept.Tag(), NodeTag::Inert);
    EXPECT_EQ(kept.As<InertRValue>()->Marker(), 5);
    EXPECT_TRUE(Same(*kept->OperandAt(0), x));

    // A simplify request runs the full staged simplification on its operand.
    EXPECT_EQ(SimplifyTop(SymScalar(new SimplifyRValue(x * x / x + x))).ToText(), L"(x*2)");
}

TEST(RequestNodes, ExpansionsAboveTheOperandLimitAreRefused) {
    // 19999 variables, a square that expands in place and one more variable: more
    // than 20000 operands at the top of the expansion.
    const SymScalar x = Var(L"x", 3);
    NaryRValue::OperandList terms;
    for (int32_t i = 0; i + 1 < SymScalar::kMaxExpandedOperands; ++i) {
        terms.push_back(Var((L"v" + std::to_wstring(i)).c_str(), 1));
    }
    terms.push_back(Pow(x + Int(1), Int(2)));
    terms.push_back(Var(L"y", 2));
    const SymScalar large(new SumRValue(std::move(terms)));
    const SymScalar expand(new ExpandRValue(large));
    EXPECT_THROW(SimplifyTop(expand), AlgebraException);
    EXPECT_THROW(SimplifyTop(SymScalar(new GCDRValue(large, x))), AlgebraException);
    // The request node's operand is left as it was.
    EXPECT_TRUE(expand->OperandAt(0)->SameNode(large));
    EXPECT_TRUE(large.Contains(Pow(x + Int(1), Int(2))));
}

TEST(RequestNodes, GreatestCommonDivisor) {
    const SymScalar x = Var(L"x", 3);
    EXPECT_TRUE(Same(SimplifyTop(SymScalar(new GCDRValue(Int(12), Int(18)))), Int(6)));
    EXPECT_TRUE(SameAfterSimplify(SimplifyTop(SymScalar(new GCDRValue(Int(6) * x, Int(4) * x))),
                                  Int(2) * x));
    EXPECT_TRUE(SimplifyTop(SymScalar(new GCDRValue(Int(1), x))).IsOne());
}

// --- Function applications -----------------------------------------------------------

TEST(FunctionApplicationNode, BodyFunctionAppliedValuedAndDifferentiated) {
    const SymScalar t = Var(L"t", 0);
    const SymFunction f(new SymFunctionBody(t * t, t));
    const SymScalar x = Var(L"x", 3);
    const SymScalar fx(new FunctionApplication(f, x));
    EXPECT_DOUBLE_EQ(Evaluate(fx), 9.0);
    EXPECT_TRUE(SameAfterSimplify(SimplifyTop(fx), x * x));

    // d/dx f(x) = f'(x) * 1, which simplifies through the derivative function to 2 x.
    const SymScalar d = operator_test::D(fx, x);
    ASSERT_EQ(d.Tag(), NodeTag::FunctionApplication);
    EXPECT_TRUE(SameAfterSimplify(Simplified(d), Int(2) * x));
    // The chain rule: d/dx f(3 x) = f'(3 x) * 3, 6 * 3 x at x = 3.
    EXPECT_DOUBLE_EQ(
        Evaluate(operator_test::D(SymScalar(new FunctionApplication(f, Int(3) * x)), x)), 54.0);
}

TEST(FunctionApplicationNode, GenericFunctionStaysApplied) {
    const SymScalar t = Var(L"t", 0);
    const SymFunction g(
        new SymGenericFunction(HBName(L"g"), SymFunction(new SymFunctionBody(t + Int(1), t))));
    const SymScalar x = Var(L"x", 3);
    const SymScalar gx(new FunctionApplication(g, x));
    EXPECT_TRUE(SimplifyTop(gx).As<FunctionApplication>()->Function().SameFunction(g));
    EXPECT_DOUBLE_EQ(Evaluate(gx), 4.0);
    const SymScalar d = Simplified(operator_test::D(gx, x));
    ASSERT_EQ(d.Tag(), NodeTag::FunctionApplication);
    EXPECT_EQ(d.ToText(), L"g'(x)");
    EXPECT_DOUBLE_EQ(Evaluate(d), 1.0);
}

// --- Default definitions -------------------------------------------------------------

TEST(FunctionDefinitions, BumpAndSineShapes) {
    const HBReal xMin(-6.0), xMax(6.0), yMin(0.0), yMax(5.0);
    // n = 0: a = 0, b = 2.5, k = 0.5 / sqrt(3), u = cos(-1), v = 2.5 sin(-5).
    const SymFunction bump = MakeBumpDefinition(L"f", 0, xMin, xMax, yMin, yMax);
    const double k = 0.5 / std::sqrt(3.0);
    auto expected = [&](double x, double sign) {
        return sign * (x * x / 4 + 2.5) * std::exp(-(x * k) * (x * k)) + std::cos(-1.0) * x +
               2.5 * std::sin(-5.0);
    };
    EXPECT_NEAR(bump->EvaluateNumeric(HBReal(1.0)).GetValue(), expected(1.0, 1.0), 1e-12);
    EXPECT_NEAR(bump->EvaluateNumeric(HBReal(-2.0)).GetValue(), expected(-2.0, 1.0), 1e-12);
    // n = 1 negates the bracket and moves the constants.
    const SymFunction second = MakeBumpDefinition(L"f", 1, xMin, xMax, yMin, yMax);
    const double a1 = (std::cos(1.2) - 1) * 3;
    const double b1 = std::sin(1.2) * 2.5 + 2.5;
    const double x = 0.5;
    const double value1 = -((x - a1) * (x - a1) / 4 + b1) * std::exp(-(x * k) * (x * k)) +
                          std::cos(2.4 - 1) * x + std::sin(2 * (0.7 - 2) - 1) * 2.5;
    EXPECT_NEAR(second->EvaluateNumeric(HBReal(x)).GetValue(), value1, 1e-12);

    // Sine, n = 0: a = 2.5, b = (sin(-2) + 2) / 3, c = -2, d = 2.5 sin(-2) + 2.5.
    const SymFunction wave = MakeSineDefinition(L"f", 0, xMin, xMax, yMin, yMax);
    const double b = (std::sin(-2.0) + 2) / 3;
    EXPECT_NEAR(wave->EvaluateNumeric(HBReal(1.5)).GetValue(),
                2.5 * std::sin(b * 1.5 - 2) + 2.5 * std::sin(-2.0) + 2.5, 1e-12);
    // The constants are variables named after the function.
    const auto& body = static_cast<const SymFunctionBody&>(*wave);
    EXPECT_EQ(body.Parameter().ToText(), L"X");
    EXPECT_NE(body.Body().ToText().find(L"f[a]"), std::wstring::npos);
}

TEST(FunctionDefinitions, GenericFunctionOfTheParser) {
    const SymFunction g = MakeGenericFunction(HBName(L"g"), 0);
    ASSERT_EQ(g->FunctionKind(), SymBaseFunction::kGenericFunction);
    EXPECT_EQ(g->NameText(), L"g");
    EXPECT_FALSE(static_cast<const SymGenericFunction&>(*g).IsDefined());
    const SymFunction bump =
        MakeBumpDefinition(L"g", 0, HBReal(-6.0), HBReal(6.0), HBReal(0.0), HBReal(5.0));
    EXPECT_DOUBLE_EQ(g->EvaluateNumeric(HBReal(0.7)).GetValue(),
                     bump->EvaluateNumeric(HBReal(0.7)).GetValue());
}

}  // namespace test_special_node_algebra
}  // namespace qb
