#include "engine/construct/line_construction_steps.h"

#include <bit>
#include <cstdint>
#include <numbers>

#include "engine/construct/circle_construction_steps.h"
#include "engine/construct/locus_routines.h"
#include "engine/construct/step_objects.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gline.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"

namespace qb {
namespace {

const HBReal kHalfTurn(std::numbers::pi);

const edge& AsEdge(const HBGObject& object) { return static_cast<const edge&>(*object); }

bool IsFiniteVector(const s_vector& v) { return v.x.IsFinite() && v.y.IsFinite(); }

bool IsSegmentWithMetEnds(const gobject& object) {
    const int32_t type = object.type_code();
    return (type == gtype::kSegment || type == gtype::kVector) && static_cast<const gsegment&>(object).ends_met();
}

// Whether the two lines are one line the other way round, to within the rounding of two
// ways of computing it.
bool IsTurnedRound(const s_line& a, const s_line& b) {
    constexpr double kRounding = 1e-9;
    const HBReal scale = HBReal(1.0) + HBReal::Abs(b.c);
    return (a.n + b.n).MaxNorm() <= HBReal(kRounding) && HBReal::Abs(a.c + b.c) <= HBReal(kRounding) * scale;
}

// The same number to the bit (a status computed from the one stands for the other).
bool SameReal(HBReal a, HBReal b) {
    return a.GetKind() == b.GetKind() && std::bit_cast<uint64_t>(a.GetValue()) == std::bit_cast<uint64_t>(b.GetValue());
}

bool SamePoint(const s_point& a, const s_point& b) { return SameReal(a.x, b.x) && SameReal(a.y, b.y); }

// The orientation sign (+1 or -1) that turns a line's normal the way the line of met ends
// faces: a segment or vector whose ends have met keeps no way of its own that a file or an
// undo step would bring back (they keep its ends), so a line built through it by points or
// along a direction takes this fixed one, live as read back.
int32_t MetEndsOrientation(const s_vector& normal) { return gsegment::met_ends_orientation(normal); }

// Whether the current line already stands at the direction of the target line, to within
// the rounding of numbers read back from a file or an undo step: a unit normal written with
// ten decimals comes back turned by up to about 1e-10 rad, well inside this bound, while a
// line the figure really turns moves far more than it.
bool AlreadyAtDirection(const s_line& current, const s_line& target) {
    constexpr double kStoredDirectionRounding = 1e-9;
    return Dot(current.n, target.n) > HBReal(0.0) &&
           HBReal::Abs(Cross(current.n, target.n)) <= HBReal(kStoredDirectionRounding);
}

// The orientation bit of an angle edge seen from the output line: the keep-sign bit, read
// the other way round when the output is the edge's first end.
int32_t AngleOrientation(const edge& angle, const gobject* output) {
    const auto& a = static_cast<const gangle&>(angle);
    const int32_t keepSign = (a.orientation() & kAngleKeepSign) ? 1 : 0;
    return angle.first() == output ? 1 - keepSign : keepSign;
}

// The turn of the reference line's normal that gives the output's normal, negated: the
// measured angle gives back the edge's value. The supplement bit adds a half turn before
// the orientation is applied, as the edge's measure does.
HBReal OrientedAngle(const edge& angle, int32_t orientation) {
    const auto& a = static_cast<const gangle&>(angle);
    HBReal theta = a.edge_result_value();
    if (a.orientation() & kAngleSupplement) theta = theta + kHalfTurn;
    return orientation == 1 ? -theta : theta;
}

// An angle whose quadrant the figure did not show when it was taken (gangle::quadrant_open)
// takes, of the two a half turn apart, the one at which the output's line stands: a file
// or an undo step keeps that line, not the direction the met ends had. The line built at
// the other quadrant is the same line turned round, so the output's normal decides; a
// segment whose ends have met has a stand-in line that shows nothing.
void TakeQuadrantOfOutput(gobject& angleEdge, const gobject& output, const s_line& built) {
    auto& angle = static_cast<gangle&>(angleEdge);
    if (!angle.quadrant_open() || IsSegmentWithMetEnds(output)) return;
    if (Dot(built.n, output.as_line().n) < HBReal(0.0))
        angle.set_orientation_bits(static_cast<uint8_t>(angle.orientation() ^ kAngleSupplement));
}

// A segment or vector whose ends have met, built at an angle through a point, faces the way
// of the line of met ends whatever way it ran before they met: a file or an undo step keeps
// only its ends, and the figure read back builds it so. The same line turned round is the
// line at the other quadrant, so the angle takes that quadrant where the built line faces
// the other way.
void TakeQuadrantOfMetEnds(gobject& angleEdge, const gobject& output, const s_line& built) {
    if (!IsSegmentWithMetEnds(output) || MetEndsOrientation(built.n) > 0) return;
    auto& angle = static_cast<gangle&>(angleEdge);
    angle.set_orientation_bits(static_cast<uint8_t>(angle.orientation() ^ kAngleSupplement));
}

// The orientation sign of a line along a direction edge: the way of the output's normal
// against the normal of the edge's vector, so that the line built along the signed vector
// keeps the normal it has. (Measured against the output's own direction the sign would
// always be +1, and a line whose edge vector points against its direction would jump to
// the mirror position across its reference object.)
int32_t DirectionOrientation(const gobject& directionEdge, const gobject& output) {
    const s_vector reference = directionEdge.as_vector().UnitNormal();
    return Dot(output.as_line().n, reference) > HBReal(0.0) ? 1 : -1;
}

}  // namespace

// --- line_step -------------------------------------------------------------------------------

void line_step::store_line(const s_line& line) {
    basic_output().set_line_value(line);
    record_success();
}

// --- construct_l_d_d -------------------------------------------------------------------------

construct_l_d_d::construct_l_d_d(gobject* output, gobject* edge1, gobject* edge2)
    : line_step(output), edge1_(edge1), edge2_(edge2) {
    derive();
}

void construct_l_d_d::derive() {
    reference1_ = HBGObject(AsEdge(edge1_).other_end(output()));
    reference2_ = HBGObject(AsEdge(edge2_).other_end(output()));
    const s_line fallback(s_vector(HBReal(1.0), HBReal(0.0)), HBReal(0.0));
    const s_line through =
        LineThroughPoints(reference1_->as_point(), reference2_->as_point(), fallback);
    orientation_ = Dot(through.n, current_line().n) < HBReal(0.0) ? -1 : 1;
    side1_ = distance_edge_side(AsEdge(edge1_));
    side2_ = distance_edge_side(AsEdge(edge2_));
}

void construct_l_d_d::prepare() {
    const int32_t orientation = orientation_, side1 = side1_, side2 = side2_;
    derive();
    const bool changed = (!is_incidence_edge(*edge1_) && side1 != side1_) ||
                         (!is_incidence_edge(*edge2_) && side2 != side2_) ||
                         orientation != orientation_;
    if (changed) set_attention(true);
}

void construct_l_d_d::prepare_as_made() {}

bool construct_l_d_d::inputs_known() const {
    return IsDefined(reference1_) && IsDefined(reference2_) && IsDefined(edge1_) &&
           IsDefined(edge2_);
}

construct_l_d_d::Conditions construct_l_d_d::conditions() const {
    Conditions c;
    c.d1 = signed_target_distance(AsEdge(edge1_), side1_);
    c.d2 = signed_target_distance(AsEdge(edge2_), side2_);
    if (!c.d1.IsFinite() || !c.d2.IsFinite()) {
        c.status = 2;
        return c;
    }
    if (!IsRoundObject(*reference1_) || !IsRoundObject(*reference2_)) {
        c.status = 1;
        return c;
    }
    c.first = reference1_->as_point();
    c.second = reference2_->as_point();
    // Met ends count as one point, however the solve's last bits set them apart (as
    // through_met_ends tells).
    c.met = IsSegmentWithMetEnds(*output()) && SegmentEndsMet(c.first, c.second);
    if (c.met) c.second = c.first;
    return c;
}

s_line construct_l_d_d::compute(int& status) const { return compute_from(conditions(), status); }

s_line construct_l_d_d::compute_from(const Conditions& c, int& status) const {
    if (c.status != 0) {
        status = c.status;
        return {};
    }
    // Through two points that have met, a line keeps its normal (a file keeps an infinite
    // line's); a segment or vector whose ends have met has none that undo or reopen would
    // bring back, and takes the fixed line of met ends.
    const s_line fallback = c.met ? gsegment::met_ends_line() : current_line();
    const s_line line = LineFromTwoDistanceConditions(c.first, c.d1, c.second, c.d2, orientation_, status, fallback);
    known_ = KnownStatus{true, c, orientation_, ReadBackLoci::Active(), status};
    return line;
}

bool construct_l_d_d::through_met_ends() const {
    return IsSegmentWithMetEnds(*output()) && SegmentEndsMet(reference1_->as_point(), reference2_->as_point());
}

void construct_l_d_d::evaluate() {
    int status = 0;
    s_line line = compute(status);
    if (status != 0) return mark_undefined();
    // A segment or vector whose ends have met faces the way of the line of met ends. The
    // orientation and sides were read from the line it had: live, the way its ends ran
    // before they met; read back (a file or an undo step keeps only the ends), the
    // stand-in line of met ends, and a segment touching a circle where its ends met on it
    // came back turned round. Turned round it is the same line: only its way changes.
    if (IsSegmentWithMetEnds(*output()) && !through_met_ends() && MetEndsOrientation(line.n) < 0) turn_round(line);
    store_line(line);
}

void construct_l_d_d::turn_round(s_line& line) {
    // Every distance negated and the other branch taken give the same line turned round,
    // but for references too close together to give a branch: there the line stays.
    const int32_t orientation = orientation_, side1 = side1_, side2 = side2_;
    orientation_ = -orientation_;
    side1_ = -side1_;
    side2_ = -side2_;
    int status = 0;
    const s_line turned = compute(status);
    if (status == 0 && IsTurnedRound(turned, line)) {
        line = turned;
        return;
    }
    orientation_ = orientation;
    side1_ = side1;
    side2_ = side2;
}

bool construct_l_d_d::has_solution() const {
    const Conditions c = conditions();
    if (c.status != 0) return false;
    const KnownStatus& known = known_;
    const Conditions& from = known.from;
    if (known.valid && known.orientation == orientation_ && known.readingBack == ReadBackLoci::Active() &&
        from.met == c.met && SameReal(from.d1, c.d1) && SameReal(from.d2, c.d2) && SamePoint(from.first, c.first) &&
        SamePoint(from.second, c.second))
        return known.status == 0;
    int status = 0;
    compute_from(c, status);
    return status == 0;
}

bool construct_l_d_d::has_solution_as_evaluated() const {
    // The evaluation computed the line with the orientation and sides it kept, or turned
    // all three round and computed again: a status computed with the orientation the step
    // holds was computed with its sides too. A turn it did not keep leaves the status of
    // the other orientation, which is asked again.
    const KnownStatus& known = known_;
    if (known.valid && known.orientation == orientation_ && known.readingBack == ReadBackLoci::Active())
        return known.status == 0;
    return has_solution();
}

// --- construct_l_a_d -------------------------------------------------------------------------

construct_l_a_d::construct_l_a_d(gobject* output, gobject* angleEdge, gobject* distanceEdge)
    : line_step(output), angle_(angleEdge), distance_(distanceEdge) {
    derive();
}

void construct_l_a_d::derive() {
    referenceLine_ = HBGObject(AsEdge(angle_).other_end(output()));
    reference_ = HBGObject(AsEdge(distance_).other_end(output()));
    side_ = distance_edge_side(AsEdge(distance_));
    orientation_ = AngleOrientation(AsEdge(angle_), output());
}

void construct_l_a_d::prepare() {
    const int32_t side = side_;
    derive();
    if (!is_incidence_edge(*distance_) && side != side_) set_attention(true);
}

bool construct_l_a_d::inputs_known() const {
    return IsDefined(referenceLine_) && IsDefined(reference_) && IsDefined(angle_) &&
           IsDefined(distance_);
}

void construct_l_a_d::evaluate() {
    const HBReal d = signed_target_distance(AsEdge(distance_), side_);
    HBReal theta = OrientedAngle(AsEdge(angle_), orientation_);
    if (!IsStraightObject(*referenceLine_) || !IsRoundObject(*reference_) || !d.IsFinite() ||
        !theta.IsFinite()) {
        return mark_undefined();
    }
    // Only through the point is the line at the other quadrant this line turned round; at a
    // distance from it, it lies on the point's other side.
    if (is_incidence_edge(*distance_)) {
        const s_line built = LineAtAngleAndDistance(referenceLine_->as_line(), -theta, reference_->as_point(), d);
        TakeQuadrantOfOutput(*angle_, *output(), built);
        TakeQuadrantOfMetEnds(*angle_, *output(), built);
        theta = OrientedAngle(AsEdge(angle_), orientation_);
    }
    store_line(
        LineAtAngleAndDistance(referenceLine_->as_line(), -theta, reference_->as_point(), d));
}

// --- construct_l_a ---------------------------------------------------------------------------

construct_l_a::construct_l_a(gobject* output, gobject* angleEdge)
    : line_step(output), angle_(angleEdge) {}

void construct_l_a::prepare() {
    referenceLine_ = HBGObject(AsEdge(angle_).other_end(output()));
    orientation_ = AngleOrientation(AsEdge(angle_), output());
    set_attention(false);
}

bool construct_l_a::inputs_known() const { return IsDefined(referenceLine_) && IsDefined(angle_); }

void construct_l_a::evaluate() {
    if (!referenceLine_) return mark_undefined();
    HBReal theta = OrientedAngle(AsEdge(angle_), orientation_);
    if (!IsStraightObject(*referenceLine_) || !IsStraightObject(*output()) || !theta.IsFinite()) {
        return mark_undefined();
    }
    const s_line reference = referenceLine_->as_line();
    const s_line built = LineAtAngleThroughPoint(reference, -theta, s_point());
    TakeQuadrantOfOutput(*angle_, *output(), built);
    TakeQuadrantOfMetEnds(*angle_, *output(), built);
    theta = OrientedAngle(AsEdge(angle_), orientation_);
    s_point pivot;
    // A line read back at its angle but for the rounding of its stored normal keeps its
    // place: turned about the intersection, which may lie far along it, every open and
    // save (or undo) of the figure would shift the line by that distance times the rounding.
    const bool alreadyAtAngle =
        AlreadyAtDirection(current_line(), LineAtAngleThroughPoint(reference, -theta, s_point()));
    if (alreadyAtAngle || IsNearlyZero(theta) || IsNearlyZero(theta - kHalfTurn) ||
        IsNearlyZero(theta + kHalfTurn)) {
        pivot = ReferencePointOf(*output());
    } else {
        int status = 0;
        pivot = IntersectLines(reference, current_line(), status, ReferencePointOf(*output()));
    }
    store_line(LineAtAngleThroughPoint(reference, -theta, pivot));
}

// --- construct_l_dir_d -----------------------------------------------------------------------

construct_l_dir_d::construct_l_dir_d(gobject* output, gobject* directionEdge, gobject* distanceEdge)
    : line_step(output), direction_(directionEdge), distance_(distanceEdge) {
    derive();
}

void construct_l_dir_d::derive() {
    reference_ = HBGObject(AsEdge(distance_).other_end(output()));
    side_ = distance_edge_side(AsEdge(distance_));
    orientation_ = DirectionOrientation(*direction_, *output());
}

void construct_l_dir_d::prepare() {
    const int32_t side = side_, orientation = orientation_;
    derive();
    if (orientation != orientation_ || (!is_incidence_edge(*distance_) && side != side_)) {
        set_attention(true);
    }
}

bool construct_l_dir_d::inputs_known() const {
    return IsDefined(reference_) && IsDefined(direction_) && IsDefined(distance_);
}

void construct_l_dir_d::evaluate() {
    const HBReal d = signed_target_distance(AsEdge(distance_), side_);
    const s_vector v = direction_->as_vector();
    if (!IsRoundObject(*reference_) || !d.IsFinite() || !IsFiniteVector(v)) {
        return mark_undefined();
    }
    // Off the point, the line along the other way lies on its other side.
    if (IsSegmentWithMetEnds(*output()) && is_incidence_edge(*distance_))
        orientation_ = MetEndsOrientation(LineAtDirectionAndDistance(v, reference_->as_point(), d).n);
    const HBReal s(static_cast<double>(orientation_));
    store_line(LineAtDirectionAndDistance(s * v, reference_->as_point(), d));
}

// --- construct_l_dir -------------------------------------------------------------------------

construct_l_dir::construct_l_dir(gobject* output, gobject* directionEdge)
    : line_step(output), direction_(directionEdge) {
    orientation_ = DirectionOrientation(*direction_, *output);
}

void construct_l_dir::prepare() {
    const int32_t orientation = orientation_;
    orientation_ = DirectionOrientation(*direction_, *output());
    if (orientation != orientation_) set_attention(true);
}

bool construct_l_dir::inputs_known() const { return IsDefined(direction_); }

void construct_l_dir::evaluate() {
    const s_vector v = direction_->as_vector();
    if (!IsStraightObject(*output()) || !IsFiniteVector(v)) return mark_undefined();
    if (IsSegmentWithMetEnds(*output()))
        orientation_ = MetEndsOrientation(LineAtDirectionAndDistance(v, ReferencePointOf(*output()), HBReal(0.0)).n);
    const HBReal s(static_cast<double>(orientation_));
    store_line(LineAtDirectionAndDistance(s * v, ReferencePointOf(*output()), HBReal(0.0)));
}

// --- construct_l_d ---------------------------------------------------------------------------

construct_l_d::construct_l_d(gobject* output, gobject* distanceEdge)
    : line_step(output), edge_(distanceEdge) {
    derive();
}

void construct_l_d::derive() {
    reference_ = HBGObject(AsEdge(edge_).other_end(output()));
    side_ = distance_edge_side(AsEdge(edge_));
}

void construct_l_d::prepare() {
    const int32_t side = side_;
    derive();
    if (!is_incidence_edge(*edge_) && side != side_) set_attention(true);
}

bool construct_l_d::inputs_known() const { return IsDefined(reference_) && IsDefined(edge_); }

void construct_l_d::evaluate() {
    const edge& e = AsEdge(edge_);
    HBReal d = signed_target_distance(e, side_);
    if (!d.IsFinite()) return mark_undefined();
    if (IsRoundObject(*reference_)) {
        // Through the point where a segment's ends have met, nothing turns the line: the
        // way it ran before they met is no direction a file or an undo step brings back
        // (they keep the ends), so it takes the fixed line of met ends.
        const s_line fallback = through_met_ends() ? gsegment::met_ends_line() : current_line();
        store_line(LineAtDistanceFromObject(reference_->as_point(), d, fallback));
    } else if (IsStraightObject(*reference_)) {
        // The side sign of two lines is measured from the edge's second end's line relative
        // to its first: read from the output, the offset changes sign when the output is the
        // first end.
        if (e.first() == output()) d = -d;
        store_line(OffsetLine(reference_->as_line(), d));
    } else {
        mark_undefined();
    }
}

bool construct_l_d::through_met_ends() const {
    if (!IsSegmentWithMetEnds(*output()) || !is_incidence_edge(*edge_) || reference_->value_kind() != gtype::kPoint)
        return false;
    const auto& segment = static_cast<const gsegment&>(*output());
    return SegmentEndsMet(reference_->as_point(), segment.first_endpoint()->as_point());
}

// --- construct_l_parallel_d ------------------------------------------------------------------

construct_l_parallel_d::construct_l_parallel_d(gobject* output, gobject* distanceEdge)
    : line_step(output), edge_(distanceEdge) {
    derive();
}

void construct_l_parallel_d::derive() {
    referenceLine_ = HBGObject(AsEdge(edge_).other_end(output()));
    const s_line reference = referenceLine_->as_line();
    side_ = SignedDistance(ReferencePointOf(*output()), reference) > HBReal(0.0) ? 1 : -1;
    normalsAgree_ = Dot(current_line().n, reference.n) > HBReal(0.0);
}

void construct_l_parallel_d::prepare() {
    const int32_t side = side_;
    const bool agree = normalsAgree_;
    derive();
    if (side != side_ || agree != normalsAgree_) set_attention(true);
}

bool construct_l_parallel_d::inputs_known() const {
    return IsDefined(referenceLine_) && IsDefined(edge_);
}

void construct_l_parallel_d::evaluate() {
    const HBReal dist = HBReal(static_cast<double>(side_)) * AsEdge(edge_).edge_result_value();
    if (!dist.IsFinite()) return mark_undefined();
    const s_line reference = referenceLine_->as_line();
    const s_line parallel(reference.n, reference.c - dist);
    store_line(normalsAgree_ ? parallel : parallel.Reversed());
}

// --- construct_l_equation --------------------------------------------------------------------

construct_l_equation::construct_l_equation(gobject* output, gobject* equationEdge)
    : line_step(output), edge_(equationEdge) {}

void construct_l_equation::prepare() {
    const bool reversed = reversed_;
    reversed_ = Dot(edge_->as_line().n, current_line().n) < HBReal(0.0);
    if (reversed != reversed_) set_attention(true);
}

void construct_l_equation::evaluate() {
    const s_line line = edge_->as_line();
    if (!line.n.x.IsFinite() || !line.n.y.IsFinite() || !line.c.IsFinite()) {
        return mark_undefined();
    }
    store_line(reversed_ ? line.Reversed() : line);
}

// --- Orientation rules shared with the exact tangent steps ----------------------------------

int32_t angle_edge_orientation(const edge& angle, const gobject* output) {
    return AngleOrientation(angle, output);
}

int32_t direction_edge_orientation(const gobject& directionEdge, const gobject& output) {
    return DirectionOrientation(directionEdge, output);
}

}  // namespace qb
