/*
 * Answers whether a measurement in the document already shows a given quantity. Each visitor holds
 * that quantity, reaches a measurement's objects through its parents and sets found_ on a match.
 * Nothing resets found_, so one match anywhere in the visit decides, and a visitor serves one
 * question. Places and normals are compared as exact numbers, while the radius visitor compares
 * engine objects.
 */
#include "ui/modes/system_variable_equivalents.h"

#include <memory>

#include "doc/items/circle.h"
#include "doc/items/item.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"

namespace qb {

namespace {

// Exactly the same place: a label is left out only where the measurement's own stands.
bool SamePosition(const s_point& p, const s_point& q) { return p.x == q.x && p.y == q.y; }

// The item's parents in order; the lookup is not needed by the measurements' parents.
class NoLookup final : public ktItem::ItemLookup {
public:
    ktItemWeakRef FindItem(const HBGObject&) const override { return {}; }
};

ktItemWeakList ParentsOf(const ktItem& item) {
    ktItemWeakList parents;
    const NoLookup none;
    item.GetParents(parents, none);
    return parents;
}

// The position of the point item behind the reference; false when it is gone or no point.
bool PointPosition(const ktItemWeakRef& reference, s_point& position) {
    const ktItemLock<ktPoint> point(reference);
    return point && point->GetPosition(position);
}

}  // namespace

void FindEquivalentDistanceMeasureVisitor::VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef&) {
    const ktItemWeakList parents = ParentsOf(item);
    // The second parent is read below through std::next, which needs at least two entries.
    if (parents.size() < 2) return;
    s_point first;
    s_point second;
    if (!PointPosition(parents.front(), first) || !PointPosition(*std::next(parents.begin()), second)) return;
    // Places decide, not lengths: for (0, 0) and (3, 4), a measurement from (3, 4) to (0, 0)
    // matches, but one from (0, 0) to (5, 0) does not, though both give 5.
    if ((SamePosition(first, a_) && SamePosition(second, b_)) || (SamePosition(second, a_) && SamePosition(first, b_)))
        found_ = true;
}

void FindEquivalentDistanceMeasureVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef&) {
    const ktItemWeakList parents = ParentsOf(item);
    if (parents.empty()) return;
    const ktItemLock<ktCircle> circle(parents.front());
    if (!circle) return;
    const s_point centre = circle->GetCenterPosition();
    const s_point through = circle->GetRadiusPointPosition();
    // The radius point itself must lie at the other end; a circle of equal radius through a
    // different radius point does not match.
    if ((SamePosition(centre, a_) && SamePosition(through, b_)) || (SamePosition(centre, b_) && SamePosition(through, a_)))
        found_ = true;
}

void FindEquivalentDirectionMeasureVisitor::VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef&) {
    const ktItemWeakList parents = ParentsOf(item);
    if (parents.empty()) return;
    const ktItemLock<ktLine> line(parents.front());
    if (!line) return;
    const s_line measured = line->GetNumericLine();
    // The sign counts: normals (0, 1) and (0, -1) do not match, though both belong to horizontal
    // lines.
    if (measured.n.x == line_.n.x && measured.n.y == line_.n.y) found_ = true;
}

void FindEquivalentRadiusMeasureVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef&) {
    const ktItemWeakList parents = ParentsOf(item);
    if (parents.empty()) return;
    const ktItemPtr circle = parents.front().lock();
    // Two separate circles of the same centre and radius stay different here, and a null circle_
    // matches nothing.
    if (circle && circle_ && circle->GetEngineObject().get() == circle_.get()) found_ = true;
}

void FindEquivalentCoordinateMeasureVisitor::VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef&) {
    const ktItemWeakList parents = ParentsOf(item);
    s_point position;
    // The order of the tests matters: position is compared only after PointPosition has succeeded
    // in filling it.
    if (!parents.empty() && PointPosition(parents.front(), position) && SamePosition(position, point_)) found_ = true;
}

}  // namespace qb
