/*
 * Implements the edges that hold a number about one or two objects of the figure and test that
 * number against the figure as it stands. A value enters through set_value, which for distances,
 * angles and radii also settles the defined flag; holds then measures the ends afresh and
 * compares, so no measurement is cached. The ends must be in place before anything is measured,
 * since measure and the orientation code dereference them without a null test. An angle also
 * carries orientation bits, which choose among the readings of the same two lines and so must suit
 * its ends before measure means anything.
 */
#include "engine/graph/measure_edges.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gline.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_tolerance.h"
#include "engine/graph/regular_ngons.h"
#include "engine/numeric/curve_intersections.h"

namespace qb {
namespace {

const HBReal kPiReal(std::numbers::pi);

// Goes by type code, not by value kind as measure_between does, so an object of another type that
// merely measures as a straight line is not line-like here.
bool IsLineLikeType(const gobject& object) {
    const int32_t code = object.type_code();
    return code == gtype::kLine || code == gtype::kSegment || code == gtype::kVector;
}

// The value kinds a distance reads: 6 point, 7 line, 11 (a circle flagged as straight).
bool IsPointKind(int32_t kind) { return kind == gtype::kPoint; }
bool IsStraightMeasureKind(int32_t kind) { return kind == gtype::kLine || kind == gtype::kSegment; }

// The argument order matters: the first must have a point value and the second a line value, so
// measure_between swaps its operands when the point comes second. The absolute value drops the
// side of the line the point lies on.
HBReal PointToStraight(const gobject& point, const gobject& straight) {
    return HBReal::Abs(SignedDistance(point.as_point(), straight.as_line()));
}

// The first-order distance of the point from the conic F = 0: |F| / |grad F|, which is the
// distance itself to first order near the curve and is 0 exactly on it, for every conic
// kind (line pairs included). Where the gradient vanishes (a conic's centre, the crossing
// of a line pair) the residual |F| stands in: 0 on the curve, positive off it.
HBReal PointToConic(const s_point& p, const s_ellipse& conic) {
    // Dividing by the gradient cancels the scale of the equation: doubling all coefficients leaves
    // the result unchanged. For x^2 + y^2 - 1 = 0 and the point (1.1, 0), the residual is 0.21 and
    // the gradient length 2.2, giving 0.0955 where the true distance is 0.1. Farther out it
    // drifts: (2, 0) gives 3 / 4 = 0.75 instead of 1.
    const quadratic_form form = conic.QuadraticForm();
    const HBReal residual = HBReal::Abs(form.Evaluate(p));
    const s_vector halfGradient(
        form.Coefficient(0) * p.x + form.Coefficient(2) * p.y + form.Coefficient(3),
        form.Coefficient(2) * p.x + form.Coefficient(1) * p.y + form.Coefficient(4));
    const HBReal gradientLength = HBReal(2) * halfGradient.Length();
    // Must come before the reciprocal, which would blow up on a vanishing gradient. The residual
    // returned here is not divided by anything, so it does depend on the scale of the equation.
    if (!(gradientLength > HBReal(1e-12))) return residual;
    return residual * HBReal::Reciprocal(gradientLength);
}

// The live incidences at the object whose point end is a point vertex.
template <class F>
gobject* FindIncidentPoint(const gobject& object, F accept) {
    if (!object.incident_edges()) return nullptr;
    for (gobject* e : object.incident_edges()->live()) {
        if (e->type_code() != gtype::kIncidence) continue;
        gobject* point = static_cast<edge*>(e)->first();
        // An incidence has its point as first end and the carrying object as second. When the
        // object is itself a point, its own incidences name it as first end, and the identity test
        // keeps it from being returned as its own incident point.
        if (point && point != &object && point->type_code() == gtype::kPoint && accept(*point)) {
            return point;
        }
    }
    return nullptr;
}

}  // namespace

// --- gdistance ------------------------------------------------------------------------------

gdistance::gdistance(gobject* first, gobject* second, HBReal value) : edge(first, second) {
    const bool bothStraight = first && second && first->ce_type() == gcategory::kLineLike &&
                              second->ce_type() == gcategory::kLineLike;
    set_weight(bothStraight ? 2 : 1);
    // Comes after the base constructor has stored the ends, because set_value looks at their
    // categories to decide whether a negative value is defined.
    gdistance::set_value(value);
}

HBReal gdistance::measure_between(const gobject& a, const gobject& b) {
    const int32_t ka = a.value_kind();
    const int32_t kb = b.value_kind();
    if (IsPointKind(ka) && IsPointKind(kb)) return CheckedDistance(a.as_point(), b.as_point());
    if (IsPointKind(ka) && IsStraightMeasureKind(kb)) return PointToStraight(a, b);
    if (IsStraightMeasureKind(ka) && IsPointKind(kb)) return PointToStraight(b, a);
    if (IsPointKind(ka)) {
        if (const gellipse* conic = AsConic(&b)) return PointToConic(a.as_point(), conic->value());
    }
    if (IsPointKind(kb)) {
        if (const gellipse* conic = AsConic(&a)) return PointToConic(b.as_point(), conic->value());
    }
    if (IsStraightMeasureKind(ka) && IsStraightMeasureKind(kb)) {
        const HBReal d1 = HBReal::Abs(SignedDistance(ReferencePointOf(a), CarrierLineOf(b)));
        const HBReal d2 = HBReal::Abs(SignedDistance(ReferencePointOf(b), CarrierLineOf(a)));
        return (d1 + d2) * HBReal(0.5);
    }
    // On an unsupported pair the edge therefore holds only if its value is itself within tolerance
    // of 0.
    return HBReal(0.0);
}

// Goes two steps out: from the first object to each of its incident points, then over that point's
// own live incidences, looking for the second object by identity. The first match wins, so with
// several common points the order of the incidence list decides which is returned.
gobject* common_incident_point(const gobject& a, const gobject& b) {
    return FindIncidentPoint(a, [&](const gobject& point) {
        if (!point.incident_edges()) return false;
        for (gobject* e : point.incident_edges()->live()) {
            if (e->type_code() == gtype::kIncidence && static_cast<edge*>(e)->second() == &b) {
                return true;
            }
        }
        return false;
    });
}

int32_t gdistance::type_code() const { return gtype::kDistance; }
int32_t gdistance::ce_type() const { return gcategory::kIncidenceTangencyDistance; }
bool gdistance::exists() const { return EndsExist(*this); }

// Two lines through a common point cannot be parallels a nonzero distance apart, so such a
// constraint is refused. The test covers only pairs that are line-like at both ends; a missing end
// or any other type is accepted here.
bool gdistance::can_be_added() const {
    if (!first() || !second() || !IsLineLikeType(*first()) || !IsLineLikeType(*second())) {
        return true;
    }
    return common_incident_point(*first(), *second()) == nullptr;
}

int32_t gdistance::is_quantity() const { return 1; }

// The flag is first set and then taken back, so a valid value revives an edge that a negative one
// had made undefined: between two circles, -2 followed by 3 ends up defined.
void gdistance::set_value(HBReal value) {
    store_value(value);
    set_flag(gflag::kDefined, true);
    // Circles by their own category: points plan in the circle category too, but a
    // negative distance between two points stays defined.
    const bool betweenCircles = first() && second() && first()->ce_type() == gcategory::kCircle &&
                                second()->ce_type() == gcategory::kCircle;
    if (value < HBReal(0.0) && betweenCircles) set_flag(gflag::kDefined, false);
}

// The sign is ignored: 0 gives false, while 5 and -5 both give true.
bool gdistance::radius_is_fixed() const { return !(HBReal::Abs(value()) < HBReal(1e-8)); }

// The stored value is compared with its sign: -3 against a measured 3 is off by 6, not by 0.
bool gdistance::holds(HBReal tolerance) const {
    return WithinTolerance(measure() - value(), tolerance);
}

HBReal gdistance::edge_result_value() const { return value(); }
int32_t gdistance::edge_aux() const { return 1; }

// The weight and the defined flag are worked out again from the new ends. The region is not
// carried over.
HBGObject gdistance::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gdistance(firstCopy, secondCopy, value()));
}

