/*
 * Computes a circle's equation numbers and its image under a transform.
 */
#include "engine/numeric/s_circle.h"

#include "engine/numeric/transform.h"

namespace qb {

s_vector3D s_circle::EquationVector() const {
    const HBReal x = center.x;
    const HBReal y = center.y;
    // Centre (3, 4) with radius 5 or -5 gives (3, 4, 0).
    return s_vector3D(x, y, x * x + y * y - radius * radius);
}

s_circle TransformCircle(const transform& t, const s_circle& circle) {
    // A negative stored radius comes out positive here.
    return s_circle(transform::ApplyToPoint(t, circle.center),
                    HBReal::Abs(t.Scale() * circle.radius));
}

}  // namespace qb
