// ktDoc: adding annotations. An annotation marks a quantity of existing items with a
// typeset name (or a congruence mark) and constrains nothing; it makes no engine object
// and holds weak references to what it marks. It still runs in a constraint scope, like
// the constraints the user adds beside it, so that the figure is solved and the views
// refresh once when it ends. An item that already shows the same quantity (a measure, a
// constraint or another annotation) is returned instead of a new one.

#include "doc/edit/equivalence_search.h"
#include "doc/edit/item_add_steps.h"
#include "doc/items/values/angle_annotation.h"
#include "doc/items/circle.h"
#include "doc/items/values/distance.h"
#include "doc/items/perpendicular.h"
#include "doc/model/selection_type.h"

#include <wx/intl.h>

namespace qb {

namespace {
// The engine objects of two live items; false when an item is gone or has none.
bool AnnotatedObjects(const ktItemWeakRef& first, const ktItemWeakRef& second, HBGObject& a, HBGObject& b) {
    const ktItemPtr itemA = first.lock();
    const ktItemPtr itemB = second.lock();
    if (!itemA || !itemB) return false;
    a = itemA->GetEngineObject();
    b = itemB->GetEngineObject();
    return a && b;
}
}  // namespace

ktItemWeakRef ktDoc::AddDistanceAnnotation(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                           const MUIRef& notation) {
    const ktSelectionType type = FindSelectionType(first, second);
    if (!type.Contains(12) && !type.Contains(19) && !type.Contains(11)) return {};
    HBGObject a;
    HBGObject b;
    if (!AnnotatedObjects(first, second, a, b) || itemSet_ == nullptr) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentDistance(a, b));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Distance Annotation"));
    auto annotation = std::make_shared<ktDistanceAnnotation>(first, second, notation);
    return EnterScopedItem(*this, scope, annotation);
}

ktItemWeakRef ktDoc::AddAngleAnnotation(const dvAngleQuadrant& quadrant, const ktItemWeakRef& first,
                                        const ktItemWeakRef& second, const MUIRef& notation) {
    if (!FindSelectionType(first, second).Contains(12)) return {};
    HBGObject a;
    HBGObject b;
    if (!AnnotatedObjects(first, second, a, b) || itemSet_ == nullptr) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentAngle(quadrant, a, b));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Angle Annotation"));
    auto annotation = std::make_shared<ktAngleAnnotation>(quadrant, first, second, notation);
    return EnterScopedItem(*this, scope, annotation);
}

ktItemWeakRef ktDoc::AddAngleCongruenceAnnotation(const dvAngleQuadrant& quadrant, const ktItemWeakRef& first,
                                                  const ktItemWeakRef& second, const MUIRef& notation) {
    if (!FindSelectionType(first, second).Contains(12)) return {};
    HBGObject a;
    HBGObject b;
    if (!AnnotatedObjects(first, second, a, b) || itemSet_ == nullptr) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentAngle(quadrant, a, b));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Angle Congruence Annotation"));
    auto annotation = std::make_shared<ktAngleAnnotation>(quadrant, first, second, notation);
    // A congruence mark is a bare arc: no arrowheads, whatever the kind's default.
    ktDisplayProperties properties = annotation->GetDisplayProperties();
    properties.SetArrowheadVisible(false);
    annotation->SetDisplayProperties(properties);
    return EnterScopedItem(*this, scope, annotation);
}

ktItemWeakRef ktDoc::AddCircleRadiusAnnotation(const ktItemWeakRef& circle, const MUIRef& notation) {
    if (!FindSelectionType(circle).Contains(4)) return {};
    const ktItemPtr item = circle.lock();
    if (!item || itemSet_ == nullptr) return {};
    const HBGObject object = item->GetEngineObject();
    if (!object) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCircleRadius(object));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Circle Radius Annotation"));
    auto annotation = std::make_shared<ktCircleRadiusAnnotation>(circle, notation);
    return EnterScopedItem(*this, scope, annotation);
}

ktItemWeakRef ktDoc::AddPerpendicularAnnotation(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    if (!FindSelectionType(first, second).Contains(12)) return {};
    HBGObject a;
    HBGObject b;
    if (!AnnotatedObjects(first, second, a, b) || itemSet_ == nullptr) return {};
    FindEquivalentPerpendicularVisitor search(this, a, b);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Perpendicular Annotation"));
    auto annotation = std::make_shared<ktPerpendicularAnnotation>(first, second);
    return EnterScopedItem(*this, scope, annotation);
}

}  // namespace qb
