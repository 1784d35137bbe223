/*
 * Turns the coordinate items attached to one point around it, so that they and the point's label
 * stand at equal angles. The work runs in two passes over the document's items: a scan visitor
 * gathers references to the items and the label's position, then a place visitor made for each
 * item moves it. The scan must be complete before the first move, because the starting angle, the
 * step and the fallback distance come from what it found. Items take their places in the order in
 * which the document visited them.
 */
#include "ui/drawview/generators/point_distribution.h"

#include "doc/items/attached_item.h"
#include "doc/items/label.h"
#include "doc/items/point.h"
#include "engine/numeric/math_constants.h"
#include "doc/model/doc.h"
#include "ui/drawview/draw_view.h"

namespace qb {

// --- Scan ------------------------------------------------------------------------------------

PointDistributeScanVisitor::PointDistributeScanVisitor(const ktItemWeakRef& point)
    : point_(point), lockedPoint_(point.lock()) {}

void PointDistributeScanVisitor::AddCoordinateItem(const ktItemWeakRef& self) {
    // Reached through the item's reference: the visit names a class this visitor needs
    // only as an attached item.
    const ktItemLock<ktAttachedItem> item(self);
    // Without the test of lockedPoint_, an expired point would match an item whose own parent has
    // expired, since both locks are then null.
    if (!item || !lockedPoint_) return;
    if (item->GetParent(0).lock() == lockedPoint_) items_.push_back(self);
}

void PointDistributeScanVisitor::VisitCoordinateAnnotation(ktCoordinateAnnotation& /*item*/,
                                                           const ktItemWeakRef& self) {
    AddCoordinateItem(self);
}

void PointDistributeScanVisitor::VisitCoordinateConstraint(ktCoordinateConstraint& /*item*/,
                                                           const ktItemWeakRef& self) {
    AddCoordinateItem(self);
}

void PointDistributeScanVisitor::VisitCoordinateMeasure(ktCoordinateMeasure& /*item*/, const ktItemWeakRef& self) {
    AddCoordinateItem(self);
}

void PointDistributeScanVisitor::VisitLabel(ktLabel& item, const ktItemWeakRef& /*self*/) {
    if (!lockedPoint_ || item.GetParent(0).lock() != lockedPoint_) return;
    // A later label of the same point wins.
    labelFound_ = true;
    labelPosition_ = item.GetAttachedPosition(false);
}

// --- Place -----------------------------------------------------------------------------------

PointDistributePlaceVisitor::PointDistributePlaceVisitor(const s_point& centre, HBReal distance, HBReal angle)
    : centre_(centre), distance_(distance), angle_(angle) {}

s_point PointDistributePlaceVisitor::ComputePosition(const s_point& current) const {
    HBReal length = (current - centre_).Length();
    // An item on the centre would stay there at any angle, so it borrows the label's distance.
    // Otherwise the length is kept: centre (0, 0), current (3, 4) and a quarter turn give (0, 5).
    if (HBReal::Abs(length) < HBReal(1e-8)) length = distance_;
    return s_point(centre_ + s_vector(length * HBReal::Cos(angle_), length * HBReal::Sin(angle_)));
}

void PointDistributePlaceVisitor::Move(const ktItemWeakRef& self) {
    const ktItemLock<ktAttachedItem> item(self);
    if (!item) return;
    item->MoveAttachedTo(ComputePosition(item->GetAttachedPosition(false)), false);
}

void PointDistributePlaceVisitor::VisitCoordinateAnnotation(ktCoordinateAnnotation& /*item*/,
                                                            const ktItemWeakRef& self) {
    Move(self);
}

void PointDistributePlaceVisitor::VisitCoordinateConstraint(ktCoordinateConstraint& /*item*/,
                                                            const ktItemWeakRef& self) {
    Move(self);
}

void PointDistributePlaceVisitor::VisitCoordinateMeasure(ktCoordinateMeasure& /*item*/, const ktItemWeakRef& self) {
    Move(self);
}

// --- The distribution -------------------------------------------------------------------------------

bool ktDrawView::DistributeAroundPoint(const ktItemWeakRef& point) {
    ktDoc* document = GetDoc();
    if (!document || !GetTransform()) return false;
    return DistributeCoordinateItemsAroundPoint(*document, point);
}

bool DistributeCoordinateItemsAroundPoint(ktDoc& document, const ktItemWeakRef& point) {
    const ktItemLock<ktPoint> locked(point);
    if (!locked) return false;
    const s_point centre = locked->GetPositionOrOrigin();

    PointDistributeScanVisitor scan(point);
    document.VisitItems(scan, false);
    const ktItemWeakList items = scan.GetItems();
    if (!scan.HasLabel() || items.empty()) return false;
    const s_vector toLabel = scan.GetLabelPosition() - centre;
    const HBReal radius = toLabel.Length();
    // A label on the point has no direction to start from, and its distance could not serve as the
    // fallback length.
    if (IsNearlyZero(radius)) return false;

    // The label keeps its direction; it and the n items end up n + 1 equal steps apart.
    const HBReal step(kTwoPi / static_cast<double>(items.size() + 1));
    // With three items the step is a quarter turn: a label at 0 degrees sends them to 90, 180 and
    // 270, and the next step would be the label's own place.
    HBReal angle = toLabel.Angle() + step;
    for (const ktItemWeakRef& reference : items) {
        // A deleted item still uses up its step.
        if (const ktItemPtr item = reference.lock()) {
            // The angle is fixed when the visitor is built, so each item needs a new one.
            PointDistributePlaceVisitor place(centre, radius, angle);
            item->Accept(place, reference);
        }
        angle = angle + step;
    }
    return true;
}

}  // namespace qb
