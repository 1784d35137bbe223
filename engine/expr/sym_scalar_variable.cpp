// SymScalar operations on plain variable nodes (tag 8).

#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

// Passing null for name makes this a pure kind test; on false, name keeps its old content.
bool SymScalar::VariableName(const SymScalar& expression, HBName* name) {
    const RVVariable* variable = expression.As<RVVariable>();
    if (variable == nullptr) return false;
    if (name != nullptr) *name = variable->Name();
    return true;
}

// Does nothing when the node is of another kind.
void SymScalar::SetVariableRange(const HBReal& low, const HBReal& high) {
    if (RVVariable* variable = AsMutable<RVVariable>()) variable->SetRange(low, high);
}

}  // namespace qb
