#include "engine/construct/sym_line_constructions.h"

#include <memory>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/circle_construction_steps.h"
#include "engine/construct/step_objects.h"
#include "engine/construct/sym_step_inputs.h"
#include "engine/geometry/sym_base_vector.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/graph_queries.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace {

// The numeric line scaled to a unit normal (the same line; the constant is the origin's
// value on it).
s_line Unit(const s_line& line) {
    const HBReal length = line.n.Length();
    return s_line(line.n.x / length, line.n.y / length, line.c / length);
}

// The angle by which the numeric angle steps turn the reference line's normal: the edge's
// exact angle, the exact pi added with the supplement bit, negated for orientation 1, then
// turned the other way round (the numeric step rotates by minus its oriented angle).
SymScalar RotationAngle(const edge& angleEdge, int32_t orientation) {
    const auto& angle = static_cast<const gangle&>(angleEdge);
    const SymScalar theta = WithHalfTurn(SymbolicEdgeValue(angleEdge), angle.orientation());
    return orientation == 1 ? theta : -theta;
}

// The exact direction of a direction edge pointing the way its numeric direction points:
// (cos a, sin a) in angle form, (1, m) in slope form.
SymVector ExactDirection(const gobject& directionEdge) {
    const auto* direction = dynamic_cast<const SymDirection*>(&directionEdge);
    SymVector v = direction && direction->is_slope_form()
                      ? SymVector(SymScalar(1), direction->slope_scalar(), false)
                      : SymVector(std::make_unique<SymPolarVector>(
                            SymScalar(1), SymbolicEdgeValue(directionEdge)));
    if (Dot(v.ToNumeric(), directionEdge.as_vector()) < HBReal(0.0)) v = SymScalar(-1) * v;
    return v;
}

}  // namespace

SymScalar SymbolicEdgeValue(const gobject& e) {
    const auto* exact = dynamic_cast<const SymEdge*>(&e);
    SymScalar value = exact ? exact->symbolic_value() : SymScalar(nullptr);
    if (!value.IsEmpty()) return value;
    // No exact value: an incidence is at distance 0; other edges give their number.
    if (e.type_code() == gtype::kIncidence) return SymScalar(0);
    return SymScalar(static_cast<const edge&>(e).edge_result_value());
}

SymScalar sym_signed_target_distance(const edge& e, int32_t side) {
    const gobject* a = e.first();
    const gobject* b = e.second();
    if (!a || !b) return SymScalar(nullptr);
    const int32_t type = e.type_code();
    const SymScalar s = SymbolicEdgeValue(e);
    if (IsRoundObject(*a) && IsRoundObject(*b)) {
        const SymScalar r1 = ExactRadius(*a);
        const SymScalar r2 = ExactRadius(*b);
        const bool firstLarger = r1.NumericallyGreater(r2) || !r2.NumericallyGreater(r1);
        const SymScalar inner = firstLarger ? r1 - r2 : r2 - r1;
        switch (type) {
            case gtype::kIncidence:
                return a->value_kind() == gtype::kCircle ? r1 : r2;
            case gtype::kTangency:
                return side > 0 ? inner : r1 + r2;
            case gtype::kDistance:
                return side > 0 ? inner - s : (r1 + r2) + s;
            default:
                return SymScalar(nullptr);
        }
    }
    const bool roundAndStraight =
        (IsRoundObject(*a) && IsStraightObject(*b)) || (IsStraightObject(*a) && IsRoundObject(*b));
    if (roundAndStraight) {
        const SymScalar r = ExactRadius(IsRoundObject(*a) ? *a : *b);
        switch (type) {
            case gtype::kTangency:
                return side > 0 ? -r : r;
            case gtype::kDistance:
                return side > 0 ? -(s + r) : s + r;
            default:
                return s;
        }
    }
    if (IsStraightObject(*a) && IsStraightObject(*b)) return side > 0 ? -s : s;
    return SymScalar(nullptr);
}

