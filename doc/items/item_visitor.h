#pragma once

// ktItemVisitor: one operation per item class. Every operation that must tell item kinds
// apart (writing the file, drawing, finding an equivalent item, updating results) is a
// visitor: an item's Accept calls the visit of its own class with itself and its weak
// reference.
//
// Every visit defaults to Visit, except those of axis lines, infinite lines and segments,
// which default to the line visit (whose own default is Visit). A visitor overrides Visit
// to treat all items alike, VisitLine to treat all straight lines alike, or single visits.
// (A vector is not a straight line to the visitor: its visit defaults to Visit.)
//
// A new item class gives its visit the forwarding default in item_visitor.cpp (which
// includes the class, so that the default can reach its item base).

#include <vector>

#include "doc/items/item_reference.h"

namespace qb {

class ktAngleAnnotation;
class ktAngleBisectorConstraint;
class ktAngleConstraint;
class ktAngleMeasure;
class ktArc;
class ktArcDistanceAnnotation;
class ktArcDistanceMeasure;
class ktAreaMeasure;
class ktCartesianFunction;
class ktCircle;
class ktCircleRadiusAnnotation;
class ktCircleRadiusConstraint;
class ktCircleRadiusMeasure;
class ktCongruenceAnnotation;
class ktCongruenceConstraint;
class ktConic;
class ktCoordinateAnnotation;
class ktCoordinateConstraint;
class ktCoordinateMeasure;
class ktCurveApproximation;
class ktDilation;
class ktDirectionAnnotation;
class ktDirectionConstraint;
class ktDirectionMeasure;
class ktDistanceAnnotation;
class ktDistanceConstraint;
class ktDistanceMeasure;
class ktEnvelope;
class ktEquationConstraint;
class ktEquationMeasure;
class ktExpression;
class ktExpressionAnnotation;
class ktFunction;
class ktFunctionEquationConstraint;
class ktIncidence;
class ktLabel;
class ktLine;
class ktLineAxis;
class ktLineInfinite;
class ktLineSegment;
class ktLocus;
class ktMidpointConstraint;
class ktNgon;
class ktParallelAnnotation;
class ktParallelConstraint;
class ktParametricCurve;
class ktPerimeterMeasure;
class ktPerpendicularAnnotation;
class ktPerpendicularBisectorConstraint;
class ktPerpendicularConstraint;
class ktPicture;
class ktPlotBox;
class ktPoint;
class ktPointProportional;
class ktPolarFunction;
class ktPolygon;
class ktReflection;
class ktRotation;
class ktTableBox;
class ktTangency;
class ktText;
class ktTranslation;
class ktVector;
class ktVectorCoefficientAnnotation;
class ktVectorCoefficientConstraint;
class ktVectorCoefficientMeasure;

class ktItemVisitor {
  public:
    virtual ~ktItemVisitor() = default;

    // What every visit comes to by default; nothing here.
    virtual void Visit(ktItem& item, const ktItemWeakRef& self);

