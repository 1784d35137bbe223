/*
 * Converts between an item's world position and numbers stored relative to its parents.
 * ComputePosition reads the parents afresh and applies the numbers; MoveTo does the reverse and
 * must get the same ignoreClearance flag for the two to agree. The two-point placement works in a
 * frame built from two points, and the point-line and line-line attachments supply their own two
 * points for it. When a needed parent is missing, the computed position is the origin and MoveTo
 * leaves the numbers alone.
 */
#include "doc/items/attachment_behavior.h"

#include <cmath>

#include "doc/items/attached_item.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "engine/numeric/math_constants.h"

namespace qb {

// --- ktAttachedItemBehavior ---------------------------------------------------------------------

void ktAttachedItemBehavior::DragBy(const ktAttachedItem& item, const s_vector& offset) {
    // Both calls include the clearance, so it cancels out and the item moves by the offset itself.
    s_point position = ComputePosition(item, false);
    position += offset;
    MoveTo(item, position, false);
}

void ktAttachedItemBehavior::OnDragEnd(const ktAttachedItem& /*item*/) {}

void ktAttachedItemBehavior::FinishPlacement() {}

// Does nothing by default; attachments that store lengths, such as ktPointAttachment, override it.
void ktAttachedItemBehavior::Scale(HBReal /*factor*/) {}

void ktAttachedItemBehavior::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& /*other*/) {}

// --- ktPointAttachment --------------------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktPointAttachment::Clone() const {
    return std::make_shared<ktPointAttachment>(offset_);
}

s_point ktPointAttachment::ComputePosition(const ktAttachedItem& item, bool /*ignoreClearance*/) {
    const ktItemPtr parent = item.GetParent(0).lock();
    if (!parent) return s_point();
    return parent->GetPositionOrOrigin() + offset_;
}

void ktPointAttachment::MoveTo(const ktAttachedItem& item, const s_point& target,
                               bool /*ignoreClearance*/) {
    const ktItemPtr parent = item.GetParent(0).lock();
    if (!parent) return;
    // With the parent at (2, 3) and the target at (5, 7) the offset is (3, 4); when the parent
    // moves to (4, 3), the item follows to (7, 7).
    offset_ = target - parent->GetPositionOrOrigin();
}

void ktPointAttachment::Scale(HBReal factor) { offset_ *= factor; }

void ktPointAttachment::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) {
    // A null behaviour or one of another kind fails the cast and leaves the offset as it is.
    if (const auto* point = dynamic_cast<const ktPointAttachment*>(other.get())) {
        offset_ = point->offset_;
    }
}

// --- ktTwoPointAttachment -----------------------------------------------------------------------

namespace {

// The label's half width measured along the normal: |h| cos of the angle between the half
// extent h and the normal folded into the first quadrant (a box is symmetric, so only the
// normal's absolute components matter).
HBReal LabelClearanceAlong(const s_vector& extent, const s_vector& normal) {
    const s_vector half = extent * HBReal(0.5);
    // Without folding, a normal pointing down or left could give a negative width. A 6 by 8 label
    // has the half extent (3, 4) of length 5; for the normal (0, -1), folded to (0, 1), the result
    // is 4, half the height.
    const s_vector folded(HBReal::Abs(normal.x), HBReal::Abs(normal.y));
    const double halfAngle = std::atan2(half.y.GetValue(), half.x.GetValue());
    const double normalAngle = std::atan2(folded.y.GetValue(), folded.x.GetValue());
    const double difference = std::remainder(halfAngle - normalAngle, 2.0 * kPi);
    const double length = std::hypot(half.x.GetValue(), half.y.GetValue());
    return HBReal(length * std::cos(std::fabs(difference)));
}

// The foot of the perpendicular from the point onto the line.
s_point FootOnLine(const s_line& line, const s_vector& point) {
    // The line's direction is its normal turned by a quarter. The sum below is the foot only if
    // the base point is the line's point nearest the origin: for the line y = 2 with base (0, 2),
    // the point (5, 7) gives (5, 2).
    s_vector along(-line.Normal().y, line.Normal().x);
    along.Normalize();
    return s_point(line.BasePoint() + Dot(point, along) * along);
}

// Fails for a parent that is gone or is not a point, leaving the output untouched;
// ktPointLineAttachment relies on this to tell its line parent from its point parent.
bool PointParentPosition(const ktAttachedItem& item, int index, s_vector& point) {
    const ktItemLock<ktPoint> parent(item.GetParent(index));
    if (!parent) return false;
    s_point position;
    parent->GetPosition(position);
    point = position;
    return true;
}

}  // namespace

