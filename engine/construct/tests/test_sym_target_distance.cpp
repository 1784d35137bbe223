// A numeric-only run asks whether an edge has an exact target distance without building it:
// the answer must be the one building it gives, for every pair of end kinds and every edge
// type a circle or line step meets, on both sides.

#include <gtest/gtest.h>

#include <vector>

#include "engine/construct/sym_line_constructions.h"
#include "engine/construct/tests/step_figure.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"

namespace qb {
namespace test_sym_target_distance {

using test_figures::StepFigure;

TEST(SymTargetDistance, ItsExistenceIsKnownWithoutBuildingIt) {
    StepFigure figure;
    const std::vector<gobject*> ends = {
        figure.point(0, 0),
        figure.line(0, 1, 2, 1),
        figure.add<gsegment>(figure.point(4, 4), figure.point(5, 6)),
        figure.circle(3, 0, 1.5),
        figure.free_circle(-3, 1, 2),
    };
    int withDistance = 0;
    int without = 0;
    for (gobject* a : ends) {
        for (gobject* b : ends) {
            const std::vector<edge*> edges = {
                figure.add<gincidence>(a, b),
                figure.add<gtangency>(a, b),
                figure.add<gdistance>(a, b, HBReal(2.0)),
                figure.add<gellipse_tangency>(a, b),
            };
            for (const edge* e : edges) {
                const bool known = has_sym_signed_target_distance(*e);
                for (const int32_t side : {-1, 1}) {
                    EXPECT_EQ(known, !sym_signed_target_distance(*e, side).IsEmpty())
                        << "edge type " << e->type_code() << ", ends " << a->value_kind() << " "
                        << b->value_kind() << ", side " << side;
                }
                ++(known ? withDistance : without);
            }
        }
    }
    EXPECT_GT(withDistance, 0);
    EXPECT_GT(without, 0);
}

}  // namespace test_sym_target_distance
}  // namespace qb
