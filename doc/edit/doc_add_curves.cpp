// ktDoc: adding the items drawn along other curves: arcs between two points of a curve.
// Each follows the frame of every add: one undoable step and an update hold, the engine
// object first, then the item.

#include "doc/items/arc.h"
#include "engine/constraint/constraint_engine.h"

#include <wx/intl.h>

namespace qb {

namespace {
// The item's engine object when the item is alive and has one.
HBGObject CurveAddObjectOf(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    return locked ? locked->GetEngineObject() : HBGObject();
}
}  // namespace

ktItemWeakRef ktDoc::AddArc(const ktItemWeakRef& curve, HBReal startValue, HBReal endValue, ktItemWeakRef& point1,
                            ktItemWeakRef& point2) {
    const ktItemPtr curveItem = curve.lock();
    if (!curveItem || itemSet_ == nullptr) return {};
    const HBGObject curveObject = curveItem->GetEngineObject();
    if (!curveObject) return {};

    CommandScope step(this, wxGetTranslation(wxS("Add Arc")));
    UpdateLock hold(this);
    constraint_engine* engine = GetEngine();
    // An end without a point gets a new one on the curve at that end's parameter.
    if (!CurveAddObjectOf(point1)) point1 = AddPoint(curveObject->point_at_parameter(startValue), HBReal(0.0));
    if (!CurveAddObjectOf(point2)) point2 = AddPoint(curveObject->point_at_parameter(endValue), HBReal(0.0));
    // Both ends lie on the curve (the engine refuses a point that lies on it already).
    for (const ktItemWeakRef* end : {&point1, &point2}) {
        if (const HBGObject object = CurveAddObjectOf(*end)) {
            bool incident = false;
            engine->AddIncidence(object, curveObject, incident);
        }
    }

    bool accepted = false;
    const HBGObject arc = engine->AddCurveApproximation(curveObject, accepted);
    if (!arc || !accepted) return {};
    const HBGObject first = CurveAddObjectOf(point1);
    const HBGObject second = CurveAddObjectOf(point2);
    if (first && second) {
        engine->AddCurveApproximationPoint(first, arc, 0);
        engine->AddCurveApproximationPoint(second, arc, 1);
    }
    auto item = std::make_shared<ktArc>(arc, curve, point1, point2);
    itemSet_->Insert(item);
    // The end points stay clickable above the arc.
    ktItemWeakList ends{point1};
    itemSet_->Reorder(ends, 0);
    ends = {point2};
    itemSet_->Reorder(ends, 0);
    Modify(true);
    step.SetDiscard(false);
    return item;
}

}  // namespace qb
