#pragma once

// Symbolic distances between points, lines and circles, and angles between directions.
// Where a distance has two algebraic forms (outside or inside a circle, apart or
// nested circles) the form is chosen once from the cached values at the time of the
// call; the expression returned does not change when the figure later moves.

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

// (n.p + c) / |n|: positive on the side the normal points to.
SymScalar SignedDistance(const SymPoint& p, const SymLine& line);
// |q - p|.
SymScalar Distance(const SymPoint& p, const SymPoint& q);
// The distance from the circumference: d - r outside, r - d inside (by value).
SymScalar Distance(const SymPoint& p, const SymCircle& circle);
// The gap between a line and a circle: negative when the line cuts the circle.
SymScalar Distance(const SymLine& line, const SymCircle& circle);
// c2 - c1 of the normalised lines: signed, for parallel lines whose normals point the
// same way (nothing is tested).
SymScalar Distance(const SymLine& line1, const SymLine& line2);
// The gap between two circles: positive when apart or nested without touching, negative
// when they cut each other. The tolerance 1e-12 enters only the choice of form.
SymScalar Distance(const SymCircle& circle1, const SymCircle& circle2);
// The direction angle in radians, made non-negative for Cartesian and unit vectors.
SymScalar DirectionAngle(const SymVector& v);
// Two polar vectors: counter-clockwise from u to v, in [0, 2π]; otherwise
// ATan2(Cross(u, v), Dot(u, v)), in (-π, π].
SymScalar AngleFromTo(const SymVector& u, const SymVector& v);
// AngleFromTo of the two normals.
SymScalar AngleBetweenLines(const SymLine& line1, const SymLine& line2);

}  // namespace qb
