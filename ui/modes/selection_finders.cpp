/*
 * Gathers the items to highlight along with one selected item. A visit over the document adds
 * something only at the selected item, normally its parents. For a perimeter measure the path runs
 * from its polygon to the engine's boundary, back to the vertex items, and then through a second
 * visit for the segments. Results only accumulate, so a finder serves a single search.
 */
#include "ui/modes/selection_finders.h"

#include "doc/items/line_items.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/polygon.h"
#include "doc/model/doc.h"
#include "engine/graph/curvilinear_polygons.h"

namespace qb {

SecondarySelectionParentFinder::SecondarySelectionParentFinder(ktDoc* document, ktItemWeakRef selected)
    : selected_(std::move(selected)), document_(document) {}

void SecondarySelectionParentFinder::Visit(ktItem& item, const ktItemWeakRef& self) {
    if (!document_ || !IsSelected(self)) return;
    const auto lookup = document_->CreateItemLookup();
    ktItemWeakList parents;
    item.GetParents(parents, *lookup);
    result_.insert(result_.end(), parents.begin(), parents.end());
}

void SecondarySelectionParentFinder::VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) {
    if (!document_ || !IsSelected(self)) return;
    const auto lookup = document_->CreateItemLookup();
    ktItemWeakList parents;
    item.GetParents(parents, *lookup);
    // Without exactly one parent that is a polygon nothing is added, not even the parents Visit
    // would give.
    if (parents.size() != 1) return;
    const ktItemLock<ktPolygon> polygon(parents.front());
    if (!polygon) return;
    const HBGObject object = polygon->GetEngineObject();
    const auto* boundary = dynamic_cast<const gcurvilinear_polygon*>(object.get());
    if (!boundary) return;

    // The vertices are the first ends of the boundary's pieces, in boundary order.
    std::set<gobject*> vertices;
    for (gobject* piece : boundary->pieces().live()) {
        const auto* side = dynamic_cast<const gpolygon_segment*>(piece);
        gobject* vertex = side ? side->first_end() : nullptr;
        if (!vertex || vertex->is_removed()) continue;
        // Kept even when no item is found for the vertex, so segments ending there still match.
        vertices.insert(vertex);
        const ktItemWeakRef owner = lookup->FindItem(HBGObject(vertex));
        if (!owner.expired()) result_.push_back(owner);
    }
    // Vertices need not be neighbours: in a square ABCD a drawn diagonal AC is found as well as
    // side AB.
    SegmentFinder segments(vertices);
    document_->VisitItems(segments, false);
    result_.insert(result_.end(), segments.GetResult().begin(), segments.GetResult().end());
}

void SegmentFinder::VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) {
    // Ends are matched by engine object, so another point at the same place does not count.
    if (endPoints_.count(item.GetStartPointObject()) == 0) return;
    if (endPoints_.count(item.GetEndPointObject()) == 0) return;
    result_.push_back(self);
}

}  // namespace qb
