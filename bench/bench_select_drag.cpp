// The whole path of one mouse move while the user drags a constrained figure in the draw
// view: the motion event through the view's handlers to the select mode's drag mode, the
// idle step that hands the move to the document, the engine's drag and re-solve, the
// items' own drags and the document's result bookkeeping. The figure has about 200
// objects: units of a point A, a point B at distance 1 from A, the segment AB, the circle
// about A through B, a point C on the circle, a line tangent to the circle at C, and a
// measure of AB; every A is at distance 3 from the previous one, so the whole figure
// follows the dragged first A.
//
// The benchmarks below split the path into stages, from the innermost out:
//   BM_SelectDragEngine    the engine's drag and re-solve of the document's figure
//   BM_SelectDragResults   the document's bookkeeping of its measures' results
//   BM_SelectDragDocument  the document's drag action (engine, items, results, views)
//   BM_SelectDragHeldDocument  the same inside the step that holds a whole drag
//   BM_SelectDragRepaint   the figure drawn into a memory bitmap the size of the canvas
//   BM_SelectDragCanvasPaint  the canvas asked to repaint and its paint handler run
//   BM_SelectDragViewMove  one motion and one idle event sent to the canvas, then the
//                          canvas repainted on the screen (its paint handler run): the
//                          whole path from the event to the painted frame
//
// The figures have 200, 400 and 1,000 items; the whole path's growth with the number of
// items is fitted in the same run (the counter growth_exponent of the largest figure, and
// a line printed at the end).
//
// It needs a display: xvfb-run -a bench/bench_select_drag

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_point.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/drag_mode.h"
#include "ui/draw/dv_dc.h"

namespace {

using namespace qb;

void StartSelectBenchToolkitOnce() {
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "bench_select_drag";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // Counted, so that the document environment's own initialisation (each figure
        // makes one) neither starts the toolkit again nor ends it with the figure.
        return wxInitialize(argc, argv);
    }();
    if (!started) throw std::runtime_error("the toolkit could not start: no display?");
}

// The view's figure is drawn into a memory bitmap the size of the canvas, once per move,
// as the canvas's paint after the move would draw it.
class SelectBenchView : public ktDrawView {};

class MemoryPicture {
public:
    // The drawing context comes from the canvas, as a screen paint's does: with the
    // canvas's value bitmaps.
    MemoryPicture(const wxSize& size, ktCanvas& canvas)
        : bitmap_(size.x, size.y, 24), memory_(bitmap_), dc_(canvas.CreateDC(&memory_, true, true)) {
        dc_->SetViewRect(wxRect(wxPoint(0, 0), size));
    }
    dvDC& Dc() { return *dc_; }

private:
    wxBitmap bitmap_;
    wxMemoryDC memory_;
    std::shared_ptr<dvDC> dc_;
};

