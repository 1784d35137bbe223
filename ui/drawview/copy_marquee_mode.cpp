/*
 * Runs one drag from press to release and hands the rectangle to OnMarquee, then takes the mode
 * off the view. Mouse events move pointer_ and the two corners, and DrawFeedback paints from the
 * same fields, so each move ends with a view update.
 */
#include "ui/drawview/copy_marquee_mode.h"

#include <wx/intl.h>

#include "doc/items/gui/display_toolkit.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/cursor_table.h"
#include "ui/modes/select_mode.h"

namespace qb {

namespace {
// The marquee's dashes: as the zoom marquee draws it; the crosshair: dots.
constexpr int kMarqueeLineStyle = line_style::kShortDash;
constexpr int kCrosshairLineStyle = line_style::kDot;
}  // namespace

wxString ktDrawView::CopyMarqueeMode::GetStatusText() {
    return wxGetTranslation(wxS("Drag a rectangle over the part of the drawing to copy"));
}

// If the cursor picture could not be loaded, the table answers with the standard arrow.
wxCursor ktDrawView::CopyMarqueeMode::GetCursor() { return ktCursorTable::Get().Find(kCursorCopyMarquee); }

wxRect ktDrawView::CopyMarqueeMode::GetMarquee() const { return MarqueeRect(first_, second_); }

void ktDrawView::CopyMarqueeMode::OnMouseEvent(wxMouseEvent& event) {
    if (!view_) return;
    // Recorded for every event before the branches, because Finish takes the last corner from
    // pointer_.
    pointer_ = event.GetPosition();
    if (event.LeftDown()) {
        // A second press ends a rectangle the release did not.
        if (dragging_) {
            Finish();
            return;
        }
        // Both corners start at the press, so no corner of an earlier position is drawn before the
        // first move.
        first_ = second_ = pointer_;
        dragging_ = true;
    } else if (event.LeftUp()) {
        // A release without a press in this mode is ignored.
        if (dragging_) Finish();
    } else if (event.Moving() || event.Dragging()) {
        view_->ShowDevicePointerPosition(pointer_);
        if (dragging_) second_ = pointer_;
        view_->OnUpdate(nullptr);
    }
}

void ktDrawView::CopyMarqueeMode::Finish() {
    // Kept in a local so that nothing after PopMode relies on this object still being there.
    ktDrawView* view = view_;
    second_ = pointer_;
    dragging_ = false;
    const wxRect marquee = GetMarquee();
    // A press and release on the same pixel copy nothing, yet the mode still ends.
    const bool dragged = first_ != second_;
    // The picture is taken before the mode goes, without its feedback in it.
    if (dragged) OnMarquee(marquee);
    view->PopMode();
}

// A derived mode can override this to use the rectangle differently; Finish pops the mode
// afterwards either way.
void ktDrawView::CopyMarqueeMode::OnMarquee(const wxRect& rect) {
    view_->CopyRectToClipboard(rect);
    if (ktDoc* doc = view_->GetDoc()) doc->UpdateAllViews();
}

void ktDrawView::CopyMarqueeMode::DrawFeedback(dvDC& dc, ViewTransform* /*transform*/) {
    const wxDC* device = dc.GetDC();
    // Without a device the null pen and brush stand in, and the IsOk tests at the end then skip
    // restoring them.
    const wxPen savedPen = device ? device->GetPen() : wxNullPen;
    const wxBrush savedBrush = device ? device->GetBrush() : wxNullBrush;
    const wxSize canvas = view_ ? view_->GetCanvasClientSize() : wxSize();
    wxPen cross(*wxBLACK_PEN);
    SetPenLineStyle(cross, kCrosshairLineStyle);
    dc.SetPen(cross);
    dc.DrawLine(0, pointer_.y, canvas.x, pointer_.y);
    dc.DrawLine(pointer_.x, 0, pointer_.x, canvas.y);
    if (dragging_) {
        wxPen pen(*wxBLACK_PEN);
        SetPenLineStyle(pen, kMarqueeLineStyle);
        dc.SetPen(pen);
        // Keeps the drawing visible inside the marquee.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(GetMarquee(), true);
    }
    if (savedBrush.IsOk()) dc.SetBrush(savedBrush);
    if (savedPen.IsOk()) dc.SetPen(savedPen);
}

}  // namespace qb
