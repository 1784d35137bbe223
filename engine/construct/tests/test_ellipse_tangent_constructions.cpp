#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/construct/conic_constructions.h"
#include "engine/construct/construction_list.h"
#include "engine/construct/ellipse_tangent_constructions.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/tests/conic_test_support.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/numeric/central_conic_constructions.h"

namespace qb {
namespace test_ellipse_tangent_constructions {

using test_doubles::DistanceFromConic;
using test_doubles::FigureRandom;
using test_doubles::FreeVariableProvider;
using test_doubles::Keep;
using test_doubles::Value;

template <class Base, int32_t ValueType>
class ExactVertex : public Base {
  public:
    template <class Arg>
    explicit ExactVertex(const Arg& value) : Base(value), part_(nullptr, ValueType) {}
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};
using ExactPoint = ExactVertex<gpoint, kSymValuePoint>;
using ExactLine = ExactVertex<gline, kSymValueLine>;

s_line Normalized(s_line line) {
    line.Normalize();
    return line;
}

SymVector Vec(const s_point& p) { return SymVector(SymScalar(p.x), SymScalar(p.y), false); }

// A conic of the kind with an exact value of free variables; the numeric value follows it.
struct ExactConicFigure {
    Keep keep;
    FreeVariableProvider variables;
    SymGeometricSolver solver{variables};
    SymGCentralConic* conic = nullptr;
    construction_list plan;

