/*
 * Gives conics, and the points derived from them, exact symbolic values that agree with what the
 * numeric steps draw. In the steps built on sym_conic_step, evaluate runs the numeric step and
 * then compute_symbolic, which collects the given points in edge order, makes variables for what
 * they leave free (valued at the drawn conic) and has the solver build the exact conic. Success
 * stores that conic and sets the symbolic-known flag; failure marks the output undefined. The
 * ellipse from an axis end and a tangent works straight from its exact inputs and the present
 * centre. The special-point and focus steps read a finished exact conic and use the drawn point to
 * choose among its candidates. MakeSymConicStep selects a conic step by name.
 */
#include "engine/construct/sym_conic_constructions.h"

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace {

s_point NumericPoint(const SymVector& p) { return s_point(p.X().Value(), p.Y().Value()); }

SymPoint Plus(const SymVector& a, const SymVector& b) { return SymPoint(a + b); }

// (cos θ, sin θ).
SymVector UnitAt(const SymScalar& theta) {
    return SymVector(Cos(theta, false), Sin(theta, false), true);
}

// A parabola is not central and is handled in a branch of its own by the steps that accept one.
// For those steps a kind that is neither means that no exact conic can be built.
bool IsCentral(ConicKind kind) {
    return kind == ConicKind::Ellipse || kind == ConicKind::Hyperbola;
}

// The distance between two given objects: the one the figure states when there is one
// (the conic then follows the stated value exactly), else the distance of their exact
// positions, named once as an intermediate d.
SymScalar GivenDistance(SymbolicVariableProvider& variables, gobject* x, gobject* y,
                        const SymPoint& atX, const SymPoint& atY) {
    // The positions atX and atY matter only when nothing is stated. If the figure states 7 for the
    // pair, that 7 enters the conic as it is and no intermediate is made for the distance.
    SymScalar stated;
    if (x && y && variables.RelationQueries(x, y, stated)) return stated;
    return variables.MakeIntermediateD(Distance(atX, atY), 0);
}

}  // namespace

// Returns a pointer into the object itself, not a copy, so it is good only while the object lives
// and shows whatever value the object holds at the time. Null comes back for a null object or one
// that is not a symbolic conic, and callers test for that.
const SymEllipse* SymConicOf(const gobject* conic) {
    const auto* exact = dynamic_cast<const SymGBasicEllipse*>(conic);
    return exact ? &exact->symbolic_value() : nullptr;
}

// --- The shared exact part --------------------------------------------------------------

template <class Base>
void sym_conic_step<Base>::evaluate() {
    // The numeric step has to come first: compute_symbolic takes its starting values and its
    // choice of branch from the conic drawn here.
    Base::evaluate();
    const HBGObject output = this->output_object();
    if (!output || !output->has_flag(gflag::kDefined)) return;
    // The exact conic is built in a scratch value, so a compute_symbolic that fails halfway leaves
    // nothing of its work in the output's symbolic conic.
    SymEllipse scratch(solver());
    if (!compute_symbolic(scratch)) {
        // A numeric success without an exact counterpart does not count: the output becomes
        // undefined, so that the drawn and the exact figure do not disagree about whether the
        // conic exists.
        this->mark_undefined();
        return;
    }
    output->set_symbolic_conic(scratch);
    output->set_flag(gflag::kSymbolicValueKnown, true);
}

// Fills the list in edge order, one point for each edge, so out[i] belongs to reference(i). The
// steps rely on this when they take given[0] as the curve point and later entries as foci. One
// reference without a symbolic part fails the whole call, and the list may then be partly filled.
template <class Base>
bool sym_conic_step<Base>::symbolic_points(std::vector<SymPoint>& out) const {
    out.clear();
    for (int i = 0; i < this->edge_count(); ++i) {
        SymBasicGeomObj* part = SymBasicGeomObjOf(this->reference(i));
        if (!part) return false;
        out.push_back(part->to_point());
    }
    return true;
}

// Returned by value, so a step can go on comparing with the drawn conic even after it has changed
// the output.
template <class Base>
s_ellipse sym_conic_step<Base>::output_conic() const {
    return this->current_conic();
}

// The reset comes before the base prepares, and so ahead of the variables and intermediates that a
// later compute_symbolic asks the provider for.
template <class Base>
void sym_central_conic_step<Base>::prepare() {
    this->provider().Reset();
    Base::prepare();
}

// --- Conics through points --------------------------------------------------------------

bool SymConstructCentralConicOncurve5::compute_symbolic(SymEllipse& out) {
    // A conic has five degrees of freedom and five points use them all, so this step makes no
    // variables and does not consult the drawn conic.
    std::vector<SymPoint> p;
    if (!symbolic_points(p)) return false;
    out = solver()->ConicThroughFivePoints(p[0], p[1], p[2], p[3], p[4]);
    return true;
}

