#pragma once

// Axis-aligned rectangles of the numeric geometry: bounds of figures and curves, clipping
// windows, plot extents.

#include <cstdint>
#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_geometry.h"
#include "engine/numeric/s_point.h"

namespace qb {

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
};

static_assert(std::is_nothrow_copy_constructible_v<s_region>);

}  // namespace qb
