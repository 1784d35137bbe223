// Plot and table boxes in a document: adding them, and keeping them in step with the
// document's results, names, variables and deletions.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/values/distance.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
#include "doc/model/doc_xml_command_processor.h"
#include "doc/model/item_set.h"
#include "doc/model/results/tests/results_test_support.h"
#include "doc/model/tests/doc_test_support.h"
#include "engine/notation/layout/mui_string.h"

#include <wx/app.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qb {
namespace test_plot_table_boxes {

class PlotTableBoxes : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override {
        document.StopAllEvaluations();
        DestroyDefaultDisplayProperties();
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }

    // The distance of (0, 0) and (3, 4), measured symbolically under the name.
    ktItemWeakRef Distance(const wchar_t* name) {
        const ktItemWeakRef measure = document.AddDistanceMeasure(Point(0, 0), Point(3, 4), 0, nullptr, nullptr, false);
        EXPECT_TRUE(document.RenameResult(measure, wxString(name)));
        return measure;
    }

    // The engine's variable of the name, made by a distance constraint valued by it.
    ktItemWeakRef EngineVariable(const wchar_t* name) {
        const ktItemWeakRef constraint =
            document.AddDistanceConstraint(Point(10, 0), Point(10, 1), ktValuePtr(std::wstring(name)));
        EXPECT_FALSE(constraint.expired());
        return constraint;
    }

    // A formula box of the typed text under the name.
    ktItemWeakRef Expression(const wchar_t* text, const wchar_t* name) {
        const ktItemLock<ktExpression> expression(
            document.AddExpression(s_point(HBReal(0.0), HBReal(0.0)), MUIRef(new MUIString(text)), 0, nullptr, nullptr, 0));
        EXPECT_TRUE(expression);
        if (expression) {
            EXPECT_TRUE(document.RenameResult(expression.GetReference(), wxString(name)));
        }
        return expression.GetReference();
    }

    static ktResult ResultOf(const ktItemWeakRef& item) {
        ktResult result;
        if (const ktItemPtr locked = item.lock()) locked->GetResult(result, 0);
        return result;
    }

    // Data against the named variable showing the current results of the items.
    template <class Data>
    static std::shared_ptr<Data> DataOf(const wchar_t* variable, const std::vector<ktItemWeakRef>& outputs) {
        auto data = std::make_shared<Data>();
        data->SetVariable(ktVariable(HBName(std::wstring(variable)), SymScalar(std::wstring(variable), HBReal(0.0)), false));
        for (const ktItemWeakRef& output : outputs) data->AddOutput(ResultOf(output));
        return data;
    }
    ktItemWeakRef Plot(const wchar_t* variable, const std::vector<ktItemWeakRef>& outputs) {
        return document.AddPlotBox(ktBoxRect{0, 0, 100, 100}, DataOf<ktPlotData>(variable, outputs));
    }
    ktItemWeakRef Table(const wchar_t* variable, const std::vector<ktItemWeakRef>& outputs) {
        auto data = DataOf<ktTableData>(variable, outputs);
        data->rows = 3;
        data->end = 2.0;
        return document.AddTableBox(ktBoxRect{0, 0, 100, 100}, data);
    }

    void Delete(const std::vector<ktItemWeakRef>& items) {
        document.SelectItems(ktItemWeakList(items.begin(), items.end()), true, true);
        document.MarkSelectionOutOfDate();
        document.DeleteSelectedItems();
    }

    std::set<const ktItem*> Selected() {
        std::set<const ktItem*> selected;
        for (const ktItemWeakRef& item : document.GetSelectedItems()) selected.insert(item.lock().get());
        return selected;
    }

    // Waits for every evaluation and delivers the results to the document.
    void DeliverResults() {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }

    ktDoc document;
};

std::vector<std::wstring> OutputNames(const ktVisualOutputData& data) {
    std::vector<std::wstring> names;
    for (int i = 0; i < data.GetOutputCount(); ++i) names.push_back(data.GetOutputName(i));
    return names;
}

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

// Deleting a measurement that is the only output of a table and one of two outputs of a
// plot: the table box goes in the same removal, the plot keeps its other output.
TEST_F(PlotTableBoxes, DeletingAnOutputTakesAlongTheBoxesLeftEmpty) {
    EngineVariable(L"t");
    const ktItemWeakRef a = Distance(L"a");
    const ktItemWeakRef b = Expression(L"t^2", L"b");
    const ktItemWeakRef table = Table(L"t", {a});
    const ktItemLock<ktPlotBox> plot(Plot(L"t", {a, b}));
    const ktItemLock<ktTableBox> otherTable(Table(L"t", {b}));
    const std::size_t steps = document.GetCommandProcessor()->GetCount();

    Delete({a});
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), steps + 1) << "one removal step";
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(table.expired()) << "the table had nothing else to show";
    EXPECT_FALSE(b.expired());
    ASSERT_FALSE(plot.GetReference().expired());
    EXPECT_EQ(OutputNames(*plot->GetPlot()), std::vector<std::wstring>{L"b"});
    EXPECT_EQ(OutputNames(*otherTable->GetTable()), std::vector<std::wstring>{L"b"});
}