bool SymConstructCentralConicOncurve4::compute_symbolic(SymEllipse& out) {
    std::vector<SymPoint> p;
    if (!symbolic_points(p)) return false;
    // Four points leave one degree of freedom. The drawn conic goes to the solver with them, since
    // the points alone do not single out one conic.
    out = solver()->ConicThroughFourPoints(p[0], p[1], p[2], p[3], output_conic());
    return true;
}

bool SymConstructCentralConicOncurve3::compute_symbolic(SymEllipse& out) {
    std::vector<SymPoint> p;
    if (!symbolic_points(p)) return false;
    // Three points leave two degrees of freedom, and these become the two coordinates of the
    // centre. They start at the drawn centre, point1, so the exact conic begins where the numeric
    // one lies.
    const SymPoint centre = provider().NewPointVariables(output_conic().point1);
    out = solver()->CentralConicThroughThreePoints(centre, p[0], p[1], p[2]);
    return true;
}

bool SymConstructCentralConicOncurve2::compute_symbolic(SymEllipse& out) {
    std::vector<SymPoint> p;
    if (!symbolic_points(p)) return false;
    const s_ellipse drawn = output_conic();
    // The centre takes two of the three degrees of freedom that two points leave. The drawn conic
    // is passed on to settle the last one.
    const SymPoint centre = provider().NewPointVariables(drawn.point1);
    out = solver()->CentralConicThroughTwoPoints(centre, p[0], p[1], drawn);
    return true;
}

bool SymConstructCentralConicOncurve::compute_symbolic(SymEllipse& out) {
    std::vector<SymPoint> given;
    if (!symbolic_points(given)) return false;
    const SymPoint& p = given[0];
    const s_ellipse drawn = output_conic();
    SymbolicVariableProvider& variables = provider();
    if (drawn.kind == ConicKind::Parabola) {
        // The focus and the axis angle kept; the vertex distance h = (d + t) / 2 of the
        // numeric step, d = |PF| and t = (P - F).(-u), puts P on the parabola.
        s_vector focus, vertex;
        drawn.GetDefiningPoints(focus, vertex);
        const SymPoint f = variables.NewPointVariables(s_point(focus));
        // The angle runs from the vertex to the focus, so u points into the opening of the
        // parabola and the vertex is found by going back from the focus, at f - h * u.
        const SymScalar theta = variables.NewThetaVariable((focus - vertex).Angle());
        const SymVector u = UnitAt(theta);
        const SymVector w = p - f;
        const SymScalar d = variables.MakeIntermediateD(Distance(p, f), 0);
        // With F = (0, 0), u = (0, 1) and P = (4, 3): d = 5 and w.u = 3, so h = 1 and the vertex
        // is (0, -1). That is the parabola y = x^2 / 4 - 1, which gives 3 at x = 4.
        const SymScalar h = (d - Dot(w, u)) / SymScalar(2);
        out = solver()->ParabolaFromPoints(f, SymPoint(f - h * u));
        return true;
    }
    // Any other kind has no foci to work from. Returning false makes evaluate mark the output
    // undefined.
    if (!IsCentral(drawn.kind)) return false;
    s_vector q1, q2;
    drawn.Foci(q1, q2);
    // Both foci are free here and take four variables; the fifth degree of freedom goes into
    // passing through P. For an ellipse with foci (-3, 0) and (3, 0) and P = (0, 4), both
    // distances are 5, so the major axis is 5 + 5 = 10 long. A hyperbola uses the difference of
    // the distances instead.
    const SymPoint f1 = variables.NewPointVariables(s_point(q1));
    const SymPoint f2 = variables.NewPointVariables(s_point(q2));
    const SymScalar d12 = variables.MakeIntermediateD(Distance(f1, f2), 0);
    const SymScalar d1 = variables.MakeIntermediateD(Distance(p, f1), 0);
    const SymScalar d2 = variables.MakeIntermediateD(Distance(p, f2), 0);
    out = solver()->ConicFromFociAndDistances(f1, f2, d12, d1, d2, kind());
    return true;
}

// --- Conics from foci -------------------------------------------------------------------

