// Named arrangements of the panels through the View menu of the started program: the
// current arrangement saved under a name, chosen again among the built-in ones, kept
// across a restart, and deleted; the panels shown and hidden by their menu items.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <wx/anybutton.h>
#include <wx/filename.h>

#include "app/gui/tests/display_support.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/frame.h"

namespace qb::gui_test {
namespace {

class PanelArrangementTest : public WindowRoadFixture {
protected:
    bool Shown(const char* pane) { return g_mainFrame->GetDockingManager().GetPane(wxString(pane)).IsShown(); }
    // Chooses the arrangement of that name from the list the Set command offers.
    void ChooseArrangement(const wxString& name) {
        runner->listChoices.clear();
        runner->listAnswers.push_back(std::vector<int>{-1});
        Choose("VIEW_TOOL_CONFIG_SET");
        ASSERT_EQ(runner->listChoices.size(), 1u);
        const int index = runner->listChoices[0].Index(name);
        ASSERT_NE(index, wxNOT_FOUND) << name;
        runner->listAnswers.push_back(std::vector<int>{index});
        Choose("VIEW_TOOL_CONFIG_SET");
    }
    void ExpectEveryButtonWhole(const wxSize& size);
    wxArrayString Offered() {
        runner->listChoices.clear();
        Choose("VIEW_TOOL_CONFIG_SET");  // cancelled: the script has no answer
        return runner->listChoices.empty() ? wxArrayString() : runner->listChoices[0];
    }
};

TEST_F(PanelArrangementTest, SavedChosenKeptAcrossARestartAndDeleted) {
    ASSERT_NE(Start(), nullptr);
    // The panels' menu items show and hide their panes.
    const char* const sixShown[] = {"Draw", "Constrain (Input)", "Annotate", "Construct", "Symbols", "Annotation Symbols"};
    for (const char* pane : sixShown) EXPECT_TRUE(Shown(pane)) << pane;
    EXPECT_FALSE(Shown("Variables"));
    Choose("VIEW_TOOL_PANEL_SYMBOLS");
    Choose("VIEW_TOOL_PANEL_VARIABLES");
    EXPECT_FALSE(Shown("Symbols"));
    EXPECT_TRUE(Shown("Variables"));

    runner->textAnswers.push_back(wxString(wxS("  Compact  ")));
    Choose("VIEW_TOOL_CONFIG_ADD");
    ASSERT_EQ(runner->textCaptions.size(), 1u);
    EXPECT_EQ(runner->textCaptions[0], wxS("Save Tool Panel Configuration"));
    const wxArrayString offered = Offered();
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0], wxS("Compact")) << "trimmed, sorted among the built-in names";
    EXPECT_EQ(offered[1], wxS("Dynamic Geometry"));
    EXPECT_EQ(offered[2], wxS("Geometry Publishing"));

    Choose("VIEW_TOOL_CONFIG_DEFAULT");
    EXPECT_TRUE(Shown("Symbols"));
    EXPECT_FALSE(Shown("Variables"));
    ChooseArrangement(wxS("Compact"));
    EXPECT_FALSE(Shown("Symbols"));
    EXPECT_TRUE(Shown("Variables"));
    ChooseArrangement(wxS("Geometry Publishing"));
    for (const char* pane : sixShown) EXPECT_TRUE(Shown(pane)) << pane;
    EXPECT_FALSE(Shown("Variables"));
    EXPECT_FALSE(Shown("Calculate (Output)"));

    // Kept across a restart, with the arrangement the window had when it closed.
    ChooseArrangement(wxS("Compact"));
    g_mainFrame->Maximize(false);
    EXPECT_TRUE(PlaceAndSettle(*g_mainFrame, wxRect(g_mainFrame->GetPosition(), wxSize(900, 700))));
    Stop();
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(Shown("Symbols"));
    EXPECT_TRUE(Shown("Variables"));
    EXPECT_EQ(Offered().Index(wxS("Compact")), 0);

    // Cancelled: nothing goes. Then deleted: the name is no longer offered; a built-in
    // name chosen for deletion stays.
    Choose("VIEW_TOOL_CONFIG_DELETE");
    EXPECT_EQ(Offered().size(), 3u);
    runner->listAnswers.push_back(std::vector<int>{0, 1});
    Choose("VIEW_TOOL_CONFIG_DELETE");
    const wxArrayString left = Offered();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], wxS("Dynamic Geometry"));
    EXPECT_EQ(left[1], wxS("Geometry Publishing"));
}

TEST_F(PanelArrangementTest, ABlankNameOrACancelStoresNothing) {
    ASSERT_NE(Start(), nullptr);
    for (const std::optional<wxString>& answer : {std::optional<wxString>(wxS("   ")), std::optional<wxString>()}) {
        runner->textAnswers.push_back(answer);
        Choose("VIEW_TOOL_CONFIG_ADD");
        EXPECT_EQ(Offered().size(), 2u);
    }
}

