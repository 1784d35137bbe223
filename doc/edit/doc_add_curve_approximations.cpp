// ktDoc: curve approximations. "Add Curve Approximation" lays a chain of samples along a
// curve between two parameter values; the engine makes the samples between the two end
// points and the pieces joining them, whose items come back through the engine's creation
// notices. "Set Curve Approximation Value" gives a chain a new number of pieces: its count
// edge is replaced and the engine adds or removes samples and pieces to match.

#include "doc/items/curve_approximation.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/gobject.h"

#include <wx/intl.h>

namespace qb {

namespace {

// Told about the old count edge as it is deleted: the chain whose edge it is stays.
class ChainCountSilentHandler final : public HBGObjectNotificationHandler {
public:
    void Notified(const HBGObject&) override {}
};

// Collecting the items the engine makes for the chain's own objects, for as long as the
// guard lives.
class ChainCollectingGuard {
public:
    ChainCollectingGuard() { ktDoc::SetCollectingCreatedItems(true); }
    ~ChainCollectingGuard() { Stop(); }
    ChainCollectingGuard(const ChainCollectingGuard&) = delete;
    ChainCollectingGuard& operator=(const ChainCollectingGuard&) = delete;
    void Stop() { ktDoc::SetCollectingCreatedItems(false); }
};

// Empties the program-wide list of collected items when the action starts and when it
// ends, however it ends.
class ChainCreatedItemsClearer {
public:
    ChainCreatedItemsClearer() { ktDoc::ClearCollectedObjects(); }
    ~ChainCreatedItemsClearer() { ktDoc::ClearCollectedObjects(); }
    ChainCreatedItemsClearer(const ChainCreatedItemsClearer&) = delete;
    ChainCreatedItemsClearer& operator=(const ChainCreatedItemsClearer&) = delete;
};

// The point object of a live point item, else empty.
HBGObject ChainEndObjectOf(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked) return HBGObject();
    const HBGObject object = locked->GetEngineObject();
    return object.AsPoint() != nullptr ? object : HBGObject();
}

}  // namespace

void ktDoc::RefreshCurveApproximationParts(const ktItemWeakRef& reference) {
    const ktItemLock<ktCurveApproximation> chain(reference);
    if (!chain) return;
    if (chain->GetItemLookup() == nullptr) chain->SetItemLookup(CreateItemLookup());
    chain->UpdateParts();
    // Parts stay undeletable alone unless the chain as a whole is selected.
    chain->SetPartsPermanent(!chain->IsSelected());
}

ktItemWeakRef ktDoc::AddCurveApproximation(const ktItemWeakRef& curve, HBReal startValue, HBReal endValue,
                                           const SymScalar& count, const ktItemWeakRef& startPoint,
                                           const ktItemWeakRef& endPoint) {
    const ktItemPtr curveItem = curve.lock();
    if (!curveItem || itemSet_ == nullptr || count.IsEmpty()) return {};
    const HBGObject curveObject = curveItem->GetEngineObject();
    if (!curveObject) return {};

    const ChainCreatedItemsClearer clearer;
    CommandScope step(this, wxGetTranslation(wxS("Add Curve Approximation")));
    UpdateLock hold(this);
    constraint_engine* engine = GetEngine();
    // An end without a point gets a new one on the curve at that end's parameter value.
    ktItemWeakList madeHere;
    ktItemWeakRef first = startPoint;
    ktItemWeakRef last = endPoint;
    if (!ChainEndObjectOf(first)) {
        first = AddPoint(curveObject->point_at_parameter(startValue), HBReal(0.0));
        madeHere.push_back(first);
    }
    if (!ChainEndObjectOf(last)) {
        last = AddPoint(curveObject->point_at_parameter(endValue), HBReal(0.0));
        madeHere.push_back(last);
    }
    const HBGObject firstObject = ChainEndObjectOf(first);
    const HBGObject lastObject = ChainEndObjectOf(last);
    if (!firstObject || !lastObject) {
        RemoveItemsMadeForRefusedAdd(madeHere);
        return {};
    }

    bool accepted = false;
    HBGObject chain;
    {
        ChainCollectingGuard collecting;
        chain = engine->AddCurveApproximation(curveObject, count, firstObject, lastObject, accepted);
        collecting.Stop();
    }
    if (!chain || !accepted) {
        // The end points were made for this chain only: they go with the refused step
        // rather than stay in the figure without an undo entry.
        RemoveItemsMadeForRefusedAdd(madeHere);
        return {};
    }
    bool countAccepted = false;
    const HBGObject countObject = engine->AddCount(chain, count, countAccepted);
    auto item = std::make_shared<ktCurveApproximation>(chain, countAccepted ? countObject : HBGObject(), this, count,
                                                       curve, startValue, endValue, first, last);
    itemSet_->Insert(item);
    item->AttachBehavior(item);
    // The engine's new samples go in front of everything, one at a time in the order made.
    const ktItemWeakList collected = GetCreatedItems();
    for (const ktItemWeakRef& made : collected) {
        if (!ktItemLock<ktPoint>(made)) continue;
        ktItemWeakList one{made};
        itemSet_->Reorder(one, 0);
    }
    RefreshCurveApproximationParts(item);
    Modify(true);
    step.SetDiscard(false);
    return item;
}

