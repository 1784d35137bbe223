#pragma once

// The generators of the annotation commands ("CREATE_..._ANNOTATION"): marks of a fact of
// the figure that constrain nothing. The labelled ones (angle, circle radius, coordinate,
// direction or slope, distance, vector coefficient) show a fresh name in typeset notation
// and are opened for editing at once, so the user types the label or keeps the name;
// congruence and parallel marks are added once per selected item. Each reads the
// classification of the document's selection and asks the document's add action, which
// returns an equivalent annotation instead of a duplicate. A name is asked for only once
// the selection has been accepted.

#include "ui/drawview/generators/angle_generator.h"
#include "ui/drawview/generators/constraint_generators.h"
#include "ui/drawview/generators/distance_generator.h"

namespace qb {

// The angle between the arms of two straight items the user clicked (or, when the clicks
// do not tell, the one the last pointer press pointed into), labelled with a fresh angle name.
class ktDrawView::AngleAnnotationGenerator : public AngleGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
};

// The congruence mark of that angle: labelled blank.
class ktDrawView::AngleCongruenceAnnotationGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The radius of one circle, labelled with a fresh radius name.
class ktDrawView::CircleRadiusAnnotationGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
};

// A congruence mark on each of one to three selected segments (or one vector).
class ktDrawView::CongruenceAnnotationGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The coordinates of one point, labelled with a fresh pair (x, y). Shares the pair and
// the placement with the coordinate constraint.
class ktDrawView::CoordinateAnnotationGenerator : public CoordinateConstraintGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The direction angle (direction 1) or the slope (0) of one straight item, labelled with
// a fresh angle or slope name.
class ktDrawView::DirectionAnnotationGenerator : public DirectionGenerator {
public:
    explicit DirectionAnnotationGenerator(int direction) : direction_(direction) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }

private:
    int direction_;
};

// The distance of two points (or of one segment's ends), a point and a straight item, or
// two straight items, or the length of one arc, labelled with a fresh distance name.
class ktDrawView::DistanceAnnotationGenerator : public DistanceGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
};

// A parallel mark on each of one to three selected straight items.
class ktDrawView::ParallelAnnotationGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The right-angle mark of two straight items.
class ktDrawView::PerpendicularAnnotationGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The components of one vector, segment or infinite line, labelled with a fresh pair
// (u, v).
class ktDrawView::VectorCoefficientAnnotationGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
};

}  // namespace qb
