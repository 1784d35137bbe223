/*
 * Copies, evaluates and differentiates a quotient node.
 */
#include "engine/expr/nodes/divide_rvalue.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

SymScalar DivideRValue::Rebuild(const SymScalar& numerator, const SymScalar& denominator) const {
    return SymScalar(new DivideRValue(numerator, denominator));
}

HBReal DivideRValue::EvaluateFunction(const HBReal& numerator, const HBReal& denominator) const {
    return numerator * HBReal::Reciprocal(denominator);
}

// As in the product node, the mark must belong to the variable passed in; it gives 0 without
// touching the operands.
SymScalar DivideRValue::Derivative(const SymScalar& variable) const {
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    const SymScalar& a = Numerator();
    const SymScalar& b = Denominator();
    // For 1/x this is (0 * x - 1 * 1) / x^2, that is -1/x^2.
    return (DerivativeOfOperand(a, variable) * b - a * DerivativeOfOperand(b, variable)) /
           Pow(b, SymScalar(2));
}

}  // namespace qb
