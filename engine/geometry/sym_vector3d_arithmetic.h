#pragma once

// The free operations on symbolic 3-vectors that the solvers in centre-radius space use.
// Each arithmetic step is one SymScalar operation with the left factor first, so the
// shortcuts of exact 0 and 1 operands collapse what they can; nothing is normalised.

#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_vector3d.h"

namespace qb {

// ((a.x b.x) + (a.y b.y)) + (a.z b.z)
SymScalar Dot3D(const SymVector3D& a, const SymVector3D& b);
// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x)
SymVector3D Cross3D(const SymVector3D& a, const SymVector3D& b);
SymVector3D operator+(const SymVector3D& a, const SymVector3D& b);
// (s v.x, s v.y, s v.z)
SymVector3D operator*(const SymScalar& s, const SymVector3D& v);

}  // namespace qb
