/*
 * Solves exactly the circle that the numeric three-condition step has just drawn. evaluate()
 * snapshots each edge and its reference as a Condition, along with the edges joining the
 * references to one another, then runs the numeric step. Solve() translates the conditions into
 * solver inputs, sorts the references into lines and round objects, and picks a routine by how
 * many lines there are, trying special tangent configurations before the general ones. The result
 * is compared with the drawn circle, and the opposite branch is tried if it fails or disagrees.
 * The output's symbolic-value flag is set only after an exact circle is stored.
 */
#include "engine/construct/sym_construct_cddd.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/construct/step_objects.h"
#include "engine/construct/sym_line_constructions.h"
#include "engine/construct/sym_step_inputs.h"
#include "engine/graph/graph_queries.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

namespace {

using Condition = SymConstructCDDD::Condition;
using EdgeKind = SymConstructCDDD::EdgeKind;
using ReferenceKind = SymConstructCDDD::ReferenceKind;

bool IsLine(const Condition& c) { return c.kind == ReferenceKind::Line; }
bool IsTangency(const Condition& c) { return c.edge == EdgeKind::Tangency; }
bool IsIncidence(const Condition& c) { return c.edge == EdgeKind::Incidence; }

}  // namespace

// Fills the line or the circle, whichever the kind calls for, and leaves the other at its default.
// The edge value, side sign and circumference flag also keep their defaults, so a caller with a
// distance edge or another side must set them afterwards.
Condition Condition::FromObject(const SymBasicGeomObj& object, ReferenceKind kind, EdgeKind edge) {
    Condition c;
    c.kind = kind;
    c.edge = edge;
    if (kind == ReferenceKind::Line)
        c.line = object.ToSymLine();
    else if (kind == ReferenceKind::Circle)
        c.circle = object.ToSymCircle();
    else
        c.circle = SymCircle(object.ToSymPoint(), SymScalar(0));
    return c;
}

SymConstructCDDD::SolverCondition SymConstructCDDD::Translate(const Condition& c) {
    SolverCondition out;
    // Incidence and tangency both count as distance 0; what tells them apart for the solver is the
    // side code and, for circles, the radius added below.
    out.distance = c.edge == EdgeKind::Distance ? c.value : SymScalar(0);
    // The solver's line side is opposite to the stored sign. With sideSign +1, distance 2 and
    // constructed radius 3, the line condition becomes n.X + c = -5|n|.
    out.lineSide = -c.sideSign;
    if (c.kind == ReferenceKind::Circle) {
        // The condition holds for the reference's centre, so its radius plays no part and the
        // distance stays as it is.
        if (!c.circumference) {
            out.sideCode = 0;
        } else {
            // The circle's radius shifts the distance to its centre.
            const SymScalar radius = c.circle.Radius();
            // Example with reference radius 5 and distance 2. Inside the reference, the distance
            // becomes 3 and the centres lie 3 - r apart for constructed radius r. If the
            // constructed circle encloses the reference, it becomes 7 with code -1, giving r - 7.
            // With sideSign -1 it is 7 with code +1, giving r + 7.
            const bool inside = c.sideSign >= 0 && c.referenceHoldsOutput;
            out.distance = inside ? radius - out.distance : radius + out.distance;
            out.sideCode = c.sideSign > 0 ? -1 : 1;
        }
    } else {
        // Code 1 measures from the constructed circumference, so an incident point at distance 0
        // gives |X - P| = r. Code 0 places the constructed centre itself at the distance.
        out.sideCode = c.circumference ? 1 : 0;
    }
    return out;
}

