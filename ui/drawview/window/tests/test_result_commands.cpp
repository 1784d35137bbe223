// The Calculate menu's result switches, the calculation commands, showing hidden items,
// the icon markup and the canvas's context menu, on the shipped figure that holds one item
// of each kind: each switch changes the one selected result as one undoable step, its
// check mark and enabled state follow the options, the diagram size level moves and is
// kept, and a right click offers what the selection allows and runs the chosen entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/confbase.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/point.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/line_items.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_manager.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/frame_page.h"
#include "ui/drawview/output_window.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/views/item_icons.h"
#include "ui/views/view_services.h"
#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb {
namespace test_result_commands {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// Pictures side by side on white, saved as drawview-window/<test>.png for a look (read
// from the pictures themselves, not from the screen, where an earlier test's window can
// still be seen).
void SavePictureStrip(const std::vector<wxBitmap>& pictures) {
    if (pictures.empty()) return;
    constexpr int kGap = 4;
    int width = kGap;
    int height = 0;
    for (const wxBitmap& picture : pictures) {
        width += picture.GetWidth() + kGap;
        height = std::max(height, picture.GetHeight());
    }
    wxBitmap strip(width, height + 2 * kGap, 24);
    {
        wxMemoryDC dc(strip);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        int x = kGap;
        for (const wxBitmap& picture : pictures) {
            dc.DrawBitmap(picture, x, kGap, true);
            x += picture.GetWidth() + kGap;
        }
    }
    wxFileName::Mkdir("drawview-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_TRUE(strip.ConvertToImage().SaveFile("drawview-window/" + name + ".png", wxBITMAP_TYPE_PNG));
}

class ResultCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ktDoc::ResetResultSizeLevelForTesting();
        frame = new TestViewFrame(wxSize(900, 700));
        frame->Show();
        document.SetFrameServices(services);
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(document.OnOpenDocument(wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/samples/every-kind.qb")));
        view = std::make_unique<ktDrawView>();
        services->view = view.get();
        ASSERT_TRUE(view->OnCreate(&document, 0));
        view->GetCanvas()->GetTransform()->SetResolution(96, 96);
        ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        wxTheApp->ProcessPendingEvents();
        // The sample's measures show numbers; its distance is turned into a formula, so
        // that every switch applies.
        Select({First<ktDistanceMeasure>()});
        Choose("EDIT_CONVERT_REAL_TO_SYMBOLIC");
        ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        wxTheApp->ProcessPendingEvents();
        distance = First<ktDistanceMeasure>();
        ASSERT_FALSE(distance.expired());
        ASSERT_EQ(distance.lock()->GetValueMode(), 0);
    }
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        wxTheApp->ProcessPendingEvents();
        SetIconMarkup(false);
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
        ktDoc::ResetResultSizeLevelForTesting();
    }

    template <class Kind>
    ktItemWeakRef First() {
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (std::dynamic_pointer_cast<Kind>(item)) return item;
        return {};
    }
    void Select(const ktItemWeakList& items) {
        document.DeselectAll();
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    // The command as a checkable menu item sends it: with the check state after the click.
    void Choose(const char* command, bool checked = false) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        event.SetInt(checked ? 1 : 0);
        view->ProcessEvent(event);
    }
    wxUpdateUIEvent Update(const char* command) {
        wxUpdateUIEvent event(CommandId(command));
        view->ProcessEvent(event);
        return event;
    }
    ktResultOptions Options() {
        ktResultOptions options;
        EXPECT_TRUE(document.GetSelectionResultOptions(options));
        return options;
    }
    std::vector<wxString> UndoNames() { return document.GetCommandProcessor()->GetNames(); }

    results_test_support::ResultsEnvironment environment;
    // The figure and the output pages are painted as in the program.
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
    ktItemWeakRef distance;
};

// Each switch, from the options the sample gives its distance (on the figure, not in the
// output window, name shown, intermediate values substituted): the flag it sets, one step
// "Change Output Settings" each, and undo brings the flag back.
TEST_F(ResultCommandsTest, EachResultSwitchIsOneUndoableStepOnTheSelectedResult) {
    Select({distance});
    struct Case {
        const char* command;
        bool checked;
        bool ktResultOptions::*flag;
        bool expected;
    };
    const Case cases[] = {
        {"CALC_USE_ASSUMPTIONS", true, &ktResultOptions::UseAssumptions, true},
        {"CALC_USE_IV", true, &ktResultOptions::SubIntermediate, false},
        {"CALC_SHOW_NAME", false, &ktResultOptions::ShowName, false},
        {"CALC_SHOW_ON_DIAGRAM", false, &ktResultOptions::ShowInDiagram, false},
        {"CALC_SHOW_IN_OUTPUT_WINDOW", true, &ktResultOptions::ShowInOutput, true},
    };
    for (const Case& c : cases) {
        const ktResultOptions before = Options();
        ASSERT_NE(before.*c.flag, c.expected) << c.command;
        EXPECT_TRUE(Update(c.command).GetEnabled()) << c.command;
        const std::size_t steps = UndoNames().size();
        Choose(c.command, c.checked);
        EXPECT_EQ(Options().*c.flag, c.expected) << c.command;
        ASSERT_EQ(UndoNames().size(), steps + 1) << c.command;
        EXPECT_EQ(UndoNames().back(), wxS("Change Output Settings")) << c.command;
        EXPECT_TRUE(document.IsModified()) << c.command;
        // The same choice again changes nothing and leaves no step.
        Choose(c.command, c.checked);
        EXPECT_EQ(UndoNames().size(), steps + 1) << c.command;
        // Undo and redo read the figure again: its items are new ones.
        document.GetCommandProcessor()->Undo();
        distance = First<ktDistanceMeasure>();
        Select({distance});
        EXPECT_EQ(Options().*c.flag, before.*c.flag) << c.command;
        document.GetCommandProcessor()->Redo();
        distance = First<ktDistanceMeasure>();
        Select({distance});
        EXPECT_EQ(Options().*c.flag, c.expected) << c.command;
    }
    // Once in the output window the result keeps its name shown whatever the stored
    // choice: the name switch is disabled and checked; the tab closes into the option.
    const wxUpdateUIEvent name = Update("CALC_SHOW_NAME");
    EXPECT_FALSE(name.GetEnabled());
    EXPECT_TRUE(name.GetChecked());
    EXPECT_TRUE(Options().ShowInOutputIfTooBig);
    Choose("CALC_CLOSE_OUTPUT_TAB");
    EXPECT_FALSE(Options().ShowInOutput);
    EXPECT_TRUE(Options().ShowInOutputIfTooBig);
    const std::size_t steps = UndoNames().size();
    Choose("CALC_CLOSE_OUTPUT_TAB");  // not in the output window: no step
    EXPECT_EQ(UndoNames().size(), steps);
}

TEST_F(ResultCommandsTest, TheSwitchesFollowTheSelectedResultAndSayWhyTheyAreDisabled) {
    const char* switches[] = {"CALC_USE_ASSUMPTIONS", "CALC_USE_IV", "CALC_SHOW_NAME", "CALC_SHOW_IV",
                              "CALC_SHOW_IN_OUTPUT_WINDOW", "CALC_SHOW_ON_DIAGRAM", "CALC_TOO_BIG_FOR_DIAGRAM",
                              "CALC_CLOSE_OUTPUT_TAB"};
    // Nothing selected, a point, two results: nothing to switch.
    const ktItemWeakRef point = First<ktPoint>();
    const ktItemWeakRef other = First<ktAngleMeasure>();
    for (const ktItemWeakList& selection : {ktItemWeakList{}, ktItemWeakList{point}, ktItemWeakList{distance, other}}) {
        Select(selection);
        for (const char* command : switches) {
            const wxUpdateUIEvent update = Update(command);
            EXPECT_FALSE(update.GetEnabled()) << command << " with " << selection.size();
            EXPECT_FALSE(update.GetChecked()) << command;
            EXPECT_EQ(view->GetDisabledReason(CommandId(command)),
                      wxS("Select one measurement or expression to set how its result is shown."))
                << command;
            const std::size_t steps = UndoNames().size();
            Choose(command, true);
            EXPECT_EQ(UndoNames().size(), steps) << command;
        }
    }
    // Intermediate values substituted (as the sample has them): showing them is disabled
    // and unchecked whatever the stored flag says.
    Select({distance});
    ASSERT_TRUE(Options().SubIntermediate);
    ASSERT_TRUE(Options().ShowIntermediate);
    const wxUpdateUIEvent hidden = Update("CALC_SHOW_IV");
    EXPECT_FALSE(hidden.GetEnabled());
    EXPECT_FALSE(hidden.GetChecked());
    EXPECT_FALSE(view->GetDisabledReason(CommandId("CALC_SHOW_IV")).empty());
    Choose("CALC_USE_IV", true);
    const wxUpdateUIEvent shown = Update("CALC_SHOW_IV");
    EXPECT_TRUE(shown.GetEnabled());
    EXPECT_TRUE(shown.GetChecked());
    EXPECT_TRUE(view->GetDisabledReason(CommandId("CALC_SHOW_IV")).empty());
    Choose("CALC_SHOW_IV", false);
    EXPECT_FALSE(Options().ShowIntermediate);
    EXPECT_FALSE(Update("CALC_SHOW_IV").GetChecked());
}

// The level moves so that the result just stops fitting or just fits, is kept in the
// configuration, and the switch shows the new state; the figure records no step.
TEST_F(ResultCommandsTest, TooBigForTheDiagramMovesTheProgramWideLevelAndKeepsIt) {
    Select({distance});
    bool found = false;
    const int size = document.GetSelectedResultSize(found);
    ASSERT_TRUE(found);
    ASSERT_GT(size, 0);
    int below = -1;  // the highest level whose limit the size exceeds
    for (int level = 0; level <= 6; ++level)
        if (ktResultManager::MaxDiagramWeightForLevel(level) < size) below = level;
    ASSERT_GE(below, 0);
    ASSERT_LT(below, 6);
    document.SetResultSizeLevel(6);
    const std::size_t steps = UndoNames().size();
    EXPECT_FALSE(Update("CALC_TOO_BIG_FOR_DIAGRAM").GetChecked());

    Choose("CALC_TOO_BIG_FOR_DIAGRAM", true);
    EXPECT_EQ(document.GetResultSizeLevel(), below);
    long stored = -1;
    ASSERT_TRUE(wxConfigBase::Get()->Read(wxS("/DocDefaults/MaxDiagramResultWeight"), &stored));
    EXPECT_EQ(stored, below);
    EXPECT_TRUE(Update("CALC_TOO_BIG_FOR_DIAGRAM").GetChecked());
    EXPECT_TRUE(Options().TooBig);
    // Too big: off the figure, so the diagram switch is disabled and the name shown.
    EXPECT_FALSE(Update("CALC_SHOW_ON_DIAGRAM").GetEnabled());
    EXPECT_FALSE(Update("CALC_SHOW_ON_DIAGRAM").GetChecked());
    EXPECT_FALSE(Update("CALC_SHOW_NAME").GetEnabled());
    EXPECT_TRUE(Update("CALC_SHOW_NAME").GetChecked());
    EXPECT_TRUE(Update("CALC_SHOW_IN_OUTPUT_WINDOW").GetChecked());  // the too-big variant

    Choose("CALC_TOO_BIG_FOR_DIAGRAM", false);
    EXPECT_EQ(document.GetResultSizeLevel(), below + 1);
    ASSERT_TRUE(wxConfigBase::Get()->Read(wxS("/DocDefaults/MaxDiagramResultWeight"), &stored));
    EXPECT_EQ(stored, below + 1);
    EXPECT_FALSE(Update("CALC_TOO_BIG_FOR_DIAGRAM").GetChecked());
    EXPECT_TRUE(Update("CALC_SHOW_ON_DIAGRAM").GetEnabled());
    EXPECT_EQ(UndoNames().size(), steps);
}

TEST_F(ResultCommandsTest, StoppingAndResumingTheCalculationsFollowWhatIsRunningAndStale) {
    // Nothing runs: nothing to stop.
    EXPECT_FALSE(Update("CALC_STOP").GetEnabled());
    EXPECT_EQ(view->GetDisabledReason(CommandId("CALC_STOP")), wxS("No calculation is running."));
    // "Go" is offered exactly while the document has results to work out, and says so
    // otherwise; running it records no step.
    const auto expectGoFollowsTheDocument = [this] {
        const bool stale = document.HasStaleSymbolicResults();
        EXPECT_EQ(Update("CALC_GO").GetEnabled(), stale);
        EXPECT_EQ(view->GetDisabledReason(CommandId("CALC_GO")),
                  stale ? wxString() : wxString(wxS("Every result is up to date.")));
    };
    expectGoFollowsTheDocument();
    Select({distance});
    Choose("CALC_USE_ASSUMPTIONS", true);
    Choose("CALC_STOP");
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    wxTheApp->ProcessPendingEvents();
    expectGoFollowsTheDocument();
    const std::size_t steps = UndoNames().size();
    Choose("CALC_GO");
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    wxTheApp->ProcessPendingEvents();
    expectGoFollowsTheDocument();
    EXPECT_EQ(UndoNames().size(), steps);
    EXPECT_FALSE(Update("CALC_STOP").GetEnabled());
}

// "Go" is offered while a symbolic result is left to work out, and only then: the
// sample's numeric area, perimeter and arc length, which keep no exact value, leave
// nothing to do once the converted distance has its result.
TEST_F(ResultCommandsTest, GoIsOfferedOnlyWhileASymbolicResultIsLeftToWorkOut) {
    for (const ktItemWeakRef& numeric : {First<ktAreaMeasure>(), First<ktPerimeterMeasure>(), First<ktArcDistanceMeasure>()}) {
        ASSERT_FALSE(numeric.expired());
        ASSERT_EQ(numeric.lock()->GetValueMode(), ktItemSymbolicResult::kRealMode);
    }
    const auto expectGo = [this](bool offered) {
        EXPECT_EQ(Update("CALC_GO").GetEnabled(), offered);
        EXPECT_EQ(view->GetDisabledReason(CommandId("CALC_GO")),
                  offered ? wxString() : wxString(wxS("Every result is up to date.")));
    };
    expectGo(false);

    // The distance's result falls due while the document holds its calculations back.
    const auto measure = std::dynamic_pointer_cast<ktDistanceMeasure>(distance.lock());
    ASSERT_NE(measure, nullptr);
    document.SetSymbolicHold(true);
    measure->SetPending();
    expectGo(true);
    document.SetSymbolicHold(false);
    const std::size_t steps = UndoNames().size();
    Choose("CALC_GO");
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    wxTheApp->ProcessPendingEvents();
    expectGo(false);
    EXPECT_FALSE(measure->IsPending());
    ktResult result;
    measure->GetDisplayResult(result, 0);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_EQ(UndoNames().size(), steps) << "working results out is no step";
}

TEST_F(ResultCommandsTest, ShowingHiddenItemsIsOneStepAndTheMarkupIsAProgramWideSwitch) {
    EXPECT_FALSE(Update("VIEW_SHOW").GetEnabled());
    EXPECT_EQ(view->GetDisabledReason(CommandId("VIEW_SHOW")), wxS("No item is hidden."));
    const ktItemWeakRef point = First<ktPoint>();
    Select({point});
    wxCommandEvent hide(wxEVT_MENU, CommandId("VIEW_HIDE"));
    view->ProcessEvent(hide);
    ASSERT_FALSE(point.lock()->GetDisplayProperties().GetVisible(point.lock()->GetDisplayKind()));
    EXPECT_TRUE(Update("VIEW_SHOW").GetEnabled());
    const std::size_t steps = UndoNames().size();
    Choose("VIEW_SHOW");
    EXPECT_TRUE(point.lock()->GetDisplayProperties().GetVisible(point.lock()->GetDisplayKind()));
    ASSERT_EQ(UndoNames().size(), steps + 1);
    EXPECT_EQ(UndoNames().back(), wxS("Show Hidden Items"));
    EXPECT_FALSE(Update("VIEW_SHOW").GetEnabled());

    ASSERT_FALSE(IsIconMarkupOn());
    EXPECT_FALSE(Update("VIEW_TOGGLE_MARKUP").GetChecked());
    Choose("VIEW_TOGGLE_MARKUP");
    EXPECT_TRUE(IsIconMarkupOn());
    EXPECT_TRUE(Update("VIEW_TOGGLE_MARKUP").GetChecked());
    Choose("VIEW_TOGGLE_MARKUP");
    EXPECT_FALSE(IsIconMarkupOn());
    EXPECT_EQ(UndoNames().size(), steps + 1);
}

// --- The context menu -------------------------------------------------------------------------

class ContextMenuTest : public ResultCommandsTest {
protected:
    void SetUp() override {
        ResultCommandsTest::SetUp();
        previousRunner_ = ktDialogRunner::Install(runner);
        // As the program's frame does: what reaches the frame goes on to the view.
        const auto forward = [this](wxEvent& event) {
            if (!view || !view->ProcessEvent(event)) event.Skip();
        };
        frame->Bind(wxEVT_UPDATE_UI, forward);
        frame->Bind(wxEVT_MENU, forward);
    }
    void TearDown() override {
        ktDialogRunner::Install(previousRunner_);
        ResultCommandsTest::TearDown();
    }
    // A right click at the canvas point, as the canvas raises the menu at the release;
    // the script chooses the entry of the command, if any.
    const ktScriptedDialogRunner::MenuShown& RightClick(const char* choice = nullptr) {
        if (choice) runner->menuChoices.push_back(CommandId(choice));
        ktCanvas* canvas = view->GetCanvas();
        for (const wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
            wxMouseEvent event(type);
            event.m_x = 120;
            event.m_y = 90;
            event.m_rightDown = type == wxEVT_RIGHT_DOWN;
            event.SetEventObject(canvas);
            canvas->GetEventHandler()->ProcessEvent(event);
        }
        EXPECT_FALSE(runner->menusShown.empty());
        static const ktScriptedDialogRunner::MenuShown none;
        return runner->menusShown.empty() ? none : runner->menusShown.back();
    }
    static bool Has(const ktScriptedDialogRunner::MenuShown& menu, const char* command) {
        return menu.Find(CommandId(command)) != nullptr;
    }
    // No separator at either end or next to another.
    static void ExpectTidySeparators(const ktScriptedDialogRunner::MenuShown& menu) {
        ASSERT_FALSE(menu.topLevel.empty());
        EXPECT_NE(menu.topLevel.front(), wxS("-"));
        EXPECT_NE(menu.topLevel.back(), wxS("-"));
        for (std::size_t i = 1; i < menu.topLevel.size(); ++i)
            EXPECT_FALSE(menu.topLevel[i] == wxS("-") && menu.topLevel[i - 1] == wxS("-")) << i;
    }

    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();

private:
    std::shared_ptr<ktDialogRunner> previousRunner_;
};

TEST_F(ContextMenuTest, WithNothingSelectedTheMenuIsTheFiguresAndItsEntriesRun) {
    document.DeselectAll();
    document.MarkSelectionOutOfDate();
    const bool axes = view->GetAxesProperties().GetVisible(kAxesDisplayKind);
    const auto& menu = RightClick("VIEW_AXES");
    EXPECT_EQ(menu.title, document.GetUserReadableName());
    EXPECT_EQ(menu.at, wxPoint(120, 90));
    EXPECT_TRUE(Has(menu, "EDIT_SELECT_ALL"));
    EXPECT_FALSE(Has(menu, "EDIT_DELETE"));
    // The entry's check mark is the view's, and choosing it is the menu bar's command.
    ASSERT_TRUE(menu.Find(CommandId("VIEW_AXES")));
    EXPECT_EQ(menu.Find(CommandId("VIEW_AXES"))->checked, axes);
    EXPECT_EQ(view->GetAxesProperties().GetVisible(kAxesDisplayKind), !axes);
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().back(), wxS("Toggle Axes"));
}

