// One small figure of every kind of object the facade adds, each planned and solved from a
// fresh engine: whatever step the planner chooses must exist and run. A step the planner
// can choose but nobody built would reach a user as an exception out of the solve; here it
// fails the case that reaches it. Each case must solve completely (no failed step) and
// leave every object it names defined, with finite numbers and a known exact value.

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_every_object_kind {

// A fresh symbolic engine and the objects of one case whose values are checked.
class EveryKindFigure {
  public:
    // Namespace setup runs in the constructor, so it is done before a case can add its first
    // object and no build function has to call it.
    EveryKindFigure() { engine_.SetupNamespaces(); }

    constraint_engine& engine() { return engine_; }
    // The label goes into failure messages. The tolerance is kept per object because a curve's
    // drawn tangent needs a far looser bound than the default 1e-7.
    struct Watched {
        std::string label;
        HBGObject object;
        double tolerance;
    };
    const std::vector<Watched>& watched() const { return watched_; }

    // The object is checked after the solve under the label; its exact value must agree
    // with the drawn one within the tolerance.
    HBGObject Watch(const std::string& label, const HBGObject& object, double tolerance = 1e-7) {
        // A null handle stops the build with an exception, which the test catches and reports
        // under the case's label. So whatever reaches watched_ is non-null, and the test can
        // dereference each entry without checking it again.
        if (!object) throw std::runtime_error(label + ": the engine refused the object");
        watched_.push_back({label, object, tolerance});
        return object;
    }

    HBGObject Point(double x, double y) {
        return Watch("point", engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false));
    }
    // The line a x + b y + c = 0.
    HBGObject Line(double a, double b, double c) {
        return Watch("line", engine_.AddLine(SymScalar(HBReal(a)), SymScalar(HBReal(b)),
                                             SymScalar(HBReal(c)), false));
    }
    // The second point fixes the radius: centre (0, 0) and through (2, 0) give a circle of radius
    // 2. Both points are watched too when they are made with Point.
    HBGObject Circle(const HBGObject& centre, const HBGObject& through) {
        return Watch("circle", engine_.AddCircle(centre, through, false));
    }
    // The object a relation derives (the midpoint, a bisector line).
    void WatchDerived(const std::string& label, const HBGObject& relation,
                      double tolerance = 1e-7) {
        // dynamic_cast of a null pointer gives null, so a refused relation, an object that is no
        // grelation and a relation with nothing derived all end in the same exception.
        const auto* r = dynamic_cast<const grelation*>(relation.get());
        if (!r || !r->derived_object()) throw std::runtime_error(label + ": no derived object");
        // The derived object may be one the engine made itself, as when a case passes an empty
        // handle for the bisector. Taking it from the relation is then the way to get it into the
        // watched list.
        Watch(label, HBGObject(r->derived_object()), tolerance);
    }
    // A constraint edge the engine must take.
    void Require(const char* what, bool accepted) {
        // Throws rather than recording an expectation, so the build stops at once and a figure
        // lacking one of its constraints is not solved and judged as if it were whole.
        if (!accepted) throw std::runtime_error(std::string(what) + " refused");
    }
    void Incidence(const HBGObject& point, const HBGObject& carrier) {
        // Starts as false, so a call that returns without writing the flag counts as a refusal.
        bool accepted = false;
        engine_.AddIncidence(point, carrier, accepted);
        Require("incidence", accepted);
    }
    void Tangency(const HBGObject& first, const HBGObject& second) {
        bool accepted = false;
        engine_.AddTangency(first, second, accepted);
        Require("tangency", accepted);
    }
    static SymScalar Var(const wchar_t* name, double value) {
        // A variable carries a name and a current value. Expressions built from it are drawn with
        // that value, so the points a case places on a curve have to be worked out from it.
        return SymScalar(std::wstring(name), HBReal(value));
    }
    static SymScalar Eq(const SymScalar& left, const SymScalar& right) {
        // Wraps an equation in a scalar expression, the form in which the cases pass equations to
        // calls such as AddCircleEquation and AddLineEquation.
        return SymScalar(new EqualRValue(left, right));
    }

  private:
    constraint_engine engine_;
    std::vector<Watched> watched_;
};

bool EveryKindFinite(const HBReal& value) {
    // The number has to pass its own IsFinite and the test on the plain double, so an infinity or
    // NaN that shows in either view is reported.
    return value.IsFinite() && std::isfinite(value.GetValue());
}

double EveryKindExact(SymScalar s) {
    // Re-evaluating comes before reading, so the comparison uses what the expression gives after
    // the solve and not a number worked out earlier.
    s.Reevaluate();
    return s.Value().GetValue();
}

// The exact and the drawn number agree (the exact value is not left behind).
bool EveryKindAgree(double exact, const HBReal& drawn, double tolerance) {
    // The bound is absolute and inclusive: with a tolerance of 1e-7, a difference of exactly 1e-7
    // still passes whatever the size of the numbers. An infinite or NaN exact value fails at the
    // first test.
    return std::isfinite(exact) && std::fabs(exact - drawn.GetValue()) <= tolerance;
}

