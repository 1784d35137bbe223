#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/window/tests/test_frame.h"

namespace qb {
namespace test_mode_framework {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

using CallLog = std::vector<std::string>;

// A mode that writes every call the view makes on it into a log shared by the modes of a
// test, so that the order across modes shows.
class LoggingMode : public ktDrawView::Mode {
public:
    LoggingMode(std::string name, int id, CallLog* log) : name_(std::move(name)), id_(id), log_(log) {}
    ~LoggingMode() override { Note("destroyed"); }

    bool RedrawOnEnterLeave() override { return redrawOnEnterLeave; }
    void OnUndo(wxCommandEvent& event) override {
        Note("undo");
        if (takesUndo) event.Skip(false);
        else event.Skip();
    }
    void OnMouseEvent(wxMouseEvent& /*event*/) override {
        Note("mouse");
        if (popsOnMouse && view) {
            view->PopMode();
            // Still here: the view's dispatch holds this mode until the call returns.
            Note("after pop");
        }
    }
    wxString GetStatusText() override {
        Note("status");
        return wxString::FromUTF8(name_);
    }
    void DrawFeedback(dvDC& /*dc*/, ViewTransform* /*transform*/) override { Note("feedback"); }
    int GetModeId() override { return id_; }
    wxCursor GetCursor() override {
        Note("cursor");
        return *wxSTANDARD_CURSOR;
    }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void Cancel() override { Note("cancel"); }
    void Reset() override { Note("reset"); }

    bool redrawOnEnterLeave = false;
    bool takesUndo = false;
    bool popsOnMouse = false;
    ktDrawView* view = nullptr;

private:
    void Note(const char* call) { log_->push_back(name_ + "." + call); }
    std::string name_;
    int id_;
    CallLog* log_;
};

wxMouseEvent MouseAt(wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    return event;
}

class ModeFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            drawview_window_test::OpenView<ktDrawView>(frame, document, services, view));
    }
    void TearDown() override {
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    std::shared_ptr<LoggingMode> Make(const char* name, int id) {
        auto mode = std::make_shared<LoggingMode>(name, id, &log);
        mode->view = view.get();
        return mode;
    }
    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    // The log so far, emptied; feedback drawing is left out (the toolkit may paint the
    // canvas whenever the status bar changes).
    CallLog Take() {
        CallLog calls;
        for (std::string& call : std::exchange(log, CallLog()))
            if (call.find(".feedback") == std::string::npos) calls.push_back(std::move(call));
        return calls;
    }
    bool TookFeedback(const char* mode) {
        const CallLog calls = std::exchange(log, CallLog());
        return std::find(calls.begin(), calls.end(), std::string(mode) + ".feedback") != calls.end();
    }

    results_test_support::ResultsEnvironment environment;
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
    CallLog log;
};

TEST_F(ModeFrameworkTest, AModeChangeDeactivatesTheOldModeBeforeTheNewOneShowsItselfAndActivates) {
    std::weak_ptr<LoggingMode> watchA;
    std::weak_ptr<LoggingMode> watchB;
    {
        auto a = Make("A", 5);
        auto b = Make("B", 26);
        watchA = a;
        watchB = b;
        view->SetMode(a);
        EXPECT_EQ(Take(), (CallLog{"A.status", "A.cursor", "A.activate"}));
        EXPECT_EQ(frame->notices.back().code, 1);
        EXPECT_EQ(frame->notices.back().value, 5);

        view->PushMode(b);
        EXPECT_EQ(Take(), (CallLog{"A.deactivate", "B.status", "B.cursor", "B.activate"}));
        EXPECT_EQ(frame->notices.back().value, 26);
        EXPECT_EQ(view->GetModeCount(), 2u);
    }
    // Popped, the mode goes when its last holder does (the view, once the change is
    // complete); the one below is the same object.
    view->PopMode();
    EXPECT_EQ(Take(), (CallLog{"B.deactivate", "A.status", "A.cursor", "A.activate", "B.destroyed"}));
    EXPECT_TRUE(watchB.expired());
    EXPECT_FALSE(watchA.expired());
    EXPECT_EQ(frame->notices.back().value, 5);

    // Installing another mode clears the stack (each mode leaves in turn), tells the
    // panels that no tool is pressed, then pushes.
    const std::size_t noticesBefore = frame->notices.size();
    view->SetMode(Make("C", 8));
    EXPECT_EQ(Take(), (CallLog{"A.deactivate", "C.status", "C.cursor", "C.activate", "A.destroyed"}));
    // Each notice goes to the drawing and the annotation panel.
    std::vector<int> codes;
    for (std::size_t i = noticesBefore; i < frame->notices.size(); ++i) codes.push_back(frame->notices[i].code);
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(frame->notices.back().value, 8);
}

