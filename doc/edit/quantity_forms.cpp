// The quantities of the document's items and the adds of their three forms.

#include "doc/model/results/geometry_helpers.h"
#include "doc/edit/quantity_forms.h"

#include "doc/items/values/angle_annotation.h"
#include "doc/items/angle_mode.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/item_visitor.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"

#include <array>

namespace qb {

namespace {

// Fills one ktQuantity from the item it visits: Take stores what the kinds have in common, and the
// single overrides add what their kind needs. Of the three forms, the constraints also store their
// value, since a measure or annotation has none to impose. Use a new visitor for each item,
// because parents are appended and never cleared.
class QuantityOfItemVisitor : public ktItemVisitor {
public:
    // An item that ends up here leaves the quantity as it was constructed, which is how the caller
    // sees that the item states no quantity.
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override {}

    // A distance lies between two items, so both parents are taken; their order is the order in
    // which the add functions receive them again.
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
        // The angle's value is fetched through a ktResult, unlike the other constraints, which
        // hand out their value directly.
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
    // Area and perimeter have just this measure override each, in line with their table rows,
    // where the other two forms are empty.
    void VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kArea, ktQuantity::kMeasure, item, 1);
    }
    void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kPerimeter, ktQuantity::kMeasure, item, 1);
    }

    void VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kCoordinate, ktQuantity::kConstraint, item, 1);
        quantity_.value = item.GetValue();
    }
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kCoordinate, ktQuantity::kMeasure, item, 1);
    }
    void VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kCoordinate, ktQuantity::kAnnotation, item, 1);
    }
    void VisitDirectionConstraint(ktDirectionConstraint& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kDirection, ktQuantity::kConstraint, item, 1);
        // For a direction the variant holds the direction type, and for an equation the form. The
        // table's add functions pass it back, so a converted item keeps the same type or form.
        quantity_.variant = item.GetDirectionType();
        quantity_.value = item.GetValue();
    }
    void VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kDirection, ktQuantity::kMeasure, item, 1);
        quantity_.variant = item.GetDirectionType();
        ktResult result;
        item.GetCurrentResult(result);
        // The flag of the current result tells whether the direction is shown as an angle.
        // FreshDirectionValue reads it to choose the kind of variable. The constraint and
        // annotation overrides do not set it, so the default of ktQuantity holds for them.
        quantity_.angleValue = result.GetValue().GetAngleFlag();
    }
    void VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kDirection, ktQuantity::kAnnotation, item, 1);
        quantity_.variant = item.GetDirectionType();
    }
    void VisitVectorCoefficientConstraint(ktVectorCoefficientConstraint& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kCoefficient, ktQuantity::kConstraint, item, 1);
        quantity_.value = item.GetValue();
    }
    void VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kCoefficient, ktQuantity::kMeasure, item, 1);
    }
    void VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kCoefficient, ktQuantity::kAnnotation, item, 1);
    }
    void VisitEquationConstraint(ktEquationConstraint& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kEquation, ktQuantity::kConstraint, item, 1);
        quantity_.variant = item.GetForm();
        quantity_.value = item.GetValue();
    }
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef&) override {
        Take(ktQuantity::kEquation, ktQuantity::kMeasure, item, 1);
        quantity_.variant = item.GetForm();
    }

    const ktQuantity& GetQuantity() const { return quantity_; }

private:
    // Must be told the right number of parents: 2 for distances and angles, 1 for the rest. The
    // quadrant and value mode are read for every kind, though in the table below only the angle
    // row uses the quadrant.
    void Take(ktQuantity::Kind kind, ktQuantity::Form form, const ktAttachedItem& item, int parents) {
        quantity_.kind = kind;
        quantity_.form = form;
        for (int index = 0; index < parents; ++index) quantity_.parents.push_back(item.GetParent(index));
        quantity_.quadrant = item.GetAngleQuadrant();
        quantity_.valueMode = item.GetValueMode();
    }

    ktQuantity quantity_;
};

