/*
 * Implements the subtraction node: its value is left minus right, and its derivative is the
 * difference of the derivatives the two operands return.
 */
#include "engine/expr/difference_rvalue.h"

namespace qb {

SymScalar DifferenceRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new DifferenceRValue(left, right));
}

HBReal DifferenceRValue::EvaluateFunction(const HBReal& left, const HBReal& right) const {
    return left - right;
}

SymScalar DifferenceRValue::Derivative(const SymScalar& variable) const {
    return Left()->Derivative(variable) - Right()->Derivative(variable);
}

}  // namespace qb
