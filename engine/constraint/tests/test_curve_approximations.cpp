// Curve approximations on real curves with the engine's variable provider: the indices
// and counts of a chain, the steps that find t0 and δ from placed points, the exact runs
// along the chain and along the true curve, and polygons built from picked objects whose
// exact area and perimeter match a numeric integration of the same boundary.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/engine_applet_reader.h"
#include "engine/constraint/tests/simpson.h"
#include "engine/construct/curve_approximation_steps.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_vertices.h"

namespace qb {
namespace test_curve_approximations {

constexpr double kPi = std::numbers::pi;

double Number(const SymScalar& s) { return s.Value().GetValue(); }

// A plane curve with its derivative, for integrating along a boundary.
struct Arc {
    std::function<s_point(double)> at;
    std::function<s_point(double)> speed;
    double from;
    double to;
};

double X(const s_point& p) { return p.x.GetValue(); }
double Y(const s_point& p) { return p.y.GetValue(); }

// The boundary integrals use Simpson: ∫ y x' dt (the signed area convention of the
// polygon pieces) and ∫ |(x', y')| dt.
Arc Chord(const s_point& p, const s_point& q) {
    return Arc{[=](double t) {
                   return s_point(p.x + (q.x - p.x) * HBReal(t), p.y + (q.y - p.y) * HBReal(t));
               },
               [=](double) { return s_point(q.x - p.x, q.y - p.y); }, 0.0, 1.0};
}

double SignedArea(const std::vector<Arc>& boundary) {
    double sum = 0.0;
    for (const Arc& arc : boundary) {
        sum += Simpson([&](double t) { return Y(arc.at(t)) * X(arc.speed(t)); }, arc.from, arc.to);
    }
    return sum;
}

double Length(const std::vector<Arc>& boundary) {
    double sum = 0.0;
    for (const Arc& arc : boundary) {
        sum += Simpson([&](double t) { return std::hypot(X(arc.speed(t)), Y(arc.speed(t))); },
                       arc.from, arc.to);
    }
    return sum;
}

class CurveApproximations : public ::testing::Test {
  protected:
    CurveApproximations() { engine.SetupNamespaces(); }

    SymGeometricSolver* Solver() { return &engine.SymbolicSolver(); }

    template <class T>
    T* Keep(T* object) {
        held.emplace_back(object);
        return object;
    }

    SymGPoint* Point(double x, double y) {
        return Keep(
            new SymGPoint(Solver(), SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false)));
    }
    // A point at an exact position.
    SymGPoint* Point(const SymScalar& x, const SymScalar& y) {
        return Keep(new SymGPoint(Solver(), SymVector(x, y, false)));
    }

    // The circle about (cx, cy) of radius r.
    SymGCircle* Circle(double cx, double cy, double r) {
        auto* circle = Keep(new SymGCircle(Solver(), Point(cx, cy), Point(cx + r, cy)));
        circle->set_circle(
            SymCircle(SymScalar(HBReal(cx)), SymScalar(HBReal(cy)), SymScalar(HBReal(r))));
        return circle;
    }

    SymGCurveApproximation* Approximation(gobject* curve, const SymScalar& count, bool closed,
                                          bool exact, int32_t last) {
        return Keep(
            new SymGCurveApproximation(Solver(), curve, count, closed, exact, last, last, 0));
    }

    gcurve_approximation_point* Tie(gobject* point, gobject* approximation, int32_t index) {
        auto* e = Keep(new gcurve_approximation_point(point, approximation, index));
        e->attach();
        return e;
    }

    // The point of the circle at angle t, exactly.
    SymGPoint* OnCircle(double r, const SymScalar& t) {
        return Point(SymScalar(HBReal(r)) * Cos(t, false), SymScalar(HBReal(r)) * Sin(t, false));
    }

