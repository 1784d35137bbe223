// The figure's extent in a draw view on the screen: the zigzag chain of 51 points with
// their labels, segments and distance measures (about 200 items).
//
// BM_FigureExtentMeasured measures it afresh: both walks over the items, the drawn ones
// recorded on a context of the measure's own. BM_FigureExtentKept asks the view for it
// with nothing changed since it last measured: what it kept.
//
// The others run what the user does in the window and count, per iteration, how often
// the extent was asked for (every ask measured the figure before the extent was kept) and
// how often it was measured: a pan step as the pan drag makes it (the scroll bars follow
// every move), a zoom step, zoom to fit, and a drag move of the chain's last point followed
// by the paint. BM_PanStepWithoutScrollBars pans without the scroll bars: the difference
// is what the scroll bars add to a pan step.
//
// Needs a display: xvfb-run -a bench/bench_figure_extent

#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "bench/chain_figure.h"
#include "bench/window_figure.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/extent_visitor.h"
#include "ui/drawview/figure_extent_cache.h"

namespace qb {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;

// The chain in a draw view in a shown window, painted once.
class PaintedFigure {
public:
    PaintedFigure() : window_(wxSize(kWidth, kHeight), true) {
        for (int i = 0; i < 50 && !Transform().IsResolutionSet(); ++i) {
            View().RepaintNow();
            wxYield();
        }
        if (!Transform().IsResolutionSet()) {
            std::cerr << "the canvas was never painted\n";
            std::abort();
        }
        View().RepaintNow();
    }

    ktDrawView& View() { return window_.View(); }
    ktDoc& Document() { return window_.Document(); }
    ViewTransform& Transform() { return *View().GetTransform(); }
    ktItemWeakRef Last() const { return window_.Last(); }
    unsigned Measures() const { return window_.View().GetFigureExtentCache().GetMeasureCount(); }
    unsigned Asks() const { return window_.View().GetFigureExtentCache().GetAskCount(); }

private:
    bench::WindowFigure window_;
};

PaintedFigure& Figure() {
    if (!bench::StartToolkitOnce()) {
        std::cerr << "no display: run under xvfb-run\n";
        std::abort();
    }
    static PaintedFigure figure;
    return figure;
}

// Per iteration, as counters: how often the extent was asked for (each ask measured the
// figure before it was kept) and how often it was measured.
class MeasureCounter {
public:
    explicit MeasureCounter(const PaintedFigure& figure)
        : figure_(figure), asks_(figure.Asks()), measures_(figure.Measures()) {}
    void Report(benchmark::State& state) const {
        state.counters["asks"] =
            benchmark::Counter(static_cast<double>(figure_.Asks() - asks_), benchmark::Counter::kAvgIterations);
        state.counters["measures"] = benchmark::Counter(static_cast<double>(figure_.Measures() - measures_),
                                                        benchmark::Counter::kAvgIterations);
    }

private:
    const PaintedFigure& figure_;
    unsigned asks_;
    unsigned measures_;
};

void BM_FigureExtentMeasured(benchmark::State& state) {
    PaintedFigure& figure = Figure();
    for (auto _ : state) {
        ktDrawView::ExtentVisitor visitor(&figure.View(), &figure.Document(), false, false);
        benchmark::DoNotOptimize(visitor.Measure());
    }
}
BENCHMARK(BM_FigureExtentMeasured)->Unit(benchmark::kMillisecond);

void BM_FigureExtentKept(benchmark::State& state) {
    PaintedFigure& figure = Figure();
    figure.View().GetFigurePageExtent();
    const MeasureCounter counter(figure);
    for (auto _ : state) benchmark::DoNotOptimize(figure.View().GetFigurePageExtent());
    counter.Report(state);
}
BENCHMARK(BM_FigureExtentKept)->Unit(benchmark::kMillisecond);

// One pixel left or right and back, as a pan drag moves the view.
void PanStep(PaintedFigure& figure, bool& left, bool withScrollBars) {
    ViewTransform& t = figure.Transform();
    t.Pan(t.DeviceToPageVector(wxSize(left ? -1 : 1, 0)));
    left = !left;
    if (withScrollBars) figure.View().UpdateScrollbars();
}

void BM_PanStep(benchmark::State& state) {
    PaintedFigure& figure = Figure();
    const MeasureCounter counter(figure);
    bool left = true;
    for (auto _ : state) PanStep(figure, left, true);
    counter.Report(state);
}
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond);

void BM_PanStepWithoutScrollBars(benchmark::State& state) {
    PaintedFigure& figure = Figure();
    bool left = true;
    for (auto _ : state) PanStep(figure, left, false);
}
BENCHMARK(BM_PanStepWithoutScrollBars)->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State& state) {
    PaintedFigure& figure = Figure();
    const MeasureCounter counter(figure);
    bool in = true;
    for (auto _ : state) {
        if (in) figure.View().ZoomIn();
        else figure.View().ZoomOut();
        in = !in;
    }
    counter.Report(state);
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

void BM_ZoomToFit(benchmark::State& state) {
    PaintedFigure& figure = Figure();
    unsigned asks = 0;
    unsigned measures = 0;
    bool in = true;
    for (auto _ : state) {
        // Off the fit first, so that every fit has something to do.
        state.PauseTiming();
        if (in) figure.View().ZoomIn();
        else figure.View().ZoomOut();
        in = !in;
        const unsigned asked = figure.Asks();
        const unsigned measured = figure.Measures();
        state.ResumeTiming();
        figure.View().ZoomToFit();
        asks += figure.Asks() - asked;
        measures += figure.Measures() - measured;
    }
    state.counters["asks"] = benchmark::Counter(static_cast<double>(asks), benchmark::Counter::kAvgIterations);
    state.counters["measures"] = benchmark::Counter(static_cast<double>(measures), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ZoomToFit)->Unit(benchmark::kMillisecond);

// A drag move of the chain's last point (the engine solves, the views are told) and the
// paint that shows it: no measure of the extent belongs to it.
void BM_DragMoveAndPaint(benchmark::State& state) {
    PaintedFigure& figure = Figure();
    figure.View().ZoomToFit();
    constraint_engine& engine = *figure.Document().GetEngine();
    engine.ClearRemovalMarks();
    engine.MarkForRemoval(figure.Last().lock()->GetEngineObject());
    const MeasureCounter counter(figure);
    double phase = 0.0;
    for (auto _ : state) {
        phase += 0.05;
        engine.DragSelection(s_vector(HBReal(0.01 * std::cos(phase)), HBReal(0.01 * std::sin(phase))));
        benchmark::DoNotOptimize(engine.ResolveConstraints(true));
        figure.Document().UpdateAllViews();
        figure.View().RepaintNow();
    }
    engine.EndTrial();
    engine.ClearRemovalMarks();
    counter.Report(state);
}
BENCHMARK(BM_DragMoveAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