TEST_F(ModeFrameworkTest, EscapeCancelsOnceThenSelects) {
    view->SetMode(Make("A", 5));
    Take();
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    Send(escape);
    EXPECT_EQ(Take(), (CallLog{"A.cancel", "A.deactivate", "A.destroyed"}));
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
}

TEST_F(ModeFrameworkTest, AModeThatPopsItselfDuringAnEventLivesUntilTheEventIsHandled) {
    auto a = Make("A", 5);
    view->SetMode(a);
    auto b = Make("B", 26);
    b->popsOnMouse = true;
    view->PushMode(b);
    b.reset();
    Take();
    wxMouseEvent motion = MouseAt(wxEVT_MOTION, 50, 50);
    Send(motion);
    EXPECT_EQ(Take(), (CallLog{"B.mouse", "B.deactivate", "A.status", "A.cursor", "A.activate", "B.after pop",
                               "B.destroyed"}));
    EXPECT_EQ(view->GetMode(), a);
}

TEST_F(ModeFrameworkTest, UndoGoesToTheModeWhichMayKeepItFromTheDocumentAndTheModeIsResetAfter) {
    auto a = Make("A", 5);
    view->SetMode(a);
    // A step of the document to undo.
    document.AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
    const std::size_t entries = document.GetCommandProcessor()->GetCount();
    ASSERT_GE(entries, 2u);
    Take();

    a->takesUndo = true;
    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    view->ProcessEvent(undo);
    EXPECT_EQ(Take(), (CallLog{"A.undo", "A.reset"}));
    EXPECT_TRUE(document.GetCommandProcessor()->CanUndo());
    EXPECT_EQ(document.GetItemSet()->Size(), 2u);  // the point and its label

    a->takesUndo = false;
    wxCommandEvent again(wxEVT_MENU, wxID_UNDO);
    view->ProcessEvent(again);
    EXPECT_EQ(Take(), (CallLog{"A.undo", "A.reset"}));
    EXPECT_EQ(document.GetItemSet()->Size(), 0u);
}

TEST_F(ModeFrameworkTest, FeedbackFollowsThePointerInAndOutForModesThatAskForIt) {
    auto a = Make("A", 5);
    a->redrawOnEnterLeave = true;
    view->SetMode(a);
    view->RepaintNow();
    // The pointer has not come in yet.
    EXPECT_FALSE(TookFeedback("A"));

    wxMouseEvent enter = MouseAt(wxEVT_ENTER_WINDOW, 10, 10);
    Send(enter);
    EXPECT_TRUE(view->IsPointerInside());
    view->RepaintNow();
    EXPECT_TRUE(TookFeedback("A"));

    wxMouseEvent leave = MouseAt(wxEVT_LEAVE_WINDOW, -1, 10);
    Send(leave);
    view->RepaintNow();
    EXPECT_FALSE(TookFeedback("A"));

    // A mode without that wish draws its feedback wherever the pointer is.
    a->redrawOnEnterLeave = false;
    view->RepaintNow();
    EXPECT_TRUE(TookFeedback("A"));
}

TEST_F(ModeFrameworkTest, TheContextMenuComesFromARightClickReleaseNeverFromAPanOrThePress) {
    int menus = 0;
    view->Bind(wxEVT_CONTEXT_MENU, [&menus](wxContextMenuEvent&) { ++menus; });
    view->SetDefaultZoomTarget(0);  // a right drag pans

    auto rightAt = [](wxEventType type, int x, bool down) {
        wxMouseEvent event = MouseAt(type, x, 100);
        event.m_rightDown = down;
        return event;
    };
    // A click: the menu at the release.
    wxMouseEvent press = rightAt(wxEVT_RIGHT_DOWN, 100, true);
    Send(press);
    // What the toolkit on GTK raises at the press is dropped.
    wxContextMenuEvent atPress(wxEVT_CONTEXT_MENU, view->GetCanvas()->GetId(), wxPoint(300, 300));
    Send(atPress);
    EXPECT_EQ(menus, 0);
    wxMouseEvent release = rightAt(wxEVT_RIGHT_UP, 100, false);
    Send(release);
    EXPECT_EQ(menus, 1);

    // A drag that panned: no menu.
    Send(press);
    for (const int x : {120, 160}) {
        wxMouseEvent drag = rightAt(wxEVT_MOTION, x, true);
        Send(drag);
    }
    wxMouseEvent after = rightAt(wxEVT_RIGHT_UP, 160, false);
    Send(after);
    EXPECT_EQ(menus, 1);

    // The keyboard's menu key still opens it.
    wxContextMenuEvent key(wxEVT_CONTEXT_MENU, view->GetCanvas()->GetId(), wxDefaultPosition);
    Send(key);
    EXPECT_EQ(menus, 2);
    ktDrawView::SetDefaultZoomTarget(1);
}

}  // namespace test_mode_framework
}  // namespace qb
