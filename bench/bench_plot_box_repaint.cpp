// A plot box of ten curves repainted as the canvas repaints it: the box image draws the
// frame and the title and has the box's chart draw its axes and curves into the box. The
// curves' pieces are sampled afresh at every paint, but the layers themselves (with their
// domain and range searches) are rebuilt only when the box's data or looks changed.
//
// BM_PlotBoxRepaint repaints the unchanged box; the counter "rebuilds" is the number of
// layer rebuilds per repaint (0: no search ran). BM_PlotBoxRepaintRebuilding rebuilds the
// layers before each repaint, as a box whose data changed every time would: the difference
// is what the kept layers save.
//
// Needs a display: xvfb-run -a bench/bench_plot_box_repaint

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <memory>

#include "bench/chain_figure.h"
#include "doc/items/boxes/plot_box.h"
#include "engine/codegen/engine_initialization.h"
#include "engine/expr/rvalue_factory.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/plots/output_windows_install.h"
#include "ui/plots/plot.h"
#include "ui/views/output_box_images.h"

namespace qb {
namespace {

constexpr int kOutputs = 10;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Ten outputs of t over [0, 4]: t, t^2, sin(i t) and the like.
ktPlotDataPtr TenCurves() {
    auto data = std::make_shared<ktPlotData>();
    const SymScalar t{RValueFactory::MakeVariable(HBName(L"t"), HBReal(1.0))};
    data->SetVariable(ktVariable{HBName(L"t"), t, false});
    data->rangeStart = 0.0;
    data->rangeEnd = 4.0;
    for (int i = 0; i < kOutputs; ++i) {
        const SymScalar value = t * SymScalar(HBReal(i + 1.0)) - t * t * SymScalar(HBReal(0.1 * i)) +
                                Sqrt(t + SymScalar(HBReal(1.0)));
        ktResult output(SymExpression(value), ktResult::kStateComplete);
        output.name = HBName(wxString::Format(wxS("y%d"), i).ToStdWstring());
        data->AddOutput(output);
    }
    return data;
}

struct PlotBoxScene {
    PlotBoxScene() : bitmap(kWidth, kHeight, 24) {
        view.SetResolution(96, 96);
        view.SetVisibleDeviceRect(wxRect(0, 0, kWidth, kHeight));
        box = std::make_shared<ktPlotBox>(ktBoxRect{10.0, 10.0, 180.0, 130.0}, TenCurves());
        reference = box;
    }
    void Paint() {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        wxGCDC gc(memory);
        dvDC dc(&gc);
        dc.SetViewRect(wxRect(0, 0, kWidth, kHeight));
        image.Draw(&dc, &view, reference);
    }
    ktPlot* Chart() const { return static_cast<ktPlotBoxWindow*>(box->GetWindow())->GetPlot(); }

    wxBitmap bitmap;
    ViewTransform view;
    ktPlotBoxImage image;
    std::shared_ptr<ktPlotBox> box;
    ktItemWeakRef reference;
};

bool StartOnce() {
    static const bool started = [] {
        if (!bench::StartToolkitOnce()) return false;
        InitializeEngine();
        InstallOutputWindows();
        return true;
    }();
    return started;
}

void BM_PlotBoxRepaint(benchmark::State& state) {
    if (!StartOnce()) {
        state.SkipWithError("no display");
        return;
    }
    PlotBoxScene scene;
    scene.Paint();  // the first paint fits the view to the curves
    const int before = scene.Chart()->GetRebuildCount();
    for (auto _ : state) scene.Paint();
    state.counters["rebuilds"] = benchmark::Counter(scene.Chart()->GetRebuildCount() - before,
                                                    benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlotBoxRepaint)->Unit(benchmark::kMillisecond);

void BM_PlotBoxRepaintRebuilding(benchmark::State& state) {
    if (!StartOnce()) {
        state.SkipWithError("no display");
        return;
    }
    PlotBoxScene scene;
    scene.Paint();
    const int before = scene.Chart()->GetRebuildCount();
    for (auto _ : state) {
        scene.Chart()->RebuildLayers();
        scene.Paint();
    }
    state.counters["rebuilds"] = benchmark::Counter(scene.Chart()->GetRebuildCount() - before,
                                                    benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlotBoxRepaintRebuilding)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
