#pragma once

// The mouse modes of a chart window in the plot edit window: panning the view with the left
// button held down, zooming to a dragged rectangle, and tracing the curve point nearest the
// mouse with a coordinate readout. A mode talks back to its window only through the
// window's view operations and two events it queues on the window, which as command events
// travel on to the window's parent (the edit window): ktEVT_PLOT_ZOOM_DONE after a zoom
// rectangle was applied, ktEVT_PLOT_TRACE with the readout text.

#include <wx/event.h>

#include "ui/plots/plot.h"
#include "ui/plots/variable_plot.h"

namespace qb {

wxDECLARE_EVENT(ktEVT_PLOT_ZOOM_DONE, wxCommandEvent);
wxDECLARE_EVENT(ktEVT_PLOT_TRACE, wxCommandEvent);

// The cursor-table entries of the pan and zoom box modes (the draw view's table).
inline constexpr int kPlotPanCursorId = 1;
inline constexpr int kPlotZoomBoxCursorId = 10;

// The view centre after the mouse moved from `last` to `now` while panning: the view
// follows the mouse, so a drag to the right shows what lies to the left.
ktChartPoint PanPlotCentre(const ktChartView& view, const wxPoint& last, const wxPoint& now);
// The world rectangle of the trace pick box: 12 pixels each way, centred on p.
ktChartRect TracePickBox(const ktChartView& view, const ktChartPoint& p);
// The readout of a traced point: "(%f, %f)".
wxString FormatTraceReadout(const ktChartPoint& p);

class ktPlotPanMode : public ktPlot::PlotMode {
public:
    using PlotMode::PlotMode;
    void OnMouseEvent(wxMouseEvent& event) override;
    wxCursor GetCursor() const override;

private:
    int lastX_ = 0;
    int lastY_ = 0;
    bool dragging_ = false;
};

class ktPlotZoomBoxMode : public ktPlot::PlotMode {
public:
    using PlotMode::PlotMode;
    void OnMouseEvent(wxMouseEvent& event) override;
    void DrawOver(wxDC& dc) override;
    wxCursor GetCursor() const override;

    bool IsDrawing() const { return drawing_; }

private:
    bool drawing_ = false;
    wxPoint start_;
    wxPoint end_;
    wxPoint current_;
};

class ktPlotTraceMode : public ktPlot::PlotMode {
public:
    using PlotMode::PlotMode;
    void OnMouseEvent(wxMouseEvent& event) override;
    void DrawUnder(wxDC& dc) override;
    void DrawOver(wxDC& dc) override;
    wxCursor GetCursor() const override;

    bool IsMarkerVisible() const { return visible_; }
    bool IsOnCurve() const { return onCurve_; }
    wxPoint GetMarker() const { return wxPoint(markerX_, markerY_); }
    // The copy of the curve last picked (empty until one is).
    const ktVariablePlot& GetPickedCurve() const { return picked_; }

private:
    int markerX_ = 0;
    int markerY_ = 0;
    bool visible_ = false;
    bool onCurve_ = false;
    ktVariablePlot picked_;
};

}  // namespace qb