SymCircle SymConstructCDDD::Solve(SymGeometricSolver& solver,
                                  const std::array<Condition, 3>& conditions,
                                  const ReferenceEdges& edges, int branch, const s_point& q,
                                  int& status) {
    status = 0;
    std::array<SolverCondition, 3> t;
    for (int i = 0; i < 3; ++i) t[i] = Translate(conditions[i]);
    std::vector<int> points, lines;
    // Circles go in with the points, since both are handled through a centre. Indices keep the
    // order of the conditions, and they index conditions, t and edges alike.
    for (int i = 0; i < 3; ++i) (IsLine(conditions[i]) ? lines : points).push_back(i);
    // Meaningful for point and circle references only; a line reference leaves its circle unset.
    const auto position = [&](int i) { return conditions[i].circle.Centre(); };
    const bool allTangent =
        IsTangency(conditions[0]) && IsTangency(conditions[1]) && IsTangency(conditions[2]);
    // Needs all three pairs of references to touch. The two-line case below does not use it,
    // because there only the round object has to touch each line.
    const bool pairwiseTouching =
        edges.touching[0][1] && edges.touching[0][2] && edges.touching[1][2];

    // The line sides and side codes are enough to select the circle here, so neither branch nor q
    // is passed on.
    if (lines.size() == 3) {
        const auto& [a, b, c] = t;
        return solver.CircleAtDistancesFromThreeLines(
            conditions[0].line, a.distance, a.sideCode, a.lineSide, conditions[1].line, b.distance,
            b.sideCode, b.lineSide, conditions[2].line, c.distance, c.sideCode, c.lineSide, status);
    }
    if (lines.size() == 2) {
        const int p = points[0], l1 = lines[0], l2 = lines[1];
        if (edges.touching[p][l1] && edges.touching[p][l2] && allTangent) {
            // Along L1's numeric unit direction: on which side of C the circle is drawn.
            const s_vector n = conditions[l1].line.Normal().ToNumeric();
            const s_point c = conditions[p].circle.Centre().ToNumericPoint();
            // Dot product of q - C with the normal turned a quarter counter-clockwise; only its
            // sign is used. For n = (0, 1) and q - C = (3, 0) it is -3, so -1 is passed. Zero also
            // gives -1.
            const double along =
                -n.y.GetValue() * (q.x - c.x).GetValue() + n.x.GetValue() * (q.y - c.y).GetValue();
            return solver.CircleTangentToTwoLinesAndCircle(conditions[p].circle,
                                                           conditions[l1].line, along > 0 ? 1 : -1,
                                                           conditions[l2].line, status);
        }
        return solver.CircleAtDistancesFromPointAndTwoLines(
            position(p), t[p].distance, t[p].sideCode, conditions[l1].line, t[l1].distance,
            t[l1].sideCode, t[l1].lineSide, edges.incident[p][l1], conditions[l2].line,
            t[l2].distance, t[l2].sideCode, t[l2].lineSide, edges.incident[p][l2], branch, status,
            false);
    }
    if (lines.size() == 1) {
        const int a = points[0], b = points[1], l = lines[0];
        // When one of the two points already lies on the tangent line, it must be the point of
        // contact. It is passed first and the other point second. If neither lies on the line,
        // control falls through to the general routine.
        if (IsIncidence(conditions[a]) && IsIncidence(conditions[b]) && IsTangency(conditions[l])) {
            if (edges.incident[a][l])
                return solver.CircleTangentAtPointThroughPoint(position(a), position(b),
                                                               conditions[l].line, status);
            if (edges.incident[b][l])
                return solver.CircleTangentAtPointThroughPoint(position(b), position(a),
                                                               conditions[l].line, status);
        }
        if (pairwiseTouching && allTangent)
            return solver.CircleTangentToTwoTouchingCirclesAndLine(
                conditions[a].circle, t[a].sideCode, conditions[b].circle, t[b].sideCode,
                conditions[l].line, status);
        return solver.CircleAtDistancesFromTwoPointsAndLine(
            position(a), t[a].distance, t[a].sideCode, position(b), t[b].distance, t[b].sideCode,
            conditions[l].line, t[l].distance, t[l].sideCode, t[l].lineSide, branch, status, false);
    }
    // Incidence alone is not enough: the reference must also be a point, since the three-point
    // routine receives only positions and would lose a circle's radius.
    bool throughPoints = true;
    for (const Condition& c : conditions)
        throughPoints = throughPoints && IsIncidence(c) && c.kind == ReferenceKind::Point;
    // This routine takes no status, so the caller sees the 0 set at the start.
    if (throughPoints)
        return solver.CircleThroughThreePoints(position(0), position(1), position(2));
    if (pairwiseTouching && allTangent)
        return solver.CircleTangentToThreeTouchingCircles(
            conditions[0].circle, t[0].sideCode, conditions[1].circle, t[1].sideCode,
            conditions[2].circle, t[2].sideCode, branch, q, status);
    // The general solver counts the side codes the other way round.
    return solver.CircleAtDistancesFromThreeCircles(
        position(0), t[0].distance, -t[0].sideCode, position(1), t[1].distance, -t[1].sideCode,
        position(2), t[2].distance, -t[2].sideCode, branch, 0, status, false);
}

// --- SymConstructCDDD -------------------------------------------------------------------

