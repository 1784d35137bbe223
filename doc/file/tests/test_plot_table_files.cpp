// Plot and table boxes through the document text: the "plot" and "table" elements the writer
// produces (after the measurements and expressions they name), the chart's and grid's state
// and looks back after save and open, each box with data of its own, outputs found again by
// name, and the damaged or foreign texts a reader meets: partial view bounds, names that
// match nothing, a variable the document does not have, absurd row counts. Undo steps are
// snapshots in this format, so adding a box must undo and redo to the very same text.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/plot_table_element_handlers.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/distance.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/point.h"
#include "doc/items/boxes/table_box.h"
#include "doc/items/boxes/table_cells.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {
namespace test_plot_table_files {

namespace fs = std::filesystem;
using document_text::Count;
using document_text::SnapshotText;
using document_text::WithIdsNumbered;

// Two writes of one figure differ only in item ids and evaluation numbers, and in the
// number an evaluated value notes beside each of its variables (the variable's value when
// the value was last evaluated, which a reopened figure need not have evaluated at).
std::string Comparable(const std::string& text) {
    // The delimiter "re" lets the raw patterns hold quotes and brackets unescaped. Only the number
    // inside each attribute is replaced, so value_id="-12" becomes value_id="#" while the
    // attribute itself stays: a text that lacks the attribute still differs from one that has it.
    // The two patterns are static, so they are compiled once.
    static const std::regex number(R"re( value_id="-?\d+")re");
    static const std::regex variableValue(R"re(variable-value = "[^"]*")re");
    return std::regex_replace(std::regex_replace(WithIdsNumbered(text), number, " value_id=\"#\""), variableValue,
                              "variable-value = \"#\"");
}

// Collects the items of one class by a dynamic cast over the draw order, skipping all others. The
// result follows the draw order, and the tests with two boxes still tell them apart by their
// contents instead of their position.
template <typename Box>
std::vector<std::shared_ptr<Box>> BoxesOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Box>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        if (auto box = std::dynamic_pointer_cast<Box>(item)) found.push_back(box);
    }
    return found;
}

// Waits in three stages: for this item's own evaluation, then for evaluations still running
// elsewhere, then for the events they queued. The loop asks again after each round because
// handling an event may queue another. Without an application object there is no queue to empty,
// and the last stage is skipped.
void Delivered(ktItemSymbolicResult& item) {
    results_test_support::WaitForEnd(item.GetEvaluation());
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
}

// Every measure and expression evaluated, so that two texts of one figure agree.
void CompleteResults(ktDoc& document) {
    // Recomputing comes first so that the waits below cover the evaluations it starts. Items that
    // are not symbolic results, such as points, fail the cast and are passed over.
    document.Recompute(false);
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        if (auto* result = dynamic_cast<ktItemSymbolicResult*>(item.get())) Delivered(*result);
    }
}

// Reads a text as undo does: inside a step. A byte-order mark kept by the narrowing goes.
bool LoadDocumentText(ktDoc& document, std::string text) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The erased count has to equal the length of the literal. The text is taken by value,
    // so the caller's copy keeps its mark.
    if (text.rfind("<BOM>", 0) == 0) text.erase(0, 5);
    ktDocFileIO io;
    ktDoc::CommandScope step(&document, wxS("Load File"));
    return io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The text with every match of the pattern replaced.
std::string Edited(const std::string& text, const std::string& pattern, const std::string& replacement) {
    // The replacement may use $1 for the first captured group. A pattern that matches nothing
    // gives the text back unchanged and reports no error, so a test whose pattern no longer fits
    // the writer's output would quietly run on the unedited text.
    return std::regex_replace(text, std::regex(pattern), replacement);
}

MUIRef Typed(const wchar_t* text) { return MUIRef(new MUIString(text)); }

// Points A (0, 0) and B (3, 4), the distance AB named d (5); C and D held apart by the
// variable x, and e = x^2.
void DrawOutputFigure(ktDoc& document) {
    // The whole figure is drawn in one step, so a test that adds boxes has a single step beneath
    // its own. Tests look the outputs up by the names d and e and the variable by x, so these
    // three names must stay as they are.
    ktDoc::CommandScope step(&document, wxS("Draw"));
    step.SetDiscard(false);
    const ktItemWeakRef a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
    // A and B have fixed coordinates, so d is the constant sqrt(3*3 + 4*4) = 5 and does not depend
    // on x. That makes it the opposite of e, which changes with x, and some tests need one kind
    // and some the other.
    const ktItemWeakRef d = document.AddDistanceMeasure(a, b, 0, nullptr, nullptr, false);
    EXPECT_TRUE(document.RenameResult(d, wxS("d")));
    const ktItemWeakRef c = document.AddPoint(s_point(HBReal(0.0), HBReal(-3.0)), HBReal(0.0));
    const ktItemWeakRef apart = document.AddPoint(s_point(HBReal(2.0), HBReal(-3.0)), HBReal(0.0));
    SymScalar x;
    EXPECT_TRUE(ktDoc::ParseVariableName(wxS("x"), x));
    // This constraint is what brings x into the document. Without it VariableOf would find no x,
    // and no plot or table could be built on this figure.
    EXPECT_FALSE(document.AddDistanceConstraint(c, apart, ktValuePtr(SymExpression(x))).expired());
    const ktItemWeakRef e =
        document.AddExpression(s_point(HBReal(1.0), HBReal(-2.0)), Typed(L"x^2"), 0, nullptr, nullptr, 0);
    EXPECT_TRUE(document.RenameResult(e, wxS("e")));
}

