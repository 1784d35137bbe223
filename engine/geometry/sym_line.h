#pragma once

// SymLine: the engine's symbolic straight line, held in implicit form as a normal
// vector n = (a, b) and a constant c: the points p with n.p + c = 0. Both parts are
// symbolic, so every derived quantity is an expression whose cached value follows the
// figure. Nothing normalises or simplifies what a constructor is given: the solvers
// rely on reading back exactly what they stored.
//
// The equations a line produces are written in two fresh variables named "X" and "Y"
// (value 1 each); every equation operation makes its own pair.

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_geometry.h"
#include "engine/geometry/sym_vector.h"
#include "engine/numeric/s_line.h"

namespace qb {

class HBReadFile;
class HBWriteFile;

class SymLine : public SymGeometry {
  public:
    // The line x = 0: normal (integer 1, integer 0), constant integer 0.
    SymLine();
    SymLine(const SymVector& normal, SymScalar constant);
    // The line through the point with the given normal: constant = (-normal).point.
    SymLine(const SymVector& normal, const SymVector& point);
    // Normal SymVector(a, b, unit) (a unit vector when the caller guarantees
    // a^2 + b^2 = 1), constant c.
    SymLine(SymScalar a, SymScalar b, SymScalar c, bool unit);
    // Clones the normal's representation and shares the constant; belongs to no solver.
    SymLine(const SymLine& other) = default;
    // Unlike the copy, also takes the other's solver.
    SymLine& operator=(const SymLine& other);
    ~SymLine() override = default;

    SymVector Normal() const { return normal_; }
    SymScalar Constant() const { return constant_; }
    // x and y of the normal (a polar normal gives length*cos and length*sin).
    SymScalar NormalX() const { return normal_.X(); }
    SymScalar NormalY() const { return normal_.Y(); }

    // The same points with (-a, -b, -c): always a Cartesian normal.
    SymLine Reversed() const;
    // Divides normal and constant by the normal's length, unless that length is
    // exactly 1 (a unit normal); the normal becomes Cartesian.
    void Normalize();
    // The cached values of the normal and the constant, unchanged.
    s_line ToNumeric() const;
    // The same numbers scaled to a unit normal (a normal shorter than 1e-12 gives an
    // infinite factor by the extended-real rules).
    s_line ToNormalizedNumeric() const;
    // Gives the line the numbers of a numeric line: variable nodes store them, other
    // nodes refresh their cached values.
    void SetNumericValues(const s_line& line);
    // The point of parameter t: the foot of the perpendicular from the origin, moved by
    // t along (b, -a).
    void ParametricForm(const SymScalar& t, SymScalar& x, SymScalar& y) const;
    // a X + b Y + c = 0.
    SymScalar HomogeneousEquation() const;
    // The equation solved for Y, or for X when b is exactly 0; a b whose value is
    // within 1e-8 of 0 gives a conditional that chooses between the two. Simplified.
    SymScalar SlopeInterceptEquation() const;
    SymScalar Equation(bool slopeIntercept) const {
        return slopeIntercept ? SlopeInterceptEquation() : HomogeneousEquation();
    }

    // Byte image: the normal's vector image (representation code, two scalars), then
    // the constant. Reading is all or nothing: on a damaged image StreamFormatError
    // leaves the line unchanged. The solver is not part of the value written.
    void WriteTo(HBWriteFile& stream) const;
    void ReadFrom(HBReadFile& stream);

  private:
    SymVector normal_;
    SymScalar constant_;
};

}  // namespace qb
