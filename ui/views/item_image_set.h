#pragma once

// The images of a view, one object per image class, and the routing of every item kind to
// its image. The draw view makes one set (MakeStandardItemImages) when it is made and asks
// it for each item's image; items of kinds without an image (angle bisector, perpendicular
// bisector and midpoint constraints, the plain line base) get none and are not drawn.
//
// Building an image class means: derive it from ktItemImage, add one line for it to
// MakeStandardItemImages (item_image_set.cpp) with its size argument, and nothing else: the
// routing below already names its slot.

#include <array>
#include <memory>

#include "doc/items/item_reference.h"

namespace qb {

class ktItem;
class ktItemImage;

// One slot per image class that the view holds. Several item kinds share a slot:
//   area and perimeter measures -> kAreaPerimeterMeasure;
//   functions and cartesian functions -> kFunction;
//   parametric curves and polar functions -> kParametricCurve;
//   incidences and temporary incidences -> kIncidence;
//   equation measures and function equation measures -> kEquationMeasure;
//   the cartesian, parametric and polar function equation constraints ->
//   kFunctionEquationConstraint;
//   line segments and system-variable lines -> kLineSegment;
//   proportional points and their system-variable form -> kPointProportional.
enum class ktImageClass : int {
    kNone = -1,
    kAngleAnnotation,
    kAngleConstraint,
    kAngleMeasure,
    kArc,
    kArcDistanceAnnotation,
    kArcDistanceMeasure,
    kAreaPerimeterMeasure,
    kFunction,
    kParametricCurve,
    kLocus,
    kEnvelope,
    kConic,
    kCircle,
    kCircleRadiusAnnotation,
    kCircleRadiusMeasure,
    kCircleRadiusConstraint,
    kCongruenceAnnotation,
    kCongruenceConstraint,
    kCoordinateAnnotation,
    kCoordinateConstraint,
    kCoordinateMeasure,
    kCurveApproximation,
    kNgon,
    kDilation,
    kRotation,
    kReflection,
    kTranslation,
    kDirectionAnnotation,
    kDirectionConstraint,
    kDirectionMeasure,
    kDistanceAnnotation,
    kDistanceConstraint,
    kDistanceMeasure,
    kEquationConstraint,
    kEquationMeasure,
    kFunctionEquationConstraint,
    kExpression,
    kExpressionAnnotation,
    kIncidence,
    kLabel,
    kLineAxis,
    kLineInfinite,
    kLineSegment,
    kParallelAnnotation,
    kParallelConstraint,
    kPerpendicular,
    kPerpendicularAnnotation,
    kTangency,
    kPicture,
    kPlotBox,
    kTableBox,
    kText,
    kPoint,
    kPointProportional,
    kPolygon,
    kVector,
    kVectorCoefficientAnnotation,
    kVectorCoefficientConstraint,
    kVectorCoefficientMeasure,
    kCount
};

inline constexpr int kImageClassCount = static_cast<int>(ktImageClass::kCount);

// The class name of a slot ("ktPointImage"); "" for kNone.
const char* GetImageClassName(ktImageClass slot);
// The slot of the item's kind; kNone for kinds without an image and for no item.
ktImageClass GetImageClass(const ktItemWeakRef& item);

class ktItemImageSet {
public:
    ktItemImageSet() = default;

    void SetImage(ktImageClass slot, std::shared_ptr<ktItemImage> image);
    // Null for kNone and for slots whose image is not made.
    std::shared_ptr<ktItemImage> GetImage(ktImageClass slot) const;
    // The image of the item's kind; null for kinds without an image and gone items.
    std::shared_ptr<ktItemImage> GetItemImage(const ktItemWeakRef& item) const;
    // How many slots hold an image.
    int CountImages() const;

private:
    std::array<std::shared_ptr<ktItemImage>, kImageClassCount> images_;
};

// Every image class that exists, each made once with the draw view's size argument (2, and
// 5 for the point image; none for the classes that take none).
ktItemImageSet MakeStandardItemImages();

}  // namespace qb
