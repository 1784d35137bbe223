// The table dialog's rules on a real document: the row count and limit checks with their
// messages, limits given backwards, what OK puts into a table's data, and how an existing
// table is shown again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/plots/dialogs/table_dialog_model.h"
#include "ui/plots/dialogs/tests/output_document_support.h"

namespace qb {
namespace test_table_dialog_model {

using Names = std::vector<std::wstring>;
using Problem = ktTableDialogModel::Problem;

class TableDialogModelTest : public ::testing::Test {
protected:
    void SetUp() override { figure.Build(); }

    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument figure;
    ktTableDialogModel model{figure.document};
};

TEST_F(TableDialogModelTest, TheRowCountIsAWholeNumberFromOneTo5000) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"5000", true}, {"1", true}, {"5001", false}, {"0", false},
                 {"-3", false},  {"12a", false}, {"", false},  {"2.5", false}};
    for (const auto& c : cases) {
        ktTableChoices choices{L"t", {L"e"}, wxString(c.text), wxS("0"), wxS("1")};
        EXPECT_EQ(model.Validate(choices), c.ok ? Problem::kNone : Problem::kRowCount) << c.text;
    }
    EXPECT_EQ(ktTableDialogModel::GetMessage(Problem::kRowCount),
              wxS("The number of rows in a table must be an integer greater than zero and less than 5001."));
    EXPECT_EQ(ktTableDialogModel::GetMessage(Problem::kLimitsNotNumeric), wxS("The variable limits must be numeric."));
    EXPECT_EQ(ktTableDialogModel::GetCaption(), wxS("Table Error"));
}

TEST_F(TableDialogModelTest, LimitsMustBeNumbersAndRunUpwards) {
    ktTableChoices bad{L"t", {L"e"}, wxS("10"), wxS("x"), wxS("1")};
    EXPECT_EQ(model.Validate(bad), Problem::kLimitsNotNumeric);
    ktTableChoices backwards{L"t", {L"e"}, wxS("10"), wxS("2"), wxS("1")};
    ASSERT_EQ(model.Validate(backwards), Problem::kNone);
    EXPECT_EQ(backwards.start, wxS("1"));
    EXPECT_EQ(backwards.end, wxS("2"));
    ktTableData data;
    ASSERT_TRUE(model.Apply(backwards, data));
    EXPECT_EQ(data.start, 1.0);
    EXPECT_EQ(data.end, 2.0);
    EXPECT_EQ(data.rows, 10);
}

TEST_F(TableDialogModelTest, OkAppendsTheChosenOutputsBoundToTheVariable) {
    ktTableData data;
    ASSERT_TRUE(model.Apply({L"k", {L"d", L"gone", L"f"}, wxS("7"), wxS("0"), wxS("3")}, data));
    EXPECT_EQ(data.GetVariableName(), L"k");
    ASSERT_EQ(data.GetOutputCount(), 2);
    EXPECT_EQ(data.GetOutputName(0), L"d");
    EXPECT_EQ(data.GetOutputName(1), L"f");
    EXPECT_EQ(data.rows, 7);
    EXPECT_EQ(data.start, 0.0);
    EXPECT_EQ(data.end, 3.0);
    // The copy of d is the variable's own node: it moves with it.
    SymScalar d = data.GetOutputValue(0);
    SymScalar k = figure.VariableNode(L"k");
    const HBReal before = k.Value();
    k.SetValue(HBReal(1.5));
    d.Reevaluate();
    EXPECT_DOUBLE_EQ(d.Value().GetValue(), 1.5);
    k.SetValue(before);

    // A refused row count changes nothing; an unknown variable keeps only the row count.
    ktTableData other;
    EXPECT_FALSE(model.Apply({L"t", {L"e"}, wxS("0"), wxS("0"), wxS("1")}, other));
    EXPECT_EQ(other.rows, 0);
    EXPECT_FALSE(model.Apply({L"nothing", {L"e"}, wxS("4"), wxS("0"), wxS("1")}, other));
    EXPECT_EQ(other.rows, 4);
    EXPECT_EQ(other.GetOutputCount(), 0);
    EXPECT_EQ(other.GetVariableName(), L"");
}

TEST_F(TableDialogModelTest, AnExistingTableIsShownAsItWasStored) {
    ktTableData data;
    ASSERT_TRUE(model.Apply({L"t", {L"e", L"f"}, wxS("12"), wxS("0.25"), wxS("4.75")}, data));
    ktOutputListState state;
    const ktTableChoices shown = model.FromData(data, state);
    EXPECT_EQ(shown.rows, wxS("12"));
    EXPECT_EQ(shown.variable, L"t");
    EXPECT_EQ(state.selected, (std::vector<int>{0, 1}));
    EXPECT_EQ(shown.start, wxS("0.25"));
    EXPECT_EQ(shown.end, wxS("4.75"));
    // OK without changes, after the edit's reset, gives the same table.
    ktTableChoices again = shown;
    ASSERT_EQ(model.Validate(again), Problem::kNone);
    data.Reset();
    ASSERT_TRUE(model.Apply(again, data));
    EXPECT_EQ(data.rows, 12);
    EXPECT_EQ(data.start, 0.25);
    EXPECT_EQ(data.end, 4.75);
    EXPECT_EQ(data.GetOutputCount(), 2);
}

}  // namespace test_table_dialog_model
}  // namespace qb