// --- gangle ---------------------------------------------------------------------------------

gangle::gangle() = default;

// Both ends must be non-null here, since the orientation is computed from their direction vectors.
gangle::gangle(gobject* first, gobject* second, HBReal value, int32_t side1, int32_t side2)
    : edge(first, second) {
    gangle::set_value(value);
    set_orientation(side1, side2);
}

gangle::gangle(gobject* first, gobject* second, HBReal value) : edge(first, second) {
    gangle::set_value(value);
    set_default_orientation();
}

// The two bits are chosen together so that measure gives an opening between 0 and pi. For a second
// line turned 60 degrees counter-clockwise, opposite signs give (false, true) and measure 60;
// equal signs give (true, false) and measure 180 - 60 = 120. For a clockwise turn the keep-sign
// bit is inverted, with the same openings. Parallel lines have a cross product of 0 and count as
// clockwise.
std::pair<bool, bool> orientation_from_signs(const gobject& first, const gobject& second,
                                             int32_t s1, int32_t s2) {
    const bool supplement = s1 * s2 > 0;
    const bool counterClockwise = Cross(first.as_vector(), second.as_vector()) > HBReal(0.0);
    return {supplement, supplement ? !counterClockwise : counterClockwise};
}

// A midpoint exactly on a line has distance 0 and gets side -1, so the result is defined even
// then, though it says nothing about the drawing.
std::pair<bool, bool> default_orientation_signs(const gobject& first, const gobject& second) {
    const s_point middle = Midpoint(ReferencePointOf(first), ReferencePointOf(second));
    const int32_t s1 = SignedDistance(middle, first.as_line()) > HBReal(0.0) ? 1 : -1;
    const int32_t s2 = SignedDistance(middle, second.as_line()) > HBReal(0.0) ? 1 : -1;
    return orientation_from_signs(first, second, s1, s2);
}

