#include "doc/items/angle_attachment.h"

#include <algorithm>
#include <cmath>

#include "doc/items/attached_item.h"
#include "doc/items/line_items.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {

// The clearance used where the stored distance is read as constant distance: a label put
// exactly on the vertex still stands apart from it.
constexpr double kAngleLabelMinimumClearance = 0.0001;

// The unit vector of a direction angle.
s_vector AngleLabelDirection(HBReal angle) { return s_vector(HBReal::Cos(angle), HBReal::Sin(angle)); }

bool AngleClearanceIgnored(const ktAttachedItem& item, bool ignoreClearance) {
    return ignoreClearance || item.GetAttachMode() == ktAttachedItem::kConstantDistance;
}

}  // namespace

HBReal ReduceAngleSigned(HBReal angle) {
    // Steps of 2 pi never reach a range from an infinite or indeterminate value: such a
    // value is handed back as it is.
    if (!angle.IsFinite()) return angle;
    return HBReal::NormalizeAngleSigned(angle);
}

std::shared_ptr<ktAttachedItemBehavior> ktLineLineAngleAttachment::Clone() const {
    return std::make_shared<ktLineLineAngleAttachment>(*this);
}

void ktLineLineAngleAttachment::DragBy(const ktAttachedItem& item, const s_vector& offset) {
    ktAttachedItemBehavior::DragBy(item, offset);
    keepOutside_ = false;
}

void ktLineLineAngleAttachment::OnDragEnd(const ktAttachedItem& /*item*/) {
    keepOutside_ = true;
    // A label let go inside the clearance goes out to it.
    if (distance_ < HBReal(0)) distance_ = HBReal(0);
}

bool ktLineLineAngleAttachment::GetAngleGeometry(const ktAttachedItem& item, ktAngleGeometry& geometry) const {
    const ktItemLock<ktLine> first = item.GetParentLine(0);
    const ktItemLock<ktLine> second = item.GetParentLine(1);
    if (!first || !second) return false;
    return ComputeLineLineGeometry(*first, *second, quadrant_, convex_, geometry);
}

bool ktLineLineAngleAttachment::ComputeLineLineGeometry(const ktLine& first, const ktLine& second,
                                                        const dvAngleQuadrant& quadrant, bool convex,
                                                        ktAngleGeometry& geometry) {
    geometry.firstLine = first.GetNumericLine();
    geometry.secondLine = second.GetNumericLine();
    quadrant.GetOrderedArmDirections(geometry.firstLine, geometry.secondLine, geometry.firstRay,
                                     geometry.secondRay);
    const s_vector& u = geometry.firstRay;
    const s_vector& w = geometry.secondRay;
    // For nearly opposite arms the sum loses its direction; the difference turned a
    // quarter turn clockwise stays accurate there.
    s_vector bisector = Dot(u, w) >= HBReal(0) ? s_vector(u + w) : s_vector(w.y - u.y, u.x - w.x);
    if (!convex) {
        std::swap(geometry.firstRay, geometry.secondRay);
        bisector = bisector.Negated();
    }
    geometry.bisectorAngle = ReduceAngleSigned(HBReal::Atan2(bisector.y, bisector.x));
    return first.GetIntersection(second, geometry.vertex);
}

HBReal ktLineLineAngleAttachment::LabelAngle(const ktAngleGeometry& geometry) const {
    return geometry.bisectorAngle + angleOffset_;
}

HBReal ktLineLineAngleAttachment::OffsetForDirection(const ktAngleGeometry& geometry, HBReal direction) const {
    return ReduceAngleSigned(direction - geometry.bisectorAngle);
}

