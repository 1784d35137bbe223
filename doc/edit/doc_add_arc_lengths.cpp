// ktDoc: adding the length of an arc, as a measure or as a labelled annotation. Both hang
// from the arc and its two end points; the search returns any arc-length item of the same
// arc, whichever of the two forms it has, so an arc carries one length item at most.

#include "doc/edit/equivalence_search.h"
#include "doc/edit/item_add_steps.h"
#include "doc/items/arc.h"
#include "doc/items/values/arc_distance.h"
#include "doc/model/selection_type.h"

#include <wx/intl.h>

namespace qb {

namespace {
// The arc item of a single-item classification of kind 10 with an engine object; empty
// otherwise.
ktItemLock<ktArc> ArcToMeasure(const ktItemWeakRef& arc) {
    if (!FindSelectionType(arc).Contains(10)) return ktItemLock<ktArc>(ktItemWeakRef());
    ktItemLock<ktArc> locked(arc);
    if (!locked || !locked->GetEngineObject()) return ktItemLock<ktArc>(ktItemWeakRef());
    return locked;
}
}  // namespace

ktItemWeakRef ktDoc::AddArcDistanceMeasure(const ktItemWeakRef& arc, int valueMode, const ktValuePtr* initialValue,
                                           const ktResultOptions* options, bool stale) {
    const ktItemLock<ktArc> item = ArcToMeasure(arc);
    if (!item || itemSet_ == nullptr) return {};
    const ktItemWeakRef first = item->GetPoint1();
    const ktItemWeakRef second = item->GetPoint2();
    ktArcDistanceSearch search(item->GetEngineObject());
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Arc Distance Measure")));
    UpdateLock hold(this);
    auto measure = std::make_shared<ktArcDistanceMeasure>(
        MakeResultRecord(options != nullptr ? *options : ktResultOptions()), first, second, arc, valueMode,
        StoredValueOrNone(initialValue));
    return EnterNewMeasure(*this, step, measure, stale);
}

ktItemWeakRef ktDoc::AddArcDistanceAnnotation(const ktItemWeakRef& arc, const MUIRef& notation) {
    const ktItemLock<ktArc> item = ArcToMeasure(arc);
    if (!item || itemSet_ == nullptr) return {};
    const ktItemWeakRef first = item->GetPoint1();
    const ktItemWeakRef second = item->GetPoint2();
    ktArcDistanceSearch search(item->GetEngineObject());
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    // The measure's step name, and no hold: the annotation constrains nothing, so there
    // is nothing to solve before the caller's own hold ends.
    CommandScope step(this, wxGetTranslation(wxS("Add Arc Distance Measure")));
    auto annotation = std::make_shared<ktArcDistanceAnnotation>(first, second, arc, notation);
    itemSet_->Insert(annotation);
    Modify(true);
    step.SetDiscard(false);
    return annotation;
}

}  // namespace qb
