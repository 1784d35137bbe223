// A draw view on a real document in a test frame, driven as a user drives a tool: commands
// sent to the view, mouse and key events to its canvas, the undo history read back, and the
// canvas saved as modes-pixels/<name>.png for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/views/tests/views_test_support.h"

namespace qb::modes_window_test {

inline wxMouseEvent MouseAt(wxEventType type, int x, int y, bool left) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    return event;
}

class CanvasToolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(drawview_window_test::OpenView<ktDrawView>(frame, document, services, view));
        document.ClearUndoHistory();
    }
    void TearDown() override {
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    // The pointer moves there, and the left button goes down and up. The view is painted
    // first: what lies under the pointer is picked from its last paint.
    void Click(int x, int y) {
        view->RepaintNow();
        wxMouseEvent move = MouseAt(wxEVT_MOTION, x, y, false);
        Send(move);
        wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, x, y, true);
        Send(down);
        wxMouseEvent up = MouseAt(wxEVT_LEFT_UP, x, y, false);
        Send(up);
    }
    void PressEscape() {
        wxKeyEvent escape(wxEVT_KEY_DOWN);
        escape.m_keyCode = WXK_ESCAPE;
        Send(escape);
    }
    // Return keeps the value a new item opened for typing.
    void PressReturn() {
        for (const wxEventType type : {wxEVT_KEY_DOWN, wxEVT_CHAR}) {
            wxKeyEvent key(type);
            key.m_keyCode = WXK_RETURN;
            key.m_uniChar = WXK_RETURN;
            Send(key);
        }
    }
    void Undo() {
        wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
        view->ProcessEvent(undo);
    }
    // The names of the recorded steps: the history's first entry holds the state before
    // the first step (under that step's name), the others one step each.
    std::vector<wxString> UndoNames() {
        std::vector<wxString> names = document.GetCommandProcessor()->GetNames();
        if (!names.empty()) names.erase(names.begin());
        return names;
    }
    s_point WorldAt(int x, int y) const { return view->GetTransform()->DeviceToWorld(wxPoint(x, y)); }
    template <class ModeClass>
    std::shared_ptr<ModeClass> Current() const {
        return std::dynamic_pointer_cast<ModeClass>(view->GetMode());
    }
    // The canvas as last painted, for review.
    void SaveCanvas(const char* name) {
        view->RepaintNow();
        const wxImage picture = view->GetCanvas()->GetPaintBuffer().ConvertToImage();
        wxFileName::Mkdir("modes-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        picture.SaveFile(wxString::Format("modes-pixels/%s.png", name), wxBITMAP_TYPE_PNG);
    }

    results_test_support::ResultsEnvironment environment;
    // The previews draw through the item images, which ask the view's services for the
    // view's scale.
    ktScopedViewServices viewServices{std::make_shared<views_test::FakeViewServices>()};
    drawview_window_test::TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<drawview_window_test::TestDocumentServices> services =
        std::make_shared<drawview_window_test::TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

}  // namespace qb::modes_window_test