// What is wrong with an object after the solve ("" when nothing): its numbers must be
// finite, and an exact value must agree with them (a line's up to its scale).
std::string EveryKindProblemOf(gobject& object, double tolerance) {
    // Tested first, so the coordinates of an undefined object are not read or compared.
    if (!object.has_flag(gflag::kDefined)) return "not defined";
    // May be null. In that case an object of the kinds below only has to have finite numbers,
    // since there is no exact value to compare them with.
    const SymBasicGeomObj* exact = object.symbolic_part();
    switch (object.value_kind()) {
        case gtype::kPoint: {
            const s_point p = object.as_point();
            if (!EveryKindFinite(p.x) || !EveryKindFinite(p.y)) return "no finite coordinates";
            if (!exact) break;
            const SymPoint e = exact->to_point();
            if (!EveryKindAgree(EveryKindExact(e.X()), p.x, tolerance) ||
                !EveryKindAgree(EveryKindExact(e.Y()), p.y, tolerance)) {
                return "the exact point (" + std::to_string(EveryKindExact(e.X())) + ", " +
                       std::to_string(EveryKindExact(e.Y())) + ") away from the drawn (" +
                       std::to_string(p.x.GetValue()) + ", " + std::to_string(p.y.GetValue()) + ")";
            }
            break;
        }
        case gtype::kLine:
        // A segment is judged by its carrier line: the normal and constant are compared here, and
        // its end points are checked through their own entries when the case watches them.
        case gtype::kSegment: {
            s_line l = object.as_line();
            if (!EveryKindFinite(l.n.x) || !EveryKindFinite(l.n.y) || !EveryKindFinite(l.c)) {
                return "no finite line";
            }
            if (!exact) break;
            const SymLine e = exact->to_line();
            const double a = EveryKindExact(e.NormalX()), b = EveryKindExact(e.NormalY());
            const double c = EveryKindExact(e.Constant());
            const double scale = std::hypot(a, b);
            const double drawnScale = std::hypot(l.n.x.GetValue(), l.n.y.GetValue());
            // The same line may be written with its normal turned round, so the sign of the dot
            // product of the two normals decides whether the drawn coefficients have to be
            // negated.
            const double sign = a * l.n.x.GetValue() + b * l.n.y.GetValue() < 0 ? -1 : 1;
            // Brings the drawn coefficients to the exact line's scale. Drawn (0.6, 0.8) against
            // exact (-3, -4): the dot product is -5, so the sign is -1, the scales are 1 and 5,
            // and k = -5 turns the drawn normal into (-3, -4). The constant must then match under
            // the same k, which tells parallel lines apart. The tolerance therefore counts in
            // units of the exact coefficients.
            const double k = sign * scale / drawnScale;
            if (!EveryKindAgree(a, l.n.x * HBReal(k), tolerance) ||
                !EveryKindAgree(b, l.n.y * HBReal(k), tolerance) ||
                !EveryKindAgree(c, l.c * HBReal(k), tolerance)) {
                return "an exact line away from the drawn one";
            }
            break;
        }
        case gtype::kCircle: {
            const s_circle c = object.as_circle();
            if (!EveryKindFinite(c.center.x) || !EveryKindFinite(c.center.y) ||
                !EveryKindFinite(c.radius)) {
                return "no finite circle";
            }
            if (!exact) break;
            const SymCircle e = exact->to_circle();
            // Centre and radius are compared separately; the radius is read from the symbolic part
            // itself, not from the circle converted above.
            if (!EveryKindAgree(EveryKindExact(e.Centre().X()), c.center.x, tolerance) ||
                !EveryKindAgree(EveryKindExact(e.Centre().Y()), c.center.y, tolerance) ||
                !EveryKindAgree(EveryKindExact(exact->radius()), c.radius, tolerance)) {
                return "an exact circle away from the drawn one";
            }
            break;
        }
        // Kinds without a branch of their own have no numbers compared here: being defined is all
        // that is asked of them, unless the case adds a check.
        default:
            break;
    }
    return "";
}

// One row of the table. The build function adds the objects and may throw to report a refusal; the
// check runs after the solve and is skipped when left empty, so most rows give just a label and a
// build function.
struct EveryKindCase {
    const char* label;
    std::function<void(EveryKindFigure&)> build;
    // What the solved figure must show besides (may be empty).
    std::function<void(EveryKindFigure&)> check = {};
};

// Two points on a circle of radius 2 about the origin, at the angles 0.3 and 1.5.
struct EveryKindCircleWithPoints {
    HBGObject circle, start, end;
};
// The points are drawn on the circle, at about (1.911, 0.591) and (0.141, 1.995), and the
// incidences then tie them to it. The cases rely on those edges when they use the points as the
// ends of an arc. All the objects are already watched when this returns.
EveryKindCircleWithPoints EveryKindCircleWithTwoPoints(EveryKindFigure& f) {
    EveryKindCircleWithPoints c;
    c.circle = f.Circle(f.Point(0, 0), f.Point(2, 0));
    c.start = f.Point(2 * std::cos(0.3), 2 * std::sin(0.3));
    c.end = f.Point(2 * std::cos(1.5), 2 * std::sin(1.5));
    f.Incidence(c.start, c.circle);
    f.Incidence(c.end, c.circle);
    return c;
}

