// ktDoc: regular n-gons. "Add N-gon" builds one about a centre point through a first
// vertex; the engine makes the other vertices and the sides, whose items come back through
// the engine's creation notices. "Set N-gon Value" gives an n-gon a new number of sides:
// its count edge is replaced and the engine adds or removes vertices and sides to match.

#include "doc/edit/equivalence_search.h"
#include "doc/items/ngon.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/regular_ngons.h"

#include <wx/intl.h>

namespace qb {

namespace {

// Told about the old count edge as it is deleted: the n-gon whose edge it is stays.
class NgonCountSilentHandler final : public HBGObjectNotificationHandler {
public:
    void Notified(const HBGObject&) override {}
};

// Collecting the items the engine makes for an action's own objects, for as long as the
// guard lives; the list is emptied again when the action ends.
class NgonCollectingGuard {
public:
    NgonCollectingGuard() { ktDoc::SetCollectingCreatedItems(true); }
    ~NgonCollectingGuard() { Stop(); }
    NgonCollectingGuard(const NgonCollectingGuard&) = delete;
    NgonCollectingGuard& operator=(const NgonCollectingGuard&) = delete;
    void Stop() { ktDoc::SetCollectingCreatedItems(false); }
};

// Empties the program-wide list of collected items when the action ends, however it ends.
class NgonCreatedItemsClearer {
public:
    NgonCreatedItemsClearer() { Clear(); }
    ~NgonCreatedItemsClearer() { Clear(); }
    NgonCreatedItemsClearer(const NgonCreatedItemsClearer&) = delete;
    NgonCreatedItemsClearer& operator=(const NgonCreatedItemsClearer&) = delete;

private:
    // Switching collecting on empties the list; it is switched off again at once.
    static void Clear() {
        ktDoc::SetCollectingCreatedItems(true);
        ktDoc::SetCollectingCreatedItems(false);
    }
};

}  // namespace

void ktDoc::RefreshNgonParts(const ktItemWeakRef& reference) {
    const ktItemLock<ktNgon> ngon(reference);
    if (!ngon) return;
    if (ngon->GetItemLookup() == nullptr) ngon->SetItemLookup(CreateItemLookup());
    ngon->UpdateParts();
    // Parts stay undeletable alone unless the n-gon as a whole is selected.
    ngon->SetPartsPermanent(!ngon->IsSelected());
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
    FindEquivalentNgonVisitor search(this, a, b);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    const NgonCreatedItemsClearer clearer;
    CommandScope step(this, wxGetTranslation(wxS("Add N-gon")));
    UpdateLock hold(this);
    constraint_engine* engine = GetEngine();
    bool accepted = false;
    HBGObject ngon;
    {
        NgonCollectingGuard collecting;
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
        ++k;
    }
    item->AttachBehavior(item);
    // The engine's new vertices go in front of everything, one at a time in the order made.
    const ktItemWeakList collected = GetCreatedItems();
    for (const ktItemWeakRef& made : collected) {
        if (!ktItemLock<ktPoint>(made)) continue;
        ktItemWeakList one{made};
        itemSet_->Reorder(one, 0);
    }
    RefreshNgonParts(item);
    Modify(true);
    step.SetDiscard(false);
    return item;
}

void ktDoc::SetNGonValue(const ktItemWeakRef& reference, const SymExpression& value, bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set N-gon Value")));
    bool changed = false;
    const ktItemPtr owner = reference.lock();
    auto* ngon = dynamic_cast<ktNgon*>(owner.get());
    const HBGObject object = ngon != nullptr ? ngon->GetEngineObject() : HBGObject();
    const auto* engineNgon = dynamic_cast<const SymGNgon*>(object.AsNgon());
    if (engineNgon != nullptr && itemSet_ != nullptr && itemSet_->FindOwner(ngon) && value.IsScalar() &&
        HasEngine()) {
        const SymScalar current = engineNgon->exact_count();
        const SymScalar wanted = value.AsScalar();
        const bool differs = !(current.Value() == wanted.Value()) || current.ToText(15) != wanted.ToText(15);
        if (differs) {
            constraint_engine* engine = GetEngine();
            const HBGObject oldCount = ngon->GetCountObject();
            NgonCountSilentHandler silent;
            if (oldCount) engine->DeleteObject(HBGObject(oldCount), &silent, true);
            bool accepted = false;
            const HBGObject count = engine->AddCount(object, wanted, accepted);
            // A count the engine refuses leaves the n-gon as it was, on its old count.
            HBGObject kept = count;
            SymScalar keptCount = wanted;
            if (!count || !accepted) {
                kept = oldCount ? engine->AddCount(object, current, accepted) : HBGObject();
                keptCount = current;
            }
            // The engine rebuilds the vertices and sides now, inside this step.
            auto removal = std::make_shared<CommandScope>(this, wxString());
            NotifyItemsRemoving({}, removal);
            engine->ResolveConstraints(false);
            NotifyItemsRemoved();
            removal.reset();
            ngon->SetCountObject(accepted ? kept : HBGObject(), keptCount);
            RefreshNgonParts(reference);
            if (keptCount.SameNode(wanted)) {
                MarkSymbolicResultsPending();
                changed = true;
            }
        }
    }
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
}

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

void ktDoc::DeleteCollectionSelection(const ktItemWeakRef& collection) {
    DetachSelectedPoints(collection);
    DeleteSelectedItems();
}

}  // namespace qb
