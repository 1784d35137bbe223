// Curves whose equations come from the figure: a function graph, a polar function and a
// draggable parametric curve take the equation of their equation edge, and a locus is
// rebuilt from the point it traces, each planned and solved by the engine.

#include <gtest/gtest.h>

#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/loci.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_curve_equations.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/symbolic/sym_vertices.h"

namespace qb {
namespace test_curves_following_equations {

// Fixture for curves that start with a placeholder equation. A test adds the curve and the edge or
// point it follows, calls Solve, then reads the expressions back from the curve, so a value
// differing from the placeholder must have come through the solve.
class CurvesFollowingEquations : public ::testing::Test {
  protected:
    CurvesFollowingEquations() { engine.SetupNamespaces(); }
    template <typename T>
    T* Add(T* object) {
        // The handle is stored before the engine is given the object, so the returned raw pointer
        // stays usable for the whole test, even when the expectation below fails, since
        // EXPECT_TRUE does not stop the test.
        held.emplace_back(object);
        EXPECT_TRUE(engine.AddObject(object));
        return object;
    }
    SymGeometricSolver* Solver() { return &engine.SymbolicSolver(); }

    constraint_engine engine;
    // Declared after the engine, so these handles are released first, while the engine and its
    // solver still exist.
    std::vector<HBGObject> held;
};

TEST_F(CurvesFollowingEquations, AFunctionGraphTakesItsEdgesEquation) {
    const SymScalar x(L"x", HBReal(0));
    const SymScalar a(L"a", HBReal(2));
    // The graph starts as y = x, so finding a*x*x after the solve shows that the edge's equation
    // replaced it.
    auto* graph = Add(new SymGFunction(Solver(), x, x));
    auto* equation = Add(new SymFunctionEquation(graph, a * x * x, x));
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    EXPECT_TRUE(graph->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_EQ(graph->expression().ToText(), (a * x * x).ToText());
    // Only a counts as a parameter; x is the graph's variable. The assertion also guards the index
    // 0 read below.
    ASSERT_EQ(graph->parameter_count(), 1);
    EXPECT_EQ(graph->GetParameter(0).ToText(), L"a");
    // The edge's parameter is given a value: the next solve follows the new equation.
    equation->set_component(0, SymScalar(5));
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    // Compared with the edge's current equation instead of a literal, so the test does not depend
    // on how the substituted 5 is printed.
    EXPECT_EQ(graph->expression().ToText(), equation->equation().ToText());
    EXPECT_FALSE(graph->expression().Contains(a));
}

TEST_F(CurvesFollowingEquations, PolarAndParametricCurvesTakeTheirEdgesEquations) {
    const SymScalar theta(L"\u03b8", HBReal(0));
    auto* polar =
        Add(new SymGPolarFunction(Solver(), SymScalar(1), theta, HBReal(0), HBReal(360), true));
    Add(new SymFunctionEquation(polar, SymScalar(2), theta));
    const SymScalar t(L"t", HBReal(0));
    const SymScalar r(L"r", HBReal(3));
    auto* curve = Add(new SymGDraggableParametricCurve(Solver(), t, t, t, HBReal(0), HBReal(1)));
    Add(new SymParametricEquations(curve, r * t, r, t));
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    // The parameter is in degrees here: radius 2 at 90 gives (2 cos 90°, 2 sin 90°) = (0, 2),
    // whereas the placeholder radius 1 would give y = 1.
    const s_point at90 = polar->point_at_parameter(HBReal(90));
    EXPECT_NEAR(at90.x.GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(at90.y.GetValue(), 2.0, 1e-12);
    EXPECT_EQ(curve->x_expression().ToText(), (r * t).ToText());
    EXPECT_EQ(curve->y_expression().ToText(), L"r");
}

TEST_F(CurvesFollowingEquations, ALocusIsRebuiltFromItsTracedPoint) {
    const SymVector at(SymScalar(HBReal(1)), SymScalar(HBReal(2)), false);
    auto* point = Add(new SymGPoint(Solver(), at));
    const SymScalar t(L"t", HBReal(0));
    auto* locus = Add(new SymGLocus(Solver(), point, t, HBReal(-1), HBReal(1)));
    Add(new gdependency(locus, point));
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    EXPECT_TRUE(locus->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_TRUE(locus->has_flag2(gflag2::kExists));
    const SymPoint traced = SymBasicGeomObjOf(point)->ToSymPoint();
    EXPECT_EQ(locus->x_expression().ToText(), traced.X().ToText());
    EXPECT_EQ(locus->y_expression().ToText(), traced.Y().ToText());
}

}  // namespace test_curves_following_equations
}  // namespace qb
