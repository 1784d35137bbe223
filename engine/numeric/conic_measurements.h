#pragma once

// Read-only measurements on a numeric conic: semi-axes and foci, the point of the curve for a
// parameter value (to trace the curve and place points on it), the projection of a dragged
// point back onto the curve, the diameter through a point and the bounding box of an ellipse.
//
// Throughout, for a conic E: C = point1, A = |point2 - C|, B = |point3 - C|, u = point2 - C
// made unit (a length of at most 1e-12 gives (1, 0)) and F = E.FrameTransform(), the map of the
// standard conic of the kind onto E. All arithmetic is HBReal arithmetic: degenerate conics give
// the values the formulas produce (square roots of negative numbers are indeterminate); nothing
// is thrown or allocated.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_vector.h"

namespace qb {

// first = A; second = B, negated for a hyperbola.
void SemiAxes(const s_ellipse& conic, HBReal& first, HBReal& second);

// 1/A^2 + 1/B^2 (a hyperbola: 1/A^2 - 1/B^2). A semi-axis below 1e-8 enters as itself instead
// of its inverse square.
HBReal InverseSquareSum(const s_ellipse& conic);

// Hyperbola: A. Otherwise the larger of A and B.
HBReal MajorSemiAxis(const s_ellipse& conic);
// Hyperbola: -B. Otherwise the smaller of A and B.
HBReal MinorSemiAxis(const s_ellipse& conic);

// The two foci:
// - Parabola: the vertex (point1) and the focus (point2).
// - Hyperbola: C -+ sqrt(A^2 + B^2) u.
// - Ellipse: along the longer axis, C -+ sqrt(|A^2 - B^2|) times u, or times u turned a quarter
//   counter-clockwise when B > A.
// - LinePair, Unclassified: both at C.
void Foci(const s_ellipse& conic, s_vector& f1, s_vector& f2);

// The point of the curve for parameter t: F applied to the standard point of the kind,
//   Ellipse (cos t, sin t); Hyperbola (1 / cos t, tan t); Parabola (t / 2, t^2 / 4);
//   any other kind (0, 0).
// An ellipse starts at point2 (t = 0) and reaches C + B (u turned a quarter counter-clockwise)
// at pi/2. A hyperbola traces the branch through point2 for t in (-pi/2, pi/2) and the other
// branch for t in (pi/2, 3 pi/2); within 1e-12 of the poles cos t the point is infinite. A
// parabola has its vertex at t = 0. t is not reduced to a range. status is always 0.
s_point PointAtParameter(const s_ellipse& conic, HBReal t, int& status);
s_point PointAtParameter(const s_ellipse& conic, HBReal t);

// A point of the curve near p:
// - Parabola: the point of the curve above or below p in the standard frame (same abscissa).
// - Hyperbola: the point of the branch on p's side with the same standard ordinate.
// - Ellipse: the radial projection from the centre (p itself when the direction from the centre
//   is not a real direction of the curve; the centre projects along (1, 0)).
// - LinePair, Unclassified: p unchanged.
s_point ProjectOntoCurve(const s_ellipse& conic, const s_point& p);

// The diameter through p: for a parabola the parallel to its axis through p, for the other
// kinds the line through p and C (LineThroughPoints, fallback normal (1, 0)).
s_line DiameterThrough(const s_ellipse& conic, const s_point& p);

// The smallest axis-aligned box that holds an ellipse: with u = (ux, uy) the first axis, the
// half-width is sqrt(A^2 ux^2 + B^2 uy^2) and the half-height sqrt(A^2 uy^2 + B^2 ux^2), about
// C. This holds whichever semi-axis is the longer one. Hyperbolas, parabolas and the other
// kinds have no bounding box: the result is the empty region (hasValue 0).
s_region BoundingRegion(const s_ellipse& conic);

}  // namespace qb
