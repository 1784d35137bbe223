/*
 * Answers numeric and symbolic questions about curves held as expressions x(t), y(t), and chooses
 * the construction steps that place them in a figure. The common numeric step is evaluate_at,
 * which writes t into the parameter variable the expressions share, so a query on a const curve
 * still changes that variable. Symbolic queries hand out expressions instead, either canonical
 * with their variables kept or with all but the parameter replaced by values. Dragging first uses
 * project_point to turn the target position into a curve parameter, then solves for one free
 * parameter of the equations. That relies on an up-to-date working form and parameter list, which
 * is why set_equations and define both end in collect_parameters.
 */
#include "engine/graph/parametric_curves.h"

#include "engine/algebra/iv_functionals.h"
#include "engine/algebra/morpher.h"
#include "engine/algebra/numeric/extremum_finder.h"
#include "engine/algebra/numeric/newton_solver.h"
#include "engine/algebra/numeric/numeric_functions.h"
#include "engine/algebra/numeric/symbolic/distance_from_parametric_curve.h"
#include "engine/algebra/numeric/symbolic/sym_scalar_mv_evaluator.h"
#include "engine/algebra/rewriting_functionals.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/construction.h"
#include "engine/construct/curve_equation_steps.h"
#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/transforms.h"
#include "engine/numeric/line_through_points.h"

