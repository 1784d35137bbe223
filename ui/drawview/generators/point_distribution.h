#pragma once

// Spreading the coordinate items of a point around it. A point can carry several
// coordinate annotations, constraints and measures, each drawn near the point, as is the
// point's label. After a new coordinate item the view puts them all at equal angular
// steps around the point, continuing from the direction of the label, so that none
// covers another; each item keeps its own distance from the point.

#include "doc/items/item_visitor.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"

namespace qb {

class ktDoc;

// Steps 2 on of ktDrawView::DistributeAroundPoint, which first makes sure the view has a
// document and a transform: false, nothing moved, when the reference is no point, the
// point has no label or its label lies on it, or it carries no coordinate item.
bool DistributeCoordinateItemsAroundPoint(ktDoc& document, const ktItemWeakRef& point);

// Finds the coordinate items of one point and the position of its label.
class PointDistributeScanVisitor : public ktItemVisitor {
public:
    explicit PointDistributeScanVisitor(const ktItemWeakRef& point);

    void VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef& self) override;
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) override;
    void VisitLabel(ktLabel& item, const ktItemWeakRef& self) override;

    ktItemWeakList GetItems() const { return items_; }
    bool HasLabel() const { return labelFound_; }
    const s_point& GetLabelPosition() const { return labelPosition_; }

private:
    void AddCoordinateItem(const ktItemWeakRef& self);

    ktItemWeakRef point_;
    ktItemPtr lockedPoint_;
    bool labelFound_ = false;
    s_point labelPosition_;
    ktItemWeakList items_;
};

// Turns one coordinate item about the centre to the given direction.
class PointDistributePlaceVisitor : public ktItemVisitor {
public:
    PointDistributePlaceVisitor(const s_point& centre, HBReal distance, HBReal angle);

    void VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef& self) override;
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) override;

    // The item's new position: its own distance from the centre (the visitor's distance
    // when it lies on the centre) in the visitor's direction.
    s_point ComputePosition(const s_point& current) const;

private:
    void Move(const ktItemWeakRef& self);

    s_point centre_;
    HBReal distance_;
    HBReal angle_;
};

}  // namespace qb
