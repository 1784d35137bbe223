// Plot and table boxes on their own (no window factory unless a test installs one), and
// the cells of value tables computed with the real engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "doc/items/boxes/picture.h"
#include "doc/items/boxes/text.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
#include "doc/items/boxes/table_cells.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/sym_expression.h"

namespace qb {
namespace test_output_boxes {

const wxString kInfinity(wxUniChar(0x221E));

ktVariable NamedVariable(const wchar_t* name) {
    return ktVariable(HBName(std::wstring(name)), SymScalar(std::wstring(name), HBReal(1.0)), false);
}

// A complete result named `name` whose value is the parsed text.
ktResult NamedOutput(const wchar_t* name, const wchar_t* text) {
    ktResult output(ktValuePtr(std::wstring(text)), ktResult::kStateComplete);
    output.name = HBName(std::wstring(name));
    return output;
}

ktTableData TableOf(const wchar_t* variable, int rows, double start, double end,
                    const std::vector<ktResult>& outputs) {
    ktTableData data;
    data.SetVariable(NamedVariable(variable));
    data.rows = rows;
    data.start = start;
    data.end = end;
    for (const ktResult& output : outputs) data.AddOutput(output);
    return data;
}

// Result records read their option defaults from the configuration.
class OutputBoxItems : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;
};
class TableCells : public OutputBoxItems {};

std::vector<wxString> Column(const ktTableCells& cells, size_t column) {
    std::vector<wxString> values;
    for (const auto& row : cells.rows) values.push_back(row.at(column));
    return values;
}

// --- The items ---------------------------------------------------------------------------

TEST_F(OutputBoxItems, KindsAndCategoriesOfPlotsAndTables) {
    const ktPlotBox plot(ktBoxRect{0, 0, 200, 100}, nullptr);
    const ktTableBox table(ktBoxRect{0, 0, 200, 100}, nullptr);
    EXPECT_EQ(plot.GetKindName(), L"plot");
    EXPECT_EQ(plot.GetDisplayKind(), kPlotDisplayKind);
    EXPECT_EQ(plot.GetCategory(), ktItemCategory::kNone);
    EXPECT_EQ(plot.GetDrawCategory(), ktItemCategory::kNone);
    EXPECT_EQ(table.GetKindName(), L"table");
    EXPECT_EQ(table.GetDisplayKind(), kTableDisplayKind);
    EXPECT_EQ(table.GetCategory(), ktItemCategory::kNone);
    EXPECT_EQ(table.GetDrawCategory(), ktItemCategory::kNone);
    // A null data pointer gives fresh data; without a factory there is no window.
    ASSERT_NE(plot.GetPlot(), nullptr);
    EXPECT_EQ(plot.GetPlot()->rangeEnd, 10.0);
    ASSERT_NE(table.GetTable(), nullptr);
    EXPECT_EQ(plot.GetWindow(), nullptr);
    EXPECT_EQ(table.GetWindow(), nullptr);
}

// A visitor that overrides nothing reaches Visit; one that overrides the box visits gets them.
TEST_F(OutputBoxItems, VisitsReachTheirOwnOperationOrTheGeneralOne) {
    struct General : ktItemVisitor {
        int visits = 0;
        void Visit(ktItem&, const ktItemWeakRef&) override { ++visits; }
    };
    struct Boxes : ktItemVisitor {
        int plots = 0;
        int tables = 0;
        void VisitPlotBox(ktPlotBox&, const ktItemWeakRef&) override { ++plots; }
        void VisitTableBox(ktTableBox&, const ktItemWeakRef&) override { ++tables; }
    };
    auto plot = std::make_shared<ktPlotBox>(ktBoxRect{0, 0, 10, 10}, nullptr);
    auto table = std::make_shared<ktTableBox>(ktBoxRect{0, 0, 10, 10}, nullptr);
    General general;
    Boxes boxes;
    for (const ktItemPtr& item : std::vector<ktItemPtr>{plot, table}) {
        item->Accept(general, item);
        item->Accept(boxes, item);
    }
    EXPECT_EQ(general.visits, 2);
    EXPECT_EQ(boxes.plots, 1);
    EXPECT_EQ(boxes.tables, 1);
}

TEST_F(OutputBoxItems, TheBoxSharesTheDataItWasGiven) {
    auto data = std::make_shared<ktTableData>();
    ktTableBox box(ktBoxRect{0, 0, 10, 10}, data);
    box.OnResult(NamedOutput(L"m", L"t"));  // not shown: nothing added
    data->AddOutput(NamedOutput(L"m", L"t"));
    box.OnResult(NamedOutput(L"m", L"2*t"));
    box.RenameOutput(L"m", L"d");
    EXPECT_EQ(box.GetTable()->GetOutputCount(), 1);
    EXPECT_EQ(data->GetOutputName(0), L"d");
    EXPECT_EQ(data->GetOutputSource(0).GetExpression().ToText(15),
              NamedOutput(L"x", L"2*t").source.GetExpression().ToText(15));
}

// Outputs 0 and 2 of three do not use the plotting variable (one of them is no scalar):
// both go, highest index first, and one output remains.
TEST_F(OutputBoxItems, PruningKeepsOnlyScalarOutputsOfThePlottingVariable) {
    auto data = std::make_shared<ktPlotData>();
    data->SetVariable(NamedVariable(L"t"));
    data->AddOutput(NamedOutput(L"a", L"x^2"));
    data->AddOutput(NamedOutput(L"b", L"sin(t)+x"));
    ktResult vector = NamedOutput(L"c", L"t");
    vector.source = ktValuePtr();  // no expression at all
    data->AddOutput(vector);
    ktPlotBox plot(ktBoxRect{0, 0, 10, 10}, data);
    EXPECT_FALSE(plot.PruneOutputs());
    ASSERT_EQ(data->GetOutputCount(), 1);
    EXPECT_EQ(data->GetOutputName(0), L"b");

    data->SetVariable(NamedVariable(L"u"));
    EXPECT_TRUE(plot.PruneOutputs()) << "no output left against u";
    EXPECT_EQ(data->GetOutputCount(), 0);
}

TEST_F(OutputBoxItems, TheVariableIsUsedWhenTheEngineListsItsName) {
    auto data = std::make_shared<ktPlotData>();
    data->SetVariable(NamedVariable(L"t"));
    const ktPlotBox plot(ktBoxRect{0, 0, 10, 10}, data);
    VariableValueArray values;
    values.variables = {SymScalar(std::wstring(L"s"), HBReal(0.0))};
    values.fixed = {0};
    EXPECT_FALSE(plot.UsesVariable(values));
    values.variables.push_back(SymScalar(std::wstring(L"t"), HBReal(3.0)));
    values.fixed.push_back(0);
    EXPECT_TRUE(plot.UsesVariable(values));
    EXPECT_FALSE(plot.UsesVariable(VariableValueArray{}));
}

// Rebinding puts the engine's variable node into the outputs, so that setting that node
// changes what the outputs evaluate to.
TEST_F(OutputBoxItems, RefreshingRebindsTheOutputsToTheEnginesVariableNodes) {
    auto data = std::make_shared<ktTableData>();
    data->SetVariable(NamedVariable(L"t"));
    data->AddOutput(NamedOutput(L"m", L"3*t+1"));
    data->AddOutput(NamedOutput(L"n", L"t"));
    ktTableBox table(ktBoxRect{0, 0, 10, 10}, data);
    VariableValueArray values;
    const SymScalar engineT(std::wstring(L"t"), HBReal(2.0));
    values.variables = {engineT};
    values.fixed = {0};
    table.RefreshCells(values);
    for (int i = 0; i < 2; ++i) {
        const SymScalar output = data->GetOutputValue(i);
        EXPECT_NEAR(output.EvaluateAt(engineT, HBReal(5.0)).GetValue(), i == 0 ? 16.0 : 5.0, 1e-12)
            << "output " << i;
    }
}

// --- The windows -------------------------------------------------------------------------

// Windows that note what their box asks of them.
struct WindowLog {
    std::vector<std::string> calls;
};

class RecordingPlotWindow : public ktPlotWindow {
  public:
    explicit RecordingPlotWindow(WindowLog& log) : log_(log) {}
    void SetPlotData(const ktPlotDataPtr&) override { log_.calls.push_back("plot data"); }
    void RebuildLayers() override { log_.calls.push_back("rebuild"); }
    void UpdateResult(const ktResult& output) override {
        log_.calls.push_back("result " + wxString(output.name.GetText()).ToStdString());
    }
    void RenameOutput(const std::wstring&, const std::wstring&) override { log_.calls.push_back("rename"); }
    void ConsolidateVariables(const VariableValueArray&) override { log_.calls.push_back("consolidate"); }
    void Draw(wxDC&, const ktBoxRect&, double, int) override {}