    ExactConicFigure(int kind, FigureRandom& random) {
        const s_point a = random.point(), b = random.point(), p = random.point();
        conic = keep(new SymGCentralConic(&solver, keep(new gpoint(a)), keep(new gpoint(b)),
                                          keep(new gpoint(p)), kind == 2 ? 0 : kind));
        s_ellipse value;
        if (kind == 2) {
            s_ellipse::Construct(value, a, b);
        } else {
            value = CentralConicFromFociAndPoint(a, b, p, static_cast<ConicKind>(kind));
        }
        if (kind == 2) {
            conic->set_symbolic_conic(SymEllipse(&solver, Vec(b), Vec(a)));
        } else {
            const HBReal second = Distance(value.point1, value.point3);
            conic->set_symbolic_conic(
                SymEllipse(&solver, variables.NewPointVariables(value.point1),
                           variables.NewPointVariables(value.point2),
                           SymScalar(kind == 1 ? -(second * second) : second * second), kind));
        }
        conic->set_conic_value(conic->symbolic_value().ToNumeric());
    }
    void run(std::unique_ptr<construction> step) {
        plan.add_step(std::move(step));
        plan.prepare_all();
        plan.run();
    }
};

// One seeded figure: a conic (of kind index % 3), a point on it and the tangent there
// (unit normal).
struct ConicPointCase {
    ExactConicFigure& figure;
    FigureRandom& random;
    int index;
    int kind;
    s_point at;
    s_line tangent;
};

// Runs the body on `count` seeded figures at the drawing's scale and at a scale of
// thousands (coefficients of very different sizes). The body answers whether it checked
// the figure; at each scale more than `least` must be.
template <class Body>
void ForEachConicPoint(unsigned seed, int count, int least, Body body) {
    for (const double extent : {10.0, 3000.0}) {
        FigureRandom random(seed, extent);
        int checked = 0;
        for (int i = 0; i < count; ++i) {
            const int kind = i % 3;
            ExactConicFigure figure(kind, random);
            const s_ellipse& drawn = figure.conic->value();
            if (!IsUsableConic(drawn)) continue;
            const double t0 = kind == 1 ? random.uniform(-1.2, 1.2) : random.uniform(-3, 3);
            const s_point at = drawn.PointAtParameter(HBReal(t0));
            ConicPointCase c{figure, random,
                             i,      kind,
                             at,     Normalized(figure.conic->tangent_line_at(at, HBReal(t0)))};
            checked += body(c) ? 1 : 0;
        }
        EXPECT_GT(checked, least) << "extent " << extent;
    }
}

// A point on a conic of each kind lies on it through the curve's own parametrisation
// and starts where it was (one new parameter variable).
TEST(EllipseTangentSteps, PointOnTheConicStartsWhereItWasAndLiesOnIt) {
    ForEachConicPoint(301, 600, 500, [](ConicPointCase& c) {
        ExactConicFigure& figure = c.figure;
        const s_ellipse& drawn = figure.conic->value();
        const int i = c.index, kind = c.kind;
        const s_point start = c.at;
        auto* point = figure.keep(new ExactPoint(start));
        gobject* e = figure.keep(new gellipse_tangency(point, figure.conic));
        figure.run(std::make_unique<SymConstructCTouchesEllipse>(&figure.solver, point, e));
        if (!(point->has_flag(gflag::kSymbolicValueKnown))) {
            ADD_FAILURE() << i;
            return false;
        }
        const double tol = test_doubles::ScaledTolerance({start, drawn.point1, drawn.point2});
        EXPECT_LT(test_doubles::PointGap(point->as_point(), start), 1e-7) << i << " kind " << kind;
        EXPECT_LT(DistanceFromConic(drawn, point->as_point()), tol * 100) << i;
        return true;
    });
}

// A tangent with a free direction touches the conic and keeps to the side it was on.
TEST(EllipseTangentSteps, FreeTangentTouchesTheConicOnItsSide) {
    ForEachConicPoint(302, 600, 500, [](ConicPointCase& c) {
        ExactConicFigure& figure = c.figure;
        const s_ellipse& drawn = figure.conic->value();
        const int i = c.index, kind = c.kind;
        const s_point at = c.at;
        const s_line present = c.tangent;
        auto* line = figure.keep(new ExactLine(present));
        gobject* e = figure.keep(new gellipse_tangency(line, figure.conic));
        figure.run(std::make_unique<SymConstructLTangentEllipse>(&figure.solver, line, e));
        if (!(line->has_flag(gflag::kSymbolicValueKnown))) {
            ADD_FAILURE() << i;
            return false;
        }
        s_line after = line->as_line();
        after.Normalize();
        // The same line: its value at the touching point is 0 and its normal parallel.
        const HBReal offset = Dot(after.n, s_vector(at)) + after.c;
        const double scale = test_doubles::ScaledTolerance({at, drawn.point1, drawn.point2});
        EXPECT_LT(std::fabs(Value(offset)), scale * 1e3) << i << " kind " << kind;
        return true;
    });
}

// A tangent through an outside point: of the two, the one the line was.
TEST(EllipseTangentSteps, TangentThroughAPointKeepsThePresentTangent) {
    ForEachConicPoint(303, 600, 500, [](ConicPointCase& c) {
        ExactConicFigure& figure = c.figure;
        FigureRandom& random = c.random;
        const s_ellipse& drawn = figure.conic->value();
        const int i = c.index, kind = c.kind;
        const s_point at = c.at;
        const s_line present = c.tangent;
        const double along = random.uniform(1, 5) * (random.uniform(0, 1) < 0.5 ? -1 : 1);
        const s_point from(at.x - HBReal(along) * present.n.y, at.y + HBReal(along) * present.n.x);
        auto* point = figure.keep(new ExactPoint(from));
        point->symbolic_part()->set_point(figure.variables.NewPointVariables(from));
        auto* line = figure.keep(new ExactLine(present));
        gobject* tangency = figure.keep(new gellipse_tangency(line, figure.conic));
        gobject* through = figure.keep(new gincidence(point, line));
        figure.run(std::make_unique<SymConstructLTangentEllipseTP>(&figure.solver, line, tangency,
                                                                   through));
        if (!line->has_flag(gflag::kDefined)) {
            ADD_FAILURE() << i << " kind " << kind;
            return false;
        }
        s_line after = line->as_line();
        after.Normalize();
        const double scale = test_doubles::ScaledTolerance({from, at, drawn.point1, drawn.point2});
        EXPECT_LT(std::fabs(Value(Dot(after.n, s_vector(from)) + after.c)), scale * 1e3) << i;
        const bool touches = std::fabs(Value(Dot(after.n, s_vector(at)) + after.c)) < scale * 1e3;
        EXPECT_TRUE(touches) << i << " kind " << kind;
        return true;
    });
}

// The vertex of a parabola given by its focus edge of index 0 lies on it: the tangent
// through it is the tangent there, with the normal the line had.
TEST(EllipseTangentSteps, TangentThroughAParabolaVertexIsTheTangentThere) {
    Keep keep;
    FreeVariableProvider variables;
    SymGeometricSolver solver{variables};
    auto* conic = keep(new SymGCentralConic(&solver, keep(new gpoint(s_point(0, 1))),
                                            keep(new gpoint(s_point(0, 0))),
                                            keep(new gpoint(s_point(1, 0))), 0));
    conic->set_symbolic_conic(SymEllipse(&solver, Vec(s_point(0, 1)), Vec(s_point(0, 0))));
    conic->set_conic_value(conic->symbolic_value().ToNumeric());
    auto* vertex = keep(new ExactPoint(s_point(0, 0)));
    vertex->symbolic_part()->set_point(variables.NewPointVariables(s_point(0, 0)));
    keep(new gconic_focus(conic, vertex, 0))->attach();
    auto* line = keep(new ExactLine(s_line(HBReal(0.1), HBReal(-1), HBReal(0))));
    gobject* tangency = keep(new gellipse_tangency(line, conic));
    gobject* through = keep(new gincidence(vertex, line));
    construction_list plan;
    plan.add_step(
        std::make_unique<SymConstructLTangentEllipseTP>(&solver, line, tangency, through));
    plan.prepare_all();
    plan.run();
    ASSERT_TRUE(line->has_flag(gflag::kDefined));
    const s_line after = Normalized(line->as_line());
    EXPECT_NEAR(Value(after.n.x), 0.0, 1e-12);
    EXPECT_NEAR(Value(after.n.y), -1.0, 1e-12);
    EXPECT_NEAR(Value(after.c), 0.0, 1e-12);
}

// The tangent through an outside point records its touching point; a point placed where
// the tangent meets the conic takes that exact value and uses the record up, so a second
// such point solves for itself (and finds the same touching point).
TEST(EllipseTangentSteps, TangentRecordsItsTouchingPointForTheIntersection) {
    ForEachConicPoint(311, 120, 90, [](ConicPointCase& c) {
        ExactConicFigure& figure = c.figure;
        const s_point at = c.at;
        const s_line present = c.tangent;
        const HBReal along(c.random.uniform(1, 5));
        const s_point from(at.x - along * present.n.y, at.y + along * present.n.x);
        auto* point = figure.keep(new ExactPoint(from));
        point->symbolic_part()->set_point(figure.variables.NewPointVariables(from));
        auto* line = figure.keep(new ExactLine(present));
        auto* tangency = figure.keep(new gellipse_tangency(line, figure.conic));
        tangency->attach();
        gobject* through = figure.keep(new gincidence(point, line));
        figure.run(std::make_unique<SymConstructLTangentEllipseTP>(&figure.solver, line, tangency,
                                                                   through));
        if (!line->has_flag(gflag::kDefined)) return false;
        gobject* recorded = figure.variables.FindIntersectionPartner(line, figure.conic);
        if (!recorded) {
            ADD_FAILURE() << "no record " << c.index;
            return false;
        }
        const SymPoint touching = recorded->symbolic_part()->to_point();
        const double tol = test_doubles::ScaledTolerance(
            {from, at, figure.conic->value().point1, figure.conic->value().point2});
        EXPECT_LT(Value(Distance(touching.ToNumericPoint(), at)), tol * 1e4) << c.index;

        // Two points where the tangent meets the conic, placed one after the other.
        std::vector<ExactPoint*> meets;
        construction_list plan;
        for (int k = 0; k < 2; ++k) {
            auto* meet = figure.keep(new ExactPoint(at));
            gobject* onCurve = figure.keep(new gon_curve(meet, figure.conic, 0));
            gobject* onLine = figure.keep(new gincidence(meet, line));
            plan.add_step(std::make_unique<SymConstructCTouchesEllipseOnLine>(&figure.solver, meet,
                                                                              onCurve, onLine));
            meets.push_back(meet);
        }
        plan.prepare_all();
        plan.run();
        // Exactly one of the two took the recorded value, and the record is spent. The
        // other solves for itself: the touching point again, where it can (a tangent
        // nearly along a hyperbola's asymptote is left undefined).
        int taken = 0;
        for (ExactPoint* meet : meets) {
            const SymPoint exact = meet->symbolic_part()->to_point();
            const bool recordedValue = meet->has_flag(gflag::kDefined) &&
                                       exact.X().ToText() == touching.X().ToText() &&
                                       exact.Y().ToText() == touching.Y().ToText();
            taken += recordedValue ? 1 : 0;
            if (meet->has_flag(gflag::kDefined)) {
                EXPECT_LT(Value(Distance(meet->as_point(), at)), tol * 1e4) << c.index;
            }
        }
        EXPECT_EQ(taken, 1) << c.index;
        EXPECT_EQ(figure.variables.FindIntersectionPartner(line, figure.conic), nullptr);
        return true;
    });
}

// A point inside an ellipse has no tangent through it.
TEST(EllipseTangentSteps, NoTangentThroughAPointInside) {
    FigureRandom random(304);
    ExactConicFigure figure(0, random);
    const s_ellipse& drawn = figure.conic->value();
    auto* point = figure.keep(new ExactPoint(drawn.point1));
    point->symbolic_part()->set_point(figure.variables.NewPointVariables(drawn.point1));
    auto* line = figure.keep(new ExactLine(s_line(HBReal(1), HBReal(0), HBReal(0))));
    gobject* tangency = figure.keep(new gellipse_tangency(line, figure.conic));
    gobject* through = figure.keep(new gincidence(point, line));
    figure.run(
        std::make_unique<SymConstructLTangentEllipseTP>(&figure.solver, line, tangency, through));
    EXPECT_FALSE(line->has_flag(gflag::kDefined));
}

// A tangent in a direction a hyperbola has none (inside its asymptotic cone) is undefined.
TEST(EllipseTangentSteps, HyperbolaHasNoTangentInsideTheAsymptoticCone) {
    Keep keep;
    FreeVariableProvider variables;
    SymGeometricSolver solver{variables};
    auto* conic = keep(new SymGCentralConic(&solver, keep(new gpoint(s_point(-2, 0))),
                                            keep(new gpoint(s_point(2, 0))),
                                            keep(new gpoint(s_point(1, 0))), 1));
    // x^2 - y^2 = 1: a normal along (0, 1) makes a horizontal line, which no tangent is.
    conic->set_symbolic_conic(SymEllipse(&solver, Vec(s_point(0, 0)), Vec(s_point(1, 0)),
                                         SymScalar(-1), kSymConicHyperbola));
    conic->set_conic_value(conic->symbolic_value().ToNumeric());
    auto* line = keep(new ExactLine(s_line(HBReal(0), HBReal(1), HBReal(-3))));
    gobject* e = keep(new gellipse_tangency(line, conic));
    construction_list plan;
    plan.add_step(std::make_unique<SymConstructLTangentEllipse>(&solver, line, e));
    plan.prepare_all();
    plan.run();
    EXPECT_FALSE(line->has_flag(gflag::kDefined));
}

// The line is tangent to the conic: l adj(M) l = 0 for l = (a, b, c) with a unit normal,
// relative to the size of the adjugate.
double TangencyResidual(const s_ellipse& conic, s_line line) {
    line.Normalize();
    HBReal A, B, H, G, F, C;
    conic.GetNormalizedCoefficients(A, B, H, G, F, C);
    const double m[3][3] = {{Value(A), Value(H), Value(G)},
                            {Value(H), Value(B), Value(F)},
                            {Value(G), Value(F), Value(C)}};
    double adj[3][3];
    double size = 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            adj[r][c] = m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
            size = std::max(size, std::fabs(adj[r][c]));
        }
    }
    const double l[3] = {Value(line.n.x), Value(line.n.y), Value(line.c)};
    double q = 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) q += l[r] * adj[r][c] * l[c];
    }
    const double scale = 1 + l[2] * l[2];
    return std::fabs(q) / (size * scale);
}

