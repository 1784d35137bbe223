// Where new measures' labels go: the side and offset of distance labels, the arc radius of
// angles, the default placement at the parent's anchor, and the spreading of coordinate
// items around a point. Real documents and the real engine, no window.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "doc/file/doc_file_io.h"
#include "doc/items/angle_attachment.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/circle.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/distance.h"
#include "doc/items/label.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/numeric/math_constants.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/generators/measure_generators.h"
#include "ui/drawview/generators/point_distribution.h"

namespace qb {
namespace test_generator_placement {

class GeneratorPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { document.SetDocIO(std::make_shared<ktDocFileIO>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    ktItemWeakRef Distance(const ktItemWeakRef& a, const ktItemWeakRef& b) {
        return document.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false);
    }
    static std::shared_ptr<ktTwoPointAttachment> Attachment(const ktItemWeakRef& distance) {
        const ktItemLock<ktDistance> item(distance);
        return item ? std::dynamic_pointer_cast<ktTwoPointAttachment>(item->GetBehavior()) : nullptr;
    }
    // Places the distance as the view does, with the canvas centre at the given point;
    // the side flag chosen.
    bool PlacedSide(const ktItemWeakRef& distance, const s_point* centre) {
        ktDrawView::DistanceGenerator::PlaceDistance(document, distance, centre);
        const auto attachment = Attachment(distance);
        EXPECT_NE(attachment, nullptr);
        return attachment && attachment->GetSide();
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
};

// --- Distance labels ---------------------------------------------------------------------------

using DistancePlacement = GeneratorPlacementTest;

TEST_F(DistancePlacement, TheLabelGoesToTheSideAwayFromTheSegmentsThatMeetAtThePair) {
    // A triangle ABC; the distance between A (parent 0) and B (parent 1). AC and BC
    // count, AB itself does not.
    // Two triangles apart from each other, C above A->B in the first, below in the second.
    for (const double cy : {3.0, -3.0}) {
        const double x = cy > 0 ? 10.0 : 30.0;
        const ktItemWeakRef a = Point(x, 0);
        const ktItemWeakRef b = Point(x + 4, 0);
        const ktItemWeakRef c = Point(x + 2, cy);
        document.AddLineSegment(a, b);
        document.AddLineSegment(a, c);
        document.AddLineSegment(b, c);
        const ktItemWeakRef ab = Distance(a, b);
        ktDrawView::DistanceGenerator::ChooseSideVisitor chooser(a, b);
        document.VisitItems(chooser, false);
        // C to the left of A->B (above): the label goes to the right (flag 0).
        EXPECT_EQ(chooser.GetLeftCount(), cy > 0 ? 2 : 0);
        EXPECT_EQ(chooser.GetRightCount(), cy > 0 ? 0 : 2);
        const s_point centreAbove(HBReal(x + 2), HBReal(50.0));
        EXPECT_EQ(PlacedSide(ab, &centreAbove), cy < 0) << cy;
    }
}

TEST_F(DistancePlacement, APairNoSegmentTouchesFollowsTheCanvasCentreAndAVectorDoesNotCount) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef ab = Distance(a, b);
    const s_point left(HBReal(2.0), HBReal(5.0));
    const s_point right(HBReal(2.0), HBReal(-5.0));
    EXPECT_FALSE(PlacedSide(ab, &left));
    EXPECT_TRUE(PlacedSide(ab, &right));
    // Without a canvas the side stays as it was.
    EXPECT_TRUE(PlacedSide(ab, nullptr));

