// Exact values of the steps that read a curve: the tangent of a curve at a point on it, the
// touching point of a tangent from an outside point, and the foci of a conic fixed by its
// equation. Each figure is built through the facade and solved; the exact values must be
// the textbook ones and agree with the drawn numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_tangent_and_focus_steps {

double TangentStepNumber(SymScalar s) {
    s.Reevaluate();
    return s.Value().GetValue();
}

// A fresh symbolic engine with the adds the figures below use.
class ExactStepFigure {
  public:
    ExactStepFigure() { engine.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        return engine.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
    }
    HBGObject Line(double a, double b, double c) {
        return engine.AddLine(SymScalar(HBReal(a)), SymScalar(HBReal(b)), SymScalar(HBReal(c)),
                              false);
    }
    void Incidence(const HBGObject& point, const HBGObject& carrier) {
        bool accepted = false;
        engine.AddIncidence(point, carrier, accepted);
        EXPECT_TRUE(accepted);
    }
    static SymScalar Var(const wchar_t* name, double value) {
        return SymScalar(std::wstring(name), HBReal(value));
    }
    static SymScalar Eq(const SymScalar& left, const SymScalar& right) {
        return SymScalar(new EqualRValue(left, right));
    }
    // The exact position of a point, evaluated afresh.
    static void ExactPoint(const HBGObject& p, double& x, double& y) {
        ASSERT_NE(p->symbolic_part(), nullptr);
        ASSERT_TRUE(p->has_flag(gflag::kSymbolicValueKnown));
        const SymPoint exact = p->symbolic_part()->to_point();
        x = TangentStepNumber(exact.X());
        y = TangentStepNumber(exact.Y());
    }

    constraint_engine engine;
};

// A line's numbers scaled to a unit normal.
struct TangentStepUnitLine {
    double a, b, c;
};
TangentStepUnitLine TangentStepUnit(double a, double b, double c) {
    const double n = std::hypot(a, b);
    return {a / n, b / n, c / n};
}

// --- The tangent of a curve at a point on it ------------------------------------------------