  private:
    WindowLog& log_;
};

class RecordingTableWindow : public ktTableWindow {
  public:
    explicit RecordingTableWindow(WindowLog& log) : log_(log) {}
    void SetTableData(const ktTableDataPtr&) override { log_.calls.push_back("table data"); }
    void FillCells() override { log_.calls.push_back("fill"); }
    void Draw(wxDC&, const ktBoxRect&, double, int) override {}

  private:
    WindowLog& log_;
};

class RecordingWindowFactory : public ktOutputWindowFactory {
  public:
    explicit RecordingWindowFactory(WindowLog& log) : log_(log) {}
    std::unique_ptr<ktPlotWindow> MakePlotWindow(const ktPlotDataPtr&) override {
        log_.calls.push_back("make plot");
        return std::make_unique<RecordingPlotWindow>(log_);
    }
    std::unique_ptr<ktTableWindow> MakeTableWindow(const ktTableDataPtr&) override {
        log_.calls.push_back("make table");
        return std::make_unique<RecordingTableWindow>(log_);
    }

  private:
    WindowLog& log_;
};

class OutputBoxWindows : public OutputBoxItems {
  protected:
    void SetUp() override { ktOutputWindowFactory::Install(std::make_unique<RecordingWindowFactory>(log)); }
    void TearDown() override { ktOutputWindowFactory::Install(nullptr); }
    WindowLog log;
};

// The data changes in the box; the window only hears what it must rebuild: curves after a
// removal or new data, a result or a name for its layers, the variables for its layers, and
// a refill of the grid after rebinding.
TEST_F(OutputBoxWindows, BoxesTellTheirWindowsWhatToRebuild) {
    auto plotData = std::make_shared<ktPlotData>();
    plotData->AddOutput(NamedOutput(L"m", L"t"));
    ktPlotBox plot(ktBoxRect{0, 0, 10, 10}, plotData);
    ASSERT_NE(plot.GetWindow(), nullptr);
    plot.OnResult(NamedOutput(L"m", L"2*t"));
    plot.RenameOutput(L"m", L"n");
    plot.RefreshLayers(VariableValueArray{});
    plot.RemoveOutput(NamedOutput(L"n", L"t"));
    plot.SetPlot(nullptr);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"make plot", "result m", "rename", "consolidate", "rebuild",
                                                   "plot data"}));
    EXPECT_EQ(plotData->GetOutputCount(), 0) << "the removal reached the data";
    EXPECT_NE(plot.GetPlot(), plotData) << "a null plot gives fresh data";

    log.calls.clear();
    ktTableBox table(ktBoxRect{0, 0, 10, 10}, nullptr);
    ASSERT_NE(table.GetWindow(), nullptr);
    table.OnResult(NamedOutput(L"m", L"t"));
    table.RefreshCells(VariableValueArray{});
    table.SetTable(std::make_shared<ktTableData>());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"make table", "fill", "table data"}));
}