// Lets the table ask for a parent by place without checking the count: index 1 of a quantity with
// one parent gives the empty reference. That reference is static because the function returns by
// reference. Any other result points into the quantity and lives only as long as its parents list.
const ktItemWeakRef& Parent(const ktQuantity& quantity, std::size_t index) {
    static const ktItemWeakRef kNoParent;
    return index < quantity.parents.size() ? quantity.parents[index] : kNoParent;
}

// Engine name kinds of fresh value variables, and of the named pairs.
constexpr int kDistanceNameKind = 0;
constexpr int kAngleNameKind = 1;
constexpr int kRadiusNameKind = 2;
constexpr int kSlopeNameKind = 3;
// The two pair kinds go to NextNameGroup, while the kinds above name a single variable through
// NextName.
constexpr int kCoordinatePairKind = 4;
constexpr int kCoefficientPairKind = 5;

// Two fresh variables of the engine's group kind (x and y, u and v, sharing a subscript);
// false when the engine hands out no such pair.
bool FreshPair(ktDoc& doc, int group, SymScalar& first, SymScalar& second) {
    std::vector<HBName> names;
    // The size is checked as well as the return value, since two names are read below. On failure
    // the outputs keep what they held.
    if (!doc.GetEngine()->NextNameGroup(group, names) || names.size() < 2) return false;
    // The variables start with the numeric value 0.0; it is the name that makes them symbolic.
    first = SymScalar(names[0], HBReal(0.0));
    second = SymScalar(names[1], HBReal(0.0));
    return true;
}

// Joins the fresh x and y into one point expression, because a coordinate constraint takes its two
// numbers as a single value. When the engine has no pair to give, the result is an empty value,
// which the caller must expect.
ktValuePtr FreshCoordinateValue(ktDoc& doc, const ktQuantity&) {
    SymScalar x;
    SymScalar y;
    if (!FreshPair(doc, kCoordinatePairKind, x, y)) return {};
    return ktValuePtr(MakePointExpression(x, y), 0);
}

ktValuePtr FreshCoefficientValue(ktDoc& doc, const ktQuantity&) {
    SymScalar u;
    SymScalar v;
    if (!FreshPair(doc, kCoefficientPairKind, u, v)) return {};
    // The same pattern as for coordinates, but u and v form a vector. Both pair makers pass mode
    // 0, whereas the direction and equation makers pass the current angle mode.
    return ktValuePtr(SymExpression(SymVector(u, v, false)), 0);
}

// A direction measured as an angle is held by an angle; a slope by a slope.
ktValuePtr FreshDirectionValue(ktDoc& doc, const ktQuantity& quantity) {
    HBName name;
    // With angleValue set the engine is asked for a name of kind 1, otherwise for one of kind 3.
    // If it has none, the value stays empty.
    if (!doc.GetEngine()->NextName(name, quantity.angleValue ? kAngleNameKind : kSlopeNameKind, true)) return {};
    return ktValuePtr(SymExpression(SymScalar(name, HBReal(0.0))), GetAngleMode());
}

// The general equation of the curve's kind, in fresh coefficients.
ktValuePtr FreshEquationValue(ktDoc& doc, const ktQuantity& quantity) {
    // The curve kind is read from the first parent at the time of the call, so the template suits
    // the curve that the new constraint will be attached to.
    return ktValuePtr(SymExpression(doc.MakeEquationTemplate(GetItemCurveKind(Parent(quantity, 0)))), GetAngleMode());
}