    constraint_engine engine;
    std::vector<HBGObject> held;
};

SymScalar Variable(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}

// --- Indices and counts --------------------------------------------------------------------

TEST_F(CurveApproximations, IndicesCountFromTheEndOfTheChain) {
    SymGCircle* circle = Circle(0, 0, 1);
    SymGCurveApproximation* open = Approximation(circle, Variable(L"n", 7), false, false, 6);
    SymGCurveApproximation* closed = Approximation(circle, Variable(L"m", 7), true, false, 6);
    EXPECT_TRUE(open->index_in_use(-1));
    EXPECT_FALSE(open->index_in_use(-2));
    EXPECT_FALSE(open->index_in_use(7));
    EXPECT_FALSE(closed->index_in_use(-1));
    EXPECT_DOUBLE_EQ(Number(open->exact_index(-1)), 7.0);
    EXPECT_DOUBLE_EQ(Number(closed->exact_index(-1)), 6.0);
    EXPECT_TRUE(open->is_closing_pair(6, -1));
    EXPECT_TRUE(open->is_closing_pair(-1, 6));
    EXPECT_FALSE(open->is_closing_pair(6, 0));
    EXPECT_TRUE(closed->is_closing_pair(0, 6));
    // A constant count has no closing pair: its closing side is a segment of its own.
    EXPECT_FALSE(Approximation(circle, SymScalar(7), false, false, 6)->is_closing_pair(6, -1));
}

TEST_F(CurveApproximations, CountsAreFlooredAndNeverBelowThree) {
    SymGCircle* circle = Circle(0, 0, 1);
    SymGCurveApproximation* a = Approximation(circle, Variable(L"n", 5), false, false, 4);
    struct Case {
        double value;
        int32_t count;
    };
    for (const Case& c : {Case{2.7, 3}, Case{7.9, 7}, Case{-4.0, 3}}) {
        a->set_count(HBReal(c.value));
        EXPECT_EQ(a->point_count(), c.count) << c.value;
        EXPECT_DOUBLE_EQ(Number(a->exact_count()), c.count);
    }
    // A count expression gets the same floor as a number: a count of 1.2 or −4 would
    // leave no chain, and the resize that follows would delete every point.
    for (const Case& c : {Case{7.9, 7}, Case{1.2, 3}, Case{-4.0, 3}}) {
        a->set_count_expression(Variable(L"k", c.value) + SymScalar(0));
        EXPECT_EQ(a->point_count(), c.count) << c.value;
    }
}

TEST_F(CurveApproximations, ExtremePointsFindTheEndsOfAnOpenChain) {
    SymGCircle* circle = Circle(0, 0, 1);
    SymGCurveApproximation* a = Approximation(circle, Variable(L"n", 5), false, false, 4);
    SymGPoint* p0 = Point(1, 0);
    SymGPoint* p3 = Point(0, 1);
    SymGPoint* end = Point(-1, 0);
    Tie(p0, a, 0);
    Tie(p3, a, 3);
    Tie(end, a, -1);
    gobject* lowest = nullptr;
    gobject* highest = nullptr;
    EXPECT_TRUE(a->extreme_points(lowest, highest));
    EXPECT_EQ(lowest, end);
    EXPECT_EQ(highest, p3);

    SymGCurveApproximation* b = Approximation(circle, Variable(L"m", 5), false, false, 4);
    SymGPoint* q0 = Point(1, 0);
    SymGPoint* q2 = Point(0, 1);
    Tie(q0, b, 0);
    Tie(Point(0.5, 0.5), b, 1);
    Tie(q2, b, 2);
    EXPECT_FALSE(b->extreme_points(lowest, highest));
    EXPECT_EQ(lowest, q0);
    EXPECT_EQ(highest, q2);

    SymGCurveApproximation* fixed = Approximation(circle, SymScalar(5), false, false, 4);
    Tie(Point(1, 0), fixed, 0);
    lowest = highest = nullptr;
    EXPECT_FALSE(fixed->extreme_points(lowest, highest));
    EXPECT_EQ(lowest, nullptr);
}

// --- Steps ---------------------------------------------------------------------------------

TEST_F(CurveApproximations, TwoPlacedPointsGiveStartAndStep) {
    SymGCircle* circle = Circle(0, 0, 1);
    struct Case {
        int32_t k1, k2;
        double t1, t2, t0, delta;
    };
    // Indices 0 and 2 at parameters 1 and 2; indices 3 and 1 at 0.1 and 0.5 turn the
    // first parameter once round, since the parameters must run the way the indices do.
    const double corrected = (0.5 - 0.1 - 2 * kPi) / -2.0;
    for (const Case& c : {Case{0, 2, 1.0, 2.0, 1.0, 0.5},
                          Case{3, 1, 0.1, 0.5, 0.1 + 2 * kPi - 3 * corrected, corrected},
                          Case{3, 1, 0.5, 0.1, 0.5 - 3 * 0.2, 0.2}}) {
        SCOPED_TRACE(c.k1 * 10 + c.k2);
        auto* a = Keep(new gcurve_approximation(circle, 4, false, false));
        edge* e1 = Tie(Point(std::cos(c.t1), std::sin(c.t1)), a, c.k1);
        edge* e2 = Tie(Point(std::cos(c.t2), std::sin(c.t2)), a, c.k2);
        construct_curve_approximation_p_p step(a, e1, e2);
        step.prepare();
        ASSERT_TRUE(step.inputs_known());
        step.evaluate();
        EXPECT_NEAR(a->t0().GetValue(), c.t0, 1e-12);
        EXPECT_NEAR(a->step().GetValue(), c.delta, 1e-12);
        EXPECT_TRUE(a->has_flag(gflag::kDefined));
    }
}

TEST_F(CurveApproximations, PointsOfAKnownChainLieAtTheirParameters) {
    SymGCircle* circle = Circle(0, 0, 1);
    auto* a = Keep(new gcurve_approximation(circle, 4, false, false));
    a->store_parameters(HBReal(1.0), HBReal(0.5));
    a->set_flag(gflag::kDefined, true);
    for (const auto& [k, t] : {std::pair{3, 2.5}, std::pair{-1, 3.0}}) {
        SymGPoint* q = Point(0, 0);
        construct_c_curve_approximation_point step(q, Tie(q, a, k));
        step.prepare();
        ASSERT_TRUE(step.inputs_known());
        step.evaluate();
        EXPECT_NEAR(X(q->as_point()), std::cos(t), 1e-12);
        EXPECT_NEAR(Y(q->as_point()), std::sin(t), 1e-12);
    }
}

TEST_F(CurveApproximations, OnePlacedPointOnAClosedChainDividesTheTurn) {
    SymGCircle* circle = Circle(0, 0, 1);
    auto* a = Keep(new gcurve_approximation(circle, 6, true, false));
    edge* e = Tie(Point(0, 1), a, 1);
    construct_curve_approximation_p step(a, e);
    step.prepare();
    step.evaluate();
    EXPECT_NEAR(a->step().GetValue(), kPi / 3, 1e-12);
    EXPECT_NEAR(a->t0().GetValue(), kPi / 6, 1e-12);

    // An open chain with a single point edge has nothing to measure the step by.
    auto* lone = Keep(new gcurve_approximation(circle, 6, false, false));
    lone->store_parameters(HBReal(7.0), HBReal(8.0));
    construct_curve_approximation_p open(lone, Tie(Point(1, 0), lone, 0));
    open.prepare();
    open.evaluate();
    EXPECT_FALSE(open.solution_found());
    EXPECT_EQ(lone->t0().GetValue(), 7.0);
}

TEST_F(CurveApproximations, ExactStepsGiveExactStartAndStep) {
    SymGCircle* circle = Circle(0, 0, 2);
    // Indices (0, 1): t1 is stored and the step is t1 − t0.
    SymGCurveApproximation* arc = Approximation(circle, SymScalar(2), false, true, 1);
    edge* e0 = Tie(OnCircle(2, SymScalar(0)), arc, 0);
    edge* e1 = Tie(OnCircle(2, PiConstant() / SymScalar(2)), arc, 1);
    SymConstructCurveApproximationPP step(Solver(), arc, e0, e1);
    step.prepare();
    step.evaluate();
    EXPECT_TRUE(arc->t1_stored());
    EXPECT_NEAR(Number(arc->exact_t0()), 0.0, 1e-12);
    EXPECT_NEAR(Number(arc->exact_t1()), kPi / 2, 1e-12);
    EXPECT_NEAR(Number(arc->exact_step()), kPi / 2, 1e-12);
    EXPECT_NEAR(Number(arc->exact_piece_length(0, 1)), kPi, 1e-12);

    // Indices (3, 0): t0 is the exact parameter of the index-0 point.
    SymGCurveApproximation* chain = Approximation(circle, SymScalar(5), false, false, 4);
    edge* a3 = Tie(OnCircle(2, SymScalar(HBReal(1.5))), chain, 3);
    edge* a0 = Tie(OnCircle(2, SymScalar(HBReal(0.3))), chain, 0);
    SymConstructCurveApproximationPP swap(Solver(), chain, a3, a0);
    swap.prepare();
    swap.evaluate();
    EXPECT_FALSE(chain->t1_stored());
    EXPECT_NEAR(Number(chain->exact_t0()), 0.3, 1e-12);
    EXPECT_NEAR(Number(chain->exact_step()), 0.4, 1e-12);
    EXPECT_NEAR(chain->t0().GetValue(), 0.3, 1e-12);

    // The exact point of index 2 is the curve point at t0 + 2δ.
    SymGPoint* q = Point(0, 0);
    SymConstructCCurveApproximationPoint place(Solver(), q, Tie(q, chain, 2));
    chain->set_flag(gflag::kDefined, true);
    place.prepare();
    place.evaluate();
    EXPECT_NEAR(Number(q->to_point().X()), 2 * std::cos(1.1), 1e-12);
    EXPECT_NEAR(Number(q->to_point().Y()), 2 * std::sin(1.1), 1e-12);
    EXPECT_NEAR(X(q->as_point()), 2 * std::cos(1.1), 1e-12);
}

TEST_F(CurveApproximations, APointBeyondTheUsedIndicesIsRefused) {
    SymGCircle* circle = Circle(0, 0, 1);
    SymGCurveApproximation* a = Approximation(circle, SymScalar(4), false, false, 3);
    a->store_parameters(HBReal(0.0), HBReal(0.5));
    a->set_flag(gflag::kDefined, true);
    SymGPoint* q = Point(0, 0);
    SymConstructCCurveApproximationPoint step(Solver(), q, Tie(q, a, -2));
    step.prepare();
    step.evaluate();
    EXPECT_FALSE(step.solution_found());
    EXPECT_FALSE(q->has_flag(gflag::kDefined));
}

// --- Runs along the chain ------------------------------------------------------------------

TEST_F(CurveApproximations, RunsAlongTheChainAddUpItsSegments) {
    // A regular hexagon chain of radius 2 from t0 = 0: every side has length 2.
    SymGCircle* circle = Circle(0, 0, 2);
    SymGCurveApproximation* a = Approximation(circle, Variable(L"n", 6), false, false, 5);
    a->set_parameters(SymScalar(0), SymScalar(2) * PiConstant() / a->exact_count());
    const SymScalar one = a->piece_length(0, 1);
    EXPECT_TRUE(one.Node().IsTag(NodeTag::UnevaluatedSum));
    EXPECT_NEAR(Number(one), 2.0, 1e-12);
    EXPECT_NEAR(a->step_length().GetValue(), 2.0, 1e-12);
    EXPECT_NEAR(Number(a->piece_length(2, 5)), 6.0, 1e-12);
    EXPECT_NEAR(Number(a->piece_length(5, 2)), 6.0, 1e-12);
    SymGPoint* p = Point(0, 0);
    SymGPoint* q = Point(0, 0);
    EXPECT_NEAR(Number(a->piece_area(p, q, 5, 2)), -Number(a->piece_area(q, p, 2, 5)), 1e-12);
    // The end point of the open chain is point N = 6 (back at angle 2π): the last segment.
    EXPECT_NEAR(Number(a->piece_length(5, -1)), 2.0, 1e-12);
    EXPECT_NEAR(Number(a->piece_length(-1, 5)), 2.0, 1e-12);
    // From point 1 to the end point: five segments.
    EXPECT_NEAR(Number(a->piece_length(-1, 1)), 10.0, 1e-12);
}

TEST_F(CurveApproximations, TheClosingPieceOfAClosedChainIsItsLastSegment) {
    SymGCircle* circle = Circle(0, 0, 2);
    SymGCurveApproximation* a = Approximation(circle, Variable(L"n", 6), true, false, 5);
    a->set_parameters(SymScalar(0), SymScalar(2) * PiConstant() / a->exact_count());
    // The pair (last, 0) closes the chain: one side from point 5 back to point 0, not the
    // five sides from 0 to 5.
    EXPECT_NEAR(Number(a->piece_length(5, 0)), 2.0, 1e-12);
    EXPECT_NEAR(Number(a->piece_length(0, 5)), 2.0, 1e-12);
    SymGPoint* p5 = OnCircle(2, SymScalar(5) * PiConstant() / SymScalar(3));
    SymGPoint* p0 = OnCircle(2, SymScalar(0));
    const double chord = (2.0 - 2 * std::cos(5 * kPi / 3)) * (2 * std::sin(5 * kPi / 3) + 0) / 2;
    EXPECT_NEAR(Number(a->piece_area(p5, p0, 5, 0)), chord, 1e-12);
    EXPECT_NEAR(Number(a->piece_area(p0, p5, 0, 5)), -chord, 1e-12);
}

// --- Exact arcs ----------------------------------------------------------------------------

TEST_F(CurveApproximations, QuarterCircleArcsWrapRoundTheTurn) {
    SymGCircle* circle = Circle(0, 0, 2);
    SymGCurveApproximation* a = Approximation(circle, SymScalar(2), false, true, 1);
    a->set_parameters(SymScalar(0), PiConstant() / SymScalar(2));
    EXPECT_NEAR(Number(a->exact_piece_length(0, 1)), kPi, 1e-12);
    EXPECT_NEAR(Number(a->exact_piece_length(1, 0)), kPi, 1e-12);
    a->set_parameters(SymScalar(3) * PiConstant() / SymScalar(2), SymScalar(0));
    a->set_second_parameter(SymScalar(0));
    EXPECT_NEAR(Number(a->exact_piece_length(0, 1)), kPi, 1e-12);
    SymGPoint* p = OnCircle(2, SymScalar(3) * PiConstant() / SymScalar(2));
    SymGPoint* q = OnCircle(2, SymScalar(0));
    EXPECT_NEAR(Number(a->exact_piece_area(q, p, 1, 0)), -Number(a->exact_piece_area(p, q, 0, 1)),
                1e-12);
}

// A chain that starts at 3π/2 with point 1 stored at 0 steps π/2 counter-clockwise (the
// stored difference -3π/2 is that step one turn back). Every run of it is as long as its
// steps, however far from points 0 and 1, in either order; the open chain's end point
// (-1) comes after every other point.
TEST_F(CurveApproximations, RunsOfAChainStoredRoundTheTurnKeepTheirLength) {
    SymGCircle* circle = Circle(0, 0, 2);
    SymGCurveApproximation* a = Approximation(circle, SymScalar(4), false, true, 3);
    a->set_parameters(SymScalar(3) * PiConstant() / SymScalar(2), SymScalar(0));
    a->set_second_parameter(SymScalar(0));
    const struct {
        int32_t from, to;
        double steps;
    } runs[] = {{4, 2, 2}, {2, 4, 2}, {0, 1, 1}, {1, 3, 2}, {3, 1, 2}, {0, -1, 4}, {-1, 2, 2}};
    for (const auto& run : runs) {
        EXPECT_NEAR(Number(a->exact_piece_length(run.from, run.to)), run.steps * kPi, 1e-12)
            << run.from << " to " << run.to;
    }
    // Points 2 and 4 are (0, 2) and (0, -2): the arc between them is the left half circle,
    // whose signed area part is -2π (the straight sides through the centre add nothing).
    SymGPoint* p2 = Point(0, 2);
    SymGPoint* p4 = Point(0, -2);
    EXPECT_NEAR(Number(a->exact_piece_area(p2, p4, 2, 4)), -2 * kPi, 1e-12);
    EXPECT_NEAR(Number(a->exact_piece_area(p4, p2, 4, 2)), 2 * kPi, 1e-12);
}

TEST_F(CurveApproximations, ExactRunsFollowTheirIndices) {
    // Points 1 to 3 of an exact chain of step π/4 from 0 cover a quarter circle.
    SymGCircle* circle = Circle(0, 0, 2);
    SymGCurveApproximation* a = Approximation(circle, SymScalar(8), true, true, 7);
    a->set_parameters(SymScalar(0), PiConstant() / SymScalar(4));
    EXPECT_NEAR(Number(a->exact_piece_length(1, 3)), kPi, 1e-12);
    EXPECT_NEAR(Number(a->exact_piece_length(3, 1)), kPi, 1e-12);
    EXPECT_NEAR(Number(a->exact_piece_length(0, 1)), kPi / 2, 1e-12);
}

// --- Polygons with their area and perimeter ------------------------------------------------

TEST_F(CurveApproximations, ACircularSegmentMatchesItsIntegratedBoundary) {
    // The arc of radius 2 from angle 0.4 to 2.1, closed by its chord: picked alone, the
    // exact approximation makes a two-piece polygon.
    SymGCircle* circle = Circle(0, 0, 2);
    ASSERT_TRUE(engine.AddObject(circle));
    SymGCurveApproximation* arc = Approximation(circle, SymScalar(2), false, true, 1);
    ASSERT_TRUE(engine.AddObject(arc));
    SymGPoint* p = OnCircle(2, SymScalar(HBReal(0.4)));
    SymGPoint* q = OnCircle(2, SymScalar(HBReal(2.1)));
    engine.AddObject(p);
    engine.AddObject(q);
    engine.AddCurveApproximationPoint(HBGObject(p), HBGObject(arc), 0);
    engine.AddCurveApproximationPoint(HBGObject(q), HBGObject(arc), 1);
    EXPECT_TRUE(lies_on(*circle, *p));
    arc->set_parameters(SymScalar(HBReal(0.4)), SymScalar(HBReal(1.7)));
    engine.MarkForRemoval(arc);
    bool accepted = false;
    const HBGObject polygon = engine.AddCurvilinearPolygon(accepted, 0);
    ASSERT_TRUE(accepted);
    auto& shape = static_cast<gcurvilinear_polygon&>(*polygon);
    ASSERT_EQ(shape.pieces().count(), 2);
    EXPECT_EQ(shape.pieces().front()->type_code(), gtype::kCurveApproximationPolygonSegment);

    const Arc along{
        [](double t) { return s_point(HBReal(2 * std::cos(t)), HBReal(2 * std::sin(t))); },
        [](double t) { return s_point(HBReal(-2 * std::sin(t)), HBReal(2 * std::cos(t))); }, 0.4,
        2.1};
    const std::vector<Arc> boundary{along, Chord(q->as_point(), p->as_point())};
    const double area = std::fabs(SignedArea(boundary));
    EXPECT_NEAR(area, 2.0 * (1.7 - std::sin(1.7)), 1e-12);
    EXPECT_NEAR(Number(polygon_symbolic_area(shape)), area, 1e-9);
    EXPECT_NEAR(polygon_numeric_area(shape).GetValue(), area, 1e-9);
    EXPECT_NEAR(Number(polygon_symbolic_length_sum(shape)), Length(boundary), 1e-9);
    EXPECT_NEAR(polygon_numeric_perimeter(shape).GetValue(), Length(boundary), 1e-9);
}

TEST_F(CurveApproximations, ACurvedRegionMatchesItsIntegratedBoundary) {
    // Under the parabola y = u² from u = 0 to 1, closed through (1, 0) and (0, 0): the
    // arc piece is an integral node, the rest straight sides.
    const SymScalar u = Variable(L"u", 0);
    auto* parabola = Keep(new SymGParametricCurve(Solver(), u, u * u, u, HBReal(-2), HBReal(2)));
    SymGCurveApproximation* arc = Approximation(parabola, SymScalar(2), false, true, 1);
    arc->set_parameters(SymScalar(0), SymScalar(1));
    SymGPoint* p = Point(0, 0);
    SymGPoint* q = Point(1, 1);
    SymGPoint* foot = Point(1, 0);
    engine.AddObject(p);
    engine.AddObject(q);
    engine.AddObject(foot);
    engine.AddObject(parabola);
    engine.AddObject(arc);
    engine.AddCurveApproximationPoint(HBGObject(p), HBGObject(arc), 0);
    engine.AddCurveApproximationPoint(HBGObject(q), HBGObject(arc), 1);
    const HBGObject s1 = engine.AddSegment(HBGObject(q), HBGObject(foot), false);
    const HBGObject s2 = engine.AddSegment(HBGObject(foot), HBGObject(p), false);
    for (gobject* picked : {static_cast<gobject*>(arc), s1.get(), s2.get()}) {
        engine.MarkForRemoval(picked);
    }
    EXPECT_TRUE(engine.CanAddCurvilinearPolygon());
    bool accepted = false;
    const HBGObject polygon = engine.AddCurvilinearPolygon(accepted, 1);
    ASSERT_TRUE(accepted);
    auto& shape = static_cast<gcurvilinear_polygon&>(*polygon);
    ASSERT_EQ(shape.pieces().count(), 3);

    const Arc along{[](double t) { return s_point(HBReal(t), HBReal(t * t)); },
                    [](double t) { return s_point(HBReal(1.0), HBReal(2 * t)); }, 0.0, 1.0};
    const std::vector<Arc> boundary{along, Chord(q->as_point(), foot->as_point()),
                                    Chord(foot->as_point(), p->as_point())};
    EXPECT_NEAR(std::fabs(SignedArea(boundary)), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(Number(polygon_symbolic_area(shape)), std::fabs(SignedArea(boundary)), 1e-9);
}

TEST_F(CurveApproximations, ACurveLengthMatchesItsIntegral) {
    // x = u − u³/3, y = u² has the speed 1 + u²: from 0 to 1 the length is 4/3.
    const SymScalar u = Variable(L"u", 0);
    auto* curve = Keep(new SymGParametricCurve(Solver(), u - u * u * u / SymScalar(3), u * u, u,
                                               HBReal(-2), HBReal(2)));
    SymGCurveApproximation* arc = Approximation(curve, SymScalar(2), false, true, 1);
    arc->set_parameters(SymScalar(0), SymScalar(1));
    const std::vector<Arc> boundary{
        Arc{[](double t) { return s_point(HBReal(t - t * t * t / 3), HBReal(t * t)); },
            [](double t) { return s_point(HBReal(1 - t * t), HBReal(2 * t)); }, 0.0, 1.0}};
    EXPECT_NEAR(Length(boundary), 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(Number(arc->piece_length(0, 1)), Length(boundary), 1e-9);
}

TEST_F(CurveApproximations, PolygonsTakeTheirAreaPositiveEitherWayRound) {
    // Counter-clockwise, the straight pieces contribute 0, 0, −6 and 0: the sum is the
    // negated area, and the area is positive either way round.
    const std::vector<std::pair<double, double>> ccw{{0, 0}, {2, 0}, {2, 3}, {0, 3}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        gob_list corners;
        std::vector<std::pair<double, double>> order = ccw;
        if (reversed) std::reverse(order.begin(), order.end());
        for (const auto& [x, y] : order) corners.append(Point(x, y));
        bool accepted = false;
        const HBGObject polygon = engine.AddPolygon(corners, accepted);
        ASSERT_TRUE(accepted);
        auto& shape = static_cast<gcurvilinear_polygon&>(*polygon);
        std::vector<double> contributions;
        for (gobject* piece : shape.pieces()) {
            contributions.push_back(
                Number(static_cast<SymGPolygonSegment*>(piece)->exact_area_contribution()));
        }
        if (!reversed) {
            EXPECT_EQ(contributions, (std::vector<double>{0, 0, -6, 0}));
        }
        EXPECT_DOUBLE_EQ(Number(polygon_symbolic_area(shape)), 6.0);
        EXPECT_DOUBLE_EQ(Number(polygon_symbolic_length_sum(shape)), 10.0);
        EXPECT_DOUBLE_EQ(polygon_numeric_area(shape).GetValue(), 6.0);
    }
}

TEST_F(CurveApproximations, AWholeNgonTakesItsOwnArea) {
    // A hexagon of circumradius 1 picked by its six vertex points.
    SymGPoint* centre = Point(0, 0);
    SymGPoint* v0 = Point(1, 0);
    auto* ngon = Keep(new SymGNgon(Solver(), centre, v0, SymScalar(6), 5, 5, 1));
    engine.AddObject(ngon);
    for (int32_t k = 0; k < 6; ++k) {
        SymGPoint* v = k == 0 ? v0 : Point(std::cos(-kPi * k / 3), std::sin(-kPi * k / 3));
        engine.AddObject(v);
        engine.AddNgonPoint(HBGObject(v), HBGObject(ngon), k);
        engine.MarkForRemoval(v);
    }
    bool accepted = false;
    const HBGObject polygon = engine.AddCurvilinearPolygon(accepted, 0);
    ASSERT_TRUE(accepted);
    auto& shape = static_cast<gcurvilinear_polygon&>(*polygon);
    ASSERT_EQ(shape.pieces().count(), 6);
    EXPECT_EQ(shape.pieces().front()->type_code(), gtype::kNgonPolygonSegment);
    const double area = 3 * std::sqrt(3.0) / 2;
    EXPECT_EQ(polygon_symbolic_area(shape).ToText(), ngon->area().ToText());
    EXPECT_NEAR(Number(polygon_symbolic_area(shape)), area, 1e-12);
    EXPECT_NEAR(polygon_numeric_area(shape).GetValue(), area, 1e-12);
    EXPECT_NEAR(Number(polygon_symbolic_length_sum(shape)), 6.0, 1e-12);
    EXPECT_NEAR(regular_ngon_numeric_radius(*ngon).GetValue(), 1.0, 1e-15);
}

TEST_F(CurveApproximations, PerimeterOfVertexPointsFollowsSharedApproximations) {
    // Three points of a closed chain on a circle of radius 2 (a quarter apart) and the
    // centre: the two vertices on the chain are joined along it.
    SymGCircle* circle = Circle(0, 0, 2);
    SymGCurveApproximation* a = Approximation(circle, Variable(L"n", 4), true, false, 3);
    a->set_parameters(SymScalar(0), SymScalar(2) * PiConstant() / a->exact_count());
    SymGPoint* p0 = OnCircle(2, SymScalar(0));
    SymGPoint* p3 = OnCircle(2, SymScalar(3) * PiConstant() / SymScalar(2));
    Tie(p0, a, 0);
    Tie(p3, a, 3);
    SymGPoint* c = Point(0, 0);
    gob_list triangle;
    triangle.append(c);
    triangle.append(p3);
    triangle.append(p0);
    const double side = 2 * std::sqrt(2.0);
    EXPECT_NEAR(Number(polygon_symbolic_perimeter(triangle)), 4 + side, 1e-12);
    EXPECT_NEAR(Number(polygon_vertex_area({c, p3, p0})), 2.0, 1e-12);
    // A selected vertex still counts: selecting an item sets its object's removal-request
    // bit, and a perimeter measured while a vertex was selected lost that vertex's sides.
    p3->set_flag2(gflag2::kRemovalRequested, true);
    EXPECT_NEAR(Number(polygon_symbolic_perimeter(triangle)), 4 + side, 1e-12);
    p3->set_flag2(gflag2::kRemovalRequested, false);
    // A vertex marked for removal by a deletion run is skipped.
    const uint16_t status = p3->status();
    p3->set_status(gstatus::kRemoved);
    EXPECT_NEAR(Number(polygon_symbolic_perimeter(triangle)), 4.0, 1e-12);
    p3->set_status(status);
}

TEST_F(CurveApproximations, PickedObjectsThatMakeNoBoundary) {
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(1, 0);
    for (gobject* p : {static_cast<gobject*>(a), static_cast<gobject*>(b)}) {
        engine.AddObject(p);
        engine.MarkForRemoval(p);
    }
    EXPECT_FALSE(engine.CanAddCurvilinearPolygon());
    bool accepted = true;
    const HBGObject polygon = engine.AddCurvilinearPolygon(accepted, 1);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(engine.Objects().contains(polygon.get()));
    // Three points with nothing joining them keep their order.
    SymGPoint* c = Point(0, 1);
    engine.AddObject(c);
    engine.MarkForRemoval(c);
    const HBGObject triangle = engine.AddCurvilinearPolygon(accepted, 0);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(static_cast<gcurvilinear_polygon&>(*triangle).pieces().count(), 3);
    EXPECT_NEAR(Number(polygon_symbolic_area(static_cast<gcurvilinear_polygon&>(*triangle))), 0.5,
                1e-15);
    // The polygon takes part in solving as a free object; its corners move it.
    EXPECT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(triangle->has_flag(gflag::kDefined));
    c->SetLocation(s_point(0, 4));
    EXPECT_NEAR(polygon_numeric_area(static_cast<gcurvilinear_polygon&>(*triangle)).GetValue(), 2.0,
                1e-15);
}

TEST_F(CurveApproximations, PolygonPiecesReverseWithTheirIndices) {
    SymGCircle* circle = Circle(0, 0, 1);
    SymGCurveApproximation* a = Approximation(circle, Variable(L"n", 5), false, false, 4);
    SymGPoint* p = Point(1, 0);
    SymGPoint* q = Point(0, 1);
    Tie(p, a, 1);
    Tie(q, a, 2);
    SymGCurveApproximationPolygonSegment piece(Solver(), p, q, a);
    EXPECT_EQ(piece.first_index(), 1);
    EXPECT_EQ(piece.second_index(), 2);
    piece.reverse();
    EXPECT_EQ(piece.first_end(), q);
    EXPECT_EQ(piece.first_index(), 2);
    EXPECT_EQ(piece.second_index(), 1);
}

TEST_F(CurveApproximations, TheEngineReportsCurveParametersAndApproximationEnds) {
    SymGCircle* circle = Circle(0, 0, 1);
    EXPECT_EQ(constraint_engine::CurveParameterCount(HBGObject(circle)), 0);
    SymGCurveApproximation* a = Approximation(circle, SymScalar(2), false, true, 1);
    a->set_parameters(SymScalar(HBReal(0.5)), SymScalar(HBReal(0.25)));
    constraint_engine::SetApproximationEnd(a, SymScalar(2));
    EXPECT_TRUE(a->t1_stored());
    EXPECT_DOUBLE_EQ(Number(a->exact_step()), 1.5);
    EXPECT_DOUBLE_EQ(Number(a->exact_t1()), 2.0);
}

// --- Forms ---------------------------------------------------------------------------------

TEST_F(CurveApproximations, ExactRunsKeepTheirForms) {
    // Along a circle of radius 2: (t1 − t0)·r.
    SymGCircle* circle = Circle(0, 0, 2);
    SymGCurveApproximation* arc = Approximation(circle, SymScalar(2), false, true, 1);
    arc->set_parameters(Variable(L"a", 0.1), SymScalar(0));
    arc->set_second_parameter(Variable(L"b", 1.1));
    EXPECT_EQ(arc->exact_piece_length(0, 1).ToText(), L"((b+((-1)*a))*2)");
    // Along another curve: the integral of the speed over the parameter.
    const SymScalar u = Variable(L"u", 0);
    auto* parabola = Keep(new SymGParametricCurve(Solver(), u, u * u, u, HBReal(-2), HBReal(2)));
    SymGCurveApproximation* curved = Approximation(parabola, SymScalar(2), false, true, 1);
    curved->set_parameters(SymScalar(0), SymScalar(1));
    const std::wstring length = curved->exact_piece_length(0, 1).ToText();
    EXPECT_EQ(length.rfind(L"integrate(", 0), 0u) << length;
    EXPECT_NE(length.find(L",0,1)"), std::wstring::npos) << length;
    // The last segment of an open chain: the whole chain less the run to the last point,
    // both sums over one index variable.
    SymGCurveApproximation* chain = Approximation(circle, Variable(L"n", 6), false, false, 5);
    chain->set_parameters(SymScalar(0), SymScalar(2) * PiConstant() / chain->exact_count());
    const std::wstring last = chain->piece_length(5, -1).ToText();
    EXPECT_EQ(last.rfind(L"(sum(", 0), 0u) << last;
    const size_t whole = last.find(L"=0,(n+(-1)))+((-1)*sum(");
    EXPECT_NE(whole, std::wstring::npos) << last;
    EXPECT_NE(last.find(L"=0,(5+(-1)))))"), std::wstring::npos) << last;
}

// --- What the applet export reads ------------------------------------------------------

TEST_F(CurveApproximations, TheAppletReaderListsPolygonCornersAndTracesCurves) {
    gob_list corners;
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(2, 0);
    SymGPoint* c = Point(0, 1);
    for (gobject* p :
         {static_cast<gobject*>(a), static_cast<gobject*>(b), static_cast<gobject*>(c)}) {
        corners.append(p);
    }
    bool accepted = false;
    const HBGObject polygon = engine.AddPolygon(corners, accepted);
    ASSERT_TRUE(accepted);
    b->set_flag2(gflag2::kRemovalRequested, true);
    const std::vector<AppletPolygonVertex> vertices =
        EngineAppletReader::Instance().PolygonVertices(*polygon);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0].vertex, a);
    EXPECT_EQ(vertices[1].vertex, b);
    EXPECT_TRUE(vertices[1].markedForRemoval);
    EXPECT_FALSE(vertices[2].markedForRemoval);

    const SymScalar u = Variable(L"u", 0);
    auto* curve = Keep(new SymGParametricCurve(Solver(), u, u * u, u, HBReal(-1), HBReal(3)));
    const AppletCurveTrace trace = EngineAppletReader::Instance().CurveTrace(*curve);
    EXPECT_EQ(trace.y.ToText(), (u * u).ToText());
    EXPECT_EQ(trace.parameter.ToText(), L"u");
    EXPECT_EQ(trace.upper.GetValue(), 3.0);
    EXPECT_THROW(EngineAppletReader::Instance().CurveTrace(*a), std::invalid_argument);
}

TEST_F(CurveApproximations, PolygonVerticesAtAValueOfAVariable) {
    const SymScalar t = Variable(L"t", 0);
    gob_list corners;
    SymGPoint* moving = Point(t, SymScalar(1) / t);
    corners.append(Point(0, 0));
    corners.append(Point(2, 0));
    corners.append(moving);
    bool accepted = false;
    const HBGObject polygon = engine.AddPolygon(corners, accepted);
    auto& shape = static_cast<gcurvilinear_polygon&>(*polygon);
    std::vector<s_point> at;
    EXPECT_TRUE(polygon_vertices_at(shape, t, HBReal(2.0), at));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_DOUBLE_EQ(X(at[2]), 2.0);
    EXPECT_DOUBLE_EQ(Y(at[2]), 0.5);
    at.clear();
    EXPECT_FALSE(polygon_vertices_at(shape, t, HBReal(0.0), at));
    std::vector<gobject*> ends;
    side_first_ends(shape, ends);
    EXPECT_EQ(ends.back(), moving);
}

TEST_F(CurveApproximations, AConicTakesItsExactValueFromItsNumbers) {
    // The parabola of focus (0, 1) and vertex (0, 0): x² − 4y = 0 up to scale.
    auto* conic = Keep(new SymGCentralConic(Solver(), Point(0, 1), Point(0, 0)));
    s_ellipse numeric;
    ASSERT_TRUE(conic->numeric_conic(numeric));
    ellipse_refresh_symbolic(*conic);
    const s_ellipse back = conic->symbolic_value().ToNumeric();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(back.coef[i].GetValue(), numeric.coef[i].GetValue(), 1e-12) << i;
    }
    EXPECT_EQ(conic->symbolic_value().Kind(), 2);
}

