/*
 * Turns a graph into clipped line pieces by sliding a window of three parameter values along its
 * range. The constructor fixes the view region and the bend limits, then starts the walk. The base
 * class drives the overrides, which keep x and y beside each parameter and grade the window for
 * its step size. After a successful Step the caller runs EmitStep, which draws the first half of
 * the window, or both sides of a break. EmitStep also sets how many points the window shifts next,
 * so it has to run before the following Step.
 */
#include "engine/algebra/numeric/graph_walker.h"

#include <cmath>

#include "engine/algebra/numeric/break_search.h"
#include "engine/algebra/numeric/graph_draw_target.h"
#include "engine/numeric/s_segment.h"

namespace qb {

namespace {

// The break search gets a finer tolerance than the gap drawn around a break: with a tolerance of
// 0.01 it works to 0.003, while the gap reaches 0.01 to either side.
constexpr double kBreakToleranceFactor = 0.3;
constexpr double kFlatPixels = 0.5;
constexpr double kBendPixels = 2.5;

// A coordinate that can be drawn: of the finite kind and a finite double.
bool IsDrawable(const HBReal& v) { return v.IsFinite() && std::isfinite(v.GetValue()); }

}  // namespace

GraphWalker::GraphWalker(Graph& graph, const HBReal& lower, const HBReal& upper, const HBReal& step,
                         const HBReal& tolerance, GraphDrawTarget& target)
    : VariableStepWalker(lower, upper, step, true),
      graph_(graph),
      target_(target),
      graphX_(graph),
      graphY_(graph),
      isParametric_(!graph.IsFunctionGraph()),
      breakTolerance_(HBReal(kBreakToleranceFactor) * tolerance),
      tolerance_(tolerance),
      region_(target.GetRegion()) {
    // The pixel width is scaled by the region's height over its width. For a region 20 wide and 10
    // high with pixel 0.02, the flat limit is 0.5 * 0.02 * 0.5 = 0.005 and the bend limit 0.025. A
    // region without width keeps the factor 1.
    const HBReal pixel = target.GetPixelSize();
    const HBReal width = region_.right - region_.left;
    HBReal aspect(1.0);
    if (width > HBReal(0.0)) aspect = (region_.top - region_.bottom) / width;
    flatLimit_ = HBReal(kFlatPixels) * pixel * aspect;
    bendLimit_ = HBReal(kBendPixels) * pixel * aspect;
    // Has to come after the limits are set, and cannot move to the base constructor, from where
    // virtual calls would not reach the overrides of this class.
    Begin();
}

int GraphWalker::DefinedPointCount() const {
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        if (IsDrawable(x_[i]) && IsDrawable(y_[i])) ++n;
    }
    return n;
}

int GraphWalker::Assess() {
    const int n = DefinedPointCount();
    if (n == 0) return +1;  // skip quickly through undefined parameters
    if (n < 3) return -1;   // close in on the edge of the domain
    // Measures the centre against the mean of the outer points: y values 0, 0.3, 1 give |0.3 -
    // 0.5| = 0.2. A parametric graph takes the larger of the x and y deviations.
    HBReal deviation = HBReal::Abs(y_[1] - (y_[0] + y_[2]) * HBReal(0.5));
    if (isParametric_) {
        const HBReal dx = HBReal::Abs(x_[1] - (x_[0] + x_[2]) * HBReal(0.5));
        if (dx > deviation) deviation = dx;
    }
    // The band between the limits stops the step from flipping back and forth. On a smooth curve
    // the deviation grows about fourfold when the step doubles, so just under 0.5 pixels becomes
    // just under 2, still below 2.5.
    if (deviation < flatLimit_) return +1;
    if (deviation > bendLimit_) return -1;
    return 0;
}

// Moves the stored coordinates with the parameter, without evaluating the graph again. An override
// that skipped the base call or the arrays would pair T(i) with another point's x and y.
void GraphWalker::CopyPoint(int src, int dst) {
    VariableStepWalker::CopyPoint(src, dst);
    x_[dst] = x_[src];
    y_[dst] = y_[src];
}

