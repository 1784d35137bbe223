/*
 * Measures how far a point lies from a segment, and builds, tests and takes apart two-component
 * symbolic values.
 */
#include "doc/model/results/geometry_helpers.h"

#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_point.h"

namespace qb {

// The signs of the two dot products tell where the foot of the perpendicular falls. With a =
// (0,0), b = (4,0), p = (1,2) they are 4 and -12, so the foot is between the ends and the distance
// is 2. When a equals b both are 0, and the distance to a is returned.
HBReal DistanceToSegment(s_point p, s_point a, s_point b) {
    const s_vector direction = b - a;
    const s_vector normal = direction.UnitNormal();
    const s_vector fromA = p - a;
    const s_vector fromB = p - b;
    const HBReal zero(0);
    // HBReal's ">" compares the value fields only.
    const bool pastA = Dot(fromA, direction) > zero;
    const bool pastB = Dot(fromB, direction) > zero;
    if (pastA != pastB) return HBReal::Abs(Dot(normal, fromA));
    if (pastA) return fromB.Length();
    return fromA.Length();
}

bool ObjectKindIs2Or5(const SymExpressionObject& body) {
    const int32_t kind = body.Kind();
    return kind == kSymExpressionVector || kind == kSymExpressionPoint;
}

SymExpression MakePointExpression(const SymScalar& x, const SymScalar& y) { return SymExpression(SymPoint(x, y)); }

bool SplitPointExpression(const SymExpression& expression, SymScalar& x, SymScalar& y) {
    // The empty test must come first, since the kind is read through the object pointer.
    if (expression.IsEmpty() || !ObjectKindIs2Or5(*expression.Object())) return false;
    const auto* vector = dynamic_cast<const SymVector*>(expression.Object());
    if (vector == nullptr) return false;
    x = vector->X();
    y = vector->Y();
    return true;
}

HBName VariableNodeName(const RVVariable& variable) { return HBName(variable.Name()); }

}  // namespace qb
