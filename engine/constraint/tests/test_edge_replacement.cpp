// Edge replacement: a figure the planner cannot plan becomes plannable after one rule
// puts an equivalent edge in; the replacement is temporary; rules that do not apply leave
// weights and pins as they were; the collinear-distance rule's value follows the order of
// the points along the line.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_edge_replacer.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic_measures.h"

namespace qb {
namespace {

class ReplacementFigure : public ::testing::Test {
  protected:
    gobject* Add(gobject* object) {
        keep_.emplace_back(object);
        EXPECT_TRUE(engine_.AddObject(object));
        return object;
    }
    gobject* Point(double x, double y) { return Add(new gpoint(s_point(HBReal(x), HBReal(y)))); }
    static void Fix(gobject* object) {
        object->set_pin(gpin::kFixed, true);
        object->set_pin(gpin::kPinned, false);
    }

    // A circle through the fixed points A and B whose centre P lies on the fixed line L.
    // Every object is over-determined by its own edges, so the planner is stuck; the rule
    // that moves "P on L" to "C's centre on L" frees P.
    void BuildCentreOnLine() {
        line_ = Add(new gline(s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0))));
        a_ = Point(-1, 2);
        b_ = Point(3, 2);
        centre_ = Point(0.5, 0.3);
        circle_ = Add(new gcircle(centre_, a_));
        Add(new gincidence(b_, circle_));
        centreOnLine_ = static_cast<edge*>(Add(new gincidence(centre_, line_)));
        for (gobject* fixed : {line_, a_, b_}) Fix(fixed);
    }

    std::vector<int32_t> Counts() const {
        std::vector<int32_t> counts;
        for (gobject* o : engine_.Objects().live()) {
            counts.push_back(o->constraint_count());
            counts.push_back(o->pin_word());
            counts.push_back(o->has_flag(gflag::kPlanned) ? 1 : 0);
        }
        return counts;
    }

    constraint_engine engine_;
    std::vector<HBGObject> keep_;
    gobject* line_ = nullptr;
    gobject* a_ = nullptr;
    gobject* b_ = nullptr;
    gobject* centre_ = nullptr;
    gobject* circle_ = nullptr;
    edge* centreOnLine_ = nullptr;
};

TEST_F(ReplacementFigure, StuckFigureBecomesPlannableByOneRule) {
    BuildCentreOnLine();
    EXPECT_TRUE(engine_.IsPlanIncomplete());
    engine_.SetEdgeReplacer(std::make_unique<SymbolicEdgeReplacer>());
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);

    // Exactly one temporary edge: the circle's centre on the line.
    std::vector<gobject*> temporary;
    for (gobject* o : engine_.Objects().live()) {
        if (o->is_temporary()) temporary.push_back(o);
    }
    ASSERT_EQ(temporary.size(), 1u);
    const auto* replacement = static_cast<const edge*>(temporary.front());
    EXPECT_EQ(replacement->type_code(), gtype::kIncidence);
    EXPECT_EQ(replacement->first(), circle_);
    EXPECT_EQ(replacement->second(), line_);

    // The solved circle: centre on y = 0, through A and B.
    const s_circle c = circle_->as_circle();
    EXPECT_NEAR(c.center.x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(c.center.y.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(c.radius.GetValue(), std::sqrt(8.0), 1e-9);

    // The next reset drops the replacement; the consumed edge takes part again.
    engine_.ResetForPlanning(true);
    for (gobject* o : engine_.Objects().live()) EXPECT_FALSE(o->is_temporary());
    EXPECT_FALSE(centreOnLine_->has_flag(gflag::kPlanned));
}

TEST_F(ReplacementFigure, DocumentEngineReplacesOnItsOwn) {
    engine_.SetupNamespaces();
    BuildCentreOnLine();
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
}

TEST_F(ReplacementFigure, RuleWhoseEndsAreJoinedAlreadyChangesNothing) {
    BuildCentreOnLine();
    // The replacement ends C and L are joined already: the rule must not apply.
    Add(new gtangency(line_, circle_));
    engine_.ResetForPlanning(true);
    const std::vector<int32_t> before = Counts();
    SymbolicEdgeReplacer replacer;
    EXPECT_FALSE(replacer.Replace(engine_));
    EXPECT_EQ(Counts(), before);
}

TEST_F(ReplacementFigure, CentreToCircumferenceNeedsACircleWithoutRadius) {
    gobject* o = Point(0, 0);
    gobject* q = Point(2, 0);
    gobject* c = Add(new gcircle(o, q));
    auto* d = static_cast<edge*>(Add(new gdistance(o, q, HBReal(3.0))));
    engine_.ResetForPlanning(true);
    engine_.SetPins(true);
    engine_.ResetForPlanning(true);

    sym_replace_dist_between_center_and_circumference_point rule;
    ASSERT_TRUE(rule.TryApply(engine_, *d));
    const auto* radius = dynamic_cast<const SymRadius*>(rule.replacement().get());
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->first(), c);
    EXPECT_DOUBLE_EQ(radius->symbolic_value().Value().GetValue(), 3.0);

    // With a radius edge on the circle the rule does not apply.
    engine_.ResetForPlanning(true);
    Add(new gradius(c, HBReal(3.0)));
    engine_.ResetForPlanning(true);
    const std::vector<int32_t> before = Counts();
    EXPECT_FALSE(rule.TryApply(engine_, *d));
    EXPECT_EQ(Counts(), before);
}

// P1P2 = d1 and P2P3 = d2 on one line: the distance P1P3 by the order of the points.
TEST(CollinearDistanceRule, ValueFollowsThePointOrder) {
    struct Case {
        const char* label;
        double x1, x2, x3, d1, d2, expected;
    };
    const Case cases[] = {
        {"P2 between", 0, 3, 5, 3, 2, 5},
        {"P3 between", 0, 3, 1, 3, 2, 1},
        {"P1 between", 0, -2, 3, 2, 3, 1},
    };
    for (const Case& c : cases) {
        constraint_engine engine;
        std::vector<HBGObject> keep;
        const auto add = [&](gobject* o) {
            keep.emplace_back(o);
            EXPECT_TRUE(engine.AddObject(o));
            return o;
        };
        gobject* line = add(new gline());
        gobject* p1 = add(new gpoint(s_point(HBReal(c.x1), HBReal(0.0))));
        gobject* p2 = add(new gpoint(s_point(HBReal(c.x2), HBReal(0.0))));
        gobject* p3 = add(new gpoint(s_point(HBReal(c.x3), HBReal(0.0))));
        for (gobject* p : {p1, p2, p3}) add(new gincidence(p, line));
        add(new gdistance(p1, p2, HBReal(c.d1)));
        auto* d2 = static_cast<edge*>(add(new gdistance(p2, p3, HBReal(c.d2))));
        engine.ResetForPlanning(true);

        p_dp_dp_online_replacement_rule rule;
        ASSERT_TRUE(rule.TryApply(engine, *d2)) << c.label;
        const auto* distance = dynamic_cast<const SymDistance*>(rule.replacement().get());
        ASSERT_NE(distance, nullptr) << c.label;
        EXPECT_EQ(distance->first(), p1) << c.label;
        EXPECT_EQ(distance->second(), p3) << c.label;
        EXPECT_DOUBLE_EQ(distance->symbolic_value().Value().GetValue(), c.expected) << c.label;
    }
}

}  // namespace
}  // namespace qb
