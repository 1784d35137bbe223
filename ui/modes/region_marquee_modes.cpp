/*
 * Mouse events collect two corners in device pixels, and FinishRegion turns them into a rectangle
 * for the derived mode's OnRegion, which calls the matching writer of the view. DrawFeedback
 * paints from the same corner and pointer fields, so each event that doesn't end the gesture asks
 * the view for an update. FinishRegion resets the gesture before it pops the mode, and
 * showFeedback_ keeps the painting off while the export runs.
 */
#include "ui/modes/region_marquee_modes.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dc.h>
#include <wx/intl.h>

#include "doc/items/gui/display_toolkit.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/cursor_table.h"

namespace qb {

namespace {

// The crosshair's dots: 3 on, 3 off.
constexpr int kCrosshairLineStyle = 101;
// The instruction label's box in the canvas's top-left corner and its text's size.
constexpr int kLabelMargin = 5;
const wxRect kLabelBox(0, 0, 210, 45);
constexpr int kLabelPointSize = 12;
// The label's grey lets the figure show through.
constexpr unsigned char kLabelAlpha = 50;

// Restores the device context's pen and brush when the feedback is drawn.
class PenAndBrushKept {
public:
    // With no wxDC behind dc, pen_ and brush_ stay invalid and the destructor puts nothing back.
    explicit PenAndBrushKept(dvDC& dc) : dc_(dc) {
        if (const wxDC* device = dc.GetDC()) {
            pen_ = device->GetPen();
            brush_ = device->GetBrush();
        }
    }
    ~PenAndBrushKept() {
        if (brush_.IsOk()) dc_.SetBrush(brush_);
        if (pen_.IsOk()) dc_.SetPen(pen_);
    }
    PenAndBrushKept(const PenAndBrushKept&) = delete;
    PenAndBrushKept& operator=(const PenAndBrushKept&) = delete;

private:
    dvDC& dc_;
    wxPen pen_;
    wxBrush brush_;
};

}  // namespace

// --- The region gesture -------------------------------------------------------------------

wxCursor ktDrawView::RegionMarqueeMode::GetCursor() { return ktCursorTable::Get().Find(kCursorCopyMarquee); }

wxRect ktDrawView::RegionMarqueeMode::RegionBetween(const wxPoint& a, const wxPoint& b) {
    // The + 1 counts both corner pixels: (10, 40) and (4, 20) give x 4, y 20, width 7, height 21.
    // Equal corners give 1 by 1, not an empty rectangle.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1};
}

void ktDrawView::RegionMarqueeMode::OnMouseEvent(wxMouseEvent& event) {
    if (!view_) return;
    pointer_ = event.GetPosition();
    if (event.LeftDown()) {
        // A press and release without a drag leaves started_ set, so this press is the second
        // corner. The return matters: the update at the end would read view_ from a mode that has
        // been popped.
        if (started_) {
            FinishRegion();
            return;
        }
        first_ = pointer_;
        second_ = pointer_;
        view_->CaptureMouse(false);
        started_ = true;
    } else if (event.Dragging() && event.LeftIsDown()) {
        dragging_ = true;
        view_->ShowDevicePointerPosition(pointer_);
        second_ = pointer_;
    } else if (event.LeftUp() && dragging_) {
        // A release counts only after a drag; otherwise the gesture stays open for a second press.
        FinishRegion();
        return;
    }
    view_->OnUpdate(nullptr);
}

void ktDrawView::RegionMarqueeMode::FinishRegion() {
    // The mode pops itself below: nothing of it may be used after that.
    ktDrawView* view = view_;
    // After two presses without a drag second_ still holds the first corner, so the end point has
    // to come from pointer_.
    second_ = pointer_;
    view->ReleaseMouse(false);
    if (first_ != second_) {
        // Neither the marquee nor the label may reach the exported picture.
        showFeedback_ = false;
        OnRegion(RegionBetween(first_, second_));
        showFeedback_ = true;
    }
    first_ = second_ = wxPoint(0, 0);
    dragging_ = false;
    started_ = false;
    view->PopMode();
    view->OnUpdate(nullptr);
}

void ktDrawView::RegionMarqueeMode::DrawFeedback(dvDC& dc, ViewTransform* /*transform*/) {
    if (!showFeedback_ || !view_) return;
    const PenAndBrushKept kept(dc);
    wxPen pen(*wxBLACK_PEN);
    SetPenLineStyle(pen, kCrosshairLineStyle);
    dc.SetPen(pen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (started_) {
        // These two lines are the edges that meet at the first corner; the crosshair closes the
        // rectangle. From (10, 10) to (50, 30) they run down x = 10 and along y = 10, and the
        // crosshair supplies x = 50 and y = 30.
        dc.DrawLine(first_.x, first_.y, first_.x, pointer_.y);
        dc.DrawLine(first_.x, first_.y, pointer_.x, first_.y);
    }
    const wxSize canvas = view_->GetCanvasClientSize();
    dc.DrawLine(pointer_.x, 0, pointer_.x, canvas.y);
    dc.DrawLine(0, pointer_.y, canvas.x, pointer_.y);
}

// --- File exports ---------------------------------------------------------------------------

wxString ktDrawView::FileExportMode::GetStatusText() { return wxGetTranslation(wxS("Create Export Region")); }

void ktDrawView::FileExportMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    RegionMarqueeMode::DrawFeedback(dc, transform);
    wxDC* device = dc.GetDC();
    // The base call's early return does not stop this method, so the feedback switch is tested
    // again.
    if (!ShowsFeedback() || device == nullptr) return;
    const PenAndBrushKept kept(dc);
    const wxFont savedFont = device->GetFont();
    wxFont font = savedFont.IsOk() ? savedFont : *wxNORMAL_FONT;
    font.SetPointSize(kLabelPointSize);
    device->SetFont(font);
    const wxString text = wxGetTranslation(wxS("Draw a rectangular region around\nthe area that you want to export."));
    const wxRect textBox = wxRect(kLabelBox).Deflate(kLabelMargin);
    // The frame follows the measured text, not kLabelBox: the text starts at (5, 5), so an extent
    // of 180 by 30 gives a frame at (0, 0) of 190 by 40. A longer translation widens it.
    wxRect bounds(textBox.GetTopLeft(), device->GetMultiLineTextExtent(text));
    bounds.Inflate(kLabelMargin);
    wxColour grey(*wxLIGHT_GREY);
    grey.Set(grey.Red(), grey.Green(), grey.Blue(), kLabelAlpha);
    device->SetPen(*wxBLACK_PEN);
    device->SetBrush(wxBrush(grey));
    device->DrawRectangle(bounds);
    device->DrawLabel(text, textBox);
    // PenAndBrushKept does not cover the font, so it is put back by hand.
    if (savedFont.IsOk()) device->SetFont(savedFont);
}

void ktDrawView::ImageExportMode::OnRegion(const wxRect& region) {
    GetView()->WriteImage(GetPath(), dpi_, type_, region);
}

void ktDrawView::EPSExportMode::OnRegion(const wxRect& region) { GetView()->WriteEps(GetPath(), region); }

void ktDrawView::EMFExportMode::OnRegion(const wxRect& region) { GetView()->WriteEmf(GetPath(), region); }

}  // namespace qb
