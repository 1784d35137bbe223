/*
 * Checks a chart's choices, writes them into its data and turns stored data back into choices.
 * Apply does not order the range itself, so Validate has to come first for an ascending one; it
 * corrects the caller's struct in place. FromData goes the other way and fills both the choices
 * and the list state. Nothing is remembered between calls: results travel through the arguments,
 * and variables are looked up in the document each time.
 */
#include "ui/plots/dialogs/plot_dialog_model.h"

#include <algorithm>

#include <wx/intl.h>

#include "doc/model/doc.h"

namespace qb {

namespace {

// The indices of the entries named like the data's outputs, ascending.
std::vector<int> IndicesOfOutputs(const std::vector<std::wstring>& entries, const ktVisualOutputData& data) {
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (data.HasOutputNamed(entries[i])) indices.push_back(i);
    }
    return indices;
}

}  // namespace

ktPlotDialogModel::Problem ktPlotDialogModel::Validate(ktPlotChoices& choices) const {
    if (!choice_.HasVariable(choices.variable)) return Problem::kNoVariable;
    if (choices.outputs.empty()) return Problem::kNoOutputs;
    double start = 0.0;
    double end = 0.0;
    if (!ReadLimitText(choices.start, start) || !ReadLimitText(choices.end, end)) return Problem::kDomainNotNumeric;
    // The numbers serve only for the comparison; the typed texts are swapped, so "10" and "2"
    // become "2" and "10" with their spelling kept. Equal ends pass unchanged.
    if (end < start) std::swap(choices.start, choices.end);
    return Problem::kNone;
}

wxString ktPlotDialogModel::GetMessage(Problem problem) {
    switch (problem) {
        case Problem::kNoVariable:
            return wxGetTranslation(wxS("Please select a variable to plot against."));
        case Problem::kNoOutputs:
            return wxGetTranslation(wxS("Please select at least one measurement to plot."));
        case Problem::kDomainNotNumeric:
            return wxGetTranslation(wxS("The domain must be numeric."));
        case Problem::kNone:
            break;
    }
    return wxString();
}

wxString ktPlotDialogModel::GetCaption() { return wxGetTranslation(wxS("Plot Error")); }

bool ktPlotDialogModel::Apply(const ktPlotChoices& choices, ktPlotData& data) const {
    ktVariable variable;
    // Looked up before anything is written, so an unknown variable leaves the chart untouched.
    if (!choice_.GetDocument().GetVariables().GetVariable(choices.variable, variable)) return false;
    double start = data.rangeStart;
    double end = data.rangeEnd;
    // OK has checked the fields; a caller that skipped the check keeps the old range.
    if (ReadLimitText(choices.start, start) && ReadLimitText(choices.end, end)) {
        data.rangeStart = start;
        data.rangeEnd = end;
    }
    data.SetVariable(variable);
    // With nothing selected, the new variable and range are already stored, but the old outputs
    // and view bounds stay.
    if (choices.outputs.empty()) return false;
    while (data.GetOutputCount() > 0) data.RemoveOutputAt(data.GetOutputCount() - 1);
    // Names that are no longer found are skipped, so the count can be smaller than the list: "f",
    // "gone", "e" adds 2.
    const int added = choice_.AppendOutputs(data, choices.outputs, variable);
    // No bounds: the next rebuild fits the chart to the new curves.
    data.bounds = ktPlotBounds{};
    return added > 0;
}

ktPlotChoices ktPlotDialogModel::FromData(const ktPlotData& data, ktOutputListState& state) const {
    ktPlotChoices choices;
    choices.variable = data.GetVariableName();
    state = choice_.ForVariable(choices.variable, {}, ktOutputUse::kPlot);
    ktVariable variable;
    if (choice_.GetDocument().GetVariables().GetVariable(choices.variable, variable)) {
        state.start = FormatLimit(data.rangeStart, variable);
        state.end = FormatLimit(data.rangeEnd, variable);
    }
    // Replaces the default selection ForVariable made for an empty memory. If d, q and f are
    // offered and the chart has f and d, the result is 0 and 2, so the choices follow list order,
    // not the chart's.
    state.selected = IndicesOfOutputs(state.entries, data);
    choices.outputs = EntriesAt(state.entries, state.selected);
    choices.start = state.start;
    choices.end = state.end;
    return choices;
}

}  // namespace qb
