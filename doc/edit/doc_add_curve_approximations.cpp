// ktDoc: curve approximations. "Add Curve Approximation" lays a chain of samples along a
// curve between two parameter values; the engine makes the samples between the two end
// points and the pieces joining them, whose items come back through the engine's creation
// notices. "Set Curve Approximation Value" gives a chain a new number of pieces: its count
// edge is replaced and the engine adds or removes samples and pieces to match.

#include "doc/edit/polyline_collection_steps.h"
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
    if (chain) RefreshCollectionParts(*this, *chain);
}

ktItemWeakRef ktDoc::AddCurveApproximation(const ktItemWeakRef& curve, HBReal startValue, HBReal endValue,
                                           const SymScalar& count, const ktItemWeakRef& startPoint,
                                           const ktItemWeakRef& endPoint) {
    const ktItemPtr curveItem = curve.lock();
    if (!curveItem || itemSet_ == nullptr || count.IsEmpty()) return {};
    const HBGObject curveObject = curveItem->GetEngineObject();
    if (!curveObject) return {};

    const ktCreatedItemsClearer clearer;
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
        ktCreatedItemsCollecting collecting;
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
    BringCollectedPointsToFront(*itemSet_);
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
            changed = ChangeCollectionCount(*this, *item, object, chain->exact_count(), value.AsScalar());
        }
    }
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
}

}  // namespace qb
