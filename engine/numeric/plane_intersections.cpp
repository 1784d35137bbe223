#include "engine/numeric/plane_intersections.h"

#include <cmath>

#include "engine/algebra/numeric/linear_system.h"
#include "engine/numeric/solve_quadratic.h"

namespace qb {

namespace {

// The direction scaled so that its largest component has magnitude 1. The quadratic along the
// line compares its leading coefficient with an absolute 1e-12; with the raw cross product of the
// planes that coefficient shrinks with the fourth power of the figure's size, and a figure a few
// ten-thousandths across would be taken for the linear case and lose a solution. Scaling by a
// positive factor keeps the line, its orientation and so the order of the two roots. A zero or
// non-finite direction is left as it is.
s_vector3D UnitMaxNorm(const s_vector3D& d) {
    if (!d.x.IsFinite() || !d.y.IsFinite() || !d.z.IsFinite()) return d;
    const double m = std::fmax(std::fabs(d.x.GetValue()),
                               std::fmax(std::fabs(d.y.GetValue()), std::fabs(d.z.GetValue())));
    if (!(m > 0.0) || !std::isfinite(m)) return d;
    return HBReal(1.0 / m) * d;
}

// The two candidate points p + t1 d and p + t2 d from the coefficients of the quadratic along
// the line; slots the solver leaves empty stay at t = 0.
int PointsAlongLine(HBReal a, HBReal b, HBReal c, const s_vector3D& p, const s_vector3D& d,
                    s_vector3D& x1, s_vector3D& x2) {
    HBReal t1(0.0);
    HBReal t2(0.0);
    const int count = SolveQuadratic(a, b, c, t1, t2);
    x1 = p + t1 * d;
    x2 = p + t2 * d;
    return count;
}

}  // namespace

s_vector3D SolveLinear3(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2, s_vector3D v3,
                        HBReal h3, int& status) {
    HBReal m[9] = {v1.x, v1.y, v1.z, v2.x, v2.y, v2.z, v3.x, v3.y, v3.z};
    HBReal b[3] = {h1, h2, h3};
    HBReal x[3] = {HBReal(0.0), HBReal(0.0), HBReal(0.0)};
    // The solver reports through status; its return value does not tell success.
    SolveLinearSystem(3, m, b, x, &status, 3);
    return {x[0], x[1], x[2]};
}

void IntersectPlanes(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2, s_vector3D& p,
                     s_vector3D& d, int& status) {
    d = s_vector3D::Cross(v1, v2);
    p = SolveLinear3(v1, h1, v2, h2, d, HBReal(0.0), status);
}

int IntersectPlanesWithCylinder(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2, s_vector c,
                                HBReal s, s_vector3D& x1, s_vector3D& x2, int& status) {
    s_vector3D p;
    s_vector3D d;
    IntersectPlanes(v1, h1, v2, h2, p, d, status);
    if (status != 0) return 0;
    d = UnitMaxNorm(d);
    const s_vector e = s_vector(p.x, p.y) - c;
    const s_vector g(d.x, d.y);
    const HBReal a = Dot(g, g);
    const HBReal b = Dot(e, g) * HBReal(2);
    const HBReal cc = Dot(e, e) - s * s;
    return PointsAlongLine(a, b, cc, p, d, x1, x2);
}

int IntersectPlanesWithCone(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2, s_vector c,
                            HBReal s, HBReal k, s_vector3D& x1, s_vector3D& x2, int& status) {
    s_vector3D p;
    s_vector3D d;
    IntersectPlanes(v1, h1, v2, h2, p, d, status);
    if (status != 0) return 0;
    d = UnitMaxNorm(d);
    const s_vector e = s_vector(p.x, p.y) - c;
    const s_vector g(d.x, d.y);
    const HBReal w = p.z - s;
    const HBReal a = Dot(g, g) - d.z * d.z;
    const HBReal b = Dot(e, g) * HBReal(2) - (d.z * w) * HBReal(2);
    const HBReal cc = (Dot(e, e) - w * w) - k * k;
    return PointsAlongLine(a, b, cc, p, d, x1, x2);
}

int IntersectPlanesWithCircleCondition(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2,
                                       s_vector3D w, HBReal hh, int m, s_vector3D& x1,
                                       s_vector3D& x2, int& status) {
    const s_vector centre(w.x, w.y);
    if (m != 0) {
        const HBReal rho = HBReal(m) * w.z;
        return IntersectPlanesWithCone(v1, h1, v2, h2, centre, rho, HBReal(0.0), x1, x2, status);
    }
    const HBReal q = w.z * w.z + hh * hh;
    const HBReal s = q > HBReal(1e-12) ? HBReal::Sqrt(q) : q;
    return IntersectPlanesWithCylinder(v1, h1, v2, h2, centre, s, x1, x2, status);
}

}  // namespace qb
