// The function command: the dialog asks for the curve's type, formulas and domain; the
// curve and the equation that holds it to its formulas are made as one undoable step
// "Add Function", and the view returns to selecting. Cancel leaves no step.

#include <memory>

#include <wx/intl.h>
#include <wx/toplevel.h>

#include "doc/model/doc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/generators/curve_generators.h"

namespace qb {

void ktDrawView::BindCurveCommands() {
    const int id = CommandId("DRAW_FUNCTION");
    Bind(wxEVT_BUTTON, &ktDrawView::OnDrawFunction, this, id);
    Bind(wxEVT_MENU, &ktDrawView::OnDrawFunction, this, id);
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateTool, this, id);
}

void ktDrawView::OnDrawFunction(wxCommandEvent& /*event*/) {
    ktDoc* document = GetDoc();
    if (document == nullptr) return;
    {
        // The two generators' steps nest in this one: a single entry for the user.
        const auto step = std::make_shared<ktDoc::CommandScope>(document, wxGetTranslation(wxS("Add Function")));
        ktFunctionGenerator function(GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr);
        RunGenerator(function);
        if (!function.GetFunction().expired()) {
            ktFunctionEquationGenerator equation(function.GetFunction(), function.GetValues());
            RunGenerator(equation);
            step->SetDiscard(false);
        }
    }
    SetSelectMode();
}

}  // namespace qb
