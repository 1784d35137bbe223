/*
 * Implements a function's graph as a parametric curve whose parameter is the function's own
 * variable, so exact points, numeric points and images are all read from one expression. Changing
 * that expression goes through set_expression or set_definition, which also rebuild the working
 * copy and the parameters that dragging relies on. Translations and dilatations turn the graph
 * into another graph by substitution, and image_range carries the bounds through the same map.
 * These formulas serve forward in make_image and, with the inverse flag, backward when a source is
 * solved from its image.
 */
#include "engine/graph/symbolic/sym_gfunction.h"

#include "engine/algebra/morpher.h"
#include "engine/algebra/rewriting_functionals.h"
#include "engine/construct/construction.h"
#include "engine/construct/curve_equation_steps.h"
#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/geometry/sym_line.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/transform_source.h"
#include "engine/graph/transforms.h"
#include "engine/numeric/line_through_points.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace {

// f with its variable replaced by the value, simplified.
SymScalar SubstituteInto(const SymScalar& f, const SymScalar& variable, const SymScalar& value) {
    return Simplified(f.Node().Substitute(variable, value, false));
}

}  // namespace

SymGFunction::SymGFunction(SymGeometricSolver* solver, const SymScalar& expression,
                           const SymScalar& variable)
    : SymGFunction(solver, expression, variable, HBReal(0.0), HBReal(0.0)) {}

SymGFunction::SymGFunction(SymGeometricSolver* solver, const SymScalar& expression,
                           const SymScalar& variable, HBReal start, HBReal end)
    : SymGAbstractParametricCurve(solver, start, end),
      working_(0),
      expression_(expression),
      variable_(variable) {
    // The 0 in working_ is only a placeholder until this call, which needs expression_ and
    // variable_ already set.
    collect_parameters();
}

int32_t SymGFunction::type_code() const { return gtype::kFunction; }

void SymGFunction::refresh_working_expression() { working_ = WorkingExpression(expression_); }

void SymGFunction::collect_parameters() {
    // The parameters are gathered from working_, so it has to match expression_ first.
    refresh_working_expression();
    collect_parameters_of(working_, SymScalar(), variable_);
}

void SymGFunction::set_expression(const SymScalar& f) {
    expression_ = f;
    collect_parameters();
}

void SymGFunction::set_definition(const SymScalar& variable, const SymScalar& f) {
    // Both members change before the collection; otherwise the new variable could be counted as a
    // parameter of the new expression.
    variable_ = variable;
    expression_ = f;
    collect_parameters();
}

SymScalar SymGFunction::translated_expression(const SymVector& v) const {
    // Moving the graph right means reading f further left: for f = x^2 and v = (3, 1) the result
    // is (x - 3)^2 + 1, whose vertex is (3, 1).
    const SymScalar shifted = Simplified(variable_ - v.X());
    return Simplified(SubstituteInto(expression_, variable_, shifted) + v.Y());
}

SymScalar SymGFunction::dilated_expression(const SymPoint& centre, const SymScalar& k) const {
    const SymScalar one(1);
    // This is the inverse of the map x to k x + (1 - k) c.x, so k must not be zero. For f = x^2,
    // centre (1, 0) and k = 2 the argument is (x + 1) / 2 and the result (x + 1)^2 / 2; the point
    // (1, 1) goes to (1, 2), which lies on it.
    const SymScalar argument = Simplified((variable_ - (one - k) * centre.X()) / k);
    return Simplified(k * SubstituteInto(expression_, variable_, argument) +
                      (one - k) * centre.Y());
}

void SymGFunction::image_range(HBReal& lower, HBReal& upper, const transform& t) const {
    const HBReal a = transform::ApplyToPoint(t, s_point(start(), HBReal(0.0))).x;
    const HBReal b = transform::ApplyToPoint(t, s_point(end(), HBReal(0.0))).x;
    // A negative factor swaps the ends: [1, 3] scaled by -2 about the origin gives -2 and -6,
    // stored as -6 and -2. The range (0, 0) translated by 3 becomes (3, 3) and so stays empty.
    lower = b < a ? b : a;
    upper = b < a ? a : b;
}