    // A vector from A to a point on the left: still the canvas decides.
    const ktItemWeakRef c = Point(1, 3);
    ASSERT_FALSE(document.AddVector(a, c).expired());
    EXPECT_TRUE(PlacedSide(ab, &right));
    // A segment there counts.
    ASSERT_FALSE(document.AddLineSegment(b, c).expired());
    EXPECT_FALSE(PlacedSide(ab, &right));
}

TEST_F(DistancePlacement, APointAndALineAlwaysTakeSideOne) {
    const ktItemWeakRef line = document.AddLineSegment(Point(0, 0), Point(4, 0));
    const ktItemWeakRef p = Point(1, 3);
    const ktItemWeakRef distance = Distance(p, line);
    ASSERT_FALSE(distance.expired());
    Attachment(distance)->SetSide(false);
    const s_point centre(HBReal(2.0), HBReal(50.0));
    EXPECT_TRUE(PlacedSide(distance, &centre));
}

TEST_F(DistancePlacement, TheLabelSitsOneEighthOfTheLengthOffTheMiddleOfThePair) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef ab = Distance(a, b);
    const s_point right(HBReal(10.0), HBReal(0.0));
    ktDrawView::DistanceGenerator::PlaceDistance(document, ab, &right);
    const auto attachment = Attachment(ab);
    ASSERT_NE(attachment, nullptr);
    EXPECT_TRUE(attachment->GetSide());
    EXPECT_NEAR(attachment->GetNormalDistance().GetValue(), 5.0 / 8.0, 1e-12);
    EXPECT_NEAR(attachment->GetAlongDistance().GetValue(), 0.0, 1e-12);
    // Side 1 is the left of A->B: the middle (1.5, 2) plus 5/8 of the unit normal (-0.8, 0.6).
    const s_point label = ktItemLock<ktDistance>(ab)->GetAttachedPosition(false);
    EXPECT_NEAR(label.x.GetValue(), 1.5 - 0.5, 1e-12);
    EXPECT_NEAR(label.y.GetValue(), 2.0 + 0.375, 1e-12);
}

// --- Arc lengths ---------------------------------------------------------------------------------

TEST_F(GeneratorPlacementTest, AnArcLengthLabelSitsTwentyEightPixelsOutsideTheArcsAngularMiddle) {
    ViewTransform transform(nullptr);
    transform.SetResolution(96, 96);
    const double beyond = transform.PixelsToWorldLength(28).GetValue();
    // Centre (1, 2), radius 3.
    const ktItemWeakRef circle = document.AddCircle(Point(1, 2), Point(4, 2));
    const struct {
        double start;
        double end;
        double middle;
    } cases[] = {
        {0.0, kPi / 2, kPi / 4},
        {kPi / 2, 3 * kPi / 2, kPi},
        // Its start angle above its end angle: the arc runs across angle 0.
        {7 * kPi / 4, kPi / 4, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ktItemWeakRef first;
        ktItemWeakRef second;
        const ktItemWeakRef arc = document.AddArc(circle, HBReal(c.start), HBReal(c.end), first, second);
        const ktItemWeakRef length = document.AddArcDistanceMeasure(arc, 1, nullptr, nullptr, false);
        ASSERT_TRUE(ktItemLock<ktArcDistanceMeasure>(length));
        ktDrawView::DistanceGenerator::PlaceArcDistance(length, transform);
        const s_point label = ktItemLock<ktArcDistanceMeasure>(length)->GetAttachedPosition(false);
        EXPECT_NEAR(label.x.GetValue(), 1 + (3 + beyond) * std::cos(c.middle), 1e-9);
        EXPECT_NEAR(label.y.GetValue(), 2 + (3 + beyond) * std::sin(c.middle), 1e-9);
    }
    // A distance between two points is no arc length: left as it is.
    const ktItemWeakRef ab = Distance(Point(10, 0), Point(12, 0));
    const s_point before = ktItemLock<ktDistance>(ab)->GetAttachedPosition(false);
    ktDrawView::DistanceGenerator::PlaceArcDistance(ab, transform);
    const s_point after = ktItemLock<ktDistance>(ab)->GetAttachedPosition(false);
    EXPECT_EQ(after.x.GetValue(), before.x.GetValue());
    EXPECT_EQ(after.y.GetValue(), before.y.GetValue());
}

// --- Angle arcs ----------------------------------------------------------------------------------

TEST_F(GeneratorPlacementTest, ARightAngleWithAnEightPixelCharacterGetsASixtyThreePixelArc) {
    const ktItemWeakRef o = Point(0, 0);
    const ktItemWeakRef ox = document.AddLineSegment(o, Point(4, 0));
    const ktItemWeakRef oy = document.AddLineSegment(o, Point(0, 4));
    const ktItemWeakRef angle = document.AddAngleMeasure(dvAngleQuadrant(true, true), ox, oy, 1, nullptr, nullptr, false);
    ASSERT_FALSE(angle.expired());
    ViewTransform transform(nullptr);
    transform.SetResolution(96, 96);
    ASSERT_TRUE(ktDrawView::AngleGenerator::SetArcRadiusForCharWidth(angle, 8, transform));
    const auto attachment =
        std::dynamic_pointer_cast<ktLineLineAngleAttachment>(ktItemLock<ktAngleMeasure>(angle)->GetBehavior());
    ASSERT_NE(attachment, nullptr);
    // pi/2 x 5 x 8 = 62.83 pixels, rounded to 63.
    EXPECT_DOUBLE_EQ(attachment->GetArcRadius().GetValue(), transform.PixelsToWorldLength(63).GetValue());
    // Nothing for an item that is no angle.
    EXPECT_FALSE(ktDrawView::AngleGenerator::SetArcRadiusForCharWidth(ox, 8, transform));
}

// --- The default placement ----------------------------------------------------------------------

TEST_F(GeneratorPlacementTest, ANewRadiusGoesHalfWayToTheCirclesOwnPosition) {
    // No click on the circle: its anchor is its own position 2C - P = (-2, -2).
    const ktItemWeakRef circle = document.AddCircle(Point(1, 2), Point(4, 6));
    const ktItemWeakRef radius = document.AddCircleRadiusMeasure(circle, 1, nullptr, nullptr, false);
    ASSERT_FALSE(radius.expired());
    ktDrawView::CircleRadiusMeasureGenerator(1).Place(nullptr, radius);
    const s_point label = ktItemLock<ktCircleRadiusMeasure>(radius)->GetAttachedPosition(false);
    EXPECT_NEAR(label.x.GetValue(), -0.5, 1e-12);
    EXPECT_NEAR(label.y.GetValue(), 0.0, 1e-12);
}

// --- Coordinate items around a point ---------------------------------------------------------------

TEST(PointDistribution, EachItemKeepsItsDistanceAndTurnsToItsDirection) {
    const s_point centre(HBReal(1.0), HBReal(1.0));
    // The label 20 to the right, one item: it goes half a turn on, keeping its 15.
    const PointDistributePlaceVisitor opposite(centre, HBReal(20.0), HBReal(0.0 + kPi));
    const s_point moved = opposite.ComputePosition(s_point(HBReal(1.0), HBReal(16.0)));
    EXPECT_NEAR(moved.x.GetValue(), 1.0 - 15.0, 1e-12);
    EXPECT_NEAR(moved.y.GetValue(), 1.0, 1e-12);
    // An item on the point takes the label's distance.
    const s_point fromCentre = opposite.ComputePosition(centre);
    EXPECT_NEAR(fromCentre.x.GetValue(), 1.0 - 20.0, 1e-12);
    // Two items, the label straight above: 210 and 330 degrees.
    const double step = kTwoPi / 3.0;
    for (const auto& [k, degrees] : {std::pair{1, 210.0}, std::pair{2, 330.0}}) {
        const PointDistributePlaceVisitor place(centre, HBReal(5.0), HBReal(kPi / 2 + k * step));
        const s_point p = place.ComputePosition(s_point(HBReal(3.0), HBReal(1.0)));
        EXPECT_NEAR(p.x.GetValue(), 1.0 + 2.0 * std::cos(degrees * kPi / 180.0), 1e-12);
        EXPECT_NEAR(p.y.GetValue(), 1.0 + 2.0 * std::sin(degrees * kPi / 180.0), 1e-12);
    }
}

TEST_F(GeneratorPlacementTest, ThePointDistributionMovesNothingWithoutALabelOrCoordinateItems) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef segment = document.AddLineSegment(a, Point(2, 0));
    // A point with its label and no coordinate item.
    PointDistributeScanVisitor scan(a);
    document.VisitItems(scan, false);
    EXPECT_TRUE(scan.HasLabel());
    EXPECT_TRUE(scan.GetItems().empty());
    EXPECT_FALSE(DistributeCoordinateItemsAroundPoint(document, a));
    // No point.
    EXPECT_FALSE(DistributeCoordinateItemsAroundPoint(document, segment));
    // The label on the point itself.
    const ktItemLock<ktLabel> label(document.FindLabelForPoint(a));
    ASSERT_TRUE(label);
    label->MoveAttachedTo(s_point(HBReal(0.0), HBReal(0.0)), true);
    EXPECT_FALSE(DistributeCoordinateItemsAroundPoint(document, a));
    // A view without a transform distributes nothing.
    ktDrawView view;
    view.SetDocument(&document);
    EXPECT_FALSE(view.DistributeAroundPoint(a));
    view.SetDocument(nullptr);
}

}  // namespace test_generator_placement
}  // namespace qb
