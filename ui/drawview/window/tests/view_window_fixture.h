#pragma once

// A real view of a real document in a shown test frame, with the view services of the
// program and a scripted dialog runner that answers every message box and chooser: what
// the window tests of whole-figure operations (printing, exporting) start from.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>

#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/window/tests/test_frame.h"

namespace qb::drawview_window_test {

class ViewWindowTest : public ::testing::Test {
protected:
    explicit ViewWindowTest(const wxSize& frameSize = wxSize(640, 480)) : frameSize_(frameSize) {}

    void SetUp() override {
        frame = new TestViewFrame(frameSize_);
        frame->Show();
        document.SetFrameServices(services);
        view = std::make_unique<ktDrawView>();
        services->view = view.get();
        previousRunner = ktDialogRunner::Install(runner);
    }
    void TearDown() override {
        ktDialogRunner::Install(previousRunner);
        CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }

    // The view on the screen after the figure's first drawing, which places the world
    // origin at the canvas's centre and the figure on the paper. The canvas's first paint
    // lays only the blank page and the figure follows at the next one: a test that went on
    // after the blank page read places that the figure's first drawing then moved (the
    // drawing of an export placed it, and the region asked for lay off by a few pixels).
    ktCanvas* OpenAndPaint() {
        EXPECT_TRUE(view->OnCreate(&document, 0));
        ktCanvas* canvas = view->GetCanvas();
        if (!canvas) return nullptr;
        EXPECT_TRUE(PumpEventsUntil([canvas] { return canvas->GetClientSize().x > 300; }));
        canvas->Refresh();
        EXPECT_TRUE(PumpEventsUntil([canvas] { return canvas->GetFigureDrawCount() > 0; }));
        return canvas;
    }

    // Saved as drawview-window/<test>-<what>.png in the build folder for a person to look at.
    static void SaveForReview(const wxImage& image, const std::string& what) {
        wxFileName::Mkdir("drawview-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        image.SaveFile("drawview-window/" + name + "-" + what + ".png", wxBITMAP_TYPE_PNG);
    }

    // Whether some pixel within the radius of the point is dark.
    static bool HasInkNear(const wxImage& image, const wxPoint& at, int radius) {
        for (int y = at.y - radius; y <= at.y + radius; ++y) {
            for (int x = at.x - radius; x <= at.x + radius; ++x) {
                if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) continue;
                if (image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128) return true;
            }
        }
        return false;
    }

    results_test_support::ResultsEnvironment environment;
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;

private:
    wxSize frameSize_;
};

}  // namespace qb::drawview_window_test
