#pragma once

// Small readers of the function nodes shared by the trigonometric expansion and
// combination: the argument of a one-operand function node, the unit of a sine or
// cosine node, and its angle in radians.

#include "engine/expr/sym_scalar.h"

namespace qb {

// The argument (first operand) of a one-operand function node.
SymScalar FunctionArgument(const SymScalar& f);

// Whether a sine, cosine or tangent node measures its argument in degrees; false
// for every other node.
bool TrigNodeInDegrees(const SymScalar& f);

// The angle of a sine, cosine or tangent node in radians: its argument, or
// pi * argument / 180 for a degree-mode node.
SymScalar TrigRadianAngle(const SymScalar& f);

}  // namespace qb