// The graph of a x^2 with its equation (the equation is what constructs a graph).
HBGObject EveryKindParabolaGraph(EveryKindFigure& f) {
    const SymScalar x = EveryKindFigure::Var(L"x", 0);
    // With a = 0.5 the graph passes through (1, 0.5) and (2, 2), which other cases use as touching
    // point and arc end. Changing this value means moving those points as well.
    const SymScalar a = EveryKindFigure::Var(L"a", 0.5);
    const HBGObject graph = f.Watch("graph", f.engine().AddFunction(a * x * x, x));
    bool accepted = false;
    f.engine().AddFunctionEquation(graph, x, a * x * x, accepted);
    f.Require("function equation", accepted);
    return graph;
}

HBGObject EveryKindParametricCurve(EveryKindFigure& f) {
    const SymScalar t = EveryKindFigure::Var(L"t", 0);
    const SymScalar b = EveryKindFigure::Var(L"b", 1);
    // The curve (b t, t^2) for t from -1 to 2. With b = 1 it passes through (1, 1) at t = 1, well
    // inside the range, and the tangent case touches it there.
    return f.Watch("parametric curve", f.engine().AddDraggableParametricCurve(
                                           b * t, t * t, t, HBReal(-1.0), HBReal(2.0)));
}

// The polar curve r = 2 + k t with its equation (as a graph, it is given by it).
HBGObject EveryKindPolarCurve(EveryKindFigure& f) {
    const SymScalar t = EveryKindFigure::Var(L"t", 0);
    const SymScalar k = EveryKindFigure::Var(L"k", 1);
    // With k = 1 the radius at t = 1 is 3, so (3 cos 1, 3 sin 1) lies on the curve; the tangent
    // case depends on that point.
    const SymScalar r = SymScalar(2) + k * t;
    const HBGObject curve =
        f.Watch("polar curve", f.engine().AddPolarFunction(r, t, HBReal(0.0), HBReal(3.0)));
    bool accepted = false;
    f.engine().AddFunctionEquation(curve, t, r, accepted);
    f.Require("polar equation", accepted);
    return curve;
}

// A point on the curve (its on-curve edge) and the tangent there. The drawn tangent of a
// curve given by equations is the chord to a point a short step further on, so only the
// exact tangent is the true one: the two agree to the step's order.
void EveryKindTangentAt(EveryKindFigure& f, const HBGObject& curve, double x, double y) {
    const HBGObject touch = f.Point(x, y);
    f.Incidence(touch, curve);
    const HBGObject tangent =
        f.engine().AddLine(SymScalar(0), SymScalar(1), SymScalar(HBReal(-0.5)), false);
    f.WatchDerived("tangent", f.engine().AddCurveTangent(curve, touch, tangent), 1e-2);
}

// The conic of two foci through a point (kind 0 ellipse, 1 hyperbola).
HBGObject EveryKindConic(EveryKindFigure& f, int32_t kind, HBGObject* focus = nullptr) {
    const HBGObject f1 = f.Point(-1, 0);
    const HBGObject f2 = f.Point(1, 0);
    // The ellipse through (0, 2) has distance sum 2 sqrt(5), so a^2 = 5, c^2 = 1 and b^2 = 4: it
    // is x^2/5 + y^2/4 = 1, the equation other cases place their points by. The hyperbola through
    // (2, 1) has distance difference sqrt(10) - sqrt(2), about 1.75.
    const HBGObject on = kind == 0 ? f.Point(0, 2) : f.Point(2, 1);
    if (focus) *focus = f1;
    return f.Watch(kind == 0 ? "ellipse" : "hyperbola",
                   f.engine().AddCentralConic(f1, f2, on, kind, false));
}

HBGObject EveryKindImage(EveryKindFigure& f, const HBGObject& transform, const HBGObject& object) {
    // Images are watched at the default tolerance, so an image that has an exact value must match
    // its drawn numbers to 1e-7.
    return f.Watch("image", f.engine().TransformObject(transform, object, nullptr, true));
}

