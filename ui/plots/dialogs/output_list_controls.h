#pragma once

// The controls the plot and table dialogs share: the variable choice, the output list with
// several selections, the two range fields and the OK button. These helpers move the
// window-free state (output_choice.h) into them and read the choices back.

#include <string>
#include <vector>

#include "ui/plots/dialogs/output_choice.h"

class wxButton;
class wxChoice;
class wxListBox;
class wxTextCtrl;

namespace qb {

// The variable names, in order, the first chosen (none without names).
void FillVariableChoice(wxChoice& choice, const std::vector<std::wstring>& names);
// The chosen variable's name; empty when nothing is chosen.
std::wstring GetChosenVariable(const wxChoice& choice);
// The texts of the selected entries, in list order.
std::vector<std::wstring> GetSelectedOutputs(const wxListBox& list);
// The list's entries and selection, the range fields (left alone when the state has no
// range) and whether OK is enabled.
void ShowOutputListState(const ktOutputListState& state, wxListBox& list, wxTextCtrl& start, wxTextCtrl& end,
                         wxButton& ok);
// Clears the selection, then selects the entries at the indices.
void SelectOutputs(wxListBox& list, const std::vector<int>& indices);
// Exchanges the texts of the two fields when the choices turned the range round.
void ShowRangeTexts(const wxString& start, const wxString& end, wxTextCtrl& startField, wxTextCtrl& endField);

}  // namespace qb
