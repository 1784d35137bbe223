/*
 * Fits the line t = t0 + i·δ that gives each chain index its curve parameter, and places a single
 * chain point on an approximation whose line is already known. In the steps built on point edges,
 * prepare copies points and indices out of the edges, inputs_known tests those copies and evaluate
 * computes from them, so that order must be kept. Numeric results reach the approximation through
 * store, mostly by way of store_from_points, while fail leaves its values alone. The symbolic
 * forms repeat the calculation in exact arithmetic and overwrite the parameters or the point.
 */
#include "engine/construct/curve_approximation_steps.h"

#include <numbers>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/step_objects.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {

// Parameters closer than this count as equal in the periodic correction.
constexpr double kParameterTolerance = 1e-8;


// The cast is unchecked: the handle must hold a gcurve_approximation_point and must not be empty.
gcurve_approximation_point& PointEdge(const HBGObject& e) {
    return *static_cast<gcurve_approximation_point*>(e.get());
}

// Unchecked downcast, so the symbolic steps that use it must be built on a SymGCurveApproximation.
SymGCurveApproximation& Exact(gcurve_approximation& a) {
    return static_cast<SymGCurveApproximation&>(a);
}

HBReal Real(int32_t k) { return HBReal(static_cast<double>(k)); }

}  // namespace

// --- curve_approximation_step ------------------------------------------------------------

curve_approximation_step::curve_approximation_step(gcurve_approximation* approximation,
                                                   int32_t freedom)
    : approximation_(approximation), freedom_(freedom) {}

// The downcast holds because the constructor accepts nothing but a gcurve_approximation.
gcurve_approximation& curve_approximation_step::approximation() const {
    return *static_cast<gcurve_approximation*>(approximation_.get());
}

bool curve_approximation_step::takes_precedence() const { return false; }
// Constant, whatever the last evaluate did; the outcome of a run is read through solution_found().
bool curve_approximation_step::has_solution() const { return true; }
int32_t curve_approximation_step::output_freedom() const { return 0; }
HBGObject curve_approximation_step::output_object() const { return approximation_; }

// Unlike fail(), this also clears the output, so objects built on the approximation do not go on
// using old values.
void curve_approximation_step::mark_undefined() {
    construction::mark_undefined();
    clear_output();
}

// The derived constructors pass 2, 1 or 0, which is two parameters less one for each placed point.
void curve_approximation_step::set_output_freedom() { approximation_->set_freedom(freedom_); }

// The parameters are written before the flags, so the approximation is not announced as defined
// while it still holds the old pair.
void curve_approximation_step::store(HBReal t0, HBReal delta) {
    approximation().store_parameters(t0, delta);
    approximation_->set_flag(gflag::kDefined, true);
    approximation_->set_flag2(gflag2::kExists, true);
    record_success();
}

// The qualified call bypasses this class's own mark_undefined, which would clear the output as
// well.
void curve_approximation_step::fail() { construction::mark_undefined(); }

// Puts the line through (i1, t1) and (i2, t2). With indices 1 and 3 at parameters 0.5 and 1.5, δ =
// 1.0 / 2 = 0.5 and t0 = 0.5 - 1 · 0.5 = 0.
void curve_approximation_step::store_from_points(gobject& p1, int32_t k1, gobject& p2, int32_t k2,
                                                 bool periodic) {
    gcurve_approximation& a = approximation();
    const int32_t i1 = a.normalised_index(k1);
    const int32_t i2 = a.normalised_index(k2);
    HBReal t1 = a.parameter_of(p1);
    HBReal t2 = a.parameter_of(p2);
    // The parameters run the way the indices do.
    if (periodic) {
        // The higher index must have the higher parameter, or δ would turn negative where the
        // chain crosses the end of the period. With i1 = 3 at 0.2 and i2 = 1 at 6.0, t1 becomes
        // about 6.483, so δ = -0.483 / -2 ≈ 0.242.
        if (i2 < i1 && t1.GetValue() < t2.GetValue() + kParameterTolerance) {
            t1 = t1 + HBReal(kTwoPi);
        }
        // The mirror case; the index comparisons let at most one of the two shifts happen. The
        // tolerance makes coinciding parameters count as a whole turn apart: indices 1 and 3 both
        // at 1.0 give δ = π instead of 0.
        if (i2 > i1 && t2.GetValue() < t1.GetValue() + kParameterTolerance) {
            t2 = t2 + HBReal(kTwoPi);
        }
    }
    // Equal indices give an infinite or indeterminate step, and undefined points.
    const HBReal delta = (t2 - t1) * HBReal::Reciprocal(Real(i2 - i1));
    // Steps back i1 times from the first point to reach the parameter of index 0.
    store(t1 - Real(i1) * delta, delta);
}