bool SymConstructCentralConicFocus::compute_symbolic(SymEllipse& out) {
    std::vector<SymPoint> given;
    if (!symbolic_points(given)) return false;
    const SymPoint& g = given[0];
    const s_ellipse drawn = output_conic();
    SymbolicVariableProvider& variables = provider();
    if (drawn.kind == ConicKind::Parabola) {
        s_vector focus, vertex;
        drawn.GetDefiningPoints(focus, vertex);
        // For a parabola the index tells the two defining points apart: 0 means that the given
        // point is the vertex, anything else that it is the focus. The other point becomes new
        // variables at its drawn place. ParabolaFromPoints takes the focus first and the vertex
        // second.
        if (focus_index(0) != 0) {
            out = solver()->ParabolaFromPoints(g, variables.NewPointVariables(s_point(vertex)));
        } else {
            out = solver()->ParabolaFromPoints(variables.NewPointVariables(s_point(focus)), g);
        }
        return true;
    }
    if (!IsCentral(drawn.kind)) return false;
    // The numeric step puts the given focus first whatever its index, so the kept focus
    // is the drawn focus farther from G, not the one the index names.
    s_vector q1, q2;
    drawn.Foci(q1, q2);
    const s_point at = reference(0)->as_point();
    // With G at (3, 0) and drawn foci (3, 0) and (-3, 0), the distances are 0 and 6, so (-3, 0) is
    // kept. Equal distances take q2.
    const s_vector kept = Distance(at, s_point(q1)) > Distance(at, s_point(q2)) ? q1 : q2;
    // A given focus leaves three degrees of freedom: the two coordinates of the other focus and
    // the major semi-axis, each started at its drawn value.
    const SymScalar s = variables.NewDVariable(drawn.MajorSemiAxis());
    const SymPoint other = variables.NewPointVariables(s_point(kept));
    const SymScalar dF = variables.MakeIntermediateD(Distance(other, g), 0);
    out = solver()->ConicFromFoci(g, other, dF, s, kind());
    return true;
}

// Carries the exact conic at the other end of an image edge over to this side. It returns false,
// with out untouched, when the edge is null or of another class, has no partner, has no symbolic
// map, or when the source conic's exact value is not known yet. The callers then fall back on
// their own points.
bool SymImageOfSourceConic(const gobject* imageEdge, SymEllipse& out) {
    const auto* half = dynamic_cast<const gimage*>(imageEdge);
    const gimage* partner = half ? half->image_partner() : nullptr;
    if (!partner) return false;
    const auto* map = dynamic_cast<const SymGTransform*>(half->first());
    const gobject* source = partner->second();
    const SymEllipse* sourceConic = SymConicOf(source);
    if (!map || !sourceConic || !source->has_flag(gflag::kSymbolicValueKnown)) return false;
    // The edge on this conic's side says which way the map goes: on the source side the
    // conic is the preimage of the other end.
    SymEllipse moved(*sourceConic);
    moved.Transform(half->is_source_side() ? map->symbolic_transform().Inverse()
                                           : map->symbolic_transform());
    out = moved;
    return true;
}

SymConstructCentralConicFocusFocus::SymConstructCentralConicFocusFocus(
    SymGeometricSolver* solver, gobject* output, gobject* focusEdge1, gobject* focusEdge2,
    int32_t kind, gobject* imageEdge)
    : sym_central_conic_step(solver, output, focusEdge1, focusEdge2, kind), imageEdge_(imageEdge) {}

// The image edge is a handle this class holds in addition to the edges given to its base, and it
// is let go here, before the base is destroyed.
SymConstructCentralConicFocusFocus::~SymConstructCentralConicFocusFocus() {
    imageEdge_ = HBGObject();
}

bool SymConstructCentralConicFocusFocus::compute_symbolic(SymEllipse& out) {
    // The image is tried first because it fixes the whole conic. When it succeeds, no semi-axis
    // variable is made that would leave the conic free to drift from its source.
    if (SymImageOfSourceConic(imageEdge_.get(), out)) return true;
    std::vector<SymPoint> given;
    if (!symbolic_points(given)) return false;
    const SymPoint& g1 = given[0];
    const SymPoint& g2 = given[1];
    const s_ellipse drawn = output_conic();
    if (drawn.kind == ConicKind::Parabola) {
        // Here the two given points are the focus and the vertex, which determine a parabola
        // completely, so no variable is needed. Index 1 on the first edge says that g1 is the
        // focus; otherwise the roles are swapped.
        out = focus_index(0) == 1 ? solver()->ParabolaFromPoints(g1, g2)
                                  : solver()->ParabolaFromPoints(g2, g1);
        return true;
    }
    if (!IsCentral(drawn.kind)) return false;
    SymbolicVariableProvider& variables = provider();
    const SymScalar dF = GivenDistance(variables, reference(1), reference(0), g2, g1);
    // Both foci are given, which leaves the major semi-axis as the one free quantity. The index
    // below only decides which focus is passed first; dF is the same both ways and needs no swap.
    const SymScalar s = variables.NewDVariable(drawn.MajorSemiAxis());
    out = focus_index(0) == 0 ? solver()->ConicFromFoci(g1, g2, dF, s, kind())
                              : solver()->ConicFromFoci(g2, g1, dF, s, kind());
    return true;
}