const std::vector<EveryKindCase>& EveryKindCases() {
    // Built once, on the first call, and then shared. Making the table adds no objects: the
    // functions in it run when the test calls them, each on a figure of its own, so the order of
    // the rows affects just the order of the reports.
    static const std::vector<EveryKindCase> cases = {
        {"free points",
         [](EveryKindFigure& f) {
             f.Point(1, 2);
             f.Point(-3, 4);
         }},
        {"line", [](EveryKindFigure& f) { f.Line(1, -1, 2); }},
        {"segment",
         [](EveryKindFigure& f) {
             // C++ leaves open which of two arguments is evaluated first, so either end may be
             // added to the engine first. Which point is passed as which end is still fixed.
             f.Watch("segment", f.engine().AddSegment(f.Point(0, 0), f.Point(3, 1), false));
         }},
        {"vector",
         [](EveryKindFigure& f) {
             f.Watch("vector", f.engine().AddVector(f.Point(0, 0), f.Point(3, 1), false));
         }},
        {"circle", [](EveryKindFigure& f) { f.Circle(f.Point(0, 0), f.Point(2, 1)); }},
        {"arc of a circle",
         [](EveryKindFigure& f) {
             const EveryKindCircleWithPoints c = EveryKindCircleWithTwoPoints(f);
             bool accepted = false;
             const HBGObject arc = f.engine().AddCurveApproximation(c.circle, accepted);
             f.Require("arc", accepted);
             f.Watch("arc", arc);
             // The arc is created from its circle alone and gets its ends afterwards, start at
             // index 0 and end at index 1.
             f.engine().AddCurveApproximationPoint(c.start, arc, 0);
             f.engine().AddCurveApproximationPoint(c.end, arc, 1);
         }},
        {"curve approximation of a circle",
         [](EveryKindFigure& f) {
             const EveryKindCircleWithPoints c = EveryKindCircleWithTwoPoints(f);
             bool accepted = false;
             // This overload takes both ends at once, so no points have to be attached to the
             // result afterwards.
             f.Watch("approximation", f.engine().AddCurveApproximation(c.circle, SymScalar(4),
                                                                       c.start, c.end, accepted));
             f.Require("approximation", accepted);
         }},
        {"curve approximation of an ellipse",
         [](EveryKindFigure& f) {
             const HBGObject conic = EveryKindConic(f, 0);
             // Both ends lie exactly on x^2/5 + y^2/4 = 1, where the axes cut it: 5/5 = 1 here and
             // 4/4 = 1 at (0, -2).
             const HBGObject start = f.Point(std::sqrt(5.0), 0);
             const HBGObject end = f.Point(0, -2);
             f.Incidence(start, conic);
             f.Incidence(end, conic);
             bool accepted = false;
             f.Watch("approximation",
                     f.engine().AddCurveApproximation(conic, SymScalar(5), start, end, accepted));
             f.Require("approximation", accepted);
         },
         [](EveryKindFigure& f) {
             // Every point but the two foci lies on x^2/5 + y^2/4 = 1: the samples too.
             int32_t off = 0;
             // Goes through all live objects and not the watched ones, because points the engine
             // makes for the approximation are not handed back to the build function.
             for (gobject* object : f.engine().Objects().live()) {
                 if (object->type_code() != gtype::kPoint) continue;
                 const double x = object->as_point().x.GetValue();
                 const double y = object->as_point().y.GetValue();
                 // Each focus (-1, 0) and (1, 0) gives 1/5 - 1 = -0.8 and is counted, while the
                 // conic's own point and the two ends give zero up to rounding. A count above 2
                 // therefore means that some other point has left the ellipse.
                 if (std::fabs(x * x / 5 + y * y / 4 - 1) > 1e-9) ++off;
             }
             EXPECT_EQ(off, 2);
         }},
        {"arc of a function graph",
         [](EveryKindFigure& f) {
             const HBGObject graph = EveryKindParabolaGraph(f);
             const HBGObject start = f.Point(0, 0);
             const HBGObject end = f.Point(2, 2);
             f.Incidence(start, graph);
             f.Incidence(end, graph);
             bool accepted = false;
             const HBGObject arc = f.engine().AddCurveApproximation(graph, accepted);
             f.Require("arc", accepted);
             f.Watch("arc", arc);
             f.engine().AddCurveApproximationPoint(start, arc, 0);
             f.engine().AddCurveApproximationPoint(end, arc, 1);
         }},
        {"ellipse by foci", [](EveryKindFigure& f) { EveryKindConic(f, 0); }},
        {"hyperbola by foci", [](EveryKindFigure& f) { EveryKindConic(f, 1); }},
        {"parabola by focus and vertex",
         [](EveryKindFigure& f) {
             // Focus (0, 1) and vertex (0, 0) are one unit apart, which gives the parabola x^2 = 4
             // y.
             f.Watch("parabola", f.engine().AddCentralConic(f.Point(0, 1), f.Point(0, 0), false));
         }},
        {"conic by its equation, foci read from it",
         [](EveryKindFigure& f) {
             const HBGObject conic = EveryKindConic(f, 0);
             const SymScalar x = EveryKindFigure::Var(L"x", 0);
             const SymScalar y = EveryKindFigure::Var(L"y", 0);
             bool accepted = false;
             // The conic is drawn with foci at distance 1 from the origin, but x^2/9 + y^2/4 = 1
             // has c^2 = 9 - 4 = 5, so its foci are at (-sqrt(5), 0) and (sqrt(5), 0). The figure
             // as drawn does not satisfy the equation yet.
             f.engine().AddEllipseEquation(
                 conic,
                 EveryKindFigure::Eq(x * x / SymScalar(9) + y * y / SymScalar(4), SymScalar(1)),
                 accepted);
             f.Require("conic equation", accepted);
         }},
        {"hyperbola by its equation",
         [](EveryKindFigure& f) {
             const HBGObject conic = EveryKindConic(f, 1);
             const SymScalar x = EveryKindFigure::Var(L"x", 0);
             const SymScalar y = EveryKindFigure::Var(L"y", 0);
             bool accepted = false;
             // Here a^2 = 1 and b^2 = 3, so c^2 = 4 and the foci belong at (-2, 0) and (2, 0), not
             // at the drawn -1 and 1. The drawn point (2, 1) is off this curve too: 4 - 1/3 is not
             // 1.
             f.engine().AddEllipseEquation(
                 conic, EveryKindFigure::Eq(x * x - y * y / SymScalar(3), SymScalar(1)), accepted);
             f.Require("conic equation", accepted);
         }},
        {"polygon",
         [](EveryKindFigure& f) {
             gob_list corners;
             // A braced list is evaluated from left to right, unlike function arguments, so the
             // corners are created and appended in the order written, which is the order in which
             // they are handed to AddPolygon.
             for (const HBGObject& p : {f.Point(0, 0), f.Point(2, 0), f.Point(0, 3)}) {
                 corners.append(p.get());
             }
             bool accepted = false;
             f.Watch("polygon", f.engine().AddPolygon(corners, accepted));
             f.Require("polygon", accepted);
         }},
        {"regular n-gon",
         [](EveryKindFigure& f) {
             bool accepted = false;
             f.Watch("n-gon",
                     f.engine().AddNgon(f.Point(0, 0), f.Point(2, 0), SymScalar(5), accepted));
             f.Require("n-gon", accepted);
         }},
        {"locus of a point moved by a variable",
         [](EveryKindFigure& f) {
             // Drawn slightly off on purpose of the relation below: at t = 0.5 the coordinates
             // give (0.5, 1.25), not (0.5, 1).
             const HBGObject traced = f.Point(0.5, 1);
             const SymScalar t = EveryKindFigure::Var(L"t", 0.5);
             bool accepted = false;
             f.engine().AddCoordinates(traced, t, t * t + SymScalar(1), accepted);
             f.Require("coordinates", accepted);
             // As t runs from 0 to 1 the point (t, t^2 + 1) goes from (0, 1) to (1, 2).
             f.Watch("locus", f.engine().AddLocus(traced, t, HBReal(0.0), HBReal(1.0)));
         }},
        {"function graph", [](EveryKindFigure& f) { EveryKindParabolaGraph(f); }},
        {"parametric curve", [](EveryKindFigure& f) { EveryKindParametricCurve(f); }},
        {"polar curve", [](EveryKindFigure& f) { EveryKindPolarCurve(f); }},
        {"tangent of a function graph",
         [](EveryKindFigure& f) { EveryKindTangentAt(f, EveryKindParabolaGraph(f), 1, 0.5); }},
        {"tangent of a parametric curve",
         [](EveryKindFigure& f) { EveryKindTangentAt(f, EveryKindParametricCurve(f), 1, 1); }},
        {"tangent of a polar curve",
         [](EveryKindFigure& f) {
             EveryKindTangentAt(f, EveryKindPolarCurve(f), 3 * std::cos(1.0), 3 * std::sin(1.0));
         }},
        {"tangent of an ellipse at a point on it",
         [](EveryKindFigure& f) { EveryKindTangentAt(f, EveryKindConic(f, 0), 0, -2); }},
        {"tangent of a circle at a point on it",
         [](EveryKindFigure& f) {
             EveryKindTangentAt(f, f.Circle(f.Point(0, 0), f.Point(2, 0)), 0, 2);
         }},
        {"midpoint",
         [](EveryKindFigure& f) {
             // The third point is drawn at (1, 1), while the midpoint of (0, 0) and (4, 2) is (2,
             // 1), so the drawn position does not already satisfy the relation.
             f.WatchDerived("midpoint",
                            f.engine().AddMidpoint(f.Point(0, 0), f.Point(4, 2), f.Point(1, 1)));
         }},
        {"perpendicular bisector",
         [](EveryKindFigure& f) {
             // No line is passed in, so the result has to come from the relation's derived object.
             // For these points the bisector is 2 x + y = 5, through (2, 1).
             f.WatchDerived("bisector", f.engine().AddPerpendicularBisector(
                                            f.Point(0, 0), f.Point(4, 2), HBGObject()));
         }},
        {"angle bisector",
         [](EveryKindFigure& f) {
             f.WatchDerived("bisector", f.engine().AddAngleBisector(
                                            f.Line(1, 0, 0), f.Line(1, 1, -1), HBGObject(), 1, 1));
         }},
        {"intersection of two lines",
         [](EveryKindFigure& f) {
             // The drawn lines x = y and x + y = 2 meet at (1, 1). The point starts on the first
             // line but not on the second.
             const HBGObject p = f.Point(0.5, 0.5);
             f.Incidence(p, f.Line(1, -1, 0));
             f.Incidence(p, f.Line(1, 1, -2));
         }},
        {"intersection of a line and a circle",
         [](EveryKindFigure& f) {
             // The line x = y cuts the circle of radius 2 at two points, (sqrt(2), sqrt(2)) and
             // its opposite. The start lies close to the first of them, about 1.414 in each
             // coordinate.
             const HBGObject p = f.Point(1.5, 1.5);
             f.Incidence(p, f.Line(1, -1, 0));
             f.Incidence(p, f.Circle(f.Point(0, 0), f.Point(2, 0)));
         }},
        {"intersection of two circles",
         [](EveryKindFigure& f) {
             // Both circles have radius 2 and their centres are 3 apart, so they cross at x = 1.5
             // and y = +-sqrt(1.75), about 1.323. The start is near the upper crossing.
             const HBGObject p = f.Point(1.5, 1.5);
             f.Incidence(p, f.Circle(f.Point(0, 0), f.Point(2, 0)));
             f.Incidence(p, f.Circle(f.Point(3, 0), f.Point(5, 0)));
         }},
        {"tangent from an outside point and its touching point",
         [](EveryKindFigure& f) {
             const HBGObject circle = f.Circle(f.Point(0, 0), f.Point(1, 0));
             const HBGObject outside = f.Point(3, 0);
             // The line x + 3 y = 3 passes through (3, 0), but its distance from the origin is
             // 3/sqrt(10), about 0.949, so it only nearly touches the unit circle. The touching
             // point below, (0.3, 0.9), is the foot of the perpendicular from the centre to this
             // drawn line; the true one is (1/3, 0.943).
             const HBGObject tangent = f.Line(1, 3, -3);
             f.Incidence(outside, tangent);
             f.Tangency(tangent, circle);
             const HBGObject touch = f.Point(0.3, 0.9);
             f.Incidence(touch, tangent);
             f.Incidence(touch, circle);
         }},
        {"circle tangent to two lines through a point",
         [](EveryKindFigure& f) {
             // The drawn radius is 1 while the centre is 1.5 and 2 away from the two lines, so
             // neither tangency holds yet. With (2, 0.5) kept, a centre (r, r) needs r^2 - 5 r +
             // 4.25 = 0, which has two solutions, about 1.09 and 3.91.
             const HBGObject circle = f.Circle(f.Point(2, 1.5), f.Point(2, 0.5));
             f.Tangency(f.Line(0, 1, 0), circle);
             f.Tangency(f.Line(1, 0, 0), circle);
         }},
        {"line tangent to an ellipse through a point",
         [](EveryKindFigure& f) {
             const HBGObject conic = EveryKindConic(f, 0);
             const HBGObject through = f.Point(0, 4);
             // Drawn with slope -1. A line y = m x + 4 touches x^2/5 + y^2/4 = 1 when 16 = 5 m^2 +
             // 4, so the true slopes are about 1.549 and -1.549.
             const HBGObject line = f.Line(1, 1, -4);
             f.Incidence(through, line);
             f.Tangency(line, conic);
         }},
        {"proportional point and a point on a segment",
         [](EveryKindFigure& f) {
             const HBGObject a = f.Point(0, 0);
             const HBGObject b = f.Point(4, 0);
             bool accepted = false;
             // The point starts at (1, 1), off the line y = 0 through a and b; the point on the
             // segment further down starts off it as well.
             f.engine().AddProportionalPoint(f.Point(1, 1), a, b, SymScalar(HBReal(0.25)),
                                             accepted);
             f.Require("proportional point", accepted);
             const HBGObject segment = f.Watch("segment", f.engine().AddSegment(a, b, false));
             f.engine().AddPointProportionality(f.Point(2, 1), segment, SymScalar(HBReal(0.5)),
                                                accepted);
             f.Require("point on a segment", accepted);
         }},
        {"triangle of given sides",
         [](EveryKindFigure& f) {
             const HBGObject a = f.Point(0, 0);
             const HBGObject b = f.Point(4, 0);
             const HBGObject c = f.Point(1, 2);
             bool accepted = false;
             // The drawn sides are 4, about 3.61 and about 2.24, so none has its given length. The
             // lengths 5, 4 and 3 do form a triangle, since 3 + 4 > 5, with its right angle at c.
             f.engine().AddDistance(a, b, SymScalar(5), accepted);
             f.Require("distance", accepted);
             f.engine().AddDistance(b, c, SymScalar(4), accepted);
             f.Require("distance", accepted);
             f.engine().AddDistance(c, a, SymScalar(3), accepted);
             f.Require("distance", accepted);
         }},
        {"angle, direction, radius and coordinates",
         [](EveryKindFigure& f) {
             const HBGObject l1 = f.Line(0, 1, 0);
             const HBGObject l2 = f.Line(1, -1, 0);
             bool accepted = false;
             f.engine().AddAngle(l1, l2, SymScalar(HBReal(0.5)), accepted, 1, 1, false);
             f.Require("angle", accepted);
             f.engine().AddDirection(l1, SymScalar(HBReal(0.1)), accepted, false);
             f.Require("direction", accepted);
             const HBGObject centre = f.Point(1, 1);
             // The centre is drawn at (1, 1) and given (2, 3), and the circle drawn with radius 1
             // is given 1.5, so its size and place both have to change.
             f.engine().AddCoordinates(centre, SymScalar(2), SymScalar(3), accepted);
             f.Require("coordinates", accepted);
             const HBGObject circle = f.Circle(centre, f.Point(2, 1));
             f.engine().AddRadius(circle, SymScalar(HBReal(1.5)), accepted);
             f.Require("radius", accepted);
         }},
        {"vector difference and congruence",
         [](EveryKindFigure& f) {
             const HBGObject a = f.Point(0, 0);
             const HBGObject b = f.Point(1, 1);
             bool accepted = false;
             // The drawn difference is (1, 1), not the (2, 1) asked for. A vector (2, 1) has
             // length sqrt(5), which is also the drawn length of the second segment, so the
             // congruence below fits it.
             f.engine().AddVectorDifference(a, b, SymScalar(2), SymScalar(1), accepted);
             f.Require("vector difference", accepted);
             const HBGObject s1 = f.Watch("segment", f.engine().AddSegment(a, b, false));
             const HBGObject s2 =
                 f.Watch("segment", f.engine().AddSegment(f.Point(3, 0), f.Point(4, 2), false));
             // This call reports its result by the return value and not through a flag, so it is
             // tested directly.
             if (!f.engine().AddCongruence(s1, s2)) throw std::runtime_error("congruence refused");
         }},
        {"images under every transform",
         [](EveryKindFigure& f) {
             const HBGObject a = f.Point(1, 0);
             const HBGObject b = f.Point(2, 1);
             const HBGObject segment = f.Watch("segment", f.engine().AddSegment(a, b, false));
             const HBGObject circle = f.Circle(f.Point(3, 3), f.Point(4, 3));
             const HBGObject line = f.Line(1, 2, -1);
             const HBGObject centre = f.Point(0, 0);
             const HBGObject vector =
                 f.Watch("vector", f.engine().AddVector(f.Point(0, 1), f.Point(1, 2), false));
             // The transforms are watched like other objects. The mirror line of the reflection is
             // also one of the sources below, so the case covers a line reflected in itself.
             const HBGObject transforms[] = {
                 f.Watch("dilatation", f.engine().AddDilatation(centre, SymScalar(2))),
                 f.Watch("rotation", f.engine().AddRotation(centre, SymScalar(HBReal(0.5)))),
                 f.Watch("translation", f.engine().AddTranslation(vector)),
                 f.Watch("reflection", f.engine().AddReflection(line)),
             };
             for (const HBGObject& t : transforms) {
                 // Four transforms and four sources give 16 images, each watched separately.
                 for (const HBGObject& source : {a, segment, circle, line}) {
                     EveryKindImage(f, t, source);
                 }
             }
         }},
        {"images of curves",
         [](EveryKindFigure& f) {
             const HBGObject centre = f.Point(0, 0);
             const HBGObject rotation =
                 f.Watch("rotation", f.engine().AddRotation(centre, SymScalar(HBReal(0.5))));
             // One rotation is shared by four curves in a single engine. The helpers watch the
             // curves they make, so both the sources and their images are checked.
             EveryKindImage(f, rotation, EveryKindConic(f, 0));
             EveryKindImage(f, rotation, EveryKindParabolaGraph(f));
             EveryKindImage(f, rotation, EveryKindParametricCurve(f));
             EveryKindImage(f, rotation, EveryKindPolarCurve(f));
         }},
        {"envelope of a line moved by a variable",
         [](EveryKindFigure& f) {
             // The lines t x + y = t^2 / ... through (t, 0) and (0, 1 - t).
             const SymScalar t = EveryKindFigure::Var(L"t", 0.5);
             // The start matches t = 0.5: a = (0.5, 0), b = (0, 0.5) and the line x + y = 0.5
             // through both. In general the line x/t + y/(1 - t) = 1 touches its envelope sqrt(x)
             // + sqrt(y) = 1 at (t^2, (1 - t)^2), which is (0.25, 0.25) here.
             const HBGObject a = f.Point(0.5, 0);
             const HBGObject b = f.Point(0, 0.5);
             bool accepted = false;
             f.engine().AddCoordinates(a, t, SymScalar(0), accepted);
             f.Require("coordinates", accepted);
             f.engine().AddCoordinates(b, SymScalar(0), SymScalar(1) - t, accepted);
             f.Require("coordinates", accepted);
             const HBGObject line = f.Line(1, 1, -0.5);
             f.Incidence(a, line);
             f.Incidence(b, line);
             f.Watch("envelope", f.engine().AddEnvelope(line, t, HBReal(0.1), HBReal(0.9)));
         }},
        {"envelope of a circle moved by a variable",
         [](EveryKindFigure& f) {
             const SymScalar t = EveryKindFigure::Var(L"t", 0.5);
             const HBGObject centre = f.Point(0.5, 0);
             bool accepted = false;
             f.engine().AddCoordinates(centre, t, SymScalar(0), accepted);
             f.Require("coordinates", accepted);
             // Drawn with radius 1, the value fixed next. Unit circles with centres on the x axis
             // are enveloped by the lines y = 1 and y = -1.
             const HBGObject circle = f.Circle(centre, f.Point(1.5, 0));
             f.engine().AddRadius(circle, SymScalar(1), accepted);
             f.Require("radius", accepted);
             f.Watch("circle envelope",
                     f.engine().AddCircleEnvelope(circle, t, 0, HBReal(0.0), HBReal(1.0)));
         }},
        {"tangent of a locus",
         [](EveryKindFigure& f) {
             const HBGObject traced = f.Point(0.5, 1.25);
             const SymScalar t = EveryKindFigure::Var(L"t", 0.5);
             bool accepted = false;
             f.engine().AddCoordinates(traced, t, t * t + SymScalar(1), accepted);
             f.Require("coordinates", accepted);
             const HBGObject locus =
                 f.Watch("locus", f.engine().AddLocus(traced, t, HBReal(0.0), HBReal(2.0)));
             EveryKindTangentAt(f, locus, 1, 2);
         }},
        {"point on a locus",
         [](EveryKindFigure& f) {
             const HBGObject traced = f.Point(0.5, 1.25);
             const SymScalar t = EveryKindFigure::Var(L"t", 0.5);
             bool accepted = false;
             f.engine().AddCoordinates(traced, t, t * t + SymScalar(1), accepted);
             f.Require("coordinates", accepted);
             const HBGObject locus =
                 f.Watch("locus", f.engine().AddLocus(traced, t, HBReal(0.0), HBReal(2.0)));
             // At t = 1 the traced point is (1, 2), so this point starts on the locus. No tangent
             // is added, so the case exercises the incidence alone.
             f.Incidence(f.Point(1, 2), locus);
         }},
        {"region bounded by an arc and its chord",
         [](EveryKindFigure& f) {
             const EveryKindCircleWithPoints c = EveryKindCircleWithTwoPoints(f);
             bool accepted = false;
             const HBGObject arc = f.engine().AddCurveApproximation(c.circle, accepted);
             f.Require("arc", accepted);
             f.engine().AddCurveApproximationPoint(c.start, arc, 0);
             f.engine().AddCurveApproximationPoint(c.end, arc, 1);
             // AddCurvilinearPolygon gets no list of its boundary, so the arc is handed over by
             // marking it. Clearing first leaves the arc as the one marked object, and its ends
             // have been attached before that.
             f.engine().ClearRemovalMarks();
             f.engine().MarkForRemoval(arc.get());
             f.Watch("region", f.engine().AddCurvilinearPolygon(accepted, 0));
             f.Require("region", accepted);
         }},
        {"circle and line by their equations",
         [](EveryKindFigure& f) {
             const SymScalar x = EveryKindFigure::Var(L"x", 0);
             const SymScalar y = EveryKindFigure::Var(L"y", 0);
             const HBGObject circle = f.Circle(f.Point(0, 0), f.Point(1, 0));
             bool accepted = false;
             // The equation has centre (1, 0) and radius 2, while the circle is drawn about the
             // origin with radius 1, so both have to change.
             f.engine().AddCircleEquation(
                 circle,
                 EveryKindFigure::Eq((x - SymScalar(1)) * (x - SymScalar(1)) + y * y, SymScalar(4)),
                 accepted);
             f.Require("circle equation", accepted);
             const HBGObject line = f.Line(1, 1, 0);
             // The line is drawn as x + y = 0 and its equation is y = 2 x + 1, so neither its
             // direction nor its position fits at the start.
             f.engine().AddLineEquation(
                 line, EveryKindFigure::Eq(y, SymScalar(2) * x + SymScalar(1)), accepted, false);
             f.Require("line equation", accepted);
         }},
        {"parametric curve by its equations",
         [](EveryKindFigure& f) {
             const SymScalar t = EveryKindFigure::Var(L"t", 0);
             const SymScalar a = EveryKindFigure::Var(L"a", 0);
             const HBGObject curve = EveryKindParametricCurve(f);
             bool accepted = false;
             // The new variable a starts at 0, while the drawn curve has b = 1 in the same place,
             // so the equations and the curve do not agree as drawn.
             f.engine().AddParametricEquations(curve, a * t, t * t, t, accepted);
             f.Require("parametric equations", accepted);
         }},
        {"perpendicular, parallel and slope",
         [](EveryKindFigure& f) {
             // The drawn slopes are -5, -0.1 and about -3.33. Once l1 has slope 2, l2 needs -0.5
             // and l3 needs 2, so none of the three relations holds at the start.
             const HBGObject l1 = f.Line(1, 0.2, 0);
             const HBGObject l2 = f.Line(0.1, 1, -1);
             const HBGObject l3 = f.Line(1, 0.3, -2);
             bool accepted = false;
             f.engine().AddSlope(l1, SymScalar(2), accepted);
             f.Require("slope", accepted);
             f.engine().AddPerpendicularConstraint(l1, l2, accepted);
             f.Require("perpendicular", accepted);
             f.engine().AddParallelConstraint(l1, l3, accepted);
             f.Require("parallel", accepted);
         }},
    };
    return cases;
}

