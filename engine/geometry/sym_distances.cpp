/*
 * Builds distance and angle expressions from the cached values of points, lines and circles. The
 * point, line and circle overloads rest on the point-to-point Distance or on SignedDistance, then
 * pick the form whose value suits the present figure. The angle functions work on directions, and
 * lines enter them through their normals.
 */
#include "engine/geometry/sym_distances.h"

#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

namespace {

const HBReal kZero(0.0);

SymScalar FullTurn() { return PiConstant() * SymScalar(2); }

}  // namespace

SymScalar SignedDistance(const SymPoint& p, const SymLine& line) {
    const SymVector normal = line.Normal();
    return (Dot(p, normal) + line.Constant()) / normal.Length();
}

SymScalar Distance(const SymPoint& p, const SymPoint& q) { return (q - p).Length(); }

SymScalar Distance(const SymPoint& p, const SymCircle& circle) {
    const SymScalar d = Distance(p, circle.Centre());
    const SymScalar r = circle.Radius();
    return d.Value() > r.Value() ? d - r : r - d;
}

SymScalar Distance(const SymLine& line, const SymCircle& circle) {
    const SymScalar s = SignedDistance(circle.Centre(), line);
    const SymScalar r = circle.Radius();
    // The sign of s depends on which way the normal points, so it is removed first: s = -5 with r
    // = 2 gives 3.
    return s.Value() > kZero ? s - r : (-s) - r;
}

SymScalar Distance(const SymLine& line1, const SymLine& line2) {
    SymLine first = line1;
    SymLine second = line2;
    first.Normalize();
    second.Normalize();
    return second.Constant() - first.Constant();
}

SymScalar Distance(const SymCircle& circle1, const SymCircle& circle2) {
    const SymScalar d = Distance(circle1.Centre(), circle2.Centre());
    const SymScalar r1 = circle1.Radius();
    const SymScalar r2 = circle2.Radius();
    const SymScalar e(HBReal(1e-12));
    if (d.Value() > ((r1 + r2) + e).Value()) return d - (r1 + r2);
    // Subtracting e makes inner touching take the nested form: r1 = 5, r2 = 1, d = 4 gives 0,
    // where the last form would give -2.
    if (r1.Value() > ((d + r2) - e).Value()) return r1 - (d + r2);
    if (r2.Value() > ((d + r1) - e).Value()) return r2 - (d + r1);
    return d - (r1 + r2);
}

SymScalar DirectionAngle(const SymVector& v) {
    SymScalar a = v.Angle();
    if (a.Value() < kZero) a = a + FullTurn();
    return a;
}

SymScalar AngleFromTo(const SymVector& u, const SymVector& v) {
    if (u.Representation().Kind() == kPolarVector && v.Representation().Kind() == kPolarVector) {
        SymScalar a = v.Angle() - u.Angle();
        // One turn is corrected at most: from 3 pi/2 to pi/2 the difference -pi becomes pi.
        if (a.Value() < kZero) a = a + FullTurn();
        if (a.Value() > HBReal(6.283185307179586)) a = a - FullTurn();
        return a;
    }
    return ATan2(Cross(u, v), Dot(u, v));
}

SymScalar AngleBetweenLines(const SymLine& line1, const SymLine& line2) {
    return AngleFromTo(line1.Normal(), line2.Normal());
}

}  // namespace qb
