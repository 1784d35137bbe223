// The draw view's input routes: every mouse, keyboard, scroll, idle and editing event
// goes to the mode on top of the stack. The view itself takes Escape, the keyboard and
// wheel zoom, right-button dragging, drags entering from outside, and deleting or hiding
// by keyboard.

#include <wx/utils.h>

#include "doc/model/doc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_drag_modes.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/modes/select_mode.h"
#include "ui/widgets/symbol_table.h"

namespace qb {

namespace {

int g_defaultZoomTarget = 1;

// The registry ids of the cursor-move commands and the arrow key each types.
struct CursorKeyCommand {
    const char* command;
    int keyCode;
    bool shift;
};

constexpr CursorKeyCommand kCursorKeyCommands[] = {
    {"CURSOR_UP", WXK_UP, false},         {"CURSOR_DOWN", WXK_DOWN, false},
    {"CURSOR_LEFT", WXK_LEFT, false},     {"CURSOR_RIGHT", WXK_RIGHT, false},
    {"CURSOR_UP_SHIFT", WXK_UP, true},    {"CURSOR_DOWN_SHIFT", WXK_DOWN, true},
    {"CURSOR_LEFT_SHIFT", WXK_LEFT, true}, {"CURSOR_RIGHT_SHIFT", WXK_RIGHT, true},
};

// Binds a second handler behind the first for one event type: the second runs only
// when the first leaves the event skipped, as with two entries of one event table.
template <class Event>
void BindInputChain(ktDrawView* view, const wxEventTypeTag<Event>& type, void (ktDrawView::*first)(Event&),
                    void (ktDrawView::*second)(Event&)) {
    view->Bind(type, [view, first, second](Event& event) {
        (view->*first)(event);
        if (!second || !event.GetSkipped()) return;
        event.Skip(false);
        (view->*second)(event);
    });
}

}  // namespace

void ktDrawView::SetDefaultZoomTarget(int target) { g_defaultZoomTarget = target == 0 ? 0 : 1; }

int ktDrawView::GetDefaultZoomTarget() { return g_defaultZoomTarget; }

int ktDrawView::GetZoomTarget() const {
    const auto held = [this](wxKeyCode key) { return keyStateReader_ ? keyStateReader_(key) : wxGetKeyState(key); };
    return ChooseZoomTarget(held(WXK_ALT), held(WXK_CONTROL), g_defaultZoomTarget);
}

void ktDrawView::BindInputEvents() {
    const wxEventTypeTag<wxMouseEvent> mouseEvents[] = {
        wxEVT_LEFT_DOWN,  wxEVT_LEFT_UP,     wxEVT_LEFT_DCLICK,  wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
        wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,   wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
        wxEVT_AUX1_UP,    wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN,    wxEVT_AUX2_UP,     wxEVT_AUX2_DCLICK,
        wxEVT_MOTION,     wxEVT_LEAVE_WINDOW,
    };
    for (const auto& type : mouseEvents) Bind(type, &ktDrawView::OnMouseEvent, this);
    BindInputChain(this, wxEVT_ENTER_WINDOW, &ktDrawView::OnMouseEvent, &ktDrawView::OnEnterWindow);
    BindInputChain(this, wxEVT_MOUSEWHEEL, &ktDrawView::OnMouseEvent, &ktDrawView::OnMouseWheel);
    const wxEventTypeTag<wxScrollWinEvent> scrollEvents[] = {
        wxEVT_SCROLLWIN_TOP,    wxEVT_SCROLLWIN_BOTTOM,   wxEVT_SCROLLWIN_LINEUP,     wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE,
    };
    for (const auto& type : scrollEvents) Bind(type, &ktDrawView::OnScroll, this);
    Bind(wxEVT_IDLE, &ktDrawView::OnIdle, this);
    // Focus events stop at the view.
    Bind(wxEVT_SET_FOCUS, [](wxFocusEvent&) {});
    // The canvas capture was taken away (another window, the window manager): the
    // current mode's drag ends as if the button had been released.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        if (const ModePtr mode = GetMode()) mode->Cancel();
    });
}

// --- Mouse ---------------------------------------------------------------------------------

