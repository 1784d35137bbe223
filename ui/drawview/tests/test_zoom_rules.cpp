#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ui/drawview/draw_view.h"
#include "ui/drawview/zoom_rules.h"
#include "ui/modes/select_mode.h"

namespace qb {
namespace test_zoom_rules {

TEST(ZoomRulesTest, ZoomAndScaleStepsStopAtTheirLimits) {
    struct Case {
        int pageWidth;
        bool zoomIn;
        bool zoomOut;
        bool afterRectangle;
    };
    const Case cases[] = {
        {57000, true, true, true},   {57999, true, true, true},  {58000, false, true, true},
        {58001, false, true, false}, {80600, false, true, false}, {3, true, true, true},
        {2, true, false, true},      {1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageWidth);
        EXPECT_EQ(CanZoomIn(c.pageWidth), c.zoomIn);
        EXPECT_EQ(CanZoomOut(c.pageWidth), c.zoomOut);
        EXPECT_EQ(IsZoomedPageWidthAllowed(c.pageWidth), c.afterRectangle);
    }
    // A page 57000 pixels wide still zooms in once, to about 80600.
    EXPECT_NEAR(57000 * std::sqrt(2.0), 80610, 10);

    EXPECT_TRUE(CanScaleUp(6658457.0));
    EXPECT_FALSE(CanScaleUp(6658458.0));
    EXPECT_TRUE(CanScaleDown(2.1e-6));
    EXPECT_FALSE(CanScaleDown(2e-6));
}

TEST(ZoomRulesTest, OnlyAFigureLargerThanFifteenMillimetresIsZoomedToFit) {
    struct Case {
        wxRect2DDouble extent;
        bool fits;
    };
    const Case cases[] = {
        {{40, 50, 0, 0}, false},    // a single point
        {{40, 50, 10, 12}, false},  // too small both ways
        {{40, 50, 10, 20}, true},   // tall enough
        {{-30, -90, 16, 1}, true},  // wide enough, above the page's top edge
        {{40, 50, 30, 0}, false},   // a horizontal line has no height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extent.m_width << " x " << c.extent.m_height);
        EXPECT_EQ(IsFigureLargeEnoughToFit(c.extent), c.fits);
    }
}

TEST(ZoomRulesTest, FittingChoosesTheTighterDirectionAndATinyRectangleStaysFinite) {
    struct Case {
        wxSize rect;
        wxSize canvas;
        double factor;
    };
    const Case cases[] = {
        {{400, 100}, {800, 600}, 2.0},  // wide and low: fills the width
        {{100, 400}, {800, 600}, 1.5},  // tall and narrow: fills the height
        {{800, 600}, {800, 600}, 1.0},
        // A marquee smaller than a pixel at this zoom counts as one pixel.
        {{0, 0}, {800, 600}, 600.0},
        {{0, 3}, {800, 600}, 200.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << " x " << c.rect.y);
        const double f = FitZoomFactor(c.rect, c.canvas);
        EXPECT_TRUE(std::isfinite(f));
        EXPECT_DOUBLE_EQ(f, c.factor);
    }
    // Scaling a 100 x 50 mm rectangle into a 200 x 300 mm view doubles the unit scale; a
    // rectangle without area gives no factor.
    EXPECT_DOUBLE_EQ(FitScaleFactor({0, 0, 100, 50}, {10, 10, 200, 300}), 2.0);
    EXPECT_DOUBLE_EQ(FitScaleFactor({0, 0, 100, 0}, {10, 10, 200, 300}), 0.0);

    const wxRect2DDouble grown = ScaleAboutCentre({10, 20, 100, 50}, 1.1);
    EXPECT_NEAR(grown.m_x, 5.0, 1e-12);
    EXPECT_NEAR(grown.m_y, 17.5, 1e-12);
    EXPECT_NEAR(grown.m_width, 110.0, 1e-12);
    EXPECT_NEAR(grown.m_height, 55.0, 1e-12);
    // Centres keep their fractions of a millimetre, also above and left of the page.
    const wxPoint2DDouble centre = RectCentre({-31, 10.2, 10, 0.5});
    EXPECT_DOUBLE_EQ(centre.m_x, -26.0);
    EXPECT_DOUBLE_EQ(centre.m_y, 10.45);
}

TEST(ZoomRulesTest, AMarqueeIncludesBothCornersWhicheverWayItIsDragged) {
    struct Case {
        wxPoint first;
        wxPoint second;
        wxRect rect;
    };
    const Case cases[] = {
        {{10, 20}, {110, 70}, {10, 20, 101, 51}},
        {{110, 70}, {10, 20}, {10, 20, 101, 51}},  // bottom-right to top-left
        {{110, 20}, {10, 70}, {10, 20, 101, 51}},
        {{40, 40}, {90, 41}, {40, 40, 51, 2}},  // one pixel high: two rows
        {{40, 40}, {40, 40}, {40, 40, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.x << "," << c.first.y << " to " << c.second.x << ","
                                        << c.second.y);
        EXPECT_EQ(MarqueeRect(c.first, c.second), c.rect);
    }
}

TEST(ZoomRulesTest, TheZoomButtonsSayWhetherTheyScaleOrZoom) {
    struct Case {
        const char* name;
        const char* scale;
        const char* zoom;
    };
    const Case cases[] = {
        {"VIEW_BUTTON_ZOOM_IN", "Scale up", "Zoom in"},
        {"VIEW_BUTTON_ZOOM_OUT", "Scale down", "Zoom out"},
        {"VIEW_BUTTON_ZOOM_FIT", "Scale to fit", "Zoom to fit"},
        {"VIEW_BUTTON_ZOOM_PAGE", "Scale to page", "Zoom to page"},
        {"VIEW_BUTTON_ZOOM_SELECTION", "Scale to selection", "Zoom to selection"},
        {"MOVE_OR_PAN_MODE", "Move geometry", "Pan by dragging"},
        {"VIEW_ZOOM_FIT", "", ""},
        {"VIEW_PAN_MODE", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomButtonLabel(c.name, true), wxString(c.scale)) << c.name;
        EXPECT_EQ(ZoomButtonLabel(c.name, false), wxString(c.zoom)) << c.name;
    }
}

TEST(AxesAndGridCycleTest, NothingThenAxesThenBothThenNothing) {
    using State = ktDrawView::AxesAndGrid;
    struct Case {
        State from;
        State to;
    };
    const Case cases[] = {
        {{false, false}, {true, false}},
        {{true, false}, {true, true}},
        {{true, true}, {false, false}},
        {{false, true}, {true, true}},  // the grid alone goes to both
    };
    for (const Case& c : cases) {
        const State next = ktDrawView::NextAxesAndGrid(c.from);
        EXPECT_EQ(next.axes, c.to.axes) << c.from.axes << c.from.grid;
        EXPECT_EQ(next.grid, c.to.grid) << c.from.axes << c.from.grid;
    }
}

}  // namespace test_zoom_rules
}  // namespace qb
