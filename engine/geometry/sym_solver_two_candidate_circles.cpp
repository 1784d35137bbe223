// Circles at given distances from a mixture of points (or circles) and lines, where the
// common line of two planes of centre-radius space meets the remaining point's cone or
// cylinder in two candidates and the figure chooses one.

#include <cmath>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_solver_candidates.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/numeric/s_vector.h"

namespace qb {

namespace {

// Below this the numeric normals' cross product makes two lines parallel.
constexpr double kCandidateParallelCross = 1e-6;

SymPoint CentreOf(const SymVector3D& q) { return SymPoint(q.X(), q.Y()); }

// |SignedDistance(X, L)|, negated by value so that the radius is not negative.
SymScalar RadiusFromLine(const SymPoint& centre, const SymLine& line) {
    SymScalar r = SignedDistance(centre, line);
    if (r.Value() < HBReal(0)) r = -r;
    return r;
}

}  // namespace

SymCircle SymGeometricSolver::CircleAtDistancesFromTwoPointsAndLine(
    const SymPoint& p1, const SymScalar& d1, int s1, const SymPoint& p2, const SymScalar& d2,
    int s2, const SymLine& line, const SymScalar& dL, int sL, int kL, int branch, int& status,
    bool doubleContact) const {
    status = 0;
    const SymVector v = p2 - p1;
    const SymScalar a1 = SymScalar(s1) * d1;
    const SymScalar a2 = SymScalar(s2) * d2;
    const SymScalar two(2);
    // The difference of |X - Pi|^2 = (ρ + ai)^2 for i = 1, 2.
    const SymVector3D n1(two * v.X(), two * v.Y(), two * (a2 - a1));
    const SymScalar e1 =
        variables_->MakeIntermediatePhi((d1 - d2) * (d1 + d2) + Dot(v, p2 + p1), 0);
    SymVector3D n2;
    SymScalar e2;
    LineTangencyPlane(line, dL, sL != 0, kL, n2, e2);
    SymVector3D q1(0, 0, 0), q2(0, 0, 0);
    const int count = IntersectPlanesWithQuadric(n1, e1, n2, e2, SymVector3D(p2.X(), p2.Y(), -d2),
                                                 SymScalar(0), s2, q1, q2, status, doubleContact);
    const auto side = [&](const SymVector3D& q) { return SideSign(p1, p2, CentreOf(q)); };
    return solver_support::ChooseCandidate(count, q1, q2, side, branch, status);
}

SymCircle SymGeometricSolver::CircleAtDistancesFromPointAndTwoLines(
    const SymPoint& p, const SymScalar& dP, int sP, const SymLine& l1, const SymScalar& d1, int s1,
    int k1, bool on1, const SymLine& l2, const SymScalar& d2, int s2, int k2, bool on2, int branch,
    int& status, bool doubleContact) const {
    status = 0;
    if (dP.IsZero() && d1.IsZero() && d2.IsZero() && (on1 || on2)) {
        // The circle touches the line through P at P: the closed form of the two
        // candidates on the angle bisectors.
        SymCircle c1, c2;
        if (on1)
            CirclesTangentToLineAtPointAndLine(p, l1, k1, l2, k2, s2 != 0, c1, c2, status);
        else
            CirclesTangentToLineAtPointAndLine(p, l2, k2, l1, k1, s1 != 0, c1, c2, status);
        if (status == 0) {
            const int sigma = IntersectionSideSign(p, l1, l2, c1.Centre());
            return sigma * branch < 0 ? c2 : c1;
        }
    }
    SymVector3D n1, n2;
    SymScalar e1, e2;
    LineTangencyPlane(l1, d1, s1 != 0, k1, n1, e1);
    LineTangencyPlane(l2, d2, s2 != 0, k2, n2, e2);
    SymVector3D q1(0, 0, 0), q2(0, 0, 0);
    const int count = IntersectPlanesWithQuadric(n1, e1, n2, e2, SymVector3D(p.X(), p.Y(), -dP),
                                                 SymScalar(0), sP, q1, q2, status, doubleContact);
    const auto side = [&](const SymVector3D& q) {
        return IntersectionSideSign(p, l1, l2, CentreOf(q));
    };
    return solver_support::ChooseCandidate(count, q1, q2, side, branch, status);
}

void SymGeometricSolver::CirclesTangentToLineAtPointAndLine(const SymPoint& p, const SymLine& l1,
                                                            int k1, const SymLine& l2, int k2,
                                                            bool withRadius, SymCircle& c1,
                                                            SymCircle& c2, int& /*status*/) const {
    const SymLine perpendicular(l1.Normal().Perpendicular(), p);
    const bool parallel =
        std::abs(Cross(l1.Normal().ToNumeric(), l2.Normal().ToNumeric()).GetValue()) <
        kCandidateParallelCross;
    if (!withRadius) {
        // The centre on L2 (for parallel lines too: the perpendicular at P crosses it).
        const SymPoint centre = IntersectLines(l2, perpendicular);
        c1 = SymCircle(centre, RadiusFromLine(centre, l1));
        c2 = c1;
        return;
    }
    if (parallel) {
        // Between parallel lines one circle touches L1 at P and L2: its diameter is the
        // gap, from P to the foot of P on L2.
        const SymPoint foot = IntersectLines(l2, perpendicular);
        const SymPoint centre((p.X() + foot.X()) / SymScalar(2), (p.Y() + foot.Y()) / SymScalar(2));
        c1 = SymCircle(centre, RadiusFromLine(centre, l1));
        c2 = c1;
        return;
    }
    const SymPoint origin(SymScalar(0), SymScalar(0));
    const SymLine bisector1 = AngleBisectorLine(l1, k1, l2, k2, origin, false);
    const SymLine bisector2 = AngleBisectorLine(l1, -k1, l2, k2, origin, false);
    const SymPoint x1 = IntersectLines(bisector1, perpendicular);
    c1 = SymCircle(x1, RadiusFromLine(x1, l1));
    const SymPoint x2 = IntersectLines(bisector2, perpendicular);
    c2 = SymCircle(x2, RadiusFromLine(x2, l1));
}

}  // namespace qb
