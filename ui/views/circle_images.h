#pragma once

// Circles of the figure: a disc filled with the circle's fill (with its transparency's
// alpha) and outlined with its line pen, handed whole to DrawClippedCircle, which keeps
// the fill right when the circle is far larger than the window. At a trial value of an
// engine variable (envelopes) the circle is drawn as an outline only. The curve-tracing
// mode draws a part of a circle between two angles. Everything goes to layer 1.

#include <wx/brush.h>

#include "engine/numeric/s_point.h"
#include "ui/views/item_image.h"

namespace qb {

class ktCircle;

class ktCircleImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // The circle its centre and through-point make at the trial value, without fill;
    // nothing when either cannot be evaluated there.
    void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     const ktItem::ItemLookup* lookup, const SymScalar& variable,
                     const HBReal& trialValue) const override;

    // The circle about the world centre through the world point: its real device box goes
    // to DrawClippedCircle with the item's scaled pen and the brush given (null: the
    // item's own fill).
    static void DrawCircleShape(dvDC& dc, const ViewTransform& view, const ktCircle& circle,
                                s_point centre, s_point point, const wxBrush* brush);
    // The part of the circle from the start to the end angle (degrees, counter-clockwise),
    // without fill, in the whole-pixel box of the circle.
    static void DrawArcBetweenAngles(dvDC* dc, const ViewTransform* view,
                                     const ktItemWeakRef& item, double startDegrees,
                                     double endDegrees);
};

}  // namespace qb
