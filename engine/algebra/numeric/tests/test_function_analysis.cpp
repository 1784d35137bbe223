// The numeric function family, the graph-analysis evaluators and the extremum walkers on
// plain functions whose behaviour at the edge cases is known exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/break_search.h"
#include "engine/algebra/numeric/extremum_finder.h"
#include "engine/algebra/numeric/newton_solver.h"
#include "engine/algebra/numeric/numeric_functions.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/numeric/tests/lambda_function.h"
#include "engine/algebra/numeric/variable_step_walker.h"

namespace qb {
namespace test_function_analysis {

const HBReal kIndeterminate(HBReal::Kind::Indeterminate);

using numeric_test::Fn;

// Returns a fresh function for each call, so every test starts with its own evaluation count of
// zero.
Fn Reciprocal() {
    return Fn([](const HBReal& x) { return HBReal::Reciprocal(x); });
}

// --- Chord gradients, limits and derivatives ------------------------------------------

TEST(ChordGradient, IsIndeterminateAtItsBasePoint) {
    Fn square([](const HBReal& x) { return x * x; });
    // The chord gradient at x is (f(x) - f(1)) / (x - 1). At the base point itself that is 0/0,
    // hence the indeterminate result.
    HBChordGradient chord(square, HBReal(1.0));
    EXPECT_TRUE(chord.Evaluate(HBReal(1.0)).IsIndeterminate());
    EXPECT_DOUBLE_EQ(chord.Evaluate(HBReal(3.0)).GetValue(), 4.0);  // (9 - 1) / 2
}

TEST(ApproximateDerivative, KnownDerivativesAndFailures) {
    Fn square([](const HBReal& x) { return x * x; });
    Fn abs([](const HBReal& x) { return HBReal::Abs(x); });
    Fn reciprocal = Reciprocal();
    Fn step([](const HBReal& x) { return HBReal(x < HBReal(0.0) ? 0.0 : 1.0); });
    Fn sine([](const HBReal& x) { return HBReal::Sin(x); });

    EXPECT_NEAR(HBApproximateDerivative(square, 1).Evaluate(HBReal(1.0)).GetValue(), 2.0, 1e-9);
    // |x| has no derivative at 0; the accepted answer 0 is the mean of the slopes -1 and +1 on the
    // two sides.
    EXPECT_NEAR(HBApproximateDerivative(abs, 1).Evaluate(HBReal(0.0)).GetValue(), 0.0, 1e-12);
    EXPECT_TRUE(HBApproximateDerivative(reciprocal, 1).Evaluate(HBReal(0.0)).IsIndeterminate());
    // A jump of 1 across a distance h has the slope 1/h, which grows without limit as h shrinks,
    // so no derivative may be reported.
    EXPECT_TRUE(HBApproximateDerivative(step, 1).Evaluate(HBReal(0.0)).IsIndeterminate());
    EXPECT_NEAR(HBApproximateDerivative(sine, 1).Evaluate(HBReal(0.3)).GetValue(), std::cos(0.3),
                1e-6);
    // The second derivative gets a margin a thousand times wider than the first: differences of
    // differences lose more digits to cancellation.
    EXPECT_NEAR(HBApproximateDerivative(sine, 2).Evaluate(HBReal(0.3)).GetValue(), -std::sin(0.3),
                1e-3);
}

TEST(ApproximateDerivative, CostsAtMostTwentyFourEvaluations) {
    Fn wiggle([](const HBReal& x) { return HBReal::Sin(HBReal(1e4) * x); });
    HBApproximateDerivative(wiggle, 1).Evaluate(HBReal(0.1));
    // The count is read from wiggle itself, so it covers calls made on that object. A clone of Fn
    // starts its own count at 0 and would not show up here.
    EXPECT_LE(wiggle.calls, 24);
}

TEST(Limit, OneSidedLimitsOfAPoleAndARemovableGap) {
    // sin(x)/x at 0: the value is indeterminate, both sides converge to 1.
    Fn sinc([](const HBReal& x) { return HBReal::Sin(x) * HBReal::Reciprocal(x); });
    int status = 0;
    LimitEvaluator atZero{sinc, HBReal(0.0), 0};
    EXPECT_NEAR(atZero.Limit(status).GetValue(), 1.0, 1e-9);
    EXPECT_EQ(status, kLimitConverged);
    Fn reciprocal = Reciprocal();
    // 1/x runs to minus infinity on the left of 0 and to plus infinity on the right, so there is
    // no limit to converge to.
    LimitEvaluator atPole{reciprocal, HBReal(0.0), 0};
    EXPECT_TRUE(atPole.Limit(status).IsIndeterminate());
    EXPECT_EQ(status, kLimitFailed);
}

TEST(Lagrange, NevilleExtrapolationAndErrorEstimate) {
    // Both samples lie on y = 2 + x, the shape of an extrapolation to step 0 from two step sizes.
    const std::array<HBReal, 2> xs{HBReal(1e-4), HBReal(5e-5)};
    const std::array<HBReal, 2> ys{HBReal(2.0001), HBReal(2.00005)};
    HBLagrange line(xs.data(), ys.data(), 2);
    EXPECT_NEAR(line.Evaluate(HBReal(0.0)).GetValue(), 2.0, 1e-12);
    // The estimate belongs to the evaluation just made, so the order of these two checks matters.
    // Its value is the last correction, from the nearer sample 2.00005 to the result 2.
    EXPECT_NEAR(line.ErrorEstimate().GetValue(), -5e-5, 1e-12);

    // A cubic through four points is reproduced exactly.
    std::vector<HBReal> cx;
    std::vector<HBReal> cy;
    for (double x : {-1.0, 0.5, 2.0, 3.0}) {
        cx.emplace_back(x);
        cy.emplace_back(x * x * x - 2 * x + 1);
    }
    HBLagrange cubic(cx.data(), cy.data(), 4);
    EXPECT_NEAR(cubic.Evaluate(HBReal(1.5)).GetValue(), 1.5 * 1.5 * 1.5 - 3 + 1, 1e-12);
    EXPECT_EQ(cubic.ClosestIndex(HBReal(1.9)), 2);
    // 1.25 is 0.75 away from both 0.5 at index 1 and 2.0 at index 2.
    EXPECT_EQ(cubic.ClosestIndex(HBReal(1.25)), 1);  // a tie keeps the earlier index
    auto clone = cubic.Clone();
    EXPECT_NEAR(clone->Evaluate(HBReal(0.0)).GetValue(), 1.0, 1e-12);

    // With a count of 0 the null pointers must not be read, and the result is a plain 0.
    HBLagrange empty(nullptr, nullptr, 0);
    EXPECT_EQ(empty.Evaluate(HBReal(1.0)).GetValue(), 0.0);
}

// --- Graph-analysis evaluators ------------------------------------------------------------

TEST(TwoSidedAsymptote, FindsPolesAndJumpsAndRejectsContinuousRises) {
    Fn reciprocal = Reciprocal();
    {
        TwoSidedAsymptoteEvaluator evaluator(HBReal(1.0), HBReal(1e-6), +1);
        // The interval has width 3 so that halving it does not hit the pole: the points are -1 +
        // 3k/2^n, and 0 would need k = 2^n/3, which is not a whole number. The first midpoint is
        // 0.5, with the values -1, 2 and 0.5 at the three points.
        BisectionSearch search(HBReal(-1.0), HBReal(2.0), reciprocal, evaluator);
        EXPECT_EQ(search.Run(), kSearchFound);
        EXPECT_NEAR(search.T(1).GetValue(), 0.0, 1e-6);
    }
    Fn step([](const HBReal& x) { return HBReal(x < HBReal(0.5) ? 0.0 : 1.0); });
    {
        TwoSidedAsymptoteEvaluator evaluator(HBReal(1.0), HBReal(1e-6), +1);
        // Here the first midpoint falls exactly on the jump, where the function already has its
        // upper value 1.
        BisectionSearch search(HBReal(0.0), HBReal(1.0), step, evaluator);
        EXPECT_EQ(search.Run(), kSearchFound);
        EXPECT_NEAR(search.T(1).GetValue(), 0.5, 1e-6);
    }
    Fn cube([](const HBReal& x) { return x * x * x; });
    {
        TwoSidedAsymptoteEvaluator evaluator(HBReal(1.0), HBReal(1e-6), +1);
        BisectionSearch search(HBReal(-1.0), HBReal(2.0), cube, evaluator);
        // A single Step, not Run: the rise from -1 over 0.125 to 8 has to be rejected on the first
        // window, before any narrowing.
        EXPECT_EQ(search.Step(), kSearchFailed);
    }
}

TEST(OneSidedAsymptote, ClosesInOnASpike) {
    // A tolerance the bracket reaches before the samples come within 1e-6 of 0, where the
    // values turn infinite and the value-only ">" of the side choice reads them as 1.
    Fn spike([](const HBReal& x) { return HBReal::Reciprocal(x * x); });
    OneSidedAsymptoteEvaluator evaluator(HBReal(0.0), HBReal(1e-4), +1);
    // The three points already form a bracket: the values are 100, 400 and 25, with the highest in
    // the middle. Both sides of this pole go to plus infinity, so there is no sign change to
    // follow.
    GoldenSectionSearch search(HBReal(-0.1), HBReal(0.05), HBReal(0.2), spike, evaluator);
    EXPECT_EQ(search.Run(), kSearchFound);
    EXPECT_NEAR(search.T(1).GetValue(), 0.0, 1e-4);
}

TEST(OneSidedAsymptote, FailsAtAnOrdinaryPeak) {
    Fn hill([](const HBReal& x) { return HBReal(1.0) - x * x; });
    OneSidedAsymptoteEvaluator evaluator(HBReal(2.0), HBReal(1e-6), +1);
    // Also a proper bracket, with 0.91, 0.99 and 0.84, so the failure must come from the evaluator
    // noticing that the peak levels off at 1.
    GoldenSectionSearch search(HBReal(-0.3), HBReal(0.1), HBReal(0.4), hill, evaluator);
    EXPECT_EQ(search.Run(), kSearchFailed);
}

TEST(OptimumAndSignChange, KnownExtremes) {
    Fn hill([](const HBReal& x) { return HBReal(3.0) - (x - HBReal(0.25)) * (x - HBReal(0.25)); });
    OptimumEvaluator optimum(HBReal(1e-7), +1);
    GoldenSectionSearch search(HBReal(-1.0), HBReal(1.0), hill, optimum);
    EXPECT_EQ(search.Run(), kSearchFound);
    // The check is ten times wider than the search tolerance because the peak is so flat: 1e-7
    // away from it the value drops by 1e-14, about 22 steps of a double near 3.
    EXPECT_NEAR(search.T(1).GetValue(), 0.25, 1e-6);

    Fn lifted([](const HBReal& x) { return x * x + HBReal(0.5); });
    SignChangeEvaluator noZero(HBReal(1e-6), -1);
    // The lowest value of x^2 + 0.5 is 0.5, so a search downwards for a zero has to give up.
    EXPECT_EQ(GoldenSectionSearch(HBReal(-1.0), HBReal(1.0), lifted, noZero).Run(), kSearchFailed);
    Fn square([](const HBReal& x) { return x * x; });
    SignChangeEvaluator touches(HBReal(1e-6), -1);
    GoldenSectionSearch reaches(HBReal(-1.0), HBReal(1.0), square, touches);
    // x^2 reaches zero without changing sign, and touching it counts as success.
    EXPECT_EQ(reaches.Run(), kSearchFound);
    // The point that reached zero is t1 or t2 of the final bracket.
    EXPECT_LT(std::min(std::abs(reaches.T(1).GetValue()), std::abs(reaches.T(2).GetValue())), 1e-4);
}

TEST(DetectJump, MarksTheWindowAroundAPole) {
    const std::array<HBReal, 3> t{HBReal(-0.1), HBReal(0.05), HBReal(0.2)};
    const std::array<HBReal, 3> f{HBReal(-10.0), HBReal(20.0), HBReal(5.0)};
    JumpCandidate candidate;
    // The slopes are 30/0.15 = 200 and -15/0.15 = -100. They differ in sign, and half of their
    // difference of 300 is the curvature of 150 expected below.
    ASSERT_TRUE(DetectJump(t, f, HBReal(10.0), candidate));
    EXPECT_EQ(candidate.side, +1);
    EXPECT_NEAR(candidate.curvature.GetValue(), 150.0, 1e-9);

    // Steep but monotone: no candidate.
    const std::array<HBReal, 3> g{HBReal(-10.0), HBReal(20.0), HBReal(1000.0)};
    EXPECT_FALSE(DetectJump(t, g, HBReal(10.0), candidate));
}

TEST(BreakSearch, FindsDomainBoundariesPolesAndNothingOnSmoothWindows) {
    Fn root([](const HBReal& x) { return HBReal::Sqrt(x); });
    HBReal at;
    const std::array<HBReal, 3> t{HBReal(-0.3), HBReal(0.0), HBReal(0.3)};
    // Find takes the window together with its values, so the caller evaluates the function first
    // and both arrays must match in order. Left of 0 the root is undefined, at 0 it is 0, and the
    // break to find is the edge of the domain.
    ASSERT_TRUE(BreakSearch(root, HBReal(1e-4))
                    .Find(t, {root.Evaluate(t[0]), root.Evaluate(t[1]), root.Evaluate(t[2])}, at));
    EXPECT_NEAR(at.GetValue(), 0.0, 1e-4);

    Fn reciprocal = Reciprocal();
    const std::array<HBReal, 3> u{HBReal(-0.1), HBReal(0.05), HBReal(0.2)};
    // These are the values -10, 20 and 5 of the DetectJump test, now followed down to the pole.
    const std::array<HBReal, 3> fu{reciprocal.Evaluate(u[0]), reciprocal.Evaluate(u[1]),
                                   reciprocal.Evaluate(u[2])};
    ASSERT_TRUE(BreakSearch(reciprocal, HBReal(1e-5)).Find(u, fu, at));
    EXPECT_NEAR(at.GetValue(), 0.0, 1e-5);

    Fn sine([](const HBReal& x) { return HBReal::Sin(x); });
    // The window contains the peak at pi/2, so the values rise and fall, yet without a break.
    const std::array<HBReal, 3> v{HBReal(1.0), HBReal(1.5), HBReal(2.0)};
    EXPECT_FALSE(BreakSearch(sine, HBReal(1e-5))
                     .Find(v, {sine.Evaluate(v[0]), sine.Evaluate(v[1]), sine.Evaluate(v[2])}, at));
}

TEST(Searches, UnreachableTolerancesEndWithinTheStepBound) {
    Fn reciprocal = Reciprocal();
    // 0 and -1 cannot be undercut by a width at all, and 1e-300 is far below the spacing of
    // doubles near a peak's neighbours, so the step limit has to end these searches.
    for (double tolerance : {0.0, -1.0, 1e-300}) {
        TwoSidedAsymptoteEvaluator two(HBReal(1.0), HBReal(tolerance), +1);
        BisectionSearch bisection(HBReal(-1.0), HBReal(2.0), reciprocal, two);
        // The status is left open here; the point is that the call returns.
        bisection.Run();
        Fn hill([](const HBReal& x) { return HBReal(1.0) - x * x; });
        OptimumEvaluator optimum(HBReal(tolerance), +1);
        GoldenSectionSearch golden(HBReal(-1.0), HBReal(1.0), hill, optimum);
        EXPECT_EQ(golden.Run(), kSearchFailed) << tolerance;
        // Golden section reuses an inner point and needs one new evaluation per step, plus a few
        // to set up the first bracket. hill is created inside the loop, so the count starts at 0
        // for each tolerance.
        EXPECT_LE(hill.calls, kMaxSearchSteps + 4);
    }
}

// --- Walkers and extremum finders ----------------------------------------------------------

TEST(MinBracketFinder, FirstWindowStartsAtTheLowerEndWithEvaluatedValues) {
    Fn calls([](const HBReal& x) { return x; });
    // The function is the identity, so each stored value must equal its own position; the checks
    // below use this to see that the window holds real evaluations.
    MinBracketFinder walker(calls, HBReal(0.0), HBReal(1.0), -1, HBReal(0.1), HBReal(0.0),
                            HBReal(1e9), HBReal(1e-4));
    ASSERT_TRUE(walker.Step());
    EXPECT_EQ(walker.T(0).GetValue(), 0.0);
    EXPECT_EQ(walker.F(0).GetValue(), 0.0);
    EXPECT_NEAR(walker.T(1).GetValue(), 0.1, 1e-15);
    // A margin of 0.0 makes this an exact comparison.
    EXPECT_NEAR(walker.F(2).GetValue(), walker.T(2).GetValue(), 0.0);
}

TEST(MinFinder, GlobalMinimaMaximaAndEnds) {
    struct Case {
        const char* name;
        std::function<HBReal(const HBReal&)> f;
        double lower, upper;
        int sign;
        // 2 stands for an extremum inside the interval and 1 for an answer at one of its ends, as
        // for f(x) = x on [0, 5].
        int result;
        double x, v;
    };
    const HBReal two(2.0);
    // In the quartic the term x/4 tips the balance: the minimum near -1.03 has the value -1.254,
    // the one near 0.97 only about -0.754. For the constant all points tie, and the expected
    // answer is the upper end, 1.
    const std::vector<Case> cases = {
        {"(x-2)^2", [&](const HBReal& x) { return (x - two) * (x - two); }, 0, 5, -1, 2, 2, 0},
        {"x", [](const HBReal& x) { return x; }, 0, 5, -1, 1, 0, 0},
        {"-(x-1)^2+3 max", [](const HBReal& x) { return HBReal(3.0) - (x - 1.0) * (x - 1.0); }, -2,
         2, +1, 2, 1, 3},
        // The interior maximum stays the maximum; the ends are smaller.
        {"4-x^2 max", [](const HBReal& x) { return HBReal(4.0) - x * x; }, -1, 3, +1, 2, 0, 4},
        // Two minima of different depth: the deeper one wins.
        {"x^4-2x^2+x/4", [](const HBReal& x) { return x * x * x * x - 2.0 * x * x + 0.25 * x; }, -2,
         2, -1, 2, -1.02990, -1.25379},
        // A minimum exactly in the middle of a symmetric interval.
        {"x^2+1 mid", [](const HBReal& x) { return x * x + 1.0; }, -2, 2, -1, 2, 0, 1},
        {"x^2+1 mid, odd width", [](const HBReal& x) { return x * x + 1.0; }, -3, 3, -1, 2, 0, 1},
        // Constant: no interior bracket, an end.
        {"const", [](const HBReal&) { return HBReal(7.0); }, -1, 1, -1, 1, 1, 7},
    };
    for (const Case& c : cases) {
        Fn f(c.f);
        GoldenSectionMinFinder finder(f, HBReal(c.lower), HBReal(c.upper), c.sign,
                                      HBReal(0.0005 * (c.upper - c.lower)));
        HBReal x;
        HBReal v;
        EXPECT_EQ(finder.FindGlobal(x, v), c.result) << c.name;
        EXPECT_NEAR(x.GetValue(), c.x, 0.01) << c.name;
        EXPECT_NEAR(v.GetValue(), c.v, 0.001) << c.name;
    }
}

TEST(ApproximateMaxMinFinder, RangeOfModerateSlopesOnly) {
    // tan over (-1.5, 1.5): the steep ends near the poles are left out.
    Fn tangent([](const HBReal& x) { return HBReal::Tan(x); });
    // The sizes follow the interval of width 3: one hundredth as the step, a tenth of that as the
    // smallest and seven times the step as the largest number.
    ApproximateMaxMinFinder finder(tangent, HBReal(-1.5), HBReal(1.5), HBReal(0.03), HBReal(0.003),
                                   HBReal(0.21), HBReal(0.03));
    // The start values are the wrong way round on purpose: left unwritten, 99 and -99 would fail
    // the checks below.
    HBReal smallest(99.0);
    HBReal largest(-99.0);
    EXPECT_EQ(finder.Scan(smallest, largest), 0);
    EXPECT_LT(smallest.GetValue(), -5.0);
    EXPECT_GT(largest.GetValue(), 5.0);
    // tan' is 1 + tan^2, so a slope of 100 is reached where |tan| is sqrt(99), about 9.95. At the
    // end of the interval tan(1.5) is about 14.1, so a result below 10.1 shows that the steep part
    // was skipped.
    EXPECT_LT(largest.GetValue(), 10.1);  // |tan'| <= 100 where |tan| <= ~10

    ApproximateMaxMinFinder idle(tangent, HBReal(-1.0), HBReal(1.0), HBReal(0.03), HBReal(0.003),
                                 HBReal(0.21), HBReal(0.0));
    // With 0 as the last argument there is nothing to scan with, and the status is 1 instead of 0.
    EXPECT_EQ(idle.Scan(smallest, largest), 1);
}

// The automatic range of a plot: the finder walks the plotted interval with the plot's
// step, and the values it reports are values the function takes inside that interval.
TEST(ApproximateMaxMinFinder, ThePlotsRangeComesFromInsideItsInterval) {
    struct Case {
        const char* name;
        std::function<HBReal(const HBReal&)> f;
        double lower, upper;
    };
    const std::vector<Case> cases = {
        {"t on [2, 6]", [](const HBReal& t) { return t; }, 2, 6},
        {"-t on [2, 6]", [](const HBReal& t) { return -t; }, 2, 6},
        {"t^2 on [0, 3]", [](const HBReal& t) { return t * t; }, 0, 3},
        {"sin on [0, 10]", [](const HBReal& t) { return HBReal::Sin(t); }, 0, 10},
        {"exp on [-1, 2]", [](const HBReal& t) { return HBReal::Exp(t); }, -1, 2},
        {"3t - 1 on [-0.5, 0.25]", [](const HBReal& t) { return 3.0 * t - 1.0; }, -0.5, 0.25},
    };
    for (const Case& c : cases) {
        Fn f(c.f);
        // As the plot calls it: the step from the defined part of the interval, the walk
        // over the interval itself.
        const double width = c.upper - c.lower;
        const HBRealInterval domain = FindDomain(f, HBReal(c.lower), HBReal(c.upper), HBReal(0.01 * width));
        // On [2, 6] with a function defined throughout, the step is 0.04, and the finder gets
        // 0.004 and 0.28 along with it.
        const double step = 0.01 * (domain.upper.GetValue() - domain.lower.GetValue());
        ApproximateMaxMinFinder finder(f, HBReal(c.lower), HBReal(c.upper), HBReal(step), HBReal(0.1 * step),
                                       HBReal(7 * step), HBReal(0.01 * width));
        HBReal smallest(0.0);
        HBReal largest(0.0);
        ASSERT_EQ(finder.Scan(smallest, largest), 0) << c.name;
        // The least and greatest values over the interval, sampled finely.
        double least = std::numeric_limits<double>::infinity();
        // Starts at minus infinity, the counterpart of the line above, so the first sample
        // replaces both.
        double greatest = -least;
        for (int i = 0; i <= 10000; ++i) {
            const double value = c.f(HBReal(c.lower + width * i / 10000.0)).GetValue();
            least = std::min(least, value);
            greatest = std::max(greatest, value);
        }
        // The allowance grows with the range of values, so it covers rounding for large and small
        // ranges alike: for t on [2, 6] it is 5e-9.
        const double slack = 1e-9 * (1.0 + std::fabs(greatest - least));
        EXPECT_GE(smallest.GetValue(), least - slack) << c.name;
        EXPECT_LE(largest.GetValue(), greatest + slack) << c.name;
        // The strict comparison rules out a range that has collapsed to one value, which would
        // pass the two checks above.
        EXPECT_LT(smallest.GetValue(), largest.GetValue()) << c.name;
    }
}

TEST(SampleValueRange, FiniteSamplesOnlyAndAlwaysEnds) {
    Fn reciprocal = Reciprocal();
    const HBRealInterval r = SampleValueRange(reciprocal, HBReal(-1.0), HBReal(1.0), HBReal(0.0));
    // The sample next to 0 (within 1e-12) is infinite and ignored; its neighbours give 1/0.05.
    EXPECT_NEAR(r.lower.GetValue(), -20.0, 1e-9);
    EXPECT_NEAR(r.upper.GetValue(), 20.0, 1e-9);
    // A step of 0 asks for the default division: 40 steps of 0.05 over the width of 2, with both
    // ends sampled, make 41 calls.
    EXPECT_EQ(reciprocal.calls, 41);

    Fn undefined([](const HBReal&) { return kIndeterminate; });
    const HBRealInterval none = SampleValueRange(undefined, HBReal(0.0), HBReal(1.0), HBReal(0.0));
    // Without one finite sample the range falls back to [0, 0], not to infinite or indeterminate
    // bounds.
    EXPECT_EQ(none.lower.GetValue(), 0.0);
    EXPECT_EQ(none.upper.GetValue(), 0.0);

    // Steps that could never reach the end, or an end that is infinite.
    Fn count([](const HBReal& x) { return x; });
    SampleValueRange(count, HBReal(0.0), HBReal(1.0), HBReal(-0.5));
    SampleValueRange(count, HBReal(0.0), HBReal(HBReal::Kind::PlusInfinity), HBReal(1.0));
    // 1e300 + 1e-8 rounds back to 1e300, so adding the step makes no progress and a limit on the
    // number of samples must end the loop.
    SampleValueRange(count, HBReal(1e300), HBReal(2e300), HBReal(1e-8));
    // count is shared by the three calls above, hence three times the limit for a single range.
    EXPECT_LE(count.calls, 3 * kMaxValueSamples);
}

// A walker that judges every window too coarse, with a smallest step the halving can
// never pass.
class AlwaysCoarseWalker final : public FunctionWalker {
  public:
    AlwaysCoarseWalker(HBFunction& f, const HBReal& smallest)
        : FunctionWalker(f, HBReal(0.0), HBReal(1.0), HBReal(0.1), true) {
        // The smallest step has to be in place before Begin sets the walk going.
        SetSmallestStep(smallest);
        // Begin is called here and not in the base constructor: while the base part is being
        // built, a virtual call would not yet reach this class's Assess.
        Begin();
    }

