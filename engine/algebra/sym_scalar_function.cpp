/*
 * Evaluates an expression after setting one variable's value in place and advancing the change
 * counter; a non-variable handle yields 0.
 */
#include "engine/algebra/sym_scalar_function.h"

namespace qb {

HBReal ValueWithVariableAt(const SymScalar& expression, const SymScalar& variable,
                           const HBReal& x) {
    if (variable.IsEmpty() || !variable.IsTag(NodeTag::Variable)) return HBReal(0.0);
    AdvanceChangeCounter();
    variable.MutableNode().SetValue(x);
    return expression->RefreshedValue();
}

}  // namespace qb
