/*
 * Recomputes a conic object from the points its graph edges lead to, and places centres, axis ends
 * and foci on a conic that is already known. The conic steps share one base: prepare turns each
 * edge into the object at its other end, and evaluate lets the subclass's compute_conic build a
 * candidate from those reference points, stored if it passes IsUsableConic. Where the points leave
 * something open, the current value of the output fills the gap, so the result depends on the
 * figure as it stands as well as on the inputs. ChooseConicStep matches a conic's unconstructed
 * edges to a step, or reports that none fits.
 */
#include "engine/construct/conic_constructions.h"

#include <algorithm>
#include <utility>

#include "engine/graph/constraint_edges.h"
#include "engine/graph/construction_choice.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/central_conic_constructions.h"
#include "engine/numeric/curve_intersections.h"

namespace qb {
namespace {

// Semi-axes and focal distances below this part of the figure's scale make no curve.
constexpr double kDegenerateScale = 1e-9;

bool IsFinitePoint(const s_point& p) { return p.x.IsFinite() && p.y.IsFinite(); }

// Steps that take no kind pass -1 to the base constructor; their compute_conic does not go through
// the two helpers that test this.
bool IsCentralKind(int32_t kind) { return kind == 0 || kind == 1; }

// The kinds a current conic may have for the steps that branch on it.
bool IsCurveKind(ConicKind kind) {
    return kind == ConicKind::Ellipse || kind == ConicKind::Hyperbola ||
           kind == ConicKind::Parabola;
}

// The cast is unchecked, so callers test IsCentralKind first.
ConicKind AsConicKind(int32_t kind) { return static_cast<ConicKind>(kind); }

s_point Focus1(const s_ellipse& conic) {
    s_vector f1, f2;
    conic.Foci(f1, f2);
    return s_point(f1);
}

s_point Focus2(const s_ellipse& conic) {
    s_vector f1, f2;
    conic.Foci(f1, f2);
    return s_point(f2);
}

// The ends of a central conic from its foci and a point (kind field 0 or 1 only).
bool CentralFromFociAndPoint(const s_point& f1, const s_point& f2, const s_point& p, int32_t kind,
                             s_ellipse& out) {
    // A kind outside 0 and 1 returns before out is written, whereas an unusable conic is left in
    // out. Callers must go by the returned flag, not by the contents of out.
    if (!IsCentralKind(kind)) return false;
    out = CentralConicFromFociAndPoint(f1, f2, p, AsConicKind(kind));
    return IsUsableConic(out);
}

bool CentralFromFociAndAxis(const s_point& f1, const s_point& f2, HBReal b, int32_t kind,
                            s_ellipse& out) {
    if (!IsCentralKind(kind)) return false;
    out = CentralConicFromFociAndAxis(f1, f2, b, AsConicKind(kind));
    return IsUsableConic(out);
}

// The focus comes first, then the vertex. Swapping them still gives a parabola, but one that opens
// the other way from the wrong point.
bool ParabolaFromFocusAndVertex(const s_point& focus, const s_point& vertex, s_ellipse& out) {
    s_ellipse::Construct(out, focus, vertex);
    return IsUsableConic(out);
}

// The usable result of a pencil or centre routine.
bool Usable(const s_ellipse& candidate, s_ellipse& out) {
    // Written even when the test fails, which is why evaluate passes a scratch conic rather than
    // the output's own value.
    out = candidate;
    return IsUsableConic(out);
}

}  // namespace

// The common gate for results: a known curve kind, finite coefficients and defining points, and
// semi-axes that are not negligible at the figure's scale.
bool IsUsableConic(const s_ellipse& conic) {
    if (!IsCurveKind(conic.kind)) return false;
    for (const HBReal& c : conic.coef) {
        if (!c.IsFinite()) return false;
    }
    // A parabola is judged by point1 and point2 alone. Its point3 may hold anything, and b simply
    // repeats a.
    const bool parabola = conic.kind == ConicKind::Parabola;
    if (!IsFinitePoint(conic.point1) || !IsFinitePoint(conic.point2) ||
        (!parabola && !IsFinitePoint(conic.point3))) {
        return false;
    }
    const HBReal a = Distance(conic.point1, conic.point2);
    const HBReal b = parabola ? a : Distance(conic.point1, conic.point3);
    // The limit is relative, with a floor of 1 on the scale. With point1 at the origin and
    // semi-axes 5 and 1e-10, scale is 5 and the limit 5e-9, so the conic is rejected. With a
    // point1.MaxNorm() of 1e6 and small axes the limit is 1e-3, because differences of large
    // coordinates carry less precision.
    const HBReal scale = std::max({HBReal(1.0), a, b, conic.point1.MaxNorm()});
    const HBReal least = scale * HBReal(kDegenerateScale);
    return a > least && b > least;
}

// --- conic_construction -----------------------------------------------------------------

conic_construction::conic_construction(gobject* output, std::initializer_list<gobject*> edges,
                                       int32_t kind, int32_t freedom, bool tracksSolution)
    : output_(output), kind_(kind), freedom_(freedom), tracksSolution_(tracksSolution) {
    // Edges past the capacity of edges_ are dropped. A null edge still takes its slot, so index i
    // in compute_conic keeps matching the order of the constructor's list; prepare then gives it a
    // null reference and inputs_known reports false.
    for (gobject* e : edges) {
        if (count_ == static_cast<int>(edges_.size())) break;
        edges_[count_++] = HBGObject(e);
    }
}

// Tests the objects prepare resolved, not the edges, so prepare has to run before the answer means
// anything.
bool conic_construction::inputs_known() const {
    for (int i = 0; i < count_; ++i) {
        if (!references_[i] || !references_[i]->has_flag(gflag::kDefined)) return false;
    }
    return true;
}

void conic_construction::mark_undefined() {
    // The centre, axis and equation steps ask for the base class's solution bookkeeping; the
    // on-curve and focus steps pass false and just clear the output.
    if (tracksSolution_) construction::mark_undefined();
    clear_output();
}

// The candidate is built in a scratch conic because compute_conic may read the output's current
// value, and a failed attempt can leave a half-valid result behind. The output's value is replaced
// after success; a failure goes through mark_undefined.
void conic_construction::evaluate() {
    s_ellipse scratch;
    gellipse* conic = AsConic(output_.get());
    if (!conic || !compute_conic(scratch)) {
        mark_undefined();
        return;
    }
    conic->set_conic_value(scratch);
}

// Runs the whole computation and discards the result. It does not check inputs_known itself, and
// the answer can change with the current conic as well as with the references.
bool conic_construction::has_solution() const {
    s_ellipse scratch;
    return compute_conic(scratch);
}

// Writes the value given to the constructor: 2 for the two- and three-point steps, 1 for four
// points, 0 for the others.
void conic_construction::set_output_freedom() {
    if (output_) output_->set_freedom(freedom_);
}

int32_t conic_construction::output_freedom() const { return 0; }

// Must run before inputs_known and evaluate, and again if an edge's ends change, since the
// references are kept between evaluations. The cast requires every object passed to the
// constructor to be an edge.
void conic_construction::prepare() {
    for (int i = 0; i < count_; ++i) {
        auto* e = static_cast<edge*>(edges_[i].get());
        references_[i] = HBGObject(e ? e->other_end(output_.get()) : nullptr);
    }
}

HBGObject conic_construction::output_object() const { return output_; }

s_ellipse conic_construction::current_conic() const {
    const gellipse* conic = AsConic(output_.get());
    return conic ? conic->value() : s_ellipse();
}

// An unresolved reference yields a default point instead of a failure, so compute_conic cannot
// tell it from a real position. That is what inputs_known is for.
s_point conic_construction::reference_point(int i) const {
    return references_[i] ? references_[i]->as_point() : s_point();
}

// An object that is not a gconic_focus also gives 0, the same answer as a genuine index 0.
int32_t conic_construction::focus_index(int i) const {
    const auto* focus = dynamic_cast<const gconic_focus*>(edges_[i].get());
    return focus ? focus->focus_index() : 0;
}

// --- Points on the conic ----------------------------------------------------------------

construct_central_conic_oncurve::construct_central_conic_oncurve(gobject* output, gobject* onCurve,
                                                                 int32_t kind)
    : conic_construction(output, {onCurve}, kind, 0, false) {}

// The edge itself must be defined too, not just the point at its far end.
bool construct_central_conic_oncurve::inputs_known() const {
    return conic_construction::inputs_known() && edge_at(0) &&
           edge_at(0)->has_flag(gflag::kDefined);
}

bool construct_central_conic_oncurve::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    const s_point p = reference_point(0);
    if (current.kind == ConicKind::Parabola) {
        // Focus A and the axis direction kept; the vertex V = A - h u where
        // h = (d + t) / 2 puts P on the parabola: |PA| equals P's distance from the
        // directrix, 2h beyond the vertex.
        s_vector focus, vertex;
        // Example with focus (0,0), old vertex (0,-1) and P (3,4): u is (0,1), d = 5, t = -4, so h
        // = 0.5 and the vertex becomes (0,-0.5). The directrix is then y = -1, at distance 5 from
        // P, equal to d. If P lies on the axis on the open side, h is 0 and focus and vertex
        // coincide, which leaves no parabola.
        current.GetDefiningPoints(focus, vertex);
        const s_vector u = (focus - vertex).Unit();
        const HBReal d = Distance(p, focus);
        const HBReal t = Dot(p - focus, u.Negated());
        const HBReal h = (d + t) * HBReal(0.5);
        return ParabolaFromFocusAndVertex(focus, s_point(focus - h * u), out);
    }
    if (!IsCurveKind(current.kind)) return false;
    // Both foci stay where they are; P alone sets the size of the curve.
    return CentralFromFociAndPoint(Focus1(current), Focus2(current), p, kind(), out);
}

