// One repaint of the draw view's figure into a memory bitmap, as the canvas paints it:
// the record pass that files every item's shapes for picking, then the draw pass with the
// highlights beneath the items, through the real item images on an anti-aliased graphics
// context, with the typeset values and the points' names drawn from the pictures of a
// value bitmap set kept across paints. The figure is a zigzag chain of 51 points, each at a constrained distance from
// the one before, joined by segments that each carry a numeric distance measure: with
// the points' name labels about 200 items.
//
// The second benchmark drags the last point of the chain one step, has the engine
// re-solve the figure (the whole chain follows) and repaints: the cost of one mouse move
// of a drag as the user sees it.
//
// The argument 1 draws the figure with its measures, 0 the same figure without them (the
// share of the typeset values).
//
// BM_CanvasRepaint paints the same figure on the screen: a draw view in a window, its
// canvas asked to repaint and its paint handler run, with the canvas's own value bitmaps,
// character widths and background picture (the grid and the page boundary).
//
// BM_CanvasExpose paints it again because the window system asked (an expose): nothing
// in the figure or the view changed, so the canvas copies the picture it kept.
//
// The repaint's 90th percentile over single paints comes with the repetitions (see
// paint_percentile.h).
//
// Needs a display: xvfb-run -a bench/bench_figure_repaint

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "bench/chain_figure.h"
#include "bench/paint_percentile.h"
#include "bench/window_figure.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/canvas.h"
#include "ui/notation/value_buffer_set.h"

namespace qb {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;

using bench::BuildChain;
using bench::StartToolkitOnce;


// The document, a view on it drawing through its own transform (48 pixels per world unit,
// the origin in the middle of the bitmap), and the bitmap with its graphics context.
struct RepaintFigure {
    explicit RepaintFigure(bool measures) : withMeasures(measures) {
        view.SetDocument(&document);
        view.UseOwnTransform();
        ViewTransform& t = *view.GetOwnTransform();
        t.SetResolution(96, 96);
        t.SetWorldOriginOnPage(s_point(HBReal(kWidth / 2 * 25.4 / 96), HBReal(kHeight / 2 * 25.4 / 96)));
        t.SetVisibleDeviceRect(wxRect(0, 0, kWidth, kHeight));
        memory.SelectObject(bitmap);
        graphics = std::make_unique<wxGCDC>(memory);
        dc.SetDC(graphics.get());
        dc.SetViewRect(wxRect(0, 0, kWidth, kHeight));
        // The screen's typeset values come from the value bitmaps, kept across paints as
        // the canvas keeps them.
        dc.SetValueBufferSet(std::make_shared<ktValueBufferSet>(&t));
        Build();
    }

    void Build() { last = BuildChain(document, withMeasures); }

    void Repaint() {
        graphics->SetBackground(*wxWHITE_BRUSH);
        graphics->Clear();
        view.RecordItems(dc);
        view.DrawItems(dc);
    }

    std::size_t CountItems() const {
        std::size_t count = 0;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items()) count += item ? 1 : 0;
        return count;
    }

    bool withMeasures;
    ktDoc document;
    ktDrawView view;
    wxBitmap bitmap{kWidth, kHeight, 24};
    wxMemoryDC memory;
    std::unique_ptr<wxGCDC> graphics;
    dvDC dc;
    ktItemWeakRef last;
};

// The figure with its measures (the benchmarks' argument 1) or without them (0).
RepaintFigure& Figure(bool withMeasures) {
    if (!StartToolkitOnce()) {
        std::cerr << "no display: run under xvfb-run\n";
        std::abort();
    }
    static RepaintFigure measured(true);
    static RepaintFigure bare(false);
    return withMeasures ? measured : bare;
}

// The same figure in a draw view in a window, painted on the screen by its canvas.
class CanvasFigure {
public:
    explicit CanvasFigure(bool withMeasures) : window_(wxSize(kWidth, kHeight), withMeasures) {
        Canvas().Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints_;
            event.Skip();
        });
        wxYield();
        Paint();
    }
    // Invalidated and painted at once; false when the paint handler did not run.
    bool Paint() {
        const int before = paints_;
        Canvas().Refresh(false);
        Canvas().Update();
        return paints_ > before;
    }
    // Invalidated as the window system does it, bypassing the canvas's own invalidation
    // that the program's changes go through.
    bool Expose() {
        const int before = paints_;
        Canvas().wxPanel::Refresh(false);
        Canvas().Update();
        return paints_ > before;
    }
    unsigned FigureDraws() const { return window_.View().GetCanvas()->GetFigureDrawCount(); }
    std::size_t Drawn() const { return window_.View().GetShapeCache().Size(); }
    unsigned BackgroundRenders() const {
        return window_.View().GetCanvas()->GetBackgroundPicture().GetRenderCount();
    }
    ktDoc& Document() { return window_.Document(); }