bool has_sym_signed_target_distance(const edge& e) {
    // The cases of sym_signed_target_distance, in its order.
    const gobject* a = e.first();
    const gobject* b = e.second();
    if (!a || !b) return false;
    if (IsRoundObject(*a) && IsRoundObject(*b)) {
        const int32_t type = e.type_code();
        return type == gtype::kIncidence || type == gtype::kTangency || type == gtype::kDistance;
    }
    const bool roundAndStraight =
        (IsRoundObject(*a) && IsStraightObject(*b)) || (IsStraightObject(*a) && IsRoundObject(*b));
    return roundAndStraight || (IsStraightObject(*a) && IsStraightObject(*b));
}

void StoreSymbolicLine(gobject& output, const SymLine& line) {
    OutputPart(output).set_line(line);
    output.set_flag(gflag::kSymbolicValueKnown, true);
}

void ForgetSymbolicValue(gobject& output) { output.set_flag(gflag::kSymbolicValueKnown, false); }

// --- SymConstructLD ---------------------------------------------------------------------

SymConstructLD::SymConstructLD(SymGeometricSolver* solver, gobject* output, gobject* distanceEdge)
    : construct_l_d(output, distanceEdge), SymConstruction(solver) {}

void SymConstructLD::evaluate() {
    construct_l_d::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    const edge& e = EdgeOf(distance_edge());
    const gobject& ref = *reference();
    SymScalar d = sym_signed_target_distance(e, side_sign());
    if (d.IsEmpty()) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    if (IsRoundObject(ref)) {
        const s_line drawn = out.as_line();
        const SymPoint p = ExactCentre(ref);
        StoreSymbolicLine(out, is_incidence_edge(e)
                                   ? solver()->LineThroughPointFree(p, d, drawn)
                                   : solver()->LineAtDistanceFromPointFree(p, d, drawn));
        return;
    }
    if (IsStraightObject(ref)) {
        // As the numeric step: the side is measured from the second end's line.
        if (e.first() == &out) d = -d;
        StoreSymbolicLine(out, solver()->ParallelAtDistance(ExactLine(ref), d));
        return;
    }
    mark_undefined();
    ForgetSymbolicValue(out);
}

// --- SymConstructLParallelD -------------------------------------------------------------

SymConstructLParallelD::SymConstructLParallelD(SymGeometricSolver* solver, gobject* output,
                                               gobject* distanceEdge)
    : construct_l_parallel_d(output, distanceEdge), SymConstruction(solver) {}

void SymConstructLParallelD::evaluate() {
    construct_l_parallel_d::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    const SymScalar value = SymbolicEdgeValue(*distance_edge());
    const SymScalar s = side_sign() < 0 ? -value : value;
    const SymLine parallel = solver()->ParallelAtDistance(ExactLine(*reference_line()), s);
    StoreSymbolicLine(out, normals_agree() ? parallel : parallel.Reversed());
}

// --- SymConstructLDD --------------------------------------------------------------------

SymConstructLDD::SymConstructLDD(SymGeometricSolver* solver, gobject* output, gobject* edge1,
                                 gobject* edge2)
    : construct_l_d_d(output, edge1, edge2), SymConstruction(solver) {}

