/*
 * Runs a draw view inside a test frame, feeds it toolkit events and checks what they change: the
 * current mode, the document, the transform, the status bar and the undo history. Input events go
 * through the canvas's event handler, while menu choices and update requests go straight to the
 * view. Modifier keys reach the view in two ways, as a flag inside a key event and through a key
 * reader answering from the fixture's own switches, so a test sets whichever the route under test
 * reads. Probe modes and view subclasses record calls in place of real tools, drawing and
 * generators. The view must be opened before input events are sent, because the canvas comes from
 * the view.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <cstdio>
#include <memory>
#include <string>
#include <map>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>

#include "doc/items/display/config_ex.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_drag_modes.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/window/tests/test_frame.h"

namespace qb {
namespace test_draw_view_routes {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// A mode that stands for a tool or an in-place editor: it records what reaches it.
class ProbeMode : public ktDrawView::Mode {
public:
    // A copy of the parts of a character event that the tests compare; the event itself is only
    // lent to the handler for the duration of the call.
    struct Char {
        int keyCode;
        wxChar unicode;
        bool shift;
    };
    ProbeMode(int id, bool takesCharacters) : id_(id), takesCharacters_(takesCharacters) {}
    int GetModeId() override { return id_; }
    // Records the character in either case. With takesCharacters_ set it also clears the skip
    // flag, which marks the event as used up; the backspace test depends on this to keep the view
    // from deleting the selection.
    void OnChar(wxKeyEvent& event) override {
        chars.push_back({event.GetKeyCode(), event.GetUnicodeKey(), event.ShiftDown()});
        if (takesCharacters_) event.Skip(false);
    }
    void OnKeyDown(wxKeyEvent& event) override { keys.push_back(event.GetKeyCode()); }
    // Counts wheel events alone, so button and motion events sent in the same test do not disturb
    // an exact count.
    void OnMouseEvent(wxMouseEvent& event) override {
        if (event.GetEventType() == wxEVT_MOUSEWHEEL) ++wheels;
    }
    void OnOperation(wxCommandEvent& event) override { operations.push_back(event.GetId()); }
    // Cancelling and deactivating are counted apart because they do not always go together: Escape
    // is expected to do both, while a lost mouse capture cancels a mode that stays current.
    void Cancel() override { ++cancels; }
    void OnDeactivate() override { ++deactivations; }

    std::vector<Char> chars;
    std::vector<int> keys;
    std::vector<int> operations;
    int wheels = 0;
    int cancels = 0;
    int deactivations = 0;

private:
    // Two probes built with the same id count as the same tool for the view, even though they are
    // different objects.
    int id_;
    bool takesCharacters_;
};

// The draw view with these tests' figures left undrawn: the routes are under test, and
// the status bar repaints the canvas whenever the mode changes.
class RoutesView : public ktDrawView {
public:
    // The count lets a test prove that a paint took place, by comparing it before and after a
    // call.
    void DrawFigure(dvDC& /*dc*/) override { ++paints; }
    int paints = 0;
};

// A view whose distance measure can be made, as it will be once the generators exist.
class MeasuringView : public RoutesView {
public:
    // Answering true for this one command means that any other generator command is unavailable in
    // this view, even when the selection fits it.
    bool HasGenerator(int commandId) const override { return commandId == CommandId("CALC_DISTANCE_REAL"); }
    // Records the command instead of making an item, so the document stays as it was and the
    // length of runs tells how often a command got through.
    void RunGenerator(int commandId) override { runs.push_back(commandId); }
    std::vector<int> runs;
};

// Builds a mouse event with explicit button states, because a motion event counts as dragging only
// while a button is marked as down. A release is built with the button already up.
wxMouseEvent MouseAt(wxEventType type, int x, int y, bool left, bool right) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    event.m_rightDown = right;
    return event;
}

// With a delta of 120, a rotation of 120 is one full step, 60 is half a step and -120 is one step
// the other way.
wxMouseEvent WheelStep(int rotation) {
    wxMouseEvent event = MouseAt(wxEVT_MOUSEWHEEL, 200, 150, false, false);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    return event;
}

// Codes below 128 are also given as the character, so '+' arrives as both; larger ones, such as
// WXK_CONTROL or WXK_NUMPAD_ADD, get character 0. The control argument sets the flag in this event
// only and leaves the fixture's controlHeld alone.
wxKeyEvent Key(wxEventType type, int keyCode, bool control = false) {
    wxKeyEvent event(type);
    event.m_keyCode = keyCode;
    event.m_uniChar = keyCode < 128 ? static_cast<wxChar>(keyCode) : 0;
    event.SetControlDown(control);
    return event;
}

