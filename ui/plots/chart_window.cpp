/*
 * Keeps a chart's layers and the view they share, and paints them through an off-screen bitmap.
 * Adding or deleting layers, zooming and, by default, resizing end in UpdateAll, which recomputes
 * the bounding box and requests a repaint. The scale and position setters only store their value,
 * so a repaint has to be requested after them. OnPaint renders through PaintInto into the buffer,
 * then copies it to the screen.
 */
#include "ui/plots/chart_window.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>

#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

wxBEGIN_EVENT_TABLE(mpWindow, wxWindow)
    EVT_PAINT(mpWindow::OnPaint)
    EVT_SIZE(mpWindow::OnSize)
wxEND_EVENT_TABLE()

mpWindow::mpWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style) {
    // The paint handler covers every pixel from its buffer.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

mpWindow::~mpWindow() {
    if (bufferDC_.IsOk()) bufferDC_.SelectObject(wxNullBitmap);
}

void mpWindow::AddLayer(std::unique_ptr<mpLayer> layer) {
    if (!layer) return;
    layers_.push_back(std::move(layer));
    UpdateAll();
}

void mpWindow::DelAllLayers() {
    layers_.clear();
    UpdateAll();
}

void mpWindow::SetScaleX(double scale) {
    if (std::isfinite(scale) && scale != 0.0) view_.scaleX = scale;
}

void mpWindow::SetScaleY(double scale) {
    if (std::isfinite(scale) && scale != 0.0) view_.scaleY = scale;
}

void mpWindow::UpdateAll() {
    RecomputeBoundingBox();
    Refresh(false);
}

void mpWindow::ZoomIn() {
    view_.scaleX *= 2.0;
    view_.scaleY *= 2.0;
    UpdateAll();
}

void mpWindow::ZoomOut() {
    view_.scaleX *= 0.5;
    view_.scaleY *= 0.5;
    UpdateAll();
}

wxRect mpWindow::GetClientRect() const {
    const wxSize size = GetClientSize();
    return wxRect(0, 0, size.x, size.y);
}

void mpWindow::DrawLayersInto(wxDC& dc, const wxRect& rect, int alpha) {
    for (const auto& layer : layers_) layer->Plot(dc, rect, view_, alpha);
}

void mpWindow::RecomputeBoundingBox() {
    bool first = true;
    // The zeros stand for no box at all. The first layer with a box replaces them instead of being
    // merged, or a single layer spanning 5 to 9 would be reported as 0 to 9.
    minX_ = maxX_ = minY_ = maxY_ = 0.0;
    for (const auto& layer : layers_) {
        if (!layer->HasBBox()) continue;
        if (first) {
            minX_ = layer->GetMinX();
            maxX_ = layer->GetMaxX();
            minY_ = layer->GetMinY();
            maxY_ = layer->GetMaxY();
            first = false;
            continue;
        }
        minX_ = std::min(minX_, layer->GetMinX());
        maxX_ = std::max(maxX_, layer->GetMaxX());
        minY_ = std::min(minY_, layer->GetMinY());
        maxY_ = std::max(maxY_, layer->GetMaxY());
    }
}

void mpWindow::OnPaint(wxPaintEvent&) {
    // Created before the early return because a paint handler has to make a wxPaintDC even when it
    // draws nothing.
    wxPaintDC screen(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    if (!buffer_.IsOk() || buffer_.GetSize() != size) {
        // The old bitmap is deselected before it is replaced; the buffer is then reused until the
        // client size changes.
        bufferDC_.SelectObject(wxNullBitmap);
        buffer_ = wxBitmap(size.x, size.y);
        bufferDC_.SelectObject(buffer_);
    }
    {
        // Anti-aliased curves and text on the buffer.
        wxGCDCEx gc(bufferDC_);
        gc.GetImplEx(bufferDC_);
        PaintInto(gc);
    }
    screen.Blit(0, 0, size.x, size.y, &bufferDC_, 0, 0);
}

void mpWindow::PaintInto(wxDC& dc) {
    const wxSize size = GetClientSize();
    dc.SetDeviceOrigin(0, 0);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(0, 0, size.x, size.y);
    DrawOverBackground(dc);
    for (const auto& layer : layers_) layer->Plot(dc, *this);
    // A layer may have moved the origin, and DrawOverLayers counts on 0, 0.
    dc.SetDeviceOrigin(0, 0);
    DrawOverLayers(dc);
}

void mpWindow::OnSize(wxSizeEvent& event) {
    HandleResize();
    // Skip lets the default size handling run as well.
    event.Skip();
}

}  // namespace qb
