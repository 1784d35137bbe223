/*
 * Checks the mapping between world coordinates and pixels in both directions, then the tick step
 * and tick labels that follow from the scale. A view is a centre plus pixels per world unit for
 * each axis, so the expected values follow by hand from the rectangle's middle.
 */
#include <gtest/gtest.h>

#include "ui/plots/chart_view.h"

namespace qb {
namespace test_chart_view {

TEST(ChartViewMapping, WorldPointsLandOnPixelsOfTheRectangle) {
    const wxRect rect(10, 20, 200, 100);
    const ktChartView view{1.0, 2.0, 10.0, 5.0};
    // The centre lands on the rectangle's middle; world y grows upwards.
    EXPECT_EQ(ChartWorldToDevice(rect, view, 1.0, 2.0), wxPoint(110, 70));
    // One unit left of the centre and two below it: 110 - 1 * 10 = 100 and 70 + 2 * 5 = 80.
    EXPECT_EQ(ChartWorldToDevice(rect, view, 0.0, 0.0), wxPoint(100, 80));
    EXPECT_EQ(ChartWorldToDevice(rect, view, 2.0, 4.0), wxPoint(120, 60));
}

TEST(ChartViewMapping, PixelsMapBackToTheWorldPointsTheyShow) {
    const wxRect rect(0, 0, 300, 200);
    const ktChartView view{-3.0, 7.5, 20.0, 40.0};
    for (const wxPoint p : {wxPoint(0, 0), wxPoint(150, 100), wxPoint(299, 17)}) {
        const ktChartPoint w = ChartDeviceToWorld(rect, view, p.x, p.y);
        EXPECT_EQ(ChartWorldToDevice(rect, view, w.x, w.y), p);
    }
    // The corner lies 150 columns left of the middle and 100 rows above it, which gives x = -10.5
    // and y = 10.
    const ktChartPoint corner = ChartDeviceToWorld(rect, view, 0, 0);
    EXPECT_DOUBLE_EQ(corner.x, -3.0 - 150.0 / 20.0);
    EXPECT_DOUBLE_EQ(corner.y, 7.5 + 100.0 / 40.0);
}

TEST(ChartViewTicks, StepIsThePowerOfTenBelow128PixelsOfWorld) {
    const struct {
        double scale;
        int exponent;
        const char* label;  // of 0.25 * 10^(exponent + 1), or of 30 for exponents >= 0
    } cases[] = {
        {10.0, 1, "30"}, {128.0, 0, "30"}, {129.0, -1, "0.2"}, {2000.0, -2, "0.03"}, {0.5, 2, "30"},
    };
    // The exponent is the whole part, rounded down, of log10(128 / scale): 128 gives 0, 129 just
    // misses it and gives -1. A negative exponent is also the number of decimals in the label.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(ChartTickExponent(c.scale), c.exponent);
        EXPECT_DOUBLE_EQ(ChartTickStep(c.scale), std::pow(10.0, c.exponent));
        const double value = c.exponent < 0 ? 0.25 * std::pow(10.0, c.exponent + 1) : 30.0;
        EXPECT_EQ(FormatChartTickLabel(value, c.exponent), wxString(c.label));
    }
    EXPECT_EQ(FormatChartTickLabel(-0.5, -1), wxString("-0.5"));
}

}  // namespace test_chart_view
}  // namespace qb