    // 1; default: Visit.
    virtual void VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef& self);
    // 2; default: Visit.
    virtual void VisitAngleBisectorConstraint(ktAngleBisectorConstraint& item,
                                              const ktItemWeakRef& self);
    // 3; default: Visit.
    virtual void VisitAngleConstraint(ktAngleConstraint& item, const ktItemWeakRef& self);
    // 4; default: Visit.
    virtual void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self);
    // 5; default: Visit.
    virtual void VisitArc(ktArc& item, const ktItemWeakRef& self);
    // 6; default: Visit.
    virtual void VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item,
                                            const ktItemWeakRef& self);
    // 7; default: Visit.
    virtual void VisitArcDistanceMeasure(ktArcDistanceMeasure& item, const ktItemWeakRef& self);
    // 8; default: Visit.
    virtual void VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self);
    // 9; default: Visit.
    virtual void VisitCartesianFunction(ktCartesianFunction& item, const ktItemWeakRef& self);
    // 10; default: Visit.
    virtual void VisitConic(ktConic& item, const ktItemWeakRef& self);
    // 11; default: Visit.
    virtual void VisitCircle(ktCircle& item, const ktItemWeakRef& self);
    // 12; default: Visit.
    virtual void VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item,
                                             const ktItemWeakRef& self);
    // 13; default: Visit.
    virtual void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self);
    // 14; default: Visit.
    virtual void VisitCircleRadiusConstraint(ktCircleRadiusConstraint& item,
                                             const ktItemWeakRef& self);
    // 15; default: Visit.
    virtual void VisitCongruenceAnnotation(ktCongruenceAnnotation& item, const ktItemWeakRef& self);
    // 16; default: Visit.
    virtual void VisitCongruenceConstraint(ktCongruenceConstraint& item, const ktItemWeakRef& self);
    // 17; default: Visit.
    virtual void VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef& self);
    // 18; default: Visit.
    virtual void VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef& self);
    // 19; default: Visit.
    virtual void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self);
    // 20; default: Visit.
    virtual void VisitCurveApproximation(ktCurveApproximation& item, const ktItemWeakRef& self);
    // 21; default: Visit.
    virtual void VisitDilation(ktDilation& item, const ktItemWeakRef& self);
    // 22; default: Visit.
    virtual void VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef& self);
    // 23; default: Visit.
    virtual void VisitDirectionConstraint(ktDirectionConstraint& item, const ktItemWeakRef& self);
    // 24; default: Visit.
    virtual void VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self);
    // 25; default: Visit.
    virtual void VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef& self);
    // 26; default: Visit.
    virtual void VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef& self);
    // 27; default: Visit.
    virtual void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self);
    // 28; default: Visit.
    virtual void VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self);
    // 29; default: Visit.
    virtual void VisitExpression(ktExpression& item, const ktItemWeakRef& self);
    // 30; default: Visit.
    virtual void VisitFunction(ktFunction& item, const ktItemWeakRef& self);
    // 31 (also its Cartesian, parametric and polar subclasses); default: Visit.
    virtual void VisitFunctionEquationConstraint(ktFunctionEquationConstraint& item,
                                                 const ktItemWeakRef& self);
    // 32 (also ktTempIncidence); default: Visit.
    virtual void VisitIncidence(ktIncidence& item, const ktItemWeakRef& self);
    // 33; default: Visit.
    virtual void VisitExpressionAnnotation(ktExpressionAnnotation& item, const ktItemWeakRef& self);
    // 34; default: Visit.
    virtual void VisitLabel(ktLabel& item, const ktItemWeakRef& self);
    // 35; default: Visit.
    virtual void VisitLine(ktLine& item, const ktItemWeakRef& self);
    // 36; default: VisitLine.
    virtual void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self);
    // 37; default: VisitLine.
    virtual void VisitLineInfinite(ktLineInfinite& item, const ktItemWeakRef& self);
    // 38 (also ktSystemVariableLine); default: VisitLine.
    virtual void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self);
    // 39; default: Visit.
    virtual void VisitLocus(ktLocus& item, const ktItemWeakRef& self);
    // 40; default: Visit.
    virtual void VisitEquationConstraint(ktEquationConstraint& item, const ktItemWeakRef& self);
    // 41 (also ktFunctionEquationMeasure); default: Visit.
    virtual void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self);
    // 42: kept in its place; no item class calls it.
    virtual void VisitUnused(ktItem& item, const ktItemWeakRef& self);
    // 43; default: Visit.
    virtual void VisitMidpointConstraint(ktMidpointConstraint& item, const ktItemWeakRef& self);
    // 44; default: Visit.
    virtual void VisitNgon(ktNgon& item, const ktItemWeakRef& self);
    // 45; default: Visit.
    virtual void VisitParallelAnnotation(ktParallelAnnotation& item, const ktItemWeakRef& self);
    // 46; default: Visit.
    virtual void VisitParallelConstraint(ktParallelConstraint& item, const ktItemWeakRef& self);
    // 47; default: Visit.
    virtual void VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef& self);
    // 48; default: Visit.
    virtual void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self);
    // 49; default: Visit.
    virtual void VisitPerpendicularConstraint(ktPerpendicularConstraint& item,
                                              const ktItemWeakRef& self);
    // 50; default: Visit.
    virtual void VisitPerpendicularAnnotation(ktPerpendicularAnnotation& item,
                                              const ktItemWeakRef& self);
    // 51; default: Visit.
    virtual void VisitPerpendicularBisectorConstraint(ktPerpendicularBisectorConstraint& item,
                                                      const ktItemWeakRef& self);
    // 52; default: Visit.
    virtual void VisitPicture(ktPicture& item, const ktItemWeakRef& self);
    // 53; default: Visit.
    virtual void VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self);
    // 54; default: Visit.
    virtual void VisitPoint(ktPoint& item, const ktItemWeakRef& self);
    // 55; default: Visit.
    virtual void VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef& self);
    // 56; default: Visit.
    virtual void VisitPolygon(ktPolygon& item, const ktItemWeakRef& self);
    // 57 (also ktSystemVariablePointProportional); default: Visit.
    virtual void VisitPointProportional(ktPointProportional& item, const ktItemWeakRef& self);
    // 58; default: Visit.
    virtual void VisitReflection(ktReflection& item, const ktItemWeakRef& self);
    // 59; default: Visit.
    virtual void VisitRotation(ktRotation& item, const ktItemWeakRef& self);
    // 60; default: Visit.
    virtual void VisitTableBox(ktTableBox& item, const ktItemWeakRef& self);
    // 61; default: Visit.
    virtual void VisitTangency(ktTangency& item, const ktItemWeakRef& self);
    // 62; default: Visit.
    virtual void VisitText(ktText& item, const ktItemWeakRef& self);
    // 63; default: Visit.
    virtual void VisitTranslation(ktTranslation& item, const ktItemWeakRef& self);
    // 64; default: Visit.
    virtual void VisitVector(ktVector& item, const ktItemWeakRef& self);
    // 65; default: Visit.
    virtual void VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item,
                                                  const ktItemWeakRef& self);
    // 66; default: Visit.
    virtual void VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item,
                                               const ktItemWeakRef& self);
    // 67; default: Visit.
    virtual void VisitVectorCoefficientConstraint(ktVectorCoefficientConstraint& item,
                                                  const ktItemWeakRef& self);
};

// Collects the weak references of the expressions it visits, in visiting order.
class GetExpressionsVisitor : public ktItemVisitor {
  public:
    explicit GetExpressionsVisitor(std::vector<ktItemWeakRef>& expressions)
        : expressions_(expressions) {}

    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;

  private:
    std::vector<ktItemWeakRef>& expressions_;
};

}  // namespace qb
