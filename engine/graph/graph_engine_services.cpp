/*
 * Cross-casts a provider to its optional hooks, giving null when its dynamic type lacks them.
 */
#include "engine/graph/graph_engine_services.h"

#include "engine/constraint/symbolic_variable_provider.h"

namespace qb {

SymbolicEvaluationHooks* SymbolicHooksOf(SymbolicVariableProvider& provider) {
    return dynamic_cast<SymbolicEvaluationHooks*>(&provider);
}

}  // namespace qb
