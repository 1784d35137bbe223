#pragma once

// The measure generators of the calculation commands. Each reads the classification of
// the document's selection, fetches the selected items and asks the document's add
// action for one measure, which returns an equivalent measure instead of a duplicate.
// Every command has a symbolic and a real variant; the real flag (0 symbolic, 1 real) is
// the value mode the measure is made with.

#include "ui/drawview/generators/angle_generator.h"
#include "ui/drawview/generators/coordinate_generator.h"
#include "ui/drawview/generators/distance_generator.h"

namespace qb {

// Two points (or one segment or vector: its end points), a point and a straight item, or
// two straight items, in selection order.
class ktDrawView::DistanceMeasureGenerator : public DistanceGenerator {
public:
    explicit DistanceMeasureGenerator(int real) : real_(real) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    // An arc's length is always evaluated symbolically at once.
    bool IsSymbolic() const override { return arc_ || real_ == 0; }
    bool IsArc() const { return arc_; }

private:
    int real_;
    bool arc_ = false;
};

// The angle between the arms of two straight items the user clicked (or, when the clicks
// do not tell, the one the last pointer press pointed into).
class ktDrawView::AngleMeasureGenerator : public AngleGenerator {
public:
    explicit AngleMeasureGenerator(int real) : real_(real) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool IsSymbolic() const override { return true; }

private:
    int real_;
};

// The area of one polygon, circle or n-gon.
class ktDrawView::AreaMeasureGenerator : public ItemGenerator {
public:
    explicit AreaMeasureGenerator(int real) : real_(real) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool IsSymbolic() const override { return true; }

private:
    int real_;
};

// The radius of one circle.
class ktDrawView::CircleRadiusMeasureGenerator : public ItemGenerator {
public:
    explicit CircleRadiusMeasureGenerator(int real) : real_(real) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool IsSymbolic() const override { return real_ == 0; }

private:
    int real_;
};

// The perimeter of one polygon, circle or n-gon.
class ktDrawView::PerimeterMeasureGenerator : public ItemGenerator {
public:
    explicit PerimeterMeasureGenerator(int real) : real_(real) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool IsSymbolic() const override { return true; }

private:
    int real_;
};

// The coordinates of one point.
class ktDrawView::CoordinateMeasureGenerator : public CoordinateGenerator {
public:
    explicit CoordinateMeasureGenerator(int real) : real_(real) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool IsSymbolic() const override { return real_ == 0; }

private:
    int real_;
};

// The direction angle (direction 1) or the slope (0) of one straight item.
class ktDrawView::DirectionMeasureGenerator : public DirectionGenerator {
public:
    DirectionMeasureGenerator(int direction, int real) : direction_(direction), real_(real) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool IsSymbolic() const override { return real_ == 0; }

private:
    int direction_;
    int real_;
};

// The components of one vector.
class ktDrawView::VectorCoefficientMeasureGenerator : public CoordinateGenerator {
public:
    explicit VectorCoefficientMeasureGenerator(int real) : real_(real) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;
    bool IsSymbolic() const override { return real_ == 0; }

private:
    int real_;
};

// The implicit (implicit 1) or parametric (0) equation of one line, circle, conic or curve
// drawn from a parameter.
class ktDrawView::EquationMeasureGenerator : public ItemGenerator {
public:
    EquationMeasureGenerator(int implicit, int real) : implicit_(implicit), real_(real) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    // The equation of a function curve hangs from the curve point nearest to where the
    // user picked the curve; every other equation is placed as by default.
    void Place(ktDrawView* view, const ktItemWeakRef& item) override;
    wxString GetUndoName() const override;
    bool IsSymbolic() const override { return true; }

private:
    int implicit_;
    int real_;
};

}  // namespace qb
