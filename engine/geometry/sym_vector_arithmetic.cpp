/*
 * Forms vector sums, scalings and the two products as expression trees over the operands'
 * components. The vector operators pass their finished x and y through Cartesian, so no polar form
 * survives them. Dot and Cross ask BothPolar first, and a single operand of another kind is enough
 * to send them to the component formulas.
 */
#include "engine/geometry/sym_vector_arithmetic.h"

#include <utility>

namespace qb {

namespace {

bool BothPolar(const SymVector& a, const SymVector& b) {
    return a.Representation().Kind() == kPolarVector && b.Representation().Kind() == kPolarVector;
}

SymVector Cartesian(SymScalar x, SymScalar y) {
    return SymVector(std::move(x), std::move(y), false);
}

}  // namespace

SymVector operator+(const SymVector& a, const SymVector& b) {
    // Separate statements fix the build order, which C++ would leave unspecified if both sums were
    // written as arguments of one call.
    SymScalar y = a.Y() + b.Y();
    SymScalar x = a.X() + b.X();
    return Cartesian(std::move(x), std::move(y));
}

SymVector operator-(const SymVector& a, const SymVector& b) {
    SymScalar y = a.Y() - b.Y();
    SymScalar x = a.X() - b.X();
    return Cartesian(std::move(x), std::move(y));
}

SymVector operator*(const SymScalar& s, const SymVector& v) {
    SymScalar y = s * v.Y();
    SymScalar x = s * v.X();
    return Cartesian(std::move(x), std::move(y));
}

SymVector operator*(const SymVector& v, const SymScalar& s) { return s * v; }

SymVector operator/(const SymVector& v, const SymScalar& s) {
    SymScalar y = v.Y() / s;
    SymScalar x = v.X() / s;
    return Cartesian(std::move(x), std::move(y));
}

SymScalar Dot(const SymVector& a, const SymVector& b) {
    if (BothPolar(a, b)) return (a.Length() * b.Length()) * Cos(b.Angle() - a.Angle(), false);
    const SymScalar y = a.Y() * b.Y();
    const SymScalar x = a.X() * b.X();
    return x + y;
}

SymScalar Cross(const SymVector& a, const SymVector& b) {
    // The angle runs from a to b, so swapping the operands flips the sign: lengths 2 and 3 at
    // angles 0 and π/2 give 6·sin(π/2) = 6.
    if (BothPolar(a, b)) return (a.Length() * b.Length()) * Sin(b.Angle() - a.Angle(), false);
    const SymScalar first = a.X() * b.Y();
    const SymScalar second = a.Y() * b.X();
    return first - second;
}

}  // namespace qb
