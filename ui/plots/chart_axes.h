#pragma once

// The two axis layers of a chart (mpScaleX, mpScaleY) and where their lines, ticks and
// labels go. An axis runs through the world origin when the origin is in view; otherwise
// it sticks to the side of the rectangle the origin lies beyond, on a row or column of a
// tick of the other axis, so that it stays readable while the user pans away. The layout
// is computed in pixels relative to the rectangle's centre, from the view and the sizes of
// the texts, so it is checked without a display.

#include <functional>
#include <vector>

#include "ui/plots/chart_layer.h"

namespace qb {

struct ktAxisSegment {
    wxPoint from;
    wxPoint to;
};

struct ktAxisLabel {
    wxString text;
    wxPoint topLeft;
};

// Placement of an axis: 1 through the origin's row or column, 2 at the bottom (x axis) or
// left (y axis) side, 0 at the top or right side. The label side is the placement, or 4
// when the origin is in view and the axis would otherwise have gone to side 2: the labels
// then go above the x axis and to the right of the y axis.
struct ktAxisLayout {
    int placement = 1;
    int side = 1;
    ktAxisSegment line;
    std::vector<ktAxisSegment> ticks;
    std::vector<ktAxisLabel> labels;  // tick labels, then the axis name when shown
};

using ktTextMeasure = std::function<wxSize(const wxString&)>;

// Layouts for a rectangle of width x height pixels; empty (no line, ticks or labels) when
// a scale is not a positive finite number.
ktAxisLayout LayoutChartXAxis(int width, int height, const ktChartView& view, const wxString& name,
                              const ktTextMeasure& measure);
ktAxisLayout LayoutChartYAxis(int width, int height, const ktChartView& view, const ktTextMeasure& measure);

// An axis layer: its name is the axis's name (the x axis shows it at its end; the y axis
// has none).
class mpScaleAxis : public mpLayer {
public:
    explicit mpScaleAxis(const wxString& name);
    // Sets the device origin's offset to the rectangle's centre and clips to the rectangle
    // for the drawing; the context's clipping and origin are as before afterwards.
    void Plot(wxDC& dc, const wxRect& rect, const ktChartView& view, int alpha) override;
    using mpLayer::Plot;

protected:
    virtual ktAxisLayout Layout(int width, int height, const ktChartView& view,
                                const ktTextMeasure& measure) const = 0;
};

class mpScaleX final : public mpScaleAxis {
public:
    using mpScaleAxis::mpScaleAxis;

protected:
    ktAxisLayout Layout(int width, int height, const ktChartView& view,
                        const ktTextMeasure& measure) const override;
};

class mpScaleY final : public mpScaleAxis {
public:
    using mpScaleAxis::mpScaleAxis;

protected:
    ktAxisLayout Layout(int width, int height, const ktChartView& view,
                        const ktTextMeasure& measure) const override;
};

}  // namespace qb
