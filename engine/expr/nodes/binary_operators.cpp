/*
 * Copies, evaluates and differentiates the two-operand sum and product. Rebuild keeps the node
 * kind, but the derivatives are joined by the SymScalar operators and so leave these two kinds.
 */
#include "engine/expr/nodes/binary_operators.h"

#include "engine/expr/shared_walk_memo.h"

namespace qb {

// --- BinarySumRValue --------------------------------------------------------------------

SymScalar BinarySumRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new BinarySumRValue(left, right));
}

HBReal BinarySumRValue::EvaluateFunction(const HBReal& left, const HBReal& right) const {
    return left + right;
}

SymScalar BinarySumRValue::Derivative(const SymScalar& variable) const {
    return DerivativeOfOperand(Left(), variable) + DerivativeOfOperand(Right(), variable);
}

// --- BinaryProductRValue ----------------------------------------------------------------

SymScalar BinaryProductRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new BinaryProductRValue(left, right));
}

HBReal BinaryProductRValue::EvaluateFunction(const HBReal& left, const HBReal& right) const {
    return left * right;
}

// The independence mark is read without looking at which variable is passed, so it must already be
// set for that variable. When it holds, neither operand is walked.
SymScalar BinaryProductRValue::Derivative(const SymScalar& variable) const {
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    const SymScalar& a = Left();
    const SymScalar& b = Right();
    // With both operands x this builds 1 * x + x * 1; collecting it is left to simplification.
    return DerivativeOfOperand(a, variable) * b + a * DerivativeOfOperand(b, variable);
}

}  // namespace qb