// --- construct_curve_approximation -------------------------------------------------------

construct_curve_approximation::construct_curve_approximation(gcurve_approximation* approximation)
    : curve_approximation_step(approximation, 2) {}

// With nothing placed, two point edges of the chain supply the line from where their points are
// now. The second lookup is given the first edge's index, and if either lookup yields nothing the
// old parameters stay.
void construct_curve_approximation::evaluate() {
    gcurve_approximation& a = approximation();
    edge* e1 = a.other_point_edge(a.point_count());
    if (!e1) return fail();
    const auto& first = *static_cast<gcurve_approximation_point*>(e1);
    edge* e2 = a.other_point_edge(first.point_index());
    if (!e2) return fail();
    const auto& second = *static_cast<gcurve_approximation_point*>(e2);
    store_from_points(*first.point(), first.point_index(), *second.point(), second.point_index(),
                      false);
}

// --- construct_curve_approximation_p -----------------------------------------------------

construct_curve_approximation_p::construct_curve_approximation_p(
    gcurve_approximation* approximation, edge* pointEdge)
    : curve_approximation_step(approximation, 1), pointEdge_(pointEdge) {}

// Tests the copy made by prepare, so the answer is about the edge's point as of the last
// preparation.
bool construct_curve_approximation_p::inputs_known() const { return IsDefined(point_); }

void construct_curve_approximation_p::prepare() {
    point_ = HBGObject(PointEdge(pointEdge_).point());
    k_ = PointEdge(pointEdge_).point_index();
}

// A closed chain needs only the one placed point, while an open one borrows a second point for its
// step.
void construct_curve_approximation_p::evaluate() {
    gcurve_approximation& a = approximation();
    if (a.closed()) {
        // The points of a closed chain share one full turn equally, which fixes δ. With 8 points δ
        // = π/4, and a point of normalised index 2 at parameter π gives t0 = π - 2 · π/4 = π/2.
        const HBReal delta = HBReal(kTwoPi) / Real(a.point_count());
        const HBReal t = a.parameter_of(*point_);
        store(t - Real(a.normalised_index(k_)) * delta, delta);
        return;
    }
    // The second point is not an input of this step: its present position serves only to fix δ.
    edge* e = a.other_point_edge(k_);
    if (!e) return fail();
    const auto& other = *static_cast<gcurve_approximation_point*>(e);
    store_from_points(*point_, k_, *other.point(), other.point_index(), false);
}

// --- construct_curve_approximation_p_p ---------------------------------------------------

construct_curve_approximation_p_p::construct_curve_approximation_p_p(
    gcurve_approximation* approximation, edge* pointEdge1, edge* pointEdge2)
    : curve_approximation_step(approximation, 0),
      pointEdge1_(pointEdge1),
      pointEdge2_(pointEdge2) {}

bool construct_curve_approximation_p_p::inputs_known() const {
    return IsDefined(point1_) && IsDefined(point2_);
}

// Both indices are read afresh from the edges, which keeps k1_ paired with point1_ and k2_ with
// point2_.
void construct_curve_approximation_p_p::prepare() {
    point1_ = HBGObject(PointEdge(pointEdge1_).point());
    point2_ = HBGObject(PointEdge(pointEdge2_).point());
    k1_ = PointEdge(pointEdge1_).point_index();
    k2_ = PointEdge(pointEdge2_).point_index();
}

// The only numeric step that asks for the periodic correction, and only when the curve itself is
// periodic.
void construct_curve_approximation_p_p::evaluate() {
    store_from_points(*point1_, k1_, *point2_, k2_, approximation().curve_is_periodic());
}

// --- construct_c_curve_approximation_point -----------------------------------------------

construct_c_curve_approximation_point::construct_c_curve_approximation_point(gobject* point,
                                                                             edge* pointEdge)
    : pointEdge_(pointEdge), point_(point) {}

