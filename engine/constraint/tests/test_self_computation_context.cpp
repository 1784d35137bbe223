// The self-computation context: it refers to its engine, makes its own record of the
// motion symbols and holds its objects until it is destroyed.

#include <gtest/gtest.h>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/self_computation_context.h"
#include "engine/graph/gpoint.h"

namespace qb {
namespace test_self_computation_context {

TEST(SelfComputationContext, RefersToItsEngineAndMakesItsOwnMotionRecord) {
    constraint_engine engine;
    const SelfComputationContext first(&engine);
    const SelfComputationContext second(&engine);
    EXPECT_EQ(first.engine(), &engine);
    EXPECT_EQ(first.motion_symbols().time.ToText(), L"t");
    EXPECT_EQ(first.motion_symbols().gravity.X().Value().GetValue(), 9.8);
    // Each context has a record of its own.
    EXPECT_NE(&first.motion_symbols(), &second.motion_symbols());
}

TEST(SelfComputationContext, ListsStartEmptyAndReleaseTheirObjectsWithTheContext) {
    HBGObject point(new gpoint(s_point(1, 2)));
    const int32_t before = point->ref_count();
    {
        SelfComputationContext context(nullptr);
        EXPECT_TRUE(context.first_list().empty());
        EXPECT_TRUE(context.second_list().empty());
        context.first_list().append(point.get());
        context.second_list().append(point.get());
        EXPECT_EQ(point->ref_count(), before + 2);
    }
    EXPECT_EQ(point->ref_count(), before);
}

}  // namespace test_self_computation_context
}  // namespace qb