void SymGFunction::set_as_translated_image(SymGFunction& target, const SymVector& v,
                                           bool inverse) const {
    // Undoing a translation is translating by -v: with v.x = 3, an image over [3, 5] gives back a
    // source over [0, 2].
    const SymVector shift = inverse ? SymVector(-v.X(), -v.Y(), false) : v;
    target.set_expression(translated_expression(shift));
    // The range moves with the same map as the expression: with the inverse, by -v.
    HBReal lower;
    HBReal upper;
    image_range(lower, upper, transform::Translation(shift.ToNumeric()));
    target.set_bounds(lower, upper);
}

void SymGFunction::set_as_dilated_image(SymGFunction& target, const SymPoint& centre,
                                        const SymScalar& k, bool inverse) const {
    // The dilatation about the same centre by 1 / k undoes the one by k. The expression and the
    // range both use this one factor, so they cannot drift apart.
    const SymScalar factor = inverse ? Reciprocal(k) : k;
    target.set_expression(dilated_expression(centre, factor));
    HBReal lower;
    HBReal upper;
    image_range(lower, upper, transform::ScalingAbout(factor.Value(), centre.ToNumeric()));
    target.set_bounds(lower, upper);
}

bool SymGFunction::choose_construction(std::unique_ptr<construction>& out, bool create) {
    // The first open edge alone decides the category; -1 means that there is none.
    const int32_t category = [this] {
        if (!incident_edges()) return -1;
        for (gobject* object : incident_edges()->unconstructed()) {
            return object->planning_category();
        }
        return -1;
    }();
    if (constraint_count() == 2 && category == gcategory::kImage) {
        gobject* half = nullptr;
        for (gobject* object : incident_edges()->unconstructed()) {
            half = object;
            break;
        }
        // A graph is solved back from its image only under a map that keeps graphs.
        const auto* image = dynamic_cast<const gimage*>(half);
        // The restriction holds only when this graph is the unknown source. When it is the image,
        // the edge's transformation is not checked here.
        if (image && image->is_source_side()) {
            const int32_t code = image->first() ? image->first()->type_code() : 0;
            if (code != gtype::kTranslation && code != gtype::kDilatation) return false;
        }
        // With create false only the answer is given and out keeps its content.
        if (create) out = MakeSymTransformationImage(solver(), this, half);
        return true;
    }
    // Without an equation (a file that lost the constraint's element) the graph is what its
    // own expression draws, as a parametric curve without one is: a free object, so that
    // the rest of the figure still solves.
    if (constraint_count() == 0) {
        if (create) out = std::make_unique<null_construction>(this);
        return true;
    }
    if (constraint_count() != 1 || category != gcategory::kEquation) return false;
    if (create) {
        for (gobject* equation : incident_edges()->unconstructed()) {
            out = std::make_unique<SymConstructFunctionEquation>(solver(), this, equation);
            break;
        }
    }
    return true;
}

