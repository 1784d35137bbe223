#pragma once

// The select mode's searches over the document's items. When one item is selected, the
// items it was built from are highlighted for a few seconds: SecondarySelectionParentFinder
// collects them. A perimeter measure of a polygon counts the polygon's vertices and every
// segment joining two of them among its parents; SegmentFinder finds those segments.

#include <set>

#include "doc/items/item_reference.h"
#include "doc/items/item_visitor.h"

namespace qb {

class ktDoc;
class gobject;

class SecondarySelectionParentFinder : public ktItemVisitor {
public:
    SecondarySelectionParentFinder(ktDoc* document, ktItemWeakRef selected);

    // Any item: its parents, when it is the selected one.
    void Visit(ktItem& item, const ktItemWeakRef& self) override;
    // The polygon's vertices and the segments between two of them.
    void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) override;

    // In the order found, duplicates kept.
    const ktItemWeakList& GetResult() const { return result_; }

private:
    bool IsSelected(const ktItemWeakRef& self) const { return SameItem(self, selected_); }

    ktItemWeakRef selected_;
    ktDoc* document_;
    ktItemWeakList result_;
};

class SegmentFinder : public ktItemVisitor {
public:
    explicit SegmentFinder(std::set<gobject*> endPoints) : endPoints_(std::move(endPoints)) {}

    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override {}
    // A segment whose two ends are both among the end points.
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;

    const ktItemWeakList& GetResult() const { return result_; }

private:
    ktItemWeakList result_;
    std::set<gobject*> endPoints_;
};

}  // namespace qb
