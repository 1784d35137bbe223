#pragma once

// The arithmetic of a chart: how a view (the world point at the middle of a pixel
// rectangle and the pixels per world unit along x and y) maps world points to pixels and
// back, how far apart the axis ticks are and how their labels read. World y grows upwards,
// pixel rows downwards. No toolkit window is needed, so all of it is checked headless.

#include <wx/gdicmn.h>
#include <wx/string.h>

namespace qb {

struct ktChartView {
    double centreX = 0.0;
    double centreY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
};

struct ktChartPoint {
    double x = 0.0;
    double y = 0.0;
};

// A world rectangle: its lower-left corner, width and height.
struct ktChartRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    // Lower edges included, upper edges excluded.
    bool Contains(const ktChartPoint& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// The pixel of a world point in the rectangle: the conversions cut toward zero after
// adding half a pixel, so that the rectangle's middle is the view's centre.
wxPoint ChartWorldToDevice(const wxRect& rect, const ktChartView& view, double x, double y);
// The world point of a pixel given relative to the rectangle's top-left corner.
ktChartPoint ChartDeviceToWorld(const wxRect& rect, const ktChartView& view, int px, int py);

// The point of the segment a-b nearest to p (a itself when the segment has no length).
ktChartPoint ChartClosestPointOnSegment(const ktChartPoint& a, const ktChartPoint& b, const ktChartPoint& p);

// The exponent k of the tick step 10^k for a scale of s pixels per unit: the largest power
// of ten not above 128 pixels' worth of world.
int ChartTickExponent(double scale);
double ChartTickStep(double scale);
// A tick's label: -k decimals when k < 0, none otherwise.
wxString FormatChartTickLabel(double value, int exponent);

}  // namespace qb
