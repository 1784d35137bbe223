// Every command the frame and the draw view carry out is within a user's reach: the test
// walks the real menu bar, the main tool bar, every tool panel and the status line of the
// started program and compares what it finds with the handlers the frame and the view
// have bound. No command that can be enabled is left without a menu item, tool or button
// (except the few listed below with the way they are reached instead), and nothing that
// a user sees is bound to nothing. Commands that would do nothing are neither bound nor
// offered, and the pane commands offered each show and hide a pane. Opening every menu
// with a tool active marks that tool and fires no toolkit check.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/tglbtn.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

#include "app/shell/app_globals.h"
#include "app/shell/app_shell.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "app/shell/tool_panel.h"
#include "doc/model/doc.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {
namespace test_command_reach {

namespace fs = std::filesystem;

// --- Commands reached otherwise ----------------------------------------------------------------

// Commands that are bound and enabled but have no menu item, tool or panel button, with the
// way a user reaches them instead. A name ending in '_' covers every command it begins;
// stock ids are given by their range. The list is printed so that it can be quoted.
struct ReachedOtherwise {
    const char* name;
    int firstStockId;
    int lastStockId;
    const char* reason;
};

const ReachedOtherwise kReachedOtherwise[] = {
    {"CURSOR_", 0, 0,
     "arrow keys: the canvas passes them to the current mode; the frame keeps these ids as the "
     "accelerator set of the edit modes"},
    {"OPERATION_", 0, 0,
     "formula operations: only an in-place formula editor takes them, and no mode of this build has "
     "one yet"},
    {"LANGUAGE_", 0, 0,
     "the Language menu gets one item per installed language at start-up; the ids past the installed "
     "count have no item"},
    {nullptr, wxID_FILE1, wxID_FILE9,
     "the recent files: the file history adds one item per remembered file to File > Open Recent"},
};

wxString NameOf(int id) {
    const wxString name = wxXmlResource::FindXRCIDById(id);
    if (!name.empty()) return name;
    if (id >= wxID_FILE1 && id <= wxID_FILE9) return wxString::Format(wxS("wxID_FILE%d"), id - wxID_FILE1 + 1);
    return wxString::Format(wxS("stock id %d"), id);
}

wxString DescribeEntry(const ReachedOtherwise& entry) {
    if (!entry.name) return NameOf(entry.firstStockId) + wxS(" to ") + NameOf(entry.lastStockId);
    const wxString name = wxString::FromUTF8(entry.name);
    return name.EndsWith(wxS("_")) ? name + wxS("*") : name;
}

const ReachedOtherwise* FindReachedOtherwise(int id) {
    const wxString name = NameOf(id);
    for (const ReachedOtherwise& entry : kReachedOtherwise) {
        if (entry.name) {
            const wxString pattern = wxString::FromUTF8(entry.name);
            if (pattern.EndsWith(wxS("_")) ? name.StartsWith(pattern) : name == pattern) return &entry;
        } else if (id >= entry.firstStockId && id <= entry.lastStockId) {
            return &entry;
        }
    }
    return nullptr;
}

// --- What the frame and the view have bound ---------------------------------------------------

// The event types bound per id, from the handlers' own tables: exactly what the toolkit
// searches when a command arrives.
using Bindings = std::map<int, std::set<wxEventType>>;

void CollectBindings(const wxEvtHandler& handler, Bindings& bindings) {
    size_t cookie = 0;
    for (wxDynamicEventTableEntry* entry = handler.GetFirstDynamicEntry(cookie); entry;
         entry = handler.GetNextDynamicEntry(cookie)) {
        if (entry->m_id == wxID_ANY) continue;
        const int last = entry->m_lastId == wxID_ANY ? entry->m_id : entry->m_lastId;
        for (int id = entry->m_id; id <= last; ++id) bindings[id].insert(entry->m_eventType);
    }
}

bool IsCommandType(wxEventType type) {
    return type == wxEVT_MENU || type == wxEVT_BUTTON || type == wxEVT_CHECKBOX || type == wxEVT_CHOICE ||
           type == wxEVT_TOGGLEBUTTON;
}

bool HasCommandHandler(const Bindings& bindings, int id) {
    const auto found = bindings.find(id);
    if (found == bindings.end()) return false;
    for (const wxEventType type : found->second)
        if (IsCommandType(type)) return true;
    return false;
}

bool HasUpdateHandler(const Bindings& bindings, int id) {
    const auto found = bindings.find(id);
    return found != bindings.end() && found->second.count(wxEVT_UPDATE_UI) != 0;
}

// --- What a user reaches ----------------------------------------------------------------------

// Each control that sends a command, by id, with where it sits.
using Reachable = std::map<int, std::vector<wxString>>;

void CollectMenu(const wxMenu& menu, const wxString& path, Reachable& reachable) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const wxString where = path + wxS(" > ") + item->GetItemLabelText();
        if (const wxMenu* submenu = item->GetSubMenu()) CollectMenu(*submenu, where, reachable);
        else reachable[item->GetId()].push_back(where);
    }
}

