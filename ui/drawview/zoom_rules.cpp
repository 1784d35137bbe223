/*
 * Decides from plain numbers and rectangles whether a zoom or scale step may start, what factor
 * fits one rectangle into another and which label a button carries, leaving it to the caller to
 * combine a factor with its limit check.
 */
#include "ui/drawview/zoom_rules.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

namespace qb {

bool CanZoomIn(int pageDeviceWidth) { return pageDeviceWidth < kLargestZoomInPageWidth; }

bool CanZoomOut(int pageDeviceWidth) { return pageDeviceWidth > kSmallestZoomOutPageWidth; }

// Equality passes here but not in CanZoomIn: a page exactly 58000 pixels wide may stay, yet no
// further step in may start from it.
bool IsZoomedPageWidthAllowed(int pageDeviceWidth) { return pageDeviceWidth <= kLargestZoomInPageWidth; }

bool CanScaleUp(double unitScale) { return unitScale < kLargestUnitScale; }

bool CanScaleDown(double unitScale) { return unitScale > kSmallestUnitScale; }

bool IsFigureLargeEnoughToFit(const wxRect2DDouble& extent) {
    return extent.m_width > 0 && extent.m_height > 0 &&
           (extent.m_width > kSmallestFigureToFit || extent.m_height > kSmallestFigureToFit);
}

wxRect2DDouble ScaleAboutCentre(const wxRect2DDouble& r, double factor) {
    const double w = r.m_width * factor;
    const double h = r.m_height * factor;
    // Half of the size change goes to each side: x 10 and width 20 with factor 1.1 give x 9 and
    // width 22, so the centre stays at 20.
    return wxRect2DDouble(r.m_x + (r.m_width - w) / 2, r.m_y + (r.m_height - h) / 2, w, h);
}

wxPoint2DDouble RectCentre(const wxRect2DDouble& r) {
    return wxPoint2DDouble(r.m_x + r.m_width / 2, r.m_y + r.m_height / 2);
}

double FitZoomFactor(const wxSize& rectDevice, const wxSize& canvas) {
    const double w = std::max(1, rectDevice.x);
    const double h = std::max(1, rectDevice.y);
    return std::min(canvas.x / w, canvas.y / h);
}

double FitScaleFactor(const wxRect2DDouble& rect, const wxRect2DDouble& visible) {
    // The negated comparisons also catch NaN, which a plain test for <= 0 would let through to the
    // divisions.
    if (!(rect.m_width > 0) || !(rect.m_height > 0) || !(visible.m_width > 0) || !(visible.m_height > 0)) return 0.0;
    return std::min(visible.m_height / rect.m_height, visible.m_width / rect.m_width);
}

wxString ZoomButtonLabel(const wxString& buttonName, bool scale) {
    struct Labels {
        const char* name;
        const char* scale;
        const char* zoom;
    };
    // wxTRANSLATE only marks the texts for the catalogue; the lookup happens at each call below,
    // so the constant table follows the current language.
    static constexpr Labels kLabels[] = {
        {"VIEW_BUTTON_ZOOM_IN", wxTRANSLATE("Scale up"), wxTRANSLATE("Zoom in")},
        {"VIEW_BUTTON_ZOOM_OUT", wxTRANSLATE("Scale down"), wxTRANSLATE("Zoom out")},
        {"VIEW_BUTTON_ZOOM_FIT", wxTRANSLATE("Scale to fit"), wxTRANSLATE("Zoom to fit")},
        {"VIEW_BUTTON_ZOOM_PAGE", wxTRANSLATE("Scale to page"), wxTRANSLATE("Zoom to page")},
        {"VIEW_BUTTON_ZOOM_SELECTION", wxTRANSLATE("Scale to selection"), wxTRANSLATE("Zoom to selection")},
        {"MOVE_OR_PAN_MODE", wxTRANSLATE("Move geometry"), wxTRANSLATE("Pan by dragging")},
    };
    for (const Labels& labels : kLabels)
        if (buttonName == labels.name) return wxGetTranslation(scale ? labels.scale : labels.zoom);
    return wxString();
}

}  // namespace qb
