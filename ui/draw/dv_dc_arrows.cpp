// Arrows, arrowheads, device arcs and culled text of dvDC: the marks the item images draw
// in real device coordinates.

#include <cmath>

#include "engine/numeric/math_constants.h"
#include "engine/numeric/transform.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/plane_geometry.h"

namespace qb {

namespace {

// Turns arrows, arrowheads, arcs and text given in real device coordinates into whole-pixel
// drawing calls. An arrow is sized either by explicit head dimensions or by the character width; a
// lone head is built from two side points turned about the reversed direction. Style 0 strokes the
// two sides, style 1 fills the triangle, and another value draws no head. Where a view test is
// made here, it comes before the fill or the text call.
constexpr int kArrowStyleOpen = 0;
constexpr int kArrowStyleFilled = 1;

// The side point of an arrowhead: the tip plus the reversed direction turned by the angle.
s_vector ArrowheadOffset(const s_vector& direction, double angleRadians, int sideLength) {
    // Negating first makes the sides run back from the tip. The direction is not normalized here,
    // so a vector of length 2 doubles the side.
    const s_vector turned =
        transform::ApplyToVector(transform::Rotation(HBReal(angleRadians)), direction.Negated());
    return HBReal(static_cast<double>(sideLength)) * turned;
}

// Rounds toward zero so that mirrored offsets stay mirrored: 3.7 gives 3 and -3.7 gives -3, where
// a floor would give -4.
int TruncateOffset(const HBReal& v) { return static_cast<int>(std::trunc(v.GetValue())); }

}  // namespace

bool dvDC::DrawArrow(s_point tail, s_point tip, int style, int headHalfWidth, int headLength) {
    s_vector d = tail - tip;
    // A shaft shorter than the head draws nothing. The length is rounded up first, so 9.2 still
    // takes a head of 10. A positive headLength also keeps a zero vector from reaching Normalize.
    if (std::ceil(d.Length().GetValue()) < headLength) return false;
    DrawSegment(tail, tip);
    d.Normalize();
    // With tail (0,0), tip (10,0), length 6 and half width 4, d is (-1,0), the normal (0,-1), the
    // base (4,0) and the corners (4,-4) and (4,4).
    const s_vector normal(HBReal::Negate(d.y), d.x);
    const s_point base = tip + HBReal(static_cast<double>(headLength)) * d;
    const s_vector side = HBReal(static_cast<double>(headHalfWidth)) * normal;
    const s_point left = base + side;
    const s_point right = base - side;
    const wxPoint pixels[3] = {RoundToPixel(tip), RoundToPixel(left), RoundToPixel(right)};
    if (culling_) {
        wxRect cover(0, 0, 0, 0);
        for (const wxPoint& p : pixels) RectExtend(cover, p.x, p.y);
        const s_region head(s_point(HBReal(cover.x), HBReal(cover.y)),
                            s_point(HBReal(cover.x + cover.width), HBReal(cover.y + cover.height)));
        // The shaft has already been drawn here, so false means no head rather than nothing drawn.
        if (!head.Intersects(GetViewRegion())) return false;
    }
    if (style == kArrowStyleOpen) {
        DrawSegment(tip, left);
        DrawSegment(tip, right);
    } else if (style == kArrowStyleFilled) {
        DrawPolygon(3, pixels, 0, 0, true, wxODDEVEN_RULE);
    }
    return true;
}

bool dvDC::DrawFontArrow(s_point tail, s_point tip, int style) {
    const int w = GetCharWidth();
    // The integer division rounds down: a character width of 7 gives a half width of 7 and a
    // length of 10.
    return DrawArrow(tail, tip, style, w, 3 * w / 2);
}

void dvDC::DrawArrowhead(const s_point& tip, const s_vector& direction, double halfAngleDegrees,
                         int sideLength, int style) {
    const double theta = halfAngleDegrees * kPi / 180.0;
    const s_point s1 = tip + ArrowheadOffset(direction, theta, sideLength);
    const s_point s2 = tip + ArrowheadOffset(direction, -theta, sideLength);
    if (style == kArrowStyleOpen) {
        DrawSegment(tip, s1);
        DrawSegment(tip, s2);
    } else if (style == kArrowStyleFilled) {
        // The head is drawn when its far edge or one of its sides meets the padded view.
        const s_region padded = RectToRegion(GetPaddedViewRect());
        // All three sides are tested because a long head can cross the view with its tip outside
        // it.
        if (!padded.IntersectsSegment(s1, s2) && !padded.IntersectsSegment(tip, s1) &&
            !padded.IntersectsSegment(tip, s2))
            return;
        const wxPoint pixels[3] = {RoundToPixel(tip), RoundToPixel(s1), RoundToPixel(s2)};
        DrawPolygon(3, pixels, 0, 0, true, wxODDEVEN_RULE);
    }
}

void dvDC::DrawArrowheadAtPixel(const wxPoint& tip, const s_vector& direction,
                                double halfAngleDegrees, int sideLength, int style) {
    const double theta = halfAngleDegrees * kPi / 180.0;
    const s_vector v1 = ArrowheadOffset(direction, theta, sideLength);
    const s_vector v2 = ArrowheadOffset(direction, -theta, sideLength);
    // Offsets are cut to whole pixels before being added to the tip, so equal arguments give the
    // same head shape at every tip pixel.
    const wxPoint o1(TruncateOffset(v1.x), TruncateOffset(v1.y));
    const wxPoint o2(TruncateOffset(v2.x), TruncateOffset(v2.y));
    if (style == kArrowStyleOpen) {
        DrawLine(tip, tip + o1);
        DrawLine(tip, tip + o2);
    } else if (style == kArrowStyleFilled) {
        const wxPoint pixels[3] = {tip, tip + o1, tip + o2};
        DrawPolygon(3, pixels, 0, 0, true, wxODDEVEN_RULE);
    }
}

void dvDC::DrawDeviceArc(const s_point& start, const s_point& end, const s_point& centre) {
    const wxPoint s = RoundToPixel(start);
    const wxPoint e = RoundToPixel(end);
    const wxPoint c = RoundToPixel(centre);
    DrawArc(s.x, s.y, e.x, e.y, c.x, c.y);
}

// Fills box even when it returns false; with culling off the result is always true.
bool dvDC::PlaceTextClipped(const wxSize& extent, const s_point& topLeft, wxRect& box) const {
    const wxPoint corner = RoundToPixel(topLeft);
    box = wxRect(corner, extent);
    // The region starts at the unrounded corner but ends at the rounded one plus the extent: a
    // left of 10.4 and a width of 50 span 10.4 to 60.
    const s_region region(topLeft, s_point(HBReal(static_cast<double>(corner.x) + extent.x),
                                           HBReal(static_cast<double>(corner.y) + extent.y)));
    return !culling_ || region.Intersects(GetViewRegion());
}

void dvDC::DrawTextClipped(const wxString& text, const s_point& topLeft) {
    wxRect box;
    if (PlaceTextClipped(TextExtent(text), topLeft, box)) DrawText(text, box.x, box.y);
}

}  // namespace qb
