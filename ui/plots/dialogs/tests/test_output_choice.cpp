// What the plot and table dialogs offer for a variable of a real document: the variables
// in name order, the outputs that use the chosen one (measurements first), the selection
// kept across a change of variable, and the records copied into a chart or a table, whose
// values follow the variable's own node.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/plots/dialogs/output_choice.h"
#include "ui/plots/dialogs/tests/output_document_support.h"

namespace qb {
namespace test_output_choice {

using Names = std::vector<std::wstring>;

class OutputChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { figure.Build(); }

    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument figure;
    ktOutputChoice choice{figure.document};
};

TEST_F(OutputChoiceTest, TheDocumentsVariablesAreOfferedInNameOrder) {
    EXPECT_EQ(choice.GetVariableNames(), (Names{L"k", L"t", L"w"}));
    EXPECT_TRUE(choice.HasVariable(L"t"));
    EXPECT_FALSE(choice.HasVariable(L"e"));
    EXPECT_FALSE(choice.HasVariable(L""));
}

TEST_F(OutputChoiceTest, TheOutputsThatUseTheVariableMeasurementsFirst) {
    const struct {
        const wchar_t* variable;
        ktOutputUse use;
        Names expected;
    } cases[] = {
        // The circle's equation uses k; a table leaves equations out.
        {L"k", ktOutputUse::kPlot, {L"d", L"q", L"f"}},
        {L"k", ktOutputUse::kTable, {L"d", L"f"}},
        {L"t", ktOutputUse::kPlot, {L"e", L"f"}},
        {L"t", ktOutputUse::kTable, {L"e", L"f"}},
        {L"w", ktOutputUse::kPlot, {}},
        {L"nothing", ktOutputUse::kPlot, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choice.GetOutputsUsing(c.variable, c.use), c.expected)
            << wxString(c.variable) << (c.use == ktOutputUse::kTable ? " table" : " plot");
    }
}

TEST_F(OutputChoiceTest, AChangeOfVariableKeepsWhatIsStillOfferedElseTheFirst) {
    ktVariable t;
    ASSERT_TRUE(figure.document.GetVariables().GetVariable(L"t", t));
    const struct {
        const char* what;
        const wchar_t* variable;
        Names remembered;
        std::vector<int> selected;
        bool ok;
    } cases[] = {
        {"kept", L"t", {L"f", L"d"}, {1}, true},
        {"both kept", L"t", {L"f", L"e"}, {0, 1}, true},
        {"none offered: the first", L"t", {L"d"}, {0}, true},
        {"nothing remembered: the first", L"k", {}, {0}, true},
        {"nothing to offer", L"w", {L"e"}, {}, false},
    };
    for (const auto& c : cases) {
        const ktOutputListState state = choice.ForVariable(c.variable, c.remembered, ktOutputUse::kPlot);
        EXPECT_EQ(state.selected, c.selected) << c.what;
        EXPECT_EQ(state.okEnabled, c.ok) << c.what;
    }
    // The range fields show the variable's slider range in its number format.
    const ktOutputListState state = choice.ForVariable(L"t", {}, ktOutputUse::kPlot);
    EXPECT_EQ(state.start, t.FormatMinimum());
    EXPECT_EQ(state.end, t.FormatMaximum());
    EXPECT_EQ(state.start, L"1");
    EXPECT_EQ(state.end, L"4");
}

TEST_F(OutputChoiceTest, ACopiedOutputFollowsTheVariablesOwnNode) {
    ktVariable t;
    ASSERT_TRUE(figure.document.GetVariables().GetVariable(L"t", t));
    ktResult record;
    ASSERT_TRUE(choice.MakeBoundOutput(L"e", t, record));
    EXPECT_EQ(record.name.GetText(), L"e");
    EXPECT_EQ(record.state, ktResult::kStateComplete);
    SymScalar value = record.GetValue().GetExpression().AsScalar();
    ASSERT_FALSE(value.IsEmpty());

    // Moving the variable's node moves the copy: the chart evaluates it so.
    SymScalar node = t.GetValue();
    const HBReal before = node.Value();
    node.SetValue(HBReal(3.0));
    value.Reevaluate();
    EXPECT_DOUBLE_EQ(value.Value().GetValue(), 9.0);
    node.SetValue(before);

    // The document's own expression is not rebound.
    ktResult own;
    ASSERT_TRUE(figure.document.FindExpressionByName(L"e", own));
    EXPECT_FALSE(own.GetValue().GetExpression().AsScalar().SameNode(value));

    EXPECT_FALSE(choice.MakeBoundOutput(L"gone", t, record));
    // Appending skips names that are gone.
    ktTableData data;
    EXPECT_EQ(choice.AppendOutputs(data, {L"f", L"gone", L"e"}, t), 2);
    EXPECT_EQ(data.GetOutputName(0), L"f");
    EXPECT_EQ(data.GetOutputName(1), L"e");
}

TEST_F(OutputChoiceTest, TheVariablesOfAnOutputAndOutputsByName) {
    ktResult f;
    ASSERT_TRUE(figure.document.FindExpressionByName(L"f", f));
    const ktVariableContainer::VariableMap used = figure.document.GetUsedVariableNames(f);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used.count(L"k"), 1u);
    EXPECT_EQ(used.count(L"t"), 1u);
    // Measurements and expressions are separate: d is a measurement only.
    ktResult d;
    EXPECT_TRUE(figure.document.FindMeasurementByName(L"d", d));
    EXPECT_FALSE(figure.document.FindExpressionByName(L"d", d));
    EXPECT_FALSE(figure.document.FindMeasurementByName(L"f", d));
    // A value that is no scalar uses no variables.
    EXPECT_TRUE(figure.document.GetUsedVariableNames(ktResult()).empty());
}

TEST_F(OutputChoiceTest, LimitTextsReadAsWholeNumbersOnly) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"5", true, 5.0},     {" 2.5 ", true, 2.5}, {"-1e3", true, -1000.0}, {"abc", false, 0.0},
        {"", false, 0.0},     {"3x", false, 0.0},   {"2,5", false, 0.0},
    };
    for (const auto& c : cases) {
        double value = 0.0;
        EXPECT_EQ(ReadLimitText(wxString(c.text), value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace test_output_choice
}  // namespace qb