TEST(ExactStepsOfCurves, TheExactCurveTangentIsTheTextbookTangentTurnedAsTheDrawnOne) {
    struct Case {
        const char* label;
        HBGObject (*curve)(ExactStepFigure&);
        double x, y;  // the point of tangency, near the curve (the solve puts it on it)
        // The curve's direction at its point (x, y), from the textbook formula.
        void (*direction)(double x, double y, double& dx, double& dy);
    };
    const Case cases[] = {
        {"graph of x^2/2",
         [](ExactStepFigure& t) {
             const SymScalar x = ExactStepFigure::Var(L"x", 0);
             const SymScalar a = ExactStepFigure::Var(L"a", 0.5);
             const HBGObject graph = t.engine.AddFunction(a * x * x, x);
             bool accepted = false;
             t.engine.AddFunctionEquation(graph, x, a * x * x, accepted);
             EXPECT_TRUE(accepted);
             return graph;
         },
         1, 0.5,
         [](double x, double, double& dx, double& dy) {
             dx = 1;
             dy = x;
         }},
        {"parametric (t, t^2)",
         [](ExactStepFigure& t) {
             const SymScalar p = ExactStepFigure::Var(L"t", 0);
             const SymScalar b = ExactStepFigure::Var(L"b", 1);
             return t.engine.AddDraggableParametricCurve(b * p, p * p, p, HBReal(-1.0),
                                                         HBReal(2.0));
         },
         1, 1,
         [](double x, double, double& dx, double& dy) {
             dx = 1;
             dy = 2 * x;
         }},
        {"polar r = 2 + t",
         [](ExactStepFigure& t) {
             const SymScalar p = ExactStepFigure::Var(L"t", 0);
             const SymScalar k = ExactStepFigure::Var(L"k", 1);
             const SymScalar r = SymScalar(2) + k * p;
             const HBGObject curve = t.engine.AddPolarFunction(r, p, HBReal(0.0), HBReal(3.0));
             bool accepted = false;
             t.engine.AddFunctionEquation(curve, p, r, accepted);
             EXPECT_TRUE(accepted);
             return curve;
         },
         3 * std::cos(1.0), 3 * std::sin(1.0),
         [](double x, double y, double& dx, double& dy) {
             // r' = 1 at every angle.
             const double r = std::hypot(x, y), phi = std::atan2(y, x);
             dx = std::cos(phi) - r * std::sin(phi);
             dy = std::sin(phi) + r * std::cos(phi);
         }},
        {"ellipse x^2/5 + y^2/4 = 1",
         [](ExactStepFigure& t) {
             return t.engine.AddCentralConic(t.Point(-1, 0), t.Point(1, 0), t.Point(0, 2), 0,
                                             false);
         },
         1, -2 * std::sqrt(0.8),
         [](double x, double y, double& dx, double& dy) {
             // Normal (x / 5, y / 4).
             dx = -y / 4;
             dy = x / 5;
         }},
        {"circle of radius 2 about (1, 1)",
         [](ExactStepFigure& t) { return t.engine.AddCircle(t.Point(1, 1), t.Point(3, 1), false); },
         1 + std::sqrt(2.0), 1 + std::sqrt(2.0),
         [](double x, double y, double& dx, double& dy) {
             dx = -(y - 1);
             dy = x - 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExactStepFigure f;
        const HBGObject curve = c.curve(f);
        ASSERT_TRUE(curve);
        const HBGObject touch = f.Point(c.x, c.y);
        f.Incidence(touch, curve);
        // A line that is not the tangent yet; the solve turns it into it.
        const HBGObject tangent = f.Line(1, 0.3, -2);
        ASSERT_TRUE(f.engine.AddCurveTangent(curve, touch, tangent));
        ASSERT_EQ(f.engine.ResolveConstraints(false), kGraphSolved);
        ASSERT_FALSE(f.engine.PlanHasFailedStep());

        // The point sits on the curve where its exact value says.
        const double x = touch->as_point().x.GetValue(), y = touch->as_point().y.GetValue();
        EXPECT_NEAR(x, c.x, 2e-3);
        EXPECT_NEAR(y, c.y, 2e-3);
        double ex = 0, ey = 0;
        ExactStepFigure::ExactPoint(touch, ex, ey);
        EXPECT_NEAR(ex, x, 1e-9);
        EXPECT_NEAR(ey, y, 1e-9);
        // The textbook tangent there: through the point, normal to the direction.
        double dx = 0, dy = 0;
        c.direction(x, y, dx, dy);
        const TangentStepUnitLine expected = TangentStepUnit(-dy, dx, dy * x - dx * y);
        // The drawn tangent is a short chord of the curve: near the tangent.
        const s_line drawnLine = tangent->as_line();
        const TangentStepUnitLine drawn = TangentStepUnit(
            drawnLine.n.x.GetValue(), drawnLine.n.y.GetValue(), drawnLine.c.GetValue());
        const double sign = drawn.a * expected.a + drawn.b * expected.b < 0 ? -1 : 1;
        EXPECT_NEAR(drawn.a, sign * expected.a, 1e-2);
        EXPECT_NEAR(drawn.b, sign * expected.b, 1e-2);
        EXPECT_NEAR(drawn.c, sign * expected.c, 1e-2);
        // The exact one is the tangent, turned as the drawn line is.
        ASSERT_TRUE(tangent->has_flag(gflag::kSymbolicValueKnown));
        const SymLine exactLine = tangent->symbolic_part()->to_line();
        const TangentStepUnitLine exact = TangentStepUnit(TangentStepNumber(exactLine.NormalX()),
                                                          TangentStepNumber(exactLine.NormalY()),
                                                          TangentStepNumber(exactLine.Constant()));
        EXPECT_NEAR(exact.a, sign * expected.a, 1e-9);
        EXPECT_NEAR(exact.b, sign * expected.b, 1e-9);
        EXPECT_NEAR(exact.c, sign * expected.c, 1e-9);
    }
}

// A locus added through the facade is planned and follows the point it traces.
TEST(ExactStepsOfCurves, ALocusAddedThroughTheFacadeTracesItsPoint) {
    ExactStepFigure f;
    const HBGObject traced = f.Point(0.5, 1);
    const SymScalar t = ExactStepFigure::Var(L"t", 0.5);
    bool accepted = false;
    f.engine.AddCoordinates(traced, t, t * t + SymScalar(1), accepted);
    ASSERT_TRUE(accepted);
    const HBGObject locus = f.engine.AddLocus(traced, t, HBReal(0.0), HBReal(2.0));
    ASSERT_TRUE(locus);
    ASSERT_EQ(f.engine.ResolveConstraints(false), kGraphSolved);
    ASSERT_FALSE(f.engine.PlanHasFailedStep());
    EXPECT_TRUE(locus->has_flag(gflag::kDefined));
    for (const double at : {0.0, 0.5, 1.5}) {
        const s_point p = locus->point_at_parameter(HBReal(at));
        EXPECT_NEAR(p.x.GetValue(), at, 1e-12) << at;
        EXPECT_NEAR(p.y.GetValue(), at * at + 1, 1e-12) << at;
    }
    // The locus's parameter is the figure's t: reading the curve, or placing a point on it
    // (which searches along the curve), leaves t and the traced point as they were.
    const HBGObject rider = f.Point(1, 2);
    f.Incidence(rider, locus);
    ASSERT_EQ(f.engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(rider->as_point().x.GetValue(), 1.0, 2e-3);
    EXPECT_NEAR(rider->as_point().y.GetValue(), 2.0, 4e-3);
    double x = 0, y = 0;
    ExactStepFigure::ExactPoint(traced, x, y);
    EXPECT_NEAR(x, 0.5, 1e-12);
    EXPECT_NEAR(y, 1.25, 1e-12);
    EXPECT_NEAR(traced->as_point().x.GetValue(), 0.5, 1e-12);
    EXPECT_NEAR(traced->as_point().y.GetValue(), 1.25, 1e-12);
}

// --- The touching point of a tangent from an outside point ------------------------------------

// The point where a tangent from P touches the circle about C of radius r, on the side
// (+1 left, -1 right) of the way from C to P.
void TangentStepTouchingPoint(double cx, double cy, double r, double px, double py, int side,
                              double& tx, double& ty) {
    const double d = std::hypot(px - cx, py - cy);
    const double beta = std::atan2(py - cy, px - cx) + side * std::acos(r / d);
    tx = cx + r * std::cos(beta);
    ty = cy + r * std::sin(beta);
}

TEST(ExactStepsOfCurves, TheTouchingPointOfATangentFromOutsideIsExactToFullPrecision) {
    struct Case {
        double cx, cy, radius;  // the circle
        double px, py;          // the outside point
    };
    const Case cases[] = {
        {0, 0, 1, 3, 0},
        {1, 2, std::sqrt(2.0), 4.5, -1.25},
        {-2, 0.5, 3, 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        ExactStepFigure f;
        double tx = 0, ty = 0;
        TangentStepTouchingPoint(c.cx, c.cy, c.radius, c.px, c.py, 1, tx, ty);
        const HBGObject circle =
            f.engine.AddCircle(f.Point(c.cx, c.cy), f.Point(c.cx + c.radius, c.cy), false);
        const HBGObject outside = f.Point(c.px, c.py);
        // Near the tangent: through P and a point a little off the touching point.
        const double ox = tx + 0.05, oy = ty - 0.03;
        const HBGObject tangent = f.Line(oy - c.py, c.px - ox, ox * c.py - oy * c.px);
        f.Incidence(outside, tangent);
        bool accepted = false;
        f.engine.AddTangency(tangent, circle, accepted);
        ASSERT_TRUE(accepted);
        const HBGObject touch = f.Point(tx + 0.02, ty + 0.01);
        f.Incidence(touch, tangent);
        f.Incidence(touch, circle);
        ASSERT_EQ(f.engine.ResolveConstraints(false), kGraphSolved);
        ASSERT_FALSE(f.engine.PlanHasFailedStep());

        // The textbook point of the figure as solved (the planner may have moved P), on the
        // side the drawn point took.
        const s_circle k = circle->as_circle();
        const s_point p = outside->as_point();
        const s_point drawn = touch->as_point();
        double best = INFINITY;
        for (const int side : {1, -1}) {
            double x = 0, y = 0;
            TangentStepTouchingPoint(k.center.x.GetValue(), k.center.y.GetValue(),
                                     k.radius.GetValue(), p.x.GetValue(), p.y.GetValue(), side, x,
                                     y);
            const double off = std::hypot(x - drawn.x.GetValue(), y - drawn.y.GetValue());
            if (off < best) {
                best = off;
                tx = x;
                ty = y;
            }
        }
        EXPECT_NEAR(drawn.x.GetValue(), tx, 1e-12);
        EXPECT_NEAR(drawn.y.GetValue(), ty, 1e-12);
        double x = 0, y = 0;
        ExactStepFigure::ExactPoint(touch, x, y);
        EXPECT_NEAR(x, tx, 1e-12);
        EXPECT_NEAR(y, ty, 1e-12);
    }
}

// --- Foci of a conic fixed by its equation -------------------------------------------------

TEST(ExactStepsOfCurves, TheFociOfAConicFixedByItsEquationAreReadFromIt) {
    struct Case {
        const char* label;
        int32_t kind;
        double onX, onY;  // the conic's third point before the equation holds
        double focus;     // the foci are (-focus, 0) and (focus, 0)
    };
    const Case cases[] = {
        {"ellipse x^2/9 + y^2/4 = 1", 0, 0, 2, std::sqrt(5.0)},
        {"hyperbola x^2 - y^2/3 = 1", 1, 2, 1, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExactStepFigure f;
        const HBGObject left = f.Point(-1, 0.1);
        const HBGObject right = f.Point(1, -0.1);
        const HBGObject conic =
            f.engine.AddCentralConic(left, right, f.Point(c.onX, c.onY), c.kind, false);
        ASSERT_TRUE(conic);
        const SymScalar x = ExactStepFigure::Var(L"x", 0);
        const SymScalar y = ExactStepFigure::Var(L"y", 0);
        const SymScalar equation =
            c.kind == 0
                ? ExactStepFigure::Eq(x * x / SymScalar(9) + y * y / SymScalar(4), SymScalar(1))
                : ExactStepFigure::Eq(x * x - y * y / SymScalar(3), SymScalar(1));
        bool accepted = false;
        f.engine.AddEllipseEquation(conic, equation, accepted);
        ASSERT_TRUE(accepted);
        ASSERT_EQ(f.engine.ResolveConstraints(false), kGraphSolved);
        ASSERT_FALSE(f.engine.PlanHasFailedStep());

        // Each focus keeps to its side of the centre, drawn and exact.
        const struct {
            const HBGObject& point;
            double x;
        } foci[] = {{left, -c.focus}, {right, c.focus}};
        for (const auto& focus : foci) {
            EXPECT_NEAR(focus.point->as_point().x.GetValue(), focus.x, 1e-9);
            EXPECT_NEAR(focus.point->as_point().y.GetValue(), 0.0, 1e-9);
            double ex = 0, ey = 0;
            ExactStepFigure::ExactPoint(focus.point, ex, ey);
            EXPECT_NEAR(ex, focus.x, 1e-12);
            EXPECT_NEAR(ey, 0.0, 1e-12);
        }
    }
}

}  // namespace test_tangent_and_focus_steps
}  // namespace qb
