// ktDoc and its variables container: handing variable values and slider ranges between the
// document's records and the engine. The engine decides which variables exist and holds
// their values; the records keep what the engine does not (ranges, animation, display).

#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/rv_variable.h"

#include <vector>

namespace qb {


// --- The document's side -------------------------------------------------------------------

void ktDoc::GetEngineVariableValues(VariableValueArray& values) {
    values.Resize(0);
    if (!engine_) return;
    if (VariableEngine* graph = engine_->VariableGraph()) graph->GetVariableValues(values);
}

void ktDoc::ApplyVariable(const VariableValueArray& values) {
    if (!engine_) return;
    engine_->SetVariableValues(values);
    OnVariableValueChanged();
}

void ktDoc::ApplyAllVariables() {
    if (!engine_) return;
    VariableValueArray values;
    variables_.CopyValuesInto(values);
    FunctionValueArray functions;
    functions_.CopyFunctionsInto(functions);
    engine_->SetVariablesAndFunctions(values, functions);
    OnVariableValueChanged();
    Modify(true);
}

}  // namespace qb