TEST_F(ContextMenuTest, TheSelectionsMenuOffersWhatTheSelectionAllows) {
    // One symbolic measurement: its result switches and its two conversions, the value form
    // above the constraint form, after a separator of their own; it takes part in no
    // construction.
    Select({distance});
    const auto& measure = RightClick();
    for (const char* entry : {"CALC_SHOW_ON_DIAGRAM", "CALC_SHOW_IN_OUTPUT_WINDOW", "CALC_SHOW_NAME", "EDIT_DELETE",
                              "EDIT_CONVERT_SYMBOLIC_TO_REAL", "EDIT_CONVERT_MEASUREMENT_TO_CONSTRAINT", "EDIT_PROPERTIES"})
        EXPECT_TRUE(Has(measure, entry)) << entry;
    for (const char* entry : {"EDIT_CONVERT_REAL_TO_SYMBOLIC", "EDIT_CONVERT_CONSTRAINT_TO_MEASUREMENT",
                              "CONSTRUCT_MENU", "EDIT_CURVE_DOMAIN"})
        EXPECT_FALSE(Has(measure, entry)) << entry;
    const auto position = [&measure](const char* label) {
        return std::find(measure.topLevel.begin(), measure.topLevel.end(), wxString(label)) - measure.topLevel.begin();
    };
    EXPECT_LT(position("To Real"), position("Measurement to Constraint"));
    EXPECT_EQ(measure.topLevel[static_cast<std::size_t>(position("To Real")) - 1], wxS("-"));
    ExpectTidySeparators(measure);

    // Two points: no result switches, no conversions, but the constructions of two points.
    const ktItemWeakList points = [this] {
        ktItemWeakList found;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (std::dynamic_pointer_cast<ktPoint>(item) && found.size() < 2) found.push_back(item);
        return found;
    }();
    Select(points);
    const auto& two = RightClick();
    for (const char* entry : {"CALC_SHOW_NAME", "EDIT_CONVERT_SYMBOLIC_TO_REAL", "EDIT_CONVERT_REAL_TO_SYMBOLIC"})
        EXPECT_FALSE(Has(two, entry)) << entry;
    EXPECT_TRUE(Has(two, "CONSTRUCT_MENU"));
    ASSERT_TRUE(two.Find(CommandId("CONSTRUCT_MIDPOINT")));
    EXPECT_TRUE(two.Find(CommandId("CONSTRUCT_MIDPOINT"))->enabled);
    ExpectTidySeparators(two);

    // Any tool but the selecting one keeps the right click: no menu.
    const std::size_t menus = runner->menusShown.size();
    wxCommandEvent tool(wxEVT_MENU, CommandId("DRAW_POINT_MODE"));
    view->ProcessEvent(tool);
    ASSERT_NE(view->GetModeId(), ktDrawView::kSelectModeId);
    wxContextMenuEvent key(wxEVT_CONTEXT_MENU, view->GetCanvas()->GetId(), wxDefaultPosition);
    key.SetEventObject(view->GetCanvas());
    view->GetCanvas()->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(runner->menusShown.size(), menus);
}

