#include "ui/draw/background_picture.h"

#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "ui/draw/dv_dc.h"

namespace qb {

namespace {

void ClearWhite(wxDC& dc) {
    dc.SetBackground(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    dc.Clear();
}

}  // namespace

void ktBackgroundPlan::DrawOn(dvDC& dc) const {
    for (const wxPoint& at : tiles_) dc.DrawBitmap(tile_, at, false);
    if (boundary_.empty()) return;
    dc.SetPen(boundaryPen_);
    for (const auto& [from, to] : boundary_) dc.DrawLine(from, to);
    dc.SetPen(wxNullPen);
}

bool ktBackgroundPlan::operator==(const ktBackgroundPlan& other) const {
    if (tile_.GetRefData() != other.tile_.GetRefData() || tiles_ != other.tiles_ ||
        boundary_ != other.boundary_)
        return false;
    // The pen only matters when lines are drawn with it.
    return boundary_.empty() || boundaryPen_ == other.boundaryPen_;
}

void ktBackgroundPicture::CopyPicture(dvDC& dc) {
    auto* graphicsDC = dynamic_cast<wxGCDC*>(dc.GetDC());
    wxGraphicsContext* gc = graphicsDC != nullptr ? graphicsDC->GetGraphicsContext() : nullptr;
    // The picture is opaque: drawn over the device or copied onto it, the pixels are the
    // same, and the copy skips blending every pixel of the canvas.
    const wxCompositionMode before = gc != nullptr ? gc->GetCompositionMode() : wxCOMPOSITION_OVER;
    const bool copies = gc != nullptr && gc->SetCompositionMode(wxCOMPOSITION_SOURCE);
    if (!DrawConverted(dc, gc)) dc.DrawBitmap(picture_, wxPoint(0, 0), false);
    if (copies) gc->SetCompositionMode(before);
}

bool ktBackgroundPicture::DrawConverted(dvDC& dc, wxGraphicsContext* gc) {
    if (gc == nullptr || !dc.IsDrawingEnabled() || dc.GetDC()->GetLogicalFunction() != wxCOPY) return false;
    if (converted_.IsNull() || convertedFor_ != gc->GetRenderer()) {
        converted_ = gc->CreateBitmap(picture_);
        convertedFor_ = gc->GetRenderer();
    }
    if (converted_.IsNull()) return false;
    const wxSize size = picture_.GetLogicalSize();
    gc->DrawBitmap(converted_, 0, 0, size.x, size.y);
    // Filed as every bitmap drawn on the context is.
    dc.GetDC()->CalcBoundingBox(0, 0);
    dc.GetDC()->CalcBoundingBox(size.x, size.y);
    dc.GetShapeSet().AddSolidRect(wxRect(wxPoint(0, 0), picture_.GetSize()));
    return true;
}

void ktBackgroundPicture::Paint(dvDC& dc, const ktBackgroundPlan& plan) {
    wxDC* device = dc.GetDC();
    if (device == nullptr) return;
    ++paints_;
    const wxSize size = device->GetSize();
    const bool current = picture_.IsOk() && picture_.GetSize() == size && plan == plan_;
    if (!current && !Render(dc, plan, size)) {
        picture_ = wxBitmap();
        converted_ = wxGraphicsBitmap();
        ClearWhite(*device);
        plan.DrawOn(dc);
        return;
    }
    CopyPicture(dc);
    // The context is left as drawing the plan leaves it.
    if (plan.HasBoundary()) dc.SetPen(wxNullPen);
}

bool ktBackgroundPicture::Render(const dvDC& dc, const ktBackgroundPlan& plan, const wxSize& size) {
    if (size.x <= 0 || size.y <= 0) return false;
    // Made as the canvas makes its paint buffer and drawn the way the paint draws: cleared
    // through the memory DC, then the plan on a graphics context over it.
    wxBitmap picture(size.x, size.y, 24);
    if (!picture.IsOk()) return false;
    {
        wxMemoryDC memory(picture);
        if (!memory.IsOk()) return false;
        ClearWhite(memory);
        wxGCDC graphics(memory);
        dvDC target(&graphics);
        target.SetViewRect(dc.GetViewRect());
        plan.DrawOn(target);
    }
    picture_ = picture;
    converted_ = wxGraphicsBitmap();
    plan_ = plan;
    ++renders_;
    return true;
}

}  // namespace qb
