#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gline.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_constraint_edges {

using test_doubles::Keep;

const double kInf = std::numeric_limits<double>::infinity();
const HBReal kPlusInf(HBReal::Kind::PlusInfinity);

// Incidence of a point with a line, a segment and another point, at distances around
// the tolerance, and with positions that are not finite.
TEST(GIncidence, HoldsTable) {
    struct Case {
        const char* name;
        s_point point;
        bool holds;
    } cases[] = {
        {"on the line", s_point(5, 0), true},
        {"just inside", s_point(5, 0.0999), true},
        {"at the tolerance", s_point(5, 0.1), false},
        {"outside", s_point(5, -0.5), false},
        {"infinite coordinate", s_point(HBReal(kInf), HBReal(0)), false},
        {"not a number", s_point(HBReal(std::nan("")), HBReal(0)), false},
        {"plus infinity kind", s_point(kPlusInf, kPlusInf), false},
    };
    for (const Case& c : cases) {
        Keep keep;
        gpoint* p = keep(new gpoint(c.point));
        gline* axis = keep(new gline());
        gincidence* on = keep(new gincidence(p, axis));
        EXPECT_EQ(on->holds(HBReal(0.1)), c.holds) << c.name;
    }
    // A line kept by its own numbers, rounded to ten decimals, and a point far out on the
    // line they were rounded from: it misses the line read by what the rounding explains
    // (1e-8 at 250 out), and no more passes (seed 162 of the user walk).
    struct FarCase {
        const char* name;
        s_point point;
        bool holds;
    } far[] = {
        {"250 out, missed by the rounding", s_point(120.6014137720, -216.4374535219), true},
        {"250 out, 1e-7 off", s_point(120.6014137720 + 0.8616182997e-7, -216.4374535219 + 0.5075568004e-7), false},
        {"near the origin, 1e-8 off", s_point(-6.8962281013 - 1.2e-8 * 0.8616182997, -1.2e-8 * 0.5075568004),
         false},
    };
    for (const FarCase& c : far) {
        Keep keep;
        gpoint* p = keep(new gpoint(c.point));
        gline* read = keep(new gline(s_line(HBReal(-0.8616182997), HBReal(-0.5075568004), HBReal(-5.9419163310))));
        EXPECT_EQ(keep(new gincidence(p, read))->holds(HBReal(1e-8)), c.holds) << c.name;
    }

    // Point and point: their distance.
    Keep keep;
    gpoint* a = keep(new gpoint(s_point(1, 1)));
    gpoint* b = keep(new gpoint(s_point(1, 1.05)));
    EXPECT_TRUE(keep(new gincidence(a, b))->holds(HBReal(0.1)));
    EXPECT_FALSE(keep(new gincidence(a, b))->holds(HBReal(0.01)));

    // A point on a circle: the gap to the circumference (a distance edge measures 0
    // between a point and a circle, which would put every point on every circle).
    gbasic_circle* circle = keep(new gbasic_circle(s_circle(0, 0, 2)));
    struct CircleCase {
        s_point point;
        bool holds;
    } circleCases[] = {{s_point(2, 0), true},
                       {s_point(0, -2.05), true},
                       {s_point(0, 0), false},
                       {s_point(3, 0), false},
                       {s_point(HBReal(kInf), HBReal(0)), false}};
    for (const CircleCase& c : circleCases) {
        gpoint* p = keep(new gpoint(c.point));
        EXPECT_EQ(keep(new gincidence(p, circle))->holds(HBReal(0.1)), c.holds);
    }

    // A point on a conic: the first-order distance |F| / |grad F| (a distance edge used
    // to measure 0 there, so every point lay on every conic). The ellipse x^2/9 + y^2 = 1
    // and the line pair (x - y)(x + y) = 0.
    gellipse* ellipse = keep(
        new gellipse(s_ellipse(s_point(0, 0), s_point(3, 0), s_point(0, 1), ConicKind::Ellipse)));
    gellipse* cross = keep(
        new gellipse(s_ellipse(HBReal(1), HBReal(-1), HBReal(0), HBReal(0), HBReal(0), HBReal(0))));
    struct ConicCase {
        const char* name;
        gellipse* conic;
        s_point point;
        bool holds;
    } conicCases[] = {
        {"vertex of the major axis", ellipse, s_point(3, 0), true},
        {"on the minor axis, just outside", ellipse, s_point(0, 1.05), true},
        {"on the minor axis, outside", ellipse, s_point(0, 1.2), false},
        {"off the curve at the side", ellipse, s_point(3.3, 0), false},
        {"the centre (no gradient)", ellipse, s_point(0, 0), false},
        {"infinite coordinate", ellipse, s_point(HBReal(kInf), HBReal(0)), false},
        {"on one line of the pair", cross, s_point(2, 2), true},
        {"the crossing (no gradient)", cross, s_point(0, 0), true},
        {"between the lines", cross, s_point(2, 0), false},
    };
    for (const ConicCase& c : conicCases) {
        gpoint* p = keep(new gpoint(c.point));
        EXPECT_EQ(keep(new gincidence(p, c.conic))->holds(HBReal(0.1)), c.holds) << c.name;
        // Either order: the distance is the same.
        if (!std::isfinite(c.point.x.GetValue())) continue;
        EXPECT_EQ(gdistance::measure_between(*c.conic, *p).GetValue(),
                  gdistance::measure_between(*p, *c.conic).GetValue())
            << c.name;
    }
}

