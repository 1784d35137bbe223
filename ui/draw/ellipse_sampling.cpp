#include "ui/draw/ellipse_sampling.h"

#include <algorithm>
#include <cmath>

#include "engine/numeric/math_constants.h"
#include "engine/numeric/transform.h"

namespace qb {

std::vector<s_point> SampleEllipsePolygon(const s_ellipse& conic, int sides) {
    std::vector<s_point> points;
    if (sides <= 0) return points;
    points.reserve(static_cast<std::size_t>(sides));
    if (conic.kind != ConicKind::Ellipse) {
        for (int k = 0; k < sides; ++k) points.push_back(conic.PointAtParameter(HBReal(k * kTwoPi / sides)));
        return points;
    }
    // The conic's frame is the same for every point: built once instead of once a point,
    // which was most of the cost of drawing a clipped circle. The points are those of
    // PointAtParameter: the frame applied to (cos t, sin t).
    const transform frame = conic.FrameTransform();
    for (int k = 0; k < sides; ++k) {
        const HBReal t(k * kTwoPi / sides);
        points.push_back(transform::ApplyToPoint(frame, s_point(HBReal::Cos(t), HBReal::Sin(t))));
    }
    return points;
}

int ArcPolygonSides(double radius, double span) {
    // A chord of angle a sags r (1 - cos(a / 2)) = 2 r sin^2(a / 4) inside the circle. Written
    // with asin the angle stays exact where 1 - tolerance / r rounds to 1 (r above ~1e16),
    // and acos of it would give 0; for an infinite radius it is 0 all the same.
    const double finest =
        radius > kArcTolerance ? 4.0 * std::asin(std::sqrt(kArcTolerance / (2.0 * radius))) : kTwoPi;
    const double step = std::min(finest, kTwoPi / kEllipsePolygonSides);
    // Bounded while still a double: a count beyond int's range (span / 0 is infinite) has no
    // int to convert to.
    const double sides = std::ceil(span / step);
    if (!(sides >= 1.0)) return 1;
    return sides >= kMostArcSides ? kMostArcSides : static_cast<int>(sides);
}

}  // namespace qb
