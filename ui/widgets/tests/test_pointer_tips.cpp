// Where the program's own tips go and how wide they wrap: beside the pointer, always wholly
// on the display, whatever corner of it the pointer is in.

#include <gtest/gtest.h>

#include "ui/widgets/pointer_tips.h"

namespace qb {
namespace {

TEST(PointerTipsPlacement, ATipLiesBesideThePointerAndWhollyOnTheDisplay) {
    const wxRect display(0, 0, 1280, 1024);
    const wxSize tip(300, 60);
    struct Case {
        const char* what;
        wxPoint pointer;
        wxPoint corner;
    };
    const Case cases[] = {
        {"in the open: below and right of the pointer", {400, 300}, {412, 320}},
        {"at the right edge: flipped to the left", {1270, 300}, {958, 300 + 20}},
        {"at the bottom: flipped above", {400, 1010}, {412, 1010 - 10 - 60}},
        {"in the bottom-right corner: above and to the left", {1279, 1023}, {967, 953}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxRect placed = ktPointerTips::PlaceTip(tip, c.pointer, display);
        EXPECT_EQ(placed.GetTopLeft(), c.corner);
        EXPECT_EQ(placed.GetSize(), tip);
        EXPECT_TRUE(display.Contains(placed));
    }
    // A tip wider than a small display starts at its left edge.
    const wxRect narrow(0, 0, 200, 400);
    EXPECT_EQ(ktPointerTips::PlaceTip(tip, {100, 100}, narrow).x, 0);
    // On a second display to the right, the tip stays on it.
    const wxRect second(1280, 0, 1024, 768);
    EXPECT_TRUE(second.Contains(ktPointerTips::PlaceTip(tip, {2300, 760}, second)));
}

TEST(PointerTipsPlacement, TipsWrapNarrowerThanTheDisplay) {
    EXPECT_EQ(ktPointerTips::WrapWidth(1280), ktPointerTips::kMaxTipWidth);
    EXPECT_LT(ktPointerTips::WrapWidth(300), 300);
    EXPECT_GE(ktPointerTips::WrapWidth(50), 100) << "still readable on a tiny display";
}

}  // namespace
}  // namespace qb
