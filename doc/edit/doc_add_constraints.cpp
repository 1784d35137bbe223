// ktDoc: adding constraints. A constraint, unlike a measure, makes an engine object: the
// solver then moves the figure so that it holds. Each add checks its value and items,
// looks for an item that already expresses the same quantity in any form (a measure or
// an annotation counts: the user sees the quantity already), and otherwise asks the
// engine for the constraint inside one constraint scope. The scope's hold solves the
// figure when it ends; a figure the new constraint over-constrains keeps the constraint
// and leaves the step open with a failure report, for the conflict resolution to settle.

#include "doc/edit/equivalence_search.h"
#include "doc/edit/item_add_steps.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/circle.h"
#include "doc/items/values/distance.h"
#include "doc/items/incidence.h"
#include "doc/items/perpendicular.h"
#include "doc/items/angle_mode.h"
#include "doc/model/selection_type.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_expression.h"

#include <wx/intl.h>

namespace qb {

namespace {
// The value's scalar when its first form is one; false otherwise.
bool ConstraintScalarValue(const ktValuePtr& value, SymScalar& scalar) {
    const SymExpression expression = value.GetExpression(ktValueObject::kRadianForm);
    if (!expression.IsScalar()) return false;
    scalar = expression.AsScalar();
    return true;
}

// The engine objects of the live items, in order; false when an item is gone or has none.
bool ConstraintItemObjects(const std::vector<ktItemWeakRef>& items, std::vector<HBGObject>& objects) {
    objects.clear();
    for (const ktItemWeakRef& reference : items) {
        const ktItemPtr item = reference.lock();
        if (!item) return false;
        HBGObject object = item->GetEngineObject();
        if (!object) return false;
        objects.push_back(std::move(object));
    }
    return true;
}

// The angle bisector constraints of two lines for a quadrant or its opposite; the first
// match in item-set order wins.
class AngleBisectorEquivalenceVisitor : public ktEquivalenceSearchVisitor {
public:
    AngleBisectorEquivalenceVisitor(const HBGObject& a, const HBGObject& b, const dvAngleQuadrant& quadrant,
                                    const HBGObject& c)
        : a_(a), b_(b), quadrant_(quadrant), c_(c) {}

    void VisitAngleBisectorConstraint(ktAngleBisectorConstraint& item, const ktItemWeakRef& self) override {
        if (HasLiveResult()) return;
        // The quadrant is given for the lines in the order a, b; the constraint reads its
        // own in its line order.
        const dvAngleQuadrant quadrant = item.GetFirstLineObject() == a_
                                             ? quadrant_
                                             : dvAngleQuadrant(quadrant_.GetSecondFlag(), quadrant_.GetFirstFlag());
        if (item.IsEquivalent(a_, b_, quadrant, c_)) SetResult(self);
    }

private:
    HBGObject a_;
    HBGObject b_;
    dvAngleQuadrant quadrant_;
    HBGObject c_;
};
}  // namespace

ktItemWeakRef ktDoc::FindEquivalentAngleBisectorConstraint(const HBGObject& a, const HBGObject& b,
                                                           const dvAngleQuadrant& quadrant, const HBGObject& c) {
    AngleBisectorEquivalenceVisitor search(a, b, quadrant, c);
    VisitItems(search, false);
    return search.GetResult();
}

ktItemWeakRef ktDoc::AddDistanceConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                           const ktValuePtr& value) {
    SymScalar scalar;
    if (!ConstraintScalarValue(value, scalar)) return {};
    const ktSelectionType type = FindSelectionType(first, second);
    if (!type.Contains(12) && !type.Contains(19) && !type.Contains(11)) return {};
    std::vector<HBGObject> objects;
    if (!ConstraintItemObjects({first, second}, objects) || itemSet_ == nullptr) return {};

    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentDistance(objects[0], objects[1]));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Distance Constraint"));
    const HBGObject object = GetEngine()->AddDistanceHandle(objects[0], objects[1], scalar);
    if (!object) return {};
    auto constraint = std::make_shared<ktDistanceConstraint>(object, first, second, value);
    return EnterScopedItem(*this, scope, constraint);
}

ktItemWeakRef ktDoc::AddCircleRadiusConstraint(const ktItemWeakRef& circle, const ktValuePtr& value) {
    SymScalar scalar;
    if (!ConstraintScalarValue(value, scalar)) return {};
    if (!FindSelectionType(circle).Contains(4)) return {};
    std::vector<HBGObject> objects;
    if (!ConstraintItemObjects({circle}, objects) || itemSet_ == nullptr) return {};

    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCircleRadius(objects[0]));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Circle Radius Constraint"));
    const HBGObject object = GetEngine()->AddRadiusHandle(objects[0], scalar);
    if (!object) return {};
    auto constraint = std::make_shared<ktCircleRadiusConstraint>(object, circle, value);
    return EnterScopedItem(*this, scope, constraint);
}