// A tangent along a direction edge whose exact angle is the present tangent's direction
// turned a little: the new line touches the conic, runs along the edge's direction and
// stays on the side of the conic it was on.
TEST(EllipseTangentSteps, TangentAlongADirectionTouchesOnItsSide) {
    ForEachConicPoint(305, 600, 450, [](ConicPointCase& c) {
        ExactConicFigure& figure = c.figure;
        FigureRandom& random = c.random;
        const s_ellipse& drawn = figure.conic->value();
        const int i = c.index, kind = c.kind;
        const s_point at = c.at;
        const s_line present = c.tangent;
        const double angle = Value(s_vector(present.n.y, -present.n.x).Angle()) +
                             random.uniform(-0.01, 0.01) + (i % 4 < 2 ? 0 : 3.14159265358979);
        auto* line = figure.keep(new ExactLine(present));
        gobject* tangency = figure.keep(new gellipse_tangency(line, figure.conic));
        gobject* direction = figure.keep(
            new SymDirection(line, SymAngleValue(SymScalar(L"a", HBReal(angle)), 0), false));
        figure.run(std::make_unique<SymConstructLTangentEllipseDirection>(&figure.solver, line,
                                                                          tangency, direction));
        if (!line->has_flag(gflag::kDefined)) return false;  // a hyperbola's asymptote turned past
        if (!(line->has_flag(gflag::kSymbolicValueKnown))) {
            ADD_FAILURE() << i;
            return false;
        }
        s_line after = line->as_line();
        after.Normalize();
        EXPECT_LT(TangencyResidual(drawn, after), 1e-9) << i << " kind " << kind;
        // Along the edge's direction, with the normal turned the way it was.
        EXPECT_NEAR(std::fabs(Value(Cross(after.n, s_vector(std::cos(angle), std::sin(angle))))),
                    1.0, 1e-9);
        EXPECT_GT(Value(Dot(after.n, present.n)), 0.9) << i;
        // The same side: the old touching point is near the new line.
        const double scale = test_doubles::ScaledTolerance({at, drawn.point1, drawn.point2});
        const double offset = std::fabs(Value(Dot(after.n, s_vector(at)) + after.c));
        EXPECT_LT(offset, 1e6 * scale + 0.2 * Value(drawn.MajorSemiAxis()))
            << i << " kind " << kind;
        // The exact line evaluates to the drawn one.
        const SymLine exact = line->symbolic_part()->to_line();
        const s_line numbers = Normalized(exact.ToNumeric());
        EXPECT_NEAR(Value(numbers.c), Value(after.c), 1e-9 * (1 + std::fabs(Value(after.c))));
        return true;
    });
}

