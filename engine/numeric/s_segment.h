#pragma once

#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class s_region;

// The end points of a segment, first and second. A plain record outside the s_geometry
// family.
class s_segment {
public:
    s_point first;
    s_point second;

    s_segment() = default;
    s_segment(const HBReal& x1, const HBReal& y1, const HBReal& x2, const HBReal& y2)
        : first(x1, y1), second(x2, y2) {}
    s_segment(const s_vector& a, const s_vector& b) : first(a), second(b) {}

    s_point First() const { return first; }
    s_point Second() const { return second; }

    // The part of the segment inside the region (Cohen-Sutherland). visible says whether there
    // is one; when it is false the returned segment is not to be drawn.
    //
    // Five passes at most. Each pass first rejects the segment when both ends lie beyond the
    // same edge and accepts it when both lie inside (s_region::Outcode, 1e-12 beyond an edge);
    // otherwise the first four passes visit the edges left, right, bottom, top in that order and
    // move one end that lies beyond the edge onto it (the first end when it does, else the
    // second). A move onto a vertical edge X sets y1 += (y2 - y1)(X - x1) / (x2 - x1) unless
    // |x2 - x1| <= 1e-12, then x1 = X; horizontal edges likewise.
    //
    // Undecided after the fifth pass (an end still beyond an edge by rounding of the moves,
    // which happens only for a segment through a corner of the rectangle) counts as not visible.
    //
    // An end with a coordinate that is not finite (an infinite or indeterminate kind, or a
    // double that is not a finite number), or moves that overflow, give visible false and the
    // segment as given.
    s_segment ClipToRegion(const s_region& region, bool& visible) const;
};

static_assert(std::is_nothrow_copy_constructible_v<s_segment>);

}  // namespace qb
