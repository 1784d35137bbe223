#pragma once

// Numeric conics from the data of the conic constructions: two foci and a semi-axis, two foci
// and a point on the curve, five points, four points and a reference conic, a centre and two or
// three points on the curve.
//
// Two methods. Foci constructions compute the centre, the semi-axes and the axis direction and
// build the conic from its centre and the ends of its semi-axes. Point constructions use the
// pencil of conics through four points A, B, C, D: with the lines l1 = AB, l2 = BC, l3 = CD,
// l4 = DA every conic through the four points is lambda (l1 l3) + mu (l2 l4), li lj the
// degenerate conic of the line pair. A fifth point fixes the member; without one, the member
// closest to a reference conic is taken (ConicPencilCoefficient).
//
// Nothing reports an error: degenerate data give degenerate conics through HBReal arithmetic
// (coincident foci a circle, four points with three collinear a pencil of line pairs), and the
// classification of the result is the s_ellipse constructor's. Nothing is allocated.
//
// The parabola from its focus and vertex is the static member s_ellipse::Construct, defined in
// central_conic_constructions.cpp.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

// The conic with foci F1, F2 and second semi-axis b (half the minor axis of an ellipse, the
// conjugate semi-axis of a hyperbola): centre M the midpoint, c = |F1 M|, u the unit direction
// F1 -> F2 ((1, 0) for coincident foci), first semi-axis a = sqrt(b^2 + c^2) for an ellipse and
// sqrt(c^2 - b^2) for any other kind (indeterminate when b > c). Built from M, M + a u and
// M + b u' (u' = u turned a quarter counter-clockwise) with the given kind.
s_ellipse CentralConicFromFociAndAxis(const s_point& F1, const s_point& F2, HBReal b,
                                      ConicKind kind);

// The conic with foci F1, F2 through P: with d1 = |F1 P|, d2 = |F2 P| and c half the focal
// distance, an ellipse has a = (d1 + d2) / 2 and b^2 = a^2 - c^2, any other kind (a hyperbola)
// a = |d1 - d2| / 2 and b^2 = c^2 - a^2; then CentralConicFromFociAndAxis. By the triangle
// inequality b^2 >= 0; a negative value is rounding (P on the focal line) and gives b = 0.
s_ellipse CentralConicFromFociAndPoint(const s_point& F1, const s_point& F2, const s_point& P,
                                       ConicKind kind);

// The member of the pencil of l1 l3 and l2 l4 through P. With wi the value of li at P:
//   l1 l3 - k l2 l4 with k = w1 w3 / (w2 w4),
// which vanishes at P. When P lies on l2 or l4 (|w2 w4| < 1e-12) the member through P is l2 l4
// itself; when P lies on both pairs (|w1 w3| < 1e-12 too) every member passes through P and the
// result is l1 l3.
s_ellipse ConicThroughLinePairsAndPoint(const s_line& l1, const s_line& l2, const s_line& l3,
                                        const s_line& l4, const s_point& P);

// The conic through A, B, C, D and P: the lines AB, BC, CD, DA (LineThroughPoints, fallback
// normal (1, 0)), then ConicThroughLinePairsAndPoint.
s_ellipse ConicThroughFivePoints(const s_point& A, const s_point& B, const s_point& C,
                                 const s_point& D, const s_point& P);

// The member l1 l3 + t l2 l4 of the pencil closest to R, t = ConicPencilCoefficient.
s_ellipse ConicOfPencilNearReference(const s_line& l1, const s_line& l2, const s_line& l3,
                                     const s_line& l4, const quadratic_form& R);

// The conic through A, B, C, D closest to R (the lines as in ConicThroughFivePoints).
s_ellipse ConicThroughFourPointsNearReference(const s_point& A, const s_point& B, const s_point& C,
                                              const s_point& D, const quadratic_form& R);

// The conic with centre C through P1, P2, P3. A conic with centre C also passes through the
// mirror images Qi = 2 C - Pi, so the conic through P1, P2, P3, Q1, Q2 is taken. When two of
// the points are mirror images of each other (max norm of the difference below 1e-12; the pairs
// P1-P2, P1-P3, P2-P3 are tested in that order and the first decides) only four distinct points
// are known: the three points and the mirror image of the third one are fitted to the reference
// conic.
s_ellipse CentralConicThroughPointsCase(const s_point& C, const s_point& P1, const s_point& P2,
                                        const s_point& P3, const s_ellipse& reference);

// The conic with centre C through P1 and P2, the conic through P1, P2 and their mirror images
// closest to the reference. When P2 is P1's mirror image (two distinct points only): the
// reference's foci moved so that their midpoint is C, and the conic of the reference's kind
// with those foci through P1.
s_ellipse CentralConicThroughTwoPointsCase(const s_point& C, const s_point& P1, const s_point& P2,
                                           const s_ellipse& reference);

}  // namespace qb
