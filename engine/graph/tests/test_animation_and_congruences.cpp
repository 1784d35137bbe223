#include <gtest/gtest.h>

#include "engine/construct/congruence_steps.h"
#include "engine/construct/construction.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/animation_edge.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_queries.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/graph/tests/recording_engine_services.h"

namespace qb {
namespace test_animation_and_congruences {

using test_doubles::Keep;
using test_doubles::RecordingEngineServices;

// --- Animation ----------------------------------------------------------------------------

struct AnimatedPoint {
    Keep keep;
    gpoint* a = keep(new gpoint(s_point(0, 0)));
    gpoint* b = keep(new gpoint(s_point(4, 0)));
    gsegment* segment = keep(new gsegment(a, b));
    gpoint* point = keep(new gpoint(s_point(1, 3)));
};

TEST(Animation, NewEdgeSnapsItsParameterToThePoint) {
    AnimatedPoint f;
    auto* animation = f.keep(new ganimation(f.point, f.segment, HBReal(0.9), HBReal(0), HBReal(2)));
    EXPECT_NEAR(animation->parameter().GetValue(), 0.25, 1e-12);
    EXPECT_NEAR(animation->projected_parameter().GetValue(), 0.25, 1e-12);
    EXPECT_EQ(animation->range_end().GetValue(), 2.0);
    EXPECT_EQ(animation->mode(), 99);
    EXPECT_EQ(animation->type_code(), gtype::kAnimation);
    EXPECT_FALSE(animation->holds(HBReal(1.0)));
    gob_list copies;
    EXPECT_EQ(animation->copy_into(copies), nullptr);

    auto* exact = f.keep(new SymAnimation(f.point, f.segment, SymScalar(L"t", HBReal(0))));
    EXPECT_EQ(exact->range_start_text(6), L"0");
    EXPECT_EQ(exact->range_end_text(6), L"1");
    EXPECT_EQ(exact->range_end().GetValue(), 1.0);
    EXPECT_NEAR(exact->parameter().GetValue(), 0.25, 1e-12);

    // A symbolic edge visitor meets the exact animation as an animation; any other
    // visitor as a plain object.
    struct Seen : SymEdgeVisitor {
        int animations = 0;
        int plain = 0;
        void visit(gobject&) override { ++plain; }
        void visit_animation(gobject&) override { ++animations; }
    } seen;
    exact->accept(seen);
    EXPECT_EQ(seen.animations, 1);
    EXPECT_EQ(seen.plain, 0);
}

TEST(Animation, RangeFromText) {
    AnimatedPoint f;
    auto* animation = f.keep(new ganimation(f.point, f.segment, HBReal(0), HBReal(0), HBReal(1)));
    struct Case {
        const wchar_t* start;
        const wchar_t* end;
        bool accepted;
    };
    // A refused bound is reported as refused: the range stays and the answer is false.
    for (const Case& c :
         {Case{L"0", L"abc", false}, Case{L"0", L"2000000", false}, Case{L"-1e6", L"0", false},
          Case{L"0x10", L"1", false}, Case{L"inf", L"1", false}, Case{L"", L"1", false}}) {
        SCOPED_TRACE(testing::Message() << std::string(c.start, c.start + wcslen(c.start)));
        EXPECT_EQ(animation->set_range_from_text(c.start, c.end), c.accepted);
        EXPECT_EQ(animation->range_start().GetValue(), 0.0);
        EXPECT_EQ(animation->range_end().GetValue(), 1.0);
    }
    EXPECT_TRUE(animation->set_range_from_text(L"-1", L" 2.5e0 "));
    EXPECT_EQ(animation->range_start().GetValue(), -1.0);
    EXPECT_EQ(animation->range_end().GetValue(), 2.5);

    // The symbolic edge's exact range follows an accepted range.
    auto* exact = f.keep(new SymAnimation(f.point, f.segment, SymScalar(L"t", HBReal(0))));
    EXPECT_FALSE(exact->set_range_from_text(L"0", L"abc"));
    EXPECT_EQ(exact->range_end_text(6), L"1");
    EXPECT_TRUE(exact->set_range_from_text(L"-1", L"3"));
    EXPECT_EQ(exact->range_start_text(6), L"(-1)");
    EXPECT_EQ(exact->range_end_text(6), L"3");
}

TEST(Animation, MeasuredValueKeepsTheParameterOfTheCurrentPoint) {
    AnimatedPoint f;
    auto* exact = f.keep(new SymAnimation(f.point, f.segment, SymScalar(L"t", HBReal(0))));
    // The point on the segment at 0.5: the parameter stays even when set by hand.
    f.point->SetLocation(s_point(2, 0));
    exact->set_numeric_value(HBReal(0.5));
    EXPECT_EQ(exact->value_scalar()->Value().GetValue(), 0.5);
    EXPECT_EQ(exact->measured_value().GetValue(), 0.5);
    // Off the curve point of the parameter: the nearest parameter.
    f.point->SetLocation(s_point(3, 1));
    EXPECT_NEAR(exact->measured_value().GetValue(), 0.75, 1e-12);
}

// --- Congruences ----------------------------------------------------------------------------

struct TwoSegments {
    Keep keep;
    RecordingEngineServices engine;
    gpoint* a = keep(new gpoint(s_point(0, 0)));
    gpoint* b = keep(new gpoint(s_point(3, 4)));
    gpoint* c = keep(new gpoint(s_point(10, 0)));
    gpoint* d = keep(new gpoint(s_point(10, 5)));
    gsegment* ab = keep(new gsegment(a, b));
    gsegment* cd = keep(new gsegment(c, d));
    gsegment* ac = keep(new gsegment(a, c));
};

TEST(Congruences, FourPointCongruenceChoosesTheEndpointStep) {
    TwoSegments f;
    auto* congruence = f.keep(new gcongruence4(f.ab, f.cd));
    congruence->link(f.engine);
    for (int i = 0; i < 4; ++i) ASSERT_NE(congruence->auxiliary(i), nullptr);
    EXPECT_EQ(congruence->auxiliary(3)->first(), f.d);
    EXPECT_EQ(congruence->auxiliary(3)->second(), congruence);

    std::unique_ptr<construction> step;
    for (int count : {2, 4}) {
        congruence->set_constraint_count(count);
        EXPECT_FALSE(congruence->choose_construction(step, false));
    }
    congruence->set_constraint_count(3);
    EXPECT_TRUE(congruence->choose_construction(step, false));

    // The edge of D planned: the endpoint step on (A, B, C).
    congruence->auxiliary(3)->set_flag(gflag::kPlanned, true);
    congruence_step planned = congruence->planned_step();
    EXPECT_STREQ(planned.name, "construct_congruence_endpoint");
    EXPECT_EQ(planned.inputs[0], f.a);
    EXPECT_EQ(planned.inputs[1], f.b);
    EXPECT_EQ(planned.inputs[2], f.c);
    EXPECT_EQ(planned.inputs[3], congruence->auxiliary(3));
    // The step copies |AB| = 5 onto D's auxiliary distance and places the locus at C.
    ASSERT_TRUE(congruence->choose_construction(step, true));
    ASSERT_NE(dynamic_cast<construct_congruence_endpoint*>(step.get()), nullptr);
    step->prepare();
    EXPECT_EQ(congruence->auxiliary(3)->edge_result_value().GetValue(), 5.0);
    EXPECT_EQ(congruence->as_point().x.GetValue(), 10.0);
    EXPECT_EQ(congruence->as_point().y.GetValue(), 0.0);

    // The locus of D: a circle about C; the radius comes from the step.
    EXPECT_EQ(congruence->represented_point(), nullptr);
    congruence->congruence_hook(*congruence->auxiliary(3));
    EXPECT_EQ(congruence->as_point().x.GetValue(), 10.0);
    // D's partner on its segment is the point the object now stands for.
    EXPECT_EQ(congruence->represented_point(), f.c);
    congruence->congruence_hook(*congruence->auxiliary(0));
    EXPECT_EQ(congruence->represented_point(), f.b);
    congruence->set_length(HBReal(5.0));
    EXPECT_EQ(congruence->as_circle().radius.GetValue(), 5.0);

    f.ab->set_congruence_class(7);
    EXPECT_EQ(congruence->first_segment_tag(), 7);

    EXPECT_TRUE(congruence->joins(f.b, f.a));
    EXPECT_FALSE(congruence->joins(f.a, f.c));
    EXPECT_EQ(congruence->other_endpoint(f.c), f.d);
}

// A segment swaps its ends when a step turns its line round. The auxiliary distances stay
// tied to the endpoints they were made for: the step placing D must lay |AB| off from C,
// D's partner, not from D itself (which placed D from where it stood and left the segments
// of unequal length, with no failure).
TEST(Congruences, TheEndpointStepLaysTheLengthOffFromThePartnerAfterTheSegmentSwapsItsEnds) {
    TwoSegments f;
    auto* congruence = f.keep(new gcongruence4(f.ab, f.cd));
    congruence->link(f.engine);
    f.cd->swap_endpoints();
    ASSERT_EQ(f.cd->first_endpoint(), f.d);
    ASSERT_EQ(congruence->auxiliary(3)->first(), f.d);

    congruence->set_constraint_count(3);
    congruence->auxiliary(3)->set_flag(gflag::kPlanned, true);
    EXPECT_EQ(congruence->planned_step().inputs[2], f.c);
    congruence->congruence_hook(*congruence->auxiliary(3));
    EXPECT_EQ(congruence->represented_point(), f.c);
}

TEST(Congruences, IsoscelesPairAndDeletion) {
    TwoSegments f;
    auto* congruence = f.keep(new gcongruence3(f.ab, f.ac, f.a));
    EXPECT_EQ(congruence->first_other(), f.b);
    EXPECT_EQ(congruence->second_other(), f.c);
    congruence->link(f.engine);
    congruence->set_constraint_count(2);
    std::unique_ptr<construction> step;
    EXPECT_TRUE(congruence->choose_construction(step, false));

    congruence->auxiliary(0)->set_flag(gflag::kPlanned, true);
    congruence_step planned = congruence->planned_step();
    EXPECT_STREQ(planned.name, "construct_congruence_midpoint");
    EXPECT_EQ(planned.inputs[0], f.b);
    EXPECT_EQ(planned.inputs[1], f.c);
    ASSERT_TRUE(congruence->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<construct_congruence_midpoint*>(step.get()), nullptr);
    // P's locus is the perpendicular bisector of B and C.
    congruence->congruence_hook(*congruence->auxiliary(1));
    EXPECT_EQ(congruence->represented_point(), f.a);
    // The bisector locus stands for no point.
    congruence->congruence_hook(*congruence->auxiliary(0));
    EXPECT_EQ(congruence->represented_point(), nullptr);
    const s_line bisector = congruence->as_line();
    const s_point mid((HBReal(3) + HBReal(10)) * HBReal(0.5), HBReal(2));
    EXPECT_NEAR((Dot(bisector.n, mid) + bisector.c).GetValue(), 0.0, 1e-12);

    // Marking a segment marks the congruence and, tentatively, its auxiliary edges.
    EXPECT_FALSE(congruence->spread_deletion_mark());
    f.ac->set_flag(gflag::kMarkedForDeletion, true);
    EXPECT_TRUE(congruence->spread_deletion_mark());
    EXPECT_FALSE(congruence->spread_deletion_mark());
    congruence->mark_tentative();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(congruence->auxiliary(i)->has_flag(gflag::kMarkedForDeletion));
    }
}

TEST(Congruences, TiesBetweenCongruencesAtAVertex) {
    TwoSegments f;
    auto* four = f.keep(new gcongruence4(f.ab, f.cd));
    auto* three = f.keep(new gcongruence3(f.ab, f.ac, f.a));
    // Not a congruence object: no tie.
    EXPECT_FALSE(CongruenceTies(*f.c, *four, *f.b));
    // The congruence holds the other object.
    EXPECT_TRUE(CongruenceTies(*four, *f.a, *f.b));
    EXPECT_FALSE(CongruenceTies(*four, *f.keep(new gpoint()), *f.b));
    // An isosceles pair at its own apex ties nothing.
    EXPECT_FALSE(CongruenceTies(*three, *f.b, *f.a));
    // Two congruences that pair the vertex with the same endpoint tie.
    auto* other = f.keep(new gcongruence4(f.keep(new gsegment(f.b, f.a)), f.cd));
    EXPECT_TRUE(CongruenceTies(*four, *other, *f.b));
    // At C the four-point congruence pairs D, the isosceles pair its apex A: no tie.
    EXPECT_FALSE(CongruenceTies(*four, *three, *f.c));
}

// A side that ends at the vertex passes through the centre of the vertex's locus circle
// (the vertex's partner), so it meets the circle and ties nothing; any other side does tie.
TEST(Congruences, OnlyTheVertexOwnSideThroughTheCentreIsUntied) {
    TwoSegments f;
    auto* four = f.keep(new gcongruence4(f.ab, f.cd));
    auto* three = f.keep(new gcongruence3(f.ab, f.ac, f.a));
    struct Case {
        const char* what;
        gcongruence* congruence;
        gobject* side;
        gobject* vertex;
        bool tied;
    };
    const Case cases[] = {
        {"B on AB, circle about A", four, f.ab, f.b, false},
        {"A on AB, circle about B", four, f.ab, f.a, false},
        {"D on CD, circle about C", four, f.cd, f.d, false},
        {"B on the other side CD", four, f.cd, f.b, true},
        {"C on the other side AB", four, f.ab, f.c, true},
        {"B on its side AB of the pair at A", three, f.ab, f.b, false},
        {"C on its side AC of the pair at A", three, f.ac, f.c, false},
        {"B on the pair's other side AC", three, f.ac, f.b, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CongruenceTies(*c.congruence, *c.side, *c.vertex), c.tied) << c.what;
    }
}

}  // namespace test_animation_and_congruences
}  // namespace qb