// Holds one document, frame and view for each test. SetUp prepares the frame and document but no
// view, so that a test can choose the view class and change class-wide settings before it calls
// Open.
class DrawViewRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new TestViewFrame();
        frame->Show();
        document.SetFrameServices(services);
        // Undo restores snapshots in the document's own format.
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        document.SetFilename(wxS("/tmp/figures/routes.qb"), false);
    }
    void TearDown() override {
        drawview_window_test::CloseView(*services, view, frame);
        // The zoom target is static and outlives the view, so without this reset the test that
        // sets it to 0 would change what the wheel does in later tests.
        ktDrawView::SetDefaultZoomTarget(1);
        DestroyDefaultDisplayProperties();
    }

    // Opens the view in the frame with its transform set up for the screen.
    ktCanvas* Open(std::unique_ptr<ktDrawView> made = nullptr) {
        // A test may hand in its own view subclass; without one it gets a RoutesView.
        view = made ? std::move(made) : std::make_unique<RoutesView>();
        services->view = view.get();
        // Replaces the real keyboard with the two switches, which are read at each call, so a test
        // can change them after opening. Keys other than Control and Alt are reported as up.
        view->SetKeyStateReader([this](wxKeyCode key) {
            return (key == WXK_CONTROL && controlHeld) || (key == WXK_ALT && altHeld);
        });
        // This must be an EXPECT: the ASSERT macros return without a value, which does not compile
        // in a function returning a pointer. A failed creation is therefore reported while the
        // test goes on.
        EXPECT_TRUE(view->OnCreate(&document, 0));
        ktCanvas* canvas = view->GetCanvas();
        // The transform learns the screen as at the first paint of a figure.
        canvas->GetTransform()->SetResolution(96, 96);
        return canvas;
    }

    // Returns whether the event was used up. False means that no handler took it or that one
    // skipped it, in which case the toolkit goes on with its own handling, such as raising a
    // context menu after a right release.
    bool Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        return view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    // Sends the command whether or not it is enabled, since nothing here asks for the update state
    // first. The generator test uses this to choose a command that is disabled at that moment.
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    // Returns the event after the handlers have filled it in. GetEnabled is also false when nobody
    // answered, so GetSetEnabled is needed to tell a disabled command from an untouched one.
    wxUpdateUIEvent Update(const char* command) {
        wxUpdateUIEvent event(CommandId(command));
        view->ProcessEvent(event);
        return event;
    }

    // The caller gets a weak reference, so lock() returning null later shows that the item has
    // been destroyed.
    ktItemWeakRef AddPoint(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(1e-6));
    }
    // Sets the selection on the document directly, without a click. A later call replaces the
    // earlier selection: after {a, b}, Select({a}) leaves a single point, which no longer fits a
    // distance.
    void Select(const ktItemWeakList& items) {
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    std::vector<wxString> UndoNames() { return document.GetCommandProcessor()->GetNames(); }
    // The name of the last step recorded; empty when none is.
    wxString LastUndoName() {
        const std::vector<wxString> names = UndoNames();
        // The emptiness check matters because back() on an empty vector is undefined.
        return names.empty() ? wxString() : names.back();
    }
    // Drags with the right button from (100, 100) through the x positions.
    void RightDrag(std::initializer_list<int> xs) {
        // Every event stays at y = 100. For {105, 130, 160} this sends the press at 100, motions
        // to 105, 130 and 160 with the button held, and the release at 160.
        wxMouseEvent down = MouseAt(wxEVT_RIGHT_DOWN, 100, 100, false, true);
        Send(down);
        int last = 100;
        for (const int x : xs) {
            wxMouseEvent step = MouseAt(wxEVT_MOTION, x, 100, false, true);
            Send(step);
            last = x;
        }
        wxMouseEvent up = MouseAt(wxEVT_RIGHT_UP, last, 100, false, false);
        // Kept in a member because the drag itself returns nothing. True means the release was
        // used up, so no context menu follows.
        lastReleaseHandled = Send(up);
    }
    bool lastReleaseHandled = false;

    // Members are destroyed in reverse order of declaration: a view still held goes first, then
    // the services and the document it was created with, and this environment last. Keep that
    // order when adding members.
    results_test_support::ResultsEnvironment environment;
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
    bool controlHeld = false;
    bool altHeld = false;
};

// --- Tools ---------------------------------------------------------------------------------

TEST_F(DrawViewRoutesTest, ToolsInstallTheirModesAndMarkThem) {
    Open();
    const ktItemWeakRef a = AddPoint(0, 0);
    const ktItemWeakRef b = AddPoint(1, 1);
    Select({a, b});

    Choose("EDIT_DRAG_GRID_MODE");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kMoveGeometryModeId);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Moving geometry"));
    // The value follows the installed mode: it is 3 here, and 9 in a later test that installs a
    // probe with id 9.
    EXPECT_EQ(frame->notices.back().code, 1);
    EXPECT_EQ(frame->notices.back().value, 3);
    wxUpdateUIEvent drag = Update("EDIT_DRAG_GRID_MODE");
    EXPECT_TRUE(drag.GetChecked());
    EXPECT_TRUE(drag.GetEnabled());
    EXPECT_FALSE(Update("EDIT_SELECT_MODE").GetChecked());
    // Chosen while current, the grid drag stays.
    const ktDrawView::ModePtr current = view->GetMode();
    Choose("EDIT_DRAG_GRID_MODE");
    // Compares the mode object, not its id, so replacing the mode with a fresh one of the same
    // kind would fail. Drawing tools behave differently: choosing one again returns to selecting.
    EXPECT_EQ(view->GetMode(), current);

    Choose("VIEW_PAN_MODE");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kPanModeId);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Panning view"));
    EXPECT_TRUE(Update("VIEW_PAN_MODE").GetChecked());
    EXPECT_FALSE(Update("EDIT_DRAG_GRID_MODE").GetChecked());

    // Selecting keeps the selection.
    Choose("EDIT_SELECT_MODE");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_TRUE(Update("EDIT_SELECT_MODE").GetChecked());
    EXPECT_EQ(document.GetSelectionCount(), 2);

    // The move-or-pan menu entry follows the modifier keys.
    controlHeld = true;
    // A menu event carries no modifier state, so the view has to ask the key reader: Control gives
    // panning and Alt gives moving the geometry.
    Choose("MOVE_OR_PAN_MODE");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kPanModeId);
    controlHeld = false;
    altHeld = true;
    Choose("MOVE_OR_PAN_MODE");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kMoveGeometryModeId);

    // Selecting everything returns to the select mode.
    Choose("EDIT_CLEAR_SELECTION");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(document.GetSelectionCount(), 0);
    Choose("EDIT_SELECT_ALL");
    // Only a lower bound, so that the check holds whatever else the document contains besides the
    // two points.
    EXPECT_GE(document.GetSelectionCount(), 2);
}

