// The exact-only curve steps: a locus rebuilt from its traced point, and curves that take
// the equation of their equation edge.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/construct/curve_equation_steps.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/loci.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_curve_equations.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_curve_equation_steps {

using test_doubles::Keep;
using test_doubles::RecordingVariableProvider;

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }
SymScalar Num(double value) { return SymScalar(HBReal(value)); }

// A point with an exact position.
class TracedPoint : public gpoint {
  public:
    explicit TracedPoint(SymGeometricSolver* solver) : part_(solver, kSymValuePoint) {}
    SymBasicGeomObj* symbolic_part() override { return &part_; }
    SymBasicGeomObj& part() { return part_; }

  private:
    SymBasicGeomObj part_;
};

struct Fixture {
    Keep keep;
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
};

// An undefined traced point: the inputs are unknown, the curve loses its defined and
// exists bits and the solution flags stay; once defined, the equations are the point's.
TEST(SymConstructLocus, FollowsTheTracedPoint) {
    Fixture f;
    const SymScalar t = Var(L"t", 0.5);
    auto* point = f.keep(new TracedPoint(&f.solver));
    point->part().set_point(SymPoint(t, t * t));
    point->set_flag(gflag::kDefined, false);
    auto* locus = f.keep(new SymGLocus(&f.solver, point, t, HBReal(-2), HBReal(2)));
    locus->set_flag(gflag::kDefined, true);
    locus->set_flag2(gflag2::kExists, true);
    auto* dependency = f.keep(new gdependency(locus, point));
    SymConstructLocus step(&f.solver, locus, dependency);
    step.prepare();
    EXPECT_FALSE(step.inputs_known());
    step.mark_undefined();
    EXPECT_FALSE(locus->has_flag(gflag::kDefined));
    EXPECT_FALSE(locus->has_flag2(gflag2::kExists));
    EXPECT_TRUE(step.solution_found());
    EXPECT_TRUE(step.had_solution());

    point->set_flag(gflag::kDefined, true);
    step.prepare();
    ASSERT_TRUE(step.inputs_known());
    step.evaluate();
    EXPECT_TRUE(locus->has_flag(gflag::kDefined));
    EXPECT_TRUE(locus->has_flag2(gflag2::kExists));
    EXPECT_TRUE(locus->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_EQ(locus->y_expression().ToText(), (t * t).ToText());
    EXPECT_EQ(step.output_object().get(), locus);
}

// y = a x^2 from the edge: the graph's parameters are (a).
TEST(SymConstructFunctionEquation, FunctionGraphTakesTheEquationAndItsParameters) {
    Fixture f;
    const SymScalar x = Var(L"x", 0);
    const SymScalar a = Var(L"a", 2);
    auto* graph = f.keep(new SymGFunction(&f.solver, x, x));
    graph->set_flag(gflag::kDefined, false);
    auto* e = f.keep(new SymFunctionEquation(graph, a * x * x, x));
    SymConstructFunctionEquation step(&f.solver, graph, e);
    EXPECT_TRUE(step.inputs_known());
    step.prepare();
    step.evaluate();
    EXPECT_TRUE(graph->has_flag(gflag::kSymbolicValueKnown));
    ASSERT_EQ(graph->parameter_count(), 1);
    EXPECT_EQ(graph->GetParameter(0).ToText(), L"a");
    EXPECT_EQ(graph->expression().ToText(), (a * x * x).ToText());
    // The step sets no defined or exists bit of its own.
    EXPECT_FALSE(graph->has_flag(gflag::kDefined));

    step.mark_undefined();
    EXPECT_FALSE(step.solution_found());
    EXPECT_TRUE(step.had_solution());
}

// r = 2 in degree mode: the point at 90 is (0, 2).
TEST(SymConstructFunctionEquation, PolarFunctionInDegrees) {
    Fixture f;
    const SymScalar theta = Var(L"θ", 0);
    auto* polar =
        f.keep(new SymGPolarFunction(&f.solver, Num(1), theta, HBReal(0), HBReal(360), true));
    auto* e = f.keep(new SymFunctionEquation(polar, Num(2), theta));
    SymConstructFunctionEquation step(&f.solver, polar, e);
    step.evaluate();
    EXPECT_TRUE(polar->has_flag(gflag::kSymbolicValueKnown));
    const s_point at90 = polar->point_at_parameter(HBReal(90));
    EXPECT_NEAR(at90.x.GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(at90.y.GetValue(), 2.0, 1e-12);
}

// A draggable parametric curve takes both equations and collects its parameters again;
// a curve of another kind only gets its symbolic-value bit.
TEST(SymConstructFunctionEquation, ParametricCurvesAndOtherKinds) {
    Fixture f;
    const SymScalar t = Var(L"t", 0);
    const SymScalar r = Var(L"r", 3);
    auto* curve =
        f.keep(new SymGDraggableParametricCurve(&f.solver, t, t, t, HBReal(0), HBReal(1)));
    auto* e = f.keep(new SymParametricEquations(curve, r * t, r, t));
    SymConstructFunctionEquation step(&f.solver, curve, e);
    step.evaluate();
    EXPECT_EQ(curve->x_expression().ToText(), (r * t).ToText());
    ASSERT_EQ(curve->parameter_count(), 1);
    EXPECT_EQ(curve->GetParameter(0).ToText(), L"r");

    auto* point = f.keep(new gpoint());
    auto* other = f.keep(new SymParametricEquations(point, r * t, r, t));
    SymConstructFunctionEquation none(&f.solver, point, other);
    none.evaluate();
    EXPECT_TRUE(point->has_flag(gflag::kSymbolicValueKnown));
}

}  // namespace test_curve_equation_steps
}  // namespace qb
