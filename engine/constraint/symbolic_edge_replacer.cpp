/*
 * Swaps one open constraint edge of a figure for an equivalent edge elsewhere, so that an object
 * the edge used to hold can be constructed. Each rule owns a small pattern of objects around a
 * main edge. A candidate edge is paired with that main edge, the rest of the pattern is matched
 * through partner links, and the figure's own objects are then read back through those links. A
 * match marks the candidate planned and takes its weight off its ends, and at least one end must
 * then find a construction. Only after that is the new edge built and its weight charged to its
 * own ends; a failure there puts marks, counts and pins back. The replacer tries the rules in a
 * fixed order on each open edge and stops at the first success.
 */
#include "engine/constraint/symbolic_edge_replacer.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/algebra/morpher.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {

namespace {

bool IsPlannedObject(const gobject* object) { return object->has_flag(gflag::kPlanned); }

// The symbolic value of a value edge; a plain numeric edge gives its number.
SymScalar SymbolicValueOf(const edge& e) {
    if (const auto* q = dynamic_cast<const QuantitativeSymEdge*>(&e)) return q->symbolic_value();
    return SymScalar(e.value());
}

// The angle edge's value read from the line `from` towards its other end: a half turn
// added when the edge says so, negated unless exactly one of "keep sign" and "read from
// the second end" holds, then brought into [0, 2 pi].
SymScalar OrientedValue(const edge& angle, const gobject* from) {
    const uint8_t bits = static_cast<const gangle&>(angle).orientation();
    SymScalar value = WithHalfTurn(SymbolicValueOf(angle), bits);
    const bool keepSign = (bits & kAngleKeepSign) != 0;
    const bool fromSecond = angle.second() == from;
    // With the keep-sign bit set, a reading from the first end keeps the value and one from the
    // second end negates it; without the bit it is the other way round.
    if (keepSign == fromSecond) value = -value;
    const double turn = 2.0 * std::numbers::pi;
    // The range is tested on the cached number, but the shift uses the exact constant, so the
    // value stays symbolic: pi/3 negated is about -1.047, and one turn added gives 5 pi/3, about
    // 5.236.
    const SymScalar wholeTurn = SymScalar(2) * PiConstant();
    // A value that is not finite stays as it is (no whole turn brings it into range).
    if (!std::isfinite(value.Value().GetValue())) return value;
    while (value.Value().GetValue() < 0.0) value = value + wholeTurn;
    while (value.Value().GetValue() > turn) value = value - wholeTurn;
    return value;
}

// An angle edge carrying the value, read from its first line towards its second with the
// given half-turn bit (the orientation bits other than these two stay as made).
SymAngle* MakeOrientedAngle(gobject* from, gobject* to, const SymScalar& value, bool halfTurn) {
    auto* angle = new SymAngle(from, to, SymAngleValue(value, 0));
    uint8_t bits =
        angle->orientation() & static_cast<uint8_t>(~(kAngleSupplement | kAngleKeepSign));
    // With this bit set, OrientedValue does not negate the value when it reads the edge from its
    // first line, which is the direction the callers computed it in.
    bits |= kAngleKeepSign;
    if (halfTurn) bits |= kAngleSupplement;
    angle->set_orientation_bits(bits);
    return angle;
}

// A difference that simplification cannot bring down to zero gives false, so two equal values may
// be reported as different, and the caller then does without the match.
bool IsExactly(const SymScalar& value, const SymScalar& target) {
    SymScalar difference = Canonicalized(value - target);
    difference = difference.MutableNode().Simplify();
    return difference.IsZero();
}

// The first live edge of x whose other end is y is an angle edge whose exact value is a
// quarter or three quarters of a turn.
bool IsRightAngle(const gobject& x, const gobject& y) {
    const sorted_by_ce_type_gob_list* list = x.incident_edges();
    if (list == nullptr) return false;
    for (gobject* object : list->live()) {
        // Objects that do not determine anything are passed over, so the first determining edge
        // between the two lines settles the answer, whatever edges follow it.
        if (!object->is_determining()) continue;
        const auto* e = static_cast<const edge*>(object);
        if (e->other_end(&x) != &y) continue;
        if (e->type_code() != gtype::kAngle) return false;
        const SymScalar v = SymbolicValueOf(*e);
        const double number = v.Value().GetValue();
        const SymScalar quarter = PiConstant() / SymScalar(2);
        const SymScalar threeQuarters = PiConstant() * SymScalar(3) / SymScalar(2);
        constexpr double kTolerance = 1e-8;
        // The cheap numeric comparison comes first and spares most values the symbolic one. The
        // value is taken as stored, not brought into one turn, so -pi/2 is not recognised although
        // it is a right angle too. A plain 1.570796327 is within the tolerance and goes on to the
        // exact test.
        return (std::abs(number - std::numbers::pi / 2) < kTolerance && IsExactly(v, quarter)) ||
               (std::abs(number - 3 * std::numbers::pi / 2) < kTolerance &&
                IsExactly(v, threeQuarters));
    }
    return false;
}

// Unlike IsRightAngle, this counts every live incident edge, determining or not.
bool HasLiveEdgeTo(const gobject& from, const gobject* to) {
    if (const sorted_by_ce_type_gob_list* list = from.incident_edges()) {
        for (gobject* e : list->live()) {
            if (static_cast<edge*>(e)->other_end(&from) == to) return true;
        }
    }
    return false;
}

}  // namespace

