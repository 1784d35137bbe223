/*
 * Turns a graph's curve into line pieces for a draw target and estimates the ranges of its values.
 * Recompute is the drawing path: it loads the ranges from the target's region, lets PrepareRanges
 * adjust them, then Compute runs a GraphWalker over whatever GetSampleRange returns. Subclasses
 * steer this through X, Y, GetSampleRange and PrepareRanges, so the walk itself is written once.
 * Sample is separate from drawing and leaves the graph's stored ranges unchanged.
 */
#include "engine/algebra/numeric/graph.h"

#include <cmath>

#include "engine/algebra/numeric/graph_draw_target.h"
#include "engine/algebra/numeric/graph_walker.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_vector.h"

namespace qb {

namespace {

constexpr double kSampleSteps = 250.0;
constexpr double kSmallestPixel = 1e-8;
// A function graph's step is not halved below one pixel; nor below this fraction of the
// initial step, which bounds the number of windows when the sample range is many
// thousand pixels wide (an offset of a parametric curve over a long interval).
constexpr double kSmallestStepFraction = 1.0 / 256.0;
constexpr double kRangeWidening = 1.3;
constexpr double kValueLimit = 100000.0;
constexpr double kNarrowRange = 2e-7;
constexpr double kNarrowPadding = 1e-7;
constexpr double kDomainToleranceFraction = 0.0005;
constexpr double kTangentFraction = 0.001;

// Sampled values are cut to this window, so a curve with a pole, such as 1/x near 0, can't stretch
// the reported range without limit.
const HBRealInterval kValueWindow(HBReal(-kValueLimit), HBReal(kValueLimit));

void PadIfNarrow(HBRealInterval& range) {
    if (range.upper - range.lower < HBReal(kNarrowRange)) {
        range.lower = range.lower - HBReal(kNarrowPadding);
        range.upper = range.upper + HBReal(kNarrowPadding);
    }
}

}  // namespace

// --- Graph ---------------------------------------------------------------------------------

void Graph::Sample(HBRealInterval& xRange, HBRealInterval& yRange) {
    const HBRealInterval range = GetSampleRange();
    // The adapters call the virtual X and Y of this graph, so a subclass that overrides only those
    // is sampled correctly here.
    HBGraphX fx(*this);
    HBGraphY fy(*this);
    xRange =
        Intersection(SampleValueRange(fx, range.lower, range.upper, HBReal(0.0)), kValueWindow);
    yRange =
        Intersection(SampleValueRange(fy, range.lower, range.upper, HBReal(0.0)), kValueWindow);
    PadIfNarrow(xRange);
    PadIfNarrow(yRange);
}

void Graph::WidenRange(HBRealInterval& interval) const {
    // For example, -10 to 10 becomes -13 to 13.
    interval = Scaled(interval, HBReal(kRangeWidening));
}

void Graph::Compute(GraphDrawTarget& target) {
    const HBReal pixel = target.GetPixelSize();
    pixelSize_ = pixel;
    // A pixel that is not a positive number gives no resolution to sample at.
    if (!pixel.IsFinite() || !(pixel.GetValue() >= kSmallestPixel) ||
        !std::isfinite(pixel.GetValue())) {
        // By now pixelSize_ holds the refused value, while sampleStep_ keeps the one from an
        // earlier run.
        return;
    }
    const HBReal tolerance = HBReal(0.5) * pixel;
    const HBRealInterval range = GetSampleRange();
    // A range 20 wide gives a first step of 0.08, which the walker then adapts.
    sampleStep_ = (range.upper - range.lower) * HBReal::Reciprocal(HBReal(kSampleSteps));
    GraphWalker walker(*this, range.lower, range.upper, sampleStep_, tolerance, target);
    if (IsFunctionGraph()) {
        // The larger of the two limits wins. With a step of 0.08 the floor is 0.0003125, so a
        // pixel of 0.02 decides; a pixel of 0.0001 would yield to the floor.
        const HBReal floor = HBReal(kSmallestStepFraction) * sampleStep_;
        walker.SetSmallestStep(floor > pixel ? floor : pixel);
    }
    while (walker.Step()) walker.EmitStep();
}

void Graph::Recompute(GraphDrawTarget& target) {
    const s_region region = target.GetRegion();
    // Assigned directly, not through SetParameterRange, which a ParametricGraph overrides to
    // replace its t-interval. Drawing must leave that interval alone.
    parameterRange_ = HBRealInterval(region.left, region.right);
    valueRange_ = HBRealInterval(region.bottom, region.top);
    PrepareRanges();
    Compute(target);
}

void Graph::CopySettings(const Graph& other) {
    parameterRange_ = other.parameterRange_;
    valueRange_ = other.valueRange_;
    sampleStep_ = other.sampleStep_;
    flags_ = other.flags_;
    setting1_ = other.setting1_;
    setting2_ = other.setting2_;
    settingPoint_ = other.settingPoint_;
    setting3_ = other.setting3_;
}

// The result is not normalised: its length grows with h, so callers that need a direction must
// scale it themselves, as PointAt does with UnitNormal.
s_vector Graph::Tangent(const HBReal& t) {
    const HBRealInterval range = GetSampleRange();
    const HBReal h = HBReal(kTangentFraction) * (range.upper - range.lower);
    const s_point p(X(t), Y(t));
    const HBReal ahead = t + h;
    return s_point(X(ahead), Y(ahead)) - p;
}

// --- SimpleGraph -----------------------------------------------------------------------------

void SimpleGraph::Sample(HBRealInterval& xRange, HBRealInterval& yRange) {
    xRange = parameterRange_;
    yRange = Intersection(
        SampleValueRange(*f_, parameterRange_.lower, parameterRange_.upper, HBReal(0.0)),
        kValueWindow);
}

std::unique_ptr<Graph> SimpleGraph::Clone() const {
    auto copy = std::make_unique<SimpleGraph>(f_->Clone());
    copy->CopySettings(*this);
    return copy;
}

void SimpleGraph::PrepareRanges() {
    const HBReal tolerance =
        HBReal(kDomainToleranceFraction) * (parameterRange_.upper - parameterRange_.lower);
    // Overwrites the range with the narrower one. Recompute reloads it from the region first, so
    // shrinking doesn't build up from one drawing to the next.
    parameterRange_ = FindDomain(*f_, parameterRange_.lower, parameterRange_.upper, tolerance);
}

// --- ParametricGraph -------------------------------------------------------------------------

ParametricGraph::ParametricGraph(std::unique_ptr<HBFunction> fx, std::unique_ptr<HBFunction> fy,
                                 const HBReal& lower, const HBReal& upper)
    : fy_(std::move(fy)), fx_(std::move(fx)), tInterval_(lower, upper) {
    // Added to the default bit, which gives 0x0011.
    flags_ |= kFlagParametric;
}

void ParametricGraph::Sample(HBRealInterval& xRange, HBRealInterval& yRange) {
    const HBRealInterval range = GetSampleRange();
    xRange =
        Intersection(SampleValueRange(*fx_, range.lower, range.upper, HBReal(0.0)), kValueWindow);
    yRange =
        Intersection(SampleValueRange(*fy_, range.lower, range.upper, HBReal(0.0)), kValueWindow);
}

std::unique_ptr<Graph> ParametricGraph::Clone() const {
    return std::make_unique<ParametricGraph>(fx_->Clone(), fy_->Clone(), tInterval_.lower,
                                             tInterval_.upper);
}

HBRealInterval FunctionAsParametricGraph::GetSampleRange() const {
    // Worked out on each call, so it follows changes to either interval: t from 0 to 20 with a
    // parameter range of -10 to 10 is sampled from 0 to 10.
    return Intersection(tInterval_, parameterRange_);
}

// Overridden so that the copy keeps this class; the inherited Clone would build a plain
// ParametricGraph, which ignores the parameter range when sampled.
std::unique_ptr<Graph> FunctionAsParametricGraph::Clone() const {
    return std::make_unique<FunctionAsParametricGraph>(fx_->Clone(), fy_->Clone(), tInterval_.lower,
                                                       tInterval_.upper);
}

// --- OffsetGraph -----------------------------------------------------------------------------

OffsetGraph::OffsetGraph(std::unique_ptr<Graph> base, const HBReal& distance)
    : base_(std::move(base)), distance_(distance) {
    // The base is dereferenced and evaluated during construction, so it must not be null.
    const HBReal lower = base_->GetSampleRange().lower;
    // A parameter that differs from the lower end, so that PointAt fills the cache.
    cachedParameter_ = lower + HBReal(1.0);
    PointAt(lower);
}

s_point OffsetGraph::PointAt(const HBReal& t) {
    // The walk asks for X and Y separately at the same t; the second request is answered here
    // without evaluating the base again.
    if (t == cachedParameter_) return cachedPoint_;
    const s_vector normal = base_->Tangent(t).UnitNormal().Negated();
    const s_point p(base_->X(t), base_->Y(t));
    cachedPoint_ = p + distance_ * normal;
    cachedParameter_ = t;
    return cachedPoint_;
}

std::unique_ptr<Graph> OffsetGraph::Clone() const {
    auto copy = std::make_unique<OffsetGraph>(base_->Clone(), distance_);
    copy->CopySettings(*this);
    return copy;
}

void OffsetGraph::PrepareRanges() {
    base_->PrepareRanges();
    // Replaces the range Recompute took from the region, so that GetParameterRange agrees with the
    // base after it has adjusted its own.
    parameterRange_ = base_->GetParameterRange();
}

}  // namespace qb
