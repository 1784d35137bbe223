/*
 * Works out which of a document's outputs depend on a variable and turns the chosen ones into
 * records that a chart or table can keep. ForVariable gathers the matching names, restores the
 * earlier selection by text and adds the variable's range. After the choice is made, AppendOutputs
 * looks each name up again through MakeBoundOutput, which ties a private copy of the value to the
 * variable. The document is held by reference and must outlive the ktOutputChoice. Names and not
 * results link the two steps, so an output deleted in between is simply left out.
 */
#include "ui/plots/dialogs/output_choice.h"

#include <algorithm>

#include "doc/items/boxes/visual_output_data.h"
#include "doc/model/doc.h"
#include "engine/expr/node_tag.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

namespace {

// Variables show their numbers in the format of the Math display kind.
constexpr int kOutputChoiceMathDisplayKind = 16;

// A measurement a table can tabulate: its source is one scalar that is no equation.
bool HasPlainScalarSource(const ktResult& measurement) {
    // The scalar test must come before AsScalar. An equation sign anywhere in the tree rules the
    // measurement out, not only one at the top.
    const SymExpression source = measurement.GetSource().GetExpression();
    if (!source.IsScalar()) return false;
    const SymScalar scalar = source.AsScalar();
    return !scalar.IsEmpty() && !scalar.ContainsType(NodeTag::Equal);
}

}  // namespace

std::vector<std::wstring> ktOutputChoice::GetVariableNames() const {
    std::vector<std::wstring> names;
    for (const auto& entry : doc_.GetVariables().GetVariables()) names.push_back(entry.first);
    return names;
}

bool ktOutputChoice::HasVariable(const std::wstring& name) const {
    return !name.empty() && doc_.GetVariables().GetVariables().count(name) != 0;
}

std::vector<std::wstring> ktOutputChoice::GetOutputsUsing(const std::wstring& variable, ktOutputUse use) const {
    std::vector<std::wstring> outputs;
    if (variable.empty()) return outputs;
    ktResultMap measures;
    ktResultMap expressions;
    doc_.GetMeasurementsAndExpressions(measures, expressions);
    const auto uses = [&](const ktResult& result) { return doc_.GetUsedVariableNames(result).count(variable) != 0; };
    for (const auto& [name, result] : measures) {
        // Only measurements are filtered by their source; expressions are offered to tables and
        // charts alike.
        if (use == ktOutputUse::kTable && !HasPlainScalarSource(result)) continue;
        if (uses(result)) outputs.push_back(name);
    }
    for (const auto& [name, result] : expressions) {
        if (uses(result)) outputs.push_back(name);
    }
    return outputs;
}

ktOutputListState ktOutputChoice::ForVariable(const std::wstring& variable, const std::vector<std::wstring>& remembered,
                                              ktOutputUse use) const {
    ktOutputListState state;
    state.entries = GetOutputsUsing(variable, use);
    // Walking the entries, not the remembered texts, gives ascending indices without repeats. With
    // entries e, f and f remembered the result is index 1; remembered texts no longer offered drop
    // out.
    for (int i = 0; i < static_cast<int>(state.entries.size()); ++i) {
        if (std::find(remembered.begin(), remembered.end(), state.entries[i]) != remembered.end()) {
            state.selected.push_back(i);
        }
    }
    // Something is always chosen when there is something to choose.
    if (state.selected.empty() && !state.entries.empty()) state.selected.push_back(0);
    ktVariable record;
    // For an unknown variable both range texts stay empty, which tells ShowOutputListState to
    // leave the fields alone.
    if (doc_.GetVariables().GetVariable(variable, record)) {
        state.start = record.FormatMinimum();
        state.end = record.FormatMaximum();
    }
    state.okEnabled = !state.entries.empty();
    return state;
}

bool ktOutputChoice::MakeBoundOutput(const std::wstring& name, const ktVariable& variable, ktResult& record) const {
    ktResult found;
    // Measurements are searched first, so a measurement wins over an expression of the same name.
    if (!doc_.FindMeasurementByName(name, found) && !doc_.FindExpressionByName(name, found)) return false;
    const SymExpression value = found.GetValue().GetExpression();
    SymExpression bound = value;
    if (value.IsScalar()) {
        // A private tree: the document's own result keeps its nodes.
        SymScalar scalar = value.AsScalar();
        // The copy must come before the variable's node is put in; otherwise the change would
        // reach the tree that the document's result uses.
        scalar.CopyStructure();
        const SymScalar node = variable.GetValue();
        // A variable without a value node leaves the copy as it is, and the record is still made.
        if (!node.IsEmpty()) scalar.UseVariableInstance(node);
        bound = SymExpression(scalar);
    }
    // The new record is built from the value alone, so the name has to be carried over separately.
    record = ktResult(bound, ktResult::kStateComplete);
    record.name = found.name;
    return true;
}

int ktOutputChoice::AppendOutputs(ktVisualOutputData& data, const std::vector<std::wstring>& names,
                                  const ktVariable& variable) const {
    int added = 0;
    for (const std::wstring& name : names) {
        ktResult record;
        // A name that cannot be found is skipped and not counted: three names with one deleted
        // give 2.
        if (!MakeBoundOutput(name, variable, record)) continue;  // gone since the list was made
        data.AddOutput(record);
        ++added;
    }
    return added;
}

std::vector<std::wstring> EntriesAt(const std::vector<std::wstring>& entries, const std::vector<int>& indices) {
    std::vector<std::wstring> texts;
    for (int i : indices) {
        if (i >= 0 && i < static_cast<int>(entries.size())) texts.push_back(entries[i]);
    }
    return texts;
}

// The text must be a number as a whole, with a decimal point whatever the user's locale: " 2.5 "
// gives 2.5, while "12a", "2,5" and a blank field are refused. Use the value only when the result
// is true.
bool ReadLimitText(const wxString& text, double& value) {
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    return !trimmed.empty() && trimmed.ToCDouble(&value);
}

std::wstring FormatLimit(double value, const ktVariable& variable) {
    return SymScalar(HBReal(value)).ToText(variable.GetDisplayProperties().GetDecimalDigits(kOutputChoiceMathDisplayKind));
}

}  // namespace qb
