#include "engine/algebra/apply_variables_functional.h"

#include "engine/expr/nodes/rv_variable.h"

namespace qb {

ApplyVariablesFunctional::ApplyVariablesFunctional(
    const std::vector<std::pair<std::wstring, HBReal>>& values) {
    for (const auto& [name, value] : values) values_.emplace(name, value);
}

void ApplyVariablesFunctional::Visit(SymScalar& s) {
    const RVVariable* variable = s.As<RVVariable>();
    if (variable == nullptr) return;
    const auto found = values_.find(variable->Name().GetText());
    if (found == values_.end()) return;
    s.SetValue(found->second);  // the handle's cache and the node's stored value
    // Whatever was computed from the old value is stale from here on.
    AdvanceChangeCounter();
    ++applied_;
}

SymScalar ApplyVariableValues(const SymScalar& expression, const VariableValueTable& values) {
    SymScalar result = expression;
    ApplyVariablesFunctional functional(values);
    functional.Apply(result);
    result.SetCachedValue(result->RefreshedValue());
    return result;
}

}  // namespace qb
