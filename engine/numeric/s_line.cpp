#include "engine/numeric/s_line.h"

#include <cmath>

namespace qb {

void s_line::Normalize() {
    const HBReal len = n.Length();
    if (HBReal::Abs(len) < HBReal(1e-8)) return;
    const HBReal k = HBReal(1.0) * HBReal::Reciprocal(len);
    c = c * k;
    n = n * k;
}

HBReal DistancePointToSegment(const s_point& q, const s_point& a, const s_point& b) {
    const s_vector d = a - q;
    const s_vector e = b - a;
    const HBReal squared_length = e.x * e.x + e.y * e.y;

    s_vector w = d;
    if (!(squared_length < HBReal(1e-20))) {
        // A finite squared length here is at least 1e-20, so its plain reciprocal is finite.
        // HBReal::Reciprocal would turn lengths between 1e-10 and 1e-6 into an infinity and
        // the parameter below into an infinite or indeterminate value.
        const HBReal inverse = squared_length.IsFinite()
                                   ? HBReal(1.0 / squared_length.GetValue())
                                   : HBReal::Reciprocal(squared_length);
        HBReal t = HBReal::Negate(d.x * e.x + d.y * e.y) * inverse;
        if (t < HBReal(0.0)) t = HBReal(0.0);
        if (t > HBReal(1.0)) t = HBReal(1.0);
        w = d + t * e;
    }
    return HBReal::Sqrt(w.x * w.x + w.y * w.y);
}

namespace {

// A finite number: not an infinity, not indeterminate, not a double that is not a number.
bool IsDefinite(const HBReal& v) { return v.IsFinite() && !std::isnan(v.GetValue()); }

// Whether p lies within the distance tolerance of the point (x, y).
bool Coincides(const HBReal& x, const HBReal& y, const s_point& p) {
    const HBReal dx = x - p.x;
    const HBReal dy = y - p.y;
    return HBReal::Sqrt(dx * dx + dy * dy) < HBReal(1e-12);
}

}  // namespace

int SegmentsIntersect(const s_point& p0, const s_point& p1, const s_point& p2, const s_point& p3) {
    const s_vector d1 = p1 - p0;
    const s_vector d2 = p3 - p2;
    const s_vector e = p2 - p0;
    const HBReal den = d2.x * d1.y - d2.y * d1.x;
    const HBReal tolerance(1e-12);

    if (HBReal::Abs(den) < tolerance) {
        // Parallel or degenerate: decided by the end points lying on the other segment.
        if (DistancePointToSegment(p2, p0, p1) < tolerance ||
            DistancePointToSegment(p3, p0, p1) < tolerance)
            return 2;
        if (DistancePointToSegment(p0, p2, p3) < tolerance ||
            DistancePointToSegment(p1, p2, p3) < tolerance)
            return 1;
        return 0;
    }

    // t and u are the parameters of the common point on the first and the second segment.
    const HBReal r = HBReal::Reciprocal(den);
    const HBReal t = (d2.x * e.y - d2.y * e.x) * r;
    const HBReal u = (d1.x * e.y - d1.y * e.x) * r;
    // Infinite or indeterminate end points leave the parameters without a definite value (the
    // value comparison below would take plus infinity for 1.0); no common point is known then.
    if (!IsDefinite(t) || !IsDefinite(u)) return 0;
    const HBReal zero(0.0);
    const HBReal one(1.0);
    if (t < zero || t > one || u < zero || u > one) return 0;

    const HBReal ix = p0.x + t * d1.x;
    const HBReal iy = p0.y + t * d1.y;
    if (Coincides(ix, iy, p2) || Coincides(ix, iy, p3)) return 2;
    return 1;
}

}  // namespace qb
