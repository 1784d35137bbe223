#pragma once

// The numeric circle: a centre and a radius. The circle constructions also treat a circle as
// the point (centre x, centre y, radius) of a space, hence the conversions with s_vector3D.

#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_geometry.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class transform;

class s_circle : public s_geometry {
  public:
    s_point center;
    // Stored as given: no sign check, a construction may produce a negative radius.
    HBReal radius;

    // Centre (0, 0), radius 0.
    s_circle() = default;
    s_circle(const s_point& centre, HBReal r) : center(centre), radius(r) {}
    s_circle(HBReal x, HBReal y, HBReal r) : center(x, y), radius(r) {}
    // The circle (x, y) with radius z, a point of centre-radius space.
    explicit s_circle(const s_vector3D& v) : center(v.x, v.y), radius(v.z) {}
    s_circle(const s_circle&) = default;
    s_circle& operator=(const s_circle&) = default;

    s_point Center() const { return center; }

    // (cx, cy, cx^2 + cy^2 - r^2): the circle x^2 + y^2 - 2 cx x - 2 cy y + (cx^2 + cy^2 - r^2) = 0
    // in the three numbers the constructions of circles from three conditions use.
    s_vector3D EquationVector() const;
};

static_assert(std::is_nothrow_copy_constructible_v<s_circle>);
static_assert(std::is_nothrow_copy_assignable_v<s_circle>);

// The image of the circle under t: centre mapped, radius |Scale(t) r| (Scale is the square root
// of |det|). A shear or a non-uniform scaling still gives a circle, of the same area as the
// true image ellipse.
s_circle TransformCircle(const transform& t, const s_circle& circle);

// |SignedDistance(centre, line)| - radius: negative when the line cuts the circle, 0 when it
// touches, positive when it misses (for a line with unit normal).
inline HBReal LineCircleGap(const s_line& line, const s_circle& circle) {
    return LineCircleGap(line, circle.center, circle.radius);
}

}  // namespace qb
