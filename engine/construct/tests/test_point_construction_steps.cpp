/*
 * Checks construction steps that compute one output object (a point, line, circle or conic) from
 * known inputs. A test places inputs and an output in a figure, builds a step directly on them and
 * takes it through one run cycle, then compares the output with hand-worked or separately computed
 * values. The output's starting value matters: for lines it gives the way the normal should keep,
 * and for points it is placed away from the answer. The steps hold on to objects of the figure, so
 * they are declared after it and destroyed before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/construct/point_construction_steps.h"
#include "engine/construct/tests/step_figure.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/transform_source.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_point_construction_steps {

using test_figures::LineThrough;
using test_figures::P;
using test_figures::StepFigure;
using test_figures::V;

constexpr double kTol = 1e-9;

// Compares coordinates only and does not look at the flags, so a test that cares whether the point
// counts as defined asks Defined as well.
void ExpectPoint(const gobject& object, double x, double y) {
    const s_point p = object.as_point();
    EXPECT_NEAR(p.x.GetValue(), x, kTol);
    EXPECT_NEAR(p.y.GetValue(), y, kTol);
}

// Compares coefficients one by one, so a line and its reversal differ here although they cover the
// same points. Tests where either way of the normal is acceptable measure distances or take an
// absolute value instead.
void ExpectLine(const s_line& l, const s_line& expected) {
    EXPECT_NEAR(l.n.x.GetValue(), expected.n.x.GetValue(), kTol);
    EXPECT_NEAR(l.n.y.GetValue(), expected.n.y.GetValue(), kTol);
    EXPECT_NEAR(l.c.GetValue(), expected.c.GetValue(), kTol);
}

// Both flags are needed: an object counts as a usable result only when it is defined and also
// exists.
bool Defined(const gobject& object) {
    return object.has_flag(gflag::kDefined) && object.has_flag2(gflag2::kExists);
}

// Runs one step as the plan does.
void RunStep(construction& step) {
    // prepare comes first because the choice between evaluating and marking undefined, and the
    // evaluation itself, rest on the state it sets up. after_evaluate closes both branches, so a
    // step with unknown inputs is still finished off.
    step.prepare();
    if (step.inputs_known()) {
        step.evaluate();
    } else {
        step.mark_undefined();
    }
    step.after_evaluate();
}

// A transform vertex as far as the image step reads it: the numeric map now in force.
class MapVertex : public vertex, public numeric_transform_source {
  public:
    // Keeps its own copy of the map, so the reference current_transform hands out stays good for
    // as long as the vertex lives.
    explicit MapVertex(const transform& t) : map_(t) {}
    const transform& current_transform() const override { return map_; }

  private:
    transform map_;
};

TEST(PointSteps, MidpointAndEndpoint) {
    StepFigure f;
    gpoint* a = f.point(1, 2);
    gpoint* b = f.point(5, -4);
    gpoint* out = f.point(0, 0);
    // The last argument selects what is solved: 1 takes the first two points as endpoints, giving
    // ((1 + 5) / 2, (2 - 4) / 2) = (3, -1).
    construct_mid_point mid(a, b, out, 1);
    RunStep(mid);
    ExpectPoint(*out, 3, -1);
    EXPECT_TRUE(mid.solution_found());
    // The midpoint M and endpoint B known: the other endpoint is 2 M - B.
    construct_mid_point end(a, b, out, 0);
    // With 0 the first argument is read as the midpoint, so a = (1, 2) and b = (5, -4) give (2 -
    // 5, 4 + 4) = (-3, 8).
    RunStep(end);
    ExpectPoint(*out, -3, 8);
}

// Each role of P = (1 - t) X + t Y, and the ratios that make a role impossible.
TEST(PointSteps, ProportionalPointRoles) {
    // The role names the unknown: 0 solves for X, 1 for Y and 2 for P. It also indexes the
    // argument table below, whose third entry is the output.
    struct Case {
        double t;
        int role;
        bool defined;
    };
    // Solving for Y divides by t and solving for X by 1 - t, hence the two undefined cases. At t =
    // 0, P equals X whatever Y is, so Y cannot be recovered while X still can; t = 1 is the mirror
    // case.
    const Case cases[] = {{0.25, 2, true}, {0.25, 1, true}, {0.25, 0, true}, {0.5, 2, true},
                          {0.0, 1, false}, {1.0, 0, false}, {0.0, 0, true},  {1.0, 1, true}};
    for (const Case& c : cases) {
        StepFigure f;
        const s_point x = P(2, 1);
        const s_point y = P(-6, 9);
        // Places P consistently with X and Y, so each role has a known answer. For t = 0.25 this
        // is 0.75 (2, 1) + 0.25 (-6, 9) = (0, 3).
        const s_point p = x * HBReal(1 - c.t) + y * HBReal(c.t);
        gpoint* X = f.point(2, 1);
        gpoint* Y = f.point(-6, 9);
        gpoint* Pt = f.point(p.x.GetValue(), p.y.GetValue());
        auto* relation = f.add<gproportionalpoint>(X, Y, Pt, HBReal(c.t));
        // The constructor order of the relation's choice: (X, Y, P), (P, X, Y), (P, Y, X).
        gobject* args[3][3] = {{Pt, Y, X}, {Pt, X, Y}, {X, Y, Pt}};
        gobject** arg = args[c.role];
        const s_point expected = arg[2]->as_point();
        // The true place is saved just above, then the output is moved far off, so a step that
        // leaves it untouched cannot pass.
        static_cast<gpoint*>(arg[2])->SetLocation(P(100, 100));
        construct_proportional_point step(arg[0], arg[1], arg[2], relation, c.role);
        RunStep(step);
        EXPECT_EQ(Defined(*arg[2]), c.defined) << c.t << " role " << c.role;
        EXPECT_EQ(step.solution_found(), c.defined);
        if (c.defined) ExpectPoint(*arg[2], expected.x.GetValue(), expected.y.GetValue());
    }
    // t = 0.5 gives the midpoint.
    StepFigure f;
    gpoint* X = f.point(0, 0);
    gpoint* Y = f.point(4, 2);
    gpoint* out = f.point(9, 9);
    auto* relation = f.add<gproportionalpoint>(X, Y, out, HBReal(0.5));
    construct_proportional_point half(X, Y, out, relation, 2);
    RunStep(half);
    ExpectPoint(*out, 2, 1);
}

TEST(PointSteps, PerpendicularBisectorKeepsLineOnCoincidentPoints) {
    StepFigure f;
    gpoint* a = f.point(0, 0);
    gpoint* b = f.point(2, 0);
    gline* out = f.line(0, 0, 0, 1);
    construct_perpendicular_bisector step(a, b, out);
    RunStep(step);
    // The bisector of (0, 0) and (2, 0) is x = 1. One point on it and a normal along x fix the
    // line, and the absolute value accepts either way of the normal.
    EXPECT_NEAR(SignedDistance(P(1, 0), out->as_line()).GetValue(), 0, kTol);
    EXPECT_NEAR(std::abs(out->as_line().n.x.GetValue()), 1, kTol);
    // Coincident points: the line through them with the output's normal kept.
    const s_line before = out->as_line();
    // The same step is run again on the changed figure, so it has to take the new location and the
    // output's present normal. Both points now sit at the origin, which makes the expected
    // constant 0.
    static_cast<gpoint*>(b)->SetLocation(P(0, 0));
    RunStep(step);
    ExpectLine(out->as_line(), s_line(before.n, HBReal(0.0)));
    EXPECT_TRUE(Defined(*out));
}

// Points, lines (with their normal's way) and circles are mirrored; another kind is not
// and must not count as solved.
TEST(PointSteps, ReflectionOfEachKind) {
    StepFigure f;
    gline* mirror = f.line(0, 0, 1, 1);  // y = x
    gpoint* p = f.point(3, 1);
    gpoint* image = f.point(0, 0);
    construct_reflection ofPoint(p, mirror, image);
    RunStep(ofPoint);
    ExpectPoint(*image, 1, 3);

    // The line x = 2 mirrors to y = 2; the image's normal keeps the way it pointed.
    gline* source = f.line(s_line(V(1, 0), HBReal(-2)));
    for (const double way : {1.0, -1.0}) {
        gline* out = f.line(s_line(V(0, way), HBReal(-2 * way)));
        construct_reflection ofLine(source, mirror, out);
        RunStep(ofLine);
        // Mirroring in y = x turns the normal (1, 0) into (0, 1). An output already pointing that
        // way gives +1; one pointing along (0, -1) gives -1, and the mirrored line is reversed to
        // suit it.
        EXPECT_EQ(ofLine.orientation_sign(), static_cast<int32_t>(way));
        ExpectLine(out->as_line(), s_line(V(0, way), HBReal(-2 * way)));
    }

    // The centre swaps its coordinates, (4, 0) to (0, 4). The output starts with radius 1, so
    // finding 1.5 shows that the radius is taken from the source too.
    gbasic_circle* circle = f.circle(4, 0, 1.5);
    gbasic_circle* mirrored = f.circle(0, 0, 1);
    construct_reflection ofCircle(circle, mirror, mirrored);
    RunStep(ofCircle);
    const s_circle c = mirrored->as_circle();
    EXPECT_NEAR(c.center.x.GetValue(), 0, kTol);
    EXPECT_NEAR(c.center.y.GetValue(), 4, kTol);
    EXPECT_NEAR(c.radius.GetValue(), 1.5, kTol);
    EXPECT_TRUE(ofCircle.solution_found());

    gellipse* conic = f.add<gellipse>();
    gpoint* nothing = f.point(7, 7);
    construct_reflection ofConic(conic, mirror, nothing);
    RunStep(ofConic);
    EXPECT_FALSE(ofConic.solution_found());
    EXPECT_FALSE(Defined(*nothing));
}

TEST(PointSteps, AngleBisectorOfParallelLinesIsUndefined) {
    StepFigure f;
    gline* l1 = f.line(0, 0, 1, 0);
    gline* l2 = f.line(0, 0, 0, 1);
    const s_line expected = AngleBisector(l1->as_line(), 1, l2->as_line(), 1);
    gline* out = f.line(expected.Reversed());
    construct_angle_bisector_mid_line step(l1, l2, 1, 1, out);
    // Asked before the step is run: the output starts as the reverse of the bisector, and the sign
    // already reflects that on construction.
    EXPECT_EQ(step.orientation_sign(), -1);
    RunStep(step);
    ExpectLine(out->as_line(), expected.Reversed());
    // Tries both ways of the second normal, since parallel lines have no crossing point for a
    // bisector whether their normals agree or oppose. The output still holds the line from the
    // step above, so the failed run has to clear its state.
    for (const double way : {1.0, -1.0}) {
        gline* parallel = f.line(s_line(V(0, way), HBReal(3)));
        construct_angle_bisector_mid_line none(l1, parallel, 1, 1, out);
        RunStep(none);
        EXPECT_FALSE(Defined(*out));
        EXPECT_FALSE(none.solution_found());
    }
}

TEST(PointSteps, CurveTangentOfCircle) {
    StepFigure f;
    gbasic_circle* circle = f.circle(1, 1, 2);
    gpoint* at = f.point(1, 3);
    gline* out = f.line(0, 0, 1, 0);
    construct_curve_tangent step(circle, at, out);
    RunStep(step);
    // (1, 3) is the top of the circle, where the tangent is y = 3. Two points on it fix the line
    // without depending on its normal.
    EXPECT_NEAR(SignedDistance(P(1, 3), out->as_line()).GetValue(), 0, kTol);
    EXPECT_NEAR(SignedDistance(P(5, 3), out->as_line()).GetValue(), 0, kTol);
}

// Images of points, lines and circles under a rotation and a dilatation agree with the
// numeric transform, directly and through the inverse.
TEST(PointSteps, TransformationImageAgreesWithTheMap) {
    const transform maps[] = {
        transform::Rotation(HBReal(0.7)), transform::UniformScaling(HBReal(2.5)),
        transform::Translation(V(1, -2)), transform::Reflection(LineThrough(P(0, 1), P(2, 3)))};
    for (const transform& t : maps) {
        StepFigure f;
        auto* map = f.add<MapVertex>(t);
        gpoint* p = f.point(1, 2);
        gpoint* image = f.point(0, 0);
        construct_transformation_image step(map, p, image, 0);
        RunStep(step);
        const s_point expected = transform::ApplyToPoint(t, P(1, 2));
        ExpectPoint(*image, expected.x.GetValue(), expected.y.GetValue());
        EXPECT_TRUE(Defined(*image));

        // Solved back from the image: the source is the inverse image.
        gpoint* back = f.point(9, 9);
        // The final 1 swaps the direction: the given object is the image and the source is solved
        // for. The input is the point the forward step has just computed, so that step must run
        // first.
        construct_transformation_image inverse(map, image, back, 1);
        RunStep(inverse);
        ExpectPoint(*back, 1, 2);

        gline* line = f.line(0, 1, 3, 2);
        const s_line mapped = transform::ApplyToLine(t, line->as_line());
        // Starting from the reversed image forces a sign of -1 under each map, so the test covers
        // keeping the output's normal as well as mapping the line.
        gline* lineImage = f.line(mapped.Reversed());
        construct_transformation_image ofLine(map, line, lineImage, 0);
        RunStep(ofLine);
        EXPECT_EQ(ofLine.orientation_sign(), -1);
        ExpectLine(lineImage->as_line(), mapped.Reversed());

        gbasic_circle* circle = f.circle(2, 0, 1);
        gbasic_circle* circleImage = f.circle(0, 0, 1);
        construct_transformation_image ofCircle(map, circle, circleImage, 0);
        RunStep(ofCircle);
        // A conic: the images of its points lie on the image conic.
        gellipse* conic = f.add<gellipse>(s_ellipse(HBReal(1.0 / 9), HBReal(0.25), HBReal(0.0),
                                                    HBReal(0.0), HBReal(0.0), HBReal(-1.0)));
        gellipse* conicImage = f.add<gellipse>();
        construct_transformation_image ofConic(map, conic, conicImage, 0);
        RunStep(ofConic);
        EXPECT_TRUE(Defined(*conicImage));
        // As used below, the coefficients go with x², y², 2xy, 2x, 2y and 1. The source is x²/9 +
        // y²/4 = 1, so (3 cos, 2 sin) runs along it.
        const auto& c6 = conicImage->value().coef;
        for (const double angle : {0.0, 1.0, 2.5, 4.0}) {
            const s_point q =
                transform::ApplyToPoint(t, P(3 * std::cos(angle), 2 * std::sin(angle)));
            const double x = q.x.GetValue();
            const double y = q.y.GetValue();
            const double value = c6[0].GetValue() * x * x + c6[1].GetValue() * y * y +
                                 2 * c6[2].GetValue() * x * y + 2 * c6[3].GetValue() * x +
                                 2 * c6[4].GetValue() * y + c6[5].GetValue();
            // A conic's equation is fixed only up to a factor, so the residue is measured against
            // the constant term. This needs an image that misses the origin: under the translation
            // by (1, -2) the origin comes from (-1, 2), where the source form gives 1/9 + 1 - 1 =
            // 1/9, not zero.
            EXPECT_NEAR(value / std::abs(c6[5].GetValue()), 0, 1e-9) << angle;
        }

        const s_point centre = transform::ApplyToPoint(t, P(2, 0));
        const s_circle c = circleImage->as_circle();
        EXPECT_NEAR(c.center.x.GetValue(), centre.x.GetValue(), kTol);
        EXPECT_NEAR(c.center.y.GetValue(), centre.y.GetValue(), kTol);
    }
}

// A point on a circle is projected onto it; an on-curve integer outside 99 to 103 keeps
// the point where it is but still counts as solved.
TEST(PointSteps, PointOnCurveFollowsTheCurve) {
    StepFigure f;
    gcircle* circle = f.free_circle(0, 0, 2);
    gpoint* p = f.point(3, 4);
    auto* on = f.add<gon_curve>(p, circle, 99);
    construct_p_on_curve step(p, on);
    // One freedom is left because the point can still slide along the curve.
    EXPECT_EQ(step.output_freedom(), 1);
    RunStep(step);
    // The point lies 5 from the centre and the radius is 2, so it is scaled by 2/5 along its ray:
    // (3, 4) becomes (1.2, 1.6).
    ExpectPoint(*p, 1.2, 1.6);
    EXPECT_TRUE(Defined(*p));

    gpoint* q = f.point(3, 4);
    auto* other = f.add<gon_curve>(q, circle, 7);
    construct_p_on_curve keep(q, other);
    RunStep(keep);
    ExpectPoint(*q, 3, 4);
    EXPECT_TRUE(keep.solution_found());
}

TEST(PointSteps, VectorDifferenceEndpoint) {
    StepFigure f;
    gpoint* a = f.point(1, 1);
    gpoint* b = f.point(0, 0);
    // The vector runs from the first end to the second, b - a = (2, 3). Solving for b gives (1, 1)
    // + (2, 3) = (3, 4); with b then moved to (5, 5), solving for a gives (3, 2).
    auto* difference = f.add<gvector_difference>(a, b, V(2, 3));
    construct_p_vector_difference second(b, difference);
    EXPECT_FALSE(second.output_is_first_end());
    RunStep(second);
    ExpectPoint(*b, 3, 4);
    b->SetLocation(P(5, 5));
    construct_p_vector_difference first(a, difference);
    EXPECT_TRUE(first.output_is_first_end());
    RunStep(first);
    ExpectPoint(*a, 3, 2);
    // One infinite component is enough to make the result undefined, even though this same step
    // gave a good point a moment ago; its next run takes the edge's new value.
    difference->set_difference(s_vector(HBReal(HBReal::Kind::PlusInfinity), HBReal(0.0)));
    RunStep(first);
    EXPECT_FALSE(Defined(*a));
}

// The relation vertices build their steps: the midpoint relation solved for an endpoint.
TEST(PointSteps, RelationBuildsItsStep) {
    StepFigure f;
    gpoint* a = f.point(0, 0);
    gpoint* b = f.point(4, 6);
    gpoint* m = f.point(1, 1);
    relation_step chosen;
    chosen.name = "construct_mid_point";
    // The inputs go in the step's order, known midpoint, known endpoint, then output, and not in
    // the relation's own order of a, b, m. The answer is 2 (1, 1) - (0, 0) = (2, 2).
    chosen.inputs[0] = m;
    chosen.inputs[1] = a;
    chosen.inputs[2] = b;
    auto* relation = f.add<gmidpoint>(a, b, m);
    auto step = MakeRelationStep(*relation, chosen);
    // Stops the test here if no step was built, since the next line dereferences it.
    ASSERT_TRUE(step);
    RunStep(*step);
    ExpectPoint(*b, 2, 2);
}

}  // namespace test_point_construction_steps
}  // namespace qb
