// Root and extremum finders, the curve distance and Newton's method over expressions
// built from the engine's own nodes, on functions with known answers and on the hostile
// ones a user may type while dragging (constant, undefined, overflowing, oscillating).

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/extremum_finder.h"
#include "engine/algebra/numeric/newton_solver.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/numeric/symbolic/distance_from_parametric_curve.h"
#include "engine/algebra/numeric/symbolic/sym_scalar_mv_evaluator.h"
#include "engine/algebra/numeric/symbolic/tests/numeric_analysis_test_support.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_point.h"

namespace qb {
namespace test_numeric_analysis {

using namespace numeric_analysis_test;

// The solve node's parameters: tolerances 1e-4, five tries growing tenfold.
int SolveLikeASolveNode(const SymScalar& f, const SymScalar& x, double lower, double upper,
                        HBReal& root, int rangeKind = 0) {
    SymScalarFunction function(f, x);
    // With a growth factor of 10, the five tries can run at tolerances 1e-4, 1e-3, 1e-2, 1e-1 and
    // 1. A root accepted on a late try is much coarser than 1e-4, so a caller needs a margin that
    // fits the function it solves.
    UnknownDomainBisectionRootFinder finder(function, HBReal(lower), HBReal(upper), HBReal(1e-4),
                                            HBReal(1e-4), 5, HBReal(10.0), rangeKind);
    // The status tells whether root was written. The tests below preset root to a marker value and
    // rely on a failed search leaving that marker in place.
    return finder.SolveNumerically(root);
}

// One row for both root tables. In the table of functions without a root the last field is filled
// with 0 and not read.
struct RootCase {
    const char* name;
    // A builder instead of a finished expression: the loop creates the variable, builds the
    // function over it and hands the same variable to the solver, which has to vary exactly that
    // one.
    std::function<SymScalar(const SymScalar&)> build;
    double lower, upper;
    double root;
};

TEST(RootFinding, RootsOfPolynomialTrigonometricRationalAndPartlyUndefinedFunctions) {
    // The intervals single out one answer. For sin x = 1/2 on [0, 2] the next solution, 5*pi/6 or
    // about 2.618, is outside; the rational case starts at 1.5, past its pole at 1 and its other
    // root at -2. The log case has its root at exp(-2), about 0.135, and exp(1000x) = 2 at
    // ln(2)/1000, about 0.00069, while at x = 1 the exponential is far beyond the range of a
    // double.
    const std::vector<RootCase> cases = {
        {"x^3-2x-5", [](const SymScalar& x) { return Pow(x, SymScalar(3)) - x * 2 - 5; }, 0, 4,
         2.0945514815},
        {"sin x - 1/2", [](const SymScalar& x) { return Sin(x, false) - Num(0.5); }, 0, 2,
         std::numbers::pi / 6},
        {"(x^2-4)/(x-1)", [](const SymScalar& x) { return (x * x - 4) / (x - 1); }, 1.5, 5, 2.0},
        {"sqrt(x)-1", [](const SymScalar& x) { return Sqrt(x) - 1; }, -4, 4, 1.0},
        {"log(x)+2 (undefined below 0)", [](const SymScalar& x) { return Log(x) + 2; }, -3, 3,
         std::exp(-2.0)},
        // A double root is found through the dip of the one-signed stretch. The dip search
        // stops at a width of xTolerance, about the distance it must come within, so the
        // first tries miss and one with tolerances widened a hundredfold accepts a point
        // with |f| < 0.01: within 0.1 of the root.
        {"(x-0.3)^2 (double root)",
         [](const SymScalar& x) { return (x - Num(0.3)) * (x - Num(0.3)); }, -1, 3, 0.3},
        {"tanh(1000(x-0.3)) (steep)",
         [](const SymScalar& x) { return Tanh((x - Num(0.3)) * 1000); }, 0, 1, 0.3},
        {"exp(1000x)-2 (overflows)", [](const SymScalar& x) { return Exp(x * 1000) - 2; }, -1, 1,
         std::log(2.0) / 1000},
        // The sign change across a pole brackets it: the pole is reported, as for 1/x.
        {"1/x", [](const SymScalar& x) { return Reciprocal(x); }, -1, 1, 0.0},
    };
    for (const RootCase& c : cases) {
        const SymScalar x = Var(L"x");
        // The marker 99 lies outside every interval of the table, so a leftover value cannot pass
        // for a root.
        HBReal root(99.0);
        // ASSERT ends the test at the first case that is not found, so the comparison below does
        // not run on the marker.
        ASSERT_EQ(SolveLikeASolveNode(c.build(x), x, c.lower, c.upper, root), kSearchFound)
            << c.name;
        // The first character of the name picks the margin: a name that opens with a parenthesis
        // gets 0.1, any other 2e-4. The double root needs the wide margin, since (x-0.3)^2 < 0.01
        // holds for every x within 0.1 of 0.3. The rational case gets it too, so renaming a case
        // can change how strictly it is checked.
        EXPECT_NEAR(root.GetValue(), c.root, c.name[0] == '(' ? 0.1 : 2e-4) << c.name;
    }
}

TEST(RootFinding, NothingToFindLeavesTheResultAndEnds) {
    // Reasons for having no root differ: x^2+1 and exp(x)+1 stay at or above 1, the constant does
    // not depend on x, the square root has an argument of at most -1, and 1/(x^2) is positive on
    // both sides of its pole, unlike 1/x in the table above.
    const std::vector<RootCase> cases = {
        {"x^2+1", [](const SymScalar& x) { return x * x + 1; }, -1, 1, 0},
        {"constant 3", [](const SymScalar&) { return SymScalar(3); }, -1, 1, 0},
        {"sqrt(-1-x^2) (empty domain)",
         [](const SymScalar& x) { return Sqrt(SymScalar(-1) - x * x); }, -1, 1, 0},
        {"exp(x)+1 (never zero, overflows)", [](const SymScalar& x) { return Exp(x) + 1; }, -1, 1,
         0},
        {"1/(x^2) (pole, no sign change)", [](const SymScalar& x) { return Reciprocal(x * x); }, -1,
         1, 0},
    };
    for (const RootCase& c : cases) {
        const SymScalar x = Var(L"x");
        HBReal root(99.0);
        // EXPECT lets the remaining cases run after a failure, and the streamed name tells which
        // one it was.
        EXPECT_EQ(SolveLikeASolveNode(c.build(x), x, c.lower, c.upper, root), kSearchFailed)
            << c.name;
        // Exact equality is meant: a failed search must not write even a near miss into the
        // result.
        EXPECT_EQ(root.GetValue(), 99.0) << c.name;
    }
}

TEST(RootFinding, RangeKindsKeepTheSearchOnTheirSide) {
    const SymScalar x = Var(L"x");
    HBReal root(99.0);
    // The only root of x + 1 is -1, well inside [-4, 2]. Kind 1 has to miss it and kind 0, with
    // the same function and bounds, has to find it, so the failure can only come from the kind.
    EXPECT_EQ(SolveLikeASolveNode(x + 1, x, -4, 2, root, 1), kSearchFailed);
    EXPECT_EQ(SolveLikeASolveNode(x + 1, x, -4, 2, root, 0), kSearchFound);
    EXPECT_NEAR(root.GetValue(), -1.0, 1e-4);
    // Range kind 3: the angle interval [0, pi] once.
    EXPECT_EQ(SolveLikeASolveNode(Cos(x, false), x, 10, 20, root, 3), kSearchFound);
    // The bounds 10 and 20 passed with kind 3 hold zeros of the cosine of their own, the first at
    // 7*pi/2 or about 10.996. Getting pi/2 shows that the search ran on [0, pi] instead.
    EXPECT_NEAR(root.GetValue(), std::numbers::pi / 2, 1e-4);
}

TEST(RootFinding, OscillatingFunctionEndsAtASignChange) {
    const SymScalar x = Var(L"x");
    SymScalarFunction f(Sin(Reciprocal(x), false), x);
    // Zeros of sin(1/x) lie at 1/(k*pi), so moving the lower end from 0.1 to 0.01 and 0.001 raises
    // their number from 3 to 31 and 318. At 0.1 and 0.01 the two ends have opposite signs; at
    // 0.001 both are positive, since sin(1000) is about 0.83 and sin(1) about 0.84, and the sign
    // change must be found inside.
    for (double lower : {0.1, 0.01, 0.001}) {
        BisectionRootFinder finder(f, HBReal(lower), HBReal(1.0), HBReal(1e-4), HBReal(1e-4));
        HBReal root(99.0);
        ASSERT_EQ(finder.SolveInUnknownDomain(root), kSearchFound) << lower;
        const double r = root.GetValue();
        // Any of the many zeros is acceptable, so the test checks a property of the result: one
        // tolerance to either side the signs differ and the product is not positive. The allowance
        // of 1e-4 covers points where the product is barely above zero. With r no smaller than
        // 0.001, r - 1e-4 stays positive and the division is defined.
        EXPECT_LE(std::sin(1 / (r - 1e-4)) * std::sin(1 / (r + 1e-4)), 1e-4) << lower;
    }
}

TEST(MinFinding, GlobalExtremaOfExpressions) {
    struct Case {
        const char* name;
        std::function<SymScalar(const SymScalar&)> build;
        double lower, upper;
        // -1 looks for the minimum and +1 for the maximum.
        int sign;
        double x, v;
    };
    // The last case comes from setting the derivative of sqrt(x)*(x-3) to zero: x - 3 + 2x = 0
    // gives x = 1 and the value -2. Its left half, below 0, has no values at all.
    const std::vector<Case> cases = {
        {"(x-2)^2", [](const SymScalar& x) { return (x - 2) * (x - 2); }, 0, 5, -1, 2, 0},
        {"sin x min", [](const SymScalar& x) { return Sin(x, false); }, 0, 6, -1,
         3 * std::numbers::pi / 2, -1},
        {"cos x max", [](const SymScalar& x) { return Cos(x, false); }, -2, 3, +1, 0, 1},
        {"x/(1+x^2) max", [](const SymScalar& x) { return x / (x * x + 1); }, -4, 4, +1, 1, 0.5},
        {"sqrt(x)*(x-3) min (half undefined)", [](const SymScalar& x) { return Sqrt(x) * (x - 3); },
         -4, 4, -1, 1, -2},
    };
    for (const Case& c : cases) {
        const SymScalar x = Var(L"x");
        SymScalarFunction f(c.build(x), x);
        // The tolerance is relative to the interval: a width of 5 gives 0.0025 and a width of 8
        // gives 0.004, both inside the 0.01 allowed for the position below.
        GoldenSectionMinFinder finder(f, HBReal(c.lower), HBReal(c.upper), c.sign,
                                      HBReal(0.0005 * (c.upper - c.lower)));
        HBReal at;
        HBReal value;
        EXPECT_EQ(finder.FindGlobal(at, value), kSearchFound) << c.name;
        EXPECT_NEAR(at.GetValue(), c.x, 0.01) << c.name;
        // The value can be checked more tightly than the position because a function is flat at a
        // smooth extremum: for (x-2)^2 an error of 0.01 in x changes the value by just 0.0001.
        EXPECT_NEAR(value.GetValue(), c.v, 1e-4) << c.name;
    }
}

TEST(MinFinding, ClosestPointOfACircleToAPoint) {
    const SymScalar t = Var(L"t");
    const SymPoint circle(Cos(t, false), Sin(t, false));
    // The point (2, 2) is 2*sqrt(2) from the centre, so the nearest point of the unit circle lies
    // on the same ray, at t = pi/4, and its distance is 2*sqrt(2) - 1, about 1.828.
    DistanceFromParametricCurveFunction distance(circle, t, s_point(HBReal(2.0), HBReal(2.0)));
    const double lower = 0;
    // Slightly less than 2*pi, about 6.283, so the parameter does not run over any part of the
    // circle twice.
    const double upper = 6.2;
    GoldenSectionMinFinder finder(distance, HBReal(lower), HBReal(upper), -1,
                                  HBReal(0.0005 * (upper - lower)));
    HBReal at;
    HBReal value;
    EXPECT_EQ(finder.FindGlobal(at, value), kSearchFound);
    EXPECT_NEAR(at.GetValue(), std::numbers::pi / 4, 0.005);
    EXPECT_NEAR(value.GetValue(), 2 * std::numbers::sqrt2 - 1, 1e-5);

    // Where the curve is undefined the distance is indeterminate.
    const SymPoint root(Sqrt(t), t);
    DistanceFromParametricCurveFunction partly(root, t, s_point());
    // At t = -1 the x coordinate, sqrt(t), has no value although y has one; a single undefined
    // coordinate is enough.
    EXPECT_TRUE(partly.Evaluate(HBReal(-1.0)).IsIndeterminate());
    // At t = 4 the curve is at (2, 4), which is sqrt(4 + 16) from the default point, the origin.
    // Going through Clone checks that the copy carries the curve, the parameter and the point with
    // it.
    EXPECT_NEAR(partly.Clone()->Evaluate(HBReal(4.0)).GetValue(), std::sqrt(20.0), 1e-12);
}

TEST(SymScalarFunction, NotAPlainVariableEvaluatesToZero) {
    const SymScalar x = Var(L"x", 3.0);
    // x + 1 is an expression, not a variable that could be given a value. The result must be 0,
    // which differs both from 4, the square at the argument 2, and from 9, the square at the
    // initial value 3.
    SymScalarFunction f(x * x, x + 1);
    EXPECT_EQ(f.Evaluate(HBReal(2.0)).GetValue(), 0.0);
    SymScalarFunction g(x * x, x);
    EXPECT_EQ(g.Evaluate(HBReal(2.0)).GetValue(), 4.0);
    // Evaluating is not free of side effects: it writes the argument into the variable's node,
    // replacing the 3 set at the start. Other expressions over the same variable see that value.
    EXPECT_EQ(x.Node().NumericValue().GetValue(), 2.0);  // the variable keeps the value
}

// --- Newton's method over expression systems ----------------------------------------------

SymScalarList ListOf(std::initializer_list<SymScalar> items) {
    // The order of the items matters to the evaluators: positions in the function list number the
    // rows of the Jacobian, and positions in the variable list its columns.
    SymScalarList list;
    for (const SymScalar& s : items) list.Append(s);
    return list;
}

TEST(Newton, SquareRootOfTwo) {
    const SymScalar x = Var(L"x");
    // The system holds just x*x; the right-hand side 2 is passed as the target, so the solver
    // works on x*x = 2.
    SymScalarMVEvaluator system(ListOf({x * x}), ListOf({x}));
    NewtonSolver solver(system);
    const std::array<HBReal, 1> target{HBReal(2.0)};
    std::array<HBReal, 1> start{HBReal(1.0)};
    // start is both input and result. From 1 the first step is (2 - 1)/2, giving 1.5, then 1.41667
    // and 1.414216, so the limit of 10 leaves ample room.
    EXPECT_EQ(solver.Solve(target, start, 10, HBReal(1e-8), HBReal(1e-8)), kNewtonConverged);
    EXPECT_NEAR(start[0].GetValue(), std::numbers::sqrt2, 1e-8);
}

TEST(Newton, CircleMeetsLineAndLinearSystemsTakeOneStep) {
    const SymScalar x = Var(L"x");
    const SymScalar y = Var(L"y");
    SymScalarMVEvaluator circleLine(ListOf({x * x + y * y, x - y}), ListOf({x, y}));
    NewtonSolver solver(circleLine);
    // The line meets the circle at (sqrt(2), sqrt(2)) and at its mirror image with both signs
    // negative; the start (3, 1) leads to the positive one. The first step is (-1.25, 0.75) and
    // gives (1.75, 1.75), which already satisfies the linear equation.
    std::array<HBReal, 2> p{HBReal(3.0), HBReal(1.0)};
    EXPECT_EQ(solver.Solve(std::array<HBReal, 2>{HBReal(4.0), HBReal(0.0)}, p, 10, HBReal(1e-8),
                           HBReal(1e-8)),
              kNewtonConverged);
    EXPECT_NEAR(p[0].GetValue(), std::numbers::sqrt2, 1e-8);
    EXPECT_NEAR(p[1].GetValue(), std::numbers::sqrt2, 1e-8);
    // The variables keep the values of the last evaluation.
    EXPECT_NEAR(x.Node().NumericValue().GetValue(), std::numbers::sqrt2, 1e-6);

    SymScalarMVEvaluator linear(ListOf({x * 2 + y, x - y}), ListOf({x, y}));
    NewtonSolver linearSolver(linear);
    std::array<HBReal, 2> q{HBReal(10.0), HBReal(-7.0)};
    // From (10, -7) the functions are 13 and 17, so the step has to solve 2dx + dy = -10 and dx -
    // dy = -17. That gives dx = -9 and dy = 8 and lands on (1, 1) at once, which is why a limit of
    // 2 is enough.
    EXPECT_EQ(linearSolver.Solve(std::array<HBReal, 2>{HBReal(3.0), HBReal(0.0)}, q, 2,
                                 HBReal(1e-8), HBReal(1e-20)),
              kNewtonConverged);
    EXPECT_NEAR(q[0].GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(q[1].GetValue(), 1.0, 1e-12);
    // The Jacobian of a linear system is constant: its entries simplify to numbers.
    EXPECT_TRUE(linear.JacobianEntry(0, 0).IsTag(NodeTag::Integer));
    // Entry (1, 1) is the derivative of the second function, x - y, by the second variable.
    EXPECT_EQ(linear.JacobianEntry(1, 1).Value().GetValue(), -1.0);
}

TEST(Newton, SingularAndUndefinedSystemsFailWithoutTouchingTheStart) {
    const SymScalar x = Var(L"x");
    const SymScalar y = Var(L"y");
    struct Case {
        const char* name;
        SymScalarList functions;
        std::array<double, 2> targets;
        std::array<double, 2> start;
    };
    // In two of the cases a solution exists and the start alone is to blame: (1, 0) solves both
    // the flat and the undefined system. For x^2 + 1 = 0, Newton goes from 0.5 to -0.75 and on to
    // about 0.29 without settling.
    std::vector<Case> cases;
    // Parallel lines: the Jacobian [[1, 1], [2, 2]] is singular everywhere.
    cases.push_back({"parallel", ListOf({x + y, x * 2 + y * 2}), {1, 3}, {0.3, 0.4}});
    // Singular at the start only: the minimum of x^2 + y^2.
    cases.push_back({"flat start", ListOf({x * x + y * y, x * y}), {1, 0}, {0, 0}});
    // Undefined at the start: no direction to go.
    cases.push_back({"undefined", ListOf({Sqrt(x), y}), {1, 0}, {-4, 0}});
    // No real solution: the iteration wanders until its limit.
    cases.push_back({"no solution", ListOf({x * x + 1, y}), {0, 0}, {0.5, 0}});
    for (Case& c : cases) {
        SymScalarMVEvaluator system(c.functions, ListOf({x, y}));
        NewtonSolver solver(system);
        std::array<HBReal, 2> p{HBReal(c.start[0]), HBReal(c.start[1])};
        EXPECT_EQ(solver.Solve(std::array<HBReal, 2>{HBReal(c.targets[0]), HBReal(c.targets[1])}, p,
                               10, HBReal(1e-8), HBReal(1e-8)),
                  kNewtonFailed)
            << c.name;
        // Exact comparison: the solver may wander through several iterates, but on failure none of
        // them may show up in p.
        EXPECT_EQ(p[0].GetValue(), c.start[0]) << c.name;
        EXPECT_EQ(p[1].GetValue(), c.start[1]) << c.name;
    }
}

TEST(Newton, ExtraFunctionsAreIgnored) {
    const SymScalar x = Var(L"x");
    const SymScalar y = Var(L"y");
    // Three functions of two unknowns would give a Jacobian that is not square. The evaluator
    // keeps as many functions as there are variables, so x * y is dropped.
    SymScalarMVEvaluator system(ListOf({x, y, x * y}), ListOf({x, y}));
    EXPECT_EQ(system.Dimension(), 2);
    EXPECT_EQ(system.FunctionCount(), 2);
}

// --- Cancellation ---------------------------------------------------------------------------

TEST(Cancellation, TheMonitorStopsASearchOverATypedFunction) {
    const SymScalar x = Var(L"x");
    // sin(50x) + 2 stays between 1 and 3, so there is no zero that could end the search early, and
    // the interval of length 2000 covers nearly 16000 periods.
    SymScalarFunction f(Sin(x * 50, false) + Num(2.0), x);
    // The monitor must exist before the search starts. It allows about 100 polls, and the
    // cancellation then has to pass through the finder as an exception.
    ScopedMonitor monitor(100);
    HBReal root;
    UnknownDomainBisectionRootFinder finder(f, HBReal(-1000.0), HBReal(1000.0), HBReal(1e-4),
                                            HBReal(1e-4), 5, HBReal(10.0), 0);
    EXPECT_THROW(finder.SolveNumerically(root), AlgebraCancel::Exception);
    // Shows that the search stopped promptly after the allowance, with a slack of two polls.
    EXPECT_LE(monitor.Polls(), 102);
}

// Same kind and the same bits of the double.
bool SameBits(const HBReal& a, const HBReal& b) {
    // Comparing bits is stricter than == for zeros, as it tells 0.0 from -0.0, and it accepts two
    // identical NaN patterns, which == would reject.
    return a.GetKind() == b.GetKind() &&
           std::bit_cast<uint64_t>(a.GetValue()) == std::bit_cast<uint64_t>(b.GetValue());
}

// The evaluators over expressions run compiled programs: their values are the tree's,
// bit for bit, and a definition replaced in place after the first evaluation is seen.
TEST(CompiledEvaluators, GiveTheTreeWalksValuesBitForBit) {
    const SymScalar t = Var(L"t");
    // u is a named intermediate value with a definition of its own. Both x and y use it, so
    // replacing that definition further down has to reach all three evaluators.
    const SymScalar u =
        SymScalar(new RVIntermediateVariable(Var(L"u"), Sin(t, true) + Num(0.3), 0));
    const SymScalar x = u * Cos(t, false) / (t - 2) + Sqrt(t);
    const SymScalar y = Pow(u, SymScalar(3)) - Log(t * t) + Abs(t);
    SymScalarFunction f(x, t);
    DistanceFromParametricCurveFunction distance(SymPoint(x, y), t,
                                                 s_point(HBReal(1.0), HBReal(-2.0)));
    // The second variable occurs in neither function. It makes the system square, and its value,
    // passed as 0 below, has no influence.
    SymScalarMVEvaluator system(ListOf({x, y}), ListOf({t, Var(L"unused")}));
    const auto check = [&](double at) {
        // The reference values come from the expression trees themselves; the evaluators are then
        // asked for the same argument.
        const HBReal tx = x.SetVariableValue(t, HBReal(at));
        const HBReal ty = y.SetVariableValue(t, HBReal(at));
        EXPECT_TRUE(SameBits(f.Evaluate(HBReal(at)), tx)) << at;
        const HBReal d = distance.Evaluate(HBReal(at));
        // The distance is compared only where both coordinates have a value, because the reference
        // is computed from those two numbers.
        if (!tx.IsIndeterminate() && !ty.IsIndeterminate()) {
            EXPECT_TRUE(SameBits(d, Distance(s_point(tx, ty), s_point(HBReal(1.0), HBReal(-2.0)))))
                << at;
        }
        std::array<HBReal, 2> values;
        std::array<HBReal, 4> jacobian;
        system.Evaluate(std::array<HBReal, 2>{HBReal(at), HBReal(0.0)}, values, jacobian);
        EXPECT_TRUE(SameBits(values[0], tx)) << at;
        EXPECT_TRUE(SameBits(values[1], ty)) << at;
        // The Jacobian is checked the same way: entry (0, 0) is the symbolic dx/dt, evaluated
        // through its tree and compared with the number the system delivered.
        const HBReal dxdt = system.JacobianEntry(0, 0).SetVariableValue(t, HBReal(at));
        EXPECT_TRUE(SameBits(jacobian[0], dxdt)) << at;
    };
    // -1.5 makes sqrt(t) undefined, 0 hits log(0) and 2 the division by t - 2; the others are
    // ordinary points.
    for (const double at : {-1.5, 0.0, 0.25, 1.0, 2.0, 3.7, 45.0}) check(at);

    // The evaluators have already run at this point. One that held on to the old definition would
    // now differ from the tree values, which check computes anew.
    u.AsMutable<RVIntermediateVariable>()->SetDefinition(Cos(t, true) - Num(0.3));
    for (const double at : {-1.5, 0.25, 3.7}) check(at);
    // Guards against agreement on nothing: an evaluator that fell back to a plain 0 would be
    // caught here.
    EXPECT_NE(f.Evaluate(HBReal(0.25)).GetValue(), 0.0);
}

}  // namespace test_numeric_analysis
}  // namespace qb
