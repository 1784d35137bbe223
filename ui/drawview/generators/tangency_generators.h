#pragma once

// The generators of the relation commands that tie existing items without a value of
// their own, or with a fresh one: a tangency between a line and a circle or conic or
// between two circles ("CONSTRAIN_TANGENCY"), the tangent to a curve, alone or through a
// point ("CONSTRUCT_TANGENT_TO_CURVE"), a point held at a proportion along a line or curve
// ("CONSTRAIN_POINT_PROPORTIONAL") and a right angle between two lines
// ("CONSTRAIN_PERPENDICULAR"). Each reads the classification of the document's selection,
// fetches the selected items and asks the document's add action, which returns an
// equivalent item instead of a duplicate.

#include "ui/drawview/generators/item_generator.h"

namespace qb {

// A line and a circle, a line and a conic, or two circles, in selection order.
class ktDrawView::TangencyConstraintGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// One curve (circle, conic, locus or function graph), or a point and one: a new line
// through the point tangent to the curve. A point from which no tangent can be drawn (one
// inside a circle or conic) makes nothing, and the user is told why.
class ktDrawView::TangencyGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// A point and a straight item or curve: the point held at a proportion along it, named by
// a fresh parameter variable ("CONSTRAIN_POINT_PROPORTIONAL").
class ktDrawView::PointProportionalGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    // The new parameter is opened for editing at once, so that the user types the
    // proportion.
    bool EditAfterCreate() const override { return true; }
    // The label goes a sixth of a half turn round from the point.
    void Place(ktDrawView* view, const ktItemWeakRef& item) override;
};

// Two straight items held at right angles, in selection order.
class ktDrawView::PerpendicularConstraintGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

}  // namespace qb
