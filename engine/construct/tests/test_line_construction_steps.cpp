#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/construct/line_construction_steps.h"
#include "engine/construct/locus_routines.h"
#include "engine/construct/tests/step_figure.h"

namespace qb {
namespace test_line_construction_steps {

using test_figures::EdgeHolds;
using test_figures::LineThrough;
using test_figures::P;
using test_figures::StepFigure;
using test_figures::V;

constexpr double kTol = 1e-9;
constexpr double kPi = std::numbers::pi;

void ExpectLine(const gobject& line, double nx, double ny, double c) {
    const s_line l = line.as_line();
    EXPECT_NEAR(l.n.x.GetValue(), nx, 1e-9);
    EXPECT_NEAR(l.n.y.GetValue(), ny, 1e-9);
    EXPECT_NEAR(l.c.GetValue(), c, 1e-9);
}

// The four common tangents of two circles: each start line gives the tangent on its side,
// and the normal keeps its way.
TEST(LineSteps, TangentToTwoCircles) {
    for (const double sign : {1.0, -1.0}) {
        for (const double up : {1.0, -1.0}) {
            StepFigure f;
            gbasic_circle* c1 = f.circle(0, 0, 1);
            gbasic_circle* c2 = f.circle(6, 0, 1);
            // Outer tangents y = +-1, the start just off them, normal either way.
            gline* l = f.line(s_line(V(0, sign), HBReal(-sign * up * 1.3)));
            auto* t1 = f.add<gtangency>(c1, l);
            auto* t2 = f.add<gtangency>(l, c2);
            auto* step = new construct_l_d_d(l, t1, t2);
            f.plan(step);
            f.prepare_and_run();
            ASSERT_TRUE(step->solution_found());
            EXPECT_TRUE(EdgeHolds(*t1, kTol));
            EXPECT_TRUE(EdgeHolds(*t2, kTol));
            ExpectLine(*l, 0, sign, -sign * up);
        }
    }
    // Inner tangents: through the midpoint (3, 0), crossing the line of centres.
    StepFigure f;
    gbasic_circle* c1 = f.circle(0, 0, 1);
    gbasic_circle* c2 = f.circle(6, 0, 1);
    gline* l = f.line(LineThrough(P(0, 1.2), P(6, -1.2)));
    auto* t1 = f.add<gtangency>(c1, l);
    auto* t2 = f.add<gtangency>(c2, l);
    f.plan(new construct_l_d_d(l, t1, t2));
    f.prepare_and_run();
    EXPECT_TRUE(EdgeHolds(*t1, kTol));
    EXPECT_TRUE(EdgeHolds(*t2, kTol));
    EXPECT_NEAR(SignedDistance(P(3, 0), l->as_line()).GetValue(), 0.0, 1e-9);
    // The start's normal way kept.
    EXPECT_GT(Dot(l->as_line().n, LineThrough(P(0, 1.2), P(6, -1.2)).n).GetValue(), 0.0);

    // A circle inside the other: no tangent, the line left undefined.
    StepFigure g;
    gbasic_circle* big = g.circle(0, 0, 5);
    gbasic_circle* small = g.circle(1, 0, 1);
    gline* m = g.line(s_line(V(0, 1), HBReal(-5)));
    auto* step = new construct_l_d_d(m, g.add<gtangency>(big, m), g.add<gtangency>(small, m));
    g.plan(step);
    g.prepare_and_run();
    EXPECT_FALSE(step->has_solution());
    EXPECT_FALSE(m->has_flag(gflag::kDefined));
}

TEST(LineSteps, WhetherATangentExistsFollowsTheFigureAfterARun) {
    // The run's answer stands only for the figure it was computed on: a circle moved
    // inside the other, or a file's rounding read as a touch, changes it.
    StepFigure f;
    gbasic_circle* big = f.circle(0, 0, 5);
    gbasic_circle* small = f.circle(8, 0, 1);
    gline* l = f.line(s_line(V(0, 1), HBReal(-5)));
    auto* step = new construct_l_d_d(l, f.add<gtangency>(big, l), f.add<gtangency>(small, l));
    f.plan(step);
    f.prepare_and_run();
    ASSERT_TRUE(step->solution_found());
    EXPECT_TRUE(step->has_solution());
    small->set_circle_value(s_circle(P(1, 0), HBReal(1)));
    EXPECT_FALSE(step->has_solution());
    small->set_circle_value(s_circle(P(8, 0), HBReal(1)));
    EXPECT_TRUE(step->has_solution());

    // Circles touching inside, 5e-10 short of it: touching only as read back.
    StepFigure g;
    gbasic_circle* outer = g.circle(0, 0, 5);
    gbasic_circle* inner = g.circle(4 - 5e-10, 0, 1);
    gline* m = g.line(s_line(V(1, 0), HBReal(-5)));
    auto* touching = new construct_l_d_d(m, g.add<gtangency>(outer, m), g.add<gtangency>(inner, m));
    g.plan(touching);
    {
        const ReadBackLoci reading(true);
        g.prepare_and_run();
        ASSERT_TRUE(touching->solution_found());
        EXPECT_TRUE(touching->has_solution());
    }
    EXPECT_FALSE(touching->has_solution());
    {
        const ReadBackLoci reading(true);
        EXPECT_TRUE(touching->has_solution());
    }
}

TEST(LineSteps, LineThroughTwoCentresAndCoincidentCentres) {
    StepFigure f;
    gpoint* a = f.point(1, 1);
    gpoint* b = f.point(4, 5);
    gline* l = f.line(s_line(V(-1, 0), HBReal(0)));
    auto* i1 = f.add<gincidence>(a, l);
    auto* i2 = f.add<gincidence>(b, l);
    f.plan(new construct_l_d_d(l, i1, i2));
    f.prepare_and_run();
    EXPECT_TRUE(EdgeHolds(*i1, kTol));
    EXPECT_TRUE(EdgeHolds(*i2, kTol));

    // Coincident centres, equal distances: the line at that distance keeping the normal.
    StepFigure g;
    gpoint* p = g.point(0, 0);
    gpoint* q = g.point(0, 0);
    gline* m = g.line(s_line(V(0, 1), HBReal(-3)));
    auto* d1 = g.add<gdistance>(p, m, HBReal(2));
    auto* d2 = g.add<gdistance>(q, m, HBReal(2));
    g.plan(new construct_l_d_d(m, d1, d2));
    g.prepare_and_run();
    ExpectLine(*m, 0, 1, -2);
}

// The planner asks a step right after making it: prepared as made, it stands as a step
// prepared again from the same values, orientation, sides and answer alike (the cases
// take an orientation of -1 and sides of +1, which a step that did not choose them as it
// was made would miss).
TEST(LineSteps, AStepPreparedAsMadeStandsAsOnePreparedAgain) {
    struct Case {
        double nx, ny, c;  // the line as it stands
        double ax, ay, bx, by;
        double d1, d2;  // 0: an incidence
    };
    const Case cases[] = {
        {0, 1, -2, 0, 0, 4, 0, 2, 2},      // both points below the line
        {0, -1, 2, 0, 0, 4, 0, 2, 2},      // the same line the other way round
        {0, 1, -2, 0, 0, 4, 5, 2, 3},      // one point on each side
        {1, 0, -1, 0, 3, 0, -3, 0, 0},     // through two points, normal against their turn
        {-1, 0, 1, 0, 3, 0, -3, 0, 0},     // and with it
        {0.6, 0.8, -1, 5, 5, -2, 1, 1, 4}, // both above, a slanted line
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.nx << ' ' << k.ny << ' ' << k.ax << ' ' << k.by);
        StepFigure f;
        gline* l = f.line(s_line(V(k.nx, k.ny), HBReal(k.c)));
        gpoint* a = f.point(k.ax, k.ay);
        gpoint* b = f.point(k.bx, k.by);
        const auto edge = [&](gpoint* p, double d) -> gobject* {
            if (d == 0) return f.add<gincidence>(p, l);
            return f.add<gdistance>(p, l, HBReal(d));
        };
        gobject* e1 = edge(a, k.d1);
        gobject* e2 = edge(b, k.d2);
        construct_l_d_d asMade(l, e1, e2);
        asMade.prepare_as_made();
        construct_l_d_d again(l, e1, e2);
        again.prepare();
        EXPECT_EQ(asMade.orientation_sign(), again.orientation_sign());
        EXPECT_EQ(asMade.side_sign(1), again.side_sign(1));
        EXPECT_EQ(asMade.side_sign(2), again.side_sign(2));
        EXPECT_EQ(asMade.attention(), again.attention());
        EXPECT_EQ(asMade.has_solution(), again.has_solution());
        asMade.evaluate();
        const s_line first = l->as_line();
        l->set_line_value(s_line(V(k.nx, k.ny), HBReal(k.c)));
        again.evaluate();
        EXPECT_EQ(first.n.x.GetValue(), l->as_line().n.x.GetValue());
        EXPECT_EQ(first.n.y.GetValue(), l->as_line().n.y.GetValue());
        EXPECT_EQ(first.c.GetValue(), l->as_line().c.GetValue());
    }
}

// The check of a run that keeps the values read asks a step that has just run whether it
// has a solution, from the status its evaluation computed: that answer is the one the
// step gives from the figure, also for a segment whose ends have met, turned round to
// face the way of the line of met ends.
TEST(LineSteps, TheStatusAsEvaluatedIsTheStatusOfTheFigure) {
    struct Case {
        double ny, c;  // the line as it stands (normal along y)
        double ax, ay, bx, by;
        bool tangents;  // to circles of radius 1 about the points, else through them
        bool metEnds;   // the output a segment whose ends have met
    };
    const Case cases[] = {
        {1, 1.3, 0, 0, 6, 0, true, false},   {-1, 1.3, 0, 0, 6, 0, true, false},
        {1, -0.7, 0, 0, 6, 0, true, true},   {-1, 0.7, 0, 0, 6, 0, true, true},
        {1, -0.7, 0, 0, 0.5, 0, true, true}, {1, -2, 1, 1, 4, 5, false, false},
        {-1, 1, 1, 1, 4, 5, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.ny << ' ' << k.c << ' ' << k.bx << ' ' << k.tangents << k.metEnds);
        StepFigure f;
        gobject* output = nullptr;
        if (k.metEnds) {
            auto* segment = f.add<gsegment>(f.point(3, k.c > 0 ? -1 : 1), f.point(3, k.c > 0 ? -1 : 1));
            segment->set_line_value(s_line(V(0, k.ny), HBReal(k.c)));
            output = segment;
        } else {
            output = f.line(s_line(V(0, k.ny), HBReal(k.c)));
        }
        gobject* e1 = nullptr;
        gobject* e2 = nullptr;
        gbasic_circle* second = nullptr;
        if (k.tangents) {
            e1 = f.add<gtangency>(f.circle(k.ax, k.ay, 1), output);
            second = f.circle(k.bx, k.by, 1);
            e2 = f.add<gtangency>(output, second);
        } else {
            e1 = f.add<gincidence>(f.point(k.ax, k.ay), output);
            e2 = f.add<gincidence>(f.point(k.bx, k.by), output);
        }
        auto* step = new construct_l_d_d(output, e1, e2);
        f.plan(step);
        if (second != nullptr) {
            // Asked first with the circles one inside the other, where no tangent exists.
            second->set_circle_value(s_circle(P(k.ax, k.ay), HBReal(0.5)));
            EXPECT_FALSE(step->has_solution());
            second->set_circle_value(s_circle(P(k.bx, k.by), HBReal(1)));
        }
        f.prepare_and_run();
        ASSERT_TRUE(step->solution_found());
        // Asked first: the answer from the figure computes and keeps a status of its own.
        const bool asEvaluated = step->has_solution_as_evaluated();
        EXPECT_TRUE(asEvaluated);
        EXPECT_EQ(asEvaluated, step->has_solution());
    }
}

// The parallel at a distance keeps its side and the way of its normal.
TEST(LineSteps, ParallelAtADistance) {
    for (const double side : {1.0, -1.0}) {
        for (const double way : {1.0, -1.0}) {
            StepFigure f;
            gline* ref = f.line(s_line(V(0, 1), HBReal(0)));
            gline* l = f.line(s_line(V(0, way), HBReal(-way * side * 1.5)));
            auto* d = f.add<gdistance>(ref, l, HBReal(2));
            ASSERT_EQ(d->weight(), 2);
            f.plan(new construct_l_parallel_d(l, d));
            f.prepare_and_run();
            EXPECT_TRUE(EdgeHolds(*d, kTol));
            ExpectLine(*l, 0, way, -way * side * 2);
        }
    }
}

// The angle edge's orientation bits, read from either end, give a line whose measured angle
// is the edge's value.
TEST(LineSteps, LineAtAngleAndDistance) {
    for (const uint8_t bits : {0, 1, 2, 3}) {
        for (const bool outputFirst : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "bits " << int(bits) << " first " << outputFirst);
            StepFigure f;
            gline* ref = f.line(LineThrough(P(0, 0), P(3, 1)));
            gline* l = f.line(LineThrough(P(-2, 0), P(0, 4)));
            gpoint* p = f.point(2, 3);
            auto* angle = outputFirst ? f.add<gangle>(l, ref, HBReal(0.7))
                                      : f.add<gangle>(ref, l, HBReal(0.7));
            angle->set_orientation_bits(bits);
            auto* d = f.add<gdistance>(p, l, HBReal(1.5));
            auto* step = new construct_l_a_d(l, angle, d);
            EXPECT_TRUE(step->takes_precedence());
            f.plan(step);
            f.prepare_and_run();
            ASSERT_TRUE(step->solution_found());
            EXPECT_TRUE(EdgeHolds(*angle, kTol));
            EXPECT_TRUE(EdgeHolds(*d, kTol));
        }
    }
}