// One row per kind: the kind, the adds for annotation, measure and constraint, the name kind of a
// fresh variable, and a maker for values that need more than one plain name. An empty add means
// that the kind lacks that form, so test it before calling. A name kind of -1 means that the maker
// supplies the value, or, for area and perimeter, that there is no fresh value at all. The array
// size must grow with each new row.
const std::array<ktQuantityForms, 9>& QuantityFormsTable() {
    static const std::array<ktQuantityForms, 9> table{{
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
         kDistanceNameKind, {}},
        {ktQuantity::kAngle,
         [](ktDoc& doc, const ktQuantity& q, const MUIRef& notation) {
             // The quadrant travels with the two parents in all three angle adds, because two
             // lines form several angles and the parents alone do not say which one is meant.
             return doc.AddAngleAnnotation(q.quadrant, Parent(q, 0), Parent(q, 1), notation);
         },
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddAngleMeasure(q.quadrant, Parent(q, 0), Parent(q, 1), mode, nullptr, &options, false);
         },
         [](ktDoc& doc, const ktQuantity& q, const ktValuePtr& value) {
             return doc.AddAngleConstraint(q.quadrant, Parent(q, 0), Parent(q, 1), value);
         },
         kAngleNameKind, {}},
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
         kRadiusNameKind, {}},
        // Areas and perimeters are measured only.
        {ktQuantity::kArea,
         {},
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddAreaMeasure(Parent(q, 0), mode, nullptr, &options, false);
         },
         {},
         -1, {}},
        {ktQuantity::kPerimeter,
         {},
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddPerimeterMeasure(Parent(q, 0), mode, nullptr, &options, false);
         },
         {},
         -1, {}},
        {ktQuantity::kCoordinate,
         [](ktDoc& doc, const ktQuantity& q, const MUIRef& notation) {
             return doc.AddCoordinateAnnotation(Parent(q, 0), notation);
         },
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddCoordinateMeasure(Parent(q, 0), mode, nullptr, &options, false);
         },
         [](ktDoc& doc, const ktQuantity& q, const ktValuePtr& value) {
             return doc.AddCoordinateConstraint(Parent(q, 0), value);
         },
         -1, &FreshCoordinateValue},
        {ktQuantity::kDirection,
         [](ktDoc& doc, const ktQuantity& q, const MUIRef& notation) {
             // The annotation and the measure take the direction type as a yes or no, while the
             // constraint below takes the number itself: a variant of 2 would arrive as true here
             // and as 2 there.
             return doc.AddDirectionAnnotation(Parent(q, 0), q.variant != 0, notation);
         },
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddDirectionMeasure(Parent(q, 0), q.variant != 0, mode, nullptr, &options, false);
         },
         [](ktDoc& doc, const ktQuantity& q, const ktValuePtr& value) {
             return doc.AddDirectionConstraint(Parent(q, 0), q.variant, value);
         },
         -1, &FreshDirectionValue},
        {ktQuantity::kCoefficient,
         [](ktDoc& doc, const ktQuantity& q, const MUIRef& notation) {
             return doc.AddCoefficientAnnotation(Parent(q, 0), notation);
         },
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             return doc.AddCoefficientMeasure(Parent(q, 0), mode, nullptr, &options, false);
         },
         [](ktDoc& doc, const ktQuantity& q, const ktValuePtr& value) {
             return doc.AddCoefficientConstraint(Parent(q, 0), value);
         },
         -1, &FreshCoefficientValue},
        // An equation is a constraint or a measure; it has no annotation form.
        {ktQuantity::kEquation,
         {},
         [](ktDoc& doc, const ktQuantity& q, int mode, const ktResultOptions& options) {
             // The variant is handed on unchanged in both equation adds, so the new item has the
             // form of the one it was described from.
             return doc.AddEquationMeasure(Parent(q, 0), q.variant, mode, nullptr, &options, 0, false);
         },
         [](ktDoc& doc, const ktQuantity& q, const ktValuePtr& value) {
             return doc.AddEquationConstraint(Parent(q, 0), q.variant, value);
         },
         -1, &FreshEquationValue},
    }};
    return table;
}

}  // namespace

// The item picks the matching override through Accept, so no type tests are needed here. The
// quantity is returned by value and outlives the visitor.
ktQuantity DescribeQuantity(ktItem& item, const ktItemWeakRef& self) {
    QuantityOfItemVisitor describe;
    item.Accept(describe, self);
    return describe.GetQuantity();
}

// Returns a pointer into the static table, valid until the program ends and not to be deleted. A
// kind without a row gives null, so check the result before using it. Rows are matched by their
// kind and not by place, so their order in the table does not matter.
const ktQuantityForms* FindQuantityForms(ktQuantity::Kind kind) {
    for (const ktQuantityForms& row : QuantityFormsTable())
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace qb
