#include "engine/construct/sym_circle_constructions.h"

#include <cmath>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/step_objects.h"
#include "engine/construct/sym_line_constructions.h"
#include "engine/construct/sym_step_inputs.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_queries.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_equation_edges.h"

namespace qb {
namespace {

// The side of the drawn point seen along the direction a -> b: +1 on the left or on the
// line, -1 on the right.
int SideOfDrawn(const s_point& a, const s_point& b, const s_point& drawn) {
    return Cross(b - a, drawn - a) < HBReal(0.0) ? -1 : 1;
}

// The output's radius is the step's: it keeps its exact radius (radius fixed, or a point).
bool KeepsRadius(const gobject& output) {
    return output.has_flag2(gflag2::kRadiusFixed) || output.value_kind() != gtype::kCircle;
}

// A new radius variable valued at the drawn radius, announced to the notifier when it
// takes it.
SymScalar NewRadiusVariable(SymbolicVariableProvider& variables, SymbolicVariableNotifier* notifier,
                            gobject& output) {
    const SymScalar r = variables.NewRVariable(output.numeric_value());
    if (notifier && notifier->IsVariable(r)) notifier->RegisterScalar(output, r);
    return r;
}

// Stores the centre (the radius kept) or the circle of the centre and a new radius.
void StoreCentreOrFreeCircle(gobject& output, const SymPoint& centre,
                             SymbolicVariableProvider& variables,
                             SymbolicVariableNotifier* notifier) {
    SymBasicGeomObj& part = OutputPart(output);
    if (KeepsRadius(output)) {
        part.set_position(centre);
    } else {
        part.set_circle(SymCircle(centre, NewRadiusVariable(variables, notifier, output)));
    }
    output.set_flag(gflag::kSymbolicValueKnown, true);
}

}  // namespace

SymScalar sym_condition_offset(const edge& e, const gobject& output, const gobject& reference,
                               int32_t side) {
    const SymScalar s = SymbolicEdgeValue(e);
    if (IsRoundObject(reference)) {
        if (!edge_counts_radius(e, reference)) return s;
        const SymScalar r = ExactRadius(reference);
        if (side < 0) return r + s;
        // As the numeric step: the gap lies inside the larger of the two circles.
        return r.Value() > output.numeric_value() ? r - s : r + s;
    }
    if (IsStraightObject(reference)) return s;
    return SymScalar(0);
}

// --- SymConstructCD ---------------------------------------------------------------------

SymConstructCD::SymConstructCD(SymGeometricSolver* solver, gobject* output, gobject* distanceEdge)
    : construct_c_d(output, distanceEdge), SymConstruction(solver) {}

void SymConstructCD::evaluate() {
    construct_c_d::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    const edge& e = EdgeOf(distance_edge());
    const gobject& ref = *reference();
    // Without a usable reference the step marks its output undefined, numeric-only or not.
    // A numeric-only run asks only whether the exact distance exists: building it would be
    // thrown away.
    const bool referenceKind = IsRoundObject(ref) || IsStraightObject(ref);
    if (solver()->NumericOnly() && referenceKind && has_sym_signed_target_distance(e)) {
        return ForgetSymbolicValue(out);
    }
    const SymScalar d = sym_signed_target_distance(e, side_sign());
    if (!referenceKind || d.IsEmpty()) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    const s_point drawn = out.as_point();
    if (IsRoundObject(ref)) {
        // The free direction is valued so that the exact centre is the drawn one: for a
        // negative distance it points away from the drawn centre.
        const s_point p = ref.as_point();
        const s_point towards = d.Value() < HBReal(0.0) ? s_point(p + (p - drawn)) : drawn;
        SymScalar theta(nullptr);
        const SymPoint centre =
            solver()->PointAtDistanceFreeDirection(ExactCentre(ref), d, towards, theta);
        SymbolicVariableNotifier* listener = notifier();
        if (listener && listener->IsVariable(theta)) {
            listener->RegisterScalar(const_cast<gobject&>(ref), theta);
        }
        return StoreCentreOrFreeCircle(out, centre, provider(), notifier());
    }
    const SymPoint centre = is_incidence_edge(e)
                                ? solver()->PointOnLineFree(ExactLine(ref), drawn)
                                : solver()->PointOnParallelFree(ExactLine(ref), d, drawn);
    StoreCentreOrFreeCircle(out, centre, provider(), notifier());
}

// --- SymConstructCDD --------------------------------------------------------------------

SymConstructCDD::SymConstructCDD(SymGeometricSolver* solver, gobject* output, gobject* edge1,
                                 gobject* edge2, gobject* auxiliary)
    : construct_c_d_d(output, edge1, edge2, auxiliary), SymConstruction(solver) {}

namespace {

// The output lies on a circle and on a line that touches it (a tangency edge joins them): it
// is their touching point.
bool IsTouchingPointOf(const edge& e1, const edge& e2, const gobject& round,
                       const gobject& straight) {
    return is_incidence_edge(e1) && is_incidence_edge(e2) && round.value_kind() == gtype::kCircle &&
           IsJoinedBy(round, straight, gtype::kTangency);
}

// The exact centre on the two loci of a two-condition step, at the intersection the numeric
// step drew: the side of the drawn centre decides. False when the loci do not meet exactly.
bool ExactCentreOfTwoConditions(SymGeometricSolver& solver, const gobject& r1, const edge& e1,
                                int32_t side1, const gobject& r2, const edge& e2, int32_t side2,
                                const s_point& drawn, SymPoint& centre) {
    const SymScalar d1 = sym_signed_target_distance(e1, side1);
    const SymScalar d2 = sym_signed_target_distance(e2, side2);
    if (d1.IsEmpty() || d2.IsEmpty()) return false;
    int status = 0;
    const bool round1 = IsRoundObject(r1), round2 = IsRoundObject(r2);
    if (round1 && round2) {
        const SymPoint p1 = ExactCentre(r1), p2 = ExactCentre(r2);
        const int side = SideOfDrawn(r1.as_point(), r2.as_point(), drawn);
        centre = solver.PointAtDistancesFromTwoPoints(p1, d1, p2, d2, Distance(p1, p2), side,
                                                      status, s_vector(drawn));
    } else if (round1 != round2) {
        const gobject& round = round1 ? r1 : r2;
        const gobject& straight = round1 ? r2 : r1;
        if (IsTouchingPointOf(e1, e2, round, straight)) {
            // The root of a discriminant that vanishes only on paper would put the exact
            // point some 1e-8 off the drawn one; the foot of the perpendicular from the
            // centre is the same point and keeps full precision.
            centre = solver.FootOfPerpendicular(ExactCentre(round), ExactLine(straight));
            return true;
        }
        const SymScalar& rho = round1 ? d1 : d2;
        const SymScalar& s = round1 ? d2 : d1;
        const SymPoint a = ExactCentre(round);
        const SymLine line = ExactLine(straight);
        // Of the two points of the circle about a on the parallel, the one on the drawn side
        // along (-ny, nx), the direction the solver moves along.
        const s_line l = straight.as_line();
        const s_vector along(-l.n.y, l.n.x);
        const int side = Dot(s_vector(drawn - round.as_point()), along) < HBReal(0.0) ? -1 : 1;
        centre =
            solver.IntersectCircleParallel(a, rho, line, s, SignedDistance(a, line), side, status);
    } else if (IsStraightObject(r1) && IsStraightObject(r2)) {
        const SymLine l1 = ExactLine(r1), l2 = ExactLine(r2);
        centre = is_incidence_edge(e1) && is_incidence_edge(e2)
                     ? solver.IntersectLines(l1, l2)
                     : solver.PointAtDistancesFromLines(l1, d1, l2, d2);
    } else {
        return false;
    }
    return status == 0;
}

}  // namespace

void SymConstructCDD::evaluate() {
    construct_c_d_d::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    SymPoint centre(SymScalar(0), SymScalar(0));
    if (!ExactCentreOfTwoConditions(*solver(), reference(1), edge1(), side_sign(1), reference(2),
                                    edge2(), side_sign(2), out.as_point(), centre)) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    provider().MakeIntermediateUV(centre, 0);
    OutputPart(out).set_position(centre);
    out.set_flag(gflag::kSymbolicValueKnown, true);
}

// --- SymConstructCDDFreeRadius ----------------------------------------------------------

SymConstructCDDFreeRadius::SymConstructCDDFreeRadius(SymGeometricSolver* solver, gobject* output,
                                                     gobject* edge1, gobject* edge2)
    : construct_c_d_d_free_radius(output, edge1, edge2), SymConstruction(solver) {}

void SymConstructCDDFreeRadius::evaluate() {
    construct_c_d_d_free_radius::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    // The radius the numeric step has just solved becomes a new variable; the loci built
    // with it meet at the drawn centre.
    const SymScalar radius = NewRadiusVariable(provider(), notifier(), out);
    SymBasicGeomObj& part = OutputPart(out);
    const SymScalar keptRadius = part.third();
    const int32_t keptRepresentation = part.representation();
    part.set_radius(radius, kSizeIsRadius);
    SymPoint centre(SymScalar(0), SymScalar(0));
    if (!ExactCentreOfTwoConditions(*solver(), reference(1), edge1(), side_sign(1), reference(2),
                                    edge2(), side_sign(2), out.as_point(), centre)) {
        part.set_radius(keptRadius, keptRepresentation);
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    part.set_position(centre);
    out.set_flag(gflag::kSymbolicValueKnown, true);
}

// --- Radius variants --------------------------------------------------------------------

namespace {

// The radius edge's exact value written into the output (exact and drawn), or false when
// its number is not finite.
bool WriteGivenRadius(gobject& output, const gobject& radiusEdge) {
    const SymScalar s = SymbolicEdgeValue(radiusEdge);
    if (s.IsEmpty() || !s.Value().IsFinite() || !std::isfinite(s.Value().GetValue())) return false;
    OutputPart(output).set_radius(s, kSizeIsRadius);
    s_circle c = output.as_circle();
    c.radius = s.Value();
    AsBasicGeomObj(&output)->set_circle_value(c);
    return true;
}

// Runs a step's evaluation with the output's radius-fixed flag set (it then keeps the given
// radius and makes no radius variable) and puts the flag back as it was.
template <class Evaluate>
void WithRadiusFixed(gobject& output, Evaluate evaluate) {
    const bool wasFixed = output.has_flag2(gflag2::kRadiusFixed);
    output.set_flag2(gflag2::kRadiusFixed, true);
    evaluate();
    output.set_flag2(gflag2::kRadiusFixed, wasFixed);
}

}  // namespace

SymConstructCDRadius::SymConstructCDRadius(SymGeometricSolver* solver, gobject* output,
                                           gobject* distanceEdge, gobject* radiusEdge)
    : SymConstructCD(solver, output, distanceEdge), radiusEdge_(radiusEdge) {}

bool SymConstructCDRadius::inputs_known() const {
    return IsDefined(radiusEdge_) || SymConstructCD::inputs_known();
}

void SymConstructCDRadius::evaluate() {
    gobject& out = *output_object();
    if (!WriteGivenRadius(out, *radiusEdge_)) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    WithRadiusFixed(out, [this] { SymConstructCD::evaluate(); });
}

SymConstructCDDRadius::SymConstructCDDRadius(SymGeometricSolver* solver, gobject* output,
                                             gobject* edge1, gobject* edge2, gobject* radiusEdge)
    : SymConstructCDD(solver, output, edge1, edge2, nullptr), radiusEdge_(radiusEdge) {}

bool SymConstructCDDRadius::inputs_known() const {
    return IsDefined(radiusEdge_) || SymConstructCDD::inputs_known();
}

void SymConstructCDDRadius::evaluate() {
    gobject& out = *output_object();
    if (!WriteGivenRadius(out, *radiusEdge_)) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    WithRadiusFixed(out, [this] { SymConstructCDD::evaluate(); });
}

// --- SymConstructCConcentricD ---------------------------------------------------------

SymConstructCConcentricD::SymConstructCConcentricD(SymGeometricSolver* solver, gobject* output,
                                                   gobject* concentricEdge, gobject* distanceEdge)
    : construct_c_concentric_d(output, concentricEdge, distanceEdge), SymConstruction(solver) {}

void SymConstructCConcentricD::evaluate() {
    gobject& out = *output_object();
    if (solver()->NumericOnly()) {
        construct_c_concentric_d::evaluate();
        return ForgetSymbolicValue(out);
    }
    // The numeric rules compare with the radius the circle had before this evaluation,
    // so the offset and the coefficient are read before the numeric step runs.
    const HBReal before = out.numeric_value();
    const edge& e = EdgeOf(distance_edge());
    bool inner = false;
    const SymScalar k(radius_coefficient(e, out, side_sign(), inner));
    const SymScalar o = reference() != nullptr
                            ? sym_condition_offset(e, out, *reference(), side_sign())
                            : SymScalar(0);
    construct_c_concentric_d::evaluate();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    const gobject& reference = *this->reference();
    const SymPoint c = ExactCentre(*centre_object());
    SymScalar radius;
    if (IsRoundObject(reference)) {
        const SymScalar D = Distance(c, ExactCentre(reference));
        radius = before > D.Value() && before > o.Value() ? D + o : k * (D - o);
    } else {
        SymScalar D = SignedDistance(c, ExactLine(reference));
        if (D.Value() < HBReal(0.0)) D = -D;
        radius = k * (D - o);
    }
    OutputPart(out).set_circle(SymCircle(c, radius));
    out.set_flag(gflag::kSymbolicValueKnown, true);
}

// --- SymConstructCConcentric ------------------------------------------------------------

SymConstructCConcentric::SymConstructCConcentric(SymGeometricSolver* solver, gobject* output,
                                                 gobject* concentricEdge)
    : construct_c_concentric(output, concentricEdge), SymConstruction(solver) {}

void SymConstructCConcentric::evaluate() {
    construct_c_concentric::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined) || !centre_object()) return ForgetSymbolicValue(out);
    StoreCentreOrFreeCircle(out, ExactCentre(*centre_object()), provider(), notifier());
}

