// Node simplification of the request nodes: a derivative is taken, an expansion
// carried out, a greatest common divisor computed. The full staged simplification
// behind a simplify request comes with the staged simplification.

#include "engine/algebra/derivative_support.h"
#include "engine/algebra/staged_simplification.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/derivative_rvalue.h"
#include "engine/expr/gcd_rvalue.h"
#include "engine/expr/rv_numeric.h"
#include "engine/expr/special_unary_rvalue.h"

namespace qb {

// --- DerivativeRValue ------------------------------------------------------------------

SymScalar DerivativeRValue::Derivative(const SymScalar& variable) const {
    return SymScalar(new DerivativeRValue(Expression()->Derivative(variable), Variable()));
}

SymScalar DerivativeRValue::SimplifyNode() {
    SymScalar derivative = DerivativeOf(Expression(), Variable());
    return derivative.MutableNode().Simplify();
}

// --- ExpandRValue, SimplifyRValue ------------------------------------------------------

// On a copy of the operand handle: the node itself is shared and stays as it is.
SymScalar ExpandRValue::SimplifyNode() { return SymScalar(Argument()).Expand(); }

SymScalar SimplifyRValue::SimplifyNode() {
    return FullSubstituteAndSimplifyMorpher().Morph(Argument());
}

// --- GCDRValue -------------------------------------------------------------------------

SymScalar GCDRValue::SimplifyNode() {
    return CommonFactor(SymScalar(Left()).Expand(), SymScalar(Right()).Expand());
}

}  // namespace qb
