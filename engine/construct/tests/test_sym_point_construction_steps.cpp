/*
 * Runs the symbolic midpoint, proportional, reflection, bisector and on-curve steps, and checks
 * that the exact value they write agrees with the drawn one. An ExactFigure supplies the inputs,
 * the empty outputs and the solver that the steps share; the tests then evaluate a step and
 * inspect its output. Reflection and on-curve steps are prepared before they are evaluated, the
 * others are evaluated directly. Objects made with new go into f.held or an HBGObject, which keeps
 * them alive while the steps use them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/construct/sym_point_construction_steps.h"
#include "engine/construct/tests/step_figure.h"
#include "engine/construct/tests/sym_step_figure.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_sym_point_construction_steps {

using test_doubles::RecordingVariableProvider;
using test_figures::Exact;
using test_figures::ExactFigure;
using test_figures::ExpectExactLineIsDrawn;
using test_figures::ExpectExactPointIsDrawn;
using test_figures::LineThrough;
using test_figures::P;

constexpr double kTol = 1e-9;

TEST(SymPointSteps, ExactPointsAreTheDrawnPointsOnSeededFigures) {
    ExactFigure f;
    for (int round = 0; round < 20; ++round) {
        gpoint* a = f.point();
        gpoint* b = f.point();
        // Both flag values must give a usable midpoint. The output is fresh on each pass, so the
        // second check cannot succeed on what the first pass wrote.
        for (const int32_t flag : {0, 1}) {
            gpoint* out = f.empty_point();
            SymConstructMidpoint step(&f.solver, a, b, out, flag);
            step.evaluate();
            ExpectExactPointIsDrawn(*out);
            EXPECT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
        }
        const double ratio = f.uniform() / 5;
        // The relation's own third point is a spare. The steps below write to out instead, so the
        // three roles do not disturb each other.
        auto* relation = new gproportionalpoint(a, b, f.empty_point(), HBReal(ratio));
        f.held.emplace_back(relation);
        // The role picks which of the relation's three points is solved, 0 being the first. The
        // same a and b serve as the two known points each time, so only the agreement of exact and
        // drawn output is checked, not a position relative to a and b.
        for (const int32_t role : {0, 1, 2}) {
            gpoint* out = f.empty_point();
            SymConstructProportionalpoint step(&f.solver, a, b, out, relation, role);
            step.evaluate();
            ExpectExactPointIsDrawn(*out);
        }
        gline* mirror = f.line();
        gpoint* image = f.empty_point();
        SymConstructReflection reflect(&f.solver, a, mirror, image);
        reflect.prepare();
        reflect.evaluate();
        ExpectExactPointIsDrawn(*image);
    }
}

TEST(SymPointSteps, ExactLinesAreTheDrawnLinesOnSeededFigures) {
    ExactFigure f;
    for (int round = 0; round < 20; ++round) {
        gpoint* a = f.point();
        gpoint* b = f.point();
        // The output starts as the x axis, which has nothing to do with a and b; the step has to
        // replace it.
        gline* bisector = f.empty_line(LineThrough(P(0, 0), P(1, 0)));
        SymConstructPerpendicularBisector step(&f.solver, a, b, bisector);
        step.evaluate();
        ExpectExactLineIsDrawn(*bisector);

        gline* l1 = f.line();
        gline* l2 = f.line();
        gline* image = f.empty_line(LineThrough(P(0, 0), P(0, 1)));
        // The same step class mirrors a line as well as a point: l1 takes the place the point had,
        // and l2 is the mirror.
        SymConstructReflection reflect(&f.solver, l1, l2, image);
        reflect.prepare();
        reflect.evaluate();
        ExpectExactLineIsDrawn(*image);

        // Two crossing lines have two bisectors, perpendicular to each other, so both signs are
        // tried for the first line while the second stays at 1.
        for (const int32_t side : {1, -1}) {
            gline* mid = f.empty_line(LineThrough(P(0, 0), P(1, 1)));
            SymConstructAngleBisectorMidLine angle(&f.solver, l1, l2, side, 1, mid);
            angle.evaluate();
            ExpectExactLineIsDrawn(*mid);
        }
    }
}

// The exact ratio 1 cannot give the first point; the output stays undefined.
TEST(SymPointSteps, ExactRatioOneLeavesTheFirstPointUndefined) {
    ExactFigure f;
    gpoint* a = f.point();
    gpoint* b = f.point();
    // At ratio 1 the first point drops out of the relation, so no position of it can be derived
    // from the other two.
    auto* relation = new gproportionalpoint(a, b, f.empty_point(), HBReal(1.0));
    f.held.emplace_back(relation);
    gpoint* out = f.empty_point();
    SymConstructProportionalpoint step(&f.solver, a, b, out, relation, 0);
    step.evaluate();
    EXPECT_FALSE(out->has_flag(gflag::kDefined));
    EXPECT_FALSE(step.solution_found());
    // The symbolic flag is set although the point is undefined, so it does not by itself mean that
    // there is a position to read; kDefined has to be checked too.
    EXPECT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
}

// A proportional point whose relation keeps an exact ratio (as the symbolic relation does):
// the exact point is written in that ratio; the relation's choice builds the symbolic step.
class ExactRatioRelation : public gproportionalpoint, public QuantitativeSymEdge {
  public:
    // The numeric base receives the ratio's current value and the symbolic base the scalar itself,
    // so both start from the same number.
    ExactRatioRelation(gobject* a, gobject* b, gobject* p, const SymScalar& ratio)
        : gproportionalpoint(a, b, p, ratio.Value()), QuantitativeSymEdge(ratio) {}
    // Hands out the stored scalar itself, so a change made through the pointer shows in
    // measured_value.
    SymScalar* value_scalar() override { return &scalar_; }
    void set_numeric_value(HBReal value) override { scalar_.SetValue(value); }
    HBReal measured_value() const override { return scalar_.Value(); }
};

TEST(SymPointSteps, ProportionalPointUsesTheExactRatio) {
    ExactFigure f;
    gpoint* a = f.point();
    gpoint* b = f.point();
    gpoint* p = f.empty_point();
    const SymScalar ratio = f.variable(0.3);
    auto* relation = new ExactRatioRelation(a, b, p, ratio);
    f.held.emplace_back(relation);
    relation_step chosen;
    chosen.name = "construct_proportional_point";
    chosen.inputs[0] = a;
    chosen.inputs[1] = b;
    chosen.inputs[2] = p;
    // Mode 2 asks for the object in inputs[2], the still empty p, with a and b as the known
    // points.
    chosen.mode = 2;
    auto step = MakeSymRelationStep(&f.solver, *relation, chosen);
    ASSERT_TRUE(step);
    step->evaluate();
    ExpectExactPointIsDrawn(*p);
    // A step that used only the number 0.3 would still draw the right point; finding the variable
    // in X proves that the ratio stayed symbolic.
    EXPECT_TRUE(p->symbolic_part()->to_point().X().Contains(ratio));
}

// A point on a parametric curve: a fresh phi at its parameter; the exact point is drawn.
TEST(SymPointSteps, PointOnCurveGetsAPhiVariable) {
    ExactFigure f;
    const SymScalar t(std::wstring(L"t"), HBReal(0.0));
    HBGObject curve(
        new SymGParametricCurve(&f.solver, t, t * t - SymScalar(1), t, HBReal(-3.0), HBReal(3.0)));
    gpoint* p = f.empty_point();
    // The start lies off the curve: at t = 1.5 the curve has y = 1.5 * 1.5 - 1 = 1.25, not 2.
    // Exact and drawn point can agree only once the step has settled on a parameter.
    AsBasicGeomObj(p)->store_point(P(1.5, 2));
    HBGObject on(new gon_curve(p, curve.get(), 99));
    SymConstructPOnCurve step(&f.solver, p, on.get());
    step.prepare();
    step.evaluate();
    ExpectExactPointIsDrawn(*p);
    EXPECT_TRUE(p->has_flag(gflag::kSymbolicValueKnown));
    const SymPoint exact = p->symbolic_part()->to_point();
    EXPECT_NE(exact.X().ToText(), L"t");  // phi, not the curve's own parameter
    // phi is kept as the point's exact curve parameter: on (t, t^2 - 1) it is x itself.
    EXPECT_EQ(p->symbolic_part()->curve_parameter().ToText(), exact.X().ToText());
}

// The bisector of two segments from one exactly known endpoint passes through that
// endpoint's exact position.
TEST(SymPointSteps, BisectorOfSegmentsPassesThroughTheirCommonEndpoint) {
    ExactFigure f;
    for (int round = 0; round < 20; ++round) {
        gpoint* vertex = f.point();
        // The case under test needs an endpoint that is marked as exactly known, so the flag is
        // set by hand.
        vertex->set_flag(gflag::kSymbolicValueKnown, true);
        // Both segments start at the same vertex object, which gives the step a common endpoint to
        // find. The exact line is set from the exact endpoints here because no step computes it.
        const auto segment_to = [&](gpoint* end) {
            auto* s = new Exact<gsegment>(&f.solver, 11, vertex, end);
            f.held.emplace_back(s);
            s->symbolic_part()->set_line(f.solver.LineThroughPoints(
                vertex->symbolic_part()->to_point(), end->symbolic_part()->to_point()));
            return s;
        };
        gsegment* s1 = segment_to(f.point());
        gsegment* s2 = segment_to(f.point());
        gline* out = f.empty_line(s1->as_line());
        SymConstructAngleBisectorMidLine step(&f.solver, s1, s2, 1, 1, out);
        step.evaluate();
        ExpectExactLineIsDrawn(*out);
        // The form is the solver's bisector through the vertex (not through the lines'
        // intersection), negated when the step's orientation says so.
        SymLine expected = f.solver.AngleBisectorLine(s1->symbolic_part()->to_line(), 1,
                                                      s2->symbolic_part()->to_line(), 1,
                                                      vertex->symbolic_part()->to_point(), true);
        // Negating all three coefficients keeps the same points and reverses the orientation: (0,
        // 1, -2) and (0, -1, 2) both describe y = 2.
        if (step.orientation_sign() < 0)
            expected =
                SymLine(-expected.NormalX(), -expected.NormalY(), -expected.Constant(), false);
        // The text is compared because the value cannot tell the cases apart: a bisector through
        // the lines' computed intersection has the same constant numerically, but written in other
        // terms.
        EXPECT_EQ(out->symbolic_part()->to_line().Constant().ToText(),
                  expected.Constant().ToText());
    }
}

}  // namespace test_sym_point_construction_steps
}  // namespace qb
