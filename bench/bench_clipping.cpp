// Rectangle clipping as the drawing layer does it on every frame: segments and infinite lines
// clipped to the view, the outline tests of conics and circles, and the outline of an ellipse
// sampled and clipped piece by piece.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_segment.h"
#include "engine/numeric/s_vector.h"

namespace {

using qb::ConicKind;
using qb::HBReal;
using qb::s_circle;
using qb::s_ellipse;
using qb::s_line;
using qb::s_point;
using qb::s_region;
using qb::s_segment;
using qb::s_vector;

constexpr double kPi = 3.14159265358979323846;

// The view: left -10, bottom -7, right 10, top 7.
s_region View() { return s_region(HBReal(-10), HBReal(-7), HBReal(10), HBReal(7)); }

// 1024 random segments with ends in [-30, 30]^2, about a third of them meeting the view.
std::vector<s_segment> RandomSegments() {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> coordinate(-30.0, 30.0);
    std::vector<s_segment> segments;
    for (int i = 0; i < 1024; ++i)
        segments.emplace_back(coordinate(random), coordinate(random), coordinate(random),
                              coordinate(random));
    return segments;
}

// Per segment: one of the given ones, in turn.
void RunClipSegments(benchmark::State& state, const std::vector<s_segment>& segments) {
    const s_region view = View();
    std::size_t i = 0;
    for (auto _ : state) {
        bool visible = false;
        s_segment clipped = segments[i].ClipToRegion(view, visible);
        benchmark::DoNotOptimize(clipped);
        benchmark::DoNotOptimize(visible);
        i = (i + 1) & (segments.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ClipSegment_Random(benchmark::State& state) { RunClipSegments(state, RandomSegments()); }
BENCHMARK(BM_ClipSegment_Random);

void BM_ClipSegment_Inside(benchmark::State& state) {
    RunClipSegments(state, std::vector<s_segment>(1024, s_segment(-3, -2, 4, 5)));
}
BENCHMARK(BM_ClipSegment_Inside);

// Both ends beyond two edges: all four moves.
void BM_ClipSegment_Across(benchmark::State& state) {
    RunClipSegments(state, std::vector<s_segment>(1024, s_segment(-25, 12, 22, -14)));
}
BENCHMARK(BM_ClipSegment_Across);

void BM_ClipLine(benchmark::State& state) {
    const s_region view = View();
    std::vector<s_line> lines;
    for (int k = 0; k < 64; ++k) {
        const double a = 2 * kPi * k / 64;
        lines.emplace_back(s_vector(std::cos(a), std::sin(a)), HBReal(std::fmod(k * 1.7, 12.0)));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        bool visible = false;
        s_segment piece = view.ClipLine(lines[i], visible);
        benchmark::DoNotOptimize(piece);
        i = (i + 1) & 63;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClipLine);

// The outline tests, by the path they take.
void RunIntersectsConic(benchmark::State& state, const s_ellipse& conic) {
    const s_region view = View();
    for (auto _ : state) benchmark::DoNotOptimize(view.IntersectsConic(conic));
}

// Corners on both sides: decided by the four corner values.
void BM_IntersectsConic_EllipseCrossing(benchmark::State& state) {
    RunIntersectsConic(state,
                       s_ellipse(s_point(8, 0), s_point(14, 0), s_point(8, 3), ConicKind::Ellipse));
}
BENCHMARK(BM_IntersectsConic_EllipseCrossing);

// The ellipse inside the view: corners outside, decided by the first axis segment.
void BM_IntersectsConic_EllipseInside(benchmark::State& state) {
    RunIntersectsConic(
        state, s_ellipse(s_point(1, 1), s_point(4, 2), s_point(0.5, 2.5), ConicKind::Ellipse));
}
BENCHMARK(BM_IntersectsConic_EllipseInside);

// The ellipse beside the view: four edges solved with the conic.
void BM_IntersectsConic_EllipseMissing(benchmark::State& state) {
    RunIntersectsConic(
        state, s_ellipse(s_point(20, 20), s_point(23, 20), s_point(20, 22), ConicKind::Ellipse));
}
BENCHMARK(BM_IntersectsConic_EllipseMissing);

// Corners between the branches, branches through the side edges: four edges solved.
void BM_IntersectsConic_HyperbolaThroughEdges(benchmark::State& state) {
    RunIntersectsConic(
        state, s_ellipse(s_point(0, 0), s_point(9.5, 0), s_point(0, 10), ConicKind::Hyperbola));
}
BENCHMARK(BM_IntersectsConic_HyperbolaThroughEdges);

void BM_IntersectsCircle(benchmark::State& state) {
    const s_region view = View();
    const s_circle circle(12, 3, 4);
    for (auto _ : state) benchmark::DoNotOptimize(view.IntersectsCircle(circle));
}
BENCHMARK(BM_IntersectsCircle);

// An ellipse half in the view traced with 180 points (sampled once) and clipped piece by piece.
void BM_ClipConicOutline_180(benchmark::State& state) {
    const s_region view = View();
    const s_ellipse conic(s_point(6, 1), s_point(13, 3), s_point(5, 4), ConicKind::Ellipse);
    std::vector<s_point> samples;
    for (int k = 0; k <= 180; ++k)
        samples.push_back(conic.PointAtParameter(HBReal(2 * kPi * k / 180)));
    for (auto _ : state) {
        int drawn = 0;
        if (view.IntersectsConic(conic)) {
            for (int k = 0; k < 180; ++k) {
                bool visible = false;
                s_segment piece = s_segment(samples[k], samples[k + 1]).ClipToRegion(view, visible);
                benchmark::DoNotOptimize(piece);
                drawn += visible ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations() * 180);
}
BENCHMARK(BM_ClipConicOutline_180);

// The same with the sampling included (PointAtParameter builds the frame per point).
void BM_SampleAndClipConicOutline_180(benchmark::State& state) {
    const s_region view = View();
    const s_ellipse conic(s_point(6, 1), s_point(13, 3), s_point(5, 4), ConicKind::Ellipse);
    for (auto _ : state) {
        int drawn = 0;
        s_point previous = conic.PointAtParameter(HBReal(0.0));
        for (int k = 1; k <= 180; ++k) {
            const s_point next = conic.PointAtParameter(HBReal(2 * kPi * k / 180));
            bool visible = false;
            s_segment piece = s_segment(previous, next).ClipToRegion(view, visible);
            benchmark::DoNotOptimize(piece);
            drawn += visible ? 1 : 0;
            previous = next;
        }
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations() * 180);
}
BENCHMARK(BM_SampleAndClipConicOutline_180);

}  // namespace
