// The right-angle marks of perpendicular constraints and annotations drawn for real items of
// a real document on the recording DC: where the box stands, its shape, the dashed
// extensions, the quadrant it moves to when a leg is too short, and lines that never meet.
// The box is sized by the item's font, which needs the display.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/numeric/math_constants.h"
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "doc/items/display/display_properties.h"
#include "doc/items/perpendicular.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_style.h"
#include "ui/views/perpendicular_images.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_right_angle_images {

using views_test::At;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

constexpr int kCanvas = 400;

void ExpectPoint(const s_point& p, double x, double y, const char* what) {
    EXPECT_NEAR(p.x.GetValue(), x, 1e-9) << what;
    EXPECT_NEAR(p.y.GetValue(), y, 1e-9) << what;
}

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward.
class RightAngleImageTest : public views_test::RecordedDrawingTest {
protected:
    RightAngleImageTest() : RecordedDrawingTest(kCanvas) {}

    ktItemWeakRef Segment(double x1, double y1, double x2, double y2) {
        return document_.AddLineSegment(document_.AddPoint(At(x1, y1), HBReal(0.0)),
                                        document_.AddPoint(At(x2, y2), HBReal(0.0)));
    }
};

TEST_F(RightAngleImageTest, CrossingSegmentsGetASquareInTheStoredQuadrantAndNoExtension) {
    const ktItemWeakRef mark = document_.AddPerpendicularAnnotation(Segment(-2, 0, 2, 0), Segment(0, -2, 0, 2));
    const ktItemLock<ktPerpendicular> item(mark);
    ASSERT_TRUE(item);
    const ktPerpendicularImage square;
    ktPerpendicularImage::MarkGeometry geometry;
    ASSERT_TRUE(square.ComputeGeometry(mark, HBReal(0.5), geometry));
    ExpectPoint(geometry.corner, 0, 0, "corner");
    EXPECT_FALSE(geometry.firstExtension.shown);
    EXPECT_FALSE(geometry.secondExtension.shown);
    // Both flags set: the legs run along each segment's own direction, +x and +y.
    ExpectPoint(geometry.box[0], 0.5, 0, "B0");
    ExpectPoint(geometry.box[1], 0.5, 0.5, "B1");
    ExpectPoint(geometry.box[2], 0, 0.5, "B2");
    // The other flags put it in the opposite angle.
    item->SetQuadrant(dvAngleQuadrant(false, false));
    ASSERT_TRUE(square.ComputeGeometry(mark, HBReal(0.5), geometry));
    ExpectPoint(geometry.box[1], -0.5, -0.5, "B1 opposite");

    // Drawn: two sides of a box two character widths long, in layer 0.
    const int side = 2 * GetItemCharWidth(&dc_, &view_, item.Get());
    EXPECT_EQ(DrawRecorded(square, mark), std::set<int>{0});
    const std::vector<std::string> lines = LinesStartingWith(target_, "line ");
    ASSERT_EQ(lines.size(), 2u) << target_.GetLogText();
    const wxRect box = dc_.GetShapeSet().GetLayerBounds(0);
    EXPECT_NEAR(box.width, side, 3);
    EXPECT_NEAR(box.height, side, 3);
    EXPECT_EQ(target_.GetPen().GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(target_.GetBrush().GetColour(), wxColour(4, 5, 6));
}

TEST_F(RightAngleImageTest, SegmentsStoppingShortOfTheCornerGetExtensionsToTheirNearerEnds) {
    // The lines meet at (0, 0); the segments start at (1, 0) and (0, 1).
    const ktItemWeakRef mark = document_.AddPerpendicularAnnotation(Segment(1, 0, 3, 0), Segment(0, 1, 0, 3));
    ASSERT_FALSE(mark.expired());
    ktPerpendicularImage::MarkGeometry geometry;
    ASSERT_TRUE(ktPerpendicularImage().ComputeGeometry(mark, HBReal(0.5), geometry));
    ASSERT_TRUE(geometry.firstExtension.shown);
    ASSERT_TRUE(geometry.secondExtension.shown);
    ExpectPoint(geometry.firstExtension.from, 0, 0, "from");
    ExpectPoint(geometry.firstExtension.to, 1, 0, "first to");
    ExpectPoint(geometry.secondExtension.to, 0, 1, "second to");

    // The extensions take the item's own line style.
    ktItemLock<ktItem>(mark)->GetDisplayProperties().SetLineStyle(104);
    DrawRecorded(ktPerpendicularImage(), mark);
    EXPECT_EQ(LinesStartingWith(target_, "line ").size(), 4u) << target_.GetLogText();
}

TEST_F(RightAngleImageTest, ABoxWithAShortLegMovesToTheQuadrantThatReachesFurthest) {
    // The horizontal segment ends just past the corner on the right and runs far to the left.
    const ktItemWeakRef mark = document_.AddPerpendicularAnnotation(Segment(-3, 0, 0.05, 0), Segment(0, -2, 0, 2));
    const ktItemLock<ktPerpendicular> item(mark);
    ASSERT_TRUE(item);
    const dvAngleQuadrant stored(true, true);
    item->SetQuadrant(stored);
    ktPerpendicularImage::MarkGeometry geometry;
    ASSERT_TRUE(ktPerpendicularImage().ComputeGeometry(mark, HBReal(0.5), geometry));
    // The first leg now runs left, where the segment reaches 3 units.
    EXPECT_LT(geometry.firstArm.direction.x.GetValue(), 0.0);
    EXPECT_LT(geometry.box[1].x.GetValue(), 0.0);
    EXPECT_EQ(item->GetQuadrant(), stored);

    // The score table: infinite legs always qualify; a leg at or behind the corner never.
    struct Case {
        const char* what;
        bool farFound;
        double farX;
        double expected;
    };
    for (const Case& test : std::vector<Case>{{"no far end", false, 0, 1e300},
                                              {"far end 2 ahead", true, 2, 1.875},
                                              {"far end behind", true, -1, -1},
                                              {"within a quarter box", true, 0.1, -1}}) {
        SCOPED_TRACE(test.what);
        ktPerpendicularImage::Arm first;
        first.direction = s_vector(HBReal(1.0), HBReal(0.0));
        first.secondFound = test.farFound;
        first.second = At(test.farX, 0);
        ktPerpendicularImage::Arm second;
        second.direction = s_vector(HBReal(0.0), HBReal(1.0));
        second.secondFound = true;
        second.second = At(0, 1);
        const double score = ktPerpendicularImage::ScoreQuadrant(first, second, At(0, 0), HBReal(0.125)).GetValue();
        if (test.expected > 1e299) {
            EXPECT_TRUE(std::isinf(score) || score > 1e299);
        } else {
            EXPECT_NEAR(score, test.expected, 1e-12);
        }
    }
}

TEST_F(RightAngleImageTest, AnAnnotationOnLinesAt60DegreesIsAParallelogramAlongBothLegs) {
    const double c = std::cos(kPi / 3);
    const double s = std::sin(kPi / 3);
    const ktItemWeakRef mark = document_.AddPerpendicularAnnotation(Segment(-2, 0, 2, 0), Segment(-2 * c, -2 * s, 2 * c, 2 * s));
    ASSERT_FALSE(mark.expired());
    ktPerpendicularImage::MarkGeometry geometry;
    ASSERT_TRUE(ktPerpendicularAnnotationImage().ComputeGeometry(mark, HBReal(1.0), geometry));
    ExpectPoint(geometry.box[0], 1, 0, "B0");
    ExpectPoint(geometry.box[2], c, s, "B2");
    ExpectPoint(geometry.box[1], 1 + c, s, "B1");
}

TEST_F(RightAngleImageTest, ParallelLinesAndGoneItemsGetNoMarkAndTheSetDrawsBothKinds) {
    const ktItemWeakRef parallel = document_.AddPerpendicularAnnotation(Segment(-2, 0, 2, 0), Segment(-2, 1, 2, 1));
    ASSERT_FALSE(parallel.expired());
    EXPECT_TRUE(DrawRecorded(ktPerpendicularAnnotationImage(), parallel).empty());
    EXPECT_TRUE(target_.GetLog().empty());
    EXPECT_TRUE(DrawRecorded(ktPerpendicularImage(), ktItemWeakRef()).empty());

    const ktItemWeakRef constraint = document_.AddPerpendicularConstraint(Segment(-2, 0, 2, 0), Segment(0, -2, 0, 2));
    const ktItemWeakRef annotation = document_.AddPerpendicularAnnotation(Segment(-2, 3, 2, 3), Segment(0, 2, 0, 4));
    const ktItemImageSet images = MakeStandardItemImages();
    for (const ktItemWeakRef& item : {constraint, annotation}) {
        const auto image = images.GetItemImage(item);
        ASSERT_TRUE(image);
        EXPECT_EQ(DrawRecorded(*image, item), std::set<int>{0});
        EXPECT_EQ(image->GetEditKind(), -1);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<ktPerpendicularAnnotationImage>(images.GetItemImage(annotation)));
}

}  // namespace test_right_angle_images
}  // namespace qb
