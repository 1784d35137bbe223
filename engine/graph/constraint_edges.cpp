#include "engine/graph/constraint_edges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/graph/congruences.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/measure_tolerance.h"
#include "engine/graph/regular_ngons.h"
#include "engine/numeric/curve_intersections.h"

namespace qb {
namespace {

// The value kinds a tangency reads.
bool IsCircleLike(int32_t valueKind) { return valueKind == 1 || valueKind == gtype::kCircle; }
bool IsStraightKind(int32_t valueKind) { return valueKind == gtype::kLine || valueKind == 11; }

HBReal TangencyResidual(const gobject& a, const gobject& b) {
    const int32_t ka = a.value_kind();
    const int32_t kb = b.value_kind();
    if (IsCircleLike(ka) && IsCircleLike(kb)) return CircleGap(a.as_circle(), b.as_circle());
    if (IsCircleLike(ka) && IsStraightKind(kb)) return LineCircleGap(b.as_line(), a.as_circle());
    if (IsStraightKind(ka) && IsCircleLike(kb)) return LineCircleGap(a.as_line(), b.as_circle());
    return HBReal(0.0);
}

// Of a circle and a straight object with a line's value (a line, a segment, a vector), the
// straight one; null for any other pair.
const gobject* CentreLine(const gobject& a, const gobject& b) {
    if (IsCircleLike(a.value_kind()) && b.value_kind() == gtype::kLine) return &b;
    if (a.value_kind() == gtype::kLine && IsCircleLike(b.value_kind())) return &a;
    return nullptr;
}

// The n-gon at an edge's first end, with the centre and vertex 0 that place it.
const gngon* PlacedNgon(const edge& e) {
    const auto* ngon = dynamic_cast<const gngon*>(e.first());
    if (ngon == nullptr || e.second() == nullptr || ngon->centre() == nullptr || ngon->first_vertex() == nullptr)
        return nullptr;
    return ngon;
}

}  // namespace

bool EndsExist(const edge& e) {
    return (!e.first() || e.first()->exists()) && (!e.second() || e.second()->exists());
}

namespace {

// The two points a straight object is drawn from: a side's ends, or the two points whose
// perpendicular bisector an isosceles congruence holds as the place of its common end.
bool DrawnFrom(const gobject& straight, const gobject*& a, const gobject*& b) {
    const int32_t code = straight.type_code();
    if (code == gtype::kSegment || code == gtype::kVector) {
        const auto& segment = static_cast<const gsegment&>(straight);
        a = segment.first_endpoint();
        b = segment.second_endpoint();
    } else if (code == gtype::kCongruence3 && straight.value_kind() == gtype::kLine) {
        const auto& congruence = static_cast<const gcongruence3&>(straight);
        a = congruence.first_other();
        b = congruence.second_other();
    } else {
        return false;
    }
    return a != nullptr && b != nullptr;
}

// How many times an end's error a side's line is off at the point: one within the side,
// the ratio of the farther end's distance to the side's length beyond it. A point on the
// line of a short side, far out along it, misses the line drawn through that side's ends
// by the ends' error times this ratio (a figure read back from a file has every end
// rounded to ten decimals): it stands where the figure put it, and solving it again would
// move it by that much, beyond what the file keeps. The perpendicular bisector of two
// close points turns the same way with their error, and the common end of two congruent
// sides far out on it misses it by as much. Other pairs: one.
HBReal LeverOfSide(const gobject& point, const gobject& side) {
    // Ends closer than this count as met: their side has no line of its own to lever.
    constexpr double kShortestSide = 1e-6;
    const gobject* first = nullptr;
    const gobject* second = nullptr;
    if (point.value_kind() != gtype::kPoint || !DrawnFrom(side, first, second)) return HBReal(1.0);
    const s_point p = point.as_point();
    const s_point a = first->as_point();
    const s_point b = second->as_point();
    const double length = CheckedDistance(a, b).GetValue();
    const double reach = std::max(CheckedDistance(p, a).GetValue(), CheckedDistance(p, b).GetValue());
    if (!std::isfinite(length) || !std::isfinite(reach) || length < kShortestSide) return HBReal(1.0);
    return HBReal(std::max(1.0, reach / length));
}

// An infinite line the file keeps by its own numbers, its unit normal and offset to ten
// decimals, comes back turned about the origin by their rounding: a point on it misses it
// by up to half the last decimal times the point's distance from the origin (times the
// square root of 2, the normal's two numbers) plus once more for the offset. That is 1e-8
// at 250 from the origin, above the zero test: the line read was counted as off its point
// and moved through it, by more than the file keeps.
bool WithinTheRoundingOfItsNumbers(const gobject& point, const gobject& line, HBReal gap) {
    constexpr double kHalfLastDecimal = 0.5e-10;
    if (point.value_kind() != gtype::kPoint || line.type_code() != gtype::kLine) return false;
    const double reach = CheckedDistance(point.as_point(), s_point(HBReal(0.0), HBReal(0.0))).GetValue();
    if (!std::isfinite(reach)) return false;
    return WithinTolerance(gap, HBReal(kHalfLastDecimal * (std::numbers::sqrt2 * reach + 1)));
}

}  // namespace

gincidence::gincidence(gobject* point, gobject* object) : edge(point, object) {}
int32_t gincidence::type_code() const { return gtype::kIncidence; }
int32_t gincidence::ce_type() const { return gcategory::kIncidenceTangencyDistance; }

bool gincidence::holds(HBReal tolerance) const {
    // A distance edge measures nothing between a point and a circle (0), which would make
    // every point lie on every circle: there the gap to the circumference is measured.
    if (first()->value_kind() == gtype::kPoint && IsCircleLike(second()->value_kind())) {
        const s_circle circle = second()->as_circle();
        return WithinTolerance(CheckedDistance(first()->as_point(), circle.center) - circle.radius,
                               tolerance);
    }
    // Nor between a circle and a line: a circle incident to a line has its centre on it
    // (the planner puts a centre point's incidence on its circle), so the centre's gap is
    // measured. Taken as nothing, a circle kept where a moved line no longer runs through
    // its centre would pass, and its centre with it.
    if (const gobject* straight = CentreLine(*first(), *second())) {
        const gobject& round = straight == second() ? *first() : *second();
        return WithinTolerance(HBReal::Abs(SignedDistance(round.as_circle().center, straight->as_line())),
                               tolerance);
    }
    // The distance a distance edge of value 0 between the two ends would measure. The
    // lever is at least 1, so a gap within the tolerance itself passes without it: the
    // check of every incidence of a figure just read rarely needs more.
    const HBReal gap = gdistance::measure_between(*first(), *second());
    return WithinTolerance(gap, tolerance) || WithinTolerance(gap, tolerance * LeverOfSide(*first(), *second())) ||
           WithinTheRoundingOfItsNumbers(*first(), *second(), gap);
}

HBGObject gincidence::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gincidence(firstCopy, secondCopy));
}