gobject* SymGFunction::make_image(GraphEngineServices& engine, gobject& transformObject,
                                  HBObjectCreationHandler* handler) {
    const auto* exact = dynamic_cast<const SymGTransform*>(&transformObject);
    const transform* map = NumericTransformOf(transformObject);
    // The exact transformation supplies the new expression and the numeric one the new range, so
    // without either no image is made and nothing is added.
    if (!exact || !map) return nullptr;
    HBReal lower;
    HBReal upper;
    image_range(lower, upper, *map);
    HBGObject image;
    if (exact->is_translation()) {
        const auto& translation = static_cast<const SymGTranslation&>(*exact);
        image = HBGObject(new SymGFunction(solver(),
                                           translated_expression(translation.symbolic_vector()),
                                           variable_, lower, upper));
    } else if (exact->is_dilatation()) {
        const auto& dilatation = static_cast<const SymGDilatation&>(*exact);
        image =
            HBGObject(new SymGFunction(solver(),
                                       dilated_expression(SymPoint(dilatation.symbolic_centre()),
                                                          dilatation.symbolic_parameter()),
                                       variable_, lower, upper));
    } else {
        // Other maps can bend the graph into a curve that is no function of x: a quarter turn
        // takes (x, x^2) to (-x^2, x). The image therefore stays a parametric curve.
        const SymParametricCurve mapped = SymParametricCurve(variable_, expression_, variable_)
                                              .Transformed(exact->symbolic_transform());
        // The parameter is still the x of the source graph, so the source's own range applies here
        // and not lower and upper.
        const bool ranged = range_is_nonempty();
        image = HBGObject(new SymGDraggableParametricCurve(
            solver(), mapped.X(), mapped.Y(), variable_, ranged ? start() : HBReal(-10.0),
            ranged ? end() : HBReal(10.0)));
    }
    return AddCurveImage(engine, transformObject, handler, *this, image);
}

void SymGFunction::accept(gobjectVisitor& visitor) {
    AcceptSymCurve(*this, visitor, &SymCurveVisitor::visit_function_graph);
}

s_point SymGFunction::point_at_parameter(HBReal parameter) const {
    return s_point(parameter, expression_.SetVariableValue(variable_, parameter));
}

void SymGFunction::project_point(s_point& foot, const s_point& point, HBReal& parameter) const {
    // The foot is the point straight above or below, not the nearest one: for f = x^2 the point
    // (2, 10) gives (2, 4). Where f has no finite value, as 1 / x at 0, the base class search
    // replaces both foot and parameter.
    parameter = point.x;
    foot = point_at_parameter(parameter);
    if (foot.x.IsFinite() && foot.y.IsFinite()) return;
    SymGAbstractParametricCurve::project_point(foot, point, parameter);
}

s_line SymGFunction::tangent_line_at(const s_point&, HBReal parameter) const {
    // A short secant stands in for the derivative: for f = x^2 at 1 its slope is 2.00001.
    const HBReal h(0.00001);
    const s_point p0 = point_at_parameter(parameter);
    const s_point p1 = point_at_parameter(parameter + h);
    return LineThroughPoints(p0, p1, s_line(s_vector(HBReal(0.0), HBReal(1.0)), HBReal(0.0)));
}

SymPoint SymGFunction::point_at(const SymScalar& t) const {
    return SymPoint(t, SubstituteInto(expression_, variable_, t));
}

SymLine SymGFunction::tangent_at(const SymScalar& t) const {
    // Differentiation comes before substitution, since f with t already put in no longer varies
    // with x. For f = x^2 at t = 3 the slope is 6, and the normal (6, -1) is perpendicular to the
    // direction (1, 6).
    const SymScalar slope = SubstituteInto(expression_.Differentiate(variable_), variable_, t);
    return SymLine(SymVector(slope, SymScalar(-1), false), point_at(t));
}

bool SymGFunction::implicit_equation(SymScalar& out, bool exact) const {
    SymScalar f;
    if (exact) {
        f = Canonicalized(expression_);
    } else {
        f = expression_;
        // The copy separates f from expression_, so that putting in numbers cannot reach the
        // stored expression. With a = 2, a x^2 is reported as 2 x^2 while the graph keeps its a.
        f.DeepCopy();
        HBReplaceVariablesExceptFunctional replace(variable_);
        replace.Apply(f);
    }
    const SymScalar y(L"Y", HBReal(0.0));
    out = SymScalar(new EqualRValue(y, f));
    return true;
}

SymScalar SymGFunction::drag_residual(HBReal x, HBReal y) const {
    // The parameters stay free and only x is filled in, which leaves an equation for them: for f =
    // a x^2 and the pointer at (2, 8) the residual is 4 a - 8, zero at a = 2.
    return working_.Node().Substitute(variable_, SymScalar(x), false) - SymScalar(y);
}

}  // namespace qb
