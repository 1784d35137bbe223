/*
 * Copies, evaluates and differentiates an expression tied to a condition.
 */
#include "engine/expr/nodes/evaluate_at_rvalue.h"

#include "engine/expr/shared_walk_memo.h"

namespace qb {

SymScalar EvaluateAtRValue::Rebuild(const SymScalar& expression, const SymScalar& condition) const {
    return SymScalar(new EvaluateAtRValue(expression, condition));
}

HBReal EvaluateAtRValue::EvaluateFunction(const HBReal& expression, const HBReal&) const {
    return expression;
}

// The condition is carried over untouched, so x^2 at x = 3 becomes the derivative of x^2 at x = 3,
// not that of the constant 9.
SymScalar EvaluateAtRValue::Derivative(const SymScalar& variable) const {
    return SymScalar(
        new EvaluateAtRValue(DerivativeOfOperand(Expression(), variable), Condition()));
}

}  // namespace qb