TEST_F(ContextMenuTest, AResultSwitchChosenFromTheMenuIsOneStepOnTheSelectedResult) {
    Select({distance});
    ASSERT_TRUE(Options().ShowInDiagram);
    const std::size_t steps = UndoNames().size();
    const auto& menu = RightClick("CALC_SHOW_ON_DIAGRAM");
    ASSERT_TRUE(menu.Find(CommandId("CALC_SHOW_ON_DIAGRAM")));
    EXPECT_TRUE(menu.Find(CommandId("CALC_SHOW_ON_DIAGRAM"))->checked);
    distance = First<ktDistanceMeasure>();
    Select({distance});
    EXPECT_FALSE(Options().ShowInDiagram);
    ASSERT_EQ(UndoNames().size(), steps + 1);
    EXPECT_EQ(UndoNames().back(), wxS("Change Output Settings"));
}

// --- The display-property submenus -----------------------------------------------------------

class PropertyMenuTest : public ContextMenuTest {
protected:
    // The first `count` items of the kind, no axes, in drawing order.
    template <class Kind>
    ktItemWeakList Several(std::size_t count) {
        ktItemWeakList found;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (std::dynamic_pointer_cast<Kind>(item) && !std::dynamic_pointer_cast<ktLineAxis>(item) &&
                found.size() < count)
                found.push_back(item);
        EXPECT_EQ(found.size(), count);
        return found;
    }
    static const ktScriptedDialogRunner::MenuEntryShown* At(const ktScriptedDialogRunner::MenuShown& menu,
                                                            const wxString& path) {
        for (const auto& entry : menu.entries)
            if (entry.path == path) return &entry;
        return nullptr;
    }
    // Right-clicks, then clicks the entry at the path in the menu the selection gets.
    const ktScriptedDialogRunner::MenuShown& RightClickPath(const wxString& path) {
        const auto* entry = At(RightClick(), path);
        EXPECT_TRUE(entry) << path;
        if (entry) runner->menuChoices.push_back(entry->id);
        ktCanvas* canvas = view->GetCanvas();
        for (const wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
            wxMouseEvent event(type);
            event.m_x = 120;
            event.m_y = 90;
            event.m_rightDown = type == wxEVT_RIGHT_DOWN;
            event.SetEventObject(canvas);
            canvas->GetEventHandler()->ProcessEvent(event);
        }
        return runner->menusShown.back();
    }
    static ktDisplayProperties Block(const ktItemWeakRef& item) { return item.lock()->GetDisplayProperties(); }
    // The pictures of the entries under the path, side by side in a strip, saved as
    // drawview-window/<test>.png for a look.
    static void SaveMenuPictures(const ktScriptedDialogRunner::MenuShown& menu, const wxString& under) {
        std::vector<wxBitmap> pictures;
        for (const auto& entry : menu.entries)
            if (entry.path.StartsWith(under) && entry.picture.IsOk()) pictures.push_back(entry.picture);
        SavePictureStrip(pictures);
    }
};

