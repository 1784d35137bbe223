/*
 * Tests how attached labels are placed relative to their parents and how they follow them.
 * Distance annotations over engine points and lines exercise the two-point behaviours, while two
 * small local classes exercise placement in a parent's axes and along a curve. The usual path is
 * to move a label to a target, inspect the numbers its behaviour stored, and ask for the position
 * computed back from them. Parents are then dragged, resized or released to see which numbers
 * survive. The fixture supplies the engine that owns the geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "doc/items/attachment_behavior.h"
#include "doc/items/values/distance.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/tests/item_test_support.h"
#include "doc/model/results/tests/results_test_support.h"

namespace qb {
namespace test_two_point_attachments {

s_point At(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

void ExpectNear(const s_vector& actual, double x, double y, const char* what) {
    EXPECT_NEAR(actual.x.GetValue(), x, 1e-9) << what;
    EXPECT_NEAR(actual.y.GetValue(), y, 1e-9) << what;
}

// Distance annotations over real engine points and lines: the simplest items placed by
// the two-point family.
class TwoPointAttachmentTest : public ::testing::Test {
protected:
    std::shared_ptr<ktPoint> PointItem(double x, double y) {
        return std::make_shared<ktPoint>(figure_.Point(x, y));
    }
    // The order of the parents matters: the frame's direction runs from a to b, and the side is
    // judged against it.
    std::shared_ptr<ktDistanceAnnotation> Between(const ktItemPtr& a, const ktItemPtr& b) {
        return std::make_shared<ktDistanceAnnotation>(a, b, MUIRef());
    }
    // The cast to a reference throws if the item has another kind of behaviour. The result is
    // borrowed and lasts as long as the item keeps that behaviour.
    static ktTwoPointAttachment& Behavior(const ktAttachedItem& item) {
        return dynamic_cast<ktTwoPointAttachment&>(*item.GetBehavior());
    }
    // Moves the point's engine object as a drag does.
    void Drag(const ktPoint& point, double dx, double dy) {
        // The removal mark picks out what DragSelection moves. The constraints are then resolved
        // so that positions are current, and the marks are cleared so that the next drag does not
        // move this point again.
        figure_.engine.MarkForRemoval(point.GetEngineObject());
        ASSERT_TRUE(figure_.engine.DragSelection(s_vector(HBReal(dx), HBReal(dy))));
        ASSERT_EQ(figure_.engine.ResolveConstraints(true), kGraphSolved);
        figure_.engine.ClearRemovalMarks();
    }

    // Declared before the figure, so it is set up first and outlives the engine.
    results_test_support::ResultsEnvironment environment_;
    item_test::EngineFigure figure_;
};

TEST_F(TwoPointAttachmentTest, FrameOfCoincidentPointsStaysUsable) {
    // The vector from p to q is zero and cannot be normalised. The frame is expected to fall back
    // to the x axis, with the normal a quarter turn to the left.
    const auto p = PointItem(2, 2), q = PointItem(2, 2);
    const auto item = Between(p, q);
    ktAttachmentFrame frame;
    ASSERT_TRUE(Behavior(*item).GetFrame(*item, frame));
    ExpectNear(frame.origin, 2, 2, "origin");
    ExpectNear(frame.direction, 1, 0, "direction");
    ExpectNear(frame.normal, 0, 1, "normal");
}

TEST_F(TwoPointAttachmentTest, PlacementRoundTripsAndFollowsTheParents) {
    const auto p = PointItem(0, 0), q = PointItem(4, 0);
    const auto item = Between(p, q);
    // In this mode the stored distance is measured to the label's position itself, without its
    // box.
    item->SetAttachMode(ktAttachedItem::kConstantDistance, false);
    // Distances are taken from the midpoint (2, 0) with direction (1, 0). For (1, -2) the along
    // distance is 1 - 2 = -1 and the normal distance is 2; the sign of the latter is held in side,
    // true being left of p -> q. A target on the segment counts as side true.
    const struct {
        s_point target;
        bool side;
        double normal;
        double along;
    } cases[] = {
        {At(3, 1), true, 1, 1},
        {At(1, -2), false, 2, -1},
        {At(2, 0), true, 0, 0},
    };
    for (const auto& c : cases) {
        item->MoveAttachedTo(c.target, false);
        EXPECT_EQ(Behavior(*item).GetSide(), c.side);
        EXPECT_NEAR(Behavior(*item).GetNormalDistance().GetValue(), c.normal, 1e-9);
        EXPECT_NEAR(Behavior(*item).GetAlongDistance().GetValue(), c.along, 1e-9);
        ExpectNear(item->GetAttachedPosition(false), c.target.x.GetValue(), c.target.y.GetValue(),
                   "round trip");
    }

    // Below the segment: dragged across it the side flips and the distance stays positive.
    item->MoveAttachedTo(At(2, -1), false);
    // The label goes from (2, -1) to (2, 2), so the distance becomes 2 on the other side.
    item->ApplyDrag(s_vector(HBReal(0), HBReal(3)), 1);
    EXPECT_TRUE(Behavior(*item).GetSide());
    EXPECT_NEAR(Behavior(*item).GetNormalDistance().GetValue(), 2.0, 1e-9);

    // The second point moves up: the label keeps its side of the direction p -> q, at
    // the same distance from the new midpoint.
    Drag(*q, 0, 4);
    // With q at (4, 4) the midpoint is (2, 2) and the left normal is (-sqrt(0.5), sqrt(0.5)). Two
    // units along it give about (0.586, 3.414).
    ExpectNear(item->GetAttachedPosition(false), 2 - 2 * std::sqrt(0.5), 2 + 2 * std::sqrt(0.5),
               "after the parent moved");
}

TEST_F(TwoPointAttachmentTest, ClearanceKeepsTheGapToTheLabelBox) {
    const auto p = PointItem(0, 0), q = PointItem(4, 0);
    const auto item = Between(p, q);
    // This is the mode of a new annotation, and the numbers below depend on it.
    ASSERT_EQ(item->GetAttachMode(), ktAttachedItem::kConstantClearance);
    item->SetLabelExtent(s_vector(HBReal(2), HBReal(1)));
    item->MoveAttachedTo(At(2, 1.5), false);
    // The extent is the full size of the box, so height 1 takes 0.5 off the distance of 1.5 and
    // leaves a gap of 1.
    EXPECT_NEAR(Behavior(*item).GetNormalDistance().GetValue(), 1.0, 1e-9) << "half height 0.5 off";

    item->SetLabelExtent(s_vector(HBReal(2), HBReal(3)));
    // The stored gap stays 1 and half the new height is 1.5, which puts the label at 2.5.
    ExpectNear(item->GetAttachedPosition(false), 2, 2.5, "a taller label moves away");
    // Passing true leaves out the half height, so what remains is the gap of 1.
    ExpectNear(item->GetAttachedPosition(true), 2, 1, "ignoring the clearance");

    Behavior(*item).SetExtraClearance(HBReal(0.5));
    // The extra clearance is added on top: 1 + 1.5 + 0.5 = 3.
    ExpectNear(item->GetAttachedPosition(false), 2, 3, "with extra clearance");
}

TEST_F(TwoPointAttachmentTest, PointLineWithoutItsPointKeepsItsNumbers) {
    auto p = PointItem(1, 3);
    // The line is y = 0, so the foot of the point (1, 3) is (1, 0).
    const auto line = std::make_shared<ktLineInfinite>(figure_.Line(0, 1, 0));
    const auto item = Between(line, p);
    item->SetAttachMode(ktAttachedItem::kConstantDistance, false);
    // A line and a point get their own behaviour class, which can still be used as a two-point
    // one.
    ASSERT_NE(std::dynamic_pointer_cast<ktPointLineAttachment>(item->GetBehavior()), nullptr);
    item->MoveAttachedTo(At(2, 1), false);
    // Copied before the point goes, to compare with afterwards.
    const HBReal normal = Behavior(*item).GetNormalDistance();
    const HBReal along = Behavior(*item).GetAlongDistance();

    // The annotation does not keep its parents alive, so this really removes the point.
    p.reset();
    s_vector foot;
    EXPECT_FALSE(Behavior(*item).GetParentPoint(*item, foot, 0));
    // Without a frame the position falls back to the default point.
    EXPECT_EQ(item->GetAttachedPosition(false), s_point());
    // There is nothing to measure the target from, so the move must leave the stored numbers
    // untouched and not overwrite them with made-up ones.
    item->MoveAttachedTo(At(9, 9), false);
    EXPECT_EQ(Behavior(*item).GetNormalDistance(), normal);
    EXPECT_EQ(Behavior(*item).GetAlongDistance(), along);
}

TEST_F(TwoPointAttachmentTest, ScaleCopyCloneAndKeepClear) {
    const auto p = PointItem(0, 0), q = PointItem(4, 0);
    const auto item = Between(p, q);
    item->SetAttachMode(ktAttachedItem::kConstantDistance, false);
    ktTwoPointAttachment& behavior = Behavior(*item);
    item->MoveAttachedTo(At(3, -2), false);
    behavior.SetExtraClearance(HBReal(1));
    // Normal distance 2, along distance 1 and extra clearance 1 are each doubled; the side is not
    // a length and stays.
    behavior.Scale(HBReal(2));
    EXPECT_NEAR(behavior.GetNormalDistance().GetValue(), 4.0, 1e-9);
    EXPECT_NEAR(behavior.GetAlongDistance().GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(behavior.GetExtraClearance().GetValue(), 2.0, 1e-9);

    // A different class from the source, to show that the placement can be taken over between the
    // two.
    const auto other = std::make_shared<ktPointLineAttachment>();
    other->CopyFrom(item->GetBehavior());
    EXPECT_FALSE(other->GetSide());
    EXPECT_EQ(other->GetNormalDistance(), behavior.GetNormalDistance());
    EXPECT_EQ(other->GetExtraClearance(), HBReal(0)) << "the extra clearance is not copied";

    // The clone is a new object of the same class as the one it was made from.
    const auto clone = other->Clone();
    EXPECT_NE(std::dynamic_pointer_cast<ktPointLineAttachment>(clone), nullptr);
    EXPECT_NE(clone, other);

    // Keep-clear puts a label that ended inside the clearance back on the segment's edge,
    // but not while it is being dragged.
    item->SetAttachMode(ktAttachedItem::kConstantClearance, false);
    item->SetLabelExtent(s_vector(HBReal(0), HBReal(2)));
    behavior.SetExtraClearance(HBReal(0));
    item->MoveAttachedTo(At(2, 0.5), false);
    // Half the height is 1, so a label at height 0.5 has the stored distance 0.5 - 1 = -0.5.
    ASSERT_LT(behavior.GetNormalDistance().GetValue(), 0.0);
    item->SetKeepClear(true);
    // The drag brings the label to 0.6, still inside the clearance, and it must not jump while the
    // pointer holds it.
    item->ApplyDrag(s_vector(HBReal(0), HBReal(0.1)), 1);
    EXPECT_FALSE(behavior.GetKeepClear()) << "off while dragging";
    EXPECT_LT(behavior.GetNormalDistance().GetValue(), 0.0);
    // Ending the drag switches keep-clear back on and raises the negative distance to 0, which
    // leaves the label at its half height, 1.
    item->OnDragEvent(ktAttachedItem::kDragEndedEvent);
    EXPECT_TRUE(behavior.GetKeepClear());
    ExpectNear(item->GetAttachedPosition(false), 2, 1, "on the edge of the clearance");
    EXPECT_EQ(behavior.GetNormalDistance(), HBReal(0));
}

// An item with axes, as circles and conics give them: centre (1, 1), U = (r, 0),
// V = (0, r).
class AxesItem : public ktItem {
public:
    explicit AxesItem(double radius) : radius_(radius) {}
    void Accept(ktItemVisitor& /*visitor*/, const ktItemWeakRef& /*self*/) override {}
    int GetDisplayKind() const override { return 0; }
    std::wstring GetKindName() const override { return L"axes"; }
    bool GetAxisPoints(s_point& centre, s_point& first, s_point& second) const override {
        // The centre is a position, but the other two are vectors from the centre in spite of
        // their type.
        centre = At(1, 1);
        first = At(radius_, 0);
        second = At(0, radius_);
        return true;
    }

