/*
 * Keeps the pen, font and text colour of a chart layer, works an alpha into the colours, and
 * forwards drawing into a window to the rectangle form of Plot.
 */
#include "ui/plots/chart_layer.h"

#include <algorithm>

#include "ui/plots/chart_window.h"

namespace qb {

wxColour ChartColourWithAlpha(const wxColour& colour, int alpha) {
    if (!colour.IsOk()) return colour;
    // Without the clamp the cast would wrap: 256 would become 0, fully transparent.
    return wxColour(colour.Red(), colour.Green(), colour.Blue(),
                    static_cast<unsigned char>(std::clamp(alpha, 0, 255)));
}

mpLayer::mpLayer() : pen_(*wxBLACK, 1, wxPENSTYLE_SOLID), font_(*wxNORMAL_FONT), fontColour_(*wxBLACK) {}

void mpLayer::Plot(wxDC& dc, const mpWindow& window) {
    Plot(dc, window.GetClientRect(), window.GetView(), 255);
}

void mpLayer::ApplyAlpha(int alpha) {
    if (pen_.IsOk()) pen_.SetColour(ChartColourWithAlpha(pen_.GetColour(), alpha));
    fontColour_ = ChartColourWithAlpha(fontColour_, alpha);
}

}  // namespace qb
