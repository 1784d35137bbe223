#pragma once

// The zoomed fonts, pens and math styles that every item image draws with. Sizes follow the
// view's scale factor, so that text and lines keep their size relative to the figure when
// the user zooms; each scaled size is truncated and kept at least 1. A null transform means
// no scaling (scale factor 1).

#include <wx/font.h>
#include <wx/pen.h>

#include "engine/numeric/hbreal.h"
#include "ui/notation/math_style.h"

namespace qb {

class ViewTransform;
class dvDC;
class ktDisplayProperties;
class ktItem;

// The view's scale factor through the installed view services; 1 for a null transform.
HBReal GetViewScaleFactor(const ViewTransform* view);
// trunc(value x scale), at least 1.
int ScaleAtLeastOne(int value, const HBReal& scale);

// The item's text font for its display kind, its point size scaled. The toolkit's normal
// font for a null item.
wxFont MakeItemFont(const ktItem* item, const ViewTransform* view);
// The DC's character width in the item's text font (scaled when a transform is given); the
// DC's font is the same afterwards. 0 for a null DC or item.
int GetItemCharWidth(dvDC* dc, const ViewTransform* view, const ktItem* item);
// The display kind's line pen with its width scaled.
wxPen MakeScaledPen(const ktDisplayProperties& properties, int kind, const ViewTransform* view);
// Typeset mode, the item's font and text colour, the scale factor as pen width, and the
// item's decimal digits (the Math kind's defaults where the item sets none). Value images
// then set the mode to the item's value mode.
dvMathStyle MakeItemMathStyle(const ktItem* item, const ViewTransform* view);

// A real device coordinate as a pixel, rounded half away from zero (saturating at the ends
// of the int range).
int RoundHalfAway(const HBReal& value);

}  // namespace qb
