#pragma once

// Small leaf operations the document layer, the item views and the plots share:
// the distance from a point to a segment (the search for the nearest piece of a
// cached polyline), whether a symbolic value has two components, building a symbolic
// point and taking a two-component value apart, and the name of a variable node. None
// keeps state.

#include "engine/expr/hb_name.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"

namespace qb {

class RVVariable;
class SymExpression;
class SymExpressionObject;
class SymScalar;

// The distance from p to the closed segment from a to b, never negative. End-point
// distances use s_vector::Length (0 up to 1e-6); the perpendicular distance, taken
// when the foot lies after a and not after b, has no such floor.
HBReal DistanceToSegment(s_point p, s_point a, s_point b);

// True for a vector (kind 2) or a point (kind 5), false for a scalar.
bool ObjectKindIs2Or5(const SymExpressionObject& body);

// An expression holding the symbolic point (x, y).
SymExpression MakePointExpression(const SymScalar& x, const SymScalar& y);
// The two components of a vector or point expression; false (outputs unchanged) for a
// scalar or an empty expression.
bool SplitPointExpression(const SymExpression& expression, SymScalar& x, SymScalar& y);

// A copy of the variable's name, independent of the node.
HBName VariableNodeName(const RVVariable& variable);

}  // namespace qb
