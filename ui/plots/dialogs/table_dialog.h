#pragma once

// ktTableDialog: chooses what a value table shows — the variable, the outputs
// (measurements and expressions that depend on it), the number of rows and the variable's
// first and last value. The table tool runs it for a new table; a table's own edit window
// runs it to change the rows of an existing one (the variable then stays).
//
// The layout "EDIT_TABLE_DIALOG" comes from the resource archive; the rules live in
// ktTableDialogModel, so they are tested without a window.

#include <memory>

#include <wx/dialog.h>

#include "ui/widgets/dialog_ex.h"

#include "doc/items/boxes/visual_output_data.h"
#include "ui/plots/dialogs/table_dialog_model.h"

class wxButton;
class wxChoice;
class wxListBox;
class wxTextCtrl;

namespace qb {

class ktDoc;

class ktTableDialog : public wxDialogEx {
public:
    // Nothing is created before LoadLayout.
    ktTableDialog(ktDoc* doc, wxWindow* parent);

    // Creates the dialog from its layout and finds its six controls (false, nothing
    // shown, when the document, the layout or a control is missing); then offers the
    // document's variables, the first chosen.
    bool LoadLayout();
    // LoadLayout, run; after OK the choices go into the data. True when the data took
    // outputs.
    bool RunNew(const ktTableDataPtr& data);
    // LoadLayout, show the data with the variable fixed, run; after OK the data is reset
    // (its looks stay) and takes the choices.
    bool RunEdit(const ktTableDataPtr& data);
    // The dialog's choices into the data (ktTableDialogModel::Apply).
    bool Apply(ktTableData& data);
    // The checks of OK; each refusal is explained in a message box and keeps the dialog
    // open. False when a field is missing.
    bool Validate() override;

    // The output list and limits for the chosen variable; runs on every change of the
    // variable choice. Nothing before LoadLayout.
    void OnVariableChanged();
    // Shows the data's row count, variable, limits and outputs.
    void InitFromData(const ktTableData& data);
    // What the controls show, as values.
    ktTableChoices GetChoices() const;

    wxChoice* GetVariableChoice() const { return variables_; }
    wxListBox* GetOutputList() const { return outputs_; }
    wxButton* GetOkButton() const { return ok_; }
    wxTextCtrl* GetRowCountField() const { return rows_; }
    wxTextCtrl* GetStartField() const { return start_; }
    wxTextCtrl* GetEndField() const { return end_; }

private:
    bool HasControls() const;
    void OnVariableChoice(wxCommandEvent& event);

    ktDoc* doc_;
    wxWindow* parent_;
    std::unique_ptr<ktTableDialogModel> model_;
    wxChoice* variables_ = nullptr;
    wxListBox* outputs_ = nullptr;
    wxButton* ok_ = nullptr;
    wxTextCtrl* rows_ = nullptr;
    wxTextCtrl* start_ = nullptr;
    wxTextCtrl* end_ = nullptr;
};

}  // namespace qb
