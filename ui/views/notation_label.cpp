/*
 * Lays out a notation as a math box and, on request, draws it. Measuring and drawing share one
 * path, so the rectangle reported without drawing is the one a drawing call would use. The
 * caller's style is changed even when only measuring.
 */
#include "ui/views/notation_label.h"

#include "ui/draw/dv_dc.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_box.h"
#include "ui/notation/math_drawing.h"
#include "ui/views/result_image.h"

namespace qb {

wxRect ktNotationLabel::Draw(dvDC* dc, const MUIRef& notation, const wxPoint& position,
                             dvMathStyle& style, int flags, bool draw) const {
    if (dc == nullptr || !notation) return wxRect();
    style.SetMode(dvMathStyle::kTypesetMode);
    style.SetDigitCount(15);
    dvMath2D display(dc, style);
    wxPoint anchor = position;
    // Only the size of the first layout is used. A text of 40 by 20 at (10, 10) gets the anchor
    // (30, 20), which puts its corner back at (10, 10).
    if ((flags & ktResultDisplay::kCentred) == 0) {
        // The position is the top-left corner: measure first, then centre on the middle.
        const dvMathBox measured(display, notation, position, dvMathBox::kCentred, style);
        const wxRect bounds = measured.GetBoundingRect();
        anchor += wxPoint(bounds.width / 2, bounds.height / 2);
    }
    const dvMathBox box(display, notation, anchor, dvMathBox::kCentred, style);
    const wxRect rect = box.GetBoundingRect();
    if (draw) DrawMathBox(*dc, display, box, style);
    return rect;
}

wxSize ktNotationLabel::GetSize(dvDC* dc, const MUIRef& notation, dvMathStyle& style) const {
    return Draw(dc, notation, wxPoint(0, 0), style, 0, false).GetSize();
}

wxRect ktNotationLabel::DrawAt(dvDC* dc, const MUIRef& notation, const s_point& position,
                               dvMathStyle& style, int flags) const {
    if (dc == nullptr) return wxRect();
    // A null notation is left to Draw, which answers an empty rectangle.
    return Draw(dc, notation, RoundToPixel(position), style, flags, true);
}

}  // namespace qb
