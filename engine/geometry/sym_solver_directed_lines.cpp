// Directed lines, angle bisectors and the side tests that steer callers' branch signs.

#include <memory>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

namespace {

// π as the double the numeric comparisons use.
const HBReal kPiReal(3.141592653589793);

// -1 when the value is negative, +1 otherwise (zero and indeterminate included).
int SignOfValue(const SymScalar& e) { return e.Value() < HBReal(0.0) ? -1 : 1; }

bool IsPolar(const SymVector& v) { return v.Representation().Kind() == kPolarVector; }

}  // namespace

SymLine SymGeometricSolver::DirectedLineThroughPoint(const SymPoint& a, const SymPoint& b, int sign,
                                                     const SymScalar& s, bool normalise,
                                                     const SymScalar& t, bool useAngle) const {
    SymVector normal(SymScalar(0), SymScalar(0), false);
    if (useAngle) {
        SymVector direction(std::make_unique<SymPolarVector>(SymScalar(1), t));
        if (sign < 0) direction = direction.Negated();
        normal = direction.Perpendicular();
    } else {
        const SymVector direction = sign > 0 ? b - a : a - b;
        normal = direction.Perpendicular();
        // The caller passes the direction's length as s, which makes the normal a unit one.
        if (normalise) normal = SymVector(normal.X() / s, normal.Y() / s, true);
    }
    const SymScalar constant = variables_->MakeIntermediateD(Dot(normal.Negated(), a), 0);
    return SymLine(normal, constant);
}

SymVector SymGeometricSolver::BisectorDirection(SymVector u, SymVector v) const {
    if (IsPolar(u) && IsPolar(v)) {
        const SymScalar thetaU = u.Angle();
        const SymScalar thetaV = v.Angle();
        SymScalar mean = (thetaU + thetaV) / SymScalar(2);
        // Angles more than half a turn apart: their mean points away from both.
        if (HBReal::Abs(thetaU.Value() - thetaV.Value()) > kPiReal) mean = mean + PiConstant();
        return SymVector(std::make_unique<SymPolarVector>(SymScalar(1), mean));
    }
    u.MutableRepresentation().Normalize();
    v.MutableRepresentation().Normalize();
    return u + v;
}

SymLine SymGeometricSolver::AngleBisectorLine(const SymLine& line1, int flip1, const SymLine& line2,
                                              int flip2, const SymPoint& p, bool haveP) const {
    SymVector n1 = line1.Normal();
    SymVector n2 = line2.Normal();
    if (flip1 == -1) n1 = n1.Negated();
    if (flip2 == -1) n2 = n2.Negated();
    const SymVector normal = BisectorDirection(n1, n2).Perpendicular();
    if (haveP) return SymLine(normal, p);
    return SymLine(normal, IntersectLines(line1, line2));
}

int SymGeometricSolver::SideSign(const SymPoint& p1, const SymPoint& p2, const SymPoint& p3) const {
    const SymLine line = LineThroughPoints(p1, p2);
    return SignOfValue(Dot(line.Normal(), p3 - p1));
}

int SymGeometricSolver::IntersectionSideSign(const SymPoint& p, const SymLine& line1,
                                             const SymLine& line2, const SymPoint& q) const {
    const SymPoint x = IntersectLines(line1, line2);
    return SignOfValue(Dot(x - p, q - p));
}

SymScalar SymGeometricSolver::TwiceTriangleArea(const SymPoint& p1, const SymPoint& p2,
                                                const SymPoint& p3) const {
    const SymScalar x1 = p1.X(), y1 = p1.Y();
    const SymScalar x2 = p2.X(), y2 = p2.Y();
    const SymScalar x3 = p3.X(), y3 = p3.Y();
    // Minus twice the signed (counter-clockwise positive) area.
    SymScalar e = ((((y1 * x2 - y1 * x3) - y2 * x1) + y2 * x3) + y3 * x1) - y3 * x2;
    if (e.Value() < HBReal(0.0)) return -e;
    return e;
}

}  // namespace qb