TEST(LineSteps, LineAtAnAngleTurnsAboutItsIntersection) {
    StepFigure f;
    gline* ref = f.line(s_line(V(0, 1), HBReal(0)));
    gline* l = f.line(LineThrough(P(2, 0), P(3, 1)));
    auto* angle = f.add<gangle>(ref, l, HBReal(1.0));
    angle->set_orientation_bits(kAngleKeepSign);
    auto* step = new construct_l_a(l, angle);
    f.plan(step);
    f.prepare_and_run();
    EXPECT_TRUE(EdgeHolds(*angle, kTol));
    EXPECT_NEAR(SignedDistance(P(2, 0), l->as_line()).GetValue(), 0.0, 1e-9);
    EXPECT_EQ(step->output_freedom(), 1);
    EXPECT_FALSE(f.list().any_attention());

    // At an angle of pi the line is parallel: it pivots about its own reference point.
    StepFigure g;
    gline* r2 = g.line(s_line(V(0, 1), HBReal(0)));
    gline* m = g.line(LineThrough(P(0, 2), P(1, 3)));
    m->set_reference_point(P(0, 2));
    auto* flat = g.add<gangle>(r2, m, HBReal(kPi));
    flat->set_orientation_bits(kAngleKeepSign);
    g.plan(new construct_l_a(m, flat));
    g.prepare_and_run();
    EXPECT_TRUE(EdgeHolds(*flat, kTol));
    EXPECT_NEAR(SignedDistance(P(0, 2), m->as_line()).GetValue(), 0.0, 1e-9);
}

