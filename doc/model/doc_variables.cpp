// ktDoc and its variables container: handing variable values and slider ranges between the
// document's records and the engine. The engine decides which variables exist and holds
// their values; the records keep what the engine does not (ranges, animation, display).

#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/nodes/rv_variable.h"

#include <wx/intl.h>

#include <utility>
#include <vector>

namespace qb {


// --- The document's side -------------------------------------------------------------------

void ktDoc::GetEngineVariableValues(VariableValueArray& values) {
    values.Resize(0);
    if (!engine_) return;
    if (VariableEngine* graph = engine_->VariableGraph()) graph->GetVariableValues(values);
}

bool ktDoc::ApplyVariable(const VariableValueArray& values) {
    if (!engine_) return true;
    const bool solved = engine_->SetVariableValues(values);
    // A file or snapshot being read has nobody to tell: the solve that ends the read
    // decides about the figure as a whole.
    if (!solved && loadDepth_ == 0) KeepRefusedValues(values);
    OnVariableValueChanged();
    return solved;
}

void ktDoc::KeepRefusedValues(const VariableValueArray& asked) {
    VariableValueArray kept;
    GetEngineVariableValues(kept);
    std::vector<RefusedVariableValue> refused;
    for (std::size_t i = 0; i < asked.variables.size(); ++i) {
        HBName name;
        if (!SymScalar::VariableName(asked.variables[i], &name)) continue;
        for (std::size_t j = 0; j < kept.variables.size(); ++j) {
            HBName keptName;
            if (!SymScalar::VariableName(kept.variables[j], &keptName) || keptName.GetText() != name.GetText())
                continue;
            // Shown as the variable shows its values.
            ktVariable shown;
            variables_.GetVariable(name.GetText(), shown);
            RefusedVariableValue value{name.GetText(), {}, {}};
            shown.SetValue(SymScalar(asked.variables[i].Value()));
            shown.FormatValue(value.refused);
            shown.SetValue(SymScalar(kept.variables[j].Value()));
            shown.FormatValue(value.kept);
            // A variable handed over unchanged is not what the figure refused.
            if (value.refused != value.kept) refused.push_back(std::move(value));
            break;
        }
    }
    if (refused.empty()) return;
    // The last refusal is the one the user has to hear of: an earlier one not yet shown
    // names values that are no longer asked for.
    refusedVariableValues_ = std::move(refused);
}

std::vector<ktDoc::RefusedVariableValue> ktDoc::TakeRefusedVariableValues() {
    return std::exchange(refusedVariableValues_, {});
}

wxString ktDoc::RefusedVariableValuesText(const std::vector<RefusedVariableValue>& values) {
    if (values.empty()) return {};
    wxString asked;
    wxString kept;
    for (const RefusedVariableValue& value : values) {
        if (!asked.empty()) {
            asked += wxS(", ");
            kept += wxS(", ");
        }
        asked += wxString(value.name) + wxS(" = ") + wxString(value.refused);
        kept += wxString(value.name) + wxS(" = ") + wxString(value.kept);
    }
    if (values.size() == 1)
        return wxString::Format(wxGetTranslation(wxS("The figure cannot be solved with %s, so %s keeps its value %s.")),
                                asked, wxString(values.front().name), wxString(values.front().kept));
    return wxString::Format(
        wxGetTranslation(wxS("The figure cannot be solved with %s, so the variables keep their values %s.")), asked,
        kept);
}

void ktDoc::FollowEngineVariables() {
    // A file or snapshot being read: its records hold the user's values, not applied yet.
    if (loadDepth_ > 0) {
        variables_.FollowEngineNames(false);
        return;
    }
    // Inside a step a value's old engine object is deleted before its replacement takes
    // the name up again: the record and the user's slider range stay meanwhile.
    if (updateHolds_ > 0) {
        variables_.FollowEngineNames(true);
        return;
    }
    variables_.Purge();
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
