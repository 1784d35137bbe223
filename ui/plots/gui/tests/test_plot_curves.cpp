#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "doc/items/variables.h"
#include "doc/model/results/result.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/rvalue_factory.h"
#include "ui/plots/gui/tests/plots_gui_environment.h"
#include "ui/plots/plot.h"
#include "ui/plots/variable_plot.h"

namespace qb {
namespace test_plot_curves {

using plots_gui_test::InkNear;
using plots_gui_test::SavePlotsBitmap;

// The plotting variable t, a node holding 0.5 as the document would.
struct PlotFixture {
    results_test_support::ResultsEnvironment environment;
    SymScalar t{RValueFactory::MakeVariable(HBName(L"t"), HBReal(0.5))};
    ktVariable variable{HBName(L"t"), t, false};

    // An output named m whose source is the expression.
    static ktResult Output(const SymScalar& value, const wchar_t* name = L"m") {
        ktResult output(SymExpression(value), ktResult::kStateComplete);
        output.name = HBName(name);
        return output;
    }
    double StoredValue() const { return t.As<RVVariable>()->StoredValue().GetValue(); }
};

TEST(VariablePlotRanges, BoundingBoxIsTheRangeAndTheValuesWithMargins) {
    PlotFixture f;
    // The value range comes from the engine's sampling search, which looks at the inner
    // points of its windows: the bounds are checked to lie near the curve's extremes, with
    // a margin of 5 % of the range (or 1 for a flat curve).
    const struct {
        const char* what;
        SymScalar value;
        double start, end;
        double minX, maxX;
        double minYLow, minYHigh, maxYLow, maxYHigh;
    } cases[] = {
        {"constant", SymScalar(HBReal(3.0)), 0.0, 10.0, 0.0, 10.0, 2.0, 2.0, 4.0, 4.0},
        {"start equals end", f.t, 3.0, 3.0, 3.0, 3.0, -1.0, -1.0, 1.0, 1.0},
        {"range beyond 1e20", f.t * f.t, -1e21, 5.0, 0.0, 10.0, -6.0, 1.0, 95.0, 115.0},
        {"rising line", f.t, 0.0, 10.0, 0.0, 10.0, -0.6, 1.0, 9.5, 11.0},
        {"square root over negatives", Sqrt(f.t), -10.0, 10.0, -10.0, 10.0, -0.3, 0.5, 3.0, 3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ktVariablePlot plot(f.variable, PlotFixture::Output(c.value), c.start, c.end);
        EXPECT_DOUBLE_EQ(plot.GetMinX(), c.minX);
        EXPECT_DOUBLE_EQ(plot.GetMaxX(), c.maxX);
        EXPECT_GE(plot.GetMinY(), c.minYLow - 1e-9);
        EXPECT_LE(plot.GetMinY(), c.minYHigh + 1e-9);
        EXPECT_GE(plot.GetMaxY(), c.maxYLow - 1e-9);
        EXPECT_LE(plot.GetMaxY(), c.maxYHigh + 1e-9);
        EXPECT_EQ(plot.GetName(), "m");
        // Sampling the curve left the document's variable alone.
        EXPECT_DOUBLE_EQ(f.StoredValue(), 0.5);
    }
    // A range stored the wrong way round stays so.
    const ktVariablePlot reversed(f.variable, PlotFixture::Output(f.t), 10.0, 0.0);
    EXPECT_DOUBLE_EQ(reversed.GetMinX(), 10.0);
    EXPECT_DOUBLE_EQ(reversed.GetMaxX(), 0.0);
}

TEST(VariablePlotBinding, TheCurveSetsTheVariableOfItsExpression) {
    PlotFixture f;
    // The output's expression holds its own node named t, not the plot variable's node.
    const SymScalar own(RValueFactory::MakeVariable(HBName(L"t"), HBReal(2.0)));
    ktVariablePlot plot(f.variable, PlotFixture::Output(own * own + SymScalar(HBReal(1.0))), 0.0, 4.0);
    EXPECT_EQ(&plot.GetVariableNode().Node(), &own.Node());
    EXPECT_NEAR(plot.EvaluateAt(3.0).GetValue(), 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(own.As<RVVariable>()->StoredValue().GetValue(), 2.0);
    EXPECT_GT(plot.GetMaxY(), 15.0);
    EXPECT_LT(plot.GetMaxY(), 21.0);

    // An expression without t keeps the layer's own variable: a constant curve.
    ktVariablePlot flat(f.variable, PlotFixture::Output(SymScalar(HBReal(7.0))), 0.0, 1.0);
    EXPECT_EQ(&flat.GetVariableNode().Node(), &f.t.Node());
    EXPECT_NEAR(flat.EvaluateAt(123.0).GetValue(), 7.0, 1e-12);
}

TEST(VariablePlotBinding, ResultsAndRenamesReachOnlyTheirCurve) {
    PlotFixture f;
    ktVariablePlot plot(f.variable, PlotFixture::Output(f.t), 0.0, 1.0);
    plot.UpdateResult(PlotFixture::Output(f.t * SymScalar(HBReal(5.0)), L"other"));
    EXPECT_NEAR(plot.EvaluateAt(2.0).GetValue(), 2.0, 1e-12);
    plot.UpdateResult(PlotFixture::Output(f.t * SymScalar(HBReal(5.0))));
    EXPECT_NEAR(plot.EvaluateAt(2.0).GetValue(), 10.0, 1e-12);
    // The bounding box is the one the layer was made with.
    EXPECT_NEAR(plot.GetMaxY(), 1.05, 0.05);

    plot.RenameOutput(L"other", L"x");
    EXPECT_EQ(plot.GetName(), "m");
    plot.RenameOutput(L"m", L"d");
    EXPECT_EQ(plot.GetName(), "d");
    EXPECT_EQ(plot.GetOutput().name.GetText(), L"d");
}

// A plot of the outputs in its hidden frame.
struct PlotWindowFixture : PlotFixture {
    ktPlotDataPtr data = std::make_shared<ktPlotData>();
    ktPlotFrame* frame = nullptr;

    PlotWindowFixture() { data->SetVariable(variable); }
    ~PlotWindowFixture() { delete frame; }
    ktPlot& Make() {
        frame = new ktPlotFrame(data, wxSize(400, 300));
        return *frame->GetPlot();
    }
};

TEST(PlotWindow, UnsetBoundsBecomeTheUnionOfTheCurves) {
    PlotWindowFixture f;
    f.data->rangeStart = 0.0;
    f.data->rangeEnd = 2.0;
    f.data->AddOutput(PlotFixture::Output(f.t, L"a"));
    f.data->AddOutput(PlotFixture::Output(f.t * f.t, L"b"));
    ktPlot& plot = f.Make();
    ASSERT_EQ(plot.CountLayers(), 4);
    ASSERT_EQ(plot.CountCurves(), 2);
    // x: the range; y: from the lower to the higher of the two curves' value ranges.
    EXPECT_DOUBLE_EQ(f.data->bounds.x, 0.0);
    EXPECT_DOUBLE_EQ(f.data->bounds.width, 2.0);
    const ktVariablePlot& a = *plot.GetCurve(0);
    const ktVariablePlot& b = *plot.GetCurve(1);
    EXPECT_DOUBLE_EQ(f.data->bounds.y, std::min(a.GetMinY(), b.GetMinY()));
    EXPECT_DOUBLE_EQ(f.data->bounds.y + f.data->bounds.height, std::max(a.GetMaxY(), b.GetMaxY()));
    EXPECT_GT(b.GetMaxY(), a.GetMaxY());
    // The x axis is named after the variable; the curves take the first two layer styles.
    EXPECT_EQ(plot.GetLayer(0)->GetName(), "t");
    EXPECT_EQ(plot.GetLayer(1)->GetName(), "");
    EXPECT_EQ(plot.GetCurve(0)->GetPen().GetColour(), *wxBLACK);
    EXPECT_EQ(plot.GetCurve(1)->GetPen().GetColour(), wxColour(0, 0, 255));
    EXPECT_EQ(plot.GetCurve(1)->GetPen().GetWidth(), 2);

    // Bounds that are set stay through a rebuild.
    f.data->bounds = ktPlotBounds{-1.0, -1.0, 3.0, 2.0};
    plot.RebuildLayers();
    EXPECT_EQ(f.data->bounds, (ktPlotBounds{-1.0, -1.0, 3.0, 2.0}));
}

TEST(PlotWindow, DrawingCatchesUpWithDataChangedBehindItsBack) {
    PlotWindowFixture f;
    f.data->AddOutput(PlotFixture::Output(f.t, L"a"));
    ktPlot& plot = f.Make();
    f.data->bounds = ktPlotBounds{0.0, 0.0, 10.0, 10.0};
    f.data->SetView(f.data->bounds, 100, 100);
    wxBitmap bitmap(100, 100);
    wxMemoryDC dc(bitmap);
    const wxRect area(0, 0, 100, 100);

    // A rename reaches the curve without a rebuild.
    ktVariablePlot* curve = plot.GetCurve(0);
    plot.RenameOutput(L"a", L"c");
    plot.DrawLayers(dc, area, 1.0, 255);
    EXPECT_EQ(plot.GetCurve(0), curve);
    EXPECT_EQ(curve->GetName(), "c");

    // An output added to the shared data, or new looks, rebuild the curves.
    f.data->AddOutput(PlotFixture::Output(f.t * f.t, L"b"));
    plot.DrawLayers(dc, area, 1.0, 255);
    EXPECT_EQ(plot.CountCurves(), 2);
    f.data->properties.SetLayer(1, ktColour(255, 0, 0), 5, 100);
    plot.DrawLayers(dc, area, 1.0, 255);
    EXPECT_EQ(plot.GetCurve(1)->GetPen().GetWidth(), 5);
}

TEST(PlotWindow, APlotWithoutOutputsHasOnlyItsAxes) {
    PlotWindowFixture f;
    ktPlot& plot = f.Make();
    EXPECT_EQ(plot.CountLayers(), 2);
    EXPECT_EQ(f.data->bounds, ktPlotBounds());
}

TEST(PlotWindow, CurvesBeyondTheTenthAreDrawnBlack) {
    PlotWindowFixture f;
    for (int i = 0; i < 12; ++i) f.data->AddOutput(PlotFixture::Output(f.t, L"m"));
    ktPlot& plot = f.Make();
    ASSERT_EQ(plot.CountCurves(), 12);
    EXPECT_EQ(plot.GetCurve(9)->GetPen().GetColour(), wxColour(255, 255, 0));
    EXPECT_EQ(plot.GetCurve(11)->GetPen().GetColour(), *wxBLACK);
    EXPECT_EQ(plot.GetCurve(11)->GetPen().GetWidth(), 2);
}

TEST(PlotWindow, ZoomingMapsTheSelectionOntoTheViewBox) {
    PlotWindowFixture f;
    f.data->bounds = ktPlotBounds{-5.0, -5.0, 10.0, 10.0};
    f.data->SetView(f.data->bounds, 400, 300);
    ktPlot& plot = f.Make();
    plot.SetClientSize(400, 300);
    const ktChartView before = plot.GetView();

    // Nothing for an empty rectangle.
    plot.ZoomToRect(wxRect(10, 10, 0, 50));
    EXPECT_EQ(plot.GetView().scaleX, before.scaleX);
    EXPECT_EQ(plot.GetView().centreX, before.centreX);

    // Without a view box only the centre moves to the selection's middle.
    const wxSize client = plot.GetClientSize();
    plot.ZoomToRect(wxRect(client.x / 2 + 40, client.y / 2 - 60, 20, 40));
    EXPECT_DOUBLE_EQ(plot.GetView().scaleX, before.scaleX);
    EXPECT_NEAR(plot.GetView().centreX, before.centreX + 50.0 / before.scaleX, 1e-9);
    EXPECT_NEAR(plot.GetView().centreY, before.centreY + 40.0 / before.scaleY, 1e-9);

    // With a view box of 200 x 100 pixels the selection's size becomes the box's.
    plot.SetDeviceViewBox(wxRect(100, 100, 200, 100));
    const ktChartView now = plot.GetView();
    plot.ZoomToRect(wxRect(0, 0, 50, 50));
    EXPECT_DOUBLE_EQ(plot.GetView().scaleX, now.scaleX * 4.0);
    EXPECT_DOUBLE_EQ(plot.GetView().scaleY, now.scaleY * 2.0);
}

TEST(PlotWindow, ConsolidationBindsCurvesToTheDocumentsVariable) {
    PlotWindowFixture f;
    const SymScalar own(RValueFactory::MakeVariable(HBName(L"t"), HBReal(2.0)));
    f.data->AddOutput(PlotFixture::Output(own * own));
    ktPlot& plot = f.Make();
    ASSERT_EQ(&plot.GetCurve(0)->GetVariableNode().Node(), &own.Node());
    VariableValueArray values;
    values.variables.push_back(f.t);
    values.fixed.push_back(0);
    plot.ConsolidateVariables(values);
    EXPECT_EQ(&plot.GetCurve(0)->GetVariableNode().Node(), &f.t.Node());
    EXPECT_NEAR(plot.GetCurve(0)->EvaluateAt(3.0).GetValue(), 9.0, 1e-12);
}

TEST(PlotWindow, LayersDrawIntoARectangleOfAnotherContext) {
    PlotWindowFixture f;
    f.data->rangeStart = -4.0;
    f.data->rangeEnd = 4.0;
    f.data->AddOutput(PlotFixture::Output(f.t * f.t * SymScalar(HBReal(0.25)), L"m"));
    f.data->AddOutput(PlotFixture::Output(Sqrt(f.t), L"r"));
    ktPlot& plot = f.Make();
    // The view the box would fit: x from -5 to 5, y from -1 to 5, in 300 x 180 pixels at
    // (50, 40) of a 400 x 260 bitmap.
    const wxRect area(50, 40, 300, 180);
    f.data->SetView(ktPlotBounds{-5.0, -1.0, 10.0, 6.0}, area.width, area.height);
    wxBitmap bitmap(400, 260);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const int fontSize = plot.GetLayer(0)->GetFont().GetPointSize();
        plot.DrawLayers(dc, area, 1.5, 255);
        // The fonts are the layers' own again.
        EXPECT_EQ(plot.GetLayer(0)->GetFont().GetPointSize(), fontSize);
    }
    SavePlotsBitmap(bitmap, "plot_layers");
    const wxImage image = bitmap.ConvertToImage();
    const ktChartView view = plot.GetView();
    const auto pixel = [&](double x, double y) { return ChartWorldToDevice(area, view, x, y); };
    // The x axis at world y = 0, the y axis at world x = 0.
    EXPECT_TRUE(InkNear(image, pixel(-3.5, 0.0), 1));
    EXPECT_TRUE(InkNear(image, pixel(0.0, 3.3), 1));
    // The parabola and the square root; the square root has no piece left of 0.
    EXPECT_TRUE(InkNear(image, pixel(-3.0, 2.25), 2));
    EXPECT_TRUE(InkNear(image, pixel(2.0, 1.0), 2));
    EXPECT_TRUE(InkNear(image, pixel(4.0, 2.0), 2));
    EXPECT_FALSE(InkNear(image, pixel(-4.0, 2.0), 3));
    // Nothing outside the rectangle.
    EXPECT_FALSE(InkNear(image, wxPoint(20, 130), 15));
    EXPECT_FALSE(InkNear(image, wxPoint(200, 240), 15));
    // Drawing left the document's variable where it was.
    EXPECT_DOUBLE_EQ(f.StoredValue(), 0.5);
}

}  // namespace test_plot_curves
}  // namespace qb
