#pragma once

// ktKeptAxesLayer: the document's axis lines, with their ticks and numbers, drawn into the
// kept background picture of a draw view's screen paints. At a high zoom the axes' pens
// and numbers grow with the zoom, and stroking them at every paint costs more than the
// rest of the figure; kept in the picture they are copied with the grid. The layer knows
// what decides the axes' pixels (their styles, the zoom, and the shapes the paint's record
// pass filed for them in device pixels), so the picture is drawn again only when one of
// these changed, and moved when all of them moved alike.

#include <functional>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "doc/items/item_reference.h"
#include "ui/draw/background_picture.h"
#include "ui/draw/dv_shape_set.h"

namespace qb {

// What decides an axis's pixels besides where it lies: the pens of the line and the
// ticks, the numbers' font and colour, the units and subdivisions, whether numbers are
// written and whether the view shows ticks at all.
struct ktAxisDrawingStyle {
    wxPen linePen;
    wxPen tickPen;
    wxFont labelFont;
    wxColour labelColour;
    int units = 0;
    int subdivisions = 0;
    bool labels = false;
    bool ticksShown = false;
    bool operator==(const ktAxisDrawingStyle& other) const;
    bool operator!=(const ktAxisDrawingStyle& other) const { return !(*this == other); }
};

class ktKeptAxesLayer : public ktBackgroundLayer {
public:
    struct Axis {
        ktItemWeakRef item;
        ktAxisDrawingStyle style;
        // What the axis drew at the paint, in device pixels.
        dvShapeSet shapes;
    };
    // Draws the axes on a context, as their items draw on the screen.
    using Drawer = std::function<void(dvDC&)>;

    ktKeptAxesLayer(std::vector<Axis> axes, double zoom, Drawer drawer);

    void DrawOn(dvDC& dc) const override;
    // The same axis items in the same order, drawn in the same style at the same zoom,
    // every shape moved by the offset. With places to redraw, a line along the x or y
    // direction (the axis line, which runs across the whole view) may have other ends:
    // the places around the ends are then to be redrawn.
    bool IsMovedCopyOf(const ktBackgroundLayer& other, const wxPoint& offset, const wxRect& area,
                       std::vector<wxRect>* redraw) const override;

    // Around every shape the axes drew, as far as its pixels may reach.
    wxRegion GetCover() const override;

    const std::vector<Axis>& GetAxes() const { return axes_; }
    // How far pixels may reach beyond the shape filed for them: anti-aliased edges, and
    // for texts and pictures (filed as their boxes) glyphs that lean or hang out of the box.
    static int ReachBeyond(const dvShapeSet::Shape& shape);
    // One item and the same, not another that took its place in memory.
    static bool IsSameItem(const ktItemWeakRef& a, const ktItemWeakRef& b);

private:
    std::vector<Axis> axes_;
    double zoom_;
    // Refers to the view that planned the layer: only called while it paints. A kept
    // picture's plan holds the layer only to compare it with the next.
    Drawer drawer_;
};

}  // namespace qb