// --- edge_replacement_rule -----------------------------------------------------------------

edge_replacement_rule::edge_replacement_rule() = default;

// The handles to single objects are dropped first, while the pattern list still stands; the list
// itself is emptied last.
edge_replacement_rule::~edge_replacement_rule() {
    main_.reset();
    replacement_.reset();
    firstEnd_.reset();
    secondEnd_.reset();
    kept_.clear();
    pattern_.ClearAll();
}

// Both are objects of the pattern, translated to the figure's objects at each match. A null second
// end means there is no pair of ends to test: the base Check then passes at once, and TryEnd
// leaves out the first end alone.
void edge_replacement_rule::SetReplacementEnds(gobject* first, gobject* second) {
    firstEnd_ = HBGObject(first);
    secondEnd_ = HBGObject(second);
}

// The figure's edge paired with the pattern's main edge. Consume, Undo and TryApply rely on it, so
// the partners set in Match must stay in place until the attempt is over.
edge* edge_replacement_rule::MatchedMain() const {
    return static_cast<edge*>(Matched(main_.get()));
}

bool edge_replacement_rule::TryApply(constraint_engine& engine, edge& candidate) {
    auto* main = static_cast<edge*>(main_.get());
    if (!main->same_type_as(candidate)) return false;
    gobject* r = main->first();
    gobject* s = main->second();
    // The pattern's ends may lie either way round on the candidate, so both pairings are tried. A
    // true result leaves the candidate consumed and perhaps pins released, which is why a failing
    // Install has to be followed by Undo.
    const bool matched = Match(engine, candidate, r, s, candidate.first(), candidate.second()) ||
                         Match(engine, candidate, r, s, candidate.second(), candidate.first());
    if (!matched) return false;
    if (Install(engine)) return true;
    Undo(engine);
    return false;
}

bool edge_replacement_rule::Match(constraint_engine& engine, edge& candidate, gobject* r,
                                  gobject* s, gobject* x, gobject* y) {
    const auto sameType = [](const gobject* p, const gobject* d) {
        if (p == nullptr || d == nullptr) return p == d;
        return p->same_type_as(*d);
    };
    // An edge with a missing end pairs only with a pattern edge missing the same end, which also
    // keeps the null tests below in step on both sides.
    if (!sameType(r, x) || !sameType(s, y)) return false;
    // Partners are scratch state of one match: clear them on both sides first (the
    // lists' own walks, which include removed objects, reach every stale partner).
    const_cast<gob_list&>(engine.Objects()).clear_partners();
    const_cast<gob_list&>(pattern_.Objects()).clear_partners();
    main_->set_partner(&candidate);
    candidate.set_partner(main_.get());
    if (r != nullptr) {
        r->set_partner(x);
        x->set_partner(r);
    }
    if (s != nullptr) {
        s->set_partner(y);
        y->set_partner(s);
    }
    if (!const_cast<gob_list&>(engine.Objects())
             .match_edges(const_cast<gob_list&>(pattern_.Objects())) ||
        !Check()) {
        // Only partners have been set so far, and the next match clears them, so no Undo is needed
        // here.
        return false;
    }
    if (!Consume(engine)) return false;
    edge* matched = MatchedMain();
    // Both ends are tried before the results are combined, because TryEnd also resets the pin flag
    // of its end. Skipping the second call would leave a flag from an earlier successful match,
    // and a later Undo would pin an object that this match never released.
    const bool first = TryEnd(matched->first(), firstPinReleased_);
    const bool second = TryEnd(matched->second(), secondPinReleased_);
    if (first || second) return true;
    Undo(engine);
    return false;
}

