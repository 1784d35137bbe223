#pragma once

// Cutting polygons and polylines in real device coordinates to the view region, so that a
// zoomed-in figure whose points lie millions of pixels away hands the toolkit's DC only what
// can be seen. Polygons are cut edge by edge (Sutherland-Hodgman); polylines split into one
// piece per visible stretch.

#include <array>
#include <vector>

#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"

namespace qb {

using RealPointList = std::vector<s_point>;
using RealPieceList = std::vector<RealPointList>;

// The four sides of the region as lines with unit normals pointing into it, in the order the
// clipping applies them: top (keeps y <= top), bottom (y >= bottom), left (x >= left), right
// (x <= right). Top is the larger y.
std::array<s_line, 4> RegionClipEdges(const s_region& region);

// Whether p lies on the inner side of the edge or on it: n.(p - base) >= 0, reading the
// value alone, so an infinite coordinate counts by its sign.
bool IsInsideClipEdge(const s_point& p, const s_line& edge);

// The crossing of the line through p and q with the edge. False when the two are parallel,
// else whether the crossing lies on the segment p-q; the point is set either way.
bool IntersectSegmentWithLine(const s_point& p, const s_point& q, const s_line& edge,
                              s_point& crossing);

// One clipping step of a closed polygon (its last point precedes its first); the result may
// be empty.
RealPointList ClipPolygonByLine(const RealPointList& polygon, const s_line& edge);

// Splits an open polyline at the edge and appends its visible stretches to out; a polyline
// wholly outside appends one empty piece.
void SplitPolylineByLine(const RealPointList& piece, const s_line& edge, RealPieceList& out);
void SplitPolylinesByLine(const RealPieceList& pieces, const s_line& edge, RealPieceList& out);

// The polygon cut to the region: unchanged when every point lies in it, else through the four
// edges in order.
RealPointList ClipPolygonToRegion(const RealPointList& polygon, const s_region& region);
// The polyline's visible pieces (some may have fewer than two points).
RealPieceList ClipPolylineToRegion(const RealPointList& polyline, const s_region& region);

}  // namespace qb
