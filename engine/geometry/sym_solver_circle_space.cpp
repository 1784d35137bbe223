// Circles as points (x, y, ρ) of centre-radius space: the common line of two planes met
// with a cone or a vertical cylinder, and the circle at given distances from three
// circles, whose conditions differ pairwise by planes.

#include <cmath>

#include "engine/algebra/quadratic_solver.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_solver_candidates.h"
#include "engine/geometry/sym_vector3d_arithmetic.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/numeric/circles_from_conditions.h"

namespace qb {

namespace {

// What the numeric circle steps find along the same line: they solve the quadratic with
// the line's direction scaled to unit max-norm and take a nearly vanishing discriminant for
// a double root and nearly vanishing coefficients for a line that lies on the quadric.
enum class NumericRoots { kAsSolved, kDoubleRoot, kEveryPoint };

NumericRoots NumericRootsAlong(const SymVector3D& u, const SymScalar& a, const SymScalar& b,
                               const SymScalar& c) {
    const double m = std::fmax(
        std::fabs(u.X().Value().GetValue()),
        std::fmax(std::fabs(u.Y().Value().GetValue()), std::fabs(u.Z().Value().GetValue())));
    if (!(m > 0.0) || !std::isfinite(m)) return NumericRoots::kAsSolved;
    const double scaledA = a.Value().GetValue() / (m * m);
    const double scaledB = b.Value().GetValue() / m;
    const double scaledC = c.Value().GetValue();
    // The tolerances of the numeric quadratic (SolveQuadratic in solve_quadratic.h).
    constexpr double tiny = 1e-12;
    if (std::fabs(scaledA) > tiny) {
        const double discriminant = scaledB * scaledB - 4.0 * scaledA * scaledC;
        return std::fabs(discriminant) < tiny * std::fabs(scaledB) ? NumericRoots::kDoubleRoot
                                                                   : NumericRoots::kAsSolved;
    }
    if (std::fabs(scaledB) > tiny) return NumericRoots::kAsSolved;
    return IsNearlyZero(HBReal(scaledC)) ? NumericRoots::kEveryPoint : NumericRoots::kAsSolved;
}

// The candidates P + t U of the common line for the roots t of A t^2 + B t + C = 0.
//
// Where the numeric step finds one circle, so does this: the drawn circle is that one, and
// the exact roots of a quadratic whose discriminant or coefficients are nothing but rounding
// noise would be imaginary or come from the noise (C / B of two noises), miss the drawn
// circle and leave the figure unsolved wherever its numbers made the noise fall otherwise
// (a figure read back from a file, whose numbers are the saved ones rounded). A circle
// touching another where a given point lies on it is such a double root; a circle centred
// on a line through the point of contact touches for every centre on it, the line lying on
// the cone, and the numeric step takes t = 0 (P, the line's point nearest the origin).
int CandidatesAlongLine(SymbolicVariableProvider& provider, SymAlgebraicSolver& algebra,
                        const SymVector3D& p, const SymVector3D& u, const SymScalar& a,
                        const SymScalar& b, const SymScalar& c, SymVector3D& q1, SymVector3D& q2,
                        bool doubleContact) {
    // A line along which the quadric's equation has no t at all (A and B exactly 0: a
    // vertical line beside or on a cylinder) meets it nowhere or everywhere; neither
    // gives a candidate circle.
    if (a.IsZero() && b.IsZero()) return 0;
    switch (NumericRootsAlong(u, a, b, c)) {
        case NumericRoots::kEveryPoint:
            q1 = p;
            q2 = p;
            return 1;
        case NumericRoots::kDoubleRoot: {
            const SymScalar t = provider.MakeIntermediatePhi((-b) / (SymScalar(2) * a), 0);
            q1 = p + t * u;
            q2 = q1;
            return 1;
        }
        case NumericRoots::kAsSolved:
            break;
    }
    SymScalar t1(0), t2(0);
    const int count = algebra.SolveQuadratic(a, b, c, t1, t2, doubleContact);
    t1 = provider.MakeIntermediatePhi(t1, 0);
    t2 = provider.MakeIntermediatePhi(t2, 0);
    q1 = p + t1 * u;
    q2 = p + t2 * u;
    return count;
}

}  // namespace

int SymGeometricSolver::IntersectLineWithCylinder(const SymVector3D& n1, const SymScalar& d1,
                                                  const SymVector3D& n2, const SymScalar& d2,
                                                  const SymVector& p, const SymScalar& r,
                                                  SymVector3D& q1, SymVector3D& q2, int& status,
                                                  bool doubleContact) const {
    SymVector3D point, u;
    IntersectPlanes(n1, d1, n2, d2, point, u, status);
    if (status != 0) return 0;
    const auto phi = [this](const SymScalar& e) { return variables_->MakeIntermediatePhi(e, 0); };
    SymVector w(point.X(), point.Y(), false);
    w.Subtract(p);
    const SymVector v(u.X(), u.Y(), false);
    const SymScalar a = phi(Dot(v, v));
    const SymScalar b = phi(Dot(w, v) * SymScalar(2));
    const SymScalar c = phi(Dot(w, w) - r * r);
    return CandidatesAlongLine(*variables_, Algebra(), point, u, a, b, c, q1, q2, doubleContact);
}

int SymGeometricSolver::IntersectLineWithCone(const SymVector3D& n1, const SymScalar& d1,
                                              const SymVector3D& n2, const SymScalar& d2,
                                              const SymVector3D& apex, const SymScalar& q,
                                              SymVector3D& q1, SymVector3D& q2, int& status,
                                              bool doubleContact) const {
    SymVector3D point, u;
    IntersectPlanes(n1, d1, n2, d2, point, u, status);
    if (status != 0) return 0;
    const auto phi = [this](const SymScalar& e) { return variables_->MakeIntermediatePhi(e, 0); };
    SymScalar wx = phi(point.X() - apex.X());
    SymScalar wy = phi(point.Y() - apex.Y());
    const SymVector w(std::move(wx), std::move(wy), false);
    const SymScalar wz = phi(point.Z() - apex.Z());
    const SymVector v(u.X(), u.Y(), false);
    const SymScalar uz = u.Z();
    const SymScalar a = phi(Dot(v, v) - uz * uz);
    const SymScalar b = phi(Dot(w, v) * SymScalar(2) - (uz * wz) * SymScalar(2));
    const SymScalar c = phi((Dot(w, w) - wz * wz) - q * q);
    return CandidatesAlongLine(*variables_, Algebra(), point, u, a, b, c, q1, q2, doubleContact);
}

int SymGeometricSolver::IntersectPlanesWithQuadric(const SymVector3D& n1, const SymScalar& d1,
                                                   const SymVector3D& n2, const SymScalar& d2,
                                                   SymVector3D k, const SymScalar& q, int kind,
                                                   SymVector3D& q1, SymVector3D& q2, int& status,
                                                   bool doubleContact) const {
    if (kind != 0) {
        k = SymVector3D(k.X(), k.Y(), SymScalar(kind) * k.Z());
        return IntersectLineWithCone(n1, d1, n2, d2, k, SymScalar(0), q1, q2, status,
                                     doubleContact);
    }
    const SymVector centre(k.X(), k.Y(), false);
    const SymScalar radius = Sqrt(variables_->MakeIntermediatePhi(k.Z() * k.Z() + q * q, 0));
    return IntersectLineWithCylinder(n1, d1, n2, d2, centre, radius, q1, q2, status, doubleContact);
}

SymCircle SymGeometricSolver::CircleAtDistancesFromThreeCircles(
    const SymPoint& p1, const SymScalar& r1, int s1, const SymPoint& p2, const SymScalar& r2,
    int s2, const SymPoint& p3, const SymScalar& r3, int s3, int branch, int /*unused*/,
    int& status, bool doubleContact) const {
    const SymVector e12 = p2 - p1;
    const SymVector e23 = p3 - p2;
    const SymScalar sigma1 = SymScalar(-s1) * r1;
    const SymScalar sigma2 = SymScalar(-s2) * r2;
    const SymScalar sigma3 = SymScalar(-s3) * r3;
    const SymScalar two(2);
    // The differences of the conditions of objects 2 and 1, and of 3 and 2: planes.
    const SymVector3D n1(two * e12.X(), two * e12.Y(), two * (sigma2 - sigma1));
    const SymScalar d1 =
        variables_->MakeIntermediatePhi((r1 - r2) * (r1 + r2) + Dot(e12, p2 + p1), 0);
    const SymVector3D n2(two * e23.X(), two * e23.Y(), two * (sigma3 - sigma2));
    const SymScalar d2 =
        variables_->MakeIntermediatePhi((r2 - r3) * (r2 + r3) + Dot(e23, p3 + p2), 0);
    status = 0;
    SymVector3D q1(0, 0, 0), q2(0, 0, 0);
    const int count = IntersectPlanesWithQuadric(n1, d1, n2, d2, SymVector3D(p2.X(), p2.Y(), -r2),
                                                 SymScalar(0), -s2, q1, q2, status, doubleContact);
    const auto side = [&](const SymVector3D& q) {
        return SideOfOrthogonalCircle(p1.ToNumericPoint(), r1.Value(), p2.ToNumericPoint(),
                                      r2.Value(), p3.ToNumericPoint(), r3.Value(),
                                      s_point(q.X().Value(), q.Y().Value()));
    };
    return solver_support::ChooseCandidate(count, q1, q2, side, branch, status);
}

}  // namespace qb
