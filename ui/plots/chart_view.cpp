/*
 * Converts between world points and pixels for a view, finds the nearest point on a segment, and
 * derives tick spacing and label decimals from a scale.
 */
#include "ui/plots/chart_view.h"

#include <algorithm>
#include <cmath>

namespace qb {

wxPoint ChartWorldToDevice(const wxRect& rect, const ktChartView& view, double x, double y) {
    const double left = view.centreX - rect.width / view.scaleX * 0.5;
    const double top = rect.height / view.scaleY * 0.5 + view.centreY;
    // The casts cut toward zero; the half pixel makes that a rounding for pixels in view.
    const int px = static_cast<int>(view.scaleX * (x - left) + rect.x + 0.5);
    const int py = static_cast<int>(view.scaleY * (top - y) + rect.y + 0.5);
    return wxPoint(px, py);
}

ktChartPoint ChartDeviceToWorld(const wxRect& rect, const ktChartView& view, int px, int py) {
    ktChartPoint p;
    p.x = view.centreX - rect.width / view.scaleX * 0.5 + px / view.scaleX;
    p.y = rect.height / view.scaleY * 0.5 + view.centreY - py / view.scaleY;
    return p;
}

ktChartPoint ChartClosestPointOnSegment(const ktChartPoint& a, const ktChartPoint& b, const ktChartPoint& p) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // The negated test also catches a length that is NaN, before the division.
    if (!(lengthSquared > 0.0)) return a;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return {a.x + t * dx, a.y + t * dy};
}

// A scale of 50 gives 128 / 50 = 2.56, so exponent 0 and ticks 50 pixels apart; 200 gives 0.64, so
// exponent -1, step 0.1 and ticks 20 pixels apart.
int ChartTickExponent(double scale) { return static_cast<int>(std::floor(std::log10(128.0 / scale))); }

double ChartTickStep(double scale) { return std::pow(10.0, ChartTickExponent(scale)); }

wxString FormatChartTickLabel(double value, int exponent) {
    if (exponent < 0) {
        // The inner call builds the format itself: exponent -2 yields %.2f.
        return wxString::Format(wxString::Format(wxS("%%.%df"), -exponent), value);
    }
    return wxString::Format(wxS("%.f"), value);
}

}  // namespace qb
