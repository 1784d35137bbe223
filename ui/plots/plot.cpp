/*
 * Turns a shared plot data object into a chart of two axes and one curve per output, and handles
 * its mouse modes, zooming and view box. RebuildLayers makes the layers and records a summary of
 * the data it used; DrawLayers compares that summary with the present data and rebuilds first if
 * they differ. Results and renames go to the data and to the existing curves together, which
 * avoids a rebuild. Both RebuildLayers and DrawLayers take the view from the data, while
 * ZoomToRect works on the window's own view.
 */
#include "ui/plots/plot.h"

#include <algorithm>
#include <cmath>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "ui/plots/chart_axes.h"
#include "ui/plots/hidden_frame.h"
#include "ui/plots/plot_modes.h"
#include "ui/plots/variable_plot.h"

namespace qb {

namespace {

// A curve beyond the tenth has no colour of its own in the properties; it is drawn black
// rather than with a pen the toolkit cannot draw.
wxColour PlotLayerColour(const ktPlotProperties& properties, int i) {
    const wxColour colour = ToWxColour(properties.GetLayerColour(i));
    return colour.IsOk() ? colour : *wxBLACK;
}

// Widths of 0 or less become 1.
wxPen MakePlotPen(const wxColour& colour, int width, int styleCode) {
    wxPen pen(colour, std::max(width, 1));
    SetPenLineStyle(pen, styleCode);
    return pen;
}

// Holds a layer's font scaled for one drawing and puts the layer's own back afterwards.
class ScaledLayerFont {
public:
    // The scaled size is cut to a whole number and kept at 1 or more: 9 points at 1.5 give 13, and
    // 8 points at 0.1 give 1 instead of 0. A font that is not valid has no size to scale and is
    // left alone.
    ScaledLayerFont(mpLayer& layer, double scale) : layer_(layer), saved_(layer.GetFont()) {
        if (!saved_.IsOk()) return;
        wxFont scaled(saved_);
        scaled.SetPointSize(std::max(1, static_cast<int>(saved_.GetPointSize() * scale)));
        layer_.SetFont(scaled);
    }
    ~ScaledLayerFont() { layer_.SetFont(saved_); }
    ScaledLayerFont(const ScaledLayerFont&) = delete;
    ScaledLayerFont& operator=(const ScaledLayerFont&) = delete;

private:
    mpLayer& layer_;
    wxFont saved_;
};

// One source serves all plots. It is empty until SetCursorSource is called, which FindModeCursor
// tests before calling it.
ktPlot::CursorSource& ModeCursorSource() {
    static ktPlot::CursorSource source;
    return source;
}

// Every mouse event type a window receives.
const wxEventTypeTag<wxMouseEvent>* const kPlotMouseEvents[] = {
    &wxEVT_LEFT_DOWN,    &wxEVT_LEFT_UP,      &wxEVT_LEFT_DCLICK,   &wxEVT_MIDDLE_DOWN,  &wxEVT_MIDDLE_UP,
    &wxEVT_MIDDLE_DCLICK, &wxEVT_RIGHT_DOWN,  &wxEVT_RIGHT_UP,      &wxEVT_RIGHT_DCLICK, &wxEVT_AUX1_DOWN,
    &wxEVT_AUX1_UP,      &wxEVT_AUX1_DCLICK,  &wxEVT_AUX2_DOWN,     &wxEVT_AUX2_UP,      &wxEVT_AUX2_DCLICK,
    &wxEVT_MOTION,       &wxEVT_ENTER_WINDOW, &wxEVT_LEAVE_WINDOW,  &wxEVT_MOUSEWHEEL,
};

}  // namespace

void ktPlot::SetCursorSource(CursorSource source) { ModeCursorSource() = std::move(source); }

wxCursor ktPlot::FindModeCursor(int id, wxStockCursor fallback) {
    if (ModeCursorSource()) {
        const wxCursor cursor = ModeCursorSource()(id);
        if (cursor.IsOk()) return cursor;
    }
    return wxCursor(fallback);
}

// A null pointer is replaced by empty data, here and in SetPlotData, so the other methods use
// data_ without a test.
ktPlot::ktPlot(wxWindow* parent, const ktPlotDataPtr& data, const wxPoint& pos, const wxSize& size, long style)
    : mpWindow(parent, wxID_ANY, pos, size, style), data_(data ? data : std::make_shared<ktPlotData>()) {
    SetBackgroundColour(*wxWHITE);
    for (const wxEventTypeTag<wxMouseEvent>* type : kPlotMouseEvents) Bind(*type, &ktPlot::OnMouse, this);
    RebuildLayers();
}

void ktPlot::OnMouse(wxMouseEvent& event) {
    // The mode may replace itself from inside its handler: hold it until it returns.
    if (const std::shared_ptr<PlotMode> mode = mode_) mode->OnMouseEvent(event);
    // The parent gets the same event after the mode has had it, with the position still in the
    // plot's client coordinates.
    if (GetParent() != nullptr) GetParent()->GetEventHandler()->ProcessEvent(event);
}

// Drops the plot's hold on the previous mode; if that mode is the caller, the copy in OnMouse
// keeps it alive. The repaint replaces the marks of the old mode with those of the new one.
void ktPlot::SetMode(std::shared_ptr<PlotMode> mode) {
    mode_ = std::move(mode);
    UpdateCursor();
    Refresh(false);
}

void ktPlot::SetPanMode() { SetMode(std::make_shared<ktPlotPanMode>(this)); }

void ktPlot::SetZoomBoxMode() { SetMode(std::make_shared<ktPlotZoomBoxMode>(this)); }

void ktPlot::SetTraceMode() { SetMode(std::make_shared<ktPlotTraceMode>(this)); }

void ktPlot::UpdateCursor() {
    if (mode_) SetCursor(mode_->GetCursor());
}

// Distances are in world units, whatever the two scales are. For p at (0, 0), candidates (3, 4)
// and (0, 2) are 5 and 2 away, so the second wins if both lie in the pick box. When no curve
// qualifies, found and curve are left untouched.
bool ktPlot::FindNearestCurvePoint(const ktChartPoint& p, const ktChartRect& pickBox, ktChartPoint& found,
                                   ktVariablePlot& curve) const {
    bool any = false;
    double best = 0.0;
    for (int i = 0; i < CountCurves(); ++i) {
        const ktVariablePlot* layer = GetCurve(i);
        ktChartPoint r;
        if (!layer->NearestPoint(p, r) || !pickBox.Contains(r)) continue;
        const double distance = std::hypot(r.x - p.x, r.y - p.y);
        // A later curve must be strictly nearer, so on a tie the earlier one stays.
        if (any && !(distance < best)) continue;
        any = true;
        best = distance;
        found = r;
        curve = *layer;
    }
    return any;
}

void ktPlot::SetPlotData(const ktPlotDataPtr& data) {
    data_ = data ? data : std::make_shared<ktPlotData>();
    RebuildLayers();
}

// Lists what the layers are built from. The view is left out because DrawLayers sets it each time.
// Outputs are compared by name only, so a new expression under an old name does not show up here.
ktPlot::LayerSource ktPlot::SourceOf(const ktPlotData& data) {
    LayerSource source;
    source.variable = data.GetVariableName();
    for (int i = 0; i < data.GetOutputCount(); ++i) source.outputs.push_back(data.GetOutputName(i));
    source.start = data.rangeStart;
    source.end = data.rangeEnd;
    source.properties = data.properties;
    return source;
}

void ktPlot::RebuildLayers() {
    ++rebuilds_;
    built_ = SourceOf(*data_);
    // Pointers obtained earlier from GetLayer or GetCurve must not be used after this.
    DelAllLayers();
    const ktPlotProperties& properties = data_->properties;
    const wxPen axisPen =
        MakePlotPen(ToWxColour(properties.GetAxesColour()), properties.GetAxesWidth(), properties.GetAxesStyle());
    const wxFont axesFont = MakeFont(properties.GetAxesFont());
    const wxColour axesText = ToWxColour(properties.GetAxesTextColour());
    auto xAxis = std::make_unique<mpScaleX>(wxString(data_->GetVariableName()));
    auto yAxis = std::make_unique<mpScaleY>(wxString());
    for (mpLayer* axis : {static_cast<mpLayer*>(xAxis.get()), static_cast<mpLayer*>(yAxis.get())}) {
        axis->SetPen(axisPen);
        axis->SetFont(axesFont);
        axis->SetFontColour(axesText.IsOk() ? axesText : *wxBLACK);
    }
    // The axes go in before the curves: x is layer 0, y is layer 1, and the curves follow in
    // output order.
    AddLayer(std::move(xAxis));
    AddLayer(std::move(yAxis));

    ktPlotBounds united;
    for (int i = 0; i < data_->GetOutputCount(); ++i) {
        auto curve = std::make_unique<ktVariablePlot>(data_->GetVariable(), data_->GetOutput(i), data_->rangeStart,
                                                      data_->rangeEnd);
        const wxColour colour = PlotLayerColour(properties, i);
        curve->SetPen(MakePlotPen(colour, properties.GetLayerWidth(i), properties.GetLayerStyle(i)));
        curve->SetFont(axesFont);
        curve->SetFontColour(colour);
        const ktPlotBounds box{curve->GetMinX(), curve->GetMinY(), curve->GetMaxX() - curve->GetMinX(),
                               curve->GetMaxY() - curve->GetMinY()};
        if (i == 0) {
            // Starting from the first curve's box keeps the default box out of the union.
            united = box;
        } else {
            // The union is taken over edges, not sizes: y from -1 to 3 joined with y from 0 to 5
            // gives bottom -1, top 5 and height 6.
            const double left = std::min(united.x, box.x);
            const double bottom = std::min(united.y, box.y);
            const double right = std::max(united.x + united.width, box.x + box.width);
            const double top = std::max(united.y + united.height, box.y + box.height);
            united = {left, bottom, right - left, top - bottom};
        }
        AddLayer(std::move(curve));
    }
    // A width of 0 means that no bounds are set; others survive the rebuild. If the range's start
    // equals its end, the width stays 0 and the next rebuild works the bounds out again.
    if (data_->bounds.width == 0.0) {
        data_->bounds = united;
        if (deviceViewBox_.width > 0) data_->SetView(united, deviceViewBox_.width, deviceViewBox_.height);
    }
    SetPos(data_->centreX, data_->centreY);
    UpdateAll();
    SetScaleX(data_->scaleX);
    if (data_->scaleY != 0.0) SetScaleY(data_->scaleY);
    UpdateAll();
}

void ktPlot::UpdateResult(const ktResult& output) {
    data_->UpdateResult(output);
    // The curves need the result as well as the data: the names have not changed, so DrawLayers
    // would see no reason to rebuild and would go on drawing the old expression.
    for (int i = 0; i < CountCurves(); ++i) GetCurve(i)->UpdateResult(output);
}

void ktPlot::RenameOutput(const std::wstring& oldName, const std::wstring& newName) {
    // The curves follow the new name themselves: no rebuild is due for it.
    const bool current = SourceOf(*data_) == built_;
    data_->RenameOutput(oldName, newName);
    for (int i = 0; i < CountCurves(); ++i) GetCurve(i)->RenameOutput(oldName, newName);
    // Done only if the chart was up to date before the rename. Otherwise another pending change,
    // such as an added output, would be recorded as built and its curve would not be made.
    if (current) built_ = SourceOf(*data_);
}

void ktPlot::ConsolidateVariables(const VariableValueArray& values) {
    for (int i = 0; i < CountCurves(); ++i) GetCurve(i)->ConsolidateVariables(values);
}

void ktPlot::DrawLayers(wxDC& dc, const wxRect& rect, double fontScale, int alpha) {
    if (!(SourceOf(*data_) == built_)) RebuildLayers();
    // In a box the shared data holds the view the box fitted to its area.
    SetPos(data_->centreX, data_->centreY);
    SetScaleX(data_->scaleX);
    SetScaleY(data_->scaleY);
    for (int i = 0; i < CountLayers(); ++i) {
        mpLayer* layer = GetLayer(i);
        // Lives for one pass of the loop, so each layer has its own font back before the next is
        // drawn.
        const ScaledLayerFont font(*layer, fontScale);
        layer->Plot(dc, rect, GetView(), alpha);
    }
}

wxPoint ktPlot::WorldToDevice(double x, double y) const { return ChartWorldToDevice(GetClientRect(), GetView(), x, y); }

ktChartPoint ktPlot::DeviceToWorld(const wxPoint& p) const {
    return ChartDeviceToWorld(GetClientRect(), GetView(), p.x, p.y);
}

// Emptying the pixel box makes the next DrawViewBox work it out from the new world box.
void ktPlot::SetWorldViewBox(const ktPlotBounds& box) {
    worldViewBox_ = box;
    deviceViewBox_ = wxRect(0, 0, 0, 0);
    Refresh(false);
}

void ktPlot::ZoomToRect(const wxRect& r) {
    // An empty selection would also mean a division by zero below.
    if (r.width == 0 || r.height == 0) return;
    const ktChartView view = GetView();
    const wxSize client = GetClientSize();
    double scaleX = view.scaleX;
    double scaleY = view.scaleY;
    if (deviceViewBox_.width > 0 && deviceViewBox_.height > 0) {
        // Enlarges the selection to the size of the view box: a 50 x 50 selection and a 200 x 100
        // box multiply scaleX by 4 and scaleY by 2.
        scaleX = view.scaleX * deviceViewBox_.width / r.width;
        scaleY = view.scaleY * deviceViewBox_.height / r.height;
    }
    // Uses the old scales, since the selection was made in the old view. In a client area 400
    // wide, a selection with its middle at 250 moves the centre right by 50 / scaleX. The vertical
    // difference is reversed because pixel rows count downwards.
    const double centreX = view.centreX + ((r.x + r.width / 2) - client.x / 2) / view.scaleX;
    const double centreY = view.centreY + (client.y / 2 - (r.y + r.height / 2)) / view.scaleY;
    SetScaleX(scaleX);
    UpdateAll();
    if (scaleY != 0.0) SetScaleY(scaleY);
    UpdateAll();
    SetPosX(centreX);
    UpdateAll();
    SetPosY(centreY);
    UpdateAll();
}

int ktPlot::CountCurves() const {
    int count = 0;
    for (int i = 0; i < CountLayers(); ++i) {
        if (dynamic_cast<ktVariablePlot*>(GetLayer(i)) != nullptr) ++count;
    }
    return count;
}

// The index counts curves only: with both axes in front, GetCurve(1) is layer 3. An index out of
// range gives null.
ktVariablePlot* ktPlot::GetCurve(int i) const {
    int seen = 0;
    for (int j = 0; j < CountLayers(); ++j) {
        auto* curve = dynamic_cast<ktVariablePlot*>(GetLayer(j));
        if (curve == nullptr) continue;
        if (seen == i) return curve;
        ++seen;
    }
    return nullptr;
}

void ktPlot::DrawOverBackground(wxDC& dc) {
    DrawViewBox(dc);
    if (const std::shared_ptr<PlotMode> mode = mode_) mode->DrawUnder(dc);
}

// The pixel box is worked out once and then kept, so panning or zooming moves the curves while the
// box stays in place on the screen.
void ktPlot::DrawViewBox(wxDC& dc) {
    if (!(worldViewBox_.width > 0.0)) return;
    if (deviceViewBox_.width == 0) {
        const wxPoint a = WorldToDevice(worldViewBox_.x, worldViewBox_.y);
        const wxPoint b = WorldToDevice(worldViewBox_.x + worldViewBox_.width, worldViewBox_.y + worldViewBox_.height);
        // World y grows upwards and pixel rows downwards, so the lower left corner has the larger
        // row: rows 200 and 50 give top 50 and height 150.
        deviceViewBox_ = wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    const wxPen saved = dc.GetPen();
    dc.SetPen(MakePen(ktDisplayProperties(), kPageBoundaryDisplayKind));
    dc.DrawRectangle(deviceViewBox_);
    dc.SetPen(saved);
}

void ktPlot::DrawOverLayers(wxDC& dc) {
    if (const std::shared_ptr<PlotMode> mode = mode_) mode->DrawOver(dc);
}

void ktPlot::HandleResize() {
    if (deviceViewBox_.width <= 0) {
        mpWindow::HandleResize();
        return;
    }
    // The corners are turned into world points before the base class handles the resize, as that
    // may change the view; afterwards they are turned back into pixels.
    const ktChartPoint a = DeviceToWorld(deviceViewBox_.GetTopLeft());
    const ktChartPoint b = DeviceToWorld(deviceViewBox_.GetBottomRight());
    mpWindow::HandleResize();
    const wxPoint pa = WorldToDevice(a.x, a.y);
    const wxPoint pb = WorldToDevice(b.x, b.y);
    // This constructor counts both corners as inside, matching GetBottomRight: left 100 and right
    // 299 give width 200 again.
    deviceViewBox_ = wxRect(pa, pb);
}

ktPlotFrame::ktPlotFrame(const ktPlotDataPtr& data, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, size, 0, wxS("frame")) {
    KeepHiddenFrameClosable(*this);
    // The plot is a child window, so the frame destroys it and plot_ needs no delete.
    plot_ = new ktPlot(this, data);
}

}  // namespace qb