void GraphWalker::SetPoint(int i, const HBReal& t) {
    VariableStepWalker::SetPoint(i, t);
    x_[i] = graph_.X(t);
    y_[i] = graph_.Y(t);
}

// Holds one saved window; a second save overwrites the first.
void GraphWalker::SaveWindow() {
    VariableStepWalker::SaveWindow();
    savedX_ = x_;
    savedY_ = y_;
}

void GraphWalker::RestoreWindow() {
    VariableStepWalker::RestoreWindow();
    x_ = savedX_;
    y_ = savedY_;
}

bool GraphWalker::FindBreak(HBReal& breakAt) {
    const std::array<HBReal, 3> t{T(0), T(1), T(2)};
    if (BreakSearch(graphY_, breakTolerance_).Find(t, y_, breakAt)) return true;
    return isParametric_ && BreakSearch(graphX_, breakTolerance_).Find(t, x_, breakAt);
}

void GraphWalker::EmitStep() {
    if (DefinedPointCount() == 0) return;
    HBReal breakAt;
    if (FindBreak(breakAt)) {
        EmitAroundBreak(breakAt);
        return;
    }
    // The piece covers only T(0) to T(1), with T(2) as look-ahead. Moving point 1 back to the
    // upper bound evaluates the graph there, so the curve ends exactly on the bound.
    if (T(1) > Upper()) SetPoint(1, Upper());
    AddSegment(T(0), x_[0], y_[0], T(1), x_[1], y_[1]);
    SetShiftCount(1);  // the next piece starts where this one ended
}

void GraphWalker::EmitAroundBreak(const HBReal& breakAt) {
    const HBReal before = breakAt - tolerance_;
    if (before > T(0)) {
        AddSegment(T(0), x_[0], y_[0], before, graph_.X(before), graph_.Y(before));
    }
    const HBReal after = breakAt + tolerance_;
    if (after < T(2)) {
        AddSegment(after, graph_.X(after), graph_.Y(after), T(2), x_[2], y_[2]);
    }
    SetShiftCount(2);  // the next window starts at t2
}

void GraphWalker::AddSegment(HBReal ta, HBReal xa, HBReal ya, HBReal tb, HBReal xb, HBReal yb) {
    if (!IsDrawable(xa) || !IsDrawable(ya)) {
        ta = ta + tolerance_;
        xa = graph_.X(ta);
        ya = graph_.Y(ta);
    }
    if (!IsDrawable(xb) || !IsDrawable(yb)) {
        tb = tb - tolerance_;
        xb = graph_.X(tb);
        yb = graph_.Y(tb);
    }
    // Each end is nudged only once. If it is still indeterminate the piece is dropped, whereas an
    // infinite end goes on to the clipping.
    if (xa.IsIndeterminate() || ya.IsIndeterminate() || xb.IsIndeterminate() ||
        yb.IsIndeterminate()) {
        return;
    }
    if (tb < ta) return;  // a window narrower than the two nudges: nothing left
    bool visible = false;
    const s_segment clipped = s_segment(xa, ya, xb, yb).ClipToRegion(region_, visible);
    if (!visible) return;
    target_.AddSegment(clipped.first, clipped.second, ta, tb);
}

bool GraphWalker::IsWindowVisible() const {
    if (isParametric_) {
        bool visible = false;
        s_segment(x_[0], y_[0], x_[1], y_[1]).ClipToRegion(region_, visible);
        if (visible) return true;
        s_segment(x_[1], y_[1], x_[2], y_[2]).ClipToRegion(region_, visible);
        return visible;
    }
    // Tests only the three sampled values, bounds included; the horizontal extent plays no part.
    for (const HBReal& y : y_) {
        if (region_.bottom <= y && y <= region_.top) return true;
    }
    return false;
}

}  // namespace qb