bool SymConstructCentralConicOncurveFocus::compute_symbolic(SymEllipse& out) {
    std::vector<SymPoint> given;
    if (!symbolic_points(given)) return false;
    const SymPoint& p = given[0];
    const SymPoint& g = given[1];
    const s_ellipse drawn = output_conic();
    SymbolicVariableProvider& variables = provider();
    // Edge 0 leads to the curve point and edge 1 to the focus, so the index is asked of edge 1.
    const int32_t index = focus_index(1);
    if (drawn.kind == ConicKind::Parabola) {
        s_vector focus, vertex;
        drawn.GetDefiningPoints(focus, vertex);
        const s_point at = NumericPoint(g);
        const SymVector w = p - g;
        // As in the one-focus step, index 0 stands for the parabola's vertex and any other index
        // for its focus.
        if (index != 0) {
            // G is the focus; the vertex distance a = (d +- r) / 2 of the numeric step.
            const SymScalar theta = variables.NewThetaVariable((vertex - at).Angle());
            const SymVector u = UnitAt(theta);
            const SymScalar d = variables.MakeIntermediateD(Distance(p, g), 0);
            const SymScalar c = Cross(w, u);
            // Here u points from the focus to the vertex, and r is the length of P's part along
            // it, without its sign. The drawn sign of that part restores it below. For G = (0, 0),
            // u = (0, -1), P = (4, 3): d = 5, c = -4, r = 3 and along = -3, so a = (5 - 3) / 2 = 1
            // and the vertex is (0, -1).
            const SymScalar r = Sqrt(d * d - c * c);
            const SymScalar along = Dot(w, u);
            const SymScalar a =
                along.Value() > HBReal(0.0) ? (d + r) / SymScalar(2) : (d - r) / SymScalar(2);
            out = solver()->ParabolaFromPoints(g, Plus(g, a * u));
            return true;
        }
        // G is the vertex; the focal distance f = c^2 / (4 t).
        const SymScalar theta = variables.NewThetaVariable((focus - at).Angle());
        const SymVector u = UnitAt(theta);
        const SymScalar t = Dot(w, u);
        const SymScalar c = Cross(w, u);
        const SymScalar f = c * c / (SymScalar(4) * t);
        out = solver()->ParabolaFromPoints(Plus(g, f * u), g);
        return true;
    }
    if (!IsCentral(drawn.kind)) return false;
    s_vector q1, q2;
    drawn.Foci(q1, q2);
    // The index says which place G holds, and the free focus o starts at the other drawn one: q1
    // if G is the second focus, q2 if it is the first.
    const SymPoint o = variables.NewPointVariables(s_point(index == 1 ? q1 : q2));
    const SymPoint& first = index == 1 ? o : g;
    const SymPoint& second = index == 1 ? g : o;
    const SymScalar d12 = variables.MakeIntermediateD(Distance(first, second), 0);
    const SymScalar dPG = GivenDistance(variables, reference(0), reference(1), p, g);
    const SymScalar dPO = variables.MakeIntermediateD(Distance(p, o), 0);
    // The distances must follow the same order as the foci: d1 belongs to first and d2 to second.
    // Changing one pair without the other would measure P from the wrong focus.
    const SymScalar& d1 = index == 1 ? dPO : dPG;
    const SymScalar& d2 = index == 1 ? dPG : dPO;
    out = solver()->ConicFromFociAndDistances(first, second, d12, d1, d2, kind());
    return true;
}

SymConstructCentralConicOncurveFocusFocus::SymConstructCentralConicOncurveFocusFocus(
    SymGeometricSolver* solver, gobject* output, gobject* onCurve, gobject* focusEdge1,
    gobject* focusEdge2, int32_t kind, gobject* imageEdge)
    : sym_central_conic_step(solver, output, onCurve, focusEdge1, focusEdge2, kind),
      imageEdge_(imageEdge) {}

SymConstructCentralConicOncurveFocusFocus::~SymConstructCentralConicOncurveFocusFocus() {
    imageEdge_ = HBGObject();
}