TEST_F(PropertyMenuTest, OnlyThePropertiesOfEverySelectedItemAreOfferedAboveTheDialogsEntry) {
    Select(Several<ktLine>(2));
    const auto& lines = RightClick();
    for (const char* path : {"Line Properties > Line Style > Dot", "Line Properties > Line Thickness > 3",
                             "Line Properties > Line Color"})
        EXPECT_TRUE(At(lines, path)) << path;
    EXPECT_FALSE(At(lines, "Point Properties"));
    EXPECT_FALSE(At(lines, "Fill Properties"));
    // The submenus stand right above the dialog's entry, in the order of their labels.
    const auto where = [&lines](const char* label) {
        return std::find(lines.topLevel.begin(), lines.topLevel.end(), wxString(label)) - lines.topLevel.begin();
    };
    const auto* properties = lines.Find(CommandId("EDIT_PROPERTIES"));
    ASSERT_TRUE(properties);
    const auto group = static_cast<std::size_t>(where("Line Properties"));
    ASSERT_LT(group + 1, lines.topLevel.size());
    EXPECT_EQ(lines.topLevel[group + 1], properties->path);

    // A point and a line share no display property: neither group is offered.
    ktItemWeakList mixed = Several<ktLine>(1);
    mixed.push_back(First<ktPoint>());
    Select(mixed);
    const auto& both = RightClick();
    EXPECT_FALSE(At(both, "Line Properties"));
    EXPECT_FALSE(At(both, "Point Properties"));
    EXPECT_TRUE(both.Find(CommandId("EDIT_PROPERTIES")));

    // Points alone get theirs, the current size checked.
    const ktItemWeakList points = Several<ktPoint>(2);
    Select(points);
    const auto& two = RightClick();
    const int size = Block(points.back()).GetPointSize(kPointDisplayKind);
    for (int n = 1; n <= 5; ++n) {
        const auto* entry = At(two, wxString::Format(wxS("Point Properties > Point Size > %d"), n));
        ASSERT_TRUE(entry) << n;
        EXPECT_EQ(entry->checked, n == size) << n;
    }
}

