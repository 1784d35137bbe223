#pragma once

// ktTestExpressionDialog: a developer's tool of the algebra engine. The user types an
// expression in the program's input language, presses Evaluate and reads the
// simplified result, in the engine's linear text with 15 significant digits. A text
// that does not parse shows a sentence saying so as the result. The layout is the
// resource archive's "DIALOG_TEST_EXPRESSION".

#include <wx/dialog.h>

#include "ui/widgets/dialog_ex.h"
#include <wx/string.h>

namespace qb {

class ktTestExpressionDialog : public wxDialogEx {
  public:
    explicit ktTestExpressionDialog(wxWindow* parent);

    // Whether the layout was found in the resource archive; without it there is no
    // window to show.
    bool IsLoaded() const { return loaded_; }

    // Evaluates the expression field into the result field.
    void Evaluate();

  private:
    void OnEvaluate(wxCommandEvent& event);

    bool loaded_ = false;
};

// The result text the dialog shows for a typed expression.
wxString EvaluateTestExpression(const wxString& text);

}  // namespace qb
