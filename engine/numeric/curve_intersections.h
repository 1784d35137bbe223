#pragma once

// Small measurements on circles, segments, lines and conics that the constraint layer, the
// drawing context and the item views call: the tangency gap of two circles, the point-on-segment
// test, where a segment meets a circle or a conic, angles at a vertex and between vectors and
// lines, the distance of parallel lines and the midpoint.
//
// The angles between vectors and between lines are members, s_vector::AngleTo,
// s_line::AngleTo and s_line::NormalAngle, defined in curve_intersections.cpp.
//
// All arithmetic is HBReal arithmetic: infinite and indeterminate values propagate, nothing is
// thrown, nothing is allocated. The intersection routines return how many points they wrote.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

// The signed gap between two circles, a tangency measure with d the distance of the centres:
// - apart (d > rA + rB + 1e-12): d - (rA + rB);
// - B inside A (rA > d + rB - 1e-12): rA - (d + rB); A inside B likewise;
// - otherwise (they cross): d - (rA + rB).
// Positive for separated or nested circles, about 0 for outer or inner tangency, negative for
// crossing circles.
HBReal CircleGap(const s_circle& A, const s_circle& B);

// Whether p lies on the segment a-b: |(|pa| + |pb|) - |ab|| <= 1e-12 s, with s the larger of 1
// and the largest coordinate magnitude of a and b. Scaling the tolerance with the coordinates
// makes the test behave the same for a figure and any enlargement of it (the distances carry
// rounding of that size); for figures within the unit square it is the plain 1e-12.
bool PointOnSegment(const s_point& p, const s_point& a, const s_point& b);

// The points where the segment a-b meets the circle, in the order of the segment (from a to b).
// With d = b - a the points are a + t d for the roots t of |a + t d - m|^2 = r^2; only roots
// with 0 <= t <= 1 count. A discriminant within 1e-20 of 0 is a tangency (one root).
// Returns the count 0, 1 or 2: out1 is written when it is at least 1, out2 when it is 2;
// nothing else is written. A segment starting inside the circle therefore reports its exit
// point as out1, and a segment ending inside reports only its entry point.
// A segment shorter than 1e-6 meets nothing (its parameters are infinite).
int IntersectSegmentCircle(const s_point& a, const s_point& b, const s_circle& circle,
                           s_point& out1, s_point& out2);

// The points where the segment a-b meets the conic of form: the line through a and b (normal
// UnitNormal(b - a), through b) is solved with the conic (quadratic_form::IntersectLine) and
// the points that pass PointOnSegment are kept, in the solver's order. Returns the count 0, 1
// or 2; out1 is meaningful when it is at least 1, out2 when it is 2 (the solver writes both
// out-parameters, so either may hold a point off the segment otherwise). 0 when the solver
// reports a status.
int IntersectSegmentConic(const s_point& a, const s_point& b, const quadratic_form& form,
                          s_point& out1, s_point& out2);

// The unsigned angle a-b-c at the vertex b, in [0, pi]. 0 when b lies within 1e-6 of a or c.
HBReal AngleAtVertex(const s_point& a, const s_point& b, const s_point& c);

// 0 for lines that meet or coincide (IntersectLines status 0); otherwise the value of L2's
// equation at the foot of the origin on L1, the signed distance of L1 from L2 when L2 has a
// unit normal (negative when L1 lies on the side opposite L2's normal).
HBReal ParallelLinesDistance(const s_line& L1, const s_line& L2);

// (a + b) / 2.
inline s_point Midpoint(const s_point& a, const s_point& b) { return (a + b) * HBReal(0.5); }

}  // namespace qb
