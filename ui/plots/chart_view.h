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

// The pixel of a world point in the rectangle: the conversions cut toward zero after
// adding half a pixel, so that the rectangle's middle is the view's centre.
wxPoint ChartWorldToDevice(const wxRect& rect, const ktChartView& view, double x, double y);
// The world point of a pixel given relative to the rectangle's top-left corner.
ktChartPoint ChartDeviceToWorld(const wxRect& rect, const ktChartView& view, int px, int py);

// The exponent k of the tick step 10^k for a scale of s pixels per unit: the largest power
// of ten not above 128 pixels' worth of world.
int ChartTickExponent(double scale);
double ChartTickStep(double scale);
// A tick's label: -k decimals when k < 0, none otherwise.
wxString FormatChartTickLabel(double value, int exponent);

}  // namespace qb
