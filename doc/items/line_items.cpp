/*
 * Answers geometric questions about straight lines by reading the engine object afresh at each
 * call. The base class works from two hooks, the start and end point objects, which are null
 * unless a class overrides them, as the segment does. Shared ends, intersections and point
 * classification build on these hooks and on the numeric line. The infinite line adds an
 * equivalence test and keeps the numbers it was read from.
 */
#include "doc/items/line_items.h"

#include <wx/intl.h>

#include <utility>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "engine/graph/gline.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {

// Display kinds and property flags the line family uses.
constexpr int kLineFamilyLineKind = 1;   // "Line"
constexpr int kLineFamilyAxesKind = 11;  // "Axes"
constexpr int kLineFamilyStartArrowFlag = 5;
constexpr int kLineFamilyEndArrowFlag = 6;
constexpr int kLineFamilyVisibleFlag = 11;
constexpr int kLineFamilyArrowheadVisibleFlag = 27;
constexpr int kLineFamilyAxisUnitsFlag = 29;

// Two infinite lines closer than this in angle and offset are one line.
constexpr double kLineEquivalenceTolerance = 1e-8;

ktPropertyMask AllFlagsBut(std::initializer_list<int> flags) { return ~ktPropertyMask::Of(flags); }

}  // namespace

// --- ktLine -----------------------------------------------------------------------------------

ktLine::ktLine(HBGObject line) : line_(std::move(line)) {}

void ktLine::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitLine(*this, self);
}

int ktLine::GetDisplayKind() const { return kLineFamilyLineKind; }

void ktLine::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    added = ktPropertyMask();
    allowed = AllFlagsBut({kLineFamilyArrowheadVisibleFlag});
}

int ktLine::GetCategory() const { return ktItemCategory::kCurve; }

HBGObject ktLine::GetEngineObject() const { return line_; }

gobject* ktLine::LineObject() const { return GObjectAsLineLike(line_); }

bool ktLine::GetPosition(s_point& position) const {
    const gobject* line = LineObject();
    if (!line) return false;
    position = ReferencePointOf(*line);
    return true;
}

gobject* ktLine::GetStartPointObject() const { return nullptr; }

gobject* ktLine::GetEndPointObject() const { return nullptr; }

s_line ktLine::GetNumericLine() const {
    const gobject* line = LineObject();
    // An object that is not line-like yields a default line and no sign of failure, so
    // GetDirection and GetIntersection carry on with its numbers.
    return line ? line->as_line() : s_line();
}

s_vector ktLine::GetDirection() const {
    const s_line line = GetNumericLine();
    // The normal turned a quarter clockwise: (0, 1) gives (1, 0). The result is as long as the
    // normal, so it is not a unit vector unless the normal is.
    return s_vector(line.n.y, HBReal::Negate(line.n.x));
}

bool ktLine::GetStartPosition(s_point& position) const {
    const gobject* point = GetStartPointObject();
    if (!point) return false;
    position = point->as_point();
    return true;
}

bool ktLine::GetEndPosition(s_point& position) const {
    const gobject* point = GetEndPointObject();
    if (!point) return false;
    position = point->as_point();
    return true;
}

bool ktLine::GetCommonEndPoint(const ktLine& other, s_point& point) const {
    const gobject* otherStart = other.GetStartPointObject();
    const gobject* otherEnd = other.GetEndPointObject();
    const auto matches = [&](const gobject* end) {
        // Ends are compared as engine objects, not by position, so two separate points at one
        // place are not a shared end. The null test keeps a missing end from matching the other
        // line's missing end.
        return end != nullptr && (end == otherStart || end == otherEnd);
    };
    const gobject* start = GetStartPointObject();
    const gobject* end = GetEndPointObject();
    const bool startMatches = matches(start);
    const bool endMatches = matches(end);
    // Two shared ends mean the same line twice: no single vertex to answer.
    if (startMatches == endMatches) return false;
    point = (startMatches ? start : end)->as_point();
    return true;
}