construct_central_conic_oncurve2::construct_central_conic_oncurve2(gobject* output, gobject* e1,
                                                                   gobject* e2)
    : conic_construction(output, {e1, e2}, -1, 2, false) {}

// It takes five points to fix a conic, so with two the rest has to come from the current one. It
// must therefore already be a real curve.
bool construct_central_conic_oncurve2::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    if (!IsCurveKind(current.kind)) return false;
    return Usable(CentralConicThroughTwoPointsCase(current.point1, reference_point(0),
                                                   reference_point(1), current),
                  out);
}

construct_central_conic_oncurve3::construct_central_conic_oncurve3(gobject* output, gobject* e1,
                                                                   gobject* e2, gobject* e3)
    : conic_construction(output, {e1, e2, e3}, -1, 2, false) {}

bool construct_central_conic_oncurve3::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    if (!IsCurveKind(current.kind)) return false;
    return Usable(CentralConicThroughPointsCase(current.point1, reference_point(0),
                                                reference_point(1), reference_point(2), current),
                  out);
}

construct_central_conic_oncurve4::construct_central_conic_oncurve4(gobject* output, gobject* e1,
                                                                   gobject* e2, gobject* e3,
                                                                   gobject* e4)
    : conic_construction(output, {e1, e2, e3, e4}, -1, 1, false) {}