class SelectDragFigure {
public:
    explicit SelectDragFigure(int objects) {
        frame_ = new drawview_window_test::TestViewFrame();
        frame_->Show();
        document_.SetFrameServices(services_);
        view_ = std::make_unique<SelectBenchView>();
        services_->view = view_.get();
        if (!view_->OnCreate(&document_, 0)) throw std::runtime_error("the view could not open");
        view_->GetCanvas()->GetTransform()->SetResolution(96, 96);
        Build((objects + 3) / 6);
        document_.SolveAndRefresh(true);
        first_->SetSelected(true);
        document_.MarkSelectionOutOfDate();
        picture_ = std::make_unique<MemoryPicture>(view_->GetCanvasClientSize(), *view_->GetCanvas());
        // Counts the canvas's paints; the canvas's own paint handler runs after it.
        view_->GetCanvas()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints_;
            event.Skip();
        });
        wxYield();
        Repaint();
        PaintCanvas();
    }
    ~SelectDragFigure() {
        services_->view = nullptr;
        view_.reset();
        frame_->Destroy();
        wxTheApp->ProcessPendingEvents();
        // The frame goes at the next idle time: before the next figure's frame takes its
        // place as the main frame.
        wxYield();
        DestroyDefaultDisplayProperties();
    }

    ktDoc& Document() { return document_; }
    SelectBenchView& View() { return *view_; }
    // The figure drawn (and its shapes recorded for picking) into the memory bitmap.
    void Repaint() { view_->DrawFigure(picture_->Dc()); }
    // The canvas repainted on the screen as after a move: invalidated, then its paint
    // handler run at once. False when no paint reached the handler.
    bool PaintCanvas() {
        const int before = paints_;
        view_->GetCanvas()->Refresh(false);
        view_->GetCanvas()->Update();
        return paints_ > before;
    }
    int Items() const { return static_cast<int>(document_.GetItemSet()->DrawOrder().Items().size()); }
    int EngineObjects() { return static_cast<int>(document_.GetEngine()->Objects().count()); }

    bool Send(wxEvent& event) {
        event.SetEventObject(view_->GetCanvas());
        return view_->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Mouse(wxEventType type, const wxPoint& at, bool left) {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = left;
        Send(event);
    }
    void Idle() {
        wxIdleEvent idle;
        Send(idle);
    }
    wxPoint DraggedOnScreen() { return view_->GetTransform()->WorldToDevicePoint(first_->GetPositionOrOrigin()); }

private:
    void Build(int units) {
        constraint_engine& engine = *document_.GetEngine();
        bool accepted = false;
        ktItemWeakRef previous;
        for (int k = 0; k < units; ++k) {
            const double x = 3.0 * k;
            const ktItemWeakRef a = Point(x, 0.1 * k);
            const ktItemWeakRef b = Point(x + 0.8, 0.6);
            engine.AddDistance(Object(a), Object(b), SymScalar(1), accepted);
            document_.AddLineSegment(a, b);
            const ktItemWeakRef circle = document_.AddCircle(a, b);
            const ktItemWeakRef c = Point(x - 0.6, 0.8);
            engine.AddIncidence(Object(c), Object(circle), accepted);
            const ktItemWeakRef line = document_.AddLineInfinite(s_line(HBReal(-0.6), HBReal(0.8), HBReal(-1.0)), {});
            engine.AddTangency(Object(line), Object(circle), accepted);
            engine.AddIncidence(Object(c), Object(line), accepted);
            document_.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false);
            if (!previous.expired()) engine.AddDistance(Object(previous), Object(a), SymScalar(3), accepted);
            if (k == 0) first_ = a.lock();
            previous = a;
        }
    }
    ktItemWeakRef Point(double x, double y) {
        const HBGObject object =
            document_.GetEngine()->AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false);
        return document_.AddPoint(object);
    }
    HBGObject Object(const ktItemWeakRef& item) { return document_.GetEngineObject(item); }

    // The GUI toolkit starts before the environment's own (base) initialisation.
    struct ToolkitStart {
        ToolkitStart() { StartSelectBenchToolkitOnce(); }
    } toolkit_;
    results_test_support::ResultsEnvironment environment_;
    ktScopedViewServices viewServices_{std::make_shared<ktDrawViewServices>()};
    drawview_window_test::TestViewFrame* frame_ = nullptr;
    ktDoc document_;
    std::shared_ptr<drawview_window_test::TestDocumentServices> services_ =
        std::make_shared<drawview_window_test::TestDocumentServices>();
    std::unique_ptr<SelectBenchView> view_;
    std::unique_ptr<MemoryPicture> picture_;
    ktItemPtr first_;
    int paints_ = 0;
};

// The fastest whole move per figure size seen so far in this run, in seconds; the growth
// with the number of items is fitted over them (least squares on the logarithms).
std::map<int, double>& FastestMoves() {
    static std::map<int, double> fastest;
    return fastest;
}

