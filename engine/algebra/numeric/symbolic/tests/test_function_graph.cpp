// Graphs of typed functions sampled into a recording target: pieces stay inside the
// region, arrive in the order of increasing parameter, refine where the curve bends and
// never bridge a pole, a jump or the edge of the domain; hostile functions end quickly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/graph_draw_target.h"
#include "engine/algebra/numeric/graph_walker.h"
#include "engine/algebra/numeric/symbolic/tests/numeric_analysis_test_support.h"

namespace qb {
namespace test_function_graph {

using namespace numeric_analysis_test;

// One drawn segment, from (xa, ya) at parameter ta to (xb, yb) at parameter tb.
struct Piece {
    double xa, ya, xb, yb, ta, tb;
};

// Keeps every piece; the region and the pixel size are the test's.
class RecordingTarget final : public GraphDrawTarget {
  public:
    // The pixel size follows from the width: a region from -1 to 1 at the default 1000 pixels
    // gives 0.002, one from -10 to 10 gives 0.02. The tolerances checked below scale with it.
    RecordingTarget(double left, double right, double bottom, double top, double pixels = 1000)
        : region_(HBReal(left), HBReal(bottom), HBReal(right), HBReal(top)),
          pixel_((right - left) / pixels) {}

    void AddSegment(const s_point& a, const s_point& b, const HBReal& t0,
                    const HBReal& t1) override {
        pieces.push_back({a.x.GetValue(), a.y.GetValue(), b.x.GetValue(), b.y.GetValue(),
                          t0.GetValue(), t1.GetValue()});
    }
    HBReal GetPixelSize() override { return pixel_; }
    s_region GetRegion() override { return region_; }

    // Replaces the size derived from the region, so a test can pair a normal region with an
    // unusable resolution, or the reverse.
    void SetPixel(const HBReal& pixel) { pixel_ = pixel; }
    double Pixel() const { return pixel_.GetValue(); }
    const s_region& Region() const { return region_; }

    // Pieces pile up for the target's whole life, as nothing here clears them. A test that
    // inspects a second graph's pieces therefore needs a fresh target.
    std::vector<Piece> pieces;