// Conics through four points form a family with one parameter. The current quadratic form serves
// as the reference for picking a member, so the curve follows its previous shape while the points
// move.
bool construct_central_conic_oncurve4::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    if (!IsCurveKind(current.kind)) return false;
    return Usable(ConicThroughFourPointsNearReference(reference_point(0), reference_point(1),
                                                      reference_point(2), reference_point(3),
                                                      current.QuadraticForm()),
                  out);
}

construct_central_conic_oncurve5::construct_central_conic_oncurve5(gobject* output, gobject* e1,
                                                                   gobject* e2, gobject* e3,
                                                                   gobject* e4, gobject* e5)
    : conic_construction(output, {e1, e2, e3, e4, e5}, -1, 0, false) {}

// Five points determine the conic, so the current value is not read and need not be a curve.
bool construct_central_conic_oncurve5::compute_conic(s_ellipse& out) const {
    return Usable(ConicThroughFivePoints(reference_point(0), reference_point(1), reference_point(2),
                                         reference_point(3), reference_point(4)),
                  out);
}

// --- Foci -------------------------------------------------------------------------------

construct_central_conic_focus::construct_central_conic_focus(gobject* output, gobject* focusEdge,
                                                             int32_t kind)
    : conic_construction(output, {focusEdge}, kind, 0, false) {}