// A box that already shows nothing goes with any deletion, even of an item that is no
// output at all; the boxes with outputs stay.
TEST_F(PlotTableBoxes, ABoxWithoutOutputsGoesWithAnyDeletion) {
    EngineVariable(L"t");
    const ktItemWeakRef b = Expression(L"t^2", L"b");
    const ktItemWeakRef emptyPlot = Plot(L"t", {});
    const ktItemWeakRef emptyTable = Table(L"t", {});
    const ktItemWeakRef kept = Plot(L"t", {b});
    Delete({Point(5, 5)});
    EXPECT_TRUE(emptyPlot.expired());
    EXPECT_TRUE(emptyTable.expired());
    EXPECT_FALSE(kept.expired());
}

// A complete result reaches every box showing it; a plot whose only output does not use
// its variable is then deleted, and the user's selection is the same afterwards. Tables are
// not pruned.
TEST_F(PlotTableBoxes, ACompleteResultRefreshesTheBoxesAndRemovesPlotsLeftWithout) {
    EngineVariable(L"t");
    const ktItemWeakRef a = Distance(L"a");
    const ktItemWeakRef plot = Plot(L"t", {a});
    const ktItemLock<ktTableBox> table(Table(L"t", {a}));
    const ktItemWeakRef point = Point(7, 7);
    document.SelectItems({point}, true, true);
    document.MarkSelectionOutOfDate();
    const std::set<const ktItem*> before = Selected();

    document.Recompute(false);
    DeliverResults();
    EXPECT_TRUE(plot.expired()) << "the distance does not depend on t";
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetTable()->GetOutput(0).state, ktResult::kStateComplete);
    EXPECT_EQ(Selected(), before);
}

// Renaming a result renames it in every plot and table that shows it.
TEST_F(PlotTableBoxes, RenamingAResultRenamesItsOutputs) {
    EngineVariable(L"t");
    const ktItemWeakRef b = Expression(L"t^2", L"b");
    const ktItemLock<ktPlotBox> plot(Plot(L"t", {b}));
    const ktItemLock<ktTableBox> table(Table(L"t", {b}));
    ASSERT_TRUE(document.RenameResult(b, wxS("c")));
    EXPECT_EQ(OutputNames(*plot->GetPlot()), std::vector<std::wstring>{L"c"});
    EXPECT_EQ(OutputNames(*table->GetTable()), std::vector<std::wstring>{L"c"});
}

// After the variables changed, boxes on an engine variable are rebound to the engine's own
// node; a box whose variable the engine does not have is deleted, the selection kept.
TEST_F(PlotTableBoxes, VariableChangesRebindTheBoxesOrRemoveThem) {
    EngineVariable(L"t");
    const ktItemWeakRef b = Expression(L"t^2", L"b");
    const ktItemLock<ktTableBox> table(Table(L"t", {b}));
    const ktItemWeakRef orphan = Plot(L"u", {b});
    const ktItemWeakRef point = Point(7, 7);
    document.SelectItems({point}, true, true);
    document.MarkSelectionOutOfDate();
    const std::set<const ktItem*> before = Selected();

    VariableValueArray values;
    document.GetEngineVariableValues(values);
    ASSERT_EQ(values.Count(), 1) << "the expression's t is the engine's variable";
    document.UpdatePlotsAndTables();
    EXPECT_TRUE(orphan.expired());
    ASSERT_TRUE(table);
    EXPECT_EQ(Selected(), before);
    // The table's output now holds the engine's node of t.
    EXPECT_NEAR(table->GetTable()->GetOutputValue(0).EvaluateAt(values.variables[0], HBReal(3.0)).GetValue(), 9.0, 1e-12);
    EXPECT_EQ(table->GetText(), "t\tb\n0.000000\t0.000000\n1.000000\t1.000000\n2.000000\t4.000000\n");
    // Filling the rows leaves the document's variable where it was.
    VariableValueArray after;
    document.GetEngineVariableValues(after);
    ASSERT_EQ(after.Count(), 1);
    EXPECT_EQ(after.variables[0].Value(), values.variables[0].Value());
    SymScalar reread = after.variables[0];
    reread.Reevaluate();
    EXPECT_EQ(reread.Value(), values.variables[0].Value());
}

// Deleting the only user of a variable deletes the engine's variable, and with it the
// boxes plotted or tabulated against it; what else is selected stays selected.
TEST_F(PlotTableBoxes, DeletingTheItemThatMadeAVariableRemovesItsBoxes) {
    const ktItemWeakRef constraint = EngineVariable(L"t");
    const ktItemWeakRef b = Expression(L"t^2", L"b");
    const ktItemWeakRef plot = Plot(L"t", {b});
    const ktItemWeakRef table = Table(L"t", {b});
    Delete({constraint});
    VariableValueArray values;
    document.GetEngineVariableValues(values);
    EXPECT_EQ(values.Count(), 0);
    EXPECT_TRUE(plot.expired());
    EXPECT_TRUE(table.expired());
    EXPECT_FALSE(b.expired());
}

// While a file or an undo step is read the variables come after the items: no box may be
// judged by them then.
TEST_F(PlotTableBoxes, NoBoxIsRemovedWhileTheDocumentLoads) {
    const ktItemWeakRef b = Expression(L"t^2", L"b");
    const ktItemWeakRef orphan = Plot(L"u", {b});
    {
        const ktDoc::LoadLock loading(&document);
        document.UpdatePlotsAndTables();
        EXPECT_FALSE(orphan.expired());
    }
    document.UpdatePlotsAndTables();
    EXPECT_TRUE(orphan.expired());
}

}  // namespace test_plot_table_boxes
}  // namespace qb