void ktDrawView::OnMouseEvent(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    bool enterOrLeave = false;
    if (type == wxEVT_LEAVE_WINDOW) {
        pointerInside_ = false;
        enterOrLeave = true;
    } else if (type == wxEVT_ENTER_WINDOW) {
        pointerInside_ = true;
        enterOrLeave = true;
    }

    // A drag with the right button pans the view or moves the geometry for as long as it
    // lasts, over whatever mode is current.
    const bool rightDrag = event.Dragging() && event.RightIsDown();
    bool poppedDragMoved = false;
    if (rightDrag && !tempDragActive_) {
        PushMode(std::make_shared<DragGridMode>(this, GetZoomTarget() == 0, false));
        tempDragActive_ = true;
    } else if (!rightDrag && tempDragActive_) {
        if (const auto drag = std::dynamic_pointer_cast<DragGridMode>(GetMode())) {
            tempDragActive_ = false;
            poppedDragMoved = drag->HasMoved();
            PopMode();
        }
    }

    // Held for the call: a mode may pop itself while it handles the event.
    const ModePtr mode = GetMode();
    if (mode) {
        if (enterOrLeave && mode->RedrawOnEnterLeave()) OnUpdate(nullptr);
        ktDoc* doc = GetDoc();
        const ViewTransform* t = GetTransform();
        if ((event.LeftIsDown() || event.RightIsDown()) && doc && t)
            doc->SetPointerPosition(t->DeviceToWorld(event.GetPosition()));
        mode->OnMouseEvent(event);
    }
    // Skipped, so that the next handler and the toolkit's default processing (the context
    // menu after a right click) run; a right drag that moved something ends here.
    event.Skip(!(poppedDragMoved && !event.GetSkipped()));
}

void ktDrawView::OnMouseWheel(wxMouseEvent& event) {
    // The horizontal axis scrolls sideways on touch pads; it never zooms. Smooth-scrolling
    // devices send fractions of a step, which add up to whole steps.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) {
        const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
        wheelRotation_ += event.GetWheelRotation();
        while (wheelRotation_ >= delta || wheelRotation_ <= -delta) {
            wxCommandEvent command(wxEVT_MENU, CommandId(wheelRotation_ > 0 ? "VIEW_BUTTON_ZOOM_IN" : "VIEW_BUTTON_ZOOM_OUT"));
            if (wheelRotation_ > 0) {
                wheelRotation_ -= delta;
                OnZoomInButton(command);
            } else {
                wheelRotation_ += delta;
                OnZoomOutButton(command);
            }
        }
    }
    OnMouseEvent(event);
}

void ktDrawView::OnEnterWindow(wxMouseEvent& event) {
    if (GetCanvas() && !CanvasHasCapture() && event.LeftIsDown())
        PushMode(std::make_shared<DragFromOutsideMode>(this));
    event.Skip();
}

// --- Keyboard ------------------------------------------------------------------------------

void ktDrawView::OnKeyDown(wxKeyEvent& event) {
    altDown_ = event.AltDown();
    controlDown_ = event.ControlDown();
    shiftDown_ = event.ShiftDown();
    const int key = event.GetKeyCode();
    if (const int zoom = ClassifyZoomKey(key, altDown_, controlDown_)) {
        if (GetZoomTarget() == 1) ScaleGeometry(zoom > 0);
        else if (zoom > 0) ZoomIn();
        else ZoomOut();
        return;
    }
    if (key == WXK_ESCAPE) {
        if (const ModePtr mode = GetMode()) mode->Cancel();
        SetMode(std::make_shared<SelectMode>(this));
        OnUpdate(this);
        return;
    }
    if (const ModePtr mode = GetMode()) mode->OnKeyDown(event);
    else if (key != 0) event.Skip();
}

void ktDrawView::OnKeyUp(wxKeyEvent& event) {
    altDown_ = event.AltDown();
    controlDown_ = event.ControlDown();
    shiftDown_ = event.ShiftDown();
    if (const ModePtr mode = GetMode()) mode->OnKeyUp(event);
    else event.Skip();
}