// Runs the whole table in one test. Failures are recorded without ending the test, so one bad case
// does not hide the ones after it.
TEST(EveryObjectKind, EachKindPlansSolvesAndIsDefined) {
    for (const EveryKindCase& c : EveryKindCases()) {
        SCOPED_TRACE(c.label);
        // A new figure for each row, destroyed at the end of the pass, so objects, variables and
        // marks of one case cannot reach the next.
        EveryKindFigure figure;
        try {
            c.build(figure);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "building threw: " << e.what();
            // A figure whose build stopped halfway is not solved, as that would add failures that
            // follow from the first.
            continue;
        }
        graph_result status = kGraphIncomplete;
        try {
            status = figure.engine().ResolveConstraints(false);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "solving threw: " << e.what();
            continue;
        }
        // A figure left incomplete names the kinds of the objects no step constructs.
        std::string unplanned;
        // Gathered before the status is compared because the text is part of that failure message.
        // The numbers are type codes, one for each live object without the planned flag, so a kind
        // may appear more than once.
        for (gobject* object : figure.engine().Objects().live()) {
            if (!object->has_flag(gflag::kPlanned)) {
                unplanned += " " + std::to_string(object->type_code());
            }
        }
        EXPECT_EQ(status, kGraphSolved) << "unplanned types:" << unplanned;
        EXPECT_FALSE(figure.engine().PlanHasFailedStep());
        for (const EveryKindFigure::Watched& w : figure.watched()) {
            // Comparing the problem text with an empty string makes a failure print what is wrong,
            // together with the object's label.
            EXPECT_EQ(EveryKindProblemOf(*w.object, w.tolerance), "") << w.label;
        }
        // Runs even if an expectation above has failed, since those do not leave the loop.
        if (c.check) c.check(figure);
    }
}

}  // namespace test_every_object_kind
}  // namespace qb