  protected:
    // -1 reports the window as too coarse, which makes the walker halve its step and try again.
    int Assess() override { return -1; }
};

TEST(VariableStepWalker, HalvingEndsEvenWithoutAReachableSmallestStep) {
    Fn f([](const HBReal& x) { return x; });
    // No positive step can fall below 0 or -1, and a comparison with NaN is false, so a test
    // against the smallest step alone would not stop the halving.
    for (double smallest : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        AlwaysCoarseWalker walker(f, HBReal(smallest));
        int steps = 0;
        while (walker.Step() && steps < 10) ++steps;
        // Reaching this line shows that the halving ended; the count shows that the walker also
        // delivered a window instead of giving up at once.
        EXPECT_GT(steps, 0);
    }
}

// --- Newton's method -----------------------------------------------------------------------

// F(x, y) = (x^2 + y^2, x - y): a circle and a line, with their Jacobian.
class CircleAndLine final : public MVEvaluator {
  public:
    void Evaluate(std::span<const HBReal> x, std::span<HBReal> f, std::span<HBReal> j) override {
        f[0] = x[0] * x[0] + x[1] * x[1];
        f[1] = x[0] - x[1];
        // The Jacobian is stored row by row: j[0] and j[1] are the derivatives of the circle by x
        // and y, j[2] and j[3] those of the line.
        j[0] = HBReal(2.0) * x[0];
        j[1] = HBReal(2.0) * x[1];
        j[2] = HBReal(1.0);
        j[3] = HBReal(-1.0);
    }
    int32_t Dimension() const override { return 2; }
    int32_t FunctionCount() const override { return 2; }
};

TEST(NewtonSolver, ConvergesFailsOnSingularStartsAndLeavesXUnchanged) {
    CircleAndLine system;
    NewtonSolver solver(system);
    const std::array<HBReal, 2> targets{HBReal(2.0), HBReal(0.0)};
    // The solution near this start is (1, 1). The first step is (-0.75, 0.75) and gives (1.25,
    // 1.25); the next gives 1.025 for both, and from there the error shrinks quadratically.
    std::array<HBReal, 2> x{HBReal(2.0), HBReal(0.5)};
    EXPECT_EQ(solver.Solve(targets, x, 20, HBReal(1e-10), HBReal(1e-12)), kNewtonConverged);
    EXPECT_NEAR(x[0].GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(x[1].GetValue(), 1.0, 1e-9);

    // At the origin the Jacobian [[0, 0], [1, -1]] is singular.
    std::array<HBReal, 2> origin{HBReal(0.0), HBReal(0.0)};
    EXPECT_EQ(solver.Solve(targets, origin, 20, HBReal(1e-10), HBReal(1e-12)), kNewtonFailed);
    EXPECT_EQ(origin[0].GetValue(), 0.0);
    EXPECT_EQ(origin[1].GetValue(), 0.0);

    std::array<HBReal, 2> untouched{HBReal(2.0), HBReal(0.5)};
    // With no iterations allowed nothing can converge, so the answer is failure.
    EXPECT_EQ(solver.Solve(targets, untouched, 0, HBReal(1e-10), HBReal(1e-12)), kNewtonFailed);
    // Two steps from (2, 0.5) reach 1.025, still far from the tolerance of 1e-10. The intermediate
    // points must be discarded, as the two checks below confirm.
    EXPECT_EQ(solver.Solve(targets, untouched, 2, HBReal(1e-10), HBReal(1e-12)), kNewtonFailed);
    EXPECT_EQ(untouched[0].GetValue(), 2.0);
    EXPECT_EQ(untouched[1].GetValue(), 0.5);
}

TEST(HBRealArray, Operations) {
    HBRealArray a(std::vector<HBReal>{HBReal(1.0), HBReal(-2.0), HBReal(3.0)});
    const HBRealArray b(std::vector<HBReal>{HBReal(1.0), HBReal(1.0), HBReal(1.0)});
    a.SubtractInPlace(b);
    // After the subtraction the array is (0, -3, 2), and the absolute values add up to 5.
    EXPECT_EQ(a.SumOfAbs().GetValue(), 5.0);
    std::array<HBReal, 3> out{};
    a.CopyTo(out);
    EXPECT_EQ(out[1].GetValue(), -3.0);
    EXPECT_TRUE(a.AllFinite());
    a[0] = kIndeterminate;
    // One indeterminate element is enough to make the whole array count as not finite.
    EXPECT_FALSE(a.AllFinite());
    // An array made from a size alone starts out with zeros.
    EXPECT_EQ(HBRealArray(3).SumOfAbs().GetValue(), 0.0);
}

}  // namespace test_function_analysis
}  // namespace qb