// The variable list is refreshed before the lookup so that it reflects the figure as just drawn. A
// failed lookup marks the test as failed but does not stop it: the caller then receives a
// default-constructed variable.
ktVariable VariableOf(ktDoc& document, const wchar_t* name) {
    document.GetVariables().Refresh();
    ktVariable variable;
    EXPECT_TRUE(document.GetVariables().GetVariable(name, variable)) << name;
    return variable;
}

// Measurements are searched first and expressions only if that fails, so d is found by the first
// call and e by the second. As with VariableOf, an unknown name fails the test and still returns a
// default-constructed result.
ktResult OutputOf(ktDoc& document, const wchar_t* name) {
    ktResult output;
    EXPECT_TRUE(document.FindMeasurementByName(name, output) || document.FindExpressionByName(name, output))
        << name;
    return output;
}

// Works for plots and tables alike, since both kinds of data are passed as ktVisualOutputData.
// Names are returned in output order, so comparing two lists checks the order as well as the
// contents.
std::vector<std::wstring> OutputNames(const ktVisualOutputData& data) {
    std::vector<std::wstring> names;
    for (int i = 0; i < data.GetOutputCount(); ++i) names.push_back(data.GetOutputName(i));
    return names;
}

// Makes a fresh data object on each call, so two boxes built from two calls start with nothing in
// common. Fields not set here keep their defaults; a test below relies on scaleX being 1 in that
// case.
ktPlotDataPtr PlotOf(ktDoc& document, const std::vector<const wchar_t*>& outputs, double min, double max) {
    auto data = std::make_shared<ktPlotData>();
    data->SetVariable(VariableOf(document, L"x"));
    for (const wchar_t* name : outputs) data->AddOutput(OutputOf(document, name));
    data->rangeStart = min;
    data->rangeEnd = max;
    return data;
}

// Both ends of the range count as rows: from 0 to 10 in 11 rows the step is (10 - 0) / (11 - 1) =
// 1, so row 3 stands for x = 3. The width and height maps start empty, which means default sizes
// throughout.
ktTableDataPtr TableOf(ktDoc& document, const std::vector<const wchar_t*>& outputs, double min, double max,
                       int rows) {
    auto data = std::make_shared<ktTableData>();
    data->SetVariable(VariableOf(document, L"x"));
    for (const wchar_t* name : outputs) data->AddOutput(OutputOf(document, name));
    data->start = min;
    data->end = max;
    data->rows = rows;
    return data;
}

// The box gets the looks as its own display properties, as the properties dialog leaves them.
template <typename Box, typename Data>
ktItemWeakRef AddBoxStep(ktDoc& document, const wxString& title, const ktBoxRect& rect, const Data& data,
                         const std::function<void(ktDisplayProperties&)>& looks = {}) {
    // One scope spans both the adding of the box and the setting of its looks, so a single undo
    // takes back both. Box has to be named by the caller, while Data is deduced from the argument.
    ktDoc::CommandScope step(&document, title);
    ktItemWeakRef added;
    // The choice is made at compile time, so the branch not taken is never instantiated. With an
    // ordinary if, plot data would also have to be accepted by AddTableBox, and table data by
    // AddPlotBox.
    if constexpr (std::is_same_v<Box, ktPlotBox>) {
        added = document.AddPlotBox(rect, data);
    } else {
        added = document.AddTableBox(rect, data);
    }
    const ktItemPtr box = added.lock();
    EXPECT_TRUE(box);
    // An omitted looks argument is an empty function, which tests false and leaves the box with
    // the properties it was made with. Otherwise the callback edits a copy of the block, which
    // takes effect only when it is set back on the box.
    if (box && looks) {
        ktDisplayProperties block = box->GetDisplayProperties();
        looks(block);
        box->SetDisplayProperties(block);
    }
    step.SetDiscard(false);
    return added;
}

// Builds looks in which the layers differ from each other, so a layer read into the wrong slot
// shows up. With shift 0, layer 3 has n = 3 and gets the colour (60, 225, 3) and the numbers 1 + 3
// = 4 and 100 + 0 = 100. The two remainders, by 4 and by 3, repeat together only after 12 layers.
ktPlotProperties PlotLooks(const wxString& title, const ktFontDescription& titleFont, int layerShift) {
    // Starting from the default properties gives the fields not set below, such as the axes font
    // and style, their ordinary values.
    ktPlotProperties looks = ktDisplayProperties().GetPlotProperties(kPlotDisplayKind);
    looks.SetTitle(title);
    looks.SetTitleFont(titleFont);
    looks.SetTitleColour(ktColour(200, 0, 40));
    looks.SetAxesColour(ktColour(10, 20, 30));
    looks.SetAxesWidth(3);
    for (int layer = 0; layer < ktPlotProperties::kLayerCount; ++layer) {
        const int n = layer + layerShift;
        looks.SetLayer(layer, ktColour(n * 20, 255 - n * 10, n), 1 + n % 4, 100 + n % 3);
    }
    return looks;
}

ktFontDescription BoldSwiss(int size) {
    ktFontDescription font = ktFontDescription::Swiss(size);
    font.weight = font_code::kWeightBold;
    font.faceName = wxS("Serif");
    return font;
}

// The file format installed before the fixture's document is made: a document takes it
// when it is constructed.
struct PlotTableFileFormat {
    PlotTableFileFormat() { InstallDocumentFileFormat(); }
};

// Each test gets a fixture of its own, with the output figure drawn anew and an empty undo history
// above it. Tests that read a text back do so into further documents, so the original stays
// available for comparison.
class PlotTableFilesTest : public ::testing::Test {
  protected:
    // Members are constructed in the order they are declared and destroyed in reverse. The
    // environment and the file format therefore exist before the original document is made, and
    // outlive it. Moving the document above them would break this.
    results_test_support::ResultsEnvironment environment;
    PlotTableFileFormat format;

