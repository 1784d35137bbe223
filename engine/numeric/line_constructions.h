#pragma once

// Constructions that produce a point or a line from other numeric values: feet of
// perpendiculars, mirror images, intersections, parallels and lines at given angles and
// distances, common tangents of two circles, bisectors and a side-of-line test.
//
// Conventions shared by every routine here:
// - A line is n.X + c = 0. Its value at X, n.X + c, is the signed distance of X when |n| = 1,
//   positive on the side the normal points to. Nothing here normalizes a line it is given, so
//   "foot" and "distance" mean what they say for lines with unit normals (LineThroughPoints and
//   the lines built here from unit vectors have them).
// - All arithmetic is HBReal arithmetic: infinite and indeterminate inputs propagate, nothing is
//   thrown, nothing is allocated.
// - Tolerances: 1e-12 for lengths, constants and discriminants that count as zero; 1e-6 on the
//   cross product of two normals for parallel lines.
// - Degenerate input (coincident points, parallel lines) is answered with a value built from a
//   fallback argument the caller chooses; where the caller must know, a status out-parameter
//   says that the construction has no solution.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

// Cross products of two normals below this magnitude make two lines parallel.
inline constexpr double kParallelNormalsTolerance = 1e-6;

// The foot of the perpendicular from p on line: p - n (n.p + c), with the normal as stored.
s_point ProjectPointOnLine(const s_point& p, const s_line& line);

// The mirror image of p in line: p + 2 (foot - p).
s_point ReflectPointInLine(const s_point& p, const s_line& line);

// The common point of two lines. status becomes 0, or 1 when the lines are parallel and
// distinct.
// - Parallel means |Cross(n1, n2)| < 1e-6. The lines then coincide when their constants agree
//   within 1e-12 once both normals point the same way (c2 is compared with -c1 when the normals
//   are opposite), so a line and its Reversed() coincide.
// - For parallel lines, coincident or not, the result is the foot of the fallback point on the
//   first line.
s_point IntersectLines(const s_line& line1, const s_line& line2, int& status,
                       const s_point& fallback);

// The line with line's normal and the constant c - d: the points whose value on line is d.
s_line OffsetLine(const s_line& line, HBReal d);

// The line through p whose normal is line's normal turned counter-clockwise by angle (radians).
s_line LineAtAngleThroughPoint(const s_line& line, HBReal angle, const s_point& p);

// LineAtAngleThroughPoint moved so that p's value on it is d.
s_line LineAtAngleAndDistance(const s_line& line, HBReal angle, const s_point& p, HBReal d);

// The line parallel to v with normal UnitNormal(v) (v turned a quarter counter-clockwise) on
// which p has the value d. A zero v gives the normal (1, 0).
s_line LineAtDirectionAndDistance(const s_vector& v, const s_point& p, HBReal d);

// The line with line's normal (as stored) on which p has the value d.
s_line LineAtDistanceFromObject(const s_point& p, HBReal d, const s_line& line);

// A line with unit normal on which a has the value dA and b the value dB: a common tangent of
// the circles about a and b with radii |dA| and |dB|, touching each on the side the sign of its
// distance selects (equal signs: an outer tangent; opposite signs: an inner one).
//
// Branch choice: the two solutions are mirror images in the line ab. choice > 0 takes the one
// whose normal n satisfies Cross(b - a, n) >= 0 (the normal turned counter-clockwise from the
// direction a -> b, as far as the distances allow), choice <= 0 the other one; the construction
// steps keep +1 or -1 per line and so follow the same tangent while the figure moves. When both
// distances vanish the result is the line through a and b, oriented by the same rule
// (OrientedLineThroughPoints).
//
// Degenerate cases (status 1 means no such line; the result is then the default line, normal
// (1, 0) and constant 0):
// - a and b coincide (|b - a|^2 < 1e-12): with dA = dB (within 1e-12) the line parallel to
//   fallback with a at value dA, status 0; with dA != dB status 1.
// - one circle lies inside the other (|dA - dB| > |ab|): status 1. The test allows rounding
//   relative to |ab|^2, and within it the two solutions merge into one.
// - both distances zero and a = b: the line through a with fallback's normal.
s_line LinesAtDistancesFromTwoObjects(const s_point& a, HBReal dA, const s_point& b, HBReal dB,
                                      int choice, int& status, const s_line& fallback);

// The perpendicular bisector of a and b, with the unit normal pointing from a to b. For points
// within 1e-12 of each other: the line through a with fallback's normal.
s_line PerpendicularBisector(const s_point& a, const s_point& b, const s_line& fallback);

// The unit vector along u + v. When u + v vanishes (|u + v| max norm below 1e-12) the result is
// u unchanged.
s_vector BisectorDirection(const s_vector& u, const s_vector& v);

// A bisector of the angle between two lines.
//
// Branch choice: u1 is line1's normal, negated when o1 is -1 (any other value keeps it); u2 the
// same for line2 with o2. For intersecting lines with unit normals the result runs along
// u1 + u2 through the intersection point, its normal UnitNormal(u1 + u2). Negating one normal
// (flipping o1 or o2) gives the other bisector, perpendicular to the first; flipping both gives
// the same line with the opposite orientation. The construction steps keep o1 and o2 and so
// follow the same bisector while the lines turn.
//
// Parallel lines (|Cross(n1, n2)| < 1e-6): every choice gives the midline, the line with normal
// u1 (made unit) through the midpoint of the feet of the origin on the two lines, which is the
// set of points at equal distance from both. For coincident lines that is the line itself.
s_line AngleBisector(const s_line& line1, int o1, const s_line& line2, int o2);

// Side of c relative to the line from a to b: +1 when c lies to the left of the direction a -> b
// or on the line, -1 when it lies to the right. When a and b coincide the test falls back to the
// vertical line through a: -1 exactly when c.x < a.x.
int SideOfLine(const s_point& a, const s_point& b, const s_point& c);

}  // namespace qb
