/*
 * Runs the table dialog around a ktTableDialogModel: the controls hold the choices, the model
 * judges and stores them, and the dialog keeps no copy of its own. LoadLayout has to succeed
 * first, because it finds the controls and creates the model that the other methods use. While the
 * dialog is open, a new variable refills the output list through OnVariableChanged, and OK goes
 * through Validate. Afterwards RunNew and RunEdit read the controls again in Apply, so what
 * Validate wrote back into them reaches the table.
 */
#include "ui/plots/dialogs/table_dialog.h"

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

ktTableDialog::ktTableDialog(ktDoc* doc, wxWindow* parent) : doc_(doc), parent_(parent) {}

bool ktTableDialog::HasControls() const {
    return variables_ != nullptr && outputs_ != nullptr && ok_ != nullptr && rows_ != nullptr && start_ != nullptr &&
           end_ != nullptr;
}

bool ktTableDialog::LoadLayout() {
    if (doc_ == nullptr) return false;
    // The window exists once: a second load (RunNew after Load) keeps what is shown.
    if (GetHandle() != nullptr) return model_ != nullptr;
    wxXmlResource* layouts = wxXmlResourceEx::Get();
    if (layouts == nullptr || !layouts->LoadDialog(this, parent_, wxS("EDIT_TABLE_DIALOG"))) return false;
    variables_ = XRCCTRL(*this, "TABLE_VARIABLES", wxChoice);
    outputs_ = XRCCTRL(*this, "TABLE_EXPRESSIONS", wxListBox);
    ok_ = XRCCTRL(*this, "wxID_OK", wxButton);
    rows_ = XRCCTRL(*this, "TABLE_ROW_COUNT", wxTextCtrl);
    start_ = XRCCTRL(*this, "TABLE_VAR_START", wxTextCtrl);
    end_ = XRCCTRL(*this, "TABLE_VAR_END", wxTextCtrl);
    if (!HasControls()) return false;
    // Created only once every control is found, so a non-null model_ tells a later LoadLayout that
    // the first one succeeded.
    model_ = std::make_unique<ktTableDialogModel>(*doc_);
    variables_->Bind(wxEVT_CHOICE, &ktTableDialog::OnVariableChoice, this);
    FillVariableChoice(*variables_, model_->GetOutputChoice().GetVariableNames());
    // wxChoice sends no event when code changes its selection, so the outputs and limits are set
    // up by a direct call. It must follow the filling, as it reads the chosen variable.
    OnVariableChanged();
    return true;
}

bool ktTableDialog::RunNew(const ktTableDataPtr& data) {
    if (!data || !LoadLayout()) return false;
    if (ShowModal() != wxID_OK) return false;
    return Apply(*data);
}

bool ktTableDialog::RunEdit(const ktTableDataPtr& data) {
    if (!data || !LoadLayout()) return false;
    InitFromData(*data);
    // The variable of an existing table cannot change.
    variables_->Disable();
    // Cancel leaves here before Reset and Apply, so the table stays as it was.
    if (ShowModal() != wxID_OK) return false;
    // New rows: the stored sizes and the scroll position belong to the old ones.
    data->Reset();
    return Apply(*data);
}

bool ktTableDialog::Apply(ktTableData& data) {
    if (!HasControls()) return false;
    return model_->Apply(GetChoices(), data);
}

ktTableChoices ktTableDialog::GetChoices() const {
    ktTableChoices choices;
    if (!HasControls()) return choices;
    choices.variable = GetChosenVariable(*variables_);
    choices.outputs = GetSelectedOutputs(*outputs_);
    choices.rows = rows_->GetValue();
    choices.start = start_->GetValue();
    choices.end = end_->GetValue();
    return choices;
}

bool ktTableDialog::Validate() {
    if (!HasControls()) return false;
    ktTableChoices choices = GetChoices();
    const ktTableDialogModel::Problem problem = model_->Validate(choices);
    if (problem != ktTableDialogModel::Problem::kNone) {
        wxMessageBox(ktTableDialogModel::GetMessage(problem), ktTableDialogModel::GetCaption(), wxOK | wxICON_ERROR,
                     this);
        // The problem value does not tell which limit failed, so the first limit's field gets the
        // focus for either.
        wxTextCtrl* field = problem == ktTableDialogModel::Problem::kRowCount ? rows_ : start_;
        field->SetFocus();
        field->SelectAll();
        return false;
    }
    // The model swaps backward limits only in the local copy. Showing them puts the ascending pair
    // into the fields for Apply to read: 4 and 1 become 1 and 4.
    ShowRangeTexts(choices.start, choices.end, *start_, *end_);
    return true;
}

void ktTableDialog::OnVariableChanged() {
    if (!HasControls()) return;
    // The selection is read before the list is replaced, so that outputs the new variable also
    // offers stay selected. With f and d selected, a change to a variable used by f but not d
    // keeps f.
    const ktOutputListState state = model_->GetOutputChoice().ForVariable(
        GetChosenVariable(*variables_), GetSelectedOutputs(*outputs_), ktOutputUse::kTable);
    ShowOutputListState(state, *outputs_, *start_, *end_, *ok_);
}

void ktTableDialog::InitFromData(const ktTableData& data) {
    if (!HasControls()) return;
    variables_->SetStringSelection(wxString(data.GetVariableName()));
    ktOutputListState state;
    const ktTableChoices choices = model_->FromData(data, state);
    // ChangeValue, unlike SetValue, sends no text event.
    rows_->ChangeValue(choices.rows);
    ShowOutputListState(state, *outputs_, *start_, *end_, *ok_);
}

void ktTableDialog::OnVariableChoice(wxCommandEvent& event) {
    OnVariableChanged();
    event.Skip();
}

}  // namespace qb