void CollectMenuBar(const wxMenuBar& bar, Reachable& reachable) {
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        CollectMenu(*bar.GetMenu(i), bar.GetMenuLabelText(i), reachable);
}

void CollectToolBar(wxAuiToolBar& toolBar, Reachable& reachable) {
    for (size_t i = 0; i < toolBar.GetToolCount(); ++i) {
        const wxAuiToolBarItem* tool = toolBar.FindToolByIndex(static_cast<int>(i));
        if (!tool) continue;
        // Separators, spacers, labels and controls send no command of their own.
        const int kind = tool->GetKind();
        if (kind == wxITEM_NORMAL || kind == wxITEM_CHECK || kind == wxITEM_RADIO || kind == wxITEM_DROPDOWN)
            reachable[tool->GetId()].push_back(wxS("tool bar > ") + tool->GetShortHelp());
    }
}

void CollectControls(const wxWindow& window, const wxString& path, Reachable& reachable) {
    for (const wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<const wxAnyButton*>(child) || dynamic_cast<const wxCheckBox*>(child) ||
            dynamic_cast<const wxChoice*>(child)) {
            const wxString tip = g_mainFrame ? g_mainFrame->GetControlTip(*child) : child->GetToolTipText();
            const wxString label = child->GetLabel().empty() ? tip : child->GetLabel();
            reachable[child->GetId()].push_back(path + wxS(" > ") + label);
        }
        CollectControls(*child, path, reachable);
    }
}

// --- Running the program ---------------------------------------------------------------------

void PumpFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int CommandId(const char* name) { return wxXmlResource::GetXRCID(name); }

// Every toolkit check that fires while the test runs, instead of the program stopping.
std::vector<wxString>& RecordedChecks() {
    static std::vector<wxString> checks;
    return checks;
}

void RecordToolkitCheck(const wxString& file, int line, const wxString& function, const wxString& condition,
                        const wxString& message) {
    RecordedChecks().push_back(wxString::Format(wxS("%s (%s) in %s at %s:%d"), condition, message, function, file,
                                                line));
}

class CommandReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("qb_command_reach_" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "config");
        wxSetEnv(wxS("XDG_CONFIG_HOME"), wxString((folder_ / "config").wstring()));
        RecordedChecks().clear();
        previousAssertHandler_ = wxSetAssertHandler(RecordToolkitCheck);
        runner_ = std::make_shared<ktScriptedDialogRunner>();
        previousRunner_ = ktDialogRunner::Install(runner_);
        shell_ = std::make_unique<ktAppShell>();
        // With the developer's test menu: its items must be bound like any other.
        ASSERT_TRUE(shell_->Start({wxS("-t")}, wxString(folder_.wstring()))) << shell_->GetStartError();
        PumpFor(std::chrono::milliseconds(200));
        ASSERT_NE(g_mainFrame, nullptr);
        ASSERT_NE(View(), nullptr) << "the program starts with one empty document";
    }
    void TearDown() override {
        if (shell_) shell_->Stop();
        shell_.reset();
        PumpFor(std::chrono::milliseconds(20));
        ktDialogRunner::Install(previousRunner_);
        wxSetAssertHandler(previousAssertHandler_);
        for (const wxString& check : RecordedChecks()) ADD_FAILURE() << "toolkit check fired: " << check;
        fs::remove_all(folder_);
    }

    ktDrawView* View() const { return dynamic_cast<ktDrawView*>(shell_->GetDocManager()->GetCurrentView()); }
    wxAuiToolBar* MainToolBar() const {
        return dynamic_cast<wxAuiToolBar*>(g_mainFrame->GetDockingManager().GetPane(ktFrame::kMainToolbarPane).window);
    }

    // A command as a menu sends it: to the frame, which hands it to the current view.
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        event.SetEventObject(g_mainFrame);
        g_mainFrame->GetEventHandler()->ProcessEvent(event);
        PumpFor(std::chrono::milliseconds(20));
    }

    // Opens every menu of the bar the way the toolkit does when the user opens it, and
    // runs the idle-time update of the tool bar and the panels.
    void OpenEveryMenu() {
        wxMenuBar* bar = g_mainFrame->GetMenuBar();
        const std::function<void(wxMenu*)> open = [&](wxMenu* menu) {
            wxMenuEvent opened(wxEVT_MENU_OPEN, 0, menu);
            opened.SetEventObject(menu);
            g_mainFrame->GetEventHandler()->ProcessEvent(opened);
            menu->UpdateUI(g_mainFrame->GetEventHandler());
            for (wxMenuItem* item : menu->GetMenuItems())
                if (wxMenu* submenu = item->GetSubMenu()) open(submenu);
        };
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) open(bar->GetMenu(i));
        g_mainFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        PumpFor(std::chrono::milliseconds(50));
    }

    // What the shown program offers: menu bar, tool bar, tool panels, status line, and the
    // notebook's context menu, loaded as the frame loads it.
    Reachable CollectReachable() {
        Reachable reachable;
        CollectMenuBar(*g_mainFrame->GetMenuBar(), reachable);
        if (wxAuiToolBar* toolBar = MainToolBar()) CollectToolBar(*toolBar, reachable);
        wxAuiPaneInfoArray& panes = g_mainFrame->GetDockingManager().GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i) {
            if (auto* panel = dynamic_cast<ktToolPanel*>(panes[i].window))
                CollectControls(*panel, wxS("panel ") + panes[i].name, reachable);
        }
        if (wxStatusBar* status = g_mainFrame->GetStatusBar()) CollectControls(*status, wxS("status line"), reachable);
        std::unique_ptr<wxMenu> context(wxXmlResourceEx::Get()->LoadMenu(wxS("CONTEXT_MENU_NOTEBOOK")));
        if (context) CollectMenu(*context, wxS("notebook context menu"), reachable);
        return reachable;
    }

    Bindings CollectAllBindings() {
        Bindings bindings;
        CollectBindings(*g_mainFrame, bindings);
        CollectBindings(*View(), bindings);
        // Panels that handle commands of their own (the variables panel).
        std::vector<wxWindow*> windows{g_mainFrame};
        while (!windows.empty()) {
            wxWindow* window = windows.back();
            windows.pop_back();
            if (dynamic_cast<ktToolPanel*>(window)) CollectBindings(*window, bindings);
            for (wxWindow* child : window->GetChildren()) windows.push_back(child);
        }
        return bindings;
    }

    std::size_t OpenFigures() const { return shell_->GetDocManager()->GetDocuments().size(); }

    fs::path folder_;
    std::unique_ptr<ktAppShell> shell_;
    std::shared_ptr<ktScriptedDialogRunner> runner_;
    std::shared_ptr<ktDialogRunner> previousRunner_;
    wxAssertHandler_t previousAssertHandler_ = nullptr;
};

