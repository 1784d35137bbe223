// ktDoc: adding measures. A measure makes no engine object: it holds weak references to
// the items it measures, and the document's symbolic-result update asks the engine for
// its value after every solve (numerically at once, or symbolically through a background
// evaluation). Each add classifies its items, looks for an item that already shows the
// same quantity in any form (measure, constraint or annotation), and otherwise makes the
// measure in one undoable step.

#include "doc/edit/equivalence_search.h"
#include "doc/items/distance.h"
#include "doc/items/perimeter_measure.h"
#include "doc/items/polygon.h"
#include "doc/model/selection_type.h"

#include <wx/intl.h>

namespace qb {

namespace {
// The options a measure is made with: the given ones, or the current defaults.
ktResultOptions MeasureOptionsOrDefaults(const ktResultOptions* options) {
    return options != nullptr ? *options : ktResultOptions();
}
}  // namespace

ktItemWeakRef ktDoc::AddDistanceMeasure(const ktItemWeakRef& first, const ktItemWeakRef& second, int valueMode,
                                        const ktValuePtr* initialValue, const ktResultOptions* options,
                                        bool stale) {
    // Two lines, a point and a line, or two points.
    const ktSelectionType type = FindSelectionType(first, second);
    if (!type.Contains(12) && !type.Contains(19) && !type.Contains(11)) return {};
    const ktItemPtr a = first.lock();
    const ktItemPtr b = second.lock();
    if (!a || !b || itemSet_ == nullptr) return {};
    const HBGObject objectA = a->GetEngineObject();
    const HBGObject objectB = b->GetEngineObject();
    if (!objectA || !objectB) return {};

    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentDistance(objectA, objectB));
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Distance Measure")));
    UpdateLock hold(this);
    auto measure = std::make_shared<ktDistanceMeasure>(MakeResultRecord(MeasureOptionsOrDefaults(options)), first,
                                                       second, valueMode,
                                                       initialValue != nullptr ? *initialValue : ktValuePtr());
    if (stale) measure->SetPending();
    itemSet_->Insert(measure);
    Modify(true);
    step.SetDiscard(false);
    return measure;
}

ktItemWeakRef ktDoc::AddPerimeterMeasure(const ktItemWeakRef& shape, int valueMode, const ktValuePtr* initialValue,
                                         const ktResultOptions* options, bool stale) {
    const ktItemPtr item = shape.lock();
    if (!item || itemSet_ == nullptr) return {};
    // The shape's class names the step. Polygons are the shapes that have item classes
    // so far; circles ("Add Circle Perimeter Measure") and regular n-gons ("Add Ngon
    // Perimeter Measure") join here with theirs.
    wxString action;
    if (dynamic_cast<const ktPolygon*>(item.get()) != nullptr)
        action = wxGetTranslation(wxS("Add Polygon Perimeter Measure"));
    else
        return {};

    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentPerimeter(item->GetEngineObject()));
    if (!existing.expired()) return existing;

    CommandScope step(this, action);
    UpdateLock hold(this);
    auto measure = std::make_shared<ktPerimeterMeasure>(MakeResultRecord(MeasureOptionsOrDefaults(options)), shape,
                                                        valueMode,
                                                        initialValue != nullptr ? *initialValue : ktValuePtr());
    if (stale) measure->SetPending();
    itemSet_->Insert(measure);
    Modify(true);
    step.SetDiscard(false);
    return measure;
}

}  // namespace qb
