// The chart and value-table tools in a real view over a document with variables and
// outputs: a dragged box and the dialog's choices add one box in one step, holding the
// chosen outputs, variable and range; a cancel, a refusal or a click without a drag leaves
// nothing; the view is back in the select mode either way.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/items/item_visitor.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/output_box_modes.h"
#include "ui/plots/dialogs/tests/output_document_support.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_output_box_tools {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// Plays the user with synthetic menu and mouse events, then reads the result back from the
// document, the undo names and the view's mode. The fixture installs a scripted dialog runner
// before it creates the view, so a test must queue its plot or table answer before the drag that
// asks for it. The visitor gathers plain pointers to boxes that belong to the document, so a test
// collects again after each change instead of keeping an older collection.
class CollectOutputBoxes : public ktItemVisitor {
public:
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    void VisitPlotBox(ktPlotBox& item, const ktItemWeakRef&) override { plots.push_back(&item); }
    void VisitTableBox(ktTableBox& item, const ktItemWeakRef&) override { tables.push_back(&item); }
    std::vector<ktPlotBox*> plots;
    std::vector<ktTableBox*> tables;
};

// A synthetic event carries no real button state, so the caller gives it: a motion with left set
// counts as dragging in wxWidgets, while one without it is a plain move.
wxMouseEvent OutputBoxMouseAt(wxEventType type, int x, int y, bool left) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    return event;
}

// Members are destroyed in reverse order of declaration, so the view goes before the services, the
// runner and the figure it was created over. Keep the view last and the environment first when
// adding members.
class OutputBoxToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        figure.Build();
        // The runner is shared by the whole program, so the one it replaces is kept for TearDown
        // to put back.
        previousRunner = ktDialogRunner::Install(runner);
        frame = new TestViewFrame();
        frame->Show();
        figure.document.SetFrameServices(services);
        view = std::make_unique<ktDrawView>();
        // The services get a plain pointer while the fixture keeps ownership, and it is set before
        // OnCreate runs.
        services->view = view.get();
        // A failed assertion here ends SetUp and skips the test body, but googletest still calls
        // TearDown.
        ASSERT_TRUE(view->OnCreate(&figure.document, 0));
        // A fixed resolution keeps the conversion from pixels to page units the same on every
        // screen.
        view->GetCanvas()->GetTransform()->SetResolution(96, 96);
        // Lets the events from showing the frame and creating the view run now, not in the middle
        // of a test's drag.
        PumpEventsFor(std::chrono::milliseconds(50));
        // Steps recorded during the setup are dropped, so UndoNames reports only what the test
        // itself did.
        figure.document.ClearUndoHistory();
    }
    void TearDown() override {
        // The view closes while the scripted runner is still installed; a dialog asked for during
        // closing would not reach the previous runner.
        drawview_window_test::CloseView(*services, view, frame);
        ktDialogRunner::Install(previousRunner);
    }

    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        // ProcessEvent is synchronous: when it returns, the handlers have run and the test can
        // check the outcome.
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        // The command goes straight to the view, so no menu has to be opened.
        view->ProcessEvent(event);
    }
    // Paints, then sends a press, one motion and a release, the last two at the end point. Equal
    // start and end points give a click without a drag, which the click-only cases rely on.
    void Drag(int x0, int y0, int x1, int y1) {
        view->RepaintNow();
        wxMouseEvent down = OutputBoxMouseAt(wxEVT_LEFT_DOWN, x0, y0, true);
        Send(down);
        wxMouseEvent drag = OutputBoxMouseAt(wxEVT_MOTION, x1, y1, true);
        Send(drag);
        wxMouseEvent up = OutputBoxMouseAt(wxEVT_LEFT_UP, x1, y1, false);
        Send(up);
    }
    CollectOutputBoxes Boxes() {
        CollectOutputBoxes collect;
        figure.document.VisitItems(collect, false);
        return collect;
    }
    std::vector<wxString> UndoNames() {
        std::vector<wxString> names = figure.document.GetCommandProcessor()->GetNames();
        // The first name in the list is not one of the test's steps and is dropped, so one
        // placement after the setup gives just {"Add Plot"}. The check matters because erasing
        // from an empty vector is undefined.
        if (!names.empty()) names.erase(names.begin());
        return names;
    }

    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument figure;
    ktScopedViewServices viewServices{std::make_shared<views_test::FakeViewServices>()};
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
    // The fixture does not delete the frame; TearDown hands it to CloseView.
    TestViewFrame* frame = nullptr;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

TEST_F(OutputBoxToolTest, ADraggedPlotHoldsTheChosenOutputsVariableAndRangeInOneStep) {
    EXPECT_TRUE(view->GetUnavailableReason(CommandId("DRAW_PLOT_MODE")).empty());
    Choose("DRAW_PLOT_MODE");
    ASSERT_EQ(view->GetModeId(), ktDrawView::PlotMode::kModeId);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Inserting Plot"));
    // A range given backwards is stored forwards.
    runner->plotAnswers.push_back(ktPlotChoices{L"t", {L"e", L"f"}, wxS("5"), wxS("1")});
    Drag(100, 100, 300, 260);

    EXPECT_EQ(runner->plotDialogs, std::vector<wxString>{wxS("Create Plot")});
    const CollectOutputBoxes boxes = Boxes();
    ASSERT_EQ(boxes.plots.size(), 1u);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Plot")});
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    const ktPlotDataPtr data = boxes.plots.front()->GetPlot();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetVariableName(), L"t");
    ASSERT_EQ(data->GetOutputCount(), 2);
    EXPECT_EQ(data->GetOutputName(0), L"e");
    EXPECT_EQ(data->GetOutputName(1), L"f");
    EXPECT_EQ(data->rangeStart, 1.0);
    EXPECT_EQ(data->rangeEnd, 5.0);
    // The box is the dragged one, in the page's units.
    const ktBoxRect expected = ktDrawView::ResizeableBoxMode::DeviceBoxToBoxSpace(
        *view->GetTransform(), wxPoint(100, 100), wxPoint(300, 260));
    // The expected box comes from the same two corners through the view's current transform. Only
    // its size is compared, not its position.
    EXPECT_NEAR(boxes.plots.front()->GetRect().width, expected.width, 1e-9);
    EXPECT_NEAR(boxes.plots.front()->GetRect().height, expected.height, 1e-9);

    // One undo has to empty the document, which shows that box and contents were added together.
    // The earlier collection predates the undo, so the boxes are collected anew.
    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    view->ProcessEvent(undo);
    EXPECT_TRUE(Boxes().plots.empty());
}

