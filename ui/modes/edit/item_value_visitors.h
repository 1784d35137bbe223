#pragma once

// What an in-place edit starts from: the value an item holds (as the document's angle mode
// shows it), or the typeset notation an annotation shows. Each visitor visits one item and
// keeps what it found; an item of another kind leaves it empty.

#include "doc/items/item_visitor.h"
#include "engine/expr/sym_expression.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

class ktAnnotation;
class ktValuePtr;

class ItemValueVisitor : public ktItemVisitor {
public:
    void VisitAngleConstraint(ktAngleConstraint& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusConstraint(ktCircleRadiusConstraint& item, const ktItemWeakRef& self) override;
    void VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef& self) override;
    void VisitCurveApproximation(ktCurveApproximation& item, const ktItemWeakRef& self) override;
    void VisitDilation(ktDilation& item, const ktItemWeakRef& self) override;
    void VisitDirectionConstraint(ktDirectionConstraint& item, const ktItemWeakRef& self) override;
    void VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef& self) override;
    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;
    void VisitFunctionEquationConstraint(ktFunctionEquationConstraint& item, const ktItemWeakRef& self) override;
    void VisitEquationConstraint(ktEquationConstraint& item, const ktItemWeakRef& self) override;
    void VisitNgon(ktNgon& item, const ktItemWeakRef& self) override;
    void VisitPointProportional(ktPointProportional& item, const ktItemWeakRef& self) override;
    void VisitRotation(ktRotation& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientConstraint(ktVectorCoefficientConstraint& item, const ktItemWeakRef& self) override;

    const SymExpression& GetExpression() const { return expression_; }

private:
    // The value's form for the document's angle mode.
    void Take(const ktValuePtr& value);
    // An item whose value is a plain number of its own.
    void TakeValueForm(const ktItem& item);

    SymExpression expression_;
};

class ItemMUIObjectVisitor : public ktItemVisitor {
public:
    void VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef& self) override;
    void VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef& self) override;
    void VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef& self) override;
    void VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;
    void VisitExpressionAnnotation(ktExpressionAnnotation& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item, const ktItemWeakRef& self) override;

    const MUIRef& GetNotation() const { return notation_; }

private:
    void Take(const ktAnnotation& item);

    MUIRef notation_;
};

}  // namespace qb
