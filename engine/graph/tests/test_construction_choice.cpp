/*
 * Checks how a construction step is picked for a line, point or circle from the edges attached to
 * it. A case builds its object in a fresh Figure and links the edges; Choose then resets the
 * planning state, asks the table for the object's family and checks that the object's own
 * choose_construction agrees on whether a step exists. The order matters: edges are linked first,
 * then the state is reset, then the choice is made. The two table tests compare step kinds, and
 * the later tests cover the order of the inputs, edges already planned and steps that are really
 * created.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/construct/construction.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/construction_choice.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_construction_choice {

using test_doubles::Keep;

// A small figure to hang edges on: the object under test and a few neighbours.
struct Figure {
    // Must stay the first member: the initialisers below call it, and members are initialised in
    // declaration order.
    Keep keep;
    gpoint* p = keep(new gpoint(s_point(0, 0)));
    gpoint* q = keep(new gpoint(s_point(3, 0)));
    gpoint* r = keep(new gpoint(s_point(0, 4)));
    // l1 and l2 share their first two coefficients (0, 1) and differ only in the third, while l3
    // has (1, 0). The cases for parallel and crossing lines rely on these pairs.
    gline* l1 = keep(new gline(s_line(0, 1, 0)));
    gline* l2 = keep(new gline(s_line(0, 1, -2)));
    gline* l3 = keep(new gline(s_line(1, 0, 0)));
    gbasic_circle* c1 = keep(new gbasic_circle(s_circle(5, 5, 1)));

    template <class E>
    E* link(E* e) {
        // The edge goes through keep before it is attached, and link returns it with its own type
        // so that a test can hold on to it, as d1 and d2 do further down.
        keep(e)->attach();
        return e;
    }
};

// One row of a table test. The lambdas may return gline*, gpoint* or gbasic_circle*, since
// std::function converts the result to vertex*. Rows that leave out inputs get an empty function,
// which the line table test checks for before calling it.
struct ChoiceCase {
    const char* name;
    // Builds the object and its edges; returns the object.
    std::function<vertex*(Figure&)> build;
    // none and null_construction are different answers: a line without edges expects
    // null_construction, while a line with three incidences expects none.
    step_kind expected;
    // The inputs the step takes, by position: each a function of the figure.
    std::function<std::vector<gobject*>(Figure&, vertex*)> inputs = nullptr;
};

// Plans the object: clears its pin so the count holds only its edges (unless the case
// pins it), then asks the table.
step_kind Choose(vertex& object, bool lineFamily, step_choice* choice = nullptr) {
    // The reset does not undo a pin set by a case: the row that pins a line and adds a direction
    // still gets none. A point that should be unpinned must therefore come from UnpinnedPoint.
    object.reset_planning_state();
    // lineFamily has to match the type of the object, because the check below goes through the
    // object itself and is compared with this answer.
    const step_choice c =
        lineFamily ? ChooseLineFamilyStep(object) : ChooseCircleFamilyStep(object);
    if (choice) *choice = c;
    std::unique_ptr<construction> step;
    // Only the existence of a step is compared here; the kind is left to the caller, through the
    // return value. These checks have to be EXPECT, since ASSERT returns without a value and
    // cannot be used in a function that returns step_kind.
    EXPECT_EQ(object.choose_construction(step, false), c.exists());
    EXPECT_FALSE(step);  // create false builds nothing
    return c.kind;
}

// No pin is cleared here, unlike for points; a case that needs a pinned line sets the pin itself.
gline* FreshLine(Figure& f) { return f.keep(new gline(s_line(1, 1, 0))); }
// Without clearing the pin, the point would behave like the "pinned point" row, and its edges
// would not be the only thing that counts.
gpoint* UnpinnedPoint(Figure& f) {
    gpoint* p = f.keep(new gpoint(s_point(1, 1)));
    p->set_pin(gpin::kPinned, false);
    return p;
}
gbasic_circle* FreeCircle(Figure& f) {
    // A drawn circle has its own concentric and incidence edges; the table cases use a
    // circle value of free radius instead.
    auto* c = f.keep(new gbasic_circle(s_circle(1, 1, 2)));
    // The flag decides between rows with the same edges: two distances give construct_c_d_d on a
    // point but construct_c_d_d_free_radius on this circle, and three give a step only here.
    c->set_flag2(gflag2::kRadiusFixed, false);
    return c;
}

TEST(ConstructionChoice, LineFamilyTable) {
    const std::vector<ChoiceCase> cases = {
        {"free", [](Figure& f) { return FreshLine(f); }, step_kind::null_construction},
        {"distance",
         [](Figure& f) {
             gline* l = FreshLine(f);
             f.link(new gdistance(f.p, l, HBReal(1)));
             return l;
         },
         step_kind::construct_l_d},
        {"incidence",
         [](Figure& f) {
             gline* l = FreshLine(f);
             // An incidence leads to the same step as a distance, so the table needs no separate
             // kind for it.
             f.link(new gincidence(f.p, l));
             return l;
         },
         step_kind::construct_l_d},
        {"angle",
         [](Figure& f) {
             gline* l = FreshLine(f);
             f.link(new gangle(f.l1, l, HBReal(0.5)));
             return l;
         },
         step_kind::construct_l_a},
        {"direction",
         [](Figure& f) {
             gline* l = FreshLine(f);
             f.link(new gdirection(l, s_vector(1, 0), false));
             return l;
         },
         step_kind::construct_l_dir},
        {"parallel at distance (weight 2)",
         [](Figure& f) {
             gline* l = FreshLine(f);
             // A line at a given distance from another line must also be parallel to it, so this
             // single edge settles both direction and offset. That is why it weighs 2 where a
             // distance to a point weighs 1.
             f.link(new gdistance(f.l1, l, HBReal(3)));
             return l;
         },
         step_kind::construct_l_parallel_d},
        {"two distances",
         [](Figure& f) {
             gline* l = FreshLine(f);
             f.link(new gdistance(f.p, l, HBReal(1)));
             f.link(new gincidence(f.q, l));
             return l;
         },
         step_kind::construct_l_d_d},
        {"distance then angle: the angle first",
         [](Figure& f) {
             gline* l = FreshLine(f);
             f.link(new gdistance(f.p, l, HBReal(1)));
             f.link(new gangle(f.l1, l, HBReal(0.5)));
             return l;
         },
         step_kind::construct_l_a_d,
         [](Figure&, vertex* l) {
             // angle edge (category 26) then distance edge (25)
             std::vector<gobject*> edges;
             // Inserting at the front reverses the order in which live() walks the edges, so a
             // walk of distance, angle gives the expected inputs angle, distance.
             for (gobject* e : l->incident_edges()->live()) edges.insert(edges.begin(), e);
             return edges;
         }},
        {"distance then direction",
         [](Figure& f) {
             gline* l = FreshLine(f);
             f.link(new gdistance(f.p, l, HBReal(1)));
             f.link(new gdirection(l, s_vector(1, 0), false));
             return l;
         },
         step_kind::construct_l_dir_d},
        {"pinned with a direction edge: count 3",
         [](Figure& f) {
             gline* l = FreshLine(f);
             // The pin accounts for 2 and the direction edge for 1, so the count is 3 and there is
             // no step. The pin alone, checked after the loop, still gives the free step.
             l->set_pin(gpin::kPinned, true);
             f.link(new gdirection(l, s_vector(1, 0), false));
             return l;
         },
         step_kind::none},
        {"depends on another object",
         [](Figure& f) {
             gline* l = FreshLine(f);
             // The argument order matters: with the line as second argument the edge leaves it the
             // free step, while the next row puts the line first and gets none.
             f.link(new gdependency(f.p, l));
             return l;
         },
         step_kind::null_construction},
        {"dependent itself",
         [](Figure& f) {
             gline* l = FreshLine(f);
             f.link(new gdependency(l, f.p));
             return l;
         },
         step_kind::none},
        {"equation",
         [](Figure& f) {
             gline* l = FreshLine(f);
             f.link(new gline_equation(l, s_line(0, 1, -1)));
             return l;
         },
         step_kind::construct_l_equation},
        {"three edges",
         [](Figure& f) {
             gline* l = FreshLine(f);
             f.link(new gincidence(f.p, l));
             f.link(new gincidence(f.q, l));
             f.link(new gincidence(f.r, l));
             return l;
         },
         step_kind::none},
        {"angle and direction",
         [](Figure& f) {
             gline* l = FreshLine(f);
             // Either edge alone gives a step, but both settle only the direction. Together they
             // leave the offset of the line open, so two edges are not enough here.
             f.link(new gangle(f.l1, l, HBReal(0.5)));
             f.link(new gdirection(l, s_vector(1, 0), false));
             return l;
         },
         step_kind::none},
    };
    for (const ChoiceCase& c : cases) {
        // A new figure for each case keeps the edges of one row from counting in the next, since
        // the neighbours are shared by all edges of a figure.
        Figure f;
        vertex* object = c.build(f);
        step_choice choice;
        EXPECT_EQ(Choose(*object, true, &choice), c.expected) << c.name;
        if (choice.exists()) {
            EXPECT_EQ(choice.output, object) << c.name;
        }
        if (c.inputs) {
            const std::vector<gobject*> inputs = c.inputs(f, object);
            // Only the positions listed by the case are compared; whether the remaining slots are
            // null is checked in CircleFamilyInputsFollowTheTable.
            for (size_t i = 0; i < inputs.size(); ++i)
                EXPECT_EQ(choice.inputs[i], inputs[i]) << c.name;
        }
    }
    // A pinned line whose count is 2 takes the free step.
    Figure f;
    gline* l = FreshLine(f);
    l->set_pin(gpin::kPinned, true);
    EXPECT_EQ(Choose(*l, true), step_kind::null_construction);
}

TEST(ConstructionChoice, CircleFamilyTable) {
    const std::vector<ChoiceCase> cases = {
        {"free point", [](Figure& f) { return UnpinnedPoint(f); }, step_kind::null_construction},
        {"pinned point", [](Figure& f) { return f.keep(new gpoint()); },
         step_kind::null_construction},
        {"point at a distance",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gdistance(f.q, p, HBReal(2)));
             return p;
         },
         step_kind::construct_c_d},
        {"circle with a radius",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             f.link(new gradius(c, HBReal(2)));
             return c;
         },
         step_kind::construct_c_radius},
        {"point on a curve",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gon_curve(p, f.c1, 0));
             return p;
         },
         step_kind::construct_p_on_curve},
        {"concentric circle",
         [](Figure& f) {
             // This circle does not come from FreeCircle, so its radius flag is left as
             // constructed, and one concentric edge is enough for the step.
             auto* c = f.keep(new gbasic_circle(s_circle(5, 5, 2)));
             f.link(new gconcentric(f.c1, c));
             return c;
         },
         step_kind::construct_c_concentric},
        {"point at two distances",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gdistance(f.q, p, HBReal(2)));
             f.link(new gdistance(f.r, p, HBReal(2)));
             return p;
         },
         step_kind::construct_c_d_d},
        {"circle of free radius at two distances",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             f.link(new gincidence(f.q, c));
             f.link(new gincidence(f.r, c));
             return c;
         },
         step_kind::construct_c_d_d_free_radius},
        {"point at distances from two parallel lines",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gdistance(f.l1, p, HBReal(1)));
             f.link(new gdistance(f.l2, p, HBReal(1)));
             // The symbolic zero angle is what tells the table that the lines are parallel.
             // Distances to two parallel lines both measure along the same normal, so the point
             // could still slide along them and no step is offered.
             f.link(new SymAngle(f.l1, f.l2, SymAngleValue(SymScalar(0), 0)));
             return p;
         },
         step_kind::none},
        {"point at distances from two lines through two shared points",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gdistance(f.l1, p, HBReal(1)));
             f.link(new gdistance(f.l2, p, HBReal(1)));
             // Adds four incidences, so both lines run through q and r and must be one and the
             // same line. This is read from the edges and not from coordinates: r is at (0, 4),
             // which is not on l1.
             for (gpoint* shared : {f.q, f.r}) {
                 f.link(new gincidence(shared, f.l1));
                 f.link(new gincidence(shared, f.l2));
             }
             return p;
         },
         step_kind::none},
        {"point at distances from two crossing lines",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gdistance(f.l1, p, HBReal(1)));
             f.link(new gdistance(f.l3, p, HBReal(1)));
             // Compared with the parallel row, the angle is a gangle holding a number instead of a
             // SymAngle, so even the value 0 does not rule out the step.
             f.link(new gangle(f.l1, f.l3, HBReal(0)));  // a numeric angle is never "zero"
             return p;
         },
         step_kind::construct_c_d_d},
        {"circles joined concentrically",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             auto* c2 = f.keep(new gbasic_circle(s_circle(5, 5, 3)));
             f.link(new gdistance(f.c1, p, HBReal(1)));
             f.link(new gdistance(c2, p, HBReal(1)));
             // Distances to two circles with a common centre both fix only the distance from that
             // centre, so they cannot place the point. The concentric edge between the circles is
             // what reveals this.
             f.link(new gconcentric(f.c1, c2));
             return p;
         },
         step_kind::none},
        {"distance and radius, whatever the other end",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             f.link(new gdistance(f.l1, c, HBReal(1)));
             f.link(new gradius(c, HBReal(1)));
             return c;
         },
         step_kind::construct_c_d_radius},
        {"coordinates",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gcoordinates(p, s_vector(1, 2)));
             return p;
         },
         step_kind::construct_c_coordinates},
        {"vector difference",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gvector_difference(f.q, p, s_vector(1, 2)));
             return p;
         },
         step_kind::construct_p_vector_difference},
        {"n-gon centre",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gngon_center(f.c1, p));
             return p;
         },
         step_kind::null_construction},
        {"n-gon point",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             f.link(new gngon_point(f.c1, p, 2));
             return p;
         },
         step_kind::construct_c_ngon_special_point},
        {"concentric and a distance to another object",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             f.link(new gconcentric(f.c1, c));
             // The second edge goes to q, an object other than c1, so it adds the information that
             // the concentric edge lacks: the radius.
             f.link(new gincidence(f.q, c));
             return c;
         },
         step_kind::construct_c_concentric_d},
        {"concentric and a distance to the same circle",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             f.link(new gconcentric(f.c1, c));
             // Same shape as the row before, but both edges lead to c1. The choice thus depends on
             // the other ends of the edges as well as on their kinds.
             f.link(new gtangency(f.c1, c));
             return c;
         },
         step_kind::none},
        {"concentric and a radius",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             f.link(new gconcentric(f.c1, c));
             f.link(new gradius(c, HBReal(1)));
             return c;
         },
         step_kind::construct_c_concentric_radius},
        {"three distances",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             // Three incidences settle the centre and the free radius together. The row with three
             // distances on a point has as many edges but no radius to solve for, and gets none.
             for (gpoint* at : {f.p, f.q, f.r}) f.link(new gincidence(at, c));
             return c;
         },
         step_kind::construct_c_d_d_d},
        {"two distances and a radius",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             f.link(new gincidence(f.p, c));
             f.link(new gincidence(f.q, c));
             // The radius edge takes the place of a third distance, giving three edges in total,
             // which a circle of free radius can still take.
             f.link(new gradius(c, HBReal(1)));
             return c;
         },
         step_kind::construct_c_d_d_radius},
        {"three distances on a point (radius fixed)",
         [](Figure& f) {
             gpoint* p = UnpinnedPoint(f);
             for (gpoint* at : {f.p, f.q, f.r}) f.link(new gdistance(at, p, HBReal(1)));
             return p;
         },
         step_kind::none},
        {"circle equation",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             f.link(new gcircle_equation(c, s_circle(0, 0, 1)));
             return c;
         },
         step_kind::construct_c_equation},
        {"four edges",
         [](Figure& f) {
             gbasic_circle* c = FreeCircle(f);
             for (gpoint* at : {f.p, f.q, f.r}) f.link(new gincidence(at, c));
             // Three incidences already use up the centre and the radius, so a fourth edge leaves
             // no step to choose.
             f.link(new gradius(c, HBReal(1)));
             return c;
         },
         step_kind::none},
    };
    // Only the kinds are compared here; the inputs chosen for this family are checked in the next
    // test.
    for (const ChoiceCase& c : cases) {
        Figure f;
        vertex* object = c.build(f);
        EXPECT_EQ(Choose(*object, false), c.expected) << c.name;
    }
}

TEST(ConstructionChoice, CircleFamilyInputsFollowTheTable) {
    Figure f;
    gpoint* p = UnpinnedPoint(f);
    auto* d1 = f.link(new gdistance(f.q, p, HBReal(2)));
    auto* d2 = f.link(new gdistance(f.r, p, HBReal(2)));
    step_choice choice;
    // ASSERT stops the test on a wrong kind, because the input positions below have a meaning only
    // for construct_c_d_d.
    ASSERT_EQ(Choose(*p, false, &choice), step_kind::construct_c_d_d);
    // Newest first among equal categories: d2, then d1; no third edge.
    EXPECT_EQ(choice.inputs[0], d2);
    EXPECT_EQ(choice.inputs[1], d1);
    EXPECT_EQ(choice.inputs[2], nullptr);

    // A planned edge no longer counts and is no longer read.
    d2->set_flag(gflag::kPlanned, true);
    // With d2 planned, one of the two edges is left, and the count is set by hand to match. The
    // table is then asked directly instead of through Choose, so that no reset runs over this
    // state.
    p->set_constraint_count(1);
    const step_choice one = ChooseCircleFamilyStep(*p);
    EXPECT_EQ(one.kind, step_kind::construct_c_d);
    EXPECT_EQ(one.inputs[0], d1);
}

TEST(ConstructionChoice, CreatingSteps) {
    Figure f;
    gpoint* p = UnpinnedPoint(f);
    p->reset_planning_state();
    std::unique_ptr<construction> step;
    // ASSERT guards the dereference of step below. The free point has no edges yet, so its step
    // leaves both of its parameters open, hence the freedom of 2.
    ASSERT_TRUE(p->choose_construction(step, true));
    EXPECT_EQ(step->output_object().get(), p);
    EXPECT_EQ(step->output_freedom(), 2);

    // The circle and line steps are built: one distance edge gives construct_c_d.
    auto* distance = f.link(new gdistance(f.q, p, HBReal(2)));
    // The edge was added after the last reset, so the planning state is reset again before the
    // next choice.
    p->reset_planning_state();
    // The same step variable is reused. The freedom of 1 expected below, 2 less the one distance,
    // also shows that the first step was replaced.
    ASSERT_TRUE(p->choose_construction(step, true));
    EXPECT_EQ(step->output_object().get(), p);
    EXPECT_EQ(step->output_freedom(), 1);

    // The point steps are built too: an on-curve edge gives construct_p_on_curve, which
    // keeps one free parameter (the place along the curve).
    EXPECT_TRUE(distance->joins(p));
    // A second point is needed because p already carries the distance edge, and an on-curve edge
    // added to it would make a two-edge case.
    gpoint* onCurve = UnpinnedPoint(f);
    f.link(new gon_curve(onCurve, f.q, 0));
    onCurve->reset_planning_state();
    ASSERT_TRUE(onCurve->choose_construction(step, true));
    EXPECT_EQ(step->output_object().get(), onCurve);
    EXPECT_EQ(step->output_freedom(), 1);
    EXPECT_STREQ(step_name(step_kind::construct_transformation_image),
                 "construct_transformation_image");
}

}  // namespace test_construction_choice
}  // namespace qb