// A tangent at an angle to a reference line: it touches the conic and the angle edge
// holds afterwards, whichever end of the edge the tangent is.
TEST(EllipseTangentSteps, TangentAtAnAngleTouchesAndHoldsTheAngle) {
    ForEachConicPoint(306, 400, 300, [](ConicPointCase& c) {
        ExactConicFigure& figure = c.figure;
        FigureRandom& random = c.random;
        const s_ellipse& drawn = figure.conic->value();
        const int i = c.index, kind = c.kind;
        const s_point at = c.at;
        const s_line present = c.tangent;
        const s_point r1 = random.point(), r2 = random.point();
        s_line referenceValue(s_vector(r1.y - r2.y, r2.x - r1.x), r1);
        referenceValue.Normalize();
        auto* reference = figure.keep(new ExactLine(referenceValue));
        reference->symbolic_part()->set_line(figure.variables.NewLineVariables(referenceValue));
        auto* line = figure.keep(new ExactLine(present));
        gobject* tangency = figure.keep(new gellipse_tangency(line, figure.conic));
        const bool lineFirst = i % 2 == 1;
        gangle probe(lineFirst ? static_cast<gobject*>(line) : reference,
                     lineFirst ? static_cast<gobject*>(reference) : line, HBReal(0));
        const double value = Value(probe.measure()) + random.uniform(-0.01, 0.01);
        auto* angle = figure.keep(
            lineFirst
                ? new SymAngle(line, reference, SymAngleValue(SymScalar(L"w", HBReal(value)), 0))
                : new SymAngle(reference, line, SymAngleValue(SymScalar(L"w", HBReal(value)), 0)));
        figure.run(std::make_unique<SymConstructLTangentEllipseAngle>(&figure.solver, line,
                                                                      tangency, angle));
        if (!line->has_flag(gflag::kDefined)) return false;
        EXPECT_LT(TangencyResidual(drawn, line->as_line()), 1e-9) << i << " kind " << kind;
        EXPECT_TRUE(angle->holds(HBReal(1e-9))) << i << " kind " << kind << " first " << lineFirst;
        return true;
    });
}