std::shared_ptr<ktAttachedItemBehavior> ktTwoPointAttachment::Clone() const {
    auto clone = std::make_shared<ktTwoPointAttachment>();
    clone->CopyAllFrom(*this);
    return clone;
}

void ktTwoPointAttachment::DragBy(const ktAttachedItem& item, const s_vector& offset) {
    savedKeepClear_ = keepClear_;
    keepClearSaved_ = true;
    // Must be off before the base call: ComputePosition would otherwise raise a negative normal
    // distance to zero, and the label could not be dragged closer to the parents' line than its
    // clearance.
    keepClear_ = false;
    ktAttachedItemBehavior::DragBy(item, offset);
}

void ktTwoPointAttachment::OnDragEnd(const ktAttachedItem& /*item*/) {
    if (keepClearSaved_) keepClear_ = savedKeepClear_;
    keepClearSaved_ = false;
}

bool ktTwoPointAttachment::GetParentPoint(const ktAttachedItem& item, s_vector& point,
                                          int index) const {
    return PointParentPosition(item, index, point);
}

bool ktTwoPointAttachment::GetFrame(const ktAttachedItem& item, ktAttachmentFrame& frame) const {
    s_vector a;
    s_vector b;
    if (!GetParentPoint(item, a, 0) || !GetParentPoint(item, b, 1)) return false;
    // Parents at (0, 0) and (4, 0) give the origin (2, 0), the direction (1, 0) and the normal (0,
    // 1). Swapping the parents reverses both vectors, so the stored side and the distance along
    // depend on parent order.
    frame.origin = s_point((a.x + b.x) * HBReal(0.5), (a.y + b.y) * HBReal(0.5));
    frame.direction = b - a;
    frame.direction.Normalize();
    frame.normal = s_vector(-frame.direction.y, frame.direction.x);
    return true;
}

HBReal ktTwoPointAttachment::Clearance(const ktAttachedItem& item, const ktAttachmentFrame& frame,
                                       bool ignoreClearance) const {
    // In constant-distance mode the stored number reaches to the anchor itself, so a growing label
    // does not push the item away.
    if (ignoreClearance || item.GetAttachMode() == ktAttachedItem::kConstantDistance) {
        return HBReal(0);
    }
    return extraClearance_ + LabelClearanceAlong(item.GetLabelExtent(), frame.normal);
}

s_point ktTwoPointAttachment::ComputePosition(const ktAttachedItem& item, bool ignoreClearance) {
    ktAttachmentFrame frame;
    if (!GetFrame(item, frame)) return s_point();
    // A negative distance means closer than the clearance. This changes the stored number, not
    // just the result: with a clearance of 3, a stored -1 becomes 0 and the item sits 3 away
    // instead of 2.
    if (keepClear_ && normalDistance_ < HBReal(0)) normalDistance_ = HBReal(0);
    HBReal off = Clearance(item, frame, ignoreClearance) + normalDistance_;
    if (!side_) off = -off;
    return s_point(frame.origin + alongDistance_ * frame.direction + off * frame.normal);
}

void ktTwoPointAttachment::MoveTo(const ktAttachedItem& item, const s_point& target,
                                  bool ignoreClearance) {
    ktAttachmentFrame frame;
    if (!GetFrame(item, frame)) return;
    const s_vector d = target - frame.origin;
    HBReal off = Dot(d, frame.normal);
    // The side is kept apart from the distance, so that the clearance pushes outward on either
    // side. A target exactly on the parents' line counts as the normal's side.
    side_ = !(off < HBReal(0));
    if (!side_) off = -off;
    // In the frame with origin (2, 0) and normal (0, 1), a target of (3, -5) with a clearance of 1
    // stores the other side, a normal distance of 4 and 1 along; ComputePosition turns these back
    // into (3, -5).
    normalDistance_ = off - Clearance(item, frame, ignoreClearance);
    alongDistance_ = Dot(d, frame.direction);
}

void ktTwoPointAttachment::Scale(HBReal factor) {
    normalDistance_ = normalDistance_ * factor;
    alongDistance_ = alongDistance_ * factor;
    // The extra clearance is a length too and scales along, while the label's extent is asked from
    // the item each time.
    extraClearance_ = extraClearance_ * factor;
}