bool SymConstructCentralConicOncurveFocusFocus::compute_symbolic(SymEllipse& out) {
    // An image of another conic takes precedence over the three given points, which are then not
    // read.
    if (SymImageOfSourceConic(imageEdge_.get(), out)) return true;
    std::vector<SymPoint> given;
    if (!symbolic_points(given)) return false;
    const SymPoint& p = given[0];
    const SymPoint& g1 = given[1];
    const SymPoint& g2 = given[2];
    SymbolicVariableProvider& variables = provider();
    // Two foci and a curve point determine the conic, so there are no free variables. Each of the
    // three lengths may be one that the figure states, and the conic then follows it exactly.
    const SymScalar d12 = GivenDistance(variables, reference(2), reference(1), g2, g1);
    const SymScalar d1 = GivenDistance(variables, reference(0), reference(1), p, g1);
    const SymScalar d2 = GivenDistance(variables, reference(2), reference(0), g2, p);
    // If g1 is not the first focus, the foci and their distances are swapped together, so that d1
    // still goes with g1.
    out = focus_index(1) == 0 ? solver()->ConicFromFociAndDistances(g1, g2, d12, d1, d2, kind())
                              : solver()->ConicFromFociAndDistances(g2, g1, d12, d2, d1, kind());
    return true;
}

// --- Ellipses from the centre and axis points -------------------------------------------

bool SymConstructEllipseC::compute_symbolic(SymEllipse& out) {
    std::vector<SymPoint> given;
    if (!symbolic_points(given)) return false;
    const SymPoint& centre = given[0];
    const s_ellipse drawn = output_conic();
    SymbolicVariableProvider& variables = provider();
    // With the centre given, the free parts are the end of the first axis (drawn at point2) and
    // the second semi-axis. The latter is measured from the given centre to the drawn point3.
    const SymPoint end = variables.NewPointVariables(drawn.point2);
    const SymScalar b = variables.NewDVariable(Distance(NumericPoint(centre), drawn.point3));
    // The ellipse is stored with the square of its second semi-axis, hence b * b: a drawn length
    // of 3 is passed as 9.
    out = SymEllipse(solver(), centre, end, b * b, kSymConicEllipse);
    return true;
}

void SymConstructEllipseC::after_evaluate() { evaluate_symbolic(output_object()); }

bool SymConstructEllipseAx::compute_symbolic(SymEllipse& out) {
    std::vector<SymPoint> given;
    if (!symbolic_points(given)) return false;
    const SymPoint& end = given[0];
    const s_ellipse drawn = output_conic();
    SymbolicVariableProvider& variables = provider();
    // The mirror case of the step above: the axis end is given and the centre is free. The second
    // semi-axis is therefore measured between two drawn points, point1 and point3.
    const SymPoint centre = variables.NewPointVariables(drawn.point1);
    const SymScalar b = variables.NewDVariable(Distance(drawn.point1, drawn.point3));
    out = SymEllipse(solver(), centre, end, b * b, kSymConicEllipse);
    return true;
}

void SymConstructEllipseAx::after_evaluate() { evaluate_symbolic(output_object()); }

// --- The ellipse from an axis end and a tangent -----------------------------------------

SymConstructEllipseAxT::SymConstructEllipseAxT(SymGeometricSolver* solver, gobject* output,
                                               gobject* axisEdge, gobject* tangencyEdge)
    : SymConstruction(solver), axisEdge_(axisEdge), tangencyEdge_(tangencyEdge), output_(output) {}

// The handles are let go in a fixed order, from the output back to the axis edge, whatever the
// order in which the members are declared.
SymConstructEllipseAxT::~SymConstructEllipseAxT() {
    output_ = HBGObject();
    tangent_ = HBGObject();
    axisPoint_ = HBGObject();
    tangencyEdge_ = HBGObject();
    axisEdge_ = HBGObject();
}

// The step needs both inputs, the axis end and the tangent object. They are looked up in prepare,
// so the answer is false until that has run with both edges in place.
bool SymConstructEllipseAxT::inputs_known() const {
    return axisPoint_ && axisPoint_->has_flag(gflag::kDefined) && tangent_ &&
           tangent_->has_flag(gflag::kDefined);
}

void SymConstructEllipseAxT::mark_undefined() { clear_output(); }

void SymConstructEllipseAxT::prepare() {
    const auto* axis = static_cast<const edge*>(axisEdge_.get());
    const auto* tangency = static_cast<const edge*>(tangencyEdge_.get());
    // The inputs are the far ends of the two edges as seen from the output. An absent edge gives
    // an empty handle, which inputs_known reports as not known.
    axisPoint_ = HBGObject(axis ? axis->other_end(output_.get()) : nullptr);
    tangent_ = HBGObject(tangency ? tangency->other_end(output_.get()) : nullptr);
}

