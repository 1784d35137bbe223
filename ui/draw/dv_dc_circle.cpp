// Circles of the figure, which can be far larger than the window when the view is zoomed
// in: the toolkit draws the whole ellipse only when it fits the view; otherwise the visible
// interior is filled as a clipped polygon and the visible outline drawn as arcs between the
// points where the circle crosses the view's edges.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>

#include "engine/numeric/math_constants.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/ellipse_sampling.h"

namespace qb {

namespace {

// The two points where an axis-parallel edge line crosses the circle, named by the sign of
// the step along the line's direction (the normal turned a quarter counter-clockwise with y
// up). A line that misses or touches the circle gives its foot twice: not crossed.
struct EdgeCrossings {
    s_point plus;
    s_point minus;
    bool crossed = false;
};

EdgeCrossings CrossEdgeWithCircle(const s_point& centre, double r, double nx, double ny,
                                  double c) {
    const double cx = centre.x.GetValue();
    const double cy = centre.y.GetValue();
    const double signedDistance = nx * cx + ny * cy + c;
    const double fx = cx - signedDistance * nx;
    const double fy = cy - signedDistance * ny;
    EdgeCrossings e;
    const double d = std::fabs(signedDistance);
    const double half = d < r ? std::sqrt(r * r - d * d) : 0.0;
    const double ux = -ny;
    const double uy = nx;
    e.plus = s_point(HBReal(fx + half * ux), HBReal(fy + half * uy));
    e.minus = s_point(HBReal(fx - half * ux), HBReal(fy - half * uy));
    e.crossed = half > 0.0 && (e.plus.x.GetValue() != e.minus.x.GetValue() ||
                               e.plus.y.GetValue() != e.minus.y.GetValue());
    return e;
}

// The circle's interior where it can meet the view [minX, maxX] x [minY, maxY], as a
// polygon whose sides lie within a quarter pixel of the circle. A fixed polygon of a few
// hundred sides misses the outline of a circle millions of pixels wide by thousands of
// pixels, so only the arc the view can see is sampled, as finely as the radius needs.
// With the centre in the view that is the whole circle (then the radius is at most the
// view's diagonal); otherwise the view lies in the wedge its corners span from the
// centre, and the sector of that wedge meets the view just where the disc does.
std::vector<s_point> VisibleInteriorPolygon(double cx, double cy, double r, double minX, double maxX, double minY,
                                            double maxY) {
    double from = 0.0;
    double span = kTwoPi;
    const bool centreInView = minX <= cx && cx <= maxX && minY <= cy && cy <= maxY;
    if (!centreInView) {
        const double middle = std::atan2((minY + maxY) / 2.0 - cy, (minX + maxX) / 2.0 - cx);
        double low = 0.0;
        double high = 0.0;
        for (const double x : {minX, maxX}) {
            for (const double y : {minY, maxY}) {
                const double turn = std::remainder(std::atan2(y - cy, x - cx) - middle, kTwoPi);
                low = std::min(low, turn);
                high = std::max(high, turn);
            }
        }
        from = middle + low;
        span = high - low;
    }
    const int sides = ArcPolygonSides(r, span);
    std::vector<s_point> polygon;
    polygon.reserve(static_cast<std::size_t>(sides) + 2);
    if (!centreInView) polygon.emplace_back(HBReal(cx), HBReal(cy));
    const int last = centreInView ? sides - 1 : sides;
    for (int i = 0; i <= last; ++i) {
        const double t = from + span * i / sides;
        polygon.emplace_back(HBReal(cx + r * std::cos(t)), HBReal(cy + r * std::sin(t)));
    }
    return polygon;
}

}  // namespace

void dvDC::DrawClippedCircle(const s_point& corner, const s_vector& size) {
    const double w = size.x.GetValue();
    const double h = size.y.GetValue();
    const wxRect box(RoundToPixel(corner.x), RoundToPixel(corner.y), RoundToPixel(size.x),
                     RoundToPixel(size.y));
    const double cx = corner.x.GetValue() + w / 2.0;
    const double cy = corner.y.GetValue() + h / 2.0;
    const s_point centre{HBReal{cx}, HBReal{cy}};
    const s_region view = GetViewRegion();
    const std::array<s_point, 4> extremes = {
        s_point(HBReal(cx - w / 2.0), HBReal(cy)), s_point(HBReal(cx + w / 2.0), HBReal(cy)),
        s_point(HBReal(cx), HBReal(cy - h / 2.0)), s_point(HBReal(cx), HBReal(cy + h / 2.0))};
    bool fits = true;
    for (const s_point& p : extremes) fits = fits && view.Contains(p);
    if (!culling_ || fits) {
        DrawEllipse(box.GetPosition(), box.GetSize());
        RecordEllipse(box);
        return;
    }

    // The view in whole pixels, and where the circle crosses its four edge lines.
    const s_point lowCorner = RoundToPixelPoint(s_point(view.left, view.bottom));
    const s_point highCorner = RoundToPixelPoint(s_point(view.right, view.top));
    const s_region pixelView(lowCorner, highCorner);
    const double minX = pixelView.left.GetValue();
    const double maxX = pixelView.right.GetValue();
    const double minY = pixelView.bottom.GetValue();
    const double maxY = pixelView.top.GetValue();
    // Wholly beside the view (a pixel's rounding to spare), the circle shows nothing: most
    // circles of a large figure lie so, and the edge lines far outside the view would
    // otherwise still cut them and have their interior built and clipped away.
    if (cx + w / 2.0 < minX - 1.0 || cx - w / 2.0 > maxX + 1.0 || cy + h / 2.0 < minY - 1.0 ||
        cy - h / 2.0 > maxY + 1.0)
        return;
    const double r = w / 2.0;
    const EdgeCrossings top = CrossEdgeWithCircle(centre, r, 0, 1, -minY);
    const EdgeCrossings bottom = CrossEdgeWithCircle(centre, r, 0, 1, -maxY);
    const EdgeCrossings left = CrossEdgeWithCircle(centre, r, 1, 0, -minX);
    const EdgeCrossings right = CrossEdgeWithCircle(centre, r, 1, 0, -maxX);
    const bool anyCrossed = top.crossed || bottom.crossed || left.crossed || right.crossed;
    // With no edge crossed the view lies wholly outside the circle, or wholly inside it: then
    // the interior must still cover the view, or a filled disc vanishes when zoomed into.
    const bool viewInside =
        !anyCrossed && std::hypot((minX + maxX) / 2.0 - cx, ((minY + maxY) / 2.0 - cy) * w / h) < r;
    if (!anyCrossed && !viewInside) return;

    // The interior, without an outline, in the current brush.
    const wxPen pen = GetPen();
    SetPen(*wxTRANSPARENT_PEN);
    std::vector<s_point> polygon;
    if (!anyCrossed) {
        // The view lies wholly inside: the interior it shows is the view itself.
        polygon = {s_point(HBReal(minX), HBReal(minY)), s_point(HBReal(maxX), HBReal(minY)),
                   s_point(HBReal(maxX), HBReal(maxY)), s_point(HBReal(minX), HBReal(maxY))};
    } else if (w == h) {
        polygon = VisibleInteriorPolygon(cx, cy, r, minX, maxX, minY, maxY);
    } else {
        polygon.reserve(kEllipsePolygonSides);
        for (int i = 0; i < kEllipsePolygonSides; ++i) {
            const double t = i * kTwoPi / kEllipsePolygonSides;
            polygon.emplace_back(HBReal(cx + w / 2.0 * std::cos(t)),
                                 HBReal(cy + h / 2.0 * std::sin(t)));
        }
    }
    DrawClippedPolygon(static_cast<int>(polygon.size()), polygon.data(), 0, 0,
                       !BrushIsTransparent(), wxODDEVEN_RULE);
    SetPen(pen);
    SetBrush(*wxTRANSPARENT_BRUSH);
    if (!anyCrossed) return;

    if (w != h) {
        // A true ellipse has no circular arcs: its outline goes as a clipped polyline.
        polygon.push_back(polygon.front());
        DrawClippedPolyline(polygon);
        return;
    }

    // The outline: each entry into the view runs counter-clockwise (on the screen) to the
    // first exit after it.
    struct Crossing {
        const s_point* point;
        bool crossed;
    };
    // Entries on the edges top, left, bottom, right; exits on left, bottom, right, top, so
    // that the exit tried first for entry k is exits[k] and its own edge's exit comes last.
    const std::array<Crossing, 4> entries = {Crossing{&top.plus, top.crossed},
                                             Crossing{&left.plus, left.crossed},
                                             Crossing{&bottom.minus, bottom.crossed},
                                             Crossing{&right.minus, right.crossed}};
    const std::array<Crossing, 4> exits = {Crossing{&left.minus, left.crossed},
                                           Crossing{&bottom.plus, bottom.crossed},
                                           Crossing{&right.plus, right.crossed},
                                           Crossing{&top.minus, top.crossed}};
    const auto inView = [&pixelView](const s_point& p) {
        return pixelView.Contains(RoundToPixelPoint(p));
    };
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (!entries[k].crossed || !inView(*entries[k].point)) continue;
        for (std::size_t step = 0; step < exits.size(); ++step) {
            const Crossing& exit = exits[(k + step) % exits.size()];
            const bool ownEdge = step == exits.size() - 1;
            if ((ownEdge || exit.crossed) && inView(*exit.point)) {
                DrawCircularArc(box.GetPosition(), box.GetSize(), *entries[k].point,
                                *exit.point, centre, false);
                break;
            }
        }
    }
}

}  // namespace qb
