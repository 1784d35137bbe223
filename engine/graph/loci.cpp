/*
 * Builds the exact parametric equations of curves swept out by a traced object as a parameter
 * runs: the path of a point, the envelope of a line and the envelope of a circle. Each
 * compute_equations reads the traced object's symbolic value, derives x and y as expressions in
 * the parameter and stores them in the curve base. The parameter is a variable of the figure
 * itself, held both by the curve and by the quantitative edge base, so the two must be kept on the
 * same node. Numeric evaluation borrows that variable and has to give its value back. Planning
 * waits for the dependency edge that leads to the traced object.
 */
#include "engine/graph/loci.h"

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/construction.h"
#include "engine/construct/curve_equation_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace {

// The open edges (live, unplanned) in category order, at most two.
void OpenEdges(const vertex& v, edge*& e1, edge*& e2) {
    e1 = e2 = nullptr;
    if (!v.incident_edges()) return;
    // The first edge found fills e1 and the second e2, where the scan stops. With no incident
    // list, or too few open edges, the rest stay null, so callers must test them.
    for (gobject* object : v.incident_edges()->unconstructed()) {
        (e1 ? e2 : e1) = static_cast<edge*>(object);
        if (e2) return;
    }
}

// The exact value of the traced object: its symbolic part, or the default value (all
// zero) of an object that has none yet.
SymBasicGeomObj TracedValue(gobject* traced, SymGeometricSolver* solver, int32_t valueType) {
    // Answers a copy, and a null traced object is allowed, so the compute_equations methods need
    // no test of their own.
    if (SymBasicGeomObj* part = traced ? traced->symbolic_part() : nullptr) return *part;
    return SymBasicGeomObj(solver, valueType);
}

// Gives the figure's variable that a locus takes as its parameter back its value when a
// numeric evaluation of the curve is done with it; the equations' cached values follow.
class LocusParameterKeeper {
  public:
    // The value is read from parameter_, so that member must stay declared before value_. The
    // keeper refers to the locus and must not outlive it.
    explicit LocusParameterKeeper(const SymGAbstractLocus& locus)
        : locus_(locus), parameter_(locus.parameter_variable()), value_(parameter_.Value()) {}
    // Both expressions are told, as each caches values that the evaluation may have left at
    // another parameter.
    ~LocusParameterKeeper() {
        locus_.x_expression().SetVariableValue(parameter_, value_);
        locus_.y_expression().SetVariableValue(parameter_, value_);
    }
    LocusParameterKeeper(const LocusParameterKeeper&) = delete;
    LocusParameterKeeper& operator=(const LocusParameterKeeper&) = delete;

  private:
    const SymGAbstractLocus& locus_;
    SymScalar parameter_;
    HBReal value_;
};

}  // namespace

// --- SymGAbstractLocus -----------------------------------------------------------------------

s_point SymGAbstractLocus::point_at_parameter(HBReal parameter) const {
    // The keeper is destroyed after the result has been computed, and also when the evaluation
    // throws, so the figure's variable is restored on either path. The two methods below rely on
    // the same order.
    const LocusParameterKeeper keep(*this);
    return SymGParametricCurve::point_at_parameter(parameter);
}

void SymGAbstractLocus::project_point(s_point& foot, const s_point& point,
                                      HBReal& parameter) const {
    const LocusParameterKeeper keep(*this);
    SymGParametricCurve::project_point(foot, point, parameter);
}

s_line SymGAbstractLocus::tangent_line_at(const s_point& point, HBReal parameter) const {
    const LocusParameterKeeper keep(*this);
    return SymGParametricCurve::tangent_line_at(point, parameter);
}

// The parameter goes to both bases; reset_symbolic and value_consolidated keep the two copies
// together later.
SymGAbstractLocus::SymGAbstractLocus(SymGeometricSolver* solver, gobject* traced,
                                     const SymScalar& parameter, HBReal start, HBReal end)
    : SymGParametricCurve(solver, parameter, start, end),
      QuantitativeSymEdge(parameter),
      traced_(traced) {}

int32_t SymGAbstractLocus::type_code() const { return gtype::kParametricCurve; }

