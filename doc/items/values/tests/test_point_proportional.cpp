#include "doc/items/values/point_proportional.h"
#include "doc/items/line_items.h"
#include "doc/items/tests/item_test_support.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/math_constants.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_point_proportional {

class PointProportionalItem : public ::testing::Test {
  protected:
    // The point (1, 0) on the segment from (0, 0) to (4, 0) at proportion 1/4.
    void SetUp() override {
        a = figure.Point(0, 0);
        b = figure.Point(4, 0);
        p = figure.Point(1, 0);
        segment = figure.Segment(a, b);
        segmentItem = std::make_shared<ktLineSegment>(segment);
        bool accepted = false;
        edge = figure.engine.AddPointProportionality(p, segment, SymScalar(HBReal(0.25)), accepted);
        ASSERT_TRUE(accepted);
        ASSERT_EQ(edge->type_code(), gtype::kProportionalPoint);
    }
    static std::wstring Text(const ktValuePtr& value) { return value.GetExpression().ToText(15); }

    item_test::EngineFigure figure;
    HBGObject a, b, p, segment, edge;
    std::shared_ptr<ktLineSegment> segmentItem;
};

TEST_F(PointProportionalItem, TakesItsValueFromTheEngineEdgeAndAnswersItAsAFinishedResult) {
    const ktPointProportional item(edge, segmentItem, p, segment, ktValuePtr());
    EXPECT_EQ(item.GetEngineObject(), edge);
    EXPECT_EQ(Text(item.GetValue()), L"0.25");
    EXPECT_EQ(item.GetValueText(), L"0.25");
    const ktResult result = item.ComputeSymbolicResult();
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_TRUE(SameItem(item.GetParent(0), segmentItem));
    EXPECT_EQ(item.GetConstraintKind(), 2);
    EXPECT_FALSE(item.IsValueConstraint());
    EXPECT_EQ(item.GetCategory(), 7);
    EXPECT_EQ(item.GetDisplayKind(), 3);
    EXPECT_EQ(item.GetKindName(), L"point proportional");
    EXPECT_TRUE(item.IsBetween(p, segment));
    EXPECT_FALSE(item.IsBetween(a, segment));
    ktPropertyMask added, allowed;
    item.GetPropertyMask(added, allowed);
    EXPECT_TRUE(added.Test(kHideSymbolFlag));
}

TEST_F(PointProportionalItem, AnObjectOfAnotherKindLeavesObjectAndValueAsTheyWere) {
    const ktValuePtr given(std::wstring(L"k"));
    ktPointProportional item(segment, segmentItem, p, segment, given);
    EXPECT_FALSE(item.GetEngineObject());
    EXPECT_EQ(Text(item.GetValue()), L"k");
    EXPECT_TRUE(item.AttachEngineObject(a));
    EXPECT_TRUE(item.AttachEngineObject(HBGObject()));
    EXPECT_FALSE(item.GetEngineObject());
    EXPECT_TRUE(item.AttachEngineObject(edge));
    EXPECT_EQ(item.GetEngineObject(), edge);
    EXPECT_EQ(Text(item.GetValue()), L"0.25");
}