// Tells whether this end can be constructed now that the main edge no longer counts against it. On
// success a released pin stays off and the flag records it for Undo; on failure the pin and its
// count are restored here.
bool edge_replacement_rule::TryEnd(gobject* end, bool& pinFlag) const {
    pinFlag = false;
    if (end == nullptr) return false;
    // An end that is to carry the replacement gets a new constraint in place of the old one, so it
    // does not count as freed. With three points on a line and the main edge P2 P3, the new edge
    // joins P1 and P3, and only P2 can qualify.
    if (end == Matched(firstEnd_.get()) || (secondEnd_ && end == Matched(secondEnd_.get()))) {
        return false;
    }
    if (end->has_pin(gpin::kPinned)) {
        end->set_pin(gpin::kPinned, false);
        end->add_to_constraint_count(-gpin::kPinCount);
        pinFlag = true;
    }
    std::unique_ptr<construction> unused;
    // Only the yes or no matters; the construction found is discarded on return.
    if (end->choose_construction(unused, false)) return true;
    if (pinFlag) {
        end->set_pin(gpin::kPinned, true);
        end->add_to_constraint_count(gpin::kPinCount);
        pinFlag = false;
    }
    return false;
}

bool edge_replacement_rule::Consume(constraint_engine&) {
    edge* e = MatchedMain();
    // The mark also keeps the edge out of later searches, since Replace collects only unplanned
    // edges.
    e->set_flag(gflag::kPlanned, true);
    for (gobject* end : {e->first(), e->second()}) {
        if (end != nullptr) end->add_to_constraint_count(-e->weight());
    }
    return AfterConsume();
}

bool edge_replacement_rule::AfterConsume() { return true; }

// Reverses Consume and any pin release that TryEnd left standing. It must run once per Consume:
// the pins are guarded by their flags, but the weight is added back unconditionally.
bool edge_replacement_rule::Undo(constraint_engine&) {
    edge* e = MatchedMain();
    e->set_flag(gflag::kPlanned, false);
    const std::array<std::pair<gobject*, bool*>, 2> ends = {
        {{e->first(), &firstPinReleased_}, {e->second(), &secondPinReleased_}}};
    for (const auto& [end, released] : ends) {
        if (end == nullptr) continue;
        end->add_to_constraint_count(e->weight());
        if (*released) {
            end->set_pin(gpin::kPinned, true);
            end->add_to_constraint_count(gpin::kPinCount);
            *released = false;
        }
    }
    return true;
}

bool edge_replacement_rule::Install(constraint_engine& engine) {
    const bool built = BuildReplacement();
    // A rule that fails to build returns before the engine is touched, so Undo has no added edge
    // to take out. A rule that reports success without setting a replacement counts as applied,
    // with the main edge simply consumed.
    if (!built || !replacement_) return built;
    auto* e = static_cast<edge*>(replacement_.get());
    // Check excluded any edge between the two ends, so the engine takes it. Temporary
    // before it joins: the engine's object positions leave temporary objects out.
    e->set_temporary(true);
    engine.AddObject(e);
    // The counterpart of Consume: the new edge now counts against its own ends, as the old one did
    // against its ends.
    for (gobject* end : {e->first(), e->second()}) {
        if (end != nullptr) end->add_to_constraint_count(e->weight());
    }
    return built;
}

// Refuses the match when either end of the new edge is already planned, or when the two are
// already joined by a live edge. Overrides that call this version first may then use the matched
// ends without a null test.
bool edge_replacement_rule::Check() {
    if (!firstEnd_ || !secondEnd_) return true;
    gobject* first = Matched(firstEnd_.get());
    gobject* second = Matched(secondEnd_.get());
    if (first == nullptr || second == nullptr) return false;
    if (IsPlannedObject(first) || IsPlannedObject(second)) return false;
    return !HasLiveEdgeTo(*first, second);
}

// --- The rules -----------------------------------------------------------------------------