bool construct_central_conic_focus::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    const s_point g = reference_point(0);
    if (current.kind == ConicKind::Parabola) {
        s_vector focus, vertex;
        current.GetDefiningPoints(focus, vertex);
        // Index 0 moves the vertex, any other the focus.
        if (focus_index(0) == 0) return ParabolaFromFocusAndVertex(focus, g, out);
        return ParabolaFromFocusAndVertex(g, vertex, out);
    }
    if (!IsCurveKind(current.kind)) return false;
    // G replaces the nearer focus (F1 on a tie); the minor semi-axis is kept.
    const s_point f1 = Focus1(current);
    const s_point f2 = Focus2(current);
    // With foci (-3,0) and (3,0) and G at (4,0) the distances are 7 and 1, so (-3,0) is kept. G is
    // passed as the first focus even when it replaces the second.
    const s_point kept = Distance(g, f1) > Distance(g, f2) ? f1 : f2;
    return CentralFromFociAndAxis(g, kept, current.MinorSemiAxis(), kind(), out);
}

construct_central_conic_focus_focus::construct_central_conic_focus_focus(gobject* output,
                                                                         gobject* e1, gobject* e2,
                                                                         int32_t kind)
    : conic_construction(output, {e1, e2}, kind, 0, false) {}

// The index of the first edge alone decides the roles, and the second edge is taken to be the
// other one. For a parabola index 1 marks the focus and the remaining point is the vertex; for a
// central conic index 0 marks the first focus.
bool construct_central_conic_focus_focus::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    const s_point g1 = reference_point(0);
    const s_point g2 = reference_point(1);
    if (current.kind == ConicKind::Parabola) {
        if (focus_index(0) == 1) return ParabolaFromFocusAndVertex(g1, g2, out);
        return ParabolaFromFocusAndVertex(g2, g1, out);
    }
    if (!IsCurveKind(current.kind)) return false;
    const HBReal s = current.MinorSemiAxis();
    if (focus_index(0) == 0) return CentralFromFociAndAxis(g1, g2, s, kind(), out);
    return CentralFromFociAndAxis(g2, g1, s, kind(), out);
}

construct_central_conic_oncurve_focus::construct_central_conic_oncurve_focus(gobject* output,
                                                                             gobject* onCurve,
                                                                             gobject* focusEdge,
                                                                             int32_t kind)
    : conic_construction(output, {onCurve, focusEdge}, kind, 0, false) {}

bool construct_central_conic_oncurve_focus::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    const s_point p = reference_point(0);
    const s_point g = reference_point(1);
    const int32_t index = focus_index(1);
    if (current.kind == ConicKind::Parabola) {
        s_vector focus, vertex;
        current.GetDefiningPoints(focus, vertex);
        const s_vector w = p - g;
        if (index != 0) {
            // G is the new focus; the vertex distance a = (d + w.u) / 2 puts P on the
            // parabola, u pointing towards the old vertex.
            const s_vector u = (vertex - g).Unit();
            const HBReal d = Distance(p, g);
            const HBReal c = Cross(w, u);
            // r is the length of w along the axis, |w.u|, and the sign of the dot product restores
            // its direction. Example with G (0,0), u (1,0) and P (3,4): d = 5, c = -4, r = 3, so a
            // = 4. The directrix is x = 8, at distance 5 from P. For P (-3,4) the minus branch
            // gives a = 1 and directrix x = 2, again at distance 5.
            const HBReal r = HBReal::Sqrt(d * d - c * c);
            const HBReal a = (Dot(w, u) > HBReal(0.0) ? d + r : d - r) * HBReal(0.5);
            return ParabolaFromFocusAndVertex(g, s_point(g + a * u), out);
        }
        // G is the new vertex; the focal distance f with c^2 = 4 f t puts P on it.
        const s_vector u = (focus - g).Unit();
        // t runs along the axis and c across it. Example with G (0,0), u (0,1) and P (4,2): t = 2,
        // c^2 = 16, k = 0.125 and f = 2. The focus (0,2) and the directrix y = -2 are both 4 away
        // from P. A negative t makes f negative, so the focus moves to the other side and the
        // parabola opens towards P.
        const HBReal t = Dot(w, u);
        const HBReal c = Cross(w, u);
        // P on the axis leaves no width to derive f from, and k would divide by zero.
        if (IsNearlyZero(c)) return false;
        const HBReal k = t / (c * c);
        // P level with the vertex would need an infinite focal distance.
        if (IsNearlyZero(k)) return false;
        const HBReal f = HBReal::Reciprocal(HBReal(4.0) * k);
        return ParabolaFromFocusAndVertex(s_point(g + f * u), g, out);
    }
    if (!IsCurveKind(current.kind)) return false;
    // G takes the place of the focus its edge names, and the other focus is kept from the current
    // conic.
    if (index == 1) return CentralFromFociAndPoint(Focus1(current), g, p, kind(), out);
    return CentralFromFociAndPoint(g, Focus2(current), p, kind(), out);
}

