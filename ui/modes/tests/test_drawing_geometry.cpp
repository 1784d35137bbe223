#include <gtest/gtest.h>

#include "engine/numeric/s_point.h"
#include "ui/draw/view_transform.h"
#include "ui/modes/drawing_geometry.h"

namespace qb {
namespace test_drawing_geometry {

TEST(DrawingToolAxisLock, TheNearerAxisThroughTheAnchorWinsAndATieIsHorizontal) {
    const wxPoint anchor(100, 100);
    struct Case {
        wxPoint pointer;
        wxPoint locked;
    } cases[] = {
        {{130, 110}, {130, 100}},  // mostly sideways: horizontal
        {{105, 160}, {100, 160}},  // mostly up or down: vertical
        {{120, 120}, {120, 100}},  // a tie: horizontal
        {{70, 95}, {70, 100}},     // left of the anchor
        {{100, 100}, {100, 100}},  // on the anchor
    };
    for (const Case& c : cases) EXPECT_EQ(LockPointToAxis(c.pointer, anchor), c.locked) << c.pointer.x << "," << c.pointer.y;
}

class DrawingToolDistances : public ::testing::Test {
protected:
    void SetUp() override { transform.SetResolution(96, 96); }
    // The world point under a device point.
    s_point At(int x, int y) const { return transform.DeviceToWorld(wxPoint(x, y)); }
    ViewTransform transform;
};

TEST_F(DrawingToolDistances, ADragStartsAtSixPixelsFromTheFirstPoint) {
    const s_point first = At(200, 200);
    EXPECT_FALSE(IsDrawingDrag(&transform, first, wxPoint(205, 200)));
    EXPECT_FALSE(IsDrawingDrag(&transform, first, wxPoint(204, 203)));
    EXPECT_TRUE(IsDrawingDrag(&transform, first, wxPoint(206, 200)));
    EXPECT_TRUE(IsDrawingDrag(&transform, first, wxPoint(200, 190)));
    EXPECT_FALSE(IsDrawingDrag(nullptr, first, wxPoint(300, 300)));
}

TEST_F(DrawingToolDistances, EndsInsideTheTenPixelSquareAreOnePlaceItsBorderIncluded) {
    const s_point first = At(200, 200);
    EXPECT_TRUE(IsTooCloseToFirstEnd(transform, first, wxPoint(200, 200)));
    EXPECT_TRUE(IsTooCloseToFirstEnd(transform, first, wxPoint(209, 191)));
    // A square, not a circle: both offsets within 10 pixels is too close.
    EXPECT_TRUE(IsTooCloseToFirstEnd(transform, first, wxPoint(210, 210)));
    EXPECT_FALSE(IsTooCloseToFirstEnd(transform, first, wxPoint(211, 200)));
    EXPECT_FALSE(IsTooCloseToFirstEnd(transform, first, wxPoint(200, 189)));
}

}  // namespace test_drawing_geometry
}  // namespace qb
