// Plot and table boxes in a document: adding them, and keeping them in step with the
// document's results, names, variables and deletions.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/plot_box.h"
#include "doc/items/table_box.h"
#include "doc/model/item_set.h"
#include "doc/model/results/tests/results_test_support.h"
#include "doc/model/tests/doc_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace test_plot_table_boxes {

class PlotTableBoxes : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktDoc document;
};

// Every add makes a new box holding the very data it was given, and marks the document
// modified; there is no equivalence search for boxes.
TEST_F(PlotTableBoxes, EveryAddMakesANewBoxOnTheGivenData) {
    const ktBoxRect rect{10.0, 20.0, 200.0, 150.0};
    auto plotData = std::make_shared<ktPlotData>();
    auto tableData = std::make_shared<ktTableData>();
    const size_t before = document.GetItemSet()->Size();

    const ktItemLock<ktPlotBox> plot(document.AddPlotBox(rect, plotData));
    const ktItemLock<ktPlotBox> samePlace(document.AddPlotBox(rect, plotData));
    const ktItemLock<ktTableBox> table(document.AddTableBox(rect, tableData));
    const ktItemLock<ktTableBox> fresh(document.AddTableBox(rect, nullptr));
    ASSERT_TRUE(plot && samePlace && table && fresh);
    EXPECT_NE(plot.Get(), samePlace.Get());
    EXPECT_EQ(document.GetItemSet()->Size(), before + 4);
    EXPECT_EQ(plot->GetPlot(), plotData);
    EXPECT_EQ(table->GetTable(), tableData);
    EXPECT_NE(fresh->GetTable(), nullptr);
    EXPECT_EQ(plot->GetRect().width, 200.0);
    EXPECT_TRUE(document.IsModified());
}

}  // namespace test_plot_table_boxes
}  // namespace qb
