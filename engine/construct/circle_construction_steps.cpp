#include "engine/construct/circle_construction_steps.h"

#include <algorithm>
#include <limits>

#include "engine/construct/locus_routines.h"
#include "engine/construct/step_objects.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/circle_intersections.h"
#include "engine/numeric/circles_from_conditions.h"
#include "engine/numeric/curve_intersections.h"
#include "engine/numeric/line_constructions.h"

namespace qb {

// --- Shared routines -------------------------------------------------------------------------

bool is_incidence_edge(const gobject& e) { return e.type_code() == gtype::kIncidence; }

bool circles_apart(const s_circle& c1, const s_circle& c2) {
    // Distance answers 0 for a difference that is not a number; such a distance is
    // indeterminate, and an indeterminate distance counts as apart.
    const s_vector between = c2.center - c1.center;
    if (!between.x.IsFinite() || !between.y.IsFinite()) return true;
    const HBReal d = Distance(c1.center, c2.center);
    return !(d < c1.radius) && !(d < c2.radius);
}

int32_t distance_edge_side(const edge& e) {
    const gobject& a = *e.first();
    const gobject& b = *e.second();
    if (IsRoundObject(a) && IsStraightObject(b)) {
        return SignedDistance(a.as_point(), b.as_line()) < HBReal(0.0) ? 1 : -1;
    }
    if (IsStraightObject(a) && IsRoundObject(b)) {
        return SignedDistance(b.as_point(), a.as_line()) < HBReal(0.0) ? 1 : -1;
    }
    if (IsStraightObject(a) && IsStraightObject(b)) {
        return ParallelLinesDistance(b.as_line(), a.as_line()) < HBReal(0.0) ? 1 : -1;
    }
    if (IsRoundObject(a) && IsRoundObject(b)) {
        return circles_apart(a.as_circle(), b.as_circle()) ? -1 : 1;
    }
    return -1;
}

HBReal signed_target_distance(const edge& e, int32_t side) {
    const gobject& a = *e.first();
    const gobject& b = *e.second();
    const HBReal d = e.edge_result_value();
    const int32_t type = e.type_code();
    if (IsRoundObject(a) && IsRoundObject(b)) {
        const HBReal ra = a.numeric_value();
        const HBReal rb = b.numeric_value();
        switch (type) {
            case gtype::kIncidence:
                return a.value_kind() == gtype::kCircle ? ra : rb;
            case gtype::kTangency:
                return side > 0 ? HBReal::Abs(ra - rb) : HBReal::Abs(ra + rb);
            case gtype::kDistance:
                return side > 0 ? HBReal::Abs(ra - rb) - d : HBReal::Abs(ra + rb) + d;
            default:
                return HBReal(0.0);
        }
    }
    const bool roundAndStraight = IsRoundObject(a) && IsStraightObject(b);
    if (roundAndStraight || (IsStraightObject(a) && IsRoundObject(b))) {
        const HBReal r = (roundAndStraight ? a : b).numeric_value();
        HBReal value;
        if (type == gtype::kTangency) {
            value = r;
        } else if (type == gtype::kDistance) {
            value = d + r;
        } else {
            return d;
        }
        return side > 0 ? -value : value;
    }
    if (IsStraightObject(a) && IsStraightObject(b)) return side > 0 ? -d : d;
    return HBReal(0.0);
}

namespace {

// The circle classes: the circle drawn from two points (5), the circle known by its value
// (4), and the reserved code 1.
bool IsCircleClass(int32_t typeCode) {
    return typeCode == gtype::kCircle || typeCode == gtype::kBasicCircle || typeCode == 1;
}

}  // namespace

bool edge_counts_radius(const edge& e, const gobject& object) {
    if (!IsCircleClass(object.type_code())) return false;
    if (!is_incidence_edge(e)) return true;
    const gobject* other = e.other_end(&object);
    if (!other) return true;
    const int32_t code = other->type_code();
    return !(IsCircleClass(code) || code == gtype::kLine || code == gtype::kSegment ||
             code == gtype::kVector);
}

HBReal condition_offset(const edge& e, const gobject& output, const gobject& reference,
                        int32_t side) {
    const HBReal d = e.edge_result_value();
    if (IsRoundObject(reference)) {
        if (!edge_counts_radius(e, reference)) return d;
        const HBReal r = reference.numeric_value();
        if (side < 0) return r + d;
        // One circle inside the other, the gap d between them: |X - P| = |R - (r - d)| when
        // the reference holds the output, |R - (r + d)| when the output holds the
        // reference (the inner case of radius_coefficient).
        return r > output.numeric_value() ? r - d : r + d;
    }
    if (IsStraightObject(reference)) return d;
    return HBReal(0.0);
}

int32_t radius_coefficient(const edge& e, const gobject& output, int32_t side, bool& inner) {
    const gobject* reference = e.other_end(&output);
    if (reference && reference->value_kind() == gtype::kCircle) {
        if (!edge_counts_radius(e, *reference)) return 0;
        if (side < 1) return 1;
        inner = !(reference->numeric_value() > output.numeric_value());
        return -1;
    }
    return edge_counts_radius(e, output) ? 1 : 0;
}

int32_t target_radius_coefficient(const edge& e, const gobject& output, int32_t side) {
    const gobject& a = *e.first();
    const gobject& b = *e.second();
    const int32_t type = e.type_code();
    if (IsRoundObject(a) && IsRoundObject(b)) {
        const gobject* reference = e.other_end(&output);
        switch (type) {
            case gtype::kIncidence:
                // The target is the radius of the first end that is a circle.
                return &(a.value_kind() == gtype::kCircle ? a : b) == &output ? 1 : 0;
            case gtype::kTangency:
            case gtype::kDistance:
                if (side <= 0 || reference == nullptr) return 1;
                // |R - r|: it grows with R while the output is the larger circle.
                return output.numeric_value() < reference->numeric_value() ? -1 : 1;
            default:
                return 0;
        }
    }
    const bool roundAndStraight = IsRoundObject(a) && IsStraightObject(b);
    if (roundAndStraight || (IsStraightObject(a) && IsRoundObject(b))) {
        if (type != gtype::kTangency && type != gtype::kDistance) return 0;
        return side > 0 ? -1 : 1;
    }
    return 0;
}

// --- circle_step -----------------------------------------------------------------------------

s_circle circle_step::current_circle() const { return output()->as_circle(); }

void circle_step::write_radius(HBReal r) const {
    s_circle c = current_circle();
    c.radius = r;
    basic_output().set_circle_value(c);
}

void circle_step::store_centre(const s_point& centre) {
    basic_output().store_point(centre);
    record_success();
}

void circle_step::store_circle(const s_circle& c) {
    basic_output().set_circle_value(c);
    record_success();
}

// --- construct_c_d_d -------------------------------------------------------------------------

construct_c_d_d::construct_c_d_d(gobject* output, gobject* edge1, gobject* edge2,
                                 gobject* auxiliary)
    : circle_step(output), edge1_(edge1), edge2_(edge2), auxiliary_(auxiliary) {
    derive();
}

edge& construct_c_d_d::edge1() const { return static_cast<edge&>(*edge1_); }
edge& construct_c_d_d::edge2() const { return static_cast<edge&>(*edge2_); }

void construct_c_d_d::derive() {
    reference1_ = HBGObject(edge1().other_end(output()));
    reference2_ = HBGObject(edge2().other_end(output()));
    derive_centre_branch();
    side1_ = distance_edge_side(edge1());
    side2_ = distance_edge_side(edge2());
}

int32_t construct_c_d_d::centre_branch_of(const gobject& circleLike) const {
    const s_point c = circleLike.as_point();
    const gobject& r1 = reference(1);
    const gobject& r2 = reference(2);
    const bool round1 = IsRoundObject(r1);
    const bool round2 = IsRoundObject(r2);
    if (round1 && round2) return TwoCentresSide(r1.as_point(), r2.as_point(), c);
    if (round1) return CentreLineSide(r1.as_point(), r2.as_line(), c);
    if (round2) return -CentreLineSide(r2.as_point(), r1.as_line(), c);
    return 1;
}

void construct_c_d_d::derive_centre_branch() {
    const gobject* stand_in =
        auxiliary_ ? static_cast<edge&>(*auxiliary_).other_end(output()) : nullptr;
    int32_t result = centre_branch_of(stand_in ? *stand_in : *output());
    if (stand_in) result = -result;
    if (result != 0) branch_ = result;
}

void construct_c_d_d::forget_kept_branch() { branch_ = 1; }

bool construct_c_d_d::inputs_known() const {
    return IsDefined(reference1_) && IsDefined(reference2_) && IsDefined(edge1_) &&
           IsDefined(edge2_);
}

bool construct_c_d_d::branch_changed(int32_t branch, int32_t side1, int32_t side2) const {
    return (!is_incidence_edge(edge1()) && side1 != side1_) ||
           (!is_incidence_edge(edge2()) && side2 != side2_) || branch != branch_;
}

void construct_c_d_d::prepare() {
    const int32_t branch = branch_, side1 = side1_, side2 = side2_;
    derive();
    if (branch_changed(branch, side1, side2)) set_attention(true);
}

s_point construct_c_d_d::intersect_loci(HBReal d1, HBReal d2, int& status) const {
    const gobject& r1 = reference(1);
    const gobject& r2 = reference(2);
    const s_point c = output()->as_point();
    const bool round1 = IsRoundObject(r1);
    const bool round2 = IsRoundObject(r2);
    if (round1 && round2) {
        return CircleFromTwoDistanceConditions(c, -branch_, d2, r2.as_point(), d1, r1.as_point(),
                                               status);
    }
    if (round1) {
        return CentreFromPointAndLineConditions(-branch_, d2, r2.as_line(), d1, r1.as_point(),
                                                status);
    }
    if (round2) {
        return CentreFromPointAndLineConditions(branch_, d1, r1.as_line(), d2, r2.as_point(),
                                                status);
    }
    return CentreFromTwoLineConditions(c, d2, r2.as_line(), d1, r1.as_line(), status);
}

s_point construct_c_d_d::compute_centre(int& status) const {
    const HBReal d1 = signed_target_distance(edge1(), side1_);
    const HBReal d2 = signed_target_distance(edge2(), side2_);
    if (!d1.IsFinite() || !d2.IsFinite()) {
        status = 2;
        return {};
    }
    return intersect_loci(d1, d2, status);
}

bool construct_c_d_d::falls_on_other_point_of_line(const s_point& place) const {
    if (output()->value_kind() != gtype::kPoint) return false;
    for (const edge* e : {&edge1(), &edge2()}) {
        if (!is_incidence_edge(*e)) continue;
        const gobject* line = e->other_end(output());
        if (line == nullptr || !IsStraightObject(*line) || line->incident_edges() == nullptr) continue;
        for (gobject* live : line->incident_edges()->live()) {
            const auto* incidence = static_cast<const edge*>(live);
            if (!is_incidence_edge(*incidence)) continue;
            const gobject* other = incidence->other_end(line);
            if (other == nullptr || other == output() || other->value_kind() != gtype::kPoint ||
                !other->has_flag(gflag::kDefined)) {
                continue;
            }
            if ((other->as_point() - place).MaxNorm() < HBReal(1e-8)) return true;
        }
    }
    return false;
}

bool construct_c_d_d::stands_there_already(const s_point& place) const {
    return output()->value_kind() == gtype::kPoint && (output()->as_point() - place).MaxNorm() < HBReal(1e-8);
}

void construct_c_d_d::evaluate() {
    int status = 0;
    s_point centre = compute_centre(status);
    if (status != 0) return mark_undefined();
    // A point on a line at a distance from another object has two places. When the one
    // the branch keeps falls on another point of that line, the segment between the two
    // vanishes and with it the direction that placed the line: a triangle would fold its
    // side onto its vertex although the other place meets every condition. The other
    // place is taken when it is a distinct one, and the branch follows it. A point that
    // already stands there keeps its place, though: the figure had it on the other point
    // (as solved before, or as read back from a file or an undo step), and there it meets
    // every condition. Sent to the other place, it left the rest of the figure to be solved
    // about a point moved for no condition: a figure whose constraint was deleted could
    // fail to solve, and stay as it was while a file of it opened solved.
    if (!stands_there_already(centre) && falls_on_other_point_of_line(centre)) {
        branch_ = -branch_;
        int otherStatus = 0;
        const s_point other = compute_centre(otherStatus);
        if (otherStatus == 0 && (other - centre).MaxNorm() >= HBReal(1e-8) && !falls_on_other_point_of_line(other)) {
            centre = other;
        } else {
            branch_ = -branch_;
        }
    }
    store_centre(centre);
}

bool construct_c_d_d::has_solution() const {
    if (!inputs_known()) return false;
    int status = 0;
    compute_centre(status);
    return status == 0;
}

// --- construct_c_d_d_free_radius -------------------------------------------------------------

construct_c_d_d_free_radius::construct_c_d_d_free_radius(gobject* output, gobject* edge1,
                                                         gobject* edge2)
    : construct_c_d_d(output, edge1, edge2, nullptr) {}

void construct_c_d_d_free_radius::prepare() {
    construct_c_d_d::prepare();
    radius_ = output()->numeric_value();
}

namespace {

// Shifts the radius by t so that two loci meet: the first test that holds decides, a
// divisor of 0 changes nothing. (dA, kA) and (dB, kB) are the two conditions' distances and
// radius coefficients; D the distance between their references.
void ShiftToMeet(HBReal D, HBReal& dA, int32_t kA, HBReal& dB, int32_t kB, HBReal& r,
                 bool threeTests) {
    int32_t divisor = 0;
    HBReal t;
    if (D > dA + dB) {
        divisor = kA + kB;
        t = D - dA - dB;
    } else if (dA > D + dB) {
        divisor = kA - kB;
        t = D - dA + dB;
    } else if (threeTests && dB > D + dA) {
        divisor = kB - kA;
        t = D + dA - dB;
    } else {
        return;
    }
    if (divisor == 0) return;
    t = t / HBReal(static_cast<double>(divisor));
    dA = dA + HBReal(static_cast<double>(kA)) * t;
    dB = dB + HBReal(static_cast<double>(kB)) * t;
    r = r + t;
}

}  // namespace

s_point construct_c_d_d_free_radius::compute(HBReal& radius, int& status) const {
    HBReal d1 = signed_target_distance(edge1(), side_sign(1));
    HBReal d2 = signed_target_distance(edge2(), side_sign(2));
    const int32_t k1 = target_radius_coefficient(edge1(), *output(), side_sign(1));
    const int32_t k2 = target_radius_coefficient(edge2(), *output(), side_sign(2));
    if (!d1.IsFinite() || !d2.IsFinite()) {
        status = 2;
        return {};
    }
    const gobject& r1 = reference(1);
    const gobject& r2 = reference(2);
    if (IsRoundObject(r1) && IsRoundObject(r2)) {
        ShiftToMeet(Distance(r1.as_point(), r2.as_point()), d1, k1, d2, k2, radius, true);
    } else if (IsRoundObject(r1)) {
        ShiftToMeet(SignedDistance(r1.as_point(), r2.as_line()), d2, k2, d1, k1, radius, false);
    } else if (IsRoundObject(r2)) {
        ShiftToMeet(SignedDistance(r2.as_point(), r1.as_line()), d1, k1, d2, k2, radius, false);
    }
    return intersect_loci(d1, d2, status);
}

void construct_c_d_d_free_radius::evaluate() {
    write_radius(radius_);
    HBReal r = radius_;
    int status = 0;
    const s_point centre = compute(r, status);
    if (status != 0) return mark_undefined();
    store_centre(centre);
    write_radius(r);
}

bool construct_c_d_d_free_radius::has_solution() const {
    if (!inputs_known()) return false;
    // The test starts from the radius of the last prepare, as evaluate does, and gives the
    // output its radius back: the engine asks after a run whether the plan's steps have
    // solutions, and that question must not undo the radius the run solved (two circles
    // made tangent would lose the radius that makes them touch).
    const HBReal former = output()->numeric_value();
    write_radius(radius_);
    HBReal r = radius_;
    int status = 0;
    compute(r, status);
    write_radius(former);
    return status == 0;
}

// --- construct_c_d_d_radius ------------------------------------------------------------------

construct_c_d_d_radius::construct_c_d_d_radius(gobject* output, gobject* edge1, gobject* edge2,
                                               gobject* radiusEdge)
    : construct_c_d_d(output, edge1, edge2, nullptr), radiusEdge_(radiusEdge) {}

bool construct_c_d_d_radius::inputs_known() const {
    return IsDefined(radiusEdge_) || construct_c_d_d::inputs_known();
}

void construct_c_d_d_radius::evaluate() {
    const HBReal r = radiusEdge_->result_value();
    if (!r.IsFinite()) return mark_undefined();
    write_radius(r);
    construct_c_d_d::evaluate();
}

bool construct_c_d_d_radius::has_solution() const {
    if (!inputs_known()) return false;
    const HBReal former = output()->numeric_value();
    write_radius(radiusEdge_->result_value());
    const bool found = construct_c_d_d::has_solution();
    write_radius(former);
    return found;
}

// --- construct_c_d_d_d -----------------------------------------------------------------------

// One distance condition of the three: the reference's centre or line, the offset, the
// radius coefficient and the side sign of its edge.
struct construct_c_d_d_d::condition {
    bool round = false;
    s_point centre;
    s_line line;
    HBReal offset;
    int32_t coefficient = 0;
    int32_t side = -1;
};

construct_c_d_d_d::construct_c_d_d_d(gobject* output, gobject* edge1, gobject* edge2,
                                     gobject* edge3)
    : circle_step(output), edges_{HBGObject(edge1), HBGObject(edge2), HBGObject(edge3)} {
    derive();
}

bool construct_c_d_d_d::conditions(condition (&out)[3]) const {
    condition all[3];
    for (int i = 0; i < 3; ++i) {
        const edge& e = static_cast<const edge&>(*edges_[i]);
        const gobject& reference = *references_[i];
        condition& c = all[i];
        c.round = IsRoundObject(reference);
        if (!c.round && !IsStraightObject(reference)) return false;
        if (c.round) {
            c.centre = reference.as_point();
        } else {
            c.line = reference.as_line();
        }
        c.side = side_[i];
        c.offset = condition_offset(e, *output(), reference, side_[i]);
        bool inner = false;
        c.coefficient = radius_coefficient(e, *output(), side_[i], inner);
        if (!c.offset.IsFinite()) return false;
    }
    // The round references first, in their order, then the straight ones.
    std::stable_partition(std::begin(all), std::end(all),
                          [](const condition& c) { return c.round; });
    std::copy(std::begin(all), std::end(all), std::begin(out));
    return true;
}

int32_t construct_c_d_d_d::derive_branch() const {
    // The kernel's side tests pick between the two candidates by the first candidate's side
    // only, and both candidates can lie on one side (two centres on the bisector of two
    // points, both on one side of the line through them). So the branch is the sign whose
    // circle is nearest to the present one: evaluating right after this gives back the
    // circle the figure is on.
    const s_circle now = current_circle();
    int32_t best = branch_;
    double bestGap = std::numeric_limits<double>::infinity();
    for (const int32_t branch : {1, -1}) {
        int status = 0;
        const s_circle candidate = compute(branch, status);
        if (status != 0) continue;
        const double gap =
            ((candidate.center - now.center).MaxNorm() + HBReal::Abs(candidate.radius - now.radius))
                .GetValue();
        if (gap < bestGap) {
            bestGap = gap;
            best = branch;
        }
    }
    return best;
}

void construct_c_d_d_d::derive() {
    for (int i = 0; i < 3; ++i) {
        references_[i] = HBGObject(static_cast<edge&>(*edges_[i]).other_end(output()));
    }
    for (int i = 0; i < 3; ++i) side_[i] = distance_edge_side(static_cast<edge&>(*edges_[i]));
    branch_ = derive_branch();
}

void construct_c_d_d_d::prepare() {
    const int32_t branch = branch_;
    int32_t sides[3];
    std::copy(std::begin(side_), std::end(side_), std::begin(sides));
    derive();
    bool changed = branch != branch_;
    for (int i = 0; i < 3; ++i) {
        if (!is_incidence_edge(*edges_[i]) && sides[i] != side_[i]) changed = true;
    }
    if (changed) set_attention(true);
}

void construct_c_d_d_d::forget_kept_branch() { branch_ = 1; }

bool construct_c_d_d_d::inputs_known() const {
    return IsDefined(references_[0]) && IsDefined(references_[1]) && IsDefined(references_[2]);
}

s_circle construct_c_d_d_d::compute(int32_t branch, int& status) const {
    condition c[3];
    if (!conditions(c)) {
        status = 2;
        return {};
    }
    const int rounds = static_cast<int>(c[0].round) + c[1].round + c[2].round;
    // A round condition that does not involve the radius (coefficient 0) is no cone the
    // kernel's routines take: no circle.
    for (int i = 0; i < rounds; ++i) {
        if (c[i].coefficient == 0) {
            status = 1;
            return {};
        }
    }
    // A straight condition: n.X + c = s (R + offset) with the flag of the coefficient, s the
    // side where the centre lies (the edge's side sign +1 means the negative side).
    int st = 0;
    s_circle result;
    switch (rounds) {
        case 3:
            result = CircleFromThreeDistanceConditions(
                c[0].centre, c[0].offset, -c[0].coefficient, c[1].centre, c[1].offset,
                -c[1].coefficient, c[2].centre, c[2].offset, -c[2].coefficient, branch, &st);
            break;
        case 2:
            result =
                CircleFromTwoPointsAndLine(c[0].centre, c[0].offset, c[0].coefficient, c[1].centre,
                                           c[1].offset, c[1].coefficient, c[2].line, c[2].offset,
                                           c[2].coefficient, -c[2].side, branch, &st);
            break;
        case 1:
            result = CircleAtPointTangentToOneLine(
                c[0].centre, c[0].offset, c[0].coefficient, c[1].line, c[1].offset,
                c[1].coefficient, -c[1].side, c[2].line, c[2].offset, c[2].coefficient,
                -c[2].side, current_circle().center, &st);
            if (st == 0) break;
            result =
                CircleFromPointAndTwoLines(c[0].centre, c[0].offset, c[0].coefficient, c[1].line,
                                           c[1].offset, c[1].coefficient, -c[1].side, c[2].line,
                                           c[2].offset, c[2].coefficient, -c[2].side, branch, &st);
            break;
        default:
            result =
                CircleFromThreeLines(c[0].line, c[0].offset, c[0].coefficient, -c[0].side,
                                     c[1].line, c[1].offset, c[1].coefficient, -c[1].side,
                                     c[2].line, c[2].offset, c[2].coefficient, -c[2].side, &st);
            break;
    }
    status = st;
    return result;
}

void construct_c_d_d_d::evaluate() {
    int status = 0;
    const s_circle result = compute(branch_, status);
    if (status != 0) return mark_undefined();
    store_circle(result);
}

bool construct_c_d_d_d::has_solution() const {
    if (!inputs_known()) return false;
    int status = 0;
    compute(branch_, status);
    return status == 0;
}

// --- construct_c_d and construct_c_d_radius --------------------------------------------------

construct_c_d::construct_c_d(gobject* output, gobject* distanceEdge)
    : circle_step(output), edge_(distanceEdge) {
    derive();
}

void construct_c_d::derive() {
    const edge& e = static_cast<const edge&>(*edge_);
    reference_ = HBGObject(e.other_end(output()));
    side_ = distance_edge_side(e);
}

void construct_c_d::prepare() {
    const int32_t side = side_;
    derive();
    if (!is_incidence_edge(*edge_) && side != side_) set_attention(true);
}

bool construct_c_d::inputs_known() const { return IsDefined(reference_) && IsDefined(edge_); }

void construct_c_d::evaluate() {
    const HBReal d = signed_target_distance(static_cast<const edge&>(*edge_), side_);
    if (!d.IsFinite()) return mark_undefined();
    const s_point c = output()->as_point();
    if (IsRoundObject(*reference_)) {
        store_centre(PointAtDistanceTowards(reference_->as_point(), d, c));
    } else if (IsStraightObject(*reference_)) {
        store_centre(FootOnOffsetLine(reference_->as_line(), d, c));
    } else {
        mark_undefined();
    }
}

construct_c_d_radius::construct_c_d_radius(gobject* output, gobject* distanceEdge,
                                           gobject* radiusEdge)
    : construct_c_d(output, distanceEdge), radiusEdge_(radiusEdge) {}

bool construct_c_d_radius::inputs_known() const {
    return IsDefined(radiusEdge_) || construct_c_d::inputs_known();
}

void construct_c_d_radius::evaluate() {
    const HBReal r = radiusEdge_->result_value();
    if (!r.IsFinite()) return mark_undefined();
    write_radius(r);
    construct_c_d::evaluate();
}

// --- Concentric steps ------------------------------------------------------------------------

construct_c_concentric_d::construct_c_concentric_d(gobject* output, gobject* concentricEdge,
                                                   gobject* distanceEdge)
    : circle_step(output), concentric_(concentricEdge), distance_(distanceEdge) {}

void construct_c_concentric_d::prepare() {
    centre_ = HBGObject(static_cast<edge&>(*concentric_).other_end(output()));
    const edge& e = static_cast<const edge&>(*distance_);
    reference_ = HBGObject(e.other_end(output()));
    side_ = distance_edge_side(e);
    set_attention(false);
}

bool construct_c_concentric_d::inputs_known() const {
    return IsDefined(centre_) && IsDefined(reference_) && IsDefined(distance_);
}

void construct_c_concentric_d::evaluate() {
    if (!centre_ || !reference_) return mark_undefined();
    const edge& e = static_cast<const edge&>(*distance_);
    const HBReal o = condition_offset(e, *output(), *reference_, side_);
    bool inner = false;
    const HBReal k(static_cast<double>(radius_coefficient(e, *output(), side_, inner)));
    if (!IsRoundObject(*centre_) || !o.IsFinite()) return mark_undefined();
    const s_point c = centre_->as_point();
    HBReal radius;
    if (IsRoundObject(*reference_)) {
        const HBReal D = Distance(c, reference_->as_point());
        const HBReal current = output()->numeric_value();
        radius = current > D && current > o ? D + o : k * (D - o);
    } else if (IsStraightObject(*reference_)) {
        radius = k * (HBReal::Abs(SignedDistance(c, reference_->as_line())) - o);
    } else {
        return mark_undefined();
    }
    store_circle(s_circle(c, radius));
}

construct_c_concentric::construct_c_concentric(gobject* output, gobject* concentricEdge)
    : circle_step(output), concentric_(concentricEdge) {}

void construct_c_concentric::prepare() {
    centre_ = HBGObject(static_cast<edge&>(*concentric_).other_end(output()));
    set_attention(false);
}

bool construct_c_concentric::inputs_known() const { return IsDefined(centre_); }

bool construct_c_concentric::place_centre() {
    if (!centre_ || !IsRoundObject(*centre_)) {
        mark_undefined();
        return false;
    }
    store_centre(centre_->as_point());
    return true;
}

void construct_c_concentric::evaluate() { place_centre(); }

construct_c_concentric_radius::construct_c_concentric_radius(gobject* output,
                                                             gobject* concentricEdge,
                                                             gobject* radiusEdge)
    : construct_c_concentric(output, concentricEdge), radiusEdge_(radiusEdge) {}

bool construct_c_concentric_radius::inputs_known() const { return IsDefined(radiusEdge_); }

void construct_c_concentric_radius::evaluate() {
    const HBReal r = radiusEdge_->result_value();
    if (!r.IsFinite()) return mark_undefined();
    write_radius(r);
    place_centre();
}

// --- One-edge steps --------------------------------------------------------------------------

construct_c_radius::construct_c_radius(gobject* output, gobject* radiusEdge)
    : circle_step(output), radiusEdge_(radiusEdge) {}

bool construct_c_radius::inputs_known() const { return IsDefined(radiusEdge_); }

void construct_c_radius::evaluate() {
    const HBReal r = radiusEdge_->result_value();
    if (!r.IsFinite()) return mark_undefined();
    write_radius(r);
    record_success();
}

construct_c_coordinates::construct_c_coordinates(gobject* output, gobject* coordinatesEdge)
    : circle_step(output), edge_(coordinatesEdge) {}

void construct_c_coordinates::evaluate() {
    const s_vector v = edge_->as_vector();
    if (!v.x.IsFinite() || !v.y.IsFinite()) return mark_undefined();
    store_centre(s_point(v));
}

construct_c_equation::construct_c_equation(gobject* output, gobject* equationEdge)
    : circle_step(output), edge_(equationEdge) {}

void construct_c_equation::evaluate() { store_circle(edge_->as_circle()); }

}  // namespace qb
