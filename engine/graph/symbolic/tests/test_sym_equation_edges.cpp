#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/rvalue.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_curve_equations.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/tests/expression_object.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_sym_equation_edges {

using test_doubles::Keep;
using test_doubles::LinkingEngineServices;
using test_doubles::RecordingVariableProvider;

using test_doubles::ExpressionObject;

// An engine that makes one expression object for each value with variables, as the
// constraint engine does.
class ExpressionEngine : public LinkingEngineServices {
  public:
    bool DependOnExpression(const SymScalar& value, HBGObject& out) override {
        if (value.IsEmpty() || value->IsConstant()) return false;
        out = HBGObject(new ExpressionObject());
        made_.push_back(out);
        return true;
    }

  private:
    std::vector<HBGObject> made_;
};

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }
SymScalar Num(double value) { return SymScalar(HBReal(value)); }

ExpressionObject* ExpressionOf(const VectorSymEdge& e, int32_t i) {
    return static_cast<ExpressionObject*>(e.expression_object(i).get());
}

struct Fixture {
    Keep keep;
    ExpressionEngine engine;
    RecordingVariableProvider provider;
};

// 2x + 2y + c = 0 with c = -4 measured on x + y - 2 = 0 (which the line keeps with a
// unit normal): the factor 2 sqrt 2 comes from the constant components, and c's
// expression object receives -4, not the measured -sqrt 2.
TEST(SymLineEquation, HomogeneousComponentsAreScaledToTheExactEquation) {
    Fixture f;
    gline* line = f.keep(new gline(s_line(1, 1, -2)));
    const SymLine exact(Num(2), Num(2), Var(L"c", -4), false);
    auto* e = f.engine.Add(f.keep(new SymLineEquation(line, exact, Var(L"eq", 0), false)));
    const VectorSymEdge::ScaleFactor scale = e->scale_factor();
    ASSERT_TRUE(scale.found);
    EXPECT_NEAR(scale.factor.GetValue(), 2 * std::sqrt(2.0), 1e-12);
    e->reset_symbolic(f.provider);
    EXPECT_FALSE(e->expression_object(0));
    EXPECT_FALSE(e->expression_object(1));
    ASSERT_TRUE(e->expression_object(2));
    ASSERT_EQ(ExpressionOf(*e, 2)->received().size(), 1u);
    EXPECT_NEAR(ExpressionOf(*e, 2)->received()[0], -4.0, 1e-12);
    EXPECT_TRUE(e->has_symbolic_variables());
    EXPECT_TRUE(e->is_homogeneous());
    EXPECT_TRUE(e->any_coefficient_constant());

    // The engine solves c = -6: the stored line is 2x + 2y - 6 = 0 normalised.
    ExpressionOf(*e, 2)->solve_to(-6);
    e->update_from_results(f.provider);
    const s_line stored = e->as_line();
    EXPECT_NEAR(stored.n.x.GetValue(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(stored.c.GetValue(), -6 / std::sqrt(8.0), 1e-12);
    EXPECT_DOUBLE_EQ(e->symbolic_line().Constant().Value().GetValue(), -6.0);

    // A fixed-form equation never reports a constant coefficient.
    auto* fixed = f.keep(new SymLineEquation(line, exact, Var(L"eq", 0), true));
    EXPECT_FALSE(fixed->any_coefficient_constant());
    EXPECT_TRUE(fixed->fixed_form());
}

// A homogeneous edge whose usable numbers are all below 1e-8 has no factor; a
// component with an expression object serves only when no other does.
TEST(SymLineEquation, ScaleFactorFallsBackToSolvedComponentsThenToOne) {
    Fixture f;
    gline* line = f.keep(new gline(s_line(0, 1, -2)));
    const SymLine exact(Num(0), Var(L"b", 3), Num(0), false);
    auto* e = f.engine.Add(f.keep(new SymLineEquation(line, exact, Var(L"eq", 0), false)));
    e->reset_symbolic(f.provider);
    ASSERT_TRUE(e->expression_object(1));
    VectorSymEdge::ScaleFactor scale = e->scale_factor();
    ASSERT_TRUE(scale.found);
    EXPECT_DOUBLE_EQ(scale.factor.GetValue(), 3.0);

    gline* horizontal = f.keep(new gline(s_line(1, 0, 0)));
    auto* none = f.keep(new SymLineEquation(horizontal, exact, Var(L"eq", 0), false));
    scale = none->scale_factor();
    EXPECT_FALSE(scale.found);
    EXPECT_EQ(scale.factor.GetValue(), 1.0);
}

// Centre (1, 2), radius 3: D = -2, E = -4, F = -4, and back.
TEST(SymCircleEquation, MeasuresAndRebuildsTheCircle) {
    Fixture f;
    gbasic_circle* circle = f.keep(new gbasic_circle(s_circle(1, 2, 3)));
    SymCircle exact(Var(L"p", 0), Var(L"q", 0), Num(1));
    auto* e = f.keep(new SymCircleEquation(circle, exact, Var(L"eq", 0)));
    EXPECT_DOUBLE_EQ(e->measured_component(0).GetValue(), -2.0);
    EXPECT_DOUBLE_EQ(e->measured_component(1).GetValue(), -4.0);
    EXPECT_DOUBLE_EQ(e->measured_component(2).GetValue(), -4.0);
    EXPECT_FALSE(e->is_homogeneous());

    e->set_numeric_components({HBReal(-2), HBReal(-4), HBReal(-4)});
    const s_circle back = e->as_circle();
    EXPECT_DOUBLE_EQ(back.center.x.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(back.center.y.GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(back.radius.GetValue(), 3.0);
    EXPECT_TRUE(e->is_real());
    EXPECT_DOUBLE_EQ(e->symbolic_circle().radius.Value().GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(e->symbolic_circle().d.Value().GetValue(), -2.0);
}

// x^2 + y^2 + 2 = 0 has no real points: the radius is 0 (not the stale 3) and the edge
// says so, so the circle step can leave the circle undefined.
TEST(SymCircleEquation, NoRealCircleGivesRadiusZeroAndIsReported) {
    Fixture f;
    gbasic_circle* circle = f.keep(new gbasic_circle(s_circle(1, 2, 3)));
    auto* e = f.keep(new SymCircleEquation(circle, SymCircle(Num(1), Num(2), Num(3)), Num(0)));
    e->set_numeric_components({HBReal(0), HBReal(0), HBReal(2)});
    EXPECT_FALSE(e->is_real());
    EXPECT_EQ(e->as_circle().radius.GetValue(), 0.0);
    // A point circle is real.
    e->set_numeric_components({HBReal(0), HBReal(0), HBReal(0)});
    EXPECT_TRUE(e->is_real());
}

// The components follow the coefficient order of the conic (x^2, y^2, xy, x, y, 1), the
// measured ones are the drawn conic's, and the factor matches the two scales.
TEST(SymEllipseEquation, ComponentsAgreeWithTheDrawnConicUpToTheFactor) {
    Fixture f;
    // 2x^2 + 8y^2 - 8 = 0 drawn as x^2 + 4y^2 - 4 = 0.
    const s_ellipse drawn(HBReal(1), HBReal(4), HBReal(0), HBReal(0), HBReal(0), HBReal(-4));
    auto* conic = f.keep(new gellipse(drawn));
    conic->set_flag(gflag::kDefined, true);
    const SymEllipse exact(nullptr, Var(L"a", 2), Num(8), Num(0), Num(0), Num(0), Num(-8));
    auto* e = f.engine.Add(f.keep(new SymEllipseEquation(conic, exact, Var(L"eq", 0))));
    EXPECT_EQ(e->count(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(e->measured_component(i).GetValue(), drawn.Coefficient(i).GetValue()) << i;
    }
    e->reset_symbolic(f.provider);
    ASSERT_TRUE(e->expression_object(0));
    for (int32_t i = 1; i < 6; ++i) EXPECT_FALSE(e->expression_object(i)) << i;
    EXPECT_DOUBLE_EQ(ExpressionOf(*e, 0)->received().at(0), 2.0);

    // a solved to 4: 4x^2 + 8y^2 - 8 = 0, the circle-like ellipse x^2/2 + y^2 = 1.
    ExpressionOf(*e, 0)->solve_to(4);
    e->update_from_results(f.provider);
    const s_ellipse stored = e->ellipse();
    EXPECT_EQ(stored.kind, ConicKind::Ellipse);
    EXPECT_NEAR(stored.MajorSemiAxis().GetValue(), std::sqrt(2.0), 1e-12);
    EXPECT_DOUBLE_EQ(e->symbolic_ellipse().CoefficientA().Value().GetValue(), 4.0);
    EXPECT_TRUE(e->any_coefficient_constant());
}

// Coordinates (2, u).
TEST(SymCoordinates, ConstantComponentsAndTheProtocol) {
    Fixture f;
    gpoint* p = f.keep(new gpoint(s_point(2, 5)));
    auto* e = f.engine.Add(f.keep(new SymCoordinates(p, SymVector(Num(2), Var(L"u", 3), false))));
    EXPECT_TRUE(e->any_component_constant());
    EXPECT_FALSE(e->all_components_constant());
    EXPECT_FALSE(e->is_homogeneous());
    EXPECT_DOUBLE_EQ(e->coordinates().y.GetValue(), 3.0);
    e->reset_symbolic(f.provider);
    ASSERT_TRUE(e->expression_object(1));
    EXPECT_DOUBLE_EQ(ExpressionOf(*e, 1)->received().at(0), 5.0);  // measured, unscaled
    e->collect_symbolic(f.engine);
    EXPECT_EQ(f.engine.count("MarkChanged"), 1);

    ExpressionOf(*e, 1)->solve_to(7);
    e->update_from_results(f.provider);
    EXPECT_DOUBLE_EQ(e->coordinates().y.GetValue(), 7.0);
    SymScalarList variables;
    e->update_variables(variables);
    EXPECT_EQ(variables.Count(), 2);

    const HBGObject copy = e->new_instance(p, nullptr);
    EXPECT_EQ(copy->type_code(), gtype::kCoordinates);
    EXPECT_EQ(dynamic_cast<SymCoordinates*>(copy.get()), nullptr);
    EXPECT_DOUBLE_EQ(copy->as_vector().y.GetValue(), 7.0);
}

TEST(SymVectorDifference, MeasuresTheDifferenceAndVisitsAsOne) {
    Fixture f;
    gpoint* a = f.keep(new gpoint(s_point(1, 1)));
    gpoint* b = f.keep(new gpoint(s_point(4, 5)));
    auto* e = f.keep(new SymVectorDifference(a, b, SymVector(Var(L"s", 3), Num(4), false)));
    EXPECT_DOUBLE_EQ(e->measured_component(0).GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(e->measured_component(1).GetValue(), 4.0);
    e->set_numeric_components({HBReal(6), HBReal(8)});
    EXPECT_DOUBLE_EQ(e->difference().x.GetValue(), 6.0);
    EXPECT_DOUBLE_EQ(e->symbolic_vector().X().Value().GetValue(), 6.0);
    struct Visitor : SymEdgeVisitor {
        int plain = 0, difference = 0;
        void visit(gobject&) override { ++plain; }
        void visit_vector_difference(gobject&) override { ++difference; }
    } visitor;
    e->accept(visitor);
    EXPECT_EQ(visitor.difference, 1);
    EXPECT_EQ(visitor.plain, 0);
}

// y = a x + b with curve variable x: components a then b; component 0 := 3 rewrites
// the equation.
TEST(SymFunctionEquation, ComponentsAreTheOtherVariablesInCanonicalOrder) {
    Fixture f;
    gpoint* curve = f.keep(new gpoint());
    const SymScalar x = Var(L"x", 0);
    const SymScalar a = Var(L"a", 2);
    const SymScalar b = Var(L"b", 1);
    auto* e = f.keep(new SymFunctionEquation(curve, b + a * x, x));
    ASSERT_EQ(e->count(), 2);
    EXPECT_EQ(e->component(0).ToText(), L"a");
    EXPECT_EQ(e->component(1).ToText(), L"b");
    EXPECT_TRUE(e->component(2).IsEmpty());
    EXPECT_EQ(e->type_code(), 86);
    EXPECT_EQ(e->ce_type(), 42);
    EXPECT_EQ(e->weight(), 1);
    EXPECT_FALSE(e->new_instance(curve, nullptr));
    e->set_component(0, Num(3));
    EXPECT_EQ(e->equation().ToText(), (b + Num(3) * x).ToText());
    // The measured number of a variable that is no curve parameter is its own value.
    EXPECT_DOUBLE_EQ(e->measured_component(1).GetValue(), 1.0);
}

TEST(SymParametricEquations, GatherBothEquationsAndSubstituteInBoth) {
    Fixture f;
    gpoint* curve = f.keep(new gpoint());
    const SymScalar t = Var(L"t", 0);
    const SymScalar r = Var(L"r", 2);
    const SymScalar k = Var(L"k", 1);
    auto* e = f.keep(new SymParametricEquations(curve, r * t, k + r, t));
    ASSERT_EQ(e->count(), 2);
    EXPECT_EQ(e->component(0).ToText(), L"k");
    EXPECT_EQ(e->component(1).ToText(), L"r");
    e->set_numeric_components({HBReal(5), HBReal(4)});
    EXPECT_DOUBLE_EQ(e->y_equation().Value().GetValue(), 9.0);
    e->set_component(1, Num(2));
    EXPECT_EQ(e->x_equation().ToText(), (Num(2) * t).ToText());
    EXPECT_EQ(e->y_equation().ToText(), (k + Num(2)).ToText());
    SymScalarList variables;
    e->update_variables(variables);
    EXPECT_EQ(variables.Count(), 2);
}

}  // namespace test_sym_equation_edges
}  // namespace qb
