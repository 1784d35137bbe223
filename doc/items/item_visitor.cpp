/*
 * Supplies the fallback behaviour of the item visitor: a visit that a visitor does not override
 * hands its item on to a more general visit, until an override takes it or the empty Visit drops
 * it. Each step is a virtual call on the same visitor, so an override of a general visit also
 * receives the items of the specific visits left alone. Item and weak reference travel together
 * unchanged, and no default locks the reference or stores anything. The one visitor here that does
 * work gathers expressions by replacing a single visit and leaving the rest to fall through to
 * nothing.
 */
#include "doc/items/item_visitor.h"

#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/arc.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/circle.h"
#include "doc/items/conic.h"
#include "doc/items/congruence.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/incidence.h"
#include "doc/items/label.h"
#include "doc/items/curve_approximation.h"
#include "doc/items/line_items.h"
#include "doc/items/curves/locus.h"
#include "doc/items/values/midpoint_constraint.h"
#include "doc/items/ngon.h"
#include "doc/items/parallel.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/perpendicular.h"
#include "doc/items/point.h"
#include "doc/items/boxes/picture.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/curves/polar_function.h"
#include "doc/items/polygon.h"
#include "doc/items/boxes/text.h"
#include "doc/items/transforms.h"
#include "doc/items/boxes/table_box.h"
#include "doc/items/tangency.h"
#include "doc/items/vector.h"
#include "doc/items/values/vector_coefficient.h"

namespace qb {


// End of every default chain. Since it does nothing, a visitor that overrides only a few visits
// silently ignores the other items, and a visit forgotten in a visitor shows up as a skipped item,
// not as an error. An override must not pass the item back to a visit that still has its default:
// Visit calling the default VisitArc would come straight back to Visit and recurse without end.
void ktItemVisitor::Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) {}

// The pattern of nearly all the defaults: the item converts to its ktItem base, so an override of
// Visit sees only the base class and must find out the kind itself if it needs it. The call is not
// qualified with the class name; writing ktItemVisitor::Visit here would bypass the overrides in
// derived visitors.
void ktItemVisitor::VisitAngleAnnotation(ktAngleAnnotation& item,
                                         const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitAngleBisectorConstraint(ktAngleBisectorConstraint& item,
                                                 const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitAngleConstraint(ktAngleConstraint& item,
                                         const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitArc(ktArc& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitArcDistanceMeasure(ktArcDistanceMeasure& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

// Goes to Visit, not to VisitFunction. A visitor that wants Cartesian, parametric and polar curves
// has to override their visits one by one, or Visit; overriding VisitFunction alone catches none
// of them.
void ktItemVisitor::VisitCartesianFunction(ktCartesianFunction& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitConic(ktConic& item, const ktItemWeakRef& self) { Visit(item, self); }

// Circles do not pass through VisitConic, so a visitor that treats both alike needs both
// overrides.
void ktItemVisitor::VisitCircle(ktCircle& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item,
                                                const ktItemWeakRef& self) {
    Visit(item, self);
}

// The annotation, measure and constraint of one quantity have no visit in common below Visit.
// Overriding one of the three leaves the other two at their defaults; the same holds for
// coordinates, directions, distances and vector coefficients.
void ktItemVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitCircleRadiusConstraint(ktCircleRadiusConstraint& item,
                                                const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitCongruenceAnnotation(ktCongruenceAnnotation& item,
                                              const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitCongruenceConstraint(ktCongruenceConstraint& item,
                                              const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitCurveApproximation(ktCurveApproximation& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitDilation(ktDilation& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitDirectionConstraint(ktDirectionConstraint& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitExpression(ktExpression& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitFunction(ktFunction& item, const ktItemWeakRef& self) { Visit(item, self); }

// Independent of VisitEquationConstraint: an override there does not receive function equations.
void ktItemVisitor::VisitFunctionEquationConstraint(ktFunctionEquationConstraint& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitIncidence(ktIncidence& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

// Does not lead to VisitExpression, so GetExpressionsVisitor leaves expression annotations out of
// its result.
void ktItemVisitor::VisitExpressionAnnotation(ktExpressionAnnotation& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitLabel(ktLabel& item, const ktItemWeakRef& self) { Visit(item, self); }

// Middle step for the three line kinds below, and the visit for an item dispatched as a plain
// ktLine. An override that does not call Visit itself ends the chain here, so the visitor's Visit
// then sees no lines.
void ktItemVisitor::VisitLine(ktLine& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) {
    VisitLine(item, self);
}

void ktItemVisitor::VisitLineInfinite(ktLineInfinite& item, const ktItemWeakRef& self) {
    VisitLine(item, self);
}

// With only Visit overridden, a segment takes three steps: VisitLineSegment, VisitLine, Visit.
// With VisitLine overridden as well it stops at the second, and with this visit overridden it
// never leaves the first.
void ktItemVisitor::VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) {
    VisitLine(item, self);
}

void ktItemVisitor::VisitLocus(ktLocus& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitEquationConstraint(ktEquationConstraint& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self) { Visit(item, self); }

// The parameter is already the base class, so this forwards without any conversion.
void ktItemVisitor::VisitUnused(ktItem& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitMidpointConstraint(ktMidpointConstraint& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitNgon(ktNgon& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitParallelAnnotation(ktParallelAnnotation& item,
                                            const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitParallelConstraint(ktParallelConstraint& item,
                                            const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitPerpendicularConstraint(ktPerpendicularConstraint& item,
                                                 const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitPerpendicularAnnotation(ktPerpendicularAnnotation& item,
                                                 const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitPerpendicularBisectorConstraint(
    ktPerpendicularBisectorConstraint& item, const ktItemWeakRef& self) {
    Visit(item, self);
}

void ktItemVisitor::VisitPicture(ktPicture& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitPoint(ktPoint& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitPolygon(ktPolygon& item, const ktItemWeakRef& self) { Visit(item, self); }

// Separate from VisitPoint: code that handles points does not get these items unless it overrides
// this visit too.
void ktItemVisitor::VisitPointProportional(ktPointProportional& item, const ktItemWeakRef& self) { Visit(item, self); }

// Reflections, rotations, translations and dilations share no visit of their own; treating them
// alike takes four overrides.
void ktItemVisitor::VisitReflection(ktReflection& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitRotation(ktRotation& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitTableBox(ktTableBox& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitTangency(ktTangency& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitText(ktText& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitTranslation(ktTranslation& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitVector(ktVector& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item, const ktItemWeakRef& self) { Visit(item, self); }

void ktItemVisitor::VisitVectorCoefficientConstraint(ktVectorCoefficientConstraint& item, const ktItemWeakRef& self) { Visit(item, self); }

// Replaces the default without calling Visit. The reference is appended to the vector given to the
// constructor, which the visitor holds by reference, so that vector must outlive the visitor. It
// is never cleared here: entries already in it stay, and an expression visited twice is listed
// twice. The stored references do not keep the items alive, so whoever reads the list has to lock
// each one and allow for it being gone.
void GetExpressionsVisitor::VisitExpression(ktExpression& /*item*/, const ktItemWeakRef& self) {
    expressions_.push_back(self);
}

}  // namespace qb
