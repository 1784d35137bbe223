// The gravity and time record: a Cartesian (g, 0) with g a variable valued 9.8, the
// variables t and DUMMY_t valued 0, the flag false; every record makes its own nodes.

#include <gtest/gtest.h>

#include "engine/expr/node_tag.h"
#include "engine/geometry/gravity_time_variables.h"
#include "engine/geometry/sym_base_vector.h"

namespace qb {
namespace test_gravity_time_variables {

TEST(GravityTimeVariables, HoldsGravityTimeAndItsCompanion) {
    const GravityTimeVariables record;
    EXPECT_EQ(record.gravity.Representation().Kind(), kCartesianVector);
    const SymScalar g = record.gravity.X();
    EXPECT_TRUE(g.IsTag(NodeTag::Variable));
    EXPECT_EQ(g.ToText(15), L"g");
    EXPECT_EQ(g->NumericValue().GetValue(), 9.8);
    EXPECT_TRUE(record.gravity.Y().IsTag(NodeTag::Integer));
    EXPECT_TRUE(record.gravity.Y().IsZero());
    EXPECT_TRUE(record.time.IsTag(NodeTag::Variable));
    EXPECT_EQ(record.time.ToText(15), L"t");
    EXPECT_EQ(record.time->NumericValue().GetValue(), 0.0);
    EXPECT_TRUE(record.dummy_time.IsTag(NodeTag::Variable));
    EXPECT_EQ(record.dummy_time.ToText(15), L"DUMMY_t");
    EXPECT_EQ(record.dummy_time->NumericValue().GetValue(), 0.0);
    EXPECT_FALSE(record.flag);
}

TEST(GravityTimeVariables, EachRecordMakesItsOwnNodes) {
    const GravityTimeVariables first;
    const GravityTimeVariables second;
    EXPECT_NE(&first.gravity.X().Node(), &second.gravity.X().Node());
    EXPECT_NE(&first.time.Node(), &second.time.Node());
    EXPECT_NE(&first.dummy_time.Node(), &second.dummy_time.Node());
    EXPECT_EQ(first.time.ToText(15), second.time.ToText(15));
    EXPECT_EQ(first.gravity.X()->NumericValue().GetValue(),
              second.gravity.X()->NumericValue().GetValue());
}

}  // namespace test_gravity_time_variables
}  // namespace qb
