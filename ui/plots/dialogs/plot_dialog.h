#pragma once

// ktPlotDialog: chooses what a chart shows — the variable it is plotted against, the
// outputs (measurements and expressions that depend on that variable) and the variable's
// range. The plot tool runs it for a new chart; a chart's own edit window runs it to change
// the content of an existing one (the variable then stays).
//
// The layout "EDIT_PLOT_DIALOG" comes from the resource archive; the rules live in
// ktPlotDialogModel, so they are tested without a window.

#include <memory>

#include <wx/dialog.h>

#include "ui/widgets/dialog_ex.h"

#include "doc/items/boxes/visual_output_data.h"
#include "ui/plots/dialogs/plot_dialog_model.h"

class wxButton;
class wxChoice;
class wxListBox;
class wxTextCtrl;

namespace qb {

class ktDoc;

class ktPlotDialog : public wxDialogEx {
public:
    // Nothing is created before Load.
    ktPlotDialog(ktDoc* doc, wxWindow* parent, const wxString& title);

    // Creates the dialog from its layout with the title and finds its controls (false,
    // nothing shown, when the document, the layout or a control is missing); then offers
    // the document's variables, the first chosen.
    bool Load();
    // Load, run; after OK the choices go into the data. True when the data took outputs.
    bool RunNew(const ktPlotDataPtr& data);
    // Load, show the data's content with the variable fixed, run; after OK as RunNew.
    bool RunEdit(const ktPlotDataPtr& data);
    // The dialog's choices into the data (ktPlotDialogModel::Apply).
    bool Apply(ktPlotData& data);
    // The checks of OK; each refusal is explained in a message box and keeps the dialog
    // open. True when a control is missing (nothing to check).
    bool Validate() override;

    // The output list and range for the chosen variable; runs on every change of the
    // variable choice. Nothing before Load.
    void UpdateForVariable();
    // Shows the data's variable, range and outputs.
    void FillFromPlot(const ktPlotData& data);
    // What the controls show, as values.
    ktPlotChoices GetChoices() const;

    wxChoice* GetVariableChoice() const { return variables_; }
    wxListBox* GetOutputList() const { return outputs_; }
    wxButton* GetOkButton() const { return ok_; }
    wxTextCtrl* GetStartField() const { return start_; }
    wxTextCtrl* GetEndField() const { return end_; }

private:
    bool HasControls() const;
    void OnVariableChoice(wxCommandEvent& event);
    // Puts the list, selection, range and OK state into the controls.
    void ShowState(const ktOutputListState& state);

    ktDoc* doc_;
    wxWindow* parent_;
    wxString title_;
    std::unique_ptr<ktPlotDialogModel> model_;
    wxListBox* outputs_ = nullptr;
    wxChoice* variables_ = nullptr;
    wxButton* ok_ = nullptr;
    wxTextCtrl* start_ = nullptr;
    wxTextCtrl* end_ = nullptr;
};

}  // namespace qb