// Checks separately whether a command counts as built, whether a reason is given for its being
// unavailable, and whether the view takes it. The streamed command name identifies the failing
// entry of a loop.
TEST_F(DrawViewRoutesTest, EveryCommandOfTheViewIsBuilt) {
    Open();
    // The figure gallery's commands are built; without the gallery they are disabled for that
    // reason, not as unbuilt.
    for (const char* command : {"FILE_LOAD_FIGURE_FROM_DB", "TEST_LOAD_FIGURE_FROM_DB", "TEST_LOAD_FIGURE_FROM_PELLORY"})
        EXPECT_TRUE(view->IsCommandBuilt(CommandId(command))) << command;
    // The developer's database commands would do nothing: the view takes none of them, and
    // no reason of a feature not built is given for them.
    for (const char* command : {"TEST_SAVE_TO_DB", "TEST_LOAD_FROM_DB", "TEST_SAVE_FIGURE_TO_DB",
                                "TEST_EDIT_FIGURE_CATEGORIES"}) {
        EXPECT_TRUE(view->IsCommandBuilt(CommandId(command))) << command;
        EXPECT_TRUE(view->GetUnavailableReason(CommandId(command)).empty()) << command;
        wxCommandEvent chosen(wxEVT_MENU, CommandId(command));
        // ProcessEventLocally keeps the event from travelling on to parent windows or the
        // application, so false speaks for this view and not for a handler further up.
        EXPECT_FALSE(view->ProcessEventLocally(chosen)) << command;
    }
    // The clipboard commands act on the document's items.
    for (const int stock : {wxID_COPY, wxID_CUT, wxID_PASTE}) {
        wxUpdateUIEvent update(stock);
        view->ProcessEvent(update);
        // This test selects nothing, so the clipboard commands are expected to be enabled without
        // a selection too.
        EXPECT_TRUE(update.GetEnabled()) << stock;
        EXPECT_TRUE(view->GetUnavailableReason(stock).empty()) << stock;
    }
    // What the view does carry out has no such reason.
    for (const char* command : {"EDIT_SELECT_MODE", "VIEW_PAN_MODE", "EDIT_DELETE", "VIEW_BUTTON_ZOOM_IN",
                                "CALC_DISTANCE_REAL", "CONSTRUCT_ROTATION",
                                "DRAW_LINE_INFINITE_MODE", "DRAW_CIRCLE_MODE", "DRAW_ELLIPSE_MODE",
                                "DRAW_HYPERBOLA_MODE", "DRAW_PARABOLA_MODE", "DRAW_NGON_MODE", "DRAW_ARC",
                                "DRAW_CURVE_APPROXIMATION", "VIEW_AXES", "VIEW_GRID", "VIEW_TOGGLE_GRID",
                                "VIEW_PAGE_BOUNDARIES", "VIEW_ZOOM_FIT", "VIEW_BUTTON_ZOOM_SELECTION",
                                "GEOMETRY_SCALE_PAGE", "FILE_EXPORT_BITMAP", "FILE_EXPORT_SVG", "FILE_EXPORT_EPS",
                                "FILE_EXPORT_HTML", "FILE_EXPORT_JAVA_APPLET", "COPY_MATHEMATICA_APPLET",
                                "FILE_EXPORT_EMF", "EDIT_PROPERTIES", "EDIT_SETTINGS", "COPY_MAPLE_INPUT",
                                "EDIT_COPY_MARQUEE", "EDIT_COPY_DRAWING", "CALC_STOP", "CALC_GO", "CALC_SHOW_NAME",
                                "VIEW_SHOW", "VIEW_TOGGLE_MARKUP", "CALC_TOO_BIG_FOR_DIAGRAM", "CALC_CLOSE_OUTPUT_TAB",
                                "VIEW_OUTPUT", "EDIT_DETAILS"}) {
        EXPECT_TRUE(view->GetUnavailableReason(CommandId(command)).empty()) << command;
        EXPECT_TRUE(view->IsCommandBuilt(CommandId(command))) << command;
    }
}

TEST_F(DrawViewRoutesTest, ATwiceChosenDrawingToolReturnsToSelectingAndClearsTheSelection) {
    Open();
    const ktItemWeakRef point = AddPoint(0, 0);
    Select({point});
    auto circle = std::make_shared<ProbeMode>(9, false);
    view->InstallTool(circle);
    EXPECT_EQ(view->GetMode(), circle);
    EXPECT_EQ(document.GetSelectionCount(), 0);
    EXPECT_EQ(frame->notices.back().value, 9);
    Select({point});
    // A second object with the id 9 is enough to count as the same tool. The new probe is not
    // installed; the select mode comes back instead.
    view->InstallTool(std::make_shared<ProbeMode>(9, false));
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    // Exactly one deactivation: the tool is told once that it is being left.
    EXPECT_EQ(circle->deactivations, 1);
    EXPECT_EQ(document.GetSelectionCount(), 0);
    // A transform tool goes on top, twice if chosen twice.
    view->PushTool(std::make_shared<ProbeMode>(26, false));
    view->PushTool(std::make_shared<ProbeMode>(26, false));
    // The select mode at the bottom plus the two pushed tools make three. Unlike InstallTool,
    // PushTool does not treat an equal id as a request to leave.
    EXPECT_EQ(view->GetModeCount(), 3u);
    // The select mode is still on the stack but is not the top one, and only the current mode is
    // marked.
    EXPECT_FALSE(Update("EDIT_SELECT_MODE").GetChecked());
}