TEST(GTangency, HoldsTable) {
    Keep keep;
    auto circle = [&](double x, double y, double r) {
        return keep(new gbasic_circle(s_circle(x, y, r)));
    };
    gline* axis = keep(new gline());
    gpoint* p = keep(new gpoint(s_point(1, 1)));
    gpoint* q = keep(new gpoint(s_point(9, 9)));
    struct Case {
        const char* name;
        gobject* a;
        gobject* b;
        bool holds;
    } cases[] = {
        {"outer touch", circle(0, 0, 1), circle(3, 0, 2), true},
        {"inner touch", circle(0, 0, 3), circle(1, 0, 2), true},
        {"apart", circle(0, 0, 1), circle(5, 0, 1), false},
        {"crossing", circle(0, 0, 2), circle(2, 0, 2), false},
        {"circle on the line", circle(0, 1, 1), axis, true},
        {"line under the circle", axis, circle(0, 1, 1), true},
        {"line through the circle", axis, circle(0, 0.5, 1), false},
        {"two points (residual 0)", p, q, true},
        {"infinite radius", circle(0, 0, 1),
         keep(new gbasic_circle(s_circle(HBReal(3), HBReal(0), kPlusInf))), false},
        {"radius not a number", circle(0, 1, std::nan("")), axis, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keep(new gtangency(c.a, c.b))->holds(HBReal(1e-9)), c.holds) << c.name;
    }
}

// A side with an end on the circle touches it only at right angles to the radius there:
// turned about that end, its line's gap to the circle is the square of the turn, far
// inside the tolerance. The circle of radius 3 about the origin, the end J at its top.
TEST(GTangency, ASideWithAnEndOnTheCircleTouchesItOnlyAtRightAnglesToTheRadius) {
    struct Case {
        const char* name;
        s_point j;     // the end on (or near) the circle
        s_point h;     // the other end
        s_line line;   // the side's line
        bool holds;
    };
    const s_point top(0, 3);
    const Case cases[] = {
        {"the tangent at J", top, s_point(-1e-3, 3), s_line(s_vector(0, 1), top), true},
        {"turned 1e-7 about J, a thousandth long", top, s_point(-1e-3, 3 + 1e-10),
         s_line(s_vector(HBReal(1e-7), HBReal(1)), top), false},
        {"turned 1e-11 about J, long", top, s_point(-4, 3 + 4e-11), s_line(s_vector(HBReal(1e-11), HBReal(1)), top),
         true},
        // An end off the circle: the gap alone measures the touch.
        {"both ends off the circle, the tangent at the top", s_point(1, 3), s_point(2, 3), s_line(s_vector(0, 1), top),
         true},
        {"the line above the circle", s_point(1, 3.5), s_point(2, 3.5), s_line(s_vector(0, 1), s_point(0, 3.5)),
         false},
        // The end lies off the circle by the square of its way from where the line touches.
        {"an end by the circle, the tangent a ten-thousandth along", s_point(1e-4, 3), s_point(1, 3),
         s_line(s_vector(0, 1), top), true},
    };
    for (const Case& c : cases) {
        Keep keep;
        gbasic_circle* circle = keep(new gbasic_circle(s_circle(0, 0, 3)));
        gpoint* j = keep(new gpoint(c.j));
        gpoint* h = keep(new gpoint(c.h));
        gsegment* side = keep(new gsegment(h, j));
        side->set_line_value(c.line);
        EXPECT_EQ(keep(new gtangency(side, circle))->holds(HBReal(1e-8)), c.holds) << c.name;
        EXPECT_EQ(keep(new gtangency(circle, side))->holds(HBReal(1e-8)), c.holds) << c.name << ", either order";
    }
}

