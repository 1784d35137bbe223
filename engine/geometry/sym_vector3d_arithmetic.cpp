/*
 * Builds products, sums and multiples of symbolic 3-vectors component by component as new values,
 * leaving both operands unchanged.
 */
#include "engine/geometry/sym_vector3d_arithmetic.h"

namespace qb {

SymScalar Dot3D(const SymVector3D& a, const SymVector3D& b) {
    return (a.X() * b.X() + a.Y() * b.Y()) + a.Z() * b.Z();
}

SymVector3D Cross3D(const SymVector3D& a, const SymVector3D& b) {
    // Operand order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), swapped (0, 0, -1).
    return SymVector3D(a.Y() * b.Z() - a.Z() * b.Y(), a.Z() * b.X() - a.X() * b.Z(),
                       a.X() * b.Y() - a.Y() * b.X());
}

SymVector3D operator+(const SymVector3D& a, const SymVector3D& b) {
    return SymVector3D(a.X() + b.X(), a.Y() + b.Y(), a.Z() + b.Z());
}

SymVector3D operator*(const SymScalar& s, const SymVector3D& v) {
    return SymVector3D(s * v.X(), s * v.Y(), s * v.Z());
}

}  // namespace qb
