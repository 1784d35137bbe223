// Curve approximations and regular n-gons bring their points and closing side in line with
// a changed count through the engine (the log of the engine's calls shows what they ask
// for), and curve approximations choose their steps from their open edges.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/construct/curve_approximation_steps.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/graph/tests/recording_engine_services.h"

namespace qb {
namespace test_polygon_resizing {

using test_doubles::FreeVariableProvider;
using test_doubles::Keep;
using test_doubles::RecordingEngineServices;

// Takes the engine's creation notices and does nothing with them, since the tests judge the
// results by the call log and the state of the objects.
class SilentCreationHandler final : public HBObjectCreationHandler {
  public:
    void Notified(const HBGObject&) override {}
    void Created(const HBGObject&, const HBGObject&) override {}
};

// The names of the logged calls, and the objects of the one named.
std::vector<std::string> Operations(const RecordingEngineServices& engine) {
    std::vector<std::string> names;
    for (const auto& call : engine.calls()) names.push_back(call.operation);
    return names;
}

// Holds an engine that logs its calls, along with helpers that build points, segments and ties.
// The helpers use the same engine as the code under test, so a test notes the log size after its
// setup and reads the entries from there on.
class Resizing : public ::testing::Test {
  protected:
    Resizing() { engine.set_creation_handler(&handler); }

    gpoint* Point(double x, double y) {
        auto* p = keep(new gpoint(s_point(x, y)));
        engine.InsertObject(p);
        return p;
    }
    // A segment between two points, tied to them as the engine ties a segment's ends.
    gsegment* Segment(gobject* a, gobject* b) {
        auto* s = keep(new gsegment(a, b));
        engine.InsertObject(s);
        for (gobject* end : {a, b}) {
            auto* tie = keep(new gincidence(end, s));
            tie->attach();
            engine.InsertObject(tie);
        }
        return s;
    }
    // Makes count points at (k, k * k) and ties each to the owner under its index k. With withEnd
    // one more point follows, tied under index -1. For a count of 5 that gives indices 0 to 4 and
    // then -1, so points[4] is the last counted point and points[5] the end point.
    template <class Owner, class Tie>
    std::vector<gobject*> Points(Owner* owner, int32_t count, bool withEnd) {
        std::vector<gobject*> points;
        for (int32_t k = 0; k < count; ++k) points.push_back(Point(k, k * k));
        if (withEnd) points.push_back(Point(-1, -1));
        for (size_t k = 0; k < points.size(); ++k) {
            const int32_t index = withEnd && k + 1 == points.size() ? -1 : static_cast<int32_t>(k);
            edge* e = MakeTie<Tie>(owner, points[k], index);
            e->attach();
            engine.InsertObject(e);
        }
        return points;
    }
    // Only declared here; the two specialisations below supply the bodies. Using Points with
    // another kind of tie needs a further specialisation, or the program will not link.
    template <class Tie>
    edge* MakeTie(gobject* owner, gobject* point, int32_t index);

