/*
 * Collects the text source for an in-place edit by double dispatch: the visited item calls back
 * the method for its own kind, and that method stores a result in the visitor. In ItemValueVisitor
 * the value holders go through Take, which picks the angle form, while the two counted items build
 * their expression directly. ItemMUIObjectVisitor stores an annotation's label through its own
 * Take. The result is read afterwards through GetExpression or GetNotation. Neither visitor clears
 * its result before a visit, so a visitor used for a second item could still hold the first one's
 * result.
 */
#include "ui/modes/edit/item_value_visitors.h"

#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/angle_mode.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/curve_approximation.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/ngon.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/transforms.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/results/value_object.h"

namespace qb {

// --- Values ----------------------------------------------------------------------------------

void ItemValueVisitor::Take(const ktValuePtr& value) {
    // A null value returns before the assignment, so expression_ keeps what it had, which is its
    // default in a fresh visitor.
    if (!value) return;
    // Only kDegreesAngleMode selects the degree form; every other angle mode falls to the radian
    // form. The mode is read at the moment of the visit, so a later change of mode does not alter
    // an expression already taken.
    expression_ = value.GetExpression(GetAngleMode() == kDegreesAngleMode ? ktValueObject::kDegreeForm
                                                                          : ktValueObject::kRadianForm);
}

// Constraints hand over their value object rather than a number, so that Take can still choose the
// form.
void ItemValueVisitor::VisitAngleConstraint(ktAngleConstraint& item, const ktItemWeakRef&) { Take(item.GetValue()); }
void ItemValueVisitor::VisitCircleRadiusConstraint(ktCircleRadiusConstraint& item, const ktItemWeakRef&) {
    Take(item.GetValue());
}
void ItemValueVisitor::VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef&) {
    Take(item.GetValue());
}
// The number of segments is the collection's own count, kept as an expression.
void ItemValueVisitor::VisitCurveApproximation(ktCurveApproximation& item, const ktItemWeakRef&) {
    expression_ = SymExpression(item.GetCount());
}
void ItemValueVisitor::VisitDilation(ktDilation& item, const ktItemWeakRef&) { Take(item.GetValue()); }
void ItemValueVisitor::VisitDirectionConstraint(ktDirectionConstraint& item, const ktItemWeakRef&) {
    Take(item.GetValue());
}
void ItemValueVisitor::VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef&) {
    Take(item.GetValue());
}
// The edit starts from the expression's definition, not from a value as with the constraints. This
// item kind is also handled by ItemMUIObjectVisitor, which takes its label instead.
void ItemValueVisitor::VisitExpression(ktExpression& item, const ktItemWeakRef&) { Take(item.GetDefinition()); }
void ItemValueVisitor::VisitFunctionEquationConstraint(ktFunctionEquationConstraint& item, const ktItemWeakRef&) {
    Take(item.GetValue());
}
void ItemValueVisitor::VisitEquationConstraint(ktEquationConstraint& item, const ktItemWeakRef&) {
    Take(item.GetValue());
}
// As with a curve approximation, the side count bypasses Take, so the angle mode has no influence:
// a count of 6 gives the expression 6 in either mode.
void ItemValueVisitor::VisitNgon(ktNgon& item, const ktItemWeakRef&) { expression_ = SymExpression(item.GetCount()); }
void ItemValueVisitor::VisitPointProportional(ktPointProportional& item, const ktItemWeakRef&) {
    Take(item.GetValue());
}
// A rotation goes through Take like the other value holders, so its value follows the angle mode.
void ItemValueVisitor::VisitRotation(ktRotation& item, const ktItemWeakRef&) { Take(item.GetValue()); }
void ItemValueVisitor::VisitVectorCoefficientConstraint(ktVectorCoefficientConstraint& item, const ktItemWeakRef&) {
    Take(item.GetValue());
}

// --- Notation --------------------------------------------------------------------------------

void ItemMUIObjectVisitor::Take(const ktAnnotation& item) { notation_ = item.GetLabel(); }

// The visits of this class differ only in the static type of the item; each passes it on as a
// ktAnnotation, which is all that Take needs to read the label.
void ItemMUIObjectVisitor::VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef&) { Take(item); }
void ItemMUIObjectVisitor::VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item, const ktItemWeakRef&) {
    Take(item);
}
void ItemMUIObjectVisitor::VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item, const ktItemWeakRef&) {
    Take(item);
}
void ItemMUIObjectVisitor::VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef&) {
    Take(item);
}
void ItemMUIObjectVisitor::VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef&) {
    Take(item);
}
void ItemMUIObjectVisitor::VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef&) { Take(item); }
// An expression box counts as an annotation here, so its label is taken by the same route.
void ItemMUIObjectVisitor::VisitExpression(ktExpression& item, const ktItemWeakRef&) { Take(item); }
void ItemMUIObjectVisitor::VisitExpressionAnnotation(ktExpressionAnnotation& item, const ktItemWeakRef&) {
    Take(item);
}
void ItemMUIObjectVisitor::VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item,
                                                            const ktItemWeakRef&) {
    Take(item);
}

}  // namespace qb
