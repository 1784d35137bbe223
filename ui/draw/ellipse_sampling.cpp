#include "ui/draw/ellipse_sampling.h"

#include "engine/numeric/math_constants.h"

namespace qb {

std::vector<s_point> SampleEllipsePolygon(const s_ellipse& conic, int sides) {
    std::vector<s_point> points;
    if (sides <= 0) return points;
    points.reserve(static_cast<std::size_t>(sides));
    for (int k = 0; k < sides; ++k)
        points.push_back(conic.PointAtParameter(HBReal(k * kTwoPi / sides)));
    return points;
}

}  // namespace qb