// The intersections of a line with the conic: a chord through two drawn points gives
// the one the point is near; with one of them known exactly (joined to the line and the
// conic) the other one whatever the point's start; a tangent its touching point.
TEST(EllipseTangentSteps, LineMeetsTheConicAtThePresentIntersection) {
    // At the scale of the drawing and far larger (coefficients of very different sizes).
    for (const double extent : {10.0, 3000.0}) {
        FigureRandom random(307, extent);
        int checked = 0;
        for (int i = 0; i < 600; ++i) {
            const int kind = i % 3;
            ExactConicFigure figure(kind, random);
            const s_ellipse& drawn = figure.conic->value();
            if (!IsUsableConic(drawn)) continue;
            auto parameter = [&] {
                // A hyperbola's chord may join its two branches.
                if (kind == 1) {
                    return random.uniform(-1.2, 1.2) + (random.uniform(0, 1) < 0.5 ? 3.14159 : 0);
                }
                return random.uniform(-3, 3);
            };
            const s_point p = drawn.PointAtParameter(HBReal(parameter()));
            const s_point q = drawn.PointAtParameter(HBReal(parameter()));
            if (Value(Distance(p, q)) < 0.5) continue;
            s_line chord(s_vector(p.y - q.y, q.x - p.x), p);
            chord.Normalize();
            auto* line = figure.keep(new ExactLine(chord));
            line->symbolic_part()->set_line(figure.variables.NewLineVariables(chord));
            const int variant = i % 4;  // 0, 1: near p or q; 2: q known; 3: tangent at p
            s_line lineValue = chord;
            if (variant == 3) {
                lineValue = figure.conic->tangent_line_at(p, HBReal(0));
                lineValue.Normalize();
                line->set_line_value(lineValue);
                line->symbolic_part()->set_line(figure.variables.NewLineVariables(lineValue));
                figure.keep(new gellipse_tangency(line, figure.conic))->attach();
                // The exact tangent of the drawn line, as the tangent step stores it.
                const SymLine exactTangent(SymScalar(lineValue.n.x), SymScalar(lineValue.n.y),
                                           SymScalar(lineValue.c), false);
                line->symbolic_part()->set_line(exactTangent);
            }
            const s_point wanted = variant == 1 ? q : p;
            // The point where the last solve left it: on the line, a little along it.
            const s_point start(s_vector(wanted) + HBReal(random.uniform(-0.05, 0.05)) * (q - p));
            auto* point = figure.keep(new ExactPoint(variant == 2 ? s_point(p + (p - q)) : start));
            if (variant == 2) {
                auto* known = figure.keep(new ExactPoint(q));
                known->symbolic_part()->set_point(figure.variables.NewPointVariables(q));
                known->set_flag(gflag::kSymbolicValueKnown, true);
                figure.keep(new gincidence(known, line))->attach();
                figure.keep(new gon_curve(known, figure.conic, 0))->attach();
            }
            gobject* onCurve = figure.keep(new gon_curve(point, figure.conic, 0));
            gobject* through = figure.keep(new gincidence(point, line));
            figure.run(std::make_unique<SymConstructCTouchesEllipseOnLine>(&figure.solver, point,
                                                                           onCurve, through));
            if (variant == 3 && !point->has_flag(gflag::kDefined)) {
                ADD_FAILURE() << "tangent " << i << " kind " << kind;
                continue;
            }
            ASSERT_TRUE(point->has_flag(gflag::kDefined)) << i << " kind " << kind;
            ASSERT_TRUE(point->has_flag(gflag::kSymbolicValueKnown));
            const double tol = test_doubles::ScaledTolerance({p, q, drawn.point1, drawn.point2});
            const double allowed = variant == 3 ? 1e-5 : tol * 1e3;
            EXPECT_LT(Value(Distance(point->as_point(), wanted)), allowed)
                << i << " kind " << kind << " variant " << variant << " extent " << extent;
            ++checked;
        }
        EXPECT_GT(checked, 400) << extent;
    }
}

