#pragma once

// mpWindow: a chart window: a list of layers it owns, drawn in insertion order, and a view
// (centre and scales) shared by all of them. It paints double buffered: the layers draw into
// a bitmap of the client size, which is then copied to the screen. The window also keeps the
// union of its layers' bounding boxes, from which "update all" fits the view when no scale
// has been set.

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "ui/plots/chart_layer.h"

namespace qb {

class mpWindow : public wxWindow {
public:
    mpWindow() = default;
    mpWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    ~mpWindow() override;

    // Takes the layer; it is drawn after those already there. Update all follows.
    void AddLayer(std::unique_ptr<mpLayer> layer);
    // Deletes every layer.
    void DelAllLayers();
    int CountLayers() const { return static_cast<int>(layers_.size()); }
    mpLayer* GetLayer(int i) const { return layers_[static_cast<size_t>(i)].get(); }

    // The union of the bounding boxes of the layers that have one; all 0 without any.
    double GetMinX() const { return minX_; }
    double GetMaxX() const { return maxX_; }
    double GetMinY() const { return minY_; }
    double GetMaxY() const { return maxY_; }

    const ktChartView& GetView() const { return view_; }
    // A scale of 0 (or one that is not a number) is ignored.
    void SetScaleX(double scale);
    void SetScaleY(double scale);
    void SetPosX(double x) { view_.centreX = x; }
    void SetPosY(double y) { view_.centreY = y; }
    void SetPos(double x, double y) { view_.centreX = x; view_.centreY = y; }

    // Recomputes the layers' bounding box and repaints.
    void UpdateAll();
    // Both scales times 2 (in) or times 0.5 (out) about the view's centre; update all.
    void ZoomIn();
    void ZoomOut();

    // The client rectangle (0, 0, width, height) the layers draw into.
    wxRect GetClientRect() const;

    // What the window shows, painted on any context of its client size: the background,
    // what lies under the layers, the layers, what lies over them.
    void PaintInto(wxDC& dc);

    // Every layer into the rectangle of another context, with the window's view.
    void DrawLayersInto(wxDC& dc, const wxRect& rect, int alpha);

protected:
    // Drawn on the background before the layers (device origin 0, 0).
    virtual void DrawOverBackground(wxDC&) {}
    // Drawn over the layers (device origin 0, 0).
    virtual void DrawOverLayers(wxDC&) {}
    // After the client size changed: update all.
    virtual void HandleResize() { UpdateAll(); }

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    void RecomputeBoundingBox();

    std::vector<std::unique_ptr<mpLayer>> layers_;
    ktChartView view_;
    double minX_ = 0.0;
    double maxX_ = 0.0;
    double minY_ = 0.0;
    double maxY_ = 0.0;
    wxBitmap buffer_;
    wxMemoryDC bufferDC_;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace qb
