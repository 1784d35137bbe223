#pragma once

// ktDrawView::DistanceGenerator: the placement shared by the generators of distance
// items (annotations, constraints, measures). A new distance label goes to the side of
// the measured pair away from the segments that meet there (or, in a bare figure, by
// where the pair lies on the canvas), one eighth of the measured length off it; the label
// of an arc's length on a circle goes just outside the middle of the arc.

#include "doc/items/item_visitor.h"
#include "ui/drawview/generators/item_generator.h"

namespace qb {

class ktDrawView::DistanceGenerator : public ItemGenerator {
public:
    class ChooseSideVisitor;

    // Needs the view's document and transform; the canvas's centre decides the side of
    // a pair no segment touches.
    void Place(ktDrawView* view, const ktItemWeakRef& item) override;

    // The placement of a distance between two items, without a window: canvasCentre is
    // the world point under the centre of the canvas, or null when there is no canvas.
    static void PlaceDistance(ktDoc& document, const ktItemWeakRef& item, const s_point* canvasCentre);
    // An arc length hanging from an arc of a circle: its label goes 28 pixels beyond the
    // arc's angular midpoint, away from the centre. Anything else is left alone.
    static void PlaceArcDistance(const ktItemWeakRef& item, const ViewTransform& transform);
    // Both of the distance's first two parents are point items: those two.
    static bool GetPointParents(const ktAttachedItem& item, ktItemWeakRef& first, ktItemWeakRef& second);

protected:
    DistanceGenerator() = default;
};

// Counts the line segments that leave exactly one of the two points, by the side of the
// direction from the first point to the second on which their far end lies.
class ktDrawView::DistanceGenerator::ChooseSideVisitor : public ktItemVisitor {
public:
    ChooseSideVisitor(const ktItemWeakRef& first, const ktItemWeakRef& second);

    // Only segments count: vectors, infinite lines and axes have visits of their own.
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;

    // 0 unless both points were found; -1 when more segments lie on the left, +1 when
    // more lie on the right, 0 on a tie.
    int GetSide() const;
    int GetLeftCount() const { return leftCount_; }
    int GetRightCount() const { return rightCount_; }

private:
    ktItemWeakRef first_;
    ktItemWeakRef second_;
    s_point p0_;
    s_point p1_;
    s_vector direction_;
    int leftCount_ = 0;
    int rightCount_ = 0;
    bool bothPoints_ = false;
};

}  // namespace qb