construct_central_conic_oncurve_focus_focus::construct_central_conic_oncurve_focus_focus(
    gobject* output, gobject* onCurve, gobject* focusEdge1, gobject* focusEdge2, int32_t kind)
    : conic_construction(output, {onCurve, focusEdge1, focusEdge2}, kind, 0, false) {}

// Two foci, a point and the kind settle the curve, so the current conic is not consulted. The
// first focus edge's index decides which focus comes first.
bool construct_central_conic_oncurve_focus_focus::compute_conic(s_ellipse& out) const {
    const s_point p = reference_point(0);
    const s_point g1 = reference_point(1);
    const s_point g2 = reference_point(2);
    if (focus_index(1) == 0) return CentralFromFociAndPoint(g1, g2, p, kind(), out);
    return CentralFromFociAndPoint(g2, g1, p, kind(), out);
}

// --- Ellipses from centre and axis points -----------------------------------------------

namespace {

// The current conic moved by the vector (points moved, equation rebuilt from them).
bool Moved(const s_ellipse& current, const s_vector& by, s_ellipse& out) {
    if (!IsCurveKind(current.kind)) return false;
    out = current;
    out.Translate(by);
    out.UpdateCoefficients();
    return IsUsableConic(out);
}

// The result is an ellipse whatever the current kind. The test covers lengths and finiteness, not
// the right angle between the axes: ax_ax and c_ax arrange that angle themselves, while c_ax_ax
// takes its points as given.
bool EllipseFromPoints(const s_point& centre, const s_point& axis1, const s_point& axis2,
                       s_ellipse& out) {
    out = s_ellipse(centre, axis1, axis2, ConicKind::Ellipse);
    return IsUsableConic(out);
}

}  // namespace

construct_ellipse_c::construct_ellipse_c(gobject* output, gobject* centreEdge)
    : conic_construction(output, {centreEdge}, -1, 0, true) {}

// A pure translation: point1, the centre, lands on the reference while size and direction stay.
bool construct_ellipse_c::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    return Moved(current, reference_point(0) - current.point1, out);
}

construct_ellipse_ax::construct_ellipse_ax(gobject* output, gobject* axisEdge)
    : conic_construction(output, {axisEdge}, -1, 0, true) {}

// Slides the whole conic until one axis end meets the reference: point2 for a nonzero
// axisSelector_, point3 for zero.
bool construct_ellipse_ax::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    const s_point end = axisSelector_ != 0 ? current.point2 : current.point3;
    return Moved(current, reference_point(0) - end, out);
}

construct_ellipse_ax_ax::construct_ellipse_ax_ax(gobject* output, gobject* axisEdge1,
                                                 gobject* axisEdge2)
    : conic_construction(output, {axisEdge1, axisEdge2}, -1, 0, true) {}

bool construct_ellipse_ax_ax::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    if (!IsCurveKind(current.kind)) return false;
    // The right angle at the centre puts it on the circle over A1 A2, on the side of the
    // current centre.
    const s_point a1 = reference_point(0);
    const s_point a2 = reference_point(1);
    const s_point m = Midpoint(a1, a2);
    const s_point n = Midpoint(current.point2, current.point3);
    // The direction from the middle of the current axis ends to the current centre picks the side.
    // Example: centre (0,0) with ends (2,0) and (0,2) gives u along (-1,-1); for A1 (4,0) and A2
    // (0,4), m is (2,2), the radius is 2*sqrt(2) and the new centre is (0,0). If u runs along A1
    // A2 the centre falls on one of them, and the vanishing semi-axis makes the result unusable.
    const s_vector u = (current.point1 - n).Unit();
    const s_point centre(m + Distance(m, a1) * u);
    return EllipseFromPoints(centre, a1, a2, out);
}