TEST_F(CurveApproximations, APolarArcIsMeasuredByItsRadius) {
    // The polar curve r = 2 from θ = 0 to π/2: a quarter circle, its arc area measured
    // against the origin.
    const SymScalar theta = Variable(L"θ", 0);
    auto* polar =
        Keep(new SymGPolarFunction(Solver(), SymScalar(2), theta, HBReal(0), HBReal(7), false));
    SymGCurveApproximation* arc = Approximation(polar, SymScalar(2), false, true, 1);
    arc->set_parameters(SymScalar(0), PiConstant() / SymScalar(2));
    EXPECT_NEAR(Number(arc->piece_length(0, 1)), kPi, 1e-12);
    SymGPoint* p = Point(2, 0);
    SymGPoint* q = Point(0, 2);
    const std::vector<Arc> boundary{
        Arc{[](double t) { return s_point(HBReal(2 * std::cos(t)), HBReal(2 * std::sin(t))); },
            [](double t) { return s_point(HBReal(-2 * std::sin(t)), HBReal(2 * std::cos(t))); },
            0.0, kPi / 2}};
    EXPECT_NEAR(Number(arc->piece_area(p, q, 0, 1)), SignedArea(boundary), 1e-9);
    EXPECT_NEAR(Number(arc->piece_area(q, p, 1, 0)), -SignedArea(boundary), 1e-9);
}

