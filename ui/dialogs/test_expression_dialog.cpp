// ktTestExpressionDialog: see test_expression_dialog.h.

#include "ui/dialogs/test_expression_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "engine/expr/algebra_exception.h"
#include "engine/notation/parser/algebra_parser.h"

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

ktTestExpressionDialog::ktTestExpressionDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxGetTranslation(wxS("Test Expression")), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("DIALOG_TEST_EXPRESSION")) {
    auto* expression = new wxTextCtrl(this, wxXmlResource::GetXRCID("DTE_EXPRESSION"), wxEmptyString,
                                      wxDefaultPosition, wxSize(360, -1));
    auto* result = new wxTextCtrl(this, wxXmlResource::GetXRCID("DTE_RESULT"), wxEmptyString, wxDefaultPosition,
                                  wxSize(360, 60), wxTE_MULTILINE | wxTE_READONLY);
    auto* evaluate = new wxButton(this, wxXmlResource::GetXRCID("DTE_EVALUATE"), wxGetTranslation(wxS("&Evaluate")));
    auto* close = new wxButton(this, wxID_CANCEL, wxGetTranslation(wxS("Close")));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(evaluate, 0, wxRIGHT, 8);
    buttons->Add(close);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(wxS("Expression:"))), 0, wxLEFT | wxTOP | wxRIGHT, 10);
    sizer->Add(expression, 0, wxEXPAND | wxALL, 10);
    sizer->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(wxS("Result:"))), 0, wxLEFT | wxRIGHT, 10);
    sizer->Add(result, 1, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(sizer);
    evaluate->SetDefault();
    Bind(wxEVT_BUTTON, &ktTestExpressionDialog::OnEvaluate, this, evaluate->GetId());
}

void ktTestExpressionDialog::Evaluate() {
    auto* expression = dynamic_cast<wxTextCtrl*>(FindWindow(wxXmlResource::GetXRCID("DTE_EXPRESSION")));
    auto* result = dynamic_cast<wxTextCtrl*>(FindWindow(wxXmlResource::GetXRCID("DTE_RESULT")));
    if (expression == nullptr || result == nullptr) return;
    result->SetValue(EvaluateTestExpression(expression->GetValue()));
}

void ktTestExpressionDialog::OnEvaluate(wxCommandEvent& /*event*/) { Evaluate(); }

}  // namespace qb
