#pragma once

// The construction generators: each reads the classification of the document's selection,
// fetches the selected items and asks the document's construction action for the new
// point or line together with the relation that defines it. A selection that does not fit
// makes nothing; a degenerate one (parallel lines, curves that do not cross, coincident
// points) is refused by the action, which tells the user why.

#include "ui/drawview/generators/item_generator.h"

namespace qb {

// The missing crossings of two straight items, two circles, or a straight item and a
// circle or a conic.
class ktDrawView::IntersectionGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// A new point held at the middle of two points (or of one segment's end points).
class ktDrawView::MidpointGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The line through the selected point parallel to the selected straight item.
class ktDrawView::ParallelGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// A new line held as the perpendicular bisector of two points (or of one segment).
class ktDrawView::PerpendicularBisectorGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The line through the selected point perpendicular to the selected straight item.
class ktDrawView::PerpendicularGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The polygon bounded by the selected objects (points, segments, arcs and curve pieces),
// which the document gathers from the selection itself. A lone n-gon or curve
// approximation is a bounded shape already: it makes no polygon.
class ktDrawView::PolygonGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The bisector of the angle between the arms of two straight items the user clicked, or
// the one that the last pointer press pointed into, among the angles not bisected yet.
class ktDrawView::AngleBisectorGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The quadrant of the angle between the arms of two straight items the user clicked when
// it is not bisected yet; otherwise the one whose bisector points nearest to the point,
// among the quadrants no angle bisector of the two lines bisects yet (a quadrant and its
// opposite share one bisector), those agreeing with a clicked arm first. False, quadrant
// untouched, when the items are not two crossing lines or every angle is bisected.
bool ChooseAngleBisectorQuadrant(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                                 dvAngleQuadrant& quadrant, const s_point& point);

}  // namespace qb