bool ktLine::GetIntersection(const ktLine& other, s_point& point) const {
    // The shared end goes first: it is the vertex itself, with no rounding, and it also answers
    // for two segments on one line that touch at an end, where the numeric lines have no single
    // meeting point.
    if (GetCommonEndPoint(other, point)) return true;
    int status = 0;
    // The numeric lines have no ends, so the meeting point may lie outside both segments. A local
    // takes it first, which leaves the caller's point unchanged on failure.
    const s_point meeting =
        IntersectLines(GetNumericLine(), other.GetNumericLine(), status, s_point());
    if (status != 0) return false;
    point = meeting;
    return true;
}

int ktLine::ClassifyPoint(const s_point& point, HBReal tolerance) const {
    s_point start;
    s_point end;
    const bool hasStart = GetStartPosition(start);
    const bool hasEnd = GetEndPosition(end);
    if (!hasStart && !hasEnd) return kBetween;

    // The before and beyond tests look only along the line and need the direction to run from
    // start to end. With ends (0, 0) and (4, 0) and direction (1, 0), the point (5, 0) has toEnd
    // (-1, 0), a negative product, and is kBeyondEnd; (-1, 0) is kBeforeStart; (2, 3), though off
    // the line, is kBetween.
    const s_vector direction = GetDirection();
    int code = kBetween;
    if (hasStart) {
        const s_vector fromStart = point - start;
        if (fromStart.Length() <= tolerance) {
            code = kAtStart;
        } else if (Dot(direction, fromStart) < HBReal(0.0)) {
            code = kBeforeStart;
        }
    }
    if (hasEnd) {
        const s_vector toEnd = end - point;
        // Returning at once overrides a start code already set: on a segment shorter than the
        // tolerance, a point near both ends is kAtEnd.
        if (toEnd.Length() <= tolerance) return kAtEnd;
        if (Dot(direction, toEnd) < HBReal(0.0)) return kBeyondEnd;
    }
    return code;
}

// --- ktLineSegment --------------------------------------------------------------------------

ktLineSegment::ktLineSegment(HBGObject segment) : ktLine(std::move(segment)) {}

void ktLineSegment::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitLineSegment(*this, self);
}

std::wstring ktLineSegment::GetKindName() const {
    return wxGetTranslation(L"line segment").ToStdWstring();
}

namespace {

// The segment vertex behind a handle that holds a segment (not a vector).
const gsegment* SegmentVertexOf(const HBGObject& object) {
    // The cast is unchecked and relies on AsSegment to answer null for anything but a segment.
    // Null passes through it, so callers test the result.
    return static_cast<const gsegment*>(object.AsSegment());
}

}  // namespace

gobject* ktLineSegment::GetStartPointObject() const {
    const gsegment* segment = SegmentVertexOf(GetEngineObject());
    return segment ? segment->first_endpoint() : nullptr;
}

gobject* ktLineSegment::GetEndPointObject() const {
    const gsegment* segment = SegmentVertexOf(GetEngineObject());
    return segment ? segment->second_endpoint() : nullptr;
}

bool ktLineSegment::HasEndPoints(const HBGObject& a, const HBGObject& b) const {
    const gobject* first = GetStartPointObject();
    const gobject* second = GetEndPointObject();
    if (!first || !second) return false;
    if (!a.AsPoint() || !b.AsPoint()) return false;
    return (a.get() == first && b.get() == second) || (a.get() == second && b.get() == first);
}

bool ktLineSegment::HasSameEndPoints(const ktItem& other) const {
    const gsegment* segment = SegmentVertexOf(other.GetEngineObject());
    if (!segment) return false;
    // HasEndPoints accepts either order, so a segment drawn the other way round also matches.
    // Asked about itself, a segment answers true, unlike IsEquivalentTo, which rules itself out.
    return HasEndPoints(HBGObject(segment->first_endpoint()),
                        HBGObject(segment->second_endpoint()));
}

