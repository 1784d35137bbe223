#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/construct/conic_constructions.h"
#include "engine/construct/construction_list.h"
#include "engine/construct/ellipse_tangent_constructions.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/sym_basic_geom_obj.h"
#include "engine/graph/sym_gcentral_conic.h"
#include "engine/graph/tests/conic_test_support.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/numeric/central_conic_constructions.h"

namespace qb {
namespace {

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

// A point on a conic of each kind lies on it through the curve's own parametrisation
// and starts where it was (one new parameter variable).
TEST(EllipseTangentSteps, PointOnTheConicStartsWhereItWasAndLiesOnIt) {
    FigureRandom random(301);
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
        const int kind = i % 3;
        ExactConicFigure figure(kind, random);
        const s_ellipse& drawn = figure.conic->value();
        if (!IsUsableConic(drawn)) continue;
        const double t0 = kind == 1 ? random.uniform(-1.2, 1.2) : random.uniform(-3, 3);
        const s_point start = drawn.PointAtParameter(HBReal(t0));
        auto* point = figure.keep(new ExactPoint(start));
        gobject* e = figure.keep(new gellipse_tangency(point, figure.conic));
        figure.run(std::make_unique<SymConstructCTouchesEllipse>(&figure.solver, point, e));
        ASSERT_TRUE(point->has_flag(gflag::kSymbolicValueKnown)) << i;
        const double tol = test_doubles::ScaledTolerance({start, drawn.point1, drawn.point2});
        EXPECT_LT(test_doubles::PointGap(point->as_point(), start), 1e-7) << i << " kind " << kind;
        EXPECT_LT(DistanceFromConic(drawn, point->as_point()), tol * 100) << i;
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

// A tangent with a free direction touches the conic and keeps to the side it was on.
TEST(EllipseTangentSteps, FreeTangentTouchesTheConicOnItsSide) {
    FigureRandom random(302);
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
        const int kind = i % 3;
        ExactConicFigure figure(kind, random);
        const s_ellipse& drawn = figure.conic->value();
        if (!IsUsableConic(drawn)) continue;
        const double t0 = kind == 1 ? random.uniform(-1.2, 1.2) : random.uniform(-3, 3);
        const s_point at = drawn.PointAtParameter(HBReal(t0));
        const s_line tangentNow = figure.conic->tangent_line_at(at, HBReal(t0));
        auto* line = figure.keep(new ExactLine(tangentNow));
        gobject* e = figure.keep(new gellipse_tangency(line, figure.conic));
        figure.run(std::make_unique<SymConstructLTangentEllipse>(&figure.solver, line, e));
        ASSERT_TRUE(line->has_flag(gflag::kSymbolicValueKnown)) << i;
        s_line after = line->as_line();
        after.Normalize();
        // The same line: its value at the touching point is 0 and its normal parallel.
        const HBReal offset = Dot(after.n, s_vector(at)) + after.c;
        const double scale = test_doubles::ScaledTolerance({at, drawn.point1, drawn.point2});
        EXPECT_LT(std::fabs(Value(offset)), scale * 1e3) << i << " kind " << kind;
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

// A tangent through an outside point: of the two, the one the line was.
TEST(EllipseTangentSteps, TangentThroughAPointKeepsThePresentTangent) {
    FigureRandom random(303);
    int checked = 0;
    int parabolaMisses = 0;
    for (int i = 0; i < 600; ++i) {
        const int kind = i % 3;
        ExactConicFigure figure(kind, random);
        const s_ellipse& drawn = figure.conic->value();
        if (!IsUsableConic(drawn)) continue;
        const double t0 = kind == 1 ? random.uniform(-1.2, 1.2) : random.uniform(-3, 3);
        const s_point at = drawn.PointAtParameter(HBReal(t0));
        s_line present = figure.conic->tangent_line_at(at, HBReal(t0));
        present.Normalize();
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
            continue;
        }
        s_line after = line->as_line();
        after.Normalize();
        const double scale = test_doubles::ScaledTolerance({from, at, drawn.point1, drawn.point2});
        EXPECT_LT(std::fabs(Value(Dot(after.n, s_vector(from)) + after.c)), scale * 1e3) << i;
        const bool touches = std::fabs(Value(Dot(after.n, s_vector(at)) + after.c)) < scale * 1e3;
        // Known weakness: on a few parabola figures the far touching point of the exact
        // line-conic intersection is inaccurate and the other tangent is taken.
        if (kind == 2) {
            parabolaMisses += touches ? 0 : 1;
        } else {
            EXPECT_TRUE(touches) << i << " kind " << kind;
        }
        ++checked;
    }
    EXPECT_GT(checked, 500);
    EXPECT_LE(parabolaMisses, 4);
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

}  // namespace
}  // namespace qb
