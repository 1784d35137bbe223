#pragma once

// The type codes (type_code) and planner categories (ce_type) of the graph's classes. A
// class and its symbolic twin share both numbers. Incident-edge lists are ordered by the
// category, and the construction choice of a vertex switches on it.

#include <cstdint>

namespace qb {

namespace gtype {
inline constexpr int32_t kNone = 0;  // gobject, edge, gbasic_geomobj, abstract curves
inline constexpr int32_t kEllipse = 2;
inline constexpr int32_t kBasicCircle = 4;
inline constexpr int32_t kCircle = 5;
inline constexpr int32_t kPoint = 6;
inline constexpr int32_t kLine = 7;
inline constexpr int32_t kCurvilinearPolygon = 9;
inline constexpr int32_t kSegment = 11;
inline constexpr int32_t kLineLikeReserved = 12;  // accepted by GObjectAsLineLike; no class
inline constexpr int32_t kVector = 14;
inline constexpr int32_t kExpression = 16;
inline constexpr int32_t kFunction = 18;
inline constexpr int32_t kPolarFunction = 19;
inline constexpr int32_t kLocus = 22;
inline constexpr int32_t kEnvelope = 23;
inline constexpr int32_t kCircleEnvelope = 24;
inline constexpr int32_t kParametricCurve = 25;  // also SymGAbstractLocus
inline constexpr int32_t kDraggableParametricCurve = 26;
inline constexpr int32_t kCentralConic = 27;
inline constexpr int32_t kCurveApproximation = 28;
inline constexpr int32_t kTransform = 29;  // gtransform, gcentral_transform
inline constexpr int32_t kTranslation = 30;
inline constexpr int32_t kReflection = 31;
inline constexpr int32_t kRotation = 32;
inline constexpr int32_t kDilatation = 33;
inline constexpr int32_t kPolygonSegment = 36;
inline constexpr int32_t kCurveApproximationPolygonSegment = 37;
inline constexpr int32_t kNgonPolygonSegment = 38;
inline constexpr int32_t kIncidence = 39;
inline constexpr int32_t kTangency = 40;
inline constexpr int32_t kDistance = 41;
inline constexpr int32_t kCongruence3 = 43;
inline constexpr int32_t kCongruence4 = 44;
inline constexpr int32_t kAngle = 50;
inline constexpr int32_t kDirection = 51;
inline constexpr int32_t kRadius = 53;
inline constexpr int32_t kConcentric = 54;
inline constexpr int32_t kEllipseTangency = 58;
inline constexpr int32_t kConicFocus = 59;
inline constexpr int32_t kImage = 60;
inline constexpr int32_t kTransformDefinition = 61;
inline constexpr int32_t kPerpendicularBisector = 62;
inline constexpr int32_t kIntersection = 63;
inline constexpr int32_t kAngleBisector = 64;
inline constexpr int32_t kMidpoint = 65;
inline constexpr int32_t kDependency = 67;
inline constexpr int32_t kVectorDifference = 69;
inline constexpr int32_t kOnCurve = 70;
inline constexpr int32_t kCurveTangent = 72;
inline constexpr int32_t kCount = 74;
inline constexpr int32_t kAnimation = 75;
inline constexpr int32_t kNgon = 76;
inline constexpr int32_t kNgonCenter = 77;
inline constexpr int32_t kNgonPoint = 78;
inline constexpr int32_t kNgonSide = 79;
inline constexpr int32_t kVariable = 80;
inline constexpr int32_t kCoordinates = 81;
inline constexpr int32_t kLineEquation = 82;
inline constexpr int32_t kCircleEquation = 83;
inline constexpr int32_t kEllipseEquation = 84;
inline constexpr int32_t kFunctionEquation = 86;
inline constexpr int32_t kParametricEquations = 87;
inline constexpr int32_t kProportionalPoint = 88;
inline constexpr int32_t kCurveApproximationPoint = 89;
inline constexpr int32_t kAESegment = 90;
inline constexpr int32_t kAELine = 91;
inline constexpr int32_t kAEIsosceles = 92;
inline constexpr int32_t kAEBisector = 94;
inline constexpr int32_t kAESameDirection = 95;
inline constexpr int32_t kDirectionBetweenPoints = 100;

// The curves other than circles: ellipses and conics, function graphs, polar functions,
// loci, envelopes and parametric curves. Circles are asked for separately, since most
// callers treat them by their own rules.
constexpr bool IsCurve(int32_t code) {
    switch (code) {
        case kEllipse:
        case kFunction:
        case kPolarFunction:
        case kLocus:
        case kEnvelope:
        case kCircleEnvelope:
        case kParametricCurve:
        case kDraggableParametricCurve:
        case kCentralConic:
            return true;
        default:
            return false;
    }
}
}  // namespace gtype

namespace gcategory {
inline constexpr int32_t kNone = 0;
// planning_category of derived points and lines (midpoint, bisectors, ...).
inline constexpr int32_t kRelation = 4;
inline constexpr int32_t kCongruence = 3;
inline constexpr int32_t kDilatation = 8;
inline constexpr int32_t kRotation = 9;
inline constexpr int32_t kLineLike = 11;  // line, segment, vector
inline constexpr int32_t kCircle = 12;    // also planning_category of points
inline constexpr int32_t kConic = 13;
inline constexpr int32_t kPoint = 14;
inline constexpr int32_t kNgon = 16;
inline constexpr int32_t kCurveApproximation = 17;  // planning_category only
inline constexpr int32_t kIntersection = 18;
inline constexpr int32_t kCurvilinearPolygon = 19;  // planning_category only
inline constexpr int32_t kConcentric = 21;
inline constexpr int32_t kEllipseTangency = 24;
inline constexpr int32_t kIncidenceTangencyDistance = 25;
inline constexpr int32_t kAngle = 26;
inline constexpr int32_t kDirection = 27;
inline constexpr int32_t kDependency = 28;
inline constexpr int32_t kImage = 29;
inline constexpr int32_t kTransformDefinition = 30;
inline constexpr int32_t kRadius = 31;
inline constexpr int32_t kVectorDifference = 33;
inline constexpr int32_t kOnCurve = 34;
inline constexpr int32_t kAnimation = 35;
inline constexpr int32_t kNgonCenter = 37;
inline constexpr int32_t kNgonPoint = 38;
inline constexpr int32_t kNgonSide = 39;
inline constexpr int32_t kConicFocus = 40;
inline constexpr int32_t kCoordinates = 41;
inline constexpr int32_t kEquation = 42;
inline constexpr int32_t kAESameDirection = 43;
inline constexpr int32_t kCurveApproximationPoint = 45;
inline constexpr int32_t kCount = 46;
inline constexpr int32_t kDirectionBetweenPoints = 48;
}  // namespace gcategory

}  // namespace qb