// A line parallel to a parabola's axis meets it once.
TEST(EllipseTangentSteps, LineAlongAParabolaAxisMeetsItOnce) {
    Keep keep;
    FreeVariableProvider variables;
    SymGeometricSolver solver{variables};
    auto* conic = keep(new SymGCentralConic(&solver, keep(new gpoint(s_point(0, 1))),
                                            keep(new gpoint(s_point(0, 0))),
                                            keep(new gpoint(s_point(1, 0))), 0));
    // Focus (0, 1), vertex (0, 0): x^2 = 4y. The line x = 2 meets it at (2, 1).
    conic->set_symbolic_conic(SymEllipse(&solver, Vec(s_point(0, 1)), Vec(s_point(0, 0))));
    conic->set_conic_value(conic->symbolic_value().ToNumeric());
    auto* line = keep(new ExactLine(s_line(HBReal(1), HBReal(0), HBReal(-2))));
    line->symbolic_part()->set_line(
        SymLine(SymScalar(1), SymScalar(0), SymScalar(L"c", HBReal(-2)), false));
    auto* point = keep(new ExactPoint(s_point(2, 3)));
    gobject* onCurve = keep(new gon_curve(point, conic, 0));
    gobject* through = keep(new gincidence(point, line));
    construction_list plan;
    plan.add_step(
        std::make_unique<SymConstructCTouchesEllipseOnLine>(&solver, point, onCurve, through));
    plan.prepare_all();
    plan.run();
    ASSERT_TRUE(point->has_flag(gflag::kDefined));
    EXPECT_NEAR(Value(point->as_point().x), 2.0, 1e-12);
    EXPECT_NEAR(Value(point->as_point().y), 1.0, 1e-12);
}