TEST_F(CommandReachTest, EveryCommandThatCanBeEnabledIsInAMenuToolBarOrPanel) {
    const Bindings bindings = CollectAllBindings();
    const Reachable reachable = CollectReachable();
    ktDrawView* view = View();

    std::set<const ReachedOtherwise*> used;
    std::vector<wxString> notBuiltNotShown;
    for (const auto& [id, types] : bindings) {
        if (reachable.count(id) != 0) continue;
        if (!view->IsCommandBuilt(id)) {
            notBuiltNotShown.push_back(NameOf(id));
            continue;
        }
        if (!HasCommandHandler(bindings, id)) continue;
        if (const ReachedOtherwise* entry = FindReachedOtherwise(id)) {
            used.insert(entry);
            continue;
        }
        ADD_FAILURE() << NameOf(id) << " is bound and can be enabled, but no menu item, tool or panel button sends it";
    }
    // Every entry of the list is still needed.
    for (const ReachedOtherwise& entry : kReachedOtherwise)
        EXPECT_EQ(used.count(&entry), 1u) << DescribeEntry(entry) << " is reachable now: take it off the list";

    std::cout << "Commands reached otherwise than by a menu, tool or panel:\n";
    for (const ReachedOtherwise& entry : kReachedOtherwise)
        std::cout << "  " << DescribeEntry(entry) << ": " << entry.reason << "\n";
    std::cout << "Commands kept disabled because their feature is not built, in no menu, tool bar or panel:\n ";
    for (const wxString& name : notBuiltNotShown) std::cout << " " << name;
    std::cout << std::endl;
}

TEST_F(CommandReachTest, EveryMenuItemToolAndButtonIsBound) {
    const Bindings bindings = CollectAllBindings();
    const Reachable reachable = CollectReachable();
    ktDrawView* view = View();
    EXPECT_GT(reachable.size(), 100u);
    for (const auto& [id, places] : reachable) {
        if (HasCommandHandler(bindings, id)) continue;
        // A command whose feature is not built may stay where it belongs, disabled by its
        // update rule, which says why.
        if (HasUpdateHandler(bindings, id) && !view->IsCommandBuilt(id)) {
            wxUpdateUIEvent update(id);
            update.SetEventObject(g_mainFrame);
            g_mainFrame->GetEventHandler()->ProcessEvent(update);
            EXPECT_TRUE(update.GetSetEnabled() && !update.GetEnabled()) << NameOf(id) << " should be disabled";
            EXPECT_FALSE(view->GetUnavailableReason(id).empty()) << NameOf(id);
            continue;
        }
        ADD_FAILURE() << NameOf(id) << " at " << places.front() << " is bound to nothing";
    }
}

TEST_F(CommandReachTest, TheIssuesUnreachableCommandsAreNowReachable) {
    const Reachable reachable = CollectReachable();
    for (const char* command :
         {"DRAW_PICTURE_MODE", "DRAW_PLOT_MODE", "DRAW_TABLE_MODE", "DRAW_TEXT_MODE", "CONSTRUCT_ROTATION",
          "CONSTRUCT_DILATION", "CONSTRUCT_REFLECTION", "CONSTRUCT_TRANSLATION", "CONSTRAIN_TANGENCY",
          "CONSTRAIN_POINT_PROPORTIONAL", "CONSTRUCT_TANGENT_TO_CURVE", "CALC_DIRECTION_REAL",
          "CALC_EQUATION_IMPLICIT_REAL", "CALC_EQUATION_PARAMETRIC_REAL", "BRING_TO_FRONT", "BRING_FORWARD",
          "SEND_BACKWARD", "SEND_TO_BACK", "GEOMETRY_SCALE_UP", "GEOMETRY_SCALE_DOWN", "CONSTRAIN_SLOPE",
          "CONSTRAIN_DIRECTION", "CONSTRAIN_COORDINATE", "CONSTRAIN_EQUATION_IMPLICIT", "CONSTRAIN_VECTOR_COEFFICIENT",
          "CONSTRUCT_AREA_UNDER_ARC", "CREATE_ANGLE_ANNOTATION", "CREATE_ANGLE_CONGRUENCE_ANNOTATION",
          "CREATE_CIRCLE_RADIUS_ANNOTATION", "CREATE_CONGRUENCE_ANNOTATION", "CREATE_COORDINATE_ANNOTATION",
          "CREATE_DIRECTION_ANNOTATION", "CREATE_DISTANCE_ANNOTATION", "CREATE_SLOPE_ANNOTATION",
          "CREATE_VECTOR_COEFFICIENT_ANNOTATION", "CREATE_PERPENDICULAR_ANNOTATION", "CREATE_PARALLEL_ANNOTATION",
          "DRAW_LINE_INFINITE_MODE", "DRAW_CIRCLE_MODE", "DRAW_NGON_MODE", "DRAW_ELLIPSE_MODE", "DRAW_HYPERBOLA_MODE",
          "DRAW_PARABOLA_MODE", "DRAW_ARC", "DRAW_CURVE_APPROXIMATION", "DRAW_EXPRESSION_MODE",
          "DRAW_EXPRESSION_ANNOTATION_MODE"}) {
        const auto found = reachable.find(CommandId(command));
        ASSERT_NE(found, reachable.end()) << command;
        // Tools and generators are in a menu and on their panel.
        if (wxString(command).StartsWith(wxS("DRAW_")) || wxString(command).StartsWith(wxS("CONSTR")) ||
            wxString(command).StartsWith(wxS("CALC_"))) {
            bool inMenu = false;
            bool onPanel = false;
            for (const wxString& place : found->second) {
                inMenu = inMenu || (!place.StartsWith(wxS("panel ")) && !place.StartsWith(wxS("tool bar")));
                onPanel = onPanel || place.StartsWith(wxS("panel "));
            }
            EXPECT_TRUE(inMenu && onPanel) << command;
        }
    }
}

