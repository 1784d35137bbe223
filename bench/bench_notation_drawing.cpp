// Typeset values on a memory bitmap: laying out a result of about 500 expression nodes
// through the drawing context's display, laying it out and drawing it, rendering it into a
// value bitmap, and drawing it again from that bitmap (what every later paint costs). Needs
// a display: run it as xvfb-run -a bench/bench_notation_drawing.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "doc/model/results/value_object.h"
#include "engine/codegen/engine_initialization.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/expression_bitmaps.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_box.h"
#include "ui/notation/math_drawing.h"
#include "ui/notation/math_image_buffer.h"
#include "ui/notation/value_buffer_set.h"

namespace {

void StartNotationToolkitOnce() {
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "bench_notation_drawing";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        const bool ok = wxEntryStart(argc, argv);
        qb::InitializeEngine();
        return ok;
    }();
    if (!started) throw std::runtime_error("the toolkit could not start: no display?");
}

// A polynomial-like sum of fractions with powers and roots, grown term by term until its
// expression has at least 500 nodes.
const qb::ktValuePtr& FiveHundredNodeValue() {
    static const qb::ktValuePtr value = [] {
        std::wstring text;
        for (int k = 1;; ++k) {
            const std::wstring n = std::to_wstring(k);
            if (!text.empty()) text += L"+";
            text += L"(a" + n + L"*x^" + n + L"+sqrt(b" + n + L"))/(c" + n + L"-y^" + n + L")";
            qb::ktValuePtr candidate(text);
            if (candidate.GetExpression().AsScalar().NodeCount() >= 500) return candidate;
        }
    }();
    return value;
}

qb::dvMathStyle BenchStyle() {
    qb::dvMathStyle style;
    style.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)));
    style.SetColour(*wxBLACK);
    return style;
}

// A bitmap wide enough for the whole value, drawn through a graphics context as the canvas
// draws.
struct NotationCanvas {
    explicit NotationCanvas(const wxSize& size)
        : bitmap(size.x, size.y, 24), memory(bitmap), graphics(memory), dc(&graphics) {
        dc.SetViewRect(wxRect(wxPoint(0, 0), size));
    }
    wxBitmap bitmap;
    wxMemoryDC memory;
    wxGCDC graphics;
    qb::dvDC dc;
};

wxSize ValueSize() {
    wxBitmap one(1, 1);
    wxMemoryDC memory(one);
    wxGCDC graphics(memory);
    qb::dvDC dc(&graphics);
    return qb::GetMathSize(dc, FiveHundredNodeValue().GetExpression(), BenchStyle());
}

void ReportNodes(benchmark::State& state) {
    state.counters["nodes"] = FiveHundredNodeValue().GetExpression().AsScalar().NodeCount();
}

// Building the typeset tree and measuring it: what every uncached drawing pays first.
void BM_TypesetLayout(benchmark::State& state) {
    StartNotationToolkitOnce();
    const qb::SymExpression expression = FiveHundredNodeValue().GetExpression();
    const qb::dvMathStyle style = BenchStyle();
    NotationCanvas canvas(wxSize(16, 16));
    for (auto _ : state) {
        qb::dvMath2D display(&canvas.dc, style);
        const qb::dvMathBox box(display, expression, wxPoint(0, 0), qb::dvMathBox::kTopLeft, style);
        benchmark::DoNotOptimize(box.GetBoundingRect());
    }
    ReportNodes(state);
}
BENCHMARK(BM_TypesetLayout)->Unit(benchmark::kMillisecond);

// Laying out and drawing the value directly on the canvas, as without a value cache.
void BM_TypesetAndDraw(benchmark::State& state) {
    StartNotationToolkitOnce();
    const qb::SymExpression expression = FiveHundredNodeValue().GetExpression();
    const qb::dvMathStyle style = BenchStyle();
    const wxSize size = ValueSize();
    NotationCanvas canvas(size + wxSize(4, 4));
    const wxPoint centre(size.x / 2 + 2, size.y / 2 + 2);
    for (auto _ : state) qb::DrawExpressionCentred(canvas.dc, expression, centre, style);
    ReportNodes(state);
    state.counters["width"] = size.x;
    state.counters["height"] = size.y;
}
BENCHMARK(BM_TypesetAndDraw)->Unit(benchmark::kMillisecond);

// Rendering the value into its bitmap: what the cache pays once per value and style.
void BM_RenderValueBitmap(benchmark::State& state) {
    StartNotationToolkitOnce();
    const qb::dvMathStyle style = BenchStyle();
    qb::ktMath2DImageBuffer buffer;
    for (auto _ : state)
        buffer.RenderExpression(FiveHundredNodeValue(), style, nullptr, nullptr, nullptr);
    ReportNodes(state);
}
BENCHMARK(BM_RenderValueBitmap)->Unit(benchmark::kMillisecond);

// Drawing the value from the cache: one copy of its bitmap per paint.
void BM_DrawCachedValue(benchmark::State& state) {
    StartNotationToolkitOnce();
    const qb::dvMathStyle style = BenchStyle();
    const wxSize size = ValueSize();
    NotationCanvas canvas(size + wxSize(4, 4));
    canvas.dc.SetValueBufferSet(std::make_shared<qb::ktValueBufferSet>());
    const wxPoint centre(size.x / 2 + 2, size.y / 2 + 2);
    qb::DrawExpression(canvas.dc, FiveHundredNodeValue(), centre, style);  // renders once
    for (auto _ : state) qb::DrawExpression(canvas.dc, FiveHundredNodeValue(), centre, style);
    ReportNodes(state);
}
BENCHMARK(BM_DrawCachedValue)->Unit(benchmark::kMicrosecond);

}  // namespace
