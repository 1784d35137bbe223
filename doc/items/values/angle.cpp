#include "doc/items/values/angle.h"

#include <cmath>

#include <wx/intl.h>

#include "doc/items/display/display_property_keys.h"
#include "doc/items/line_items.h"
#include "engine/expr/sym_expression.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {
// The start angle of a quadrant for the geometry's two lines.
HBReal QuadrantStartAngle(const dvAngleQuadrant& quadrant, const ktAngleGeometry& geometry) {
    HBReal angle;
    quadrant.GetStartAngle(angle, geometry.firstLine, geometry.secondLine);
    return angle;
}

s_vector RotateAngleRay(const s_vector& ray, HBReal angle) {
    const HBReal c = HBReal::Cos(angle);
    const HBReal s = HBReal::Sin(angle);
    return s_vector(c * ray.x - s * ray.y, s * ray.x + c * ray.y);
}
}  // namespace

ktAngle::ktAngle(const dvAngleQuadrant& quadrant, const ktItemWeakRef& a, const ktItemWeakRef& b) {
    SetParent(a, 0);
    SetParent(b, 1);
    SetBehavior(std::make_shared<ktLineLineAngleAttachment>(quadrant));
}

void ktAngle::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAttachedItem::GetPropertyMask(added, allowed);
    added.Set(kHideSymbolFlag);
    added.Set(kArrowheadVisibleFlag);
    added.Set(kDecimalDigitsFlag);
}

std::shared_ptr<ktLineLineAngleAttachment> ktAngle::GetAngleAttachment() const {
    return std::dynamic_pointer_cast<ktLineLineAngleAttachment>(GetBehavior());
}

void ktAngle::DragBy(const s_vector& from, const s_vector& to, int draggedCount) {
    if (draggedCount != 1) return;
    if (IsLabelSelected()) {
        arcSelected_ = false;
        ApplyDrag(to - from, 1);
        return;
    }
    if (!arcSelected_) return;
    if (GetBehavior()) {
        // Without a vertex the arc has no centre and the radius is measured from the
        // origin, as the arc would be drawn there.
        ktAngleArc arc;
        ComputeArc(arc, kArcAsStored);
        arcRadius_ = (to - arc.centre).Length();
        arcRadiusSet_ = true;
    }
    ktAngleGeometry geometry;
    if (const auto attachment = GetAngleAttachment(); attachment && attachment->GetAngleGeometry(*this, geometry)) {
        const s_vector fromVertex = from - geometry.vertex;
        const s_vector toVertex = to - geometry.vertex;
        dragSweep_ = dragSweep_ + (toVertex.Angle() - fromVertex.Angle());
    }
}

void ktAngle::OnDragEvent(int eventCode) {
    if (eventCode != kDragEndedEvent) return;
    if (IsLabelSelected()) {
        ktAttachedItem::OnDragEvent(eventCode);
        return;
    }
    if (!arcSelected_) return;
    HBReal sweep = dragSweep_;
    dragSweep_ = HBReal(0);
    ktAngleGeometry geometry;
    if (const auto attachment = GetAngleAttachment(); attachment && attachment->GetAngleGeometry(*this, geometry)) {
        dvAngleQuadrant chosen;
        ChooseQuadrant(chosen, sweep);
        if (chosen != attachment->GetQuadrant()) SetPendingQuadrant(chosen);
    }
    arcSelected_ = false;
}

void ktAngle::SetSelected(bool selected) {
    SetLabelSelected(selected);
    arcSelected_ = selected;
}

std::wstring ktAngle::GetKindName() const { return wxGetTranslation(L"angle").ToStdWstring(); }

void ktAngle::GetValueExpression(SymExpression& expression, int index) const {
    expression = SymExpression();
    if (index < 0 || index >= HasValueForms()) return;
    // Reading the value may join a finished evaluation; what the item shows does not
    // change by it.
    ktResult result;
    const_cast<ktAngle*>(this)->GetValueResult(result);
    expression = result.GetValue().GetExpression(ktValueObject::kRadianForm);
}

void ktAngle::SetQuadrant(const dvAngleQuadrant& quadrant) {
    const auto attachment = GetAngleAttachment();
    if (!attachment) return;
    // A failed geometry still holds the lines it read (parallel ones, or empty ones when
    // a parent is no line); the compensation uses whatever it holds.
    ktAngleGeometry geometry;
    attachment->GetAngleGeometry(*this, geometry);
    attachment->SetQuadrant(geometry, quadrant, true);
}

void ktAngle::SetPendingQuadrant(const dvAngleQuadrant& quadrant) {
    pendingQuadrant_ = quadrant;
    quadrantPending_ = true;
}