TEST_F(CommandReachTest, OpenMenusMarkTheCurrentToolWithoutAnyToolkitCheck) {
    wxMenuBar* bar = g_mainFrame->GetMenuBar();
    wxAuiToolBar* toolBar = MainToolBar();
    ASSERT_NE(toolBar, nullptr);
    awxRadioButtonBox* panel = g_mainFrame->GetToolPanel(kDrawingToolPanelName)->GetRadioBox();
    const auto marked = [&](const char* command) {
        const wxMenuItem* item = bar->FindItem(CommandId(command));
        EXPECT_NE(item, nullptr) << command << " has no menu item";
        return item != nullptr && item->IsChecked();
    };

    for (const char* tool : {"DRAW_LINE_SEGMENT_MODE", "DRAW_TEXT_MODE", "DRAW_PLOT_MODE", "DRAW_TABLE_MODE",
                             "DRAW_PICTURE_MODE", "DRAW_ARC", "DRAW_CURVE_APPROXIMATION", "DRAW_EXPRESSION_MODE",
                             "EDIT_SELECT_MODE"}) {
        Choose(tool);
        OpenEveryMenu();
        EXPECT_TRUE(marked(tool)) << tool;
        for (const char* other : {"EDIT_SELECT_MODE", "DRAW_LINE_SEGMENT_MODE", "DRAW_TEXT_MODE", "DRAW_PLOT_MODE",
                                  "DRAW_TABLE_MODE", "DRAW_PICTURE_MODE", "VIEW_PAN_MODE", "EDIT_DRAG_GRID_MODE",
                                  "DRAW_EXPRESSION_MODE", "DRAW_EXPRESSION_ANNOTATION_MODE"})
            if (wxString(other) != tool) {
                EXPECT_FALSE(marked(other)) << other << " while " << tool << " is current";
            }
        EXPECT_EQ(panel->GetPressedId(), CommandId(tool)) << tool;
        EXPECT_EQ(toolBar->GetToolToggled(CommandId("DRAW_LINE_SEGMENT_MODE")),
                  wxString(tool) == wxS("DRAW_LINE_SEGMENT_MODE"));
        EXPECT_EQ(toolBar->GetToolToggled(CommandId("EDIT_SELECT_MODE")), wxString(tool) == wxS("EDIT_SELECT_MODE"));
    }

    // Panning is a tool of the View menu, marked there.
    Choose("VIEW_PAN_MODE");
    OpenEveryMenu();
    EXPECT_TRUE(marked("VIEW_PAN_MODE"));
    EXPECT_FALSE(marked("EDIT_SELECT_MODE"));
    EXPECT_EQ(panel->GetPressedId(), wxID_NONE);
    for (const wxString& check : RecordedChecks()) ADD_FAILURE() << "toolkit check fired: " << check;
    RecordedChecks().clear();
}

// Commands that the program names but that would do nothing here: none is bound and none
// is offered, so no menu item, tool or button of them can be chosen in vain.
struct LeftUnbound {
    const char* name;
    const char* reason;
};

