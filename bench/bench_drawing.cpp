// Drawing into a memory bitmap through dvDC: segments that reach far beyond the view are
// culled and cut before the toolkit sees them, circles are culled or clipped. Reports the
// time per primitive. Needs a display: run it as xvfb-run -a bench/bench_drawing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "ui/draw/dv_dc.h"

namespace {

constexpr int kBenchViewWidth = 1000;
constexpr int kBenchViewHeight = 800;

void StartGuiToolkitOnce() {
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "bench_drawing";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv);
    }();
    if (!started) throw std::runtime_error("the toolkit could not start: no display?");
}

qb::s_point BenchPoint(double x, double y) { return {qb::HBReal(x), qb::HBReal(y)}; }

// A bitmap the size of a window, its dvDC viewing all of it.
struct BenchCanvas {
    BenchCanvas() : bitmap(kBenchViewWidth, kBenchViewHeight, 24), memory(bitmap), dc(&memory) {
        dc.SetViewRect(wxRect(0, 0, kBenchViewWidth, kBenchViewHeight));
        dc.SetPen(wxPen(*wxBLACK, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
    }
    wxBitmap bitmap;
    wxMemoryDC memory;
    qb::dvDC dc;
};

// Segments from inside the view to points up to a million pixels away in every direction.
// Argument 1: the toolkit draws; 0: drawing is off, which leaves the culling and clipping.
void BM_ClippedSegments(benchmark::State& state) {
    StartGuiToolkitOnce();
    BenchCanvas canvas;
    canvas.dc.SetDrawingEnabled(state.range(0) != 0);
    std::mt19937 random(58);
    std::uniform_real_distribution<double> inside(0, kBenchViewWidth);
    std::uniform_real_distribution<double> far(-1e6, 1e6);
    std::vector<std::pair<qb::s_point, qb::s_point>> segments;
    for (int i = 0; i < 10000; ++i)
        segments.emplace_back(BenchPoint(inside(random), inside(random) * 0.8),
                              BenchPoint(far(random), far(random)));
    for (auto _ : state)
        for (const auto& [a, b] : segments) canvas.dc.DrawSegment(a, b);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_ClippedSegments)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Circles of radius 5 to 300 about points in and around the view, culled when they miss it.
void BM_Circles(benchmark::State& state) {
    StartGuiToolkitOnce();
    BenchCanvas canvas;
    std::mt19937 random(58);
    std::uniform_real_distribution<double> place(-400, 1400);
    std::uniform_real_distribution<double> radius(5, 300);
    std::vector<std::pair<qb::s_point, double>> circles;
    for (int i = 0; i < 1000; ++i)
        circles.emplace_back(BenchPoint(place(random), place(random)), radius(random));
    for (auto _ : state)
        for (const auto& [centre, r] : circles) canvas.dc.DrawCircle(centre, qb::HBReal(r));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(circles.size()));
}
BENCHMARK(BM_Circles)->Unit(benchmark::kMillisecond);

// Filled circles far larger than the view, as when zoomed into a figure: the visible
// interior is a clipped polygon and the visible outline arcs.
void BM_ClippedCircles(benchmark::State& state) {
    StartGuiToolkitOnce();
    BenchCanvas canvas;
    canvas.dc.SetBrush(*wxBLUE_BRUSH);
    std::mt19937 random(58);
    std::uniform_real_distribution<double> place(-2e4, 2e4);
    std::uniform_real_distribution<double> radius(1e4, 3e4);
    std::vector<std::pair<qb::s_point, double>> circles;
    for (int i = 0; i < 1000; ++i)
        circles.emplace_back(BenchPoint(place(random), place(random)), radius(random));
    for (auto _ : state) {
        for (const auto& [centre, r] : circles) {
            canvas.dc.SetBrush(*wxBLUE_BRUSH);
            canvas.dc.DrawClippedCircle(
                BenchPoint(centre.x.GetValue() - r, centre.y.GetValue() - r),
                qb::s_vector(qb::HBReal(2 * r), qb::HBReal(2 * r)));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(circles.size()));
}
BENCHMARK(BM_ClippedCircles)->Unit(benchmark::kMillisecond);

}  // namespace
