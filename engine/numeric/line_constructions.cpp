#include "engine/numeric/line_constructions.h"

#include "engine/numeric/line_through_points.h"
#include "engine/numeric/transform.h"

namespace qb {

namespace {

const HBReal kLineTiny(1e-12);

bool IsTiny(HBReal x) { return HBReal::Abs(x) < kLineTiny; }

bool AreParallel(const s_vector& n1, const s_vector& n2) {
    return HBReal::Abs(Cross(n1, n2)) < HBReal(kParallelNormalsTolerance);
}

}  // namespace

s_point ProjectPointOnLine(const s_point& p, const s_line& line) {
    return s_point(p - line.n * SignedDistance(p, line));
}

s_point ReflectPointInLine(const s_point& p, const s_line& line) {
    const s_point foot = ProjectPointOnLine(p, line);
    return s_point(p + HBReal(2) * (foot - p));
}

s_point IntersectLines(const s_line& line1, const s_line& line2, int& status,
                       const s_point& fallback) {
    status = 0;
    const s_vector& u1 = line1.n;
    const s_vector& u2 = line2.n;
    const HBReal c1 = line1.c;
    const HBReal c2 = line2.c;
    const HBReal d = Cross(u1, u2);
    if (HBReal::Abs(d) < HBReal(kParallelNormalsTolerance)) {
        // The same line may come with its normal reversed (n, c) -> (-n, -c): compare the
        // constants of the two equations with their normals pointing the same way.
        const HBReal other = Dot(u1, u2).IsNegative() ? HBReal::Negate(c2) : c2;
        if (!IsTiny(c1 - other)) status = 1;
        return ProjectPointOnLine(fallback, line1);
    }
    const HBReal r = HBReal::Reciprocal(d);
    const HBReal x = r * (HBReal::Negate(u2.y) * c1 + u1.y * c2);
    const HBReal y = r * (u2.x * c1 - u1.x * c2);
    return s_point(x, y);
}

s_line OffsetLine(const s_line& line, HBReal d) { return s_line(line.n, line.c - d); }

s_line LineAtAngleThroughPoint(const s_line& line, HBReal angle, const s_point& p) {
    const transform rotation = transform::Rotation(angle);
    return s_line(transform::ApplyToVector(rotation, line.n), p);
}

s_line LineAtAngleAndDistance(const s_line& line, HBReal angle, const s_point& p, HBReal d) {
    return OffsetLine(LineAtAngleThroughPoint(line, angle, p), HBReal::Negate(d));
}

s_line LineAtDirectionAndDistance(const s_vector& v, const s_point& p, HBReal d) {
    return OffsetLine(s_line(v.UnitNormal(), p), HBReal::Negate(d));
}

s_line LineAtDistanceFromObject(const s_point& p, HBReal d, const s_line& line) {
    const s_line parallel(line.n, Dot(line.n.Negated(), p));
    return OffsetLine(parallel, HBReal::Negate(d));
}

s_line LinesAtDistancesFromTwoObjects(const s_point& a, HBReal dA, const s_point& b, HBReal dB,
                                      int choice, int& status, const s_line& fallback) {
    const s_line none;  // normal (1, 0), constant 0
    status = 0;
    // One branch value for both orientation rules below: choice > 0 is the first solution.
    const bool first = choice > 0;
    if (IsTiny(dA) && IsTiny(dB)) return OrientedLineThroughPoints(a, b, first ? 1 : -1, fallback);

    // Working from a towards b for the first solution and from b towards a for the second
    // mirrors the solution in the line ab: -k v stays, s (-vy, vx) changes sign.
    const s_vector v = first ? b - a : a - b;
    const HBReal delta = first ? dA - dB : dB - dA;
    const HBReal lengthSquared = Dot(v, v);
    if (IsTiny(lengthSquared)) {
        if (IsTiny(delta)) return LineAtDistanceFromObject(a, dA, fallback);
        status = 1;
        return none;
    }

    const HBReal k = delta * HBReal::Reciprocal(lengthSquared);
    const HBReal disc = lengthSquared - delta * delta;
    // disc / |v|^2 is the squared sine of the angle between the tangent and ab: the rounding
    // of disc grows with |v|^2, so the tolerance does too (it is 1e-12 up to |v| = 1).
    const HBReal tolerance = lengthSquared > HBReal(1) ? kLineTiny * lengthSquared : kLineTiny;
    if (disc < HBReal::Negate(tolerance)) {
        status = 1;  // one circle inside the other: no common tangent
        return none;
    }
    const HBReal s = HBReal::Abs(disc) < tolerance
                         ? HBReal(0)  // touching circles: the two tangents coincide
                         : HBReal::Sqrt(disc) / lengthSquared;

    // n = -k v + s (-vy, vx): |n| = 1 and n.v = -delta.
    const HBReal nx = HBReal::Negate(v.y) * s - v.x * k;
    const HBReal ny = HBReal::Negate(v.y) * k + v.x * s;
    // When b lies on the line, take it exactly through b rather than through the offset of a.
    const HBReal c =
        IsTiny(dB) ? HBReal::Negate(nx * b.x + ny * b.y) : HBReal::Negate(nx * a.x + ny * a.y) + dA;
    return s_line(nx, ny, c);
}

s_line PerpendicularBisector(const s_point& a, const s_point& b, const s_line& fallback) {
    s_vector d = b - a;
    if (d.MaxNorm() < kLineTiny) return s_line(fallback.n, a);
    d.Normalize();
    const s_point middle((a + b) * HBReal(0.5));
    return s_line(d, middle);
}

s_vector BisectorDirection(const s_vector& u, const s_vector& v) {
    const s_vector w = u + v;
    if (HBReal::Abs(w.MaxNorm()) < kLineTiny) return u;
    return w.Unit();
}

s_line AngleBisector(const s_line& line1, int o1, const s_line& line2, int o2) {
    const s_vector u1 = o1 == -1 ? line1.n.Negated() : line1.n;
    const s_vector u2 = o2 == -1 ? line2.n.Negated() : line2.n;
    const s_point origin;

    if (AreParallel(line1.n, line2.n)) {
        // Both bisectors of nearly parallel lines tend to the midline or run off to infinity;
        // the midline is the only finite one, and it is the locus of equal distance.
        const s_point f1 = ProjectPointOnLine(origin, line1);
        const s_point f2 = ProjectPointOnLine(origin, line2);
        return s_line(u1.Unit(), s_point((f1 + f2) * HBReal(0.5)));
    }

    int status = 0;
    const s_point x = IntersectLines(line1, line2, status, origin);
    const s_vector b = BisectorDirection(u1, u2);
    return s_line(b.UnitNormal(), x);
}

int SideOfLine(const s_point& a, const s_point& b, const s_point& c) {
    const s_line vertical;  // normal (1, 0)
    const s_line line = LineThroughPoints(a, b, vertical);
    const HBReal value = Dot(line.n, c - a);
    return value < HBReal(0) ? -1 : 1;
}

}  // namespace qb