void SymConstructLDD::evaluate() {
    construct_l_d_d::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    const gobject& r1 = *reference(1);
    const gobject& r2 = *reference(2);
    const edge& e1 = EdgeOf(distance_edge(1));
    const edge& e2 = EdgeOf(distance_edge(2));
    // The exact distances and centres are built where they are used: a numeric-only run
    // leaves the cases below before it needs them.
    if (!IsRoundObject(r1) || !IsRoundObject(r2) || !has_sym_signed_target_distance(e1) ||
        !has_sym_signed_target_distance(e2)) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    if (is_incidence_edge(e1) && is_incidence_edge(e2)) {
        if (solver()->NumericOnly()) return ForgetSymbolicValue(out);
        const SymPoint p1 = ExactCentre(r1);
        const SymPoint p2 = ExactCentre(r2);
        if (through_met_ends()) return StoreSymbolicLine(out, SymGSegment::exact_met_ends_line(p1));
        // The normal turned counter-clockwise from p1 -> p2, as the numeric step's orientation
        // +1 reads it.
        SymLine through = solver()->LineThroughPoints(p1, p2);
        if (orientation_sign() <= 0) through = through.Reversed();
        // A line already through both points keeps the figure's results in its terms; it is
        // turned to the normal the drawn line has.
        SymLine joining;
        if (solver()->Variables().ExistingJoiningLine(reference(1), reference(2), &out, joining)) {
            const bool agrees =
                Dot(joining.Normal().ToNumeric(), through.Normal().ToNumeric()) > HBReal(0.0);
            through = agrees ? joining : joining.Reversed();
        }
        StoreSymbolicLine(out, through);
        return;
    }
    // A point on a circle and a line touching that circle: the tangent at the point. Its
    // normal runs along the radius, pointing away from the centre's side of the drawn line.
    const bool incidenceThenTangency = is_incidence_edge(e1) && e2.type_code() == gtype::kTangency;
    const bool tangencyThenIncidence = e1.type_code() == gtype::kTangency && is_incidence_edge(e2);
    if (incidenceThenTangency || tangencyThenIncidence) {
        const gobject& onCircle = incidenceThenTangency ? r1 : r2;
        const gobject& circle = incidenceThenTangency ? r2 : r1;
        if (circle.value_kind() == gtype::kCircle &&
            IsJoinedBy(onCircle, circle, gtype::kIncidence)) {
            if (solver()->NumericOnly()) return ForgetSymbolicValue(out);
            const SymPoint e = ExactCentre(onCircle);
            const SymPoint c = ExactCentre(circle);
            // Along the radius: the known direction from the centre to the point when the
            // provider relates them, else the difference of the two positions.
            SymVector radial(e.X() - c.X(), e.Y() - c.Y(), false);
            SymScalar angle(nullptr);
            const auto* round = dynamic_cast<const gcircle*>(&circle);
            gobject* centre = round ? round->centre_object() : nullptr;
            gobject* point = incidenceThenTangency ? reference(1) : reference(2);
            if (centre && solver()->Variables().DirectionBetween(centre, point, angle)) {
                radial = SymVector(std::make_unique<SymPolarVector>(SymScalar(1), angle));
            }
            SymLine tangent(radial, SymVector(e));
            if (SignedDistance(circle.as_point(), out.as_line()) > HBReal(0.0)) {
                tangent = tangent.Reversed();
            }
            StoreSymbolicLine(out, tangent);
            return;
        }
    }
    // Two points the figure already spaces by an exact distance: the solver writes the line
    // with that distance instead of the difference of their coordinates.
    SymScalar known(nullptr);
    const bool bothPoints = r1.value_kind() == gtype::kPoint && r2.value_kind() == gtype::kPoint;
    const bool haveKnown =
        bothPoints && solver()->Variables().RelationQueries(reference(1), reference(2), known);
    const SymScalar d1 = sym_signed_target_distance(e1, side_sign(1));
    const SymScalar d2 = sym_signed_target_distance(e2, side_sign(2));
    const SymPoint p1 = ExactCentre(r1);
    const SymPoint p2 = ExactCentre(r2);
    int status = 0;
    const SymLine line = solver()->LineAtDistancesFromTwoPoints(
        p1, d1, p2, d2, orientation_sign() > 0 ? 1 : -1, status, haveKnown ? &known : nullptr);
    if (status != 0) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    StoreSymbolicLine(out, line);
}

// --- SymConstructLA ---------------------------------------------------------------------

SymConstructLA::SymConstructLA(SymGeometricSolver* solver, gobject* output, gobject* angleEdge)
    : construct_l_a(output, angleEdge), SymConstruction(solver) {}

void SymConstructLA::evaluate() {
    construct_l_a::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined) || !reference_line()) return ForgetSymbolicValue(out);
    const SymScalar turn = RotationAngle(EdgeOf(angle_edge()), orientation());
    // The offset is free: a new d valued at the drawn line's constant.
    StoreSymbolicLine(
        out, solver()->LineAtAngleFree(ExactLine(*reference_line()), turn, Unit(out.as_line()).c));
}

// --- SymConstructLDir -------------------------------------------------------------------

SymConstructLDir::SymConstructLDir(SymGeometricSolver* solver, gobject* output,
                                   gobject* directionEdge)
    : construct_l_dir(output, directionEdge), SymConstruction(solver) {}

void SymConstructLDir::evaluate() {
    construct_l_dir::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    SymVector v = ExactDirection(*direction_edge());
    if (orientation_sign() < 0) v = SymScalar(-1) * v;
    StoreSymbolicLine(out, solver()->LineWithDirectionFree(v, Unit(out.as_line()).c));
}

