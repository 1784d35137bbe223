// The test-expression dialog on the real parser and simplifier: the Evaluate button
// fills the result field with the simplified text, or with a sentence saying why not.

#include <gtest/gtest.h>

#include <string>

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "ui/dialogs/test_expression_dialog.h"
#include "ui/widgets/resource_archive.h"
#include "ui/widgets/tests/gui_test_environment.h"

namespace qb {
namespace test_test_expression_dialog {

struct EvaluateCase {
    const char* expression;
    const char* result;
};

// The dialog is laid out from the resource archive, as in the program.
class TestExpressionDialog : public testing::TestWithParam<EvaluateCase> {
  protected:
    void SetUp() override {
        const wxString error = OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP));
        ASSERT_TRUE(error.empty()) << error;
    }
};

// Pressing Evaluate twice shows the same text each time.
TEST_P(TestExpressionDialog, EvaluateShowsTheSimplifiedResult) {
    ktTestExpressionDialog dialog(nullptr);
    ASSERT_TRUE(dialog.IsLoaded());
    auto* expression = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(wxXmlResource::GetXRCID("DTE_EXPRESSION")));
    auto* result = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(wxXmlResource::GetXRCID("DTE_RESULT")));
    auto* evaluate = dynamic_cast<wxButton*>(dialog.FindWindow(wxXmlResource::GetXRCID("DTE_EVALUATE")));
    ASSERT_TRUE(expression && result && evaluate);
    expression->SetValue(wxString::FromUTF8(GetParam().expression));
    for (int press = 0; press < 2; ++press) {
        wxCommandEvent click(wxEVT_BUTTON, evaluate->GetId());
        click.SetEventObject(evaluate);
        evaluate->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(result->GetValue().ToStdString(wxConvUTF8), GetParam().result) << "press " << press;
    }
}

// diff(diff(diff((x+1)*(x+2)*...*(x+62),x),x),x): a derivative far too large to compute.
const char* TooLargeDerivative() {
    static const std::string text = [] {
        std::string product = "(x+1)";
        for (int k = 2; k <= 62; ++k) product += "*(x+" + std::to_string(k) + ")";
        return "diff(diff(diff(" + product + ",x),x),x)";
    }();
    return text.c_str();
}

INSTANTIATE_TEST_SUITE_P(Expressions, TestExpressionDialog,
                         testing::Values(EvaluateCase{"2+3", "5"}, EvaluateCase{"x+x", "(x*2)"},
                                         EvaluateCase{"sin(x)^2+cos(x)^2", "((sin(x))^(2)+(cos(x))^(2))"},
                                         EvaluateCase{"1/0", "\u221e"},
                                         EvaluateCase{"  ", "There is no expression to evaluate."},
                                         EvaluateCase{"2+*", "\"2+*\" is not an expression the program can read."},
                                         EvaluateCase{TooLargeDerivative(),
                                                      "The expression cannot be evaluated: the derivative is too "
                                                      "large to compute"}));

}  // namespace test_test_expression_dialog
}  // namespace qb