// A failed solve gives every object back the state it saved: an angle the solve turned to
// its other quadrant (a line step built on it took the half turn) stands at the quadrant it
// had, or the figure put back would measure the angle half a turn off and a file would
// build the line turned round.
TEST(GAngle, TheSavedStateKeepsTheQuadrant) {
    Keep keep;
    gline* axis = keep(new gline());
    gline* other = keep(new gline());
    other->set_line_value(s_line(s_vector(HBReal(1.0), HBReal(1.0)), HBReal(0.0)));
    gangle* angle = keep(new gangle(axis, other, HBReal(2.0)));
    angle->set_orientation_bits(kAngleSupplement | kAngleKeepSign);
    const HBReal measured = angle->measure();
    angle->save_state();
    angle->set_orientation_bits(kAngleKeepSign);
    ASSERT_NE(angle->measure().GetValue(), measured.GetValue());
    angle->swap_saved_state();
    EXPECT_EQ(angle->orientation(), kAngleSupplement | kAngleKeepSign);
    EXPECT_EQ(angle->measure().GetValue(), measured.GetValue());
}

// An angle held on a side drawn from two points holds within the turn its ends' ten
// decimals explain: a side 1.4e-3 long, read back, turns by up to 1e-7 (seed 9 of the user
// walk), above the zero test, and the angle was solved again, moving the far points it
// places. A side no shorter than its rounding needs, or a turn beyond it, still fails.
TEST(GAngle, HoldsOnAShortSideWithinTheTurnItsEndsRoundingExplains) {
    struct Case {
        const char* name;
        double length;
        double lift;  // the far end moved across the side, as a rounding would
        bool holds;
    } cases[] = {
        {"1.4e-3 long, its end lifted by a rounding", 1.4e-3, 0.84e-10, true},
        {"1.4e-3 long, its end lifted by more than the file's rounding", 1.4e-3, 3e-10, false},
        {"1.4 long, turned as far", 1.4, 0.84e-7, false},
        {"1.4 long, its end lifted by a rounding", 1.4, 0.84e-10, true},
    };
    for (const Case& c : cases) {
        Keep keep;
        gpoint* i = keep(new gpoint(s_point(-5.5962243808, -0.0554588998)));
        gpoint* b = keep(new gpoint(s_point(-5.5962243808 + c.length, -0.0554588998)));
        gpoint* j = keep(new gpoint(s_point(-3.4913699351, -1.0020882064)));
        gpoint* e = keep(new gpoint(s_point(-3.4913699351 + 0.5, -1.0020882064 + 0.5 * std::sqrt(3.0))));
        gsegment* ib = keep(new gsegment(i, b));
        gsegment* je = keep(new gsegment(j, e));
        ib->set_line_value(ib->line_through_ends());
        je->set_line_value(je->line_through_ends());
        gangle* angle = keep(new gangle(ib, je, HBReal(0)));
        angle->set_orientation_bits(kAngleKeepSign);
        angle->set_value(angle->measure());
        ASSERT_TRUE(angle->holds(HBReal(1e-8))) << c.name;
        b->SetLocation(s_point(-5.5962243808 + c.length, -0.0554588998 + c.lift));
        ib->set_line_value(ib->line_through_ends());
        EXPECT_EQ(angle->holds(HBReal(1e-8)), c.holds) << c.name;
    }
}

