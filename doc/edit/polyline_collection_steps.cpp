/*
 * Replaces the count edge of a polyline collection, has the engine solve at once and reads the
 * resulting parts back into the collection. ChangeCollectionCount drives this and ends in
 * RefreshCollectionParts. The guard classes switch static state of ktDoc, which
 * BringCollectedPointsToFront reads, so the points must be brought forward before the list is
 * cleared.
 */
#include "doc/edit/polyline_collection_steps.h"

#include <memory>

#include <wx/string.h>

#include "doc/items/ngon.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {

namespace {

// Told about the old count edge as it is deleted: the collection whose edge it is stays.
class CollectionCountSilentHandler final : public HBGObjectNotificationHandler {
public:
    void Notified(const HBGObject&) override {}
};

}  // namespace

ktCreatedItemsClearer::ktCreatedItemsClearer() { ktDoc::ClearCollectedObjects(); }

ktCreatedItemsClearer::~ktCreatedItemsClearer() { ktDoc::ClearCollectedObjects(); }

ktCreatedItemsCollecting::ktCreatedItemsCollecting() { ktDoc::SetCollectingCreatedItems(true); }

ktCreatedItemsCollecting::~ktCreatedItemsCollecting() { Stop(); }

void ktCreatedItemsCollecting::Stop() { ktDoc::SetCollectingCreatedItems(false); }

void RefreshCollectionParts(const ktDoc& document, ktPolyLineCollection& collection) {
    if (collection.GetItemLookup() == nullptr) collection.SetItemLookup(document.CreateItemLookup());
    collection.UpdateParts();
    collection.SetPartsPermanent(!collection.IsSelected());
}

void BringCollectedPointsToFront(ktDocItemSet& items) {
    // The loop runs over its own copy of the list, and each point goes to place 0 in turn, so the
    // one made last ends up foremost.
    const ktItemWeakList collected = ktDoc::GetCreatedItems();
    for (const ktItemWeakRef& made : collected) {
        if (!ktItemLock<ktPoint>(made)) continue;
        ktItemWeakList one{made};
        items.Reorder(one, 0);
    }
}

bool ChangeCollectionCount(ktDoc& document, ktPolyLineCollection& collection,
                           const HBGObject& object, const SymScalar& current,
                           const SymScalar& wanted) {
    // The text is compared too, because a symbolic count n that is worth 5 equals a plain 5 in
    // value yet is another count.
    const bool differs =
        !(current.Value() == wanted.Value()) || current.ToText(15) != wanted.ToText(15);
    if (!differs) return false;
    constraint_engine* engine = document.GetEngine();
    const HBGObject oldCount = collection.GetCountObject();
    CollectionCountSilentHandler silent;
    if (oldCount) engine->DeleteObject(HBGObject(oldCount), &silent, true);
    bool accepted = false;
    const HBGObject count = engine->AddCount(object, wanted, accepted);
    HBGObject kept = count;
    SymScalar keptCount = wanted;
    // On refusal the old count is added again, and this second call overwrites accepted, so the
    // test at SetCountObject serves both cases.
    if (!count || !accepted) {
        kept = oldCount ? engine->AddCount(object, current, accepted) : HBGObject();
        keptCount = current;
    }
    // The engine rebuilds the points and pieces now, inside the document's step.
    auto removal = std::make_shared<ktDoc::CommandScope>(&document, wxString());
    document.NotifyItemsRemoving({}, removal);
    engine->ResolveConstraints(false);
    document.NotifyItemsRemoved();
    removal.reset();
    collection.SetCountObject(accepted ? kept : HBGObject(), keptCount);
    RefreshCollectionParts(document, collection);
    // keptCount shares wanted's node only when it was not replaced by current above.
    if (!keptCount.SameNode(wanted)) return false;
    document.MarkSymbolicResultsPending();
    return true;
}

}  // namespace qb