namespace {

// A segment or vector whose ends have met: its line shows no direction of the figure's.
bool HasNoDirection(const gobject& side) {
    const int32_t type = side.type_code();
    return (type == gtype::kSegment || type == gtype::kVector) && static_cast<const gsegment&>(side).ends_met();
}

uint8_t WithOrientation(uint8_t bits, std::pair<bool, bool> orientation) {
    bits &= static_cast<uint8_t>(~(kAngleSupplement | kAngleKeepSign));
    if (orientation.first) bits |= kAngleSupplement;
    if (orientation.second) bits |= kAngleKeepSign;
    return bits;
}

}  // namespace

void gangle::set_orientation(int32_t side1, int32_t side2) {
    orientation_ =
        WithOrientation(orientation_, orientation_from_signs(*first(), *second(), side1, side2));
}

void gangle::set_default_orientation() {
    orientation_ = WithOrientation(orientation_, default_orientation_signs(*first(), *second()));
}

void gangle::save_state() {
    savedOrientation_ = orientation_;
    savedQuadrantOpen_ = quadrantOpen_;
}

// Swaps rather than copies, so a second call brings back the state the first one replaced.
// quadrantFromFigure_ is not part of the saved state.
int32_t gangle::swap_saved_state() {
    std::swap(orientation_, savedOrientation_);
    std::swap(quadrantOpen_, savedQuadrantOpen_);
    return 0;
}

// The value must be set before this call, since it decides between the two quadrants. With a value
// of 90 degrees and a measure of 270, the difference is a half turn, the supplement bit flips and
// the measure becomes 90. Only that bit changes, because flipping keep-sign would mirror the angle
// instead of moving it by pi. A difference of exactly a quarter turn, or one that is not finite,
// leaves the orientation alone.
void gangle::take_quadrant_shown() {
    const HBReal off = HBReal::NormalizeAngleSigned(measure() - value());
    if (off.IsFinite() && HBReal::Abs(off) > HBReal(std::numbers::pi / 2))
        orientation_ = static_cast<uint8_t>(orientation_ ^ kAngleSupplement);
    // Assigned, not accumulated: taking the quadrant again once both sides have a direction closes
    // a question left open earlier.
    quadrantOpen_ = HasNoDirection(*first()) || HasNoDirection(*second());
    quadrantFromFigure_ = true;
}

// With a turn of 60 degrees between the normals and only the supplement bit set, the steps give
// -60, then 120. With neither bit set, -60 is brought into range as 300.
HBReal gangle::measure() const {
    HBReal a = first()->as_line().AngleTo(second()->as_line());
    if (!(orientation_ & kAngleKeepSign)) a = HBReal::Negate(a);
    if (orientation_ & kAngleSupplement) a = a + kPiReal;
    return HBReal::NormalizeAngle(a);
}

int32_t gangle::type_code() const { return gtype::kAngle; }
int32_t gangle::ce_type() const { return gcategory::kAngle; }
bool gangle::exists() const { return EndsExist(*this); }
int32_t gangle::is_quantity() const { return 1; }

