#include "ui/widgets/graphics/gcdc_ex.h"

#include <algorithm>
#include <cmath>

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/math_constants.h"
#include "engine/numeric/s_vector.h"

using qb::HBReal;
using qb::s_vector;

wxIMPLEMENT_CLASS(wxGCDCImplEx, wxGCDCImpl);
wxIMPLEMENT_DYNAMIC_CLASS(wxGCDCEx, wxDC);

namespace {

// The box an arc covers, relative to its centre, in a frame with y upward.
struct ArcExtent {
    HBReal minX, maxX, minY, maxY;
};

// The counter-clockwise arc from start s to end e (vectors from the centre, y upward) covers
// its end points and every axis direction it passes.
ArcExtent MeasureArc(const s_vector& s, const s_vector& e) {
    // Made on first use: the multiples of a quarter turn the arc may pass.
    static const HBReal kQuarter[] = {HBReal(qb::kPi / 2), HBReal(qb::kPi),         HBReal(3 * qb::kPi / 2),
                                      HBReal(2 * qb::kPi), HBReal(5 * qb::kPi / 2), HBReal(3 * qb::kPi),
                                      HBReal(7 * qb::kPi / 2)};
    const HBReal radius(std::trunc(s.Length().GetValue()));
    const HBReal a1 = s.Angle();
    HBReal a2 = e.Angle();
    // The end lies counter-clockwise from the start, less than a full turn on.
    if (a2 < a1) a2 = a2 + HBReal(qb::kTwoPi);
    ArcExtent box{std::min(s.x, e.x), std::max(s.x, e.x), std::min(s.y, e.y), std::max(s.y, e.y)};
    // Each direction counts once the arc runs past it; an arc that starts past one of the
    // first three has not passed it yet.
    if (!(a2 > kQuarter[0])) return box;
    if (a1 < kQuarter[0]) box.maxY = radius;
    if (!(a2 > kQuarter[1])) return box;
    if (a1 < kQuarter[1]) box.minX = -radius;
    if (!(a2 > kQuarter[2])) return box;
    if (a1 < kQuarter[2]) box.minY = -radius;
    if (!(a2 > kQuarter[3])) return box;
    box.maxX = radius;
    if (!(a2 > kQuarter[4])) return box;
    box.maxY = radius;
    if (!(a2 > kQuarter[5])) return box;
    box.minX = -radius;
    if (!(a2 > kQuarter[6])) return box;
    box.minY = -radius;
    return box;
}

wxCoord ToCoord(HBReal v) { return static_cast<wxCoord>(v.GetValue()); }

}  // namespace

// --- wxGCDCImplEx --------------------------------------------------------------------------------

wxGCDCImplEx::wxGCDCImplEx(wxDC* owner, const wxMemoryDC& dc) : wxGCDCImpl(owner, dc) {}

wxGCDCImplEx::wxGCDCImplEx(wxDC* owner, const wxWindowDC& dc) : wxGCDCImpl(owner, dc) {}

wxGCDCImplEx::wxGCDCImplEx(wxDC* owner, wxGraphicsContext* context) : wxGCDCImpl(owner, context) {}

wxGCDCImplEx::wxGCDCImplEx(wxDC* owner) : wxGCDCImpl(owner) {}

void wxGCDCImplEx::DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) {
    const ArcExtent box = MeasureArc(s_vector(HBReal(x1 - xc), HBReal(yc - y1)), s_vector(HBReal(x2 - xc), HBReal(yc - y2)));
    CalcBoundingBox(xc + ToCoord(box.minX), yc - ToCoord(box.minY));
    CalcBoundingBox(xc + ToCoord(box.maxX), yc - ToCoord(box.maxY));
    wxGCDCImpl::DoDrawArc(x1, y1, x2, y2, xc, yc);
}

void wxGCDCImplEx::DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) {
    CalcBoundingBox(x, y);
    CalcBoundingBox(x + width, y + height);
    wxGCDCImpl::DoDrawEllipse(x, y, width, height);
}

bool wxGCDCImplEx::DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source, wxCoord xsrc,
                          wxCoord ysrc, wxRasterOperationMode rop, bool useMask, wxCoord xsrcMask,
                          wxCoord ysrcMask) {
    if (blitTarget_ == nullptr || blitTarget_->GetImpl() == nullptr)
        return wxGCDCImpl::DoBlit(xdest, ydest, width, height, source, xsrc, ysrc, rop, useMask, xsrcMask, ysrcMask);
    // The target may draw with the very drawing-library context this one transforms (on GTK 3
    // a memory DC and a graphics context over it share one): the context's own transform is
    // put back for the copy, so that the bitmap lands where the target itself would put it.
    const bool transformed = m_graphicContext != nullptr;
    wxGraphicsMatrix current;
    if (transformed) {
        current = m_graphicContext->GetTransform();
        m_graphicContext->SetTransform(m_matrixOriginal);
    }
    const bool copied = blitTarget_->GetImpl()->DoBlit(xdest, ydest, width, height, source, xsrc, ysrc, rop, useMask,
                                                       xsrcMask, ysrcMask);
    if (transformed) m_graphicContext->SetTransform(current);
    // The copy counts in the extent like anything else drawn; the box keeps this DC's
    // logical coordinates.
    if (copied) {
        const wxPoint first = DeviceToLogical(xdest, ydest);
        const wxPoint last = DeviceToLogical(xdest + width, ydest + height);
        CalcBoundingBox(first.x, first.y);
        CalcBoundingBox(last.x, last.y);
    }
    return copied;
}

void wxGCDCImplEx::DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) {
    for (int i = 0; i < n; ++i) CalcBoundingBox(points[i].x + xoffset, points[i].y + yoffset);
    wxGCDCImpl::DoDrawLines(n, points, xoffset, yoffset);
}

void wxGCDCImplEx::DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                                 wxPolygonFillMode fillStyle) {
    for (int i = 0; i < n; ++i) CalcBoundingBox(points[i].x + xoffset, points[i].y + yoffset);
    wxGCDCImpl::DoDrawPolygon(n, points, xoffset, yoffset, fillStyle);
}

// --- wxGCDCEx ------------------------------------------------------------------------------------

wxGCDCEx::wxGCDCEx(const wxMemoryDC& dc) : wxDC(new wxGCDCImplEx(this, dc)) {}

wxGCDCEx::wxGCDCEx(const wxWindowDC& dc) : wxDC(new wxGCDCImplEx(this, dc)) {}

wxGCDCEx::wxGCDCEx(wxGraphicsContext* context) : wxDC(new wxGCDCImplEx(this, context)) {}

wxGCDCEx::wxGCDCEx() : wxDC(new wxGCDCImplEx(this)) {}

wxGCDCEx::~wxGCDCEx() = default;

wxGCDCImplEx* wxGCDCEx::GetImplEx(wxDC& source) {
    auto* impl = dynamic_cast<wxGCDCImplEx*>(GetImpl());
    if (impl != nullptr) impl->SetBlitTarget(&source);
    return impl;
}

wxDC* wxGCDCEx::GetTargetDC(const wxDC* dc) {
    if (dc == nullptr) return nullptr;
    const auto* impl = dynamic_cast<const wxGCDCImplEx*>(dc->GetImpl());
    return impl != nullptr ? impl->GetBlitTarget() : nullptr;
}

wxGraphicsContext* GetGraphicsDCContext(const wxDC& dc) {
    if (dynamic_cast<const wxGCDC*>(&dc) == nullptr && dynamic_cast<const wxGCDCEx*>(&dc) == nullptr) return nullptr;
    return dc.GetGraphicsContext();
}
