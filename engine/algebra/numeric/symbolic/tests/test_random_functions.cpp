// Seeded random expressions of the kinds a user types (powers, quotients, roots,
// logarithms, trigonometric and exponential functions, nested) run through the graph
// sampling, the root finder and the extremum finder: every run ends within a bounded
// number of evaluations and hands out only well-formed results.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/extremum_finder.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/graph_draw_target.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/numeric/symbolic/tests/numeric_analysis_test_support.h"

namespace qb {
namespace test_random_functions {

using namespace numeric_analysis_test;

// Draws nothing and instead checks each segment as it arrives. lastT carries the end parameter
// from one call to the next, so one target must serve a single run of a single graph.
class CheckingTarget final : public GraphDrawTarget {
  public:
    void AddSegment(const s_point& a, const s_point& b, const HBReal& t0,
                    const HBReal& t1) override {
        ++pieces;
        for (const HBReal& v : {a.x, a.y, b.x, b.y}) {
            // Both tests are needed: the kind says whether the number is finite in the engine's
            // sense, isfinite looks at the stored double.
            EXPECT_TRUE(v.IsFinite() && std::isfinite(v.GetValue()));
            // Segments must arrive already clipped to the region below, whose sides lie at -10 and
            // 10; 1e-9 allows for rounding.
            EXPECT_LE(std::abs(v.GetValue()), 10.0 + 1e-9);
        }
        EXPECT_LE(t0.GetValue(), t1.GetValue());
        // Segments have to come in the order of the parameter. Gaps are allowed, as at a pole, but
        // stepping back by more than 1e-9 is not.
        EXPECT_GE(t0.GetValue(), lastT - 1e-9);
        lastT = t1.GetValue();
    }
    HBReal GetPixelSize() override { return HBReal(0.02); }
    s_region GetRegion() override {
        return s_region(HBReal(-10.0), HBReal(-10.0), HBReal(10.0), HBReal(10.0));
    }
    long pieces = 0;
    // Lower than any parameter in use, so the first segment passes the order check.
    double lastT = -1e300;
};

SymScalar RandomExpression(std::mt19937& random, const SymScalar& x, int depth) {
    // Both bounds are inclusive. At depth 0 just the leaves 0 to 2 can be drawn, which ends the
    // recursion; above that, 3 of the 15 outcomes are leaves, so branches may also stop early.
    std::uniform_int_distribution<int> pick(0, depth <= 0 ? 2 : 14);
    std::uniform_int_distribution<int> small(-5, 5);
    switch (pick(random)) {
        case 0:
        // Two numbers lead to the variable and one to a constant, so most leaves depend on x.
        case 1:
            return x;
        case 2:
            return SymScalar(small(random));
        case 3:
            return RandomExpression(random, x, depth - 1) + RandomExpression(random, x, depth - 1);
        case 4:
            return RandomExpression(random, x, depth - 1) * RandomExpression(random, x, depth - 1);
        case 5:
            return RandomExpression(random, x, depth - 1) / RandomExpression(random, x, depth - 1);
        case 6:
            // The exponent is a whole number from -5 to 5: negative ones create poles, and 0 is
            // possible too.
            return Pow(RandomExpression(random, x, depth - 1), SymScalar(small(random)));
        case 7:
            return Sqrt(RandomExpression(random, x, depth - 1));
        case 8:
            return Log(RandomExpression(random, x, depth - 1));
        case 9:
            return Exp(RandomExpression(random, x, depth - 1));
        case 10:
            return Sin(RandomExpression(random, x, depth - 1), false);
        case 11:
            return Tan(RandomExpression(random, x, depth - 1), false);
        case 12:
            return Reciprocal(RandomExpression(random, x, depth - 1));
        case 13:
            return ASin(RandomExpression(random, x, depth - 1));
        default:
            return Abs(RandomExpression(random, x, depth - 1)) - SymScalar(small(random));
    }
}

TEST(RandomFunctions, EverySearchAndSamplingEndsWithinItsBound) {
    // The fixed seed makes a failure repeatable, and the index i in the messages names the
    // function. All functions draw from this one generator, so a change to the draws in
    // RandomExpression changes the functions that follow.
    std::mt19937 random(20261213);
    // Evaluations (cancellation polls) per run. The worst of these 150 functions takes about
    // 5000 for the graph and 12000 for a finder; the bounds only catch a runaway loop.
    constexpr long kGraphBound = 60000;
    constexpr long kFinderBound = 60000;
    for (int i = 0; i < 150; ++i) {
        const SymScalar x = Var(L"x");
        // Depth 4 allows four nested operations and, when all are binary, 16 leaves.
        const SymScalar f = RandomExpression(random, x, 4);
        {
            // The limit of 2^40 is out of reach, so this monitor counts without cancelling. Each
            // block has its own monitor, which ends with the block, so the counts do not mix.
            ScopedMonitor polls(1L << 40);
            SimpleGraph graph(FunctionOf(f, x));
            CheckingTarget target;
            graph.Recompute(target);
            EXPECT_LE(polls.Polls(), kGraphBound) << i;
        }
        {
            ScopedMonitor polls(1L << 40);
            SymScalarFunction function(f, x);
            UnknownDomainBisectionRootFinder finder(function, HBReal(-10.0), HBReal(10.0),
                                                    HBReal(1e-4), HBReal(1e-4), 5, HBReal(10.0), 0);
            // A marker outside [-10, 10]: a failed search has to leave it as it is.
            HBReal root(12345.0);
            if (finder.SolveNumerically(root) == kSearchFound) {
                EXPECT_TRUE(root.IsFinite()) << i;
            } else {
                EXPECT_EQ(root.GetValue(), 12345.0) << i;
            }
            EXPECT_LE(polls.Polls(), kFinderBound) << i;
        }
        {
            ScopedMonitor polls(1L << 40);
            SymScalarFunction function(f, x);
            GoldenSectionMinFinder finder(function, HBReal(-10.0), HBReal(10.0), -1, HBReal(0.01));
            HBReal at;
            HBReal value;
            // The status is not checked, since a random function may have no values at all.
            // Whatever the outcome, the reported position must lie inside the interval.
            finder.FindGlobal(at, value);
            EXPECT_GE(at.GetValue(), -10.0) << i;
            EXPECT_LE(at.GetValue(), 10.0) << i;
            EXPECT_LE(polls.Polls(), kFinderBound) << i;
        }
    }
}

}  // namespace test_random_functions
}  // namespace qb
