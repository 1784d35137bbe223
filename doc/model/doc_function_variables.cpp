// ktDoc and its user functions: definitions typed by the user become the engine's named
// functions, and the function records follow what the engine holds.

#include "doc/items/function_variables.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {


// --- The document's side -------------------------------------------------------------------

void ktDoc::GetEngineFunctions(FunctionValueArray& functions) {
    functions.clear();
    if (!engine_) return;
    if (VariableEngine* graph = engine_->VariableGraph()) graph->GetFunctions(functions);
}

void ktDoc::ConsolidateUserNames(SymScalar& expression) { GetEngine()->ConsolidateVariablesAndFunctions(expression); }

void ktDoc::ApplyFunction(const FunctionValueArray& functions) {
    if (!engine_) return;
    engine_->SetUserFunctions(functions);
    OnVariableValueChanged();
}

}  // namespace qb
