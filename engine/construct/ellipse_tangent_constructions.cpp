#include "engine/construct/ellipse_tangent_constructions.h"

#include <cmath>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/sym_conic_constructions.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/sym_basic_geom_obj.h"
#include "engine/graph/sym_gcentral_conic.h"

namespace qb {
namespace {

bool IsCurveKind(int32_t kind) {
    return kind == kSymConicEllipse || kind == kSymConicHyperbola || kind == kSymConicParabola;
}

// The tangent of the conic with normal (cos θ, sin θ) on the branch of the sign; status 1
// when there is none.
SymLine TangentAtNormalAngle(const SymGeometricSolver& solver, const SymEllipse& conic,
                             const SymScalar& theta, int sign, int& status) {
    SymbolicVariableProvider& variables = solver.Variables();
    const SymScalar a = Cos(theta, false);
    const SymScalar b = Sin(theta, false);
    const SymScalar p = variables.MakeIntermediatePhi(solver.ConicDirectionValue(conic, a, b), 0);
    const SymScalar q = variables.MakeIntermediatePhi(conic.MinusDeterminant(), 0);
    return solver.TangentLineWithNormal(conic, a, b, p, q, sign, status);
}

// The line scaled to a unit normal.
s_line Normalized(s_line line) {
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
    const s_line line = Normalized(output()->as_line());
    const SymScalar theta(line.n.Angle());
    int status[2] = {0, 0};
    const s_line plus =
        Normalized(TangentAtNormalAngle(*solver(), *exact, theta, 1, status[0]).ToNumeric());
    const s_line minus =
        Normalized(TangentAtNormalAngle(*solver(), *exact, theta, -1, status[1]).ToNumeric());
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
    const s_line current = Normalized(output()->as_line());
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
    if (output()) present_ = Normalized(output()->as_line());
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
    // The polar line of P: (A x0 + H y0 + G) x + (H x0 + B y0 + F) y + G x0 + F y0 + C.
    const SymPoint p = pointPart->to_point();
    const SymScalar x0 = p.X();
    const SymScalar y0 = p.Y();
    const SymLine polar(
        exact->CoefficientA() * x0 + exact->CoefficientH() * y0 + exact->CoefficientG(),
        exact->CoefficientH() * x0 + exact->CoefficientB() * y0 + exact->CoefficientF(),
        exact->CoefficientG() * x0 + exact->CoefficientF() * y0 + exact->CoefficientC(), false);
    const bool onCurve = find_edge_to(*point_, *conic(), gtype::kOnCurve) ||
                         find_edge_to(*point_, *conic(), gtype::kAnimation);
    SymLine tangent = polar;
    if (!onCurve) {
        SymPoint t1(SymScalar(0), SymScalar(0));
        SymPoint t2(SymScalar(0), SymScalar(0));
        int status = 0;
        solver()->IntersectLineConic(*exact, polar, t1, t2, status);
        if (status != 0) {
            mark_undefined();
            return;
        }
        const SymLine first(SymVector(t1 - p).Perpendicular(), p);
        const SymLine second(SymVector(t2 - p).Perpendicular(), p);
        // The candidate whose direction is nearer the line's present one (either sense).
        auto turn = [this](const SymLine& candidate) {
            const s_line n = Normalized(candidate.ToNumeric());
            return HBReal::Abs(Cross(n.n, present_.n));
        };
        tangent = turn(first) <= turn(second) ? first : second;
    }
    const s_line numeric = tangent.ToNumeric();
    if (!numeric.c.IsFinite() || !numeric.n.x.IsFinite() || !numeric.n.y.IsFinite()) {
        mark_undefined();
        return;
    }
    part->set_line(tangent);
    line->set_line_value(numeric);
    output()->set_flag(gflag::kSymbolicValueKnown, true);
}

}  // namespace qb