    void SetUp() override {
        DrawOutputFigure(original);
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    // A plot of one output against x from -5 to 5, its chart panned and scaled.
    ktItemWeakRef AddPlotOf(const wchar_t* output) {
        // The chart values are set before the box is added, so they belong to the step that adds
        // it. They all differ from one another, which means that two attributes swapped by the
        // writer or the reader would be noticed.
        const ktPlotDataPtr data = PlotOf(original, {output}, -5.0, 5.0);
        data->scaleX = 20.0;
        data->scaleY = 10.0;
        data->centreX = 0.5;
        data->centreY = -0.25;
        return AddBoxStep<ktPlotBox>(original, wxS("Add Plot"), ktBoxRect{1.0, 2.0, 300.0, 200.0}, data);
    }
    // The table of d and e against x from 0 to 10 in 11 rows; grid column 1 (d's, after the
    // variable's) widened to 120,
    // row 3 made 40 high, and a default width and height entered that must not be stored.
    ktItemWeakRef AddTableOfDAndE() {
        // The map keys are grid columns and rows, not output numbers: column 0 shows x, column 1
        // shows d and column 2 shows e. The entries for column 0 and row 5 hold the default sizes
        // on purpose, to see them left out of the text.
        const ktTableDataPtr data = TableOf(original, {L"d", L"e"}, 0.0, 10.0, 11);
        data->columnWidths[0] = ktTableData::kDefaultColumnWidth;
        data->columnWidths[1] = 120;
        data->rowHeights[3] = 40;
        data->rowHeights[5] = ktTableData::kDefaultRowHeight;
        data->scrollY = 3;
        return AddBoxStep<ktTableBox>(original, wxS("Add Table"), ktBoxRect{-4.0, 6.0, 250.0, 150.0}, data);
    }

    ktDoc original;
    temporary_folder::TemporaryFolder folder_{"qb_plot_table_files_"};
};

// --- Plots ------------------------------------------------------------------------------------

TEST_F(PlotTableFilesTest, APlotOfDAgainstXIsWrittenLastWithItsChartAndOneLayer) {
    AddPlotOf(L"d");
    const std::string text = WithIdsNumbered(SnapshotText(original));
    // The pattern fixes the order of the attributes and their ten decimals. The view bounds were
    // never set on this plot, and they are written as four zeros instead of being left out.
    static const std::regex start(
        R"re(<plot id="#\d+" x="1\.0000000000" y="2\.0000000000" width="300\.0000000000" )re"
        R"re(height="200\.0000000000" x_scale="20\.0000000000" y_scale="10\.0000000000" )re"
        R"re(x_pan="0\.5000000000" y_pan="-0\.2500000000" var="x" min="-5\.0000000000" max="5\.0000000000" )re"
        R"re(boundary_x="0\.0000000000" boundary_y="0\.0000000000" boundary_width="0\.0000000000" )re"
        R"re(boundary_height="0\.0000000000">)re");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(text, found, start)) << text;
    // The offset of the plot element is the yardstick for the checks that follow. The name
    // searched for in the next count ends in a space, so layer properties elements are not counted
    // with the layers.
    const std::size_t at = static_cast<std::size_t>(found.position(0));
    EXPECT_EQ(Count(text, "<plot_layer "), 1u);
    EXPECT_GT(text.find("<plot_layer layer_exp=\"d\"/>"), at);
    // A layer missing from the text would give npos, which passes the check above but fails this
    // one. Only the two together prove that the layer stands inside the plot element.
    EXPECT_LT(text.find("<plot_layer layer_exp=\"d\"/>"), text.find("</plot>"));
    // After the measurement and the expression it may name, behind its own banner.
    EXPECT_LT(text.rfind("<distance_measure"), at);
    EXPECT_LT(text.rfind("<expression "), at);
    EXPECT_LT(text.find("plots and tables"), at);
}

TEST_F(PlotTableFilesTest, APlotComesBackFromAFileWithItsVariableRangeViewAndOutputs) {
    // e = x^2: a complete result keeps only outputs that use the plotting variable, so a
    // plot of the constant d would be removed as soon as d's value arrived.
    const ktItemWeakRef added = AddPlotOf(L"e");
    // The bounds are set on the data the box already holds, after the step that added it has
    // ended. Saving writes the box's current state, so they reach the file all the same.
    ktItemLock<ktPlotBox>(added)->GetPlot()->bounds = ktPlotBounds{-5.0, -1.0, 10.0, 2.0};
    // Saved with its value, e is complete as soon as it is read back.
    CompleteResults(original);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("plot.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("plot.qb")));
    const auto boxes = BoxesOf<ktPlotBox>(opened);
    ASSERT_EQ(boxes.size(), 1u);
    const ktPlotDataPtr plot = boxes[0]->GetPlot();
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->GetVariableName(), L"x");
    EXPECT_EQ(OutputNames(*plot), std::vector<std::wstring>{L"e"});
    EXPECT_TRUE(plot->GetOutputSource(0).HasExpression()) << "the layer takes the measurement's record";
    EXPECT_DOUBLE_EQ(plot->rangeStart, -5.0);
    EXPECT_DOUBLE_EQ(plot->rangeEnd, 5.0);
    EXPECT_DOUBLE_EQ(plot->scaleX, 20.0);
    EXPECT_DOUBLE_EQ(plot->scaleY, 10.0);
    EXPECT_DOUBLE_EQ(plot->centreX, 0.5);
    EXPECT_DOUBLE_EQ(plot->centreY, -0.25);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // without them the commas in the braced list would split it into several macro arguments.
    EXPECT_EQ(plot->bounds, (ktPlotBounds{-5.0, -1.0, 10.0, 2.0}));
    EXPECT_DOUBLE_EQ(boxes[0]->GetRect().x, 1.0);
    EXPECT_DOUBLE_EQ(boxes[0]->GetRect().y, 2.0);
    EXPECT_DOUBLE_EQ(boxes[0]->GetRect().width, 300.0);
    EXPECT_DOUBLE_EQ(boxes[0]->GetRect().height, 200.0);
}

