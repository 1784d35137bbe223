/*
 * Lays out the two axes of a chart in pixels relative to the rectangle's centre, then draws them.
 * mpScaleAxis::Plot prepares the context and calls the virtual Layout, which leads to
 * LayoutChartXAxis or LayoutChartYAxis; Plot then shifts the resulting line, ticks and labels by
 * the centre. Both layouts choose placement and side from the pixel of the world origin, then walk
 * the multiples of the tick step across the view. The y layout runs the x layout again, so moving
 * x labels also changes which y labels appear.
 */
#include "ui/plots/chart_axes.h"

#include <algorithm>
#include <cmath>

#include "ui/draw/dv_dc.h"

namespace qb {

namespace {

// Ticks 4 pixels long; labels 4 pixels off the axis; labels of the x axis at least 64 pixels
// apart, of the y axis at least 32.
constexpr int kAxisTickLength = 4;
constexpr int kAxisLabelGap = 4;
constexpr int kAxisXLabelSpacing = 64;
constexpr int kAxisYLabelSpacing = 32;
// How close to the bottom (25), top (10), left (40) and right (10) edges an axis may run
// before it is moved onto a tick row or column inside.
constexpr int kAxisBottomMargin = 25;
constexpr int kAxisTopMargin = 10;
constexpr int kAxisLeftMargin = 40;
constexpr int kAxisRightMargin = 10;
// A bound on the steps of the search for a tick row or column inside the rectangle: each
// step moves at least 12.8 pixels, so a few suffice; the bound only guards against a view
// that is not a number.
constexpr int kAxisSearchSteps = 100000;

// ChartTickExponent takes the logarithm of 128 / scale and the layouts divide by the scale, so
// zero, negative, infinite and NaN values have to be stopped first.
bool IsUsableScale(double scale) { return std::isfinite(scale) && scale > 0.0; }

int TruncToInt(double v) { return static_cast<int>(std::trunc(v)); }

// Pixel row of world y, column of world x, relative to the rectangle's centre.
int AxisRowOf(double y, const ktChartView& view) { return TruncToInt((view.centreY - y) * view.scaleY); }
int AxisColumnOf(double x, const ktChartView& view) { return TruncToInt((x - view.centreX) * view.scaleX); }

// Half sizes and the pixel of the world origin, counted from the centre. Integer division drops
// the odd pixel: a width of 101 gives hw 50.
struct AxisFrame {
    int hw = 0;
    int hh = 0;
    int zeroRow = 0;
    int zeroColumn = 0;
    bool originInView = false;
};

AxisFrame MakeAxisFrame(int width, int height, const ktChartView& view) {
    AxisFrame f;
    f.hw = width / 2;
    f.hh = height / 2;
    f.zeroRow = TruncToInt(view.centreY * view.scaleY);
    f.zeroColumn = -TruncToInt(view.centreX * view.scaleX);
    f.originInView = -f.hh <= f.zeroRow && f.zeroRow <= f.hh && -f.hw <= f.zeroColumn && f.zeroColumn <= f.hw;
    return f;
}

// The first multiple n * step, n counting up (or down) from n0, whose pixel satisfies the test.
template <typename PixelOf, typename Accept>
int FirstTickPixel(double n0, int direction, double step, PixelOf pixelOf, Accept accept) {
    // n is multiplied by the step afresh each time, so rounding errors do not add up. If the bound
    // runs out, the last pixel tried is returned although accept refused it.
    double n = n0;
    int pixel = pixelOf(n * step);
    for (int i = 0; i < kAxisSearchSteps && !accept(pixel); ++i) {
        n += direction;
        pixel = pixelOf(n * step);
    }
    return pixel;
}

}  // namespace

ktAxisLayout LayoutChartXAxis(int width, int height, const ktChartView& view, const wxString& name,
                              const ktTextMeasure& measure) {
    ktAxisLayout layout;
    if (!IsUsableScale(view.scaleX) || !IsUsableScale(view.scaleY)) return layout;
    const AxisFrame f = MakeAxisFrame(width, height, view);
    int placement = 1;
    if (-f.hh < f.zeroRow && f.zeroRow < f.hh) placement = 1;
    // With hh 100, an origin at row 75 or further down gives placement 2, at row -90 or further up
    // placement 0. The top test comes last, so it wins in a rectangle so low that both hold.
    if (f.zeroRow >= f.hh - kAxisBottomMargin) placement = 2;
    if (f.zeroRow <= kAxisTopMargin - f.hh) placement = 0;
    int side = placement;
    // An origin in view keeps the axis on its own row even inside a margin. Side 4 then turns
    // ticks and labels upwards, because below the line they could run off the bottom edge.
    if (f.originInView) {
        placement = 1;
        if (side == 2) side = 4;
    }
    layout.placement = placement;
    layout.side = side;

    const double xStep = ChartTickStep(view.scaleX);
    const double yStep = ChartTickStep(view.scaleY);
    const auto rowOf = [&view](double y) { return AxisRowOf(y, view); };
    int row = f.zeroRow;
    // The search starts at the edge or just beyond it and moves inwards. With hh 100, centreY 10
    // and scaleY 50 the origin is at row 500; n starts at 8 (row 100), misses the limit of 75, and
    // 9 settles the axis on row 50.
    if (placement == 2) {
        row = FirstTickPixel(std::floor((view.centreY - f.hh / view.scaleY) / yStep), 1, yStep, rowOf,
                             [&f](int r) { return r <= f.hh - kAxisBottomMargin; });
    } else if (placement == 0) {
        row = FirstTickPixel(std::ceil((view.centreY + f.hh / view.scaleY) / yStep), -1, yStep, rowOf,
                             [&f](int r) { return r >= kAxisTopMargin - f.hh; });
    }
    layout.line = {wxPoint(-f.hw, row), wxPoint(f.hw, row)};

    const int exponent = ChartTickExponent(view.scaleX);
    const double end = view.centreX + f.hw / view.scaleX;
    bool anyLabel = false;
    int lastRight = 0;
    for (double n = std::floor((view.centreX - f.hw / view.scaleX) / xStep); n * xStep < end; n += 1.0) {
        const double v = n * xStep;
        const int column = AxisColumnOf(v, view);
        const int tickEnd = side == 4 ? row - kAxisTickLength : row + kAxisTickLength;
        layout.ticks.push_back({wxPoint(column, row), wxPoint(column, tickEnd)});
        const wxString text = FormatChartTickLabel(v, exponent);
        const wxSize size = measure(text);
        const int left = column - size.x / 2;
        // Only the label is skipped; its tick is already stored. With ticks 20 pixels apart and
        // labels 20 wide, a label ending at 10 needs the next to start beyond 74, so every fifth
        // tick is labelled. Without anyLabel, the initial lastRight of 0 would drop labels left of
        // the centre.
        if (anyLabel && left <= lastRight + kAxisXLabelSpacing) continue;
        const int top = side == 4 ? row - size.y - kAxisLabelGap : row + kAxisLabelGap;
        layout.labels.push_back({text, wxPoint(left, top)});
        anyLabel = true;
        lastRight = left + size.x;
    }
    // The name goes above the line. At side 4 it rises one more text height to clear the tick
    // labels: for row 80 and text 12 high, those start at 64 and the name at 52.
    if (side != 0 && !name.empty()) {
        const wxSize size = measure(name);
        const int top = side == 4 ? row - 2 * size.y - kAxisLabelGap : row - size.y - kAxisLabelGap;
        layout.labels.push_back({name, wxPoint(f.hw - size.x - kAxisLabelGap, top)});
    }
    return layout;
}

ktAxisLayout LayoutChartYAxis(int width, int height, const ktChartView& view, const ktTextMeasure& measure) {
    ktAxisLayout layout;
    if (!IsUsableScale(view.scaleX) || !IsUsableScale(view.scaleY)) return layout;
    const AxisFrame f = MakeAxisFrame(width, height, view);
    int placement = 1;
    if (-f.hw < f.zeroColumn && f.zeroColumn < f.hw) placement = 1;
    // The same choice as for the x axis, turned sideways. The left margin is the wider one because
    // labels at side 2 extend to the left of the line.
    if (f.zeroColumn <= kAxisLeftMargin - f.hw) placement = 2;
    if (f.zeroColumn >= f.hw - kAxisRightMargin) placement = 0;
    int side = placement;
    if (f.originInView) {
        placement = 1;
        if (side == 2) side = 4;
    }
    layout.placement = placement;
    layout.side = side;

    const double xStep = ChartTickStep(view.scaleX);
    const double yStep = ChartTickStep(view.scaleY);
    const auto columnOf = [&view](double x) { return AxisColumnOf(x, view); };
    int column = f.zeroColumn;
    if (placement == 2) {
        column = FirstTickPixel(std::floor((view.centreX - f.hw / view.scaleX) / xStep), 1, xStep, columnOf,
                                [&f](int c) { return c >= kAxisLeftMargin - f.hw; });
    } else if (placement == 0) {
        column = FirstTickPixel(std::ceil((view.centreX + f.hw / view.scaleX) / xStep), -1, xStep, columnOf,
                                [&f](int c) { return c <= f.hw - kAxisRightMargin; });
    }
    layout.line = {wxPoint(column, -f.hh), wxPoint(column, f.hh)};

    // Where the axes cross, the x axis's label keeps its place: a y label that would meet
    // one of them is left out.
    std::vector<wxRect> xLabels;
    for (const ktAxisLabel& label : LayoutChartXAxis(width, height, view, wxString(), measure).labels)
        xLabels.emplace_back(label.topLeft, measure(label.text));
    const auto meetsXLabel = [&xLabels](const wxRect& box) {
        return std::any_of(xLabels.begin(), xLabels.end(), [&box](const wxRect& x) { return x.Intersects(box); });
    };

    const int exponent = ChartTickExponent(view.scaleY);
    const double end = view.centreY + f.hh / view.scaleY;
    bool anyLabel = false;
    int lastRow = 0;
    for (double n = std::floor((view.centreY - f.hh / view.scaleY) / yStep); n * yStep < end; n += 1.0) {
        const double v = n * yStep;
        const int row = AxisRowOf(v, view);
        const int tickEnd = side == 4 ? column + kAxisTickLength : column - kAxisTickLength;
        layout.ticks.push_back({wxPoint(column, row), wxPoint(tickEnd, row)});
        // Rows fall as n grows: after a label at row 0 with ticks 20 pixels apart, row -20 is
        // skipped and row -40 is labelled.
        if (anyLabel && row >= lastRow - kAxisYLabelSpacing) continue;
        const wxString text = FormatChartTickLabel(v, exponent);
        const wxSize size = measure(text);
        const int left = side == 4 ? column + kAxisLabelGap : column - size.x - kAxisLabelGap;
        // A label dropped here leaves lastRow alone, so the next tick is compared with the last
        // label really placed.
        if (meetsXLabel(wxRect(wxPoint(left, row - size.y / 2), size))) continue;
        layout.labels.push_back({text, wxPoint(left, row - size.y / 2)});
        anyLabel = true;
        lastRow = row;
    }
    return layout;
}

mpScaleAxis::mpScaleAxis(const wxString& name) { SetName(name); }

void mpScaleAxis::Plot(wxDC& dc, const wxRect& rect, const ktChartView& view, int alpha) {
    ApplyAlpha(alpha);
    wxRect oldClip;
    wxCoord clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    const bool hadClip = dc.GetClippingBox(&clipX, &clipY, &clipW, &clipH);
    oldClip = wxRect(clipX, clipY, clipW, clipH);
    dc.SetClippingRegion(rect);
    dc.SetPen(GetPen());
    dc.SetFont(GetFont());
    if (GetFontColour().IsOk()) dc.SetTextForeground(GetFontColour());

    // Texts are measured on this context, so the font has to be set before the layout is computed.
    const ktAxisLayout layout =
        Layout(rect.width, rect.height, view, [&dc](const wxString& text) { return dc.GetTextExtent(text); });
    // Pixels of the layout are relative to the rectangle's centre.
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const auto draw = [&dc, &centre](const ktAxisSegment& s) { dc.DrawLine(s.from + centre, s.to + centre); };
    if (layout.line.from != layout.line.to) draw(layout.line);
    for (const ktAxisSegment& tick : layout.ticks) draw(tick);
    for (const ktAxisLabel& label : layout.labels) dc.DrawText(label.text, label.topLeft + centre);

    // SetClippingRegion intersects with the region in force, so the narrower one has to go before
    // the old box is set again.
    RemoveClippingRegion(dc);
    if (hadClip) dc.SetClippingRegion(oldClip);
}

ktAxisLayout mpScaleX::Layout(int width, int height, const ktChartView& view, const ktTextMeasure& measure) const {
    return LayoutChartXAxis(width, height, view, GetName(), measure);
}

ktAxisLayout mpScaleY::Layout(int width, int height, const ktChartView& view, const ktTextMeasure& measure) const {
    return LayoutChartYAxis(width, height, view, measure);
}

}  // namespace qb