namespace qb {
namespace {

// The first open (live, unplanned) incident edge, null when there is none.
edge* FirstOpenEdge(const vertex& v) {
    // A vertex may have no edge list at all, which counts as having no open edge. The loop returns
    // on its first pass; since the list runs in ascending category, the result is the open edge of
    // lowest category.
    if (!v.incident_edges()) return nullptr;
    for (gobject* object : v.incident_edges()->unconstructed()) return static_cast<edge*>(object);
    return nullptr;
}

// Uses the same -1 for an absent edge as open_edges::category, so the callers can compare
// categories without a null test of their own.
int32_t CategoryOf(const edge* e) { return e ? e->planning_category() : -1; }

// A copy of the expression with every variable but the kept one replaced by its value.
SymScalar WithOnlyVariable(const SymScalar& expression, const SymScalar& kept) {
    // The deep copy gives Apply a tree of its own to rewrite, so the curve's live equation keeps
    // its variables. With a = 2 and b = 3, the expression a t + b with t kept becomes 2 t + 3, and
    // later changes of a no longer reach it.
    SymScalar copy = expression;
    copy.DeepCopy();
    HBReplaceVariablesExceptFunctional replace(kept);
    replace.Apply(copy);
    return copy;
}

}  // namespace

// --- SymGAbstractParametricCurve -------------------------------------------------------------

SymGAbstractParametricCurve::SymGAbstractParametricCurve(SymGeometricSolver* solver, HBReal start,
                                                         HBReal end)
    : SymGCurve(solver), start_(start), end_(end) {}

int32_t SymGAbstractParametricCurve::type_code() const { return gtype::kNone; }

// SetVariableValue both stores t in the variable and returns the value of the expression, so x and
// y are taken at the same t. The other variables contribute whatever values they hold at the time
// of the call.
s_point SymGAbstractParametricCurve::evaluate_at(HBReal t) const {
    const SymScalar parameter = parameter_variable();
    const HBReal x = x_expression().SetVariableValue(parameter, t);
    const HBReal y = y_expression().SetVariableValue(parameter, t);
    return s_point(x, y);
}

s_point SymGAbstractParametricCurve::point_at_parameter(HBReal parameter) const {
    return evaluate_at(parameter);
}

// The parameter passed in is not read as a starting guess; it is only overwritten. The search
// tolerance scales with the range: over [0, 10] it is 0.005. The least distance itself is dropped.
// The closing evaluate_at yields the foot and also leaves the parameter variable at the value
// found, whatever the search tried last.
void SymGAbstractParametricCurve::project_point(s_point& foot, const s_point& point,
                                                HBReal& parameter) const {
    const SymScalar t = parameter_variable();
    DistanceFromParametricCurveFunction distance(SymPoint(x_expression(), y_expression()), t,
                                                 point);
    GoldenSectionMinFinder finder(distance, start_, end_, -1, HBReal(0.0005) * (end_ - start_));
    HBReal at = start_;
    HBReal value;
    finder.FindGlobal(at, value);
    parameter = at;
    foot = evaluate_at(at);
}

// The point enters only through its current numeric position. Phi is created with the parameter of
// the nearest curve point as its value, so the line touches the curve at the given point when that
// point lies on it, and at its foot otherwise. Each call creates another phi variable.
SymLine SymGAbstractParametricCurve::tangent_through(const SymPoint& point,
                                                     const SymScalar&) const {
    s_point foot;
    HBReal t(0.0);
    project_point(foot, point.ToNumericPoint(), t);
    const SymScalar phi = solver()->Variables().NewPhiVariable(t);
    return tangent_at(phi);
}

bool SymGAbstractParametricCurve::parametric_form(SymScalar& x, SymScalar& y, bool exact) const {
    if (exact) {
        x = Canonicalized(x_expression());
        y = Canonicalized(y_expression());
        return true;
    }
    // The parameter must survive the replacement, otherwise x and y would collapse to the
    // coordinates of a single point.
    const SymScalar t = parameter_variable();
    x = Simplified(WithOnlyVariable(x_expression(), t));
    y = Simplified(WithOnlyVariable(y_expression(), t));
    return true;
}

// --- SymGParametricCurve ---------------------------------------------------------------------

SymGParametricCurve::SymGParametricCurve(SymGeometricSolver* solver, const SymScalar& x,
                                         const SymScalar& y, const SymScalar& parameter,
                                         HBReal start, HBReal end)
    : SymGAbstractParametricCurve(solver, start, end), equations_(x, y, parameter) {}

SymGParametricCurve::SymGParametricCurve(SymGeometricSolver* solver, const SymScalar& parameter,
                                         HBReal start, HBReal end)
    : SymGAbstractParametricCurve(solver, start, end), equations_(parameter) {}

int32_t SymGParametricCurve::type_code() const { return gtype::kParametricCurve; }

// With create false this only tells whether a step exists and leaves out untouched. Testing the
// first open edge is enough to recognise an image, because no other edge kind is accepted at a
// count of 2.
bool SymGParametricCurve::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const edge* e1 = FirstOpenEdge(*this);
    switch (constraint_count()) {
        case 0:
            if (create) out = std::make_unique<null_construction>(this);
            return true;
        case 2:
            if (CategoryOf(e1) == gcategory::kImage) {
                if (create) out = MakeSymTransformationImage(solver(), this, const_cast<edge*>(e1));
                return true;
            }
            return false;
        default:
            return false;
    }
}

// The cast comes before anything is built, so a refusal leaves no curve or edge behind in the
// engine.
gobject* SymGParametricCurve::make_image(GraphEngineServices& engine, gobject& transformObject,
                                         HBObjectCreationHandler* handler) {
    const auto* exact = dynamic_cast<const SymGTransform*>(&transformObject);
    if (!exact) return nullptr;
    // A draggable curve or a polar function has a plain parametric curve as its image.
    const SymParametricCurve mapped =
        SymParametricCurve(x_expression(), y_expression(), parameter_variable())
            .Transformed(exact->symbolic_transform());
    // The image gets its own mapped expressions but keeps the same parameter variable as the
    // source, so evaluating either curve moves the value the other one sees.
    return AddCurveImage(engine, transformObject, handler, *this,
                         HBGObject(new SymGParametricCurve(solver(), mapped.X(), mapped.Y(),
                                                           mapped.Parameter(), start(), end())));
}

void SymGParametricCurve::accept(gobjectVisitor& visitor) {
    AcceptSymCurve(*this, visitor, &SymCurveVisitor::visit_parametric_curve);
}