SymConstructCConcentricRadius::SymConstructCConcentricRadius(SymGeometricSolver* solver,
                                                             gobject* output,
                                                             gobject* concentricEdge,
                                                             gobject* radiusEdge)
    : SymConstructCConcentric(solver, output, concentricEdge), radiusEdge_(radiusEdge) {}

bool SymConstructCConcentricRadius::inputs_known() const { return IsDefined(radiusEdge_); }

void SymConstructCConcentricRadius::evaluate() {
    gobject& out = *output_object();
    if (!WriteGivenRadius(out, *radiusEdge_)) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    WithRadiusFixed(out, [this] { SymConstructCConcentric::evaluate(); });
}

// --- SymConstructCRadius ----------------------------------------------------------------

SymConstructCRadius::SymConstructCRadius(SymGeometricSolver* solver, gobject* circle,
                                         gobject* radiusEdge)
    : SymNullPointConstruction(circle, solver), radiusEdge_(radiusEdge) {}

bool SymConstructCRadius::inputs_known() const { return IsDefined(radiusEdge_); }

void SymConstructCRadius::evaluate() {
    SymNullPointConstruction::evaluate();
    gobject& out = *output_object();
    if (!WriteGivenRadius(out, *radiusEdge_)) {
        mark_undefined();
        out.set_flag(gflag::kDefined, false);
        out.set_flag2(gflag2::kExists, false);
        return ForgetSymbolicValue(out);
    }
    out.set_flag(gflag::kSymbolicValueKnown, true);
}