TEST_F(CurveApproximations, ThePlannerPlacesAChainFromItsTwoPoints) {
    // A circle of radius 2 about the origin, an approximation of it tied by its dependency
    // edge, two free points on the circle as points 0 and 1 of an open chain and a third
    // point that the chain places.
    SymGPoint* centre = Point(0, 0);
    SymGPoint* through = Point(2, 0);
    engine.AddObject(centre);
    engine.AddObject(through);
    const HBGObject circle(new SymGCircle(Solver(), centre, through));
    ASSERT_TRUE(engine.AddObject(circle.get()));
    const SymScalar n = Variable(L"n", 4);
    SymGCurveApproximation* chain = Approximation(circle.get(), n, false, false, 3);
    ASSERT_TRUE(engine.AddObject(chain));
    const HBGObject dependency(new gdependency(chain, circle.get()));
    engine.InsertObject(dependency.get());
    SymGPoint* p0 = Point(2 * std::cos(0.3), 2 * std::sin(0.3));
    SymGPoint* p1 = Point(2 * std::cos(0.8), 2 * std::sin(0.8));
    engine.AddObject(p0);
    engine.AddObject(p1);
    engine.AddCurveApproximationPoint(HBGObject(p0), HBGObject(chain), 0);
    engine.AddCurveApproximationPoint(HBGObject(p1), HBGObject(chain), 1);
    SymGPoint* p2 = Point(0, 0);
    engine.AddObject(p2);
    engine.AddCurveApproximationPoint(HBGObject(p2), HBGObject(chain), 2);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    // The third point lies at t0 + 2δ, numerically and exactly.
    EXPECT_NEAR(X(p2->as_point()), 2 * std::cos(1.3), 1e-9);
    EXPECT_NEAR(Number(p2->to_point().Y()), 2 * std::sin(1.3), 1e-9);
    EXPECT_NEAR(chain->t0().GetValue(), 0.3, 1e-9);
    EXPECT_NEAR(chain->step().GetValue(), 0.5, 1e-9);
    EXPECT_NEAR(Number(chain->exact_t0()), 0.3, 1e-9);
    EXPECT_NEAR(Number(chain->exact_step()), 0.5, 1e-9);
    EXPECT_TRUE(chain->t1_stored());
    // The run from point 0 to the end point (index 4 at t0 + 4δ) along the chain.
    EXPECT_NEAR(Number(chain->piece_length(0, -1)), 4 * 2 * 2 * std::sin(0.25), 1e-9);
}

}  // namespace test_curve_approximations
}  // namespace qb
