// The plot dialog's rules on a real document: the checks of OK with their messages, a
// range given backwards, what OK puts into a chart's data, and how an existing chart is
// shown again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/plots/dialogs/plot_dialog_model.h"
#include "ui/plots/dialogs/tests/output_document_support.h"

namespace qb {
namespace test_plot_dialog_model {

using Names = std::vector<std::wstring>;
using Problem = ktPlotDialogModel::Problem;

// The model is built on figure.document before SetUp runs Build, so the tests use it only once the
// document has its content.
class PlotDialogModelTest : public ::testing::Test {
protected:
    void SetUp() override { figure.Build(); }

    // Declared first, so that it is constructed before the document and destroyed after it.
    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument figure;
    ktPlotDialogModel model{figure.document};
};

TEST_F(PlotDialogModelTest, OkChecksTheVariableTheOutputsAndTheDomainInThatOrder) {
    // A row may break more than one rule, and the expected problem is the one checked first:
    // "nothing selected" also has the start "abc", yet must report kNoOutputs and not
    // kDomainNotNumeric.
    const struct {
        const char* what;
        ktPlotChoices choices;
        Problem problem;
        const char* message;
    } cases[] = {
        {"no variable", {L"", {L"e"}, wxS("0"), wxS("1")}, Problem::kNoVariable,
         "Please select a variable to plot against."},
        {"an output name as variable", {L"e", {L"e"}, wxS("0"), wxS("1")}, Problem::kNoVariable,
         "Please select a variable to plot against."},
        {"nothing selected", {L"t", {}, wxS("abc"), wxS("1")}, Problem::kNoOutputs,
         "Please select at least one measurement to plot."},
        {"start not a number", {L"t", {L"e"}, wxS("abc"), wxS("1")}, Problem::kDomainNotNumeric,
         "The domain must be numeric."},
        {"end empty", {L"t", {L"e"}, wxS("0"), wxS("")}, Problem::kDomainNotNumeric, "The domain must be numeric."},
        {"fine", {L"t", {L"e"}, wxS("0"), wxS("1")}, Problem::kNone, ""},
    };
    for (const auto& c : cases) {
        // Validate takes its argument by reference and may rewrite it, as the swap of a backwards
        // range shows, so each constant row is copied first.
        ktPlotChoices choices = c.choices;
        const Problem problem = model.Validate(choices);
        EXPECT_EQ(problem, c.problem) << c.what;
        EXPECT_EQ(ktPlotDialogModel::GetMessage(problem), wxString(c.message)) << c.what;
    }
    EXPECT_EQ(ktPlotDialogModel::GetCaption(), wxS("Plot Error"));
}

TEST_F(PlotDialogModelTest, ARangeGivenBackwardsIsStoredForwards) {
    // Validate swaps the texts themselves: "5" and "1" become start "1" and end "5". Apply is then
    // given the corrected choices and stores 1.0 and 5.0.
    ktPlotChoices choices{L"t", {L"e", L"f"}, wxS("5"), wxS("1")};
    ASSERT_EQ(model.Validate(choices), Problem::kNone);
    EXPECT_EQ(choices.start, wxS("1"));
    EXPECT_EQ(choices.end, wxS("5"));
    ktPlotData data;
    ASSERT_TRUE(model.Apply(choices, data));
    EXPECT_EQ(data.rangeStart, 1.0);
    EXPECT_EQ(data.rangeEnd, 5.0);
}

TEST_F(PlotDialogModelTest, OkReplacesTheOutputsAndClearsTheViewBounds) {
    ktPlotData data;
    data.bounds = ktPlotBounds{1.0, 2.0, 3.0, 4.0};
    ASSERT_TRUE(model.Apply({L"t", {L"e"}, wxS("0"), wxS("2")}, data));
    // The second Apply goes into data that already holds e. The count of 1 below shows that e was
    // replaced and not added to, and that the unknown "gone" was skipped without failing the call,
    // because f was still found.
    ASSERT_TRUE(model.Apply({L"t", {L"f", L"gone"}, wxS("-1"), wxS("3")}, data));
    EXPECT_EQ(data.GetVariableName(), L"t");
    ASSERT_EQ(data.GetOutputCount(), 1);
    EXPECT_EQ(data.GetOutputName(0), L"f");
    EXPECT_EQ(data.GetOutput(0).state, ktResult::kStateComplete);
    EXPECT_EQ(data.rangeStart, -1.0);
    EXPECT_EQ(data.rangeEnd, 3.0);
    EXPECT_EQ(data.bounds, ktPlotBounds{});

    // A variable the document does not have changes nothing; outputs that are all gone
    // leave none and report failure.
    data.bounds = ktPlotBounds{1.0, 2.0, 3.0, 4.0};
    // The range 7 to 8 must not reach the data either: the variable has to be refused before
    // anything is written.
    EXPECT_FALSE(model.Apply({L"nothing", {L"e"}, wxS("7"), wxS("8")}, data));
    EXPECT_EQ(data.GetOutputName(0), L"f");
    EXPECT_EQ(data.rangeStart, -1.0);
    EXPECT_EQ(data.bounds, (ktPlotBounds{1.0, 2.0, 3.0, 4.0}));
    EXPECT_FALSE(model.Apply({L"t", {L"gone"}, wxS("0"), wxS("1")}, data));
    EXPECT_EQ(data.GetOutputCount(), 0);
}

TEST_F(PlotDialogModelTest, AnExistingChartIsShownAsItWasStored) {
    ktPlotData data;
    ASSERT_TRUE(model.Apply({L"t", {L"f"}, wxS("0.25"), wxS("4.75")}, data));
    ktOutputListState state;
    // The list offers both outputs of the document, and the selection is given as positions in it:
    // f is entry 1 of e, f.
    const ktPlotChoices shown = model.FromData(data, state);
    EXPECT_EQ(shown.variable, L"t");
    EXPECT_EQ(state.entries, (Names{L"e", L"f"}));
    EXPECT_EQ(state.selected, (std::vector<int>{1}));
    EXPECT_EQ(shown.outputs, (Names{L"f"}));
    EXPECT_EQ(shown.start, wxS("0.25"));
    EXPECT_EQ(shown.end, wxS("4.75"));
    EXPECT_TRUE(state.okEnabled);
    // OK without changes keeps the chart as it was.
    ktPlotChoices again = shown;
    ASSERT_EQ(model.Validate(again), Problem::kNone);
    ASSERT_TRUE(model.Apply(again, data));
    // 0.25 and 4.75 have exact binary forms, so the trip through text and back can be compared
    // without a tolerance.
    EXPECT_EQ(data.rangeStart, 0.25);
    EXPECT_EQ(data.rangeEnd, 4.75);
    EXPECT_EQ(data.GetOutputCount(), 1);
}

}  // namespace test_plot_dialog_model
}  // namespace qb