void ktTwoPointAttachment::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) {
    if (const auto* twoPoint = dynamic_cast<const ktTwoPointAttachment*>(other.get())) {
        // Takes the placement but keeps this item's own extra clearance and keepClear_ setting.
        side_ = twoPoint->side_;
        normalDistance_ = twoPoint->normalDistance_;
        alongDistance_ = twoPoint->alongDistance_;
    }
}

// --- ktPointLineAttachment ----------------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktPointLineAttachment::Clone() const {
    auto clone = std::make_shared<ktPointLineAttachment>();
    clone->CopyAllFrom(*this);
    return clone;
}

bool ktPointLineAttachment::GetParentPoint(const ktAttachedItem& item, s_vector& point,
                                           int index) const {
    if (PointParentPosition(item, index, point)) return true;
    const ktItemLock<ktLine> line(item.GetParent(index));
    if (!line) return false;
    const HBGObject object = line->GetEngineObject();
    s_vector other;
    // The index expression picks the other parent, 1 for 0 and 0 for 1. It has to be a point,
    // since the foot on the line is dropped from it: the point (3, 4) and the line y = 0 give the
    // pair (3, 4) and (3, 0).
    if (!object || !PointParentPosition(item, (index + 1) % 2, other)) return false;
    point = FootOnLine(GetLinePosition(object), other);
    return true;
}

// --- ktLineLineAttachment -----------------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktLineLineAttachment::Clone() const {
    auto clone = std::make_shared<ktLineLineAttachment>();
    clone->CopyAllFrom(*this);
    return clone;
}

bool ktLineLineAttachment::GetParentPoint(const ktAttachedItem& item, s_vector& point,
                                          int index) const {
    const ktItemLock<ktLine> first(item.GetParent(0));
    const ktItemLock<ktLine> second(item.GetParent(1));
    if (!first || !second || (index != 0 && index != 1)) return false;
    s_point p1;
    s_point p2;
    if (!first->GetPosition(p1) || !second->GetPosition(p2)) return false;
    // Both feet are dropped from the same middle point, so for parallel lines the segment between
    // them is perpendicular to both. Lines y = 0 and y = 4 with positions (0, 0) and (6, 4) have
    // the middle (3, 2) and the feet (3, 0) and (3, 4).
    const s_point middle((p1.x + p2.x) * HBReal(0.5), (p1.y + p2.y) * HBReal(0.5));
    const HBGObject object = index == 0 ? first->GetEngineObject() : second->GetEngineObject();
    if (!object) return false;
    point = FootOnLine(GetLinePosition(object), middle);
    return true;
}

// --- ktThreePointAttachment ---------------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktThreePointAttachment::Clone() const {
    return std::make_shared<ktThreePointAttachment>(first_, second_);
}

s_point ktThreePointAttachment::ComputePosition(const ktAttachedItem& item,
                                                bool /*ignoreClearance*/) {
    const ktItemPtr parent = item.GetParent(0).lock();
    s_point centre;
    s_point u;
    s_point v;
    if (!parent || !parent->GetAxisPoints(centre, u, v)) return s_point();
    // Despite their point type, u and v are used as vectors from the centre, and the stored
    // numbers are multiples of them, so the item follows when the parent turns or stretches.
    return s_point(centre + first_ * u + second_ * v);
}

void ktThreePointAttachment::MoveTo(const ktAttachedItem& item, const s_point& target,
                                    bool /*ignoreClearance*/) {
    const ktItemPtr parent = item.GetParent(0).lock();
    s_point centre;
    s_point u;
    s_point v;
    if (!parent || !parent->GetAxisPoints(centre, u, v)) return;
    const s_vector d = target - centre;
    const auto along = [&d](const s_vector& axis) {
        const HBReal squared = Dot(axis, axis);
        // An axis of almost no length gives 0 instead of a division by nearly zero.
        return IsNearlyZero(squared) ? HBReal(0) : Dot(axis, d) * (HBReal(1) / squared);
    };
    // Each axis is projected on separately, which gives back the target only when u and v are
    // perpendicular. With centre (1, 1), u = (2, 0), v = (0, 4) and target (2, 3), both numbers
    // become 0.5.
    first_ = along(u);
    second_ = along(v);
}

// Nothing to do: the numbers are multiples of the parent's axes, not lengths, so they stay valid
// when the axes scale.
void ktThreePointAttachment::Scale(HBReal /*factor*/) {}

void ktThreePointAttachment::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) {
    if (const auto* threePoint = dynamic_cast<const ktThreePointAttachment*>(other.get())) {
        first_ = threePoint->first_;
        second_ = threePoint->second_;
    }
}

}  // namespace qb