bool ktAngle::GetPendingQuadrant(dvAngleQuadrant& quadrant) const {
    quadrant = pendingQuadrant_;
    return quadrantPending_;
}

void ktAngle::ApplyPendingQuadrant(bool allowed) {
    if (allowed) {
        if (const auto attachment = GetAngleAttachment()) {
            attachment->SetQuadrant(ktAngleGeometry(), pendingQuadrant_, false);
        }
        OnQuadrantApplied();
    }
    quadrantPending_ = false;
}

void ktAngle::ChooseQuadrant(dvAngleQuadrant& quadrant, HBReal& sweep) const {
    quadrant = dvAngleQuadrant(true, true);
    const auto attachment = GetAngleAttachment();
    ktAngleGeometry geometry;
    if (!attachment || !attachment->GetAngleGeometry(*this, geometry)) return;
    quadrant = attachment->GetQuadrant();
    // A sweep that is not a finite number turns the arc nowhere (no quadrant would be
    // nearer to it than another).
    if (!sweep.IsFinite()) return;
    sweep = ReduceAngleSigned(sweep);
    if (!(HBReal::Abs(sweep) > HBReal(kPi / 4))) return;
    const HBReal start = QuadrantStartAngle(quadrant, geometry);
    const HBReal target = ReduceAngleSigned(start + sweep);
    dvAngleQuadrant winner;
    HBReal winnerStart;
    HBReal best;
    for (int i = 0; i < 4; ++i) {
        const dvAngleQuadrant candidate((i & 1) != 0, (i & 2) != 0);
        const HBReal candidateStart = QuadrantStartAngle(candidate, geometry);
        const HBReal gap = HBReal::Abs(ReduceAngleSigned(candidateStart - target));
        if (i == 0 || gap < best) {
            winner = candidate;
            winnerStart = candidateStart;
            best = gap;
        }
    }
    quadrant = winner;
    sweep = sweep - (winnerStart - start);
}

bool ktAngle::ComputeArc(ktAngleArc& arc, int mode) const { return ComputeArms(arc, mode, true); }

bool ktAngle::ComputeArms(ktAngleArc& arc, int mode, bool vertexNeeded) const {
    const auto attachment = GetAngleAttachment();
    if (!attachment) return false;
    dvAngleQuadrant quadrant = attachment->GetQuadrant();
    HBReal sweep(0);
    if (mode == kArcFollowingDrag) {
        sweep = dragSweep_;
    } else if (mode == kArcInChosenQuadrant) {
        HBReal dragged = dragSweep_;
        ChooseQuadrant(quadrant, dragged);
    }
    // The geometry of that quadrant: a copy of the behaviour turned to it.
    ktLineLineAngleAttachment turned(*attachment);
    turned.SetQuadrant(ktAngleGeometry(), quadrant, false);
    ktAngleGeometry geometry;
    // The geometry fails where the lines meet nowhere, and still holds the lines it read.
    if (!turned.GetAngleGeometry(*this, geometry) && (vertexNeeded || !GetParentLine(0) || !GetParentLine(1)))
        return false;
    quadrant.GetOrderedArmDirections(geometry.firstLine, geometry.secondLine, arc.startRay, arc.endRay);
    arc.centre = geometry.vertex;
    if (HBReal::Abs(sweep) >= HBReal(1e-8)) {
        arc.startRay = RotateAngleRay(arc.startRay, sweep);
        arc.endRay = RotateAngleRay(arc.endRay, sweep);
    }
    if (!attachment->GetConvex()) std::swap(arc.startRay, arc.endRay);
    return true;
}

bool ktAngle::GetAngleValue(HBReal& value) const {
    // The opening is the arms' alone: lines held parallel apart meet nowhere, and still
    // open by nothing or half a turn as their arms run (a vertex found a rounding away, as
    // the same figure read back from its file may find one, gives that opening too).
    ktAngleArc arc;
    if (!ComputeArms(arc, kArcAsStored, false)) return false;
    value = HBReal::NormalizeAngle(arc.endRay.Angle() - arc.startRay.Angle());
    // Rays along one line (segments on one line, lines held parallel) differ by a rounding
    // either way: below zero, that rounding turns into a whole turn, above it into a few
    // units of the last places, and likewise on either side of a half turn. Taken as such,
    // the same figure showed 2 pi, 0 or 1e-12, or pi give or take 1e-12, by the last bit of
    // its coordinates (and so from one save and reopen to the next). Rays whose sine is
    // nothing by the engine's zero test open by exactly nothing or exactly half a turn.
    if (IsNearlyZero(HBReal::Sin(value))) value = HBReal(HBReal::Cos(value) > HBReal(0.0) ? 0.0 : kPi);
    return true;
}