replace_dist_between_center_and_circumference_point::
    replace_dist_between_center_and_circumference_point() {
    // The pattern is a circle, its centre, a point on it and the distance between the two points.
    // A distance of 5 becomes a radius of 5 on the circle, and either point may be the one set
    // free.
    circle_ = Keep(new gbasic_circle());
    gobject* centre = Keep(new gpoint());
    gobject* onCircle = Keep(new gpoint());
    distance_ = Keep(new gdistance(centre, onCircle, HBReal(0.0)));
    Keep(new gconcentric(centre, circle_));
    Keep(new gincidence(onCircle, circle_));
    SetMainEdge(distance_);
    SetReplacementEnds(circle_, nullptr);
}

// Replaces the base test, which has nothing to compare with only one end. A circle that already
// has a live radius edge is refused, so it never gets a second one from this rule.
bool replace_dist_between_center_and_circumference_point::Check() {
    gobject* circle = Matched(circle_);
    if (circle == nullptr || IsPlannedObject(circle)) return false;
    if (const sorted_by_ce_type_gob_list* list = circle->incident_edges()) {
        for (gobject* e : list->live()) {
            if (e->type_code() == gtype::kRadius) return false;
        }
    }
    return true;
}

bool replace_dist_between_center_and_circumference_point::BuildReplacement() {
    SetReplacement(
        new gradius(Matched(circle_), static_cast<const edge*>(Matched(distance_))->value()));
    return true;
}

// Carries the symbolic value over to the radius, where the numeric form would keep just the
// number.
bool sym_replace_dist_between_center_and_circumference_point::BuildReplacement() {
    const auto* distance = static_cast<const edge*>(Matched(distance_));
    SetReplacement(new SymRadius(Matched(circle_), SymbolicValueOf(*distance)));
    return true;
}

// A point is the centre of a circle and lies on a line. Its incidence with the line is exchanged
// for an edge between circle and line, so the point is the end that must become constructible.
c_concentric_incidentl_rule::c_concentric_incidentl_rule() {
    point_ = Keep(new gpoint());
    circle_ = Keep(new gbasic_circle());
    line_ = Keep(new gline());
    edge* incidence = Keep(new gincidence(point_, line_));
    Keep(new gconcentric(point_, circle_));
    SetMainEdge(incidence);
    SetReplacementEnds(circle_, line_);
}

bool c_concentric_incidentl_rule::Check() {
    // The flag is read from the matched point, not from the circle.
    return edge_replacement_rule::Check() && Matched(point_)->has_flag2(gflag2::kRadiusFixed);
}

bool c_concentric_incidentl_rule::BuildReplacement() {
    SetReplacement(new SymIncidence(Matched(circle_), Matched(line_)));
    return true;
}

// Three points on one line with the distances P1 P2 and P2 P3. The second is exchanged for P1 P3,
// while the first stays in force.
p_dp_dp_online_replacement_rule::p_dp_dp_online_replacement_rule() {
    for (gobject*& p : points_) p = Keep(new gpoint());
    gobject* line = Keep(new gline());
    for (gobject* p : points_) Keep(new gincidence(p, line));
    d1_ = Keep(new gdistance(points_[0], points_[1], HBReal(0.0)));
    d2_ = Keep(new gdistance(points_[1], points_[2], HBReal(0.0)));
    SetMainEdge(d2_);
    SetReplacementEnds(points_[0], points_[2]);
}

bool p_dp_dp_online_replacement_rule::BuildReplacement() {
    const SymScalar d1 = SymbolicValueOf(*static_cast<const edge*>(Matched(d1_)));
    const SymScalar d2 = SymbolicValueOf(*static_cast<const edge*>(Matched(d2_)));
    const s_point p1 = Matched(points_[0])->as_point();
    const s_point p2 = Matched(points_[1])->as_point();
    const s_point p3 = Matched(points_[2])->as_point();
    SymScalar value;
    // The order of the points is read from their present positions and fixes the formula for good.
    // With P1 at 0 and P2 at 3, P3 at 5 gives 3 + 2 = 5, P3 at 1 gives 3 - 2 = 1, and P3 at -1
    // gives 4 - 3 = 1.
    if (Dot(p2 - p1, p3 - p2).GetValue() > 0.0) {
        value = d1 + d2;  // P2 between P1 and P3
    } else if (Dot(p3 - p1, p2 - p1).GetValue() > 0.0) {
        value = d1 - d2;  // P3 between P1 and P2
    } else {
        value = d2 - d1;  // P1 between
    }
    SetReplacement(new SymDistance(Matched(points_[0]), Matched(points_[2]), value, true));
    return true;
}