// An arrangement saved on a wide screen and applied in a narrow window: panels that the
// window has no room for would be squeezed to nothing, out of reach. They come back floating
// at the window's left edge, one below the other; the others stay docked.
TEST_F(PanelArrangementTest, PanelsWithoutRoomInTheWindowFloatAtItsLeftEdge) {
    ASSERT_NE(Start(), nullptr);
    g_mainFrame->Maximize(false);
    ASSERT_TRUE(PlaceAndSettle(*g_mainFrame, wxRect(g_mainFrame->GetPosition(), wxSize(1200, 700))));
    wxAuiManagerEx& docking = g_mainFrame->GetDockingManager();
    // Four panels side by side, each in a column of its own: room enough in this window.
    const char* const panels[] = {"Draw", "Constrain (Input)", "Annotate", "Construct"};
    int layer = 0;
    for (const char* name : panels) docking.GetPaneByName(wxString(name)).Right().Layer(layer++).Row(0).Position(0);
    docking.Update();
    ASSERT_TRUE(AwaitPlaced(*g_mainFrame));
    for (const char* name : panels) ASSERT_FALSE(docking.GetPaneByName(wxString(name)).IsFloating()) << name;
    runner->textAnswers.push_back(wxString(wxS("Side by side")));
    Choose("VIEW_TOOL_CONFIG_ADD");

    Choose("VIEW_TOOL_CONFIG_DEFAULT");
    ASSERT_TRUE(PlaceAndSettle(*g_mainFrame, wxRect(g_mainFrame->GetPosition(), wxSize(560, 500))));
    ChooseArrangement(wxS("Side by side"));
    ASSERT_TRUE(AwaitPlaced(*g_mainFrame));

    const wxRect window = g_mainFrame->GetScreenRect();
    std::vector<wxString> floated;
    for (const char* name : panels) {
        const wxAuiPaneInfo& pane = docking.GetPaneByName(wxString(name));
        ASSERT_TRUE(pane.IsShown()) << name;
        if (pane.IsFloating()) {
            floated.push_back(name);
            EXPECT_EQ(pane.floating_pos.x, window.x) << name;
        } else {
            EXPECT_TRUE(pane.window->GetScreenRect().Intersects(window)) << name << " is docked in view";
        }
    }
    EXPECT_FALSE(floated.empty()) << "the narrow window has no room for every panel";
    // One below the other from the window's top, a caption's height apart.
    std::vector<int> tops;
    for (const wxString& name : floated) tops.push_back(docking.GetPaneByName(name).floating_pos.y);
    std::sort(tops.begin(), tops.end());
    for (size_t i = 0; i < tops.size(); ++i)
        EXPECT_EQ(tops[i], window.y + static_cast<int>(i) * docking.LostPaneStep()) << i;
    wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(SaveScreenPicture("app-gui/panels-without-room-float.png"));
}

// In a window of the usual 1280 x 1024 screen, of a 1280 x 800 one and of a smaller one,
// every docked panel of the first arrangement shows its buttons whole: none lies over
// another, none is cut off at the panel's edge. (In the lower windows the panels that the
// column has no room for take a column of their own.)
TEST_F(PanelArrangementTest, TheDockedPanelsShowEveryButtonWholeInAWindowOfTheUsualScreen) {
    ASSERT_NE(Start(), nullptr);
    for (const wxSize& size : {wxSize(1280, 1024), wxSize(1280, 800), wxSize(1024, 700)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ExpectEveryButtonWhole(size);
    }
}

// The first arrangement in a window of that size: every button of every docked panel
// whole; the screen saved as app-gui/panels-at-<width>x<height>.png.
void PanelArrangementTest::ExpectEveryButtonWhole(const wxSize& size) {
    Choose("VIEW_TOOL_CONFIG_DEFAULT");
    g_mainFrame->Maximize(false);
    ASSERT_TRUE(PlaceAndSettle(*g_mainFrame, wxRect(wxPoint(0, 0), size)));
    wxAuiManagerEx& docking = g_mainFrame->GetDockingManager();
    int panels = 0;
    const wxAuiPaneInfoArray& all = docking.GetAllPanes();
    for (std::size_t p = 0; p < all.GetCount(); ++p) {
        const wxAuiPaneInfo& pane = all.Item(p);
        if (!pane.IsShown() || pane.IsFloating() || pane.IsToolbar() || pane.name == wxS("FrameNotebook")) continue;
        ++panels;
        const wxRect area(pane.window->GetClientSize());
        std::vector<std::pair<wxString, wxRect>> buttons;
        for (const wxWindow* child : pane.window->GetChildren())
            if (child->IsShown() && dynamic_cast<const wxAnyButton*>(child))
                buttons.emplace_back(child->GetName() + wxS(" ") + child->GetLabel(), child->GetRect());
        EXPECT_FALSE(buttons.empty()) << pane.name;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_TRUE(area.Contains(buttons[i].second))
                << pane.name << ": " << buttons[i].first << " is cut off at the panel's edge";
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i].second.Intersects(buttons[j].second))
                    << pane.name << ": " << buttons[i].first << " lies over " << buttons[j].first;
        }
    }
    EXPECT_GE(panels, 6);
    wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(SaveScreenPicture("app-gui/panels-at-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"));
}

