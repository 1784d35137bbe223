#pragma once

// Vectors on the canvas: an arrow from the vector's first end point to its second, the
// shaft in the item's line pen and a head filled in its line colour, sized by the item's
// character width. Layer 1; a vector is picked as a plain target and opens no editor.

#include "engine/numeric/s_point.h"
#include "ui/views/item_image.h"

namespace qb {

class ktVector;

class ktVectorImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    // Nothing when either end point is missing.
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // The arrow between the end points' positions at the trial value; nothing when either
    // cannot be evaluated there.
    void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     const ktItem::ItemLookup* lookup, const SymScalar& variable,
                     const HBReal& trialValue) const override;

    // The shaft from tail to tip (world points), then a filled head of half-width
    // trunc(0.8 cw) and length trunc(3.2 cw) at the tip; a shaft shorter than the head gets
    // no head.
    static void DrawArrow(dvDC& dc, const ViewTransform& view, const ktVector& vector,
                          s_point tail, s_point tip);
};

}  // namespace qb
