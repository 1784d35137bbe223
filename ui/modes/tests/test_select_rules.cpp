/*
 * Checks the selection rules that need no view: the marquee rectangle, the drag threshold, the
 * arrow key nudges and the geometry of the line grip. Plain values go into free functions and the
 * results are compared with figures worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/modes/grips.h"
#include "ui/modes/select_mode.h"

namespace qb {
namespace test_select_rules {

TEST(SelectModeRules, TheMarqueeIncludesBothCornersWhicheverWayItWasDrawn) {
    // Both end pixels count: 13 - 10 + 1 = 4 wide and 25 - 20 + 1 = 6 high. A marquee without
    // movement is therefore one pixel, not empty.
    EXPECT_EQ(MarqueeRect(wxPoint(10, 20), wxPoint(13, 25)), wxRect(10, 20, 4, 6));
    EXPECT_EQ(MarqueeRect(wxPoint(13, 25), wxPoint(10, 20)), wxRect(10, 20, 4, 6));
    EXPECT_EQ(MarqueeRect(wxPoint(5, 5), wxPoint(5, 5)), wxRect(5, 5, 1, 1));
}

// The distance is measured straight, not per axis: (103, 103) lies 4.24 pixels away.
TEST(SelectModeRules, ADragStartsAtThreeWholePixels) {
    const struct {
        wxPoint pointer;
        bool drag;
    } cases[] = {
        {{102, 100}, false}, {{103, 100}, true}, {{100, 97}, true},
        // 2.83 pixels: truncated to 2.
        {{102, 102}, false}, {{103, 103}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceedsDragThreshold(wxPoint(100, 100), c.pointer), c.drag) << c.pointer.x << "," << c.pointer.y;
}

// Shift takes precedence over Control: Down with both held moves 5, not 2.
TEST(SelectModeRules, ArrowKeysNudgeByOneTwoOrFivePixels) {
    const struct {
        int key;
        bool shift;
        bool control;
        wxSize expected;
    } cases[] = {
        {WXK_RIGHT, false, false, {1, 0}},       {WXK_LEFT, false, true, {-2, 0}},
        {WXK_UP, true, false, {0, -5}},          {WXK_DOWN, true, true, {0, 5}},
        {WXK_NUMPAD_LEFT, false, false, {-1, 0}}, {WXK_NUMPAD_UP, false, false, {0, -1}},
        {WXK_NUMPAD_RIGHT, false, true, {2, 0}},  {WXK_NUMPAD_DOWN, false, false, {0, 1}},
    };
    for (const auto& c : cases) {
        wxSize d;
        EXPECT_TRUE(NudgeDisplacement(c.key, c.shift, c.control, d)) << c.key;
        EXPECT_EQ(d, c.expected) << c.key;
    }
    // Starts at a nonzero size to show that a refused key resets the output to zero.
    wxSize d(7, 7);
    EXPECT_FALSE(NudgeDisplacement('A', true, false, d));
    EXPECT_EQ(d, wxSize(0, 0));
}

TEST(SelectModeLineGripGeometry, TheAnchorIsTheFootOfThePerpendicular) {
    // x + y - 2 = 0, normal not of unit length.
    const s_line line(HBReal(1.0), HBReal(1.0), HBReal(-2.0));
    // At (3, 3) the line's expression is 3 + 3 - 2 = 4; divided by the squared normal length 2 it
    // gives 2, and 3 - 2 * 1 = 1 for each coordinate.
    const s_point foot = ProjectOntoLine(line, s_point(HBReal(3.0), HBReal(3.0)));
    EXPECT_NEAR(foot.x.GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(foot.y.GetValue(), 1.0, 1e-12);
}

TEST(SelectModeLineGripGeometry, TheTurnedLinePassesThroughAnchorAndPointer) {
    const s_point anchor(HBReal(1.0), HBReal(2.0));
    const s_point pointer(HBReal(4.0), HBReal(6.0));
    s_line line;
    ASSERT_TRUE(LineThroughPoints(anchor, pointer, line));
    EXPECT_NEAR(SignedDistance(anchor, line).GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(SignedDistance(pointer, line).GetValue(), 0.0, 1e-12);
    // Two equal points fix no direction, so the call must report failure.
    EXPECT_FALSE(LineThroughPoints(anchor, anchor, line));
}

}  // namespace test_select_rules
}  // namespace qb