void SymConstructEllipseAxT::evaluate() {
    const SymEllipse* current = SymConicOf(output_.get());
    SymBasicGeomObj* axisPart = SymBasicGeomObjOf(axisPoint_.get());
    SymBasicGeomObj* tangentPart = SymBasicGeomObjOf(tangent_.get());
    // The output must already be a symbolic conic, because its present centre supplies the
    // starting value of the centre variables. All three parts are checked before any variable is
    // made.
    if (!current || !axisPart || !tangentPart) {
        mark_undefined();
        return;
    }
    SymbolicVariableProvider& variables = provider();
    const SymPoint a = axisPart->to_point();
    const SymPoint centre = variables.NewPointVariables(current->ToNumeric().point1);
    // The exact axes form the working frame: u runs from the centre to the given axis end, across
    // is perpendicular to it, and semiAxis is the first semi-axis. What is left to find is the
    // square of the second, b2.
    const SymVector offset = a - centre;
    const SymScalar semiAxis = variables.MakeIntermediateD(offset.Length(), 0);
    const SymVector u = offset / semiAxis;
    const SymVector across = u.Perpendicular();
    SymScalar b2;
    if (tangencyEdge_->type_code() == gtype::kEllipseTangency) {
        // n.X + k = 0 touches the ellipse when m^2 = a^2 p^2 + b^2 q^2, with p, q the
        // normal's parts along the axes and m the line's value at the centre.
        const SymLine line = tangentPart->to_line();
        const SymVector n(line.NormalX(), line.NormalY(), false);
        const SymScalar p = Dot(n, u);
        const SymScalar q = Dot(n, across);
        const SymScalar m = variables.MakeIntermediateD(Dot(n, centre) + line.Constant(), 0);
        // Scaling n and the constant together scales m, p and q alike and cancels out, so the line
        // need not be normalised. For centre (0, 0), axis end (5, 0) and the line y = 3: p = 0, q
        // = 1, m = -3, which gives b2 = 9.
        b2 = (m * m - semiAxis * semiAxis * p * p) / (q * q);
    } else {
        // A point T of the ellipse: s^2 / a^2 + t^2 / b^2 = 1 in the axis frame.
        const SymVector w = tangentPart->to_point() - centre;
        const SymScalar s = Dot(w, u);
        const SymScalar t = Dot(w, across);
        // For centre (0, 0), axis end (5, 0) and T = (3, 2.4): s = 3 and t = 2.4, so b2 = 25 *
        // 5.76 / (25 - 9) = 9.
        b2 = semiAxis * semiAxis * t * t / (semiAxis * semiAxis - s * s);
    }
    output_->set_symbolic_conic(SymEllipse(solver(), centre, a, b2, kSymConicEllipse));
    output_->set_flag(gflag::kSymbolicValueKnown, true);
}

bool SymConstructEllipseAxT::has_solution() const { return true; }

void SymConstructEllipseAxT::set_output_freedom() {
    if (output_) output_->set_freedom(0);
}

int32_t SymConstructEllipseAxT::output_freedom() const { return 0; }

void SymConstructEllipseAxT::after_evaluate() { evaluate_symbolic(output_object()); }

HBGObject SymConstructEllipseAxT::output_object() const { return output_; }

// --- The conic of an equation -----------------------------------------------------------

namespace {

// The same conic with its first axis the other way.
SymEllipse ReversedOrientation(const SymEllipse& conic) {
    // A conic not held by its points is turned by flipping a copy. One held by points gets its
    // axis end mirrored in the centre: centre (1, 1) and end (4, 1) give (-2, 1). The second axis
    // square and the kind stay as they are.
    if (!conic.DefinedByPoints()) {
        SymEllipse flipped(conic);
        flipped.Flip();
        return flipped;
    }
    const SymPoint centre = conic.BasePoint();
    const SymPoint end(SymScalar(2) * centre - conic.AxisPoint());
    return SymEllipse(conic.Solver(), centre, end, conic.SecondAxisSquare(), conic.Kind());
}

}  // namespace

bool SymConstructConicEquation::compute_symbolic(SymEllipse& out) {
    const auto* equation = dynamic_cast<const SymEllipseEquation*>(edge_at(0));
    gellipse* conic = AsConic(output_object().get());
    if (!equation || !conic) return false;
    const s_ellipse drawn = output_conic();
    out = equation->symbolic_ellipse();
    // The kind is taken from the drawn conic and set before the axes are compared, so the numeric
    // form used below is that of the right kind.
    out.SetKind(FromNumericConicKind(drawn.kind));
    // A parabola's first axis runs from its vertex to its focus: it has no other way.
    if (drawn.kind != ConicKind::Parabola) {
        s_vector drawnAxis, drawnSecond, exactAxis, exactSecond;
        drawn.AxisVectors(drawnAxis, drawnSecond);
        out.ToNumeric().AxisVectors(exactAxis, exactSecond);
        // A negative product means that the two first axes point opposite ways, as (1, 0) and (-1,
        // 0) do. Reversing keeps the curve the same but stops its axis end from jumping to the
        // other side of the drawing.
        if (Dot(drawnAxis, exactAxis) < HBReal(0.0)) out = ReversedOrientation(out);
    }
    // Unlike the other compute_symbolic methods here, this one also rewrites the drawn conic, from
    // the exact one, so that both describe the same curve with the same axis points.
    conic->set_conic_value(out.ToNumeric());
    return true;
}

