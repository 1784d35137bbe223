#pragma once

// Arcs of the figure. An arc on a circle is drawn as a true circular arc from its first
// end point counter-clockwise (on the screen) to its second, so that exchanging the ends
// draws the complementary arc; at a trial value of a variable it keeps the angular
// positions its ends have now on the moved circle. An arc on any other curve is a curve
// like the function graphs: drawn from its cached polyline, and sampled afresh at a trial
// value. Everything goes to layer 1.

#include "ui/views/curve_images.h"

namespace qb {

class ktArcImage : public ktLineCacheItemImage {
public:
    using ktLineCacheItemImage::ktLineCacheItemImage;

    // The whole arc (from = to) or the part between the circle's angles from and to; an
    // arc on another curve goes through the curve images' cache.
    void DrawRange(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item, const HBReal& from,
                   const HBReal& to) const override;
    void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     const ktItem::ItemLookup* lookup, const SymScalar& variable,
                     const HBReal& trialValue) const override;
    int GetEditKind() const override { return -1; }

    // The item is an arc whose supporting curve item exists and is a circle in the engine.
    static bool HasCircleSupport(const ktItemWeakRef& item);
};

}  // namespace qb
