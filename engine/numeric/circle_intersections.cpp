#include "engine/numeric/circle_intersections.h"

#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"

namespace qb {

namespace {

const HBReal kIntersectionTiny(1e-12);

// The line with a unit normal when its normal is measurably not unit (a unit normal is kept bit
// for bit). A normal shorter than 1e-8 stays as stored.
s_line UnitNormalLine(const s_line& line) {
    const HBReal squared = line.n.x * line.n.x + line.n.y * line.n.y;
    if (!(HBReal::Abs(squared - HBReal(1.0)) > HBReal(1e-15))) return line;
    s_line unit = line;
    unit.Normalize();
    return unit;
}

}  // namespace

s_point PointAtDistanceTowards(const s_point& p, HBReal r, const s_point& q) {
    s_vector u = q - p;
    u.Normalize();
    return p + u * r;
}

s_point FootOnOffsetLine(const s_line& line, HBReal d, const s_point& p) {
    return ProjectPointOnLine(p, OffsetLine(line, d));
}

s_point IntersectCircles(const s_point& a, HBReal rA, const s_point& b, HBReal rB, int sign,
                         int* status, const s_point& fallback) {
    *status = 0;
    const HBReal distance = Distance(a, b);

    // Concentric: every direction is as good as any other; the fallback point picks one.
    if (HBReal::Abs(distance) < kIntersectionTiny) {
        if (HBReal::Abs(rA - rB) > kIntersectionTiny) *status = -1;
        s_vector u = fallback - a;
        u.Normalize();
        return a + rA * u;
    }

    // Touching circles: the single contact point, whatever the sign. For inner contact it lies
    // on the far side of a when b's circle is the larger one.
    const bool outer = HBReal::Abs(distance - rA - rB) < kIntersectionTiny;
    if (outer || HBReal::Abs(distance - HBReal::Abs(rA - rB)) < kIntersectionTiny) {
        s_vector u = b - a;
        u.Normalize();
        if (outer || rA > rB) return a + rA * u;
        return a + HBReal::Negate(rA) * u;
    }

    // a along ab to the foot of the common chord, h from there to the intersections.
    const HBReal along = ((rA * rA - rB * rB) / distance + distance) * HBReal(0.5);
    const HBReal halfChordSquared = rA * rA - along * along;
    // The circles miss each other. A squared half chord within 1e-12 of 0 is a contact: its root
    // is 0 and the foot of the chord is the point (nearly touching small circles still meet).
    if (halfChordSquared < HBReal::Negate(kIntersectionTiny)) {
        *status = -1;
        return s_point();
    }
    const HBReal h = HBReal::Sqrt(halfChordSquared);
    // n: the unit normal of ab, to the left of a -> b; t = UnitNormal(n) = -(b - a) / |ab|.
    const s_vector n = LineThroughPoints(a, b, s_line(1, 0, 0)).n;
    const s_vector t = n.UnitNormal();
    // Branch choice: sign +1 moves left of a -> b (along n), -1 right.
    return (a - along * t) + (HBReal(sign) * h) * n;
}

s_point IntersectCircleWithLine(const s_point& p, HBReal r, const s_line& line, int sign,
                                int* status) {
    *status = 0;
    // The foot and the distances below mean what they say only for a unit normal; the line's
    // point set and direction do not change.
    const s_line unit = UnitNormalLine(line);
    const s_point foot = ProjectPointOnLine(p, unit);
    const HBReal d = HBReal::Abs(SignedDistance(p, unit));
    if (!(HBReal::Abs(d - r) > kIntersectionTiny)) return foot;  // touching
    if (d > HBReal::Abs(r)) {
        *status = -1;  // missing: the nearest point of the line
        return foot;
    }
    const HBReal h = HBReal::Sqrt(r * r - d * d);
    // Branch choice: sign +1 moves along the line's direction (its normal turned a quarter
    // counter-clockwise), -1 against it.
    const s_vector w = unit.n.UnitNormal();
    return foot + (HBReal(sign) * h) * w;
}

s_point PointAtDistancesFromTwoLines(const s_line& line1, HBReal d1, const s_line& line2, HBReal d2,
                                     int* status, const s_point& fallback) {
    return IntersectLines(OffsetLine(line1, d1), OffsetLine(line2, d2), *status, fallback);
}

s_point PointAtDistancesFromPointAndLine(const s_point& p, HBReal r, const s_line& line, HBReal d,
                                         int sign, int* status) {
    return IntersectCircleWithLine(p, r, OffsetLine(line, d), sign, status);
}

}  // namespace qb