private:
    double radius_;
};

// The item placed in its parent's axes.
class AxesLabel : public ktAttachedItem {
public:
    explicit AxesLabel(const ktItemPtr& parent) {
        // The behaviour reads its axes from parent 0, so the label needs both to have a position.
        SetParent(parent, 0);
        SetBehavior(std::make_shared<ktThreePointAttachment>());
    }
    void Accept(ktItemVisitor& /*visitor*/, const ktItemWeakRef& /*self*/) override {}
    int GetDisplayKind() const override { return 0; }
    std::wstring GetKindName() const override { return L"label"; }
};

TEST_F(TwoPointAttachmentTest, ThreePointPlacementUsesTheParentsAxes) {
    const auto round = std::make_shared<AxesItem>(2);
    AxesLabel label(round);
    // From the centre (1, 1) the target is (1, 2) away. Divided by the axis length 2 this gives
    // the coordinates 0.5 and 1.
    label.MoveAttachedTo(At(2, 3), false);
    const auto& behavior = dynamic_cast<ktThreePointAttachment&>(*label.GetBehavior());
    EXPECT_NEAR(behavior.GetFirstCoordinate().GetValue(), 0.5, 1e-12);
    EXPECT_NEAR(behavior.GetSecondCoordinate().GetValue(), 1.0, 1e-12);
    ExpectNear(label.GetAttachedPosition(false), 2, 3, "round trip");
    // The coordinates are fractions of the parent's axes and not lengths, so a change of scale
    // leaves them valid.
    label.GetBehavior()->Scale(HBReal(3));
    ExpectNear(label.GetAttachedPosition(false), 2, 3, "scaling changes nothing");

    // Radius 0: both axes are degenerate, the label sits on the centre.
    const auto dot = std::make_shared<AxesItem>(0);
    AxesLabel onDot(dot);
    // Division by an axis of length 0 has no result, so the target is lost and no invalid number
    // may come out.
    onDot.MoveAttachedTo(At(5, 5), false);
    ExpectNear(onDot.GetAttachedPosition(false), 1, 1, "on the centre");
}