void ktDrawView::OnChar(wxKeyEvent& event) {
    // A mode that uses the character takes the event (clears the skip mark).
    event.Skip();
    if (const ModePtr mode = GetMode()) mode->OnChar(event);
    if (!event.GetSkipped()) return;
    const int key = event.GetKeyCode();
    if (key == WXK_BACK && event.ControlDown()) {
        wxCommandEvent command(wxEVT_MENU, CommandId("VIEW_HIDE"));
        OnViewHide(command);
        event.Skip(false);
    } else if (key == WXK_BACK || key == WXK_DELETE) {
        wxCommandEvent command(wxEVT_MENU, CommandId("EDIT_DELETE"));
        OnDelete(command);
        event.Skip(false);
    }
}

// --- Commands the view passes to the mode ---------------------------------------------------

void ktDrawView::OnCursorKey(wxCommandEvent& event) {
    const ModePtr mode = GetMode();
    if (!mode) return;
    for (const CursorKeyCommand& entry : kCursorKeyCommands) {
        if (CommandId(entry.command) != event.GetId()) continue;
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = entry.keyCode;
        key.SetShiftDown(entry.shift);
        mode->OnChar(key);
        return;
    }
}

void ktDrawView::OnOperation(wxCommandEvent& event) {
    if (const ModePtr mode = GetMode()) mode->OnOperation(event);
}

void ktDrawView::OnSymbol(wxCommandEvent& event) {
    const ModePtr mode = GetMode();
    if (!mode) return;
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 0;
    key.m_uniChar = ktSymbolTable::Program().GetCharacter(event.GetId());
    mode->OnChar(key);
}

void ktDrawView::OnUndo(wxCommandEvent& event) {
    if (const ModePtr mode = GetMode()) mode->OnUndo(event);
    else event.Skip();
    // The mode let the undo through: it undoes the document's last step. The document
    // keeps its own command processor, so the view hands it over itself and the event
    // goes no further.
    if (event.GetSkipped()) {
        if (ktDoc* doc = GetDoc()) {
            doc->Undo();
            event.Skip(false);
        }
    }
    ResetMode();
}

void ktDrawView::OnRedo(wxCommandEvent& event) {
    event.Skip();
    if (const ModePtr mode = GetMode()) mode->OnRedo(event);
    const bool modeTookIt = !event.GetSkipped();
    event.Skip(false);
    // A skipped redo brings the document's next step back, unless a step is under way (an
    // accelerator can arrive while the command is disabled). A redo that did nothing
    // leaves the selection and the mode as they are.
    if (!modeTookIt && !(CanRedoNow() && GetDoc()->Redo())) return;
    ResetMode();
}

// --- Idle and scroll bars ----------------------------------------------------------------------

void ktDrawView::OnIdle(wxIdleEvent& event) {
    // A step that left the figure unsolvable is settled before the mode goes on with it.
    // A value editor ends first: it would go on editing a constraint that is about to be
    // taken back or turned into an annotation.
    ktDoc* doc = GetDoc();
    if (GetMode() && doc && doc->GetFailureReport() && EndValueEditing() && doc->GetFailureReport())
        ResolveConstraintConflict(doc->TakeFailureReport());
    // A variable change is one action of its own: no value editor waits on it.
    if (doc && doc->HasRefusedVariableValues()) TellRefusedVariableValues();
    // A typed constraint value the figure refused: its editor has ended with the old value.
    if (doc && doc->HasRefusedConstraintValue()) TellRefusedConstraintValue();
    if (const ModePtr mode = GetMode()) mode->OnIdle(event);
    event.Skip();
}

void ktDrawView::OnScroll(wxScrollWinEvent& event) {
    ktCanvas* canvas = GetCanvas();
    ViewTransform* t = GetTransform();
    if (!canvas || !t || !GetDoc()) return;
    const int orientation = event.GetOrientation();
    const int target = ScrollTargetPosition(event.GetEventType(), canvas->GetScrollPos(orientation),
                                            canvas->GetScrollThumb(orientation),
                                            canvas->GetScrollRange(orientation), event.GetPosition());
    canvas->SetScrollbar(orientation, target, canvas->GetScrollThumb(orientation),
                         canvas->GetScrollRange(orientation), true);
    if (orientation == wxHORIZONTAL) t->SetPanX(-(target + scrollOrigin_.x.GetValue()));
    else t->SetPanY(-(target + scrollOrigin_.y.GetValue()));
    OnUpdate(this);
    // What is visible changed: the curves are sampled again for it.
    GetDoc()->InvalidateCurveCaches();
}

}  // namespace qb
