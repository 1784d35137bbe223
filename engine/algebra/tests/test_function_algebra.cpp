// Algebra of the elementary function nodes: derivatives of every kind (their forms,
// and their values against central differences at seeded random points, in both angle
// units), the dependency shortcut, the own simplification of the logarithm,
// exponential, absolute value and signum, and the rewriting between degree and radian
// mode.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/tests/function_test_support.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/inverse_trig_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {
namespace test_function_algebra {

using namespace function_test;

constexpr double kPi = std::numbers::pi;

// --- Derivatives: values ---------------------------------------------------------------------

// A function kind with the interval its argument is sampled in.
struct FunctionKind {
    // Opens the failure message, so it must tell apart kinds that share a function, such as the
    // two units of the sine.
    const char* name;
    // Builds the function node around a given argument, which lets one loop cover every kind.
    std::function<SymScalar(const SymScalar&)> make;
    // The bounds apply to the function's argument u, not to the variable t; the test solves for t
    // afterwards.
    double low;
    double high;
};

// The intervals stop short of singular points by more than the difference step: log starts at 0.2,
// tan ends at 1.3 (below pi/2, about 1.57), arcsin at 0.9, and arccosh starts at 1.2. The absolute
// value is sampled on each side of zero separately, because a difference taken across its kink
// would match neither slope.
std::vector<FunctionKind> AllKinds() {
    return {
        {"log", [](const SymScalar& u) { return Log(u); }, 0.2, 5},
        {"exp", [](const SymScalar& u) { return Exp(u); }, -3, 3},
        {"sin", [](const SymScalar& u) { return Sin(u, false); }, -6, 6},
        {"cos", [](const SymScalar& u) { return Cos(u, false); }, -6, 6},
        {"tan", [](const SymScalar& u) { return Tan(u, false); }, -1.3, 1.3},
        {"sin deg", [](const SymScalar& u) { return Sin(u, true); }, -400, 400},
        {"cos deg", [](const SymScalar& u) { return Cos(u, true); }, -400, 400},
        {"tan deg", [](const SymScalar& u) { return Tan(u, true); }, -80, 80},
        {"sinh", [](const SymScalar& u) { return Sinh(u); }, -3, 3},
        {"cosh", [](const SymScalar& u) { return Cosh(u); }, -3, 3},
        {"tanh", [](const SymScalar& u) { return Tanh(u); }, -3, 3},
        {"arcsin", [](const SymScalar& u) { return ASin(u); }, -0.9, 0.9},
        {"arccos", [](const SymScalar& u) { return ACos(u); }, -0.9, 0.9},
        {"arctan", [](const SymScalar& u) { return ATan(u); }, -5, 5},
        {"arcsinh", [](const SymScalar& u) { return ASinh(u); }, -5, 5},
        {"arccosh", [](const SymScalar& u) { return ACosh(u); }, 1.2, 6},
        {"arctanh", [](const SymScalar& u) { return ATanh(u); }, -0.9, 0.9},
        {"abs", [](const SymScalar& u) { return Abs(u); }, 0.1, 5},
        {"abs of negative", [](const SymScalar& u) { return Abs(u); }, -5, -0.1},
        {"signum", [](const SymScalar& u) { return Signum(u); }, 0.1, 5},
        {"sqrt node", [](const SymScalar& u) { return SymScalar(new SqrtRValue(u)); }, 0.2, 5},
    };
}

// The central difference of f at the variable's current value.
double CentralDifference(const SymScalar& f, SymScalar t, double t0, double h) {
    // The handle is passed by value but shares its node with f, so setting the value here changes
    // what f evaluates to.
    t.SetValue(HBReal(t0 + h));
    // f must be evaluated before the next SetValue, since both samples are read through the same
    // variable node.
    const double plus = EvaluateDouble(f);
    t.SetValue(HBReal(t0 - h));
    const double minus = EvaluateDouble(f);
    // The starting value is put back so that later evaluations of f or its derivative see t0
    // again.
    t.SetValue(HBReal(t0));
    // The error of this quotient shrinks with h squared. For t^2 the even terms cancel altogether:
    // ((t0 + h)^2 - (t0 - h)^2) / (2h) is 2 t0.
    return (plus - minus) / (2 * h);
}

// Compares the symbolic derivative, evaluated at t0, with the central difference of f at the same
// point. The variable t must be the very node that f was built from; another variable of the same
// name would not move f.
void ExpectDerivativeMatches(const SymScalar& f, const SymScalar& t, double t0,
                             const std::string& what) {
    // A second handle to the same node, needed because t is const here.
    SymScalar variable = t;
    variable.SetValue(HBReal(t0));
    const SymScalar d = f->Derivative(t);
    const double symbolic = EvaluateDouble(d);
    // The step grows with t0 so that t0 + h stays distinguishable from t0 in floating point: 1e-5
    // up to a magnitude of 1, but 2e-3 at t0 = 200.
    const double h = 1e-5 * std::max(1.0, std::fabs(t0));
    const double numeric = CentralDifference(f, t, t0, h);
    // The tolerance is absolute for derivatives up to 1 and relative above that, so a slope of 50
    // may be off by 5e-5.
    EXPECT_NEAR(numeric, symbolic, 1e-6 * std::max(1.0, std::fabs(numeric)))
        << what << " at t = " << t0 << ": " << DescribeNarrow(d);
}

TEST(FunctionDerivative, EveryKindAgainstCentralDifferencesOfALinearArgument) {
    // A fixed seed draws the same points on each run, so a failure can be repeated.
    std::mt19937 random(14);
    std::uniform_real_distribution<double> unit(0, 1);
    int cases = 0;
    for (const FunctionKind& kind : AllKinds()) {
        for (int i = 0; i < 16; ++i) {
            // u = a t + b with a random slope, at a point where u is in the kind's interval.
            const double a = (unit(random) < 0.5 ? -1 : 1) * (0.5 + 1.5 * unit(random));
            const double b = -2 + 4 * unit(random);
            const double u0 = kind.low + (kind.high - kind.low) * unit(random);
            // Solves a t + b = u0 for t. With a = 2, b = 1 and u0 = 5 this gives t0 = 2. The slope
            // has a magnitude of at least 0.5, so the division is always defined.
            const double t0 = (u0 - b) / a;
            const SymScalar t = Var(L"t", t0);
            const SymScalar u = Real(a) * t + Real(b);
            ExpectDerivativeMatches(kind.make(u), t, t0, kind.name);
            ++cases;
        }
    }
    // The 21 kinds with 16 points each make 336 cases. Dropping to 18 kinds would leave 288 and
    // fail, which guards against the list shrinking unnoticed.
    EXPECT_GE(cases, 300);
}

TEST(FunctionDerivative, NestedFunctionsAgainstCentralDifferences) {
    std::mt19937 random(1414);
    std::uniform_real_distribution<double> point(0.3, 1.2);
    for (int i = 0; i < 40; ++i) {
        // For t in this range 2 + sin(...) is at least 1, t/2 is at most 0.6, 40 t lies between 12
        // and 48 degrees, and t - 2 is at most -0.8. No term comes near a singularity or the kink
        // of the absolute value.
        const double t0 = point(random);
        const SymScalar t = Var(L"t", t0);
        // Each level's argument stays inside the next function's domain for t in
        // [0.3, 1.2].
        const SymScalar f =
            Log(SymScalar(2) + Sin(Exp(t) * t, false)) * ATan(Sqrt(t) / SymScalar(3)) +
            Cosh(ASin(t / SymScalar(2))) - Tan(t * SymScalar(40), true) / Abs(t - SymScalar(2));
        ExpectDerivativeMatches(f, t, t0, "nested");
    }
}

TEST(FunctionDerivative, TwoArgumentArcTangentInEveryQuadrant) {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 60; ++i) {
        const double t0 = unit(random);
        // The coefficients take either sign, so both arguments of the arc tangent change sign from
        // one round to the next.
        const double a = 2 * unit(random), b = 3 * unit(random);
        const double c = 2 * unit(random), d = 3 * unit(random);
        if (std::fabs(a * t0 + b) + std::fabs(c * t0 + d) < 0.2) continue;
        const SymScalar t = Var(L"t", t0);
        // One argument is linear in t and the other quadratic, so the derivatives of both enter
        // the result and neither is a mere multiple of the other.
        const SymScalar f = ATan2(Real(a) * t + Real(b), Real(c) * t * t + Real(d));
        ExpectDerivativeMatches(f, t, t0, "atan2");
    }
}

