// The arithmetic of pasting: the checksum that recognises a repeated paste, the distance a
// paste is nudged, and where a pasted picture goes on the canvas.

#include <gtest/gtest.h>

#include <string>

#include "ui/drawview/paste_rules.h"

namespace qb {
namespace {

TEST(PasteRulesTest, ChecksumIsTheStandardCrc32) {
    const std::string check = "123456789";
    EXPECT_EQ(ktPasteRules::Checksum(reinterpret_cast<const unsigned char*>(check.data()), check.size()), 0xCBF43926u);
    EXPECT_EQ(ktPasteRules::Checksum(nullptr, 0), 0u);
}

TEST(PasteRulesTest, EachRepeatMovesTwentyPixelsFurther) {
    EXPECT_EQ(ktPasteRules::NudgeDistance(0), 20);
    EXPECT_EQ(ktPasteRules::NudgeDistance(1), 40);
    EXPECT_EQ(ktPasteRules::NudgeDistance(2), 60);
}

TEST(PasteRulesTest, PicturesFitNinetyPercentOfTheCanvasCentred) {
    struct Case {
        wxSize image;
        wxSize canvas;
        wxRect expected;
    };
    const Case cases[] = {
        // Small: its own size, centred.
        {{40, 30}, {800, 600}, {380, 285, 40, 30}},
        // Twice the canvas width: canvas width, aspect kept, then 90 percent.
        {{1600, 200}, {800, 600}, {40, 255, 720, 90}},
        // Too tall: canvas height, then 90 percent.
        {{100, 1200}, {800, 600}, {377, 30, 45, 540}},
        // Wide and then still too tall.
        {{1000, 1000}, {800, 600}, {130, 30, 540, 540}},
        // Just under the 90 percent limits: unchanged.
        {{720, 540}, {800, 600}, {40, 30, 720, 540}},
        // Nothing to show.
        {{0, 10}, {800, 600}, {0, 0, 0, 0}},
        {{10, 10}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.x << "x" << c.image.y);
        EXPECT_EQ(ktPasteRules::FitPastedPicture(c.image, c.canvas), c.expected);
    }
}

// Where an imported figure goes beside the figure there: the largest free strip of the
// canvas, a gap away from it; without a strip a quarter of the canvas across both ways,
// right of the figure beyond the canvas (and the caller brings both into view).
TEST(PasteRulesTest, AnImportGoesBesideTheFigureThereInTheLargestFreeStrip) {
    struct Case {
        const char* what;
        wxRect occupied;
        wxRect expected;
        bool beyond;
    };
    const wxSize canvas(800, 600);
    const Case cases[] = {
        {"empty figure: the whole canvas", wxRect(), wxRect(0, 0, 800, 600), false},
        {"figure on the left: the right strip", wxRect(50, 100, 200, 300), wxRect(274, 0, 526, 600), false},
        {"figure at the top: the strip below", wxRect(0, 0, 800, 200), wxRect(0, 224, 800, 376), false},
        {"figure in the middle: the larger side", wxRect(300, 150, 250, 300), wxRect(0, 0, 276, 600), false},
        {"figure filling the canvas: beyond, right of it", wxRect(10, 10, 780, 580), wxRect(814, 10, 780, 580),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool beyond = !c.beyond;
        EXPECT_EQ(ktPasteRules::ImportArea(canvas, c.occupied, 24, beyond), c.expected);
        EXPECT_EQ(beyond, c.beyond);
        if (!c.occupied.IsEmpty()) {
            EXPECT_FALSE(c.expected.Intersects(c.occupied));
        }
    }
}

}  // namespace
}  // namespace qb
