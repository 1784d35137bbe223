#pragma once

// Rectangle tests and clipping for the drawing context, the item views and the numeric objects:
// clipping segments and infinite lines to a rectangle, whether a line, a circle or a conic
// passes through one, and the image of a rectangle under a transform. The drawing layer clips
// every frame with these, so they allocate nothing.
//
// The curve tests ask only whether the outline of the curve meets the rectangle: a rectangle
// lying wholly inside a disc or an ellipse does not meet its outline.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_segment.h"
#include "engine/numeric/transform.h"

namespace qb {

// The part of the segment inside the region (Cohen-Sutherland). visible says whether there is
// one; when it is false the returned segment is not to be drawn.
//
// Five passes at most. Each pass first rejects the segment when both ends lie beyond the same
// edge and accepts it when both lie inside (s_region::Outcode, 1e-12 beyond an edge); otherwise
// the first four passes visit the edges left, right, bottom, top in that order and move one end
// that lies beyond the edge onto it (the first end when it does, else the second). A move onto
// a vertical edge X sets y1 += (y2 - y1)(X - x1) / (x2 - x1) unless |x2 - x1| <= 1e-12, then
// x1 = X; horizontal edges likewise.
//
// Undecided after the fifth pass (an end still beyond an edge by rounding of the moves, which
// happens only for a segment through a corner of the rectangle) counts as not visible.
//
// An end with a coordinate that is not finite (an infinite or indeterminate kind, or a double
// that is not a finite number), or moves that overflow, give visible false and the segment as
// given.
s_segment ClipToRegion(const s_segment& segment, const s_region& region, bool& visible);

// The piece of the infinite line n.p + c = 0 inside the region. The line is first cut with the
// horizontal lines through top and bottom (P on top, Q on bottom) when |n.x| > |n.y|, else with
// the vertical lines through left and right (P on left, Q on right), dividing by the larger
// normal component; the segment P-Q is then clipped by ClipToRegion. A zero normal gives
// non-finite points and visible false.
s_segment ClipLine(const s_region& region, const s_line& line, bool& visible);

// Whether the line passes through the rectangle: a corner on the line (HBReal::Sign of its
// signed distance is 0), or corners on both sides. Corners are compared with TopLeft in the
// order BottomRight, TopRight, BottomLeft.
bool IntersectsLine(const s_region& region, const s_line& line);

// Whether the circle's outline meets the rectangle:
// - centre in the rectangle: true unless all four corners lie inside the disc (distance < r);
// - otherwise: corners inside and outside the disc: true; all inside: false; all outside:
//   true when the nearest edge is within r.
bool IntersectsCircle(const s_region& region, const s_circle& circle);

// Whether the conic's outline meets the rectangle. "Inside" is the side where the conic's
// equation is negative (the interior of an ellipse or parabola, the region between the branches
// of a hyperbola, for the coefficients the constructors produce).
// - Corners both inside and outside: true (the outline crosses the border).
// - All four inside: false for an ellipse, a parabola and the other kinds, whose inside is
//   convex or lies on both sides of the outline; for a hyperbola, whose inside is not convex, a
//   branch can still poke into the rectangle through one edge and out through the same edge,
//   so the edges decide as below.
// - All four outside: for an ellipse or hyperbola, true when the rectangle meets one of its two
//   axis segments (point2 and its mirror image in the centre; the end of the second semi-axis,
//   taken perpendicular to the first, and its mirror image), which lie inside the curve; the
//   axis segments of the other kinds are not inside the curve and are not used. Otherwise true
//   when one of the edges top, right, bottom, left meets the curve (IntersectSegmentConic).
bool IntersectsConic(const s_region& region, const s_ellipse& conic);

// The bounding box of the images of the four corners under t (TopLeft first, then BottomLeft,
// TopRight, BottomRight). Images with an indeterminate coordinate are skipped (s_region
// Include); the first corner's image always sets the starting box.
s_region Transformed(const transform& t, const s_region& region);

}  // namespace qb
