/*
 * Checks ktPoint items laid over points of a live constraint engine: what they report about place
 * and kind, how they compare, and where their selection is kept.
 */
#include "doc/items/point.h"

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_point_item {

class PointItem : public ::testing::Test {
protected:
    PointItem() { engine_.SetupNamespaces(); }
    std::shared_ptr<ktPoint> Point(double x, double y) {
        return std::make_shared<ktPoint>(engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false));
    }
    constraint_engine engine_;
};

TEST_F(PointItem, AnswersTheEnginePointsPositionAndItsKind) {
    const auto point = Point(2.5, -1);
    s_point position;
    ASSERT_TRUE(point->GetPosition(position));
    EXPECT_EQ(position.x.GetValue(), 2.5);
    EXPECT_EQ(position.y.GetValue(), -1);
    EXPECT_EQ(point->GetCategory(), 1);
    EXPECT_EQ(point->GetDisplayKind(), 0);
    EXPECT_EQ(point->GetKindName(), L"point");
    // With a null engine object there is no place to report, so the call answers false.
    EXPECT_FALSE(ktPoint(HBGObject()).GetPosition(position));
}

TEST_F(PointItem, EquivalentOnlyToAnotherPointAtExactlyTheSamePlace) {
    const auto a = Point(1, 1);
    const auto same = Point(1, 1);
    // 1 + 1e-15 is still a different double from 1, so this pair shows that the comparison has no
    // tolerance.
    const auto near = Point(1 + 1e-15, 1);
    EXPECT_TRUE(a->IsEquivalentTo(same));
    EXPECT_FALSE(a->IsEquivalentTo(near));
    // Sharing the place is not enough: an item is not its own equivalent.
    EXPECT_FALSE(a->IsEquivalentTo(a));
    EXPECT_FALSE(a->IsEquivalentTo(ktItemWeakRef()));
}

TEST_F(PointItem, SelectionIsTheEngineObjectsBit) {
    const auto point = Point(0, 0);
    EXPECT_FALSE(point->IsSelected());
    point->SetSelected(true);
    // Set through the item and read from the engine object, so a separate flag in the item would
    // fail here.
    EXPECT_TRUE(point->GetEngineObject().IsSelected());
    EXPECT_TRUE(point->IsSelected());
}

}  // namespace test_point_item
}  // namespace qb
