#include <gtest/gtest.h>

#include "doc/items/variables.h"
#include "doc/model/results/result.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/rv_variable.h"
#include "engine/expr/rvalue_factory.h"
#include "ui/plots/variable_plot.h"

namespace qb {
namespace test_variable_plot {

// The plotting variable t, a node holding 0.5 as the document would.
struct PlotFixture {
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
    const struct {
        const char* what;
        SymScalar value;
        double start, end;
        double minX, maxX, minY, maxY;
        double tolerance;  // of the y bounds: the search samples the curve
    } cases[] = {
        {"constant", SymScalar(HBReal(3.0)), 0.0, 10.0, 0.0, 10.0, 2.0, 4.0, 1e-9},
        {"start equals end", f.t, 3.0, 3.0, 3.0, 3.0, -1.0, 1.0, 1e-9},
        {"range beyond 1e20", f.t * f.t, -1e21, 5.0, 0.0, 10.0, -5.0, 105.0, 1.0},
        {"rising line", f.t, 0.0, 10.0, 0.0, 10.0, -0.5, 10.5, 0.2},
        {"reversed range kept", f.t, 10.0, 0.0, 10.0, 0.0, -0.5, 10.5, 0.2},
        {"square root over negatives", Sqrt(f.t), -10.0, 10.0, -10.0, 10.0, -0.158, 3.32, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ktVariablePlot plot(f.variable, PlotFixture::Output(c.value), c.start, c.end);
        EXPECT_DOUBLE_EQ(plot.GetMinX(), c.minX);
        EXPECT_DOUBLE_EQ(plot.GetMaxX(), c.maxX);
        EXPECT_NEAR(plot.GetMinY(), c.minY, c.tolerance);
        EXPECT_NEAR(plot.GetMaxY(), c.maxY, c.tolerance);
        EXPECT_EQ(plot.GetName(), "m");
        // Sampling the curve left the document's variable alone.
        EXPECT_DOUBLE_EQ(f.StoredValue(), 0.5);
    }
}

TEST(VariablePlotBinding, TheCurveSetsTheVariableOfItsExpression) {
    PlotFixture f;
    // The output's expression holds its own node named t, not the plot variable's node.
    const SymScalar own(RValueFactory::MakeVariable(HBName(L"t"), HBReal(2.0)));
    ktVariablePlot plot(f.variable, PlotFixture::Output(own * own + SymScalar(HBReal(1.0))), 0.0, 4.0);
    EXPECT_EQ(&plot.GetVariableNode().Node(), &own.Node());
    EXPECT_NEAR(plot.EvaluateAt(3.0).GetValue(), 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(own.As<RVVariable>()->StoredValue().GetValue(), 2.0);
    EXPECT_NEAR(plot.GetMaxY(), 17.0 + 0.8, 0.3);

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

TEST(VariablePlotTarget, KeepsOnlyPiecesWithFiniteEnds) {
    ktPlotTarget target(wxRect(0, 0, 200, 100), ktChartView{0.0, 0.0, 10.0, 20.0});
    const s_point a(HBReal(0.0), HBReal(1.0));
    const s_point b(HBReal(1.0), HBReal(2.0));
    const HBReal infinite(HBReal::Kind::PlusInfinity);
    const HBReal undefined(HBReal::Kind::Indeterminate);
    target.AddSegment(a, b, HBReal(0.0), HBReal(1.0));
    target.AddSegment(a, s_point(HBReal(1.0), infinite), HBReal(0.0), HBReal(1.0));
    target.AddSegment(s_point(undefined, HBReal(0.0)), b, HBReal(0.0), HBReal(1.0));
    target.AddSegment(a, s_point(HBReal(1.0), HBReal(std::nan(""))), HBReal(0.0), HBReal(1.0));
    ASSERT_EQ(target.GetPieces().size(), 1u);
    EXPECT_DOUBLE_EQ(target.GetPixelSize().GetValue(), 0.1);
    const s_region region = target.GetRegion();
    EXPECT_DOUBLE_EQ(region.left.GetValue(), -10.0);
    EXPECT_DOUBLE_EQ(region.right.GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(region.bottom.GetValue(), -2.5);
    EXPECT_DOUBLE_EQ(region.top.GetValue(), 2.5);
}

TEST(VariablePlotTarget, ASquareRootLeavesTheNegativeSideEmpty) {
    PlotFixture f;
    ktPlotTarget target(wxRect(0, 0, 400, 200), ktChartView{0.0, 0.0, 20.0, 20.0});
    SimpleGraph graph(std::make_unique<SymScalarFunction>(Sqrt(f.t), f.t));
    graph.Recompute(target);
    ASSERT_GT(target.GetPieces().size(), 5u);
    for (const ktLineCacheSegment& piece : target.GetPieces()) {
        EXPECT_GE(piece.start.x.GetValue(), -1e-3);
        EXPECT_GE(piece.end.x.GetValue(), -1e-3);
    }
}

TEST(VariablePlotPolylines, PiecesJoinWhereTheyMeet) {
    using Pieces = std::vector<std::pair<wxPoint, wxPoint>>;
    using Lines = std::vector<std::vector<wxPoint>>;
    const wxPoint p0(0, 0), p1(1, 1), p2(2, 2), p3(5, 5), p4(6, 6);
    const struct {
        const char* what;
        Pieces pieces;
        Lines lines;
    } cases[] = {
        {"none", {}, {}},
        {"one", {{p0, p1}}, {{p0, p1}}},
        {"a chain", {{p0, p1}, {p1, p2}}, {{p0, p1, p2}}},
        {"a gap", {{p0, p1}, {p1, p2}, {p3, p4}}, {{p0, p1, p2}, {p3, p4}}},
        {"a piece back to the start", {{p0, p1}, {p2, p0}}, {{p0, p1}, {p2, p0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JoinChartPolylines(c.pieces), c.lines);
    }
}

TEST(VariablePlotLabels, TheNameGoesWhereItFitsNearestTheRightEdge) {
    // 200 x 100 pixels, 10 pixels per unit: x from -10 to 10, y from -5 to 5.
    const wxSize area(200, 100);
    const ktChartView view{0.0, 0.0, 10.0, 10.0};
    const wxSize text(20, 10);
    // A flat curve at y = 0 (row 50): the rightmost column leaves room at once.
    const ktChartLabelPlace flat = FindChartLabelPlace(area, view, text, [](double) { return HBReal(0.0); });
    ASSERT_TRUE(flat.found);
    EXPECT_NEAR(flat.p1.x, 6.5, 1e-12);
    EXPECT_NEAR(flat.p2.x, 6.4, 1e-12);
    // y = x leaves the top edge right of x = 5: the label goes to the column of x = 5.
    const ktChartLabelPlace rising = FindChartLabelPlace(area, view, text, [](double x) { return HBReal(x); });
    ASSERT_TRUE(rising.found);
    EXPECT_NEAR(rising.p1.x, 5.0, 1e-12);
    EXPECT_NEAR(rising.p1.y, 5.0, 1e-12);
    // Out of view everywhere, or undefined: no place.
    EXPECT_FALSE(FindChartLabelPlace(area, view, text, [](double) { return HBReal(100.0); }).found);
    EXPECT_FALSE(FindChartLabelPlace(area, view, text, [](double) { return HBReal(HBReal::Kind::Indeterminate); })
                     .found);

    const ktChartPoint anchor = ChartLabelAnchor({1.0, 0.0}, {0.0, 0.0}, 10.0);
    EXPECT_NEAR(anchor.x, 0.8, 1e-12);
    EXPECT_NEAR(anchor.y, 0.0, 1e-12);
    const ktChartPoint same = ChartLabelAnchor({1.0, 2.0}, {1.0, 2.0}, 10.0);
    EXPECT_NEAR(same.x, 1.0, 1e-12);
}

}  // namespace test_variable_plot
}  // namespace qb