// The symbolic choice of lines and points makes the conic-touching steps.
TEST(EllipseTangentSteps, ChoiceTablesCreateTheSteps) {
    Keep keep;
    FreeVariableProvider variables;
    SymGeometricSolver solver{variables};
    auto* conic = keep(new SymGCentralConic(&solver, keep(new gpoint(s_point(-2, 0))),
                                            keep(new gpoint(s_point(2, 0))),
                                            keep(new gpoint(s_point(0, 3))), 0));
    const auto line = [&] {
        return keep(
            new SymGLine(&solver, SymLine(SymScalar(1), SymScalar(0), SymScalar(-5), false)));
    };
    const auto choose = [](vertex& object) {
        object.reset_planning_state();
        std::unique_ptr<construction> step;
        EXPECT_TRUE(object.choose_construction(step, true));
        return step;
    };
    SymGLine* free = line();
    keep(new gellipse_tangency(free, conic))->attach();
    EXPECT_NE(dynamic_cast<SymConstructLTangentEllipse*>(choose(*free).get()), nullptr);

    SymGLine* along = line();
    keep(new gellipse_tangency(along, conic))->attach();
    keep(new SymDirection(along, SymAngleValue(SymScalar(L"a", HBReal(1.5)), 0), false))->attach();
    EXPECT_NE(dynamic_cast<SymConstructLTangentEllipseDirection*>(choose(*along).get()), nullptr);

    SymGLine* atAngle = line();
    keep(new gellipse_tangency(atAngle, conic))->attach();
    keep(new SymAngle(line(), atAngle, SymAngleValue(SymScalar(L"w", HBReal(0.3)), 0)))->attach();
    EXPECT_NE(dynamic_cast<SymConstructLTangentEllipseAngle*>(choose(*atAngle).get()), nullptr);

    SymGLine* through = line();
    keep(new gellipse_tangency(through, conic))->attach();
    auto* p = keep(new SymGPoint(&solver, SymPoint(SymScalar(5), SymScalar(5))));
    keep(new gincidence(p, through))->attach();
    EXPECT_NE(dynamic_cast<SymConstructLTangentEllipseTP*>(choose(*through).get()), nullptr);

    auto* onLine = keep(new SymGPoint(&solver, SymPoint(SymScalar(1), SymScalar(1))));
    onLine->set_pin(gpin::kPinned, false);
    keep(new gincidence(onLine, line()))->attach();
    keep(new gon_curve(onLine, conic, 0))->attach();
    EXPECT_NE(dynamic_cast<SymConstructCTouchesEllipseOnLine*>(choose(*onLine).get()), nullptr);
}

}  // namespace test_ellipse_tangent_constructions
}  // namespace qb
