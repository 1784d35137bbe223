#pragma once

// The numeric line through two points, the most used construction of the kernel.

#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

// Whether two points lie within 1e-12 of each other in both coordinates: too close to give
// a line a direction, so LineThroughPoints takes its fallback's normal.
bool TooCloseForADirection(const s_point& p1, const s_point& p2);

// Whether a segment's two ends lie within 1e-9 of each other in both coordinates: closer
// than a file keeps two points apart (it writes ten decimals, so ends a few 1e-11 apart
// come back at one place, or one last decimal apart). Such ends have met: the way the
// solve's last bits point between them is no direction of the figure, and a figure read
// back could not show it.
bool SegmentEndsMet(const s_point& p1, const s_point& p2);

// The line through p1 and p2 with unit normal UnitNormal(p2 - p1), the direction turned a
// quarter counter-clockwise. When the points lie within 1e-12 of each other in both coordinates
// the normal of the fallback line is taken unchanged (not normalized; its constant is not used).
s_line LineThroughPoints(const s_point& p1, const s_point& p2, const s_line& fallback);

// As LineThroughPoints for flag > 0; for flag <= 0 the direction is p1 - p2, giving the same
// line with normal and constant negated. The fallback case is the same for both orientations.
s_line OrientedLineThroughPoints(const s_point& p1, const s_point& p2, int flag,
                                 const s_line& fallback);

}  // namespace qb
