// The table dialog loaded from the resource archive and run modally, answered by a script:
// its controls, the output list following the variable, OK's row count and limit checks
// with their message boxes, limits given backwards, a cancel, and editing an existing table
// (its variable fixed, its limits shown exactly, its sizes and scroll position reset).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/plots/dialogs/gui/tests/dialog_script_support.h"
#include "ui/plots/dialogs/table_dialog.h"

namespace qb {
namespace test_table_dialog_window {

using dialog_script_test::AllSelected;
using dialog_script_test::ChooseVariable;
using dialog_script_test::Choices;
using dialog_script_test::Entries;
using dialog_script_test::PressOk;
using dialog_script_test::SelectOnly;
using dialog_script_test::Selected;
using Texts = std::vector<wxString>;

class TableDialogWindowTest : public dialog_script_test::DialogScriptTest {
protected:
    // Queues the answer, then runs a new table's dialog on the data. A dialog of another type
    // makes the reference cast throw. The result is false after a cancel, and the data is then
    // left alone.
    bool RunNew(const ktTableDataPtr& data, std::function<int(ktTableDialog&)> answer) {
        hook.answers.push_back([answer](wxDialog& dialog) { return answer(dynamic_cast<ktTableDialog&>(dialog)); });
        ktTableDialog dialog(&Document(), nullptr);
        return dialog.RunNew(data);
    }
    // A table of f against t: 12 rows from 0.25 to 4.75.
    ktTableDataPtr MadeTable() {
        auto data = std::make_shared<ktTableData>();
        // EXPECT is used because a failing ASSERT returns without a value, which does not compile
        // in a function that returns the table.
        EXPECT_TRUE(RunNew(data, [](ktTableDialog& dialog) {
            ChooseVariable(*dialog.GetVariableChoice(), wxS("t"));
            SelectOnly(*dialog.GetOutputList(), {wxS("f")});
            dialog.GetRowCountField()->ChangeValue(wxS("12"));
            dialog.GetStartField()->ChangeValue(wxS("0.25"));
            dialog.GetEndField()->ChangeValue(wxS("4.75"));
            return PressOk(dialog);
        }));
        return data;
    }
};

TEST_F(TableDialogWindowTest, TheListFollowsTheChosenVariable) {
    ktTableDialog dialog(&Document(), nullptr);
    ASSERT_TRUE(dialog.LoadLayout());
    // The same document offers all three variables here, even w, on which no output depends.
    EXPECT_EQ(Choices(*dialog.GetVariableChoice()), (Texts{wxS("k"), wxS("t"), wxS("w")}));
    // A table leaves the circle's equation out.
    EXPECT_EQ(Entries(*dialog.GetOutputList()), (Texts{wxS("d"), wxS("f")}));
    EXPECT_EQ(Selected(*dialog.GetOutputList()), (Texts{wxS("d")}));
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    // The list becomes empty, and with it the selection, so d is not remembered for the next
    // change of variable.
    ChooseVariable(*dialog.GetVariableChoice(), wxS("w"));
    EXPECT_TRUE(Entries(*dialog.GetOutputList()).empty());
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    ChooseVariable(*dialog.GetVariableChoice(), wxS("t"));
    // Nothing was selected under w, so the first of t's outputs, e, is taken. The range fields and
    // the OK button recover along with the list.
    EXPECT_EQ(Selected(*dialog.GetOutputList()), (Texts{wxS("e")}));
    EXPECT_EQ(dialog.GetStartField()->GetValue(), wxS("1"));
    EXPECT_EQ(dialog.GetEndField()->GetValue(), wxS("4"));
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
}

TEST_F(TableDialogWindowTest, RefusedRowCountsAndLimitsAreExplainedAndKeepTheDialogOpen) {
    auto data = std::make_shared<ktTableData>();
    const bool applied = RunNew(data, [this](ktTableDialog& dialog) {
        ChooseVariable(*dialog.GetVariableChoice(), wxS("t"));
        // One text for each way to fail: 5001 is one above the largest count, 0 and -3 are below
        // the smallest, and 12a is a number only in part. Each is refused with code 0 and left
        // fully selected, ready to be typed over.
        for (const wxString rows : {wxS("5001"), wxS("0"), wxS("-3"), wxS("12a")}) {
            dialog.GetRowCountField()->ChangeValue(rows);
            EXPECT_EQ(PressOk(dialog), 0) << rows;
            EXPECT_TRUE(AllSelected(*dialog.GetRowCountField())) << rows;
        }
        // 5000 is the largest count accepted. With the rows in order, the next refusal can only
        // come from the limits, here the start x.
        dialog.GetRowCountField()->ChangeValue(wxS("5000"));
        dialog.GetStartField()->ChangeValue(wxS("x"));
        EXPECT_EQ(PressOk(dialog), 0);
        EXPECT_TRUE(AllSelected(*dialog.GetStartField()));
        // Four refused row counts and one refused limit make five messages; the accepted press
        // below must add none.
        EXPECT_EQ(hook.messages.size(), 5u);
        // Limits given backwards run upwards.
        dialog.GetStartField()->ChangeValue(wxS("2"));
        // Start 2 and end 1 are accepted without a message and stored as 1.0 and 2.0.
        dialog.GetEndField()->ChangeValue(wxS("1"));
        return PressOk(dialog);
    });
    ASSERT_TRUE(applied);
    ASSERT_EQ(hook.messages.size(), 5u);
    // The first four messages belong to the row counts, in the order they were tried; the fifth,
    // at index 4, is the one about the limits.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hook.messages[i].message,
                  wxS("The number of rows in a table must be an integer greater than zero and less than 5001."));
    }
    EXPECT_EQ(hook.messages[4].message, wxS("The variable limits must be numeric."));
    for (const auto& message : hook.messages) {
        EXPECT_EQ(message.caption, wxS("Table Error"));
        EXPECT_EQ(message.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    }
    EXPECT_EQ(data->rows, 5000);
    EXPECT_EQ(data->start, 1.0);
    EXPECT_EQ(data->end, 2.0);
    EXPECT_EQ(data->GetVariableName(), L"t");
    ASSERT_EQ(data->GetOutputCount(), 1);
    // No output was picked by the answer, so this is the first entry, which was selected when t
    // was chosen.
    EXPECT_EQ(data->GetOutputName(0), L"e");
}

TEST_F(TableDialogWindowTest, ACancelLeavesTheDataAsItWas) {
    auto data = std::make_shared<ktTableData>();
    EXPECT_FALSE(RunNew(data, [](ktTableDialog& dialog) {
        // The changed row count stays in the control. The data keeps the 0 rows and the empty
        // output list it was created with.
        dialog.GetRowCountField()->ChangeValue(wxS("7"));
        return static_cast<int>(wxID_CANCEL);
    }));
    EXPECT_EQ(data->rows, 0);
    EXPECT_EQ(data->GetOutputCount(), 0);
}

TEST_F(TableDialogWindowTest, EditingShowsTheTableExactlyAndResetsItsSizes) {
    const ktTableDataPtr data = MadeTable();
    // Sizes and a scroll position are set by hand, so that the reset by the edit can be seen at
    // the end.
    data->columnWidths[1] = 120;
    data->rowHeights[3] = 40;
    data->scrollY = 9;
    hook.answers.push_back([](wxDialog& shown) {
        auto& dialog = dynamic_cast<ktTableDialog&>(shown);
        EXPECT_FALSE(dialog.GetVariableChoice()->IsEnabled());
        EXPECT_EQ(dialog.GetVariableChoice()->GetStringSelection(), wxS("t"));
        // The fields must show the stored values, not defaults: t's own range would read 1 to 4,
        // while the table holds 0.25 to 4.75.
        EXPECT_EQ(dialog.GetRowCountField()->GetValue(), wxS("12"));
        EXPECT_EQ(dialog.GetStartField()->GetValue(), wxS("0.25"));
        EXPECT_EQ(dialog.GetEndField()->GetValue(), wxS("4.75"));
        EXPECT_EQ(Selected(*dialog.GetOutputList()), (Texts{wxS("f")}));
        return PressOk(dialog);
    });
    // The answer presses OK without changing anything, so rows, limits and output must come back
    // unchanged.
    ktTableDialog edit(&Document(), nullptr);
    ASSERT_TRUE(edit.RunEdit(data));
    EXPECT_EQ(data->rows, 12);
    EXPECT_EQ(data->start, 0.25);
    EXPECT_EQ(data->end, 4.75);
    ASSERT_EQ(data->GetOutputCount(), 1);
    EXPECT_EQ(data->GetOutputName(0), L"f");
    // The sizes are dropped even though the edit changed neither rows nor columns: an accepted
    // edit is enough.
    EXPECT_TRUE(data->columnWidths.empty());
    EXPECT_TRUE(data->rowHeights.empty());
    EXPECT_EQ(data->scrollY, 0);
}

}  // namespace test_table_dialog_window
}  // namespace qb
