/*
 * Tests the input rules of the plot and table dialogs through free functions, without opening a
 * window. The first two tests run over tables of cases, and SCOPED_TRACE puts a case's input texts
 * into the failure output, so a failing line of the table can be found. The last test covers the
 * pixel size taken for a plot box.
 */
#include <gtest/gtest.h>

#include "ui/plots/windows/output_box_editing.h"
#include "ui/plots/windows/plot_properties_dialog.h"
#include "ui/plots/windows/table_properties_dialog.h"

namespace qb {
namespace test_output_box_dialog_rules {

// Each axis needs min strictly below max, and a text must be a number to its end: "3e1" counts as
// 30, "1x" and an empty text are refused.
TEST(PlotPropertiesRules, BoundsMustBeNumbersStrictlyIncreasing) {
    const struct {
        const char* minX;
        const char* maxX;
        const char* minY;
        const char* maxY;
        bool accepted;
    } cases[] = {
        {"0", "10", "-1", "1", true},   {"-2.5", "3e1", "0", "0.5", true},
        {"1", "1", "0", "1", false},    // X-Min equal to X-Max
        {"0", "1", "2", "1", false},    // Y-Min above Y-Max
        {"abc", "1", "0", "1", false},  // no number
        {"0", "1", "0", "", false},     {"0", "1x", "0", "1", false},
        {"0", "0", "0", "0", false},    // a plot whose bounds are all zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minX) + " " + c.maxX + " " + c.minY + " " + c.maxY);
        ktPlotBounds bounds;
        EXPECT_EQ(ReadPlotBounds(c.minX, c.maxX, c.minY, c.maxY, bounds), c.accepted);
    }
    ktPlotBounds bounds;
    ASSERT_TRUE(ReadPlotBounds("-2", "6", "1", "4", bounds));
    // The limits come back as a corner and a size: x starts at -2 and is 6 - (-2) = 8 wide, y
    // starts at 1 and is 4 - 1 = 3 high.
    EXPECT_EQ(bounds, (ktPlotBounds{-2.0, 1.0, 8.0, 3.0}));
}

// Compares whole messages, so a changed wording must be changed here too. The counts 1 and 5000
// are the outermost accepted ones, 0 and 5001 their refused neighbours.
TEST(TablePropertiesRules, RowsAndLimitsAreCheckedWithTheirMessages) {
    const wxString limits =
        wxS("There is an error with the table bounds.  Please make sure the min value is less than the max value.");
    const wxString rows =
        wxS("The number of rows in a table must be an integer greater than zero and less than 5001.");
    const struct {
        const char* min;
        const char* max;
        const char* rows;
        wxString message;
        const char* row;
    } cases[] = {
        {"0", "1", "5000", wxString(), ""},
        {"0", "1", "1", wxString(), ""},
        {"0", "1", "5001", rows, ""},
        {"0", "1", "0", rows, ""},
        {"0", "1", "-3", rows, ""},
        // A text that is no number is named by its row's label, and the row is given.
        {"0", "1", "12a", wxS("Row Count must be a whole number such as 20, not '12a'."), "rows"},
        {"a", "1", "5", wxS("x Min must be a number such as -2.5, not 'a'."), "min"},
        {"0", " ", "5", wxS("x Max must be a number such as 10, not ''."), "max"},
        {"0", "1", "2.5", wxS("Row Count must be a whole number such as 20, not '2.5'."), "rows"},
        {"1", "1", "5", limits, ""},
        {"2", "1", "5", limits, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " " + c.max + " " + c.rows);
        // Declared anew for each case, because the check sets it only for a text that is no
        // number; a name left from an earlier case would spoil the comparison.
        wxString row;
        EXPECT_EQ(CheckTableDataRows(c.min, c.max, c.rows, wxS("x"), &row), c.message);
        EXPECT_EQ(row, wxString::FromUTF8(c.row));
    }
}

TEST(PlotPropertiesRules, PixelSizeOfABoxComesFromItsLastView) {
    ktPlotData data;
    EXPECT_EQ(PlotBoxPixelSize(data), wxSize(400, 300)) << "a box never drawn";
    // Once a view is set its pixel size, 250 by 120, replaces the 400 by 300 used before.
    data.SetView(ktPlotBounds{0.0, -1.0, 10.0, 2.0}, 250, 120);
    EXPECT_EQ(PlotBoxPixelSize(data), wxSize(250, 120));
}

}  // namespace test_output_box_dialog_rules
}  // namespace qb
