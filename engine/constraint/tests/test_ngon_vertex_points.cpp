// A vertex point tied to a plain n-gon by its point edge alone is built from the n-gon:
// vertex k is vertex 0 turned about the centre by -2 pi k / n.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/regular_ngons.h"

namespace qb {
namespace test_ngon_vertex_points {

TEST(NgonVertexPoints, APointOnAPlainNgonIsItsVertex) {
    constraint_engine engine;
    std::vector<HBGObject> keep;
    const auto add = [&](gobject* object) {
        keep.emplace_back(object);
        EXPECT_TRUE(engine.AddObject(object));
        return object;
    };
    gobject* centre = add(new gpoint(s_point(HBReal(1.0), HBReal(1.0))));
    gobject* first = add(new gpoint(s_point(HBReal(3.0), HBReal(1.0))));
    for (gobject* held : {centre, first}) {
        held->set_pin(gpin::kFixed, true);
        held->set_pin(gpin::kPinned, false);
    }
    gobject* ngon = add(new gngon(centre, first, 4));
    add(new gngon_center(ngon, centre));
    add(new gngon_point(ngon, first, 0));
    // Drawn away from where the square puts them.
    gobject* third = add(new gpoint(s_point(HBReal(0.0), HBReal(0.0))));
    add(new gngon_point(ngon, third, 3));
    gobject* second = add(new gpoint(s_point(HBReal(0.0), HBReal(0.0))));
    add(new gngon_point(ngon, second, -2));

    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    // Vertex 3 is a quarter turn on (+pi/2 about the centre); -2 stands for vertex 2.
    EXPECT_NEAR(third->as_point().x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(third->as_point().y.GetValue(), 3.0, 1e-9);
    EXPECT_NEAR(second->as_point().x.GetValue(), -1.0, 1e-9);
    EXPECT_NEAR(second->as_point().y.GetValue(), 1.0, 1e-9);
}

}  // namespace test_ngon_vertex_points
}  // namespace qb
