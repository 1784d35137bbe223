#pragma once

// Solvers in centre-radius space, the working space of the circle constructions: the point
// (x, y, z) stands for the circle with centre (x, y) and radius z. A condition linear in centre
// and radius is a plane V.X = h; two of them meet in a line; a condition that involves a given
// circle or point is a cylinder or a cone about a vertical axis. The routines return candidate
// circles as s_vector3D points of that space.
//
// Every argument is passed by value, outputs and the status by reference. Nothing is thrown and
// nothing is allocated; infinite and indeterminate inputs follow the HBReal rules.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_vector.h"

namespace qb {

// The X with Vk.X = hk for k = 1 .. 3 (the Vk are the rows). status is 0 on success and 1 when
// the system is singular (a pivot vanishes); the result is then the zero vector.
s_vector3D SolveLinear3(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2, s_vector3D v3,
                        HBReal h3, int& status);

// The line common to the planes V1.X = h1 and V2.X = h2: direction d = V1 x V2 (written first,
// unscaled) and the point p of the line with d.p = 0. Parallel or coincident planes give d = 0
// and status 1 (p is then the zero vector).
void IntersectPlanes(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2, s_vector3D& p,
                     s_vector3D& d, int& status);

// The points of the line of two planes whose (x, y) part lies at distance s from the vertical
// axis through c. Returns how many were found (0, 1 or 2).
//
// - A singular pair of planes: status 1, result 0, x1 and x2 untouched.
// - Otherwise status 0 and both outputs are written whatever the count: x1 and x2 are p + t1 d
//   and p + t2 d for the roots of the quadratic along the line, a root slot the quadratic leaves
//   empty counting as t = 0 (so x2 is p after a double root, both are p without a root).
// - Order of two solutions: the roots come from SolveQuadratic, which puts the root with +sqrt
//   first; the line is parametrised along V1 x V2 scaled to unit max-norm, so x1 is the
//   intersection further along V1 x V2. Positive scaling keeps that order.
// - A line within about 1e-6 of vertical gives the single root of the linear case.
int IntersectPlanesWithCylinder(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2, s_vector c,
                                HBReal s, s_vector3D& x1, s_vector3D& x2, int& status);

// As IntersectPlanesWithCylinder for the cone |(x, y) - c|^2 - (z - s)^2 - k^2 = 0. With k = 0 it
// is the double cone |(x, y) - c| = |z - s|: the circles (x, y, z) that touch the circle with
// centre c and radius |s| (outer contact for z > 0 > s, inner contact for s > 0). Same order of
// solutions and same outputs on failure as the cylinder. A line nearly parallel to a generator
// gives the single root of the linear case.
int IntersectPlanesWithCone(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2, s_vector c,
                            HBReal s, HBReal k, s_vector3D& x1, s_vector3D& x2, int& status);

// The circle condition of the constructions: w holds a given circle (centre w.x, w.y, radius w.z).
// - m != 0: the cone about the centre with s = m w.z (k = 0): the sign of m chooses the sign of
//   the radius and with it which contact the cone describes.
// - m == 0: the cylinder about the centre of radius sqrt(w.z^2 + hh^2) (that sum itself when it
//   is not above 1e-12): the centre keeps that distance whatever the radius.
int IntersectPlanesWithCircleCondition(s_vector3D v1, HBReal h1, s_vector3D v2, HBReal h2,
                                       s_vector3D w, HBReal hh, int m, s_vector3D& x1,
                                       s_vector3D& x2, int& status);

}  // namespace qb
