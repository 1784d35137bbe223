// A file opens with its figure in view: named on the command line, opened with File →
// Open beside another document or after the last one was closed, on a bare display and
// under a window manager, which sizes and maximises the frame only after the program
// has shown it. The angle-mode choice sits in its field of the status line.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <wx/choice.h>
#include <wx/statusbr.h>

#include "app/gui/tests/shell_session.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_figure_in_view {

using gui_test::PumpFor;
using gui_test::PumpUntil;
using gui_test::SamplePath;

// The device rectangle of what the view's items drew at its last paint, in the canvas's
// client coordinates.
wxRect FigureOnCanvas(ktDrawView& view) {
    const wxRect2DDouble page = view.GetFigurePageExtent();
    const ViewTransform* t = view.GetTransform();
    if (!t || (page.m_width == 0 && page.m_height == 0)) return wxRect();
    const wxPoint a = t->PageToDevicePoint(s_point(HBReal(page.m_x), HBReal(page.m_y)));
    const wxPoint b = t->PageToDevicePoint(s_point(HBReal(page.m_x + page.m_width), HBReal(page.m_y + page.m_height)));
    return wxRect(a, b);
}

std::string Describe(const wxRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

class FigureInViewTest : public gui_test::ShellSessionTest {
protected:
    ktDrawView* CurrentView() const {
        return shell ? dynamic_cast<ktDrawView*>(shell->GetDocManager()->GetCurrentView()) : nullptr;
    }

    // The current view once its canvas has its size and has been painted at it.
    ktDrawView* SettledView() {
        const auto painted = [this] {
            ktDrawView* view = CurrentView();
            ktCanvas* canvas = view ? view->GetCanvas() : nullptr;
            if (!canvas) return false;
            canvas->Refresh(false);
            return !canvas->GetClientRect().IsEmpty() && canvas->GetTransform()->IsResolutionSet();
        };
        EXPECT_TRUE(PumpUntil(painted));
        ktDrawView* view = CurrentView();
        if (!view || !view->GetCanvas()) return nullptr;
        PumpUntilSizeSettles(*view->GetCanvas());
        view->RepaintNow();
        PumpFor(std::chrono::milliseconds(100));
        return view;
    }

    void ExpectFigureInView(const char* how) {
        SCOPED_TRACE(how);
        ktDrawView* view = SettledView();
        ASSERT_NE(view, nullptr);
        const wxRect client = view->GetCanvas()->GetClientRect();
        const wxRect figure = FigureOnCanvas(*view);
        EXPECT_FALSE(figure.IsEmpty()) << "nothing was drawn";
        EXPECT_TRUE(client.Contains(figure)) << "the figure " << Describe(figure) << " lies outside the canvas "
                                             << Describe(client);
    }

    void ExpectAngleChoiceInItsField(ktFrame& frame) {
        wxStatusBar* status = frame.GetStatusBar();
        ASSERT_NE(status, nullptr);
        wxRect field;
        ASSERT_TRUE(status->GetFieldRect(3, field));
        const wxRect choice = frame.GetAngleChoice()->GetRect();
        EXPECT_TRUE(field.Contains(choice.GetTopLeft()) && choice.GetRight() <= field.GetRight())
            << "the angle choice " << Describe(choice) << " is not in the status field " << Describe(field);
    }

    // File → Open, answered with the file.
    void OpenWithTheMenu(ktFrame& frame, const wxString& path) {
        shell->GetDocManager()->SetFileChooser([path](bool save, const wxString&, const wxString&) {
            return save ? wxString() : path;
        });
        Choose(frame, wxID_OPEN);
    }
};

TEST_P(FigureInViewTest, FilesOpenWithTheirFigureInViewHoweverTheyAreOpened) {
    ktFrame* frame = Start({SamplePath("triangle-measures.qb")});
    ASSERT_NE(frame, nullptr);
    wxDocManagerEx* manager = shell->GetDocManager();
    ASSERT_EQ(manager->GetDocumentCount(), 1u);
    ExpectFigureInView("named on the command line");
    ExpectAngleChoiceInItsField(*frame);
    gui_test::SaveScreenshot(*frame, "figure-in-view-command-line" + Variant());

    OpenWithTheMenu(*frame, SamplePath("circle-radius.qb"));
    ASSERT_EQ(manager->GetDocumentCount(), 2u);
    ExpectFigureInView("opened with File, Open beside another document");

    // Nothing is changed, so nothing asks to be saved; should it, the answer is No.
    runner->answers = {wxNO, wxNO};
    Choose(*frame, wxID_CLOSE);
    Choose(*frame, wxID_CLOSE);
    ASSERT_EQ(manager->GetDocumentCount(), 0u);
    OpenWithTheMenu(*frame, SamplePath("triangle-measures.qb"));
    ASSERT_EQ(manager->GetDocumentCount(), 1u);
    ExpectFigureInView("opened with File, Open after the last document was closed");
    ExpectAngleChoiceInItsField(*frame);
    gui_test::SaveScreenshot(*frame, "figure-in-view-after-close" + Variant());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FigureInViewTest, ::testing::Bool(), gui_test::WindowManagerVariantName);

}  // namespace test_figure_in_view
}  // namespace qb
