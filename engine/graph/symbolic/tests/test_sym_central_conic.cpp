/*
 * Exercises SymGCentralConic, a conic vertex that carries a numeric conic and an exact one side by
 * side. Most tests build both, evaluate the exact side (points, parameters, tangents, equations,
 * offset curves) and compare the resulting numbers with the numeric conic or with a closed form.
 * Others check definer positions at a trial value of a variable, and the choice of construction
 * step from the attached edges. That choice depends on the order of calls: edges or pins are set
 * first, then reset_planning_state is called, and only then is a step asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/construct/construction.h"
#include "engine/construct/sym_conic_constructions.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/tests/conic_test_support.h"
#include "engine/graph/tests/graph_test_objects.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_sym_central_conic {

using test_doubles::DistanceFromConic;
using test_doubles::Keep;
using test_doubles::LinkingEngineServices;
using test_doubles::PointGap;
using test_doubles::RecordingVariableProvider;
using test_doubles::TestEdge;
using test_doubles::Value;

constexpr double kPi = std::numbers::pi;

SymVector Vec(double x, double y) {
    return SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
}

// Takes the scalars' numbers and drops the expressions, so an exact point can be compared with
// numeric geometry.
s_point At(const SymPoint& p) { return s_point(p.X().Value(), p.Y().Value()); }

// A conic vertex whose exact value is the numeric one's shape with number scalars.
struct ExactConic {
    // Holds the points and the conic for the life of the struct; the raw pointer below is valid
    // only as long as this member.
    Keep keep;
    SymGCentralConic* conic = nullptr;

    // Kind 0 is an ellipse, 1 a hyperbola and 2 a parabola. The parabola is defined by a and b
    // alone, so p is then ignored by the conic.
    ExactConic(int32_t kind, const s_point& a, const s_point& b, const s_point& p) {
        gpoint* pa = keep(new gpoint(a));
        gpoint* pb = keep(new gpoint(b));
        gpoint* pp = keep(new gpoint(p));
        conic = kind == 2 ? keep(new SymGCentralConic(nullptr, pa, pb))
                          : keep(new SymGCentralConic(nullptr, pa, pb, pp, kind));
        const s_ellipse& v = conic->value();
        if (kind == 2) {
            // The exact parabola takes the numeric conic's two points in the opposite order to the
            // central forms below: point2 first, then point1.
            conic->set_symbolic_conic(SymEllipse(nullptr, Vec(Value(v.point2.x), Value(v.point2.y)),
                                                 Vec(Value(v.point1.x), Value(v.point1.y))));
        } else {
            // The squared distance from point1, the centre, to point3 is the squared second
            // semi-axis. The exact conic takes it with a sign: positive for an ellipse, negative
            // for a hyperbola. A circle of radius 2, for example, is given by centre (0,0), vertex
            // (2,0) and 4.
            const double b2 = std::pow(PointGap(v.point1, v.point3), 2);
            conic->set_symbolic_conic(SymEllipse(nullptr, Vec(Value(v.point1.x), Value(v.point1.y)),
                                                 Vec(Value(v.point2.x), Value(v.point2.y)),
                                                 SymScalar(HBReal(kind == 1 ? -b2 : b2)), kind));
        }
    }
};

TEST(SymGCentralConic, ExactPointsLieOnTheConicAndGiveBackTheirParameter) {
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        ExactConic exact(kind, s_point(-1, 2), s_point(3, 0.5), s_point(0.5, 4));
        const s_ellipse& numeric = exact.conic->value();
        for (double t : {-1.1, -0.3, 0.2, 0.9, 1.3}) {
            const SymPoint p = exact.conic->point_at(SymScalar(HBReal(t)));
            EXPECT_LT(DistanceFromConic(numeric, At(p)), 1e-9) << t;
            // A parabola's points are checked only for lying on the curve and for giving back
            // their parameter; its exact parametrisation is not compared with the numeric one.
            if (kind != 2) {
                // The numeric conic's parametrisation.
                EXPECT_LT(PointGap(At(p), numeric.PointAtParameter(HBReal(t))), 1e-9) << t;
            }
            const SymScalar back = exact.conic->parameter_of_conic_point(p);
            // An ellipse's parameter comes back as an angle from 0 up to 2*pi, so -1.1 returns as
            // about 5.183. The hyperbola and the parabola return negative parameters unchanged.
            const double expected = kind == 0 && t < 0 ? t + 2 * kPi : t;
            EXPECT_NEAR(Value(back.Value()), expected, 1e-9) << t;
        }
    }
}

TEST(SymGCentralConic, ParabolaAxisPointHasParameterZeroAndTheVertexIsAtZero) {
    ExactConic exact(2, s_point(1, 1), s_point(0, 0), s_point());
    const SymPoint vertex = exact.conic->point_at(SymScalar(0));
    EXPECT_LT(PointGap(At(vertex), s_point(0, 0)), 1e-12);
    // The axis runs from the vertex (0,0) through (1,1), so (3,3) is on it but not on the curve.
    // Such a point still gets a parameter, which is 0, the vertex's.
    const SymPoint onAxis(SymScalar(HBReal(3)), SymScalar(HBReal(3)));
    EXPECT_NEAR(Value(exact.conic->parameter_of_conic_point(onAxis).Value()), 0.0, 1e-12);
    // Points on either side of the axis keep their sign.
    const SymScalar plus =
        exact.conic->parameter_of_conic_point(exact.conic->point_at(SymScalar(1)));
    const SymScalar minus =
        exact.conic->parameter_of_conic_point(exact.conic->point_at(SymScalar(-1)));
    EXPECT_NEAR(Value(plus.Value()), 1.0, 1e-12);
    EXPECT_NEAR(Value(minus.Value()), -1.0, 1e-12);
}

TEST(SymGCentralConic, TangentsFollowTheGradient) {
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        ExactConic exact(kind, s_point(-1, 2), s_point(3, 0.5), s_point(0.5, 4));
        for (double t : {-0.8, 0.4, 1.0}) {
            const SymLine line = exact.conic->tangent_at(SymScalar(HBReal(t)));
            const s_point on = At(exact.conic->point_at(SymScalar(HBReal(t))));
            const s_line expected = exact.conic->tangent_line_at(on, HBReal(t));
            const s_vector n(line.NormalX().Value(), line.NormalY().Value());
            // A zero cross product accepts either direction of the normal, because a line and its
            // negated equation are the same line.
            EXPECT_NEAR(Value(Cross(n.Unit(), expected.Normal())), 0.0, 1e-9) << t;
            // The first check only fixes the slope. This one puts the point of contact on the
            // line, using n as it came, unnormalised, because the constant belongs to that length.
            EXPECT_NEAR(Value(Dot(n, on)) + Value(line.Constant().Value()), 0.0, 1e-9) << t;
        }
    }
    // The coefficient form: a conic known by its equation x^2 + 4 y^2 - 4 = 0.
    ExactConic exact(0, s_point(-1, 0), s_point(1, 0), s_point(0, 1));
    // The exact value is deliberately not the numeric conic, which has foci (-1,0) and (1,0),
    // passes through (0,1) and so is x^2/2 + y^2 = 1. A result taken from the wrong side would
    // therefore show.
    exact.conic->set_symbolic_conic(SymEllipse(nullptr, SymScalar(1), SymScalar(4), SymScalar(0),
                                               SymScalar(0), SymScalar(0), SymScalar(-4)));
    const SymPoint p(SymScalar(HBReal(std::sqrt(2.0))), SymScalar(HBReal(std::sqrt(0.5))));
    const SymLine line = exact.conic->tangent_through(p, SymScalar(0));
    // The gradient of the equation is (2x, 8y), so the ratio is 4y/x = 4 * sqrt(0.5)/sqrt(2) = 4 *
    // 0.5 = 2. The numeric conic would give 1 at the same point.
    EXPECT_NEAR(Value(line.NormalY().Value()) / Value(line.NormalX().Value()), 4 * 0.5, 1e-12);
}

TEST(SymGCentralConic, EquationsExactAndFromTheNumericConic) {
    ExactConic exact(0, s_point(-1, 0), s_point(1, 0), s_point(0, 1));
    // The exact and the numeric conic differ again, so the two calls to implicit_equation below
    // cannot return the same equation by accident.
    exact.conic->set_symbolic_conic(SymEllipse(nullptr, SymScalar(1), SymScalar(4), SymScalar(0),
                                               SymScalar(0), SymScalar(0), SymScalar(-4)));
    SymScalar equation;
    ASSERT_TRUE(exact.conic->implicit_equation(equation, true));
    ASSERT_NE(equation.NodePtr(), nullptr);
    EXPECT_EQ(equation.ToText(), SymEllipse(nullptr, SymScalar(1), SymScalar(4), SymScalar(0),
                                            SymScalar(0), SymScalar(0), SymScalar(-4))
                                     .Equation()
                                     .ToText());
    // Not exact: the numeric conic's six coefficients in storage order (c0 .. c5 are the
    // exact conic's A, B, H, G, F, C).
    SymScalar numericEquation;
    ASSERT_TRUE(exact.conic->implicit_equation(numericEquation, false));
    const s_ellipse& v = exact.conic->value();
    const SymEllipse expected(nullptr, SymScalar(v.coef[0]), SymScalar(v.coef[1]),
                              SymScalar(v.coef[2]), SymScalar(v.coef[3]), SymScalar(v.coef[4]),
                              SymScalar(v.coef[5]));
    EXPECT_EQ(numericEquation.ToText(), expected.Equation().ToText());
    EXPECT_EQ(exact.conic->owner_type_code(), 27);
}

TEST(SymGCentralConic, OffsetCurveRunsAlongTheOutwardNormal) {
    RecordingVariableProvider provider;
    // This test gives the conic a solver, where the others pass null. The solver is declared
    // before keep, so it outlives the objects held there.
    SymGeometricSolver solver{provider};
    Keep keep;
    // The circle of radius 2 about the origin, as an ellipse.
    auto* conic = keep(new SymGCentralConic(&solver, keep(new gpoint(s_point(0, 0))),
                                            keep(new gpoint(s_point(0, 0))),
                                            keep(new gpoint(s_point(2, 0))), 0));
    // Both foci are at the origin and the curve passes through (2,0), so the semi-axes are equal
    // and the second one squared is 4.
    conic->set_symbolic_conic(SymEllipse(&solver, Vec(0, 0), Vec(2, 0), SymScalar(4), 0));
    const double t = 0.3;
    // On a circle the outward normal at t is (cos t, sin t), so an offset of 1 gives radius 2 + 1
    // = 3 at the same parameter. An inward normal would give radius 1.
    const SymParametricCurve offset = conic->offset_curve(SymScalar(HBReal(t)), SymScalar(1));
    EXPECT_NEAR(Value(offset.X().Value()), 3 * std::cos(t), 1e-12);
    EXPECT_NEAR(Value(offset.Y().Value()), 3 * std::sin(t), 1e-12);
}

// A point vertex with an exact position, for the definers' positions at a variable value.
class ExactPointVertex : public gpoint {
  public:
    ExactPointVertex(const s_point& at, const SymPoint& exact)
        : gpoint(at), part_(nullptr, kSymValuePoint) {
        part_.set_point(exact);
    }
    // Hands out the address of a member, so the pointer is good only while this vertex lives.
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};

TEST(SymGCentralConic, DefinerPositionsAtAVariableValue) {
    Keep keep;
    const SymScalar s(L"s", HBReal(1));
    // The numeric positions agree with the exact ones at s = 1, so only an evaluation at another
    // value can show that the expressions are used.
    auto* a = keep(new ExactPointVertex(s_point(1, 0), SymPoint(s, SymScalar(0))));
    auto* b = keep(new ExactPointVertex(s_point(-1, 0), SymPoint(-s, SymScalar(0))));
    auto* p = keep(new ExactPointVertex(s_point(0, 2), SymPoint(SymScalar(0), s * 2)));
    gcentral_conic ellipse(a, b, p, 0);
    s_point first, second, third;
    // With s = 3 the exact points (s,0), (-s,0) and (0,2s) give (3,0), (-3,0) and (0,6). The conic
    // itself is the plain numeric class; the exact values come from its definers.
    ASSERT_TRUE(ellipse.definer_positions_at(s, HBReal(3), first, second, third));
    EXPECT_LT(PointGap(first, s_point(3, 0)), 1e-12);
    EXPECT_LT(PointGap(second, s_point(-3, 0)), 1e-12);
    EXPECT_LT(PointGap(third, s_point(0, 6)), 1e-12);
    EXPECT_EQ(Value(s.Value()), 1.0);  // the variable keeps its own value
    // A definer without an exact value gives no positions.
    gcentral_conic plain(a, keep(new gpoint(s_point(-1, 0))), p, 0);
    // One definer without a symbolic part is enough to fail the whole call, so a caller must test
    // the result before using the three outputs.
    EXPECT_FALSE(plain.definer_positions_at(s, HBReal(3), first, second, third));
    // A parabola's third point is (0, 0).
    gcentral_conic parabola(a, b);
    ASSERT_TRUE(parabola.definer_positions_at(s, HBReal(2), first, second, third));
    // The output variable is reused from the calls above, so the parabola has to write its third
    // point instead of leaving it alone.
    EXPECT_LT(PointGap(third, s_point(0, 0)), 1e-12);
}

TEST(SymGCentralConic, TangentAtAPointObjectUsesItsExactParameter) {
    Keep keep;
    ExactConic exact(0, s_point(-1, 2), s_point(3, 0.5), s_point(0.5, 4));
    const SymPoint on = exact.conic->point_at(SymScalar(HBReal(0.7)));
    auto* point = keep(new ExactPointVertex(At(on), on));
    // The parameter is not passed in: it has to be recovered from the vertex's exact position,
    // then lead to the same line as t = 0.7. The three coefficients are compared directly, so
    // scale and sign of the normal must match too.
    const SymLine viaPoint = exact.conic->tangent_at_curve_point(*point);
    const SymLine direct = exact.conic->tangent_at(SymScalar(HBReal(0.7)));
    EXPECT_NEAR(Value(viaPoint.NormalX().Value()), Value(direct.NormalX().Value()), 1e-9);
    EXPECT_NEAR(Value(viaPoint.NormalY().Value()), Value(direct.NormalY().Value()), 1e-9);
    EXPECT_NEAR(Value(viaPoint.Constant().Value()), Value(direct.Constant().Value()), 1e-9);
}

// --- The symbolic step table ------------------------------------------------------------

TEST(SymGCentralConic, StepChoiceOfTheSymbolicTable) {
    Keep keep;
    LinkingEngineServices engine;
    gpoint* f1 = keep(new gpoint(s_point(-2, 0)));
    gpoint* f2 = keep(new gpoint(s_point(2, 0)));
    gpoint* p = keep(new gpoint(s_point(0, 3)));
    auto* ellipse = keep(new SymGCentralConic(nullptr, f1, f2, p, 0));
    std::unique_ptr<construction> step;
    ellipse->reset_planning_state();
    // No edge is attached yet, since constructing the conic with its definers does not link it.
    // The unconstrained conic still gets a step.
    ASSERT_TRUE(ellipse->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<SymNullConicConstruction*>(step.get()), nullptr);

    // Foci and point linked: on-curve (1), focus (2), focus (2).
    ellipse->link(engine);
    ellipse->reset_planning_state();
    // The total is a sum of weights, not a number of edges: 1 + 2 + 2 from three edges.
    EXPECT_EQ(ellipse->constraint_count(), 5);
    EXPECT_STREQ(SymConicStepName(*ellipse), "SymConstructCentralConicOncurveFocusFocus");
    // With false only the answer is asked for here; the step object is examined after the call
    // with true.
    EXPECT_TRUE(ellipse->choose_construction(step, false));
    ASSERT_TRUE(ellipse->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<SymConstructCentralConicOncurveFocusFocus*>(step.get()), nullptr);

    // The same edges on a parabola: no step.
    auto* parabola = keep(new SymGCentralConic(nullptr, f1, f2, p, 0));
    // The conic is constructed as an ellipse and the exact value then makes it a parabola. The
    // step table goes by that exact value, so edges that served the ellipse lead to an empty step
    // name and a refusal.
    parabola->set_symbolic_conic(SymEllipse(nullptr, Vec(0, 1), Vec(0, 0)));
    LinkingEngineServices engine2;
    parabola->link(engine2);
    parabola->reset_planning_state();
    EXPECT_STREQ(SymConicStepName(*parabola), "");
    EXPECT_FALSE(parabola->choose_construction(step, false));

    // A fixed conic: count 2 free, other counts none.
    auto* fixed = keep(new SymGCentralConic(nullptr, f1, f2, p, 0));
    // This conic is pinned but not linked, so the definers contribute no edges. The result is the
    // general null_construction, not the conic's own null step seen above.
    fixed->set_pin(gpin::kFixed, true);
    fixed->reset_planning_state();
    ASSERT_TRUE(fixed->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<null_construction*>(step.get()), nullptr);

    // An image edge first, then two on-curve edges: the image is skipped.
    auto* image = keep(new SymGCentralConic(nullptr, f1, f2, p, 0));
    // The image edge is attached first, so a table that looked at edges by position without
    // skipping it would fail to see two on-curve edges. It also adds nothing to the count: 1 + 1 =
    // 2.
    keep(new TestEdge(gtype::kImage, gcategory::kImage, image, nullptr, 0))->attach();
    keep(new gon_curve(keep(new gpoint(s_point(1, 1))), image, 0))->attach();
    keep(new gon_curve(keep(new gpoint(s_point(2, 1))), image, 0))->attach();
    image->reset_planning_state();
    EXPECT_EQ(image->constraint_count(), 2);
    EXPECT_STREQ(SymConicStepName(*image), "SymConstructCentralConicOncurve2");

    // Copies are of the symbolic class.
    HBGObject copy = ellipse->new_conic(f1, f2, p);
    EXPECT_NE(dynamic_cast<SymGCentralConic*>(copy.get()), nullptr);
}

}  // namespace test_sym_central_conic
}  // namespace qb