// --- Derivatives: forms -----------------------------------------------------------------------

TEST(FunctionDerivative, FormsOfTheChainRuleOverTheVariable) {
    const SymScalar x = Var(L"x", 0.4);
    // sin(x)' = cos(x) in radians.
    const SymScalar ds = Sin(x, false)->Derivative(x);
    // The tag is asserted first because the next line dereferences the pointer that As returns.
    ASSERT_TRUE(ds.IsTag(NodeTag::Cos)) << DescribeNarrow(ds);
    EXPECT_FALSE(ds.As<CosRValue>()->Degrees());
    // The inner derivative of x is 1 and must leave no factor behind: the result is the cosine
    // node itself, with x as its operand.
    EXPECT_TRUE(ds->OperandAt(0)->SameNode(x));
    // exp(x)' is the node itself.
    const SymScalar e = Exp(x);
    // SameNode compares identity, so this holds only if the derivative reuses the existing node
    // instead of building an equal one.
    EXPECT_TRUE(e->Derivative(x).SameNode(e));
    // cos(x)' = -sin(x), log(x)' = 1/x.
    EXPECT_TRUE(SimplifiedEqual(Cos(x, false)->Derivative(x), -Sin(x, false)));
    EXPECT_TRUE(SimplifiedEqual(Log(x)->Derivative(x), Pow(x, I(-1))));
    // arccosh(x)' = 1/sqrt(x^2 - 1); arctanh(x)' = -1/(-1 + x^2).
    EXPECT_TRUE(SimplifiedEqual(ACosh(x)->Derivative(x), I(1) / Sqrt(Pow(x, I(2)) - I(1))));
    // The expected form -1/(-1 + x^2) is 1/(1 - x^2) with numerator and denominator negated.
    EXPECT_TRUE(SimplifiedEqual(ATanh(x)->Derivative(x), I(-1) / (I(-1) + Pow(x, I(2)))));
    // tan(x)' = 1 + tan(x)^2; abs(x)' = signum(x); the sign's derivative is 0.
    EXPECT_TRUE(SimplifiedEqual(Tan(x, false)->Derivative(x), I(1) + Pow(Tan(x, false), I(2))));
    EXPECT_TRUE(SimplifiedEqual(Abs(x)->Derivative(x), Signum(x)));
    EXPECT_TRUE(Signum(x)->Derivative(x).IsZero());
    // The square-root node differentiates to the power form of the root.
    const SymScalar dr = SymScalar(new SqrtRValue(x))->Derivative(x);
    EXPECT_FALSE(ContainsTag(dr, NodeTag::Sqrt)) << DescribeNarrow(dr);
    EXPECT_TRUE(SimplifiedEqual(dr, I(1) / (I(2) * Sqrt(x))));
}

