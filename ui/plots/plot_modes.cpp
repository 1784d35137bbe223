/*
 * Turns the mouse events of a chart window into panning, a dragged zoom rectangle and a marker
 * that snaps to the nearest curve. In the zoom and trace modes the handlers store what the drawing
 * needs (corners, marker, picked curve) and ask for a repaint, and the draw methods paint from
 * that state later. Pixel distances become world distances by dividing by the view's scales, so
 * neither scale may be zero.
 */
#include "ui/plots/plot_modes.h"

#include <wx/dc.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"

namespace qb {

wxDEFINE_EVENT(ktEVT_PLOT_ZOOM_DONE, wxCommandEvent);
wxDEFINE_EVENT(ktEVT_PLOT_TRACE, wxCommandEvent);

namespace {

// The trace marker's arms and the pick box, in pixels.
constexpr int kTraceMarkerArm = 4;
constexpr double kTracePickPixels = 12.0;

// Queues a command event of the type on the window: it reaches the window's parent after the
// mode's handler has returned.
void QueuePlotEvent(ktPlot& window, wxEventType type, const wxString& text = wxString()) {
    // Made on the heap because QueueEvent takes ownership and deletes the event once it is
    // handled.
    auto* event = new wxCommandEvent(type, wxID_ANY);
    event->SetEventObject(&window);
    event->SetString(text);
    window.GetEventHandler()->QueueEvent(event);
}

}  // namespace

// World y grows upwards and pixel y downwards, hence the swapped operands. At 2 pixels per unit, a
// move from (100, 50) to (110, 60) shifts the centre by -5 in x and +5 in y.
ktChartPoint PanPlotCentre(const ktChartView& view, const wxPoint& last, const wxPoint& now) {
    return {view.centreX + (last.x - now.x) / view.scaleX, view.centreY + (now.y - last.y) / view.scaleY};
}

// Each side is divided by its own axis scale, so the box stays square on screen: at scales 4 and 2
// it is 3 by 6 world units.
ktChartRect TracePickBox(const ktChartView& view, const ktChartPoint& p) {
    const double width = kTracePickPixels / view.scaleX;
    const double height = kTracePickPixels / view.scaleY;
    return {p.x - width / 2, p.y - height / 2, width, height};
}

wxString FormatTraceReadout(const ktChartPoint& p) { return wxString::Format(wxS("(%f, %f)"), p.x, p.y); }

// --- Pan ---------------------------------------------------------------------------------------

void ktPlotPanMode::OnMouseEvent(wxMouseEvent& event) {
    // Testing the button state, not the release event, also ends a drag whose release happened
    // outside the window.
    if (!event.LeftIsDown()) {
        dragging_ = false;
        return;
    }
    // The first event of a drag has no earlier point to measure from and only records its
    // position; otherwise the view would jump.
    if (dragging_) {
        const ktChartPoint centre = PanPlotCentre(Window().GetView(), wxPoint(lastX_, lastY_), event.GetPosition());
        Window().SetPos(centre.x, centre.y);
        Window().UpdateAll();
    }
    lastX_ = event.GetX();
    lastY_ = event.GetY();
    dragging_ = true;
}

wxCursor ktPlotPanMode::GetCursor() const { return ktPlot::FindModeCursor(kPlotPanCursorId, wxCURSOR_HAND); }

// --- Zoom box ----------------------------------------------------------------------------------

void ktPlotZoomBoxMode::OnMouseEvent(wxMouseEvent& event) {
    current_ = event.GetPosition();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        // Equal corners mark a click without a drag, which zooms nothing on release.
        start_ = end_ = current_;
    } else if (event.Dragging() && event.LeftIsDown()) {
        if (current_ != end_) {
            end_ = current_;
            Window().Refresh();
            drawing_ = true;
        }
    } else if (type == wxEVT_LEFT_UP) {
        if (current_ != end_) end_ = current_;
        // wxRect sorts the two corners and includes both, so (60, 40) to (10, 10) gives 51 by 31
        // pixels at (10, 10).
        if (start_ != end_) {
            Window().ZoomToRect(wxRect(start_, end_));
            QueuePlotEvent(Window(), ktEVT_PLOT_ZOOM_DONE);
        }
        Window().Refresh();
        drawing_ = false;
    }
}

void ktPlotZoomBoxMode::DrawOver(wxDC& dc) {
    if (!drawing_) return;
    // Styles a copy, as the stock pen is shared by the whole program.
    wxPen pen(*wxBLACK_PEN);
    pen.SetStyle(wxPENSTYLE_SHORT_DASH);
    dc.SetPen(pen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(start_.x, start_.y, end_.x - start_.x + 1, end_.y - start_.y + 1);
}

wxCursor ktPlotZoomBoxMode::GetCursor() const {
    return ktPlot::FindModeCursor(kPlotZoomBoxCursorId, wxCURSOR_MAGNIFIER);
}

// --- Trace -------------------------------------------------------------------------------------

void ktPlotTraceMode::OnMouseEvent(wxMouseEvent& event) {
    if (event.GetEventType() == wxEVT_LEAVE_WINDOW) {
        visible_ = false;
        onCurve_ = false;
        Window().Refresh();
        return;
    }
    const ktChartPoint p = Window().DeviceToWorld(event.GetPosition());
    ktChartPoint q;
    ktChartPoint shown = p;
    // A hit also replaces picked_, the copy that DrawUnder paints; a miss leaves the marker and
    // the readout at the mouse.
    onCurve_ = Window().FindNearestCurvePoint(p, TracePickBox(Window().GetView(), p), q, picked_);
    if (onCurve_) {
        const wxPoint marker = Window().WorldToDevice(q.x, q.y);
        markerX_ = marker.x;
        markerY_ = marker.y;
        shown = q;
    } else {
        markerX_ = event.GetX();
        markerY_ = event.GetY();
    }
    visible_ = true;
    QueuePlotEvent(Window(), ktEVT_PLOT_TRACE, FormatTraceReadout(shown));
    Window().Refresh();
}

void ktPlotTraceMode::DrawUnder(wxDC& dc) {
    if (!onCurve_) return;
    // The picked curve, widened in the selection's colour and style, under the real one.
    const wxPen own = picked_.GetPen();
    wxPen highlight = MakePen(ktDisplayProperties(), kSelectionDisplayKind);
    // With a selection width of 3 and a curve width of 2 the highlight is 5 wide and shows on both
    // sides of the curve.
    highlight.SetWidth(highlight.GetWidth() + own.GetWidth());
    picked_.SetPen(highlight);
    picked_.Plot(dc, Window());
    // Without its own pen back, the copy would grow at each repaint: 5 wide, then 8.
    picked_.SetPen(own);
}

void ktPlotTraceMode::DrawOver(wxDC& dc) {
    if (!visible_) return;
    const wxPen saved = dc.GetPen();
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(markerX_ - kTraceMarkerArm, markerY_ - kTraceMarkerArm, markerX_ + kTraceMarkerArm,
                markerY_ + kTraceMarkerArm);
    dc.DrawLine(markerX_ + kTraceMarkerArm, markerY_ - kTraceMarkerArm, markerX_ - kTraceMarkerArm,
                markerY_ + kTraceMarkerArm);
    dc.SetPen(saved);
}

wxCursor ktPlotTraceMode::GetCursor() const { return wxCursor(wxCURSOR_CROSS); }

}  // namespace qb
