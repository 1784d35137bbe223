// What an image export costs the user: a constrained figure of about 200 items (a zigzag
// chain of 51 points at constrained distances, joined by segments that carry distance
// measures, with the points' names) exported from its draw view as a picture of the whole
// A4 page at a resolution, from the command's call to the finished image in memory
// (RenderImage) and to the written PNG file (WriteImage).
//
// Argument: the resolution in dots per inch (150, 300, 600).
// Needs a display: xvfb-run -a bench/bench_image_export

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include <wx/filename.h>
#include <wx/image.h>

#include "bench/chain_figure.h"
#include "doc/model/doc.h"
#include "ui/dialogs/export_rules.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/window/tests/test_frame.h"

namespace qb {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
// An A4 page in millimetres.
constexpr double kPageWidth = 210.0;
constexpr double kPageHeight = 297.0;

class ExportFigure {
public:
    ExportFigure() {
        frame_ = new drawview_window_test::TestViewFrame(wxSize(kWidth + 40, kHeight + 80));
        frame_->Show();
        document_.SetFrameServices(services_);
        services_->view = &view_;
        if (!view_.OnCreate(&document_, 0)) {
            std::cerr << "the view could not open\n";
            std::abort();
        }
        bench::BuildChain(document_, true);
        document_.SolveAndRefresh(true);
        wxYield();
        view_.GetCanvas()->Refresh(false);
        view_.GetCanvas()->Update();
    }
    // The canvas rectangle that shows the whole A4 page at the view's zoom.
    wxRect PageRegion() const {
        const ViewTransform& t = *view_.GetCanvas()->GetTransform();
        return t.PageToDeviceRect(0.0, 0.0, kPageWidth, kPageHeight);
    }
    ktDrawView& View() { return view_; }

private:
    drawview_window_test::TestViewFrame* frame_ = nullptr;
    ktDoc document_;
    std::shared_ptr<drawview_window_test::TestDocumentServices> services_ =
        std::make_shared<drawview_window_test::TestDocumentServices>();
    ktDrawView view_;
};

ExportFigure& Figure() {
    if (!bench::StartToolkitOnce()) {
        std::cerr << "no display: run under xvfb-run\n";
        std::abort();
    }
    wxInitAllImageHandlers();
    static std::unique_ptr<ExportFigure> figure = std::make_unique<ExportFigure>();
    return *figure;
}

void BM_ExportImageInMemory(benchmark::State& state) {
    ExportFigure& figure = Figure();
    const double dpi = static_cast<double>(state.range(0));
    wxSize pixels;
    for (auto _ : state) {
        wxImage image;
        if (!figure.View().RenderImage(image, dpi, export_rules::kPng, figure.PageRegion(), &pixels)) {
            state.SkipWithError("the picture was not made");
            break;
        }
        benchmark::DoNotOptimize(image.GetData());
    }
    state.counters["megapixels"] = pixels.x * static_cast<double>(pixels.y) / 1e6;
}
BENCHMARK(BM_ExportImageInMemory)->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_ExportImageToPng(benchmark::State& state) {
    ExportFigure& figure = Figure();
    const double dpi = static_cast<double>(state.range(0));
    const wxString path = wxFileName::CreateTempFileName("qb-bench-export") + ".png";
    for (auto _ : state) {
        if (!figure.View().WriteImage(path, dpi, export_rules::kPng, figure.PageRegion())) {
            state.SkipWithError("the picture was not written");
            break;
        }
    }
    wxRemoveFile(path);
}
BENCHMARK(BM_ExportImageToPng)->Arg(150)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
