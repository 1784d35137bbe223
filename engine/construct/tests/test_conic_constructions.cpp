/*
 * Checks the steps that build a conic, or place a point on one, against conditions measured on the
 * stored result. In the conic tests a ConicFigure holds the output conic, the points and the edges
 * tying them to it; run hands one step to a construction list, and the test then measures
 * distances, foci and axes on the conic's value. Steps with too few inputs take the rest from the
 * current conic, so the start value matters. Kind 0 is an ellipse, 1 a hyperbola and 2 a parabola;
 * point1 is the centre, or a parabola's vertex. The special-point tests turn the roles round: the
 * conic is the input and a point the output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/construct/conic_constructions.h"
#include "engine/construct/construction_list.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/tests/conic_test_support.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/numeric/central_conic_constructions.h"

namespace qb {
namespace test_conic_constructions {

using test_doubles::DistanceFromConic;
using test_doubles::FigureRandom;
using test_doubles::Focus;
using test_doubles::Keep;
using test_doubles::PointGap;
using test_doubles::ScaledTolerance;
using test_doubles::Value;

constexpr double kPi = std::numbers::pi;

// Takes the focus first, but the value stores them the other way round: Parabola((0, 1), (0, 0))
// has its vertex (0, 0) in point1 and its focus (0, 1) in point2.
s_ellipse Parabola(const s_point& focus, const s_point& vertex) {
    s_ellipse p;
    return s_ellipse::Construct(p, focus, vertex);
}

// A conic output, points and the edges that tie them to it; one step run as a plan.
class ConicFigure {
  public:
    // conic_ is created through keep_, so keep_ must stay declared before it: members are
    // initialised in the order of declaration.
    explicit ConicFigure(const s_ellipse& start) : conic_(keep_(new gellipse(start))) {
        conic_->set_conic_value(start);
    }

    gellipse& conic() { return *conic_; }
    gpoint* point(const s_point& at) { return keep_(new gpoint(at)); }
    // Makes a fresh point on each call, so two edges at the same coordinates still have two
    // separate point objects.
    gobject* on_curve(const s_point& at) { return keep_(new gon_curve(point(at), conic_, 0)); }
    // The index names the focus the point stands for, 0 or 1. On a parabola 0 means the vertex and
    // 1 the focus.
    gobject* focus(const s_point& at, int32_t index) {
        return keep_(new gconic_focus(conic_, point(at), index));
    }
    // A centre or axis-point edge: the steps read only its other end.
    gobject* joined(const s_point& at) { return keep_(new gincidence(point(at), conic_)); }
    // Hands over an object the test has built itself, such as an edge with no helper here, so that
    // it is kept with the rest of the figure.
    template <class T>
    T* keep(T* object) {
        return keep_(object);
    }

    // Prepares and runs the step; answers whether the conic is defined afterwards.
    bool run(std::unique_ptr<construction> step) {
        // The raw pointer is taken before the move, since step is null afterwards. The plan then
        // owns the step. A second call would append another step and run both, so use one figure
        // for each step.
        step_ = step.get();
        plan_.add_step(std::move(step));
        plan_.prepare_all();
        plan_.run();
        // The flag and exists() are separate states of the conic, and a successful step must leave
        // both set.
        return conic_->has_flag(gflag::kDefined) && conic_->exists();
    }
    // Runs the same step again, now starting from the conic that the previous run left behind.
    void rerun() {
        plan_.prepare_all();
        plan_.run();
    }
    // Null until run has been called; afterwards it points into plan_ and is valid as long as the
    // figure.
    construction* step() const { return step_; }
    int32_t kind() const { return conic_->conic_kind(); }

  private:
    // Declared first, hence destroyed last: the plan and its step go before the objects they refer
    // to.
    Keep keep_;
    gellipse* conic_;
    construction_list plan_;
    construction* step_ = nullptr;
};

// A random conic of the kind, or an unusable one (the callers skip those).
s_ellipse RandomConic(FigureRandom& random, int kind) {
    // The draws are made in separate statements, which fixes their order and so the figure each
    // seed gives. A parabola uses two points, focus and vertex; the other kinds draw a third one
    // that the curve passes through.
    const s_point a = random.point();
    const s_point b = random.point();
    if (kind == 2) return Parabola(a, b);
    // The cast relies on ConicKind numbering the ellipse 0 and the hyperbola 1, as the tests do.
    return CentralConicFromFociAndPoint(a, b, random.point(), static_cast<ConicKind>(kind));
}

s_point RandomPointOn(FigureRandom& random, const s_ellipse& conic) {
    // For a hyperbola the parameter stays within 1.2 of 0 or of pi, which leaves about 0.37 to the
    // nearest odd multiple of pi/2. The other kinds use a range just short of a full turn, -3 to
    // 3.
    const double t = conic.kind == ConicKind::Hyperbola
                         ? random.uniform(-1.2, 1.2) + (random.uniform(0, 1) < 0.5 ? kPi : 0)
                         : random.uniform(-3, 3);
    return conic.PointAtParameter(HBReal(t));
}

// --- Seeded property tests: the defining conditions hold after the run -------------------

TEST(ConicSteps, FociAndPointOnSeededFigures) {
    FigureRandom random(101);
    int defined = 0;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        // The kind changes with every figure and the index order with every second one, so four
        // figures in a row cover all the combinations: i = 3 is a hyperbola whose first edge has
        // index 1.
        const int32_t kind = i % 2;
        const s_point g1 = random.point();
        const s_point g2 = random.point();
        const s_point p = random.point();
        const int32_t firstIndex = (i / 2) % 2;
        // Starts from a default conic, because two foci and a point determine the result without
        // any earlier value.
        ConicFigure figure{s_ellipse()};
        gobject* onCurve = figure.on_curve(p);
        gobject* e1 = figure.focus(g1, firstIndex);
        gobject* e2 = figure.focus(g2, 1 - firstIndex);
        // The edges are passed as e1, e2 whatever their indices, so the step has to order the foci
        // by index and not by argument position.
        const bool ok = figure.run(std::make_unique<construct_central_conic_oncurve_focus_focus>(
            &figure.conic(), onCurve, e1, e2, kind));
        const double tol = ScaledTolerance({g1, g2, p});
        if (!ok) {
            // Only figures without such a conic: a hyperbola through a point as far from
            // both foci, or a point on the focal line.
            const double d1 = PointGap(p, g1), d2 = PointGap(p, g2), c = PointGap(g1, g2);
            // With foci (-2, 0) and (2, 0), c is 4. The point (0, 0) gives d1 + d2 = 4, on the
            // segment between them; (3, 0) gives |5 - 1| = 4, on the focal line beyond them. Equal
            // distances would need a hyperbola whose real axis has length 0.
            const bool degenerate = (kind == 1 && std::fabs(d1 - d2) < 1e-6) ||
                                    std::fabs(d1 + d2 - c) < 1e-6 ||
                                    std::fabs(std::fabs(d1 - d2) - c) < 1e-6;
            EXPECT_TRUE(degenerate) << i;
            continue;
        }
        ++defined;
        EXPECT_EQ(figure.kind(), kind);
        EXPECT_LT(DistanceFromConic(figure.conic().value(), p), tol) << i;
        // Focus 0 of the result must be the point whose edge carries index 0, which is g2 when
        // firstIndex is 1.
        const s_point first = firstIndex == 0 ? g1 : g2;
        const s_point second = firstIndex == 0 ? g2 : g1;
        EXPECT_LT(PointGap(Focus(figure.conic().value(), 0), first), tol) << i;
        EXPECT_LT(PointGap(Focus(figure.conic().value(), 1), second), tol) << i;
    }
    // More than 2850 of the 3000 figures must yield a conic; otherwise a step that mostly failed
    // could still pass on the skipped figures.
    EXPECT_GT(defined, n * 95 / 100);
}

// One point is not enough for a conic, so the step keeps part of the current one: both foci for an
// ellipse or hyperbola, the focus and axis for a parabola, whose vertex then moves along that
// axis.
TEST(ConicSteps, OnePointKeepsTheFociOrTheParabolasFocusAndAxis) {
    FigureRandom random(202);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const int kind = i % 3;
        const s_ellipse start = RandomConic(random, kind);
        if (!IsUsableConic(start)) continue;
        // A point the kept data admit: for a hyperbola, off the perpendicular bisector.
        const s_point p = random.point();
        ConicFigure figure(start);
        const bool ok = figure.run(std::make_unique<construct_central_conic_oncurve>(
            &figure.conic(), figure.on_curve(p), kind));
        const double tol = ScaledTolerance({start.point1, start.point2, start.point3, p});
        if (!ok) {
            // An ellipse or a parabola has to succeed here. A hyperbola may fail, but just when p
            // is equally far from both kept foci.
            EXPECT_EQ(kind, 1) << i;
            EXPECT_LT(std::fabs(PointGap(p, Focus(start, 0)) - PointGap(p, Focus(start, 1))), 1e-6);
            continue;
        }
        const s_ellipse& value = figure.conic().value();
        EXPECT_LT(DistanceFromConic(value, p), tol) << "kind " << kind << " figure " << i;
        if (kind == 2) {
            // Same focus, same axis direction.
            EXPECT_LT(PointGap(value.point2, start.point2), tol);
            const s_vector before = (start.point2 - start.point1).Unit();
            const s_vector after = (value.point2 - value.point1).Unit();
            // The dot product of the unit vectors must be 1, not merely 1 in size: -1 would mean a
            // parabola on the same axis that opens the opposite way.
            EXPECT_NEAR(Value(Dot(before, after)), 1.0, 1e-9) << i;
        } else {
            EXPECT_LT(PointGap(Focus(value, 0), Focus(start, 0)), tol) << i;
            EXPECT_LT(PointGap(Focus(value, 1), Focus(start, 1)), tol) << i;
        }
        ++checked;
    }
    EXPECT_GT(checked, 2500);
}

// The point and one focus are given and the other focus is kept from the current conic. For a
// parabola the given index decides whether the vertex or the focus lands on g.
TEST(ConicSteps, PointAndOneFocusOnSeededFigures) {
    FigureRandom random(303);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const int kind = i % 3;
        // The index changes after every three kinds, so six figures cover each kind with each
        // index: i = 4 is a hyperbola with index 1.
        const int32_t index = (i / 3) % 2;
        const s_ellipse start = RandomConic(random, kind);
        if (!IsUsableConic(start)) continue;
        const s_point g = random.point();
        const s_point p = random.point();
        ConicFigure figure(start);
        const bool ok = figure.run(std::make_unique<construct_central_conic_oncurve_focus>(
            &figure.conic(), figure.on_curve(p), figure.focus(g, index), kind));
        // A failure is passed over without asking for its cause; the floor after the loop is what
        // limits such skips, together with unusable starts, to 699 of 3000.
        if (!ok) continue;
        const s_ellipse& value = figure.conic().value();
        const double tol = ScaledTolerance({start.point1, start.point2, start.point3, p, g});
        EXPECT_LT(DistanceFromConic(value, p), 10 * tol) << "kind " << kind << " figure " << i;
        if (kind == 2 && index == 0) {
            EXPECT_LT(PointGap(value.point1, g), tol);  // the new vertex
        } else if (kind == 2) {
            EXPECT_LT(PointGap(value.point2, g), tol);  // the new focus
        } else {
            // Here the index itself selects which focus is replaced, and the other one must stay
            // where it was.
            EXPECT_LT(PointGap(Focus(value, index), g), tol) << i;
            EXPECT_LT(PointGap(Focus(value, 1 - index), Focus(start, 1 - index)), tol) << i;
        }
        ++checked;
    }
    EXPECT_GT(checked, 2300);
}

// Foci without a point leave the size open, so the steps keep the minor semi-axis of the current
// conic. Each round tries this twice from the same start, with two given foci and with one.
TEST(ConicSteps, FociAloneKeepTheMinorSemiAxis) {
    FigureRandom random(404);
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        const int kind = i % 2;
        const s_ellipse start = RandomConic(random, kind);
        if (!IsUsableConic(start)) continue;
        const s_point g1 = random.point();
        const s_point g2 = random.point();
        ConicFigure two(start);
        // Success is not required for each draw. With the second semi-axis b kept and c half the
        // distance between the foci, an ellipse has a^2 = b^2 + c^2, but a hyperbola needs c > b
        // for a^2 = c^2 - b^2.
        if (two.run(std::make_unique<construct_central_conic_focus_focus>(
                &two.conic(), two.focus(g1, 1), two.focus(g2, 0), kind))) {
            const s_ellipse& value = two.conic().value();
            const double tol = ScaledTolerance({g1, g2, start.point1, start.point2});
            EXPECT_LT(PointGap(Focus(value, 0), g2), tol) << i;  // index 1 puts g1 second
            EXPECT_LT(PointGap(Focus(value, 1), g1), tol) << i;
            // Sizes are compared without their signs, so this check says nothing about the
            // orientation of the axis.
            EXPECT_NEAR(std::fabs(Value(value.MinorSemiAxis())),
                        std::fabs(Value(start.MinorSemiAxis())), tol);
            ++checked;
        }
        ConicFigure one(start);
        if (one.run(std::make_unique<construct_central_conic_focus>(&one.conic(), one.focus(g1, 0),
                                                                    kind))) {
            // g1 replaces the nearer focus.
            const s_ellipse& value = one.conic().value();
            const s_point f1 = Focus(start, 0), f2 = Focus(start, 1);
            // The farther focus is kept. With foci at (-3, 0) and (3, 0) and g1 at (2, 0), the
            // distances are 5 and 1, so (-3, 0) stays and becomes focus 1, while g1 takes index 0.
            const s_point kept = PointGap(g1, f1) > PointGap(g1, f2) ? f1 : f2;
            const double tol = ScaledTolerance({g1, start.point1, start.point2});
            EXPECT_LT(PointGap(Focus(value, 0), g1), tol) << i;
            EXPECT_LT(PointGap(Focus(value, 1), kept), tol) << i;
            EXPECT_NEAR(std::fabs(Value(value.MinorSemiAxis())),
                        std::fabs(Value(start.MinorSemiAxis())), tol);
        }
    }
    // Counts just the figures with two given foci; the part with one focus has no floor of its
    // own.
    EXPECT_GT(checked, 1200);
}

// The same start, focus (0, 1) and vertex (0, 0), is used three times: index 1 moves the focus and
// keeps the vertex, index 0 does the reverse, and both edges together replace the two.
TEST(ConicSteps, ParabolaFociEdgesMoveVertexOrFocus) {
    const s_ellipse start = Parabola(s_point(0, 1), s_point(0, 0));
    ConicFigure focusMoves(start);
    ASSERT_TRUE(focusMoves.run(std::make_unique<construct_central_conic_focus>(
        &focusMoves.conic(), focusMoves.focus(s_point(1, 2), 1), 2)));
    EXPECT_LT(PointGap(focusMoves.conic().value().point2, s_point(1, 2)), 1e-12);
    EXPECT_LT(PointGap(focusMoves.conic().value().point1, s_point(0, 0)), 1e-12);
    ConicFigure vertexMoves(start);
    ASSERT_TRUE(vertexMoves.run(std::make_unique<construct_central_conic_focus>(
        &vertexMoves.conic(), vertexMoves.focus(s_point(-1, 0), 0), 2)));
    EXPECT_LT(PointGap(vertexMoves.conic().value().point1, s_point(-1, 0)), 1e-12);
    EXPECT_LT(PointGap(vertexMoves.conic().value().point2, s_point(0, 1)), 1e-12);
    ConicFigure both(start);
    // The focus edge comes before the vertex edge on purpose of coverage: the indices, not the
    // argument order, must sort them.
    ASSERT_TRUE(both.run(std::make_unique<construct_central_conic_focus_focus>(
        &both.conic(), both.focus(s_point(3, 3), 1), both.focus(s_point(3, 1), 0), 2)));
    EXPECT_LT(PointGap(both.conic().value().point2, s_point(3, 3)), 1e-12);
    EXPECT_LT(PointGap(both.conic().value().point1, s_point(3, 1)), 1e-12);
}

// All points are drawn from a known source conic, so a curve through them exists. With five points
// nothing else is needed; with fewer, the figure starts from the source, which supplies what the
// points leave open.
TEST(ConicSteps, ConicsThroughPointsOnSeededFigures) {
    FigureRandom random(505);
    int checked5 = 0, checked4 = 0, checked3 = 0, checked2 = 0;
    for (int i = 0; i < 1500; ++i) {
        const s_ellipse source = RandomConic(random, i % 3);
        if (!IsUsableConic(source)) continue;
        s_point p[5];
        // Points drawn independently can lie close together, and rounding then weighs much more in
        // the conic fitted through them; the tolerance below is correspondingly wide.
        for (s_point& q : p) q = RandomPointOn(random, source);
        const double tol =
            1e3 * ScaledTolerance({p[0], p[1], p[2], p[3], p[4], source.point1, source.point2});
        {
            // A default conic will do as the start: five points in general position determine the
            // curve.
            ConicFigure figure{s_ellipse()};
            gobject* e[5];
            for (int k = 0; k < 5; ++k) e[k] = figure.on_curve(p[k]);
            if (figure.run(std::make_unique<construct_central_conic_oncurve5>(
                    &figure.conic(), e[0], e[1], e[2], e[3], e[4]))) {
                for (const s_point& q : p) {
                    EXPECT_LT(DistanceFromConic(figure.conic().value(), q), tol) << i;
                }
                ++checked5;
            }
        }
        {
            // Four points and a reference near the source.
            ConicFigure figure(source);
            gobject* e[4];
            for (int k = 0; k < 4; ++k) e[k] = figure.on_curve(p[k]);
            if (figure.run(std::make_unique<construct_central_conic_oncurve4>(&figure.conic(), e[0],
                                                                              e[1], e[2], e[3]))) {
                for (int k = 0; k < 4; ++k) {
                    EXPECT_LT(DistanceFromConic(figure.conic().value(), p[k]), tol) << i;
                }
                ++checked4;
            }
        }
        // The steps for three and two points keep the centre, which a parabola lacks. A third of
        // the 1500 rounds draw parabolas, so at most 1000 rounds get past this line, and the
        // floors of 700 below are measured against that.
        if (source.kind == ConicKind::Parabola) continue;
        {
            // The centre of the current conic is kept.
            ConicFigure figure(source);
            if (figure.run(std::make_unique<construct_central_conic_oncurve3>(
                    &figure.conic(), figure.on_curve(p[0]), figure.on_curve(p[1]),
                    figure.on_curve(p[2])))) {
                for (int k = 0; k < 3; ++k) {
                    EXPECT_LT(DistanceFromConic(figure.conic().value(), p[k]), tol) << i;
                }
                // Passing through the points is not sufficient; point1 must also still be the
                // centre of the source conic.
                EXPECT_LT(PointGap(figure.conic().value().point1, source.point1), tol) << i;
                ++checked3;
            }
        }
        {
            ConicFigure figure(source);
            if (figure.run(std::make_unique<construct_central_conic_oncurve2>(
                    &figure.conic(), figure.on_curve(p[0]), figure.on_curve(p[1])))) {
                for (int k = 0; k < 2; ++k) {
                    EXPECT_LT(DistanceFromConic(figure.conic().value(), p[k]), tol) << i;
                }
                EXPECT_LT(PointGap(figure.conic().value().point1, source.point1), tol) << i;
                ++checked2;
            }
        }
    }
    EXPECT_GT(checked5, 1200);
    EXPECT_GT(checked4, 1200);
    EXPECT_GT(checked3, 700);
    EXPECT_GT(checked2, 700);
}

// set_output_freedom writes the freedom into the conic, so the second step replaces the 2 left by
// the first with 1. Neither step is run, and the test owns both directly instead of through a
// plan.
TEST(ConicSteps, OutputFreedomsAndFlags) {
    ConicFigure figure{s_ellipse()};
    auto step = std::make_unique<construct_central_conic_oncurve2>(
        &figure.conic(), figure.on_curve(s_point(1, 0)), figure.on_curve(s_point(0, 1)));
    EXPECT_EQ(step->output_freedom(), 0);
    step->set_output_freedom();
    EXPECT_EQ(figure.conic().freedom(), 2);
    auto four = std::make_unique<construct_central_conic_oncurve4>(
        &figure.conic(), figure.on_curve(s_point(1, 0)), figure.on_curve(s_point(0, 1)),
        figure.on_curve(s_point(-1, 0)), figure.on_curve(s_point(0, -1)));
    four->set_output_freedom();
    EXPECT_EQ(figure.conic().freedom(), 1);
    // Reference objects come with prepare.
    EXPECT_EQ(four->reference(0), nullptr);
    // Before prepare the step has no reference objects and reports its inputs as unknown, although
    // all four points are already there; prepare has to come first.
    EXPECT_FALSE(four->inputs_known());
    four->prepare();
    EXPECT_TRUE(four->inputs_known());
}

// --- Degenerate inputs leave the conic undefined ----------------------------------------

struct DegenerateCase {
    const char* name;
    // A factory instead of a finished step, because the edges must be made inside the figure that
    // the loop creates for each case.
    std::function<std::unique_ptr<construction>(ConicFigure&)> step;
    // The conic the figure holds before the step; steps with few inputs read it, and it must
    // survive a failed run.
    s_ellipse start;
};

TEST(ConicSteps, DegenerateInputsLeaveTheConicUndefined) {
    const s_ellipse ellipse(s_point(0, 0), s_point(3, 0), s_point(0, 2), ConicKind::Ellipse);
    const s_ellipse hyperbola(s_point(0, 0), s_point(3, 0), s_point(0, 2), ConicKind::Hyperbola);
    const s_ellipse parabola = Parabola(s_point(0, 1), s_point(0, 0));
    s_ellipse transformedAway = ellipse;
    // Scaling y by 0 flattens the ellipse: its second axis end (0, 2) falls onto the centre (0,
    // 0). The assertion makes sure the kind has been given up, as the last four cases depend on
    // it.
    transformedAway.ApplyTransform(transform::Scaling(HBReal(1), HBReal(0)));
    ASSERT_EQ(transformedAway.kind, ConicKind::Unclassified);

    const std::vector<DegenerateCase> cases = {
        {"five collinear points",
         [](ConicFigure& f) {
             return std::make_unique<construct_central_conic_oncurve5>(
                 &f.conic(), f.on_curve(s_point(0, 0)), f.on_curve(s_point(1, 1)),
                 f.on_curve(s_point(2, 2)), f.on_curve(s_point(3, 3)), f.on_curve(s_point(5, 5)));
         },
         ellipse},
        {"four points, three of them on a line",
         [](ConicFigure& f) {
             return std::make_unique<construct_central_conic_oncurve4>(
                 &f.conic(), f.on_curve(s_point(0, 0)), f.on_curve(s_point(1, 0)),
                 f.on_curve(s_point(2, 0)), f.on_curve(s_point(0, 3)));
         },
         ellipse},
        {"hyperbola with coincident foci",
         [](ConicFigure& f) {
             // With both foci at (1, 1) the two distances are equal for every point, so no
             // hyperbola has them as its foci.
             return std::make_unique<construct_central_conic_oncurve_focus_focus>(
                 &f.conic(), f.on_curve(s_point(4, 4)), f.focus(s_point(1, 1), 0),
                 f.focus(s_point(1, 1), 1), 1);
         },
         hyperbola},
        {"parabola with coincident focus and vertex",
         [](ConicFigure& f) {
             // When vertex and focus meet, the axis has no direction and the parabola no width.
             return std::make_unique<construct_central_conic_focus_focus>(
                 &f.conic(), f.focus(s_point(2, 2), 0), f.focus(s_point(2, 2), 1), 2);
         },
         parabola},
        {"ellipse through a point between its foci",
         [](ConicFigure& f) {
             // The distances to the foci are 2 + 2 = 4, exactly the distance between them, so the
             // ellipse would shrink to the segment.
             return std::make_unique<construct_central_conic_oncurve_focus_focus>(
                 &f.conic(), f.on_curve(s_point(0, 0)), f.focus(s_point(-2, 0), 0),
                 f.focus(s_point(2, 0), 1), 0);
         },
         ellipse},
        {"hyperbola through a point as far from both foci",
         [](ConicFigure& f) {
             // The start has its foci on the x axis on either side of the origin, so (0, 5) is
             // equally far from both and the difference of the distances is 0.
             return std::make_unique<construct_central_conic_oncurve>(&f.conic(),
                                                                      f.on_curve(s_point(0, 5)), 1);
         },
         hyperbola},
        {"parabola vertex with the point on its axis",
         [](ConicFigure& f) {
             // The axis is the line x = 0, and a parabola meets its axis at the vertex alone. With
             // the vertex at (0, -1) it cannot also pass through (0, 5).
             return std::make_unique<construct_central_conic_oncurve_focus>(
                 &f.conic(), f.on_curve(s_point(0, 5)), f.focus(s_point(0, -1), 0), 2);
         },
         parabola},
        {"one point on a conic a transform left degenerate",
         [](ConicFigure& f) {
             // This step would keep the foci of the current conic, and a flattened one has no
             // usable foci to keep, however good the new point is.
             return std::make_unique<construct_central_conic_oncurve>(&f.conic(),
                                                                      f.on_curve(s_point(4, 4)), 0);
         },
         transformedAway},
        {"one focus on a degenerate conic",
         [](ConicFigure& f) {
             return std::make_unique<construct_central_conic_focus>(&f.conic(),
                                                                    f.focus(s_point(4, 4), 0), 0);
         },
         transformedAway},
        {"two foci on a degenerate conic",
         [](ConicFigure& f) {
             return std::make_unique<construct_central_conic_focus_focus>(
                 &f.conic(), f.focus(s_point(4, 4), 0), f.focus(s_point(1, 4), 1), 0);
         },
         transformedAway},
        {"point and focus on a degenerate conic",
         [](ConicFigure& f) {
             return std::make_unique<construct_central_conic_oncurve_focus>(
                 &f.conic(), f.on_curve(s_point(0, 5)), f.focus(s_point(4, 4), 0), 0);
         },
         transformedAway},
    };
    for (const DegenerateCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConicFigure figure(c.start);
        std::unique_ptr<construction> step = c.step(figure);
        // Taken before the move so that the step's own flags can be read after the run; the
        // figure's plan keeps it alive.
        construction* raw = step.get();
        EXPECT_FALSE(figure.run(std::move(step)));
        EXPECT_FALSE(figure.conic().has_flag(gflag::kDefined));
        EXPECT_FALSE(figure.conic().exists());
        // has_solution and solution_found are different answers: after such a failure the first is
        // false while the second, checked below, is still true.
        EXPECT_FALSE(raw->has_solution());
        // Nothing stored: the previous value stays (never the unit circle stand-in).
        EXPECT_TRUE(figure.conic().value().IsNear(c.start, HBReal(0.0)) ||
                    c.start.kind == ConicKind::Unclassified);
        // The central-conic steps leave their solution flags alone.
        EXPECT_TRUE(raw->solution_found());
    }
}

TEST(ConicSteps, CoincidentFociOfAnEllipseGiveACircle) {
    // Unlike a hyperbola or a parabola, an ellipse keeps a curve when its foci meet.
    ConicFigure figure{s_ellipse()};
    ASSERT_TRUE(figure.run(std::make_unique<construct_central_conic_oncurve_focus_focus>(
        &figure.conic(), figure.on_curve(s_point(4, 5)), figure.focus(s_point(1, 1), 0),
        figure.focus(s_point(1, 1), 1), 0)));
    const s_ellipse& v = figure.conic().value();
    EXPECT_LT(PointGap(v.point1, s_point(1, 1)), 1e-12);
    // From (1, 1) to (4, 5) is 3 across and 4 up, so the distance is 5. Both foci see the point at
    // that distance, 2a = 10, and with c = 0 both semi-axes equal the radius 5.
    EXPECT_NEAR(PointGap(v.point1, v.point2), 5.0, 1e-12);
    EXPECT_NEAR(PointGap(v.point1, v.point3), 5.0, 1e-12);
}

// A step reads the conic that it also writes, so a second run starts from its own result. That
// result must be a fixed point, or a figure would drift each time it is recomputed.
TEST(ConicSteps, RunningAgainWithUnchangedInputsChangesNothing) {
    FigureRandom random(606);
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
        const int kind = i % 3;
        const s_ellipse start = RandomConic(random, kind);
        if (!IsUsableConic(start)) continue;
        const s_point a = random.point();
        const s_point b = random.point();
        ConicFigure figure(start);
        std::unique_ptr<construction> step;
        // i % 3 picks the kind and (i / 3) % 4 the step, so twelve figures cover every pairing,
        // and the next twelve use the other focus index. For example, i = 17 is a parabola in case
        // 1 with index 1.
        switch ((i / 3) % 4) {
            case 0:
                step = std::make_unique<construct_central_conic_oncurve>(&figure.conic(),
                                                                         figure.on_curve(a), kind);
                break;
            case 1:
                step = std::make_unique<construct_central_conic_focus>(
                    &figure.conic(), figure.focus(a, (i / 12) % 2), kind);
                break;
            case 2:
                step = std::make_unique<construct_central_conic_focus_focus>(
                    &figure.conic(), figure.focus(a, 0), figure.focus(b, 1), kind);
                break;
            default:
                step = std::make_unique<construct_central_conic_oncurve_focus>(
                    &figure.conic(), figure.on_curve(a), figure.focus(b, (i / 12) % 2), kind);
                break;
        }
        if (!figure.run(std::move(step))) continue;
        // A copy, not a reference, since rerun writes to the conic and the old value is needed for
        // the comparison.
        const s_ellipse first = figure.conic().value();
        figure.rerun();
        ASSERT_TRUE(figure.conic().has_flag(gflag::kDefined)) << i;
        // The tolerance grows with the distance from the origin and with the size of the conic,
        // because rounding does so too.
        const double tol =
            1e-9 * (1 + Value(first.point1.MaxNorm()) + PointGap(first.point1, first.point2));
        EXPECT_LT(PointGap(figure.conic().value().point1, first.point1), tol) << i;
        EXPECT_LT(PointGap(figure.conic().value().point2, first.point2), tol) << i;
        ++checked;
    }
    EXPECT_GT(checked, 450);
}

// --- Ellipses from centre and axis points (no edge kind chooses them; built directly) ------

TEST(EllipseSteps, CentreAndAxisPoints) {
    // Centre (1, 1) with semi-axes 3 along x and 2 along y; the blocks below start from it, the
    // last one with its kind changed.
    const s_ellipse start(s_point(1, 1), s_point(4, 1), s_point(1, 3), ConicKind::Ellipse);
    {
        ConicFigure f(start);
        ASSERT_TRUE(
            f.run(std::make_unique<construct_ellipse_c>(&f.conic(), f.joined(s_point(-2, 5)))));
        // The whole ellipse moves by (-3, 4): the axis end (4, 1) goes to (1, 5), and (1, 3) goes
        // to (-2, 7).
        EXPECT_LT(PointGap(f.conic().value().point1, s_point(-2, 5)), 1e-12);
        EXPECT_LT(PointGap(f.conic().value().point2, s_point(1, 5)), 1e-12);
        EXPECT_LT(DistanceFromConic(f.conic().value(), s_point(-2, 7)), 1e-12);
    }
    {
        // The selector starts at the first axis end.
        ConicFigure f(start);
        // Moves the ellipse so that its first axis end lands on the given point. The semi-axis (3,
        // 0) is kept, so the centre is (10, 0) - (3, 0) = (7, 0).
        auto step = std::make_unique<construct_ellipse_ax>(&f.conic(), f.joined(s_point(10, 0)));
        EXPECT_NE(step->axis_selector(), 0);
        ASSERT_TRUE(f.run(std::move(step)));
        EXPECT_LT(PointGap(f.conic().value().point2, s_point(10, 0)), 1e-12);
        EXPECT_LT(PointGap(f.conic().value().point1, s_point(7, 0)), 1e-12);
    }
    {
        // The centre on the circle over A1 A2, on the current centre's side.
        ConicFigure f(start);
        ASSERT_TRUE(f.run(std::make_unique<construct_ellipse_ax_ax>(
            &f.conic(), f.joined(s_point(2, 0)), f.joined(s_point(0, 2)))));
        const s_ellipse& v = f.conic().value();
        // A1 and A2 are (2, 0) and (0, 2), so the circle has its middle at (1, 1) and radius
        // sqrt(2). From any other point of that circle they are seen at a right angle, as two axis
        // ends must be from the centre.
        EXPECT_NEAR(PointGap(v.point1, s_point(1, 1)), std::sqrt(2.0), 1e-12);
        EXPECT_NEAR(Value(Dot(v.point2 - v.point1, v.point3 - v.point1)), 0.0, 1e-12);
        // The current centre (1, 1) lies on the line x + y = 2 through A1 and A2, so it favours
        // neither side. The old axis ends have sums 5 and 4, and the result is expected on the
        // opposite side.
        EXPECT_LT(Value(v.point1.x) + Value(v.point1.y), 2.0);  // away from the old axis ends
        ConicFigure same(start);
        EXPECT_FALSE(same.run(std::make_unique<construct_ellipse_ax_ax>(
            &same.conic(), same.joined(s_point(2, 0)), same.joined(s_point(2, 0)))));
        EXPECT_FALSE(same.step()->solution_found());  // tracked by this family
    }
    {
        // The axis point along the current second axis: the perpendicular gets the first
        // semi-axis (3), a quarter turn counter-clockwise from centre -> axis point.
        ConicFigure f(start);
        ASSERT_TRUE(f.run(std::make_unique<construct_ellipse_c_ax>(
            &f.conic(), f.joined(s_point(0, 0)), f.joined(s_point(0, 5)))));
        EXPECT_LT(PointGap(f.conic().value().point2, s_point(0, 5)), 1e-12);
        // The direction from the centre to (0, 5) is (0, 1); a quarter turn makes it (-1, 0), and
        // the length 3 gives (-3, 0). The given point becomes point2 even though it lies along the
        // old second axis.
        EXPECT_LT(PointGap(f.conic().value().point3, s_point(-3, 0)), 1e-12);
    }
    {
        ConicFigure f(start);
        ASSERT_TRUE(f.run(std::make_unique<construct_ellipse_c_ax_ax>(
            &f.conic(), f.joined(s_point(0, 0)), f.joined(s_point(2, 0)),
            f.joined(s_point(0, 1)))));
        // The given axis ends are (2, 0) and (0, 1); testing the opposite ends shows that the
        // curve is symmetric about the given centre.
        EXPECT_LT(DistanceFromConic(f.conic().value(), s_point(-2, 0)), 1e-12);
        EXPECT_LT(DistanceFromConic(f.conic().value(), s_point(0, -1)), 1e-12);
    }
    {
        // A degenerate current conic is not moved around.
        s_ellipse away = start;
        // The points stay those of a proper ellipse and the kind alone changes, so the step must
        // refuse because of the kind.
        away.kind = ConicKind::Unclassified;
        ConicFigure f(away);
        EXPECT_FALSE(
            f.run(std::make_unique<construct_ellipse_c>(&f.conic(), f.joined(s_point(0, 0)))));
        EXPECT_FALSE(f.step()->solution_found());
    }
}

TEST(EllipseSteps, EquationKeepsTheCurrentAxisDirection) {
    const s_ellipse start(s_point(0, 0), s_point(3, 0), s_point(0, 2), ConicKind::Ellipse);
    // x^2/4 + y^2 = 1 from its coefficients; its first axis is taken as (2, 0), so flip it.
    s_ellipse equation(HBReal(0.25), HBReal(1), HBReal(0), HBReal(0), HBReal(0), HBReal(-1));
    s_vector f1, f2;
    equation.AxisVectors(f1, f2);
    // Makes the equation's first axis point towards -x, against the start's (3, 0). The later
    // check on e1 can then succeed only if the step turns the axis back.
    if (Value(f1.x) > 0) equation.FlipOrientation();
    ConicFigure f(start);
    gobject* edge = f.keep(new gellipse_equation(&f.conic(), equation));
    auto step = std::make_unique<construct_ellipse_equation>(&f.conic(), edge);
    construction* raw = step.get();
    ASSERT_TRUE(f.run(std::move(step)));
    s_vector e1, e2;
    f.conic().value().AxisVectors(e1, e2);
    EXPECT_GT(Value(e1.x), 0.0);
    EXPECT_LT(DistanceFromConic(f.conic().value(), s_point(2, 0)), 1e-12);
    EXPECT_TRUE(raw->solution_found());
    EXPECT_TRUE(raw->had_solution());
}

// --- Special points follow the conic ----------------------------------------------------

TEST(SpecialPointSteps, AxisEndsAndCentreFollowTheConic) {
    Keep keep;
    gellipse* conic = keep(
        new gellipse(s_ellipse(s_point(0, 0), s_point(3, 0), s_point(0, 2), ConicKind::Ellipse)));
    // A starting position, whether the point is meant as the centre, and the special point it
    // should settle on. Kind 0 is the centre, 1 and 2 are the axes, and sign tells the two ends of
    // an axis apart.
    struct Row {
        s_point start;
        bool centre;
        int32_t kind;
        int32_t sign;
        s_point expected;
    };
    // The rows agree with comparing the dot products with the axis vectors (3, 0) and (0, 2):
    // (2.9, 0.1) gives 8.7 against 0.2, hence the first axis, and (1, 1.5) gives 3 against 3, a
    // tie that goes to the second. The last row shows that the centre flag overrides the position.
    const Row rows[] = {
        {{2.9, 0.1}, false, 1, 1, {3, 0}},
        {{-2.5, 0.3}, false, 1, -1, {-3, 0}},
        {{0.2, -1.9}, false, 2, -1, {0, -2}},
        {{1, 1.5}, false, 2, 1, {0, 2}},  // d1 = 3 = d2 ... 3 vs 3: the second axis
        {{0, 0}, false, 2, -1, {0, -2}},  // at the centre: the far end
        {{5, 5}, true, 0, 1, {0, 0}},
    };
    for (const Row& row : rows) {
        gpoint* point = keep(new gpoint(row.start));
        gobject* e = keep(new gincidence(point, conic));
        construction_list plan;
        auto step = std::make_unique<construct_c_ellipse_special_point>(point, e, row.centre);
        auto* raw = step.get();
        plan.add_step(std::move(step));
        plan.prepare_all();
        plan.run();
        EXPECT_EQ(raw->special_point_kind(), row.kind);
        EXPECT_EQ(raw->end_sign(), row.sign);
        EXPECT_LT(PointGap(point->as_point(), row.expected), 1e-12);
        // Dragging the conic: the point follows.
        const s_vector drag(0.1, -0.1);
        // The point is not moved itself; running the plan again must carry it along. The first row
        // then expects (3.1, -0.1).
        conic->move_by(drag);
        plan.prepare_all();
        plan.run();
        EXPECT_LT(PointGap(point->as_point(), s_point(row.expected + drag)), 1e-12);
        // All rows share this conic, so the drag is undone before the next row, whose expected
        // values assume the centre at the origin.
        conic->move_by(drag.Negated());
    }
}

TEST(SpecialPointSteps, FocusPointsKeepToTheirSide) {
    Keep keep;
    // Semi-axes 5 and 4 give c = 3, since 25 - 16 = 9.
    gellipse* conic = keep(
        new gellipse(s_ellipse(s_point(0, 0), s_point(5, 0), s_point(0, 4), ConicKind::Ellipse)));
    // Foci (-3, 0) and (3, 0). A point made on the F2 side follows F2 though its index is 0.
    gpoint* right = keep(new gpoint(s_point(2.5, 0.5)));
    gobject* e = keep(new gconic_focus(conic, right, 0));
    construction_list plan;
    plan.add_step(std::make_unique<construct_c_conic_focus>(right, e));
    // At the centre: the index decides.
    gpoint* centre = keep(new gpoint(s_point(0, 0)));
    gobject* e2 = keep(new gconic_focus(conic, centre, 1));
    plan.add_step(std::make_unique<construct_c_conic_focus>(centre, e2));
    plan.prepare_all();
    plan.run();
    EXPECT_LT(PointGap(right->as_point(), s_point(3, 0)), 1e-12);
    EXPECT_LT(PointGap(centre->as_point(), s_point(3, 0)), 1e-12);
    // The conic turned and moved: the foci follow.
    const transform t = transform::Compose(transform::Translation(s_vector(2, 1)),
                                           transform::Rotation(HBReal(kPi / 2)));
    // The expected place is computed with the same t, so it does not depend on the order in which
    // Compose applies its parts. With a counter-clockwise turn the point's old place (3, 0) is now
    // nearer the image of the first focus, so the step must hold on to the side it chose earlier.
    conic->set_conic_value(s_ellipse(
        transform::ApplyToPoint(t, s_point(0, 0)), transform::ApplyToPoint(t, s_point(5, 0)),
        transform::ApplyToPoint(t, s_point(0, 4)), ConicKind::Ellipse));
    plan.prepare_all();
    plan.run();
    EXPECT_LT(PointGap(right->as_point(), transform::ApplyToPoint(t, s_point(3, 0))), 1e-9);
    // A parabola's index picks vertex (0) or focus (1).
    conic->set_conic_value(Parabola(s_point(0, 1), s_point(0, 0)));
    gpoint* vertex = keep(new gpoint(s_point(9, 9)));
    gobject* e3 = keep(new gconic_focus(conic, vertex, 0));
    construction_list parabolaPlan;
    parabolaPlan.add_step(std::make_unique<construct_c_conic_focus>(vertex, e3));
    parabolaPlan.prepare_all();
    parabolaPlan.run();
    // The point started at (9, 9), so its position does not matter here: index 0 alone takes it to
    // the vertex.
    EXPECT_LT(PointGap(vertex->as_point(), s_point(0, 0)), 1e-12);
}

}  // namespace test_conic_constructions
}  // namespace qb
