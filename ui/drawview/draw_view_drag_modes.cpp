/*
 * Turns mouse motion with the followed button held into a pan of the view or a shift of the whole
 * geometry. Each motion passes the pixel offset from the last position to the view's transform,
 * then refreshes the document's views. Only geometry moves hold an undo step, opened before the
 * shift and closed when the drag ends or Control switches to panning. The second mode just waits
 * for an event without the left button and then pops itself.
 */
#include "ui/drawview/draw_view_drag_modes.h"

#include <wx/intl.h>

#include "ui/drawview/cursor_table.h"

namespace qb {

// --- Grid drag ------------------------------------------------------------------------------

ktDrawView::DragGridMode::DragGridMode(ktDrawView* view, bool panning, bool leftButton)
    : view_(view), panning_(panning), leftButton_(leftButton) {
    UpdateAfterMove();
}

ktDrawView::DragGridMode::~DragGridMode() {
    // A step still open closes with what it has: recorded only when a drag moved.
    step_.reset();
}

wxString ktDrawView::DragGridMode::GetStatusText() {
    return panning_ ? wxGetTranslation(wxS("Panning view")) : wxGetTranslation(wxS("Moving geometry"));
}

wxCursor ktDrawView::DragGridMode::GetCursor() {
    return ktCursorTable::Get().Find(panning_ ? kCursorDragGrid : kCursorDragGeometry);
}

void ktDrawView::DragGridMode::OpenStep() {
    if (ktDoc* doc = view_ ? view_->GetDoc() : nullptr)
        step_ = std::make_unique<ktDoc::CommandScope>(doc, wxGetTranslation(wxS("Move Geometry")));
}

void ktDrawView::DragGridMode::CloseStep(bool recorded) {
    if (!step_) return;
    if (recorded) step_->SetDiscard(false);
    step_.reset();
}

void ktDrawView::DragGridMode::SetPanning(bool panning) {
    if (panning == panning_) return;
    panning_ = panning;
    // The step of the other way ends here: recorded when a drag was under way.
    CloseStep(dragging_);
    // The next motion counts as a fresh start, so the distance covered across the switch is
    // dropped.
    dragging_ = false;
    if (!panning_) OpenStep();
    if (view_) view_->SetCanvasCursor(GetCursor());
}

bool ktDrawView::DragGridMode::UpdateAfterMove() {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc) return false;
    doc->UpdateAllViews();
    // Panning changes only what is seen, so it leaves the document unmodified.
    if (dragging_ && !panning_) doc->Modify(true);
    return true;
}

bool ktDrawView::DragGridMode::MoveBy(int dx, int dy) {
    ViewTransform* t = view_ ? view_->GetTransform() : nullptr;
    if (!t) return false;
    const s_vector displacement = t->DeviceToPageVector(wxSize(dx, dy));
    if (panning_) t->Pan(displacement);
    else t->ShiftWorld(displacement);
    view_->UpdateScrollbars();
    // No step is open while panning, so this marks geometry moves only.
    if (step_) step_->SetDiscard(false);
    moved_ = true;
    return true;
}

void ktDrawView::DragGridMode::OnMouseEvent(wxMouseEvent& event) {
    if (!view_) return;
    view_->ShowDevicePointerPosition(event.GetPosition());
    const bool buttonHeld = leftButton_ ? event.LeftIsDown() : event.RightIsDown();
    // Any event other than a motion, even a wheel turn, ends the drag.
    const bool dragStep = event.GetEventType() == wxEVT_MOTION && event.ButtonIsDown(wxMOUSE_BTN_ANY) && buttonHeld;
    if (!dragStep) {
        // One undo step per drag, recorded whether or not it moved anything.
        if (dragging_) CloseStep(true);
        dragging_ = false;
        return;
    }
    if (!dragging_) {
        // The first step only notes where the drag starts.
        dragging_ = true;
        // A step that SetPanning already opened is reused.
        if (!panning_ && !step_) OpenStep();
    } else if (MoveBy(event.GetX() - last_.x, event.GetY() - last_.y)) {
        // From (100, 80) to (104, 77) the move is (4, -3).
        UpdateAfterMove();
    }
    // Updated even when the move failed, so offsets never pile up.
    last_ = event.GetPosition();
}

void ktDrawView::DragGridMode::OnKeyDown(wxKeyEvent& event) {
    if (event.ControlDown() && !panning_) SetPanning(true);
}

void ktDrawView::DragGridMode::OnKeyUp(wxKeyEvent& event) {
    if (!event.ControlDown() && panning_) SetPanning(false);
}

// --- Drag from outside ------------------------------------------------------------------------

void ktDrawView::DragFromOutsideMode::OnMouseEvent(wxMouseEvent& event) {
    if (!event.LeftIsDown() && view_) view_->PopMode();
}

}  // namespace qb
