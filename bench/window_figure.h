#pragma once

// What the window benchmarks open: a draw view on a document in a shown test window, the
// zigzag chain built in it (chain_figure.h) and solved.

#include <cstdlib>
#include <iostream>
#include <memory>

#include <wx/gdicmn.h>

#include "bench/chain_figure.h"
#include "doc/model/doc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/window/tests/test_frame.h"

namespace qb::bench {

class WindowFigure {
public:
    // The canvas about width x height pixels; the chain with or without its measures.
    WindowFigure(const wxSize& canvas, bool withMeasures) {
        frame_ = new drawview_window_test::TestViewFrame(canvas + wxSize(40, 80));
        frame_->Show();
        document_.SetFrameServices(services_);
        services_->view = &view_;
        if (!view_.OnCreate(&document_, 0)) {
            std::cerr << "the view could not open\n";
            std::abort();
        }
        last_ = BuildChain(document_, withMeasures);
        document_.SolveAndRefresh(true);
    }
    WindowFigure(const WindowFigure&) = delete;
    WindowFigure& operator=(const WindowFigure&) = delete;

    ktDrawView& View() { return view_; }
    const ktDrawView& View() const { return view_; }
    ktDoc& Document() { return document_; }
    // The chain's last point.
    ktItemWeakRef Last() const { return last_; }

private:
    drawview_window_test::TestViewFrame* frame_ = nullptr;
    ktDoc document_;
    std::shared_ptr<drawview_window_test::TestDocumentServices> services_ =
        std::make_shared<drawview_window_test::TestDocumentServices>();
    ktDrawView view_;
    ktItemWeakRef last_;
};

}  // namespace qb::bench
