// Circle solvers: circle-line points, the touching point of two circles, the tangency
// plane of a line in centre-radius space and the radii of the curvature relation of
// four mutually touching circles.

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_solver_support.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

// Builds points, planes and radii as symbolic expressions, so each branch is picked by the
// caller's sign or by a numeric value read from an expression. The line routines take the signed
// distance d of the centre from the line as an argument and do not recompute it. The radius
// routines work in curvatures 1/r, write their results through reference arguments and return how
// many radii the caller may use.
SymPoint SymGeometricSolver::IntersectCircleLine(const SymPoint& a, const SymScalar& r,
                                                 const SymLine& line, const SymScalar& d, int sign,
                                                 int& status) const {
    const SymVector normal = line.Normal();
    SymPoint foot = a;
    SymScalar h;
    if (d.IsZero()) {
        // The perpendicular below has the normal's length, so h is the half chord divided by that
        // length. With r = 5, d = 3 and a normal of length 2, the half chord is 4 and h is 2.
        h = r / normal.Length();
    } else {
        foot = OffsetAlongNormal(a, line, d);
        h = variables_->MakeIntermediateD(Sqrt(r * r - d * d) / normal.Length(), 0);
    }
    if (sign < 0) h = -h;
    SymPoint result(foot + h * normal.Perpendicular());
    // A line that misses the circle leaves the root of a negative value in the point.
    status = solver_support::HasFiniteValue(result) ? 0 : 1;
    return result;
}

// Here d is measured to the given line, not to the parallel. Moving the line by s leaves d - s:
// with d = 5 and s = 2 the centre is 3 from the parallel.
SymPoint SymGeometricSolver::IntersectCircleParallel(const SymPoint& a, const SymScalar& r,
                                                     const SymLine& line, const SymScalar& s,
                                                     const SymScalar& d, int sign,
                                                     int& status) const {
    const SymLine parallel = ParallelAtDistance(line, s);
    return IntersectCircleLine(a, r, parallel, d - s, sign, status);
}

SymPoint SymGeometricSolver::TouchingPointOfCircles(const SymCircle& circle1,
                                                    const SymCircle& circle2) const {
    SymCircle larger = circle1;
    SymCircle smaller = circle2;
    // Starting from the larger circle serves inner and outer contact alike. With radii 5 and 2 and
    // centres 3 apart, the point lies 5 from the larger centre, beyond the smaller one; starting
    // from the smaller would head the wrong way.
    if (circle1.Radius().Value() < circle2.Radius().Value()) {
        const SymCircle third = larger;
        larger = smaller;
        smaller = third;
    }
    const SymPoint p1 = larger.Centre();
    SymVector towards = smaller.Centre() - p1;
    towards.MutableRepresentation().Normalize();
    return SymPoint(p1 + larger.Radius() * towards);
}

// A circle with centre (x, y) and radius z satisfies w.(x, y, z) = e when its centre's signed
// distance from the line is k(z + r). Without the radius term the distance is k r alone.
void SymGeometricSolver::LineTangencyPlane(const SymLine& line, const SymScalar& r, bool withRadius,
                                           int k, SymVector3D& w, SymScalar& e) const {
    const SymScalar length = line.Normal().Length();
    const SymScalar z = SymScalar(-k) * length;
    w = SymVector3D(line.NormalX(), line.NormalY(), z);
    if (!withRadius) w.SetZ(SymScalar(0));
    e = (SymScalar(k) * r) * length - line.Constant();
}

namespace {

// The curvature 1/r of a circle.
SymScalar Curvature(const SymScalar& r) { return SymScalar(1) / r; }

}  // namespace

int SymGeometricSolver::InnerTangentRadius(const SymScalar& r1, const SymScalar& r2,
                                           const SymScalar& r3, SymScalar& rho1,
                                           SymScalar& /*rho2*/) const {
    const SymScalar k1 = Curvature(r1), k2 = Curvature(r2), k3 = Curvature(r3);
    const SymScalar s = variables_->MakeIntermediatePhi(Sqrt((k1 * k2 + k1 * k3) + k2 * k3), 0);
    const SymScalar kappa = ((k1 + k2) + k3) + SymScalar(2) * s;
    rho1 = variables_->MakeIntermediatePhi(SymScalar(1) / kappa, 0);
    return 1;
}

// The first circle encloses the other two, so its curvature enters negated. Radii 1, 1/2 and 1/3
// give s = 1 and base = 4, hence curvatures 6 and 2 and radii 1/6 and 1/2.
int SymGeometricSolver::EnclosedTangentRadii(const SymScalar& r1, const SymScalar& r2,
                                             const SymScalar& r3, SymScalar& rho1,
                                             SymScalar& rho2) const {
    const SymScalar k1 = Curvature(r1), k2 = Curvature(r2), k3 = Curvature(r3);
    const SymScalar s = variables_->MakeIntermediatePhi(Sqrt(((-k1) * k2 - k1 * k3) + k2 * k3), 0);
    const SymScalar base = ((-k1) + k2) + k3;
    const SymScalar kappa1 = base + SymScalar(2) * s;
    const SymScalar kappa2 = base - SymScalar(2) * s;
    rho1 = variables_->MakeIntermediatePhi(SymScalar(1) / kappa1, 0);
    rho2 = variables_->MakeIntermediatePhi(SymScalar(1) / kappa2, 0);
    // A negative second radius is not counted, though rho2 still holds it.
    return rho2.Value() < HBReal(0.0) ? 1 : 2;
}

// Three unit circles give 2 * sqrt(3) - 3, about 0.464, and so a radius of about 2.155. The result
// is positive only while 2s exceeds the sum of the curvatures.
int SymGeometricSolver::OuterTangentRadius(const SymScalar& r1, const SymScalar& r2,
                                           const SymScalar& r3, SymScalar& rho1,
                                           SymScalar& /*rho2*/) const {
    const SymScalar k1 = Curvature(r1), k2 = Curvature(r2), k3 = Curvature(r3);
    const SymScalar s = variables_->MakeIntermediatePhi(Sqrt((k1 * k2 + k1 * k3) + k2 * k3), 0);
    // The negated curvature of the enclosing circle.
    const SymScalar kappa = (((-k1) - k2) - k3) + SymScalar(2) * s;
    rho1 = variables_->MakeIntermediatePhi(SymScalar(1) / kappa, 0);
    return 1;
}

}  // namespace qb