// With create false this only answers whether the locus can be constructed and leaves out
// untouched.
bool SymGAbstractLocus::choose_construction(std::unique_ptr<construction>& out, bool create) {
    edge* e1 = nullptr;
    edge* e2 = nullptr;
    OpenEdges(*this, e1, e2);
    // The locus must be the first end of the dependency. Where it is the second end, something
    // else depends on the locus, and the edge does not define it.
    const bool dependent =
        e1 && e1->planning_category() == gcategory::kDependency && e1->first() == this;
    bool exists = false;
    switch (constraint_count()) {
        case 2:
            exists = dependent;
            break;
        case 4:
            // An image locus also has an open image edge. Dependency is category 28 and image 29,
            // so the ordered list puts the dependency in e1 and the image edge in e2.
            exists = dependent && e2 && e2->planning_category() == gcategory::kImage;
            break;
        default:
            break;
    }
    if (!exists) return false;
    if (create) out = std::make_unique<SymConstructLocus>(solver(), this, e1);
    return true;
}

// True only when this call sets the mark, so a caller that repeats until nothing changes will come
// to an end.
bool SymGAbstractLocus::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    if (!traced_ || !traced_->has_flag(gflag::kMarkedForDeletion)) return false;
    set_flag(gflag::kMarkedForDeletion, true);
    return true;
}

gobject* SymGAbstractLocus::make_image(GraphEngineServices& engine, gobject& transformObject,
                                       HBObjectCreationHandler* handler) {
    // An image made earlier is reused, so one transform does not give the same locus two images.
    if (gobject* existing = engine.FindImage(&transformObject, this)) return existing;
    gobject* tracedImage = engine.ImageOf(&transformObject, traced_.get(), handler, true);
    if (!tracedImage) return nullptr;
    HBGObject image = make_same_kind(tracedImage);
    image->copy_flags_from(*this);
    engine.AddObject(image.get());
    // The image stands first and its traced object second, the order choose_construction tests
    // for.
    engine.InsertObject(new gdependency(image.get(), tracedImage));
    engine.AddImageEdges(&transformObject, this, image.get(), 2);
    // The temporary handle adds a count to this locus and releases it again, so another handle
    // must already hold the locus or that release would delete it.
    if (handler) handler->Created(HBGObject(this), image);
    return image.get();
}

void SymGAbstractLocus::reset_symbolic(SymbolicVariableProvider& provider) {
    // A provider of another kind leaves the locus as it is.
    if (auto* maps = dynamic_cast<ExpressionVariableMaps*>(&provider)) {
        SymScalar parameter = parameter_variable();
        maps->ConsolidateVariablesAndFunctions(parameter);
        set_equations_only(SymParametricCurve(x_expression(), y_expression(), parameter));
        // The curve and the edge base both take the consolidated parameter; updating just one
        // would leave them on different variables.
        scalar_ = parameter;
    }
}

// The opposite direction from reset_symbolic: the edge's scalar has been replaced and the curve
// follows it. The x and y expressions are kept, and nothing happens when both already share a
// node.
void SymGAbstractLocus::value_consolidated() {
    if (scalar_.IsEmpty() || scalar_.SameNode(parameter_variable())) return;
    set_equations_only(SymParametricCurve(x_expression(), y_expression(), scalar_));
}

bool SymGAbstractLocus::has_symbolic_variables() const {
    return expression_object().get() != nullptr;
}

// This reads the live variable, so without the keeper a mere evaluation of the curve would change
// the measured value.
HBReal SymGAbstractLocus::measured_value() const { return parameter_variable().Value(); }

// --- SymGLocus -------------------------------------------------------------------------------

SymGLocus::SymGLocus(SymGeometricSolver* solver, gobject* tracedPoint, const SymScalar& parameter,
                     HBReal start, HBReal end)
    : SymGAbstractLocus(solver, tracedPoint, parameter, start, end) {}

int32_t SymGLocus::type_code() const { return gtype::kLocus; }

void SymGLocus::accept(gobjectVisitor& visitor) {
    AcceptSymCurve(*this, visitor, &SymCurveVisitor::visit_locus);
}

bool SymGLocus::is_independent_of(const gobject& other) const { return &other != traced_object(); }

// The traced point's coordinates serve directly as the equations: a point (t, t^2) gives the
// parabola y = x^2. A point with no symbolic part yet gives the constant origin.
void SymGLocus::compute_equations() {
    const SymPoint p = TracedValue(traced_object(), solver(), gtype::kPoint).to_point();
    set_equations_only(SymParametricCurve(p.X(), p.Y(), parameter_variable()));
}

