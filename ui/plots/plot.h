#pragma once

// ktPlot: the chart window of a plot: the two axes and one curve (ktVariablePlot) per
// output of its shared plot data, rebuilt from the data on demand. Inside a plot box it sits
// in a hidden ktPlotFrame and only lends its layers to the box, which draws them into its own
// rectangle; it may also show itself in a window with a "view box", the world rectangle a
// plot box shows, framed.

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/plots/chart_window.h"

namespace qb {

class ktVariablePlot;

class ktPlot : public mpWindow {
public:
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

    // The curve layers, in output order.
    int CountCurves() const;
    ktVariablePlot* GetCurve(int i) const;

protected:
    void DrawOverBackground(wxDC& dc) override;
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

    ktPlotDataPtr data_;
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
