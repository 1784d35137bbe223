/*
 * Checks plot and table boxes from the document to the pixels. The fixture builds a small drawing
 * with a variable and a length that depends on it, and waits until the length has been evaluated.
 * The tests put both into the data of the boxes, and Paint has the draw view render the document
 * into a bitmap. The data objects are shared with the boxes, so after painting the tests read the
 * fitted bounds and scales back from them and work out where ink must be.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/symbolic_result.h"
#include "doc/items/boxes/table_box.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/nodes/rv_variable.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/plots/chart_axes.h"
#include "ui/plots/gui/tests/plots_gui_environment.h"
#include "ui/plots/table.h"
#include "ui/views/box_images.h"

namespace qb {
namespace test_output_boxes_on_canvas {

using plots_gui_test::InkNear;
using plots_gui_test::SavePlotsBitmap;

// A document whose segment AB is held at length k, with C one unit above A and BC
// measured (its length is the square root of k^2 + 1); drawn by a draw view onto a bitmap.
class OutputBoxesOnCanvas : public ::testing::Test {
protected:
    // The bitmap, the visible rectangle of the transform and the view rectangle all use this size,
    // so a device position from the transform is also a pixel of the bitmap.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override {
        InstallDocumentFileFormat();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        view.SetDocument(&document);
        view.UseOwnTransform();
        ViewTransform& t = *view.GetOwnTransform();
        t.SetResolution(96, 96);
        t.SetWorldOriginOnPage(s_point(HBReal(20.0), HBReal(20.0)));
        t.SetVisibleDeviceRect(wxRect(0, 0, kWidth, kHeight));

        // A is at (0, 0) and B at (2, 0), so k is 2. With C at (0, 1) the measured length BC is
        // the square root of 5, about 2.236.
        const ktItemWeakRef a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        const ktItemWeakRef b = document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
        SymScalar k;
        ASSERT_TRUE(ktDoc::ParseVariableName(wxS("k"), k));
        ASSERT_FALSE(document.AddDistanceConstraint(a, b, ktValuePtr(SymExpression(k))).expired());
        document.Recompute(false);
        const ktItemWeakRef c = document.AddPoint(s_point(HBReal(0.0), HBReal(1.0)), HBReal(0.0));
        measure = document.AddDistanceMeasure(b, c, ktItemSymbolicResult::kSymbolicMode, nullptr, nullptr, false);
        ASSERT_FALSE(measure.expired());
        document.Recompute(false);
        // The order matters: the evaluations finish first, then the queued events are handled
        // until none is left, and only then is the variable list refreshed for VariableK to
        // search.
        ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
        document.GetVariables().Refresh();
    }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    // ASSERT macros need a function returning void, so a missing k is reported with EXPECT and an
    // empty variable is returned instead of reading past the end of the map.
    ktVariable VariableK() {
        const auto& variables = document.GetVariables().GetVariables();
        const auto found = variables.find(L"k");
        EXPECT_NE(found, variables.end());
        return found == variables.end() ? ktVariable() : found->second;
    }
    ktResult MeasureResult() {
        ktResult result;
        measure.lock()->GetResult(result, 0);
        return result;
    }
    // The white background is what InkNear measures against: a pixel counts as ink when one of its
    // channels is below 200.
    wxBitmap Paint() {
        wxBitmap bitmap(kWidth, kHeight);
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        dvDC dc(&memory);
        dc.SetViewRect(wxRect(0, 0, kWidth, kHeight));
        view.RecordItems(dc);
        view.DrawItems(dc);
        // The bitmap is released from the context before it is returned, since the callers convert
        // it to an image.
        memory.SelectObject(wxNullBitmap);
        return bitmap;
    }

    // Members are destroyed in reverse order: the view, which holds a pointer to the document,
    // goes before the document, and both go before the services and the environment.
    results_test_support::ResultsEnvironment environment;
    ktScopedViewServices services{std::make_shared<ktDrawViewServices>()};
    ktDoc document;
    ktDrawView view;
    ktItemWeakRef measure;
};

TEST_F(OutputBoxesOnCanvas, APlotAndATableOfAMeasuredLengthAgainstItsVariable) {
    const ktResult result = MeasureResult();
    ASSERT_FALSE(result.name.GetText().empty());
    const std::wstring name = result.name.GetText();

    auto plotData = std::make_shared<ktPlotData>();
    plotData->SetVariable(VariableK());
    plotData->AddOutput(result);
    // Over this range the length runs from 1 at k = 0 to the square root of 17, about 4.123, at k
    // = 4.
    plotData->rangeStart = 0.0;
    plotData->rangeEnd = 4.0;
    const ktItemLock<ktPlotBox> plot(document.AddPlotBox(ktBoxRect{10.0, 10.0, 90.0, 70.0}, plotData));
    auto tableData = std::make_shared<ktTableData>();
    tableData->SetVariable(VariableK());
    tableData->AddOutput(result);
    tableData->rows = 5;
    tableData->start = 0.0;
    tableData->end = 4.0;
    const ktItemLock<ktTableBox> table(document.AddTableBox(ktBoxRect{110.0, 10.0, 70.0, 50.0}, tableData));
    ASSERT_TRUE(plot && table);
    ASSERT_NE(plot->GetWindow(), nullptr);
    ASSERT_NE(table->GetWindow(), nullptr);

    const wxBitmap bitmap = Paint();
    SavePlotsBitmap(bitmap, "output_boxes_on_canvas");
    const wxImage image = bitmap.ConvertToImage();

    // The plot: its view fitted to the curve, its area the box's below the title.
    const wxRect box = BoxDeviceRect(*plot, *view.GetTransform());
    EXPECT_TRUE(InkNear(image, box.GetTopLeft() + wxPoint(1, 1), 1));  // the frame
    ASSERT_GT(plotData->bounds.width, 0.0);
    EXPECT_DOUBLE_EQ(plotData->bounds.x, 0.0);
    EXPECT_DOUBLE_EQ(plotData->bounds.width, 4.0);
    // The scales are pixels per unit, so scale times fitted extent is the size of the drawing
    // area.
    const int areaWidth = static_cast<int>(std::lround(plotData->scaleX * plotData->bounds.width));
    const int areaHeight = static_cast<int>(std::lround(plotData->scaleY * plotData->bounds.height));
    // The area keeps 5 pixels from the left and bottom edges, and the title takes the space above
    // it. GetBottom is the last row inside the box, hence the + 1: with a last row of 99 and an
    // area 80 high, the area starts at 15 and ends at row 94.
    const wxRect area(box.x + 5, box.GetBottom() - 5 - areaHeight + 1, areaWidth, areaHeight);
    ASSERT_EQ(area.width, box.width - 10);
    const ktChartView chart{plotData->centreX, plotData->centreY, plotData->scaleX, plotData->scaleY};
    const auto pixel = [&](double x, double y) { return ChartWorldToDevice(area, chart, x, y); };
    // The curve through (1, sqrt 2) and (3, sqrt 10), nowhere near (2.5, 4).
    EXPECT_TRUE(InkNear(image, pixel(1.0, std::sqrt(2.0)), 2));
    EXPECT_TRUE(InkNear(image, pixel(3.0, std::sqrt(10.0)), 2));
    // At k = 2.5 the curve is at about 2.69, far below 4. This shows that the two checks above do
    // not pass just because the area is filled.
    EXPECT_FALSE(InkNear(image, pixel(2.5, 4.0), 3));
    // m = 0 lies below the view: the k axis runs along a tick row near the bottom.
    const ktAxisLayout axis =
        LayoutChartXAxis(area.width, area.height, chart, "k", [](const wxString&) { return wxSize(8, 10); });
    EXPECT_EQ(axis.placement, 2);
    // The axis line is given relative to the centre of the area, so half the height is added to
    // get a bitmap row.
    const int axisRow = area.y + area.height / 2 + axis.line.from.y;
    EXPECT_GT(axisRow, area.y + area.height / 2);
    // Left, middle and right are probed with distance 0, so the line must lie exactly on this row
    // and cross the whole area.
    for (const int x : {area.x + 10, area.x + area.width / 2, area.GetRight() - 10}) {
        EXPECT_TRUE(InkNear(image, wxPoint(x, axisRow), 0)) << x;
    }

    // The table: k from 0 to 4 and the length.
    auto* window = dynamic_cast<ktTableBoxWindow*>(table->GetWindow());
    ASSERT_NE(window, nullptr);
    ktTable* grid = window->GetTable();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColLabelValue(0), "k");
    EXPECT_EQ(grid->GetColLabelValue(1), wxString(name));
    // Five rows from 0 to 4 are 4 / (5 - 1) = 1 apart, so k equals the row number. Row 2 reads
    // 2.000000 and 2.236068.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(grid->GetCellValue(r, 0), wxString::Format("%d.000000", r));
        EXPECT_EQ(grid->GetCellValue(r, 1), wxString::Format("%f", std::sqrt(r * r + 1.0)));
    }
    const wxRect tableBox = BoxDeviceRect(*table, *view.GetTransform());
    EXPECT_TRUE(InkNear(image, tableBox.GetTopLeft() + wxPoint(1, 1), 1));
    // Ink anywhere in a square of 25 by 25 pixels inside the table is enough here; the values
    // themselves were compared above.
    EXPECT_TRUE(InkNear(image, tableBox.GetTopLeft() + wxPoint(tableBox.width / 3, tableBox.height / 2), 12));

    // Drawing left the document's variable at its value.
    const RVVariable* k = VariableK().GetValue().As<RVVariable>();
    ASSERT_NE(k, nullptr);
    EXPECT_NEAR(k->StoredValue().GetValue(), 2.0, 1e-9);
}

TEST_F(OutputBoxesOnCanvas, BoxesPickAndTheirWindowsGoWithThem) {
    auto plotData = std::make_shared<ktPlotData>();
    plotData->SetVariable(VariableK());
    plotData->AddOutput(MeasureResult());
    const ktItemWeakRef plot = document.AddPlotBox(ktBoxRect{10.0, 10.0, 60.0, 40.0}, plotData);
    // Painting comes first, so that the view has recorded the items before its shape cache is
    // asked for the plot.
    Paint();
    const wxRect box = BoxDeviceRect(*ktItemLock<ktPlotBox>(plot), *view.GetTransform());
    dvShapeSet shapes;
    ASSERT_TRUE(view.GetShapeCache().GetShapes(plot, shapes));
    EXPECT_TRUE(shapes.GetBounds().Contains(box.GetTopLeft() + wxPoint(box.width / 2, box.height / 2)));

    // The hidden frame is a top-level window while the box lives and is gone with it.
    const size_t before = wxTopLevelWindows.GetCount();
    // A table without variable or outputs still gets its window.
    document.AddTableBox(ktBoxRect{100.0, 10.0, 60.0, 40.0}, std::make_shared<ktTableData>());
    EXPECT_EQ(wxTopLevelWindows.GetCount(), before + 1);
    document.Clear();
    EXPECT_EQ(wxTopLevelWindows.GetCount(), before - 1);
}

}  // namespace test_output_boxes_on_canvas
}  // namespace qb
