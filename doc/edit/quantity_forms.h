#pragma once

// One quantity of a figure (the distance of two items, the angle of two lines, a
// radius, an area, a perimeter) can stand in a document as a constraint that drives the
// figure, a measure that reads it or an annotation that labels it. The conversions
// between these forms (and between symbolic and real measures) read an item as such a
// quantity and add the item of another form through the table below.
//
// Adding a kind of quantity: one more Kind, the visits that describe its items in
// quantity_forms.cpp, and one row of the table with the adds of the forms it has. A
// row without an add for a form leaves that conversion refused for the kind.
//
// Arc distances have no row: their constraint form does not exist, and the conversions
// leave their measures and annotations as they are.

#include "doc/items/values/angle_quadrant.h"
#include "doc/items/item_reference.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/value_object.h"
#include "engine/notation/layout/mui_object.h"

#include <functional>
#include <vector>

namespace qb {

class ktDoc;
class ktItem;

struct ktQuantity {
    enum Kind { kNone, kDistance, kAngle, kCircleRadius, kArea, kPerimeter, kCoordinate, kDirection, kCoefficient, kEquation };
    enum Form { kConstraint, kMeasure, kAnnotation };

    Kind kind = kNone;
    Form form = kConstraint;
    // The measured or constrained items in the order the item's add took them.
    std::vector<ktItemWeakRef> parents;
    // Angles only: the quadrant between the two lines.
    dvAngleQuadrant quadrant;
    // Directions: the direction type (1 direction angle, 0 slope); equations: the form
    // (1 implicit, 0 parametric).
    int variant = 0;
    // Direction measures: whether the current value is an angle.
    bool angleValue = false;
    // Measures: the value mode (0 symbolic, 1 real).
    int valueMode = 0;
    // Constraints: the value they fix.
    ktValuePtr value;
};

// The quantity the item holds; kind kNone for an item that holds none.
ktQuantity DescribeQuantity(ktItem& item, const ktItemWeakRef& self);

// The adds of one kind of quantity, by form. Each returns the new item or the equivalent
// one the add found; empty when the add refused.
struct ktQuantityForms {
    ktQuantity::Kind kind;
    std::function<ktItemWeakRef(ktDoc&, const ktQuantity&, const MUIRef& notation)> addAnnotation;
    std::function<ktItemWeakRef(ktDoc&, const ktQuantity&, int valueMode, const ktResultOptions&)> addMeasure;
    std::function<ktItemWeakRef(ktDoc&, const ktQuantity&, const ktValuePtr& value)> addConstraint;
    // The engine name kind of a fresh variable that values a new constraint of the kind.
    int freshNameKind = -1;
    // For kinds whose new constraint is valued otherwise (a pair of names, a direction
    // that may be a slope, an equation template): makes that value; empty when it cannot.
    std::function<ktValuePtr(ktDoc&, const ktQuantity&)> freshValue;
};

// The row of the kind; null for kNone or a kind without a row.
const ktQuantityForms* FindQuantityForms(ktQuantity::Kind kind);

}  // namespace qb