TEST(FunctionDerivative, DegreeModeKeepsTheUnitAndScalesByPiOver180) {
    const SymScalar x = Var(L"x", 30);
    const SymScalar d = Sin(x, true)->Derivative(x);
    // The sine of x degrees is sin(pi x / 180), so its slope carries the factor pi/180. At 30
    // degrees that is 0.8660 * 0.017453, about 0.015115.
    EXPECT_NEAR(std::cos(kPi / 6) * kPi / 180, EvaluateDouble(d), 1e-15);
    // The cosine in the result is in degrees.
    bool foundDegreeCosine = false;
    // Declared as std::function and captured by reference so that the lambda can call itself by
    // name.
    std::function<void(const SymScalar&)> walk = [&](const SymScalar& s) {
        if (const CosRValue* c = s.As<CosRValue>()) foundDegreeCosine = c->Degrees();
        // OperandAt returns null past the last operand, which ends the loop; a leaf ends it at
        // once.
        for (int32_t i = 0; s->OperandAt(i) != nullptr; ++i) walk(*s->OperandAt(i));
    };
    walk(d);
    EXPECT_TRUE(foundDegreeCosine) << DescribeNarrow(d);
}

TEST(FunctionDerivative, TwoArgumentArcTangentForm) {
    const SymScalar t = Var(L"t", 0.7);
    const SymScalar y = Sin(t, false);
    const SymScalar x = t * t;
    const SymScalar d = ATan2(y, x)->Derivative(t);
    // With y = sin t and x = t^2 this is (t^2 cos t - 2 t sin t) / (t^4 + sin(t)^2).
    const SymScalar expected =
        (x * y->Derivative(t) - y * x->Derivative(t)) / (Pow(x, I(2)) + Pow(y, I(2)));
    EXPECT_TRUE(SimplifiedEqual(d, expected)) << DescribeNarrow(d);
}

