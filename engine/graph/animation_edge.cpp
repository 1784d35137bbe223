/*
 * Turns typed range texts and the projection of a point on a curve into the state of an animation
 * edge. The bounds are parsed, checked for size and stored together, after which the parameter is
 * read back from the point's projection. The symbolic class lets the numeric path decide first and
 * takes its exact range from the numbers accepted there; its measured value keeps the stored
 * parameter while that still describes the point, and projects again otherwise.
 */
#include "engine/graph/animation_edge.h"

#include <cwctype>

#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

// --- Decimal texts --------------------------------------------------------------------------

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Whether the whole text is one decimal number with optional surrounding blanks.
bool IsDecimalText(const std::wstring& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    if (i < n && (text[i] == L'+' || text[i] == L'-')) ++i;
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and "+"
    // fail.
    size_t digits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == L'.') {
        ++i;
        while (i < n && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == L'e' || text[i] == L'E')) {
        ++i;
        if (i < n && (text[i] == L'+' || text[i] == L'-')) ++i;
        size_t exponentDigits = 0;
        while (i < n && IsDigit(text[i])) ++i, ++exponentDigits;
        // An exponent mark must be followed by a digit: "2e" and "2e-" are refused.
        if (exponentDigits == 0) return false;
    }
    while (i < n && IsBlank(text[i])) ++i;
    // Text left over fails here: "1 2" stops at index 2 of 3.
    return i == n;
}

bool WithinRangeLimit(HBReal x) { return HBReal::Abs(x) < HBReal(ganimation::kRangeLimit); }

}  // namespace

HBReal ParseDecimalText(const std::wstring& text) {
    if (!IsDecimalText(text)) return HBReal(HBReal::Kind::Indeterminate);
    return HBReal(text);
}

// --- ganimation -----------------------------------------------------------------------------

ganimation::ganimation(gobject* point, gobject* curve, HBReal parameter, HBReal start, HBReal end)
    : gon_curve(point, curve, kAnimationMode), parameter_(parameter), start_(start), end_(end) {
    // Replaces the parameter passed in by the projected one, which is 0 when either end is
    // missing.
    snap_parameter();
}

int32_t ganimation::type_code() const { return gtype::kAnimation; }
int32_t ganimation::ce_type() const { return gcategory::kAnimation; }
gobject* ganimation::copy_into(gob_list&) { return nullptr; }

HBGObject ganimation::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new ganimation(firstCopy, secondCopy, projected_, start_, end_));
}

void ganimation::set_parameter(HBReal x) { parameter_ = x; }

std::wstring ganimation::range_start_text(int digits) const { return start_.ToString(digits); }
std::wstring ganimation::range_end_text(int digits) const { return end_.ToString(digits); }

bool ganimation::set_range_from_text(const std::wstring& start, const std::wstring& end) {
    const HBReal s = ParseDecimalText(start);
    const HBReal e = ParseDecimalText(end);
    if (!s.IsFinite() || !e.IsFinite()) return false;
    // A bound this large is refused, and said so: the range stays as it was.
    if (!WithinRangeLimit(s) || !WithinRangeLimit(e)) return false;
    set_range(s, e);
    // The snap follows the point and does not clamp: a point at parameter 3 gives 3 even for the
    // range 0 .. 1.
    snap_parameter();
    return true;
}

void ganimation::snap_parameter() {
    gobject* point = first();
    gobject* curve = second();
    if (point && curve) {
        s_point foot;
        curve->project_point(foot, point->as_point(), projected_);
    }
    set_parameter(projected_);
}

void ganimation::set_range(HBReal start, HBReal end) {
    start_ = start;
    end_ = end;
}

// --- SymAnimation ---------------------------------------------------------------------------

SymAnimation::SymAnimation(gobject* point, gobject* curve, const SymScalar& value)
    : QuantitativeMeasure<ganimation>(value, point, curve, HBReal(0.0), HBReal(0.0), HBReal(1.0)),
      exactStart_(0),
      exactEnd_(1) {}

void SymAnimation::accept(gobjectVisitor& visitor) {
    AcceptSymEdge(*this, visitor, &SymEdgeVisitor::visit_animation);
}

std::wstring SymAnimation::range_start_text(int digits) const { return exactStart_.ToText(digits); }

std::wstring SymAnimation::range_end_text(int digits) const { return exactEnd_.ToText(digits); }

bool SymAnimation::set_range_from_text(const std::wstring& start, const std::wstring& end) {
    // A refusal must return before the exact bounds are touched, or the two ranges would differ.
    if (!ganimation::set_range_from_text(start, end)) return false;
    exactStart_ = SymScalar(range_start());
    exactEnd_ = SymScalar(range_end());
    return true;
}

void SymAnimation::set_numeric_value(HBReal value) {
    scalar_.SetValue(value);
    set_parameter(value);
}

HBReal SymAnimation::measured_value() const {
    const HBReal t = parameter();
    gobject* point = first();
    gobject* curve = second();
    if (!point || !curve) return t;
    const s_point q = point->as_point();
    // A curve can pass one place at two parameters, so a point still at t keeps t instead of being
    // projected. A gap of 5e-9 in x counts as still there; 1e-7 does not.
    if ((q - curve->point_at_parameter(t)).MaxNorm() < HBReal(1e-8)) return t;
    s_point foot;
    HBReal nearest(0.0);
    curve->project_point(foot, q, nearest);
    if (curve->type_code() == gtype::kLine) {
        if (SymBasicGeomObj* part = curve->symbolic_part()) {
            // The exact normal need not have unit length. A normal (3, 4) has length 5, so a
            // projected 10 becomes 2.
            const HBReal length = part->to_line().Normal().ToNumeric().Length();
            nearest = nearest * (HBReal(1.0) / length);
        }
    }
    return nearest;
}

}  // namespace qb