ktItemWeakRef ktDoc::AddAngleConstraint(const dvAngleQuadrant& quadrant, const ktItemWeakRef& first,
                                        const ktItemWeakRef& second, const ktValuePtr& value) {
    std::vector<HBGObject> objects;
    if (!ConstraintItemObjects({first, second}, objects) || itemSet_ == nullptr) return {};
    value.SetAngleFlag(true);
    SymScalar scalar;
    if (!ConstraintScalarValue(value, scalar)) return {};
    if (!FindSelectionType(first, second).Contains(12)) return {};

    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentAngle(quadrant, objects[0], objects[1]));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Angle Constraint"));
    int side1 = 1;
    int side2 = 1;
    quadrant.GetSigns(GetLinePosition(objects[0]), GetLinePosition(objects[1]), side1, side2);
    PrepareAngleValue(scalar);
    const HBGObject object = GetEngine()->AddAngleHandle(objects[0], objects[1], scalar, side1, side2);
    if (!object) return {};
    auto constraint = std::make_shared<ktAngleConstraint>(quadrant, object, first, second, value);
    itemSet_->InsertWithParents(constraint, {first.lock(), second.lock()});
    Modify(true);
    scope.SetItem(constraint);
    return constraint;
}

ktItemWeakRef ktDoc::AddIncidence(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    std::vector<HBGObject> objects;
    if (!ConstraintItemObjects({first, second}, objects)) return {};
    FindEquivalentIncidenceVisitor search(this, objects[0], objects[1]);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;
    if (itemSet_ == nullptr) return {};

    ConstraintScope scope(this, wxS("Add Incidence"));
    const HBGObject object = GetEngine()->AddIncidenceHandle(objects[0], objects[1]);
    if (!object) return {};
    auto incidence = std::make_shared<ktIncidence>(object);
    return EnterScopedItem(*this, scope, incidence);
}

ktItemWeakRef ktDoc::AddAngleBisectorConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                                const ktItemWeakRef& bisector, const dvAngleQuadrant& quadrant) {
    std::vector<HBGObject> objects;
    if (!ConstraintItemObjects({first, second, bisector}, objects)) return {};
    const ktItemWeakRef existing =
        ShowEquivalent(FindEquivalentAngleBisectorConstraint(objects[0], objects[1], quadrant, objects[2]));
    if (!existing.expired()) return existing;
    if (itemSet_ == nullptr) return {};

    ConstraintScope scope(this, wxS("Add Angle Bisector Constraint"));
    int side1 = 1;
    int side2 = 1;
    quadrant.GetSigns(GetLinePosition(objects[0]), GetLinePosition(objects[1]), side1, side2);
    const HBGObject object = GetEngine()->AddAngleBisector(objects[0], objects[1], objects[2], side1, side2);
    if (!object) return {};
    auto constraint = std::make_shared<ktAngleBisectorConstraint>(object);
    return EnterScopedItem(*this, scope, constraint);
}

ktItemWeakRef ktDoc::AddPerpendicularConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    std::vector<HBGObject> objects;
    if (!ConstraintItemObjects({first, second}, objects) || itemSet_ == nullptr) return {};
    if (!FindSelectionType(first, second).Contains(12)) return {};
    FindEquivalentPerpendicularVisitor search(this, objects[0], objects[1]);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Perpendicular Constraint"));
    bool accepted = false;
    const HBGObject object = GetEngine()->AddPerpendicularConstraint(objects[0], objects[1], accepted);
    if (!object || !accepted) return {};
    auto constraint = std::make_shared<ktPerpendicularConstraint>(object, first, second);
    return EnterScopedItem(*this, scope, constraint);
}

ktItemWeakRef ktDoc::AddPerpendicularBisectorConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                                        const ktItemWeakRef& line) {
    std::vector<HBGObject> objects;
    if (!ConstraintItemObjects({first, second, line}, objects)) return {};
    FindEquivalentPerpendicularBisectorConstraintVisitor search(this, objects[0], objects[1], objects[2]);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;
    if (itemSet_ == nullptr) return {};

    ConstraintScope scope(this, wxS("Add Perpendicular Bisector Constraint"));
    const HBGObject object = GetEngine()->AddPerpendicularBisector(objects[0], objects[1], objects[2]);
    if (!object) return {};
    auto constraint = std::make_shared<ktPerpendicularBisectorConstraint>(object);
    return EnterScopedItem(*this, scope, constraint);
}

void ktDoc::PrepareAngleValue(const SymScalar& value) {
    if (GetAngleMode() != 1 || value.IsEmpty()) return;
    // A fresh angle name typed in degrees means an angle of the full turn. The engine's
    // variable node is shared with the value, so the range reaches the solver.
    if (const auto* variable = dynamic_cast<const RVVariable*>(value.NodePtr()))
        const_cast<RVVariable*>(variable)->SetRange(HBReal(0.0), HBReal(360.0));
}

}  // namespace qb
