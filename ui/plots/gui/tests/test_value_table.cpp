/*
 * Builds a value table in a hidden frame and checks its cell texts, sizes and drawn pixels against
 * the data it was made from. The tests change the shared data before Make() to shape the first
 * grid, or after it to see that SetData, FillCells or DrawInto brings the existing grid up to
 * date. The frame and the fixture hold the same data object, so a change needs no setter to reach
 * the table.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "doc/items/variables.h"
#include "doc/model/results/result.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/rvalue_factory.h"
#include "ui/plots/gui/tests/plots_gui_environment.h"
#include "ui/plots/table.h"

namespace qb {
namespace test_value_table {

using plots_gui_test::InkNear;
using plots_gui_test::SavePlotsBitmap;

// A table of t and 1 / t for t from -1 to 1, in its hidden frame.
struct TableFixture {
    // Declared first, so it is built before the expressions and destroyed after them.
    results_test_support::ResultsEnvironment environment;
    // The stored 0.5 is none of the three default row values, so a cell showing it would mean that
    // the row's own value was not used.
    SymScalar t{RValueFactory::MakeVariable(HBName(L"t"), HBReal(0.5))};
    ktTableDataPtr data = std::make_shared<ktTableData>();
    ktTableFrame* frame = nullptr;

    TableFixture() {
        data->SetVariable(ktVariable(HBName(L"t"), t, false));
        data->AddOutput(Output(t, L"a"));
        data->AddOutput(Output(SymScalar(HBReal(1.0)) / t, L"b"));
        // Three rows over -1 to 1 are a step of 2 / 2 = 1 apart, which puts the middle row at t =
        // 0, where 1 / t has no finite value.
        data->rows = 3;
        data->start = -1.0;
        data->end = 1.0;
    }
    // Runs before the members are destroyed, so the data and the environment outlive the grid.
    // Without a call to Make() the pointer is null and nothing happens.
    ~TableFixture() { delete frame; }
    static ktResult Output(const SymScalar& value, const wchar_t* name) {
        ktResult output(SymExpression(value), ktResult::kStateComplete);
        output.name = HBName(name);
        return output;
    }
    // Call it once per fixture: the destructor deletes only the frame made last.
    ktTable& Make() {
        frame = new ktTableFrame(data);
        return *frame->GetTable();
    }
};

TEST(ValueTable, CellsShowTheVariableAndEveryOutput) {
    TableFixture f;
    ktTable& table = f.Make();
    ASSERT_EQ(table.GetNumberRows(), 3);
    ASSERT_EQ(table.GetNumberCols(), 3);
    EXPECT_EQ(table.GetColLabelValue(0), "t");
    EXPECT_EQ(table.GetColLabelValue(1), "a");
    EXPECT_EQ(table.GetColLabelValue(2), "b");
    const char* expected[3][3] = {
        {"-1.000000", "-1.000000", "-1.000000"},
        {"0.000000", "0.000000", nullptr},  // 1 / 0: the engine's infinity or undefined
        {"1.000000", "1.000000", "1.000000"},
    };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << r << ", " << c);
            if (expected[r][c] != nullptr) {
                EXPECT_EQ(table.GetCellValue(r, c), expected[r][c]);
            }
            EXPECT_TRUE(table.IsReadOnly(r, c));
        }
    }
    // The cell left out of the comparison above must still show some text.
    EXPECT_FALSE(table.GetCellValue(1, 2).empty());
}

TEST(ValueTable, SizesAndLooksComeFromTheData) {
    TableFixture f;
    // Index 1 is the first output's column, since column 0 shows the variable. Columns and rows
    // without an entry get the 80 and 25 checked below.
    f.data->columnWidths[1] = 120;
    f.data->rowHeights[2] = 40;
    ktTable& table = f.Make();
    EXPECT_EQ(table.GetColSize(0), 80);
    EXPECT_EQ(table.GetColSize(1), 120);
    EXPECT_EQ(table.GetRowSize(0), 25);
    EXPECT_EQ(table.GetRowSize(2), 40);
    EXPECT_EQ(table.GetLabelFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(table.GetRowLabelSize(), table.GetRowLabelWidth());
    EXPECT_GT(table.GetRowLabelWidth(), 0);

    // Hidden row labels; more rows, added at the top, all refilled.
    f.data->properties.SetShowRowLabels(false);
    // Five rows make the step 2 / 4 = 0.5, so row 1 is -0.5 and row 4 is 1. The height of 40
    // belongs to index 2 and does not move with the added rows.
    f.data->rows = 5;
    table.SetData(f.data);
    EXPECT_EQ(table.GetRowLabelSize(), 0);
    ASSERT_EQ(table.GetNumberRows(), 5);
    EXPECT_EQ(table.GetCellValue(4, 1), "1.000000");
    EXPECT_EQ(table.GetCellValue(1, 0), "-0.500000");
    EXPECT_EQ(table.GetRowSize(2), 40);
    EXPECT_EQ(table.GetRowSize(3), 25);

    // Fewer outputs: the surplus columns go.
    f.data->RemoveOutputAt(1);
    table.FillCells();
    EXPECT_EQ(table.GetNumberCols(), 2);
}

TEST(ValueTable, DrawingCatchesUpWithDataChangedBehindItsBack) {
    TableFixture f;
    ktTable& table = f.Make();
    // Two rows are just the ends of the range: row 1 holds t = 20 and 1 / 20 = 0.05.
    f.data->rows = 2;
    f.data->start = 10.0;
    f.data->end = 20.0;
    wxBitmap bitmap(300, 200);
    wxMemoryDC dc(bitmap);
    table.DrawInto(dc, wxRect(0, 0, 300, 200), 1.0, 255);
    ASSERT_EQ(table.GetNumberRows(), 2);
    EXPECT_EQ(table.GetCellValue(1, 0), "20.000000");
    EXPECT_EQ(table.GetCellValue(1, 2), "0.050000");
}

TEST(ValueTable, DrawingScalesTheGridAndPutsItBack) {
    TableFixture f;
    ktTable& table = f.Make();
    const int width = table.GetColSize(1);
    const int height = table.GetRowSize(1);
    const int fontSize = table.GetDefaultCellFont().GetPointSize();
    const int labelHeight = table.GetColLabelSize();
    wxBitmap bitmap(400, 200);
    const wxRect area(20, 30, 300, 150);
    {
        // The context must be gone before the bitmap is saved and converted, because a bitmap
        // still selected into a memory context cannot be relied on for reading.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        table.DrawInto(dc, area, 1.5, 255);
    }
    SavePlotsBitmap(bitmap, "value_table");
    EXPECT_EQ(table.GetColSize(1), width);
    EXPECT_EQ(table.GetRowSize(1), height);
    EXPECT_EQ(table.GetDefaultCellFont().GetPointSize(), fontSize);
    EXPECT_EQ(table.GetColLabelSize(), labelHeight);
    const wxImage image = bitmap.ConvertToImage();
    // Grid lines and texts inside the rectangle, nothing outside it.
    EXPECT_TRUE(InkNear(image, wxPoint(area.x + 60, area.y + 60), 20));
    // The rectangle covers x from 20 to 319 and y from 30 to 179, so 360 less 30 and 10 plus 9
    // both stay clear of it.
    EXPECT_FALSE(InkNear(image, wxPoint(360, 100), 30));
    EXPECT_FALSE(InkNear(image, wxPoint(100, 10), 9));
}

}  // namespace test_value_table
}  // namespace qb
