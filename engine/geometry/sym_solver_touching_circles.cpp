// Closed forms for circles that touch three objects which touch each other in pairs:
// three circles (the curvature relation of four touching circles), two circles and a
// line, and a circle inscribed in an angle next to a given one.

#include <algorithm>
#include <cmath>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_vector.h"

namespace qb {

namespace {

// Below this the normals' cross product makes two lines parallel.
constexpr double kTouchingParallelCross = 1e-8;

s_point NumericCentre(const SymCircle& c) { return c.ToNumeric().center; }

// Of the two points at the distances rho1 from a and rho2 from b, the side (+1 left of
// a -> b, -1 right) of the one whose distance from c is nearer rho3.
int SideAtDistance(const s_point& a, double rho1, const s_point& b, double rho2, const s_point& c,
                   double rho3) {
    const double dx = (b.x - a.x).GetValue(), dy = (b.y - a.y).GetValue();
    const double d = std::hypot(dx, dy);
    if (!(d > 0)) return 1;
    const double ux = dx / d, uy = dy / d;
    const double along = (rho1 * rho1 - rho2 * rho2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, rho1 * rho1 - along * along));
    const double baseX = a.x.GetValue() + along * ux, baseY = a.y.GetValue() + along * uy;
    const auto miss = [&](double sign) {
        const double x = baseX - sign * h * uy, y = baseY + sign * h * ux;
        return std::abs(std::hypot(x - c.x.GetValue(), y - c.y.GetValue()) - rho3);
    };
    return miss(1) <= miss(-1) ? 1 : -1;
}

}  // namespace

SymCircle SymGeometricSolver::CircleTangentToThreeTouchingCircles(const SymCircle& c1, int s1,
                                                                  const SymCircle& c2, int s2,
                                                                  const SymCircle& c3, int s3,
                                                                  int branch, const s_point& q,
                                                                  int& status) {
    const bool out1 = s1 == 1, out2 = s2 == 1, out3 = s3 == 1;
    const int outside = int(out1) + int(out2) + int(out3);
    if (outside == 2 && out1 && out2)
        return CircleTangentToThreeTouchingCircles(c3, s3, c1, s1, c2, s2, branch, q, status);
    if (outside == 2 && out1 && out3)
        return CircleTangentToThreeTouchingCircles(c2, s2, c1, s1, c3, s3, branch, q, status);
    if (outside == 1) {
        status = 1;
        return SymCircle();
    }
    const SymScalar r1 = c1.Radius(), r2 = c2.Radius(), r3 = c3.Radius();
    const s_point m1 = NumericCentre(c1), m2 = NumericCentre(c2), m3 = NumericCentre(c3);
    SymScalar radius, second;
    if (outside == 3 || outside == 0) {
        // The gap circle touches all three from outside, the enclosing one from inside.
        // Its centre is one of the two points at the distances rho1, rho2 from c1, c2;
        // the one at the right distance from c3 is the circle. (The gap circle always
        // lies on c3's side of the line c1 c2, the enclosing one need not: beside a
        // small c3 in the notch of two large circles it is centred on the far side.)
        if (outside == 3)
            InnerTangentRadius(r1, r2, r3, radius, second);
        else
            OuterTangentRadius(r1, r2, r3, radius, second);
        const SymScalar rho1 = outside == 3 ? radius + r1 : radius - r1;
        const SymScalar rho2 = outside == 3 ? radius + r2 : radius - r2;
        const double rho3 =
            outside == 3 ? (radius + r3).Value().GetValue() : (radius - r3).Value().GetValue();
        const int sigma =
            SideAtDistance(m1, rho1.Value().GetValue(), m2, rho2.Value().GetValue(), m3, rho3);
        const SymPoint centre = PointAtDistancesFromTwoPoints(c1.Centre(), rho1, c2.Centre(), rho2,
                                                              r1 + r2, sigma, status, q);
        return SymCircle(centre, radius);
    }
    // C1 encloses C2 and C3, which the circle touches from outside.
    const int count = EnclosedTangentRadii(r1, r2, r3, radius, second);
    if (count == 2 && branch == 1) radius = second;
    const double turn = Cross(m3 - m2, m1 - m2).GetValue();
    int sigma;
    if (IsNearlyZero(HBReal(turn))) {
        sigma = Cross(m3 - m2, q - m2).GetValue() > 0 ? 1 : -1;
    } else {
        sigma = turn > 0 ? 1 : -1;
        if (branch == -1) sigma = -sigma;
    }
    const SymPoint centre = PointAtDistancesFromTwoPoints(c2.Centre(), radius + r2, c3.Centre(),
                                                          radius + r3, r2 + r3, sigma, status, q);
    return SymCircle(centre, radius);
}

