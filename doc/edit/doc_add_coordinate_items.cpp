// ktDoc: adding the coordinate, direction (slope) and vector-coefficient items in their
// three forms. A measure makes no engine object and is valued after every solve; a
// constraint asks the engine for a constraint edge, and the solve that ends its scope may
// find the figure over-constrained (the scope then keeps the step open with a failure
// report); an annotation only marks the item. Each add first looks for an item that shows
// the same quantity already and returns that one instead.

#include "doc/edit/item_add_steps.h"
#include "doc/model/results/geometry_helpers.h"
#include "doc/edit/equivalence_search.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/vector.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/selection_type.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"

#include <wx/intl.h>

namespace qb {

namespace {

// The engine object of the live item; empty when the item is gone or has none.
HBGObject ValueItemObject(const ktItemWeakRef& reference) {
    // The lock is held while the object is read, so the item cannot go away between the test and
    // the call.
    const ktItemPtr item = reference.lock();
    return item ? item->GetEngineObject() : HBGObject();
}

// The two components of the value's first form when it is a vector or a point.
bool TwoComponentValue(const ktValuePtr& value, SymScalar& x, SymScalar& y) {
    // False means the value does not split into two parts. The callers test it first and leave
    // before any step is opened, so x and y are never read after a refusal.
    return SplitPointExpression(value.GetExpression(ktValueObject::kRadianForm), x, y);
}

// A null pointer stands for default options. The result is a copy, so the caller's options stay as
// they are.
ktResultOptions ValueItemOptionsOrDefaults(const ktResultOptions* options) {
    return options != nullptr ? *options : ktResultOptions();
}

}  // namespace

// --- Searches -----------------------------------------------------------------------------------

ktItemWeakRef ktDoc::FindEquivalentCoordinate(const HBGObject& point) {
    // The visitor carries the result out of the walk, which covers only the children of this point
    // and not the whole item set. Without an item set no walk takes place, and the visitor's
    // initial result is returned.
    FindEquivalentCoordinateVisitor search(this, point);
    // The coordinate items keep the point as their one parent.
    if (itemSet_) itemSet_->VisitChildrenOfObject(search, point);
    return search.GetResult();
}

// The search is given the line but not whether a direction or a slope is wanted, so its answer
// cannot depend on that choice. The measure, constraint and annotation adds all share it.
ktItemWeakRef ktDoc::FindEquivalentDirection(const HBGObject& line) {
    FindEquivalentDirectionVisitor search(this, line);
    if (itemSet_) itemSet_->VisitChildrenOfObject(search, line);
    return search.GetResult();
}

// Works from the vector's engine object, so two item references that yield the same object lead to
// the same search.
ktItemWeakRef ktDoc::FindEquivalentCoefficient(const HBGObject& vector) {
    FindEquivalentVectorVisitor search(this, vector);
    if (itemSet_) itemSet_->VisitChildrenOfObject(search, vector);
    return search.GetResult();
}

// --- Measures -----------------------------------------------------------------------------------

ktItemWeakRef ktDoc::AddCoordinateMeasure(const ktItemWeakRef& point, int valueMode, const ktValuePtr* initialValue,
                                          const ktResultOptions* options, bool stale) {
    // Each refusal comes before the command scope is created, so a reference that does not qualify
    // opens no step. The same selection code, 2, gates the coordinate constraint and annotation.
    if (!FindSelectionType(point).Contains(2) || itemSet_ == nullptr) return {};
    const HBGObject object = ValueItemObject(point);
    if (!object) return {};
    // The search knows only the point. When it finds an item, valueMode, initialValue, options and
    // stale are all dropped: a second call that differs only in valueMode gets the item already
    // there.
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCoordinate(object));
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Coordinate Measure")));
    // Declared after the step and therefore destroyed before it: the update hold is released
    // first, then the step closes.
    UpdateLock hold(this);
    // The measure is built on the item reference, not on the engine object, which served only for
    // the checks and the search.
    auto measure = std::make_shared<ktCoordinateMeasure>(MakeResultRecord(ValueItemOptionsOrDefaults(options)), point,
                                                         valueMode,
                                                         StoredValueOrNone(initialValue));
    return EnterNewMeasure(*this, step, measure, stale);
}

