#include <gtest/gtest.h>

#include "ui/plots/grid_ex.h"
#include "ui/plots/grid_printout.h"
#include "ui/plots/plot_modes.h"

namespace qb {
namespace test_plot_mode_rules {

// Panning follows the mouse: the world point under the pressed pixel stays under the
// pointer, so a drag to the right shows what lies to the left.
TEST(PlotModeRules, PanKeepsTheWorldPointUnderThePointer) {
    const wxRect rect(0, 0, 400, 300);
    const ktChartView view{1.0, 2.0, 20.0, 10.0};
    const wxPoint pressed(100, 80);
    const wxPoint now(160, 50);
    const ktChartPoint grabbed = ChartDeviceToWorld(rect, view, pressed.x, pressed.y);
    const ktChartPoint centre = PanPlotCentre(view, pressed, now);
    const ktChartView moved{centre.x, centre.y, view.scaleX, view.scaleY};
    EXPECT_EQ(ChartWorldToDevice(rect, moved, grabbed.x, grabbed.y), now);
    EXPECT_LT(centre.x, view.centreX) << "a drag to the right shows what lies to the left";
}

// The pick box is 12 pixels each way around the mouse; its lower edges belong to it, its
// upper edges do not.
TEST(PlotModeRules, TracePickBoxIsTwelvePixelsWithLowerEdgesIncluded) {
    const ktChartView view{0.0, 0.0, 4.0, 2.0};
    const ktChartRect box = TracePickBox(view, {1.0, 1.0});
    EXPECT_DOUBLE_EQ(box.width, 3.0);
    EXPECT_DOUBLE_EQ(box.height, 6.0);
    EXPECT_TRUE(box.Contains({box.x, box.y}));
    EXPECT_FALSE(box.Contains({box.x + box.width, box.y + 1.0}));
    EXPECT_FALSE(box.Contains({box.x + 1.0, box.y + box.height}));
    EXPECT_EQ(FormatTraceReadout({1.5, -0.25}), wxS("(1.500000, -0.250000)"));
}

TEST(PlotModeRules, ClosestPointOnASegmentStaysOnIt) {
    const struct {
        ktChartPoint p;
        ktChartPoint expected;
    } cases[] = {
        {{1.0, 5.0}, {1.0, 0.0}},   // above the middle: straight down
        {{-3.0, 1.0}, {0.0, 0.0}},  // before the start: the start
        {{9.0, -2.0}, {4.0, 0.0}},  // past the end: the end
    };
    for (const auto& c : cases) {
        const ktChartPoint q = ChartClosestPointOnSegment({0.0, 0.0}, {4.0, 0.0}, c.p);
        EXPECT_DOUBLE_EQ(q.x, c.expected.x);
        EXPECT_DOUBLE_EQ(q.y, c.expected.y);
    }
    const ktChartPoint still = ChartClosestPointOnSegment({2.0, 2.0}, {2.0, 2.0}, {5.0, 5.0});
    EXPECT_DOUBLE_EQ(still.x, 2.0);
}

// Cell texts reach HTML as text: markup characters become character references.
TEST(GridText, HtmlEscapesMarkupCharacters) {
    EXPECT_EQ(EscapeHtmlText(wxS("a<b & c>d")), wxS("a&lt;b &amp; c&gt;d"));
    EXPECT_EQ(EscapeHtmlText(wxS("1.500000")), wxS("1.500000"));
    EXPECT_EQ(EscapeHtmlText(wxString()), wxString());
}

TEST(GridPrintBreaks, BandsStartWhereTheRunningSizeReachesThePage) {
    const struct {
        const char* name;
        std::vector<int> sizes;
        int labelFirst;
        int labelEvery;
        int page;
        std::vector<int> breaks;
    } cases[] = {
        {"30 columns of 100 on 1000 with 80-pixel labels on every page", std::vector<int>(30, 100), 80, 80, 1000,
         {0, 9, 18, 27}},
        {"labels only on the first band", std::vector<int>(30, 100), 80, 0, 1050, {0, 9, 19, 29}},
        {"a column wider than the page gets a band of its own", {1200, 100, 100}, 80, 80, 1000, {0, 1}},
        {"everything fits", {100, 100}, 0, 0, 1000, {0}},
        {"a size that reaches the page end exactly starts the next band", {500, 500, 10}, 0, 0, 1000, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeGridBreaks(c.sizes, c.labelFirst, c.labelEvery, c.page), c.breaks);
    }
}

TEST(GridPrintBreaks, WordsWrapInsideTheCell) {
    // Every character is 10 pixels wide.
    const auto measure = [](const wxString& s) { return static_cast<int>(s.length()) * 10; };
    const struct {
        const char* text;
        int width;
        std::vector<wxString> lines;
    } cases[] = {
        {"ab cd", 100, {wxS("ab cd ")}},
        {"ab cd ef", 60, {wxS("ab cd "), wxS("ef ")}},
        // A word too long for the cell: an empty first line, then the word (cut by the clip).
        {"abcdefghij", 50, {wxString(), wxS("abcdefghij ")}},
        {"one\ntwo", 100, {wxS("one "), wxS("two ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WrapGridCellText(wxString::FromUTF8(c.text), c.width, measure), c.lines);
    }
}

}  // namespace test_plot_mode_rules
}  // namespace qb
