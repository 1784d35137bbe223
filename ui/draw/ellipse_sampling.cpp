#include "ui/draw/ellipse_sampling.h"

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

}  // namespace qb