gtangency::gtangency(gobject* first, gobject* second) : edge(first, second) {}
int32_t gtangency::type_code() const { return gtype::kTangency; }
int32_t gtangency::ce_type() const { return gcategory::kIncidenceTangencyDistance; }

namespace {

// A side touching a circle at one of its ends touches it there: it runs at right angles
// to the radius to that end. Turned about that end, its line's gap to the circle grows
// only with the square of the turn, so the gap alone passes a side turned by the file's
// rounding over its length (a short side's line drawn through its rounded ends, a hundred
// times the turn of the circle's tangent there). Each end on the circle within the
// tolerance is measured here by how far along the side the radius's foot lies from it.
// An end that lies off the circle by more than the line does is not where the line
// touches: a line touching the circle a little way along from an end passes that end off
// the circle by the square of the way, within the tolerance while the way is far above it.
bool TouchesAtItsEndsOnTheCircle(const gobject& a, const gobject& b, HBReal tolerance) {
    const bool firstRound = IsCircleLike(a.value_kind());
    const gobject& round = firstRound ? a : b;
    const gobject& side = firstRound ? b : a;
    if (!IsCircleLike(round.value_kind())) return true;
    const int32_t code = side.type_code();
    if (code != gtype::kSegment && code != gtype::kVector) return true;
    const auto& segment = static_cast<const gsegment&>(side);
    const s_circle circle = round.as_circle();
    const s_line line = side.as_line();
    const HBReal length = line.n.Length();
    if (!IsUsableNumber(length) || !(length > HBReal(0.0))) return true;
    const HBReal lineGap = HBReal::Abs(LineCircleGap(line, circle));
    for (const gobject* end : {segment.first_endpoint(), segment.second_endpoint()}) {
        if (end == nullptr || end->value_kind() != gtype::kPoint) continue;
        const s_vector radius = end->as_point() - circle.center;
        const HBReal endGap = HBReal::Abs(CheckedDistance(end->as_point(), circle.center) - HBReal::Abs(circle.radius));
        if (!WithinTolerance(endGap, tolerance) || endGap > lineGap) continue;
        const HBReal along = (radius.x * line.n.y - radius.y * line.n.x) / length;
        if (!WithinTolerance(along, tolerance)) return false;
    }
    return true;
}

}  // namespace

bool gtangency::holds(HBReal tolerance) const {
    return WithinTolerance(TangencyResidual(*first(), *second()), tolerance) &&
           TouchesAtItsEndsOnTheCircle(*first(), *second(), tolerance);
}

