#pragma once

// The free vector operations of the symbolic constructions and solvers. Each builds
// new expression trees from the components with the SymScalar operators, so the
// operand order here shapes every derived formula the user later sees: the scalar is
// always the left factor, and the y component of a result is built before its x.
//
// Every vector result is Cartesian, whatever the arguments were (the sum of two polar
// vectors is not polar). Only Dot and Cross of two polar vectors keep the polar form.

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

// (a.x + b.x, a.y + b.y)
SymVector operator+(const SymVector& a, const SymVector& b);
// (a.x - b.x, a.y - b.y)
SymVector operator-(const SymVector& a, const SymVector& b);
// (s*v.x, s*v.y)
SymVector operator*(const SymScalar& s, const SymVector& v);
// (s*v.x, s*v.y): the scalar is still the left factor.
SymVector operator*(const SymVector& v, const SymScalar& s);
// (v.x / s, v.y / s)
SymVector operator/(const SymVector& v, const SymScalar& s);

// Two polar vectors: (|a| |b|) cos(angle b - angle a); otherwise a.x*b.x + a.y*b.y
// (the y product built first, the x product the left summand).
SymScalar Dot(const SymVector& a, const SymVector& b);
// The z component of the spatial cross product. Two polar vectors:
// (|a| |b|) sin(angle b - angle a); otherwise a.x*b.y - a.y*b.x.
SymScalar Cross(const SymVector& a, const SymVector& b);

}  // namespace qb
