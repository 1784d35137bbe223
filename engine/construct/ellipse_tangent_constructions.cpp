#include "engine/construct/ellipse_tangent_constructions.h"

#include <algorithm>
#include <cmath>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/line_construction_steps.h"
#include "engine/construct/step_objects.h"
#include "engine/construct/sym_conic_constructions.h"
#include "engine/construct/sym_line_constructions.h"
#include "engine/construct/sym_step_inputs.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_vertices.h"

namespace qb {
namespace {

bool IsCurveKind(int32_t kind) {
    return kind == kSymConicEllipse || kind == kSymConicHyperbola || kind == kSymConicParabola;
}

SymEllipse ScaledConic(const SymEllipse& conic, HBReal factor);

// The tangent of the conic with normal (a, b) on the branch of the sign; status 1 when
// there is none.
//
// The tangents do not change when the coefficients are multiplied by one number; the
// conic is read scaled so that the discriminant p q (of degree 4 in the coefficients) is
// 1 in magnitude. Unscaled, a drawing far larger than the screen has a discriminant under
// the 1e-12 below which a square root is taken as 0, and both tangents fall on the
// centre.
SymLine TangentWithNormal(const SymGeometricSolver& solver, const SymEllipse& conic,
                          const SymScalar& a, const SymScalar& b, int sign, int& status) {
    SymbolicVariableProvider& variables = solver.Variables();
    const double size = std::sqrt(std::sqrt(std::fabs(
        (solver.ConicDirectionValue(conic, a, b).Value() * conic.MinusDeterminant().Value())
            .GetValue())));
    const SymEllipse scaled =
        std::isfinite(size) && size > 0 ? ScaledConic(conic, HBReal(1.0 / size)) : conic;
    const SymScalar p = variables.MakeIntermediatePhi(solver.ConicDirectionValue(scaled, a, b), 0);
    const SymScalar q = variables.MakeIntermediatePhi(scaled.MinusDeterminant(), 0);
    return solver.TangentLineWithNormal(scaled, a, b, p, q, sign, status);
}

// The tangent of the conic with normal (cos θ, sin θ).
SymLine TangentAtNormalAngle(const SymGeometricSolver& solver, const SymEllipse& conic,
                             const SymScalar& theta, int sign, int& status) {
    return TangentWithNormal(solver, conic, Cos(theta, false), Sin(theta, false), sign, status);
}

// Which end of the chord x is: the sign of the conic's gradient at x crossed with the
// line's normal, that is of its component along the line. A line enters the conic at one
// end of a chord and leaves it at the other, so the two ends always differ (the component
// across the line does not tell them apart: both ends of a short chord near the rim face
// the same side). The coefficients are those of GetNormalizedCoefficients (x^2, y^2, xy,
// x, y, 1; the mixed and linear ones halved): the gradient is twice
// (A x + H y + G, H x + B y + F).
int GradientSide(const s_ellipse& conic, const s_point& x, const s_line& line) {
    HBReal A, B, H, G, F, C;
    conic.GetNormalizedCoefficients(A, B, H, G, F, C);
    const s_vector gradient(A * x.x + H * x.y + G, H * x.x + B * x.y + F);
    return Cross(gradient, line.n) > HBReal(0.0) ? 1 : -1;
}

bool IsFiniteTangentPoint(const s_point& p) { return p.x.IsFinite() && p.y.IsFinite(); }

// The largest magnitude of the conic's six coefficients (1 when all are 0).
HBReal LargestCoefficient(const SymEllipse& conic) {
    HBReal largest(0.0);
    for (const SymScalar& c : {conic.CoefficientA(), conic.CoefficientB(), conic.CoefficientH(),
                               conic.CoefficientG(), conic.CoefficientF(), conic.CoefficientC()}) {
        if (largest < HBReal::Abs(c.Value())) largest = HBReal::Abs(c.Value());
    }
    return largest > HBReal(0.0) && largest.IsFinite() ? largest : HBReal(1.0);
}

// The same conic with its coefficients multiplied by the (positive) factor.
SymEllipse ScaledConic(const SymEllipse& conic, HBReal factor) {
    SymScalar c[6];
    conic.GetCoefficients(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    const SymScalar k(factor);
    SymEllipse scaled(conic);
    scaled.SetCoefficients(k * c[0], k * c[1], k * c[2], k * c[3], k * c[4], k * c[5]);
    return scaled;
}

s_point NumericOf(const SymVector& p) { return s_point(p.X().Value(), p.Y().Value()); }

// Stores the exact position and its numbers into the output point; false when the
// numbers are not finite.
bool StorePosition(gobject& output, const SymPoint& position) {
    SymBasicGeomObj* part = SymBasicGeomObjOf(&output);
    gbasic_geomobj* point = AsBasicGeomObj(&output);
    const s_point numeric = NumericOf(position);
    if (!part || !point || !IsFiniteTangentPoint(numeric)) return false;
    part->set_position(position);
    point->set_point_value(numeric);
    output.set_flag(gflag::kSymbolicValueKnown, true);
    return true;
}

// The line scaled to a unit normal.
s_line WithUnitTangentNormal(s_line line) {
    line.Normalize();
    return line;
}

}  // namespace

// --- ellipse_tangent_step ---------------------------------------------------------------

ellipse_tangent_step::ellipse_tangent_step(SymGeometricSolver* solver, gobject* output,
                                           gobject* tangencyEdge)
    : SymConstruction(solver), tangencyEdge_(tangencyEdge), output_(output) {}

ellipse_tangent_step::~ellipse_tangent_step() {
    output_ = HBGObject();
    conic_ = HBGObject();
    tangencyEdge_ = HBGObject();
}

bool ellipse_tangent_step::inputs_known() const {
    return conic_ && conic_->has_flag(gflag::kDefined);
}

void ellipse_tangent_step::mark_undefined() { clear_output(); }

bool ellipse_tangent_step::has_solution() const { return true; }

int32_t ellipse_tangent_step::output_freedom() const { return 0; }

void ellipse_tangent_step::prepare() {
    const auto* e = static_cast<const edge*>(tangencyEdge_.get());
    conic_ = HBGObject(e ? e->other_end(output_.get()) : nullptr);
}

void ellipse_tangent_step::after_evaluate() { evaluate_symbolic(output_); }

HBGObject ellipse_tangent_step::output_object() const { return output_; }

const SymEllipse* ellipse_tangent_step::conic_value() const { return SymConicOf(conic_.get()); }

// --- A point on the conic ---------------------------------------------------------------

SymConstructCTouchesEllipse::SymConstructCTouchesEllipse(SymGeometricSolver* solver,
                                                         gobject* output, gobject* tangencyEdge)
    : ellipse_tangent_step(solver, output, tangencyEdge) {}

void SymConstructCTouchesEllipse::set_output_freedom() {
    if (output()) output()->set_freedom(0);
}

void SymConstructCTouchesEllipse::evaluate() {
    // The curve's own parametrisation serves every kind: the single formula along the
    // first axis, C + t u + sqrt(s (1 - t^2)) v, holds for ellipses only and has no value
    // once the point's projection leaves the axis.
    const auto* curve = dynamic_cast<const SymGBasicEllipse*>(conic());
    SymBasicGeomObj* part = SymBasicGeomObjOf(output());
    gbasic_geomobj* point = AsBasicGeomObj(output());
    if (!curve || !part || !point || !IsCurveKind(curve->symbolic_value().Kind())) {
        mark_undefined();
        return;
    }
    const SymPoint current(SymScalar(output()->as_point().x), SymScalar(output()->as_point().y));
    const HBReal at = curve->parameter_of_conic_point(current).Value();
    if (!at.IsFinite()) {
        mark_undefined();
        return;
    }
    const SymScalar t = provider().NewPhiVariable(at);
    const SymPoint position = curve->point_at(t);
    const s_point numeric(position.X().Value(), position.Y().Value());
    if (!numeric.x.IsFinite() || !numeric.y.IsFinite()) {
        mark_undefined();
        return;
    }
    part->set_position(position);
    point->set_point_value(numeric);
    output()->set_flag(gflag::kSymbolicValueKnown, true);
}

// --- A tangent with a free direction ----------------------------------------------------

SymConstructLTangentEllipse::SymConstructLTangentEllipse(SymGeometricSolver* solver,
                                                         gobject* output, gobject* tangencyEdge)
    : ellipse_tangent_step(solver, output, tangencyEdge) {}

void SymConstructLTangentEllipse::set_output_freedom() {
    if (output()) output()->set_freedom(1);
}

void SymConstructLTangentEllipse::prepare() {
    ellipse_tangent_step::prepare();
    // The branch whose tangent at the line's present normal lies where the line is: of
    // the two parallel tangents, the one with the nearer constant.
    const SymEllipse* exact = conic_value();
    if (!exact || !output()) return;
    const s_line line = WithUnitTangentNormal(output()->as_line());
    const SymScalar theta(line.n.Angle());
    int status[2] = {0, 0};
    const s_line plus =
        WithUnitTangentNormal(TangentAtNormalAngle(*solver(), *exact, theta, 1, status[0]).ToNumeric());
    const s_line minus =
        WithUnitTangentNormal(TangentAtNormalAngle(*solver(), *exact, theta, -1, status[1]).ToNumeric());
    if (status[0] != 0 && status[1] != 0) return;
    const HBReal gapPlus = HBReal::Abs(plus.c - line.c) + (plus.n - line.n).Length();
    const HBReal gapMinus = HBReal::Abs(minus.c - line.c) + (minus.n - line.n).Length();
    sideSign_ = gapPlus <= gapMinus ? 1 : -1;
}

void SymConstructLTangentEllipse::evaluate() {
    const SymEllipse* exact = conic_value();
    SymBasicGeomObj* part = SymBasicGeomObjOf(output());
    gbasic_geomobj* line = AsBasicGeomObj(output());
    if (!exact || !part || !line) {
        mark_undefined();
        return;
    }
    const s_line current = WithUnitTangentNormal(output()->as_line());
    const SymScalar theta = provider().NewThetaVariable(current.n.Angle());
    int status = 0;
    const SymLine tangent = TangentAtNormalAngle(*solver(), *exact, theta, sideSign_, status);
    if (status != 0) {
        mark_undefined();
        return;
    }
    part->set_line(tangent);
    line->set_line_value(tangent.ToNumeric());
    output()->set_flag(gflag::kSymbolicValueKnown, true);
}

// --- A tangent through a point ----------------------------------------------------------

namespace {

// P lies on the conic by construction: an on-curve or animation edge joins them, or P is
// the vertex of a parabola (its focus edge with index 0).
// 1 / |disc|^(1/4) for the discriminant of the tangent directions at x (see the tangent
// step below), from the present values; 1 when it is 0 or not finite.
HBReal TangentDiscriminantScale(const SymEllipse& conic, const s_point& x) {
    const double A = conic.CoefficientA().Value().GetValue();
    const double B = conic.CoefficientB().Value().GetValue();
    const double H = conic.CoefficientH().Value().GetValue();
    const double G = conic.CoefficientG().Value().GetValue();
    const double F = conic.CoefficientF().Value().GetValue();
    const double C = conic.CoefficientC().Value().GetValue();
    const double x0 = x.x.GetValue(), y0 = x.y.GetValue();
    const double gx = A * x0 + H * y0 + G, gy = H * x0 + B * y0 + F;
    const double value = gx * x0 + gy * y0 + G * x0 + F * y0 + C;
    const double disc =
        value * ((gx * gx * B - 2 * gx * gy * H + gy * gy * A) - value * (A * B - H * H));
    const double size = std::sqrt(std::sqrt(std::fabs(disc)));
    return std::isfinite(size) && size > 0 ? HBReal(1.0 / size) : HBReal(1.0);
}

bool PointLiesOnConic(gobject& point, gobject& conic) {
    if (find_edge_to(point, conic, gtype::kOnCurve) ||
        find_edge_to(point, conic, gtype::kAnimation)) {
        return true;
    }
    s_ellipse drawn;
    if (!conic.numeric_conic(drawn) || drawn.kind != ConicKind::Parabola) return false;
    const auto* focus =
        dynamic_cast<const gconic_focus*>(find_edge_to(point, conic, gtype::kConicFocus));
    return focus && focus->focus_index() == 0;
}

}  // namespace

edge* find_edge_to(gobject& a, const gobject& b, int32_t typeCode) {
    const auto* list = a.incident_edges();
    if (!list) return nullptr;
    for (gobject* object : list->live()) {
        auto* e = static_cast<edge*>(object);
        if (e->type_code() == typeCode && e->other_end(&a) == &b) return e;
    }
    return nullptr;
}

SymConstructLTangentEllipseTP::SymConstructLTangentEllipseTP(SymGeometricSolver* solver,
                                                             gobject* output, gobject* tangencyEdge,
                                                             gobject* incidenceEdge)
    : ellipse_tangent_step(solver, output, tangencyEdge), incidenceEdge_(incidenceEdge) {}

SymConstructLTangentEllipseTP::~SymConstructLTangentEllipseTP() {
    point_ = HBGObject();
    incidenceEdge_ = HBGObject();
}

bool SymConstructLTangentEllipseTP::inputs_known() const {
    return ellipse_tangent_step::inputs_known() && point_ && point_->has_flag(gflag::kDefined);
}

void SymConstructLTangentEllipseTP::set_output_freedom() {
    if (output()) output()->set_freedom(0);
}

void SymConstructLTangentEllipseTP::prepare() {
    ellipse_tangent_step::prepare();
    const auto* e = static_cast<const edge*>(incidenceEdge_.get());
    point_ = HBGObject(e ? e->other_end(output()) : nullptr);
    if (output()) present_ = WithUnitTangentNormal(output()->as_line());
}

void SymConstructLTangentEllipseTP::evaluate() {
    const SymEllipse* exact = conic_value();
    SymBasicGeomObj* part = SymBasicGeomObjOf(output());
    SymBasicGeomObj* pointPart = SymBasicGeomObjOf(point_.get());
    gbasic_geomobj* line = AsBasicGeomObj(output());
    if (!exact || !part || !pointPart || !line) {
        mark_undefined();
        return;
    }
    // The polar line of a point X: (A x + H y + G) X + (H x + B y + F) Y + G x + F y + C.
    const auto polarOf = [exact](const SymPoint& x) {
        const SymScalar x0 = x.X();
        const SymScalar y0 = x.Y();
        return SymLine(
            exact->CoefficientA() * x0 + exact->CoefficientH() * y0 + exact->CoefficientG(),
            exact->CoefficientH() * x0 + exact->CoefficientB() * y0 + exact->CoefficientF(),
            exact->CoefficientG() * x0 + exact->CoefficientF() * y0 + exact->CoefficientC(), false);
    };
    const SymPoint p = pointPart->to_point();
    const SymLine polar = polarOf(p);
    SymLine tangent = polar;
    const bool onConic = PointLiesOnConic(*point_, *conic());
    if (!onConic) {
        // The lines through P with direction d meet the conic where
        // Q(d) s^2 + 2 (g.d) s + S(P) = 0 (g half the gradient at P, Q the quadratic
        // part): a tangent has a double root, (g.d)^2 = S(P) Q(d). Solved at P itself, from
        // quantities local to P, the two directions stay accurate where the touching
        // points do not (a point close to the conic, far out on a flat parabola).
        //
        // The directions do not change when every coefficient is multiplied by one number:
        // the coefficients are scaled so that the discriminant (of degree 4 in them) is 1
        // in magnitude at the present values. Unscaled, the discriminant of a conic with
        // small coefficients falls below the 1e-12 under which a square root is taken as
        // 0, and the two tangents merge into the line half way between them.
        SymbolicVariableProvider& variables = provider();
        const SymScalar scale(TangentDiscriminantScale(*exact, p.ToNumericPoint()));
        const SymScalar A = scale * exact->CoefficientA(), B = scale * exact->CoefficientB();
        const SymScalar H = scale * exact->CoefficientH();
        const SymScalar gx = variables.MakeIntermediatePhi(scale * polar.NormalX(), 0);
        const SymScalar gy = variables.MakeIntermediatePhi(scale * polar.NormalY(), 0);
        const SymScalar value = variables.MakeIntermediatePhi(
            scale * (polar.NormalX() * p.X() + polar.NormalY() * p.Y() + polar.Constant()), 0);
        // N = g g^T - S(P) Q; its null directions are the tangents'. The discriminant
        // -det N = S(P) (g^T adj(Q) g - S(P) det Q) keeps the factor S(P) apart.
        const SymScalar n11 = gx * gx - value * A;
        const SymScalar n12 = gx * gy - value * H;
        const SymScalar n22 = gy * gy - value * B;
        const SymScalar disc = variables.MakeIntermediatePhi(
            value * ((gx * gx * B - SymScalar(2) * gx * gy * H + gy * gy * A) -
                     value * (A * B - H * H)),
            0);
        if (disc.Value() < HBReal(0.0)) {
            mark_undefined();
            return;
        }
        const SymScalar root = Sqrt(disc);
        const bool byN22 = HBReal::Abs(n22.Value()) >= HBReal::Abs(n11.Value());
        const auto through = [&p](const SymScalar& d1, const SymScalar& d2) {
            return SymLine(SymVector(-d2, d1, false), p);
        };
        const SymLine first = byN22 ? through(n22, root - n12) : through(root - n12, n11);
        const SymLine second = byN22 ? through(n22, -root - n12) : through(-root - n12, n11);
        // The candidate whose direction is nearer the line's present one (either sense).
        auto turn = [this](const SymLine& candidate) {
            const s_line n = WithUnitTangentNormal(candidate.ToNumeric());
            return HBReal::Abs(Cross(n.n, present_.n));
        };
        tangent = turn(first) <= turn(second) ? first : second;
    }
    // The normal keeps the way it points now.
    if (Dot(tangent.ToNumeric().n, present_.n) < HBReal(0.0)) tangent = tangent.Reversed();
    const s_line numeric = tangent.ToNumeric();
    if (!numeric.c.IsFinite() || !numeric.n.x.IsFinite() || !numeric.n.y.IsFinite()) {
        mark_undefined();
        return;
    }
    part->set_line(tangent);
    line->set_line_value(numeric);
    output()->set_flag(gflag::kSymbolicValueKnown, true);
    // The touching point is P itself, or where the tangent meets P's polar (the polar
    // joins both touching points). Recorded as the intersection of the tangent and the
    // conic, so that a point placed there takes this value instead of solving again.
    const SymPoint touching = onConic ? p : solver()->IntersectLines(tangent, polar);
    provider().AddAuxiliaryIntersection(output(), conic(), new SymGPoint(solver(), touching));
}

// --- Tangents with a prescribed normal --------------------------------------------------

ellipse_tangent_normal_step::ellipse_tangent_normal_step(SymGeometricSolver* solver,
                                                         gobject* output, gobject* tangencyEdge,
                                                         gobject* secondEdge)
    : ellipse_tangent_step(solver, output, tangencyEdge), secondEdge_(secondEdge) {}

ellipse_tangent_normal_step::~ellipse_tangent_normal_step() {
    reference_ = HBGObject();
    secondEdge_ = HBGObject();
}

void ellipse_tangent_normal_step::set_output_freedom() {
    if (output()) output()->set_freedom(0);
}

void ellipse_tangent_normal_step::prepare() {
    ellipse_tangent_step::prepare();
    const auto* e = static_cast<const edge*>(secondEdge_.get());
    reference_ = HBGObject(e ? e->other_end(output()) : nullptr);
    // Of the two tangents with the prescribed normal, the one nearer the line where it is
    // now: measured from the point of the present line nearest the conic's centre.
    const SymEllipse* exact = conic_value();
    if (!exact || !output()) return;
    SymScalar a, b;
    if (!tangent_normal(*exact, a, b)) return;
    const s_line present = WithUnitTangentNormal(output()->as_line());
    const s_point centre = exact->ToNumeric().point1;
    const s_point near = s_point(s_vector(centre) - SignedDistance(centre, present) * present.n);
    int status[2] = {0, 0};
    const s_line plus =
        WithUnitTangentNormal(TangentWithNormal(*solver(), *exact, a, b, 1, status[0]).ToNumeric());
    const s_line minus =
        WithUnitTangentNormal(TangentWithNormal(*solver(), *exact, a, b, -1, status[1]).ToNumeric());
    if (status[0] != 0 && status[1] != 0) return;
    const HBReal gapPlus = HBReal::Abs(SignedDistance(near, plus));
    const HBReal gapMinus = HBReal::Abs(SignedDistance(near, minus));
    sideSign_ = gapPlus <= gapMinus ? 1 : -1;
}

void ellipse_tangent_normal_step::evaluate() {
    const SymEllipse* exact = conic_value();
    SymBasicGeomObj* part = SymBasicGeomObjOf(output());
    gbasic_geomobj* line = AsBasicGeomObj(output());
    SymScalar a, b;
    if (!exact || !part || !line || !tangent_normal(*exact, a, b)) {
        mark_undefined();
        return;
    }
    int status = 0;
    const SymLine tangent = TangentWithNormal(*solver(), *exact, a, b, sideSign_, status);
    const s_line numeric = tangent.ToNumeric();
    if (status != 0 || !numeric.c.IsFinite() || !numeric.n.x.IsFinite() ||
        !numeric.n.y.IsFinite()) {
        mark_undefined();
        return;
    }
    part->set_line(tangent);
    line->set_line_value(numeric);
    output()->set_flag(gflag::kSymbolicValueKnown, true);
}

SymConstructLTangentEllipseAngle::SymConstructLTangentEllipseAngle(SymGeometricSolver* solver,
                                                                   gobject* output,
                                                                   gobject* tangencyEdge,
                                                                   gobject* angleEdge)
    : ellipse_tangent_normal_step(solver, output, tangencyEdge, angleEdge) {}

bool SymConstructLTangentEllipseAngle::inputs_known() const {
    return ellipse_tangent_step::inputs_known() && reference() &&
           reference()->has_flag(gflag::kDefined);
}

void SymConstructLTangentEllipseAngle::prepare() {
    if (second_edge() && output()) {
        orientation_ = angle_edge_orientation(EdgeOf(second_edge()), output());
    }
    ellipse_tangent_normal_step::prepare();
}

bool SymConstructLTangentEllipseAngle::tangent_normal(const SymEllipse& conic, SymScalar& a,
                                                      SymScalar& b) const {
    if (!second_edge() || !reference() || !IsStraightObject(*reference())) return false;
    const SymScalar turn = SymRotationAngle(EdgeOf(second_edge()), orientation_);
    const SymLine through = solver()->LineAtAngle(ExactLine(*reference()), turn, conic.BasePoint());
    a = through.NormalX();
    b = through.NormalY();
    return true;
}

SymConstructLTangentEllipseDirection::SymConstructLTangentEllipseDirection(
    SymGeometricSolver* solver, gobject* output, gobject* tangencyEdge, gobject* directionEdge)
    : ellipse_tangent_normal_step(solver, output, tangencyEdge, directionEdge) {}

void SymConstructLTangentEllipseDirection::prepare() {
    if (second_edge() && output()) {
        orientation_ = direction_edge_orientation(*second_edge(), *output());
    }
    ellipse_tangent_normal_step::prepare();
}

bool SymConstructLTangentEllipseDirection::tangent_normal(const SymEllipse&, SymScalar& a,
                                                          SymScalar& b) const {
    if (!second_edge()) return false;
    const SymVector normal = SymExactDirection(*second_edge()).Perpendicular();
    const SymScalar sign(orientation_);
    a = sign * normal.X();
    b = sign * normal.Y();
    return true;
}

// --- A line met with the conic -------------------------------------------------------------

gobject* common_incident_point(gobject& line, gobject& conic, const gobject* except) {
    const auto* list = line.incident_edges();
    if (!list) return nullptr;
    for (gobject* object : list->live()) {
        const auto* e = static_cast<const edge*>(object);
        if (e->type_code() != gtype::kIncidence && e->type_code() != gtype::kOnCurve) continue;
        gobject* x = e->other_end(&line);
        if (!x || x == except || !x->has_flag(gflag::kSymbolicValueKnown)) continue;
        if (find_edge_to(*x, conic, gtype::kIncidence) ||
            find_edge_to(*x, conic, gtype::kOnCurve)) {
            return x;
        }
    }
    return nullptr;
}

SymConstructCTouchesEllipseOnLine::SymConstructCTouchesEllipseOnLine(SymGeometricSolver* solver,
                                                                     gobject* output,
                                                                     gobject* onCurveEdge,
                                                                     gobject* incidenceEdge)
    : ellipse_tangent_step(solver, output, onCurveEdge), incidenceEdge_(incidenceEdge) {}

SymConstructCTouchesEllipseOnLine::~SymConstructCTouchesEllipseOnLine() {
    line_ = HBGObject();
    incidenceEdge_ = HBGObject();
}

bool SymConstructCTouchesEllipseOnLine::inputs_known() const {
    return ellipse_tangent_step::inputs_known() && line_ && line_->has_flag(gflag::kDefined);
}

void SymConstructCTouchesEllipseOnLine::set_output_freedom() {
    if (output()) output()->set_freedom(0);
}

void SymConstructCTouchesEllipseOnLine::prepare() {
    ellipse_tangent_step::prepare();
    const auto* e = static_cast<const edge*>(incidenceEdge_.get());
    line_ = HBGObject(e ? e->other_end(output()) : nullptr);
    s_ellipse drawn;
    if (!line_ || !output() || !conic() || !conic()->numeric_conic(drawn)) return;
    sign_ = GradientSide(drawn, output()->as_point(), line_->as_line());
}

void SymConstructCTouchesEllipseOnLine::evaluate() {
    const SymEllipse* exact = conic_value();
    SymBasicGeomObj* linePart = SymBasicGeomObjOf(line_.get());
    if (!exact || !linePart || !output()) {
        mark_undefined();
        return;
    }
    SymbolicVariableProvider& variables = provider();
    // A point the provider already stands for the intersection with.
    if (gobject* known = variables.FindIntersectionPartner(line_.get(), conic())) {
        if (SymBasicGeomObj* knownPart = SymBasicGeomObjOf(known)) {
            variables.MarkIntersectionUsed(line_.get(), conic());
            if (!StorePosition(*output(), knownPart->to_point())) mark_undefined();
            return;
        }
    }
    const SymLine line = linePart->to_line();
    // On X = P + s d (P the line's foot, d = (b, -a) its direction) the conic's equation
    // is Q s^2 + 2 L s + K = 0. The roots are taken in the forms that do not cancel:
    // w = L + sign(L) sqrt(L^2 - Q K), s = -K / w and s = -w / Q. A line nearly along an
    // asymptotic direction (Q nearly 0, as along a parabola's axis) keeps its near point
    // accurate and has no far one.
    //
    // The roots do not change when the coefficients are multiplied by one number; they
    // are read with the quadratic part along the line of size 1, so that no square root
    // falls under the 1e-12 below which it is taken as 0.
    const SymEllipse unit = ScaledConic(*exact, HBReal(1.0) / LargestCoefficient(*exact));
    const HBReal quadraticSize =
        (HBReal::Abs(unit.CoefficientA().Value()) + HBReal::Abs(unit.CoefficientB().Value()) +
         HBReal(2.0) * HBReal::Abs(unit.CoefficientH().Value())) *
        Dot(line.ToNumeric().n, line.ToNumeric().n);
    const SymEllipse scaled =
        ScaledConic(unit, quadraticSize > HBReal(0.0) ? HBReal(1.0) / quadraticSize : HBReal(1.0));
    const SymScalar a = line.NormalX(), b = line.NormalY(), c = line.Constant();
    const SymScalar nn = variables.MakeIntermediatePhi(a * a + b * b, 0);
    const SymScalar x0 = variables.MakeIntermediatePhi((-c) * a / nn, 0);
    const SymScalar y0 = variables.MakeIntermediatePhi((-c) * b / nn, 0);
    const SymScalar A = scaled.CoefficientA(), B = scaled.CoefficientB();
    const SymScalar H = scaled.CoefficientH(), G = scaled.CoefficientG();
    const SymScalar F = scaled.CoefficientF(), C = scaled.CoefficientC();
    const SymScalar two(2);
    const SymScalar Q =
        variables.MakeIntermediatePhi(solver()->ConicDirectionValue(scaled, a, b), 0);
    const SymScalar L =
        variables.MakeIntermediatePhi(b * (A * x0 + H * y0 + G) - a * (H * x0 + B * y0 + F), 0);
    const SymScalar K = variables.MakeIntermediatePhi(
        A * x0 * x0 + B * y0 * y0 + two * H * x0 * y0 + two * G * x0 + two * F * y0 + C, 0);
    const auto at = [&](const SymScalar& s) { return SymPoint(x0 + s * b, y0 - s * a); };
    const bool asymptotic = IsNearlyZero(Q.Value());
    // A tangent meets the conic at its touching point, the double root -L / Q.
    if (find_edge_to(*line_, *conic(), gtype::kEllipseTangency)) {
        if (asymptotic || !StorePosition(*output(), at((-L) / Q))) mark_undefined();
        return;
    }
    const SymScalar disc = variables.MakeIntermediatePhi(L * L - Q * K, 0);
    if (disc.Value() < HBReal(0.0)) {
        mark_undefined();
        return;
    }
    const SymScalar w =
        variables.MakeIntermediatePhi(L.Value() < HBReal(0.0) ? L - Sqrt(disc) : L + Sqrt(disc), 0);
    if (IsNearlyZero(w.Value())) {
        mark_undefined();
        return;
    }
    const SymPoint nearPoint = at((-K) / w);
    if (asymptotic) {
        if (!StorePosition(*output(), nearPoint)) mark_undefined();
        return;
    }
    const SymPoint farPoint = at((-w) / Q);
    // A line through a known point of the conic: the other intersection.
    if (gobject* known = common_incident_point(*line_, *conic(), output())) {
        const s_point k = known->as_point();
        const bool nearIsKnown =
            Distance(NumericOf(nearPoint), k) < Distance(NumericOf(farPoint), k);
        if (!StorePosition(*output(), nearIsKnown ? farPoint : nearPoint)) mark_undefined();
        return;
    }
    const s_ellipse drawn = exact->ToNumeric();
    const s_line numericLine = line.ToNumeric();
    const bool nearAgrees = GradientSide(drawn, NumericOf(nearPoint), numericLine) == sign_;
    if (!StorePosition(*output(), nearAgrees ? nearPoint : farPoint)) mark_undefined();
}

}  // namespace qb
