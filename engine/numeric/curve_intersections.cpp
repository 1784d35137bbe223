/*
 * Answers tangency, incidence and angle questions for circles, segments, conics and lines. A
 * segment is met with a circle directly in the segment's own parameter, while for a conic the
 * whole line is solved first and PointOnSegment then filters the hits. Angles between lines are
 * taken between their normals, so flipping one normal changes the result by half a turn.
 */
#include "engine/numeric/curve_intersections.h"

#include "engine/numeric/line_constructions.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {


// Tangency band of the segment-circle discriminant r^2 |d|^2 - (d x w)^2.
constexpr double kDiscriminantTolerance = 1e-20;

bool IsOnUnitInterval(HBReal t) { return t >= HBReal(0.0) && t <= HBReal(1.0); }

}  // namespace

HBReal CircleGap(const s_circle& A, const s_circle& B) {
    const HBReal d = Distance(A.center, B.center);
    const HBReal rA = A.radius;
    const HBReal rB = B.radius;
    const HBReal tolerance(1e-12);
    if (d > (rA + rB) + tolerance) return d - (rA + rB);
    // Subtracting the tolerance brings inner tangency into this case. Radii 5 and 2 with d = 3
    // give 0 here, where the crossing formula would give -4.
    if (rA > (d + rB) - tolerance) return rA - (d + rB);
    if (rB > (d + rA) - tolerance) return rB - (d + rA);
    return d - (rA + rB);
}

bool PointOnSegment(const s_point& p, const s_point& a, const s_point& b) {
    HBReal scale(1.0);
    if (scale < a.MaxNorm()) scale = a.MaxNorm();
    if (scale < b.MaxNorm()) scale = b.MaxNorm();
    // The detour through p is zero only on the segment, but grows with the square of a sideways
    // offset. Between (-1, 0) and (1, 0), a point about 1e-6 off the middle still passes.
    const HBReal excess = (Distance(p, a) + Distance(p, b)) - Distance(a, b);
    return HBReal::Abs(excess) <= HBReal(1e-12) * scale;
}

int IntersectSegmentCircle(const s_point& a, const s_point& b, const s_circle& circle,
                           s_point& out1, s_point& out2) {
    const s_vector d = b - a;
    const s_vector w = circle.center - a;
    const HBReal r = circle.radius;
    const HBReal cr = Cross(d, w);
    const HBReal L2 = Dot(d, d);
    // This is |d|^2 times (r^2 minus the squared distance from the centre to the line). For a =
    // (0, 0), b = (10, 0), centre (5, 3) and r = 5 it is 2500 - 900 = 1600, so the roots are (50
    // -+ 40) / 100, or 0.1 and 0.9.
    const HBReal disc = (r * r) * L2 - cr * cr;
    if (disc < HBReal(-kDiscriminantTolerance)) return 0;

    const HBReal inverseL2 = HBReal::Reciprocal(L2);
    const HBReal along = Dot(d, w);
    if (disc < HBReal(kDiscriminantTolerance)) {
        const HBReal t = along * inverseL2;
        if (!IsOnUnitInterval(t)) return 0;
        out1 = a + d * t;
        return 1;
    }
    // Both roots are tested: the entry point (t1) and the exit point (t2) each count when they
    // lie on the segment, so a segment that starts or ends inside the circle still reports
    // the one point where it crosses.
    const HBReal q = HBReal::Sqrt(disc);
    const HBReal t1 = (along - q) * inverseL2;
    const HBReal t2 = (along + q) * inverseL2;
    int count = 0;
    if (IsOnUnitInterval(t1)) {
        out1 = a + d * t1;
        count = 1;
    }
    if (IsOnUnitInterval(t2)) {
        (count == 0 ? out1 : out2) = a + d * t2;
        ++count;
    }
    return count;
}

int IntersectSegmentConic(const s_point& a, const s_point& b, const quadratic_form& form,
                          s_point& out1, s_point& out2) {
    const s_line line((b - a).UnitNormal(), b);
    int status = 0;
    const int n = form.IntersectLine(line.n.x, line.n.y, line.c, out1, out2, status);
    if (status != 0) return 0;
    if (n == 2) {
        // out2 is tested first because, when it alone lies on the segment, it has to move into
        // out1.
        if (PointOnSegment(out2, a, b)) {
            if (PointOnSegment(out1, a, b)) return 2;
            out1 = out2;
            return 1;
        }
        return PointOnSegment(out1, a, b) ? 1 : 0;
    }
    if (n == 1) return PointOnSegment(out1, a, b) ? 1 : 0;
    return n;
}

HBReal AngleAtVertex(const s_point& a, const s_point& b, const s_point& c) {
    const s_vector u = a - b;
    const s_vector v = c - b;
    const HBReal lu = u.Length();
    const HBReal lv = v.Length();
    const HBReal tiny(1e-8);
    if (HBReal::Abs(lu) < tiny || HBReal::Abs(lv) < tiny) return HBReal(0.0);
    const HBReal k = Dot(u, v) * HBReal::Reciprocal(lu * lv);
    // Rounding can push k past 1 for parallel vectors, and ACos turns indeterminate beyond a
    // narrow margin, so both ends are clamped first.
    if (k >= HBReal(1.0)) return HBReal(0.0);
    if (k <= HBReal(-1.0)) return HBReal(kPi);
    return HBReal::ACos(k);
}

HBReal s_vector::AngleTo(const s_vector& v) const {
    HBReal angle = v.Angle() - Angle();
    // One added turn is enough while the two angles differ by less than a full turn: from pi/2 to
    // 0 gives 3 pi/2.
    if (angle < HBReal(0.0)) angle = angle + HBReal(kTwoPi);
    return angle;
}

HBReal s_line::AngleTo(const s_line& other) const { return n.AngleTo(other.n); }

HBReal s_line::NormalAngle() const { return n.Angle(); }

HBReal ParallelLinesDistance(const s_line& L1, const s_line& L2) {
    int status = 0;
    const s_point origin;
    IntersectLines(L1, L2, status, origin);
    if (status == 0) return HBReal(0.0);
    // The lines are parallel here, so any point of L1 would give the same value. L1: x - 3 = 0 and
    // L2: x - 1 = 0 give 2.
    return SignedDistance(ProjectPointOnLine(origin, L1), L2);
}

}  // namespace qb
