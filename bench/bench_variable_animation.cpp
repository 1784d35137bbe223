// Animating a variable of a constrained figure, one frame as the Variables panel runs it:
// the animation moves the variable by the time since the last frame, the engine solves
// the figure for the new value, and the figure is repainted into a memory bitmap as the
// canvas paints it (record pass, draw pass with the typeset values).
//
// The figure is a zigzag chain of 51 points, each held at the distance k from the one
// before by a distance constraint, joined by segments carrying numeric distance measures:
// about 200 items, all moving with k. The animation runs k back and forth between 5 and 7
// in 2 seconds a sweep, frames 1/60 s apart. The counter "frames/s" is what the panel can
// show at most; 30 is the least for a smooth animation.
//
// Needs a display: xvfb-run -a bench/bench_variable_animation

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "bench/chain_figure.h"
#include "doc/edit/variable_edits.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/draw_view.h"
#include "ui/notation/value_buffer_set.h"

namespace qb {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr double kFrameMilliseconds = 1000.0 / 60.0;

struct AnimatedFigure {
    AnimatedFigure() {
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
        dc.SetValueBufferSet(std::make_shared<ktValueBufferSet>(&t));
        Build();
    }

    // The chain, every link held at the distance k.
    void Build() {
        ktDoc::CommandScope step(&document, wxS("Build"));
        SymScalar k;
        if (!ktDoc::ParseVariableName(wxS("k"), k)) std::abort();
        ktItemWeakRef previous;
        for (int i = 0; i < bench::kChainPoints; ++i) {
            const s_point at(HBReal(-11.0 + 0.44 * i), HBReal(i % 2 == 0 ? -3.0 : 3.0));
            const ktItemWeakRef point = document.AddPoint(at, HBReal(0.0));
            if (!previous.expired()) {
                document.AddDistanceConstraint(previous, point, ktValuePtr(SymExpression(k)));
                document.AddLineSegment(previous, point);
                document.AddDistanceMeasure(previous, point, 1, nullptr, nullptr, false);
            }
            previous = point;
        }
        document.Recompute(false);
        document.GetVariables().Refresh();
        step.SetDiscard(false);
        ktVariableEditor editor(document, L"k");
        if (!editor.Exists()) {
            std::cerr << "the figure has no variable k\n";
            std::abort();
        }
        editor.SetValue(6.0, ktRangeRule::kExtend, wxS("Set Variable Value"));
        editor.SetMaximum(7.0);
        editor.SetMinimum(5.0);
        editor.SetAnimationDuration(2);
        editor.SetAnimationMode(ktVariable::kContinuousPingPong);
    }

    void Repaint() {
        graphics->SetBackground(*wxWHITE_BRUSH);
        graphics->Clear();
        view.RecordItems(dc);
        view.DrawItems(dc);
    }

    // How long the chain's first link is in the engine: k, when the frame solved the figure.
    double FirstLink() const {
        std::vector<s_point> points;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items()) {
            if (!dynamic_cast<const ktPoint*>(item.get())) continue;
            points.push_back(item->GetEngineObject()->as_point());
            if (points.size() == 2) break;
        }
        if (points.size() < 2) return -1.0;
        return std::hypot((points[0].x - points[1].x).GetValue(), (points[0].y - points[1].y).GetValue());
    }

    std::size_t CountItems() const {
        std::size_t count = 0;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items()) count += item ? 1 : 0;
        return count;
    }

    ktDoc document;
    ktDrawView view;
    wxBitmap bitmap{kWidth, kHeight, 24};
    wxMemoryDC memory;
    std::unique_ptr<wxGCDC> graphics;
    dvDC dc;
};

void BM_AnimationFrame(benchmark::State& state) {
    if (!bench::StartToolkitOnce()) {
        std::cerr << "no display: run under xvfb-run\n";
        std::abort();
    }
    static AnimatedFigure figure;
    ktVariableEditor k(figure.document, L"k");
    ktVariableAnimation animation;
    k.SetValue(animation.Play(k.Get()), ktRangeRule::kClamp, wxString());
    const int solvesBefore = figure.document.GetSolveCount();
    double low = 1e9;
    double high = -1e9;
    // The largest gap between k and the first link after a frame: 0 when every frame
    // solved the figure for its value (the engine's variable updates re-evaluate the
    // figure without a full solve, which the solve count does not see).
    double lag = 0.0;
    for (auto _ : state) {
        const double value = animation.Step(k.Get(), kFrameMilliseconds);
        k.SetValue(value, ktRangeRule::kClamp, wxString());
        figure.Repaint();
        low = std::min(low, value);
        high = std::max(high, value);
        lag = std::max(lag, std::abs(figure.FirstLink() - k.Get().GetValue().Value().GetValue()));
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["items"] = static_cast<double>(figure.CountItems());
    state.counters["solves"] = figure.document.GetSolveCount() - solvesBefore;
    state.counters["k_low"] = low;
    state.counters["k_high"] = high;
    state.counters["link_lag"] = lag;
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace qb