TEST(LineSteps, DirectionSteps) {
    StepFigure f;
    gline* l = f.line(s_line(V(0, 1), HBReal(-1)));
    gpoint* p = f.point(1, 1);
    auto* dir = f.add<gdirection>(l, V(1, 1), false);
    auto* d = f.add<gdistance>(p, l, HBReal(2));
    f.plan(new construct_l_dir_d(l, dir, d));
    f.prepare_and_run();
    EXPECT_TRUE(EdgeHolds(*dir, kTol));
    EXPECT_TRUE(EdgeHolds(*d, kTol));
    // The unchanged figure gives the same line again.
    const s_line first = l->as_line();
    f.prepare_and_run();
    ExpectLine(*l, first.n.x.GetValue(), first.n.y.GetValue(), first.c.GetValue());
    EXPECT_FALSE(f.list().any_attention());

    // A direction edge whose vector points against the line's direction: the line keeps its
    // normal and its side of the point instead of jumping across it.
    StepFigure h;
    gline* k = h.line(s_line(V(0, 1), HBReal(-3)));  // y = 3, normal up, direction (1, 0)
    gpoint* q = h.point(0, 0);
    auto* against = h.add<gdirection>(k, V(-1, 0), false);
    auto* dq = h.add<gdistance>(q, k, HBReal(2));
    h.plan(new construct_l_dir_d(k, against, dq));
    h.prepare_and_run();
    ExpectLine(*k, 0, 1, -2);

    StepFigure g;
    gline* m = g.line(s_line(V(0, 1), HBReal(-1)));
    m->set_reference_point(P(4, 1));
    auto* dir2 = g.add<gdirection>(m, V(0, 2), false);
    g.plan(new construct_l_dir(m, dir2));
    g.prepare_and_run();
    EXPECT_TRUE(EdgeHolds(*dir2, kTol));
    EXPECT_NEAR(SignedDistance(P(4, 1), m->as_line()).GetValue(), 0.0, 1e-9);
}