// The value is stored without being reduced to one turn, and negative values stay defined; holds
// takes out the whole turns when it compares.
void gangle::set_value(HBReal value) {
    store_value(value);
    set_flag(gflag::kDefined, IsUsableNumber(value));
}

namespace {

// How far a side drawn from two points may turn by its ends' ten decimals, as a file keeps
// them: each end off by half the last decimal in x and in y, both across the side, turns it
// by twice that end's error over its length. 7e-8 for a side 1.4e-3 long, above
// the zero test: read back, an angle held on it was counted as broken and solved again,
// moving the far points it places by more than the file keeps. Other objects: nothing.
double TurnByTheRoundingOfItsEnds(const gobject& side) {
    constexpr double kHalfLastDecimal = 0.5e-10;
    // Ends closer than this have met: the constraints turn such a side, not its ends.
    constexpr double kShortestSide = 1e-6;
    const int32_t code = side.type_code();
    if (code != gtype::kSegment && code != gtype::kVector) return 0.0;
    const auto& segment = static_cast<const gsegment&>(side);
    if (segment.first_endpoint() == nullptr || segment.second_endpoint() == nullptr) return 0.0;
    const double length =
        CheckedDistance(segment.first_endpoint()->as_point(), segment.second_endpoint()->as_point()).GetValue();
    if (!std::isfinite(length) || length < kShortestSide) return 0.0;
    // In radians, and inversely proportional to the length: about 1.4e-7 for a side 1e-3 long. The
    // shortest side let through, 1e-6, bounds the result at about 1.4e-4; without that cutoff a
    // nearly collapsed side would let almost any angle pass.
    return 2 * kHalfLastDecimal * std::numbers::sqrt2 / length;
}

}  // namespace

// The rounding allowance is an alternative to the tolerance, not added to it, so the wider of the
// two decides. The turns of both sides are summed because they may go opposite ways: two segments
// 1e-3 long allow about 2.8e-7.
bool gangle::holds(HBReal tolerance) const {
    const HBReal off = AngleDifference(measure(), value());
    return WithinTolerance(off, tolerance) ||
           WithinTolerance(off, HBReal(TurnByTheRoundingOfItsEnds(*first()) + TurnByTheRoundingOfItsEnds(*second())));
}

HBReal gangle::edge_result_value() const { return value(); }

// The copy takes the default orientation from where its own ends lie. The orientation bits and
// quadrant flags of this edge are not passed on, so a caller that needs the same quadrant must set
// it on the copy.
HBGObject gangle::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gangle(firstCopy, secondCopy, value()));
}

bool gangle::value_is_zero() const { return false; }

// --- gradius --------------------------------------------------------------------------------

gradius::gradius(gobject* circle, HBReal value) {
    // The circle is the first end and the second stays null; the direction and count edges are
    // built the same way, so code that walks both ends must allow for a null second.
    set_ends(circle, nullptr);
    gradius::set_value(value);
}

// For a circle given by its centre and a point, the radius is read from those two objects and not
// from the circle's own value.
HBReal gradius::measure() const {
    if (first()->type_code() == gtype::kCircle) {
        const auto& circle = static_cast<const gcircle&>(*first());
        return CheckedDistance(circle.centre_object()->as_point(),
                               circle.point_on_circle()->as_point());
    }
    return first()->numeric_value();
}

int32_t gradius::type_code() const { return gtype::kRadius; }
int32_t gradius::ce_type() const { return gcategory::kRadius; }
bool gradius::exists() const { return EndsExist(*this); }
int32_t gradius::is_quantity() const { return 1; }

// Zero is defined, yet radius_is_fixed is false for it: a radius of 0 is a legal value that does
// not count as fixed.
void gradius::set_value(HBReal value) {
    store_value(value);
    set_flag(gflag::kDefined, !(value < HBReal(0.0)));
}

bool gradius::radius_is_fixed() const { return !(HBReal::Abs(value()) < HBReal(1e-8)); }

bool gradius::holds(HBReal tolerance) const {
    return WithinTolerance(measure() - value(), tolerance);
}

HBReal gradius::result_value() const { return value(); }
HBReal gradius::edge_result_value() const { return value(); }

// --- gdirection -----------------------------------------------------------------------------

