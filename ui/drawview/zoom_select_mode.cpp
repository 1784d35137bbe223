/*
 * Left-button events move two corner points, and the rectangle between them is both what
 * DrawFeedback outlines and what Finish hands to the view. A press sets both corners, a drag moves
 * the second and asks the view for an update, and a release runs Finish. Finish applies the
 * rectangle before it pops the mode, and reads no member after the pop.
 */
#include "ui/drawview/zoom_select_mode.h"

#include <wx/intl.h>

#include "doc/items/gui/display_toolkit.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/cursor_table.h"
#include "ui/modes/select_mode.h"

namespace qb {

namespace {
// The marquee's dashes: long dashes with short gaps.
constexpr int kMarqueeLineStyle = 103;
}  // namespace

wxString ktDrawView::ZoomSelectMode::GetStatusText() {
    return scale_ ? wxGetTranslation(wxS("Selecting Scale Region")) : wxGetTranslation(wxS("Selecting Zoom Region"));
}

wxCursor ktDrawView::ZoomSelectMode::GetCursor() {
    return ktCursorTable::Get().Find(scale_ ? kCursorScaleSelect : kCursorZoomSelect);
}

wxRect ktDrawView::ZoomSelectMode::GetMarquee() const { return MarqueeRect(first_, second_); }

void ktDrawView::ZoomSelectMode::OnMouseEvent(wxMouseEvent& event) {
    if (!view_) return;
    pointer_ = event.GetPosition();
    if (event.LeftDown()) {
        first_ = pointer_;
        second_ = pointer_;
    } else if (event.Dragging() && event.LeftIsDown()) {
        view_->ShowDevicePointerPosition(pointer_);
        if (pointer_ != second_) {
            second_ = pointer_;
            view_->OnUpdate(nullptr);
        }
    } else if (event.LeftUp()) {
        Finish();
    }
}

void ktDrawView::ZoomSelectMode::Finish() {
    ktDrawView* view = view_;
    // The release can come at a point no drag event reported, so the second corner catches up
    // before it is compared and used; a drag that ends back on its start therefore counts as a
    // click.
    if (pointer_ != second_) {
        second_ = pointer_;
        view->OnUpdate(nullptr);
    }
    // A click without a drag only leaves the mode.
    if (first_ != second_) {
        const wxRect marquee = GetMarquee();
        if (scale_) view->ScaleToDeviceRect(marquee);
        else view->ZoomToDeviceRect(marquee);
        if (ktDoc* doc = view->GetDoc()) {
            // Only scaling opens a command scope, and it ends with this block, before Modify runs
            // for scaling and zooming alike.
            if (scale_) {
                // The scaled placement of the world is part of the document's state: it
                // becomes one undo step.
                ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Scale to Selection")));
                step.SetDiscard(false);
            }
            doc->Modify(true);
        }
    }
    view->PopMode();
}

void ktDrawView::ZoomSelectMode::DrawFeedback(dvDC& dc, ViewTransform* /*transform*/) {
    const wxDC* device = dc.GetDC();
    // Without a device these stay null objects, and the IsOk tests below then skip the restoring.
    const wxPen savedPen = device ? device->GetPen() : wxNullPen;
    const wxBrush savedBrush = device ? device->GetBrush() : wxNullBrush;
    wxPen pen(*wxBLACK_PEN);
    SetPenLineStyle(pen, kMarqueeLineStyle);
    dc.SetPen(pen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(GetMarquee(), true);
    if (savedBrush.IsOk()) dc.SetBrush(savedBrush);
    if (savedPen.IsOk()) dc.SetPen(savedPen);
}

}  // namespace qb
