#include "engine/numeric/s_region.h"

#include <cmath>

#include "engine/numeric/curve_intersections.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_segment.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/transform.h"

namespace qb {

namespace {

constexpr double kMoveTolerance = 1e-12;

// Finite kind and a finite double: a coordinate the clipper can move and compare.
bool IsUsable(const HBReal& v) { return v.IsFinite() && std::isfinite(v.GetValue()); }

// Moves the end (a1, b1) of the segment to (a2, b2) along it onto the line a = A: the clipper's
// move onto a vertical edge with (a, b) = (x, y) and onto a horizontal one with (a, b) = (y, x).
// A segment whose a-extent is within 1e-12 only gets the coordinate on the edge.
void MoveAlong(HBReal& a1, HBReal& b1, const HBReal& a2, const HBReal& b2, const HBReal& A) {
    const HBReal da = a2 - a1;
    if (HBReal::Abs(da) > HBReal(kMoveTolerance)) b1 = b1 + ((b2 - b1) * (A - a1)) / da;
    a1 = A;
}

// Moves the end (x, y), whose partner is (ox, oy), onto the edge of the outcode bit.
void MoveOntoEdge(int bit, const s_region& region, HBReal& x, HBReal& y, const HBReal& ox,
                  const HBReal& oy) {
    switch (bit) {
        case 8:
            MoveAlong(x, y, ox, oy, region.left);
            break;
        case 4:
            MoveAlong(x, y, ox, oy, region.right);
            break;
        case 2:
            MoveAlong(y, x, oy, ox, region.bottom);
            break;
        default:
            MoveAlong(y, x, oy, ox, region.top);
            break;
    }
}

}  // namespace

s_segment s_segment::ClipToRegion(const s_region& region, bool& visible) const {
    HBReal x1 = first.x;
    HBReal y1 = first.y;
    HBReal x2 = second.x;
    HBReal y2 = second.y;
    visible = false;
    if (!IsUsable(x1) || !IsUsable(y1) || !IsUsable(x2) || !IsUsable(y2)) return *this;

    // Edge bits in the order the passes visit them: left, right, bottom, top.
    static constexpr int kEdgeBits[4] = {8, 4, 2, 1};
    int code1 = region.Outcode(x1, y1);
    int code2 = region.Outcode(x2, y2);
    bool accept = false;
    bool done = false;
    for (int k = 0; k <= 4 && !done; ++k) {
        if ((code1 & code2) != 0) {
            done = true;
        } else if ((code1 | code2) == 0) {
            accept = true;
            done = true;
        } else if (k <= 3) {
            const int bit = kEdgeBits[k];
            if ((code1 & bit) != 0) {
                MoveOntoEdge(bit, region, x1, y1, x2, y2);
                code1 = region.Outcode(x1, y1);
            } else if ((code2 & bit) != 0) {
                MoveOntoEdge(bit, region, x2, y2, x1, y1);
                code2 = region.Outcode(x2, y2);
            }
        }
    }
    if (accept && (!IsUsable(x1) || !IsUsable(y1) || !IsUsable(x2) || !IsUsable(y2)))
        return *this;  // the moves overflowed: nothing drawable
    visible = accept;
    return s_segment(x1, y1, x2, y2);
}

s_segment s_region::ClipLine(const s_line& line, bool& visible) const {
    const HBReal nx = line.n.x;
    const HBReal ny = line.n.y;
    const HBReal c = line.c;
    s_point P;
    s_point Q;
    if (HBReal::Abs(nx) > HBReal::Abs(ny)) {
        const HBReal k = HBReal::Reciprocal(nx);
        P = s_point(HBReal::Negate(ny * top + c) * k, top);
        Q = s_point(HBReal::Negate(ny * bottom + c) * k, bottom);
    } else {
        const HBReal k = HBReal::Reciprocal(ny);
        P = s_point(left, HBReal::Negate(nx * left + c) * k);
        Q = s_point(right, HBReal::Negate(nx * right + c) * k);
    }
    return s_segment(P, Q).ClipToRegion(*this, visible);
}

bool s_region::IntersectsLine(const s_line& line) const {
    const auto side = [&line](const s_point& p) { return HBReal::Sign(SignedDistance(p, line)); };
    const int first = side(TopLeft());
    if (first == 0) return true;
    return side(BottomRight()) != first || side(TopRight()) != first || side(BottomLeft()) != first;
}

bool s_region::IntersectsCircle(const s_circle& circle) const {
    const s_point m = circle.center;
    const HBReal r = circle.radius;
    const s_point corners[4] = {TopLeft(), TopRight(), BottomRight(), BottomLeft()};
    HBReal distances[4];
    int outside = 0;
    for (int i = 0; i < 4; ++i) {
        distances[i] = Distance(m, corners[i]);
        if (distances[i] >= r) ++outside;
    }
    if (Contains(m)) return outside > 0;
    if (outside > 0 && outside < 4) return true;
    if (outside == 0) return false;

    HBReal maxCorner = distances[0];
    HBReal minEdge = DistancePointToSegment(m, corners[0], corners[1]);
    for (int i = 1; i < 4; ++i) {
        if (distances[i] > maxCorner) maxCorner = distances[i];
        const HBReal edge = DistancePointToSegment(m, corners[i], corners[(i + 1) % 4]);
        if (edge < minEdge) minEdge = edge;
    }
    return maxCorner >= r && minEdge <= r;
}

namespace {

// Whether one of the rectangle's edges (top, right, bottom, left) meets the conic.
bool EdgesMeetConic(const s_point (&corners)[4], const quadratic_form& form) {
    for (int i = 0; i < 4; ++i) {
        s_point out1;
        s_point out2;
        if (IntersectSegmentConic(corners[i], corners[(i + 1) % 4], form, out1, out2) != 0)
            return true;
    }
    return false;
}

// Whether the region meets one of the two axis segments of a central conic. Both run through
// the centre C: from point2 to its mirror image, and along the perpendicular second axis with
// the length of the second semi-axis. They lie inside an ellipse and between the branches of a
// hyperbola.
bool MeetsAxisSegments(const s_region& region, const s_ellipse& conic) {
    const s_point C = conic.point1;
    const s_point A = conic.point2;
    const HBReal two(2.0);
    if (region.IntersectsSegment(A, C * two - A)) return true;
    const s_vector u = (A - C).Unit();
    const s_point B = C + u.UnitNormal() * Distance(C, conic.point3);
    return region.IntersectsSegment(B, C * two - B);
}

}  // namespace

bool s_region::IntersectsConic(const s_ellipse& conic) const {
    const quadratic_form form = conic.QuadraticForm();
    const s_point corners[4] = {TopLeft(), TopRight(), BottomRight(), BottomLeft()};
    int inside = 0;
    for (const s_point& corner : corners) {
        if (form.Evaluate(corner) < HBReal(0.0)) ++inside;
    }
    if (inside > 0 && inside < 4) return true;
    if (inside == 4) return conic.kind == ConicKind::Hyperbola && EdgesMeetConic(corners, form);
    const bool central = conic.kind == ConicKind::Ellipse || conic.kind == ConicKind::Hyperbola;
    if (central && MeetsAxisSegments(*this, conic)) return true;
    return EdgesMeetConic(corners, form);
}

s_region s_region::Transformed(const transform& t, const s_region& region) {
    const s_point P = transform::ApplyToPoint(t, region.TopLeft());
    s_region result(P.x, P.y, P.x, P.y);
    result.Include(transform::ApplyToPoint(t, region.BottomLeft()));
    result.Include(transform::ApplyToPoint(t, region.TopRight()));
    result.Include(transform::ApplyToPoint(t, region.BottomRight()));
    return result;
}

}  // namespace qb