// The order matters: the image has its flags before the engine receives it, it is in the engine
// before edges are attached to it, and the handler hears of it only once it is connected. The
// weight 2 agrees with the count at which SymGParametricCurve::choose_construction looks for an
// image edge.
gobject* AddCurveImage(GraphEngineServices& engine, gobject& transformObject,
                       HBObjectCreationHandler* handler, gobject& source, const HBGObject& image) {
    image->copy_flags_from(source);
    engine.AddObject(image.get());
    engine.AddImageEdges(&transformObject, &source, image.get(), 2);
    if (handler) handler->Created(HBGObject(&source), image);
    return image.get();
}

// The tangent is approximated by a short forward chord, so it needs no symbolic derivative. Over
// the range [0, 10] the step h is 0.01. At parameter = end the second point is evaluated at end +
// h, outside the range. The parameter variable is left at parameter + h.
s_line SymGParametricCurve::tangent_line_at(const s_point&, HBReal parameter) const {
    const HBReal h = HBReal(0.001) * (end() - start());
    const s_point p0 = evaluate_at(parameter);
    const s_point p1 = evaluate_at(parameter + h);
    return LineThroughPoints(p0, p1, s_line(s_vector(HBReal(0.0), HBReal(1.0)), HBReal(0.0)));
}

SymPoint SymGParametricCurve::point_at(const SymScalar& t) const { return equations_.PointAt(t); }

SymLine SymGParametricCurve::tangent_at(const SymScalar& t) const {
    return equations_.TangentAt(t);
}

// Only the node is built here, so true means that the operands were packed, not that the parameter
// has been eliminated. Unlike parametric_form, the inexact branch does not simplify the
// substituted expressions first.
bool SymGParametricCurve::implicit_equation(SymScalar& out, bool exact) const {
    SymScalar x;
    SymScalar y;
    if (exact) {
        x = Canonicalized(x_expression());
        y = Canonicalized(y_expression());
    } else {
        const SymScalar t = parameter_variable();
        x = WithOnlyVariable(x_expression(), t);
        y = WithOnlyVariable(y_expression(), t);
    }
    // The implicitisation reads its operands as (x, y, parameter), whoever builds them.
    out = SymScalar(new ImplicitizeRValue(x, y, parameter_variable()));
    return true;
}

// --- SymGDraggableParametricCurve ------------------------------------------------------------

SymGDraggableParametricCurve::SymGDraggableParametricCurve(SymGeometricSolver* solver,
                                                           const SymScalar& x, const SymScalar& y,
                                                           const SymScalar& parameter, HBReal start,
                                                           HBReal end)
    : SymGParametricCurve(solver, x, y, parameter, start, end), template_(x, y, parameter) {
    // Replaces the raw expressions the initialiser put into template_ by their working forms and
    // fills the parameter list, so the curve can be dragged as soon as it is constructed.
    collect_parameters();
}

int32_t SymGDraggableParametricCurve::type_code() const { return gtype::kDraggableParametricCurve; }

bool SymGDraggableParametricCurve::choose_construction(std::unique_ptr<construction>& out,
                                                       bool create) {
    // A count of 1 is settled here, since the base class offers no step for it. Counts of 0 and 2
    // go on to the base for the free step and the image step.
    if (constraint_count() == 1) {
        edge* equation = FirstOpenEdge(*this);
        if (CategoryOf(equation) != gcategory::kEquation) return false;
        if (create) out = std::make_unique<SymConstructFunctionEquation>(solver(), this, equation);
        return true;
    }
    return SymGParametricCurve::choose_construction(out, create);
}

// The inherited set_equations_only changes the equations without the collecting step, so after it
// template_ and the parameter list still describe the previous curve until collect_parameters
// runs.
void SymGDraggableParametricCurve::set_equations(const SymScalar& x, const SymScalar& y,
                                                 const SymScalar& t) {
    mutable_equations() = SymParametricCurve(x, y, t);
    collect_parameters();
}

