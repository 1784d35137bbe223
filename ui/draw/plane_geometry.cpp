/*
 * Computes the bounds of segments, circles and arcs, tests them against rectangles, and checksums
 * byte buffers. The functions hold no shared state; results come back by value, through reference
 * arguments or in the rectangle passed in. Arc work goes in layers: pixels become angles, angles
 * are tested against a sweep, and the bounds and hit tests are built from those answers. Elliptic
 * arcs are first stretched onto a circle and then handed to the circular versions. A pixel
 * rectangle's last column is x + width - 1, which explains the many + 1 and - 1 terms.
 */
#include "ui/draw/plane_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/numeric/math_constants.h"
#include "engine/numeric/s_circle.h"

#include <zlib.h>

namespace qb {

namespace {

// Half away from zero, the rounding of device points throughout the drawing layer.
int RoundHalfAwayFromZero(double v) { return static_cast<int>(std::lround(v)); }

// The circle the arc operations work on for an ellipse rectangle: its centre (exact), the
// radius w / 2 and the factor that carries vertical distances of the ellipse onto it.
struct EllipseOnCircle {
    double cx;
    double cy;
    double yScale;
};

EllipseOnCircle MapEllipseOntoCircle(const wxRect& e) {
    const double halfW = e.width / 2.0;
    const double halfH = e.height / 2.0;
    // Divides by the height, so callers must turn away a rectangle of height 0 first. A 40 by 20
    // ellipse gives 20 / 10 = 2: vertical distances double to reach the circle of radius 20.
    return {e.x + halfW, e.y + halfH, halfW / halfH};
}

// The row cy stays fixed and the others move away from it or towards it. With cy 10 and factor 2,
// row 5 goes to 10 + (5 - 10) * 2 = 0; factor 0.5 brings row 0 back to 5.
int ScaleRowAbout(int y, double cy, double factor) {
    return RoundHalfAwayFromZero(cy + (y - cy) * factor);
}

}  // namespace

std::uint32_t CRC32(const void* bytes, std::size_t length) {
    // zlib's CRC-32, fed in pieces its length type can hold.
    const auto* p = static_cast<const Bytef*>(bytes);
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        const auto piece = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        // Passing the running value back in chains the pieces, so the result equals that of one
        // call over the whole buffer. With length 0 the loop is skipped and the bytes are not
        // read.
        crc = crc32(crc, p, piece);
        p += piece;
        length -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

// --- Real rectangles -----------------------------------------------------------------------

wxRect2DDouble Rect2DUnion(const wxRect2DDouble& a, const wxRect2DDouble& b) {
    const double x = std::min(a.m_x, b.m_x);
    const double y = std::min(a.m_y, b.m_y);
    const double right = std::max(a.m_x + a.m_width, b.m_x + b.m_width);
    const double bottom = std::max(a.m_y + a.m_height, b.m_y + b.m_height);
    // The size comes from the outermost edges, so a gap between the two rectangles is covered as
    // well.
    return {x, y, right - x, bottom - y};
}

void Rect2DUnionInPlace(wxRect2DDouble& a, const wxRect2DDouble& b) { a = Rect2DUnion(a, b); }

bool Rect2DContains(const wxRect2DDouble& r, double x, double y) {
    // The strict comparisons on the far edges mean that a rectangle of zero width or height
    // contains no point.
    return x >= r.m_x && y >= r.m_y && x - r.m_x < r.m_width && y - r.m_y < r.m_height;
}

void Rect2DExtend(wxRect2DDouble& r, double x, double y) {
    if (x < r.m_x) {
        // The width must grow before m_x moves, since it needs the old left edge; this keeps the
        // right edge where it was.
        r.m_width += r.m_x - x;
        r.m_x = x;
    } else if (x > r.m_x + r.m_width) {
        r.m_width = x - r.m_x;
    }
    if (y < r.m_y) {
        r.m_height += r.m_y - y;
        r.m_y = y;
    } else if (y > r.m_y + r.m_height) {
        r.m_height = y - r.m_y;
    }
}

wxPoint2DDouble Rect2DRoundedCentre(const wxRect2DDouble& r) {
    return {std::trunc(r.m_x + r.m_width / 2.0), std::trunc(r.m_y + r.m_height / 2.0)};
}

wxRect2DDouble Rect2DScaleAboutCentre(const wxRect2DDouble& r, double factor) {
    const double w = r.m_width * factor;
    const double h = r.m_height * factor;
    // Half the change in size goes to each side. With x 10, width 20 and factor 2, the width
    // becomes 40 and x becomes 10 + (20 - 40) / 2 = 0.
    return {r.m_x + (r.m_width - w) / 2.0, r.m_y + (r.m_height - h) / 2.0, w, h};
}

bool Rect2DEqualAtGrid(const wxRect2DDouble& a, const wxRect2DDouble& b, double step) {
    // The cast truncates toward zero, so cell 0 reaches to both sides of zero: with step 0.5, both
    // -0.4 and 0.4 fall in it. The step must not be 0.
    const auto cell = [step](double v) { return static_cast<long long>(v / step); };
    return cell(a.m_x) == cell(b.m_x) && cell(a.m_y) == cell(b.m_y) &&
           cell(a.m_width) == cell(b.m_width) && cell(a.m_height) == cell(b.m_height);
}

// --- Pixel rectangles ----------------------------------------------------------------------

wxRect InflateRect(const wxRect& r, int d) {
    if (d >= 0) return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d};
    // Taking the minimum before halving keeps both extents from going negative. A 10 by 4
    // rectangle with d = -3 gives min(6, 10, 4) / 2 = 2, hence 6 by 0.
    const int shrink = std::min({-2 * d, r.width, r.height}) / 2;
    return {r.x + shrink, r.y + shrink, r.width - 2 * shrink, r.height - 2 * shrink};
}

void InflateRectInPlace(wxRect& r, int d) { r = InflateRect(r, d); }

void RectExtend(wxRect& r, int x, int y) {
    // Empty here means that both extents are 0; the old position is then dropped rather than
    // joined to the pixel.
    if (r.width == 0 && r.height == 0) {
        r = wxRect(x, y, 1, 1);
        return;
    }
    if (x < r.x) {
        // Uses the old r.x, so it must come before the assignment. Columns 10 to 14 extended to 7
        // give 10 + 5 - 7 = 8 columns, 7 to 14.
        r.width = r.x + r.width - x;
        r.x = x;
    } else if (x > r.x + r.width - 1) {
        r.width = x - r.x + 1;
    }
    if (y < r.y) {
        r.height = r.y + r.height - y;
        r.y = y;
    } else if (y > r.y + r.height - 1) {
        r.height = y - r.y + 1;
    }
}

void RectUnion(wxRect& r, const wxRect& s) {
    if (s.width == 0 || s.height == 0) return;
    // Two opposite corner pixels are enough, because the extension works on each axis separately.
    // If r is empty, the first call turns it into the top-left pixel of s and the second widens it
    // to all of s.
    RectExtend(r, s.x, s.y);
    RectExtend(r, s.x + s.width - 1, s.y + s.height - 1);
}

bool RectContainsRect(const wxRect& outer, const wxRect& inner) {
    return outer.Contains(inner.x, inner.y) &&
           outer.Contains(inner.x + inner.width - 1, inner.y + inner.height - 1);
}

bool RectSpansColumn(const wxRect& r, int x) { return x >= r.x && x <= r.x + r.width - 1; }

bool RectSpansRow(const wxRect& r, int y) { return y >= r.y && y <= r.y + r.height - 1; }

wxPoint GetRectCentre(const wxRect& r) {
    // Halves the sum of the first and last pixel. For x 10 and width 4 that is (10 + 13) / 2 = 11,
    // the left one of the two middle pixels.
    return {(r.width + 2 * r.x - 1) / 2, (r.height + 2 * r.y - 1) / 2};
}

wxRect RectScale(const wxRect& r, double fx, double fy) {
    // Position and size are each truncated toward zero on their own; the far edge is not scaled
    // separately.
    return {static_cast<int>(r.x * fx), static_cast<int>(r.y * fy),
            static_cast<int>(r.width * fx), static_cast<int>(r.height * fy)};
}

wxRect RectScaleAboutCentre(const wxRect& r, double fx, double fy) {
    const double w = r.width * fx;
    const double h = r.height * fy;
    return {static_cast<int>(r.x + (r.width - w) / 2.0), static_cast<int>(r.y + (r.height - h) / 2.0),
            static_cast<int>(w), static_cast<int>(h)};
}

s_region RectToRegion(const wxRect& r) {
    return s_region(s_point(HBReal(r.x), HBReal(r.y)),
                    s_point(HBReal(r.x + r.width - 1), HBReal(r.y + r.height - 1)));
}

wxRect SegmentBounds(int x1, int y1, int x2, int y2, int width) {
    // The + 1 counts both end pixels: columns 3 to 7 are 5 wide, and a pen width of 2 makes them 1
    // to 9.
    const wxRect spanned(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1,
                         std::abs(y2 - y1) + 1);
    return InflateRect(spanned, width);
}

wxRect CircleBounds(int x, int y, int r, int w) {
    // A negative w beyond the radius stops at -r, which leaves an empty rectangle at (x, y)
    // instead of a negative size.
    const int grow = w >= 0 ? w : -std::min(-w, r);
    return {x - r - grow, y - r - grow, 2 * r + 2 * grow, 2 * r + 2 * grow};
}

// --- Circles and arcs ----------------------------------------------------------------------

double NormalizeAngle(double angle) {
    double a = std::fmod(angle, kTwoPi);
    // fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -pi
    // / 2 becomes 3 pi / 2.
    if (a < 0) a += kTwoPi;
    return a;
}

bool AngleInSweep(double a, double s, double e) {
    // Measuring both angles from s lets a sweep run across angle 0. From 3 pi / 2 to pi / 2, angle
    // 0 lies pi / 2 past the start and the end lies pi past it, so it is inside. When s equals e,
    // the sweep is that one direction, not a full turn.
    return NormalizeAngle(a - s) <= NormalizeAngle(e - s);
}

bool PixelAngle(int x, int y, int cx, int cy, double& angle) {
    if (x == cx && y == cy) return false;
    // The minus sign turns screen rows, which grow downward, into a y that grows upward, so a
    // pixel straight above the centre has the angle pi / 2.
    angle = std::atan2(-static_cast<double>(y - cy), static_cast<double>(x - cx));
    return true;
}

double PixelDistance(int x1, int y1, int x2, int y2) {
    return std::hypot(static_cast<double>(x2 - x1), static_cast<double>(y2 - y1));
}

// Checks the direction alone, not the distance, so the caller must pass a pixel already known to
// lie on the circle.
bool PixelOnArcSweep(int x, int y, int cx, int cy, double s, double e) {
    double a = 0;
    return PixelAngle(x, y, cx, cy, a) && AngleInSweep(a, s, e);
}

bool CircleRowCrossings(int cx, int cy, double r, int y, int& plusD, int& minusD) {
    const double dy = static_cast<double>(y - cy);
    if (std::fabs(dy) > r) return false;
    // Adding 0.5 before the cast rounds to the nearest pixel, as the root is never negative.
    // Radius 5 and dy 3 give d = 4; at dy = 5, d is 0 and both crossings coincide.
    const int d = static_cast<int>(std::sqrt(r * r - dy * dy) + 0.5);
    plusD = cx + d;
    minusD = cx - d;
    return true;
}

bool CircleColumnCrossings(int cx, int cy, double r, int x, int& plusD, int& minusD) {
    // Swaps the axes: the column plays the row's part, so the results are rows around cy.
    return CircleRowCrossings(cy, cx, r, x, plusD, minusD);
}

bool RectIntersectsSegment(const wxRect& r, const wxPoint& a, const wxPoint& b) {
    if (r.Contains(a) || r.Contains(b)) return true;
    const wxRect spanned(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1,
                         std::abs(b.y - a.y) + 1);
    // A quick rejection by bounding rectangles. What remains may still pass a corner diagonally,
    // which the region test decides.
    if (!r.Intersects(spanned)) return false;
    return RectToRegion(r).IntersectsSegment(s_point(HBReal(a.x), HBReal(a.y)),
                                             s_point(HBReal(b.x), HBReal(b.y)));
}

bool RectIntersectsCircle(const wxRect& r, const wxPoint& centre, int radius) {
    return RectToRegion(r).IntersectsCircle(
        s_circle(HBReal(centre.x), HBReal(centre.y), HBReal(radius)));
}

bool RectIntersectsDisc(const wxRect& r, const wxPoint& centre, int radius) {
    const wxRect square(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
    if (RectContainsRect(r, square)) return true;
    if (!r.Intersects(square)) return false;
    if (RectSpansColumn(r, centre.x) || RectSpansRow(r, centre.y)) return true;
    // The centre now lies outside the rectangle's span on both axes, so its nearest pixel is a
    // corner. For a corner at (10, 10) and a centre at (7, 6) the distance is 5, which a radius of
    // 5 just reaches.
    const int cornerX = centre.x < r.x ? r.x : r.x + r.width - 1;
    const int cornerY = centre.y < r.y ? r.y : r.y + r.height - 1;
    return PixelDistance(cornerX, cornerY, centre.x, centre.y) <= radius;
}

bool RectIntersectsArc(const wxRect& r, const wxPoint& start, const wxPoint& end,
                       const wxPoint& centre) {
    if (r.Contains(start) || r.Contains(end)) return true;
    // The radius comes from the start point; the end point contributes only its direction.
    const double rho = PixelDistance(start.x, start.y, centre.x, centre.y);
    double s = 0;
    double e = 0;
    if (!PixelAngle(start.x, start.y, centre.x, centre.y, s) ||
        !PixelAngle(end.x, end.y, centre.x, centre.y, e))
        return false;
    const int top = r.y;
    const int bottom = r.y + r.height - 1;
    const int left = r.x;
    const int right = r.x + r.width - 1;
    int first = 0;
    int second = 0;
    // With both end points outside, an arc that enters the rectangle has to cross its border, so
    // testing the four border lines is enough. A crossing counts when it lies within that side and
    // on the sweep.
    for (const int row : {top, bottom}) {
        if (!CircleRowCrossings(centre.x, centre.y, rho, row, first, second)) continue;
        for (const int x : {first, second})
            if (RectSpansColumn(r, x) && PixelOnArcSweep(x, row, centre.x, centre.y, s, e))
                return true;
    }
    for (const int column : {left, right}) {
        if (!CircleColumnCrossings(centre.x, centre.y, rho, column, first, second)) continue;
        for (const int y : {first, second})
            if (RectSpansRow(r, y) && PixelOnArcSweep(column, y, centre.x, centre.y, s, e))
                return true;
    }
    return false;
}

wxRect ArcBounds(const wxPoint& start, const wxPoint& end, const wxPoint& centre) {
    // Begins with the two end pixels; the arc can reach beyond them only at the right-most, top,
    // left-most or bottom point of the circle, and those are added below when the sweep passes
    // them.
    wxRect bounds(std::min(start.x, end.x), std::min(start.y, end.y),
                  std::abs(end.x - start.x) + 1, std::abs(end.y - start.y) + 1);
    const int rho = static_cast<int>(PixelDistance(start.x, start.y, centre.x, centre.y));
    double s = 0;
    double e = 0;
    if (!PixelAngle(start.x, start.y, centre.x, centre.y, s) ||
        !PixelAngle(end.x, end.y, centre.x, centre.y, e))
        return bounds;
    if (AngleInSweep(0.0, s, e)) RectExtend(bounds, centre.x + rho, centre.y);
    // For an upper half circle from (10, 0) to (-10, 0) about (0, 0), this adds (0, -10), so the
    // rows grow from 0 alone to -10 through 0.
    if (AngleInSweep(kHalfPi, s, e)) RectExtend(bounds, centre.x, centre.y - rho);
    if (AngleInSweep(kPi, s, e)) RectExtend(bounds, centre.x - rho, centre.y);
    if (AngleInSweep(-kHalfPi, s, e)) RectExtend(bounds, centre.x, centre.y + rho);
    return bounds;
}

wxRect ArcBounds(const wxPoint& start, const wxPoint& end, const wxPoint& centre, int width) {
    return InflateRect(ArcBounds(start, end, centre), width);
}

wxRect EllipticArcBounds(const wxRect& ellipse, const wxPoint& start, const wxPoint& end) {
    if (ellipse.height == 0) return {0, 0, 0, 0};
    const EllipseOnCircle m = MapEllipseOntoCircle(ellipse);
    const wxPoint centre(static_cast<int>(m.cx), static_cast<int>(m.cy));
    if (ellipse.width == ellipse.height) return ArcBounds(start, end, centre);
    // A true ellipse: bounds of the arc on the circle, squeezed back vertically.
    const wxPoint s(start.x, ScaleRowAbout(start.y, m.cy, m.yScale));
    const wxPoint e(end.x, ScaleRowAbout(end.y, m.cy, m.yScale));
    const wxRect onCircle = ArcBounds(s, e, centre);
    const int top = ScaleRowAbout(onCircle.y, m.cy, 1.0 / m.yScale);
    // Maps the last row inside the bounds, not the edge after it; the + 1 below turns the two rows
    // back into a height.
    const int bottom = ScaleRowAbout(onCircle.y + onCircle.height - 1, m.cy, 1.0 / m.yScale);
    return {onCircle.x, top, onCircle.width, bottom - top + 1};
}

bool RectIntersectsEllipticArc(const wxRect& r, const wxRect& ellipse, const wxPoint& start,
                               const wxPoint& end) {
    if (ellipse.height == 0) return false;
    const EllipseOnCircle m = MapEllipseOntoCircle(ellipse);
    const wxPoint centre(ellipse.x + RoundHalfAwayFromZero(ellipse.width / 2.0),
                         ellipse.y + RoundHalfAwayFromZero(ellipse.height / 2.0));
    if (ellipse.width == ellipse.height) return RectIntersectsArc(r, start, end, centre);
    const wxPoint s(start.x, ScaleRowAbout(start.y, m.cy, m.yScale));
    const wxPoint e(end.x, ScaleRowAbout(end.y, m.cy, m.yScale));
    // The rectangle is stretched like the end points, so that all of them share the circle's
    // coordinates; columns stay as they are. With cy 10 and scale 2, rows 4 to 7 become -2 to 4, a
    // height of 7.
    const int top = ScaleRowAbout(r.y, m.cy, m.yScale);
    const int bottom = ScaleRowAbout(r.y + r.height - 1, m.cy, m.yScale);
    const wxRect mapped(r.x, top, r.width, bottom - top + 1);
    return RectIntersectsArc(mapped, s, e, centre);
}

}  // namespace qb
