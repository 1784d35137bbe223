// The graph's hand-built test objects planned and run by the real engine: seeded random
// graphs whose plans, whenever the engine reports success, hold one step per vertex and
// compute every step's inputs before it; and the graph's composite vertex deleted through
// the engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/graph/tests/graph_test_objects.h"

namespace qb {
namespace test_graph_with_engine {

using test_doubles::TestCompositeVertex;
using test_doubles::TestEdge;
using test_doubles::TestStep;
using test_doubles::TestVertex;

// The seed alone fixes a graph, so the seed named in a failure message is enough to rebuild it.
// The run log gathers the vertices in the order their steps ran, to be compared with the order of
// the plan.
TEST(GraphWithEngine, SuccessfulPlansComputeEveryInputFirst) {
    int succeeded = 0;
    constexpr int kGraphs = 200;
    for (int seed = 0; seed < kGraphs; ++seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        constraint_engine engine;
        std::vector<const TestVertex*> runLog;
        std::vector<HBGObject> vertices;
        // Between 2 and 9 vertices, as the remainder runs from 0 to 7.
        const int count = 2 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) {
            auto* v = new TestVertex(gtype::kPoint, gcategory::kPoint);
            v->set_run_log(&runLog);
            vertices.emplace_back(v);
            engine.AddObject(v);
        }
        // At most 2 * count - 1 draws, so 0 to 5 for three vertices. A draw that hits one vertex
        // twice is spent without an edge, and a pair drawn again gives a parallel edge.
        for (int i = static_cast<int>(random() % (2 * count)); i > 0; --i) {
            gobject* a = vertices[random() % vertices.size()].get();
            gobject* b = vertices[random() % vertices.size()].get();
            if (a == b) continue;
            HBGObject e(
                new TestEdge(gtype::kDistance, gcategory::kIncidenceTangencyDistance, a, b));
            engine.AddObject(e.get());
        }
        // A graph the engine does not solve is passed over and only lowers the count checked after
        // the loop.
        if (engine.ResolveConstraints(false) != kGraphSolved) continue;
        ++succeeded;
        ASSERT_EQ(engine.CurrentPlan().count(), count) << "seed " << seed;
        std::set<const gobject*> computed;
        std::vector<const TestVertex*> planned;
        for (construction* step : engine.CurrentPlan()) {
            if (const auto* solving = dynamic_cast<const TestStep*>(step)) {
                // The step's own output enters the set after this check, so a step that takes its
                // own or a later output as input fails.
                for (const HBGObject& input : solving->inputs()) {
                    EXPECT_TRUE(computed.contains(input.get())) << "seed " << seed;
                }
                planned.push_back(static_cast<const TestVertex*>(step->output_object().get()));
            }
            computed.insert(step->output_object().get());
        }
        // The steps ran once each, in plan order.
        EXPECT_EQ(runLog, planned) << "seed " << seed;
        for (const HBGObject& v : vertices) EXPECT_TRUE(v->has_flag(gflag::kDefined));
    }
    // More than 100 graphs must be solved, or the checks above would have run too seldom.
    EXPECT_GT(succeeded, kGraphs / 2);
}

TEST(GraphWithEngine, TheCompositeVertexTakesItsUnusedPointsWithIt) {
    constraint_engine engine;
    HBGObject a(new TestVertex(gtype::kPoint, gcategory::kPoint, "a"));
    HBGObject b(new TestVertex(gtype::kPoint, gcategory::kPoint, "b"));
    HBGObject c(new TestVertex(gtype::kPoint, gcategory::kPoint, "c"));
    for (const HBGObject* p : {&a, &b, &c}) engine.AddObject(p->get());
    HBGObject segment(new TestCompositeVertex(a.get(), b.get()));
    engine.AddObject(segment.get());
    HBGObject bc(
        new TestEdge(gtype::kDistance, gcategory::kIncidenceTangencyDistance, b.get(), c.get()));
    engine.AddObject(bc.get());
    // Only the segment is marked by hand; the marks on its points are read before the purge.
    engine.MarkForDeletion(segment.get());
    EXPECT_TRUE(a->is_removed());
    EXPECT_FALSE(b->is_removed());  // the distance to c still uses it
    engine.PurgeMarkedObjects(nullptr);
    // Of the five objects added, the segment and a are gone; b, c and their distance remain.
    EXPECT_EQ(engine.Objects().count(), 3);
}

}  // namespace test_graph_with_engine
}  // namespace qb
