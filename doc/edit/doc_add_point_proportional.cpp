// ktDoc: "Add Point Proportionality", a point held at a proportion along a path. On a
// segment the engine keeps the point between the segment's ends; on any other path a
// point can move on, the proportion is the point's place along the path (an animation
// edge, so that the value can also run as a slider).

#include "doc/edit/equivalence_search.h"
#include "doc/edit/item_add_steps.h"
#include "doc/items/point.h"
#include "doc/items/values/point_proportional.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"

namespace qb {

ktItemWeakRef ktDoc::AddPointProportionality(const ktItemWeakRef& path, const ktItemWeakRef& point,
                                             const ktValuePtr& value) {
    const SymExpression expression = value.GetExpression(ktValueObject::kRadianForm);
    if (!expression.IsScalar() || itemSet_ == nullptr) return {};
    const ktItemPtr pathItem = path.lock();
    const ktItemPtr pointItem = point.lock();
    if (!pathItem || !pointItem || dynamic_cast<const ktPoint*>(pointItem.get()) == nullptr) return {};
    const HBGObject pathObject = pathItem->GetEngineObject();
    const HBGObject pointObject = pointItem->GetEngineObject();
    if (!pathObject || !pointObject) return {};

    ktPointProportionalSearch search(pointObject, pathObject);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Point Proportionality"));
    bool accepted = false;
    const HBGObject constraint =
        GetEngine()->AddPointProportionality(pointObject, pathObject, expression.AsScalar(), accepted);
    if (!constraint || !accepted) return {};
    auto item = std::make_shared<ktPointProportional>(constraint, path, pointObject, pathObject, value);
    return EnterScopedItem(*this, scope, item);
}

}  // namespace qb
