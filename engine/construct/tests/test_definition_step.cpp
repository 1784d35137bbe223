// The step of an object whose value a definition edge gives: built directly, and through
// the symbolic step factory from a choice record (no vertex chooses it from its edges).

#include <gtest/gtest.h>

#include <memory>

#include "engine/construct/definition_step.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/geom_value.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/symbolic/sym_construction_choice.h"

namespace qb {
namespace test_definition_step {

// An edge of the definition category that carries a value record.
class DefinitionEdge final : public edge, public DefinedValueSource {
  public:
    // The edge has only one end, the defined object; the second is null. The record is copied into
    // the edge, so the caller's temporary may go away.
    DefinitionEdge(gobject* object, const geom_value& value)
        : edge(object, nullptr), value_(value) {}
    int32_t ce_type() const override { return 32; }
    // The reference points into this edge, so it is valid only while the edge lives.
    const geom_value& defined_value() const override { return value_; }

  private:
    geom_value value_;
};

geom_value CircleRecord(double x, double y, double r) {
    geom_value v;
    v.set_from_circle(s_circle(s_point(x, y), HBReal(r)));
    return v;
}

TEST(DefinitionStep, TheObjectTakesTheDefinedRecordAndKeepsItsOldOneAsPrevious) {
    const HBGObject circle(new gbasic_circle(s_circle(s_point(0, 0), HBReal(1))));
    const HBGObject definition(new DefinitionEdge(circle.get(), CircleRecord(3, 4, 5)));
    // The step gets the definition as a plain edge pointer, whose type says nothing about a
    // record; the value sits in the other base, DefinedValueSource.
    construct_ob_definition step(static_cast<edge*>(definition.get()), circle.get());
    step.prepare();
    ASSERT_TRUE(step.inputs_known());
    step.evaluate();
    EXPECT_TRUE(step.solution_found());
    const auto& c = static_cast<gbasic_circle&>(*circle);
    EXPECT_TRUE(c.current_value().equals(CircleRecord(3, 4, 5)));
    // The circle was built with centre (0, 0) and radius 1, so that record must be saved before
    // (3, 4) and radius 5 replace it.
    EXPECT_TRUE(c.previous_value().equals(CircleRecord(0, 0, 1)));
    EXPECT_TRUE(c.has_flag(gflag::kDefined));
    // The record fixes the whole circle, so no freedom is left over.
    EXPECT_EQ(step.output_freedom(), 0);
    EXPECT_EQ(step.output_object().get(), circle.get());
}

TEST(DefinitionStep, AnEdgeWithoutARecordLeavesTheObjectUndefined) {
    const HBGObject point(new gpoint(s_point(1, 2)));
    const HBGObject other(new gpoint(s_point(0, 0)));
    // This edge joins two points and does not derive from DefinedValueSource, so it has no value
    // to offer.
    const HBGObject plain(new edge(point.get(), other.get()));
    construct_ob_definition step(static_cast<edge*>(plain.get()), point.get());
    step.evaluate();
    EXPECT_FALSE(step.solution_found());
    // The bit must be off even though the point was built with a position, (1, 2).
    EXPECT_FALSE(point->has_flag(gflag::kDefined));
}

TEST(DefinitionStep, TheSymbolicFactoryMakesItFromAChoice) {
    const HBGObject circle(new gbasic_circle(s_circle(s_point(0, 0), HBReal(1))));
    const HBGObject definition(new DefinitionEdge(circle.get(), CircleRecord(1, 1, 2)));
    sym_step_choice choice;
    choice.kind = sym_step_kind::construct_ob_definition;
    choice.output = circle.get();
    // The choice holds raw pointers, so both handles must outlive it.
    choice.inputs[0] = definition.get();
    std::unique_ptr<construction> step;
    ASSERT_TRUE(ChooseSymStep(choice, nullptr, step, true));
    ASSERT_NE(dynamic_cast<construct_ob_definition*>(step.get()), nullptr);
    step->evaluate();
    EXPECT_TRUE(static_cast<gbasic_circle&>(*circle).current_value().equals(CircleRecord(1, 1, 2)));
}

}  // namespace test_definition_step
}  // namespace qb