TEST_F(PropertyMenuTest, AChoiceSetsThePropertyOfEverySelectedItemInOneStepThatUndoes) {
    struct Case {
        const char* path;
        const char* step;
        int (ktDisplayProperties::*get)(int) const;
        int value;
    };
    const Case cases[] = {
        {"Line Properties > Line Style > Long Dash", "Set Line Style", &ktDisplayProperties::GetLineStyle, 102},
        {"Line Properties > Line Thickness > 4", "Set Line Thickness", &ktDisplayProperties::GetLineWidth, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ktItemWeakList lines = Several<ktLine>(2);
        // The two differ before: the first alone is made dotted and thin.
        Select({lines.front()});
        RightClickPath(wxS("Line Properties > Line Style > Dot"));
        Select({Several<ktLine>(1).front()});
        RightClickPath(wxS("Line Properties > Line Thickness > 1"));
        lines = Several<ktLine>(2);
        ASSERT_EQ(Block(lines.front()).GetLineStyle(kLineDisplayKind), 101);
        ASSERT_EQ(Block(lines.front()).GetLineWidth(kLineDisplayKind), 1);
        const ktDisplayProperties before[] = {Block(lines.front()), Block(lines.back())};
        Select(lines);
        const std::size_t steps = UndoNames().size();
        const auto& menu = RightClickPath(c.path);
        // The check mark is the value of the last selected item.
        const auto* entry = At(menu, c.path);
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entry->checked);
        for (const ktItemWeakRef& line : lines) {
            ASSERT_FALSE(line.expired());
            EXPECT_EQ((Block(line).*c.get)(kLineDisplayKind), c.value);
        }
        ASSERT_EQ(UndoNames().size(), steps + 1);
        EXPECT_EQ(UndoNames().back(), wxString(c.step));
        EXPECT_TRUE(document.IsModified());

        // The same value again changes nothing and leaves no step.
        Select(lines);
        const auto& again = RightClickPath(c.path);
        ASSERT_TRUE(At(again, c.path));
        EXPECT_TRUE(At(again, c.path)->checked);
        EXPECT_EQ(UndoNames().size(), steps + 1);

        ASSERT_TRUE(document.Undo());
        const ktItemWeakList list = Several<ktLine>(2);
        const std::vector<ktItemWeakRef> restored(list.begin(), list.end());
        for (std::size_t i = 0; i < restored.size(); ++i) {
            EXPECT_EQ(Block(restored[i]).GetLineStyle(kLineDisplayKind), before[i].GetLineStyle(kLineDisplayKind)) << i;
            EXPECT_EQ(Block(restored[i]).GetLineWidth(kLineDisplayKind), before[i].GetLineWidth(kLineDisplayKind)) << i;
        }
        // Redone, the step sets both again (and leaves nothing to redo for the next case).
        ASSERT_TRUE(document.Redo());
        for (const ktItemWeakRef& line : Several<ktLine>(2)) EXPECT_EQ((Block(line).*c.get)(kLineDisplayKind), c.value);
    }
}

