/*
 * Builds axis-aligned bounds from points and answers containment and overlap questions about them.
 * Bounds start from two points or grow through Include, and EnsureExtent can then give a flat box
 * some size. Contains compares exactly, while Outcode and Intersects allow a small border
 * tolerance. IntersectsSegment combines Contains with SegmentsIntersect on the four edges.
 */
#include "engine/numeric/s_region.h"

#include <cmath>

#include "engine/numeric/s_line.h"

namespace qb {

namespace {

constexpr double kBorderTolerance = 1e-12;

// A coordinate that has no position on the axis: indeterminate, or a double that is not a
// number. Every order comparison with it is false.
bool IsUndecided(const HBReal& v) { return v.IsIndeterminate() || std::isnan(v.GetValue()); }

}  // namespace

s_region::s_region(const s_point& p1, const s_point& p2) : hasValue(1) {
    if (p1.x <= p2.x) {
        left = p1.x;
        right = p2.x;
    } else {
        left = p2.x;
        right = p1.x;
    }
    if (p2.y <= p1.y) {
        top = p1.y;
        bottom = p2.y;
    } else {
        top = p2.y;
        bottom = p1.y;
    }
}

bool s_region::Contains(const s_point& p) const {
    // Without this test an undecided coordinate would fail every comparison below and so count as
    // inside.
    if (IsUndecided(p.x) || IsUndecided(p.y)) return false;
    return !(p.x < left || right < p.x || top < p.y || p.y < bottom);
}

int s_region::Outcode(const HBReal& x, const HBReal& y) const {
    const HBReal tolerance(kBorderTolerance);
    int code = 0;
    // A point both left of and above the rectangle gets 8 | 1 = 9; two codes sharing a bit lie
    // beyond the same edge.
    if (x < left - tolerance) code |= 8;
    if (right + tolerance < x) code |= 4;
    if (y < bottom - tolerance) code |= 2;
    if (top + tolerance < y) code |= 1;
    return code;
}

bool s_region::Intersects(const s_region& other) const {
    const HBReal tolerance(kBorderTolerance);
    if (other.right + tolerance < left) return false;
    if (right < other.left - tolerance) return false;
    if (top < other.bottom - tolerance) return false;
    if (other.top + tolerance < bottom) return false;
    return true;
}

bool s_region::IntersectsSegment(const s_point& p1, const s_point& p2) const {
    // A segment wholly inside crosses no edge, so its ends are tested first.
    if (Contains(p1) || Contains(p2)) return true;
    // The edges in the order top, right, bottom, left.
    const s_point corners[5] = {TopLeft(), TopRight(), BottomRight(), BottomLeft(), TopLeft()};
    for (int i = 0; i < 4; ++i) {
        if (SegmentsIntersect(p1, p2, corners[i], corners[i + 1]) != 0) return true;
    }
    return false;
}

void s_region::Include(const s_point& p) {
    if (IsUndecided(p.x) || IsUndecided(p.y)) return;
    // Without this case the zero bounds of an empty rectangle would keep the origin in the box.
    if (hasValue == 0) {
        left = right = p.x;
        top = bottom = p.y;
        hasValue = 1;
        return;
    }
    if (p.x < left) left = p.x;
    if (right < p.x) right = p.x;
    if (top < p.y) top = p.y;
    if (p.y < bottom) bottom = p.y;
}

void s_region::EnsureExtent() {
    const HBReal minimum(1e-8);
    const HBReal extent(0.1);
    // left and bottom stay put: left = right = 2 becomes 2 to 2.1.
    if (HBReal::Abs(left - right) < minimum) right = left + extent;
    if (HBReal::Abs(bottom - top) < minimum) top = bottom + extent;
}

}  // namespace qb
