#pragma once

// The measure generators of the calculation commands. Each reads the classification of
// the document's selection, fetches the selected items and asks the document's add
// action for one measure, which returns an equivalent measure instead of a duplicate.
// Every command has a symbolic and a real variant; the real flag (0 symbolic, 1 real) is
// the value mode the measure is made with.

#include "ui/drawview/generators/angle_generator.h"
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

// The angle between two straight items that the last pointer press pointed into.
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

}  // namespace qb
