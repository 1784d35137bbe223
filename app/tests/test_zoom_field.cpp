/*
 * Checks the zoom field's conversions between a zoom factor and percentage text, and the separate
 * limiting of a factor to the range 0.1 to 8.
 */
#include <gtest/gtest.h>

#include "app/shell/zoom_field.h"

namespace qb {
namespace {

TEST(ZoomFieldTest, ShowsAWholePercentageRoundedHalfUp) {
    struct Case {
        double zoom;
        const char* shown;
    };
    // 1.236 is 123.6 percent and shows as 124, while 0.994 is 99.4 and shows as 99.
    const Case cases[] = {{1.0, "100"}, {1.5, "150"}, {0.1, "10"}, {8.0, "800"}, {1.234, "123"}, {1.236, "124"},
                          {0.996, "100"}, {0.994, "99"}};
    for (const Case& c : cases) EXPECT_EQ(FormatZoomPercent(c.zoom), wxString(c.shown)) << c.zoom;
}

TEST(ZoomFieldTest, ReadsAPercentageAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        // Zero can mark refusal because the text "0" is itself refused.
        double zoom;  // 0: refused
    };
    // "5%" is read as 0.05 although it lies below the range, since parsing does not clamp.
    const Case cases[] = {{"150", 1.5},  {" 150 % ", 1.5}, {"87.5", 0.875}, {"5%", 0.05}, {"", 0},
                          {"%", 0},      {"0", 0},         {"-20", 0},      {"abc", 0},   {"12abc", 0},
                          {"1e999", 0},  {"nan", 0}};
    for (const Case& c : cases) {
        const std::optional<double> zoom = ParseZoomPercent(wxString::FromUTF8(c.text));
        if (c.zoom == 0) {
            EXPECT_FALSE(zoom.has_value()) << c.text;
        } else {
            ASSERT_TRUE(zoom.has_value()) << c.text;
            EXPECT_DOUBLE_EQ(*zoom, c.zoom) << c.text;
        }
    }
}

TEST(ZoomFieldTest, AWantedZoomOutsideTheRangeComesToItsNearerEnd) {
    EXPECT_EQ(ClampFieldZoom(0.05), 0.1);
    EXPECT_EQ(ClampFieldZoom(20), 8.0);
    EXPECT_EQ(ClampFieldZoom(2.5), 2.5);
}

}  // namespace
}  // namespace qb