HBGObject gtangency::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gtangency(firstCopy, secondCopy));
}

gellipse_tangency::gellipse_tangency(gobject* curve, gobject* ellipse) : edge(curve, ellipse) {}
int32_t gellipse_tangency::type_code() const { return gtype::kEllipseTangency; }
int32_t gellipse_tangency::ce_type() const { return gcategory::kEllipseTangency; }

HBGObject gellipse_tangency::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gtangency(firstCopy, secondCopy));
}

gconcentric::gconcentric(gobject* first, gobject* second) : edge(first, second) { set_weight(2); }
int32_t gconcentric::type_code() const { return gtype::kConcentric; }
int32_t gconcentric::ce_type() const { return gcategory::kConcentric; }
void gconcentric::mark_tentative() {}

bool gconcentric::holds(HBReal tolerance) const {
    return WithinTolerance(CheckedDistance(first()->as_point(), second()->as_point()), tolerance);
}

HBGObject gconcentric::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gconcentric(firstCopy, secondCopy));
}

gdependency::gdependency(gobject* dependent, gobject* source) : edge(dependent, source) {
    set_weight(2);
}
int32_t gdependency::type_code() const { return gtype::kDependency; }
int32_t gdependency::ce_type() const { return gcategory::kDependency; }

HBGObject gdependency::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gdependency(firstCopy, secondCopy));
}

gconic_focus::gconic_focus(gobject* conic, gobject* point, int32_t focusIndex)
    : edge(conic, point), focusIndex_(focusIndex) {
    set_weight(2);
}
int32_t gconic_focus::type_code() const { return gtype::kConicFocus; }
int32_t gconic_focus::ce_type() const { return gcategory::kConicFocus; }
void gconic_focus::mark_tentative() {}

HBGObject gconic_focus::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gconic_focus(firstCopy, secondCopy, focusIndex_));
}

gngon_center::gngon_center(gobject* ngon, gobject* point) : edge(ngon, point) { set_weight(2); }
int32_t gngon_center::type_code() const { return gtype::kNgonCenter; }
int32_t gngon_center::ce_type() const { return gcategory::kNgonCenter; }
void gngon_center::mark_tentative() {}

HBGObject gngon_center::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gngon_center(firstCopy, secondCopy));
}

gngon_point::gngon_point(gobject* ngon, gobject* point, int32_t index)
    : edge(ngon, point), index_(index) {
    set_weight(2);
}
int32_t gngon_point::type_code() const { return gtype::kNgonPoint; }
int32_t gngon_point::ce_type() const { return gcategory::kNgonPoint; }

bool gngon_point::checks_hold() const { return PlacedNgon(*this) != nullptr; }

bool gngon_point::holds(HBReal tolerance) const {
    const gngon* ngon = PlacedNgon(*this);
    if (ngon == nullptr) return edge::holds(tolerance);
    return WithinTolerance(CheckedDistance(second()->as_point(), ngon->vertex_position(index_)), tolerance);
}

void gngon_point::mark_tentative() {}

HBGObject gngon_point::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gngon_point(firstCopy, secondCopy, index_));
}

gngon_side::gngon_side(gobject* ngon, gobject* segment, int32_t firstIndex, int32_t secondIndex)
    : edge(ngon, segment), firstIndex_(firstIndex), secondIndex_(secondIndex) {
    set_weight(2);
}
int32_t gngon_side::type_code() const { return gtype::kNgonSide; }
int32_t gngon_side::ce_type() const { return gcategory::kNgonSide; }

bool gngon_side::checks_hold() const { return PlacedNgon(*this) != nullptr; }

bool gngon_side::holds(HBReal tolerance) const {
    const gngon* ngon = PlacedNgon(*this);
    if (ngon == nullptr) return edge::holds(tolerance);
    const s_line line = second()->as_line();
    return WithinTolerance(SignedDistance(ngon->vertex_position(firstIndex_), line), tolerance) &&
           WithinTolerance(SignedDistance(ngon->vertex_position(secondIndex_), line), tolerance);
}

void gngon_side::mark_tentative() {}

HBGObject gngon_side::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gngon_side(firstCopy, secondCopy, firstIndex_, secondIndex_));
}

gon_curve::gon_curve(gobject* point, gobject* curve, int32_t mode)
    : edge(point, curve), mode_(mode) {}
int32_t gon_curve::type_code() const { return gtype::kOnCurve; }
int32_t gon_curve::ce_type() const { return gcategory::kOnCurve; }
bool gon_curve::exists() const { return EndsExist(*this); }
bool gon_curve::holds(HBReal) const { return false; }

HBGObject gon_curve::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gon_curve(firstCopy, secondCopy, mode_));
}

}  // namespace qb