namespace {
// Which ways a line item runs from the vertex: along its direction, against it. Both ends
// known, each is looked at where it lies: a solve may leave a segment's line facing from its
// end to its start, and the order of the ends then says nothing of the way it runs.
void LineExtentFromVertex(const ktLine& line, const s_point& vertex, bool& alongDirection, bool& againstDirection) {
    s_point start;
    s_point end;
    const s_vector direction = line.GetDirection();
    const HBReal length = direction.Length();
    if (line.GetStartPosition(start) && line.GetEndPosition(end) && !IsNearlyZero(length)) {
        const HBReal toStart = Dot(start - vertex, direction) / length;
        const HBReal toEnd = Dot(end - vertex, direction) / length;
        alongDirection = toStart > HBReal(1e-8) || toEnd > HBReal(1e-8);
        againstDirection = toStart < HBReal(-1e-8) || toEnd < HBReal(-1e-8);
        return;
    }
    switch (line.ClassifyPoint(vertex, HBReal(1e-8))) {
        case ktLine::kBetween:
            alongDirection = againstDirection = true;
            break;
        case ktLine::kAtStart:
        case ktLine::kBeforeStart:
            alongDirection = true;
            againstDirection = false;
            break;
        case ktLine::kAtEnd:
        case ktLine::kBeyondEnd:
            alongDirection = false;
            againstDirection = true;
            break;
        default:
            alongDirection = againstDirection = false;
            break;
    }
}
}  // namespace

bool IsOnQuadrantSide(const ktLine& a, const ktLine& b, const ktAngleGeometry& geometry,
                      const dvAngleQuadrant& quadrant) {
    bool aAlong = false;
    bool aAgainst = false;
    bool bAlong = false;
    bool bAgainst = false;
    LineExtentFromVertex(a, geometry.vertex, aAlong, aAgainst);
    LineExtentFromVertex(b, geometry.vertex, bAlong, bAgainst);
    const bool firstOk = quadrant.GetFirstFlag() ? aAlong : aAgainst;
    const bool secondOk = quadrant.GetSecondFlag() ? bAlong : bAgainst;
    return firstOk && secondOk;
}

bool AngleOffsetForPoint(const ktLine& a, const ktLine& b, const dvAngleQuadrant& quadrant, const s_point& point,
                         HBReal& offset) {
    ktAngleGeometry geometry;
    if (!ktLineLineAngleAttachment::ComputeLineLineGeometry(a, b, quadrant, true, geometry)) return false;
    const s_vector fromVertex = point - geometry.vertex;
    offset = HBReal::Abs(ReduceAngleSigned(fromVertex.Angle() - geometry.bisectorAngle));
    if (!IsOnQuadrantSide(a, b, geometry, quadrant)) offset = offset + HBReal(kPi);
    return true;
}

bool ktPickedArms::Allows(const dvAngleQuadrant& quadrant) const {
    const bool firstAgrees = first == 0 || (first > 0) == quadrant.GetFirstFlag();
    const bool secondAgrees = second == 0 || (second > 0) == quadrant.GetSecondFlag();
    return firstAgrees && secondAgrees;
}

namespace {
// The arm of one line item its anchor picked, as GetPickedArms tells it.
int PickedArm(const ktLine& line, const s_point& vertex) {
    if (!line.IsAnchorSet()) return 0;
    bool reachesAlong = false;
    bool reachesAgainst = false;
    LineExtentFromVertex(line, vertex, reachesAlong, reachesAgainst);
    if (reachesAlong != reachesAgainst) return reachesAlong ? 1 : -1;
    const s_vector direction = line.GetDirection();
    const HBReal length = direction.Length();
    if (IsNearlyZero(length)) return 0;
    const s_vector fromVertex = line.GetAnchor() - vertex;
    const HBReal along = Dot(fromVertex, direction) / length;
    const HBReal across = (fromVertex.x * direction.y - fromVertex.y * direction.x) / length;
    // A click lands on the line, within a few pixels of it; a point further off than
    // along (the centre of a rectangle dragged over the figure) names no arm.
    if (HBReal::Abs(along) <= HBReal(1e-8) || HBReal::Abs(across) >= HBReal::Abs(along)) return 0;
    return along > HBReal(0) ? 1 : -1;
}
}  // namespace

bool GetPickedArms(const ktLine& a, const ktLine& b, ktPickedArms& arms) {
    s_point vertex;
    if (!a.GetIntersection(b, vertex)) return false;
    arms.first = PickedArm(a, vertex);
    arms.second = PickedArm(b, vertex);
    return true;
}

}  // namespace qb