TEST(LineSteps, OneDistance) {
    // From a point: the normal kept, the point at the distance on the side it was.
    StepFigure f;
    gline* l = f.line(s_line(V(0, 1), HBReal(-1)));
    gpoint* p = f.point(0, 4);
    auto* d = f.add<gdistance>(p, l, HBReal(2));
    f.plan(new construct_l_d(l, d));
    f.prepare_and_run();
    ExpectLine(*l, 0, 1, -2);
    // From a line, with the output as either end: the side kept.
    for (const bool outputFirst : {false, true}) {
        StepFigure g;
        gline* ref = g.line(s_line(V(0, 1), HBReal(0)));
        gline* m = g.line(s_line(V(0, 1), HBReal(1)));  // y = -1
        auto* e =
            outputFirst ? g.add<gdistance>(m, ref, HBReal(3)) : g.add<gdistance>(ref, m, HBReal(3));
        auto* step = new construct_l_d(m, e);
        g.plan(step);
        g.prepare_and_run();
        ExpectLine(*m, 0, 1, 3);
        g.prepare_and_run();
        ExpectLine(*m, 0, 1, 3);
        EXPECT_FALSE(g.list().any_attention());
    }
}

TEST(LineSteps, EquationLineKeepsTheNormal) {
    StepFigure f;
    gline* l = f.line(s_line(V(0, -1), HBReal(0)));
    auto* eq = f.add<gline_equation>(l, s_line(V(0, 1), HBReal(-2)));
    f.plan(new construct_l_equation(l, eq));
    f.prepare_and_run();
    ExpectLine(*l, 0, -1, 2);
}

TEST(LineSteps, NonFiniteValuesLeaveTheLineUndefined) {
    const HBReal inf(HBReal::Kind::PlusInfinity);
    StepFigure f;
    gline* ref = f.line(s_line(V(0, 1), HBReal(0)));
    gline* l = f.line(s_line(V(0, 1), HBReal(-1)));
    auto* d = f.add<gdistance>(ref, l, inf);
    construct_l_parallel_d step(l, d);
    step.evaluate();
    EXPECT_FALSE(l->has_flag(gflag::kDefined));
    EXPECT_FALSE(l->has_flag2(gflag2::kExists));
    ExpectLine(*l, 0, 1, -1);

    gline* m = f.line(s_line(V(0, 1), HBReal(-1)));
    auto* angle = f.add<gangle>(ref, m, HBReal(HBReal::Kind::Indeterminate));
    construct_l_a turn(m, angle);
    turn.prepare();
    turn.evaluate();
    EXPECT_FALSE(m->has_flag(gflag::kDefined));
}

}  // namespace test_line_construction_steps
}  // namespace qb
