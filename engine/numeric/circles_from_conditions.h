#pragma once

// Circles from three distance conditions (the Apollonius-type constructions). The construction
// step that places a circle at given distances from three objects turns each condition into a
// condition on the sought centre X and radius R and calls the routine for its mix of objects.
// A circle is treated as the point (x, y, R) of centre-radius space: conditions linear in
// (x, y, R) are planes, a condition involving a given circle is a cone (plane_intersections.h).
//
// Conditions:
// - Circle condition (P, r, sigma): |X - P| = |R + sigma r|. sigma = +1: the centres are R + r
//   apart (outer contact with the circle of radius r); sigma = -1: |R - r| apart (inner contact).
//   A point is a circle of radius 0. Each routine states how sigma follows from its sign
//   argument.
// - Line condition (L, d, f, s): with f != 0, n.X + c = s (R + d): the circle keeps the distance
//   d from the line on the side s. With f = 0, n.X + c = s d: the centre itself lies at signed
//   distance s d, whatever the radius. Lines are taken by their point sets: a normal that is not
//   unit is made unit first, so d is a true distance.
//
// Results: status 0 when a circle was produced, 1 when not. The routines with a cone return the
// circle with centre (0, 0) and radius 1 on failure. status must not be null. Nothing is thrown
// and nothing is allocated.
//
// Branch choice of the cone routines: when both candidates are valid circles, the routine's side
// test is applied to the first candidate's centre C1, and the first candidate is returned when
// that side equals branch (+1 or -1), the second otherwise. A construction step obtains its
// branch value by applying the same side test to the circle it follows, so re-solving with
// slightly moved inputs returns the candidate on the same side. The side test separates the two
// candidates when they lie on opposite sides of its reference (the orthogonal circle, the line
// through the two centres, the line-pair test); where both lie on one side, branch still selects
// between them by the first candidate's side alone.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

// Three circle conditions with sigma_i = -s_i: the circle whose centre lies |R - s_i r_i| from
// each P_i (s_i = -1 asks for outer contact, +1 for inner contact). Two candidates come from the
// intersection of the two radical planes with the cone of condition 2; a candidate needs a
// radius > 0. Side test: SideOfOrthogonalCircle(P1, r1, P2, r2, P3, r3, C1).
s_circle CircleFromThreeDistanceConditions(const s_point& p1, HBReal r1, int s1, const s_point& p2,
                                           HBReal r2, int s2, const s_point& p3, HBReal r3, int s3,
                                           int branch, int* status);

// Two circle conditions with sigma_i = s_i (not negated) and one line condition. A candidate
// needs a radius > 1e-12. Side test: SideOfLine(P1, P2, C1), +1 when C1 lies left of P1 -> P2
// or on that line.
s_circle CircleFromTwoPointsAndLine(const s_point& p1, HBReal r1, int s1, const s_point& p2,
                                    HBReal r2, int s2, const s_line& line3, HBReal d3, int f3,
                                    int s3, int branch, int* status);

// One circle condition with sigma = s and two line conditions. A candidate needs a radius > 0.
// Side test: SideOfLinePairIntersection(P, L1, L2, C1).
s_circle CircleFromPointAndTwoLines(const s_point& p, HBReal r, int s, const s_line& line1,
                                    HBReal d1, int f1, int s1, const s_line& line2, HBReal d2,
                                    int f2, int s2, int branch, int* status);

// One circle condition with sigma = s and two line conditions that are one: both lines run
// through P, at one angle, the circle on one side of them (two tangents of one circle at
// the point it passes through, drawn along one line). Every centre on the line's normal at P
// meets them, so the two conditions' planes are the same plane and the cone routine's
// answer would be the rounding noise of the lines; the centre nearest q is taken instead.
// Status 1 when the conditions are not so (or q lies on the other side, or at P).
s_circle CircleAtPointTangentToOneLine(const s_point& p, HBReal r, int s, const s_line& line1,
                                       HBReal d1, int f1, int s1, const s_line& line2, HBReal d2,
                                       int f2, int s2, const s_point& q, int* status);

// Three line conditions: one linear solve, at most one circle. A singular system (for example
// three parallel lines) gives status 1 and the circle (0, 0) with radius 0. A solution whose
// radius is negative (no circle on the requested sides) or undefined gives status 1 with the
// solved values; a radius of 0 is a valid circle.
s_circle CircleFromThreeLines(const s_line& line1, HBReal d1, int f1, int s1, const s_line& line2,
                              HBReal d2, int f2, int s2, const s_line& line3, HBReal d3, int f3,
                              int s3, int* status);

// +1 when p4 lies outside the circle that cuts the three given circles at right angles (centre
// at their radical centre), -1 when inside or on it. Centres on one line (|Cross| < 1e-6): +1
// when p4 lies left of the line from the first centre to the second (to the third when the first
// two coincide), -1 on the right or on it. A singular system answers +1.
int SideOfOrthogonalCircle(const s_point& p1, HBReal r1, const s_point& p2, HBReal r2,
                           const s_point& p3, HBReal r3, const s_point& p4);

// -1 when q - p points away from the intersection X of the two lines as seen from p
// ((X - p).(q - p) < 0), +1 otherwise (q = p included). For parallel distinct lines: the sign of
// Cross(n1, q - p), n1 the normal of line1, with 0 counting as +1.
int SideOfLinePairIntersection(const s_point& p, const s_line& line1, const s_line& line2,
                               const s_point& q);

}  // namespace qb