TEST_F(DrawViewRoutesTest, TheGridDragToolMovesTheGeometryAndControlSwitchesToPanning) {
    ktCanvas* canvas = Open();
    Choose("EDIT_DRAG_GRID_MODE");
    const ViewTransform* t = canvas->GetTransform();
    // The two values are copies taken before the drag, while t points at the live transform.
    // Moving the geometry shifts the world origin on the page; panning shifts the pan and leaves
    // the origin alone.
    const s_point origin = t->GetWorldOriginOnPage();
    const s_vector pan = t->GetPan();
    // No button press is sent: motion with the left button held is enough for the tool to start.
    // The first event gives the starting place, and the next two move by 10 and 30 pixels.
    for (const int x : {100, 110, 140}) {
        wxMouseEvent step = MouseAt(wxEVT_MOTION, x, 100, true, false);
        Send(step);
    }
    EXPECT_GT(t->GetWorldOriginOnPage().x.GetValue(), origin.x.GetValue());
    // Control during the drag: the move so far is one step, the rest pans.
    wxKeyEvent control = Key(wxEVT_KEY_DOWN, WXK_CONTROL, true);
    // Only the key event says that Control is down, as controlHeld stays false; the switch in
    // mid-drag therefore follows the event and not the key reader.
    Send(control);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kPanModeId);
    // The step is recorded at the moment of the switch, before the button is released.
    EXPECT_EQ(LastUndoName(), wxS("Move Geometry"));
    const s_point moved = t->GetWorldOriginOnPage();
    for (const int x : {150, 170}) {
        wxMouseEvent step = MouseAt(wxEVT_MOTION, x, 100, true, false);
        Send(step);
    }
    wxMouseEvent release = MouseAt(wxEVT_LEFT_UP, 170, 100, false, false);
    Send(release);
    // Equality is meant strictly here: the 150 and 170 motions must go into the pan alone and
    // leave the origin where the first part of the drag put it.
    EXPECT_DOUBLE_EQ(t->GetWorldOriginOnPage().x.GetValue(), moved.x.GetValue());
    EXPECT_GT(t->GetPan().x.GetValue(), pan.x.GetValue());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2).Left(1), wxS("("));
}

TEST_F(DrawViewRoutesTest, RepaintNowPaintsBeforeItReturns) {
    Open();
    auto* routes = dynamic_cast<RoutesView*>(view.get());
    ASSERT_NE(routes, nullptr);
    // Lets paints that are already pending happen first. No events are pumped between reading the
    // count and the final check, so a higher count can only come from RepaintNow itself.
    PumpEventsFor(std::chrono::milliseconds(100));
    const int before = routes->paints;
    view->RepaintNow();
    EXPECT_GT(routes->paints, before);
}

TEST_F(DrawViewRoutesTest, UndoIsOfferedToTheModeThenUndoesTheDocument) {
    Open();
    const ktItemWeakRef point = AddPoint(1, 1);
    // The item count before the delete is the yardstick: it must drop after deleting and come back
    // to this value after undoing.
    const std::size_t items = document.GetItemSet()->Size();
    Select({point});
    Choose("EDIT_DELETE");
    EXPECT_LT(document.GetItemSet()->Size(), items);
    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    EXPECT_TRUE(view->ProcessEvent(undo));
    EXPECT_EQ(document.GetItemSet()->Size(), items);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
}

TEST_F(DrawViewRoutesTest, AScrollStepMovesTheBarAndPansTheView) {
    ktCanvas* canvas = Open();
    // Sets the position to 50, the thumb to 100 and the range to 400. One line down adds 10 and
    // gives 60; the bottom is the range less the thumb, 400 - 100 = 300.
    canvas->SetScrollbar(wxHORIZONTAL, 50, 100, 400);
    wxScrollWinEvent down(wxEVT_SCROLLWIN_LINEDOWN, 0, wxHORIZONTAL);
    Send(down);
    EXPECT_EQ(canvas->GetScrollPos(wxHORIZONTAL), 60);
    // The pan becomes the negative of the bar's whole position, -60, and not just the -10 of this
    // step.
    EXPECT_DOUBLE_EQ(canvas->GetTransform()->GetPan().x.GetValue(), -60.0);
    wxScrollWinEvent bottom(wxEVT_SCROLLWIN_BOTTOM, 0, wxHORIZONTAL);
    Send(bottom);
    EXPECT_EQ(canvas->GetScrollPos(wxHORIZONTAL), 300);
}

// --- Escape and keys -----------------------------------------------------------------------------

TEST_F(DrawViewRoutesTest, EscapeCancelsTheToolAndSelects) {
    Open();
    auto tool = std::make_shared<ProbeMode>(5, false);
    view->SetMode(tool);
    wxKeyEvent escape = Key(wxEVT_KEY_DOWN, WXK_ESCAPE);
    Send(escape);
    EXPECT_EQ(tool->cancels, 1);
    EXPECT_EQ(tool->deactivations, 1);
    // The view deals with Escape before the mode's key handler, so the tool learns of it through
    // Cancel and OnDeactivate only.
    EXPECT_TRUE(tool->keys.empty());
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    // Escape in the select mode gives a fresh one.
    const ktDrawView::ModePtr select = view->GetMode();
    Send(escape);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    // Compares objects because the id is the same before and after. The count of one that follows
    // shows that the fresh mode replaced the old one and was not stacked on it.
    EXPECT_NE(view->GetMode(), select);
    EXPECT_EQ(view->GetModeCount(), 1u);
}

TEST_F(DrawViewRoutesTest, ControlPlusZoomsWithoutReachingTheModeAndPlusAloneReachesIt) {
    Open();
    auto tool = std::make_shared<ProbeMode>(5, false);
    view->SetMode(tool);
    const double zoom = view->GetZoom();
    controlHeld = true;  // the keyboard as the zoom target reads it
    // Two keys stand for plus: '=', which needs no Shift on many keyboards, and the plus of the
    // number pad. Both must zoom in.
    for (const int key : {static_cast<int>('='), static_cast<int>(WXK_NUMPAD_ADD)}) {
        wxKeyEvent plus = Key(wxEVT_KEY_DOWN, key, true);
        Send(plus);
    }
    EXPECT_GT(view->GetZoom(), zoom);
    EXPECT_TRUE(tool->keys.empty());
    wxKeyEvent minus = Key(wxEVT_KEY_DOWN, '-', true);
    Send(minus);
    // The event's Control flag is off while controlHeld is still true, so whether a key is a zoom
    // shortcut is decided by the event. The tool ends up with '+' alone, which also proves that
    // Control with minus never reached it.
    wxKeyEvent plainPlus = Key(wxEVT_KEY_DOWN, '+');
    Send(plainPlus);
    EXPECT_EQ(tool->keys, std::vector<int>{'+'});
}