double GrowthExponent() {
    const auto& fastest = FastestMoves();
    if (fastest.size() < 2) return 0.0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [items, seconds] : fastest) {
        const double x = std::log(items), y = std::log(seconds);
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double n = static_cast<double>(fastest.size());
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// Small circles of the pointer, one pixel a step, so the figure stays where it is.
wxPoint CircleStep(const wxPoint& centre, int step) {
    const double phase = 0.25 * step;
    return centre + wxPoint(static_cast<int>(std::lround(6.0 * std::cos(phase))),
                            static_cast<int>(std::lround(6.0 * std::sin(phase))));
}

int Items(SelectDragFigure& figure) { return figure.Items(); }

void Count(benchmark::State& state, SelectDragFigure& figure) {
    state.counters["items"] = figure.Items();
    state.counters["engine_objects"] = figure.EngineObjects();
    // Plans a move took again from the move before (two a move when both were kept).
    state.counters["plans_kept"] = benchmark::Counter(
        static_cast<double>(figure.Document().GetEngine()->ReusedPlans()), benchmark::Counter::kAvgIterations);
}

// One move from the motion event to the painted frame; kept out of line so that a
// profiler can be told to record just this (valgrind --toggle-collect=*MoveAndPaint*).
[[gnu::noinline]] bool MoveAndPaint(SelectDragFigure& figure, const wxPoint& to) {
    figure.Mouse(wxEVT_MOTION, to, true);
    figure.Idle();
    return figure.PaintCanvas();
}

// The second argument 0 has every move build the figure's exact values, as moves did
// before a held drag left them to its end (the drag's end itself is not timed).
void BM_SelectDragViewMove(benchmark::State& state) {
    SelectDragFigure figure(static_cast<int>(state.range(0)));
    const bool deferred = state.range(1) != 0;
    figure.Document().SetDragExactValuesDeferred(deferred);
    const wxPoint start = figure.DraggedOnScreen();
    figure.Mouse(wxEVT_LEFT_DOWN, start, true);
    figure.Mouse(wxEVT_MOTION, start + wxPoint(8, 0), true);
    figure.Idle();
    if (figure.View().GetModeId() != ktDrawView::kDragModeId) {
        state.SkipWithError("the drag did not start");
        return;
    }
    figure.PaintCanvas();
    int step = 0;
    int unpainted = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (!MoveAndPaint(figure, CircleStep(start, ++step))) ++unpainted;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - began;
    figure.Mouse(wxEVT_LEFT_UP, CircleStep(start, step), false);
    if (unpainted > 0) state.SkipWithError("the canvas did not paint");
    Count(state, figure);
    if (!deferred) return;
    const double seconds = state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0.0;
    auto [entry, fresh] = FastestMoves().emplace(Items(figure), seconds);
    if (!fresh) entry->second = std::min(entry->second, seconds);
    state.counters["growth_exponent"] = GrowthExponent();
}
BENCHMARK(BM_SelectDragViewMove)
    ->Args({200, 1})
    ->Args({400, 1})
    ->Args({1000, 1})
    ->Args({200, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond);

// Drags the selection round its circle through the document's drag action, one move for
// each timed iteration.
void DragAlongCircle(SelectDragFigure& figure, benchmark::State& state) {
    const ViewTransform& t = *figure.View().GetTransform();
    const wxPoint start = figure.DraggedOnScreen();
    wxPoint last = start;
    int step = 0;
    for (auto _ : state) {
        const wxPoint next = CircleStep(start, ++step);
        figure.Document().DragSelection(t.DeviceToWorld(last), t.DeviceToWorld(next), t.DeviceToPage(last),
                                        t.DeviceToPage(next));
        last = next;
    }
}

void BM_SelectDragDocument(benchmark::State& state) {
    SelectDragFigure figure(static_cast<int>(state.range(0)));
    DragAlongCircle(figure, state);
    Count(state, figure);
}
BENCHMARK(BM_SelectDragDocument)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The document's drag action inside the step that holds a whole drag, as the drag mode
// calls it; the second argument as for BM_SelectDragViewMove.
void BM_SelectDragHeldDocument(benchmark::State& state) {
    SelectDragFigure figure(static_cast<int>(state.range(0)));
    figure.Document().SetDragExactValuesDeferred(state.range(1) != 0);
    {
        ktDoc::CommandScope drag(&figure.Document(), wxS("Drag"));
        DragAlongCircle(figure, state);
        // The step ends after the timed loop: the drag's end is not a move.
    }
    Count(state, figure);
}
BENCHMARK(BM_SelectDragHeldDocument)->ArgsProduct({{200, 1000}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_SelectDragEngine(benchmark::State& state) {
    SelectDragFigure figure(static_cast<int>(state.range(0)));
    constraint_engine& engine = *figure.Document().GetEngine();
    // The second argument 1: the moves leave the exact values out, as a held drag's do.
    engine.SetDeferExactValues(state.range(1) != 0);
    const double pixel = figure.View().GetTransform()->PixelsToWorldLength(1).GetValue();
    int step = 0;
    for (auto _ : state) {
        const double phase = 0.25 * ++step;
        const s_vector d(HBReal(-6.0 * pixel * 0.25 * std::sin(phase)), HBReal(6.0 * pixel * 0.25 * std::cos(phase)));
        if (engine.DragSelection(d)) benchmark::DoNotOptimize(engine.ResolveConstraints(false));
    }
    engine.SetDeferExactValues(false);
    engine.CompleteExactValues();
    Count(state, figure);
}
BENCHMARK(BM_SelectDragEngine)->ArgsProduct({{200, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_SelectDragResults(benchmark::State& state) {
    SelectDragFigure figure(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(figure.Document().UpdateSymbolicResults(true));
    Count(state, figure);
}
BENCHMARK(BM_SelectDragResults)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SelectDragRepaint(benchmark::State& state) {
    SelectDragFigure figure(static_cast<int>(state.range(0)));
    for (auto _ : state) figure.Repaint();
    Count(state, figure);
}
BENCHMARK(BM_SelectDragRepaint)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SelectDragCanvasPaint(benchmark::State& state) {
    SelectDragFigure figure(static_cast<int>(state.range(0)));
    int unpainted = 0;
    for (auto _ : state)
        if (!figure.PaintCanvas()) ++unpainted;
    if (unpainted > 0) state.SkipWithError("the canvas did not paint");
    Count(state, figure);
}
BENCHMARK(BM_SelectDragCanvasPaint)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

// The toolkit starts before the benchmark library looks at the arguments.
int main(int argc, char** argv) {
    StartSelectBenchToolkitOnce();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (FastestMoves().size() >= 2) {
        for (const auto& [items, seconds] : FastestMoves()) std::printf("move of %d items: %.2f ms\n", items, seconds * 1e3);
        std::printf("growth of one move with the items: n^%.2f\n", GrowthExponent());
    }
    benchmark::Shutdown();
    return 0;
}