ktItemWeakRef ktDoc::AddCurveApproximation(const ktItemWeakRef& curve, const SymScalar& count,
                                           const std::vector<ktItemWeakRef>& points,
                                           const CurveApproximationCounters& stored) {
    const ktItemPtr curveItem = curve.lock();
    if (!curveItem || itemSet_ == nullptr || count.IsEmpty()) return {};
    const HBGObject curveObject = curveItem->GetEngineObject();
    if (!curveObject) return {};

    CommandScope step(this, wxGetTranslation(wxS("Add Curve Approximation")));
    UpdateLock hold(this);
    constraint_engine* engine = GetEngine();
    bool accepted = false;
    const HBGObject chain =
        engine->AddCurveApproximation(curveObject, count, stored.closed, stored.maxIndex, stored.maxVertex,
                                      static_cast<uint8_t>(stored.indeterminateSegment ? 1 : 0), accepted);
    if (!chain || !accepted) return {};
    bool countAccepted = false;
    const HBGObject countObject = engine->AddCount(chain, count, countAccepted);
    auto item = std::make_shared<ktCurveApproximation>(chain, countAccepted ? countObject : HBGObject(), this, count,
                                                       curve, HBReal(0.0), HBReal(1.0), ktItemWeakRef(),
                                                       ktItemWeakRef());
    itemSet_->Insert(item);
    // Entry k is sample k and the last entry of an open chain its end sample, by position
    // in the list: an entry without a point leaves its number unbound instead of moving
    // every later point onto its neighbour's number (and the end point into the chain).
    const int32_t size = static_cast<int32_t>(points.size());
    for (int32_t k = 0; k < size; ++k) {
        const HBGObject point = ChainEndObjectOf(points[static_cast<std::size_t>(k)]);
        if (!point) continue;
        const int32_t number = !stored.closed && k + 1 == size ? -1 : k;
        engine->AddCurveApproximationPoint(point, chain, number);
    }
    item->AttachBehavior(item);
    RefreshCurveApproximationParts(item);
    Modify(true);
    step.SetDiscard(false);
    return item;
}

void ktDoc::SetCurveApproximationValue(const ktItemWeakRef& reference, const SymExpression& value,
                                       bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set Curve Approximation Value")));
    bool changed = false;
    {
        UpdateLock hold(this);
        const ktItemPtr owner = reference.lock();
        auto* item = dynamic_cast<ktCurveApproximation*>(owner.get());
        const HBGObject object = item != nullptr ? item->GetEngineObject() : HBGObject();
        const auto* chain = dynamic_cast<const SymGCurveApproximation*>(object.AsCurveApproximation());
        if (chain != nullptr && itemSet_ != nullptr && itemSet_->FindOwner(item) && value.IsScalar() &&
            HasEngine()) {
            const SymScalar current = chain->exact_count();
            const SymScalar wanted = value.AsScalar();
            const bool differs = !(current.Value() == wanted.Value()) || current.ToText(15) != wanted.ToText(15);
            if (differs) {
                constraint_engine* engine = GetEngine();
                const HBGObject oldCount = item->GetCountObject();
                ChainCountSilentHandler silent;
                if (oldCount) engine->DeleteObject(HBGObject(oldCount), &silent, true);
                bool accepted = false;
                const HBGObject count = engine->AddCount(object, wanted, accepted);
                // A count the engine refuses leaves the chain as it was, on its old count.
                HBGObject kept = count;
                SymScalar keptCount = wanted;
                if (!count || !accepted) {
                    kept = oldCount ? engine->AddCount(object, current, accepted) : HBGObject();
                    keptCount = current;
                }
                // The engine rebuilds the samples and pieces now, inside this step.
                auto removal = std::make_shared<CommandScope>(this, wxString());
                NotifyItemsRemoving({}, removal);
                engine->ResolveConstraints(false);
                NotifyItemsRemoved();
                removal.reset();
                item->SetCountObject(accepted ? kept : HBGObject(), keptCount);
                RefreshCurveApproximationParts(reference);
                if (keptCount.SameNode(wanted)) {
                    MarkSymbolicResultsPending();
                    changed = true;
                }
            }
        }
    }
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
}

}  // namespace qb
