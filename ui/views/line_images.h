#pragma once

// The straight-line items on the canvas: a segment between its two end points with
// optional filled arrowheads, an infinite line across the visible area, and a coordinate
// axis, whose tick marks and numbers the draw view adds (through the view services).
// Segments and lines draw into layer 1, axes into layer 0, so that picking prefers the
// figure's own lines over the axes.

#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "ui/views/item_image.h"

namespace qb {

class ktItem;

// The arrowhead placements of a segment ("Segment Arrow Heads").
namespace ktSegmentArrowheads {
inline constexpr int kNone = 0;
inline constexpr int kStartPoint = 1;
inline constexpr int kEndPoint = 2;
inline constexpr int kMidPoint = 3;
inline constexpr int kStartAndEndPoints = 4;
}  // namespace ktSegmentArrowheads

// The pick category of a segment's midpoint, which wins over the lines' 6.
inline constexpr int kSegmentMidpointCategory = 3;

class ktLineSegmentImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // The segment between the two ends its engine segment has at the trial value.
    void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     const ktItem::ItemLookup* lookup, const SymScalar& variable,
                     const HBReal& trialValue) const override;
    // 3 when the pick box's centre lies within half its width plus 3 pixels of the
    // segment's on-screen midpoint, else the item's category.
    int GetCategory(const ktItem* item, const ViewTransform* view,
                    const wxRect& pickBox) const override;

    // The segment between two world points in the item's pen, with the arrowheads its
    // placement asks for (filled, in the line colour).
    static void DrawBetween(dvDC& dc, const ViewTransform& view, const ktItem& item,
                            const s_point& start, const s_point& end);
};

class ktLineInfiniteImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    // The line clipped to the DC's view rectangle.
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // The line its engine object is at the trial value (only for infinite-line items).
    void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     const ktItem::ItemLookup* lookup, const SymScalar& variable,
                     const HBReal& trialValue) const override;

protected:
    // The piece of the line inside the device rectangle, drawn in the item's pen (left set
    // on the DC: the caller saves and restores the pen); false
    // (nothing drawn) when the line misses it. The device ends are given back.
    static bool DrawClipped(dvDC& dc, const ViewTransform& view, const ktItem& item,
                            const s_line& line, const wxRect& deviceRect, s_point& first,
                            s_point& second);
};

class ktLineAxisImage : public ktLineInfiniteImage {
public:
    using ktLineInfiniteImage::ktLineInfiniteImage;

    // The axis clipped to the canvas (whatever the DC's view rectangle), then its ticks
    // when it runs horizontally (orientation 1) or vertically (2).
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
};

}  // namespace qb