bool construct_c_curve_approximation_point::takes_precedence() const { return false; }
bool construct_c_curve_approximation_point::inputs_known() const {
    return IsDefined(approximation_);
}

void construct_c_curve_approximation_point::mark_undefined() {
    construction::mark_undefined();
    clear_output();
}

bool construct_c_curve_approximation_point::has_solution() const { return true; }
void construct_c_curve_approximation_point::set_output_freedom() { point_->set_freedom(0); }
int32_t construct_c_curve_approximation_point::output_freedom() const { return 0; }
HBGObject construct_c_curve_approximation_point::output_object() const { return point_; }

// The approximation is found as the edge's end opposite the point. If there is none the handle
// stays empty and the hook is skipped.
void construct_c_curve_approximation_point::prepare() {
    auto& e = PointEdge(pointEdge_);
    approximation_ = HBGObject(e.other_end(point_.get()));
    k_ = e.point_index();
    if (approximation_) approximation_->congruence_hook(e);
}

// Dereferences the approximation without a test, so it relies on prepare having found one and on
// inputs_known being asked first.
void construct_c_curve_approximation_point::evaluate() {
    const auto& a = *static_cast<gcurve_approximation*>(approximation_.get());
    // Only an object with the plain point type code is cast and given coordinates; for others just
    // the flags and the success are recorded.
    if (point_->type_code() == gtype::kPoint) {
        static_cast<gbasic_geomobj*>(point_.get())->store_point(a.point_position(k_));
    }
    point_->set_flag(gflag::kDefined, true);
    point_->set_flag2(gflag2::kExists, true);
    record_success();
}

// --- Symbolic forms ----------------------------------------------------------------------

SymConstructCurveApproximation::SymConstructCurveApproximation(SymGeometricSolver* solver,
                                                               gcurve_approximation* approximation)
    : construct_curve_approximation(approximation), SymConstruction(solver) {}

// Resetting comes before each preparation because evaluate requests new variables from the
// provider on every run.
void SymConstructCurveApproximation::prepare() {
    provider().Reset();
    construct_curve_approximation::prepare();
}

void SymConstructCurveApproximation::evaluate() {
    construct_curve_approximation::evaluate();
    if (!solution_found()) return;
    SymGCurveApproximation& a = Exact(approximation());
    // These lookups repeat those of the numeric evaluate and need no null test: a missing edge
    // there ends in fail(), and the check above returns.
    const auto* e1 = static_cast<gcurve_approximation_point*>(a.other_point_edge(a.point_count()));
    const auto* e2 =
        static_cast<gcurve_approximation_point*>(a.other_point_edge(e1->point_index()));
    // Neither point has been placed by the plan, so each parameter enters as a variable carrying
    // its present numeric value.
    const SymScalar phi1 = provider().NewPhiVariable(a.parameter_of(*e1->point()));
    const SymScalar phi2 = provider().NewPhiVariable(a.parameter_of(*e2->point()));
    const SymScalar i1 = a.exact_index(e1->point_index());
    const SymScalar delta = (phi2 - phi1) / (a.exact_index(e2->point_index()) - i1);
    a.set_parameters(phi1 - i1 * delta, delta);
}

SymConstructCurveApproximationP::SymConstructCurveApproximationP(
    SymGeometricSolver* solver, gcurve_approximation* approximation, edge* pointEdge)
    : construct_curve_approximation_p(approximation, pointEdge), SymConstruction(solver) {}

void SymConstructCurveApproximationP::prepare() {
    provider().Reset();
    construct_curve_approximation_p::prepare();
}

void SymConstructCurveApproximationP::evaluate() {
    construct_curve_approximation_p::evaluate();
    if (!solution_found()) return;
    SymGCurveApproximation& a = Exact(approximation());
    // The placed point contributes its own exact parameter instead of a new variable.
    const SymScalar tau = provider().CurveParameterOfPoint(point_.get(), a.curve());
    if (a.closed()) {
        const SymScalar delta = SymScalar(2) * PiConstant() / a.exact_count();
        a.set_parameters(tau - SymScalar(a.normalised_index(k_)) * delta, delta);
        return;
    }
    const auto* other = static_cast<gcurve_approximation_point*>(a.other_point_edge(k_));
    // Just one variable is needed here, for the borrowed point whose position the plan has not
    // fixed.
    const SymScalar phi2 = provider().NewPhiVariable(a.parameter_of(*other->point()));
    const SymScalar i = a.exact_index(k_);
    const SymScalar delta = (phi2 - tau) / (a.exact_index(other->point_index()) - i);
    a.set_parameters(tau - i * delta, delta);
}