void SymConstructConicEquation::after_evaluate() { evaluate_symbolic(output_object()); }

// --- Special points ---------------------------------------------------------------------

SymConstructCEllipseSpecialPoint::SymConstructCEllipseSpecialPoint(SymGeometricSolver* solver,
                                                                   gobject* output,
                                                                   gobject* specialPointEdge,
                                                                   bool isCentre)
    : construct_c_ellipse_special_point(output, specialPointEdge, isCentre),
      SymConstruction(solver) {}

void SymConstructCEllipseSpecialPoint::evaluate() {
    construct_c_ellipse_special_point::evaluate();
    const HBGObject output = output_object();
    SymBasicGeomObj* part = SymBasicGeomObjOf(output.get());
    const auto* e = static_cast<const edge*>(special_point_edge().get());
    // The conic is found as the far end of the special-point edge. Without an exact conic, a
    // symbolic part or a defined numeric point, the step stops and stores nothing.
    const SymEllipse* conic = e ? SymConicOf(e->other_end(output.get())) : nullptr;
    if (!part || !conic || !output->has_flag(gflag::kDefined)) return;
    const SymPoint centre = conic->BasePoint();
    if (special_point_kind() == 0) {
        part->set_position(centre);
    } else {
        // The exact conic may order or orient its axes other than the drawn conic (one
        // built from coefficients derives its points itself): of the four axis ends the
        // one on the drawn end is taken.
        const SymPoint first = conic->AxisPoint();
        const SymPoint second = conic->SecondAxisPoint();
        // The other end of each axis is the mirror image in the centre. For centre (0, 0), ends
        // (5, 0) and (0, 3) and a drawn point at (-5, 0), the second entry is at distance 0 and is
        // taken. On equal distances the earlier entry stays.
        const SymPoint ends[] = {first, SymPoint(SymScalar(2) * centre - first), second,
                                 SymPoint(SymScalar(2) * centre - second)};
        const s_point drawn = output->as_point();
        const SymPoint* best = &ends[0];
        for (const SymPoint& end : ends) {
            if (Distance(NumericPoint(end), drawn) < Distance(NumericPoint(*best), drawn)) {
                best = &end;
            }
        }
        part->set_position(*best);
    }
    output->set_flag(gflag::kSymbolicValueKnown, true);
}

void SymConstructCEllipseSpecialPoint::after_evaluate() { evaluate_symbolic(output_object()); }

SymConstructCConicFocus::SymConstructCConicFocus(SymGeometricSolver* solver, gobject* output,
                                                 gobject* focusEdge)
    : construct_c_conic_focus(output, focusEdge), SymConstruction(solver) {}

void SymConstructCConicFocus::prepare() { provider().Reset(); }

void SymConstructCConicFocus::evaluate() {
    construct_c_conic_focus::evaluate();
    const HBGObject output = output_object();
    SymBasicGeomObj* part = SymBasicGeomObjOf(output.get());
    const gobject* conicObject = conic_object().get();
    const SymEllipse* exact = SymConicOf(conicObject);
    const gellipse* conic = AsConic(conicObject);
    if (!part || !exact || !conic) return;
    const s_ellipse& drawn = conic->value();
    if (!IsCentral(drawn.kind) && drawn.kind != ConicKind::Parabola) return;
    // The index is only checked for range here. Which exact focus is taken is decided further down
    // by position.
    if (focus_index() != 0 && focus_index() != 1) return;
    // The exact foci paired with the drawn ones (the parabola's vertex, then its focus).
    s_vector q1, q2;
    drawn.Foci(q1, q2);
    // The derived points are computed on a copy, since the conic belongs to another object and is
    // read-only here.
    SymEllipse foci(*exact);
    SymVector first(SymScalar(0), SymScalar(0), false);
    SymVector second(SymScalar(0), SymScalar(0), false);
    foci.ComputeDerivedPoints(&first, &second, s_point(q1), s_point(q2));
    // The hints pair the exact foci with the drawn ones; a conic whose foci the hints
    // cannot tell apart (nearly a circle) is paired by the point's drawn position.
    const s_point at = output->as_point();
    const bool nearFirst = Distance(NumericPoint(first), at) <= Distance(NumericPoint(second), at);
    part->set_position(nearFirst ? first : second);
    output->set_flag(gflag::kSymbolicValueKnown, true);
}