// --- SymConstructCCoordinates and SymConstructCEquation --------------------------------

SymConstructCCoordinates::SymConstructCCoordinates(SymGeometricSolver* solver, gobject* output,
                                                   gobject* coordinatesEdge)
    : construct_c_coordinates(output, coordinatesEdge), SymConstruction(solver) {}

void SymConstructCCoordinates::evaluate() {
    construct_c_coordinates::evaluate();
    gobject& out = *output_object();
    const auto* coordinates = dynamic_cast<const SymCoordinates*>(coordinates_edge());
    if (!out.has_flag(gflag::kDefined) || !coordinates) return ForgetSymbolicValue(out);
    OutputPart(out).set_position(SymPoint(coordinates->symbolic_vector()));
    out.set_flag(gflag::kSymbolicValueKnown, true);
}

SymConstructCEquation::SymConstructCEquation(SymGeometricSolver* solver, gobject* output,
                                             gobject* equationEdge)
    : construct_c_equation(output, equationEdge), SymConstruction(solver) {}

void SymConstructCEquation::evaluate() {
    construct_c_equation::evaluate();
    gobject& out = *output_object();
    const auto* equation = dynamic_cast<const SymCircleEquation*>(equation_edge());
    if (!equation) return ForgetSymbolicValue(out);
    if (!equation->is_real()) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    OutputPart(out).set_circle(equation->symbolic_circle());
    out.set_flag(gflag::kSymbolicValueKnown, true);
}

}  // namespace qb
