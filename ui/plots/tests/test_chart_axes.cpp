#include <gtest/gtest.h>

#include "ui/plots/chart_axes.h"

namespace qb {
namespace test_chart_axes {

// Texts 8 pixels per character wide, 10 high.
wxSize MeasureText(const wxString& text) { return wxSize(8 * static_cast<int>(text.length()), 10); }

// A 200 x 100 rectangle: half sizes 100 and 50.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

TEST(ChartAxes, XAxisPlacementFollowsTheOrigin) {
    const struct {
        const char* what;
        ktChartView view;
        int placement;
        int side;
        int row;
    } cases[] = {
        // The origin in the middle: the axis runs through it.
        {"origin in view", {0.0, 0.0, 10.0, 10.0}, 1, 1, 0},
        // The origin far below: the axis sits on the lowest y-tick row at most 25 pixels
        // above the bottom edge (ticks 1 apart, 20 pixels per unit: y = 19 at row 20).
        {"origin below", {0.0, 20.0, 20.0, 20.0}, 2, 2, 20},
        // Far above: on the highest tick row at least 10 pixels below the top (y = -18).
        {"origin above", {0.0, -20.0, 20.0, 20.0}, 0, 0, -40},
        // In view but near the bottom: through the origin, labels above the axis.
        {"origin near the bottom", {0.0, 2.0, 20.0, 20.0}, 1, 4, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ktAxisLayout layout = LayoutChartXAxis(kWidth, kHeight, c.view, "t", MeasureText);
        EXPECT_EQ(layout.placement, c.placement);
        EXPECT_EQ(layout.side, c.side);
        EXPECT_EQ(layout.line.from, wxPoint(-100, c.row));
        EXPECT_EQ(layout.line.to, wxPoint(100, c.row));
        ASSERT_FALSE(layout.ticks.empty());
        const int tickEnd = c.side == 4 ? c.row - 4 : c.row + 4;
        EXPECT_EQ(layout.ticks.front().to.y, tickEnd);
        // The name shows at the right end unless the axis sits at the top.
        const bool named = !layout.labels.empty() && layout.labels.back().text == "t";
        EXPECT_EQ(named, c.side != 0);
        if (named) {
            const int nameTop = c.side == 4 ? c.row - 2 * 10 - 4 : c.row - 10 - 4;
            EXPECT_EQ(layout.labels.back().topLeft, wxPoint(100 - 8 - 4, nameTop));
        }
    }
}

TEST(ChartAxes, YAxisPlacementFollowsTheOrigin) {
    const struct {
        const char* what;
        ktChartView view;
        int placement;
        int side;
        int column;
    } cases[] = {
        {"origin in view", {0.0, 0.0, 10.0, 10.0}, 1, 1, 0},
        // The origin far left: the first x-tick column at least 40 pixels right of the left
        // edge (x = 17 at column -60).
        {"origin left", {20.0, 0.0, 20.0, 20.0}, 2, 2, -60},
        // Far right: the last column at most 10 pixels left of the right edge (x = -16).
        {"origin right", {-20.0, 0.0, 20.0, 20.0}, 0, 0, 80},
        // In view but near the left edge: through the origin, labels to its right.
        {"origin near the left", {4.0, 0.0, 20.0, 20.0}, 1, 4, -80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ktAxisLayout layout = LayoutChartYAxis(kWidth, kHeight, c.view, MeasureText);
        EXPECT_EQ(layout.placement, c.placement);
        EXPECT_EQ(layout.side, c.side);
        EXPECT_EQ(layout.line.from, wxPoint(c.column, -50));
        EXPECT_EQ(layout.line.to, wxPoint(c.column, 50));
        ASSERT_FALSE(layout.labels.empty());
        const ktAxisLabel& first = layout.labels.front();
        if (c.side == 4) {
            EXPECT_EQ(first.topLeft.x, c.column + 4);
        } else {
            EXPECT_EQ(first.topLeft.x + MeasureText(first.text).x, c.column - 4);
        }
    }
}

TEST(ChartAxes, TickLabelsKeepTheirDistance) {
    // 15 pixels per unit: ticks every unit, 15 pixels apart; the x labels need 64 pixels
    // between them, the y labels 32.
    const ktChartView view{0.0, 0.0, 15.0, 15.0};
    const ktAxisLayout x = LayoutChartXAxis(300, 300, view, "", MeasureText);
    ASSERT_GT(x.ticks.size(), x.labels.size());
    ASSERT_GE(x.labels.size(), 2u);
    for (size_t i = 1; i < x.labels.size(); ++i) {
        const int lastRight = x.labels[i - 1].topLeft.x + MeasureText(x.labels[i - 1].text).x;
        EXPECT_GT(x.labels[i].topLeft.x, lastRight + 64);
        // Not more than needed: the tick just before the label would not have fitted.
        EXPECT_LE(x.labels[i].topLeft.x - 15, lastRight + 64 + 8);
    }
    const ktAxisLayout y = LayoutChartYAxis(300, 300, view, MeasureText);
    ASSERT_GT(y.ticks.size(), y.labels.size());
    for (size_t i = 1; i < y.labels.size(); ++i) {
        const int lastRow = y.labels[i - 1].topLeft.y + 5;
        const int row = y.labels[i].topLeft.y + 5;
        EXPECT_LT(row, lastRow - 32);
    }
    // Labels read their tick values: the first is the leftmost tick, x = -10 at column -150,
    // centred under it below the axis.
    EXPECT_EQ(x.labels.front().text, "-10");
    EXPECT_EQ(x.labels.front().topLeft, wxPoint(-150 - 12, 4));
}

TEST(ChartAxes, NoTickLabelOfOneAxisMeetsOneOfTheOther) {
    // Views whose axes cross in view, through the origin or stuck to a side on tick rows and
    // columns (the labels 3 and 4 of the crossing would meet there), at scales that put
    // labels close to the crossing.
    const ktChartView views[] = {
        {0.0, 0.0, 10.0, 10.0},  {3.0, 4.0, 20.0, 20.0},   {20.0, 20.0, 20.0, 20.0}, {-20.0, -20.0, 20.0, 20.0},
        {4.0, 2.0, 20.0, 20.0},  {20.0, -20.0, 13.0, 7.0}, {0.5, 0.5, 40.0, 40.0},   {-20.0, 20.0, 25.0, 25.0},
        // The origin far beyond the top right: the axes stick to the bottom and the left,
        // where the x label -24 stood on the y label -28 (and -25).
        {-30.0, -30.0, 13.0, 13.0}, {-30.0, -27.0, 13.0, 13.0},
    };
    for (const ktChartView& view : views) {
        const ktAxisLayout x = LayoutChartXAxis(kWidth, kHeight, view, "t", MeasureText);
        const ktAxisLayout y = LayoutChartYAxis(kWidth, kHeight, view, MeasureText);
        for (const ktAxisLabel& a : x.labels) {
            for (const ktAxisLabel& b : y.labels) {
                const wxRect boxA(a.topLeft, MeasureText(a.text));
                const wxRect boxB(b.topLeft, MeasureText(b.text));
                EXPECT_FALSE(boxA.Intersects(boxB)) << "x label " << a.text << " meets y label " << b.text
                                                    << " in the view centred at " << view.centreX << ", "
                                                    << view.centreY;
            }
        }
    }
}

TEST(ChartAxes, ViewsWithoutUsableScalesLayOutNothing) {
    for (const double scale : {0.0, -2.0, std::numeric_limits<double>::infinity()}) {
        const ktChartView view{0.0, 0.0, scale, 10.0};
        EXPECT_TRUE(LayoutChartXAxis(kWidth, kHeight, view, "t", MeasureText).ticks.empty());
        EXPECT_TRUE(LayoutChartYAxis(kWidth, kHeight, view, MeasureText).labels.empty());
    }
}

}  // namespace test_chart_axes
}  // namespace qb
