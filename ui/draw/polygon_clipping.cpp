/*
 * Cuts point lists against the four sides of a region, one side at a time, each cut working on the
 * output of the one before. A sign test places each point, and a crossing is worked out only where
 * neighbouring points fall on different sides. A polygon stays one list throughout, while a
 * polyline becomes a list of pieces that can grow with each side.
 */
#include "ui/draw/polygon_clipping.h"

#include <algorithm>
#include <utility>

#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"

namespace qb {

std::array<s_line, 4> RegionClipEdges(const s_region& region) {
    return {s_line(s_vector(HBReal(0.0), HBReal(-1.0)), region.TopLeft()),
            s_line(s_vector(HBReal(0.0), HBReal(1.0)), region.BottomLeft()),
            s_line(s_vector(HBReal(1.0), HBReal(0.0)), region.TopLeft()),
            s_line(s_vector(HBReal(-1.0), HBReal(0.0)), region.TopRight())};
}

bool IsInsideClipEdge(const s_point& p, const s_line& edge) {
    return Dot(edge.Normal(), p - edge.BasePoint()).GetValue() >= 0.0;
}

bool IntersectSegmentWithLine(const s_point& p, const s_point& q, const s_line& edge,
                              s_point& crossing) {
    const s_line through = LineThroughPoints(p, q, edge);
    int parallel = 0;
    crossing = IntersectLines(through, edge, parallel, p);
    if (parallel != 0) return false;
    // The crossing lies on the segment when its projection falls between the ends.
    const s_vector d = q - p;
    // Coinciding ends give zero and leave before the division. With p (0,0), q (10,0) and a
    // crossing at (4,0), t is 40 / 100 = 0.4.
    const double length2 = Dot(d, d).GetValue();
    if (length2 <= 0.0) return false;
    const double t = Dot(crossing - p, d).GetValue() / length2;
    return t >= 0.0 && t <= 1.0;
}

RealPointList ClipPolygonByLine(const RealPointList& polygon, const s_line& edge) {
    RealPointList result;
    if (polygon.empty()) return result;
    result.reserve(polygon.size() + 2);
    // Starting from the last point handles the closing segment first. The square (0,0) (10,0)
    // (10,10) (0,10) cut to x <= 5 becomes (0,0) (5,0) (5,10) (0,10).
    const s_point* previous = &polygon.back();
    bool previousInside = IsInsideClipEdge(*previous, edge);
    s_point crossing;
    for (const s_point& current : polygon) {
        const bool currentInside = IsInsideClipEdge(current, edge);
        if (currentInside != previousInside) {
            IntersectSegmentWithLine(*previous, current, edge, crossing);
            result.push_back(crossing);
        }
        if (currentInside) result.push_back(current);
        previous = &current;
        previousInside = currentInside;
    }
    return result;
}

void SplitPolylineByLine(const RealPointList& piece, const s_line& edge, RealPieceList& out) {
    out.emplace_back();
    // An index is kept because emplace_back may move the pieces in memory. For the same reason
    // piece must not be an element of out.
    std::size_t current = out.size() - 1;
    s_point crossing;
    bool previousInside = false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const s_point& c = piece[i];
        const bool inside = IsInsideClipEdge(c, edge);
        if (i == 0) {
            if (inside) out[current].push_back(c);
        } else if (inside && previousInside) {
            out[current].push_back(c);
        } else if (!inside && previousInside) {
            IntersectSegmentWithLine(piece[i - 1], c, edge, crossing);
            out[current].push_back(crossing);
        } else if (inside) {
            // Coming back inside starts a new piece, unless the current one is still empty because
            // the polyline began outside. Cut to x <= 5, the x values 0, 10, 0 give the pieces 0,
            // 5 and 5, 0.
            if (!out[current].empty()) {
                out.emplace_back();
                current = out.size() - 1;
            }
            IntersectSegmentWithLine(piece[i - 1], c, edge, crossing);
            out[current].push_back(crossing);
            out[current].push_back(c);
        }
        previousInside = inside;
    }
}

void SplitPolylinesByLine(const RealPieceList& pieces, const s_line& edge, RealPieceList& out) {
    for (const RealPointList& piece : pieces) SplitPolylineByLine(piece, edge, out);
}

RealPointList ClipPolygonToRegion(const RealPointList& polygon, const s_region& region) {
    const bool allInside = std::all_of(polygon.begin(), polygon.end(),
                                       [&region](const s_point& p) { return region.Contains(p); });
    if (allInside) return polygon;
    RealPointList clipped = polygon;
    for (const s_line& edge : RegionClipEdges(region)) clipped = ClipPolygonByLine(clipped, edge);
    return clipped;
}

RealPieceList ClipPolylineToRegion(const RealPointList& polyline, const s_region& region) {
    RealPieceList pieces{polyline};
    for (const s_line& edge : RegionClipEdges(region)) {
        // Each side writes to a fresh list, so the pieces being read never move. An empty piece
        // comes out as an empty piece again.
        RealPieceList next;
        SplitPolylinesByLine(pieces, edge, next);
        pieces = std::move(next);
    }
    return pieces;
}

}  // namespace qb