// --- The cells ---------------------------------------------------------------------------

TEST_F(TableCells, RowsStepFromStartToEndInEitherDirection) {
    struct Case {
        int rows;
        double start;
        double end;
        std::vector<wxString> variableColumn;
    };
    const Case cases[] = {
        {3, 0.0, 1.0, {"0.000000", "0.500000", "1.000000"}},
        {1, 2.5, 9.0, {"2.500000"}},  // one row: step 0, just the start
        {3, 4.0, 1.0, {"4.000000", "2.500000", "1.000000"}},  // start above end runs downwards
        {0, 0.0, 1.0, {}},
    };
    for (const Case& c : cases) {
        const ktTableCells cells = ComputeTableCells(TableOf(L"t", c.rows, c.start, c.end, {NamedOutput(L"m", L"2*t")}));
        EXPECT_EQ(Column(cells, 0), c.variableColumn) << c.rows << " rows from " << c.start;
        ASSERT_EQ(cells.rows.size(), c.variableColumn.size());
    }
}

// Rows at t = -1, 0 and 1: a logarithm's pole shows the infinity sign (after "-" for minus
// infinity); a division by zero and a square root of a negative number are undefined.
TEST_F(TableCells, ValuesPolesAndUndefinedPlaces) {
    const ktTableCells cells = ComputeTableCells(TableOf(
        L"t", 3, -1.0, 1.0,
        {NamedOutput(L"d", L"2*t+1"), NamedOutput(L"p", L"ln(t)"), NamedOutput(L"q", L"-ln(t)"),
         NamedOutput(L"r", L"1/t"), NamedOutput(L"s", L"sqrt(t)")}));
    EXPECT_EQ(cells.labels, (std::vector<wxString>{"t", "d", "p", "q", "r", "s"}));
    EXPECT_EQ(Column(cells, 0), (std::vector<wxString>{"-1.000000", "0.000000", "1.000000"}));
    EXPECT_EQ(Column(cells, 1), (std::vector<wxString>{"-1.000000", "1.000000", "3.000000"}));
    EXPECT_EQ(Column(cells, 2)[1], wxS("-") + kInfinity);
    EXPECT_EQ(Column(cells, 3)[1], kInfinity);
    EXPECT_EQ(Column(cells, 4), (std::vector<wxString>{"-1.000000", "Indeterminate", "1.000000"}));
    EXPECT_EQ(Column(cells, 5)[0], "Indeterminate");
    EXPECT_EQ(Column(cells, 5)[2], "1.000000");
}

