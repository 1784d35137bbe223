// The plot dialog loaded from the resource archive and run modally, answered by a script:
// the controls it finds and fills, the output list following the variable choice, OK's
// checks with their message boxes (the dialog stays open), a range given backwards, a
// cancel, a missing layout, and editing an existing chart.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/log.h>

#include "ui/plots/dialogs/gui/tests/dialog_script_support.h"
#include "ui/plots/dialogs/plot_dialog.h"

namespace qb {
namespace test_plot_dialog_window {

using dialog_script_test::AllSelected;
using dialog_script_test::ChooseVariable;
using dialog_script_test::Choices;
using dialog_script_test::Entries;
using dialog_script_test::PressOk;
using dialog_script_test::SelectOnly;
using dialog_script_test::Selected;
using Texts = std::vector<wxString>;

class PlotDialogWindowTest : public dialog_script_test::DialogScriptTest {
protected:
    // Runs a new plot's dialog with the answer; its result.
    bool RunNew(const ktPlotDataPtr& data, std::function<int(ktPlotDialog&)> answer) {
        // The answer is queued before the dialog runs, because RunNew does not return until the
        // modal dialog has ended. The cast is to a reference, so a dialog of another type throws
        // instead of handing the answer a null pointer. The answer's code decides the outcome:
        // RunNew applies the choices only for wxID_OK.
        hook.answers.push_back([answer](wxDialog& dialog) { return answer(dynamic_cast<ktPlotDialog&>(dialog)); });
        ktPlotDialog dialog(&Document(), nullptr, wxS("Create Plot"));
        return dialog.RunNew(data);
    }
};

TEST_F(PlotDialogWindowTest, TheListFollowsTheChosenVariable) {
    ktPlotDialog dialog(&Document(), nullptr, wxS("Create Plot"));
    // Load fills the controls without showing the dialog modally, so no scripted answer is needed
    // here.
    ASSERT_TRUE(dialog.Load());
    EXPECT_EQ(dialog.GetTitle(), wxS("Create Plot"));
    wxChoice& variables = *dialog.GetVariableChoice();
    wxListBox& outputs = *dialog.GetOutputList();
    EXPECT_EQ(Choices(variables), (Texts{wxS("k"), wxS("t"), wxS("w")}));
    EXPECT_EQ(variables.GetSelection(), 0);
    EXPECT_EQ(Entries(outputs), (Texts{wxS("d"), wxS("q"), wxS("f")}));
    // Nothing was selected before the first fill, so the choice falls back to entry 0, which is d.
    EXPECT_EQ(Selected(outputs), (Texts{wxS("d")}));
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    ktVariable k;
    ASSERT_TRUE(Document().GetVariables().GetVariable(L"k", k));
    // The expected texts come from the variable's own formatting, since the fields must show the
    // range in that variable's number format.
    EXPECT_EQ(dialog.GetStartField()->GetValue(), wxString(k.FormatMinimum()));
    EXPECT_EQ(dialog.GetEndField()->GetValue(), wxString(k.FormatMaximum()));

    // f is kept across the change to t; nothing depends on w: an empty list, no OK.
    SelectOnly(outputs, {wxS("f")});
    // The new list is e, f. As f was selected before, index 1 is selected again; without that
    // memory the fallback would pick e at index 0.
    ChooseVariable(variables, wxS("t"));
    EXPECT_EQ(Entries(outputs), (Texts{wxS("e"), wxS("f")}));
    EXPECT_EQ(Selected(outputs), (Texts{wxS("f")}));
    EXPECT_EQ(dialog.GetStartField()->GetValue(), wxS("1"));
    EXPECT_EQ(dialog.GetEndField()->GetValue(), wxS("4"));
    // The empty list has no entry to fall back on, so nothing is selected and OK is switched off.
    ChooseVariable(variables, wxS("w"));
    EXPECT_TRUE(Entries(outputs).empty());
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
}

TEST_F(PlotDialogWindowTest, OkWithARangeGivenBackwardsStoresItForwards) {
    auto data = std::make_shared<ktPlotData>();
    const bool applied = RunNew(data, [](ktPlotDialog& dialog) {
        ChooseVariable(*dialog.GetVariableChoice(), wxS("t"));
        SelectOnly(*dialog.GetOutputList(), {wxS("e"), wxS("f")});
        dialog.GetStartField()->ChangeValue(wxS("5"));
        dialog.GetEndField()->ChangeValue(wxS("1"));
        // PressOk runs the dialog's checks while it is still open, so the fields can be read right
        // afterwards. 5 to 1 has by then become 1 to 5 in the fields, before anything is stored in
        // the data.
        const int code = PressOk(dialog);
        // The fields show the range the chart takes.
        EXPECT_EQ(dialog.GetStartField()->GetValue(), wxS("1"));
        EXPECT_EQ(dialog.GetEndField()->GetValue(), wxS("5"));
        return code;
    });
    ASSERT_TRUE(applied);
    // A backwards range is put right silently; it is not one of the refusals that bring up a
    // message box.
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_EQ(data->GetVariableName(), L"t");
    ASSERT_EQ(data->GetOutputCount(), 2);
    EXPECT_EQ(data->GetOutputName(0), L"e");
    EXPECT_EQ(data->GetOutputName(1), L"f");
    // Whole numbers such as 1 and 5 have exact double values, so plain equality is enough.
    EXPECT_EQ(data->rangeStart, 1.0);
    EXPECT_EQ(data->rangeEnd, 5.0);
}

TEST_F(PlotDialogWindowTest, EachRefusalIsExplainedAndKeepsTheDialogOpen) {
    auto data = std::make_shared<ktPlotData>();
    const bool applied = RunNew(data, [this](ktPlotDialog& dialog) {
        ChooseVariable(*dialog.GetVariableChoice(), wxS("t"));
        dialog.GetStartField()->ChangeValue(wxS("abc"));
        // A code of 0 means that the dialog was not ended, so the same answer can go on to the
        // next case.
        EXPECT_EQ(PressOk(dialog), 0);
        EXPECT_TRUE(AllSelected(*dialog.GetStartField()));

        // The start field still holds abc, yet the message expected for this press is the one
        // about measurements: the selected outputs are checked before the range.
        SelectOnly(*dialog.GetOutputList(), {});
        EXPECT_EQ(PressOk(dialog), 0);

        // Now all three choices are bad at once, and the variable's message is the one expected,
        // so the variable is checked first. SetSelection sends no choice event, so the list and
        // the range fields stay as they were.
        dialog.GetVariableChoice()->SetSelection(wxNOT_FOUND);
        EXPECT_EQ(PressOk(dialog), 0);

        // Choosing t again refills the range with 1 and 4, which replaces abc. The start is then
        // set to 0, so the last press has a valid range of 0 to 4.
        ChooseVariable(*dialog.GetVariableChoice(), wxS("t"));
        SelectOnly(*dialog.GetOutputList(), {wxS("e")});
        dialog.GetStartField()->ChangeValue(wxS("0"));
        // Counted before the last press and again after the run: three both times shows that the
        // accepted OK brought up no message.
        EXPECT_EQ(hook.messages.size(), 3u);
        return PressOk(dialog);
    });
    EXPECT_TRUE(applied);
    ASSERT_EQ(hook.messages.size(), 3u);
    const Texts expected{wxS("The domain must be numeric."), wxS("Please select at least one measurement to plot."),
                         wxS("Please select a variable to plot against.")};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(hook.messages[i].message, expected[i]);
        EXPECT_EQ(hook.messages[i].caption, wxS("Plot Error"));
        // The mask leaves other style bits free; only the OK button and the error icon are
        // required.
        EXPECT_EQ(hook.messages[i].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    }
}

TEST_F(PlotDialogWindowTest, CancelOrAMissingLayoutLeavesTheDataAsItWas) {
    auto data = std::make_shared<ktPlotData>();
    EXPECT_FALSE(RunNew(data, [](ktPlotDialog& dialog) {
        // An output is selected first, so that the cancel has a real choice to throw away.
        SelectOnly(*dialog.GetOutputList(), {wxS("d")});
        return static_cast<int>(wxID_CANCEL);
    }));
    EXPECT_EQ(data->GetOutputCount(), 0);
    EXPECT_EQ(data->GetVariableName(), L"");
    EXPECT_EQ(hook.dialogs, 1);

    // Without the archive's layouts nothing is shown.
    CloseResourceArchive();
    // Holds back the log messages about the layout that cannot be loaded, until the end of this
    // scope.
    const wxLogNull quiet;
    ktPlotDialog dialog(&Document(), nullptr, wxS("Create Plot"));
    // Load fails, so RunNew returns before ShowModal. No answer is queued for this call, and the
    // count of dialogs stays at 1.
    EXPECT_FALSE(dialog.RunNew(data));
    EXPECT_EQ(hook.dialogs, 1);
    // Without a document Load gives up at its first check, before it asks for any layout.
    ktPlotDialog withoutDocument(nullptr, nullptr, wxS("Create Plot"));
    EXPECT_FALSE(withoutDocument.RunNew(data));
}

TEST_F(PlotDialogWindowTest, EditingShowsTheChartWithItsVariableFixed) {
    auto data = std::make_shared<ktPlotData>();
    // The chart to edit is made through the dialog itself, so it holds what a real OK stores. 0.25
    // and 4.75 are exact in binary, which lets the later comparisons use plain equality.
    ASSERT_TRUE(RunNew(data, [](ktPlotDialog& dialog) {
        ChooseVariable(*dialog.GetVariableChoice(), wxS("t"));
        SelectOnly(*dialog.GetOutputList(), {wxS("f")});
        dialog.GetStartField()->ChangeValue(wxS("0.25"));
        dialog.GetEndField()->ChangeValue(wxS("4.75"));
        return PressOk(dialog);
    }));
    hook.answers.push_back([](wxDialog& shown) {
        auto& dialog = dynamic_cast<ktPlotDialog&>(shown);
        // The answer runs inside ShowModal, after RunEdit has filled the controls from the chart
        // and disabled the variable.
        EXPECT_FALSE(dialog.GetVariableChoice()->IsEnabled());
        EXPECT_EQ(dialog.GetVariableChoice()->GetStringSelection(), wxS("t"));
        EXPECT_EQ(Selected(*dialog.GetOutputList()), (Texts{wxS("f")}));
        EXPECT_EQ(dialog.GetStartField()->GetValue(), wxS("0.25"));
        EXPECT_EQ(dialog.GetEndField()->GetValue(), wxS("4.75"));
        // Adding e to the selection shows that an edit replaces the outputs: the chart ends with
        // two, not with the old f and two more.
        SelectOnly(*dialog.GetOutputList(), {wxS("e"), wxS("f")});
        return PressOk(dialog);
    });
    ktPlotDialog edit(&Document(), nullptr, wxS("Edit Plot"));
    ASSERT_TRUE(edit.RunEdit(data));
    EXPECT_EQ(data->GetOutputCount(), 2);
    EXPECT_EQ(data->rangeStart, 0.25);
    EXPECT_EQ(data->rangeEnd, 4.75);
}

}  // namespace test_plot_dialog_window
}  // namespace qb