// Two angles share the first line. The one to the third line is exchanged for an angle between the
// second and third, so the shared line is the end to be freed.
line_angle_angle_replacement_rule::line_angle_angle_replacement_rule() {
    for (gobject*& line : lines_) line = Keep(new gline());
    a1_ = Keep(new gangle(lines_[0], lines_[1], HBReal(0.0)));
    a2_ = Keep(new gangle(lines_[0], lines_[2], HBReal(0.0)));
    SetMainEdge(a2_);
    SetReplacementEnds(lines_[1], lines_[2]);
}

bool line_angle_angle_replacement_rule::Check() {
    // The candidate itself arrives unplanned, so in effect this guards the other angle, which
    // stays in the figure and on which the sum depends.
    return edge_replacement_rule::Check() && !IsPlannedObject(Matched(a1_)) && !IsPlannedObject(Matched(a2_));
}

bool line_angle_angle_replacement_rule::BuildReplacement() {
    gobject* l0 = Matched(lines_[0]);
    gobject* l1 = Matched(lines_[1]);
    gobject* l2 = Matched(lines_[2]);
    // Reading the first angle from L1 and the second from L0 chains them into one turn from L1 to
    // L2. With L0 at 0, L1 at pi/6 and L2 at pi/2, the parts are 11 pi/6 and pi/2; their sum,
    // about 7.330, is taken back one turn to pi/3.
    const SymScalar a = OrientedValue(*static_cast<const edge*>(Matched(a1_)), l1);
    const SymScalar b = OrientedValue(*static_cast<const edge*>(Matched(a2_)), l0);
    SymScalar sum = a + b;
    // Each part lies in [0, 2 pi]; a sum past six (not 2 pi) is taken a whole turn back.
    if (sum.Value().GetValue() > 6.0) sum = sum - SymScalar(2) * PiConstant();
    SetReplacement(MakeOrientedAngle(l1, l2, sum, false));
    return true;
}

// Four points and four lines form a closed quadrilateral. The length of one side is moved to the
// opposite side, so either end of the original side may be freed.
rectangle_side_length_replacement_rule::rectangle_side_length_replacement_rule() {
    for (gobject*& v : vertices_) v = Keep(new gpoint());
    for (gobject*& s : sides_) s = Keep(new gline());
    // Side k joins vertex k and vertex k + 1.
    for (size_t k = 0; k < sides_.size(); ++k) {
        Keep(new gincidence(vertices_[k], sides_[k]));
        Keep(new gincidence(vertices_[(k + 1) % vertices_.size()], sides_[k]));
    }
    distance_ = Keep(new gdistance(vertices_[0], vertices_[1], HBReal(0.0)));
    SetMainEdge(distance_);
    SetReplacementEnds(vertices_[2], vertices_[3]);
}

bool rectangle_side_length_replacement_rule::Check() {
    if (!edge_replacement_rule::Check()) return false;
    // The angles are not part of the pattern, so they are counted here over neighbouring sides,
    // the last with the first. Three are enough, since the fourth angle of a quadrilateral follows
    // from the others.
    int32_t rightAngles = 0;
    for (size_t k = 0; k < sides_.size(); ++k) {
        const gobject* x = Matched(sides_[k]);
        const gobject* y = Matched(sides_[(k + 1) % sides_.size()]);
        if (IsRightAngle(*x, *y)) ++rightAngles;
    }
    return rightAngles >= 3;
}

bool rectangle_side_length_replacement_rule::BuildReplacement() {
    const SymScalar length = SymbolicValueOf(*static_cast<const edge*>(Matched(distance_)));
    SetReplacement(new SymDistance(Matched(vertices_[2]), Matched(vertices_[3]), length, true));
    return true;
}

// Two vertices of one n-gon lie on the same line. The incidence of the first is exchanged for a
// side edge between n-gon and line, so that vertex is the end to be freed.
l_through_two_ngon_points_rule::l_through_two_ngon_points_rule() {
    gobject* p1 = Keep(new gpoint());
    gobject* p2 = Keep(new gpoint());
    line_ = Keep(new gline());
    ngon_ = Keep(new gngon(nullptr, nullptr, 0));
    edge* onLine = Keep(new gincidence(p1, line_));
    Keep(new gincidence(p2, line_));
    firstVertex_ = Keep(new gngon_point(ngon_, p1, 0));
    secondVertex_ = Keep(new gngon_point(ngon_, p2, 0));
    SetMainEdge(onLine);
    SetReplacementEnds(line_, ngon_);
}