TEST_F(TableCells, WithoutAScalarOutputTheVariableColumnStaysEmpty) {
    ktResult none = NamedOutput(L"v", L"t");
    none.source = ktValuePtr();
    const ktTableCells cells = ComputeTableCells(TableOf(L"t", 2, 0.0, 1.0, {none}));
    EXPECT_EQ(cells.labels, (std::vector<wxString>{"t", "v"}));
    ASSERT_EQ(cells.rows.size(), 2u);
    EXPECT_EQ(Column(cells, 0), (std::vector<wxString>{"", ""}));
    EXPECT_EQ(Column(cells, 1), (std::vector<wxString>{"", ""}));
}

TEST_F(TableCells, TheTableAsTextHasALineOfLabelsThenOneLinePerRow) {
    const ktTableBox box(ktBoxRect{0, 0, 10, 10},
                         std::make_shared<ktTableData>(TableOf(L"t", 2, 0.0, 1.0, {NamedOutput(L"m", L"t+1")})));
    EXPECT_EQ(box.GetText(), "t\tm\n0.000000\t1.000000\n1.000000\t2.000000\n");
}

// Every box answers the content record it shows: plot and table boxes their data, shared
// with whoever made it; pictures and texts none.
TEST_F(OutputBoxItems, EachBoxAnswersTheContentItShows) {
    const ktBoxRect rect{10, 20, 100, 50};
    const auto plot = std::make_shared<ktPlotData>();
    const auto table = std::make_shared<ktTableData>();
    const struct {
        const char* name;
        std::shared_ptr<ktResizeableBox> box;
        std::shared_ptr<ktVisualOutputData> content;
    } cases[] = {
        {"plot box", std::make_shared<ktPlotBox>(rect, plot), plot},
        {"table box", std::make_shared<ktTableBox>(rect, table), table},
        {"picture", std::make_shared<ktPicture>(rect), nullptr},
        {"text", std::make_shared<ktText>(rect), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(c.box->GetContentData(), c.content) << c.name;
}

}  // namespace test_output_boxes
}  // namespace qb