TEST_F(DrawViewRoutesTest, WithoutAModeKeysGoOnToTheToolkitAndTheMouseDoesNothing) {
    Open();
    view->ClearModes();
    // An empty mode stack reports the id -1. The test stops here if that fails, since the checks
    // below mean nothing with a mode installed.
    ASSERT_EQ(view->GetModeId(), -1);
    wxKeyEvent key = Key(wxEVT_KEY_DOWN, 'a');
    // An unused key press has to be passed on, because the toolkit produces the character event
    // from it only when nobody has consumed it.
    EXPECT_FALSE(Send(key));
    wxKeyEvent up = Key(wxEVT_KEY_UP, 'a');
    EXPECT_FALSE(Send(up));
    wxMouseEvent click = MouseAt(wxEVT_LEFT_DOWN, 10, 10, true, false);
    EXPECT_FALSE(Send(click));
    EXPECT_EQ(view->GetModeCount(), 0u);
}

TEST_F(DrawViewRoutesTest, ALostMouseCaptureCancelsTheCurrentMode) {
    ktCanvas* canvas = Open();
    auto tool = std::make_shared<ProbeMode>(5, false);
    view->SetMode(tool);
    wxMouseCaptureLostEvent lost(canvas->GetId());
    Send(lost);
    EXPECT_EQ(tool->cancels, 1);
    // Unlike Escape, losing the capture stops the action in progress but keeps the tool installed.
    EXPECT_EQ(view->GetMode(), tool);
}

// --- Right-button drags ------------------------------------------------------------------------------

TEST_F(DrawViewRoutesTest, ARightDragPansWithControlAndEndsWithoutAContextMenu) {
    ktCanvas* canvas = Open();
    auto tool = std::make_shared<ProbeMode>(5, false);
    view->SetMode(tool);
    const s_vector pan = canvas->GetTransform()->GetPan();
    // The key reader picks what a right drag does: with Control it pans, and with neither key held
    // it moves the geometry.
    controlHeld = true;
    wxMouseEvent down = MouseAt(wxEVT_RIGHT_DOWN, 100, 100, false, true);
    // The press is passed on, since it is not yet known whether it starts a drag or a plain click.
    EXPECT_FALSE(Send(down));
    wxMouseEvent start = MouseAt(wxEVT_MOTION, 105, 100, false, true);
    Send(start);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kPanModeId);
    EXPECT_TRUE(view->IsTempDragActive());
    // The pan mode sits on top of the tool for the length of the drag, which is how the same tool
    // object can be current again after the release.
    EXPECT_EQ(view->GetModeCount(), 2u);
    wxMouseEvent step = MouseAt(wxEVT_MOTION, 150, 130, false, true);
    Send(step);
    const s_vector moved = canvas->GetTransform()->GetPan();
    EXPECT_GT(moved.x.GetValue(), pan.x.GetValue());
    EXPECT_GT(moved.y.GetValue(), pan.y.GetValue());
    // The release ends the drag: the tool is back and no context menu follows.
    wxMouseEvent up = MouseAt(wxEVT_RIGHT_UP, 150, 130, false, false);
    EXPECT_TRUE(Send(up));
    EXPECT_EQ(view->GetMode(), tool);
    EXPECT_FALSE(view->IsTempDragActive());
    // Panning is no change of the figure.
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(DrawViewRoutesTest, ARightDragMovesTheGeometryByDefaultAsOneUndoStep) {
    ktCanvas* canvas = Open();
    const s_point origin = canvas->GetTransform()->GetWorldOriginOnPage();
    const s_vector pan = canvas->GetTransform()->GetPan();
    RightDrag({105, 130, 160});
    EXPECT_TRUE(lastReleaseHandled);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    const ViewTransform* t = canvas->GetTransform();
    EXPECT_GT(t->GetWorldOriginOnPage().x.GetValue(), origin.x.GetValue());
    // Moving the geometry must leave the pan exactly as it was; only the world origin on the page
    // changes.
    EXPECT_DOUBLE_EQ(t->GetPan().x.GetValue(), pan.x.GetValue());
    EXPECT_EQ(LastUndoName(), wxS("Move Geometry"));
    EXPECT_TRUE(document.IsModified());
    // Each drag is one step.
    const std::size_t steps = UndoNames().size();
    // Four motions this time and still one more undo step, so the number of steps does not depend
    // on how many motion events arrive.
    RightDrag({110, 120, 140, 150});
    EXPECT_EQ(UndoNames().size(), steps + 1);
}

TEST_F(DrawViewRoutesTest, ARightClickWithoutMovementLeavesTheContextMenuToTheToolkit) {
    Open();
    // The menu the release raises is answered by a script instead of a person.
    auto runner = std::make_shared<ktScriptedDialogRunner>();
    const auto previousRunner = ktDialogRunner::Install(runner);
    wxMouseEvent down = MouseAt(wxEVT_RIGHT_DOWN, 100, 100, false, true);
    EXPECT_FALSE(Send(down));
    wxMouseEvent up = MouseAt(wxEVT_RIGHT_UP, 100, 100, false, false);
    // With no motion since the press, the release is passed on, and that lets the toolkit ask for
    // the context menu.
    EXPECT_FALSE(Send(up));
    EXPECT_EQ(view->GetModeCount(), 1u);
    EXPECT_TRUE(UndoNames().empty());
    // Put back before the ASSERT below, which leaves the test at once on failure and would
    // otherwise keep the scripted runner installed for later tests.
    ktDialogRunner::Install(previousRunner);
    ASSERT_EQ(runner->menusShown.size(), 1u);
    EXPECT_EQ(runner->menusShown[0].at, wxPoint(100, 100));
}

TEST_F(DrawViewRoutesTest, ADragEnteringFromOutsideWaitsForTheButtonToGo) {
    Open();
    // The left button is already down when the pointer comes in, so the drag began elsewhere and
    // must not be taken for one of the view's own.
    wxMouseEvent enter = MouseAt(wxEVT_ENTER_WINDOW, 5, 5, true, false);
    Send(enter);
    EXPECT_TRUE(view->IsPointerInside());
    EXPECT_EQ(view->GetModeId(), ktDrawView::kDragFromOutsideModeId);
    wxMouseEvent over = MouseAt(wxEVT_MOTION, 20, 20, false, false);
    // No release event is sent: the first motion without a held button is what ends the waiting
    // mode.
    Send(over);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    wxMouseEvent leave = MouseAt(wxEVT_LEAVE_WINDOW, 0, 0, false, false);
    Send(leave);
    EXPECT_FALSE(view->IsPointerInside());
}

