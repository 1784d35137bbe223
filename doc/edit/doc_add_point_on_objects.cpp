// ktDoc: the point a drawing tool places on what lay under the pointer -- a new point
// made incident to the one or two lines, segments, vectors, circles or curves there.

#include <cmath>

#include "doc/edit/equivalence_search.h"
#include "doc/model/doc.h"
#include "doc/model/doc_item_remover.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"


namespace qb {

namespace {

bool IsPlacementLineLike(const HBGObject& object) {
    if (!object) return false;
    const int32_t code = object->type_code();
    return code == gtype::kLine || code == gtype::kSegment || code == gtype::kVector;
}

bool IsPlacementSegmentOrVector(const HBGObject& object) {
    return object && (object->type_code() == gtype::kSegment || object->type_code() == gtype::kVector);
}

// The two lines are parallel: the angle between them is exactly 0 or pi.
bool ArePlacementLinesParallel(const HBGObject& a, const HBGObject& b) {
    const s_line first = a->as_line();
    const s_line second = b->as_line();
    const double cross = first.n.x.GetValue() * second.n.y.GetValue() - first.n.y.GetValue() * second.n.x.GetValue();
    const double dot = first.n.x.GetValue() * second.n.x.GetValue() + first.n.y.GetValue() * second.n.y.GetValue();
    const double angle = std::fabs(std::atan2(cross, dot));
    return angle == 0.0 || angle == 3.141592653589793;
}

}  // namespace

ktItemWeakRef ktDoc::AddPointOnObjects(const s_point& position, HBReal tolerance, const HBGObject& first,
                                       const HBGObject& second) {
    const ktItemWeakRef point = AddPoint(position, tolerance);
    if (point.expired()) return point;

    const auto meets = [](const HBGObject& object) {
        return IsPlacementLineLike(object) || (object && object->type_code() == gtype::kCircle);
    };
    if (first && second && meets(first) && meets(second)) {
        ktItemWeakRef firstItem = FindItemForObject(first, false);
        ktItemWeakRef secondItem = FindItemForObject(second, false);
        // On two parallel lines the point can only lie on one: the infinite line rather
        // than a segment or vector when there is one, else the first.
        if (IsPlacementLineLike(first) && IsPlacementLineLike(second) && ArePlacementLinesParallel(first, second)) {
            if (IsPlacementSegmentOrVector(first) && !IsPlacementSegmentOrVector(second)) firstItem.reset();
            else secondItem.reset();
        }
        if (!firstItem.expired()) AddIncidence(firstItem, point);
        if (!secondItem.expired()) AddIncidence(secondItem, point);
        // At the crossing of two curves an existing point may stand there already: the
        // new one goes again and the caller gets nothing.
        const ktItemPtr made = point.lock();
        if (!made) return point;
        GetEquivalentPointCountVisitor count(made->GetEngineObject());
        VisitItems(count, false);
        if (count.GetCount() > 1) {
            DeselectAll();
            made->SetSelected(true);
            MarkSelectionOutOfDate();
            GetItemRemover()->RemoveSelection();
        }
        return point;
    }
    for (const HBGObject* object : {&first, &second}) {
        if (!*object) continue;
        const ktItemWeakRef item = FindItemForObject(*object, false);
        if (!item.expired()) AddIncidence(item, point);
    }
    return point;
}

}  // namespace qb
