// The document engine's side of the variable graph: values with variables enter the
// variable engine, and the user's variables and functions are shared through its maps.

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"

namespace qb {

void constraint_engine::ConsolidateVariablesAndFunctions(SymScalar& value) {
    if (VariableEngine* variables = VariableGraph()) {
        qb::ConsolidateVariablesAndFunctions(variables->Variables(), variables->Functions(), value);
    }
}

bool constraint_engine::DependOnExpression(const SymScalar& value, HBGObject& out) {
    VariableEngine* variables = VariableGraph();
    if (variables == nullptr) return false;
    gexpression* expression = nullptr;
    if (!variables->AddExpression(value, &expression)) return false;
    out = HBGObject(expression);
    return true;
}

void constraint_engine::MarkChanged(const HBGObject& expressionObject) {
    VariableEngine* variables = VariableGraph();
    auto* expression = dynamic_cast<gexpression*>(expressionObject.get());
    if (variables == nullptr || expression == nullptr) return;
    // The figure now gives the expression its value: its variables are solved from it.
    variables->PinExpressionForDrag(expression);
    SetValuesChanged();
}

}  // namespace qb
