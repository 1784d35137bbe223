#pragma once

// The figure's points and polygons. A point is a filled disc in the Point kind's colour,
// of the Point kind's size; since every line, circle and polygon is defined by points,
// these discs are the visible end points and vertices of the figure. A polygon is its
// region filled with the item's fill (with the transparency's alpha) and outlined with its
// line pen. Both draw into layer 1, so a point or a polygon is picked as part 1.

#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>

#include "engine/numeric/s_point.h"
#include "ui/views/item_image.h"

namespace qb {

class ktDisplayProperties;
class ktPoint;
class ktPolygon;

// The rim of the point symbol: the kind's point colour, 2 pixels wide (not scaled), solid.
wxPen MakePointPen(const ktDisplayProperties& properties, int kind);
// The disc of the point symbol: the kind's point colour, solid.
wxBrush MakePointBrush(const ktDisplayProperties& properties, int kind);

class ktPointImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // The symbol where the point is with the variable at the trial value; nothing when a
    // coordinate is not finite there.
    void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     const ktItem::ItemLookup* lookup, const SymScalar& variable,
                     const HBReal& trialValue) const override;
    // A highlighted point is marked by a disc of the highlight colour reaching well beyond
    // the symbol, ringed in that colour darkened and opaque: the plain highlight of a disc a
    // few pixels across is a rim too thin and too pale to be seen.
    void DrawHighlight(dvDC* dc, const ktItemWeakRef& item, const dvShapeSet& shapes, int part,
                       const wxColour& colour, int width) const override;

    // The point's position on the device; (0, 0) without a transform.
    static s_point GetDevicePosition(const ktItem& point, const ViewTransform* view);
    // The disc at the device centre: radius Point.Size times the view's scale factor,
    // truncated and at least 1, always in the Point kind's size and colour.
    static void DrawSymbol(dvDC& dc, const ViewTransform* view, const ktItem& point,
                           const s_point& centre);
};

class ktPolygonImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // The straight-sided polygon through the vertices' positions at the trial value;
    // nothing when any of them is not finite there.
    void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     const ktItem::ItemLookup* lookup, const SymScalar& variable,
                     const HBReal& trialValue) const override;

    // The region through the world points, filled and outlined, clipped to the view region;
    // nothing for no points.
    static void DrawPoints(dvDC& dc, const ViewTransform& view, const ktPolygon& polygon,
                           const std::vector<s_point>& points);
};

}  // namespace qb
