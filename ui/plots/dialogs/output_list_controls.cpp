/*
 * Moves plain names, indices and texts between the dialogs' state and their wx controls.
 * FillVariableChoice sets up the variables once; after that the current selection is read, a new
 * state is worked out from it, and ShowOutputListState writes that state back. Reading must come
 * first, because showing a state clears the list and its selection.
 */
#include "ui/plots/dialogs/output_list_controls.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace qb {

void FillVariableChoice(wxChoice& choice, const std::vector<std::wstring>& names) {
    choice.Clear();
    for (const std::wstring& name : names) choice.Append(wxString(name));
    // Setting the selection from code sends no choice event, so the caller has to update the
    // output list itself.
    if (!names.empty()) choice.SetSelection(0);
}

std::wstring GetChosenVariable(const wxChoice& choice) {
    const int chosen = choice.GetSelection();
    if (chosen == wxNOT_FOUND) return std::wstring();
    return choice.GetString(static_cast<unsigned int>(chosen)).ToStdWstring();
}

std::vector<std::wstring> GetSelectedOutputs(const wxListBox& list) {
    wxArrayInt selections;
    list.GetSelections(selections);
    std::vector<std::wstring> texts;
    // The toolkit gives the selections in list order.
    for (int i : selections) texts.push_back(list.GetString(static_cast<unsigned int>(i)).ToStdWstring());
    return texts;
}

void SelectOutputs(wxListBox& list, const std::vector<int>& indices) {
    // In a list with several selections SetSelection adds to what is selected, so the old entries
    // are cleared first. Indices outside the list are ignored.
    for (unsigned int i = 0; i < list.GetCount(); ++i) list.Deselect(static_cast<int>(i));
    for (int i : indices) {
        if (i >= 0 && i < static_cast<int>(list.GetCount())) list.SetSelection(i);
    }
}

void ShowOutputListState(const ktOutputListState& state, wxListBox& list, wxTextCtrl& start, wxTextCtrl& end,
                         wxButton& ok) {
    list.Clear();
    for (const std::wstring& entry : state.entries) list.Append(wxString(entry));
    SelectOutputs(list, state.selected);
    if (!state.start.empty() || !state.end.empty()) {
        // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look
        // like typing.
        start.ChangeValue(wxString(state.start));
        end.ChangeValue(wxString(state.end));
    }
    ok.Enable(state.okEnabled);
}

void ShowRangeTexts(const wxString& start, const wxString& end, wxTextCtrl& startField, wxTextCtrl& endField) {
    // A field that already shows the text is not written, which leaves its cursor and selection
    // alone.
    if (startField.GetValue() != start) startField.ChangeValue(start);
    if (endField.GetValue() != end) endField.ChangeValue(end);
}

}  // namespace qb