gdirection::gdirection(gobject* line, const s_vector& direction, bool reversed)
    : direction_(direction), reversed_(reversed) {
    set_ends(line, nullptr);
}

namespace {

// The slope of a direction: dy / dx, plus infinity when the line is vertical.
HBReal SlopeOf(const s_vector& direction) {
    // Without this bound a nearly vertical line would give a huge slope whose sign flips with
    // rounding. Elsewhere the way the vector runs cancels out: (1, 2) and (-1, -2) both give 2.
    if (HBReal::Abs(direction.x) < HBReal(kVerticalSlopeRun)) return HBReal(HBReal::Kind::PlusInfinity);
    return direction.y * HBReal::Reciprocal(direction.x);
}

}  // namespace

// The normal (nx, ny) is turned a quarter to (ny, -nx), which runs along the line. For y = 2x with
// normal (2, -1) that is (-1, -2), hence slope 2.
HBReal gdirection::slope() const {
    const s_vector n = first()->as_line().n;
    return SlopeOf(s_vector(n.y, HBReal::Negate(n.x)));
}

HBReal gdirection::direction_angle() const {
    return HBReal::NormalizeAngle(DirectionOf(*first()).Angle());
}

int32_t gdirection::type_code() const { return gtype::kDirection; }
int32_t gdirection::ce_type() const { return gcategory::kDirection; }
bool gdirection::exists() const { return EndsExist(*this); }
int32_t gdirection::is_quantity() const { return 1; }

s_vector gdirection::as_vector() const { return reversed_ ? direction_.Negated() : direction_; }

bool gdirection::holds(HBReal tolerance) const {
    if (is_slope_form()) {
        const HBReal measured = slope();
        const HBReal wanted = SlopeOf(as_vector());
        // Needed before the subtraction, as the difference of two infinities is no usable number.
        // When only one of the two is vertical, the difference is not finite and the test fails.
        if (measured.IsInfinite() && wanted.IsInfinite()) return true;
        return WithinTolerance(measured - wanted, tolerance);
    }
    const HBReal d = AngleDifference(direction_angle(), as_vector().Angle());
    // The second test accepts a line that runs the opposite way: measured 190 degrees against a
    // wanted 10 differs by 180, and subtracting pi leaves 0.
    return WithinTolerance(d, tolerance) || WithinTolerance(HBReal::Abs(d) - kPiReal, tolerance);
}

// Passes the stored vector together with the flag. Passing as_vector instead would apply the
// reversal twice.
HBGObject gdirection::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gdirection(firstCopy, direction_, reversed_));
}

bool gdirection::is_slope_form() const { return false; }

// --- gcount ---------------------------------------------------------------------------------

gcount::gcount(gobject* object, int32_t count) : count_(count) { set_ends(object, nullptr); }

int32_t gcount::type_code() const { return gtype::kCount; }
int32_t gcount::ce_type() const { return gcategory::kCount; }
bool gcount::exists() const { return EndsExist(*this); }
int32_t gcount::is_quantity() const { return 1; }

bool FloorToInt32(HBReal x, int32_t& out) {
    if (!IsUsableNumber(x)) return false;
    const double floored = std::floor(x.GetValue());
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    // Clamped while still a double, because converting an out-of-range double to int32_t is
    // undefined behaviour. So 5.9 gives 5, -0.5 gives -1 and 3e9 gives 2147483647.
    out = static_cast<int32_t>(floored < kLowest    ? kLowest
                               : floored > kHighest ? kHighest
                                                    : floored);
    return true;
}

// The number lives in count_, not in the edge's value field, and the defined flag is not touched.
// The returned bool can be ignored because a failed conversion leaves count_ unchanged.
void gcount::set_value(HBReal value) { FloorToInt32(value, count_); }

bool gcount::checks_hold() const { return dynamic_cast<const gngon*>(first()) != nullptr; }

// Side counts are integers and are compared exactly, so the tolerance matters only to the base
// test used for other objects.
bool gcount::holds(HBReal tolerance) const {
    const auto* ngon = dynamic_cast<const gngon*>(first());
    return ngon == nullptr ? edge::holds(tolerance) : ngon->sides() == count_;
}

HBReal gcount::result_value() const { return HBReal(count_); }
HBReal gcount::edge_result_value() const { return HBReal(count_); }

}  // namespace qb