// An argument whose derivative must not be asked for.
class UndifferentiableLeaf : public RValue {
  public:
    // It carries the Variable tag, so the functions built around it see an ordinary leaf.
    UndifferentiableLeaf() : RValue(NodeTag::Variable) {}
    SymScalar Derivative(const SymScalar&) const override {
        // ADD_FAILURE records the failure without leaving the function, so a value can still be
        // returned and the remaining nodes are tested too.
        ADD_FAILURE() << "the argument was differentiated";
        return SymScalar(0);
    }
    // The value 0.5 lies in the domain of each function wrapped around this leaf, including the
    // logarithm, the arc sine and the inverse hyperbolic tangent.
    HBReal NumericValue() const override { return HBReal(0.5); }
};

TEST(FunctionDerivative, IndependentNodesGiveZeroWithoutDifferentiatingTheArgument) {
    const SymScalar t = Var(L"t", 1);
    const SymScalar leaf(new UndifferentiableLeaf);
    std::vector<SymScalar> nodes = {Log(leaf),        Exp(leaf),
                                    Sin(leaf, true),  Cos(leaf, false),
                                    Tan(leaf, false), Sinh(leaf),
                                    ASin(leaf),       ATanh(leaf),
                                    Abs(leaf),        SymScalar(new SqrtRValue(leaf)),
                                    ATan2(leaf, leaf)};
    for (SymScalar& node : nodes) {
        // Only the outer node is marked, not the leaf. Each Derivative must therefore look at its
        // own state before it applies the chain rule, or the leaf reports a failure.
        node.MutableNode().SetDependencyState(RValue::kIndependentOfVariable);
        const SymScalar d = node->Derivative(t);
        // An integer zero is required, not a product that merely evaluates to zero.
        EXPECT_TRUE(d.IsTag(NodeTag::Integer) && d.IsZero()) << NodeClassName(node.Tag());
    }
}

TEST(FunctionDerivative, MarkedDependenceDecides) {
    const SymScalar t = Var(L"t", 0.3);
    const SymScalar s = Var(L"s", 0.6);
    SymScalar f = Sin(s, false) * Exp(t);
    // The product holds two variables, and the mark records that it depends on t. The derivative
    // then keeps sin(s) as a constant factor: sin(0.6) * exp(0.3), about 0.762.
    f.MutableNode().MarkDependence(t);
    const SymScalar d = f->Derivative(t);
    EXPECT_NEAR(std::sin(0.6) * std::exp(0.3), EvaluateDouble(d), 1e-14);
}

// --- Own simplification ---------------------------------------------------------------------

