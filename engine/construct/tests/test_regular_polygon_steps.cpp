/*
 * Tests how a regular polygon is placed from points, a centre or a side line, first in plain
 * numbers and then with exact values that must agree with them. A test builds an NgonFigure, ties
 * outside objects to the n-gon with attached edges and either runs a step on those edges or
 * questions the n-gon directly. Results are read back from the centre, vertex 0 and the vertices
 * computed from them. Vertex numbers run clockwise, so vertex k is vertex 0 turned by -2*pi*k/n
 * about the centre. The last test covers the area and length that single segments contribute to a
 * polygon.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/construct/regular_polygon_steps.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/segment_contributions.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_objects.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/graph/tests/recording_engine_services.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_regular_polygon_steps {

using test_doubles::FreeVariableProvider;
using test_doubles::Keep;
using test_doubles::TestEdge;

constexpr double kPi = std::numbers::pi;

double X(const s_point& p) { return p.x.GetValue(); }
double Y(const s_point& p) { return p.y.GetValue(); }

// A point with an exact position beside its numeric one.
class ExactPoint : public gpoint {
  public:
    // The exact value is taken from the numeric one once, here. Nothing in this class keeps the
    // two in step afterwards, so a test that moves the point has to think of both.
    explicit ExactPoint(const s_point& at) : gpoint(at), part_(nullptr, kSymValuePoint) {
        part_.set_point(SymPoint(SymScalar(at.x), SymScalar(at.y)));
    }
    ExactPoint(const s_point& at, const SymPoint& exact)
        : gpoint(at), part_(nullptr, kSymValuePoint) {
        part_.set_point(exact);
    }
    // Hands out the address of a member, so the pointer is valid just as long as the point itself.
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};

// A line with an exact value beside its numeric one.
class ExactLine : public gline {
  public:
    // The two values are passed separately because the exact line may have a normal that is not of
    // unit length, such as (3, 4).
    ExactLine(const s_line& at, const SymLine& exact) : gline(at), part_(nullptr, kSymValueLine) {
        part_.set_line(exact);
    }
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};

// An n-gon with its own centre and vertex-0 points, and the edges tying outside objects.
struct NgonFigure {
    // The order of these members matters: keep has to exist before the initialisers of centre and
    // vertex0 call it, and provider before solver is built on it.
    Keep keep;
    FreeVariableProvider provider;
    SymGeometricSolver solver{provider};
    ExactPoint* centre = keep(new ExactPoint(s_point(0, 0)));
    ExactPoint* vertex0 = keep(new ExactPoint(s_point(1, 0)));

    // The n-gon works on the figure's own centre and vertex0, so a step's result can be read from
    // those two points. Two n-gons made from one figure share them, which is why tests with a
    // second case start a second figure.
    gngon* numeric(int32_t n) { return keep(new gngon(centre, vertex0, n)); }
    // The count is an unnamed constant here. Tests that need a variable count build the n-gon
    // themselves with a named SymScalar.
    SymGNgon* exact(int32_t n) {
        return keep(new SymGNgon(&solver, centre, vertex0, SymScalar(n), 1, n - 1, 0));
    }
    ExactPoint* point(double x, double y) { return keep(new ExactPoint(s_point(x, y))); }
    // The index k may be negative; it counts backwards from vertex 0. Attaching is part of the
    // helper because choose_construction looks for edges on the n-gon, and some tests drop the
    // returned pointer and rely on that alone.
    edge* point_edge(gngon* ngon, gobject* p, int32_t k) {
        auto* e = keep(new gngon_point(ngon, p, k));
        e->attach();
        return e;
    }
    edge* centre_edge(gngon* ngon, gobject* p) {
        auto* e = keep(new gngon_center(ngon, p));
        e->attach();
        return e;
    }
    edge* side_edge(gngon* ngon, gobject* side, int32_t k1, int32_t k2) {
        auto* e = keep(new gngon_side(ngon, side, k1, k2));
        e->attach();
        return e;
    }
};

// Keeps the order a step needs: prepare, then the check that its inputs are known, then evaluate.
// A failed ASSERT leaves just this helper, so the calling test goes on and its own expectations
// then run on a figure that was not evaluated.
void RunStep(construction& step) {
    step.prepare();
    ASSERT_TRUE(step.inputs_known());
    step.evaluate();
}

// The tolerance is absolute, which suits the small coordinates used here.
void ExpectAt(const s_point& p, double x, double y) {
    EXPECT_NEAR(X(p), x, 1e-12);
    EXPECT_NEAR(Y(p), y, 1e-12);
}

// --- Numeric steps ------------------------------------------------------------------------

TEST(RegularPolygonSteps, SquareFromTwoVerticesEitherWayRound) {
    // A quarter turn clockwise takes (0, 1) to (1, 0) about (0, 0), so indices 0 and 1 fix the
    // centre at the origin.
    NgonFigure f;
    gngon* square = f.numeric(4);
    ExactPoint* a = f.point(0, 1);
    ExactPoint* b = f.point(1, 0);
    construct_ngon_p_p forward(square, f.point_edge(square, a, 0), f.point_edge(square, b, 1));
    RunStep(forward);
    ExpectAt(f.centre->as_point(), 0, 0);
    ExpectAt(f.vertex0->as_point(), 0, 1);
    // The vertices follow the convention: vertex 1 at (1, 0), vertex 2 at (0, -1).
    ExpectAt(square->vertex_position(1), 1, 0);
    ExpectAt(square->vertex_position(2), 0, -1);
    auto* v2 = f.keep(new gpoint());
    // The step learns which vertex it places from the index on the edge, here 2. The point starts
    // without a position of its own and gets both its place and its defined flag from evaluate.
    construct_c_ngon_special_point special(v2, f.point_edge(square, v2, 2), false);
    RunStep(special);
    ExpectAt(v2->as_point(), 0, -1);
    EXPECT_TRUE(v2->has_flag(gflag::kDefined));

    // The same points as vertex 1 and vertex 0: the centre is reflected in the chord.
    NgonFigure g;
    // A new figure is needed because the first step has already moved f's centre and vertex 0.
    gngon* other = g.numeric(4);
    ExactPoint* c = g.point(0, 1);
    ExactPoint* d = g.point(1, 0);
    // With the indices swapped the clockwise turn has to lead from (1, 0) to (0, 1). About (1, 1)
    // these are the offsets (0, -1) and (-1, 0), one quarter turn clockwise apart.
    construct_ngon_p_p backward(other, g.point_edge(other, c, 1), g.point_edge(other, d, 0));
    RunStep(backward);
    ExpectAt(g.centre->as_point(), 1, 1);
}

TEST(RegularPolygonSteps, SameIndexPutsTheCentreAtTheMidpoint) {
    NgonFigure f;
    gngon* ngon = f.numeric(5);
    // Two different points with one index have no turn between them, so no rotation can fix the
    // centre. The midpoint ((2 + 0) / 2, (0 + 4) / 2) = (1, 2) is the expected fallback, and just
    // the centre is checked, as one vertex cannot lie on both points.
    construct_ngon_p_p step(ngon, f.point_edge(ngon, f.point(2, 0), 3),
                            f.point_edge(ngon, f.point(0, 4), 3));
    RunStep(step);
    ExpectAt(f.centre->as_point(), 1, 2);
}

TEST(RegularPolygonSteps, CentreAndVertexWithNegativeIndex) {
    NgonFigure f;
    gngon* hexagon = f.numeric(6);
    ExactPoint* c = f.point(1, 1);
    ExactPoint* p = f.point(3, 1);
    // Index -1 is one step of 60 degrees counter-clockwise from vertex 0, the same place as five
    // steps clockwise. Vertex 0 must therefore end up one step clockwise of p.
    construct_ngon_center_p step(hexagon, f.centre_edge(hexagon, c), f.point_edge(hexagon, p, -1));
    RunStep(step);
    ExpectAt(f.centre->as_point(), 1, 1);
    // p is vertex 5 = vertex -1.
    ExpectAt(hexagon->vertex_position(5), 3, 1);
    ExpectAt(hexagon->vertex_position(-1), 3, 1);
}

TEST(RegularPolygonSteps, CentreAndSideUseTheSmallerIndex) {
    // Both orders of the indices must give the same hexagon. If the step took the first index as
    // it came, the pair (3, 2) would put vertex 3 at the right end of the side and vertex 2 one
    // step further round, at height 0 instead of -1.
    for (auto [k1, k2] : {std::pair{2, 3}, std::pair{3, 2}}) {
        NgonFigure f;
        gngon* hexagon = f.numeric(6);
        // The side on the line y = -1 (apothem 1) about the centre (0, 0).
        auto* side = f.keep(new gline(s_line(0, 1, 1)));
        construct_ngon_center_side step(hexagon, f.centre_edge(hexagon, f.point(0, 0)),
                                        f.side_edge(hexagon, side, k1, k2));
        RunStep(step);
        const s_point v2 = hexagon->vertex_position(2);
        const s_point v3 = hexagon->vertex_position(3);
        EXPECT_NEAR(Y(v2), -1, 1e-12);
        EXPECT_NEAR(Y(v3), -1, 1e-12);
        // Vertex 2 is the foot (0, -1) turned by +pi/n; vertex 3 follows it clockwise.
        EXPECT_NEAR(X(v2), std::tan(kPi / 6), 1e-12);
        EXPECT_NEAR(X(v3), -std::tan(kPi / 6), 1e-12);
    }
}

TEST(RegularPolygonSteps, OneVertexMovesTheCentreOrTurnsVertexZero) {
    NgonFigure f;
    gngon* ngon = f.numeric(4);
    // The point is a separate object, not the n-gon's own vertex 0. The centre takes its position
    // and vertex 0 stays where it was.
    construct_ngon_p other(ngon, f.point_edge(ngon, f.point(5, 5), 2));
    RunStep(other);
    ExpectAt(f.centre->as_point(), 5, 5);
    ExpectAt(f.vertex0->as_point(), 1, 0);

    NgonFigure g;
    gngon* own = g.numeric(4);
    // Here the tied point is vertex 0 itself, so it cannot serve as a fixed outside reference. The
    // centre stays and vertex 0 turns a quarter counter-clockwise, from (1, 0) to (0, 1), which
    // brings vertex 1 to the old position (1, 0).
    construct_ngon_p self(own, g.point_edge(own, g.vertex0, 1));
    RunStep(self);
    ExpectAt(g.vertex0->as_point(), 0, 1);
}

TEST(RegularPolygonSteps, StepChoice) {
    NgonFigure f;
    gngon* ngon = f.numeric(5);
    std::unique_ptr<construction> step;
    // An n-gon without edges still answers true, so the result alone does not tell a caller that a
    // step for particular edges was chosen.
    EXPECT_TRUE(ngon->choose_construction(step, true));
    f.point_edge(ngon, f.point(1, 1), 2);
    f.point_edge(ngon, f.point(2, 1), 3);
    ngon->set_constraint_count(4);
    ASSERT_TRUE(ngon->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<construct_ngon_p_p*>(step.get()), nullptr);
    // The edges are unchanged; just the count differs. This shows that the choice depends on the
    // constraint count as well as on the edges found.
    ngon->set_constraint_count(3);
    EXPECT_FALSE(ngon->choose_construction(step, false));

    // A centre edge, then a vertex or a side: a vertex takes the one-point step on that
    // vertex, a side the centre-and-side step; any other second edge has no step.
    struct Case {
        const char* second;
        bool found;
    };
    for (const Case c : {Case{"point", true}, Case{"side", true}, Case{"other", false}}) {
        NgonFigure g;
        gngon* pentagon = g.numeric(5);
        g.centre_edge(pentagon, g.point(0, 0));
        // Converted to a string so that the comparisons below look at the text; comparing the char
        // pointers would compare addresses.
        const std::string second = c.second;
        if (second == "point") g.point_edge(pentagon, g.point(1, 1), 2);
        if (second == "side") g.side_edge(pentagon, g.keep(new gline(s_line(0, 1, 1))), 2, 3);
        if (second == "other") {
            g.keep(new TestEdge(gtype::kCount, gcategory::kCount, pentagon, g.point(0, 0), 1))
                ->attach();
        }
        pentagon->set_constraint_count(4);
        std::unique_ptr<construction> chosen;
        // A fresh pointer per case keeps a step chosen earlier from passing for this one, and the
        // case name in the message tells which round failed.
        ASSERT_EQ(pentagon->choose_construction(chosen, true), c.found) << second;
        if (second == "point") {
            EXPECT_NE(dynamic_cast<construct_ngon_p*>(chosen.get()), nullptr);
        }
        if (second == "side") {
            // This has to be an ASSERT, because the next line dereferences the chosen step.
            ASSERT_NE(dynamic_cast<construct_ngon_center_side*>(chosen.get()), nullptr);
            RunStep(*chosen);
            EXPECT_NEAR(Y(pentagon->vertex_position(2)), -1, 1e-12);
            EXPECT_NEAR(Y(pentagon->vertex_position(3)), -1, 1e-12);
        }
    }

    // Symbolic: one point edge and a count edge (count 3) take the one-point step; without
    // the count edge count 3 has no step.
    SymGNgon* exact = f.exact(5);
    f.point_edge(exact, f.point(1, 1), 1);
    exact->set_constraint_count(3);
    EXPECT_FALSE(exact->choose_construction(step, false));
    // The same kind of edge left the numeric pentagon without a step above; for the symbolic n-gon
    // it completes the choice.
    f.keep(new TestEdge(gtype::kCount, gcategory::kCount, exact, f.point(0, 0), 1))->attach();
    ASSERT_TRUE(exact->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<SymConstructNgonP*>(step.get()), nullptr);
}

// --- The symbolic n-gon ---------------------------------------------------------------------

TEST(SymGNgon, CountIndicesAndVertices) {
    NgonFigure f;
    // The count is cut down to a whole number, not rounded: 5.9 gives 5 sides.
    auto* fivish = f.keep(new SymGNgon(&f.solver, f.centre, f.vertex0, SymScalar(HBReal(5.9))));
    EXPECT_EQ(fivish->sides(), 5);

    SymGNgon* hexagon = f.exact(6);
    EXPECT_NEAR(hexagon->normalised_index(-1).Value().GetValue(), 5, 0);
    // A constant count has no variable range, so no closing pair.
    EXPECT_FALSE(hexagon->is_closing_pair(0, 5));

    // The name makes this count a variable with the current value 6. The closing pair then joins
    // vertex 0 and the last one, 5, in either order.
    const SymScalar n(L"n", HBReal(6));
    auto* variable = f.keep(new SymGNgon(&f.solver, f.centre, f.vertex0, n, 5, 5, 0));
    EXPECT_TRUE(variable->is_closing_pair(0, 5));
    EXPECT_TRUE(variable->is_closing_pair(5, 0));
    EXPECT_FALSE(variable->is_closing_pair(0, 4));
    EXPECT_TRUE(variable->index_in_use(5));
    EXPECT_FALSE(variable->index_in_use(6));
    // The fraction is dropped from the exact count too, not just from sides(): 4.5 becomes 4 in
    // both.
    variable->set_count(HBReal(4.5));
    EXPECT_EQ(variable->sides(), 4);
    EXPECT_EQ(variable->exact_count().Value().GetValue(), 4);
    // A polygon needs three sides, so a smaller count is raised to 3.
    variable->set_count(HBReal(1.0));
    EXPECT_EQ(variable->sides(), 3);

    // A square with centre (0, 0) and vertex 0 at (0, 1).
    NgonFigure g;
    // The numeric and the exact position are set side by side, since the exact part was filled
    // with (1, 0) when the figure was built and vertex_at is an exact computation.
    g.vertex0->SetLocation(s_point(0, 1));
    g.vertex0->symbolic_part()->set_point(SymPoint(SymScalar(0), SymScalar(1)));
    SymGNgon* square = g.exact(4);
    // From (0, 1) one clockwise quarter turn gives (1, 0), and one the other way gives (-1, 0). A
    // wrong turning direction would swap the two results.
    const s_vector v1 = square->vertex_at(SymScalar(1)).ToNumeric();
    const s_vector vm1 = square->vertex_at(SymScalar(-1)).ToNumeric();
    EXPECT_NEAR(v1.x.GetValue(), 1, 1e-12);
    EXPECT_NEAR(v1.y.GetValue(), 0, 1e-12);
    EXPECT_NEAR(vm1.x.GetValue(), -1, 1e-12);
    EXPECT_NEAR(vm1.y.GetValue(), 0, 1e-12);
}

TEST(SymGNgon, SpecialPointOutsideTheUsedRangeStaysUndefined) {
    NgonFigure f;
    SymGNgon* ngon = f.exact(5);
    // The n-gon has five vertices but uses indices up to 2, so the edge's index 3 names a vertex
    // that exists geometrically and is still out of use.
    ngon->set_last_used_index(2);
    auto* p = f.keep(new ExactPoint(s_point(9, 9)));
    SymConstructCNgonSpecialPoint step(&f.solver, p, f.point_edge(ngon, p, 3), false);
    // Called directly instead of through RunStep, so the test makes no claim about inputs_known.
    // What matters is that evaluate leaves both the flag and the position (9, 9) untouched.
    step.prepare();
    step.evaluate();
    EXPECT_FALSE(p->has_flag(gflag::kDefined));
    ExpectAt(p->as_point(), 9, 9);
}

// The numeric polygon measures of the n-gon's vertices.
struct NumericMeasures {
    // These values come from the vertex coordinates alone, so they are a check on the exact
    // formulas that does not share their derivation.
    double radius, side, area, perimeter;
};

// Sums the cross products of neighbouring vertices, with the index wrapping round to close the
// polygon. Clockwise vertices make the sum negative, hence the absolute value: the square (0, 1),
// (1, 0), (0, -1), (-1, 0) gives four times -1, so its area is 4 / 2 = 2.
NumericMeasures Measure(const gngon& ngon) {
    std::vector<s_point> v;
    for (int k = 0; k < ngon.sides(); ++k) v.push_back(ngon.vertex_position(k));
    double area = 0;
    double perimeter = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const s_point& p = v[i];
        const s_point& q = v[(i + 1) % v.size()];
        area += X(p) * Y(q) - X(q) * Y(p);
        perimeter += std::hypot(X(q) - X(p), Y(q) - Y(p));
    }
    return {Distance(ngon.centre()->as_point(), ngon.first_vertex()->as_point()).GetValue(),
            Distance(v[0], v[1]).GetValue(), std::abs(area) / 2, perimeter};
}

// Expects a step to have run already. It compares the exact centre and vertex 0 with the numeric
// ones first, because the measures and vertex 1 derive from these two points and would fail with
// them.
void ExpectExactMatchesNumeric(SymGNgon& ngon) {
    const NumericMeasures m = Measure(ngon);
    // The exact positions written by the step agree with the numeric ones.
    const s_vector c = SymbolicPositionOf(ngon.centre()).ToNumeric();
    const s_vector w = SymbolicPositionOf(ngon.first_vertex()).ToNumeric();
    EXPECT_NEAR(c.x.GetValue(), X(ngon.centre()->as_point()), 1e-9);
    EXPECT_NEAR(c.y.GetValue(), Y(ngon.centre()->as_point()), 1e-9);
    EXPECT_NEAR(w.x.GetValue(), X(ngon.first_vertex()->as_point()), 1e-9);
    EXPECT_NEAR(w.y.GetValue(), Y(ngon.first_vertex()->as_point()), 1e-9);
    EXPECT_NEAR(ngon.radius().Value().GetValue(), m.radius, 1e-9);
    EXPECT_NEAR(ngon.side_length().Value().GetValue(), m.side, 1e-9);
    EXPECT_NEAR(ngon.area().Value().GetValue(), m.area, 1e-9);
    EXPECT_NEAR(ngon.perimeter().Value().GetValue(), m.perimeter, 1e-9);
    // Vertex 1 computed exactly sits where the numeric convention puts it.
    const s_vector v1 = ngon.vertex_at(SymScalar(1)).ToNumeric();
    EXPECT_NEAR(v1.x.GetValue(), X(ngon.vertex_position(1)), 1e-9);
    EXPECT_NEAR(v1.y.GetValue(), Y(ngon.vertex_position(1)), 1e-9);
}

TEST(SymGNgon, ExactMeasuresFromTwoVerticesAgreeWithTheFigure) {
    for (int32_t n = 3; n <= 12; ++n) {
        SCOPED_TRACE(n);
        NgonFigure f;
        SymGNgon* ngon = f.exact(n);
        // The remainder keeps the second index in range for the triangle, where 3 becomes 0; for
        // larger n it stays 3. It never equals 1, so the midpoint fallback for equal indices is
        // not met. For n = 4 the two points are opposite vertices and the centre is (2.5, 2.5).
        SymConstructNgonPP step(&f.solver, ngon, f.point_edge(ngon, f.point(1, 2), 1),
                                f.point_edge(ngon, f.point(4, 3), 3 % n));
        RunStep(step);
        ExpectExactMatchesNumeric(*ngon);
    }
}

TEST(SymGNgon, ExactMeasuresFromCentreAndVertexAgreeWithTheFigure) {
    for (int32_t n = 3; n <= 12; ++n) {
        SCOPED_TRACE(n);
        NgonFigure f;
        SymGNgon* ngon = f.exact(n);
        // The offset from the centre to the point is (4, 3), of length 5 for any n. Index -2 also
        // exercises the wrap: for the triangle it is vertex 1, for the 12-gon vertex 10.
        SymConstructNgonCenterP step(&f.solver, ngon, f.centre_edge(ngon, f.point(-1, 2)),
                                     f.point_edge(ngon, f.point(3, 5), -2));
        RunStep(step);
        ExpectExactMatchesNumeric(*ngon);
        // Circumradius 5 exactly: the exact radius is the integer.
        EXPECT_NEAR(ngon->radius().Value().GetValue(), 5.0, 1e-12);
    }
}

TEST(SymGNgon, ExactMeasuresFromCentreAndSideAgreeWithTheFigure) {
    for (int32_t n = 3; n <= 12; ++n) {
        SCOPED_TRACE(n);
        NgonFigure f;
        SymGNgon* ngon = f.exact(n);
        // The side on 3x + 4y - 20 = 0, apothem 4 from the centre (0, 0)... moved to (1, 1).
        const SymLine exactSide(SymScalar(3), SymScalar(4), SymScalar(-20), false);
        auto* side = f.keep(new ExactLine(exactSide.ToNumeric(), exactSide));
        SymConstructNgonCenterSide step(&f.solver, ngon, f.centre_edge(ngon, f.point(1, 1)),
                                        f.side_edge(ngon, side, 0, 1));
        RunStep(step);
        ExpectExactMatchesNumeric(*ngon);
        // The apothem is 13/5 (the distance of (1, 1) from the side); the circumradius
        // goes to the solver as a known distance from vertex 0 to the centre point.
        EXPECT_NEAR(ngon->radius().Value().GetValue(), 2.6 / std::cos(kPi / n), 1e-9);
        // The figure and its provider are new for each n, so exactly one distance is expected. The
        // ASSERT also guards the access to element 0 below.
        ASSERT_EQ(f.provider.auxiliaryDistances.size(), 1u);
        EXPECT_EQ(f.provider.auxiliaryDistances[0].a, ngon->first_vertex());
        EXPECT_NEAR(f.provider.auxiliaryDistances[0].d.Value().GetValue(), 2.6 / std::cos(kPi / n),
                    1e-9);
    }
}

TEST(SymGNgon, SideLengthsForTheSolver) {
    NgonFigure f;
    // The points tied below are the clockwise corners of a square of radius 1, so neighbours lie
    // sqrt(2) apart. They are given in index order from 0 to 3.
    auto* square = f.keep(new SymGNgon(&f.solver, f.centre, f.vertex0, SymScalar(4), 3, 3, 0));
    f.point_edge(square, f.vertex0, 0);
    f.point_edge(square, f.point(0, -1), 1);
    f.point_edge(square, f.point(-1, 0), 2);
    f.point_edge(square, f.point(0, 1), 3);
    square->register_side_lengths();
    // Three consecutive pairs and the closing pair (3, 0) of the constant count.
    ASSERT_EQ(f.provider.auxiliaryDistances.size(), 4u);
    for (const auto& d : f.provider.auxiliaryDistances) {
        EXPECT_NEAR(d.d.Value().GetValue(), std::sqrt(2.0), 1e-12);
    }
    // The closing side is registered last and starts from vertex 0. This is separate from
    // is_closing_pair, which answers false for a constant count.
    EXPECT_EQ(f.provider.auxiliaryDistances[3].a, f.vertex0);

    // A variable count has no closing pair.
    NgonFigure g;
    auto* variable =
        g.keep(new SymGNgon(&g.solver, g.centre, g.vertex0, SymScalar(L"n", HBReal(4)), 3, 3, 0));
    g.point_edge(variable, g.vertex0, 0);
    g.point_edge(variable, g.point(0, -1), 1);
    // Index 2 is left out on purpose to show that neighbours are judged by index: 1 and 3 are not
    // consecutive and (3, 0) would be the closing pair, so just the pair (0, 1) remains.
    g.point_edge(variable, g.point(0, 1), 3);
    variable->register_side_lengths();
    EXPECT_EQ(g.provider.auxiliaryDistances.size(), 1u);
}

TEST(SymGNgon, ImageUnderATransform) {
    NgonFigure f;
    test_doubles::RecordingEngineServices engine;
    SymGNgon* ngon = f.exact(5);
    auto* rotation = f.keep(new grotation(s_point(0, 0), HBReal(1.0)));
    ExactPoint* centreImage = f.point(0, 0);
    ExactPoint* vertexImage = f.point(0, 1);
    // The images of the two defining points are registered beforehand, and the n-gon's image is
    // expected to use those very objects. Their coordinates play no part in the checks, which
    // compare pointers.
    engine.set_image(rotation, f.centre, centreImage);
    engine.set_image(rotation, f.vertex0, vertexImage);
    gobject* image = ngon->make_image(engine, *rotation, nullptr);
    ASSERT_NE(image, nullptr);
    auto* imageNgon = static_cast<SymGNgon*>(image);
    EXPECT_EQ(imageNgon->centre(), centreImage);
    EXPECT_EQ(imageNgon->first_vertex(), vertexImage);
    EXPECT_EQ(imageNgon->sides(), 5);
    EXPECT_EQ(engine.count("AddImageEdges"), 1);
    EXPECT_EQ(engine.count("AddNgonSide"), 1);
    ASSERT_EQ(engine.count("AddNgonPoints"), 1);
    for (const auto& call : engine.calls()) {
        if (call.operation == "AddNgonPoints") {
            EXPECT_EQ(call.number, 1004);
        }
    }
    // An image that exists is returned as it is.
    engine.set_image(rotation, ngon, centreImage);
    EXPECT_EQ(ngon->make_image(engine, *rotation, nullptr), centreImage);
}

TEST(SymGNgon, PointsSidesAndDeletionMarks) {
    NgonFigure f;
    SymGNgon* ngon =
        f.keep(new SymGNgon(&f.solver, f.centre, f.vertex0, SymScalar(L"n", HBReal(4)), 2, 2, 0));
    ExactPoint* p1 = f.point(0, -1);
    ExactPoint* p2 = f.point(-1, 0);
    f.point_edge(ngon, f.vertex0, 0);
    f.point_edge(ngon, p1, 1);
    f.point_edge(ngon, p2, 2);
    auto* side = f.keep(new gsegment(f.vertex0, p1));
    test_doubles::RecordingEngineServices engine;
    side->link(engine);
    // Linking hands the segment's edges to the recording engine, and this loop attaches them so
    // that the segment can be found from its end points. The cast relies on this engine holding
    // nothing but those edges.
    for (gobject* e : engine.objects().live()) static_cast<edge*>(e)->attach();
    // The end points are given in the opposite order to the one the segment was built with, so the
    // search must not depend on direction.
    EXPECT_EQ(SegmentBetween(p1, f.vertex0), side);
    EXPECT_EQ(SegmentBetween(p1, p2), nullptr);
    // The position in the list is the vertex index, which works here because indices 0 to 2 are
    // each taken by one point.
    const std::vector<gobject*> points = ngon->points_by_index();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], f.vertex0);
    EXPECT_EQ(points[2], p2);

    // A marked n-gon marks its centre tentatively and its points and sides.
    ngon->set_flag(gflag::kMarkedForDeletion, true);
    EXPECT_TRUE(ngon->spread_deletion_to_parts());
    EXPECT_TRUE(f.centre->has_flag(gflag::kTentativeMark));
    EXPECT_TRUE(p2->has_flag(gflag::kMarkedForDeletion));
    EXPECT_TRUE(side->has_flag(gflag::kMarkedForDeletion));
    // The return value tells whether anything new was marked. A second pass finds nothing left to
    // mark, so a caller can repeat the call until it answers false.
    EXPECT_FALSE(ngon->spread_deletion_to_parts());

    // Remaining area of the square of radius 1 from vertex 0 to vertex 1 the long way
    // round: three quarter triangles out of four, minus the two pieces through the centre.
    const SymScalar rest = ngon->remaining_area(f.vertex0, p1, 0, 1);
    EXPECT_NEAR(rest.Value().GetValue(), -1.5, 1e-12);

    // Trimming asks the engine to delete the points above the last used index.
    ngon->set_last_used_index(1);
    // A second recorder starts with no calls, so the count below belongs to trimming alone.
    test_doubles::RecordingEngineServices trimmer;
    ngon->trim_points(trimmer);
    EXPECT_EQ(trimmer.count("MarkForRemoval"), 0);  // no creation handler: nothing
}

// --- Segment contributions ------------------------------------------------------------------

TEST(SegmentContributions, OrientationAndClosedPolygons) {
    const SegmentAreaContribution area;
    const SegmentPerimeterContribution length;
    // The offset from p to q is (3, 4), so the length is 5. With such small whole numbers the
    // results are exact and can be compared without a tolerance.
    const SymVector p(SymScalar(1), SymScalar(2), false);
    const SymVector q(SymScalar(4), SymScalar(6), false);
    // Reversing a segment must flip the sign of its area part. Otherwise a path walked there and
    // back would not cancel; length has no direction and stays the same.
    EXPECT_EQ(area.apply(p, q).Value().GetValue(), -area.apply(q, p).Value().GetValue());
    EXPECT_EQ(length.apply(p, q).Value().GetValue(), 5.0);
    EXPECT_EQ(length.apply(q, p).Value().GetValue(), 5.0);
    EXPECT_TRUE(area.is_oriented());
    EXPECT_FALSE(length.is_oriented());
    EXPECT_EQ(area.apply(p, p).Value().GetValue(), 0.0);
    EXPECT_EQ(length.apply(p, p).Value().GetValue(), 0.0);

    // The rectangle (0, 0) (3, 0) (3, 2) (0, 2): clockwise +6, counter-clockwise -6.
    const std::vector<SymVector> ccw = {
        SymVector(SymScalar(0), SymScalar(0), false), SymVector(SymScalar(3), SymScalar(0), false),
        SymVector(SymScalar(3), SymScalar(2), false), SymVector(SymScalar(0), SymScalar(2), false)};
    double forward = 0;
    double backward = 0;
    // Both sums run over the same four sides, the index wrapping from 3 to 0 to close the
    // rectangle. Just the order of the end points differs, so the totals are opposite and of size
    // 3 * 2 = 6.
    for (size_t i = 0; i < ccw.size(); ++i) {
        forward += area.apply(ccw[i], ccw[(i + 1) % 4]).Value().GetValue();
        backward += area.apply(ccw[(i + 1) % 4], ccw[i]).Value().GetValue();
    }
    EXPECT_EQ(forward, -6.0);
    EXPECT_EQ(backward, 6.0);
}

}  // namespace test_regular_polygon_steps
}  // namespace qb
