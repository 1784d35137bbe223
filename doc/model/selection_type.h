#pragma once

// What kind of selection an action has: one circle, two lines, a point and a line,
// measures only, and so on. ktFindSelectionTypeVisitor counts the visited items per
// kind; a fixed decision procedure turns the counts into up to three selection-type
// codes (a primary code and two further codes the same selection also satisfies) and
// two counts. Actions test whether the code they need is among the three.
//
// Codes (the program's values; files of menus and generators depend on them):
//   1 nothing                      21 a point and a circle (secondary of 20)
//   2 one point                    22 a point and a conic (secondary of 20)
//   3 one line of any form         23 a line and a curve, no point
//   4 one circle                   24 only curve approximations and segments
//   5 one conic                    25 only n-gons and segments
//   6 one locus                    26 a line and a circle (secondary of 23)
//   7 one vector (secondary)       27 a line and a conic (secondary of 23)
//   8 one polygon                  28 two points and a line that is no segment; two
//   9 one function graph               lines one of which is a segment (secondary)
//  10 one arc                      29 figure elements only
//  11 two points                   30 one plot box
//  12 two lines                    31 one table box
//  13 two segments                 32 one curve approximation
//  14 two circles                  33 one n-gon
//  15 two conics                   34 one item of no figure kind (measure, constraint, ...)
//  16 three points; two points     35 one envelope
//     and a segment                36 one measure (secondary of 34)
//  17 three lines                  37 two or more items, all measures
//  18 three segments               38 one or two axis lines
//  19 a point and a line           39 an axis line is among the items
//  20 a point and a curve          40 anything else

#include "doc/items/item_visitor.h"
#include "engine/graph/hb_gobject.h"

#include <cstdint>

namespace qb {

struct ktSelectionType {
    std::int32_t primary = 1;
    std::int32_t secondary = 0;
    std::int32_t tertiary = 0;
    std::int32_t arcCount = 0;
    std::int32_t ngonCount = 0;

    // True when any of the three codes is the given one.
    bool Contains(int code) const { return primary == code || secondary == code || tertiary == code; }
    // Figure elements: a primary code from 2 to 29.
    bool IsFigure() const { return primary >= 2 && primary <= 29; }
};

// The per-kind counts the classification decides on.
struct ktSelectionCounts {
    std::int32_t total = 0;
    std::int32_t points = 0;
    std::int32_t segments = 0;  // segments and vectors
    std::int32_t lines = 0;     // every line form, segments and vectors included
    std::int32_t circles = 0;
    std::int32_t loci = 0;
    std::int32_t vectors = 0;
    std::int32_t polygons = 0;
    std::int32_t boxes = 0;  // pictures and texts
    std::int32_t expressions = 0;
    std::int32_t labels = 0;
    std::int32_t graphs = 0;  // function graphs of every form
    std::int32_t axes = 0;
    std::int32_t envelopes = 0;
    std::int32_t conics = 0;
    std::int32_t measures = 0;
    std::int32_t curveApproximations = 0;
    std::int32_t tables = 0;
    std::int32_t plots = 0;
    std::int32_t ngons = 0;
    std::int32_t arcs = 0;  // arcs, and curve-following sides of curvilinear polygons
};

// The decision procedure over the counts.
ktSelectionType ClassifySelection(const ktSelectionCounts& counts);

class ktFindSelectionTypeVisitor : public ktItemVisitor {
public:
    ktFindSelectionTypeVisitor() = default;

    // Every kind without a row of its own (constraints, annotations, transforms,
    // arc-distance measures, ...) counts in the total only.
    void Visit(ktItem& item, const ktItemWeakRef& self) override;

    void VisitPoint(ktPoint& item, const ktItemWeakRef& self) override;
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;
    void VisitVector(ktVector& item, const ktItemWeakRef& self) override;
    // Infinite lines reach this through the base's forwarding.
    void VisitLine(ktLine& item, const ktItemWeakRef& self) override;
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override;
    void VisitCircle(ktCircle& item, const ktItemWeakRef& self) override;
    void VisitLocus(ktLocus& item, const ktItemWeakRef& self) override;
    void VisitPolygon(ktPolygon& item, const ktItemWeakRef& self) override;
    void VisitPicture(ktPicture& item, const ktItemWeakRef& self) override;
    void VisitText(ktText& item, const ktItemWeakRef& self) override;
    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;
    void VisitLabel(ktLabel& item, const ktItemWeakRef& self) override;
    void VisitCartesianFunction(ktCartesianFunction& item, const ktItemWeakRef& self) override;
    void VisitFunction(ktFunction& item, const ktItemWeakRef& self) override;
    void VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef& self) override;
    void VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef& self) override;
    void VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) override;
    void VisitConic(ktConic& item, const ktItemWeakRef& self) override;
    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) override;
    void VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) override;
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) override;
    void VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) override;
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) override;
    // Also the function-equation measure, which shares this visit.
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self) override;
    void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item,
                                       const ktItemWeakRef& self) override;
    void VisitCurveApproximation(ktCurveApproximation& item, const ktItemWeakRef& self) override;
    void VisitTableBox(ktTableBox& item, const ktItemWeakRef& self) override;
    void VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self) override;
    void VisitNgon(ktNgon& item, const ktItemWeakRef& self) override;
    void VisitArc(ktArc& item, const ktItemWeakRef& self) override;

    // The classification of everything visited so far; the counts stay as they are.
    ktSelectionType GetSelectionType() const { return ClassifySelection(counts_); }
    const ktSelectionCounts& GetCounts() const { return counts_; }

private:
    ktSelectionCounts counts_;
};

// The classification of one, two or three items; a reference to an item that is gone
// counts nowhere.
ktSelectionType FindSelectionType(const ktItemWeakRef& item);
ktSelectionType FindSelectionType(const ktItemWeakRef& item1, const ktItemWeakRef& item2);
ktSelectionType FindSelectionType(const ktItemWeakRef& item1, const ktItemWeakRef& item2,
                                  const ktItemWeakRef& item3);

// The number of sides of a polygon's engine object that follow a curve approximation;
// 0 unless the object is a curvilinear polygon.
int CountCurveFollowingSides(const HBGObject& polygon);

}  // namespace qb