// --- ktLineInfinite -------------------------------------------------------------------------

ktLineInfinite::ktLineInfinite(HBGObject line) : ktLine(std::move(line)) {}

void ktLineInfinite::KeepNumbersRead(const s_line& read) {
    numbersRead_ = read;
    // Taken from the engine object, so the line must already have been made of these numbers when
    // this is called.
    lineRead_ = GetNumericLine();
    haveNumbersRead_ = true;
}

bool ktLineInfinite::NumbersReadStillHold(s_line& read) const {
    if (!haveNumbersRead_) return false;
    const s_line now = GetNumericLine();
    // Exact, with no tolerance: a change in the last place of one number already counts as a
    // changed line. Nothing is cleared, so the numbers hold again if the line returns to exactly
    // these values.
    if (now.n.x.GetValue() != lineRead_.n.x.GetValue() || now.n.y.GetValue() != lineRead_.n.y.GetValue() ||
        now.c.GetValue() != lineRead_.c.GetValue()) {
        return false;
    }
    read = numbersRead_;
    return true;
}

void ktLineInfinite::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitLineInfinite(*this, self);
}

void ktLineInfinite::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    added = ktPropertyMask();
    allowed = AllFlagsBut({kLineFamilyStartArrowFlag, kLineFamilyEndArrowFlag});
}

bool ktLineInfinite::GetAnchorPoint(s_point& anchor) const {
    if (!IsAnchorSet()) return false;
    anchor = GetAnchor();
    return true;
}

std::wstring ktLineInfinite::GetKindName() const {
    return wxGetTranslation(L"infinite line").ToStdWstring();
}

// The same line with the same orientation: normals at an angle of (nearly) 0 and the lines
// (nearly) no distance apart. A line and its reverse are different items: their sides and
// measured angles differ.
bool ktLineInfinite::IsEquivalentTo(const ktItemWeakRef& other) const {
    const ktItemLock<ktLineInfinite> lock(other);
    if (!lock || lock.Get() == this) return false;

    s_line mine = GetNumericLine();
    s_line theirs = lock->GetNumericLine();
    const HBReal angle = mine.AngleTo(theirs);
    const HBReal tolerance(kLineEquivalenceTolerance);
    // Nearly equal directions can also come out just under a full turn: at 2 pi - 1e-9 the first
    // test fails and the second finds 1e-9, within the tolerance. A reversed line, at pi, fails
    // both.
    const bool sameDirection =
        HBReal::Abs(angle) < tolerance || HBReal::Abs(HBReal(kTwoPi) - angle) < tolerance;
    if (!sameDirection) return false;
    // With both normals of unit length and the same way, the lines lie c1 - c2 apart.
    mine.Normalize();
    // Offsets compare only at equal scale: normal (3, 4) with c 10 and normal (0.6, 0.8) with c 2
    // are one line, and both normalize to the second form.
    theirs.Normalize();
    return HBReal::Abs(mine.c - theirs.c) < tolerance;
}

// --- ktLineAxis -------------------------------------------------------------------------------

ktLineAxis::ktLineAxis(HBGObject line, int32_t axisType)
    : ktLine(std::move(line)), axisType_(axisType) {}

void ktLineAxis::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitLineAxis(*this, self);
}

int ktLineAxis::GetDisplayKind() const { return kLineFamilyAxesKind; }

void ktLineAxis::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    added = ktPropertyMask::Of({kLineFamilyAxisUnitsFlag});
    allowed = AllFlagsBut({kLineFamilyArrowheadVisibleFlag, kLineFamilyVisibleFlag});
}

int ktLineAxis::GetCategory() const { return ktItemCategory::kAxis; }

std::wstring ktLineAxis::GetKindName() const { return L"axis line"; }

// --- ktSystemVariableLine --------------------------------------------------------------------

int ktSystemVariableLine::GetDisplayKind() const { return kSystemVariableDisplayKind; }

}  // namespace qb