SymCircle SymGeometricSolver::CircleTangentToTwoTouchingCirclesAndLine(const SymCircle& c1, int s1,
                                                                       const SymCircle& c2, int s2,
                                                                       const SymLine& line,
                                                                       int& status) const {
    if (s1 != 1 || s2 != 1) {
        status = 1;
        return SymCircle();
    }
    const s_line numeric = line.ToNumeric();
    const s_point m1 = NumericCentre(c1), m2 = NumericCentre(c2);
    const HBReal delta1 = SignedDistance(m1, numeric);
    const HBReal delta2 = SignedDistance(m2, numeric);
    if (!((delta1 * delta2) > HBReal(0))) {
        // The circles lie on opposite sides of the line (or one centre on it).
        status = 1;
        return SymCircle();
    }
    const SymScalar g(delta1 < HBReal(0) ? -1 : 1);
    const SymScalar r1 = c1.Radius(), r2 = c2.Radius();
    // 1/sqrt(R) = 1/sqrt(r1) + 1/sqrt(r2).
    const SymScalar root = Sqrt(r1 * r2);
    const SymScalar radius = variables_->MakeIntermediateD(
        SymScalar(1) / ((SymScalar(1) / r1 + SymScalar(1) / r2) + SymScalar(2) / root), 1);
    const int sigma = Cross(m2 - m1, numeric.n).GetValue() > 0 ? -1 : 1;
    const SymPoint centre =
        IntersectCircleParallel(c1.Centre(), radius + r1, line, radius * g, r1 * g, sigma, status);
    return SymCircle(centre, radius);
}

SymCircle SymGeometricSolver::CircleTangentToTwoLinesAndCircle(const SymCircle& c,
                                                               const SymLine& l1, int t,
                                                               const SymLine& l2,
                                                               int& status) const {
    status = 0;
    const SymScalar r = c.Radius();
    const SymPoint centre = c.Centre();
    const s_vector m1 = l1.Normal().ToNumeric(), m2 = l2.Normal().ToNumeric();
    if (std::abs(Cross(m1, m2).GetValue()) < kTouchingParallelCross) {
        // The next circle of the strip, one diameter along the lines.
        const SymVector u = l1.Normal().UnitNormal();
        return SymCircle(SymPoint(centre + (SymScalar(2 * t) * r) * u), r);
    }
    const SymPoint vertex = IntersectLines(l1, l2);
    const SymScalar d = variables_->MakeIntermediateD(Distance(centre, vertex), 1);
    const s_vector w = vertex.ToNumericPoint() - centre.ToNumericPoint();
    const double length = std::hypot(m1.x.GetValue(), m1.y.GetValue());
    const double along =
        (-m1.y.GetValue() * w.x.GetValue() + m1.x.GetValue() * w.y.GetValue()) / length;
    // The circles inscribed in one angle are images of each other under dilatations
    // about the vertex; neighbours differ by the ratio (D - r)/(D + r).
    const SymScalar k = t * along > 0 ? (d - r) / (d + r) : (d + r) / (d - r);
    const SymPoint image(vertex + k * (centre - vertex));
    return SymCircle(image, k * r);
}

}  // namespace qb