TEST(GConcentric, HoldsAndWeight) {
    Keep keep;
    gbasic_circle* a = keep(new gbasic_circle(s_circle(0, 0, 1)));
    struct Case {
        double dx;
        bool holds;
    } cases[] = {{0.0, true}, {0.05, true}, {0.1, false}, {kInf, false}, {std::nan(""), false}};
    for (const Case& c : cases) {
        gbasic_circle* b = keep(new gbasic_circle(s_circle(HBReal(c.dx), HBReal(0), HBReal(2))));
        gconcentric* e = keep(new gconcentric(a, b));
        EXPECT_EQ(e->holds(HBReal(0.1)), c.holds) << c.dx;
        EXPECT_EQ(e->weight(), 2);
    }
    // Planning a circle with one concentric edge lowers its count by 2.
    gbasic_circle* b = keep(new gbasic_circle());
    gconcentric* e = keep(new gconcentric(a, b));
    e->attach();
    b->reset_planning_state();
    EXPECT_EQ(b->constraint_count(), 2);
    b->incident_edges()->set_planned_marks(*b, true);
    EXPECT_EQ(b->constraint_count(), 0);
}

TEST(ConstraintEdges, KindsWeightsAndMarks) {
    Keep keep;
    gpoint* p = keep(new gpoint(s_point(1, 0)));  // on the unit circle
    gbasic_circle* c = keep(new gbasic_circle());
    struct Case {
        edge* e;
        int32_t type, category, weight;
        bool tentative, holds;
    } cases[] = {
        {keep(new gincidence(p, c)), 39, 25, 1, true, true},
        {keep(new gtangency(p, c)), 40, 25, 1, true, true},
        {keep(new gellipse_tangency(c, c)), 58, 24, 1, true, true},
        {keep(new gconcentric(c, c)), 54, 21, 2, false, true},
        {keep(new gdependency(p, c)), 67, 28, 2, true, true},
        {keep(new gconic_focus(c, p, 1)), 59, 40, 2, false, true},
        {keep(new gngon_center(c, p)), 77, 37, 2, false, true},
        {keep(new gngon_point(c, p, 3)), 78, 38, 2, false, true},
        {keep(new gngon_side(c, p, 3, 4)), 79, 39, 2, false, true},
        {keep(new gon_curve(p, c, 99)), 70, 34, 1, true, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.e->type_code(), k.type);
        EXPECT_EQ(k.e->ce_type(), k.category) << k.type;
        EXPECT_EQ(k.e->weight(), k.weight) << k.type;
        EXPECT_EQ(k.e->is_quantity(), 0) << k.type;
        k.e->mark_tentative();
        EXPECT_EQ(k.e->has_flag(gflag::kTentativeMark), k.tentative) << k.type;
        EXPECT_EQ(k.e->holds(HBReal(0.1)), k.holds) << k.type;
    }
}

TEST(ConstraintEdges, CopiesKeepClassAndIntegers) {
    Keep keep;
    gpoint* p = keep(new gpoint());
    gbasic_circle* c = keep(new gbasic_circle());
    gob_list copies;
    auto* tangency = keep(new gellipse_tangency(p, c));
    gobject* copy = tangency->copy_into(copies);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type_code(), 40);
    EXPECT_EQ(copy->ce_type(), 25);

    auto* side = keep(new gngon_side(c, p, 2, 5));
    auto* sideCopy = dynamic_cast<gngon_side*>(side->copy_into(copies));
    ASSERT_TRUE(sideCopy);
    EXPECT_EQ(sideCopy->first_index(), 2);
    EXPECT_EQ(sideCopy->second_index(), 5);
    EXPECT_EQ(sideCopy->weight(), 2);

    auto* onCurve = keep(new gon_curve(p, c, 99));
    auto* onCurveCopy = dynamic_cast<gon_curve*>(onCurve->copy_into(copies));
    ASSERT_TRUE(onCurveCopy);
    EXPECT_EQ(onCurveCopy->mode(), 99);
    EXPECT_EQ(onCurveCopy->first(), p->memoised_copy());
}

TEST(ConstraintEdges, OnCurveExistsWithBothEnds) {
    Keep keep;
    gpoint* p = keep(new gpoint());
    gbasic_circle* c = keep(new gbasic_circle());
    gon_curve* on = keep(new gon_curve(p, c, 0));
    on->set_flag2(gflag2::kExists, false);
    EXPECT_TRUE(on->exists());
    c->set_flag2(gflag2::kExists, false);
    EXPECT_FALSE(on->exists());
    // The other relations report their own bit.
    gincidence* inc = keep(new gincidence(p, c));
    EXPECT_TRUE(inc->exists());
}

}  // namespace test_constraint_edges
}  // namespace qb