TEST(FunctionSimplify, LogarithmAndExponential) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar log1 = Simplified(Log(I(1)));
    EXPECT_TRUE(log1.IsTag(NodeTag::Integer) && log1.IsZero());
    // The pair of inverse functions cancels down to the original variable node, not to a copy of
    // it. The same holds below for the opposite nesting.
    EXPECT_TRUE(Simplified(Log(Exp(x))).SameNode(x));
    const SymScalar exp0 = Simplified(Exp(I(0)));
    EXPECT_TRUE(exp0.IsTag(NodeTag::Integer) && exp0.IsOne());
    EXPECT_TRUE(Simplified(Exp(Log(x))).SameNode(x));
    // Otherwise the node is rebuilt around its simplified argument.
    const SymScalar kept = Simplified(Log(x + I(0) + x));
    ASSERT_TRUE(kept.IsTag(NodeTag::Log));
    EXPECT_TRUE(SimplifiedEqual(*kept->OperandAt(0), I(2) * x));
    // With x = 2 the argument x + 0 + x is 4, so the simplification must not have changed the
    // value of the logarithm.
    EXPECT_NEAR(std::log(4.0), kept.Value().GetValue(), 1e-15);
    EXPECT_TRUE(Simplified(Exp(x)).IsTag(NodeTag::Exp));
}

TEST(FunctionSimplify, AbsoluteValueAndSignum) {
    const SymScalar x = Var(L"x", -2);
    const SymScalar abs = Simplified(Abs(I(-3)));
    ASSERT_TRUE(abs.IsTag(NodeTag::Integer));
    EXPECT_EQ(3, abs.Value().GetValue());
    EXPECT_TRUE(Simplified(Abs(Rational(3, 4))).IsTag(NodeTag::Rational));
    // The variable currently holds -2, yet the absolute value stays: a variable's present value
    // must not decide a simplification, because it can change later.
    EXPECT_TRUE(Simplified(Abs(x)).IsTag(NodeTag::Fabs));
    // The exponential is positive for every real argument, so the absolute value around it can be
    // dropped whatever x is.
    EXPECT_TRUE(Simplified(Abs(Exp(x))).IsTag(NodeTag::Exp));
    // abs(-exp(x)) = exp(x).
    const SymScalar negativeExp = Simplified(Abs(I(-1) * Exp(x)));
    EXPECT_TRUE(negativeExp.IsTag(NodeTag::Exp)) << DescribeNarrow(negativeExp);
    // signum of 0 is 1, as a value and after simplification.
    EXPECT_EQ(1, Signum(I(0)).Value().GetValue());
    const SymScalar sign0 = Simplified(Signum(I(0)));
    EXPECT_TRUE(sign0.IsTag(NodeTag::Integer) && sign0.IsOne());
    EXPECT_TRUE(Simplified(Signum(I(-5)))->IsMinusOne());
    EXPECT_TRUE(Simplified(Signum(Exp(x))).IsOne());
    // The sign is left open for the same reason as the absolute value of x above, although x is -2
    // at this moment.
    EXPECT_TRUE(Simplified(Signum(x)).IsTag(NodeTag::Signum));
}

TEST(FunctionSimplify, KindsWithoutRulesKeepTheirNode) {
    const SymScalar x = Var(L"x", 0.5);
    for (const SymScalar& node : {Tan(x, false), Sinh(x), Cosh(x), Tanh(x), ASinh(x), ACosh(x),
                                  ATanh(x), SymScalar(new SqrtRValue(x))}) {
        // Calls the node's own rule directly. Getting the same node back shows that nothing was
        // rebuilt, even with equal content.
        const SymScalar s = node.MutableNode().SimplifyNode();
        EXPECT_TRUE(s.SameNode(node)) << NodeClassName(node.Tag());
    }
    // Not even at special arguments.
    EXPECT_TRUE(Simplified(Tan(I(0), false)).IsTag(NodeTag::Tan));
    // Both functions are 0 at 0, but neither is folded to a number.
    EXPECT_TRUE(Simplified(Sinh(I(0))).IsTag(NodeTag::Sinh));
}

