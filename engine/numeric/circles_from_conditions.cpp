#include "engine/numeric/circles_from_conditions.h"

#include "engine/numeric/line_constructions.h"
#include "engine/numeric/plane_intersections.h"
#include "engine/numeric/s_vector.h"

namespace qb {

namespace {

// A condition V.(x, y, R) = h in centre-radius space.
struct Plane {
    s_vector3D v;
    HBReal h;
};

// The line with a unit normal when its normal is measurably not unit (the common unit case is
// left bit for bit as it is). A normal shorter than 1e-8 stays as stored.
s_line WithUnitNormal(const s_line& line) {
    const HBReal squared = line.n.x * line.n.x + line.n.y * line.n.y;
    if (!(HBReal::Abs(squared - HBReal(1.0)) > HBReal(1e-15))) return line;
    s_line unit = line;
    unit.Normalize();
    return unit;
}

// The difference of two circle conditions |X - Pk|^2 = (R + rho_k)^2, rho_k = sigma_k r_k.
// rho_i^2 - rho_j^2 is written as r_i^2 - r_j^2, exact for sigma = +-1.
Plane PlaneOfTwoCircleConditions(const s_point& pi, HBReal ri, int sigmaI, const s_point& pj,
                                 HBReal rj, int sigmaJ) {
    const s_vector u = pj - pi;
    const HBReal rhoI = HBReal(sigmaI) * ri;
    const HBReal rhoJ = HBReal(sigmaJ) * rj;
    const HBReal two(2);
    return {{two * u.x, two * u.y, two * (rhoJ - rhoI)}, Dot(u, pi + pj) + (ri - rj) * (ri + rj)};
}

// n.X + c = s (R + d), or n.X + c = s d when f = 0.
Plane PlaneOfLineCondition(const s_line& given, HBReal d, int f, int s) {
    const s_line line = WithUnitNormal(given);
    const HBReal side(s);
    const HBReal radiusCoefficient = f != 0 ? HBReal::Negate(side) : HBReal(0.0);
    return {{line.n.x, line.n.y, radiusCoefficient}, side * d - line.c};
}

// The circle condition (P, r, sigma) as the cone handed to the plane solver.
s_vector3D ConeOfCircleCondition(const s_point& p, HBReal r) {
    return {p.x, p.y, HBReal::Negate(r)};
}

bool IsSamePoint(const s_vector3D& a, const s_vector3D& b) {
    const HBReal tiny(1e-12);
    return HBReal::Abs(a.x - b.x) < tiny && HBReal::Abs(a.y - b.y) < tiny &&
           HBReal::Abs(a.z - b.z) < tiny;
}

const s_circle kNoCircle(HBReal(0.0), HBReal(0.0), HBReal(1.0));

// Intersects the line of planes a and b with the cone of the circle condition (w, sigma) and
// picks one candidate.
//
// - No candidate: status 1, the unit circle at the origin.
// - One candidate (or two equal ones): valid unless its radius is negative or undefined (a
//   radius of exactly 0 is a circle through the given point).
// - Two candidates: valid when the radius is above tau (stored-value comparison, so an undefined
//   radius fails). Both valid: the branch choice described in the header, by sideOf(C1).
template <typename SideTest>
s_circle ChooseCandidate(const Plane& a, const Plane& b, const s_vector3D& w, int sigma, double tau,
                         int branch, int* status, SideTest sideOf) {
    s_vector3D s1;
    s_vector3D s2;
    int count = IntersectPlanesWithCircleCondition(a.v, a.h, b.v, b.h, w, HBReal(0.0), sigma, s1,
                                                   s2, *status);
    *status = 0;
    // Two equal candidates are one solution: the quadratic solver reports a double root twice
    // when its linear coefficient is exactly 0, and a point circle (radius 0) must then still
    // pass the one-candidate test rather than fail the strict radius test of two candidates.
    if (count == 2 && IsSamePoint(s1, s2)) count = 1;
    if (count == 0) {
        *status = 1;
        return kNoCircle;
    }
    if (count == 1) {
        if (!(HBReal(0.0) <= s1.z)) {
            *status = 1;
            return kNoCircle;
        }
        return s_circle(s1);
    }
    const HBReal threshold(tau);
    const bool firstValid = s1.z > threshold;
    const bool secondValid = s2.z > threshold;
    if (firstValid && secondValid) {
        // Branch choice: the first candidate when its side equals branch, else the second.
        const int side = sideOf(s_point(s1.x, s1.y)) * branch;
        return s_circle(side < 0 ? s2 : s1);
    }
    if (firstValid) return s_circle(s1);
    if (secondValid) return s_circle(s2);
    *status = 1;
    return kNoCircle;
}

}  // namespace

s_circle CircleFromThreeDistanceConditions(const s_point& p1, HBReal r1, int s1, const s_point& p2,
                                           HBReal r2, int s2, const s_point& p3, HBReal r3, int s3,
                                           int branch, int* status) {
    // The signs arrive negated: sigma = -s.
    const int sigma1 = -s1, sigma2 = -s2, sigma3 = -s3;
    const Plane a = PlaneOfTwoCircleConditions(p1, r1, sigma1, p2, r2, sigma2);
    const Plane b = PlaneOfTwoCircleConditions(p2, r2, sigma2, p3, r3, sigma3);
    return ChooseCandidate(
        a, b, ConeOfCircleCondition(p2, r2), sigma2, 0.0, branch, status,
        [&](const s_point& c1) { return SideOfOrthogonalCircle(p1, r1, p2, r2, p3, r3, c1); });
}

s_circle CircleFromTwoPointsAndLine(const s_point& p1, HBReal r1, int s1, const s_point& p2,
                                    HBReal r2, int s2, const s_line& line3, HBReal d3, int f3,
                                    int s3, int branch, int* status) {
    const Plane a = PlaneOfTwoCircleConditions(p1, r1, s1, p2, r2, s2);
    const Plane b = PlaneOfLineCondition(line3, d3, f3, s3);
    return ChooseCandidate(a, b, ConeOfCircleCondition(p2, r2), s2, 1e-12, branch, status,
                           [&](const s_point& c1) { return SideOfLine(p1, p2, c1); });
}

s_circle CircleFromPointAndTwoLines(const s_point& p, HBReal r, int s, const s_line& line1,
                                    HBReal d1, int f1, int s1, const s_line& line2, HBReal d2,
                                    int f2, int s2, int branch, int* status) {
    const Plane a = PlaneOfLineCondition(line1, d1, f1, s1);
    const Plane b = PlaneOfLineCondition(line2, d2, f2, s2);
    return ChooseCandidate(
        a, b, ConeOfCircleCondition(p, r), s, 0.0, branch, status,
        [&](const s_point& c1) { return SideOfLinePairIntersection(p, line1, line2, c1); });
}

s_circle CircleAtPointTangentToOneLine(const s_point& p, HBReal r, int s, const s_line& line1,
                                       HBReal d1, int f1, int s1, const s_line& line2, HBReal d2,
                                       int f2, int s2, const s_point& q, int* status) {
    *status = 1;
    if (f1 == 0 || f2 == 0) return kNoCircle;
    // With R' = R + s r the circle about P, each line condition reads n.X + c' = s_k R':
    // its line moved by the offsets. Lines that agree to this are the file's or the solve's
    // rounding of one line, well below what a figure draws apart.
    constexpr double kOneLine = 1e-9;
    const HBReal offset = HBReal(s) * r;
    const s_line a = WithUnitNormal(line1);
    const s_line b = WithUnitNormal(line2);
    const HBReal ca = a.c + HBReal(s1) * (offset - d1);
    const HBReal cb = b.c + HBReal(s2) * (offset - d2);
    const HBReal alongA = Dot(a.n, s_vector(p.x, p.y)) + ca;
    const HBReal alongB = Dot(b.n, s_vector(p.x, p.y)) + cb;
    const HBReal turn = Cross(a.n, b.n);
    if (!(HBReal::Abs(alongA) < HBReal(kOneLine)) || !(HBReal::Abs(alongB) < HBReal(kOneLine)) ||
        !(HBReal::Abs(turn) < HBReal(kOneLine))) {
        return kNoCircle;
    }
    // The same side of the one line: normals the same way round with the same sides, or
    // opposite ways round with opposite sides.
    const int sameWay = Dot(a.n, b.n) > HBReal(0.0) ? 1 : -1;
    if (s2 != s1 * sameWay) return kNoCircle;
    const HBReal lambda = Dot(a.n, q - p);
    const HBReal aroundP = HBReal(s1) * lambda;
    const HBReal radius = aroundP - offset;
    if (!(aroundP > HBReal(0.0)) || !(radius >= HBReal(0.0))) return kNoCircle;
    *status = 0;
    return s_circle(s_point(p.x + lambda * a.n.x, p.y + lambda * a.n.y), radius);
}

s_circle CircleFromThreeLines(const s_line& line1, HBReal d1, int f1, int s1, const s_line& line2,
                              HBReal d2, int f2, int s2, const s_line& line3, HBReal d3, int f3,
                              int s3, int* status) {
    const Plane a = PlaneOfLineCondition(line1, d1, f1, s1);
    const Plane b = PlaneOfLineCondition(line2, d2, f2, s2);
    const Plane c = PlaneOfLineCondition(line3, d3, f3, s3);
    const s_vector3D x = SolveLinear3(a.v, a.h, b.v, b.h, c.v, c.h, *status);
    // A negative radius satisfies the equations but is no circle on the requested sides.
    if (*status == 0 && !(HBReal(0.0) <= x.z)) *status = 1;
    return s_circle(x);
}

int SideOfOrthogonalCircle(const s_point& p1, HBReal r1, const s_point& p2, HBReal r2,
                           const s_point& p3, HBReal r3, const s_point& p4) {
    s_vector u = p2 - p1;
    const s_vector w = p3 - p1;
    if (HBReal::Abs(Cross(u, w)) < HBReal(1e-6)) {
        // Collinear centres: no orthogonal circle; the side of their line instead.
        if (HBReal::Abs(u.MaxNorm()) < HBReal(1e-12)) u = w;
        return Cross(u, p4 - p1) > HBReal(0.0) ? 1 : -1;
    }
    // The orthogonal circle (C, rho): |C - Pi|^2 = ri^2 + rho^2, i.e. 2 C.Pi - z = ki with
    // z = |C|^2 - rho^2 and ki = |Pi|^2 - ri^2.
    const s_vector3D e1 = s_circle(p1, r1).EquationVector();
    const s_vector3D e2 = s_circle(p2, r2).EquationVector();
    const s_vector3D e3 = s_circle(p3, r3).EquationVector();
    const HBReal two(2);
    const HBReal minusOne(-1);
    int status = 0;
    const s_vector3D x =
        SolveLinear3({two * e1.x, two * e1.y, minusOne}, e1.z, {two * e2.x, two * e2.y, minusOne},
                     e2.z, {two * e3.x, two * e3.y, minusOne}, e3.z, status);
    if (status != 0) return 1;
    const s_vector c(x.x, x.y);
    const HBReal rhoSquared = Dot(c, c) - x.z;
    const s_vector offset = p4 - c;
    return Dot(offset, offset) > HBReal::Abs(rhoSquared) ? 1 : -1;
}

int SideOfLinePairIntersection(const s_point& p, const s_line& line1, const s_line& line2,
                               const s_point& q) {
    int flag = 0;
    const s_point x = IntersectLines(line1, line2, flag, s_point(0.0, 0.0));
    const HBReal v = flag != 0 ? Cross(line1.n, q - p) : Dot(x - p, q - p);
    return v < HBReal(0.0) ? -1 : 1;
}

}  // namespace qb