// --- The choice ---------------------------------------------------------------------------

std::unique_ptr<construction> MakeSymConicStep(std::string_view name, SymGCentralConic& conic,
                                               const std::array<edge*, 5>& e, edge* imageEdge) {
    SymGeometricSolver* solver = conic.solver();
    gobject* self = &conic;
    const int32_t kind = conic.conic_kind();
    if (name == "SymConstructEllipseAx")
        return std::make_unique<SymConstructEllipseAx>(solver, self, e[0]);
    if (name == "SymConstructEllipseC")
        return std::make_unique<SymConstructEllipseC>(solver, self, e[0]);
    if (name == "SymConstructConicEquation")
        return std::make_unique<SymConstructConicEquation>(solver, self, e[0]);
    if (name == "SymConstructEllipseAxT") {
        return std::make_unique<SymConstructEllipseAxT>(solver, self, e[0], e[1]);
    }
    if (name == "SymConstructCentralConicOncurve") {
        return std::make_unique<SymConstructCentralConicOncurve>(solver, self, e[0], kind);
    }
    if (name == "SymConstructCentralConicFocus") {
        return std::make_unique<SymConstructCentralConicFocus>(solver, self, e[0], kind);
    }
    if (name == "SymConstructCentralConicOncurve2") {
        return std::make_unique<SymConstructCentralConicOncurve2>(solver, self, e[0], e[1]);
    }
    if (name == "SymConstructCentralConicOncurve3") {
        return std::make_unique<SymConstructCentralConicOncurve3>(solver, self, e[0], e[1], e[2]);
    }
    if (name == "SymConstructCentralConicOncurveFocus") {
        return std::make_unique<SymConstructCentralConicOncurveFocus>(solver, self, e[0], e[1],
                                                                      kind);
    }
    if (name == "SymConstructCentralConicOncurve4") {
        return std::make_unique<SymConstructCentralConicOncurve4>(solver, self, e[0], e[1], e[2],
                                                                  e[3]);
    }
    if (name == "SymConstructCentralConicFocusFocus") {
        // The image edge counts only while the conic is a parabola. For other kinds null is
        // passed, so the step builds the conic from its two foci and a free semi-axis.
        return std::make_unique<SymConstructCentralConicFocusFocus>(
            solver, self, e[0], e[1], kind,
            conic.value().kind == ConicKind::Parabola ? imageEdge : nullptr);
    }
    if (name == "SymConstructCentralConicOncurveFocusFocus") {
        return std::make_unique<SymConstructCentralConicOncurveFocusFocus>(solver, self, e[0], e[1],
                                                                           e[2], kind, imageEdge);
    }
    if (name == "SymConstructCentralConicOncurve5") {
        return std::make_unique<SymConstructCentralConicOncurve5>(solver, self, e[0], e[1], e[2],
                                                                  e[3], e[4]);
    }
    return nullptr;
}

// The steps the conic choice makes.
template class sym_conic_step<construct_central_conic_oncurve5>;
template class sym_conic_step<construct_central_conic_oncurve4>;
template class sym_conic_step<construct_central_conic_oncurve3>;
template class sym_conic_step<construct_central_conic_oncurve2>;
template class sym_conic_step<construct_central_conic_oncurve>;
template class sym_conic_step<construct_central_conic_focus>;
template class sym_conic_step<construct_central_conic_focus_focus>;
template class sym_conic_step<construct_central_conic_oncurve_focus>;
template class sym_conic_step<construct_central_conic_oncurve_focus_focus>;
template class sym_conic_step<construct_ellipse_c>;
template class sym_conic_step<construct_ellipse_ax>;
template class sym_conic_step<construct_ellipse_equation>;
// The template members are defined in this source file, so other sources can link only to the
// instantiations listed here. A step on a new numeric base needs its own line, and a central one
// needs a line in both groups, because instantiating the derived template does not instantiate the
// members of its base.
template class sym_central_conic_step<construct_central_conic_oncurve5>;
template class sym_central_conic_step<construct_central_conic_oncurve4>;
template class sym_central_conic_step<construct_central_conic_oncurve3>;
template class sym_central_conic_step<construct_central_conic_oncurve2>;
template class sym_central_conic_step<construct_central_conic_oncurve>;
template class sym_central_conic_step<construct_central_conic_focus>;
template class sym_central_conic_step<construct_central_conic_focus_focus>;
template class sym_central_conic_step<construct_central_conic_oncurve_focus>;
template class sym_central_conic_step<construct_central_conic_oncurve_focus_focus>;

}  // namespace qb