TEST_F(PropertyMenuTest, AColourAndTheResultSwitchesAreSetFromTheirSubmenus) {
    const ktItemWeakList lines = Several<ktLine>(2);
    Select(lines);
    const auto& menu = RightClick();
    // Each colour entry shows its colour as a picture; the colour of the last line carries
    // a tick drawn on it. The first colour of the palette that the line does not have yet
    // is chosen.
    const ktColour current = Block(lines.back()).GetLineColor(kLineDisplayKind);
    const auto rgbOf = [](const wxString& path) {
        long red = 0, green = 0, blue = 0;
        const wxString rgb = path.AfterLast(wxS('(')).BeforeLast(wxS(')'));
        EXPECT_TRUE(rgb.BeforeFirst(wxS(',')).ToLong(&red) && rgb.AfterFirst(wxS(',')).BeforeFirst(wxS(',')).ToLong(&green) &&
                    rgb.AfterLast(wxS(',')).ToLong(&blue))
            << path;
        return std::vector<long>({red, green, blue});
    };
    const auto pixel = [](const wxImage& image, int x, int y) {
        return std::vector<long>({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
    };
    const std::vector<long> currentRgb({current.Red(), current.Green(), current.Blue()});
    const ktScriptedDialogRunner::MenuEntryShown* pick = nullptr;
    int colours = 0;
    int ticked = 0;
    for (const auto& entry : menu.entries) {
        if (!entry.path.StartsWith(wxS("Line Properties > Line Color > ("))) continue;
        ++colours;
        const std::vector<long> rgb = rgbOf(entry.path);
        ASSERT_TRUE(entry.picture.IsOk()) << entry.path;
        EXPECT_EQ(entry.picture.GetSize(), wxSize(16, 12));
        const wxImage swatch = entry.picture.ConvertToImage();
        EXPECT_EQ(pixel(swatch, 3, 2), rgb) << entry.path;
        // The tick runs through (7, 9).
        const bool tick = pixel(swatch, 7, 9) != rgb;
        EXPECT_EQ(tick, rgb == currentRgb) << entry.path;
        ticked += tick ? 1 : 0;
        if (!pick && rgb != currentRgb) pick = &entry;
    }
    EXPECT_GT(colours, 1);
    EXPECT_LE(ticked, 1);
    SaveMenuPictures(menu, wxS("Line Properties > Line Color > ("));
    ASSERT_TRUE(pick);
    const wxString chosen = pick->path;  // the next menu's record may move it
    const std::vector<long> wanted = rgbOf(chosen);
    const std::size_t steps = UndoNames().size();
    RightClickPath(chosen);
    for (const ktItemWeakRef& line : lines) {
        const ktColour now = Block(line).GetLineColor(kLineDisplayKind);
        EXPECT_EQ(std::vector<long>({now.Red(), now.Green(), now.Blue()}), wanted);
    }
    ASSERT_EQ(UndoNames().size(), steps + 1);
    EXPECT_EQ(UndoNames().back(), wxS("Set Line Color"));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Block(Several<ktLine>(2).back()).GetLineColor(kLineDisplayKind), current);

    // The selected result's name switch: checked as the result shows it, one step.
    distance = First<ktDistanceMeasure>();
    Select({distance});
    ASSERT_TRUE(Options().ShowName);
    const auto& result = RightClickPath(wxS("Output Properties > Show Name > No"));
    ASSERT_TRUE(At(result, wxS("Output Properties > Show Name > Yes")));
    EXPECT_TRUE(At(result, wxS("Output Properties > Show Name > Yes"))->checked);
    distance = First<ktDistanceMeasure>();
    Select({distance});
    EXPECT_FALSE(Options().ShowName);
    EXPECT_EQ(UndoNames().back(), wxS("Set Show Name"));

    // The evaluation switches: "Use Intermediate Variables" is the opposite of substituting.
    const bool assumptions = Options().UseAssumptions;
    const bool substitute = Options().SubIntermediate;
    RightClickPath(assumptions ? wxS("Output Properties > Use Assumptions > No")
                               : wxS("Output Properties > Use Assumptions > Yes"));
    distance = First<ktDistanceMeasure>();
    Select({distance});
    EXPECT_EQ(Options().UseAssumptions, !assumptions);
    EXPECT_EQ(UndoNames().back(), wxS("Set Use Assumptions"));
    const auto& intermediates = RightClickPath(substitute ? wxS("Output Properties > Use Intermediate Variables > Yes")
                                                          : wxS("Output Properties > Use Intermediate Variables > No"));
    ASSERT_TRUE(At(intermediates, wxS("Output Properties > Use Intermediate Variables > No")));
    EXPECT_EQ(At(intermediates, wxS("Output Properties > Use Intermediate Variables > No"))->checked, substitute);
    distance = First<ktDistanceMeasure>();
    Select({distance});
    EXPECT_EQ(Options().SubIntermediate, !substitute);
    EXPECT_EQ(UndoNames().back(), wxS("Set Use Intermediate Variables"));
}

TEST_F(PropertyMenuTest, TheTextSizeAndStyleChangeEachResultsOwnFont) {
    // Two results of size 9 whose fonts differ in face: the size and the style are changed
    // in each font, the faces stay.
    const ktItemWeakList results{First<ktDistanceMeasure>(), First<ktAngleMeasure>()};
    {
        ktDoc::CommandScope step(&document, wxS("Set Properties"));
        for (const ktItemWeakRef& reference : results) {
            ktItemPtr item = reference.lock();
            ktDisplayProperties block = item->GetDisplayProperties();
            ktFontDescription font = block.GetTextFont(kCalculationDisplayKind);
            ASSERT_TRUE(font.IsOk());
            if (reference.lock() == results.back().lock()) font.faceName = font.faceName + wxS(" Serif");
            font.pointSize = 9;
            block.SetTextFont(font);
            item->SetDisplayProperties(block);
        }
        step.SetDiscard(false);
    }
    const auto font = [](const ktItemWeakRef& item) {
        return item.lock()->GetDisplayProperties().GetTextFont(kCalculationDisplayKind);
    };
    const ktItemWeakList chosen{First<ktDistanceMeasure>(), First<ktAngleMeasure>()};
    const wxString faces[] = {font(chosen.front()).faceName, font(chosen.back()).faceName};
    ASSERT_NE(faces[0], faces[1]);
    Select(chosen);
    const std::size_t steps = UndoNames().size();
    const auto& sizes = RightClickPath(wxS("Text Properties > Text Size > 14"));
    ASSERT_TRUE(At(sizes, wxS("Text Properties > Text Size > 9")));
    EXPECT_TRUE(At(sizes, wxS("Text Properties > Text Size > 9"))->checked);
    const ktItemWeakList sized{First<ktDistanceMeasure>(), First<ktAngleMeasure>()};
    EXPECT_EQ(font(sized.front()).pointSize, 14);
    EXPECT_EQ(font(sized.back()).pointSize, 14);
    EXPECT_EQ(font(sized.front()).faceName, faces[0]);
    EXPECT_EQ(font(sized.back()).faceName, faces[1]);
    ASSERT_EQ(UndoNames().size(), steps + 1);
    EXPECT_EQ(UndoNames().back(), wxS("Set Text Size"));

    Select(sized);
    const bool bold = font(sized.back()).weight == font_code::kWeightBold;
    const auto& styles = RightClickPath(wxS("Text Properties > Text Style > Bold"));
    ASSERT_TRUE(At(styles, wxS("Text Properties > Text Style > Bold")));
    EXPECT_EQ(At(styles, wxS("Text Properties > Text Style > Bold"))->checked, bold);
    for (const ktItemWeakRef& item : ktItemWeakList{First<ktDistanceMeasure>(), First<ktAngleMeasure>()}) {
        EXPECT_EQ(font(item).weight == font_code::kWeightBold, !bold);
        EXPECT_EQ(font(item).pointSize, 14);
    }
    ASSERT_EQ(UndoNames().size(), steps + 2);
    EXPECT_EQ(UndoNames().back(), wxS("Set Text Style"));
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(font(First<ktAngleMeasure>()).pointSize, 9);
    EXPECT_EQ(font(First<ktAngleMeasure>()).faceName, faces[1]);
}

// --- The output window -------------------------------------------------------------------------

class OutputWindowTest : public ResultCommandsTest {
protected:
    void SetUp() override {
        ResultCommandsTest::SetUp();
        angle = First<ktAngleMeasure>();
        ASSERT_FALSE(angle.expired());
        PumpEventsFor(std::chrono::milliseconds(100));
    }
    // The result goes to the output window through the Calculate menu's switch.
    void PutInOutputWindow(const ktItemWeakRef& item) {
        Select({item});
        Choose("CALC_SHOW_IN_OUTPUT_WINDOW", true);
        PumpEventsFor(std::chrono::milliseconds(50));
    }
    ktOutputWindow* Output() { return view->GetOutputWindow(); }
    // The distance and the angle in the output window, then the distance the selection;
    // the index of the distance's page.
    int ShowBothWithTheDistanceSelected() {
        PutInOutputWindow(distance);
        PutInOutputWindow(angle);
        Select({distance});
        document.UpdateAllViews();
        return PageItems().front() == distance.lock() ? 0 : 1;
    }
    std::vector<ktItemPtr> PageItems() {
        std::vector<ktItemPtr> items;
        for (int page = 0; page < Output()->GetPageCount(); ++page) items.push_back(Output()->GetPageResult(page).first.lock());
        return items;
    }
    // The frame as the screen shows it, saved as drawview-window/<test>.png.
    void SaveScreen() {
        frame->Raise();
        PumpEventsFor(std::chrono::milliseconds(300));
        const wxRect area = frame->GetScreenRect();
        const wxBitmap bitmap = screen_test_support::ReadScreenPart(area);
        wxFileName::Mkdir("drawview-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        EXPECT_TRUE(bitmap.ConvertToImage().SaveFile("drawview-window/" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    ktItemWeakRef angle;
};

TEST_F(OutputWindowTest, TheFirstResultOpensThePaneBelowTheCanvasAndTheLastClosedTabClosesIt) {
    EXPECT_FALSE(view->IsOutputWindowShown());
    EXPECT_FALSE(Update("VIEW_OUTPUT").GetChecked());
    const int canvasHeight = view->GetCanvas()->GetSize().y;
    PutInOutputWindow(distance);
    ASSERT_TRUE(view->IsOutputWindowShown());
    EXPECT_TRUE(Update("VIEW_OUTPUT").GetChecked());
    ASSERT_NE(Output(), nullptr);
    ASSERT_EQ(Output()->GetPageCount(), 1);
    EXPECT_EQ(PageItems()[0], distance.lock());
    EXPECT_FALSE(Output()->GetPageTitle(0).empty());
    // The lower quarter, counted from the bottom.
    EXPECT_EQ(view->GetOutputSashPosition(), canvasHeight * -25 / 100);
    ktFramePage* page = view->GetFramePage();
    PumpEventsFor(std::chrono::milliseconds(50));
    EXPECT_NEAR(Output()->GetNotebook()->GetSize().y, canvasHeight / 4, page->GetSashSize() + 2);
    EXPECT_EQ(page->GetWindow1(), view->GetCanvas());
    EXPECT_EQ(page->GetWindow2(), Output()->GetNotebook());
    PutInOutputWindow(angle);
    ASSERT_EQ(Output()->GetPageCount(), 2);
    SaveScreen();

    // Closing a tab takes its result out of the output window, as one step.
    const std::size_t steps = UndoNames().size();
    for (int closing = 0; closing < 2; ++closing) {
        wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, Output()->GetNotebook()->GetId());
        close.SetSelection(0);
        close.SetEventObject(Output()->GetNotebook());
        Output()->GetNotebook()->GetEventHandler()->ProcessEvent(close);
        PumpEventsFor(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(Output()->GetPageCount(), 0);
    EXPECT_EQ(UndoNames().size(), steps + 2);
    EXPECT_EQ(UndoNames().back(), wxS("Change Output Settings"));
    for (const ktItemWeakRef& item : {distance, angle}) {
        ktResultOptions options;
        ASSERT_TRUE(item.lock()->GetOutputName(options));
        EXPECT_FALSE(options.GetShowInOutput());
    }
    EXPECT_FALSE(view->IsOutputWindowShown());
    EXPECT_FALSE(Update("VIEW_OUTPUT").GetChecked());
}

// Each tab carries its result's name typeset as a picture instead of a caption (the name
// as text is the tab's tool tip); a renamed result's tab is drawn again.
TEST_F(OutputWindowTest, EachTabShowsItsResultsNameTypesetAndFollowsARename) {
    PutInOutputWindow(distance);
    PutInOutputWindow(angle);
    ASSERT_EQ(Output()->GetPageCount(), 2);
    wxAuiNotebook* notebook = Output()->GetNotebook();
    const auto inkOf = [](const wxBitmap& picture) {
        const wxImage image = picture.ConvertToImage();
        int ink = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) ink += image.GetRed(x, y) < 128 ? 1 : 0;
        return ink;
    };
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(notebook->GetPageText(static_cast<size_t>(page)).empty());
        ktResult result;
        PageItems()[static_cast<std::size_t>(page)]->GetDisplayResult(result, 0);
        EXPECT_EQ(Output()->GetPageTitle(page), wxString(result.GetName().GetText()));
        const wxBitmap icon = Output()->GetPageIcon(page);
        ASSERT_TRUE(icon.IsOk());
        EXPECT_GE(icon.GetWidth(), 32);
        EXPECT_GE(icon.GetHeight(), 16);
        EXPECT_GT(inkOf(icon), 10);
    }
    // The two names differ, and so do their pictures.
    ASSERT_NE(Output()->GetPageTitle(0), Output()->GetPageTitle(1));
    const wxImage first = Output()->GetPageIcon(0).ConvertToImage();
    const wxImage second = Output()->GetPageIcon(1).ConvertToImage();
    EXPECT_TRUE(first.GetSize() != second.GetSize() ||
                !std::equal(first.GetData(), first.GetData() + first.GetWidth() * first.GetHeight() * 3, second.GetData()));

    // A longer name: the tab's picture widens so that none of it is cut off.
    const int page = PageItems()[0] == distance.lock() ? 0 : 1;
    const int narrow = Output()->GetPageIcon(page).GetWidth();
    const int inkBefore = inkOf(Output()->GetPageIcon(page));
    {
        ktDoc::CommandScope step(&document, wxS("Rename"));
        ktResultOptions options;
        ktItemPtr item = distance.lock();
        ASSERT_TRUE(item->GetOutputName(options));
        options.name = HBName(L"distanceOfTheTwoPoints", L"12");
        ASSERT_TRUE(item->SetOutputName(options));
        step.SetDiscard(false);
    }
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    document.UpdateAllViews();
    PumpEventsFor(std::chrono::milliseconds(50));
    const int renamed = PageItems()[0] == distance.lock() ? 0 : 1;
    EXPECT_TRUE(Output()->GetPageTitle(renamed).StartsWith(wxS("distanceOfTheTwoPoints"))) << Output()->GetPageTitle(renamed);
    EXPECT_GT(Output()->GetPageIcon(renamed).GetWidth(), narrow);
    EXPECT_GT(inkOf(Output()->GetPageIcon(renamed)), inkBefore);
    SavePictureStrip({Output()->GetPageIcon(0), Output()->GetPageIcon(1)});
}

TEST_F(OutputWindowTest, TheTabsFollowTheSelectionAndAChosenTabSelectsItsItem) {
    // The canvas's selection brings its tab forward.
    const int distancePage = ShowBothWithTheDistanceSelected();
    ASSERT_EQ(Output()->GetPageCount(), 2);
    EXPECT_EQ(Output()->GetNotebook()->GetSelection(), distancePage);
    // The user chooses the other tab: its item becomes the selection.
    Output()->GetNotebook()->SetSelection(static_cast<size_t>(1 - distancePage));
    PumpEventsFor(std::chrono::milliseconds(50));
    ASSERT_EQ(document.GetSelectionCount(), 1);
    EXPECT_EQ(document.GetSingleSelectedItem().lock(), angle.lock());
    // The choice changed no step.
    EXPECT_EQ(Output()->GetNotebook()->GetSelection(), 1 - distancePage);
}

// A click into a result's page selects that result's item alone, as choosing its tab
// does; a click into the page of an item that is selected already changes nothing.
TEST_F(OutputWindowTest, AClickIntoAResultsPageSelectsItsItem) {
    const int distancePage = ShowBothWithTheDistanceSelected();
    ASSERT_EQ(Output()->GetPageCount(), 2);
    ASSERT_EQ(Output()->GetNotebook()->GetSelection(), distancePage);
    wxWindow* page = Output()->GetNotebook()->GetPage(static_cast<size_t>(distancePage));
    ASSERT_NE(page, nullptr);
    const auto clickInto = [page] {
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.m_x = page->GetClientSize().x / 2;
        press.m_y = page->GetClientSize().y / 2;
        press.m_leftDown = true;
        press.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(press);
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.m_x = press.m_x;
        release.m_y = press.m_y;
        release.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(release);
        PumpEventsFor(std::chrono::milliseconds(50));
    };

    // The canvas's selection moves to a point: the result's page stays in front.
    const ktItemWeakRef point = First<ktPoint>();
    Select({point});
    document.UpdateAllViews();
    ASSERT_EQ(Output()->GetNotebook()->GetSelection(), distancePage);
    const std::size_t steps = UndoNames().size();
    clickInto();
    ASSERT_EQ(document.GetSelectionCount(), 1);
    EXPECT_EQ(document.GetSingleSelectedItem().lock(), distance.lock());
    EXPECT_FALSE(point.lock()->IsSelected());
    EXPECT_EQ(Output()->GetNotebook()->GetSelection(), distancePage);
    EXPECT_EQ(UndoNames().size(), steps) << "choosing is no step";
    SaveScreen();

    // Selected already, among others: the click leaves the selection as it is.
    Select({point, distance});
    document.UpdateAllViews();
    clickInto();
    EXPECT_EQ(document.GetSelectionCount(), 2);
    EXPECT_TRUE(point.lock()->IsSelected());
    EXPECT_TRUE(distance.lock()->IsSelected());
}

TEST_F(OutputWindowTest, ThePaneKeepsTheHeightItWasGivenWhenHiddenAndShownAgain) {
    PutInOutputWindow(distance);
    ASSERT_TRUE(view->IsOutputWindowShown());
    ktFramePage* page = view->GetFramePage();
    const int dragged = page->GetSize().y - 150;
    page->SetSashPosition(dragged);
    PumpEventsFor(std::chrono::milliseconds(50));
    Choose("VIEW_OUTPUT", false);

    EXPECT_FALSE(view->IsOutputWindowShown());
    // Hidden by the user, the pane stays hidden while its pages stay.
    document.UpdateAllViews();
    EXPECT_FALSE(view->IsOutputWindowShown());
    EXPECT_EQ(Output()->GetPageCount(), 1);
    Choose("VIEW_OUTPUT", true);
    ASSERT_TRUE(view->IsOutputWindowShown());
    EXPECT_EQ(page->GetSashPosition(), dragged);
}

// A result put in the output window while the canvas's first paint is still to come (as on
// a busy machine, where the frame is laid out and shown before the server asks for the
// paint): making the pane paints the frame at once, and that first paint frames the figure
// and syncs the pane. There is one pane all the same, the one the splitter shows, and
// closing it finds it there.
TEST_F(ResultCommandsTest, TheOutputPaneMadeBeforeTheFirstPaintIsTheOneBelowTheCanvas) {
    // The frame laid out and shown with the canvas held from painting; then its first
    // paint, which lays the blank page and asks for the figure's paint after it.
    ktCanvas* canvas = view->GetCanvas();
    canvas->Freeze();
    EXPECT_TRUE(drawview_window_test::PumpEventsUntil(
        [canvas] { return canvas->IsShownOnScreen() && canvas->GetClientSize().x > 300; }));
    PumpEventsFor(std::chrono::milliseconds(100));
    canvas->Thaw();
    canvas->Update();
    wxTheApp->ProcessPendingEvents();
    Select({distance});
    Choose("CALC_SHOW_IN_OUTPUT_WINDOW", true);
    ASSERT_NE(view->GetOutputWindow(), nullptr);
    ktFramePage* page = view->GetFramePage();
    ASSERT_TRUE(view->IsOutputWindowShown());
    EXPECT_EQ(page->GetWindow2(), view->GetOutputWindow()->GetNotebook());
    int notebooks = 0;
    for (const wxWindow* child : page->GetChildren()) notebooks += dynamic_cast<const wxAuiNotebook*>(child) ? 1 : 0;
    EXPECT_EQ(notebooks, 1);
    EXPECT_EQ(view->GetOutputWindow()->GetPageCount(), 1);
    Choose("VIEW_OUTPUT", false);
    EXPECT_FALSE(view->IsOutputWindowShown());
}

}  // namespace test_result_commands
}  // namespace qb
