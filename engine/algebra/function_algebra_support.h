#pragma once

// Small helpers of the function-node algebra (derivatives, exact values, inverse
// functions): node-level and full simplification of a freshly built handle, and
// fractions of pi. The angle-unit conversions are DegreesToRadians and RadiansToDegrees
// (angle_quantity.h).

#include "engine/expr/hold_alone.h"
#include "engine/expr/sym_scalar.h"

namespace qb::function_algebra {

// The SimplifyNode of x's node. A many-operand node reorders its own operand list, so
// a node shared with other holders is first replaced by a private one.
inline SymScalar SimplifyNodeOf(SymScalar x) {
    HoldNaryAlone(x);
    return x.MutableNode().SimplifyNode();
}

// SimplifyOperands, then SimplifyNode (Simplify of x's node).
inline SymScalar SimplifyOf(const SymScalar& x) { return x.MutableNode().Simplify(); }

// pi / n and (-pi) / n, built as quotients and simplified (the product of pi and the
// rational 1/n, respectively -1/n).
SymScalar PiOver(int32_t n);
SymScalar MinusPiOver(int32_t n);

}  // namespace qb::function_algebra
