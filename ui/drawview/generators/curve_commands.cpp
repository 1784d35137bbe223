// The function command: the dialog asks for the curve's type, formulas and domain; the
// curve and the equation that holds it to its formulas are made as one undoable step
// "Add Function", and the view returns to selecting. Cancel leaves no step. The
// curve-range command opens the dialog of the selected function, locus or envelope.

#include <memory>

#include <wx/intl.h>
#include <wx/toplevel.h>

#include "doc/items/curves/function.h"
#include "doc/model/doc.h"
#include "ui/drawview/canvas.h"
#include "ui/dialogs/curves/curve_range_edit.h"
#include "ui/dialogs/curves/function_edit.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/generators/curve_generators.h"

namespace qb {

void ktDrawView::BindCurveCommands() {
    const int id = CommandId("DRAW_FUNCTION");
    Bind(wxEVT_BUTTON, &ktDrawView::OnDrawFunction, this, id);
    Bind(wxEVT_MENU, &ktDrawView::OnDrawFunction, this, id);
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateTool, this, id);
    const int range = CommandId("EDIT_CURVE_DOMAIN");
    Bind(wxEVT_MENU, &ktDrawView::OnEditCurveDomain, this, range);
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateEditCurveDomain, this, range);
}

void ktDrawView::OnEditCurveDomain(wxCommandEvent& /*event*/) {
    ktDoc* document = GetDoc();
    if (document == nullptr || document->GetSelectionCount() != 1) return;
    const ktItemWeakRef curve = document->GetSingleSelectedItem();
    if (ktCurveRangeEdit::KindOf(curve) == ktCurveRangeEdit::Kind::kNone && !ktFunctionEdit::IsEditable(*document, curve))
        return;
    ktDialogRunner::Get().RunCurveRangeDialog(GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr, *document,
                                              curve);
}

void ktDrawView::OnUpdateEditCurveDomain(wxUpdateUIEvent& event) { event.Enable(GetCurveRangeDisabledReason().empty()); }

wxString ktDrawView::GetCurveRangeDisabledReason() const {
    ktDoc* document = GetDoc();
    if (document != nullptr && document->GetSelectionCount() == 1) {
        const ktItemWeakRef item = document->GetSingleSelectedItem();
        if (ktCurveRangeEdit::KindOf(item) != ktCurveRangeEdit::Kind::kNone) return wxString();
        if (ktFunctionEdit::IsEditable(*document, item)) return wxString();
    }
    return wxGetTranslation(wxS("Select one function, locus or envelope to change its formulas or range."));
}

void ktDrawView::OnDrawFunction(wxCommandEvent& /*event*/) {
    ktDoc* document = GetDoc();
    if (document == nullptr) return;
    {
        // The two generators' steps nest in this one: a single entry for the user.
        const auto step = std::make_shared<ktDoc::CommandScope>(document, wxGetTranslation(wxS("Add Function")));
        FunctionGenerator function(GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr);
        RunGenerator(function);
        if (!function.GetFunction().expired()) {
            FunctionEquationConstraintGenerator equation(function.GetFunction());
            RunGenerator(equation);
            step->SetDiscard(false);
        }
    }
    SetSelectMode();
}

}  // namespace qb
