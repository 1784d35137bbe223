// Planning of the engine's own objects: a fixed point is planned like any held object,
// alone or with constraints.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_point.h"

namespace qb {
namespace {

class EnginePlanning : public ::testing::Test {
  protected:
    EnginePlanning() { engine_.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        return engine_.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false);
    }
    static double X(const HBGObject& p) { return p->as_point().x.GetValue(); }
    static double Y(const HBGObject& p) { return p->as_point().y.GetValue(); }

    constraint_engine engine_;
};

TEST_F(EnginePlanning, AFixedPointMadePinnedIsPlannedAloneAndStays) {
    // Points are made pinned; fixing one later must not keep it out of the plan.
    const HBGObject p = Point(1, 2);
    p->set_pin(gpin::kFixed, true);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(engine_.CurrentPlan().count(), 1);
    EXPECT_FALSE(engine_.PlanHasFailedStep());
    EXPECT_DOUBLE_EQ(X(p), 1.0);
    EXPECT_DOUBLE_EQ(Y(p), 2.0);
    EXPECT_FALSE(p->has_pin(gpin::kPinned));
    EXPECT_TRUE(p->has_pin(gpin::kFixed));
}

TEST_F(EnginePlanning, AFixedPointStaysWhileTheDistanceMovesTheOther) {
    const HBGObject fixed = Point(0, 0);
    fixed->set_pin(gpin::kFixed, true);
    const HBGObject free = Point(3, 4);
    bool accepted = false;
    engine_.AddDistance(fixed, free, SymScalar(10), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_FALSE(engine_.PlanHasFailedStep());
    EXPECT_DOUBLE_EQ(X(fixed), 0.0);
    EXPECT_DOUBLE_EQ(Y(fixed), 0.0);
    EXPECT_NEAR(std::hypot(X(free), Y(free)), 10.0, 1e-9);
}

}  // namespace
}  // namespace qb
