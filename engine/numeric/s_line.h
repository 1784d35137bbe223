#pragma once

// The numeric infinite line n.p + c = 0 and the point, segment and circle distances built on
// it.

#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_geometry.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

// A line a x + b y + c = 0 with normal n = (a, b). The normal need not have unit length;
// once it has (Normalize), n.p + c is the signed distance of p, positive on the side the
// normal points to. Negating both n and c gives the same points with the opposite orientation.
class s_line : public s_geometry {
public:
    s_vector n{HBReal(1.0), HBReal(0.0)};
    HBReal c;

    // The line x = 0.
    s_line() = default;
    s_line(const s_line&) = default;
    s_line& operator=(const s_line&) = default;
    // The line with this normal through the point: c = (-n).p.
    s_line(const s_vector& normal, const s_point& through)
        : n(normal), c(Dot(normal.Negated(), through)) {}
    s_line(const s_vector& normal, HBReal constant) : n(normal), c(constant) {}
    s_line(HBReal a, HBReal b, HBReal constant) : n(a, b), c(constant) {}

    s_vector Normal() const { return n; }
    // The coefficient b.
    HBReal NormalY() const { return n.y; }
    // The same points with n and c negated.
    s_line Reversed() const { return {n.Negated(), HBReal::Negate(c)}; }
    // Scales n to unit length (and c with it). A normal shorter than 1e-8 (which includes every
    // normal Length rounds to 0) leaves the line unchanged.
    void Normalize();
    // (-c) n: the foot of the perpendicular from the origin when n has unit length.
    s_point BasePoint() const { return s_point(HBReal::Negate(c) * n); }

    // The counter-clockwise angle from this line's normal to the other's, in [0, 2 pi).
    HBReal AngleTo(const s_line& other) const;
    // The direction of the normal, in [0, 2 pi).
    HBReal NormalAngle() const;
};

static_assert(std::is_nothrow_copy_constructible_v<s_line>);

// Dot(p, n) + c: the signed distance of p for a line with unit normal.
inline HBReal SignedDistance(const s_point& p, const s_line& line) {
    return Dot(p, line.n) + line.c;
}

// The distance from q to the closest point of the segment a-b. A segment shorter than 1e-10
// counts as the point a; every distance below 1e-6 comes out as exactly 0.
HBReal DistancePointToSegment(const s_point& q, const s_point& a, const s_point& b);

// Whether the segments p0-p1 and p2-p3 meet: 0 no common point; 2 an end of the second segment
// lies on the first (within 1e-6); 1 any other contact. Parallel segments are decided by the
// distances of the end points from the other segment.
int SegmentsIntersect(const s_point& p0, const s_point& p1, const s_point& p2, const s_point& p3);

// |SignedDistance(centre, line)| - radius: negative when the line cuts the circle, 0 when it
// touches, positive when it misses (for a line with unit normal).
inline HBReal LineCircleGap(const s_line& line, const s_point& centre, HBReal radius) {
    return HBReal::Abs(SignedDistance(centre, line)) - radius;
}

}  // namespace qb