construct_ellipse_c_ax::construct_ellipse_c_ax(gobject* output, gobject* centreEdge,
                                               gobject* axisEdge)
    : conic_construction(output, {centreEdge, axisEdge}, -1, 0, true) {}

// Without this check, references that are not yet resolved would enter the computation as default
// points and could yield a plausible ellipse.
bool construct_ellipse_c_ax::has_solution() const {
    return inputs_known() && conic_construction::has_solution();
}

bool construct_ellipse_c_ax::compute_conic(s_ellipse& out) const {
    const s_ellipse current = current_conic();
    if (!IsCurveKind(current.kind)) return false;
    const s_point c = reference_point(0);
    const s_point a = reference_point(1);
    s_vector x1, x2;
    current.AxisVectors(x1, x2);
    // Unit vectors make the later comparison measure how far A reaches along each axis, without
    // weighting by the axis vectors' lengths.
    x1.Normalize();
    x2.Normalize();
    // Example with c (0,0), axes 5 along x and 3 along y, and A (1,6): the reach is 6 along the
    // second axis against 1 along the first, so A becomes the end of the second axis and the
    // perpendicular gets length 5. On a tie the perpendicular takes the second length. If A lies
    // on the centre, its semi-axis is zero and the result is rejected.
    const s_vector w = a - c;
    HBReal first, second;
    current.SemiAxes(first, second);
    // A nearer the current second axis: the perpendicular replaces the first axis.
    const HBReal length =
        HBReal::Abs(Dot(w, x2)) > HBReal::Abs(Dot(w, x1)) ? first : HBReal::Abs(second);
    return EllipseFromPoints(c, a, s_point(c + length * w.UnitNormal()), out);
}

construct_ellipse_c_ax_ax::construct_ellipse_c_ax_ax(gobject* output, gobject* centreEdge,
                                                     gobject* axisEdge1, gobject* axisEdge2)
    : conic_construction(output, {centreEdge, axisEdge1, axisEdge2}, -1, 0, true) {}

bool construct_ellipse_c_ax_ax::has_solution() const {
    return inputs_known() && conic_construction::has_solution();
}

bool construct_ellipse_c_ax_ax::compute_conic(s_ellipse& out) const {
    return EllipseFromPoints(reference_point(0), reference_point(1), reference_point(2), out);
}

// --- Equation ---------------------------------------------------------------------------

construct_ellipse_equation::construct_ellipse_equation(gobject* output, gobject* equationEdge)
    : conic_construction(output, {equationEdge}, -1, 0, true) {}

// The equation is read from the edge itself, not from a point at its far end. No reference is
// resolved, so the base test would have nothing to look at; a wrong edge type shows up in
// compute_conic instead.
bool construct_ellipse_equation::inputs_known() const { return true; }

void construct_ellipse_equation::prepare() {}

void construct_ellipse_equation::evaluate() {
    conic_construction::evaluate();
    // The base evaluate returns nothing, so the output's defined bit tells success from failure.
    if (output_object() && output_object()->has_flag(gflag::kDefined)) record_success();
}

bool construct_ellipse_equation::compute_conic(s_ellipse& out) const {
    const auto* equation = dynamic_cast<const gellipse_equation*>(edge_at(0));
    if (!equation) return false;
    out = equation->ellipse();
    const s_ellipse current = current_conic();
    s_vector e1, e2, f1, f2;
    current.AxisVectors(e1, e2);
    out.AxisVectors(f1, f2);
    // The same equation can describe its first axis in either direction. When that axis points
    // against the current one, the orientation is flipped so that the ends keep their sides; steps
    // such as construct_c_ellipse_special_point pick an end by point2 or point3 and a sign.
    if (Dot(e1, f1) < HBReal(0.0)) out.FlipOrientation();
    return IsUsableConic(out);
}

// --- Special points ---------------------------------------------------------------------

construct_c_ellipse_special_point::construct_c_ellipse_special_point(gobject* output,
                                                                     gobject* specialPointEdge,
                                                                     bool isCentre)
    : specialKind_(isCentre ? 0 : 1), edge_(specialPointEdge), output_(output) {}

// Depends on prepare, which looks up the conic at the other end of the edge.
bool construct_c_ellipse_special_point::inputs_known() const {
    return conic_ && conic_->has_flag(gflag::kDefined);
}

void construct_c_ellipse_special_point::mark_undefined() {
    construction::mark_undefined();
    clear_output();
}

