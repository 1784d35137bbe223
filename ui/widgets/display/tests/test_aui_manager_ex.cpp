// The program's docking manager: panes found by window id and by exact name, panes that an
// arrangement leaves outside the window floated back at its left edge, and captions taken
// from the pane names when an arrangement is applied.

#include <gtest/gtest.h>

#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

#include "ui/widgets/aui_manager_ex.h"
#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb {
namespace test_aui_manager_ex {

using screen_test_support::AwaitSettled;
using screen_test_support::PumpFor;
using screen_test_support::SaveScreenPart;
using namespace std::chrono_literals;

class AuiManagerExTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxS("docking"), wxPoint(60, 50), wxSize(420, 320));
        frame_->CreateStatusBar();
        manager_.SetManagedWindow(frame_);
        auto* centre = new wxPanel(frame_, wxID_ANY);
        centre->SetBackgroundColour(*wxWHITE);
        manager_.AddPane(centre, wxAuiPaneInfo().Name(wxS("Centre")).CenterPane());
    }
    void TearDown() override {
        manager_.UnInit();
        frame_->Destroy();
        PumpFor(30ms);
    }

    // A pane docked on the right in its own layer, as wide as asked.
    wxPanel* AddRightPane(const wxString& name, int layer, int width, bool shown = true) {
        auto* panel = new wxPanel(frame_, wxID_ANY, wxDefaultPosition, wxSize(width, 100));
        panel->SetBackgroundColour(wxColour(120, 160, 220));
        manager_.AddPane(panel, wxAuiPaneInfo()
                                    .Name(name)
                                    .Caption(name)
                                    .Right()
                                    .Layer(layer)
                                    .BestSize(width, 100)
                                    .MinSize(width, 100)
                                    .Show(shown));
        return panel;
    }

    void ShowFrame() {
        frame_->Show();
        frame_->Raise();
        ASSERT_TRUE(AwaitSettled(*frame_)) << "the frame did not come to rest on the display";
    }

    wxFrame* frame_ = nullptr;
    wxAuiManagerEx manager_;
};

TEST_F(AuiManagerExTest, PanesAreFoundByWindowIdAndByTheirExactName) {
    wxPanel* draw = AddRightPane(wxS("Draw"), 0, 80);
    AddRightPane(wxS("Symbols"), 1, 80);
    EXPECT_EQ(manager_.GetPaneByName(wxS("Draw")).window, draw);
    EXPECT_EQ(manager_.GetPaneById(draw->GetId()).window, draw);
    const wxString missing[] = {wxS("draw"), wxS("Draw "), wxS("Dra"), wxString()};
    for (const wxString& name : missing) EXPECT_FALSE(manager_.GetPaneByName(name).IsOk()) << name;
    EXPECT_FALSE(manager_.GetPaneById(wxWindow::NewControlId()).IsOk());
}

TEST_F(AuiManagerExTest, PanesLeftOutsideTheWindowFloatAtItsLeftEdgeOneStepApart) {
    // Six wide docks on the right of a narrow window: the layout squeezes the inner ones to
    // nothing at the window's left edge, where nobody can see or reach them. A hidden pane
    // stays as it is.
    std::vector<wxPanel*> panes;
    for (int layer = 0; layer < 6; ++layer)
        panes.push_back(AddRightPane(wxString::Format(wxS("Pane %d"), layer), layer, 190));
    AddRightPane(wxS("Hidden"), 7, 190, false);
    ShowFrame();
    manager_.Update();
    ASSERT_TRUE(AwaitSettled(*frame_));

    const wxRect window = frame_->GetScreenRect();
    const int step = manager_.LostPaneStep();
    std::vector<wxString> outside;
    for (wxPanel* panel : panes) {
        const wxRect place = panel->GetScreenRect();
        wxRect inner = window;
        inner.height -= step;
        if (!place.Intersects(inner)) outside.push_back(manager_.GetPaneById(panel->GetId()).name);
    }
    ASSERT_GE(outside.size(), 2u) << "the layout leaves panes without a place in the window";
    std::vector<wxString> inside;
    for (wxPanel* panel : panes)
        if (!panel->GetScreenRect().IsEmpty()) inside.push_back(manager_.GetPaneById(panel->GetId()).name);

    EXPECT_EQ(manager_.FloatLostPanes(), static_cast<int>(outside.size()));
    PumpFor(250ms);
    for (size_t i = 0; i < outside.size(); ++i) {
        const wxAuiPaneInfo& pane = manager_.GetPaneByName(outside[i]);
        EXPECT_TRUE(pane.IsFloating()) << outside[i];
        EXPECT_EQ(pane.floating_pos, wxPoint(window.x, window.y + static_cast<int>(i) * step)) << outside[i];
    }
    EXPECT_FALSE(manager_.GetPaneByName(wxS("Hidden")).IsFloating());
    // A pane left with a strip of its place, however narrow, stays docked.
    for (const wxString& name : inside) EXPECT_FALSE(manager_.GetPaneByName(name).IsFloating()) << name;
    // Nothing is lost any more.
    EXPECT_EQ(manager_.FloatLostPanes(), 0);
    // The window and the rescued panes floating over its left edge.
    wxRect shown = window;
    shown.width += 40;
    shown.height += 5 * step + 120;
    EXPECT_TRUE(SaveScreenPart(shown, wxS("docking-rescued-panes")));
}

TEST_F(AuiManagerExTest, AnAppliedArrangementNamesItsPanesCaptionsAfterTheirNames) {
    AddRightPane(wxS("Draw"), 0, 80);
    AddRightPane(wxS("Symbols"), 1, 80);
    ShowFrame();
    wxString layout = manager_.SavePerspective();
    // A caption stored in another language.
    layout.Replace(wxS("caption=Symbols;"), wxS("caption=Symbole;"));
    manager_.GetPaneByName(wxS("Draw")).Caption(wxS("Zeichnen"));
    ASSERT_TRUE(manager_.LoadPerspectiveTranslated(layout, true));
    EXPECT_EQ(manager_.GetPaneByName(wxS("Draw")).caption, wxS("Draw"));
    EXPECT_EQ(manager_.GetPaneByName(wxS("Symbols")).caption, wxS("Symbols"));
    EXPECT_FALSE(manager_.LoadPerspectiveTranslated(wxS("not an arrangement"), true));
}

TEST_F(AuiManagerExTest, TheStatusLineIsRepaintedWhenTheDockingHintGoes) {
    ShowFrame();
    int paints = 0;
    frame_->GetStatusBar()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    manager_.HideHint();
    PumpFor(50ms);
    EXPECT_GE(paints, 1);
}

}  // namespace test_aui_manager_ex
}  // namespace qb
