#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/construct/circle_construction_steps.h"
#include "engine/construct/line_construction_steps.h"
#include "engine/construct/locus_routines.h"
#include "engine/construct/tests/step_figure.h"

namespace qb {
namespace test_circle_construction_steps {

using test_figures::EdgeHolds;
using test_figures::Gap;
using test_figures::P;
using test_figures::StepFigure;
using test_figures::V;

constexpr double kTol = 1e-9;

void ExpectCircle(const gobject& circle, double x, double y, double r) {
    const s_circle c = circle.as_circle();
    EXPECT_NEAR(c.center.x.GetValue(), x, 1e-9);
    EXPECT_NEAR(c.center.y.GetValue(), y, 1e-9);
    EXPECT_NEAR(c.radius.GetValue(), r, 1e-9);
}

// The kernel routines under the names the steps call them by: each swap of arguments and
// each branch sign is pinned to the side it selects.
TEST(LocusRoutines, BranchSignsSelectTheSideTheirTestsMeasure) {
    int status = -7;
    // d1 = 3 from (0, 0), d2 = 4 from (5, 0): (1.8, +-2.4). sign +1: left of p1 -> p2.
    s_point x =
        CircleFromTwoDistanceConditions(P(9, 9), 1, HBReal(4), P(5, 0), HBReal(3), P(0, 0), status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(x.x.GetValue(), 1.8, 1e-12);
    EXPECT_NEAR(x.y.GetValue(), 2.4, 1e-12);
    x = CircleFromTwoDistanceConditions(P(9, 9), -1, HBReal(4), P(5, 0), HBReal(3), P(0, 0),
                                        status);
    EXPECT_NEAR(x.y.GetValue(), -2.4, 1e-12);
    // The branch the steps derive: +1 for a centre right of p1 -> p2, and they pass -branch.
    EXPECT_EQ(TwoCentresSide(P(0, 0), P(5, 0), P(1, -1)), 1);
    EXPECT_EQ(TwoCentresSide(P(0, 0), P(5, 0), P(1, 1)), -1);
    EXPECT_EQ(TwoCentresSide(P(0, 0), P(5, 0), P(1, 0)), -1);  // on the line: the -1 side
    EXPECT_EQ(TwoCentresSide(P(1, 1), P(1, 1), P(4, 0)), 0);   // coincident: undecided
    CircleFromTwoDistanceConditions(P(0, 0), 1, HBReal(1), P(5, 0), HBReal(1), P(0, 0), status);
    EXPECT_NE(status, 0);  // circles that miss each other

    // Point (0, 0) at distance 2, value 1 on the x axis (normal (0, 1)): (+-sqrt 3, 1).
    // sign +1 goes along the line's direction (-ny, nx) = (-1, 0).
    const s_line xAxis(V(0, 1), HBReal(0));
    x = CentreFromPointAndLineConditions(1, HBReal(1), xAxis, HBReal(2), P(0, 0), status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(x.x.GetValue(), -std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(x.y.GetValue(), 1.0, 1e-12);
    // CentreLineSide: -1 when the centre's foot lies further along that direction.
    EXPECT_EQ(CentreLineSide(P(0, 0), xAxis, P(-3, 1)), -1);
    EXPECT_EQ(CentreLineSide(P(0, 0), xAxis, P(3, 1)), 1);
    EXPECT_EQ(CentreLineSide(P(0, 0), xAxis, P(0, 5)), 0);

    // Two lines: value 1 on the x axis and 2 on the y axis (normal (1, 0)).
    x = CentreFromTwoLineConditions(P(0, 0), HBReal(2), s_line(V(1, 0), HBReal(0)), HBReal(1),
                                    xAxis, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(x.x.GetValue(), 2.0, 1e-12);
    EXPECT_NEAR(x.y.GetValue(), 1.0, 1e-12);
}

// Loci that miss each other by a file's rounding, as a figure read back holds them: two
// concentric circles whose radii differ in their eleventh decimal, a line that misses a
// circle it was made to touch, two lines along one line each through its own rounded ends.
// While a figure just read is solved they meet where the figure has the point; any other
// solve keeps the kernel's strict answer, and loci visibly apart never meet.
TEST(LocusRoutines, LociAFilesRoundingKeepsApartMeetOnlyWhileAFigureIsReadBack) {
    const s_line xAxis(V(0, 1), HBReal(0));
    // A line turned by 1e-10 from the x axis, 3e-10 off it at (3, 0) and 6e-10 at the origin.
    const double turn = 1e-10;
    const s_line turned(V(-std::sin(turn), std::cos(turn)), HBReal(3e-10 + 3.0 * std::sin(turn)));
    struct Case {
        const char* name;
        bool meet;    // apart by less than a file's rounding
        double x, y;  // the point where they then meet
        std::function<s_point(int&)> place;
    };
    const std::vector<Case> cases = {
        {"concentric circles", true, 4, 3,
         [](int& status) {
             return CircleFromTwoDistanceConditions(P(4, 3), 1, HBReal(5.0 + 3e-11), P(0, 0),
                                                    HBReal(5), P(0, 0), status);
         }},
        {"circles touching outside, missing each other by the rounding", true, 2, 0,
         [](int& status) {
             return CircleFromTwoDistanceConditions(P(9, 9), 1, HBReal(3.0 - 5e-10), P(5, 0),
                                                    HBReal(2), P(0, 0), status);
         }},
        {"circles touching inside, missing each other by the rounding", true, -2, 0,
         [](int& status) {
             return CircleFromTwoDistanceConditions(P(9, 9), 1, HBReal(3.0 + 5e-10), P(1, 0),
                                                    HBReal(2), P(0, 0), status);
         }},
        {"circles visibly apart", false, 0, 0,
         [](int& status) {
             return CircleFromTwoDistanceConditions(P(9, 9), 1, HBReal(3.0 - 1e-6), P(5, 0),
                                                    HBReal(2), P(0, 0), status);
         }},
        {"a line missing a circle", true, 0, 0,
         [&](int& status) {
             return CentreFromPointAndLineConditions(1, HBReal(0), xAxis, HBReal(2),
                                                     P(0, 2.0 + 2e-10), status);
         }},
        {"two lines along one", true, 3, 0,
         [&](int& status) {
             return CentreFromTwoLineConditions(P(3, 0.1), HBReal(0), turned, HBReal(0), xAxis,
                                                status);
         }},
        {"a line visibly missing a circle", false, 0, 0,
         [&](int& status) {
             return CentreFromPointAndLineConditions(1, HBReal(0), xAxis, HBReal(2),
                                                     P(0, 2.0 + 1e-6), status);
         }},
        {"parallel lines visibly apart", false, 0, 0,
         [&](int& status) {
             return CentreFromTwoLineConditions(P(3, 0.1), HBReal(0), s_line(V(0, 1), HBReal(1e-6)),
                                                HBReal(0), xAxis, status);
         }},
    };
    for (const Case& loci : cases) {
        SCOPED_TRACE(loci.name);
        int status = -7;
        loci.place(status);
        EXPECT_NE(status, 0) << "outside a reading";
        const ReadBackLoci reading(true);
        const s_point x = loci.place(status);
        EXPECT_EQ(status == 0, loci.meet) << "while reading";
        if (!loci.meet) continue;
        EXPECT_NEAR(x.x.GetValue(), loci.x, 1e-9);
        EXPECT_NEAR(x.y.GetValue(), loci.y, 1e-9);
    }
    EXPECT_FALSE(ReadBackLoci::Active());
}

TEST(SharedRoutines, SignedTargetDistancesAndSides) {
    StepFigure f;
    gbasic_circle* c = f.circle(0, 0, 2);
    gbasic_circle* big = f.circle(1, 0, 5);
    gbasic_circle* far = f.circle(10, 0, 1);
    gpoint* p = f.point(5, 0);
    gline* l = f.line(s_line(V(0, 1), HBReal(-4)));  // y = 4
    auto* tInside = f.add<gtangency>(c, big);
    auto* tApart = f.add<gtangency>(c, far);
    auto* dApart = f.add<gdistance>(c, far, HBReal(3));
    auto* onCircle = f.add<gincidence>(p, c);
    auto* tLine = f.add<gtangency>(c, l);
    auto* dLine = f.add<gdistance>(p, l, HBReal(1.5));

    // Two circles: inside +1 asks |rA - rB|, apart -1 asks rA + rB (+ d for a distance).
    EXPECT_EQ(distance_edge_side(*tInside), 1);
    EXPECT_EQ(signed_target_distance(*tInside, 1).GetValue(), 3.0);
    EXPECT_EQ(distance_edge_side(*tApart), -1);
    EXPECT_EQ(signed_target_distance(*tApart, -1).GetValue(), 3.0);
    EXPECT_EQ(signed_target_distance(*dApart, -1).GetValue(), 6.0);
    EXPECT_EQ(signed_target_distance(*dApart, 1).GetValue(), -2.0);
    // An incidence asks for the circle's radius.
    EXPECT_EQ(signed_target_distance(*onCircle, -1).GetValue(), 2.0);
    // A circle below the line y = 4: negative side, side +1, the tangency distance negated.
    EXPECT_EQ(distance_edge_side(*tLine), 1);
    EXPECT_EQ(signed_target_distance(*tLine, 1).GetValue(), -2.0);
    EXPECT_EQ(signed_target_distance(*tLine, -1).GetValue(), 2.0);
    EXPECT_EQ(signed_target_distance(*dLine, 1).GetValue(), -1.5);
    // An incidence of a point and a line is its value, never negated.
    auto* onLine = f.add<gincidence>(p, l);
    EXPECT_EQ(signed_target_distance(*onLine, 1).GetValue(), 0.0);

    EXPECT_TRUE(circles_apart(s_circle(P(0, 0), HBReal(1)), s_circle(P(3, 0), HBReal(1))));
    EXPECT_FALSE(circles_apart(s_circle(P(0, 0), HBReal(5)), s_circle(P(3, 0), HBReal(1))));
    EXPECT_TRUE(circles_apart(
        s_circle(P(0, 0), HBReal(1)),
        s_circle(s_point(HBReal(HBReal::Kind::Indeterminate), HBReal(0)), HBReal(1))));

    // Radius coefficients and offsets of a free circle's conditions.
    gcircle* out = f.free_circle(0, 0, 1);
    auto* outer = f.add<gtangency>(out, far);
    auto* through = f.add<gincidence>(p, out);
    bool inner = false;
    EXPECT_EQ(radius_coefficient(*outer, *out, -1, inner), 1);
    EXPECT_EQ(condition_offset(*outer, *out, *far, -1).GetValue(), 1.0);
    EXPECT_EQ(radius_coefficient(*outer, *out, 1, inner), -1);
    EXPECT_TRUE(inner);  // the reference (radius 1) is not larger than the output (1)
    EXPECT_EQ(radius_coefficient(*through, *out, -1, inner), 1);
    EXPECT_TRUE(edge_counts_radius(*through, *out));
    EXPECT_FALSE(edge_counts_radius(*through, *p));

    // One circle inside the other at a gap of 0.5: the output (radius 3) holding a circle of
    // radius 1 asks |X - P| = 3 - 1 - 0.5, that is offset 1.5 with coefficient -1; held by a
    // circle of radius 5 it asks 5 - 3 - 0.5, offset 4.5.
    gcircle* holder = f.free_circle(0, 0, 3);
    gbasic_circle* smaller = f.circle(0.5, 0, 1);
    gbasic_circle* larger = f.circle(0.5, 0, 5);
    auto* inSmaller = f.add<gdistance>(holder, smaller, HBReal(0.5));
    auto* inLarger = f.add<gdistance>(holder, larger, HBReal(0.5));
    EXPECT_EQ(condition_offset(*inSmaller, *holder, *smaller, 1).GetValue(), 1.5);
    EXPECT_EQ(radius_coefficient(*inSmaller, *holder, 1, inner), -1);
    EXPECT_EQ(condition_offset(*inLarger, *holder, *larger, 1).GetValue(), 4.5);
}

// A circle at given distances from two points keeps the side of the line through them on
// which its centre lies.
TEST(CircleSteps, CircleAtDistancesFromTwoPoints) {
    for (const double startY : {2.0, -2.0}) {
        StepFigure f;
        gpoint* p1 = f.point(0, 0);
        gpoint* p2 = f.point(5, 0);
        gbasic_circle* c = f.circle(2, startY, 1);
        auto* d1 = f.add<gdistance>(c, p1, HBReal(2));
        auto* d2 = f.add<gdistance>(c, p2, HBReal(3));
        auto* step = new construct_c_d_d(c, d1, d2, nullptr);
        f.plan(step);
        f.prepare_and_run();
        ExpectCircle(*c, 1.8, startY > 0 ? 2.4 : -2.4, 1);
        EXPECT_TRUE(EdgeHolds(*d1, kTol));
        EXPECT_TRUE(EdgeHolds(*d2, kTol));
        EXPECT_TRUE(step->solution_found());
        EXPECT_FALSE(f.list().any_attention());
        EXPECT_EQ(step->output_freedom(), 0);
        EXPECT_TRUE(step->has_solution());
    }
}

TEST(CircleSteps, CoincidentReferencePointsKeepTheBranch) {
    StepFigure f;
    gpoint* p1 = f.point(0, 0);
    gpoint* p2 = f.point(5, 0);
    gbasic_circle* c = f.circle(2, -2, 1);
    auto* d1 = f.add<gdistance>(c, p1, HBReal(2));
    auto* d2 = f.add<gdistance>(c, p2, HBReal(3));
    construct_c_d_d step(c, d1, d2, nullptr);
    EXPECT_EQ(step.branch_sign(), 1);
    p2->SetLocation(P(0, 0));
    step.prepare();
    EXPECT_EQ(step.branch_sign(), 1);
    // A new step over coincident points starts with +1.
    p1->SetLocation(P(7, 7));
    p2->SetLocation(P(7, 7));
    construct_c_d_d fresh(c, d1, d2, nullptr);
    EXPECT_EQ(fresh.branch_sign(), 1);
}

// A centre exactly above the point its circle keeps a distance from, on the line the circle
// keeps a gap from, tells no side: the step keeps the branch of its last preparation. A
// plan taken again from the last move forgets it first and chooses the branch a step made
// now chooses, so both place the circle alike.
TEST(CircleSteps, AForgottenBranchChoosesAsAStepMadeNow) {
    // The two starts keep opposite branches: one of them differs from a step made now.
    std::vector<int32_t> startBranches;
    for (const double startX : {1.6, -1.6}) {
        SCOPED_TRACE(startX);
        StepFigure f;
        gpoint* p = f.point(0, 0);
        gline* l = f.line(s_line(V(0, 1), HBReal(0)));
        gbasic_circle* c = f.circle(startX, 1.2, 1);
        auto* fromPoint = f.add<gdistance>(c, p, HBReal(1));
        auto* fromLine = f.add<gdistance>(c, l, HBReal(0.2));
        construct_c_d_d kept(c, fromPoint, fromLine, nullptr);
        const int32_t startBranch = kept.branch_sign();
        startBranches.push_back(startBranch);
        c->set_circle_value(s_circle(P(0, 1.2), HBReal(1)));
        kept.prepare();
        ASSERT_EQ(kept.branch_sign(), startBranch);
        construct_c_d_d fresh(c, fromPoint, fromLine, nullptr);
        kept.forget_kept_branch();
        kept.prepare();
        EXPECT_EQ(kept.branch_sign(), fresh.branch_sign());
        // Both steps run from the same value give the same circle, one of the two the
        // distances allow.
        kept.evaluate();
        const s_circle byKept = c->as_circle();
        c->set_circle_value(s_circle(P(0, 1.2), HBReal(1)));
        fresh.evaluate();
        ExpectCircle(*c, byKept.center.x.GetValue(), byKept.center.y.GetValue(), 1);
        EXPECT_NEAR(std::abs(byKept.center.x.GetValue()), 1.6, 1e-9);
    }
    EXPECT_EQ(startBranches, (std::vector<int32_t>{-startBranches[1], startBranches[1]}));
}

TEST(CircleSteps, CircleThroughPointTouchingLine) {
    for (const double startX : {0.5, -0.5}) {
        StepFigure f;
        gpoint* p = f.point(0, 1.5);
        gline* l = f.line(s_line(V(0, 1), HBReal(0)));
        gbasic_circle* c = f.circle(startX, 1.2, 1);
        auto* on = f.add<gincidence>(p, c);
        auto* touch = f.add<gtangency>(c, l);
        f.plan(new construct_c_d_d(c, on, touch, nullptr));
        f.prepare_and_run();
        ExpectCircle(*c, startX > 0 ? std::sqrt(0.75) : -std::sqrt(0.75), 1.0, 1.0);
        EXPECT_TRUE(EdgeHolds(*on, kTol));
        EXPECT_TRUE(EdgeHolds(*touch, kTol));
        // The same with the line first.
        StepFigure g;
        gpoint* q = g.point(0, 1.5);
        gline* m = g.line(s_line(V(0, 1), HBReal(0)));
        gbasic_circle* d = g.circle(startX, 1.2, 1);
        auto* on2 = g.add<gincidence>(q, d);
        auto* touch2 = g.add<gtangency>(d, m);
        g.plan(new construct_c_d_d(d, touch2, on2, nullptr));
        g.prepare_and_run();
        ExpectCircle(*d, startX > 0 ? std::sqrt(0.75) : -std::sqrt(0.75), 1.0, 1.0);
    }
}

TEST(CircleSteps, FreeRadiusIsKeptUnlessTheLociCannotMeet) {
    StepFigure f;
    gpoint* p1 = f.point(0, 0);
    gpoint* p2 = f.point(4, 0);
    gcircle* c = f.free_circle(2, 2, 3);
    auto* on1 = f.add<gincidence>(p1, c);
    auto* on2 = f.add<gincidence>(p2, c);
    auto* step = new construct_c_d_d_free_radius(c, on1, on2);
    f.plan(step);
    f.prepare_and_run();
    ExpectCircle(*c, 2, std::sqrt(5.0), 3);  // radius 3 kept, centre above
    EXPECT_EQ(step->output_freedom(), 1);
    // A radius of 1 cannot reach both points: it grows to 2, just enough.
    c->set_circle_value(s_circle(P(2, 2), HBReal(1)));
    f.prepare_and_run();
    ExpectCircle(*c, 2, 0, 2);
    EXPECT_TRUE(EdgeHolds(*on1, kTol));
    EXPECT_TRUE(EdgeHolds(*on2, kTol));
}

TEST(CircleSteps, RadiusStepsWriteTheRadiusFirst) {
    StepFigure f;
    gpoint* p1 = f.point(0, 0);
    gpoint* p2 = f.point(4, 0);
    gcircle* c = f.free_circle(2, 2, 1);
    auto* on1 = f.add<gincidence>(p1, c);
    auto* on2 = f.add<gincidence>(p2, c);
    auto* radius = f.add<gradius>(c, HBReal(2.5));
    construct_c_d_d_radius step(c, on1, on2, radius);
    step.prepare();
    // The solution test leaves the tried radius out of the circle.
    EXPECT_TRUE(step.has_solution());
    EXPECT_NEAR(c->numeric_value().GetValue(), 1.0, 1e-12);
    step.evaluate();
    ExpectCircle(*c, 2, 1.5, 2.5);
    radius->set_value(HBReal(1.5));
    EXPECT_FALSE(step.has_solution());
    EXPECT_NEAR(c->numeric_value().GetValue(), 2.5, 1e-12);
    step.evaluate();
    EXPECT_FALSE(step.solution_found());
    EXPECT_FALSE(c->has_flag(gflag::kDefined));
    EXPECT_FALSE(c->has_flag2(gflag2::kExists));
}

struct ThreeConditionCase {
    const char* name;
    // The start circle.
    double x, y, r;
    // The expected circle.
    double ex, ey, er;
};

// Circles from three conditions: every mix of points and lines, on the branch the start
// circle is on.
TEST(CircleSteps, CircleFromThreeConditions) {
    const double inr = 4 - 2 * std::sqrt(2.0);
    const ThreeConditionCase cases[] = {
        {"three points", 1, 1, 1, 2, 1.5, 2.5},
        {"two points and a line", 0, 1, 1, 0, 1.25, 1.25},
        {"a point and two lines, small", 1.1, 1.1, 1.1, 1, 1, 1},
        {"a point and two lines, large", 4.5, 4.5, 4.5, 5, 5, 5},
        {"three lines", 1, 1, 0.5, inr, inr, inr},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        StepFigure f;
        gcircle* c = f.free_circle(tc.x, tc.y, tc.r);
        edge* e[3];
        const std::string name = tc.name;
        if (name == "three points") {
            e[0] = f.add<gincidence>(f.point(0, 0), c);
            e[1] = f.add<gincidence>(f.point(4, 0), c);
            e[2] = f.add<gincidence>(f.point(0, 3), c);
        } else if (name == "two points and a line") {
            e[0] = f.add<gtangency>(c, f.line(s_line(V(0, 1), HBReal(0))));
            e[1] = f.add<gincidence>(f.point(-1, 2), c);
            e[2] = f.add<gincidence>(f.point(1, 2), c);
        } else if (name == "three lines") {
            e[0] = f.add<gtangency>(c, f.line(s_line(V(0, 1), HBReal(0))));
            e[1] = f.add<gtangency>(c, f.line(s_line(V(1, 0), HBReal(0))));
            e[2] = f.add<gtangency>(c, f.line(test_figures::LineThrough(P(4, 0), P(0, 4))));
        } else {
            e[0] = f.add<gtangency>(c, f.line(s_line(V(0, 1), HBReal(0))));
            e[1] = f.add<gincidence>(f.point(2, 1), c);
            e[2] = f.add<gtangency>(c, f.line(s_line(V(1, 0), HBReal(0))));
        }
        auto* step = new construct_c_d_d_d(c, e[0], e[1], e[2]);
        f.plan(step);
        f.prepare_and_run();
        ASSERT_TRUE(step->solution_found());
        ExpectCircle(*c, tc.ex, tc.ey, tc.er);
        for (edge* x : e) EXPECT_TRUE(EdgeHolds(*x, kTol));
        // Unchanged inputs: the same circle again, no attention.
        f.prepare_and_run();
        ExpectCircle(*c, tc.ex, tc.ey, tc.er);
        EXPECT_FALSE(f.list().any_attention());
    }
}

TEST(CircleSteps, IncidencesNeverReportABranchChangeThroughTheirSide) {
    StepFigure f;
    gcircle* c = f.free_circle(2, 1.5, 2.5);
    gpoint* a = f.point(0, 0);
    auto* e1 = f.add<gincidence>(a, c);
    auto* e2 = f.add<gincidence>(f.point(4, 0), c);
    auto* e3 = f.add<gincidence>(f.point(0, 3), c);
    construct_c_d_d_d step(c, e1, e2, e3);
    // The first point moves inside the circle: its side changes, the branch does not.
    a->SetLocation(P(1, 1));
    step.prepare();
    EXPECT_FALSE(step.attention());
}

TEST(CircleSteps, OneDistanceMovesTheCentreAndKeepsTheRadius) {
    StepFigure f;
    gpoint* p = f.point(0, 0);
    gbasic_circle* c = f.circle(1, 1, 1);
    auto* d = f.add<gdistance>(c, p, HBReal(2));
    auto* step = new construct_c_d(c, d);
    f.plan(step);
    f.prepare_and_run();
    ExpectCircle(*c, 3 / std::sqrt(2.0), 3 / std::sqrt(2.0), 1);
    EXPECT_TRUE(EdgeHolds(*d, kTol));
    EXPECT_EQ(step->output_freedom(), 1);

    // From a line: perpendicular to it, on the side where the centre is.
    StepFigure g;
    gline* l = g.line(s_line(V(0, 1), HBReal(0)));
    gbasic_circle* k = g.circle(3, -0.5, 1);
    auto* t = g.add<gtangency>(k, l);
    g.plan(new construct_c_d(k, t));
    g.prepare_and_run();
    ExpectCircle(*k, 3, -1, 1);

    // With a radius edge: the radius first.
    StepFigure h;
    gpoint* q = h.point(0, 0);
    gbasic_circle* m = h.circle(0, 5, 1);
    auto* dq = h.add<gdistance>(m, q, HBReal(1));
    auto* rq = h.add<gradius>(m, HBReal(2));
    h.plan(new construct_c_d_radius(m, dq, rq));
    h.prepare_and_run();
    ExpectCircle(*m, 0, 3, 2);
}

TEST(CircleSteps, ConcentricSteps) {
    StepFigure f;
    gpoint* centre = f.point(1, 1);
    gpoint* outside = f.point(5, 1);
    gbasic_circle* c = f.circle(0, 0, 1);
    auto* conc = f.add<gconcentric>(centre, c);
    auto* d = f.add<gdistance>(c, outside, HBReal(1));
    f.plan(new construct_c_concentric_d(c, conc, d));
    f.prepare_and_run();
    ExpectCircle(*c, 1, 1, 3);  // D - d
    EXPECT_TRUE(EdgeHolds(*d, kTol));
    // P inside the current circle whose radius exceeds d: D + d.
    c->set_circle_value(s_circle(P(1, 1), HBReal(6)));
    f.prepare_and_run();
    ExpectCircle(*c, 1, 1, 5);

    StepFigure g;
    gpoint* m = g.point(2, 3);
    gbasic_circle* k = g.circle(0, 0, 1.5);
    auto* conc2 = g.add<gconcentric>(m, k);
    auto* r = g.add<gradius>(k, HBReal(4));
    auto* keep = new construct_c_concentric(k, conc2);
    g.plan(keep);
    g.prepare_and_run();
    ExpectCircle(*k, 2, 3, 1.5);
    StepFigure h;
    gpoint* m2 = h.point(2, 3);
    gbasic_circle* k2 = h.circle(0, 0, 1.5);
    h.plan(new construct_c_concentric_radius(k2, h.add<gconcentric>(m2, k2), r));
    h.prepare_and_run();
    ExpectCircle(*k2, 2, 3, 4);
}

TEST(CircleSteps, RadiusCoordinatesAndEquation) {
    StepFigure f;
    gbasic_circle* c = f.circle(1, 2, 1);
    auto* r = f.add<gradius>(c, HBReal(3));
    auto* step = new construct_c_radius(c, r);
    f.plan(step);
    f.prepare_and_run();
    ExpectCircle(*c, 1, 2, 3);
    EXPECT_EQ(step->output_freedom(), 2);
    step->set_output_freedom();
    EXPECT_EQ(c->freedom(), 2);

    StepFigure g;
    gbasic_circle* k = g.circle(1, 2, 1);
    g.plan(new construct_c_coordinates(k, g.add<gcoordinates>(k, V(-4, 5))));
    g.prepare_and_run();
    ExpectCircle(*k, -4, 5, 1);

    StepFigure h;
    gbasic_circle* e = h.circle(1, 2, 1);
    h.plan(new construct_c_equation(e, h.add<gcircle_equation>(e, s_circle(P(7, 8), HBReal(9)))));
    h.prepare_and_run();
    ExpectCircle(*e, 7, 8, 9);
}

// Infinite or indeterminate numbers leave the circle undefined, its value unchanged.
TEST(CircleSteps, NonFiniteInputsMarkTheCircleUndefined) {
    const HBReal inf(HBReal::Kind::PlusInfinity);
    StepFigure f;
    gbasic_circle* c = f.circle(1, 2, 1);
    auto* r = f.add<gradius>(c, inf);
    construct_c_radius radiusStep(c, r);
    radiusStep.evaluate();
    EXPECT_FALSE(c->has_flag(gflag::kDefined));
    EXPECT_FALSE(radiusStep.solution_found());
    ExpectCircle(*c, 1, 2, 1);

    gbasic_circle* k = f.circle(1, 2, 1);
    construct_c_coordinates coords(k, f.add<gcoordinates>(k, s_vector(inf, HBReal(0))));
    coords.evaluate();
    EXPECT_FALSE(k->has_flag(gflag::kDefined));

    gbasic_circle* m = f.circle(1, 1, 1);
    auto* d = f.add<gdistance>(m, f.point(0, 0), inf);
    construct_c_d one(m, d);
    one.evaluate();
    EXPECT_FALSE(m->has_flag(gflag::kDefined));
    ExpectCircle(*m, 1, 1, 1);
}

TEST(CircleSteps, UndefinedInputsLeaveTheOutputUndefinedAndRecoverLater) {
    StepFigure f;
    gpoint* p1 = f.point(0, 0);
    gpoint* p2 = f.point(5, 0);
    gbasic_circle* c = f.circle(2, 2, 1);
    auto* d1 = f.add<gdistance>(c, p1, HBReal(2));
    auto* d2 = f.add<gdistance>(c, p2, HBReal(3));
    auto* step = new construct_c_d_d(c, d1, d2, nullptr);
    f.plan(step);
    p1->set_flag(gflag::kDefined, false);
    f.list().run();
    EXPECT_FALSE(c->has_flag(gflag::kDefined));
    EXPECT_FALSE(step->has_solution());
    p1->set_flag(gflag::kDefined, true);
    f.list().run();
    EXPECT_TRUE(c->has_flag(gflag::kDefined));
    EXPECT_TRUE(f.list().any_newly_solved());
}

}  // namespace test_circle_construction_steps
}  // namespace qb

namespace qb {
namespace test_circle_construction_steps {

// The vertices' own choice builds these steps: a circle with two distance edges and a line
// with two tangencies, planned from their incident edges.
TEST(CircleSteps, TheVerticesChoiceBuildsAndRunsTheSteps) {
    StepFigure f;
    gpoint* p1 = f.point(0, 0);
    gpoint* p2 = f.point(5, 0);
    gbasic_circle* c = f.circle(2, 2, 1);
    auto* d1 = f.add<gdistance>(c, p1, HBReal(2));
    auto* d2 = f.add<gdistance>(c, p2, HBReal(3));
    d1->attach();
    d2->attach();
    c->reset_planning_state();
    ASSERT_EQ(c->constraint_count(), 2);
    std::unique_ptr<construction> step;
    ASSERT_TRUE(c->choose_construction(step, true));
    ASSERT_NE(dynamic_cast<construct_c_d_d*>(step.get()), nullptr);
    step->prepare();
    step->evaluate();
    ExpectCircle(*c, 1.8, 2.4, 1);

    gbasic_circle* a = f.circle(0, 0, 1);
    gbasic_circle* b = f.circle(6, 0, 1);
    gline* l = f.line(s_line(V(0, 1), HBReal(-1.2)));
    auto* t1 = f.add<gtangency>(a, l);
    auto* t2 = f.add<gtangency>(b, l);
    t1->attach();
    t2->attach();
    l->reset_planning_state();
    ASSERT_TRUE(l->choose_construction(step, true));
    ASSERT_NE(dynamic_cast<line_step*>(step.get()), nullptr);
    step->prepare();
    step->evaluate();
    EXPECT_TRUE(EdgeHolds(*t1, kTol));
    EXPECT_TRUE(EdgeHolds(*t2, kTol));
    d1->unlink();
    d2->unlink();
    t1->unlink();
    t2->unlink();
}

}  // namespace test_circle_construction_steps
}  // namespace qb