    // The order of these members matters, because they are built from top to bottom. The solver
    // takes the provider and the engine takes both. The curve comes last because its initialiser
    // calls Point, which already uses keep and the engine.
    Keep keep;
    FreeVariableProvider provider;
    SymGeometricSolver solver{provider};
    SilentCreationHandler handler;
    RecordingEngineServices engine{provider, solver};
    gcircle* curve = keep(new gcircle(Point(0, 0), Point(1, 0)));
};

template <>
edge* Resizing::MakeTie<gcurve_approximation_point>(gobject* owner, gobject* point, int32_t index) {
    // This tie takes the point first and the owner second, while the n-gon tie below takes them
    // the other way round. Both arrive as plain gobject pointers, so MakeTie keeps the difference
    // in one place.
    return keep(new gcurve_approximation_point(point, owner, index));
}

template <>
edge* Resizing::MakeTie<gngon_point>(gobject* owner, gobject* point, int32_t index) {
    return keep(new gngon_point(owner, point, index));
}

// --- Curve approximations ----------------------------------------------------------------

TEST_F(Resizing, AnApproximationOfConstantCountKeepsItsPointsAtTheSameCount) {
    // A literal 5 makes the count constant, while the tests that pass the named scalar n make it
    // variable. The two kinds are resized differently.
    auto* a = keep(new SymGCurveApproximation(&solver, curve, SymScalar(5), false, false, 4, 4, 0));
    const auto points = Points<SymGCurveApproximation, gcurve_approximation_point>(a, 5, true);
    Segment(points[4], points[5]);
    // Sets the count it already has, so no points are added or dropped. The single call expected
    // below is the request for the closing segment.
    a->set_count(HBReal(5.0));
    const size_t before = engine.calls().size();
    a->resize(engine);
    ASSERT_EQ(engine.calls().size(), before + 1);
    EXPECT_EQ(engine.calls().back().operation, "AddCurveApproximationSegment");
}

TEST_F(Resizing, AnApproximationOfVariableCountRemakesItsClosingSide) {
    const SymScalar n(std::wstring(L"n"), HBReal(5.0));
    auto* a = keep(new SymGCurveApproximation(&solver, curve, n, false, false, 4, 4, 0));
    const auto points = Points<SymGCurveApproximation, gcurve_approximation_point>(a, 5, true);
    gsegment* closing = Segment(points[4], points[5]);
    const size_t before = engine.calls().size();
    // The count has not been changed, yet with a variable count the closing side is still deleted
    // and asked for again.
    a->resize(engine);
    EXPECT_EQ(engine.calls()[before].operation, "DeleteObject");
    EXPECT_EQ(engine.calls()[before].objects.front(), closing);
    EXPECT_EQ(engine.calls().back().operation, "AddCurveApproximationSegment");
    EXPECT_EQ(engine.count("DeleteObject"), 1);
}

TEST_F(Resizing, AnApproximationOfConstantCountDropsThePointsAboveItsNewCount) {
    auto* a = keep(new SymGCurveApproximation(&solver, curve, SymScalar(5), false, false, 4, 4, 0));
    const auto points = Points<SymGCurveApproximation, gcurve_approximation_point>(a, 5, true);
    // A count of 3.5 is used as 3, which leaves indices 0 to 2 and drops 3 and 4.
    a->set_count(HBReal(3.5));
    const size_t before = engine.calls().size();
    a->resize(engine);
    std::vector<std::string> log = Operations(engine);
    // Cuts off the entries made during setup, so the rest can be compared as one exact sequence.
    log.erase(log.begin(), log.begin() + static_cast<long>(before));
    EXPECT_EQ(log,
              (std::vector<std::string>{"ClearRemovalMarks", "MarkForRemoval", "MarkForRemoval",
                                        "DeleteMarkedObjects", "AddCurveApproximationSegment"}));
    // The entry at before is ClearRemovalMarks, so the two marks are the next ones. Points are
    // marked from the highest index down.
    const std::vector<gobject*> marked{engine.calls()[before + 1].objects.front(),
                                       engine.calls()[before + 2].objects.front()};
    EXPECT_EQ(marked, (std::vector<gobject*>{points[4], points[3]}));
    EXPECT_EQ(a->last_used_index(), 2);
    // The dropped points are really deleted, so the last created index falls together with the
    // last used one.
    EXPECT_EQ(a->last_created_index(), 2);
}

TEST_F(Resizing, AnApproximationGrowsThroughTheEngine) {
    const SymScalar n(std::wstring(L"n"), HBReal(5.0));
    auto* a = keep(new SymGCurveApproximation(&solver, curve, n, false, false, 4, 4, 0));
    const auto points = Points<SymGCurveApproximation, gcurve_approximation_point>(a, 5, true);
    gsegment* closing = Segment(points[4], points[5]);
    a->set_count(HBReal(7.0));
    // The scalar was built while the count was 5, so the copy is reevaluated before its value is
    // read.
    SymScalar fresh = n;
    fresh.Reevaluate();
    EXPECT_DOUBLE_EQ(fresh.Value().GetValue(), 7.0) << "the count variable takes the new value";
    const size_t before = engine.calls().size();
    a->resize(engine);
    // The old side ran from point 4 to the end point. It has to go first, because the new points
    // come between those two.
    EXPECT_EQ(engine.calls()[before].operation, "DeleteObject");
    EXPECT_EQ(engine.calls()[before].objects.front(), closing);
    ASSERT_EQ(engine.count("AddCurveApproximationPoints"), 1);
    for (const auto& call : engine.calls()) {
        if (call.operation == "AddCurveApproximationPoints") {
            EXPECT_EQ(call.number, 5006);
        }
    }
    EXPECT_EQ(engine.calls().back().operation, "AddCurveApproximationSegment");
    // Seven points use the indices 0 to 6.
    EXPECT_EQ(a->last_used_index(), 6);
}

TEST_F(Resizing, AnApproximationOfVariableCountShrinksWithoutDeletingPoints) {
    const SymScalar n(std::wstring(L"n"), HBReal(5.0));
    auto* a = keep(new SymGCurveApproximation(&solver, curve, n, false, false, 4, 4, 0));
    const auto points = Points<SymGCurveApproximation, gcurve_approximation_point>(a, 5, true);
    gsegment* closing = Segment(points[4], points[5]);
    a->set_count(HBReal(3.0));
    a->resize(engine);
    // The side from the old last point goes; the points stay for a later growth.
    EXPECT_EQ(engine.count("DeleteObject"), 1);
    EXPECT_EQ(engine.count("MarkForRemoval"), 0);
    EXPECT_TRUE(closing->is_removed());
    EXPECT_EQ(a->last_used_index(), 2);
    // Only the last used index falls to 2. Points 3 and 4 still exist, so the last created index
    // stays 4, and index 3 counts as not in use.
    EXPECT_EQ(a->last_created_index(), 4);
    EXPECT_FALSE(a->index_in_use(3));
}

// --- Regular n-gons --------------------------------------------------------------------

TEST_F(Resizing, AnNgonOfConstantCountWithItsClosingSideStaysUntouched) {
    gobject* centre = Point(0, 0);
    gobject* v0 = Point(1, 0);
    auto* ngon = keep(new SymGNgon(&solver, centre, v0, SymScalar(5), 4, 4, 1));
    Points<SymGNgon, gngon_point>(ngon, 5, false);
    const size_t before = engine.calls().size();
    ngon_resize(*ngon, engine);
    // Unlike a curve approximation of constant count, which asks for its segment again, the n-gon
    // makes no call at all here.
    EXPECT_EQ(engine.calls().size(), before);
}

TEST_F(Resizing, AnNgonOfVariableCountLosesItsClosingSide) {
    gobject* centre = Point(0, 0);
    gobject* v0 = Point(1, 0);
    const SymScalar n(std::wstring(L"n"), HBReal(5.0));
    auto* ngon = keep(new SymGNgon(&solver, centre, v0, n, 4, 4, 1));
    const auto points = Points<SymGNgon, gngon_point>(ngon, 5, false);
    // An n-gon closes from its last vertex back to vertex 0, so it has no separate end point and
    // Points is called without one.
    gsegment* closing = Segment(points[4], points[0]);
    const size_t before = engine.calls().size();
    ngon_resize(*ngon, engine);
    EXPECT_EQ(engine.calls()[before].operation, "DeleteObject");
    EXPECT_EQ(engine.calls()[before].objects.front(), closing);
    EXPECT_EQ(engine.count("AddNgonSide"), 0);
    // The flag follows the closing side: 0 once the side has been deleted, 1 after AddNgonSide in
    // the next test.
    EXPECT_EQ(ngon->flag(), 0);
}

TEST_F(Resizing, AnNgonOfConstantCountShrinksAndClosesAgain) {
    gobject* centre = Point(0, 0);
    gobject* v0 = Point(1, 0);
    auto* ngon = keep(new SymGNgon(&solver, centre, v0, SymScalar(5), 4, 4, 0));
    const auto points = Points<SymGNgon, gngon_point>(ngon, 5, false);
    // Going from 5 to 3 drops vertices 4 and 3. No closing segment was built in this test, so the
    // log starts with the marks and not with a DeleteObject.
    ngon->set_count(HBReal(3.0));
    const size_t before = engine.calls().size();
    ngon_resize(*ngon, engine);
    std::vector<std::string> log = Operations(engine);
    log.erase(log.begin(), log.begin() + static_cast<long>(before));
    EXPECT_EQ(log,
              (std::vector<std::string>{"ClearRemovalMarks", "MarkForRemoval", "MarkForRemoval",
                                        "DeleteMarkedObjects", "AddNgonSide"}));
    EXPECT_EQ(engine.calls()[before + 1].objects.front(), points[4]);
    EXPECT_EQ(ngon->last_used_index(), 2);
    EXPECT_EQ(ngon->flag(), 1);
}

TEST_F(Resizing, AnNgonGrowsThroughTheEngine) {
    gobject* centre = Point(0, 0);
    gobject* v0 = Point(1, 0);
    auto* ngon = keep(new SymGNgon(&solver, centre, v0, SymScalar(5), 4, 4, 1));
    const auto points = Points<SymGNgon, gngon_point>(ngon, 5, false);
    gsegment* closing = Segment(points[4], points[0]);
    ngon->set_count(HBReal(7.0));
    const size_t before = engine.calls().size();
    ngon_resize(*ngon, engine);
    // The side from vertex 4 to vertex 0 is removed before anything is added, since vertices 5 and
    // 6 belong between them. AddNgonSide closes the figure only at the very end.
    EXPECT_EQ(engine.calls()[before].objects.front(), closing);
    ASSERT_EQ(engine.count("AddNgonPoints"), 1);
    for (const auto& call : engine.calls()) {
        if (call.operation == "AddNgonPoints") {
            EXPECT_EQ(call.number, 5006);
        }
    }
    EXPECT_EQ(engine.calls().back().operation, "AddNgonSide");
}

// --- Step choice -----------------------------------------------------------------------

template <class Step>
bool Chooses(vertex& v) {
    // Clears what an earlier planning pass left on the vertex, so each call judges the edges it
    // has now. The result is false both when there is no step and when the step is of another
    // type.
    v.reset_planning_state();
    std::unique_ptr<construction> step;
    if (!v.choose_construction(step, true)) return false;
    return dynamic_cast<Step*>(step.get()) != nullptr;
}

TEST_F(Resizing, ApproximationsChooseTheirStepFromTheirOpenEdges) {
    const auto tie = [&](gobject* a, int32_t weight, edge* e) {
        // The weight is set before the edge is attached to its ends.
        e->set_weight(weight);
        e->attach();
        keep(e);
        (void)a;
        return e;
    };
    // Numeric: the dependency on the curve, then one and two placed points.
    auto* numeric = keep(new gcurve_approximation(curve, 4, false, false));
    // The edges pile up on the same object: each line adds one more, and the expected step changes
    // with the number of placed points.
    tie(numeric, 1, new gdependency(numeric, curve));
    EXPECT_TRUE(Chooses<construct_curve_approximation>(*numeric));
    tie(numeric, 1, new gcurve_approximation_point(Point(1, 0), numeric, 0));
    EXPECT_TRUE(Chooses<construct_curve_approximation_p>(*numeric));
    // The second point has index 2, so the two placed points are not neighbours in the chain.
    tie(numeric, 1, new gcurve_approximation_point(Point(0, 1), numeric, 2));
    EXPECT_TRUE(Chooses<construct_curve_approximation_p_p>(*numeric));

    // A closed chain with two placed points has no step.
    auto* closed = keep(new gcurve_approximation(curve, 4, true, false));
    tie(closed, 1, new gdependency(closed, curve));
    tie(closed, 1, new gcurve_approximation_point(Point(1, 0), closed, 0));
    tie(closed, 1, new gcurve_approximation_point(Point(0, 1), closed, 2));
    std::unique_ptr<construction> none;
    closed->reset_planning_state();
    // Asked directly and not through Chooses, which would also return false if a step of the wrong
    // type were chosen.
    EXPECT_FALSE(closed->choose_construction(none, false));

    // Symbolic: a count edge counts without choosing.
    const SymScalar n(std::wstring(L"n"), HBReal(4.0));
    auto* exact = keep(new SymGCurveApproximation(&solver, curve, n, false, false, 3, 3, 0));
    tie(exact, 2, new gdependency(exact, curve));
    EXPECT_TRUE(Chooses<SymConstructCurveApproximation>(*exact));
    tie(exact, 1, new gcount(exact, 4));
    // The count edge leaves the choice as it was; the next step type appears only when a placed
    // point is tied in.
    EXPECT_TRUE(Chooses<SymConstructCurveApproximation>(*exact));
    tie(exact, 1, new gcurve_approximation_point(Point(1, 0), exact, 0));
    EXPECT_TRUE(Chooses<SymConstructCurveApproximationP>(*exact));
    tie(exact, 1, new gcurve_approximation_point(Point(0, 1), exact, 2));
    EXPECT_TRUE(Chooses<SymConstructCurveApproximationPP>(*exact));
}

// --- Edge queries ----------------------------------------------------------------------

TEST_F(Resizing, EdgeQueriesReadTheIncidentEdges) {
    gobject* p = Point(0, 0);
    gobject* q = Point(1, 1);
    auto* line1 = keep(new gline(s_line(s_vector(1, 0), s_point(0, 0))));
    auto* line2 = keep(new gline(s_line(s_vector(0, 1), s_point(0, 0))));
    for (gline* line : {line1, line2}) {
        // The two lines are perpendicular and meet at the origin, where p is. Each is pinned
        // before p is tied to it.
        line->set_pin(gpin::kFixed, true);
        keep(new gincidence(p, line))->attach();
    }
    EXPECT_TRUE(on_two_lines(*p));
    // No line is tied to q, and (1, 1) is on neither of them.
    EXPECT_FALSE(on_two_lines(*q));
    EXPECT_TRUE(lies_on(*line1, *p));
    EXPECT_FALSE(lies_on(*line1, *q));

    auto* a = keep(new SymGCurveApproximation(&solver, curve, SymScalar(4), true, false, 3, 3, 0));
    keep(new gcurve_approximation_point(p, a, 0))->attach();
    keep(new gcurve_approximation_point(q, a, 2))->attach();
    EXPECT_EQ(curve_approximation_point(*a, 2), q);
    // No point is tied under index 1, so the lookup gives null and does not fall back to a
    // neighbour.
    EXPECT_EQ(curve_approximation_point(*a, 1), nullptr);
    edge* ep = nullptr;
    edge* eq = nullptr;
    // Returns the closed approximation that both points belong to and fills ep and eq with their
    // ties, in the order the points were passed.
    EXPECT_EQ(shared_closed_approximation(p, q, ep, eq), a);
    // Index 2 is the one q was tied under, which shows that eq is the tie of q and not that of p.
    EXPECT_EQ(static_cast<gcurve_approximation_point*>(eq)->point_index(), 2);
}

}  // namespace test_polygon_resizing
}  // namespace qb
