#pragma once

// A main frame for the window tests, until the program's own frame exists: a notebook
// for the document pages and a status bar of three fields. It registers itself as the
// main frame while it lives and records what the views tell the tool panels.
//
// TestDocumentServices stands for the program's document handling: it passes a
// document's "update the views" and the engine's transforms of the whole model on to the
// view that shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"
#include "doc/model/doc_frame_services.h"
#include "ui/drawview/status_line.h"
#include "ui/drawview/transform_event.h"
#include "ui/drawview/view.h"
#include "ui/drawview/notebook_view_frame.h"
#include "ui/drawview/view_frame.h"

namespace qb {
namespace drawview_window_test {

class TestViewFrame : public ktNotebookViewFrame {
public:
    struct Notice {
        wxString pane;
        int code;
        int value;
    };

    explicit TestViewFrame(const wxSize& size = wxSize(640, 480))
        : ktNotebookViewFrame(wxS("Draw view test frame"), size) {
        CreateStatusBar(3);
    }

    int NotifyToolPanel(const wxString& pane, const ktToolPanelNotice& notice) override {
        notices.push_back({pane, notice.code, notice.value});
        return 0;
    }
    // The program's status line: a changed field waits for the next paint.
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override {
        auto* status = new ktStatusLine(this, id, style, name);
        status->SetFieldsCount(number);
        return status;
    }
    void UpdateZoomDisplay() override { ++zoomDisplayUpdates; }
    void SetAcceleratorMode(int mode) override { acceleratorMode = mode; }
    int acceleratorMode = 0;

    std::vector<Notice> notices;
    int zoomDisplayUpdates = 0;
};

class TestDocumentServices : public ktDocFrameServices {
public:
    void UpdateAllViews(ktDoc& /*document*/) override {
        ++updates;
        if (view) view->OnUpdate(nullptr);
    }
    void QueueTransformChanged(ktDoc& document, const ktTransformEventRecord& record) override {
        if (view) QueueTransformEvent(*view, document, record);
    }
    ktView* view = nullptr;
    int updates = 0;
};

// Runs the toolkit's events until the condition holds; false after the limit.
inline bool PumpEventsUntil(const std::function<bool()>& condition,
                            std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Lets the toolkit settle for a while (layouts, paints).
inline void PumpEventsFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    PumpEventsUntil([&] { return std::chrono::steady_clock::now() > deadline; }, duration * 2);
}

// A shown frame and a view of kind View opened on the document in it, as the program opens
// a figure: the document's frame services answer for the view, undo restores snapshots in
// the document's own format, and the transform learns the screen as at the first paint;
// the toolkit settles before the test goes on. Call it under ASSERT_NO_FATAL_FAILURE.
template <class View, class Services>
void OpenView(TestViewFrame*& frame, ktDoc& document, const std::shared_ptr<Services>& services,
              std::unique_ptr<ktDrawView>& view) {
    frame = new TestViewFrame();
    frame->Show();
    document.SetFrameServices(services);
    document.SetDocIO(std::make_shared<ktDocFileIO>());
    view = std::make_unique<View>();
    services->view = view.get();
    ASSERT_TRUE(view->OnCreate(&document, 0));
    view->GetCanvas()->GetTransform()->SetResolution(96, 96);
    PumpEventsFor(std::chrono::milliseconds(50));
}

// Closes a view the test opened: the services forget it, the view goes, then its frame,
// and the toolkit settles.
template <class Services, class View>
void CloseView(Services& services, std::unique_ptr<View>& view, TestViewFrame* frame) {
    services.view = nullptr;
    view.reset();
    frame->Destroy();
    PumpEventsFor(std::chrono::milliseconds(20));
}

}  // namespace drawview_window_test
}  // namespace qb
