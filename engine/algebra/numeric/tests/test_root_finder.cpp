/*
 * Tests one-dimensional searching in layers: walkers that slide a three-point window along a
 * function, bracket searches steered by an evaluator, domain and interval helpers, and root
 * finders that retry over changing intervals. Small lambdas wrapped in Fn supply the functions,
 * chosen so that the root, pole or domain edge is known by hand. Two local subclasses isolate one
 * layer each: FixedJudgementWalker replaces the window assessment, and RecordingFinder replaces
 * the search, so that step control and interval choice can be checked alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/numeric/tests/lambda_function.h"
#include "engine/algebra/numeric/variable_step_walker.h"

namespace qb {
namespace test_root_finder {

using numeric_test::Fn;

Fn Square() {
    return Fn([](const HBReal& x) { return x * x; });
}

// --- Walkers -------------------------------------------------------------------------------

// A function walker with a fixed judgement of every window.
class FixedJudgementWalker final : public FunctionWalker {
  public:
    FixedJudgementWalker(HBFunction& f, double lower, double upper, double step, int judgement)
        : FunctionWalker(f, lower, upper, step, true), judgement_(judgement) {
        // Called here and not left to the base constructor: while that runs, a virtual Assess call
        // would not reach this override, and judgement_ is not yet set.
        Begin();
    }
    int Assess() override { return judgement_; }

  private:
    int judgement_;
};

// Judgement 0 keeps the step at 0.1. The window holds three points one step apart and advances by
// two steps, so the last point of one window is the first of the next.
TEST(VariableStepWalker, StepByTwoMovesWholeWindowsUntilThePastTheEnd) {
    Fn f = Square();
    FixedJudgementWalker walker(f, 0.0, 1.0, 0.1, 0);
    std::vector<double> starts;
    while (walker.Step()) {
        starts.push_back(walker.T(0).GetValue());
        EXPECT_NEAR(walker.T(1).GetValue(), walker.T(0).GetValue() + 0.1, 1e-12);
        EXPECT_NEAR(walker.T(2).GetValue(), walker.T(0).GetValue() + 0.2, 1e-12);
        EXPECT_DOUBLE_EQ(walker.F(1).GetValue(), walker.T(1).GetValue() * walker.T(1).GetValue());
    }
    // Must be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_EQ(starts.size(), 5u);  // 0, 0.2, ..., 0.8; the window at 1.0 ends the walk
    EXPECT_NEAR(starts.back(), 0.8, 1e-12);
}

TEST(VariableStepWalker, StepGrowsToEightTimesAndShrinksToASixteenth) {
    Fn f = Square();
    // A constant +1 asks for growth at every window: 0.1 becomes 0.8 in the first Step and stays
    // there in the second, so the limit is relative to the starting step. A constant -1 stops at
    // 0.1 / 16 = 0.00625.
    FixedJudgementWalker growing(f, 0.0, 100.0, 0.1, +1);
    ASSERT_TRUE(growing.Step());
    EXPECT_NEAR(growing.CurrentStep().GetValue(), 0.8, 1e-12);
    ASSERT_TRUE(growing.Step());
    EXPECT_NEAR(growing.CurrentStep().GetValue(), 0.8, 1e-12);

    FixedJudgementWalker shrinking(f, 0.0, 100.0, 0.1, -1);
    ASSERT_TRUE(shrinking.Step());
    EXPECT_NEAR(shrinking.CurrentStep().GetValue(), 0.1 / 16, 1e-12);
}

TEST(VariableStepWalker, WalkEndsWhenTheStepCannotMoveTheWindow) {
    Fn f = Square();
    FixedJudgementWalker zeroStep(f, 0.0, 1.0, 0.0, 0);
    EXPECT_FALSE(zeroStep.Step());
    // Parameters so large that adding the step changes nothing.
    FixedJudgementWalker tinyStep(f, 1e300, 1e300 + 1.0, 1e-3, 0);
    // Near 1e300 adjacent doubles lie far more than 1 apart, so upper equals lower and adding 1e-3
    // has no effect. The cap of 10 turns an endless walk into a failure; one accepted window is
    // allowed.
    int steps = 0;
    while (tinyStep.Step() && steps < 10) ++steps;
    EXPECT_LE(steps, 1);
}

// --- Searches ------------------------------------------------------------------------------

TEST(BracketSearch, DomainBoundaryOfTheSquareRoot) {
    // The square root is undefined on the left half of the bracket and defined on the right, and
    // it is this change, not a sign change, that the evaluator tracks.
    Fn f([](const HBReal& x) { return HBReal::Sqrt(x); });
    DomainBoundaryEvaluator evaluator(HBReal(0.001));
    BisectionSearch search(HBReal(-1.0), HBReal(1.0), f, evaluator);
    EXPECT_EQ(search.Run(), kSearchFound);
    EXPECT_NEAR(search.T(1).GetValue(), 0.0, 0.001);
}

TEST(BracketSearch, RootOfALinearFunctionToTheBracketWidth) {
    Fn f([](const HBReal& x) { return x - HBReal(0.3); });
    RootEvaluator evaluator(HBReal(1e-6), HBReal(1e-9));
    BisectionSearch search(HBReal(0.0), HBReal(1.0), f, evaluator);
    EXPECT_EQ(search.Run(), kSearchFound);
    // The slope is 1, so the function value equals the error in x, and a small value means an
    // equally close T(1).
    EXPECT_NEAR(search.T(1).GetValue(), 0.3, 1e-6);
}

// The first midpoint of -1 and 1 is 0, where 1/x is infinite. The bare search fails there, whereas
// the root finder tests below expect the same pole to be reported as found.
TEST(BracketSearch, RootSearchFailsAtAnInfiniteMidpoint) {
    Fn f([](const HBReal& x) { return HBReal::Reciprocal(x); });
    RootEvaluator evaluator(HBReal(1e-6), HBReal(1e-9));
    BisectionSearch search(HBReal(-1.0), HBReal(1.0), f, evaluator);
    EXPECT_EQ(search.Run(), kSearchFailed);
}

TEST(BracketSearch, SignChangeOfADip) {
    Fn lifted([](const HBReal& x) { return x * x + HBReal(0.5); });
    SignChangeEvaluator failing(HBReal(1e-6), -1);
    GoldenSectionSearch noZero(HBReal(-1.0), HBReal(1.0), lifted, failing);
    EXPECT_EQ(noZero.Run(), kSearchFailed);

    Fn square = Square();
    SignChangeEvaluator finding(HBReal(1e-6), -1);
    GoldenSectionSearch touching(HBReal(-1.0), HBReal(1.0), square, finding);
    EXPECT_EQ(touching.Run(), kSearchFound);
}

TEST(BracketSearch, UnreachableToleranceEndsAfterTheStepCap) {
    Fn f = Square();
    DomainBoundaryEvaluator evaluator(HBReal(0.0));
    BisectionSearch search(HBReal(-1.0), HBReal(1.0), f, evaluator);
    EXPECT_EQ(search.Run(), kSearchFailed);
    // Allows one evaluation per step plus two more. It is an upper bound, so stopping sooner also
    // passes.
    EXPECT_LE(f.calls, kMaxSearchSteps + 2);
}

// --- Domains and intervals -----------------------------------------------------------------

TEST(FunctionDomain, SquareRootDomainAndIntervalHelpers) {
    Fn f([](const HBReal& x) { return HBReal::Sqrt(x) - HBReal(1.0); });
    const HBRealInterval d = FindDomain(f, HBReal(-4.0), HBReal(4.0), HBReal(1e-4));
    EXPECT_NEAR(d.lower.GetValue(), 0.0, 1e-4);
    EXPECT_GE(d.lower.GetValue(), 0.0);  // a defined point
    // The upper end is already defined, so it is returned as given.
    EXPECT_DOUBLE_EQ(d.upper.GetValue(), 4.0);

    // Undefined at both ends, defined around 0: both boundaries are located.
    Fn middle([](const HBReal& x) { return HBReal::Sqrt(HBReal(1.0) - x * x); });
    const HBRealInterval m = FindDomain(middle, HBReal(-3.0), HBReal(3.0), HBReal(1e-4));
    EXPECT_NEAR(m.lower.GetValue(), -1.0, 1e-4);
    EXPECT_NEAR(m.upper.GetValue(), 1.0, 1e-4);

    // Scaling keeps the centre: [1, 3] has centre 2 and half-width 1, which becomes 10, giving
    // [-8, 12].
    const HBRealInterval s = Scaled(HBRealInterval(1.0, 3.0), HBReal(10.0));
    EXPECT_DOUBLE_EQ(s.lower.GetValue(), -8.0);
    EXPECT_DOUBLE_EQ(s.upper.GetValue(), 12.0);
    // For disjoint intervals the larger lower end is 2 and the smaller upper end is 1. The result
    // collapses to [2, 2], so lower never exceeds upper here.
    const HBRealInterval i = Intersection(HBRealInterval(0.0, 1.0), HBRealInterval(2.0, 3.0));
    EXPECT_DOUBLE_EQ(i.lower.GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(i.upper.GetValue(), 2.0);
}

// --- Root finders ---------------------------------------------------------------------------

struct RootCase {
    const char* name;
    std::function<HBReal(const HBReal&)> f;
    double lower, upper;
    int expectedCode;
    // Not read when expectedCode is kSearchFailed; such cases check that the result keeps its old
    // value.
    double root;
    double within = 1e-4;
};

TEST(UnknownDomainRootFinder, RootsInsideAndOutsideTheDomain) {
    const std::vector<RootCase> cases = {
        {"sqrt(x) - 1", [](const HBReal& x) { return HBReal::Sqrt(x) - HBReal(1.0); }, -4, 4,
         kSearchFound, 1.0},
        // Found on the third try, whose value tolerance is 0.01: x^2 < 0.01.
        {"double root of x^2", [](const HBReal& x) { return x * x; }, -1, 3, kSearchFound, 0.0,
         0.1},
        {"pole of 1/x", [](const HBReal& x) { return HBReal::Reciprocal(x); }, -1, 1, kSearchFound,
         0.0, 1e-3},
        {"x^2 + 1", [](const HBReal& x) { return x * x + HBReal(1.0); }, -1, 1, kSearchFailed, 0},
    };
    for (const RootCase& c : cases) {
        Fn f(c.f);
        // The last four arguments are the value tolerance's starting point of 1e-4 or its
        // companion, 5 tries, the factor 10 between tries and range kind 0. Two increases take
        // 1e-4 to the 0.01 of the third try.
        UnknownDomainBisectionRootFinder finder(f, HBReal(c.lower), HBReal(c.upper), HBReal(1e-4),
                                                HBReal(1e-4), 5, HBReal(10.0), 0);
        HBReal root(42.0);
        EXPECT_EQ(finder.SolveNumerically(root), c.expectedCode) << c.name;
        if (c.expectedCode == kSearchFound) {
            EXPECT_NEAR(root.GetValue(), c.root, c.within) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(root.GetValue(), 42.0) << c.name << ": result left alone";
        }
    }
}

TEST(UnknownDomainRootFinder, RootOutsideTheFirstIntervalNeedsWidening) {
    Fn f([](const HBReal& x) { return x - HBReal(7.0); });
    UnknownDomainBisectionRootFinder oneTry(f, HBReal(-1.0), HBReal(1.0), HBReal(1e-4),
                                            HBReal(1e-4), 1, HBReal(10.0), 0);
    HBReal root;
    EXPECT_EQ(oneTry.SolveNumerically(root), kSearchFailed);
    // The second try scales [-1, 1] by 10 to [-10, 10], which contains 7.
    UnknownDomainBisectionRootFinder twoTries(f, HBReal(-1.0), HBReal(1.0), HBReal(1e-4),
                                              HBReal(1e-4), 2, HBReal(10.0), 0);
    EXPECT_EQ(twoTries.SolveNumerically(root), kSearchFound);
    EXPECT_NEAR(root.GetValue(), 7.0, 1e-2);  // the second try's tolerance is 1e-3
}

// Records the intervals it is asked to search and finds nothing.
class RecordingFinder final : public UnknownDomainRootFinder {
  public:
    using UnknownDomainRootFinder::UnknownDomainRootFinder;
    int Solve(const HBReal& lower, const HBReal& upper, const HBReal&, const HBReal&,
              HBReal&) override {
        tried.emplace_back(lower, upper);
        return kSearchFailed;
    }
    std::vector<HBRealInterval> tried;
};

TEST(UnknownDomainRootFinder, RangeKindsShapeTheTries) {
    Fn f = Square();
    HBReal root;
    // Kind 1 keeps to non-negative values. The first upper end, 3, is half the width of [-4, 2],
    // not the given 2.
    RecordingFinder positive(f, HBReal(-4.0), HBReal(2.0), HBReal(1e-4), HBReal(1e-4), 3,
                             HBReal(10.0), 1);
    positive.SolveNumerically(root);
    ASSERT_EQ(positive.tried.size(), 3u);
    EXPECT_DOUBLE_EQ(positive.tried[0].lower.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(positive.tried[0].upper.GetValue(), 3.0);
    for (const HBRealInterval& i : positive.tried) EXPECT_GE(i.lower.GetValue(), 0.0);

    // Kind 2 mirrors this below zero: [-1, 3] is 4 wide, so the first try is [-2, 0].
    RecordingFinder negative(f, HBReal(-1.0), HBReal(3.0), HBReal(1e-4), HBReal(1e-4), 2,
                             HBReal(10.0), 2);
    negative.SolveNumerically(root);
    ASSERT_EQ(negative.tried.size(), 2u);
    EXPECT_DOUBLE_EQ(negative.tried[0].lower.GetValue(), -2.0);
    EXPECT_DOUBLE_EQ(negative.tried[0].upper.GetValue(), 0.0);

    // Kind 3 ignores the given [5, 6] and searches 0 to pi once, even though 5 tries are allowed.
    RecordingFinder angle(f, HBReal(5.0), HBReal(6.0), HBReal(1e-4), HBReal(1e-4), 5, HBReal(10.0),
                          3);
    angle.SolveNumerically(root);
    ASSERT_EQ(angle.tried.size(), 1u);
    EXPECT_DOUBLE_EQ(angle.tried[0].lower.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(angle.tried[0].upper.GetValue(), 3.141592653589793);

    // With no tries allowed, Solve is not called and the answer is failure.
    RecordingFinder none(f, HBReal(0.0), HBReal(1.0), HBReal(1e-4), HBReal(1e-4), 0, HBReal(10.0),
                         0);
    EXPECT_EQ(none.SolveNumerically(root), kSearchFailed);
    EXPECT_TRUE(none.tried.empty());
}

TEST(UnknownDomainRootFinder, DegenerateIntervalsEndWithoutARoot) {
    Fn f([](const HBReal& x) { return x - HBReal(1e300); });
    // Subtracting or adding 1 leaves 1e300 unchanged, so the interval has zero width. Only
    // termination is checked, not the returned code.
    UnknownDomainBisectionRootFinder huge(f, HBReal(1e300 - 1.0), HBReal(1e300 + 1.0), HBReal(1e-4),
                                          HBReal(1e-4), 5, HBReal(10.0), 0);
    HBReal root(42.0);
    huge.SolveNumerically(root);  // terminates
    UnknownDomainBisectionRootFinder infinite(f, HBReal(HBReal::Kind::MinusInfinity),
                                              HBReal(HBReal::Kind::PlusInfinity), HBReal(1e-4),
                                              HBReal(1e-4), 5, HBReal(10.0), 0);
    EXPECT_EQ(infinite.SolveNumerically(root), kSearchFailed);
}

}  // namespace test_root_finder
}  // namespace qb