TEST_F(OutputBoxToolTest, ADraggedTableHoldsTheChosenOutputsRowsAndLimitsInOneStep) {
    EXPECT_TRUE(view->GetUnavailableReason(CommandId("DRAW_TABLE_MODE")).empty());
    Choose("DRAW_TABLE_MODE");
    ASSERT_EQ(view->GetModeId(), ktDrawView::TableMode::kModeId);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Inserting Table"));
    // The three strings are rows, start and end: 8 rows from 2 to 1, which must come out as start
    // 1 and end 2.
    runner->tableAnswers.push_back(ktTableChoices{L"k", {L"d"}, wxS("8"), wxS("2"), wxS("1")});
    Drag(100, 100, 300, 260);

    EXPECT_EQ(runner->tableDialogs, 1);
    const CollectOutputBoxes boxes = Boxes();
    ASSERT_EQ(boxes.tables.size(), 1u);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Table")});
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    const ktTableDataPtr data = boxes.tables.front()->GetTable();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetVariableName(), L"k");
    ASSERT_EQ(data->GetOutputCount(), 1);
    EXPECT_EQ(data->GetOutputName(0), L"d");
    EXPECT_EQ(data->rows, 8);
    EXPECT_EQ(data->start, 1.0);
    EXPECT_EQ(data->end, 2.0);
}

TEST_F(OutputBoxToolTest, CancelledRefusedOrClickOnlyPlacementsLeaveNothing) {
    struct Case {
        const char* what;
        const char* command;
        // Queues the case's answer when called, not when the table is built, so it can run after
        // the queues are emptied.
        std::function<void()> script;
        int x1, y1;
        // How many dialogs and how many messages the case must cause: a cancel opens one dialog
        // silently, a refusal adds one message, and a click opens nothing.
        std::size_t dialogs;
        std::size_t messages;
    };
    const Case cases[] = {
        {"plot cancelled", "DRAW_PLOT_MODE", [&] { runner->plotAnswers.push_back(std::nullopt); }, 200, 200, 1, 0},
        {"plot without outputs", "DRAW_PLOT_MODE",
         [&] { runner->plotAnswers.push_back(ktPlotChoices{L"t", {}, wxS("0"), wxS("1")}); }, 200, 200, 1, 1},
        {"plot click only", "DRAW_PLOT_MODE",
         [&] { runner->plotAnswers.push_back(ktPlotChoices{L"t", {L"e"}, wxS("0"), wxS("1")}); }, 100, 100, 0, 0},
        {"table cancelled", "DRAW_TABLE_MODE", [&] { runner->tableAnswers.push_back(std::nullopt); }, 200, 200, 1, 0},
        {"table with 0 rows", "DRAW_TABLE_MODE",
         [&] { runner->tableAnswers.push_back(ktTableChoices{L"t", {L"e"}, wxS("0"), wxS("0"), wxS("1")}); }, 200,
         200, 1, 1},
        {"table click only", "DRAW_TABLE_MODE",
         [&] { runner->tableAnswers.push_back(ktTableChoices{L"t", {L"e"}, wxS("3"), wxS("0"), wxS("1")}); }, 100,
         100, 0, 0},
    };
    // The cases share one view and document, so a box, undo step or mode left by one would also
    // fail the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A click-only case opens no dialog and leaves its answer queued. Emptying the queues and
        // records first keeps that answer and the old counts out of the next case.
        runner->plotAnswers.clear();
        runner->tableAnswers.clear();
        runner->plotDialogs.clear();
        runner->tableDialogs = 0;
        runner->shown.clear();
        c.script();
        Choose(c.command);
        Drag(100, 100, c.x1, c.y1);
        // The sum covers both kinds of dialog, so 0 means that neither was opened.
        EXPECT_EQ(runner->plotDialogs.size() + static_cast<std::size_t>(runner->tableDialogs), c.dialogs);
        EXPECT_EQ(runner->shown.size(), c.messages);
        const CollectOutputBoxes boxes = Boxes();
        EXPECT_TRUE(boxes.plots.empty());
        EXPECT_TRUE(boxes.tables.empty());
        EXPECT_TRUE(UndoNames().empty());
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    }
    // A refusal says why, in the dialog's words.
    runner->shown.clear();
    // The last case was a table one, so no plot answer is left over and this one is next in the
    // queue. Its start, "abc", is not a number.
    runner->plotAnswers.push_back(ktPlotChoices{L"t", {L"e"}, wxS("abc"), wxS("1")});
    Choose("DRAW_PLOT_MODE");
    Drag(100, 100, 200, 200);
    // Must be fatal, since front() on an empty list is undefined.
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown.front().message, wxS("The domain must be numeric."));
    EXPECT_EQ(runner->shown.front().caption, wxS("Plot Error"));
}

}  // namespace test_output_box_tools
}  // namespace qb