// --- Degree and radian forms -----------------------------------------------------------------

TEST(FunctionAngleForms, TrigonometricFunctionsChangeUnitAndKeepTheirValue) {
    const SymScalar x = Var(L"x", 0.8);
    for (NodeTag tag : {NodeTag::Sin, NodeTag::Cos, NodeTag::Tan}) {
        const SymScalar radians(RValueFactory::MakeTrig(tag, x, false));
        const SymScalar degreeForm = radians->ToDegreeForm();
        // The tag must be certain before the static_cast below, which does no check of its own.
        ASSERT_TRUE(degreeForm.IsTag(tag));
        EXPECT_TRUE(static_cast<const TrigRValue*>(degreeForm.NodePtr())->Degrees());
        // The value survives because the argument is rescaled together with the unit: 0.8 radians
        // becomes 180 * 0.8 / pi, about 45.84 degrees.
        EXPECT_NEAR(EvaluateDouble(radians), EvaluateDouble(degreeForm), 1e-14);
        // Back again.
        const SymScalar back = degreeForm->ToRadianForm();
        EXPECT_FALSE(static_cast<const TrigRValue*>(back.NodePtr())->Degrees());
        EXPECT_NEAR(EvaluateDouble(radians), EvaluateDouble(back), 1e-14);
        // A node already in the target unit stays as it is.
        EXPECT_TRUE(radians->ToRadianForm().SameNode(radians));
        EXPECT_TRUE(degreeForm->ToDegreeForm().SameNode(degreeForm));
    }
}

TEST(FunctionAngleForms, InverseFunctionsAreScaled) {
    const SymScalar x = Var(L"x", 0.3);
    const SymScalar y = Var(L"y", -0.7);
    for (const SymScalar& node : {ASin(x), ACos(x), ATan(x), ATan2(y, x)}) {
        const double radians = EvaluateDouble(node);
        // Degree mode reads the node's value as degrees: its radian form is 180 v / pi.
        EXPECT_NEAR(radians * 180 / kPi, EvaluateDouble(node->ToRadianForm()), 1e-12);
        // The tolerance is tighter than in the line above because these values are smaller by a
        // factor of about 3283, the square of 180/pi.
        EXPECT_NEAR(radians * kPi / 180, EvaluateDouble(node->ToDegreeForm()), 1e-15);
    }
    // Other kinds keep themselves.
    const SymScalar e = Exp(x);
    // The exponential neither takes nor returns an angle, so both conversions hand back the same
    // node.
    EXPECT_TRUE(e->ToRadianForm().SameNode(e));
    EXPECT_TRUE(e->ToDegreeForm().SameNode(e));
}

TEST(FunctionAngleForms, DegreeFormOfSineOfArcSineRoundTrips) {
    // sin(arcsin x) in degree form: the arc sine becomes pi arcsin(x) / 180 and the sine
    // takes 180 u / pi degrees of it, the same angle.
    const SymScalar x = Var(L"x", 0.4);
    const SymScalar inner = ASin(x)->ToDegreeForm();
    const SymScalar outer = Sin(inner, false)->ToDegreeForm();
    const SymScalar radianAgain = outer->ToRadianForm();
    // The arc sine of 0.4 is about 0.4115. Scaled by pi/180 it becomes about 0.00718, and the sine
    // of that is nearly the same number.
    EXPECT_NEAR(std::sin(std::asin(0.4) * kPi / 180), EvaluateDouble(outer), 1e-15);
    // The value stays at about 0.00718 and does not return to 0.4: converting the outer sine back
    // changes its unit but does not undo the scaling of the arc sine inside.
    EXPECT_NEAR(EvaluateDouble(outer), EvaluateDouble(radianAgain), 1e-15);
}

}  // namespace test_function_algebra
}  // namespace qb
