#include <gtest/gtest.h>

#include "ui/plots/windows/output_box_editing.h"
#include "ui/plots/windows/plot_properties_dialog.h"
#include "ui/plots/windows/table_properties_dialog.h"

namespace qb {
namespace test_output_box_dialog_rules {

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
    EXPECT_EQ(bounds, (ktPlotBounds{-2.0, 1.0, 8.0, 3.0}));
}

TEST(TablePropertiesRules, RowsAndLimitsAreCheckedWithTheirMessages) {
    const wxString numbers = wxS("There is an error with your input.  Please make sure all values are valid numbers.");
    const wxString limits =
        wxS("There is an error with the table bounds.  Please make sure the min value is less than the max value.");
    const wxString rows =
        wxS("The number of rows in a table must be an integer greater than zero and less than 5001.");
    const struct {
        const char* min;
        const char* max;
        const char* rows;
        wxString message;
    } cases[] = {
        {"0", "1", "5000", wxString()}, {"0", "1", "1", wxString()}, {"0", "1", "5001", rows},
        {"0", "1", "0", rows},          {"0", "1", "-3", rows},      {"0", "1", "12a", numbers},
        {"a", "1", "5", numbers},       {"0", "1", "2.5", numbers},  {"1", "1", "5", limits},
        {"2", "1", "5", limits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " " + c.max + " " + c.rows);
        EXPECT_EQ(CheckTableDataRows(c.min, c.max, c.rows), c.message);
    }
}

TEST(PlotPropertiesRules, PixelSizeOfABoxComesFromItsLastView) {
    ktPlotData data;
    EXPECT_EQ(PlotBoxPixelSize(data), wxSize(400, 300)) << "a box never drawn";
    data.SetView(ktPlotBounds{0.0, -1.0, 10.0, 2.0}, 250, 120);
    EXPECT_EQ(PlotBoxPixelSize(data), wxSize(250, 120));
}

}  // namespace test_output_box_dialog_rules
}  // namespace qb