// The direction flag picks the step's name and the type stored in the measure. It plays no part in
// the checks or in the search for an existing item.
ktItemWeakRef ktDoc::AddDirectionMeasure(const ktItemWeakRef& line, bool direction, int valueMode,
                                         const ktValuePtr* initialValue, const ktResultOptions* options,
                                         bool stale) {
    if (!FindSelectionType(line).Contains(3) || itemSet_ == nullptr) return {};
    const HBGObject object = ValueItemObject(line);
    if (!object) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentDirection(object));
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(direction ? wxS("Add Direction Measure") : wxS("Add Slope Measure")));
    UpdateLock hold(this);
    auto measure = std::make_shared<ktDirectionMeasure>(
        MakeResultRecord(ValueItemOptionsOrDefaults(options)), line,
        direction ? ktDirection::kDirectionType : ktDirection::kSlopeType, valueMode,
        StoredValueOrNone(initialValue));
    return EnterNewMeasure(*this, step, measure, stale);
}

// Follows the same path as the other two measures: check the type, need an engine object, return
// an equivalent if there is one, and only then open the step.
ktItemWeakRef ktDoc::AddCoefficientMeasure(const ktItemWeakRef& vector, int valueMode,
                                           const ktValuePtr* initialValue, const ktResultOptions* options,
                                           bool stale) {
    if (!FindSelectionType(vector).Contains(7) || itemSet_ == nullptr) return {};
    const HBGObject object = ValueItemObject(vector);
    if (!object) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCoefficient(object));
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Coefficient Measure")));
    UpdateLock hold(this);
    auto measure = std::make_shared<ktVectorCoefficientMeasure>(
        MakeResultRecord(ValueItemOptionsOrDefaults(options)), vector, valueMode,
        StoredValueOrNone(initialValue));
    return EnterNewMeasure(*this, step, measure, stale);
}

// --- Constraints --------------------------------------------------------------------------------

ktItemWeakRef ktDoc::AddCoordinateConstraint(const ktItemWeakRef& point, const ktValuePtr& value) {
    SymScalar x;
    SymScalar y;
    // The value is tested before the point, so a value without two components is refused even when
    // an equivalent item exists. With the pair (3, 4), x is 3 and y is 4, and these go to the
    // engine as they are.
    if (!TwoComponentValue(value, x, y)) return {};
    if (!FindSelectionType(point).Contains(2) || itemSet_ == nullptr) return {};
    const HBGObject object = ValueItemObject(point);
    if (!object) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCoordinate(object));
    if (!existing.expired()) return existing;

    // The scope must be open before the engine is asked for the edge, because the solve that ends
    // it has to take in the new constraint.
    ConstraintScope scope(this, wxS("Add Coordinate Constraint"));
    const HBGObject constraintObject = GetEngine()->AddCoordinatesHandle(object, x, y);
    // When the engine gives no edge, the function leaves without creating an item or handing one
    // to the scope.
    if (!constraintObject) return {};
    // The item keeps the whole value as passed in; the split x and y serve the engine alone.
    auto constraint = std::make_shared<ktCoordinateConstraint>(constraintObject, point, value);
    return EnterScopedItem(*this, scope, constraint);
}

ktItemWeakRef ktDoc::AddCoefficientConstraint(const ktItemWeakRef& vector, const ktValuePtr& value) {
    SymScalar u;
    SymScalar v;
    if (!TwoComponentValue(value, u, v)) return {};
    const ktSelectionType type = FindSelectionType(vector);
    // Either code is enough; the add is refused only when the type has neither 11 nor 3.
    if ((!type.Contains(11) && !type.Contains(3)) || itemSet_ == nullptr) return {};
    // The end points are asked of ktVector itself, so an item that passes the type test but is not
    // such a vector is refused here.
    const ktItemLock<ktVector> vectorItem(vector);
    if (!vectorItem) return {};
    const HBGObject object = vectorItem->GetEngineObject();
    gobject* start = vectorItem->GetStartPointObject();
    gobject* end = vectorItem->GetEndPointObject();
    if (!object || start == nullptr || end == nullptr) return {};
    // Only measures and annotations stand in: a second constraint is a new item.
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCoefficient(object));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Coefficient Constraint"));
    // The engine constrains the difference between the two end points and is not given the
    // vector's own object, which is needed only for the search. That is why both ends had to be
    // non-null.
    const HBGObject constraintObject = GetEngine()->AddVectorDifferenceHandle(HBGObject(start), HBGObject(end), u, v);
    if (!constraintObject) return {};
    auto constraint = std::make_shared<ktVectorCoefficientConstraint>(constraintObject, vector, value);
    return EnterScopedItem(*this, scope, constraint);
}

