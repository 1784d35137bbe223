/*
 * Runs the plot dialog: loads its layout, keeps the controls in step with the chosen variable and
 * writes the accepted choices into a chart's data. RunNew and RunEdit both go through Load, then
 * ShowModal, then Apply, and the data is touched only after OK. The rules lie in the model, while
 * this class carries values between it and the controls. The control pointers and the model are
 * set by Load, so the other methods check for the controls before using them.
 */
#include "ui/plots/dialogs/plot_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "doc/model/doc.h"
#include "ui/plots/dialogs/output_list_controls.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

ktPlotDialog::ktPlotDialog(ktDoc* doc, wxWindow* parent, const wxString& title)
    : doc_(doc), parent_(parent), title_(title) {}

bool ktPlotDialog::HasControls() const {
    return outputs_ != nullptr && variables_ != nullptr && ok_ != nullptr && start_ != nullptr && end_ != nullptr;
}

bool ktPlotDialog::Load() {
    if (doc_ == nullptr) return false;
    // The window exists once: a second load (RunNew after Load) keeps what is shown.
    if (GetHandle() != nullptr) return model_ != nullptr;
    wxXmlResource* layouts = wxXmlResourceEx::Get();
    if (layouts == nullptr || !layouts->LoadDialog(this, parent_, wxS("EDIT_PLOT_DIALOG"))) return false;
    SetTitle(title_);
    outputs_ = XRCCTRL(*this, "PLOT_EXPRESSIONS", wxListBox);
    variables_ = XRCCTRL(*this, "PLOT_VARIABLES", wxChoice);
    ok_ = XRCCTRL(*this, "wxID_OK", wxButton);
    start_ = XRCCTRL(*this, "PLOT_VAR_START", wxTextCtrl);
    end_ = XRCCTRL(*this, "PLOT_VAR_END", wxTextCtrl);
    if (!HasControls()) return false;
    model_ = std::make_unique<ktPlotDialogModel>(*doc_);
    // Bound once, as the early return above keeps a second Load from getting here.
    variables_->Bind(wxEVT_CHOICE, &ktPlotDialog::OnVariableChoice, this);
    FillVariableChoice(*variables_, model_->GetOutputChoice().GetVariableNames());
    // The selection made by FillVariableChoice sends no event, so the first output list and range
    // are filled by hand.
    UpdateForVariable();
    return true;
}

bool ktPlotDialog::RunNew(const ktPlotDataPtr& data) {
    if (!data || !Load()) return false;
    if (ShowModal() != wxID_OK) return false;
    return Apply(*data);
}

bool ktPlotDialog::RunEdit(const ktPlotDataPtr& data) {
    if (!data || !Load()) return false;
    // Must follow Load, which has filled in the defaults of the first variable; the chart's own
    // choices now replace them.
    FillFromPlot(*data);
    // The variable of an existing chart cannot change.
    variables_->Disable();
    if (ShowModal() != wxID_OK) return false;
    return Apply(*data);
}

bool ktPlotDialog::Apply(ktPlotData& data) {
    if (!HasControls()) return false;
    return model_->Apply(GetChoices(), data);
}

ktPlotChoices ktPlotDialog::GetChoices() const {
    ktPlotChoices choices;
    if (!HasControls()) return choices;
    choices.variable = GetChosenVariable(*variables_);
    choices.outputs = GetSelectedOutputs(*outputs_);
    choices.start = start_->GetValue();
    choices.end = end_->GetValue();
    return choices;
}

// wxDialog calls this when OK is pressed and closes only if it returns true, so each problem found
// here keeps the dialog open.
bool ktPlotDialog::Validate() {
    if (!HasControls()) return true;
    ktPlotChoices choices = GetChoices();
    const ktPlotDialogModel::Problem problem = model_->Validate(choices);
    if (problem != ktPlotDialogModel::Problem::kNone) {
        wxMessageBox(ktPlotDialogModel::GetMessage(problem), ktPlotDialogModel::GetCaption(), wxOK | wxICON_ERROR,
                     this);
        // Only a bad range sends the focus to a field, and it is the start field even when the end
        // is the wrong one.
        if (problem == ktPlotDialogModel::Problem::kDomainNotNumeric) {
            start_->SetFocus();
            start_->SelectAll();
        }
        return false;
    }
    // The model may have turned the range round in its copy of the choices. Apply reads the fields
    // again, so the user sees the same texts that will be stored.
    ShowRangeTexts(choices.start, choices.end, *start_, *end_);
    return true;
}

void ktPlotDialog::UpdateForVariable() {
    if (!HasControls()) return;
    // The selected texts are read before the new state is shown, since showing it empties the
    // list. This is how an output stays selected across a change of variable.
    const ktOutputListState state = model_->GetOutputChoice().ForVariable(
        GetChosenVariable(*variables_), GetSelectedOutputs(*outputs_), ktOutputUse::kPlot);
    ShowOutputListState(state, *outputs_, *start_, *end_, *ok_);
}

void ktPlotDialog::FillFromPlot(const ktPlotData& data) {
    if (!HasControls()) return;
    // Selecting by text from code sends no choice event, so the chart's range is not overwritten
    // by the variable's default one.
    variables_->SetStringSelection(wxString(data.GetVariableName()));
    ktOutputListState state;
    model_->FromData(data, state);
    ShowOutputListState(state, *outputs_, *start_, *end_, *ok_);
}

void ktPlotDialog::OnVariableChoice(wxCommandEvent& event) {
    UpdateForVariable();
    // Skip lets other handlers of the same event run as well.
    event.Skip();
}

}  // namespace qb
