#include "engine/numeric/line_through_points.h"

#include <cmath>

namespace qb {

namespace {

// The unit normal of a direction whose larger component is at least 1e-12. s_vector's length
// counts as 0 up to 1e-6, where UnitNormal would answer (1, 0) whatever the direction; such
// short finite directions are first scaled by a power of two (exact, so the direction is kept
// to the last bit) until their larger component lies in [0.5, 1).
s_vector UnitNormalOf(const s_vector& direction) {
    if (direction.Length() > HBReal(0.0)) return direction.UnitNormal();
    const double x = direction.x.GetValue();
    const double y = direction.y.GetValue();
    const double largest = std::fmax(std::fabs(x), std::fabs(y));
    if (!direction.x.IsFinite() || !direction.y.IsFinite() || !(largest > 0.0) ||
        !std::isfinite(largest))
        return direction.UnitNormal();
    int exponent = 0;
    std::frexp(largest, &exponent);
    const double factor = std::ldexp(1.0, -exponent);
    return s_vector(x * factor, y * factor).UnitNormal();
}

bool TooShortForADirection(const s_vector& direction) { return direction.MaxNorm() < HBReal(1e-12); }

s_line LineAlong(const s_vector& direction, const s_point& through, const s_line& fallback) {
    const s_vector normal = TooShortForADirection(direction) ? fallback.n : UnitNormalOf(direction);
    return s_line(normal, through);
}

}  // namespace

bool TooCloseForADirection(const s_point& p1, const s_point& p2) { return TooShortForADirection(p2 - p1); }

bool SegmentEndsMet(const s_point& p1, const s_point& p2) { return (p2 - p1).MaxNorm() < HBReal(1e-9); }

s_line LineThroughPoints(const s_point& p1, const s_point& p2, const s_line& fallback) {
    return LineAlong(p2 - p1, p1, fallback);
}

s_line OrientedLineThroughPoints(const s_point& p1, const s_point& p2, int flag,
                                 const s_line& fallback) {
    return LineAlong(flag > 0 ? p2 - p1 : p1 - p2, p1, fallback);
}

}  // namespace qb
