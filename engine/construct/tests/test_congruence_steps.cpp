// The congruence steps on seeded figures: the exact locus is the drawn locus, and the
// exact copied length is the drawn length.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/construct/congruence_steps.h"
#include "engine/construct/tests/sym_step_figure.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"

namespace qb {
namespace test_congruence_steps {

using test_figures::ExactFigure;
using test_figures::ExpectExactLineIsDrawn;

constexpr double kTol = 1e-9;

double Length(const gobject& a, const gobject& b) {
    const s_vector d = b.as_point() - a.as_point();
    return std::hypot(d.x.GetValue(), d.y.GetValue());
}

TEST(CongruenceSteps, LociFollowTheSeededFigures) {
    ExactFigure f;
    for (int round = 0; round < 20; ++round) {
        gpoint* p = f.point();
        gpoint* a = f.point();
        gpoint* b = f.point();
        HBGObject pa(new gsegment(p, a));
        HBGObject pb(new gsegment(p, b));
        // The isosceles pair with P missing: P's locus is the bisector of A and B.
        HBGObject isosceles(new SymGCongruence3(&f.solver, pa.get(), pb.get(), p));
        SymConstructCongruenceMidpoint middle(&f.solver, a, b, isosceles.get());
        middle.prepare();
        middle.evaluate();
        ExpectExactLineIsDrawn(*isosceles);

        // Two segments AB and CD with D missing: D lies at |AB| from C. (The exact form
        // runs through the engine's provider: see the engine's congruence plans.)
        gpoint* c = f.point();
        gpoint* d = f.point();
        HBGObject ab(new gsegment(a, b));
        HBGObject cd(new gsegment(c, d));
        HBGObject four(new gcongruence4(ab.get(), cd.get()));
        HBGObject auxiliary(new gdistance(d, four.get(), HBReal(0.0)));
        construct_congruence_endpoint end(a, b, c, auxiliary.get(), four.get());
        end.prepare();
        const double length = Length(*a, *b);
        EXPECT_NEAR(static_cast<edge&>(*auxiliary).edge_result_value().GetValue(), length, kTol);
        EXPECT_NEAR(Length(*four, *c), 0.0, kTol);
        EXPECT_TRUE(end.solution_found());

        // Without A the locus is unknown: the distance and the locus lose their value.
        a->set_flag(gflag::kDefined, false);
        ASSERT_FALSE(end.inputs_known());
        end.mark_undefined();
        EXPECT_FALSE(auxiliary->has_flag(gflag::kDefined));
        EXPECT_FALSE(four->has_flag2(gflag2::kExists));
        EXPECT_FALSE(end.solution_found());
        a->set_flag(gflag::kDefined, true);
    }
}

}  // namespace test_congruence_steps
}  // namespace qb
