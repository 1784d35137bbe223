/*
 * Checks marquee selection in a headless figure, from the device rectangle to each item's selected
 * state and pick point. The tests place items in world units, paint, turn world corners into a
 * device rectangle and pass it to the view. The inside flag decides whether an item must lie
 * wholly within the rectangle or need only meet it.
 */
#include <gtest/gtest.h>

#include "doc/items/item.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/figure/tests/figure_test_support.h"

namespace qb {
namespace test_select_in_rect {

using figure_test::HeadlessFigure;

class SelectInRectTest : public ::testing::Test, public HeadlessFigure {
protected:
    // The item must still be alive, as the locked pointer is used unchecked.
    static bool Selected(const ktItemWeakRef& item) { return item.lock()->IsSelected(); }
    // The device rectangle from one world corner to the other.
    wxRect Marquee(double x1, double y1, double x2, double y2) const {
        // wxRect puts the corners in order and includes both, so its width is the pixel difference
        // plus one.
        return wxRect(Device(x1, y1), Device(x2, y2));
    }
    void Select(const wxRect& r, bool inside) { view.SelectInRect(r.x, r.y, r.width, r.height, inside); }
};

TEST_F(SelectInRectTest, ASegmentCrossingTheBorderIsSelectedOnlyWhenMeetingIsEnough) {
    const ktItemWeakRef a = Point(1, 1);
    const ktItemWeakRef b = Point(6, 1);
    const ktItemWeakRef ab = Segment(a, b);
    Paint();
    // Spans x 0 to 3, so it holds A at 1, cuts AB and misses B at 6.
    const wxRect around = Marquee(0, 2, 3, 0);

    Select(around, true);
    EXPECT_TRUE(Selected(a));
    EXPECT_FALSE(Selected(ab));
    EXPECT_FALSE(Selected(b));

    // A is still selected from the first pass and would otherwise prove nothing in the second.
    document.DeselectAll();
    Select(around, false);
    EXPECT_TRUE(Selected(a));
    EXPECT_TRUE(Selected(ab));
    EXPECT_FALSE(Selected(b));
}

TEST_F(SelectInRectTest, EverySelectedItemTakesTheMarqueeCentreAsItsPickPoint) {
    const ktItemWeakRef a = Point(1, 1);
    Paint();
    // The centre falls 3 pixels right of A, (-22 + 29) / 2 rounded down, so A's own position would
    // not pass as the pick point.
    const wxRect r(Device(1, 1).x - 11, Device(1, 1).y - 20, 30, 41);
    Select(r, true);
    ASSERT_TRUE(Selected(a));
    ASSERT_TRUE(a.lock()->IsAnchorSet());
    // Integer centre ((2x + w - 1) / 2, (2y + h - 1) / 2).
    const s_point expected =
        view.GetTransform()->DeviceToWorld(wxPoint((2 * r.x + r.width - 1) / 2, (2 * r.y + r.height - 1) / 2));
    EXPECT_DOUBLE_EQ(a.lock()->GetAnchor().x.GetValue(), expected.x.GetValue());
    EXPECT_DOUBLE_EQ(a.lock()->GetAnchor().y.GetValue(), expected.y.GetValue());
}

TEST_F(SelectInRectTest, WithoutATransformItemsAreSelectedButGetNoPickPoint) {
    const ktItemWeakRef a = Point(1, 1);
    Paint();
    // Taken while the view still has its transform.
    const wxRect r = Marquee(0, 2, 2, 0);
    view.UseCanvasTransform();
    ASSERT_EQ(view.GetTransform(), nullptr);
    Select(r, false);
    EXPECT_TRUE(Selected(a));
    EXPECT_FALSE(a.lock()->IsAnchorSet());
}

TEST_F(SelectInRectTest, AnEmptyMarqueeSelectsNothing) {
    const ktItemWeakRef a = Point(1, 1);
    Paint();
    // Covers x 3 to 5 and y 2 to 3, clear of A in both modes.
    const wxRect r = Marquee(3, 3, 5, 2);
    Select(r, false);
    Select(r, true);
    EXPECT_FALSE(Selected(a));
}

}  // namespace test_select_in_rect
}  // namespace qb
