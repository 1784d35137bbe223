/*
 * Converts between the texts of the table dialog and the stored table data, and checks them on the
 * way. Validate and Apply both read the row count through ReadRowCount, so they accept the same
 * values. Apply adds outputs to those already in the data, so a caller that wants to replace them
 * has to clear the data first. FromData builds the texts and the selection that show a stored
 * table again.
 */
#include "ui/plots/dialogs/table_dialog_model.h"

#include <utility>

#include <wx/intl.h>

#include "doc/model/doc.h"

namespace qb {

bool ktTableDialogModel::ReadRowCount(const wxString& text, long& rows) {
    long value = 0;
    // ToLong fails on empty text and on trailing characters, and base 10 makes "010" ten rather
    // than octal eight. 5000 passes, 5001 does not; on failure the caller's value is untouched.
    if (!text.ToLong(&value, 10) || value < 1 || value > kMaximumRows) return false;
    rows = value;
    return true;
}

ktTableDialogModel::Problem ktTableDialogModel::Validate(ktTableChoices& choices) const {
    long rows = 0;
    if (!ReadRowCount(choices.rows, rows)) return Problem::kRowCount;
    double start = 0.0;
    double end = 0.0;
    // The row count was checked first, so its message wins when both are wrong.
    if (!ReadLimitText(choices.start, start) || !ReadLimitText(choices.end, end)) return Problem::kLimitsNotNumeric;
    // The table then runs upwards.
    if (end < start) std::swap(choices.start, choices.end);
    return Problem::kNone;
}

wxString ktTableDialogModel::GetMessage(Problem problem) {
    switch (problem) {
        case Problem::kRowCount:
            // The text says "less than", so the limit is raised by one: 5000 allowed rows show as
            // 5001.
            return wxString::Format(
                wxGetTranslation(wxS("The number of rows in a table must be an integer greater than zero and less than %d.")),
                static_cast<int>(kMaximumRows + 1));
        case Problem::kLimitsNotNumeric:
            return wxGetTranslation(wxS("The variable limits must be numeric."));
        case Problem::kNone:
            break;
    }
    return wxString();
}

wxString ktTableDialogModel::GetCaption() { return wxGetTranslation(wxS("Table Error")); }

bool ktTableDialogModel::Apply(const ktTableChoices& choices, ktTableData& data) const {
    long rows = 0;
    if (!ReadRowCount(choices.rows, rows)) return false;
    data.rows = static_cast<int>(rows);
    ktVariable variable;
    // The row count is already stored here, so an unknown variable returns false with only that
    // changed.
    if (!choice_.GetDocument().GetVariables().GetVariable(choices.variable, variable)) return false;
    double start = data.start;
    double end = data.end;
    // OK has checked the fields; a caller that skipped the check keeps the old limits.
    if (ReadLimitText(choices.start, start) && ReadLimitText(choices.end, end)) {
        data.start = start;
        data.end = end;
    }
    data.SetVariable(variable);
    return choice_.AppendOutputs(data, choices.outputs, variable) > 0;
}

ktTableChoices ktTableDialogModel::FromData(const ktTableData& data, ktOutputListState& state) const {
    ktTableChoices choices;
    choices.rows = wxString::Format(wxS("%d"), data.rows);
    choices.variable = data.GetVariableName();
    state = choice_.ForVariable(choices.variable, {}, ktOutputUse::kTable);
    ktVariable variable;
    // A known variable formats the limits its own way. The fallback writes six decimals with a
    // point in every locale, so 2.5 shows as 2.500000, which ReadLimitText can read back.
    if (choice_.GetDocument().GetVariables().GetVariable(choices.variable, variable)) {
        state.start = FormatLimit(data.start, variable);
        state.end = FormatLimit(data.end, variable);
    } else {
        // A variable the document no longer has: the stored limits as plain numbers.
        state.start = wxString::FromCDouble(data.start, 6).ToStdWstring();
        state.end = wxString::FromCDouble(data.end, 6).ToStdWstring();
    }
    // ForVariable selects the first output when nothing is remembered; clearing that leaves only
    // outputs the table really has.
    state.selected.clear();
    for (int i = 0; i < static_cast<int>(state.entries.size()); ++i) {
        if (data.HasOutputNamed(state.entries[i])) state.selected.push_back(i);
    }
    choices.outputs = EntriesAt(state.entries, state.selected);
    choices.start = state.start;
    choices.end = state.end;
    return choices;
}

}  // namespace qb
