#pragma once

// Axis-aligned rectangles of the numeric geometry: bounds of figures and curves, clipping
// windows, plot extents.

#include <cstdint>
#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_geometry.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_segment.h"

namespace qb {

class s_circle;
class s_ellipse;
class s_line;
class transform;

// A rectangle with y growing upwards (top is the largest y). It is empty (hasValue 0) until it
// is constructed with bounds or a first point is included; an empty rectangle still holds
// (0, 0, 0, 0), so callers check hasValue before trusting the bounds.
//
// Bounds and coordinates are compared in the kind-aware order of HBReal throughout, so an
// infinite bound or point orders beyond every finite one; for finite values that is the plain
// numeric order.
class s_region : public s_geometry {
public:
    HBReal left;
    HBReal right;
    HBReal top;
    HBReal bottom;
    std::int32_t hasValue = 0;

    // Empty.
    s_region() = default;
    s_region(const s_region&) = default;
    s_region& operator=(const s_region&) = default;
    // The bounding box of two points.
    s_region(const s_point& p1, const s_point& p2);
    // left = x.first, right = x.second, bottom = y.first, top = y.second (not reordered).
    s_region(const HBRealPair& xRange, const HBRealPair& yRange)
        : left(xRange.first),
          right(xRange.second),
          top(yRange.second),
          bottom(yRange.first),
          hasValue(1) {}
    // The bounds as given (not reordered).
    s_region(HBReal left_, HBReal bottom_, HBReal right_, HBReal top_)
        : left(left_), right(right_), top(top_), bottom(bottom_), hasValue(1) {}

    // Whether the point lies inside or on the border. A coordinate that is indeterminate or not
    // a number lies nowhere. The hasValue flag is not consulted.
    bool Contains(const s_point& p) const;

    HBRealPair XRange() const { return {left, right}; }
    HBRealPair YRange() const { return {bottom, top}; }
    s_point TopLeft() const { return {left, top}; }
    s_point BottomRight() const { return {right, bottom}; }
    s_point BottomLeft() const { return {left, bottom}; }
    s_point TopRight() const { return {right, top}; }

    // Line-clipping position code of (x, y), or-ed bits: 8 left of left, 4 right of right,
    // 2 below bottom, 1 above top, each beyond a tolerance of 1e-12. 0: inside or on the border.
    int Outcode(const HBReal& x, const HBReal& y) const;
    // Whether the rectangles overlap; touching (or overlapping by less than 1e-12) counts.
    bool Intersects(const s_region& other) const;
    // Whether the segment p1-p2 has a point in the rectangle.
    bool IntersectsSegment(const s_point& p1, const s_point& p2) const;

    // Grows the rectangle to hold the point; the first point of an empty rectangle becomes its
    // bounds. A point with a coordinate that is indeterminate or not a number is skipped: it has
    // no place to be held at.
    void Include(const s_point& p);
    // Widens a width or height below 1e-8 to 0.1 (to the right and upwards).
    void EnsureExtent();

    // --- Clipping and curve tests ----------------------------------------------------------------
    // The drawing layer clips every frame with these, so they allocate nothing. The curve tests
    // ask only whether the outline of the curve meets the rectangle: a rectangle lying wholly
    // inside a disc or an ellipse does not meet its outline.

    // The piece of the infinite line n.p + c = 0 inside the region. The line is first cut with
    // the horizontal lines through top and bottom (P on top, Q on bottom) when |n.x| > |n.y|,
    // else with the vertical lines through left and right (P on left, Q on right), dividing by
    // the larger normal component; the segment P-Q is then clipped by s_segment::ClipToRegion.
    // A zero normal gives non-finite points and visible false.
    s_segment ClipLine(const s_line& line, bool& visible) const;

    // Whether the line passes through the rectangle: a corner on the line (HBReal::Sign of its
    // signed distance is 0), or corners on both sides. Corners are compared with TopLeft in the
    // order BottomRight, TopRight, BottomLeft.
    bool IntersectsLine(const s_line& line) const;

    // Whether the circle's outline meets the rectangle:
    // - centre in the rectangle: true unless all four corners lie inside the disc (distance < r);
    // - otherwise: corners inside and outside the disc: true; all inside: false; all outside:
    //   true when the nearest edge is within r.
    bool IntersectsCircle(const s_circle& circle) const;

    // Whether the conic's outline meets the rectangle. "Inside" is the side where the conic's
    // equation is negative (the interior of an ellipse or parabola, the region between the
    // branches of a hyperbola, for the coefficients the constructors produce).
    // - Corners both inside and outside: true (the outline crosses the border).
    // - All four inside: false for an ellipse, a parabola and the other kinds, whose inside is
    //   convex or lies on both sides of the outline; for a hyperbola, whose inside is not
    //   convex, a branch can still poke into the rectangle through one edge and out through the
    //   same edge, so the edges decide as below.
    // - All four outside: for an ellipse or hyperbola, true when the rectangle meets one of its
    //   two axis segments (point2 and its mirror image in the centre; the end of the second
    //   semi-axis, taken perpendicular to the first, and its mirror image), which lie inside the
    //   curve; the axis segments of the other kinds are not inside the curve and are not used.
    //   Otherwise true when one of the edges top, right, bottom, left meets the curve
    //   (IntersectSegmentConic).
    bool IntersectsConic(const s_ellipse& conic) const;

    // The bounding box of the images of the four corners of region under t (TopLeft first, then
    // BottomLeft, TopRight, BottomRight). Images with an indeterminate coordinate are skipped
    // (Include); the first corner's image always sets the starting box.
    static s_region Transformed(const transform& t, const s_region& region);
};

static_assert(std::is_nothrow_copy_constructible_v<s_region>);

}  // namespace qb
