// The example of engine/README.md, compiled and checked: the block between the two marks
// is the README's code, word for word (change both together). The checks after it compare
// the figure and the measurements with plain formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"

namespace qb {
namespace test_readme_example {

TEST(ReadmeExample, BuildsSolvesDragsAndMeasuresAFigure) {
    // --- README example begins ---
    // An engine with its document-facing part: names, the user's variables, exact values.
    constraint_engine engine;
    engine.SetupNamespaces();

    // Three free points, named A, B and C from the point series.
    const HBGObject a = engine.AddPoint(SymScalar(0), SymScalar(0), true);
    const HBGObject b = engine.AddPoint(SymScalar(4), SymScalar(0), true);
    const HBGObject c = engine.AddPoint(SymScalar(1), SymScalar(3), true);
    // The segment AB and the circle about A through B.
    const HBGObject ab = engine.AddSegment(a, b, true);
    const HBGObject circle = engine.AddCircle(a, b, true);

    // Constraints: |AB| = d, a user variable now 4; C on the circle; |BC| = 3.
    bool accepted = false;
    engine.AddDistance(a, b, SymScalar(L"d", HBReal(4.0)), accepted);
    engine.AddIncidence(c, circle, accepted);
    engine.AddDistance(b, c, SymScalar(3), accepted);

    // Solve: 0 when every object is constructed, 1 when the figure cannot be.
    const graph_result status = engine.ResolveConstraints(false);
    const s_point where = c->as_point();  // C's numbers after the solve

    // Drag: select, move by the pointer's displacement, solve with the plan kept.
    engine.MarkForRemoval(b);
    engine.DragSelection(s_vector(HBReal(0.0), HBReal(1.0)));
    engine.ResolveConstraints(true);
    engine.ClearRemovalMarks();

    // Exact measurements in the figure's variables: the circle's area, pi d^2, and the
    // triangle's area; each result is the caller's own copy.
    SymScalar circleArea = engine.MeasureArea(circle);
    SymScalar triangleArea = engine.MeasurePolygonArea({a, b, c});
    const std::wstring text = circleArea.ToText();
    // Their values: for the variables as they are now, and for d = 5 (a variable d of our
    // own takes the place of the result's d).
    triangleArea.Reevaluate();
    const double triangleNow = triangleArea.Value().GetValue();
    const SymScalar d(L"d", HBReal(0.0));
    triangleArea.UseVariableInstance(d);
    const double triangleAt5 = triangleArea.EvaluateAt(d, HBReal(5.0)).GetValue();
    // --- README example ends ---

    ASSERT_TRUE(accepted);
    EXPECT_EQ(status, kGraphSolved);
    EXPECT_EQ(a->name().GetText(), L"A");
    EXPECT_EQ(c->name().GetText(), L"C");
    // C after the solve: where the circles |AC| = 4 and |BC| = 3 meet, on the side where
    // it was drawn.
    EXPECT_NEAR(where.x.GetValue(), 23.0 / 8.0, 1e-9);
    EXPECT_NEAR(where.y.GetValue(), std::sqrt(16.0 - 23.0 * 23.0 / 64.0), 1e-9);
    // After the drag every constraint holds again, and d is still 4.
    const s_point pa = a->as_point(), pb = b->as_point(), pc = c->as_point();
    const auto length = [](const s_point& p, const s_point& q) {
        return std::hypot((q.x - p.x).GetValue(), (q.y - p.y).GetValue());
    };
    EXPECT_NEAR(length(pa, pb), 4.0, 1e-9);
    EXPECT_NEAR(length(pa, pc), 4.0, 1e-9);
    EXPECT_NEAR(length(pb, pc), 3.0, 1e-9);
    // The measurements agree with the plain formulas (Heron for the triangle of sides d,
    // d and 3: 3/4 sqrt(4 d^2 - 9)).
    EXPECT_NE(text.find(L"d"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_NEAR(circleArea.Value().GetValue(), 16.0 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(triangleNow, 0.75 * std::sqrt(4.0 * 16.0 - 9.0), 1e-9);
    EXPECT_NEAR(triangleAt5, 0.75 * std::sqrt(4.0 * 25.0 - 9.0), 1e-9);
    (void)ab;
}

}  // namespace test_readme_example
}  // namespace qb