TEST_F(TwoPointAttachmentTest, CurvePlacementSlidesAlongTheCurve) {
    auto line = std::make_shared<ktLineInfinite>(figure_.Line(0, 1, -1));  // y = 1
    AxesLabel label(line);
    auto behavior = std::make_shared<ktCurveAttachment>();
    // Replaces the three-point behaviour that the constructor installed.
    label.SetBehavior(behavior);
    label.MoveAttachedTo(At(3, 2), false);
    // The foot of (3, 2) on y = 1 is (3, 1), which leaves the offset (0, 1).
    ExpectNear(behavior->GetOffset(), 0, 1, "offset from the foot on the curve");
    ExpectNear(label.GetAttachedPosition(false), 3, 2, "round trip");

    const auto other = std::make_shared<ktCurveAttachment>();
    other->CopyFrom(behavior);
    EXPECT_EQ(other->GetParameter(), behavior->GetParameter());
    // A source of another class is ignored even though it has an offset too.
    other->CopyFrom(std::make_shared<ktPointAttachment>(s_vector(HBReal(5), HBReal(5))));
    ExpectNear(other->GetOffset(), 0, 1, "a point attachment's offset is not taken");
    // The offset grows to (0, 2) while the foot stays at (3, 1), giving (3, 3).
    behavior->Scale(HBReal(2));
    ExpectNear(label.GetAttachedPosition(false), 3, 3, "the offset scales");

    // Releases the curve; the label holds it weakly and falls back to the default point.
    line.reset();
    EXPECT_EQ(label.GetAttachedPosition(false), s_point()) << "no curve";
}

}  // namespace test_two_point_attachments
}  // namespace qb
