/*
 * The node stays transparent to algebra: its derivative is the operand's derivative negated, and
 * negating it peels the minus off instead of stacking a second one.
 */
#include "engine/expr/nodes/uminus_rvalue.h"

#include "engine/expr/shared_walk_memo.h"

namespace qb {

SymScalar UMinusRValue::Rebuild(const SymScalar& operand) const {
    return SymScalar(new UMinusRValue(operand));
}

HBReal UMinusRValue::EvaluateFunction(const HBReal& operand) const {
    return HBReal::Negate(operand);
}

SymScalar UMinusRValue::Negate() const { return Argument(); }

SymScalar UMinusRValue::Derivative(const SymScalar& variable) const {
    return -DerivativeOfOperand(Argument(), variable);
}

}  // namespace qb