// The working forms go into template_ while the equations stay as entered: evaluate_at reads the
// equations, and the drag solver reads the template. Passing t separately keeps the curve's own
// parameter out of the draggable ones.
void SymGDraggableParametricCurve::collect_parameters() {
    const SymScalar t = parameter_variable();
    const SymScalar x = WorkingExpression(x_expression());
    const SymScalar y = WorkingExpression(y_expression());
    template_ = SymParametricCurve(x, y, t);
    collect_parameters_of(x, y, t);
}

// Two coordinates must match, so two unknowns are solved together: the curve parameter and
// parameter i. For x = a cos t, y = a sin t with a = 1, dragging to (3, 0) starts near t = 0 with
// a = 1 and ends at a = 3.
HBReal SymGDraggableParametricCurve::solve_parameter(int32_t i, HBReal p0, HBReal x, HBReal y,
                                                     int32_t&) {
    s_point foot;
    HBReal t(0.0);
    project_point(foot, s_point(x, y), t);
    SymScalarList functions;
    functions.Append(template_.X());
    functions.Append(template_.Y());
    SymScalarList unknowns;
    unknowns.Append(template_.Parameter());
    unknowns.Append(GetParameter(i));
    SymScalarMVEvaluator evaluator(functions, unknowns);
    NewtonSolver newton(evaluator);
    // The arrays follow the order of the lists above: targets as (X, Y), values as (t, parameter
    // i). That is why the answer is values[1]; the solved t is discarded.
    const HBReal targets[2] = {x, y};
    HBReal values[2] = {t, p0};
    const int status = newton.Solve(targets, values, 10, HBReal(1e-8), HBReal(1e-8));
    return status == kNewtonFailed ? p0 : values[1];
}

// Takes the parameter's present value as the start, which is then also the answer when Newton
// fails.
HBReal SymGDraggableParametricCurve::solve_parameter_plain(int32_t i, HBReal x, HBReal y,
                                                           int32_t& status) {
    return solve_parameter(i, parameter_value(i), x, y, status);
}

// Compares the parameters by how far a small change of each would carry the point at t0 off the
// curve. Parameters in the excluded list are skipped. Ties keep the lowest index, and 0 is also
// the answer when no candidate moves the point across the curve, so it does not prove that
// parameter 0 is usable.
int32_t SymGDraggableParametricCurve::most_sensitive_parameter(
    HBReal t0, const OrderedSymScalarList* excluded) const {
    const SymScalar t = template_.Parameter();
    const auto derivative = [](const SymScalar& e, const SymScalar& v, HBReal at) {
        SymScalarFunction f(e, v);
        HBApproximateDerivative d(f, 1);
        return d.Evaluate(at);
    };
    const HBReal dx = derivative(template_.X(), t, t0);
    const HBReal dy = derivative(template_.Y(), t, t0);
    // Sets t to t0 before the loop, so the derivatives by each parameter are taken at the curve
    // point in question.
    template_.X().SetVariableValue(t, t0);
    int32_t best = 0;
    HBReal largest(0.0);
    for (int32_t i = 0; i < parameter_count(); ++i) {
        const SymScalar p = GetParameter(i);
        if (excluded && excluded->Contains(p)) continue;
        const HBReal value = parameter_value(i);
        const HBReal a = derivative(template_.X(), p, value);
        const HBReal b = derivative(template_.Y(), p, value);
        // Puts p back to the value read above, so the next candidate is measured on the unchanged
        // curve.
        template_.X().SetVariableValue(p, value);
        // How far the point moves across the curve (the cross product with its tangent).
        const HBReal d = HBReal::Abs(dx * b - dy * a);
        if (d > largest) {
            largest = d;
            best = i;
        }
    }
    return best;
}

// --- SymGPolarFunction -----------------------------------------------------------------------

