// The display-property commands. "EDIT_PROPERTIES" shows the values of the first selected
// item (no plot or table box) with the rows every selected item has, and writes only the
// rows the user changed into every selected item, as one undoable step "Set Properties";
// OK without a change, or Cancel, leaves no step. "EDIT_SETTINGS" opens the Preferences:
// the changed rows become the defaults of their kinds, which every item without a value of
// its own follows at once, and the program is brought up to date: the status line's angle
// unit, a select mode's board mode, the figure's result size level, its line equations,
// the texts that follow the default text style, the axes and the grid. The
// context menu's property submenus set one property of the selection through the same
// writer, as one step named after their submenu.

#include <optional>

#include <wx/intl.h>
#include <wx/toplevel.h>

#include "doc/model/doc.h"
#include "ui/dialogs/properties/default_text_style.h"
#include "ui/dialogs/properties/display_properties_dialog.h"
#include "ui/dialogs/properties/selection_properties.h"
#include "ui/dialogs/properties/settings_dialog.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/display_property_menus.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/view_frame.h"
#include "ui/modes/select_mode.h"

namespace qb {

void ktDrawView::BindPropertyCommands() {
    const int properties = CommandId("EDIT_PROPERTIES");
    Bind(wxEVT_MENU, &ktDrawView::OnEditProperties, this, properties);
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateEditProperties, this, properties);
    const int settings = CommandId("EDIT_SETTINGS");
    Bind(wxEVT_MENU, &ktDrawView::OnEditSettings, this, settings);
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateEnable, this, settings);
}

void ktDrawView::OnUpdateEditProperties(wxUpdateUIEvent& event) {
    ktDoc* document = GetDoc();
    event.Enable(document != nullptr && ktSelectionProperties::DisabledReason(document).empty());
}

void ktDrawView::OnEditProperties(wxCommandEvent& /*event*/) {
    ktDoc* document = GetDoc();
    if (document == nullptr) return;
    const std::optional<ktPropertyTarget> target = ktSelectionProperties::Prepare(*document);
    if (!target) return;
    // The size row shows the level this figure's results are measured against.
    ktResultOptions::SetSizeLevel(document->GetResultSizeLevel());
    wxWindow* parent = GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr;
    ktDisplayPropertiesDialog dialog(parent, target->properties, target->kind, target->applicable, target->options,
                                     target->outputFlags, target->allowZeroTicCount);
    dialog.CentreOnParent(wxBOTH);
    if (ktDialogRunner::Get().RunDisplayPropertiesDialog(dialog) != wxID_OK) return;
    ktPropertyEdit edit;
    edit.changes = dialog.GetChangedRows();
    if (target->hasResult) {
        edit.outputRows = dialog.GetGrid().GetChangedOutputRows();
        edit.sizeLevel = dialog.GetGrid().GetChangedSizeLevel();
    }
    ApplySelectionPropertyEdit(wxGetTranslation(wxS("Set Properties")), edit);
    // The size level is program-wide and kept in the configuration, not in the figure,
    // so it is no part of the step (as with the Calculate menu's switch).
    if (edit.sizeLevel) document->SetResultSizeLevel(*edit.sizeLevel);
    if (const std::optional<bool> tooBig = edit.TooBigForDiagram()) document->StepResultSizeLevel(*tooBig);
}

void ktDrawView::OnDisplayPropertyChoice(wxCommandEvent& event) {
    ktDoc* document = GetDoc();
    const ktDisplayPropertiesMenuManager& menus = ktDisplayPropertiesMenuManager::Get();
    const ktPropertyMenuChoice* found = menus.FindChoice(event.GetId());
    if (document == nullptr || found == nullptr) {
        event.Skip();
        return;
    }
    const ktPropertyMenuChoice choice = *found;
    // Choosing the value every item already has leaves no step behind.
    if (!ktDisplayPropertiesMenuManager::ChangesAnything(*document, choice)) return;
    ApplySelectionPropertyEdit(wxString::Format(wxGetTranslation(wxS("Set %s")), choice.submenu),
                               ktDisplayPropertiesMenuManager::EditOf(choice));
}

void ktDrawView::ApplySelectionPropertyEdit(const wxString& stepName, const ktPropertyEdit& edit) {
    ktDoc* document = GetDoc();
    if (document == nullptr || edit.IsEmpty()) return;
    {
        ktDoc::CommandScope step(document, stepName);
        const ktPropertyEditOutcome outcome = ktSelectionProperties::Apply(*document, edit);
        if (outcome.itemsChanged == 0) return;
        step.SetDiscard(false);
        if (outcome.axesChanged) SetGridDirty();
        if (outcome.resultsNeedUpdate) {
            document->UpdateSymbolicResults(true);
            document->UpdateRealEquations();
        }
    }
    document->UpdateAllViews();
}

void ktDrawView::OnEditSettings(wxCommandEvent& /*event*/) {
    ktDoc* document = GetDoc();
    // The size row starts from the level this figure's results are measured against.
    const int levelBefore = document ? document->GetResultSizeLevel() : 0;
    ktResultOptions::SetSizeLevel(levelBefore);
    wxWindow* parent = GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr;
    ktSettingsDialog dialog(parent);
    dialog.CentreOnParent(wxBOTH);
    if (ktDialogRunner::Get().RunSettingsDialog(dialog) != wxID_OK) return;
    dialog.ApplySettings();
    // The Math kind's angle mode is the one the status line offers.
    if (ktViewFrame* frame = ktViewFrame::GetMainFrame()) frame->ShowAngleMode();
    // A select mode at work keeps its board-mode switch until told.
    if (auto* select = dynamic_cast<SelectMode*>(GetMode().get())) select->ReadBoardMode();
    if (document == nullptr) return;
    if (ktResultOptions::GetSizeLevel() != levelBefore) document->SetResultSizeLevel(ktResultOptions::GetSizeLevel());
    if (dialog.IsLineEquationStyleChanged()) document->Recompute(false);
    if (dialog.IsTextStyleChanged()) RestyleTextsWithDefaultStyle(*document);
    // Envelopes are drawn again in whatever style their kind now has.
    if (GetCanvas()) GetCanvas()->ClearEnvelopeBuffers();
    SyncAxisItems();
    SetGridDirty();
    document->UpdateAllViews();
}

}  // namespace qb
