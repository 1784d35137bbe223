// ktDoc: adding measures. A measure makes no engine object: it holds weak references to
// the items it measures, and the document's symbolic-result update asks the engine for
// its value after every solve (numerically at once, or symbolically through a background
// evaluation). Each add classifies its items, looks for an item that already shows the
// same quantity in any form (measure, constraint or annotation), and otherwise makes the
// measure in one undoable step.

#include "doc/edit/equivalence_search.h"
#include "doc/edit/item_add_steps.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/perimeter_measure.h"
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
                                                       StoredValueOrNone(initialValue));
    return EnterNewMeasure(*this, step, measure, stale);
}

ktItemWeakRef ktDoc::AddPerimeterMeasure(const ktItemWeakRef& shape, int valueMode, const ktValuePtr* initialValue,
                                         const ktResultOptions* options, bool stale) {
    const ktItemPtr item = shape.lock();
    if (!item || itemSet_ == nullptr) return {};
    // The shape's class names the step. Regular n-gons ("Add Ngon Perimeter Measure")
    // join here once they have their item class.
    wxString action;
    if (dynamic_cast<const ktPolygon*>(item.get()) != nullptr)
        action = wxGetTranslation(wxS("Add Polygon Perimeter Measure"));
    else if (dynamic_cast<const ktCircle*>(item.get()) != nullptr)
        action = wxGetTranslation(wxS("Add Circle Perimeter Measure"));
    else
        return {};

    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentPerimeter(item->GetEngineObject()));
    if (!existing.expired()) return existing;

    CommandScope step(this, action);
    UpdateLock hold(this);
    auto measure = std::make_shared<ktPerimeterMeasure>(MakeResultRecord(MeasureOptionsOrDefaults(options)), shape,
                                                        valueMode,
                                                        StoredValueOrNone(initialValue));
    return EnterNewMeasure(*this, step, measure, stale);
}

ktItemWeakRef ktDoc::AddAngleMeasure(const dvAngleQuadrant& quadrant, const ktItemWeakRef& first,
                                     const ktItemWeakRef& second, int valueMode, const ktValuePtr* initialValue,
                                     const ktResultOptions* options, bool stale) {
    // Two lines.
    if (!FindSelectionType(first, second).Contains(12)) return {};
    const ktItemPtr a = first.lock();
    const ktItemPtr b = second.lock();
    if (!a || !b || itemSet_ == nullptr) return {};
    const HBGObject objectA = a->GetEngineObject();
    const HBGObject objectB = b->GetEngineObject();
    if (!objectA || !objectB) return {};

    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentAngle(quadrant, objectA, objectB));
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Angle Measure")));
    UpdateLock hold(this);
    auto measure = std::make_shared<ktAngleMeasure>(MakeResultRecord(MeasureOptionsOrDefaults(options)), quadrant,
                                                    first, second, valueMode,
                                                    StoredValueOrNone(initialValue));
    return EnterNewMeasure(*this, step, measure, stale);
}

ktItemWeakRef ktDoc::AddCircleRadiusMeasure(const ktItemWeakRef& circle, int valueMode,
                                            const ktValuePtr* initialValue, const ktResultOptions* options,
                                            bool stale) {
    if (!FindSelectionType(circle).Contains(4)) return {};
    const ktItemPtr item = circle.lock();
    if (!item || itemSet_ == nullptr) return {};
    const HBGObject object = item->GetEngineObject();
    if (!object) return {};

    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCircleRadius(object));
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Circle Radius Measure")));
    UpdateLock hold(this);
    auto measure = std::make_shared<ktCircleRadiusMeasure>(MakeResultRecord(MeasureOptionsOrDefaults(options)),
                                                           circle, valueMode,
                                                           StoredValueOrNone(initialValue));
    return EnterNewMeasure(*this, step, measure, stale);
}

ktItemWeakRef ktDoc::AddAreaMeasure(const ktItemWeakRef& shape, int valueMode, const ktValuePtr* initialValue,
                                    const ktResultOptions* options, bool stale) {
    // The classification names the step, in the order polygon, circle, n-gon.
    const ktSelectionType type = FindSelectionType(shape);
    wxString action;
    if (type.Contains(8))
        action = wxGetTranslation(wxS("Add Polygon Area Measure"));
    else if (type.Contains(4))
        action = wxGetTranslation(wxS("Add Circle Area Measure"));
    else if (type.Contains(33))
        action = wxGetTranslation(wxS("Add Ngon Measure"));
    else
        return {};
    const ktItemPtr item = shape.lock();
    if (!item || itemSet_ == nullptr) return {};
    const HBGObject object = item->GetEngineObject();
    if (!object) return {};

    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentArea(object));
    if (!existing.expired()) return existing;

    CommandScope step(this, action);
    UpdateLock hold(this);
    auto measure = std::make_shared<ktAreaMeasure>(MakeResultRecord(MeasureOptionsOrDefaults(options)), shape,
                                                   valueMode, StoredValueOrNone(initialValue));
    return EnterNewMeasure(*this, step, measure, stale);
}

}  // namespace qb