// Decides which axis end the point belongs to from where it is now. Later evaluations reuse the
// choice, so the point stays on its end while the conic changes.
void construct_c_ellipse_special_point::prepare() {
    const auto* e = static_cast<const edge*>(edge_.get());
    conic_ = HBGObject(e ? e->other_end(output_.get()) : nullptr);
    const gellipse* conic = AsConic(conic_.get());
    // A centre needs no choice of end, and without a conic or a point the earlier choice stands.
    if (specialKind_ == 0 || !conic || !output_) return;
    const s_ellipse& value = conic->value();
    const s_vector offset = output_->as_point() - value.point1;
    const HBReal d1 = Dot(offset, value.point2 - value.point1);
    const HBReal d2 = Dot(offset, value.point3 - value.point1);
    // Example with centre (0,0), point2 (5,0), point3 (0,3) and the point at (-4,1): d1 = -20 and
    // d2 = 3, so the first axis wins and the sign is -1. The products are weighted by axis length,
    // which favours the longer axis; a tie goes to point3.
    const bool first = HBReal::Abs(d1) > HBReal::Abs(d2);
    specialKind_ = first ? 1 : 2;
    endSign_ = (first ? d1 : d2) > HBReal(0.0) ? 1 : -1;
}

void construct_c_ellipse_special_point::evaluate() {
    const gellipse* conic = AsConic(conic_.get());
    gbasic_geomobj* point = AsBasicGeomObj(output_.get());
    if (!conic || !point) {
        mark_undefined();
        return;
    }
    const s_ellipse& value = conic->value();
    const s_point c = value.point1;
    if (specialKind_ == 0) {
        point->set_point_value(c);
        return;
    }
    const s_point end = specialKind_ == 1 ? value.point2 : value.point3;
    // The conic stores one end of each axis, so the opposite one is its mirror image in the
    // centre: centre (0,0) and end (5,0) give (-5,0).
    point->set_point_value(endSign_ < 0 ? s_point(HBReal(2.0) * c - end) : end);
}

bool construct_c_ellipse_special_point::has_solution() const { return true; }

void construct_c_ellipse_special_point::set_output_freedom() {
    if (output_) output_->set_freedom(0);
}

int32_t construct_c_ellipse_special_point::output_freedom() const { return 0; }

HBGObject construct_c_ellipse_special_point::output_object() const { return output_; }

construct_c_conic_focus::construct_c_conic_focus(gobject* output, gobject* focusEdge)
    : edge_(focusEdge), output_(output) {
    // The conic is looked up here, at construction. An edge of another type returns before conic_
    // is set, and inputs_known then reports false.
    const auto* focus = dynamic_cast<const gconic_focus*>(focusEdge);
    if (!focus) return;
    conic_ = HBGObject(focus->other_end(output));
    focusIndex_ = focus->focus_index();
    const gellipse* conic = AsConic(conic_.get());
    if (conic && IsCentralKind(conic->conic_kind()) && output) {
        // The point's offset from the centre at construction time; evaluate uses it to recognise
        // the same focus again.
        offset_ = output->as_point() - conic->value().point1;
    }
}

bool construct_c_conic_focus::inputs_known() const {
    return conic_ && conic_->has_flag(gflag::kDefined);
}

void construct_c_conic_focus::mark_undefined() { clear_output(); }

void construct_c_conic_focus::evaluate() {
    const gellipse* conic = AsConic(conic_.get());
    gbasic_geomobj* point = AsBasicGeomObj(output_.get());
    if (!conic || !point) return;
    s_vector q1, q2;
    conic->value().Foci(q1, q2);
    const int32_t kind = conic->conic_kind();
    if (IsCentralKind(kind)) {
        // Chooses the focus on the side offset_ points to, whatever order Foci lists them in. With
        // offset (3,0) and foci (-4,0), (4,0), r = 24 selects the second, (4,0); listed the other
        // way round, r = -24 selects the first, again (4,0).
        const HBReal r = Dot(q2 - q1, offset_);
        // When the foci coincide, or the offset is square to their line, r says nothing and the
        // previous index is kept.
        if (!IsNearlyZero(r)) focusIndex_ = r > HBReal(0.0) ? 1 : 0;
    } else if (kind != 2) {
        return;
    }
    if (focusIndex_ == 0) point->set_point_value(s_point(q1));
    if (focusIndex_ == 1) point->set_point_value(s_point(q2));
}