// --- The wheel ------------------------------------------------------------------------------------

TEST_F(DrawViewRoutesTest, TheWheelScalesTheGeometryAndZoomsTheViewWithControl) {
    ktCanvas* canvas = Open();
    auto tool = std::make_shared<ProbeMode>(5, false);
    view->SetMode(tool);
    const ViewTransform* t = canvas->GetTransform();
    // Two separate quantities are watched: the unit scale, which belongs to the geometry and is
    // changed by undoable steps, and the zoom, which belongs to the view.
    const double scale = t->GetUnitScale();
    const double zoom = view->GetZoom();

    wxMouseEvent up = WheelStep(120);
    Send(up);
    EXPECT_GT(t->GetUnitScale(), scale);
    EXPECT_DOUBLE_EQ(view->GetZoom(), zoom);
    EXPECT_EQ(LastUndoName(), wxS("Scale Geometry Up"));
    // The mode saw the wheel before the step and once more after it.
    EXPECT_EQ(tool->wheels, 2);

    controlHeld = true;
    const double scaled = t->GetUnitScale();
    wxMouseEvent in = WheelStep(120);
    Send(in);
    EXPECT_GT(view->GetZoom(), zoom);
    EXPECT_DOUBLE_EQ(t->GetUnitScale(), scaled);
    wxMouseEvent out = WheelStep(-120);
    Send(out);
    // A tolerance is used because zooming in and out again passes through floating-point
    // arithmetic and need not return the identical number.
    EXPECT_NEAR(view->GetZoom(), zoom, 1e-9);
    // Fractions of a step add up; a sideways wheel never zooms.
    wxMouseEvent half = WheelStep(60);
    // 60 of 120 is half a step, so nothing moves yet; sending the same event again completes 120
    // and zooms once.
    Send(half);
    EXPECT_NEAR(view->GetZoom(), zoom, 1e-9);
    Send(half);
    EXPECT_GT(view->GetZoom(), zoom);
    const double before = view->GetZoom();
    // A vertical rotation of 240 would be two full steps, so an ignored axis check would show up
    // clearly in the zoom.
    wxMouseEvent sideways = WheelStep(240);
    sideways.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
    Send(sideways);
    EXPECT_DOUBLE_EQ(view->GetZoom(), before);

    // Scaling down undoes on paper what scaling up did.
    controlHeld = false;
    wxMouseEvent down = WheelStep(-120);
    Send(down);
    // The two halves made one whole step and left no remainder, so this single step down exactly
    // offsets the single step up at the start.
    EXPECT_NEAR(t->GetUnitScale(), scale, 1e-9);
    EXPECT_EQ(LastUndoName(), wxS("Scale Geometry Down"));
}

TEST_F(DrawViewRoutesTest, TheZoomSwitchMakesTheWheelZoomUnlessAltIsHeld) {
    // Set before the view is made. With 0 the plain wheel zooms the view, the reverse of the other
    // wheel test, and Alt brings back scaling the geometry.
    ktDrawView::SetDefaultZoomTarget(0);
    ktCanvas* canvas = Open();
    const double scale = canvas->GetTransform()->GetUnitScale();
    const double zoom = view->GetZoom();
    wxMouseEvent in = WheelStep(120);
    Send(in);
    EXPECT_GT(view->GetZoom(), zoom);
    altHeld = true;
    Send(in);
    EXPECT_GT(canvas->GetTransform()->GetUnitScale(), scale);
}

// --- Deleting and hiding by keyboard ----------------------------------------------------------------

TEST_F(DrawViewRoutesTest, BackspaceDeletesControlBackspaceHidesAndAnEditorKeepsTheCharacter) {
    Open();
    const ktItemWeakRef first = AddPoint(0, 0);
    const ktItemWeakRef second = AddPoint(2, 1);
    const ktItemWeakRef third = AddPoint(-1, 3);
    // Clears the record left by building the figure, so that the empty history checked below
    // speaks for the backspace alone.
    document.ClearUndoHistory();

    // An editor that takes the character: nothing happens to the figure.
    auto editor = std::make_shared<ProbeMode>(ktDrawView::kEditLabelModeId, true);
    view->PushMode(editor);
    Select({first});
    wxKeyEvent backspace = Key(wxEVT_CHAR, WXK_BACK);
    Send(backspace);
    EXPECT_EQ(editor->chars.size(), 1u);
    // The weak reference still locks, which proves that the point was not deleted while the editor
    // had the character.
    EXPECT_TRUE(first.lock());
    EXPECT_TRUE(UndoNames().empty());
    // Returns to the select mode. With the editor still on top, the next backspace would be
    // swallowed in the same way.
    view->PopMode();

    Select({first});
    wxKeyEvent remove = Key(wxEVT_CHAR, WXK_BACK);
    Send(remove);
    // The reference expires although the delete can be undone, because an undo step holds a
    // snapshot of the document and does not keep the item alive.
    EXPECT_FALSE(first.lock());
    EXPECT_EQ(LastUndoName(), wxS("Remove Items"));
    EXPECT_EQ(document.GetSelectionCount(), 0);

    Select({second});
    wxKeyEvent hide = Key(wxEVT_CHAR, WXK_BACK, true);
    Send(hide);
    const ktItemPtr hidden = second.lock();
    ASSERT_TRUE(hidden);
    // Hiding keeps the item in the document, so the reference still locks, and only turns off the
    // visible flag for the item's own display kind.
    EXPECT_FALSE(hidden->GetDisplayProperties().GetVisible(hidden->GetDisplayKind()));
    EXPECT_EQ(LastUndoName(), wxS("Hide Selected Items"));
    EXPECT_EQ(document.GetSelectionCount(), 0);

    Select({third});
    wxKeyEvent del = Key(wxEVT_CHAR, WXK_DELETE);
    Send(del);
    EXPECT_FALSE(third.lock());
}

