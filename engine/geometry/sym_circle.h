#pragma once

// SymCircle: the engine's symbolic circle, held in two forms at once: its centre and
// radius, and the coefficients d, e, f of its general equation
// x^2 + y^2 + d x + e y + f = 0, with
//     d = (-2)*cx,  e = (-2)*cy,  f = ((cx*cx) + (cy*cy)) - (r*r).
// The constructors fill the coefficients from the centre and radius; SetCoefficients
// goes the other way. The members are open: code that assigns the centre or the
// radius directly calls UpdateCoefficients. No sign is imposed on the radius.

#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_vector3d.h"
#include "engine/geometry/sym_geometry.h"
#include "engine/geometry/sym_point.h"
#include "engine/numeric/s_circle.h"

namespace qb {

class HBReadFile;
class HBWriteFile;
class SymEllipse;

class SymCircle : public SymGeometry {
  public:
    // The unit circle about the origin.
    SymCircle();
    // The centre's representation is cloned (a polar centre stays polar).
    SymCircle(const SymPoint& centre, SymScalar radius);
    SymCircle(SymScalar cx, SymScalar cy, SymScalar r);
    // The circle (x, y) with radius z: a point of centre-radius space.
    explicit SymCircle(const SymVector3D& v);
    // Copies every member, the solver included.
    SymCircle(const SymCircle& other);
    // Copies the solver, the centre and the four scalars; nothing is recomputed.
    SymCircle& operator=(const SymCircle& other);
    ~SymCircle() override = default;

    SymPoint Centre() const { return centre; }
    SymScalar Radius() const { return radius; }

    // d, e and f from the centre and the radius, in that order.
    void UpdateCoefficients();
    // Stores d, e, f and derives the centre and radius from them.
    void SetCoefficients(SymScalar d, SymScalar e, SymScalar f);
    // Centre ((-d)/2, (-e)/2) (Cartesian) and radius Sqrt(cx^2 + cy^2 - f); the
    // coefficients stay. Coefficients of no real circle give an indeterminate radius.
    void UpdateFromCoefficients();
    // ((((X*X) + (Y*Y)) + (d*X)) + (e*Y)) + f in two fresh variables "X" and "Y"
    // (value 1 each). No equation node: callers build one when they need it.
    SymScalar EquationPolynomial() const;
    // x := cx + r cos t, y := cy + r sin t (radians).
    void ParametricForm(const SymScalar& t, SymScalar& x, SymScalar& y) const;
    // The cached values of the centre and the radius.
    s_circle ToNumeric() const { return s_circle(centre.ToNumericPoint(), radius.Value()); }
    // The conic of the circle: coefficients (1, 1, 0, d/2, e/2, f) in the order
    // A, B, H, G, F, C (G and F are half the coefficients of x and y). Defined in
    // sym_ellipse.cpp.
    SymEllipse ToConic(SymGeometricSolver* solver) const;

    // Byte image: the centre's vector image, then radius, d, e, f. Reading is all or
    // nothing (StreamFormatError leaves the circle unchanged); the coefficients are
    // read as written, not recomputed. The solver is not part of the value written.
    void WriteTo(HBWriteFile& stream) const;
    void ReadFrom(HBReadFile& stream);

    SymPoint centre;
    SymScalar radius;
    SymScalar d;
    SymScalar e;
    SymScalar f;
};

}  // namespace qb
