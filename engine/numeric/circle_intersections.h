#pragma once

// Points from distance conditions: a point at a distance from a point towards another, the foot
// of a point on a line moved parallel to itself, the intersections of two circles and of a
// circle and a line, and the point at given signed distances from two lines or from a point and
// a line. The circle construction steps turn their conditions into distances of the circle's
// centre and place the centre with these routines; the intersection-point tools and the clipped
// drawing of circles use the circle intersections.
//
// Conventions:
// - A circle is a centre and a radius passed separately. A line is n.X + c = 0 and its value at
//   X is n.X + c (SignedDistance).
// - Status values differ between routines, and callers rely on each: IntersectCircles,
//   IntersectCircleWithLine and PointAtDistancesFromPointAndLine write 0 for success and -1 when
//   there is no solution; PointAtDistancesFromTwoLines passes on IntersectLines' 0, or 1 for
//   parallel distinct lines. A point is always returned; status must not be null.
// - Two-solution routines take sign, +1 or -1, which moves from the midpoint of the two solutions
//   to one side. Its geometric meaning is stated with each routine; the construction steps derive
//   the sign of the solution they follow with the same rule, so a moving figure keeps its branch.
// - No heap allocation, nothing thrown; infinite and indeterminate inputs follow HBReal's rules.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

// p + r u with u the unit vector from p towards q; when q lies within 1e-6 of p, u = (1, 0).
s_point PointAtDistanceTowards(const s_point& p, HBReal r, const s_point& q);

// The foot of p on OffsetLine(line, d), the parallel whose points have the value d on line.
s_point FootOnOffsetLine(const s_line& line, HBReal d, const s_point& p);

// A point at distance rA from a and rB from b.
//
// Branch choice: sign +1 gives the intersection to the left of the direction a -> b
// (Cross(b - a, X - a) > 0), sign -1 the one to the right.
//
// Degenerate cases:
// - Centres closer than 1e-6: a + rA u with u the unit vector towards the fallback point
//   (the x direction when the fallback is a itself); status -1 when the radii differ by more than
//   1e-12, else 0.
// - Touching circles (|ab| within 1e-12 of rA + rB or |rA - rB|): the contact point, status 0,
//   sign ignored.
// - Circles that miss each other: status -1 and (0, 0); callers must read the status.
// - Circles that overlap by less than the square root of 1e-12 on the line of centres (the
//   squared half chord within 1e-12 of 0) count as touching: the foot of the chord, status 0.
s_point IntersectCircles(const s_point& a, HBReal rA, const s_point& b, HBReal rB, int sign,
                         int* status, const s_point& fallback);

// A point of line at distance r from p. The line is taken by its point set: its normal is made
// unit first.
//
// Branch choice: sign +1 gives the intersection further along the line's direction w, its normal
// turned a quarter counter-clockwise; sign -1 the other one.
//
// Degenerate cases: a line touching the circle (distance within 1e-12 of r) gives the foot of p,
// status 0; a line missing it gives the foot of p (its nearest point) and status -1.
s_point IntersectCircleWithLine(const s_point& p, HBReal r, const s_line& line, int sign,
                                int* status);

// The point whose value on line1 is d1 and on line2 is d2: IntersectLines of the two offset
// lines. status 1 for parallel distinct offset lines, the point then being the foot of the
// fallback on the first; 0 otherwise.
s_point PointAtDistancesFromTwoLines(const s_line& line1, HBReal d1, const s_line& line2, HBReal d2,
                                     int* status, const s_point& fallback);

// The point at distance r from p whose value on line is d: IntersectCircleWithLine with the
// offset line, same branch choice (along the line's direction) and status.
s_point PointAtDistancesFromPointAndLine(const s_point& p, HBReal r, const s_line& line, HBReal d,
                                         int sign, int* status);

}  // namespace qb