TEST_F(DrawViewRoutesTest, HidingIsDisabledWithoutASelection) {
    Open();
    const ktItemWeakRef point = AddPoint(0, 0);
    EXPECT_FALSE(Update("VIEW_HIDE").GetEnabled());
    Select({point});
    EXPECT_TRUE(Update("VIEW_HIDE").GetEnabled());
}

// --- Generator commands ----------------------------------------------------------------------------------

TEST_F(DrawViewRoutesTest, GeneratorCommandsEnableBySelection) {
    auto made = std::make_unique<MeasuringView>();
    // Taken before the move, as made is empty afterwards. The pointer stays valid while the
    // fixture owns the view.
    MeasuringView* measuring = made.get();
    Open(std::move(made));
    const ktItemWeakRef a = AddPoint(0, 0);
    const ktItemWeakRef b = AddPoint(3, 4);

    EXPECT_FALSE(Update("CALC_DISTANCE_REAL").GetEnabled());  // nothing selected
    Select({a, b});
    const wxUpdateUIEvent distance = Update("CALC_DISTANCE_REAL");
    // Confirms that the view really answered. Without this, the false results around it could not
    // be told from a command nobody handled.
    EXPECT_TRUE(distance.GetSetEnabled());
    EXPECT_TRUE(distance.GetEnabled());
    EXPECT_FALSE(Update("CALC_DISTANCE_SYMBOLIC").GetEnabled());  // the symbolic forms never
    EXPECT_FALSE(Update("CALC_AREA_REAL").GetEnabled());          // two points have no area
    EXPECT_FALSE(Update("CONSTRUCT_MIDPOINT").GetEnabled());      // fits, but this view has no generator for it
    EXPECT_FALSE(view->GetUnavailableReason(CommandId("CONSTRUCT_MIDPOINT")).empty());
    EXPECT_TRUE(view->GetUnavailableReason(CommandId("CALC_DISTANCE_REAL")).empty());

    Choose("CALC_DISTANCE_REAL");
    EXPECT_EQ(measuring->runs, std::vector<int>{CommandId("CALC_DISTANCE_REAL")});

    // Enabled only in the select mode; chosen while another tool is active (its panel
    // button stays clickable), it returns to selecting and runs on the same selection.
    Choose("VIEW_PAN_MODE");
    EXPECT_FALSE(Update("CALC_DISTANCE_REAL").GetEnabled());
    // The command is disabled at this moment but is sent all the same; the view leaves panning
    // first and then runs it, which raises the number of runs to two.
    Choose("CALC_DISTANCE_REAL");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(measuring->runs.size(), 2u);
    // A selection that does not fit still runs nothing.
    Choose("VIEW_PAN_MODE");
    Select({a});
    Choose("CALC_DISTANCE_REAL");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    // Still two: a single point does not fit a distance, so the view has gone back to selecting
    // without running the generator.
    EXPECT_EQ(measuring->runs.size(), 2u);
}

TEST_F(DrawViewRoutesTest, TheAnnotationExpressionToolIsAToolNotAGeneratorWhateverTheSelection) {
    Open();
    // The command has a selection kind, but it places a box where the user clicks: a
    // selection neither disables it nor makes an item from it.
    Select({AddPoint(0, 0), AddPoint(3, 4)});
    EXPECT_TRUE(Update("DRAW_EXPRESSION_ANNOTATION_MODE").GetEnabled());
    EXPECT_TRUE(view->GetUnavailableReason(CommandId("DRAW_EXPRESSION_ANNOTATION_MODE")).empty());
    // The midpoint of the same two points is made.
    EXPECT_TRUE(Update("CONSTRUCT_MIDPOINT").GetEnabled());
    // This view keeps the base class's answer about generators, so the midpoint is available for
    // two points here, whereas MeasuringView turns it off.
    EXPECT_TRUE(view->GetUnavailableReason(CommandId("CONSTRUCT_MIDPOINT")).empty());
    const std::size_t items = document.GetItemSet()->Size();
    Choose("DRAW_EXPRESSION_ANNOTATION_MODE");
    // Choosing the tool must not create anything by itself; an unchanged count shows that the two
    // selected points were not used as input.
    EXPECT_EQ(document.GetItemSet()->Size(), items);
    EXPECT_EQ(view->GetModeId(), 25);
    // Like every tool, it starts from an empty selection.
    EXPECT_EQ(document.GetSelectionCount(), 0);
}

TEST_F(DrawViewRoutesTest, AViewWithoutDocumentLeavesGeneratorControlsAlone) {
    // Neither created nor attached to a document, so the update handler has no selection to judge
    // by.
    view = std::make_unique<ktDrawView>();
    const wxUpdateUIEvent update = Update("CALC_DISTANCE_REAL");
    // Checks that no answer was given, which is not the same as disabling: a control that gets no
    // answer keeps the state it had.
    EXPECT_FALSE(update.GetSetEnabled());
}

// --- Symbols, cursor keys and operations -------------------------------------------------------------