TEST_F(PlotTableFilesTest, TwoPlotsLoadIntoTwoBoxesWithDataOfTheirOwn) {
    const ktPlotDataPtr first = PlotOf(original, {L"d"}, -5.0, 5.0);
    // The looks go into the plot data as well as onto the box. The data's copy is what the loop at
    // the end compares with the properties read back, so the two have to agree.
    first->properties = PlotLooks(wxS("One"), BoldSwiss(17), 0);
    AddBoxStep<ktPlotBox>(original, wxS("Add Plot"), ktBoxRect{0.0, 0.0, 100.0, 100.0}, first,
                          [&](ktDisplayProperties& block) { block.SetPlotProperties(first->properties); });
    const ktPlotDataPtr second = PlotOf(original, {L"e", L"d"}, 0.0, 1.0);
    second->scaleX = 3.0;
    second->properties = PlotLooks(wxS("Two"), ktFontDescription(), 5);
    AddBoxStep<ktPlotBox>(original, wxS("Add Plot"), ktBoxRect{200.0, 0.0, 100.0, 100.0}, second,
                          [&](ktDisplayProperties& block) { block.SetPlotProperties(second->properties); });

    ktDoc loaded;
    ASSERT_TRUE(LoadDocumentText(loaded, SnapshotText(original)));
    const auto boxes = BoxesOf<ktPlotBox>(loaded);
    ASSERT_EQ(boxes.size(), 2u);
    // The plots are told apart by where their boxes stand, x = 0 for the first and x = 200 for the
    // second, so the test does not depend on the order in which they come back.
    const ktPlotDataPtr one = boxes[0]->GetRect().x == 0.0 ? boxes[0]->GetPlot() : boxes[1]->GetPlot();
    const ktPlotDataPtr two = one == boxes[0]->GetPlot() ? boxes[1]->GetPlot() : boxes[0]->GetPlot();
    ASSERT_TRUE(one && two);
    // This compares pointers, not contents. If the reader had given both boxes one data object,
    // the two would be equal here, and the later checks could not hold for both.
    ASSERT_NE(one, two);
    EXPECT_EQ(OutputNames(*one), std::vector<std::wstring>{L"d"});
    EXPECT_EQ(OutputNames(*two), (std::vector<std::wstring>{L"e", L"d"}));
    EXPECT_DOUBLE_EQ(one->rangeEnd, 5.0);
    EXPECT_DOUBLE_EQ(two->rangeEnd, 1.0);
    EXPECT_DOUBLE_EQ(one->scaleX, 1.0);
    EXPECT_DOUBLE_EQ(two->scaleX, 3.0);
    // The looks, whole: title, title font (none for the second), axes and all ten layers.
    for (const auto& [read, written] : {std::pair{one, first}, std::pair{two, second}}) {
        const ktPlotProperties& r = read->properties;
        const ktPlotProperties& w = written->properties;
        EXPECT_EQ(r.GetTitle(), w.GetTitle());
        EXPECT_EQ(r.GetTitleFont(), w.GetTitleFont());
        EXPECT_EQ(r.GetTitleColour(), w.GetTitleColour());
        EXPECT_EQ(r.GetAxesFont(), w.GetAxesFont());
        EXPECT_EQ(r.GetAxesColour(), w.GetAxesColour());
        EXPECT_EQ(r.GetAxesTextColour(), w.GetAxesTextColour());
        EXPECT_EQ(r.GetAxesStyle(), w.GetAxesStyle());
        EXPECT_EQ(r.GetAxesWidth(), w.GetAxesWidth());
        for (int layer = 0; layer < ktPlotProperties::kLayerCount; ++layer) {
            EXPECT_EQ(r.GetLayerColour(layer), w.GetLayerColour(layer)) << layer;
            EXPECT_EQ(r.GetLayerStyle(layer), w.GetLayerStyle(layer)) << layer;
            EXPECT_EQ(r.GetLayerWidth(layer), w.GetLayerWidth(layer)) << layer;
        }
    }
    // The second plot was written with a default font, which is no font at all. It must come back
    // as such, not as some substitute and not as the first plot's font.
    EXPECT_FALSE(two->properties.GetTitleFont().IsOk());
}

