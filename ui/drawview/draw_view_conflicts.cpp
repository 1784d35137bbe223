// The draw view's side of constraint conflicts: a step that left the figure unsolvable
// keeps itself open in the document's failure report until the view settles it through
// the conflict dialog, at the next idle event or when a value edit ends for a save or close.
// Variable values and typed constraint values the figure refused are told at the next idle
// event as well, never while the conflict dialog is open; a refused value typed for the
// conflicting constraint itself is told by the dialog.

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/recguard.h>
#include <wx/toplevel.h>

#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/resolve_conflict_dialog.h"

namespace qb {

namespace {

bool IsValueEditModeId(int modeId) {
    return modeId == ktDrawView::kEditExpressionModeId || modeId == ktDrawView::kEditLabelModeId ||
           modeId == ktDrawView::kEditSymbolicModeId || modeId == ktDrawView::kEditAnnotationModeId;
}

}  // namespace

bool ktDrawView::EndValueEditing() {
    if (!IsValueEditModeId(GetModeId())) return true;
    PopMode();
    ktDoc* doc = GetDoc();
    if (!doc || !doc->GetFailureReport()) return true;
    ResolveConstraintConflict(doc->TakeFailureReport());
    return false;
}

void ktDrawView::ResolveConstraintConflict(std::shared_ptr<ktDoc::ConstraintReport> report) {
    ktDoc* doc = GetDoc();
    if (!doc || !report) return;
    wxWindow* parent = GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr;
    // The value typed for the new constraint was refused because the figure cannot take
    // the constraint at all: one question tells both, instead of a message box that would
    // open over the dialog (or after it) to say half of it again.
    const bool valueRefused = doc->HasRefusedConstraintValue();
    if (valueRefused) doc->TakeRefusedConstraintValueText();
    // The dialog holds the only reference to the report: the step closes inside Run,
    // before the variables panel hears of the change.
    ktResolveConstraintConflictDrawerDialog dialog(parent, GetMainFrame(), doc, std::move(report));
    dialog.SetValueRefused(valueRefused);
    const wxRecursionGuard resolving(conflictDialogsOpen_);
    dialog.Run();
}

void ktDrawView::TellRefusedVariableValues() {
    ktDoc* doc = GetDoc();
    if (conflictDialogsOpen_ != 0 || !doc || !doc->HasRefusedVariableValues()) return;
    const wxString message = ktDoc::RefusedVariableValuesText(doc->TakeRefusedVariableValues());
    wxWindow* parent = GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr;
    ktDialogRunner::Get().ShowMessage(parent, message, _("Variable Value"), wxOK | wxICON_INFORMATION);
}

void ktDrawView::TellRefusedConstraintValue() {
    ktDoc* doc = GetDoc();
    if (conflictDialogsOpen_ != 0 || !doc || !doc->HasRefusedConstraintValue()) return;
    const wxString message = doc->TakeRefusedConstraintValueText();
    wxWindow* parent = GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr;
    ktDialogRunner::Get().ShowMessage(parent, message, _("Constraint Value"), wxOK | wxICON_INFORMATION);
}

}  // namespace qb
