#include "ui/drawview/generators/distance_generator.h"

#include <memory>
#include <optional>

#include "doc/items/attached_item.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/distance.h"
#include "engine/numeric/math_constants.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/canvas.h"
#include "ui/views/values/arc_distance_images.h"

namespace qb {

namespace {

// How far beyond the arc, in pixels, a new arc length's label sits: clear of the arc and
// of the dimension arc that its image draws at least as far out.
constexpr int kArcLabelClearancePixels = 28;

// The side the label goes to when no segment decides: by the canvas centre's side of
// the measured pair (left gives -1, right +1).
int SideFromCanvasCentre(const ktDistance& distance, const s_point& centre) {
    s_point e0;
    s_point e1;
    distance.GetEndPoint(e0, 0);
    distance.GetEndPoint(e1, 1);
    const HBReal theta = (e1 - e0).AngleTo(centre - e0);
    return theta < HBReal(kPi) ? -1 : 1;
}

}  // namespace

// --- The side chooser ------------------------------------------------------------------------

ktDrawView::DistanceGenerator::ChooseSideVisitor::ChooseSideVisitor(const ktItemWeakRef& first,
                                                                     const ktItemWeakRef& second)
    : first_(first), second_(second) {
    const ktItemPtr a = first.lock();
    const ktItemPtr b = second.lock();
    if (a) p0_ = a->GetPositionOrOrigin();
    if (b) p1_ = b->GetPositionOrOrigin();
    bothPoints_ = a != nullptr && b != nullptr;
    direction_ = (p1_ - p0_).Unit();
}

void ktDrawView::DistanceGenerator::ChooseSideVisitor::VisitLineSegment(ktLineSegment& item,
                                                                        const ktItemWeakRef& /*self*/) {
    s_point start;
    s_point end;
    if (!item.GetStartPosition(start) || !item.GetEndPosition(end)) return;
    int matches = 0;
    s_point other;
    for (const s_point* p : {&p0_, &p1_}) {
        if (start == *p) {
            other = end;
            ++matches;
        }
        if (end == *p) {
            other = start;
            ++matches;
        }
    }
    // A segment that joins the two points itself, or touches neither, says nothing.
    if (matches != 1) return;
    const HBReal theta = direction_.AngleTo((other - p0_).Unit());
    const HBReal halfTurn(kPi);
    if (HBReal(0) < theta && theta < halfTurn) ++leftCount_;
    else if (halfTurn < theta) ++rightCount_;
}

int ktDrawView::DistanceGenerator::ChooseSideVisitor::GetSide() const {
    if (!bothPoints_) return 0;
    if (leftCount_ > rightCount_) return -1;
    if (rightCount_ > leftCount_) return 1;
    return 0;
}

// --- Placement -------------------------------------------------------------------------------

bool ktDrawView::DistanceGenerator::GetPointParents(const ktAttachedItem& item, ktItemWeakRef& first,
                                                    ktItemWeakRef& second) {
    const ktItemWeakRef a = item.GetParent(0);
    const ktItemWeakRef b = item.GetParent(1);
    if (!ktItemLock<ktPoint>(a) || !ktItemLock<ktPoint>(b)) return false;
    first = a;
    second = b;
    return true;
}

void ktDrawView::DistanceGenerator::Place(ktDrawView* view, const ktItemWeakRef& item) {
    ktDoc* document = view ? view->GetDoc() : nullptr;
    const ViewTransform* transform = view ? view->GetTransform() : nullptr;
    if (!document || !transform) return;
    if (const ktCanvas* canvas = view->GetCanvas()) {
        const wxRect client = canvas->GetClientRect();
        const wxPoint middle(client.x + (client.width - 1) / 2, client.y + (client.height - 1) / 2);
        const s_point centre = transform->DeviceToWorld(middle);
        PlaceDistance(*document, item, &centre);
    } else {
        PlaceDistance(*document, item, nullptr);
    }
    PlaceArcDistance(item, *transform);
}

void ktDrawView::DistanceGenerator::PlaceArcDistance(const ktItemWeakRef& item, const ViewTransform& transform) {
    const ktItemLock<ktArcDistance> distance(item);
    if (!distance || !std::dynamic_pointer_cast<ktCurveAttachment>(distance->GetBehavior())) return;
    // None when the arc is gone or lies on another curve.
    const std::optional<s_circle> circle = GetArcDistanceCircle(*distance);
    if (!circle) return;
    s_point start;
    s_point end;
    distance->GetEndPoint(start, 0);
    distance->GetEndPoint(end, 1);
    // The arc runs counter-clockwise from its start to its end, maybe across angle 0.
    const double a0 = GetAngleOnCircle(*circle, start);
    double a1 = GetAngleOnCircle(*circle, end);
    if (a0 > a1) a1 += 2.0 * kPi;
    const s_point middle = GetPointOnCircle(*circle, a0 + (a1 - a0) / 2.0);
    const s_vector outward = (middle - circle->center).Unit();
    const s_point target = middle + transform.PixelsToWorldLength(kArcLabelClearancePixels) * outward;
    distance->MoveAttachedTo(target, false);
}

void ktDrawView::DistanceGenerator::PlaceDistance(ktDoc& document, const ktItemWeakRef& item,
                                                  const s_point* canvasCentre) {
    const ktItemLock<ktDistance> distance(item);
    if (!distance) return;
    // Only distances between two items; an arc length on a circle hangs from its arc by a
    // curve attachment and is placed by PlaceArcDistance.
    const auto attachment = std::dynamic_pointer_cast<ktTwoPointAttachment>(distance->GetBehavior());
    if (!attachment) return;

    // The side.
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (GetPointParents(*distance, first, second)) {
        ChooseSideVisitor chooser(first, second);
        document.VisitItems(chooser, false);
        int side = chooser.GetSide();
        if (side == 0 && canvasCentre) side = SideFromCanvasCentre(*distance, *canvasCentre);
        if (side > 0) attachment->SetSide(true);
        else if (side < 0) attachment->SetSide(false);
    } else {
        attachment->SetSide(true);
    }

    // The offset: one eighth of the measured length, whatever the zoom. The attachment
    // computes where that puts the label, then stores its numbers from there.
    s_point e0;
    s_point e1;
    distance->GetEndPoint(e0, 0);
    distance->GetEndPoint(e1, 1);
    const HBReal length = (e1 - e0).Length();
    const HBReal saved = attachment->GetNormalDistance();
    attachment->SetNormalDistance(length / HBReal(8.0));
    const s_point target = attachment->ComputePosition(*distance, false);
    attachment->SetNormalDistance(saved);
    distance->MoveAttachedTo(target, false);
}

}  // namespace qb