// View > Tool Panels > Variables in a window whose panel column is full: the panel docks
// on the right in a column of its own, and every panel shown before stays docked where it
// was. None floats over the menus, the tool bar or the tabs, none lies over another or
// over the figure's notebook, none is cut off at the window's edge.
TEST_F(PanelArrangementTest, ShowingTheVariablesPanelDocksItWithoutUndockingAnother) {
    for (const int height : {1024, 760}) {
        SCOPED_TRACE(height);
        ASSERT_NE(Start(), nullptr);
        g_mainFrame->Maximize(false);
        ASSERT_TRUE(PlaceAndSettle(*g_mainFrame, wxRect(0, 0, 1280, height)));
        wxAuiManagerEx& docking = g_mainFrame->GetDockingManager();
        const auto panels = [&docking] {
            std::vector<wxAuiPaneInfo*> shown;
            wxAuiPaneInfoArray& all = docking.GetAllPanes();
            for (std::size_t p = 0; p < all.GetCount(); ++p)
                if (all.Item(p).IsShown() && !all.Item(p).IsToolbar() && all.Item(p).name != wxS("FrameNotebook"))
                    shown.push_back(&all.Item(p));
            return shown;
        };
        const wxRect client(g_mainFrame->ClientToScreen(wxPoint(0, 0)), g_mainFrame->GetClientSize());
        // Whole: inside the window and as tall as its buttons need. (A window too low for
        // the first column squeezes its last panel from the start.)
        const auto whole = [&client](const wxAuiPaneInfo& pane) {
            const wxRect at = pane.window->GetScreenRect();
            return client.Contains(at) && at.height >= pane.window->GetBestSize().y;
        };
        std::map<wxString, std::pair<int, int>> dockedBefore;
        std::map<wxString, bool> wholeBefore;
        for (const wxAuiPaneInfo* pane : panels()) {
            ASSERT_TRUE(pane->IsDocked()) << pane->name;
            dockedBefore[pane->name] = {pane->dock_direction, pane->dock_layer};
            wholeBefore[pane->name] = whole(*pane);
        }

        Choose("VIEW_TOOL_PANEL_VARIABLES");
        ASSERT_TRUE(AwaitPlaced(*g_mainFrame));
        const wxAuiPaneInfo& variables = docking.GetPaneByName(wxS("Variables"));
        ASSERT_TRUE(variables.IsShown());
        EXPECT_TRUE(variables.IsDocked());
        EXPECT_EQ(variables.dock_direction, wxAUI_DOCK_RIGHT);
        const wxRect notebook = docking.GetPaneByName(wxS("FrameNotebook")).window->GetScreenRect();
        const std::vector<wxAuiPaneInfo*> after = panels();
        EXPECT_EQ(after.size(), dockedBefore.size() + 1);
        for (std::size_t i = 0; i < after.size(); ++i) {
            const wxAuiPaneInfo& pane = *after[i];
            EXPECT_FALSE(pane.IsFloating()) << pane.name << " was pulled out of its dock";
            if (dockedBefore.count(pane.name) != 0) {
                EXPECT_EQ(pane.dock_direction, dockedBefore[pane.name].first) << pane.name;
                EXPECT_EQ(pane.dock_layer, dockedBefore[pane.name].second) << pane.name;
            }
            const wxRect at = pane.window->GetScreenRect();
            if (wholeBefore.count(pane.name) == 0 || wholeBefore[pane.name]) {
                EXPECT_TRUE(whole(pane)) << pane.name << " is cut off at the window's edge or squeezed";
            }
            EXPECT_FALSE(at.Intersects(notebook)) << pane.name << " lies over the figure";
            for (std::size_t j = i + 1; j < after.size(); ++j)
                EXPECT_FALSE(at.Intersects(after[j]->window->GetScreenRect()))
                    << pane.name << " lies over " << after[j]->name;
        }
        wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(SaveScreenPicture("app-gui/variables-panel-shown-" + std::to_string(height) + ".png"));
        // Hidden again, so that the next start begins with the arrangement this one did.
        Choose("VIEW_TOOL_PANEL_VARIABLES");
        Stop();
    }
}

}  // namespace
}  // namespace qb::gui_test