const LeftUnbound kLeftUnbound[] = {
    {"VIEW_TOOL_PANEL_OUTPUT",
     "no pane of that name is docked: the results are shown below the figure by View > Output Window"},
    {"DRAW_ENVELOPE_MODE", "there is no envelope drawing tool: Draw > Trace makes the envelope of a selection"},
    {"TEST_GEOMETRY_MODULE", "it would have no effect"},
    {"TEST_SAVE_TO_DB", "it would have no effect: File > Save Figure to Gallery saves a figure"},
    {"TEST_LOAD_FROM_DB", "it would have no effect: File > Import a Figure loads one"},
    {"TEST_SAVE_FIGURE_TO_DB", "it would have no effect: File > Save Figure to Gallery saves a figure"},
    {"TEST_EDIT_FIGURE_CATEGORIES", "it would have no effect"},
};

TEST_F(CommandReachTest, CommandsThatWouldDoNothingAreNeitherBoundNorOffered) {
    const Bindings bindings = CollectAllBindings();
    const Reachable reachable = CollectReachable();
    for (const LeftUnbound& command : kLeftUnbound) {
        const int id = CommandId(command.name);
        EXPECT_EQ(bindings.count(id), 0u) << command.name << " is bound, but " << command.reason;
        EXPECT_EQ(reachable.count(id), 0u) << command.name << " is offered, but " << command.reason;
    }
}

// A reachable command whose handler does nothing fails here: every pane command in the
// menus shows and hides a pane of the window.
TEST_F(CommandReachTest, EveryToolPanelCommandOfferedShowsAndHidesItsPane) {
    const Reachable reachable = CollectReachable();
    wxAuiManagerEx& docking = g_mainFrame->GetDockingManager();
    int offered = 0;
    for (const auto& [id, places] : reachable) {
        if (!NameOf(id).StartsWith(wxS("VIEW_TOOL_PANEL_"))) continue;
        ++offered;
        const wxString pane = ktFrame::PaneForCommand(id);
        ASSERT_TRUE(docking.GetPaneByName(pane).IsOk()) << places.front() << " names no pane of the window";
        for (int round = 0; round < 2; ++round) {
            const bool shown = docking.GetPaneByName(pane).IsShown();
            wxCommandEvent command(wxEVT_MENU, id);
            command.SetEventObject(g_mainFrame);
            command.SetInt(shown ? 0 : 1);
            g_mainFrame->GetEventHandler()->ProcessEvent(command);
            PumpFor(std::chrono::milliseconds(20));
            EXPECT_NE(docking.GetPaneByName(pane).IsShown(), shown) << places.front() << " did nothing";
        }
    }
    EXPECT_EQ(offered, 9) << "the main tool bar and the eight tool panels";
}

TEST_F(CommandReachTest, CloseEveryFigureClosesEachWithItsPromptAndStopsAtTheOneKept) {
    const wxMenuItem* item = g_mainFrame->GetMenuBar()->FindItem(wxID_CLOSE_ALL);
    ASSERT_NE(item, nullptr) << "File > Close Every Figure";
    EXPECT_EQ(item->GetItemLabelText(), wxS("Close Every Figure"));
    Choose("wxID_NEW");
    ktDoc* changed = View()->GetDoc();
    Choose("wxID_NEW");
    ASSERT_EQ(OpenFigures(), 3u);
    changed->Modify(true);

    // The user keeps the changed figure: it and the one not reached yet stay open.
    runner_->answers = {wxCANCEL};
    Choose("wxID_CLOSE_ALL");
    EXPECT_EQ(OpenFigures(), 2u);
    ASSERT_EQ(runner_->shown.size(), 1u);
    EXPECT_TRUE(runner_->shown[0].message.StartsWith(wxS("Do you want to save changes to")));

    // Not saving it this time closes everything.
    runner_->answers = {wxNO};
    Choose("wxID_CLOSE_ALL");
    EXPECT_EQ(OpenFigures(), 0u);
    // With nothing open the command is disabled.
    wxUpdateUIEvent update(wxID_CLOSE_ALL);
    update.SetEventObject(g_mainFrame);
    g_mainFrame->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetSetEnabled() && !update.GetEnabled());
}

}  // namespace test_command_reach
}  // namespace qb
