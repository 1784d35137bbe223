// The quantities of the document's items and the adds of their three forms.

#include "doc/edit/quantity_forms.h"

#include "doc/items/angle_annotation.h"
#include "doc/items/angle_constraint.h"
#include "doc/items/angle_measure.h"
#include "doc/items/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/distance.h"
#include "doc/items/item_visitor.h"
#include "doc/items/perimeter_measure.h"
#include "doc/model/doc.h"

#include <array>

namespace qb {

namespace {

class QuantityOfItemVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override {}

    void VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kDistance, ktQuantity::kConstraint, item, 2);
        quantity_.value = item.GetValue();
    }
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kDistance, ktQuantity::kMeasure, item, 2);
    }
    void VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kDistance, ktQuantity::kAnnotation, item, 2);
    }
    void VisitAngleConstraint(ktAngleConstraint& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kAngle, ktQuantity::kConstraint, item, 2);
        ktResult result;
        item.GetValueResult(result);
        quantity_.value = result.GetValue();
    }
    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kAngle, ktQuantity::kMeasure, item, 2);
    }
    void VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kAngle, ktQuantity::kAnnotation, item, 2);
    }
    void VisitCircleRadiusConstraint(ktCircleRadiusConstraint& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kCircleRadius, ktQuantity::kConstraint, item, 1);
        quantity_.value = item.GetValue();
    }
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kCircleRadius, ktQuantity::kMeasure, item, 1);
    }
    void VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kCircleRadius, ktQuantity::kAnnotation, item, 1);
    }
    void VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kArea, ktQuantity::kMeasure, item, 1);
    }
    void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kPerimeter, ktQuantity::kMeasure, item, 1);
    }

    const ktQuantity& GetQuantity() const { return quantity_; }

private:
    void Take(ktQuantity::Kind kind, ktQuantity::Form form, const ktAttachedItem& item, int parents) {
        quantity_.kind = kind;
        quantity_.form = form;
        for (int index = 0; index < parents; ++index) quantity_.parents.push_back(item.GetParent(index));
        quantity_.quadrant = item.GetAngleQuadrant();
        quantity_.valueMode = item.GetValueMode();
    }

    ktQuantity quantity_;
};

const ktItemWeakRef& Parent(const ktQuantity& quantity, std::size_t index) {
    static const ktItemWeakRef kNoParent;
    return index < quantity.parents.size() ? quantity.parents[index] : kNoParent;
}

// Engine name kinds of fresh value variables.
constexpr int kDistanceNameKind = 0;
constexpr int kAngleNameKind = 1;
constexpr int kRadiusNameKind = 2;

const std::array<ktQuantityForms, 5>& QuantityFormsTable() {
    static const std::array<ktQuantityForms, 5> table{{
        {ktQuantity::kDistance,
         [](ktDoc& doc, const ktQuantity& q, const MUIRef& notation) {
             return doc.AddDistanceAnnotation(Parent(q, 0), Parent(q, 1), notation);
         },
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddDistanceMeasure(Parent(q, 0), Parent(q, 1), mode, nullptr, &options, false);
         },
         [](ktDoc& doc, const ktQuantity& q, const ktValuePtr& value) {
             return doc.AddDistanceConstraint(Parent(q, 0), Parent(q, 1), value);
         },
         kDistanceNameKind},
        {ktQuantity::kAngle,
         [](ktDoc& doc, const ktQuantity& q, const MUIRef& notation) {
             return doc.AddAngleAnnotation(q.quadrant, Parent(q, 0), Parent(q, 1), notation);
         },
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddAngleMeasure(q.quadrant, Parent(q, 0), Parent(q, 1), mode, nullptr, &options, false);
         },
         [](ktDoc& doc, const ktQuantity& q, const ktValuePtr& value) {
             return doc.AddAngleConstraint(q.quadrant, Parent(q, 0), Parent(q, 1), value);
         },
         kAngleNameKind},
        {ktQuantity::kCircleRadius,
         [](ktDoc& doc, const ktQuantity& q, const MUIRef& notation) {
             return doc.AddCircleRadiusAnnotation(Parent(q, 0), notation);
         },
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddCircleRadiusMeasure(Parent(q, 0), mode, nullptr, &options, false);
         },
         [](ktDoc& doc, const ktQuantity& q, const ktValuePtr& value) {
             return doc.AddCircleRadiusConstraint(Parent(q, 0), value);
         },
         kRadiusNameKind},
        // Areas and perimeters are measured only.
        {ktQuantity::kArea,
         {},
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddAreaMeasure(Parent(q, 0), mode, nullptr, &options, false);
         },
         {},
         -1},
        {ktQuantity::kPerimeter,
         {},
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddPerimeterMeasure(Parent(q, 0), mode, nullptr, &options, false);
         },
         {},
         -1},
    }};
    return table;
}

}  // namespace

ktQuantity DescribeQuantity(ktItem& item, const ktItemWeakRef& self) {
    QuantityOfItemVisitor describe;
    item.Accept(describe, self);
    return describe.GetQuantity();
}

const ktQuantityForms* FindQuantityForms(ktQuantity::Kind kind) {
    for (const ktQuantityForms& row : QuantityFormsTable())
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace qb
