// Node simplification of the request nodes: a derivative is taken, an expansion
// carried out, a greatest common divisor computed. The full staged simplification
// behind a simplify request comes with the staged simplification.

#include "engine/algebra/derivative_support.h"
#include "engine/algebra/staged_simplification.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/node_budget.h"
#include "engine/expr/nodes/gcd_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/special_unary_rvalue.h"

namespace qb {

// --- DerivativeRValue ------------------------------------------------------------------

SymScalar DerivativeRValue::Derivative(const SymScalar& variable) const {
    return SymScalar(new DerivativeRValue(DerivativeOfOperand(Expression(), variable), Variable()));
}

// A solve is differentiated implicitly. Another kind without a closed derivative (an
// implicitization, an integral by another variable) answers with a derivative request
// over itself: that request is the result, kept as it is. Simplifying it would take
// the same derivative again, and again, until the stack ran out.
//
// The derivative is held to a node budget (a result too large to hold is refused with
// a sentence rather than taking minutes and gigabytes): checked as it is taken and
// simplified, and once more at the end, since a simplification strategy may have
// caught the refusal and kept a part unsimplified.
SymScalar DerivativeRValue::SimplifyNode() {
    const NodeBudgetScope budget(kDerivativeNodeBudget, kDerivativeTooLarge);
    SymScalar result = SimplifiedDerivative();
    budget.Check();
    return result;
}

SymScalar DerivativeRValue::SimplifiedDerivative() const {
    if (const SolveRValue* solve = Expression().As<SolveRValue>()) {
        SymScalar derivative = solve->ImplicitDerivative(Variable());
        return derivative.MutableNode().Simplify();
    }
    SymScalar derivative = DerivativeOf(Expression(), Variable());
    if (const DerivativeRValue* request = derivative.As<DerivativeRValue>();
        request != nullptr && request->Expression().SameNode(Expression())) {
        return derivative;
    }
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
