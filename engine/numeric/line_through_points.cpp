#include "engine/numeric/line_through_points.h"

namespace qb {

namespace {

s_line LineAlong(const s_vector& direction, const s_point& through, const s_line& fallback) {
    const s_vector normal =
        direction.MaxNorm() < HBReal(1e-12) ? fallback.n : direction.UnitNormal();
    return s_line(normal, through);
}

}  // namespace

s_line LineThroughPoints(const s_point& p1, const s_point& p2, const s_line& fallback) {
    return LineAlong(p2 - p1, p1, fallback);
}

s_line OrientedLineThroughPoints(const s_point& p1, const s_point& p2, int flag,
                                 const s_line& fallback) {
    return LineAlong(flag > 0 ? p2 - p1 : p1 - p2, p1, fallback);
}

}  // namespace qb