SymConstructCurveApproximationPP::SymConstructCurveApproximationPP(
    SymGeometricSolver* solver, gcurve_approximation* approximation, edge* pointEdge1,
    edge* pointEdge2)
    : construct_curve_approximation_p_p(approximation, pointEdge1, pointEdge2),
      SymConstruction(solver) {}

void SymConstructCurveApproximationPP::prepare() {
    provider().Reset();
    construct_curve_approximation_p_p::prepare();
}

void SymConstructCurveApproximationPP::evaluate() {
    construct_curve_approximation_p_p::evaluate();
    if (!solution_found()) return;
    SymGCurveApproximation& a = Exact(approximation());
    SymScalar tau1 = provider().CurveParameterOfPoint(point1_.get(), a.curve());
    SymScalar tau2 = provider().CurveParameterOfPoint(point2_.get(), a.curve());
    // The numeric values must be current before they are read below to decide on a shift.
    tau1.Reevaluate();
    tau2.Reevaluate();
    const int32_t i1 = a.normalised_index(k1_);
    const int32_t i2 = a.normalised_index(k2_);
    // Uses the same comparisons and tolerance as store_from_points, so that the exact line goes
    // round the curve the same way as the numeric one.
    if (a.curve_is_periodic()) {
        const SymScalar turn = SymScalar(2) * PiConstant();
        const double v1 = tau1.Value().GetValue();
        const double v2 = tau2.Value().GetValue();
        if (i2 < i1 && v1 < v2 + kParameterTolerance) tau1 = tau1 + turn;
        if (i2 > i1 && v2 < v1 + kParameterTolerance) tau2 = tau2 + turn;
        // Brings the values up to date again, since a shift builds a new expression.
        tau1.Reevaluate();
        tau2.Reevaluate();
    }
    const SymScalar delta = (tau2 - tau1) / (a.exact_index(k2_) - a.exact_index(k1_));
    SymScalar t0;
    if (k2_ == 0) {
        // The index-0 point gives t0 itself; prepare restores the order before the next run.
        std::swap(tau1, tau2);
        // Indices and parameters are exchanged together so they still match. For indices 4 and 0,
        // t0 becomes the old tau2 directly, rather than the longer but equal tau1 - 4 · δ.
        std::swap(k1_, k2_);
        t0 = tau1;
    } else if (k1_ == 0) {
        t0 = tau1;
    } else {
        t0 = tau1 - a.exact_index(k1_) * delta;
    }
    a.set_parameters(t0, delta);
    // Index 1 lies at t0 + δ, which is tau2 itself, so the simpler expression is handed over.
    // Indices 1 and 0 also arrive here, exchanged to 0 and 1.
    if (k2_ == 1) a.set_second_parameter(tau2);
}

SymConstructCCurveApproximationPoint::SymConstructCCurveApproximationPoint(
    SymGeometricSolver* solver, gobject* point, edge* pointEdge)
    : construct_c_curve_approximation_point(point, pointEdge), SymConstruction(solver) {}

void SymConstructCCurveApproximationPoint::prepare() {
    provider().Reset();
    construct_c_curve_approximation_point::prepare();
}

void SymConstructCCurveApproximationPoint::evaluate() {
    construct_c_curve_approximation_point::evaluate();
    auto* a = dynamic_cast<SymGCurveApproximation*>(approximation_.get());
    // The numeric form has already reported success by now, so an approximation without exact
    // values, or an index not in use, has to be withdrawn explicitly.
    if (!a || !a->index_in_use(k_)) {
        mark_undefined();
        return;
    }
    // The exact point of the same index as the drawn one, t0 + k̂·δ on the curve, also for
    // an approximation that follows the true curve.
    if (SymBasicGeomObj* part = SymBasicGeomObjOf(point_.get())) {
        part->set_point(a->point_at_index(a->exact_index(k_)));
    }
}

}  // namespace qb