  private:
    s_region region_;
    HBReal pixel_;
};

// Every piece inside the region with finite ends; parameters increasing along each piece
// and from piece to piece.
void ExpectWellFormed(const RecordingTarget& target, const char* name) {
    const double slack = 1e-9;
    const s_region& r = target.Region();
    // Lies below any parameter used here, so the first piece passes the order check whatever its
    // start.
    double lastT = -1e300;
    for (const Piece& p : target.pieces) {
        // ASSERT_TRUE leaves only this helper, not the calling test, so the caller still runs its
        // own checks after a non-finite value.
        for (double v : {p.xa, p.ya, p.xb, p.yb, p.ta, p.tb}) ASSERT_TRUE(std::isfinite(v)) << name;
        EXPECT_GE(p.xa, r.left.GetValue() - slack) << name;
        EXPECT_LE(p.xa, r.right.GetValue() + slack) << name;
        EXPECT_GE(p.xb, r.left.GetValue() - slack) << name;
        EXPECT_LE(p.xb, r.right.GetValue() + slack) << name;
        EXPECT_GE(p.ya, r.bottom.GetValue() - slack) << name;
        EXPECT_LE(p.ya, r.top.GetValue() + slack) << name;
        EXPECT_GE(p.yb, r.bottom.GetValue() - slack) << name;
        EXPECT_LE(p.yb, r.top.GetValue() + slack) << name;
        EXPECT_LE(p.ta, p.tb) << name;
        // Gaps between pieces are allowed, since a later start passes; only a step back by more
        // than the slack fails.
        EXPECT_GE(p.ta, lastT - slack) << name << " piece starting at " << p.ta;
        lastT = p.tb;
    }
}

// No piece has parameters on both sides of the break (beyond the given margin).
void ExpectNoBridge(const RecordingTarget& target, double at, double margin, const char* name) {
    // Both comparisons are strict, so a piece may end exactly on the break. With margin 0 and a
    // break at 0, -0.1 .. 0 passes and -0.1 .. 0.1 fails. An empty drawing passes too, so callers
    // that need pieces must check for them separately.
    for (const Piece& p : target.pieces) {
        EXPECT_FALSE(p.ta < at - margin && p.tb > at + margin)
            << name << ": piece " << p.ta << " .. " << p.tb << " bridges " << at;
    }
}

// The same variable goes into the expression and the function wrapped round it; with a different
// one, setting the parameter would not move the expression's value.
SimpleGraph GraphOf(const std::function<SymScalar(const SymScalar&)>& build) {
    const SymScalar x = Var(L"x");
    return SimpleGraph(FunctionOf(build(x), x));
}

TEST(FunctionGraph, ReciprocalHasTwoBranchesStoppingShortOfThePole) {
    SimpleGraph graph = GraphOf([](const SymScalar& x) { return Reciprocal(x); });
    RecordingTarget target(-1, 1, -1e6, 1e6);
    graph.Recompute(target);
    ExpectWellFormed(target, "1/x");
    ExpectNoBridge(target, 0.0, 0.0, "1/x");
    // Half of the 0.002 pixel is 0.001, so the left branch must end between -0.0013 and -0.0007
    // and the right one start between 0.0007 and 0.0013. There 1/x is only about 1000, far inside
    // the region's 1e6, so the gap cannot be the result of clipping at the top or bottom edge.
    const double tolerance = 0.5 * target.Pixel();
    // These starting values fail the bounds below if a branch has no pieces at all: -1e9 is too
    // low for the left end and 1e9 too high for the right start.
    double leftEnd = -1e9;
    double rightStart = 1e9;
    for (const Piece& p : target.pieces) {
        if (p.tb < 0) leftEnd = std::max(leftEnd, p.tb);
        if (p.ta > 0) rightStart = std::min(rightStart, p.ta);
    }
    // One tolerance short of a break found within the break tolerance (0.3 tolerance).
    EXPECT_GE(leftEnd, -1.3 * tolerance - 1e-12);
    EXPECT_LE(leftEnd, -0.7 * tolerance + 1e-12);
    EXPECT_GE(rightStart, 0.7 * tolerance - 1e-12);
    EXPECT_LE(rightStart, 1.3 * tolerance + 1e-12);
}

TEST(FunctionGraph, OneSidedSpikeIsNotBridged) {
    // 1/x^2 is positive on both sides of 0, so unlike 1/x the break does not show as a change of
    // sign.
    SimpleGraph spike = GraphOf([](const SymScalar& x) { return Reciprocal(x * x); });
    RecordingTarget target(-1, 1, -1e6, 1e6);
    spike.Recompute(target);
    ExpectWellFormed(target, "1/x^2");
    ExpectNoBridge(target, 0.0, 0.0, "1/x^2");
    bool left = false;
    bool right = false;
    for (const Piece& p : target.pieces) {
        // The end nearer to 0 is b on the left flank and a on the right one, hence yb in one line
        // and ya in the other. A height above 1000 means a distance from 0 below about 0.032.
        left = left || (p.tb < 0 && p.yb > 1000);
        right = right || (p.ta > 0 && p.ya > 1000);
    }
    EXPECT_TRUE(left && right);  // both flanks climb close to the spike
}

TEST(FunctionGraph, NoPieceBridgesThePolesOfTheTangentOrOfARationalFunction) {
    SimpleGraph tangent = GraphOf([](const SymScalar& x) { return Tan(x, false); });
    RecordingTarget target(-10, 10, -10, 10);
    tangent.Recompute(target);
    ExpectWellFormed(target, "tan");
    // The poles lie at (k + 0.5) * pi: k = -3 gives -7.854 and k = 2 gives 7.854. The next ones,
    // at about 10.996 in magnitude, fall outside the view.
    for (int k = -3; k <= 2; ++k) {
        ExpectNoBridge(target, (k + 0.5) * std::numbers::pi, 0.0, "tan");
    }
    // Without a minimum count, a graph that drew nothing would satisfy all the bridge checks
    // above.
    EXPECT_GT(target.pieces.size(), 50u);

    // (x^2 - 1) / ((x - 2)(x + 3)): poles at 2 and -3, a horizontal asymptote at 1.
    SimpleGraph rational =
        GraphOf([](const SymScalar& x) { return (x * x - 1) / ((x - 2) * (x + 3)); });
    RecordingTarget second(-10, 10, -10, 10);
    rational.Recompute(second);
    ExpectWellFormed(second, "rational");
    ExpectNoBridge(second, 2.0, 0.0, "rational");
    ExpectNoBridge(second, -3.0, 0.0, "rational");
    // Far out the curve runs along the asymptote.
    for (const Piece& p : second.pieces) {
        // At x = 10 the value is 99 / 104, about 0.952, and it is much the same at x = 9, so 0.2
        // leaves ample room around the asymptote.
        if (p.xa > 9) {
            EXPECT_NEAR(p.ya, 1.0, 0.2);
        }
    }
}

TEST(FunctionGraph, JumpsAndDomainEdgesLeaveGaps) {
    SimpleGraph step = GraphOf([](const SymScalar& x) { return Signum(x - Num(0.5)); });
    RecordingTarget target(-10, 10, -10, 10);
    step.Recompute(target);
    ExpectWellFormed(target, "step");
    ExpectNoBridge(target, 0.5, 0.0, "step");
    // Exact equality holds because Signum is constant on either side of 0.5; a piece joining the
    // two levels would run from -1 to 1.
    for (const Piece& p : target.pieces) EXPECT_EQ(p.ya, p.yb);  // no vertical piece

    SimpleGraph root = GraphOf([](const SymScalar& x) { return Sqrt(x); });
    RecordingTarget view(-10, 10, -10, 10);
    root.Recompute(view);
    ExpectWellFormed(view, "sqrt");
    // The parameter range starts at a defined point within 0.0005 x 20 of 0.
    EXPECT_GE(root.GetParameterRange().lower.GetValue(), 0.0);
    EXPECT_LE(root.GetParameterRange().lower.GetValue(), 0.01);
    ASSERT_FALSE(view.pieces.empty());
    EXPECT_GE(view.pieces.front().ta, 0.0);
    // The first piece may start up to one pixel (0.02) beyond the allowance for the range's start,
    // so 0.03 at the latest.
    EXPECT_LE(view.pieces.front().ta, 0.01 + view.Pixel());

    // log(x^2 - 1): undefined between -1 and 1.
    SimpleGraph gap = GraphOf([](const SymScalar& x) { return Log(x * x - 1); });
    RecordingTarget both(-10, 10, -10, 10);
    gap.Recompute(both);
    ExpectWellFormed(both, "log(x^2-1)");
    // This is an overlap test with the open gap: -2 .. -1.5 passes because it ends before -1,
    // while -1.5 .. 1.5 or -0.5 .. 0.5 fails. The 1e-9 lets a piece touch either edge despite
    // rounding.
    for (const Piece& p : both.pieces) EXPECT_FALSE(p.tb > -1 + 1e-9 && p.ta < 1 - 1e-9);
}

TEST(FunctionGraph, StepsGrowOnStraightLinesAndRefineWhereTheCurveBends) {
    // The line runs from y = -4 to y = 6, inside the view throughout, so no piece is cut off at
    // the top or bottom.
    SimpleGraph line = GraphOf([](const SymScalar& x) { return x * Num(0.5) + 1; });
    RecordingTarget target(-10, 10, -10, 10);
    line.Recompute(target);
    ExpectWellFormed(target, "line");
    const double sampleStep = line.SampleStep().GetValue();
    double longest = 0;
    for (std::size_t i = 0; i < target.pieces.size(); ++i) {
        longest = std::max(longest, target.pieces[i].tb - target.pieces[i].ta);
        // With no break or clipping on this line, each piece has to start where the previous one
        // ended; a gap would show up here.
        if (i > 0) {
            EXPECT_DOUBLE_EQ(target.pieces[i].ta, target.pieces[i - 1].tb);
        }
    }
    // On a line without bends the pieces are expected to reach eight sample steps and grow no
    // longer.
    EXPECT_NEAR(longest, 8 * sampleStep, 1e-9);
    EXPECT_NEAR(target.pieces.front().ta, -10, 1e-9);
    EXPECT_NEAR(target.pieces.back().tb, 10, 1e-9);

    // A narrow bump: short pieces over its bend, long ones where it is flat.
    SimpleGraph bump = GraphOf([](const SymScalar& x) { return Exp(-(x * x * 4)) * 8; });
    RecordingTarget view(-10, 10, -10, 10);
    bump.Recompute(view);
    ExpectWellFormed(view, "bump");
    double nearTop = 1e9;
    double flat = 0;
    for (const Piece& p : view.pieces) {
        const double length = p.tb - p.ta;
        // The bump is 8 at x = 0 and still about 5.6 at 0.3, so this window covers its top. Beyond
        // x = 5 the factor is below exp(-100), which is flat at any pixel size used here.
        if (std::abs(p.ta) < 0.3) nearTop = std::min(nearTop, length);
        if (p.ta > 5) flat = std::max(flat, length);
    }
    // The shortest piece near the top must be more than eight times shorter than the longest one
    // in the flat part. If no piece started near the top, nearTop would stay at 1e9 and the check
    // would fail.
    EXPECT_LT(nearTop * 8, flat);
}

TEST(FunctionGraph, HostileFunctionsEndQuicklyAndDrawNothingUndefined) {
    struct Case {
        const char* name;
        std::function<SymScalar(const SymScalar&)> build;
        // An upper limit only: a case that draws fewer pieces, or none, still passes. The limit of
        // 0 is what demands an empty drawing for the function that is undefined everywhere.
        std::size_t maxPieces;
    };
    // The steep cases leave the view within a fraction of the 0.02 pixel: exp(1000x) reaches 10 at
    // x = 0.0023 and 1e9 x at x = 1e-8. sin(1/x) oscillates ever faster towards 0, so it gets the
    // largest allowance, 20 pieces for each of the 1000 pixels.
    const std::vector<Case> cases = {
        {"constant", [](const SymScalar&) { return SymScalar(3); }, 400},
        {"undefined everywhere", [](const SymScalar& x) { return Sqrt(SymScalar(-1) - x * x); }, 0},
        {"overflowing exp(1000x)", [](const SymScalar& x) { return Exp(x * 1000); }, 400},
        {"oscillating sin(1/x)", [](const SymScalar& x) { return Sin(Reciprocal(x), false); },
         20000},
        {"steep 1e9 x", [](const SymScalar& x) { return x * 1000000000; }, 400},
        {"log|x| at 0", [](const SymScalar& x) { return Log(Abs(x)); }, 2000},
    };
    for (const Case& c : cases) {
        SimpleGraph graph = GraphOf(c.build);
        RecordingTarget target(-10, 10, -10, 10);
        graph.Recompute(target);
        ExpectWellFormed(target, c.name);
        EXPECT_LE(target.pieces.size(), c.maxPieces) << c.name;
    }
}

TEST(FunctionGraph, TargetsWithoutResolutionOrWidthDrawNothing) {
    SimpleGraph graph = GraphOf([](const SymScalar& x) { return Sin(x, false); });
    // Zero, negative and NaN sizes give no usable step. The size 1e-9 is positive, but would split
    // the width of 20 into 2e10 pixels.
    for (double pixel : {0.0, 1e-9, -0.02, std::numeric_limits<double>::quiet_NaN()}) {
        RecordingTarget target(-10, 10, -10, 10);
        target.SetPixel(HBReal(pixel));
        graph.Recompute(target);
        EXPECT_TRUE(target.pieces.empty()) << pixel;
    }
    RecordingTarget empty(3, 3, -10, 10);
    // A region of zero width gives a derived pixel size of 0, which already draws nothing in the
    // loop above. Setting 0.02 leaves the missing width as the only reason for an empty result.
    empty.SetPixel(HBReal(0.02));
    graph.Recompute(empty);
    EXPECT_TRUE(empty.pieces.empty());
}

TEST(ParametricGraph, CircleIsSampledOnTheCircleInParameterOrder) {
    const SymScalar t = Var(L"t");
    // The range ends at 6.3, just past 2 * pi (about 6.283), so the curve closes and overlaps its
    // start a little. Parameters keep rising there, which is why order is checked by t and not by
    // position.
    ParametricGraph circle(FunctionOf(Cos(t, false), t), FunctionOf(Sin(t, false), t), HBReal(0.0),
                           HBReal(6.3));
    RecordingTarget target(-2, 2, -2, 2);
    circle.Recompute(target);
    ExpectWellFormed(target, "circle");
    ASSERT_GT(target.pieces.size(), 20u);
    for (const Piece& p : target.pieces) {
        EXPECT_NEAR(std::hypot(p.xa, p.ya), 1.0, 1e-12);
        // The chord deviation stays within a few pixels.
        EXPECT_LT(std::hypot(p.xb - p.xa, p.yb - p.ya), 0.5);
    }
    EXPECT_NEAR(target.pieces.front().ta, 0.0, 1e-12);
    EXPECT_NEAR(target.pieces.back().tb, 6.3, 1e-9);
    EXPECT_EQ(circle.Flags() & 0x10, 0x10);
}

TEST(ParametricGraph, FunctionAsParametricSamplesOnlyInsideTheParameterRange) {
    const SymScalar t = Var(L"t");
    FunctionAsParametricGraph graph(FunctionOf(t, t), FunctionOf(t * t, t), HBReal(-5.0),
                                    HBReal(5.0));
    // The qualified call picks the version of the base class Graph. The functions were given -5 ..
    // 5, and the pieces must follow the narrower -1 .. 2 set here.
    graph.Graph::SetParameterRange(HBReal(-1.0), HBReal(2.0));
    RecordingTarget target(-10, 10, -10, 10);
    graph.Compute(target);
    ExpectWellFormed(target, "window");
    ASSERT_FALSE(target.pieces.empty());
    EXPECT_NEAR(target.pieces.front().ta, -1.0, 1e-12);
    EXPECT_NEAR(target.pieces.back().tb, 2.0, 1e-9);
}

TEST(OffsetGraph, LiesAtTheNormalDistanceToTheRight) {
    const SymScalar x = Var(L"x");
    // The base is y = 0 walked towards increasing x, so its right side points down and an offset
    // of 1 lies at y = -1.
    OffsetGraph offset(std::make_unique<SimpleGraph>(FunctionOf(SymScalar(0) * x, x)), HBReal(1.0));
    RecordingTarget target(-10, 10, -10, 10);
    offset.Recompute(target);
    ExpectWellFormed(target, "offset");
    ASSERT_FALSE(target.pieces.empty());
    for (const Piece& p : target.pieces) {
        EXPECT_NEAR(p.ya, -1.0, 1e-12);
        EXPECT_NEAR(p.yb, -1.0, 1e-12);
    }
    // Over a parametric base it still counts as a function graph.
    const SymScalar t = Var(L"t");
    OffsetGraph ring(
        std::make_unique<ParametricGraph>(FunctionOf(Cos(t, false), t),
                                          FunctionOf(Sin(t, false), t), HBReal(0.0), HBReal(6.0)),
        HBReal(0.5));
    EXPECT_TRUE(ring.IsFunctionGraph());
    // Counter-clockwise circle, offset to the right: the radius grows to 1.5.
    const s_point p = ring.PointAt(HBReal(1.0));
    EXPECT_NEAR(std::hypot(p.x.GetValue(), p.y.GetValue()), 1.5, 1e-2);
}

TEST(Graph, SampledRangesWideningAndClones) {
    SimpleGraph constant = GraphOf([](const SymScalar&) { return SymScalar(4); });
    HBRealInterval xs;
    HBRealInterval ys;
    constant.Sample(xs, ys);
    EXPECT_EQ(ys.lower.GetValue(), 4.0);
    EXPECT_EQ(ys.upper.GetValue(), 4.0);
    EXPECT_EQ(xs.lower.GetValue(), -10.0);
    // The qualified call runs the base class's sampling, which opens the flat range 4 .. 4 by 1e-7
    // on each side, while SimpleGraph's own version above returns it unwidened.
    constant.Graph::Sample(xs, ys);
    EXPECT_NEAR(ys.lower.GetValue(), 4.0 - 1e-7, 1e-15);
    EXPECT_NEAR(ys.upper.GetValue(), 4.0 + 1e-7, 1e-15);

    SimpleGraph cubic = GraphOf([](const SymScalar& x) { return x * x * x; });
    cubic.Sample(xs, ys);
    EXPECT_EQ(ys.lower.GetValue(), -1000.0);
    EXPECT_EQ(ys.upper.GetValue(), 1000.0);

    HBRealInterval range(HBReal(0.0), HBReal(10.0));
    // Each end moves out by 15% of the width: 10 * 0.15 = 1.5, giving -1.5 .. 11.5. AdjustRange
    // below leaves the lower end of an equal range alone.
    cubic.WidenRange(range);
    EXPECT_DOUBLE_EQ(range.lower.GetValue(), -1.5);
    EXPECT_DOUBLE_EQ(range.upper.GetValue(), 11.5);
    HBRealInterval kept(HBReal(0.0), HBReal(10.0));
    cubic.AdjustRange(kept);
    EXPECT_EQ(kept.lower.GetValue(), 0.0);

    cubic.SetParameterRange(HBReal(-2.0), HBReal(3.0));
    const auto clone = cubic.Clone();
    EXPECT_EQ(clone->GetParameterRange().upper.GetValue(), 3.0);
    EXPECT_EQ(clone->Y(HBReal(2.0)).GetValue(), 8.0);

    const SymScalar t = Var(L"t");
    ParametricGraph curve(FunctionOf(t, t), FunctionOf(t, t), HBReal(0.0), HBReal(1.0));
    curve.SetValueRange(HBRealInterval(HBReal(5.0), HBReal(6.0)));
    const auto fresh = curve.Clone();
    // The clone does not take over the value range 5 .. 6 but starts again at -10, whereas its
    // sample range still ends at the 1 given to the constructor. The SimpleGraph clone above, by
    // contrast, keeps the parameter range set after construction.
    EXPECT_EQ(fresh->GetValueRange().lower.GetValue(), -10.0);
    EXPECT_EQ(fresh->GetSampleRange().upper.GetValue(), 1.0);
}

TEST(Graph, NothingFiniteToSample) {
    SimpleGraph undefined = GraphOf([](const SymScalar& x) { return Sqrt(SymScalar(-1) - x * x); });
    HBRealInterval xs;
    HBRealInterval ys;
    undefined.Sample(xs, ys);
    // With no finite sample the range falls back to 0 .. 0, and the base class's version then
    // opens it by the same 1e-7 as for a constant.
    EXPECT_EQ(ys.lower.GetValue(), 0.0);
    EXPECT_EQ(ys.upper.GetValue(), 0.0);
    undefined.Graph::Sample(xs, ys);
    EXPECT_NEAR(ys.lower.GetValue(), -1e-7, 1e-15);
    EXPECT_NEAR(ys.upper.GetValue(), 1e-7, 1e-15);
}

TEST(GraphWalker, WindowVisibility) {
    // y = x in a flat view: only the windows near x = 0 show.
    SimpleGraph line = GraphOf([](const SymScalar& x) { return x; });
    RecordingTarget flat(-10, 10, -1, 1);
    GraphWalker walker(line, HBReal(-10.0), HBReal(10.0), HBReal(0.08), HBReal(0.01), flat);
    int visible = 0;
    // Step moves to the next window and returns false at the end, so T and Y are read only after
    // it has returned true.
    while (walker.Step()) {
        const bool shown = walker.IsWindowVisible();
        // Since y = x rises, Y(0) is the window's lowest value and Y(2) its highest. The window
        // meets the view's band -1 .. 1 exactly when the first is at most 1 and the last at least
        // -1.
        const bool expected = walker.Y(0).GetValue() <= 1 && walker.Y(2).GetValue() >= -1;
        EXPECT_EQ(shown, expected) << walker.T(0).GetValue();
        visible += shown ? 1 : 0;
    }
    // Guards against a walk that takes no steps or finds each window hidden as expected.
    EXPECT_GT(visible, 0);

    // A circle of radius 5 around a view of (-1, 1)^2 never shows.
    const SymScalar t = Var(L"t");
    ParametricGraph ring(FunctionOf(Cos(t, false) * 5, t), FunctionOf(Sin(t, false) * 5, t),
                         HBReal(0.0), HBReal(6.3));
    // The view's corners are about 1.41 from the centre, well inside the ring of radius 5.
    RecordingTarget small(-1, 1, -1, 1);
    GraphWalker around(ring, HBReal(0.0), HBReal(6.3), HBReal(0.05), HBReal(0.001), small);
    while (around.Step()) EXPECT_FALSE(around.IsWindowVisible()) << around.T(0).GetValue();
}

TEST(Graph, CancellationStopsASampling) {
    SimpleGraph graph = GraphOf([](const SymScalar& x) { return Sin(Reciprocal(x), false); });
    RecordingTarget target(-10, 10, -10, 10);
    // Installed after the graph is built, so construction uses up none of the polls. The first 50
    // polls pass and the 51st reports cancellation; the limit of 52 below leaves room for just one
    // more.
    ScopedMonitor monitor(50);
    EXPECT_THROW(graph.Recompute(target), AlgebraCancel::Exception);
    EXPECT_LE(monitor.Polls(), 52);
    // Pieces drawn before the exception stay in the target, so the count shows how early the
    // sampling stopped.
    EXPECT_LT(target.pieces.size(), 50u);
}

}  // namespace test_function_graph
}  // namespace qb
