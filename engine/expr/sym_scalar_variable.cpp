// SymScalar operations on variable nodes. They need the variable kind; until it is
// part of the build, asking them about a variable throws NotImplementedError.

#include "engine/expr/algebra_exception.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

bool SymScalar::VariableName(const SymScalar& expression, HBName* name) {
    if (!expression.IsTag(NodeTag::Variable)) return false;
    if (name == nullptr) return true;
    throw NotImplementedError("SymScalar::VariableName (variable nodes)");
}

void SymScalar::SetVariableRange(const HBReal&, const HBReal&) {
    if (!IsTag(NodeTag::Variable)) return;
    throw NotImplementedError("SymScalar::SetVariableRange (variable nodes)");
}

}  // namespace qb