// The flag is 1 for a direction and 0 for a slope. The value's angle flag is set before any check,
// so a refused add, or one that returns an existing item, still leaves it changed for the caller.
ktItemWeakRef ktDoc::AddDirectionConstraint(const ktItemWeakRef& line, int directionFlag, const ktValuePtr& value) {
    // Shared with the caller: a direction's value is an angle, a slope's is not.
    value.SetAngleFlag(directionFlag == 1);
    const SymExpression expression = value.GetExpression(ktValueObject::kRadianForm);
    if (!expression.IsScalar()) return {};
    // A separate, non-const scalar, because PrepareAngleValue works on it further down. The item
    // is given the original value instead.
    SymScalar scalar = expression.AsScalar();
    if (!FindSelectionType(line).Contains(3) || itemSet_ == nullptr) return {};
    // The strong pointer is kept, not just the object, because the insertion below passes the line
    // item along with the new constraint.
    const ktItemPtr lineItem = line.lock();
    const HBGObject object = lineItem ? lineItem->GetEngineObject() : HBGObject();
    if (!object) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentDirection(object));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, directionFlag != 0 ? wxS("Add Direction Constraint") : wxS("Add Slope Constraint"));
    // Stays empty for a flag other than 0 or 1. With 2, for example, the step is named for a
    // direction, neither branch runs, and the test below returns without an item.
    HBGObject constraintObject;
    if (directionFlag == 1) {
        PrepareAngleValue(scalar);
        constraintObject = GetEngine()->AddDirectionHandle(object, scalar);
    } else if (directionFlag == 0) {
        constraintObject = GetEngine()->AddDirectionFromSlopeHandle(object, scalar);
    }
    if (!constraintObject) return {};
    auto constraint = std::make_shared<ktDirectionConstraint>(constraintObject, line, directionFlag, value);
    // The item enters the set before the scope learns of it, and both must happen before the
    // return, since the scope ends there. The local shared pointer ends there too, so the returned
    // weak reference relies on another owner to stay valid.
    itemSet_->Insert(constraint, lineItem);
    Modify(true);
    scope.SetItem(constraint);
    return constraint;
}

// --- Annotations --------------------------------------------------------------------------------

ktItemWeakRef ktDoc::AddCoordinateAnnotation(const ktItemWeakRef& point, const MUIRef& notation) {
    if (!FindSelectionType(point).Contains(2) || itemSet_ == nullptr) return {};
    // The object is required even though the annotation is not built from it: the search for an
    // equivalent item needs it.
    const HBGObject object = ValueItemObject(point);
    if (!object) return {};
    // The notation is not part of the search, so when an item is found the requested notation is
    // dropped.
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCoordinate(object));
    if (!existing.expired()) return existing;

    // Annotations use the same scope as constraints although they ask the engine for no edge,
    // which lets them be entered through the same EnterScopedItem call.
    ConstraintScope scope(this, wxS("Add Coordinate Annotation"));
    auto annotation = std::make_shared<ktCoordinateAnnotation>(point, notation);
    return EnterScopedItem(*this, scope, annotation);
}

ktItemWeakRef ktDoc::AddCoefficientAnnotation(const ktItemWeakRef& item, const MUIRef& notation) {
    const ktSelectionType type = FindSelectionType(item);
    // Accepts the same two codes as the coefficient constraint, but without locking the item as a
    // ktVector, since no end points are needed here.
    if ((!type.Contains(11) && !type.Contains(3)) || itemSet_ == nullptr) return {};
    const HBGObject object = ValueItemObject(item);
    if (!object) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCoefficient(object));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Coefficient Annotation"));
    auto annotation = std::make_shared<ktVectorCoefficientAnnotation>(item, notation);
    return EnterScopedItem(*this, scope, annotation);
}

// As with the direction measure, the flag decides only the step's name and the stored type. A line
// that already has an equivalent item gets that one back, whichever form was asked for.
ktItemWeakRef ktDoc::AddDirectionAnnotation(const ktItemWeakRef& line, bool direction, const MUIRef& notation) {
    if (!FindSelectionType(line).Contains(3) || itemSet_ == nullptr) return {};
    const HBGObject object = ValueItemObject(line);
    if (!object) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentDirection(object));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, direction ? wxS("Add Direction Annotation") : wxS("Add Slope Annotation"));
    auto annotation = std::make_shared<ktDirectionAnnotation>(
        line, direction ? ktDirection::kDirectionType : ktDirection::kSlopeType, notation);
    return EnterScopedItem(*this, scope, annotation);
}

}  // namespace qb