private:
    ktCanvas& Canvas() { return *window_.View().GetCanvas(); }

    bench::WindowFigure window_;
    int paints_ = 0;
};

CanvasFigure& OnCanvas(bool withMeasures) {
    if (!StartToolkitOnce()) {
        std::cerr << "no display: run under xvfb-run\n";
        std::abort();
    }
    static CanvasFigure measured(true);
    static CanvasFigure bare(false);
    return withMeasures ? measured : bare;
}

// One repaint of the canvas; kept out of line so that a profiler can be told to record
// just the timed paints (valgrind --toggle-collect=*RepaintCanvasOnce*).
[[gnu::noinline]] bool RepaintCanvasOnce(CanvasFigure& figure) { return figure.Paint(); }

void BM_CanvasRepaint(benchmark::State& state) {
    CanvasFigure& figure = OnCanvas(state.range(0) != 0);
    int unpainted = 0;
    const unsigned rendersBefore = figure.BackgroundRenders();
    const unsigned drawsBefore = figure.FigureDraws();
    for (auto _ : state)
        if (!RepaintCanvasOnce(figure)) ++unpainted;
    if (unpainted > 0) state.SkipWithError("the canvas did not paint");
    // Each repaint draws the figure once: a paint that invalidated the canvas again would
    // have it drawn twice or more.
    state.counters["figure_draws"] =
        benchmark::Counter(static_cast<double>(figure.FigureDraws() - drawsBefore), benchmark::Counter::kAvgIterations);
    // The grid and page boundary come from the kept background picture: drawn again only
    // when the view changes, never in this loop.
    state.counters["background_renders"] = static_cast<double>(figure.BackgroundRenders() - rendersBefore);
    std::size_t items = 0;
    for (const auto& item : figure.Document().GetItemSet()->DrawOrder().Items()) items += item ? 1 : 0;
    state.counters["items"] = static_cast<double>(items);
    state.counters["drawn"] = static_cast<double>(figure.Drawn());
}
BENCHMARK(BM_CanvasRepaint)
    ->Arg(1)
    ->Arg(0)
    ->ComputeStatistics("p90", bench::Percentile90)
    ->Unit(benchmark::kMillisecond);

void BM_CanvasExpose(benchmark::State& state) {
    CanvasFigure& figure = OnCanvas(state.range(0) != 0);
    figure.Paint();
    int unpainted = 0;
    const unsigned drawsBefore = figure.FigureDraws();
    for (auto _ : state)
        if (!figure.Expose()) ++unpainted;
    if (unpainted > 0) state.SkipWithError("the canvas did not paint");
    // Each expose copies the kept picture: the figure is never drawn in this loop.
    state.counters["figure_draws"] = static_cast<double>(figure.FigureDraws() - drawsBefore);
}
BENCHMARK(BM_CanvasExpose)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RepaintFigure(benchmark::State& state) {
    RepaintFigure& figure = Figure(state.range(0) != 0);
    figure.Repaint();
    for (auto _ : state) {
        figure.Repaint();
        benchmark::DoNotOptimize(figure.view.GetShapeCache().Size());
    }
    state.counters["items"] = static_cast<double>(figure.CountItems());
    state.counters["drawn"] = static_cast<double>(figure.view.GetShapeCache().Size());
}
BENCHMARK(BM_RepaintFigure)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DragStepSolveAndRepaint(benchmark::State& state) {
    RepaintFigure& figure = Figure(state.range(0) != 0);
    constraint_engine& engine = *figure.document.GetEngine();
    engine.ClearRemovalMarks();
    engine.MarkForRemoval(figure.last.lock()->GetEngineObject());
    double phase = 0.0;
    for (auto _ : state) {
        phase += 0.05;
        engine.DragSelection(s_vector(HBReal(0.01 * std::cos(phase)), HBReal(0.01 * std::sin(phase))));
        const graph_result result = engine.ResolveConstraints(true);
        benchmark::DoNotOptimize(result);
        figure.Repaint();
    }
    engine.EndTrial();
    engine.ClearRemovalMarks();
    state.counters["items"] = static_cast<double>(figure.CountItems());
}
BENCHMARK(BM_DragStepSolveAndRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