bool construct_c_conic_focus::has_solution() const { return true; }

void construct_c_conic_focus::set_output_freedom() {
    if (output_) output_->set_freedom(0);
}

int32_t construct_c_conic_focus::output_freedom() const { return 0; }

HBGObject construct_c_conic_focus::output_object() const { return output_; }

// --- The choice -------------------------------------------------------------------------

namespace {

// Snapshot of the first three unconstructed edges and their planning categories, in list order.
// Further edges are ignored, and free slots stay null.
struct open_conic_edges {
    std::array<edge*, 3> e{};
    std::array<int32_t, 3> category{};

    explicit open_conic_edges(vertex& conic) {
        const auto* list = conic.incident_edges();
        if (!list) return;
        size_t n = 0;
        for (gobject* object : list->unconstructed()) {
            if (n == e.size()) break;
            e[n] = static_cast<edge*>(object);
            category[n] = object->planning_category();
            ++n;
        }
    }
};

constexpr int32_t kEllipseCentreEdge = 22;
constexpr int32_t kEllipseAxisEdge = 23;

// Returns true in either mode, so a caller can pass create as false to ask whether a step exists
// without building it; out is then left untouched.
template <class Step, class... Args>
bool Make(std::unique_ptr<construction>& out, bool create, Args... args) {
    if (create) out = std::make_unique<Step>(args...);
    return true;
}

}  // namespace

// The number of constraints selects the case and the edge categories the step. The cases agree
// with a centre edge counting two and an axis edge one: centre plus two axis ends is case 4.
// Matching goes by position, so a centre edge must come before the axis edges, otherwise cases 3
// and 4 find no step.
bool ChooseConicStep(vertex& conic, std::unique_ptr<construction>& out, bool create) {
    const open_conic_edges open(conic);
    edge* e1 = open.e[0];
    edge* e2 = open.e[1];
    edge* e3 = open.e[2];
    const int32_t c1 = e1 ? open.category[0] : -1;
    const int32_t c2 = e2 ? open.category[1] : -1;
    const int32_t c3 = e3 ? open.category[2] : -1;
    // A fixed conic gets the null step with zero or two constraints and is refused in the other
    // cases, because a real step would move it.
    const bool fixed = conic.has_pin(gpin::kFixed | gpin::kPinned);
    gobject* self = &conic;
    switch (conic.constraint_count()) {
        case 0:
            return Make<null_construction>(out, create, self);
        case 1:
            if (fixed) return false;
            if (c1 == kEllipseAxisEdge) return Make<construct_ellipse_ax>(out, create, self, e1);
            return false;
        case 2:
            if (fixed) return Make<null_construction>(out, create, self);
            if (c1 == kEllipseCentreEdge) return Make<construct_ellipse_c>(out, create, self, e1);
            if (c1 == kEllipseAxisEdge && c2 == kEllipseAxisEdge) {
                return Make<construct_ellipse_ax_ax>(out, create, self, e1, e2);
            }
            // A lone dependency edge gives the null step if this conic is its first end; seen from
            // the other end, no step fits.
            if (c1 == gcategory::kDependency && !e2 && e1->first() == self) {
                return Make<null_construction>(out, create, self);
            }
            // A transformation image is not built by the steps here. The request is handed to
            // ChooseStep together with create, so asking without building works for it as well.
            if (c1 == gcategory::kImage && !e2) {
                step_choice choice;
                choice.kind = step_kind::construct_transformation_image;
                choice.output = self;
                choice.inputs[0] = e1;
                return ChooseStep(choice, out, create);
            }
            return false;
        case 3:
            if (!fixed && c1 == kEllipseCentreEdge && c2 == kEllipseAxisEdge) {
                return Make<construct_ellipse_c_ax>(out, create, self, e1, e2);
            }
            return false;
        case 4:
            if (!fixed && c1 == kEllipseCentreEdge && c2 == kEllipseAxisEdge && c3 == kEllipseAxisEdge) {
                return Make<construct_ellipse_c_ax_ax>(out, create, self, e1, e2, e3);
            }
            return false;
        default:
            return false;
    }
}

}  // namespace qb
