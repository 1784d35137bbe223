/*
 * Compares parametric curves, polar curves and function graphs with dense sampling or with values
 * worked out by hand. Each test builds a curve from symbolic expressions in its own variable, then
 * asks it for points, tangents, projections, images or parameter values. Variables other than the
 * curve's own become numbered parameters, and the dragging tests use those numbers to say which
 * one to solve for. The last test runs a construction step that places a point on a curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/construct/point_construction_steps.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/sym_gfunction.h"

namespace qb {
namespace test_parametric_curves {

constexpr double kPi = std::numbers::pi;

SymScalar Var(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}

double Dist(const s_point& a, const s_point& b) {
    return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue());
}

// The nearest point by dense sampling of the parameter range.
double SampledDistance(const SymGAbstractParametricCurve& curve, const s_point& target) {
    // Starts above any distance met here, so the first sample replaces it.
    double best = 1e300;
    const double a = curve.start().GetValue();
    const double b = curve.end().GetValue();
    // Both ends of the range are sampled. Over a full turn the step is about 0.0003, and near a
    // closest point the distance changes only with the square of the parameter error, so the
    // callers' bound of 1e-4 leaves ample room.
    for (int i = 0; i <= 20000; ++i) {
        const s_point p = curve.evaluate_at(HBReal(a + (b - a) * i / 20000.0));
        best = std::min(best, Dist(p, target));
    }
    return best;
}

// Keeps the order of the parameter indices, so comparing the list also checks which index belongs
// to which name.
std::vector<std::wstring> Names(const SymDraggableCurve& curve) {
    std::vector<std::wstring> names;
    for (int32_t i = 0; i < curve.parameter_count(); ++i) {
        names.push_back(curve.GetParameter(i).ToText());
    }
    return names;
}

// Nearest points and tangents of an ellipse and of a polar curve agree with dense
// sampling of the curve.
TEST(ParametricCurves, NearestPointsAndTangentsAgreeWithSampling) {
    const SymScalar t = Var(L"t", 0);
    const HBReal twoPi(2 * kPi);
    HBGObject ellipse(new SymGParametricCurve(nullptr, SymScalar(3) * Cos(t, false),
                                              SymScalar(2) * Sin(t, false), t, HBReal(0.0), twoPi));
    const SymScalar th = Var(L"th", 0);
    // The radius 2 + cos th stays between 1 and 3, so the curve never runs through the pole.
    HBGObject cardioid(new SymGPolarFunction(nullptr, SymScalar(2) + Cos(th, false), th,
                                             HBReal(0.0), twoPi, false));
    for (const HBGObject& object : {ellipse, cardioid}) {
        // A cast to a reference throws if it fails, so this also requires the polar curve to be a
        // kind of parametric curve.
        const auto& curve = dynamic_cast<const SymGParametricCurve&>(*object);
        for (const s_point& target :
             {s_point(4, 1), s_point(-1, 2.5), s_point(0.5, -3), s_point(0.2, 0.1)}) {
            s_point foot;
            HBReal at(0.0);
            // Fills both the foot and its parameter. The checks below need the two to describe the
            // same point, since the tangent is asked for with both.
            curve.project_point(foot, target, at);
            EXPECT_NEAR(Dist(foot, target), SampledDistance(curve, target), 1e-4);
            const s_point onCurve = curve.evaluate_at(at);
            EXPECT_NEAR(Dist(foot, onCurve), 0, 1e-12);
            // The tangent passes through the point and follows the curve's direction.
            const s_line tangent = curve.tangent_line_at(foot, at);
            EXPECT_NEAR(SignedDistance(foot, tangent).GetValue(), 0, 1e-9);
            const s_point ahead = curve.evaluate_at(at + HBReal(1e-5));
            const s_vector d = ahead - foot;
            // Dividing by the length turns the product into the sine of the angle between the
            // short chord and the tangent. Without it the chord, only about 1e-5 long, would pass
            // whatever its direction.
            EXPECT_NEAR(Dot(d, tangent.n).GetValue() / d.Length().GetValue(), 0, 2e-2);
        }
    }
}

TEST(ParametricCurves, PolarDegreeModeTracesTheFullTurnOver360) {
    const SymScalar th = Var(L"th", 0);
    const SymScalar r = SymScalar(2) + Cos(th, false);
    SymGPolarFunction radians(nullptr, r, th, HBReal(0.0), HBReal(2 * kPi), false);
    const SymScalar thd = Var(L"th", 0);
    SymGPolarFunction degrees(nullptr, SymScalar(2) + Cos(thd, true), thd, HBReal(0.0),
                              HBReal(360.0), true);
    // The same fraction of a turn is given to each curve in its own unit: 0.25 is pi / 2 for one
    // and 90 for the other, and both have radius 2 there.
    for (const double f : {0.0, 0.25, 0.5, 0.8, 1.0}) {
        const s_point a = radians.point_at_parameter(HBReal(2 * kPi * f));
        const s_point b = degrees.point_at_parameter(HBReal(360 * f));
        EXPECT_NEAR(Dist(a, b), 0, 1e-9) << f;
    }
    EXPECT_EQ(degrees.type_code(), 19);
    std::unique_ptr<construction> step;
    EXPECT_FALSE(degrees.choose_construction(step, false));  // no free step
}

TEST(ParametricCurves, DraggableCurveCollectsItsParameters) {
    const SymScalar t = Var(L"t", 0);
    const SymScalar a = Var(L"a", 1);
    const SymScalar b = Var(L"b", 1);
    SymGDraggableParametricCurve curve(nullptr, a * t, b * Pow(t, SymScalar(2)), t, HBReal(-2.0),
                                       HBReal(2.0));
    // The curve's own variable t is left out, and a comes before b. The calls below rely on this:
    // index 0 is a and index 1 is b.
    EXPECT_EQ(Names(curve), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(curve.index_of_parameter(b), 1);
    SymGDraggableParametricCurve fixed(nullptr, t, Pow(t, SymScalar(2)), t, HBReal(-2.0),
                                       HBReal(2.0));
    EXPECT_EQ(fixed.parameter_count(), 0);

    // Dragging (2, 4) to (2, 8) on x = a t, y = b t^2: b becomes 2 (t stays 2).
    int32_t status = 0;
    const HBReal solved = curve.solve_parameter(1, HBReal(1.0), HBReal(2.0), HBReal(8.0), status);
    EXPECT_NEAR(solved.GetValue(), 2, 1e-6);
    // Across the curve at t = 1 only b moves the point sideways... both move it; the
    // larger cross product wins: |x' b_b - y' a_b| = |1 * 1| vs |x' * 0 - y' * 1| = 2.
    EXPECT_EQ(curve.most_sensitive_parameter(HBReal(1.0), nullptr), 0);
}

// The function graph of the edge cases: parameters, drag, sensitivity, tangent,
// projection and implicit equation.
TEST(FunctionGraphs, ParametersDragAndGeometry) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar a = Var(L"a", 1);
    const SymScalar b = Var(L"b", 1);
    SymGFunction line(nullptr, a * x + b, x);
    EXPECT_EQ(Names(line), (std::vector<std::wstring>{L"a", L"b"}));
    // At x = 0 a change of a moves the point by x, which is 0, while a change of b moves it by 1.
    // So b, at index 1, wins.
    EXPECT_EQ(line.most_sensitive_parameter(HBReal(0.0), nullptr), 1);
    OrderedSymScalarList excluded;
    excluded.Append(b);
    // With b excluded, a is the only candidate left and is returned although it does not move the
    // point at x = 0.
    EXPECT_EQ(line.most_sensitive_parameter(HBReal(0.0), &excluded), 0);

    SymGFunction square(nullptr, Pow(x, SymScalar(2)), x);
    EXPECT_EQ(square.parameter_count(), 0);
    // The point passed is a default one, yet the line must go through (1, 1), so the parameter
    // decides where it touches.
    const s_line tangent = square.tangent_line_at(s_point(), HBReal(1.0));
    EXPECT_NEAR(SignedDistance(s_point(1, 1), tangent).GetValue(), 0, 1e-12);
    // This point is also on the parabola, as 1.00001 squared is 1.0000200001. The exact tangent y
    // = 2x - 1 passes about 4.5e-11 from it, more than the bound allows, so the test asks for a
    // line through two close points of the graph. A change to an exact derivative would show up
    // here.
    EXPECT_NEAR(SignedDistance(s_point(1.00001, 1.0000200001), tangent).GetValue(), 0, 1e-12);
    s_point foot;
    HBReal at(0.0);
    square.project_point(foot, s_point(2, 5), at);
    // A graph projects straight up or down: x stays exactly 2 and the foot is (2, 4), which is not
    // the nearest point of the parabola to (2, 5).
    EXPECT_EQ(at.GetValue(), 2);
    EXPECT_NEAR(Dist(foot, s_point(2, 4)), 0, 1e-12);

    SymScalar equation;
    ASSERT_TRUE(square.implicit_equation(equation, true));
    const auto* equal = equation.As<EqualRValue>();
    ASSERT_NE(equal, nullptr);
    // Only the first letter is compared, so the form of the rest of the equation is left open.
    EXPECT_EQ(equation.ToText().substr(0, 1), L"Y");

    // Dragging a x^2 (a = 1) to (2, 8) gives a = 2, and the query leaves a alone.
    const SymScalar a2 = Var(L"a", 1);
    SymGFunction parabola(nullptr, a2 * Pow(x, SymScalar(2)), x);
    int32_t status = 0;
    const HBReal solved =
        parabola.solve_parameter(0, HBReal(1.0), HBReal(2.0), HBReal(8.0), status);
    // Status 2 goes with a root that was found; the call below that finds none must give another
    // value.
    EXPECT_EQ(status, 2);
    EXPECT_NEAR(solved.GetValue(), 2, 1e-3);
    EXPECT_EQ(parabola.parameter_value(0).GetValue(), 1);
    // The drag starts at (2, 4), which is on the graph while a is 1, and ends at (2, 8), where 4a
    // = 8.
    const HBReal dragged = parabola.drag_parameter(0, HBReal(1.0), HBReal(2.0), HBReal(4.0),
                                                   HBReal(2.0), HBReal(8.0), status);
    EXPECT_NEAR(dragged.GetValue(), 2, 1e-3);
    // No root anywhere near: the parameter stays.
    SymGFunction shifted(nullptr, Pow(x, SymScalar(2)) + Pow(a2, SymScalar(2)), x);
    // At x = 0 this asks for a squared to equal -5, which no real a satisfies. The value returned
    // is then the 1 that a already had.
    const HBReal none = shifted.solve_parameter(0, HBReal(1.0), HBReal(0.0), HBReal(-5.0), status);
    EXPECT_NE(status, 2);
    EXPECT_EQ(none.GetValue(), 1);
}

// Translated and dilated images of a graph agree with the numeric map, range included;
// the inverse image maps its range with the inverse map too.
TEST(FunctionGraphs, TranslatedAndDilatedImagesAgreeWithTheMap) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar f = Pow(x, SymScalar(2)) + SymScalar(1);
    SymGFunction graph(nullptr, f, x, HBReal(-1.0), HBReal(2.0));
    const SymVector v(SymScalar(3), SymScalar(-2), false);
    for (const bool inverse : {false, true}) {
        const double sign = inverse ? -1 : 1;
        // The image starts with the expression 0 and no range; the call below has to supply both.
        SymGFunction image(nullptr, SymScalar(0), x);
        graph.set_as_translated_image(image, v, inverse);
        EXPECT_NEAR(image.start().GetValue(), -1 + 3 * sign, 1e-12);
        EXPECT_NEAR(image.end().GetValue(), 2 + 3 * sign, 1e-12);
        for (const double s : {-1.0, 0.5, 2.0}) {
            const s_point p = graph.point_at_parameter(HBReal(s));
            // For s = 0.5 the graph has y = 1.25. The image must have -0.75 at 3.5, and the
            // inverse image 3.25 at -2.5.
            const s_point q = image.point_at_parameter(HBReal(s + 3 * sign));
            EXPECT_NEAR(q.y.GetValue(), p.y.GetValue() - 2 * sign, 1e-9);
        }
        const SymPoint centre(SymScalar(1), SymScalar(1));
        SymGFunction dilated(nullptr, SymScalar(0), x);
        graph.set_as_dilated_image(dilated, centre, SymScalar(2), inverse);
        const double k = inverse ? 0.5 : 2;
        for (const double s : {-1.0, 0.5, 2.0}) {
            const s_point p = graph.point_at_parameter(HBReal(s));
            // With centre (1, 1), s = 2 and y = 5 go to (3, 9) under factor 2 and to (1.5, 3)
            // under the inverse factor 0.5.
            const double ix = 1 + k * (s - 1);
            const s_point q = dilated.point_at_parameter(HBReal(ix));
            EXPECT_NEAR(q.y.GetValue(), 1 + k * (p.y.GetValue() - 1), 1e-9);
        }
        // The ends -1 and 2 become -3 and 3, or 0 and 1.5 for the inverse.
        EXPECT_NEAR(dilated.start().GetValue(), 1 + k * (-1 - 1), 1e-12);
        EXPECT_NEAR(dilated.end().GetValue(), 1 + k * (2 - 1), 1e-12);
    }
}

// A point kept on a parametric curve by its on-curve edge lands on the curve's nearest
// point.
TEST(ParametricCurves, PointOnCurveFollowsIt) {
    const SymScalar t = Var(L"t", 0);
    HBGObject curve(new SymGParametricCurve(nullptr, SymScalar(3) * Cos(t, false),
                                            SymScalar(2) * Sin(t, false), t, HBReal(0.0),
                                            HBReal(2 * kPi)));
    HBGObject point(new gpoint(s_point(4, 3)));
    HBGObject on(new gon_curve(point.get(), curve.get(), 99));
    construct_p_on_curve step(point.get(), on.get());
    step.prepare();
    // An assertion that stops the test, so evaluate() runs only after prepare() has found its
    // inputs known.
    ASSERT_TRUE(step.inputs_known());
    step.evaluate();
    const auto& c = static_cast<const SymGParametricCurve&>(*curve);
    const s_point p = point->as_point();
    EXPECT_NEAR(Dist(p, s_point(4, 3)), SampledDistance(c, s_point(4, 3)), 1e-4);
    // After the step, r3 of the point's value holds its parameter on the curve, and evaluating the
    // curve there must give the point back.
    const HBReal param = AsBasicGeomObj(point.get())->current_value().r3;
    EXPECT_NEAR(Dist(p, c.evaluate_at(param)), 0, 1e-12);
}

}  // namespace test_parametric_curves
}  // namespace qb
