// ktTestExpressionDialog: see test_expression_dialog.h.

#include "ui/dialogs/test_expression_dialog.h"

#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "engine/expr/algebra_exception.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

wxString EvaluateTestExpression(const wxString& text) {
    try {
        AlgebraParser parser(true);
        const SymExpression parsed = parser.Parse(text.ToStdWstring(), true);
        // The error node's own text is empty, and the parser's message is its generator's
        // jargon: a sentence of our own says what is wrong.
        if (text.Strip(wxString::both).empty()) return wxGetTranslation(wxS("There is no expression to evaluate."));
        if (parser.ErrorCode() != 0 || parsed.Object() == nullptr) {
            return wxString::Format(wxGetTranslation(wxS("\"%s\" is not an expression the program can read.")), text);
        }
        return wxString(parsed.Object()->SimplifiedExpression().ToText(15));
    } catch (const AlgebraException& e) {
        // Exact arithmetic that cannot go on (a division by zero, a number too large).
        return wxString::Format(wxGetTranslation(wxS("The expression cannot be evaluated: %s")),
                                wxString::FromUTF8(e.what()));
    }
}

ktTestExpressionDialog::ktTestExpressionDialog(wxWindow* parent) {
    wxXmlResource* layouts = wxXmlResourceEx::Get();
    loaded_ = layouts != nullptr && layouts->LoadDialog(this, parent, wxS("DIALOG_TEST_EXPRESSION"));
    if (!loaded_) return;
    Bind(wxEVT_BUTTON, &ktTestExpressionDialog::OnEvaluate, this, wxXmlResource::GetXRCID("DTE_EVALUATE"));
}

void ktTestExpressionDialog::Evaluate() {
    auto* expression = dynamic_cast<wxTextCtrl*>(FindWindow(wxXmlResource::GetXRCID("DTE_EXPRESSION")));
    auto* result = dynamic_cast<wxTextCtrl*>(FindWindow(wxXmlResource::GetXRCID("DTE_RESULT")));
    if (expression == nullptr || result == nullptr) return;
    result->SetValue(EvaluateTestExpression(expression->GetValue()));
}

void ktTestExpressionDialog::OnEvaluate(wxCommandEvent& /*event*/) { Evaluate(); }

}  // namespace qb
