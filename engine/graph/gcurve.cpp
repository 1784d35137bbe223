/*
 * Builds the curve defaults on project_point: nearest_point and the a, b and c variants forward to
 * it, and signed_offset combines it with the tangent. Tangent and curvature circle are fixed
 * values until a derived curve overrides them.
 */
#include "engine/graph/gcurve.h"

#include "engine/graph/graph_type_codes.h"

namespace qb {

bool gcurve::is_curve() const { return true; }

s_point gcurve::nearest_point(const s_point& point) const {
    s_point foot;
    HBReal parameter(0.0);
    project_point(foot, point, parameter);
    return foot;
}

s_line gcurve::tangent_line_at(const s_point&, HBReal) const { return s_line(); }

s_circle gcurve::curvature_circle_at(const s_point&, bool& failed) const {
    failed = false;
    return s_circle(HBReal(0.0), HBReal(0.0), HBReal(1.0));
}

void gcurve::project_point_a(s_point& foot, const s_point& point, HBReal& parameter) const {
    project_point(foot, point, parameter);
}

void gcurve::project_point_b(s_point& foot, const s_point& point, HBReal& parameter) const {
    project_point(foot, point, parameter);
}

void gcurve::project_point_c(s_point& foot, const s_point& point, HBReal& parameter) const {
    project_point(foot, point, parameter);
}

void gcurve::project_point_from_start(s_point& foot, const s_point& point,
                                      HBReal& parameter) const {
    // The default nearest_point searches with its own local parameter, so the caller gets 0 back,
    // not the foot's parameter.
    parameter = HBReal(0.0);
    foot = nearest_point(point);
}

HBReal gcurve::signed_offset(const s_point& point, HBReal& parameter) const {
    s_point foot;
    project_point(foot, point, parameter);
    // Needs the parameter project_point just wrote. Foot (2, 0), point (5, 0) and normal (1, 0)
    // give -3, or 3 for a central conic.
    const s_line tangent = tangent_line_at(point, parameter);
    HBReal d = Dot(foot - point, tangent.Normal());
    if (type_code() == gtype::kCentralConic) d = HBReal::Negate(d);
    return d;
}

}  // namespace qb