HBReal ktLineLineAngleAttachment::LabelClearance(const ktAttachedItem& item, const ktAngleGeometry& geometry,
                                                 bool ignoreClearance) const {
    if (AngleClearanceIgnored(item, ignoreClearance)) return HBReal(kAngleLabelMinimumClearance);
    const s_vector h = item.GetLabelExtent() * HBReal(0.5);
    const HBReal r = arcRadius_;
    const HBReal phi0 = LabelAngle(geometry);
    // The box is symmetric: fold the direction into the first quadrant.
    HBReal phi = HBReal::Abs(ReduceAngleSigned(phi0));
    if (phi > HBReal(kHalfPi)) phi = HBReal(kPi) - phi;
    const HBReal a1 = s_vector(h.x + r, h.y).Angle();
    const HBReal a2 = s_vector(h.x, h.y + r).Angle();
    if (HBReal::IsAngleBetween(phi, a1, a2)) {
        // A corner of the box touches the arc.
        const HBReal delta = HBReal::Abs(ReduceAngleSigned(phi - h.Angle()));
        const HBReal length = h.Length();
        const HBReal across = length * HBReal::Sin(delta);
        const HBReal k = r * r - across * across;
        const HBReal along = length * HBReal::Cos(delta);
        return k > HBReal(0) ? along + HBReal::Sqrt(k) : along;
    }
    // An edge of the box touches the arc: the box grown by r on every side, left along u.
    const s_vector g(h.x + r, h.y + r);
    if (!(g.x > HBReal(1e-8)) || !(g.y > HBReal(1e-8))) return HBReal(0);
    const s_vector u = AngleLabelDirection(phi0);
    bool found = false;
    HBReal smallest(0);
    const auto consider = [&](HBReal extent, HBReal component) {
        const HBReal size = HBReal::Abs(component);
        if (size < HBReal(1e-8)) return;
        const HBReal candidate = extent / size;
        if (!found || candidate < smallest) smallest = candidate;
        found = true;
    };
    consider(g.x, u.x);
    consider(g.y, u.y);
    return smallest;
}

bool ktLineLineAngleAttachment::GetPlacementGeometry(const ktAttachedItem& item, ktAngleGeometry& geometry) {
    if (GetAngleGeometry(item, geometry)) {
        placementVertex_ = geometry.vertex;
        return true;
    }
    // Without both lines the rays and the bisector were not filled either.
    if (!placementVertex_ || !item.GetParentLine(0) || !item.GetParentLine(1)) return false;
    geometry.vertex = *placementVertex_;
    return true;
}

s_point ktLineLineAngleAttachment::ComputePosition(const ktAttachedItem& item, bool ignoreClearance) {
    ktAngleGeometry geometry;
    if (!GetPlacementGeometry(item, geometry)) return s_point();
    const HBReal clearance = LabelClearance(item, geometry, ignoreClearance);
    const s_vector direction = AngleLabelDirection(LabelAngle(geometry));
    return s_point(geometry.vertex + (clearance + distance_) * direction);
}

void ktLineLineAngleAttachment::MoveTo(const ktAttachedItem& item, const s_point& target, bool ignoreClearance) {
    ktAngleGeometry geometry;
    if (!GetAngleGeometry(item, geometry)) {
        if (!item.GetParentLine(0) || !item.GetParentLine(1)) return;
        // Parallel lines give no vertex to measure the target from: the offset and the
        // distance stay, and the stand-in vertex goes where they put the label on the
        // target, so a position read from a file is the one written back.
        if (keepOutside_ && distance_ < HBReal(0)) distance_ = HBReal(0);
        const HBReal reach = LabelClearance(item, geometry, ignoreClearance) + distance_;
        placementVertex_ = s_point(target - reach * AngleLabelDirection(LabelAngle(geometry)));
        return;
    }
    placementVertex_ = geometry.vertex;
    const s_vector d = target - geometry.vertex;
    const HBReal distance = d.Length();
    angleOffset_ = OffsetForDirection(geometry, HBReal::Atan2(d.y, d.x));
    HBReal clearance = LabelClearance(item, geometry, ignoreClearance);
    // At constant distance the small clearance is only taken off a distance that holds it,
    // so a label put on the vertex stores 0, not a negative distance. Not a position read
    // back: it takes off the very clearance the position written added, so that it stands
    // where it was saved. The vertex of two lines nearly along each other comes back from
    // the file's rounding far enough moved (1e-4 at 1,900 out) to bring a label saved at
    // the clearance within half of it, and the label was put back a whole clearance
    // further out. A label at the clearance itself, read back a rounding
    // error short of it, stores that error below 0 and comes back where it was written.
    if (!ignoreClearance && item.GetAttachMode() == ktAttachedItem::kConstantDistance &&
        distance < HBReal(kAngleLabelMinimumClearance * 0.5))
        clearance = HBReal(0);
    distance_ = distance - clearance;
    // A label put inside the clearance goes out to it, but not one read back (a position
    // read is placed ignoring the clearance): it stands where it was saved. The vertex of
    // two lines that nearly lie along each other moves by far more than the file's
    // rounding, and may come back a little closer to a label saved at the clearance.
    if (keepOutside_ && !ignoreClearance && distance_ < HBReal(0)) distance_ = HBReal(0);
}

