/*
 * Checks edges that tie a vertex to stored numbers: a point to coordinates, two points to their
 * difference, and a line, circle or ellipse to an equation. Most tests build the vertices, hang
 * edges with stored values on them, and ask holds whether the present geometry agrees within a
 * tolerance. The stored values stay fixed while a vertex may move, so the same edge can hold at
 * one moment and fail the next. The last test turns to what the edges share: type codes, weights,
 * copying and existence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_coordinate_edges {

using test_doubles::Keep;

// Infinity comes in two forms here: an ordinary HBReal wrapping this IEEE value, and the separate
// PlusInfinity kind below. The two can take different paths through a comparison, so the table has
// a row for each.
const double kInf = std::numeric_limits<double>::infinity();
const HBReal kPlusInf(HBReal::Kind::PlusInfinity);
const HBReal kIndeterminate(HBReal::Kind::Indeterminate);

// Coordinates (2, 3) against points around them; a difference equal to the tolerance
// passes. An infinite difference never passes, even against a tolerance of 1 or more
// (plus infinity keeps the value 1 in its value field).
TEST(GCoordinates, HoldsTable) {
    // 2.125, 0.125 and 0.0625 are exact in binary, so the first row compares a difference of
    // exactly 0.125 with an equal tolerance, free of rounding. The third row agrees in x and is
    // 0.5 off in y, which catches a check that looks at x alone.
    struct Case {
        const char* name;
        s_point point;
        double tolerance;
        bool holds;
    } cases[] = {
        {"0.1 off in x", s_point(2.125, 3), 0.125, true},
        {"just over", s_point(2.125, 3), 0.0625, false},
        {"off in y", s_point(2, 3.5), 0.25, false},
        {"plus infinity kind", s_point(kPlusInf, HBReal(3)), 5.0, false},
        {"IEEE infinity", s_point(HBReal(kInf), HBReal(3)), 5.0, false},
        {"indeterminate", s_point(HBReal(2), kIndeterminate), 5.0, false},
        {"not a number", s_point(HBReal(std::nan("")), HBReal(3)), 5.0, false},
    };
    for (const Case& c : cases) {
        Keep keep;
        gpoint* p = keep(new gpoint(c.point));
        gcoordinates* e = keep(new gcoordinates(p, s_vector(2, 3)));
        EXPECT_EQ(e->holds(HBReal(c.tolerance)), c.holds) << c.name;
    }
    // 2.1 against 2 with tolerances 0.1 and 0.099 (within rounding).
    Keep keep;
    gpoint* p = keep(new gpoint(s_point(2.1, 3)));
    gcoordinates* e = keep(new gcoordinates(p, s_vector(2, 3)));
    // In doubles 2.1 - 2 comes out slightly above 0.1, so a bare tolerance of 0.1 would fail; the
    // added 1e-15 covers that rounding.
    EXPECT_TRUE(e->holds(HBReal(0.1 + 1e-15)));
    EXPECT_FALSE(e->holds(HBReal(0.099)));
    EXPECT_EQ(e->weight(), 2);
    EXPECT_EQ(e->as_vector().x.GetValue(), 2.0);
}

TEST(GVectorDifference, MeasuresAndHolds) {
    Keep keep;
    gpoint* a = keep(new gpoint(s_point(1, 1)));
    gpoint* b = keep(new gpoint(s_point(4, 5)));
    gvector_difference* e = keep(new gvector_difference(a, b, s_vector(3, 4)));
    // The difference is second point minus first: (4, 5) - (1, 1) = (3, 4). Swapping the
    // constructor's points would flip both signs.
    EXPECT_EQ(e->measure().x.GetValue(), 3.0);
    EXPECT_TRUE(e->holds(HBReal(0)));
    // Moving b makes the difference (3.5, 4), which is 0.5 off the stored x. The edge is not told
    // of the move, so holds has to measure the points afresh.
    b->SetLocation(s_point(4.5, 5));
    EXPECT_TRUE(e->holds(HBReal(0.5)));
    EXPECT_FALSE(e->holds(HBReal(0.25)));
    b->SetLocation(s_point(kPlusInf, HBReal(5)));
    EXPECT_FALSE(e->holds(HBReal(10)));
    // Its existence is its own bit.
    a->set_flag2(gflag2::kExists, false);
    EXPECT_TRUE(e->exists());
}

TEST(GLineEquation, NormalsMustAgree) {
    Keep keep;
    gpoint* a = keep(new gpoint(s_point(1, 0)));
    gpoint* b = keep(new gpoint(s_point(1, 5)));
    // The line through (1, 0) and (1, 5): normal (-1, 0), constant 1.
    gline* line = keep(new gline(s_line(-1, 0, 1)));
    (void)a;
    (void)b;
    // The line is the same set of points in the first three rows. A positive factor is ignored, as
    // (-3, 0, 3) is three times (-1, 0, 1), but a reversed normal is refused. The constant 1.25
    // differs from 1 by exactly the tolerance 0.25 used below.
    struct Case {
        const char* name;
        s_line stored;
        bool holds;
    } cases[] = {
        {"same normal", s_line(-1, 0, 1), true},
        {"same normal, scaled", s_line(-3, 0, 3), true},
        {"opposite normal: x - 1 = 0", s_line(1, 0, -1), false},
        {"constant off by the tolerance", s_line(-1, 0, 1.25), true},
        {"constant off by more", s_line(-1, 0, 1.5), false},
        {"infinite constant", s_line(HBReal(-1), HBReal(0), kPlusInf), false},
    };
    for (const Case& c : cases) {
        gline_equation* e = keep(new gline_equation(line, c.stored));
        EXPECT_EQ(e->holds(HBReal(0.25)), c.holds) << c.name;
    }
    // This edge starts with the equation refused in the table, so the later success at 1e-9 can
    // only come from set_line replacing the stored values.
    gline_equation* e = keep(new gline_equation(line, s_line(1, 0, -1)));
    EXPECT_EQ(e->weight(), 2);
    e->set_line(s_line(-1, 0, 1));
    EXPECT_TRUE(e->holds(HBReal(1e-9)));
    EXPECT_EQ(e->as_line().n.x.GetValue(), -1.0);
}

TEST(GCircleEquation, CentreThenRadius) {
    Keep keep;
    gbasic_circle* circle = keep(new gbasic_circle(s_circle(1, 1, 2)));
    // Each failing row spoils one part and leaves the other equal, so neither the centre nor the
    // radius can be skipped. The last row has a matching radius and must still fail, since a
    // comparison with a NaN must not count as agreement.
    struct Case {
        const char* name;
        s_circle stored;
        bool holds;
    } cases[] = {
        {"same", s_circle(1, 1, 2), true},
        {"centre off by the tolerance", s_circle(1.25, 1, 2), true},
        {"centre off by more", s_circle(1.5, 1, 2), false},
        {"radius off by the tolerance", s_circle(1, 1, 2.25), true},
        {"radius off by more", s_circle(1, 1, 3), false},
        {"infinite radius", s_circle(HBReal(1), HBReal(1), kPlusInf), false},
        {"centre not a number", s_circle(HBReal(std::nan("")), HBReal(1), HBReal(2)), false},
    };
    for (const Case& c : cases) {
        gcircle_equation* e = keep(new gcircle_equation(circle, c.stored));
        EXPECT_EQ(e->holds(HBReal(0.25)), c.holds) << c.name;
        EXPECT_EQ(e->weight(), 3);
    }
}

TEST(CoordinateEdges, KindsCopiesAndExistence) {
    Keep keep;
    gpoint* p = keep(new gpoint(s_point(1, 2)));
    gpoint* q = keep(new gpoint());
    gline* line = keep(new gline());
    gbasic_circle* circle = keep(new gbasic_circle());
    struct Case {
        edge* e;
        // Plain literals pin the numeric codes, so renumbering a constant shows up here. The
        // weights match the independent values each figure has: 2 for a point or a line (scaling
        // an equation changes nothing), 3 for a circle, 5 for an ellipse.
        int32_t type, category, weight;
    } cases[] = {
        {keep(new gcoordinates(p, s_vector(1, 2))), 81, 41, 2},
        {keep(new gvector_difference(p, q, s_vector(1, 2))), 69, 33, 2},
        {keep(new gline_equation(line, s_line(0, 1, 0))), 82, 42, 2},
        {keep(new gcircle_equation(circle, s_circle(0, 0, 1))), 83, 42, 3},
        {keep(new gellipse_equation(circle, s_ellipse())), 84, 42, 5},
    };
    gob_list copies;
    for (const Case& c : cases) {
        EXPECT_EQ(c.e->type_code(), c.type);
        EXPECT_EQ(c.e->ce_type(), c.category);
        EXPECT_EQ(c.e->weight(), c.weight);
        gobject* copy = c.e->copy_into(copies);
        ASSERT_TRUE(copy) << c.type;
        EXPECT_EQ(copy->type_code(), c.type);
        EXPECT_EQ(copy->weight(), c.weight);
    }
    // Copies keep the stored values.
    auto* coordinatesCopy = dynamic_cast<gcoordinates*>(cases[0].e->memoised_copy());
    // The memoised copy is the one made by copy_into in the loop above, so this part depends on
    // that loop having run. Indices 0 and 3 refer to the table order.
    ASSERT_TRUE(coordinatesCopy);
    EXPECT_EQ(coordinatesCopy->coordinates().y.GetValue(), 2.0);
    auto* circleCopy = dynamic_cast<gcircle_equation*>(cases[3].e->memoised_copy());
    ASSERT_TRUE(circleCopy);
    EXPECT_EQ(circleCopy->as_circle().radius.GetValue(), 1.0);
    EXPECT_TRUE(cases[4].e->holds(HBReal(0)));

    // The one-end edges exist when their end does.
    p->set_flag2(gflag2::kExists, false);
    // Only p lost its flag. The coordinates edge hangs on p and goes with it, while the line's
    // edge hangs on another vertex. This differs from the vector difference, which keeps its own
    // bit.
    EXPECT_FALSE(cases[0].e->exists());
    EXPECT_TRUE(cases[2].e->exists());
}

}  // namespace test_coordinate_edges
}  // namespace qb