SymGPolarFunction::SymGPolarFunction(SymGeometricSolver* solver, const SymScalar& r,
                                     const SymScalar& theta, HBReal start, HBReal end, bool degrees)
    : SymGParametricCurve(solver, theta, start, end), angle_(0), degrees_(degrees) {
    // The base was given only theta and the range; the coordinate expressions come into being
    // here. The call reads degrees_, which the initialiser list has already set.
    define(theta, r);
}

int32_t SymGPolarFunction::type_code() const { return gtype::kPolarFunction; }

bool SymGPolarFunction::choose_construction(std::unique_ptr<construction>& out, bool create) {
    if (constraint_count() != 1) return false;
    edge* equation = FirstOpenEdge(*this);
    if (CategoryOf(equation) != gcategory::kEquation) return false;
    if (create) out = std::make_unique<SymConstructFunctionEquation>(solver(), this, equation);
    return true;
}

void SymGPolarFunction::define(const SymScalar& theta, const SymScalar& r) {
    // In degree mode the angle in the trigonometry is theta pi / 180 (exact pi).
    const SymScalar angle = degrees_ ? theta * PiConstant() / SymScalar(180) : theta;
    mutable_equations() = SymParametricCurve(r * Cos(angle, false), r * Sin(angle, false), theta);
    // The angle and both radii must be in place before collect_parameters, which reads them. Both
    // radius fields take r as it stands here.
    angle_ = theta;
    radiusDegrees_ = r;
    radiusRadians_ = r;
    collect_parameters();
}

// The conversion has to follow define, which overwrites both radius fields. It touches only the
// field that radius_expression does not return in this mode, so the working radius collected by
// define stays valid.
void SymGPolarFunction::set_definition(const SymScalar& theta, const SymScalar& r) {
    define(theta, r);
    // The radius as entered stays in the field of its mode; the other field gets its
    // trigonometry rewritten into the other unit.
    if (degrees_) {
        radiusRadians_ = r.ConvertDegreeTrigsToRadian();
    } else {
        radiusDegrees_ = r.ConvertRadianTrigsToDegree();
    }
}

const SymScalar& SymGPolarFunction::radius_expression() const noexcept {
    return degrees_ ? radiusDegrees_ : radiusRadians_;
}

// Only the radius is searched for free parameters, not x and y, because the drag solves r as a
// function of theta. The second expression is therefore passed empty.
void SymGPolarFunction::collect_parameters() {
    working_ = WorkingExpression(radius_expression());
    collect_parameters_of(working_, SymScalar(), angle_);
}

// Here x is a value of theta and y a radius, not plane coordinates. The value is substituted for
// theta while the free parameters stay symbolic: r = a theta with x = 2 and y = 5 gives 2 a - 5,
// which is zero at the a sought.
SymScalar SymGPolarFunction::drag_residual(HBReal x, HBReal y) const {
    const SymScalar r = Canonicalized(radius_expression());
    return Simplified(r.Node().Substitute(angle_, SymScalar(x), false) - SymScalar(y));
}

// Turns the plane position into the pair the function form works with: (3, 4) gives rho = 5 and
// the theta of the nearest curve point, in the unit of the curve's range. The qualified call
// reaches the base version; an unqualified one would call this override again.
HBReal SymGPolarFunction::solve_parameter(int32_t i, HBReal p0, HBReal x, HBReal y,
                                          int32_t& status) {
    s_point foot;
    HBReal theta(0.0);
    project_point(foot, s_point(x, y), theta);
    const HBReal rho = HBReal::Sqrt(x * x + y * y);
    return SymDraggableCurve::solve_parameter(i, p0, theta, rho, status);
}

// Makes the same change to (theta, rho) as solve_parameter, but the caller supplies no start
// value.
HBReal SymGPolarFunction::solve_parameter_plain(int32_t i, HBReal x, HBReal y, int32_t& status) {
    s_point foot;
    HBReal theta(0.0);
    project_point(foot, s_point(x, y), theta);
    const HBReal rho = HBReal::Sqrt(x * x + y * y);
    return SymDraggableCurve::solve_parameter_plain(i, theta, rho, status);
}

}  // namespace qb
