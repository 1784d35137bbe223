// Points given coordinates that are no numbers (NaN, an infinity) through the engine's
// operations have no place: after solving they are not defined, nor is anything built
// on them, while the rest of the figure keeps its values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/constraint/constraint_engine.h"
#include "engine/graph/graph_flags.h"

namespace qb {
namespace test_non_finite_points {

bool Defined(const HBGObject& object) { return object && object->has_flag(gflag::kDefined); }

TEST(NonFinitePoints, NothingBuiltOnThemIsDefined) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double x, y;
    } cases[] = {{"NaN x", nan, 1},
                 {"NaN y", 1, nan},
                 {"infinite x", inf, 1},
                 {"minus infinite y", 1, -inf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        constraint_engine engine;
        engine.SetupNamespaces();
        const auto point = [&](double x, double y) {
            return engine.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
        };
        const HBGObject bad = point(c.x, c.y);
        const HBGObject a = point(0, 0);
        const HBGObject b = point(4, 0);
        const HBGObject m = point(1, 1);
        const HBGObject segment = engine.AddSegment(bad, a, false);
        const HBGObject circle = engine.AddCircle(a, bad, false);
        ASSERT_TRUE(engine.AddMidpoint(bad, b, m));
        const HBGObject sound = engine.AddSegment(a, b, false);
        engine.ResolveConstraints(false);
        EXPECT_FALSE(Defined(bad));
        EXPECT_FALSE(Defined(segment));
        EXPECT_FALSE(Defined(circle));
        EXPECT_FALSE(Defined(m));
        // The rest of the figure is untouched.
        EXPECT_TRUE(Defined(a));
        EXPECT_TRUE(Defined(b));
        EXPECT_TRUE(Defined(sound));
        EXPECT_EQ(b->as_point().x.GetValue(), 4.0);
    }
}

}  // namespace test_non_finite_points
}  // namespace qb
