#pragma once

// The typeset text of an annotation (its own notation instead of a result), drawn at a
// point like the value display: centred on it with ktResultDisplay::kCentred (flag 2),
// else with its top-left corner there. Annotations show their text exactly as typed, so
// the style passed in is switched to the typeset layout with 15 digits.

#include <wx/gdicmn.h>

#include "engine/notation/layout/mui_object.h"
#include "engine/numeric/s_point.h"
#include "ui/notation/math_style.h"

namespace qb {

class dvDC;

class ktNotationLabel {
public:
    // The text's rectangle; drawn (and recorded) when asked. Empty for a null DC or notation.
    wxRect Draw(dvDC* dc, const MUIRef& notation, const wxPoint& position, dvMathStyle& style,
                int flags, bool draw) const;
    wxRect DrawVisible(dvDC* dc, const MUIRef& notation, const wxPoint& position,
                       dvMathStyle& style, int flags) const {
        return Draw(dc, notation, position, style, flags, true);
    }
    wxRect GetBounds(dvDC* dc, const MUIRef& notation, const wxPoint& position,
                     dvMathStyle& style, int flags) const {
        return Draw(dc, notation, position, style, flags, false);
    }
    // Laid out at the origin with flags 0.
    wxSize GetSize(dvDC* dc, const MUIRef& notation, dvMathStyle& style) const;
    // Rounds the real device point half away from zero and draws there.
    wxRect DrawAt(dvDC* dc, const MUIRef& notation, const s_point& position, dvMathStyle& style,
                  int flags) const;
};

}  // namespace qb