// The same variable and range are passed on, so the image runs through its curve together with the
// original.
HBGObject SymGLocus::make_same_kind(gobject* traced) const {
    return HBGObject(new SymGLocus(solver(), traced, parameter_variable(), start(), end()));
}

// --- SymGEnvelope ----------------------------------------------------------------------------

SymGEnvelope::SymGEnvelope(SymGeometricSolver* solver, gobject* tracedLine,
                           const SymScalar& parameter, HBReal start, HBReal end)
    : SymGAbstractLocus(solver, tracedLine, parameter, start, end) {}

void SymGEnvelope::accept(gobjectVisitor& visitor) {
    AcceptSymCurve(*this, visitor, &SymCurveVisitor::visit_envelope);
}

int32_t SymGEnvelope::type_code() const { return gtype::kEnvelope; }

void SymGEnvelope::compute_equations() {
    const SymScalar t = parameter_variable();
    const SymLine line = TracedValue(traced_object(), solver(), gtype::kLine).to_line();
    // An envelope point satisfies both a x + b y + c = 0 and its derivative by t. For normal (2t,
    // -1) and constant -t^2 the derivative is 2x - 2t = 0, so x = t and y = t^2. Scaling the line
    // by a nonzero function of t leaves the intersection unchanged.
    const SymLine derivative(line.NormalX().Differentiate(t), line.NormalY().Differentiate(t),
                             line.Constant().Differentiate(t), false);
    const SymPoint v = solver()->IntersectLines(line, derivative);
    set_equations_only(SymParametricCurve(v.X(), v.Y(), t));
}

HBGObject SymGEnvelope::make_same_kind(gobject* traced) const {
    return HBGObject(new SymGEnvelope(solver(), traced, parameter_variable(), start(), end()));
}

// --- SymGCircleEnvelope ----------------------------------------------------------------------

SymGCircleEnvelope::SymGCircleEnvelope(SymGeometricSolver* solver, gobject* tracedCircle,
                                       int32_t side, const SymScalar& parameter, HBReal start,
                                       HBReal end)
    : SymGAbstractLocus(solver, tracedCircle, parameter, start, end), side_(side) {}

int32_t SymGCircleEnvelope::type_code() const { return gtype::kCircleEnvelope; }

void SymGCircleEnvelope::compute_equations() {
    const SymScalar t = parameter_variable();
    SymCircle circle = TracedValue(traced_object(), solver(), gtype::kCircle).to_circle();
    // Has to precede the derivatives, which are taken from d, e and f and not from the centre and
    // radius.
    circle.UpdateCoefficients();
    // x^2 + y^2 + d x + e y + f = 0 differentiated by t: the line of the tangency points.
    const SymLine tangency(circle.d.Differentiate(t), circle.e.Differentiate(t),
                           circle.f.Differentiate(t), false);
    // Circles of constant radius: the line passes through the centre exactly.
    SymScalar h(0);
    if (!circle.radius.Differentiate(t).IsZero()) {
        const SymPoint c = circle.centre;
        const SymScalar a = tangency.NormalX();
        const SymScalar b = tangency.NormalY();
        // Signed distance from the centre to the tangency line. With centre (t, 0) and radius t /
        // 2, d = -2t, e = 0 and f = 3t^2 / 4, so the line is -2x + 3t / 2 = 0 and the distance
        // (-2t + 3t / 2) / 2 = -t / 4.
        const SymScalar distance =
            (a * c.X() + b * c.Y() + tangency.Constant()) / Sqrt(a * a + b * b);
        h = solver()->Variables().MakeIntermediateD(distance, 0);
    }
    int status = 0;
    // The line generally meets the circle twice, and side_ selects the branch. For centre (t, 0)
    // and radius 2 the line is x = t and h is 0, so the candidates are (t, 2) and (t, -2).
    const SymPoint v =
        solver()->IntersectCircleLine(circle.centre, circle.radius, tangency, h, side_, status);
    set_equations_only(SymParametricCurve(v.X(), v.Y(), t));
}

// The side is handed on as well, since the new envelope needs it to choose between its own two
// intersections.
HBGObject SymGCircleEnvelope::make_same_kind(gobject* traced) const {
    return HBGObject(
        new SymGCircleEnvelope(solver(), traced, side_, parameter_variable(), start(), end()));
}

}  // namespace qb
