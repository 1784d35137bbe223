/*
 * Copies, evaluates and differentiates a left-minus-right node.
 */
#include "engine/expr/nodes/difference_rvalue.h"

#include "engine/expr/shared_walk_memo.h"

namespace qb {

SymScalar DifferenceRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new DifferenceRValue(left, right));
}

HBReal DifferenceRValue::EvaluateFunction(const HBReal& left, const HBReal& right) const {
    return left - right;
}

// No independence mark is tested here. The SymScalar subtraction joins the two parts, so the
// result is not another DifferenceRValue.
SymScalar DifferenceRValue::Derivative(const SymScalar& variable) const {
    return DerivativeOfOperand(Left(), variable) - DerivativeOfOperand(Right(), variable);
}

}  // namespace qb