SymConstructCDDD::SymConstructCDDD(SymGeometricSolver* solver, gobject* output, gobject* edge1,
                                   gobject* edge2, gobject* edge3)
    : construct_c_d_d_d(output, edge1, edge2, edge3), SymConstruction(solver) {}

namespace {

SymConstructCDDD::Condition ConditionOf(const edge& e, const gobject& output,
                                        const gobject& reference, int32_t side) {
    // Straightness is tested first, so segments count as lines. Whatever is neither straight nor a
    // circle is treated as a point.
    const ReferenceKind kind = IsStraightObject(reference)                ? ReferenceKind::Line
                               : reference.value_kind() == gtype::kCircle ? ReferenceKind::Circle
                                                                          : ReferenceKind::Point;
    // An edge type other than incidence or tangency is read as a distance.
    const EdgeKind edgeKind = e.type_code() == gtype::kIncidence  ? EdgeKind::Incidence
                              : e.type_code() == gtype::kTangency ? EdgeKind::Tangency
                                                                  : EdgeKind::Distance;
    Condition c;
    c.kind = kind;
    c.edge = edgeKind;
    if (kind == ReferenceKind::Line) {
        c.line = ExactLine(reference);
    } else {
        c.circle = SymCircle(ExactCentre(reference), ExactRadius(reference));
    }
    // Falls back to the edge's numeric value when it has no exact one. It is filled for each edge
    // kind, but Translate reads it only for distances.
    c.value = SymbolicEdgeValue(e);
    // For a circle reference the question is whether the edge counts the reference's own radius;
    // for a point or line, whether it counts the output's.
    c.circumference = kind == ReferenceKind::Circle ? edge_counts_radius(e, reference)
                                                    : edge_counts_radius(e, output);
    c.sideSign = side;
    // As the numeric step, against the constructed circle's radius before evaluation.
    c.referenceHoldsOutput = reference.numeric_value() > output.numeric_value();
    return c;
}

}  // namespace

void SymConstructCDDD::evaluate() {
    gobject& out = *output_object();
    // The conditions are read before the numeric step moves the circle: its rules compare
    // the references with the radius the circle had.
    std::array<Condition, 3> conditions;
    ReferenceEdges joins;
    // With a reference missing, the loop is skipped, but the numeric step still runs and the
    // output only loses its symbolic value.
    const bool referencesKnown = reference(0) && reference(1) && reference(2);
    for (int i = 0; referencesKnown && i < 3; ++i) {
        conditions[i] = ConditionOf(EdgeOf(distance_edge(i)), out, *reference(i), side_sign(i));
        // Both orders of each pair are filled because Solve indexes by role, not by size: with
        // lines at 0 and 1 and a point at 2, it reads [2][0] and [2][1].
        for (int j = 0; j < 3; ++j) {
            if (i == j) continue;
            joins.touching[i][j] = IsJoinedBy(*reference(i), *reference(j), gtype::kTangency);
            joins.incident[i][j] = IsJoinedBy(*reference(i), *reference(j), gtype::kIncidence);
        }
    }
    construct_c_d_d_d::evaluate();
    // Clearing the flag matters here, as a value from an earlier evaluation would otherwise still
    // pass for current.
    if (!referencesKnown || !out.has_flag(gflag::kDefined)) return ForgetSymbolicValue(out);
    const s_circle drawn = out.as_circle();
    // The branch the numeric step used, or the other one when the exact routines count
    // the two solutions the other way round: the exact circle is the drawn one.
    int status = 0;
    SymCircle circle =
        SymConstructCDDD::Solve(*solver(), conditions, joins, branch_sign(), drawn.center, status);
    // A solved circle can still be the wrong one of two solutions, so status 0 alone does not end
    // the search.
    if (status != 0 || !ExactCircleAgreesWithDrawn(circle, drawn)) {
        int other = 0;
        SymCircle second = SymConstructCDDD::Solve(*solver(), conditions, joins, -branch_sign(),
                                                   drawn.center, other);
        // The second circle replaces the first only if it solved and matches the drawing;
        // otherwise the first circle and its status stand.
        if (other == 0 && ExactCircleAgreesWithDrawn(second, drawn)) {
            circle = second;
            status = 0;
        }
    }
    // An unsolved exact step marks the output undefined even though the numeric step managed to
    // draw it.
    if (status != 0) {
        mark_undefined();
        return ForgetSymbolicValue(out);
    }
    OutputPart(out).set_circle(circle);
    out.set_flag(gflag::kSymbolicValueKnown, true);
}

}  // namespace qb