bool l_through_two_ngon_points_rule::Check() {
    if (!edge_replacement_rule::Check()) return false;
    const int32_t first = static_cast<const gngon_point*>(Matched(firstVertex_))->vertex_index();
    const int32_t second = static_cast<const gngon_point*>(Matched(secondVertex_))->vertex_index();
    // The line must run through neighbouring vertices to be a side: indices 2 and 3 pass in either
    // order, 1 and 3 do not.
    return std::abs(first - second) == 1;
}

bool l_through_two_ngon_points_rule::BuildReplacement() {
    const int32_t first = static_cast<const gngon_point*>(Matched(firstVertex_))->vertex_index();
    const int32_t second = static_cast<const gngon_point*>(Matched(secondVertex_))->vertex_index();
    // The side edge's own end order: the n-gon first; its weight is 2.
    SetReplacement(new gngon_side(Matched(ngon_), Matched(line_), first, second));
    return true;
}

// Two lines through the same two points coincide, so an angle measured at the first can be moved
// to the second, which frees the first line of it.
angle_to_same_line_replacement_rule::angle_to_same_line_replacement_rule() {
    for (gobject*& line : lines_) line = Keep(new gline());
    for (int k = 0; k < 2; ++k) {
        gobject* p = Keep(new gpoint());
        Keep(new gincidence(p, lines_[0]));
        Keep(new gincidence(p, lines_[1]));
    }
    angle_ = Keep(new gangle(lines_[0], lines_[2], HBReal(0.0)));
    SetMainEdge(angle_);
    SetReplacementEnds(lines_[1], lines_[2]);
}

bool angle_to_same_line_replacement_rule::BuildReplacement() {
    gobject* l1 = Matched(lines_[0]);
    gobject* l2 = Matched(lines_[1]);
    gobject* l3 = Matched(lines_[2]);
    const SymScalar value = OrientedValue(*static_cast<const edge*>(Matched(angle_)), l1);
    // L1 and L2 are one line; with opposite normals L2 reads the angle a half turn on.
    const bool opposite = Dot(l1->as_line().Normal(), l2->as_line().Normal()).GetValue() < 0.0;
    // The half turn goes into the orientation bit, not into the value: an angle of pi/3 moved to a
    // line with the opposite normal keeps the value pi/3 and has the bit set.
    SetReplacement(MakeOrientedAngle(l2, l3, value, opposite));
    return true;
}

// --- SymbolicEdgeReplacer ------------------------------------------------------------------

const std::vector<std::unique_ptr<edge_replacement_rule>>& SymbolicEdgeReplacer::Rules() {
    // The rules are built on first use and kept with their patterns for later calls. Their order
    // here is their precedence for any one edge.
    if (!rules_.empty()) return rules_;
    rules_.push_back(std::make_unique<sym_replace_dist_between_center_and_circumference_point>());
    rules_.push_back(std::make_unique<c_concentric_incidentl_rule>());
    rules_.push_back(std::make_unique<p_dp_dp_online_replacement_rule>());
    rules_.push_back(std::make_unique<line_angle_angle_replacement_rule>());
    rules_.push_back(std::make_unique<rectangle_side_length_replacement_rule>());
    rules_.push_back(std::make_unique<l_through_two_ngon_points_rule>());
    rules_.push_back(std::make_unique<angle_to_same_line_replacement_rule>());
    return rules_;
}

bool SymbolicEdgeReplacer::Replace(constraint_engine& engine) {
    std::vector<edge*> open;
    // The kept list of the live objects: the planning that asks has walked it already.
    for (gobject* object : engine.StableLiveObjects()) {
        if (object->is_determining() && !IsPlannedObject(object))
            open.push_back(static_cast<edge*>(object));
    }
    // Edges come before rules: an earlier edge that fits only the last rule wins over a later edge
    // that fits the first. Failed attempts restore what they changed, so the collected list stays
    // valid, and at most one replacement is made per call.
    for (edge* e : open) {
        for (const auto& rule : Rules()) {
            if (rule->TryApply(engine, *e)) return true;
        }
    }
    return false;
}

}  // namespace qb
