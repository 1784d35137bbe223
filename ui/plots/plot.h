#pragma once

// ktPlot: the chart window of a plot: the two axes and one curve (ktVariablePlot) per
// output of its shared plot data, rebuilt from the data on demand. Inside a plot box it sits
// in a hidden ktPlotFrame and only lends its layers to the box, which draws them into its own
// rectangle; it may also show itself in a window with a "view box", the world rectangle a
// plot box shows, framed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/cursor.h>
#include <wx/frame.h>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/plots/chart_window.h"

namespace qb {

class ktVariablePlot;

class ktPlot : public mpWindow {
public:
    // A mouse mode of the window (see plot_modes.h): it takes every mouse event of the
    // window and draws under the layers (after the background and the view box) and over
    // them, both with the device origin at (0, 0).
    class PlotMode {
    public:
        explicit PlotMode(ktPlot* window) : window_(window) {}
        virtual ~PlotMode() = default;
        PlotMode(const PlotMode&) = delete;
        PlotMode& operator=(const PlotMode&) = delete;

        virtual void OnMouseEvent(wxMouseEvent& /*event*/) {}
        virtual void DrawUnder(wxDC& /*dc*/) {}
        virtual void DrawOver(wxDC& /*dc*/) {}
        virtual wxCursor GetCursor() const { return *wxSTANDARD_CURSOR; }

    protected:
        ktPlot& Window() const { return *window_; }

    private:
        ktPlot* window_;  // the window outlives its mode
    };

    // Where the modes take their cursors from: the draw view's cursor table by its entry
    // number. Until one is installed the modes show stock cursors.
    using CursorSource = std::function<wxCursor(int id)>;
    static void SetCursorSource(CursorSource source);
    static wxCursor FindModeCursor(int id, wxStockCursor fallback);

    ktPlot(wxWindow* parent, const ktPlotDataPtr& data, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0);

    const ktPlotDataPtr& GetPlotData() const { return data_; }
    // Takes the data and rebuilds the layers.
    void SetPlotData(const ktPlotDataPtr& data);
    // Axes from the properties, one curve per output; fits unset view bounds to the
    // curves; takes the view from the data.
    void RebuildLayers();

    // The data's outputs of the record's name take it, and so do their curves.
    void UpdateResult(const ktResult& output);
    void RenameOutput(const std::wstring& oldName, const std::wstring& newName);
    // Binds every curve's expression to the document's variable nodes.
    void ConsolidateVariables(const VariableValueArray& values);

    // Every layer into the rectangle of another context with the data's view, each
    // layer's font scaled by fontScale (point size cut to an integer) for the drawing. The
    // layers are rebuilt first when the data's variable, outputs, range or looks are no
    // longer those they were built from (the shared data may be changed by its other
    // holders, a file reader or a dialog, without telling the window).
    void DrawLayers(wxDC& dc, const wxRect& rect, double fontScale, int alpha);

    // World and window pixels through the client rectangle and the view.
    wxPoint WorldToDevice(double x, double y) const;
    ktChartPoint DeviceToWorld(const wxPoint& p) const;

    // The world rectangle framed in the window; width 0 for none.
    void SetWorldViewBox(const ktPlotBounds& box);
    const ktPlotBounds& GetWorldViewBox() const { return worldViewBox_; }
    // The view box in window pixels: computed at the next paint from the world box.
    const wxRect& GetDeviceViewBox() const { return deviceViewBox_; }
    void SetDeviceViewBox(const wxRect& box) { deviceViewBox_ = box; }

    // Maps the pixel rectangle (a zoom selection) onto the view box; without a view box only
    // the centre moves to the rectangle's middle. Nothing for an empty rectangle.
    void ZoomToRect(const wxRect& r);

    // The current mouse mode; empty in a plot box's window.
    std::shared_ptr<PlotMode> GetMode() const { return mode_; }
    void SetPanMode();
    void SetZoomBoxMode();
    void SetTraceMode();
    // The mode's cursor on the window, when there is a mode.
    void UpdateCursor();

    // The curve point nearest to p (world) inside the pick box, searching the curves in
    // layer order: the first that has one counts, a later one only when strictly nearer.
    // The curve of the point found is copied into `curve`.
    bool FindNearestCurvePoint(const ktChartPoint& p, const ktChartRect& pickBox, ktChartPoint& found,
                               ktVariablePlot& curve) const;

    // How many times the layers were rebuilt (each rebuild searches every curve's domain and
    // range again).
    int GetRebuildCount() const { return rebuilds_; }

    // The curve layers, in output order.
    int CountCurves() const;
    ktVariablePlot* GetCurve(int i) const;

protected:
    void DrawOverBackground(wxDC& dc) override;
    void DrawOverLayers(wxDC& dc) override;
    // The view box keeps its world rectangle while the window changes size.
    void HandleResize() override;

private:
    // What the layers are made from.
    struct LayerSource {
        std::wstring variable;
        std::vector<std::wstring> outputs;
        double start = 0.0;
        double end = 0.0;
        ktPlotProperties properties;
        bool operator==(const LayerSource& other) const = default;
    };
    static LayerSource SourceOf(const ktPlotData& data);
    // Every mouse event goes to the mode, then unchanged to the parent (the edit window
    // opens its menu from there); never to the kit.
    void OnMouse(wxMouseEvent& event);
    void SetMode(std::shared_ptr<PlotMode> mode);
    // The frame of the world view box, in the current brush (the background's).
    void DrawViewBox(wxDC& dc);

    ktPlotDataPtr data_;
    std::shared_ptr<PlotMode> mode_;
    int rebuilds_ = 0;
    LayerSource built_;
    ktPlotBounds worldViewBox_;
    wxRect deviceViewBox_{0, 0, 0, 0};
};

// The hidden top-level frame that holds the chart window of a plot box. Never shown.
class ktPlotFrame : public wxFrame {
public:
    ktPlotFrame(const ktPlotDataPtr& data, const wxSize& size);
    ktPlot* GetPlot() const { return plot_; }
    // A hidden frame keeps no program running.
    bool ShouldPreventAppExit() const override { return false; }

private:
    ktPlot* plot_ = nullptr;  // a child window: the frame deletes it
};

}  // namespace qb