void ktLineLineAngleAttachment::Scale(HBReal factor) {
    distance_ = distance_ * factor;
    arcRadius_ = arcRadius_ * factor;
}

void ktLineLineAngleAttachment::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) {
    if (const auto* angle = dynamic_cast<const ktLineLineAngleAttachment*>(other.get())) {
        angleOffset_ = angle->angleOffset_;
        distance_ = angle->distance_;
        placementVertex_ = angle->placementVertex_;
        quadrant_ = angle->quadrant_;
    }
}

void ktLineLineAngleAttachment::SetQuadrant(const ktAngleGeometry& geometry, const dvAngleQuadrant& quadrant,
                                            bool compensate) {
    if (compensate) {
        HBReal newStart;
        HBReal oldStart;
        quadrant.GetStartAngle(newStart, geometry.firstLine, geometry.secondLine);
        quadrant_.GetStartAngle(oldStart, geometry.firstLine, geometry.secondLine);
        angleOffset_ = angleOffset_ - (newStart - oldStart);
    }
    quadrant_ = quadrant;
}

// --- ktLineAngleAttachment -----------------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktLineAngleAttachment::Clone() const {
    return std::make_shared<ktLineAngleAttachment>(*this);
}

void ktLineAngleAttachment::Scale(HBReal factor) {
    vertexOffset_ = vertexOffset_ * factor;
    ktLineLineAngleAttachment::Scale(factor);
}

void ktLineAngleAttachment::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) {
    ktLineLineAngleAttachment::CopyFrom(other);
    if (const auto* lineAngle = dynamic_cast<const ktLineAngleAttachment*>(other.get())) {
        SetConvex(lineAngle->GetConvex());
        vertexOffset_ = lineAngle->vertexOffset_;
    }
}

bool ktLineAngleAttachment::GetAngleGeometry(const ktAttachedItem& item, ktAngleGeometry& geometry) const {
    const ktItemPtr parent = item.GetParent(0).lock();
    if (!parent) return false;
    geometry.firstLine = GetLinePosition(parent->GetEngineObject());
    s_vector lineDirection;
    dvAngleQuadrant::LineDirection(lineDirection, geometry.firstLine);
    s_point position;
    if (parent->GetPosition(position)) geometry.vertex = s_point(position + vertexOffset_ * lineDirection);
    // The horizontal through the vertex: normal (0, 1), direction (1, 0).
    geometry.secondLine = s_line(HBReal(0), HBReal(1), HBReal::Negate(geometry.vertex.y));
    const s_vector horizontal(HBReal(1), HBReal(0));
    geometry.firstRay = GetConvex() ? horizontal : lineDirection;
    geometry.secondRay = GetConvex() ? lineDirection : horizontal;
    if (mode_ == kDirectionMode) {
        geometry.bisectorAngle =
            geometry.firstRay.Angle() + HBReal(0.5) * geometry.firstRay.AngleTo(geometry.secondRay);
    } else if (mode_ == kSlopeMode) {
        geometry.bisectorAngle = lineDirection.x >= HBReal(0) ? HBReal(0) : HBReal(kPi);
    } else {
        geometry.bisectorAngle = HBReal(0);
    }
    return true;
}

