/*
 * Gives two-operand sum and product nodes their type-specific parts: a node of the same kind over
 * new operands, the numeric value from the operands' values, and the symbolic derivative, which
 * recurses into both operands.
 */
#include "engine/expr/binary_operators.h"

namespace qb {

// --- BinarySumRValue --------------------------------------------------------------------

SymScalar BinarySumRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new BinarySumRValue(left, right));
}

HBReal BinarySumRValue::EvaluateFunction(const HBReal& left, const HBReal& right) const {
    return left + right;
}

SymScalar BinarySumRValue::Derivative(const SymScalar& variable) const {
    return Left()->Derivative(variable) + Right()->Derivative(variable);
}

// --- BinaryProductRValue ----------------------------------------------------------------

SymScalar BinaryProductRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new BinaryProductRValue(left, right));
}

HBReal BinaryProductRValue::EvaluateFunction(const HBReal& left, const HBReal& right) const {
    return left * right;
}

SymScalar BinaryProductRValue::Derivative(const SymScalar& variable) const {
    // Returns before the product rule, which would differentiate both operands and build two
    // products and a sum.
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    const SymScalar& a = Left();
    const SymScalar& b = Right();
    // Product rule: x * x gives 1 * x + x * 1.
    return a->Derivative(variable) * b + a * b->Derivative(variable);
}

}  // namespace qb