TEST_F(DrawViewRoutesTest, GreekLettersCursorMovesAndOperationsReachTheEditor) {
    Open();
    auto editor = std::make_shared<ProbeMode>(ktDrawView::kEditSymbolicModeId, true);
    view->PushMode(editor);
    Choose("SYMBOL_LC_ALPHA");
    Choose("SYMBOL_UC_OMEGA");
    Choose("SYMBOL_NOT_EQUAL");
    Choose("CURSOR_LEFT_SHIFT");
    Choose("CURSOR_DOWN");
    Choose("OPERATION_SQRT");
    // Three symbols and two cursor moves make five characters; the square root arrives as an
    // operation and is not counted. The ASSERT also guards the indexing below.
    ASSERT_EQ(editor->chars.size(), 5u);
    // A symbol comes with key code 0 and its character in the Unicode field; 0x03B1 is the small
    // alpha, 0x03A9 the capital omega and 0x2260 the not-equal sign.
    EXPECT_EQ(editor->chars[0].keyCode, 0);
    EXPECT_EQ(editor->chars[0].unicode, static_cast<wxChar>(0x03B1));
    EXPECT_EQ(editor->chars[1].unicode, static_cast<wxChar>(0x03A9));
    EXPECT_EQ(editor->chars[2].unicode, static_cast<wxChar>(0x2260));
    // 314 is the toolkit's code for the left arrow and 317 the one for the down arrow. The shifted
    // command differs only in the Shift flag it sets.
    EXPECT_EQ(editor->chars[3].keyCode, 314);
    EXPECT_TRUE(editor->chars[3].shift);
    EXPECT_EQ(editor->chars[4].keyCode, 317);
    EXPECT_FALSE(editor->chars[4].shift);
    EXPECT_EQ(editor->operations, std::vector<int>{CommandId("OPERATION_SQRT")});
}

// --- Languages -----------------------------------------------------------------------------------------

TEST_F(DrawViewRoutesTest, ALanguageIsWrittenForTheNextStartAndAMissingOneIsReported) {
    Open();
    // The settings go to a temporary file, so the test does not touch the user's own
    // configuration.
    const wxString file = wxFileName::CreateTempFileName(wxS("qb-language"));
    auto* config = new wxConfigEx(wxS("qbtest"), wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    // The fixture's store is the toolkit's, not the program's: the program's Set would drop
    // it (and leak it) unless it is put back at the end.
    wxConfigBase* const fixtureStore = wxConfigBase::Get(false);
    wxConfigEx* previous = wxConfigEx::Set(config);
    auto runner = std::make_shared<ktScriptedDialogRunner>();
    const auto previousRunner = ktDialogRunner::Install(runner);
    // The commands count from 01 through this list, so LANGUAGE_02 is English and LANGUAGE_03
    // points past the end of the two entries.
    ktDrawView::SetAvailableLanguages({{wxS("de_DE"), wxLANGUAGE_GERMAN}, {wxS("en"), wxLANGUAGE_ENGLISH}});

    Choose("LANGUAGE_03");
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].caption, wxS("Language Settings"));
    EXPECT_EQ(runner->shown[0].message, wxS("There was an error trying to set your language."));
    // A failed choice must leave the stored setting alone, so the key does not exist yet.
    EXPECT_FALSE(config->Exists(wxS("/Locale")));

    Choose("LANGUAGE_02");
    ASSERT_EQ(runner->shown.size(), 2u);
    EXPECT_EQ(runner->shown[1].message, wxS("Quillaby must be restarted for your changes to take affect."));
    // The default of -1 would show up here if the choice had reported success without writing the
    // number of the language.
    EXPECT_EQ(config->ReadLong(wxS("/Locale"), -1), static_cast<long>(wxLANGUAGE_ENGLISH));

    // The list is static, so it is emptied again for the tests that follow.
    ktDrawView::SetAvailableLanguages({});
    ktDialogRunner::Install(previousRunner);
    // Set returns the store that was current, which is the test's own config, so this one line
    // puts the old store back and frees the temporary one. The file is removed only afterwards.
    delete wxConfigEx::Set(previous);
    wxConfigBase::Set(fixtureStore);
    wxRemoveFile(file);
}

// --- The operations mask and arranging ----------------------------------------------------------------

TEST_F(DrawViewRoutesTest, GeneratorCommandsFollowTheDocumentsMaskNotOnlyTheShape) {
    Open(std::make_unique<MeasuringView>());
    const ktItemWeakRef a = AddPoint(0, 0);
    const ktItemWeakRef b = AddPoint(3, 4);
    Select({a, b});
    EXPECT_TRUE(Update("CALC_DISTANCE_REAL").GetEnabled());
    // Two points that are measured already: the same shape, but nothing more to measure.
    ASSERT_TRUE(document.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false).lock());
    // Selects the same two points again after the measure has been added, so the existing measure
    // is the only difference between the two checks.
    Select({a, b});
    EXPECT_FALSE(Update("CALC_DISTANCE_REAL").GetEnabled());
}

TEST_F(DrawViewRoutesTest, ArrangeCommandsMoveTheSelectionInTheDrawingOrderAsOneStepEach) {
    Open();
    const ktItemWeakRef a = AddPoint(0, 0);
    const ktItemWeakRef b = AddPoint(3, 4);
    // Looks the position up afresh on each call, because every arrange command changes the order.
    // at() throws if the item is missing, where operator[] would quietly insert a position of 0.
    const auto position = [this](const ktItemWeakRef& item) {
        std::map<std::shared_ptr<ktItem>, int> positions;
        document.GetDrawOrderPositions(positions);
        return positions.at(item.lock());
    };
    // The point added later is drawn later, so it lies in front. This starting order is what gives
    // the checks below their meaning.
    ASSERT_LT(position(a), position(b));
    Select({a});
    for (const char* command : {"BRING_TO_FRONT", "BRING_FORWARD", "SEND_TO_BACK", "SEND_BACKWARD"}) {
        EXPECT_TRUE(Update(command).GetEnabled()) << command;
        EXPECT_TRUE(view->GetUnavailableReason(CommandId(command)).empty()) << command;
    }
    const std::size_t steps = UndoNames().size();
    Choose("BRING_TO_FRONT");
    // A higher position means nearer to the front, so a has passed b.
    EXPECT_GT(position(a), position(b));
    EXPECT_EQ(LastUndoName(), wxS("Arrange"));
    EXPECT_EQ(UndoNames().size(), steps + 1);
    Choose("SEND_TO_BACK");
    EXPECT_LT(position(a), position(b));
    // Counted from the same starting number: one step for each of the two commands carried out.
    // The update requests in the loop above add none.
    EXPECT_EQ(UndoNames().size(), steps + 2);
}

}  // namespace test_draw_view_routes
}  // namespace qb
