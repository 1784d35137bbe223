// What the layers behind the figure cost a repaint of the draw view on the screen: the
// same constrained figure of about 200 items (a zigzag chain of 51 points at constrained
// distances, joined by segments that carry distance measures, with the points' names)
// painted by its canvas with the grid and the axes (ticks and numbers) shown, and
// without them, at zoom 1 and zoom 100.
//
// BM_BackgroundRepaint: the canvas is asked to repaint with nothing in the view changed;
// the grid (and the axes with their ticks, where nothing drawn before them comes near
// them) come from the kept background picture. BM_BackgroundPanRepaint: the view is
// panned by one pixel before each repaint, as while scrolling or dragging the view, so
// the background picture is made again every time (moved by the pixel, with the strip
// that came into view drawn anew).
//
// Arguments: background (0 grid and axes hidden; 1 shown, the axes added after the figure
// and so drawn above it: the figure meets them all along, so they are kept in a clear
// picture of their own laid over the figure; 2 shown, the axes added first and so drawn
// beneath the figure, kept in the background picture), zoom (1 or 100).
// The 90th percentile over single paints comes with the repetitions (paint_percentile.h).
// Needs a display: xvfb-run -a bench/bench_background_repaint

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <utility>

#include "bench/chain_figure.h"
#include "bench/paint_percentile.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/window/tests/test_frame.h"

namespace qb {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
// The background argument.
constexpr int kHidden = 0;
constexpr int kAxesBeneath = 2;

using bench::BuildChain;
using bench::StartToolkitOnce;


// The figure in a draw view in a window, with or without grid and axes, at a zoom.
class BackgroundFigure {
public:
    BackgroundFigure(int background, double zoom) {
        frame_ = new drawview_window_test::TestViewFrame(wxSize(kWidth + 40, kHeight + 80));
        frame_->Show();
        document_.SetFrameServices(services_);
        services_->view = &view_;
        if (!view_.OnCreate(&document_, 0)) {
            std::cerr << "the view could not open\n";
            std::abort();
        }
        if (background == kAxesBeneath) view_.SyncAxisItems();
        BuildChain(document_, true);
        document_.SolveAndRefresh(true);
        view_.GetCanvas()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints_;
            event.Skip();
        });
        wxYield();
        Paint();
        view_.GetAxesProperties().SetVisible(background != kHidden);
        view_.GetGridProperties().SetVisible(background != kHidden);
        view_.SyncAxisItems();
        view_.GetCanvas()->GetTransform()->ZoomBy(zoom);
        Paint();
    }
    bool Paint() {
        const int before = paints_;
        view_.GetCanvas()->Refresh(false);
        view_.GetCanvas()->Update();
        return paints_ > before;
    }
    // One pixel to the right, then back: the view changed, the grid is rendered anew.
    void Nudge() {
        ViewTransform& t = *view_.GetCanvas()->GetTransform();
        nudged_ = !nudged_;
        t.Pan(t.DeviceToPageVector(wxSize(nudged_ ? 1 : -1, 0)));
    }
    std::size_t Drawn() const { return view_.GetShapeCache().Size(); }
    unsigned BackgroundRenders() const { return view_.GetCanvas()->GetBackgroundPicture().GetRenderCount(); }
    unsigned KeptAxesPaints() const { return view_.GetCanvas()->GetBackgroundPicture().GetLayerPaintCount(); }
    unsigned AxesLaidOver() const { return view_.GetCanvas()->GetBackgroundPicture().GetOverPaintCount(); }
    std::size_t Ticks() const {
        std::size_t drawn = 0;
        for (const auto& [axis, record] : view_.GetTickRecords()) drawn += record.majorDev >= 5 ? 1 : 0;
        return drawn;
    }

private:
    drawview_window_test::TestViewFrame* frame_ = nullptr;
    ktDoc document_;
    std::shared_ptr<drawview_window_test::TestDocumentServices> services_ =
        std::make_shared<drawview_window_test::TestDocumentServices>();
    ktDrawView view_;
    int paints_ = 0;
    bool nudged_ = false;
};

BackgroundFigure& Figure(int background, int zoom) {
    if (!StartToolkitOnce()) {
        std::cerr << "no display: run under xvfb-run\n";
        std::abort();
    }
    static std::map<std::pair<int, int>, std::unique_ptr<BackgroundFigure>> figures;
    auto& figure = figures[{background, zoom}];
    if (!figure) figure = std::make_unique<BackgroundFigure>(background, zoom);
    return *figure;
}

void Report(benchmark::State& state, BackgroundFigure& figure, int unpainted, unsigned rendersBefore,
            unsigned keptAxesBefore, unsigned laidOverBefore) {
    if (unpainted > 0) state.SkipWithError("the canvas did not paint");
    state.counters["background_renders"] = static_cast<double>(figure.BackgroundRenders() - rendersBefore);
    state.counters["kept_axes_paints"] = static_cast<double>(figure.KeptAxesPaints() - keptAxesBefore);
    state.counters["axes_laid_over"] = static_cast<double>(figure.AxesLaidOver() - laidOverBefore);
    state.counters["drawn"] = static_cast<double>(figure.Drawn());
    state.counters["tick_axes"] = static_cast<double>(figure.Ticks());
}

void BM_BackgroundRepaint(benchmark::State& state) {
    BackgroundFigure& figure = Figure(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int unpainted = 0;
    const unsigned rendersBefore = figure.BackgroundRenders();
    const unsigned keptAxesBefore = figure.KeptAxesPaints();
    const unsigned laidOverBefore = figure.AxesLaidOver();
    for (auto _ : state)
        if (!figure.Paint()) ++unpainted;
    Report(state, figure, unpainted, rendersBefore, keptAxesBefore, laidOverBefore);
}
BENCHMARK(BM_BackgroundRepaint)
    ->ArgsProduct({{1, 2, 0}, {1, 100}})
    ->ComputeStatistics("p90", bench::Percentile90)
    ->Unit(benchmark::kMillisecond);

void BM_BackgroundPanRepaint(benchmark::State& state) {
    BackgroundFigure& figure = Figure(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int unpainted = 0;
    const unsigned rendersBefore = figure.BackgroundRenders();
    const unsigned keptAxesBefore = figure.KeptAxesPaints();
    const unsigned laidOverBefore = figure.AxesLaidOver();
    for (auto _ : state) {
        figure.Nudge();
        if (!figure.Paint()) ++unpainted;
    }
    Report(state, figure, unpainted, rendersBefore, keptAxesBefore, laidOverBefore);
}
BENCHMARK(BM_BackgroundPanRepaint)
    ->ArgsProduct({{1, 2, 0}, {1, 100}})
    ->ComputeStatistics("p90", bench::Percentile90)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
