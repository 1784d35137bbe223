#pragma once

// ktTestExpressionDialog: a developer's tool of the algebra engine. The user types an
// expression in the program's input language, presses Evaluate and reads the
// simplified result, in the engine's linear text with 15 significant digits. A text
// that does not parse shows the parser's error as the result.

#include <wx/dialog.h>
#include <wx/string.h>

namespace qb {

class ktTestExpressionDialog : public wxDialog {
  public:
    explicit ktTestExpressionDialog(wxWindow* parent);

    // Evaluates the expression field into the result field.
    void Evaluate();

  private:
    void OnEvaluate(wxCommandEvent& event);
};

// The result text the dialog shows for a typed expression.
wxString EvaluateTestExpression(const wxString& text);

}  // namespace qb
