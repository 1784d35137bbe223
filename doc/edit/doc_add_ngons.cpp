// ktDoc: regular n-gons. "Add N-gon" builds one about a centre point through a first
// vertex; the engine makes the other vertices and the sides, whose items come back through
// the engine's creation notices. "Set N-gon Value" gives an n-gon a new number of sides:
// its count edge is replaced and the engine adds or removes vertices and sides to match.

#include "doc/edit/equivalence_search.h"
#include "doc/edit/polyline_collection_steps.h"
#include "doc/items/ngon.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/regular_ngons.h"

#include <wx/intl.h>

namespace qb {

// Builds regular n-gons on two points, changes their number of sides and detaches selected points
// from them. Adding runs in a fixed order: check the input, look for an equivalent n-gon, let the
// engine create the figure, enter its item, bind the given vertices, then refresh the parts.
// Adding and changing the count each open a command step, which is kept only once
// SetDiscard(false) is reached, so a failed or ineffective call leaves no entry of its own.
void ktDoc::RefreshNgonParts(const ktItemWeakRef& reference) {
    const ktItemLock<ktNgon> ngon(reference);
    if (ngon) RefreshCollectionParts(*this, *ngon);
}

ktItemWeakRef ktDoc::AddNGon(const ktItemWeakRef& centre, const ktItemWeakRef& vertex, const SymScalar& sides,
                             const std::vector<ktItemWeakRef>& vertices) {
    return AddNGon(centre, vertex, sides, vertices, nullptr);
}

ktItemWeakRef ktDoc::AddNGon(const ktItemWeakRef& centre, const ktItemWeakRef& vertex, const SymScalar& sides,
                             const std::vector<ktItemWeakRef>& vertices, const NgonCounters* stored) {
    const ktItemPtr middle = centre.lock();
    const ktItemPtr through = vertex.lock();
    if (!middle || !through || itemSet_ == nullptr || sides.IsEmpty()) return {};
    const HBGObject a = middle->GetEngineObject();
    const HBGObject b = through->GetEngineObject();
    if (!a || !b) return {};
    // Two points.
    if (!FindSelectionType(centre, vertex).Contains(11)) return {};
    // The search gets the two points but not the side count, so a match comes back with the count
    // it already has and the requested sides go unused.
    FindEquivalentNgonVisitor search(this, a, b);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    const ktCreatedItemsClearer clearer;
    CommandScope step(this, wxGetTranslation(wxS("Add N-gon")));
    // Declared after the step and so destroyed before it: held updates are released while the step
    // is still open.
    UpdateLock hold(this);
    constraint_engine* engine = GetEngine();
    bool accepted = false;
    HBGObject ngon;
    {
        ktCreatedItemsCollecting collecting;
        // An empty vertex list takes this branch even when stored counters are given; they matter
        // only together with listed vertices.
        if (vertices.empty()) {
            ngon = engine->AddNgon(a, b, sides, accepted);
        } else if (stored != nullptr) {
            ngon = engine->AddNgon(a, b, sides, stored->maxIndex, stored->maxVertex,
                                   static_cast<uint8_t>(stored->lastSegmentExists ? 1 : 0), accepted);
        } else {
            ngon = engine->AddNgonOnVertices(a, b, sides, accepted);
        }
        collecting.Stop();
    }
    if (!ngon || !accepted) return {};
    bool countAccepted = false;
    const HBGObject count = engine->AddCount(ngon, sides, countAccepted);
    // A refused count does not undo the n-gon: the item is still made, with an empty count handle.
    auto item = std::make_shared<ktNgon>(ngon, countAccepted ? count : HBGObject(), this, sides, centre, vertex);
    item->SetParent(centre, 0);
    item->SetParent(vertex, 1);
    itemSet_->InsertWithParents(item, {middle, through});
    // The given vertices in list order are vertices 0, 1, 2, ...; an entry without a
    // point leaves its number unbound rather than handing the engine an empty point.
    int32_t k = 0;
    for (const ktItemWeakRef& entry : vertices) {
        const HBGObject point = GetEngineObject(entry);
        if (point && point.AsPoint() != nullptr) engine->AddNgonPoint(point, ngon, k);
        // Skipped entries count too: for a list of P, an expired reference and Q, P is bound as 0
        // and Q as 2, not 1.
        ++k;
    }
    item->AttachBehavior(item);
    BringCollectedPointsToFront(*itemSet_);
    RefreshNgonParts(item);
    Modify(true);
    step.SetDiscard(false);
    return item;
}

void ktDoc::SetNGonValue(const ktItemWeakRef& reference, const SymExpression& value, bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set N-gon Value")));
    bool changed = false;
    // Holds the item alive for the whole call, since the cast below yields only a raw pointer.
    const ktItemPtr owner = reference.lock();
    auto* ngon = dynamic_cast<ktNgon*>(owner.get());
    const HBGObject object = ngon != nullptr ? ngon->GetEngineObject() : HBGObject();
    const auto* engineNgon = dynamic_cast<const SymGNgon*>(object.AsNgon());
    // A reference that is gone or no n-gon ends up here as a null engine n-gon, so one test covers
    // these cases before the count is touched.
    if (engineNgon != nullptr && itemSet_ != nullptr && itemSet_->FindOwner(ngon) && value.IsScalar() &&
        HasEngine()) {
        changed = ChangeCollectionCount(*this, *ngon, object, engineNgon->exact_count(), value.AsScalar());
    }
    // Runs even when nothing changed, as the caller's flag alone decides it.
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
}

// Removes only the engine edges between the n-gon and each selected point; neither the points nor
// the n-gon are deleted here.
void ktDoc::DetachSelectedPoints(const ktItemWeakRef& collection) {
    const ktItemLock<ktNgon> ngon(collection);
    constraint_engine* engine = GetEngine();
    if (!ngon || engine == nullptr || itemSet_ == nullptr) return;
    const HBGObject figure = ngon->GetEngineObject();
    if (!figure) return;
    for (const ktItemPtr& item : itemSet_->DrawOrder().Items()) {
        if (!item || !item->IsSelected() || dynamic_cast<const ktPoint*>(item.get()) == nullptr) continue;
        if (const HBGObject point = item->GetEngineObject()) engine->DeleteEdgesBetween(figure, point, nullptr);
    }
}

// Detaching comes first because it finds the points by their selection, which the deletion uses
// up. If the reference is no n-gon, detaching does nothing and the selected items are still
// deleted.
void ktDoc::DeleteCollectionSelection(const ktItemWeakRef& collection) {
    DetachSelectedPoints(collection);
    DeleteSelectedItems();
}

}  // namespace qb
