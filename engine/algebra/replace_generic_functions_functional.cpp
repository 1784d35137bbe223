/*
 * Swaps the function of an application for the one it currently resolves to and keeps the
 * argument; an application without a function, or already resolved, keeps its node.
 */
#include "engine/algebra/replace_generic_functions_functional.h"

#include "engine/expr/nodes/function_application.h"

namespace qb {

void ReplaceGenericFunctionsFunctional::Visit(SymScalar& s) {
    const FunctionApplication* application = s.As<FunctionApplication>();
    if (!application || application->Function().IsEmpty()) return;
    const SymFunction& function = application->Function();
    const SymFunction resolved = function->GetDefinition();
    if (resolved.IsEmpty() || resolved.SameFunction(function)) return;
    s = SymScalar(new FunctionApplication(resolved, application->Argument()));
}

}  // namespace qb
