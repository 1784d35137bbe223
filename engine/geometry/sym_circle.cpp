/*
 * Holds a circle in two forms, centre with radius and the coefficients of the general equation,
 * and derives one from the other. Constructors given a centre and radius end in
 * UpdateCoefficients, while SetCoefficients ends in UpdateFromCoefficients; neither update calls
 * the other, so the form supplied stays as supplied. Copying, assignment and the byte image carry
 * both forms across without comparing them.
 */
#include "engine/geometry/sym_circle.h"

#include <utility>

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

SymCircle::SymCircle() : centre(SymScalar(0), SymScalar(0)), radius(1), d(0), e(0), f(0) {
    UpdateCoefficients();
}

SymCircle::SymCircle(const SymPoint& c, SymScalar r)
    : centre(SymScalar(0), SymScalar(0)), radius(0), d(0), e(0), f(0) {
    centre = c;
    radius = std::move(r);
    UpdateCoefficients();
}

SymCircle::SymCircle(SymScalar cx, SymScalar cy, SymScalar r)
    : centre(std::move(cx), std::move(cy)), radius(std::move(r)), d(0), e(0), f(0) {
    UpdateCoefficients();
}

SymCircle::SymCircle(const SymVector3D& v) : SymCircle(v.X(), v.Y(), v.Z()) {}

SymCircle::SymCircle(const SymCircle& other)
    : SymGeometry(other.Solver()),
      centre(other.centre),
      radius(other.radius),
      d(other.d),
      e(other.e),
      f(other.f) {}

SymCircle& SymCircle::operator=(const SymCircle& other) {
    SetSolver(other.Solver());
    centre = other.centre;
    radius = other.radius;
    d = other.d;
    e = other.e;
    f = other.f;
    return *this;
}

void SymCircle::UpdateCoefficients() {
    const SymScalar cx = centre.X();
    const SymScalar cy = centre.Y();
    // Centre (3, 4) with radius 2 gives d = -6, e = -8 and f = 9 + 16 - 4 = 21.
    d = SymScalar(-2) * cx;
    e = SymScalar(-2) * cy;
    f = ((cx * cx) + (cy * cy)) - (radius * radius);
}

void SymCircle::SetCoefficients(SymScalar newD, SymScalar newE, SymScalar newF) {
    d = std::move(newD);
    e = std::move(newE);
    f = std::move(newF);
    UpdateFromCoefficients();
}

void SymCircle::UpdateFromCoefficients() {
    const SymScalar cx = (-d) / SymScalar(2);
    const SymScalar cy = (-e) / SymScalar(2);
    centre = SymPoint(cx, cy);
    // For d = -6, e = -8, f = 21 this is Sqrt(9 + 16 - 21) = 2. Only the square of the radius
    // enters f, so a negative radius does not come back with its sign.
    radius = Sqrt((Pow(cx, SymScalar(2)) + Pow(cy, SymScalar(2))) - f);
}

SymScalar SymCircle::EquationPolynomial() const {
    // With both variables at 1, the cached value of the result is 2 + d + e + f.
    const SymScalar x(L"X", HBReal(1));
    const SymScalar y(L"Y", HBReal(1));
    return ((((x * x) + (y * y)) + (d * x)) + (e * y)) + f;
}

void SymCircle::ParametricForm(const SymScalar& t, SymScalar& x, SymScalar& y) const {
    x = centre.X() + radius * Cos(t, false);
    y = centre.Y() + radius * Sin(t, false);
}

void SymCircle::WriteTo(HBWriteFile& stream) const {
    centre.WriteTo(stream);
    radius.WriteTo(stream);
    d.WriteTo(stream);
    e.WriteTo(stream);
    f.WriteTo(stream);
}

void SymCircle::ReadFrom(HBReadFile& stream) {
    SymPoint readCentre(SymScalar(0), SymScalar(0));
    readCentre.ReadFrom(stream);
    SymScalar scalars[4];
    for (SymScalar& s : scalars) {
        s.ReadFrom(stream);
        // Everything is read into locals and assigned after the last check, so a throw cannot
        // leave a half-read circle.
        if (s.IsEmpty()) throw StreamFormatError("circle scalar without an expression");
    }
    centre = readCentre;
    radius = std::move(scalars[0]);
    d = std::move(scalars[1]);
    e = std::move(scalars[2]);
    f = std::move(scalars[3]);
}

}  // namespace qb