TEST_F(PointProportionalItem, AnAnimationOnACircleIsTakenWithItsValue) {
    const HBGObject circle = figure.engine.AddCircle(a, b, false);
    const HBGObject q = figure.Point(0, 4);
    bool accepted = false;
    const HBGObject animation = figure.engine.AddPointProportionality(q, circle, SymScalar(HBReal(0.5)), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(animation->type_code(), gtype::kAnimation);
    const ktPointProportional item(animation, ktItemWeakRef(), q, circle, ktValuePtr());
    EXPECT_EQ(item.GetEngineObject(), animation);
    EXPECT_EQ(Text(item.GetValue()), L"0.5");
    // The path starts where the circle meets +x from its centre, ends there too, and its
    // normal at the point is the radial direction.
    const s_point start = item.GetPathStart();
    EXPECT_DOUBLE_EQ(start.x.GetValue(), 4.0);
    EXPECT_DOUBLE_EQ(start.y.GetValue(), 0.0);
    EXPECT_EQ(item.GetPathEnd().x.GetValue(), start.x.GetValue());
    const s_vector normal = item.GetNormalAtPoint();
    EXPECT_NEAR(normal.x.GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(normal.y.GetValue(), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(item.GetStartNormal().x.GetValue(), 1.0);
}

TEST_F(PointProportionalItem, WithoutAPointItStandsAtTheOrigin) {
    const ktPointProportional item(edge, segmentItem, HBGObject(), segment, ktValuePtr());
    s_point position(HBReal(7.0), HBReal(7.0));
    EXPECT_TRUE(item.GetPosition(position));
    EXPECT_EQ(position.x.GetValue(), 0.0);
    EXPECT_EQ(position.y.GetValue(), 0.0);
}

TEST_F(PointProportionalItem, PathGeometryOfStraightPaths) {
    const ktPointProportional onSegment(edge, segmentItem, p, segment, ktValuePtr());
    EXPECT_EQ(onSegment.GetPathStart().x.GetValue(), 0.0);
    EXPECT_EQ(onSegment.GetPathEnd().x.GetValue(), 4.0);
    EXPECT_NEAR(std::abs(onSegment.GetStartNormal().y.GetValue()), 1.0, 1e-12);

    // The line y = 2: its end is the foot of the perpendicular from the origin, (0, 2).
    const HBGObject line = figure.Line(0, 1, -2);
    const ktPointProportional onLine(HBGObject(), ktItemWeakRef(), HBGObject(), line, ktValuePtr());
    const s_point end = onLine.GetPathEnd();
    EXPECT_NEAR(end.x.GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(end.y.GetValue(), 2.0, 1e-12);
    EXPECT_NEAR(std::abs(onLine.GetNormalAtPoint().y.GetValue()), 1.0, 1e-12);
}

TEST_F(PointProportionalItem, PathGeometryOfACurveOverItsRange) {
    // The upper half of the ellipse x = 2 cos t, y = 3 sin t, with its point at t = pi/2.
    const SymScalar t(L"t", HBReal(0.0));
    const HBGObject curve = figure.engine.AddDraggableParametricCurve(SymScalar(2) * Cos(t, false),
                                                                      SymScalar(3) * Sin(t, false), t,
                                                                      HBReal(0.0), HBReal(kPi));
    ASSERT_TRUE(curve);
    const HBGObject top = figure.Point(0, 3);
    const ktPointProportional item(HBGObject(), ktItemWeakRef(), top, curve, ktValuePtr());
    const s_point start = item.GetPathStart();
    const s_point end = item.GetPathEnd();
    EXPECT_NEAR(start.x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(start.y.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(end.x.GetValue(), -2.0, 1e-9);
    EXPECT_NEAR(end.y.GetValue(), 0.0, 1e-9);
    // Vertical tangent at the start, horizontal at the top (the engine finds a point's
    // parameter by its nearest-point search, good to a small part of the range).
    EXPECT_NEAR(std::abs(item.GetStartNormal().x.GetValue()), 1.0, 1e-4);
    EXPECT_NEAR(std::abs(item.GetNormalAtPoint().y.GetValue()), 1.0, 1e-4);
    // Without an engine point there is no parameter to take the normal at.
    const ktPointProportional pointless(HBGObject(), ktItemWeakRef(), HBGObject(), curve, ktValuePtr());
    EXPECT_EQ(pointless.GetNormalAtPoint().Length().GetValue(), 0.0);
}

TEST_F(PointProportionalItem, PathGeometryOfAnEllipse) {
    // Foci (-3, 0) and (3, 0) through (5, 0): semi-axes 5 and 4 about the origin.
    const HBGObject ellipse =
        figure.engine.AddCentralConic(figure.Point(-3, 0), figure.Point(3, 0), figure.Point(5, 0), 0, false);
    ASSERT_TRUE(ellipse);
    ASSERT_EQ(ellipse->type_code(), gtype::kCentralConic);
    const HBGObject below = figure.Point(0, -4);
    const ktPointProportional item(HBGObject(), ktItemWeakRef(), below, ellipse, ktValuePtr());
    const s_point start = item.GetPathStart();
    const s_point end = item.GetPathEnd();
    EXPECT_NEAR(std::abs(start.x.GetValue()), 5.0, 1e-9);
    EXPECT_NEAR(start.y.GetValue(), 0.0, 1e-9);
    // The ray from the centre along +x.
    EXPECT_NEAR(end.x.GetValue(), 5.0, 1e-9);
    EXPECT_NEAR(end.y.GetValue(), 0.0, 1e-9);
    // From the centre to the start; and away from the centre at the point below it.
    EXPECT_NEAR(std::abs(item.GetStartNormal().x.GetValue()), 1.0, 1e-9);
    const s_vector normal = item.GetNormalAtPoint();
    EXPECT_NEAR(normal.x.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(normal.y.GetValue(), -1.0, 1e-9);
}

TEST_F(PointProportionalItem, TheLabelCircleAroundThePointAndTheMarkerSize) {
    ktPointProportional item(edge, segmentItem, p, segment, ktValuePtr());
    auto attachment = std::dynamic_pointer_cast<ktPointProportionalAttachment>(item.GetBehavior());
    ASSERT_NE(attachment, nullptr);
    // No distance stored yet: the view's default distance is taken, once.
    attachment->SetDefaultDistance(HBReal(2.0));
    attachment->SetAngle(HBReal(kPi / 2));
    const s_point first = attachment->ComputePosition(item, false);
    EXPECT_NEAR(first.x.GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(first.y.GetValue(), 2.0, 1e-12);
    attachment->SetDefaultDistance(HBReal(5.0));
    EXPECT_NEAR(attachment->ComputePosition(item, false).y.GetValue(), 2.0, 1e-12);

    // Below the point: the angle comes out in [0, 2 pi).
    attachment->MoveTo(item, s_point(HBReal(1.0), HBReal(-3.0)), false);
    EXPECT_NEAR(attachment->GetAngle().GetValue(), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(attachment->GetDistance().GetValue(), 3.0, 1e-12);
    attachment->Scale(HBReal(2.0));
    EXPECT_NEAR(attachment->ComputePosition(item, false).y.GetValue(), -6.0, 1e-12);

    const auto copy = std::dynamic_pointer_cast<ktPointProportionalAttachment>(attachment->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDistance().GetValue(), attachment->GetDistance().GetValue());
    auto other = std::make_shared<ktPointProportionalAttachment>();
    other->CopyFrom(attachment);
    EXPECT_EQ(other->GetAngle().GetValue(), attachment->GetAngle().GetValue());

    item.SetMarkerSize(HBReal(0.5));
    EXPECT_EQ(attachment->GetMarkerSize().GetValue(), 0.5);
    // Another item's behaviour is no proportional point's: nothing happens.
    ktPointProportional notMine(edge, segmentItem, p, segment, ktValuePtr());
    notMine.SetBehavior(std::make_shared<ktPointAttachment>());
    notMine.SetMarkerSize(HBReal(9.0));
    EXPECT_EQ(attachment->GetMarkerSize().GetValue(), 0.5);
}

}  // namespace test_point_proportional
}  // namespace qb
