#pragma once

// The curve vertices' common base. A curve answers where a point of it lies for a
// parameter, the nearest point of it to a given point, its tangent line and circle of
// curvature there; the conics (gellipse.h) and the parametric curves override these.
// gcurve keeps no data of its own.

#include "engine/graph/gobject.h"

namespace qb {

class gcurve : public vertex {
  public:
    bool is_curve() const override;

    // The point of the curve nearest to the given point. Default: project_point with a
    // parameter starting at 0.
    virtual s_point nearest_point(const s_point& point) const;
    // The tangent line at the curve point belonging to the point and parameter. Default:
    // the line with normal (1, 0) and constant 0.
    virtual s_line tangent_line_at(const s_point& point, HBReal parameter) const;
    // The circle of curvature at the curve point nearest to the point. failed is cleared
    // on entry and set when no circle can be formed; the default circle is then returned.
    // Default: the default circle, not failed.
    virtual s_circle curvature_circle_at(const s_point& point, bool& failed) const;
    // Three variants of project_point that views use with their own parameter memory:
    // each is project_point with the caller's parameter.
    virtual void project_point_a(s_point& foot, const s_point& point, HBReal& parameter) const;
    virtual void project_point_b(s_point& foot, const s_point& point, HBReal& parameter) const;
    virtual void project_point_c(s_point& foot, const s_point& point, HBReal& parameter) const;
    // parameter := 0, then the foot is nearest_point.
    virtual void project_point_from_start(s_point& foot, const s_point& point,
                                          HBReal& parameter) const;

    // The signed distance of the point from the curve, along the normal of the tangent at
    // its foot: (F - P) . n with F the foot (project_point, parameter written to t) and n
    // the normal of tangent_line_at(P, t). A central conic (type code 27) answers the
    // negated value: the conic items' views place their parallels by that sign.
    HBReal signed_offset(const s_point& point, HBReal& parameter) const;

  protected:
    gcurve() = default;
};

}  // namespace qb
