/*
 * Checks the steps of drawing a curve one by one: the target that collects finite pieces, sampling
 * an expression into it, joining pixel pieces into polylines, and finding a place for the name.
 * The joining and label tests need no expression, only points or a plain function of x.
 */
#include <gtest/gtest.h>

#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/rvalue_factory.h"
#include "ui/plots/variable_plot.h"

namespace qb {
namespace test_variable_plot {

TEST(VariablePlotTarget, KeepsOnlyPiecesWithFiniteEnds) {
    ktPlotTarget target(wxRect(0, 0, 200, 100), ktChartView{0.0, 0.0, 10.0, 20.0});
    const s_point a(HBReal(0.0), HBReal(1.0));
    const s_point b(HBReal(1.0), HBReal(2.0));
    const HBReal infinite(HBReal::Kind::PlusInfinity);
    const HBReal undefined(HBReal::Kind::Indeterminate);
    // Only this segment has four finite coordinates. Each of the next three spoils one of them in
    // another way: an infinite kind, an undefined kind, and a number built from an IEEE NaN.
    target.AddSegment(a, b, HBReal(0.0), HBReal(1.0));
    target.AddSegment(a, s_point(HBReal(1.0), infinite), HBReal(0.0), HBReal(1.0));
    target.AddSegment(s_point(undefined, HBReal(0.0)), b, HBReal(0.0), HBReal(1.0));
    target.AddSegment(a, s_point(HBReal(1.0), HBReal(std::nan(""))), HBReal(0.0), HBReal(1.0));
    ASSERT_EQ(target.GetPieces().size(), 1u);
    // The pixel size comes from the x scale alone, 1 / 10. The region uses both scales: 100 / 10 =
    // 10 to each side and 50 / 20 = 2.5 up and down.
    EXPECT_DOUBLE_EQ(target.GetPixelSize().GetValue(), 0.1);
    const s_region region = target.GetRegion();
    EXPECT_DOUBLE_EQ(region.left.GetValue(), -10.0);
    EXPECT_DOUBLE_EQ(region.right.GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(region.bottom.GetValue(), -2.5);
    EXPECT_DOUBLE_EQ(region.top.GetValue(), 2.5);
}

TEST(VariablePlotTarget, ASquareRootLeavesTheNegativeSideEmpty) {
    const SymScalar t(RValueFactory::MakeVariable(HBName(L"t"), HBReal(0.5)));
    ktPlotTarget target(wxRect(0, 0, 400, 200), ktChartView{0.0, 0.0, 20.0, 20.0});
    SimpleGraph graph(std::make_unique<SymScalarFunction>(Sqrt(t), t));
    // The view spans x from -10 to 10, so half of it lies outside the root's domain. The count of
    // pieces makes sure the loop below has something to check.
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
    // Only an end that meets the next start joins. In the last case both pieces touch p0, but the
    // second one ends there, so it stays a line of its own.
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
    // The search starts at column 200 - 20 - 15 = 165, which is x = 6.5, and its second point is
    // one column to the left. The padded box is 35 by 25 and ends exactly at the right edge.
    ASSERT_TRUE(flat.found);
    EXPECT_NEAR(flat.p1.x, 6.5, 1e-12);
    EXPECT_NEAR(flat.p2.x, 6.4, 1e-12);
    // y = x leaves the top edge right of x = 5: the label goes to the column of x = 5.
    const ktChartLabelPlace rising = FindChartLabelPlace(area, view, text, [](double x) { return HBReal(x); });
    ASSERT_TRUE(rising.found);
    // (Rows are cut toward zero: the curve point a tenth above the top edge still counts.)
    EXPECT_NEAR(rising.p1.x, 5.1, 1e-9);
    // At column 151 the row is (5 - 5.1) * 10, which in floating point falls just short of -1 and
    // is cut to 0, inside the area.
    EXPECT_NEAR(rising.p1.y, 5.1, 1e-9);
    EXPECT_NEAR(rising.p2.x, 5.0, 1e-9);
    // Out of view everywhere, or undefined: no place.
    EXPECT_FALSE(FindChartLabelPlace(area, view, text, [](double) { return HBReal(100.0); }).found);
    EXPECT_FALSE(FindChartLabelPlace(area, view, text, [](double) { return HBReal(HBReal::Kind::Indeterminate); })
                     .found);

    // The middle is 0.5, and 3 pixels at 10 per unit move it 0.3 towards the first point. Two
    // equal points give no direction, so their middle stays as it is.
    const ktChartPoint anchor = ChartLabelAnchor({1.0, 0.0}, {0.0, 0.0}, 10.0);
    EXPECT_NEAR(anchor.x, 0.8, 1e-12);
    EXPECT_NEAR(anchor.y, 0.0, 1e-12);
    const ktChartPoint same = ChartLabelAnchor({1.0, 2.0}, {1.0, 2.0}, 10.0);
    EXPECT_NEAR(same.x, 1.0, 1e-12);
}

}  // namespace test_variable_plot
}  // namespace qb
