/*
 * Turns a mouse drag into two device points and hands them to a virtual placement step. The base
 * mode records the press in start_, keeps the opposite corner in current_ as the pointer moves,
 * and draws its feedback from the same pair. On release it calls PlaceItem, which must read both
 * points then, because they are cleared right after. The picture tool converts them to box space,
 * asks for a path and adds the item inside a command scope.
 */
#include "ui/modes/box_modes.h"

#include <algorithm>
#include <cstdlib>

#include <wx/brush.h>
#include <wx/intl.h>
#include <wx/pen.h>

#include "doc/items/boxes/image_manager.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/cursor_table.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

int BoxDragSign(int value) { return value < 0 ? -1 : 1; }

}  // namespace

// The longer extent sets the side and each axis keeps its own direction. From (100,100) to
// (70,120), dx is 30 and dy is -20, so the side is 30 and the corner becomes (70,130).
wxPoint ktDrawView::ResizeableBoxMode::ConstrainSquare(const wxPoint& start, const wxPoint& current, bool shiftDown) {
    if (!shiftDown) return current;
    const int dx = start.x - current.x;
    const int dy = start.y - current.y;
    if (dx == 0 || dy == 0) return current;
    const int side = std::max(std::abs(dx), std::abs(dy));
    return wxPoint(start.x - BoxDragSign(dx) * side, start.y - BoxDragSign(dy) * side);
}

ktBoxRect ktDrawView::ResizeableBoxMode::DeviceBoxToBoxSpace(const ViewTransform& view, const wxPoint& a,
                                                             const wxPoint& b) {
    const s_point first = view.DeviceToPage(a);
    const s_point second = view.DeviceToPage(b);
    const double x1 = first.x.GetValue();
    const double y1 = first.y.GetValue();
    const double x2 = second.x.GetValue();
    const double y2 = second.y.GetValue();
    // Taking minima and absolute differences makes the drag direction irrelevant: page corners
    // (5,2) and (1,8) give origin (1,2) and size 4 by 6.
    return ktBoxRect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

void ktDrawView::ResizeableBoxMode::OnMouseEvent(wxMouseEvent& event) {
    if (!view_) return;
    last_ = event.GetPosition();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        start_ = current_ = last_;
        view_->CaptureMouse(false);
    } else if (type == wxEVT_MOTION && event.LeftIsDown()) {
        view_->ShowDevicePointerPosition(last_);
        if (last_ != current_) {
            current_ = ConstrainSquare(start_, last_, event.ShiftDown());
            if (view_->GetCanvas()) view_->GetCanvas()->Refresh();
        }
    } else if (type == wxEVT_LEFT_UP) {
        // Recomputed from the raw release point, so Shift counts as it is held at release, even if
        // the last motion saw it differently.
        if (last_ != current_) {
            current_ = ConstrainSquare(start_, last_, event.ShiftDown());
            if (view_->GetCanvas()) view_->GetCanvas()->Refresh();
        }
        // The capture is given up before PlaceItem, which can open a modal dialog.
        view_->ReleaseMouse(false);
        // A click without a drag places nothing.
        if (start_ != current_) PlaceItem();
        start_ = current_ = wxPoint();
        view_->SetSelectMode();
    }
}

void ktDrawView::ResizeableBoxMode::DrawFeedback(dvDC& dc, ViewTransform* /*transform*/) {
    // Outside a drag both points are equal, so nothing is drawn.
    if (start_ == current_) return;
    const ktSavedPenBrush saved(dc);
    // A copy, because the stock black pen is shared and must keep its solid style.
    wxPen pen(*wxBLACK_PEN);
    pen.SetStyle(wxPENSTYLE_SHORT_DASH);
    dc.SetPen(pen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(start_.x, start_.y, current_.x - start_.x + 1, current_.y - start_.y + 1), true);
}

wxString ktDrawView::PictureMode::GetStatusText() { return wxGetTranslation(wxS("Inserting Picture")); }

wxCursor ktDrawView::PictureMode::GetCursor() { return ktCursorTable::Get().Find(kCursorPicture); }

wxString ktDrawView::PictureMode::GetImageWildcard() {
    // Each piece but the last ends in a bar so that the pairs join into one list; inserting a
    // filter before the last one shifts kAllFilesFilter.
    return wxGetTranslation(wxS("BMP files (*.bmp)|*.bmp|")) + wxGetTranslation(wxS("GIF files (*.gif)|*.gif|")) +
           wxGetTranslation(wxS("JPEG files (*.jpg)|*.jpg|")) + wxGetTranslation(wxS("PCX files (*.pcx)|*.pcx|")) +
           wxGetTranslation(wxS("PNG files (*.png)|*.png|")) + wxGetTranslation(wxS("TIFF files (*.tif)|*.tif|")) +
           wxGetTranslation(wxS("All files (*.*)|*.*"));
}

void ktDrawView::PictureMode::PlaceItem() {
    ktDoc* doc = view_->GetDoc();
    const ViewTransform* transform = view_->GetTransform();
    if (doc == nullptr || transform == nullptr) return;
    const ktBoxRect box = DeviceBoxToBoxSpace(*transform, start_, current_);
    const wxString path = ktDialogRunner::Get().ChooseFileToOpen(
        view_->GetCanvas(), wxGetTranslation(wxS("Select Image File")), GetImageWildcard(), kAllFilesFilter);
    // A cancelled chooser leaves before any step is opened.
    if (path.empty()) return;
    bool added = false;
    {
        // The inner block closes the step before the views update and the error message appears.
        // An expired reference from the document means that nothing was added, so the step is
        // discarded.
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Add Picture")));
        added = !doc->AddPictureFromFile(box, path).expired();
        step.SetDiscard(!added);
    }
    doc->UpdateAllViews();
    if (!added) {
        ktDialogRunner::Get().ShowMessage(
            view_->GetCanvas(),
            wxString::Format(wxGetTranslation(wxS("The picture could not be added. %s")),
                             ktImageManager::Get().GetLastError()),
            wxGetTranslation(wxS("Add Picture")), wxOK | wxICON_ERROR);
    }
}

}  // namespace qb
