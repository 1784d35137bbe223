#pragma once

// The generators of the constraint commands that hold a value or relate straight items
// ("CONSTRAIN_DISTANCE", "CONSTRAIN_ANGLE", "CONSTRAIN_CIRCLE_RADIUS", "CONSTRAIN_PARALLEL",
// "CONSTRAIN_CONGRUENCE", "CONSTRAIN_INCIDENCE", "CONSTRAIN_SLOPE", "CONSTRAIN_DIRECTION",
// "CONSTRAIN_COORDINATE", "CONSTRAIN_EQUATION_IMPLICIT", "CONSTRAIN_VECTOR_COEFFICIENT";
// tangency, perpendicularity and proportional points are in tangency_generators.h). Each
// reads the classification of the document's selection, fetches the selected items and
// asks the document's add action, which returns an equivalent item instead of a
// duplicate. A valued constraint starts at a fresh variable, named only once the
// selection has been accepted, and is opened for editing at once so that the user types
// its value.

#include "ui/drawview/generators/angle_generator.h"
#include "ui/drawview/generators/coordinate_generator.h"
#include "ui/drawview/generators/distance_generator.h"

namespace qb {

class SymExpression;
class SymScalar;

// Two points (or one segment or vector: its end points), a point and a straight item, or
// two straight items, in selection order: their distance held at a fresh distance name.
class ktDrawView::DistanceConstraintGenerator : public DistanceGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
};

// The angle between the arms of two straight items the user clicked (or, when the clicks
// do not tell, the one the last pointer press pointed into), held at a fresh angle name.
class ktDrawView::AngleConstraintGenerator : public AngleGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
};

// The radius of one circle, held at a fresh radius name.
class ktDrawView::CircleRadiusConstraintGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
};

// Two or three segments of equal length.
class ktDrawView::CongruenceConstraintGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// Two or three parallel straight items.
class ktDrawView::ParallelConstraintGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// A point on a straight item or a curve, in selection order.
class ktDrawView::IncidenceConstraintGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
};

// The coordinates of one point held at a fresh pair (x, y).
class ktDrawView::CoordinateConstraintGenerator : public CoordinateGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
    // The point of the engine's next free coordinate pair, both variables at 0; false
    // when the document's engine has none.
    static bool MakeCoordinateVariables(SymExpression& out, ktDoc* document);
};

// The direction angle (direction 1, "CONSTRAIN_DIRECTION") or the slope (0,
// "CONSTRAIN_SLOPE") of one straight item, held at a fresh angle or slope name.
class ktDrawView::DirectionConstraintGenerator : public DirectionGenerator {
public:
    explicit DirectionConstraintGenerator(int direction) : direction_(direction) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }

private:
    int direction_;
};

// The implicit equation of one line, circle or conic, held at the general equation of its
// kind in fresh coefficients.
class ktDrawView::EquationConstraintGenerator : public ItemGenerator {
public:
    explicit EquationConstraintGenerator(int implicit = 1) : implicit_(implicit) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
    // The integer 0, unless a document is given and the flag asks for the implicit form:
    // then the document's general equation of the curve kind.
    void MakeEquationValue(SymScalar& out, int curveKind, ktDoc* document) const;

private:
    int implicit_;
};

// The components of one vector, segment or infinite line held at a fresh pair (u, v).
class ktDrawView::VectorCoefficientConstraintGenerator : public ItemGenerator {
public:
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool EditAfterCreate() const override { return true; }
};

}  // namespace qb