// --- SymConstructLAD --------------------------------------------------------------------

SymConstructLAD::SymConstructLAD(SymGeometricSolver* solver, gobject* output, gobject* angleEdge,
                                 gobject* distanceEdge)
    : construct_l_a_d(output, angleEdge, distanceEdge), SymConstruction(solver) {}

void SymConstructLAD::evaluate() {
    construct_l_a_d::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    const edge& distance = EdgeOf(distance_edge());
    const SymScalar d = sym_signed_target_distance(distance, side_sign());
    if (d.IsEmpty() || !IsStraightObject(*reference_line()) || !IsRoundObject(*reference())) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    const SymScalar turn = RotationAngle(EdgeOf(angle_edge()), orientation());
    const SymLine line = ExactLine(*reference_line());
    const SymPoint p = ExactCentre(*reference());
    if (is_incidence_edge(distance)) {
        KeepDistanceOfSegmentEnd(turn);
        StoreSymbolicLine(out, solver()->LineAtAngle(line, turn, p));
        return;
    }
    StoreSymbolicLine(out, solver()->LineAtAngleAndDistanceFromPoint(line, turn, p, d));
}

void SymConstructLAD::KeepDistanceOfSegmentEnd(const SymScalar& turn) {
    // The line through P at an angle to a segment PQ: when |PQ| = l is known exactly, Q lies
    // at l sin(turn) from the new line, an exact relation later steps can use.
    auto* segment = dynamic_cast<gsegment*>(reference_line());
    gobject* p = reference();
    if (!segment || segment->type_code() != gtype::kSegment || !segment->is_defining_object(*p)) {
        return;
    }
    gobject* q =
        segment->first_endpoint() == p ? segment->second_endpoint() : segment->first_endpoint();
    if (!q || q == p || !q->has_flag(gflag::kSymbolicValueKnown)) return;
    SymbolicVariableProvider& provider = solver()->Variables();
    SymScalar length(nullptr);
    if (!provider.RelationQueries(p, q, length)) return;
    SymScalar apart = length * Sin(turn, false);
    const HBReal drawn = SignedDistance(q->as_point(), output_object()->as_line());
    if (apart.Value() * drawn < HBReal(0.0)) apart = -apart;
    provider.AddHelperDistance(q, output_object().get(), apart);
}

// --- SymConstructLDirD ------------------------------------------------------------------

SymConstructLDirD::SymConstructLDirD(SymGeometricSolver* solver, gobject* output,
                                     gobject* directionEdge, gobject* distanceEdge)
    : construct_l_dir_d(output, directionEdge, distanceEdge), SymConstruction(solver) {}

void SymConstructLDirD::evaluate() {
    construct_l_dir_d::evaluate();
    gobject& out = *output_object();
    if (!out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    const SymScalar d = sym_signed_target_distance(EdgeOf(distance_edge()), side_sign());
    if (d.IsEmpty() || !IsRoundObject(*reference())) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    SymVector v = ExactDirection(*direction_edge());
    if (orientation_sign() < 0) v = SymScalar(-1) * v;
    StoreSymbolicLine(out, solver()->LineWithDirectionAndDistance(v, ExactCentre(*reference()), d));
}

// --- SymConstructLEquation --------------------------------------------------------------

SymConstructLEquation::SymConstructLEquation(SymGeometricSolver* solver, gobject* output,
                                             gobject* equationEdge)
    : construct_l_equation(output, equationEdge), SymConstruction(solver) {}

void SymConstructLEquation::evaluate() {
    construct_l_equation::evaluate();
    gobject& out = *output_object();
    const auto* equation = dynamic_cast<const SymLineEquation*>(equation_edge());
    if (!equation) return ForgetSymbolicValue(out);
    const SymLine& line = equation->symbolic_line();
    StoreSymbolicLine(out, reversed() ? line.Reversed() : line);
}

// --- Exact angle and direction inputs shared with the tangent steps ------------------------

SymScalar SymRotationAngle(const edge& angleEdge, int32_t orientation) {
    return RotationAngle(angleEdge, orientation);
}

SymVector SymExactDirection(const gobject& directionEdge) { return ExactDirection(directionEdge); }

}  // namespace qb