bool ktLineAngleAttachment::IsDescending(const ktAngleGeometry& geometry) const {
    if (mode_ != kSlopeMode) return false;
    s_vector t;
    dvAngleQuadrant::LineDirection(t, geometry.firstLine);
    return (t.x < HBReal(0) && t.y >= HBReal(0)) || (t.x >= HBReal(0) && t.y < HBReal(0));
}

HBReal ktLineAngleAttachment::LabelAngle(const ktAngleGeometry& geometry) const {
    if (IsDescending(geometry)) return geometry.bisectorAngle - GetAngleOffset();
    return ktLineLineAngleAttachment::LabelAngle(geometry);
}

HBReal ktLineAngleAttachment::OffsetForDirection(const ktAngleGeometry& geometry, HBReal direction) const {
    if (IsDescending(geometry)) return ReduceAngleSigned(geometry.bisectorAngle - direction);
    return ktLineLineAngleAttachment::OffsetForDirection(geometry, direction);
}

void ktLineAngleAttachment::MoveVertexBy(const ktAttachedItem& item, const s_vector& offset) {
    const ktItemPtr parent = item.GetParent(0).lock();
    if (!parent) return;
    s_vector direction;
    dvAngleQuadrant::LineDirection(direction, GetLinePosition(parent->GetEngineObject()));
    vertexOffset_ = vertexOffset_ + Dot(offset, direction);
}

// --- The angle operations of attached items ----------------------------------------------------

namespace {
ktLineLineAngleAttachment* AngleAttachmentOf(const ktAttachedItem& item) {
    return dynamic_cast<ktLineLineAngleAttachment*>(item.GetBehavior().get());
}
}  // namespace

dvAngleQuadrant ktAttachedItem::GetAngleQuadrant() const {
    const ktLineLineAngleAttachment* angle = AngleAttachmentOf(*this);
    return angle != nullptr ? angle->GetQuadrant() : dvAngleQuadrant(true, true);
}

dvAngleQuadrant ktAttachedItem::GetAngleQuadrantFor(const HBGObject& a, const HBGObject& b) const {
    dvAngleQuadrant quadrant = GetAngleQuadrant();
    if (GetParentLineObject(0) == b && GetParentLineObject(1) == a) {
        quadrant = dvAngleQuadrant(quadrant.GetSecondFlag(), quadrant.GetFirstFlag());
    }
    return quadrant;
}

bool ktAttachedItem::HasParentLineObjects(const HBGObject& a, const HBGObject& b) const {
    const HBGObject first = GetParentLineObject(0);
    const HBGObject second = GetParentLineObject(1);
    if (!first || !second) return false;
    return (first == a && second == b) || (first == b && second == a);
}

bool ktAttachedItem::IsAngleFor(const dvAngleQuadrant& quadrant, const HBGObject& a, const HBGObject& b) const {
    return GetAngleQuadrantFor(a, b) == quadrant && HasParentLineObjects(a, b);
}

void ktAttachedItem::SetConvex(bool convex) {
    if (ktLineLineAngleAttachment* angle = AngleAttachmentOf(*this)) angle->SetConvex(convex);
}

bool ktAttachedItem::GetConvex() const {
    const ktLineLineAngleAttachment* angle = AngleAttachmentOf(*this);
    return angle == nullptr || angle->GetConvex();
}

void ktAttachedItem::SetArcRadius(HBReal radius) {
    if (ktLineLineAngleAttachment* angle = AngleAttachmentOf(*this)) angle->SetArcRadius(radius);
}

bool ktAttachedItem::ParentLinesIntersect() const {
    const ktItemLock<ktLine> first = GetParentLine(0);
    const ktItemLock<ktLine> second = GetParentLine(1);
    s_point meeting;
    return first && second && first->GetIntersection(*second, meeting);
}

}  // namespace qb