TEST_F(PlotTableFilesTest, ATitleFontIsWrittenOnlyWhenItIsAFont) {
    struct Case {
        const char* name;
        ktFontDescription font;
    };
    const Case cases[] = {{"valid", BoldSwiss(17)}, {"invalid", ktFontDescription()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case draws its figure in a document of its own, so the attributes counted below
        // come from one plot only.
        ktDoc document;
        DrawOutputFigure(document);
        const ktPlotDataPtr data = PlotOf(document, {L"d"}, 0.0, 1.0);
        data->properties = PlotLooks(wxS("T"), c.font, 1);
        AddBoxStep<ktPlotBox>(document, wxS("Add Plot"), ktBoxRect{0.0, 0.0, 10.0, 10.0}, data,
                              [&](ktDisplayProperties& block) { block.SetPlotProperties(data->properties); });
        const std::string text = SnapshotText(document);
        const bool valid = c.font.IsOk();
        // A valid title font takes six attributes and an invalid one takes none. The counted name
        // starts with a space and ends with an underscore, so the title itself is not counted.
        EXPECT_EQ(Count(text, " title_font_"), valid ? 6u : 0u);
        if (valid) {
            EXPECT_NE(text.find(" title_font_size=\"17\""), std::string::npos);
        }

        ktDoc loaded;
        ASSERT_TRUE(LoadDocumentText(loaded, text));
        const auto boxes = BoxesOf<ktPlotBox>(loaded);
        ASSERT_EQ(boxes.size(), 1u);
        const ktFontDescription read = boxes[0]->GetPlot()->properties.GetTitleFont();
        EXPECT_EQ(read.IsOk(), valid);
        EXPECT_EQ(read, valid ? c.font : ktFontDescription());
    }
}

TEST_F(PlotTableFilesTest, ViewBoundsAndLayerLooksAreReadOnlyWhenTheTextGivesThemWhole) {
    const ktPlotDataPtr data = PlotOf(original, {L"d"}, -5.0, 5.0);
    data->bounds = ktPlotBounds{-5.0, -1.0, 10.0, 2.0};
    data->properties = PlotLooks(wxS("T"), BoldSwiss(12), 2);
    AddBoxStep<ktPlotBox>(original, wxS("Add Plot"), ktBoxRect{0.0, 0.0, 10.0, 10.0}, data,
                          [&](ktDisplayProperties& block) { block.SetPlotProperties(data->properties); });
    const std::string text = SnapshotText(original);
    const ktPlotProperties defaults = ktDisplayProperties().GetPlotProperties(kPlotDisplayKind);

    struct Case {
        const char* name;
        std::string text;
        ktPlotBounds bounds;
        bool layersGiven;
    };
    // Default-constructed bounds are what the reader must leave when the four attributes are not
    // all present and filled, even though the remaining ones hold good numbers.
    const ktPlotBounds fit;
    // Each case damages either the bounds or the layers and expects the other to survive, which
    // shows that they are read independently. In the last case a 1 is put before each single-digit
    // layer id, so 0 becomes 10 and 9 becomes 19, all beyond the ten layers.
    const Case cases[] = {
        {"as written", text, data->bounds, true},
        {"three bounds", Edited(text, R"re( boundary_height="[^"]*")re", ""), fit, true},
        {"one bound empty", Edited(text, R"re( boundary_y="[^"]*")re", " boundary_y=\"\""), fit, true},
        {"no layer children", Edited(text, R"re(<plot_layer_properties [^>]*/>)re", ""), data->bounds, false},
        {"layer out of range", Edited(text, R"re(<plot_layer_properties id="(\d)")re", "<plot_layer_properties id=\"1$1\""),
         data->bounds, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ktDoc loaded;
        ASSERT_TRUE(LoadDocumentText(loaded, c.text));
        const auto boxes = BoxesOf<ktPlotBox>(loaded);
        ASSERT_EQ(boxes.size(), 1u);
        const ktPlotDataPtr read = boxes[0]->GetPlot();
        EXPECT_EQ(read->bounds, c.bounds);
        // The rest of the properties element is read in every case.
        EXPECT_EQ(read->properties.GetTitle(), wxS("T"));
        EXPECT_EQ(read->properties.GetAxesWidth(), 3);
        for (int layer = 0; layer < ktPlotProperties::kLayerCount; ++layer) {
            // Layers that were not given, or were given under an id out of range, must keep the
            // default looks. Checking every layer also shows that an id such as 13 does not end up
            // in layer 3.
            const ktPlotProperties& expected = c.layersGiven ? data->properties : defaults;
            EXPECT_EQ(read->properties.GetLayerColour(layer), expected.GetLayerColour(layer)) << layer;
            EXPECT_EQ(read->properties.GetLayerWidth(layer), expected.GetLayerWidth(layer)) << layer;
            EXPECT_EQ(read->properties.GetLayerStyle(layer), expected.GetLayerStyle(layer)) << layer;
        }
    }
}

TEST_F(PlotTableFilesTest, LayersThatNameNothingAreDroppedAndAnEmptyPlotReadsAsZero) {
    AddPlotOf(L"d");
    const std::string text = SnapshotText(original);
    // The plot of "gone", "d" and "e": the first matches nothing and the others keep their order.
    const std::string layers = Edited(text, R"re(<plot_layer layer_exp="d"/>)re",
                                      "<plot_layer layer_exp=\"gone\"/><plot_layer layer_exp=\"d\"/>"
                                      "<plot_layer layer_exp=\"e\"/>");
    ktDoc loaded;
    ASSERT_TRUE(LoadDocumentText(loaded, layers));
    auto boxes = BoxesOf<ktPlotBox>(loaded);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(OutputNames(*boxes[0]->GetPlot()), (std::vector<std::wstring>{L"d", L"e"}));

    // Only "id" and "var": a box of size 0, scales 0, the range 0 to 0.
    const std::string bare = Edited(text, R"re(<plot id="(\d+)"[^>]*>)re", "<plot id=\"$1\" var=\"x\">");
    // A second document is used so that nothing from the first load can stand in for what this
    // text leaves out. The layer child is untouched by the edit, which is why d is still expected
    // at the end.
    ktDoc sparse;
    ASSERT_TRUE(LoadDocumentText(sparse, bare));
    boxes = BoxesOf<ktPlotBox>(sparse);
    ASSERT_EQ(boxes.size(), 1u);
    const ktPlotDataPtr read = boxes[0]->GetPlot();
    EXPECT_DOUBLE_EQ(boxes[0]->GetRect().width, 0.0);
    // A missing scale reads as 0, not as the 1 that newly made plot data starts with.
    EXPECT_DOUBLE_EQ(read->scaleX, 0.0);
    EXPECT_DOUBLE_EQ(read->scaleY, 0.0);
    EXPECT_DOUBLE_EQ(read->rangeStart, 0.0);
    EXPECT_DOUBLE_EQ(read->rangeEnd, 0.0);
    EXPECT_EQ(OutputNames(*read), std::vector<std::wstring>{L"d"});
}

// --- Tables -----------------------------------------------------------------------------------

TEST_F(PlotTableFilesTest, ATableStoresOnlyTheWidthsAndHeightsThatDifferFromTheDefaults) {
    AddTableOfDAndE();
    const std::string text = WithIdsNumbered(SnapshotText(original));
    static const std::regex start(
        R"re(<table id="#\d+" x="-4\.0000000000" y="6\.0000000000" width="250\.0000000000" )re"
        R"re(height="150\.0000000000" var="x" max="10\.0000000000" min="0\.0000000000" rows="11" )re"
        R"re(scroll_x="0" scroll_y="3">)re");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(text, found, start)) << text;
    const std::size_t at = static_cast<std::size_t>(found.position(0));
    // The element pairs two lists by index: the name is that of the output with this number, while
    // the width is that of the grid column with this number. So d, output 0, stands beside the
    // variable's column, which has the default width and is written without one.
    const std::size_t first = text.find("<table_column name=\"d\" index=\"0\"/>", at);
    // The width 120 was given to grid column 1, which shows d, yet it is written beside the name
    // e, because e is output 1.
    const std::size_t second = text.find("<table_column name=\"e\" index=\"1\" width=\"120\"/>", at);
    const std::size_t row = text.find("<table_row index=\"3\" height=\"40\"/>", at);
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(row, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, row);
    // Both columns are written even without a width to store, since they also carry the output
    // names. Rows carry nothing but a height, so of the two entries only row 3 appears.
    EXPECT_EQ(Count(text, "<table_column "), 2u);
    EXPECT_EQ(Count(text, "<table_row "), 1u);
    EXPECT_LT(text.find("plots and tables"), at);
}

TEST_F(PlotTableFilesTest, ATableComesBackWithItsColumnsSizesAndLooksAndComputesItsCells) {
    const ktItemWeakRef added = AddTableOfDAndE();
    ktTableProperties looks = ktDisplayProperties().GetTableProperties(kTableDisplayKind);
    looks.SetTitle(wxS("Squares"));
    looks.SetShowRowLabels(false);
    looks.SetHorizontalAlignment(ktTableProperties::kAlignLeft);
    looks.SetTitleFont(BoldSwiss(15));
    {
        // The braces release the lock on the box before the results are completed and the document
        // is saved.
        const ktItemLock<ktTableBox> box(added);
        ktDisplayProperties block = box->GetDisplayProperties();
        block.SetTableProperties(looks);
        box->SetDisplayProperties(block);
    }
    CompleteResults(original);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("table.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("table.qb")));
    const auto boxes = BoxesOf<ktTableBox>(opened);
    ASSERT_EQ(boxes.size(), 1u);
    const ktTableDataPtr table = boxes[0]->GetTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetVariableName(), L"x");
    EXPECT_EQ(OutputNames(*table), (std::vector<std::wstring>{L"d", L"e"}));
    EXPECT_EQ(table->rows, 11);
    EXPECT_DOUBLE_EQ(table->start, 0.0);
    EXPECT_DOUBLE_EQ(table->end, 10.0);
    EXPECT_EQ(table->scrollY, 3);
    EXPECT_EQ(table->columnWidths, (std::map<int, int>{{1, 120}}));
    EXPECT_EQ(table->rowHeights, (std::map<int, int>{{3, 40}}));
    EXPECT_EQ(table->GetColumnWidth(0), ktTableData::kDefaultColumnWidth);
    EXPECT_EQ(table->GetRowHeight(5), ktTableData::kDefaultRowHeight);
    EXPECT_EQ(table->properties, looks);

    // The column of e is bound to the reopened document's x: x^2 is tabulated.
    const ktTableCells cells = ComputeTableCells(*table);
    // Each row has three cells: x, d and e. Row 3 stands for x = 0 + 3 * 1 = 3, so its last cell
    // is 3 squared, 9, shown with six decimals.
    ASSERT_EQ(cells.rows.size(), 11u);
    ASSERT_EQ(cells.rows[3].size(), 3u);
    EXPECT_EQ(cells.rows[3][0], wxS("3.000000"));
    EXPECT_EQ(cells.rows[3][2], wxS("9.000000"));
}

TEST_F(PlotTableFilesTest, EveryWidenedGridColumnComesBackTheLastOneWithoutAnOutputOfItsOwn) {
    // The grid shows the variable's column and one per output: three columns for d and e,
    // while the outputs name only two. All three widths must survive.
    const ktItemWeakRef added = AddTableOfDAndE();
    // Replaces the whole map, the default entry for column 0 included, so that all three grid
    // columns have a width to store.
    ktItemLock<ktTableBox>(added)->GetTable()->columnWidths = {{0, 60}, {1, 120}, {2, 150}};
    const std::string text = SnapshotText(original);
    // Grid column 2 shows e, but there is no output number 2, so its element has an empty name. On
    // reading, such an element adds a width and no output, which the last two checks confirm.
    EXPECT_NE(text.find("<table_column name=\"\" index=\"2\" width=\"150\"/>"), std::string::npos) << text;
    ASSERT_TRUE(original.OnSaveDocument(PathOf("widths.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("widths.qb")));
    const auto boxes = BoxesOf<ktTableBox>(opened);
    ASSERT_EQ(boxes.size(), 1u);
    const ktTableDataPtr table = boxes[0]->GetTable();
    EXPECT_EQ(OutputNames(*table), (std::vector<std::wstring>{L"d", L"e"}));
    EXPECT_EQ(table->columnWidths, (std::map<int, int>{{0, 60}, {1, 120}, {2, 150}}));
}

TEST_F(PlotTableFilesTest, ColumnsThatNameNothingAreDroppedAndTheRestCloseUp) {
    AddTableOfDAndE();
    const std::string text = SnapshotText(original);
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::wstring> outputs;
    };
    // When d's name matches nothing, e moves up from output 1 to output 0 and so from grid column
    // 2 to grid column 1. The width of 120 stays with column 1 and now applies to e.
    const Case cases[] = {
        {"first gone", Edited(text, R"re(<table_column name="d")re", "<table_column name=\"gone\""), {L"e"}},
        {"both gone",
         Edited(Edited(text, R"re(<table_column name="d")re", "<table_column name=\"gone\""),
                R"re(<table_column name="e")re", "<table_column name=\"\""),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ktDoc loaded;
        ASSERT_TRUE(LoadDocumentText(loaded, c.text));
        const auto boxes = BoxesOf<ktTableBox>(loaded);
        ASSERT_EQ(boxes.size(), 1u) << "the box stays, without the columns";
        EXPECT_EQ(OutputNames(*boxes[0]->GetTable()), c.outputs);
        // Widths stay with their column numbers: they now apply to the columns as they stand.
        EXPECT_EQ(boxes[0]->GetTable()->columnWidths, (std::map<int, int>{{1, 120}}));
    }
}

TEST_F(PlotTableFilesTest, TwoTablesLoadIntoTwoBoxesWithDataOfTheirOwn) {
    AddTableOfDAndE();
    AddBoxStep<ktTableBox>(original, wxS("Add Table"), ktBoxRect{300.0, 0.0, 50.0, 50.0},
                           TableOf(original, {L"e"}, -1.0, 1.0, 3));
    ktDoc loaded;
    ASSERT_TRUE(LoadDocumentText(loaded, SnapshotText(original)));
    const auto boxes = BoxesOf<ktTableBox>(loaded);
    ASSERT_EQ(boxes.size(), 2u);
    // The tables are told apart by their row counts, 11 and 3, and not by the order in which they
    // come back.
    const ktTableDataPtr big = boxes[0]->GetTable()->rows == 11 ? boxes[0]->GetTable() : boxes[1]->GetTable();
    const ktTableDataPtr small = big == boxes[0]->GetTable() ? boxes[1]->GetTable() : boxes[0]->GetTable();
    ASSERT_NE(big, small);
    EXPECT_EQ(OutputNames(*big), (std::vector<std::wstring>{L"d", L"e"}));
    EXPECT_EQ(OutputNames(*small), std::vector<std::wstring>{L"e"});
    EXPECT_EQ(small->rows, 3);
    EXPECT_DOUBLE_EQ(small->start, -1.0);
    EXPECT_TRUE(small->columnWidths.empty());
    EXPECT_TRUE(small->rowHeights.empty());
    EXPECT_EQ(big->rowHeights, (std::map<int, int>{{3, 40}}));
}

TEST_F(PlotTableFilesTest, ARowCountBeyondTheDialogsLimitIsCappedAndANegativeOneIsZero) {
    AddTableOfDAndE();
    const std::string text = SnapshotText(original);
    // The first number is huge but still fits a 32-bit int, so it tests the cap and not an
    // overflow while parsing. The second is a proper number below zero, and the third is no number
    // at all; both end as 0.
    const std::pair<const char*, int> cases[] = {{"2000000000", DXH_Table::kMaxRows}, {"-4", 0}, {"many", 0}};
    for (const auto& [rows, expected] : cases) {
        SCOPED_TRACE(rows);
        ktDoc loaded;
        ASSERT_TRUE(LoadDocumentText(loaded, Edited(text, R"re( rows="11")re", std::string(" rows=\"") + rows + "\"")));
        const auto boxes = BoxesOf<ktTableBox>(loaded);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->GetTable()->rows, expected);
    }
}

// --- Both -------------------------------------------------------------------------------------

TEST_F(PlotTableFilesTest, ABoxWhoseVariableIsMissingIsNotMadeAndItsChildrenChangeNothing) {
    AddPlotOf(L"d");
    AddTableOfDAndE();
    // Looks on both boxes, so that each element carries a properties child that could land
    // on the expression read before it.
    for (const ktItemPtr& item : original.GetItemSet()->DrawOrder().Items()) {
        // Only the two boxes are changed; points and the other items are left alone by the
        // continue. Hiding the boxes gives each a third kind of property that could stray onto
        // another item, and the last loop looks for all three.
        ktDisplayProperties block = item->GetDisplayProperties();
        if (dynamic_cast<ktPlotBox*>(item.get()) != nullptr) {
            block.SetPlotProperties(PlotLooks(wxS("P"), BoldSwiss(11), 3));
        } else if (dynamic_cast<ktTableBox*>(item.get()) != nullptr) {
            block.SetTableProperties(ktTableProperties());
        } else {
            continue;
        }
        block.SetVisible(false);
        item->SetDisplayProperties(block);
    }
    const std::string text = Edited(SnapshotText(original), R"re( var="x")re", " var=\"nowhere\"");
    ktDoc loaded;
    // The reader is declared outside the scope because its notes are examined after the load.
    // LoadDocumentText keeps its reader to itself, so the loading is spelled out here.
    ktDocFileIO io;
    {
        ktDoc::CommandScope step(&loaded, wxS("Load File"));
        const std::string bytes = text.rfind("<BOM>", 0) == 0 ? text.substr(5) : text;
        ASSERT_TRUE(io.LoadSnapshot(loaded, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    }
    EXPECT_TRUE(BoxesOf<ktPlotBox>(loaded).empty());
    EXPECT_TRUE(BoxesOf<ktTableBox>(loaded).empty());
    for (const ktItemPtr& item : loaded.GetItemSet()->DrawOrder().Items()) {
        const ktDisplayProperties block = item->GetDisplayProperties();
        EXPECT_FALSE(block.HasAnyOf(PropertyFlag(kPlotPropertiesFlag))) << item->GetKindName();
        EXPECT_FALSE(block.HasAnyOf(PropertyFlag(kTablePropertiesFlag))) << item->GetKindName();
        EXPECT_FALSE(block.HasAnyOf(PropertyFlag(kVisibleFlag))) << item->GetKindName();
    }
    // Each of the two boxes that could not be made must leave one note naming the missing
    // variable, so the count has to be exactly 2.
    std::size_t noted = 0;
    for (const wxString& note : io.GetLoadNotes()) noted += note.Contains(wxS("nowhere")) ? 1 : 0;
    EXPECT_EQ(noted, 2u);
}

// A copy takes a box only when it is selected (or nothing is); pasted, the box needs its
// variable in the target, which the copied constraint that makes it brings along.
TEST_F(PlotTableFilesTest, ACopyTakesABoxOnlyWhenItIsSelectedAndThePasteNeedsItsVariable) {
    const ktItemWeakRef plot = AddPlotOf(L"d");
    ktItemWeakList everything;
    ktItemWeakRef pointA;
    for (const ktItemPtr& item : original.GetItemSet()->DrawOrder().Items()) {
        everything.push_back(item);
        if (dynamic_cast<ktPoint*>(item.get()) != nullptr && item->GetEngineObject().GetNameText() == L"A") {
            pointA = item;
        }
    }
    ASSERT_TRUE(pointA.lock());
    struct Case {
        const char* selection;
        ktItemWeakList items;
        std::size_t written, pasted;
    };
    // The plot alone is written to the clipboard but cannot be pasted: the constraint that makes x
    // was not copied with it, and the target is an empty document without an x. A selected point
    // leaves the plot out of the copy altogether.
    const Case cases[] = {
        {"everything", everything, 1, 1},
        {"a point", {pointA}, 0, 0},
        {"the plot alone", {plot}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        // The selection left by the previous case is cleared first, because what the clipboard
        // receives depends on it.
        original.DeselectAll();
        original.SelectItems(c.items, true, true);
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        ASSERT_TRUE(io.WriteClipboardData(original, bytes));
        EXPECT_EQ(Count(document_text::Narrow(bytes), "<plot "), c.written);
        ktDoc target;
        ASSERT_TRUE(io.PasteData(target, bytes.data(), bytes.size(), true));
        const auto boxes = BoxesOf<ktPlotBox>(target);
        ASSERT_EQ(boxes.size(), c.pasted);
        if (c.pasted == 1) {
            EXPECT_EQ(OutputNames(*boxes[0]->GetPlot()), std::vector<std::wstring>{L"d"});
            EXPECT_EQ(boxes[0]->GetPlot()->GetVariableName(), L"x");
        }
    }
}

TEST_F(PlotTableFilesTest, SavingAnOpenedDocumentWritesTheSameText) {
    AddPlotOf(L"d");
    AddTableOfDAndE();
    // The results are completed on both sides, before saving and again after opening, because the
    // compared texts include evaluated values. An evaluation still under way in one document would
    // make them differ.
    CompleteResults(original);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("both.qb")));
    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("both.qb")));
    CompleteResults(opened);
    EXPECT_EQ(Comparable(SnapshotText(opened)), Comparable(SnapshotText(original)));
}

TEST_F(PlotTableFilesTest, UndoAndRedoOfAddingBoxesRestoreTheDocumentTextExactly) {
    // The results are complete before the first text is taken and after each box is added, so that
    // the three reference texts differ by the boxes and not by values that arrived in between.
    CompleteResults(original);
    const std::string figure = Comparable(SnapshotText(original));
    AddPlotOf(L"d");
    CompleteResults(original);
    const std::string withPlot = Comparable(SnapshotText(original));
    AddTableOfDAndE();
    CompleteResults(original);
    const std::string withBoth = Comparable(SnapshotText(original));
    // Guards the comparisons below: if adding a box left the text unchanged, they would hold even
    // if undo did nothing.
    ASSERT_NE(withPlot, figure);
    ASSERT_NE(withBoth, withPlot);

    // An undo or redo reads a snapshot back, and its values may need evaluating again, so the
    // results are completed before each comparison, just as they were for the reference texts.
    const auto textNow = [&] {
        CompleteResults(original);
        return Comparable(SnapshotText(original));
    };
    // Steps are undone last first: the table goes, then the plot, leaving the bare figure. Redo
    // brings them back in the order they were added. Completing the results must add no step of
    // its own, or one undo would not be enough to reach the text before it.
    ASSERT_TRUE(original.Undo());
    EXPECT_EQ(textNow(), withPlot);
    ASSERT_TRUE(original.Undo());
    EXPECT_EQ(textNow(), figure);
    ASSERT_TRUE(original.Redo());
    EXPECT_EQ(textNow(), withPlot);
    ASSERT_TRUE(original.Redo());
    EXPECT_EQ(textNow(), withBoth);
    EXPECT_EQ(BoxesOf<ktPlotBox>(original).size(), 1u);
    EXPECT_EQ(BoxesOf<ktTableBox>(original).size(), 1u);
}

}  // namespace test_plot_table_files
}  // namespace qb
