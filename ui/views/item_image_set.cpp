/*
 * Finds the image object that draws a given item. The item is locked and visited, the visitor
 * turns its class into a slot, and the slot indexes an array of shared images, so no chain of
 * casts is needed. MakeStandardItemImages fills that array once per set, and lookups afterwards
 * only read it. A new item kind has to be entered in step in the slot enumeration, the name table,
 * the visitor and the standard set, since each of them is written out by hand.
 */
#include "ui/views/item_image_set.h"
#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "ui/views/arc_image.h"
#include "ui/views/box_images.h"
#include "ui/views/circle_images.h"
#include "ui/views/congruence_images.h"
#include "ui/views/conic_image.h"
#include "ui/views/curve_approximation_image.h"
#include "ui/views/curve_images.h"
#include "ui/views/expression_images.h"
#include "ui/views/incidence_image.h"
#include "ui/views/item_image.h"
#include "ui/views/label_image.h"
#include "ui/views/line_images.h"
#include "ui/views/ngon_images.h"
#include "ui/views/output_box_images.h"
#include "ui/views/perpendicular_images.h"
#include "ui/views/point_images.h"
#include "ui/views/tangency_images.h"
#include "ui/views/text_images.h"
#include "ui/views/transform_images.h"
#include "ui/views/values/angle_images.h"
#include "ui/views/values/arc_distance_images.h"
#include "ui/views/values/area_perimeter_image.h"
#include "ui/views/values/coordinate_images.h"
#include "ui/views/values/direction_images.h"
#include "ui/views/values/distance_images.h"
#include "ui/views/values/equation_images.h"
#include "ui/views/values/proportional_point_image.h"
#include "ui/views/values/radius_images.h"
#include "ui/views/values/vector_coefficient_images.h"
#include "ui/views/vector_images.h"

namespace qb {

namespace {
// Indexed by the numeric value of ktImageClass, so the order here must be that of the enumeration.
// A name inserted in the wrong place shifts every later one without any compile error. Too many
// names do not compile, but too few leave null pointers at the end, which GetImageClassName would
// hand out as they are.
constexpr const char* kImageClassNames[kImageClassCount] = {
    "ktAngleAnnotationImage",
    "ktAngleConstraintImage",
    "ktAngleMeasureImage",
    "ktArcImage",
    "ktArcDistanceAnnotationImage",
    "ktArcDistanceMeasureImage",
    "ktAreaPerimeterMeasureImage",
    "ktFunctionImage",
    "ktParametricCurveImage",
    "ktLocusImage",
    "ktEnvelopeImage",
    "ktConicImage",
    "ktCircleImage",
    "ktCircleRadiusAnnotationImage",
    "ktCircleRadiusMeasureImage",
    "ktCircleRadiusConstraintImage",
    "ktCongruenceAnnotationImage",
    "ktCongruenceConstraintImage",
    "ktCoordinateAnnotationImage",
    "ktCoordinateConstraintImage",
    "ktCoordinateMeasureImage",
    "ktCurveApproximationImage",
    "ktNgonImage",
    "ktDilationImage",
    "ktRotationImage",
    "ktReflectionImage",
    "ktTranslationImage",
    "ktDirectionAnnotationImage",
    "ktDirectionConstraintImage",
    "ktDirectionMeasureImage",
    "ktDistanceAnnotationImage",
    "ktDistanceConstraintImage",
    "ktDistanceMeasureImage",
    "ktEquationConstraintImage",
    "ktEquationMeasureImage",
    "ktFunctionEquationConstraintImage",
    "ktExpressionImage",
    "ktExpressionAnnotationImage",
    "ktIncidenceImage",
    "ktLabelImage",
    "ktLineAxisImage",
    "ktLineInfiniteImage",
    "ktLineSegmentImage",
    "ktParallelAnnotationImage",
    "ktParallelConstraintImage",
    "ktPerpendicularImage",
    "ktPerpendicularAnnotationImage",
    "ktTangencyImage",
    "ktPictureImage",
    "ktPlotBoxImage",
    "ktTableBoxImage",
    "ktTextImage",
    "ktPointImage",
    "ktPointProportionalImage",
    "ktPolygonImage",
    "ktVectorImage",
    "ktVectorCoefficientAnnotationImage",
    "ktVectorCoefficientConstraintImage",
    "ktVectorCoefficientMeasureImage",
};

// Routes each item class to its image slot. Kinds without an image (the plain line base,
// angle bisector, perpendicular bisector and midpoint constraints) keep kNone.
class ImageClassResolver : public ktItemVisitor {
public:
    // Leaves the slot untouched, so an item that reaches only this general method ends with kNone
    // and has no image.
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    // The three drawable line kinds have methods of their own below. A line that arrives here is
    // none of them and stays without an image.
    void VisitLine(ktLine&, const ktItemWeakRef&) override {}
    void VisitAngleAnnotation(ktAngleAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kAngleAnnotation; }
    void VisitAngleConstraint(ktAngleConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kAngleConstraint; }
    void VisitAngleMeasure(ktAngleMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kAngleMeasure; }
    void VisitArc(ktArc&, const ktItemWeakRef&) override { slot = ktImageClass::kArc; }
    void VisitArcDistanceAnnotation(ktArcDistanceAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kArcDistanceAnnotation; }
    void VisitArcDistanceMeasure(ktArcDistanceMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kArcDistanceMeasure; }
    // Shares its slot with VisitPerimeterMeasure: both measures are drawn by one image class, so
    // the slot alone does not tell an area from a perimeter.
    void VisitAreaMeasure(ktAreaMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kAreaPerimeterMeasure; }
    // Cartesian functions use the same image as the general VisitFunction, while polar functions
    // go to the parametric curve's image.
    void VisitCartesianFunction(ktCartesianFunction&, const ktItemWeakRef&) override { slot = ktImageClass::kFunction; }
    void VisitConic(ktConic&, const ktItemWeakRef&) override { slot = ktImageClass::kConic; }
    void VisitCircle(ktCircle&, const ktItemWeakRef&) override { slot = ktImageClass::kCircle; }
    void VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kCircleRadiusAnnotation; }
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kCircleRadiusMeasure; }
    void VisitCircleRadiusConstraint(ktCircleRadiusConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kCircleRadiusConstraint; }
    void VisitCongruenceAnnotation(ktCongruenceAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kCongruenceAnnotation; }
    void VisitCongruenceConstraint(ktCongruenceConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kCongruenceConstraint; }
    void VisitCoordinateAnnotation(ktCoordinateAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kCoordinateAnnotation; }
    void VisitCoordinateConstraint(ktCoordinateConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kCoordinateConstraint; }
    void VisitCoordinateMeasure(ktCoordinateMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kCoordinateMeasure; }
    void VisitCurveApproximation(ktCurveApproximation&, const ktItemWeakRef&) override { slot = ktImageClass::kCurveApproximation; }
    // The four transforms, dilation, rotation, reflection and translation, each have a slot of
    // their own, although their image classes come from one header.
    void VisitDilation(ktDilation&, const ktItemWeakRef&) override { slot = ktImageClass::kDilation; }
    void VisitDirectionAnnotation(ktDirectionAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kDirectionAnnotation; }
    void VisitDirectionConstraint(ktDirectionConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kDirectionConstraint; }
    void VisitDirectionMeasure(ktDirectionMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kDirectionMeasure; }
    void VisitDistanceAnnotation(ktDistanceAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kDistanceAnnotation; }
    void VisitDistanceConstraint(ktDistanceConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kDistanceConstraint; }
    void VisitDistanceMeasure(ktDistanceMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kDistanceMeasure; }
    void VisitEnvelope(ktEnvelope&, const ktItemWeakRef&) override { slot = ktImageClass::kEnvelope; }
    void VisitExpression(ktExpression&, const ktItemWeakRef&) override { slot = ktImageClass::kExpression; }
    // Must name the same slot as VisitCartesianFunction if both are to be drawn alike, because the
    // two methods are independent and neither calls the other.
    void VisitFunction(ktFunction&, const ktItemWeakRef&) override { slot = ktImageClass::kFunction; }
    // Kept apart from VisitEquationConstraint, which has its own slot and image class.
    void VisitFunctionEquationConstraint(ktFunctionEquationConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kFunctionEquationConstraint; }
    void VisitIncidence(ktIncidence&, const ktItemWeakRef&) override { slot = ktImageClass::kIncidence; }
    void VisitExpressionAnnotation(ktExpressionAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kExpressionAnnotation; }
    void VisitLabel(ktLabel&, const ktItemWeakRef&) override { slot = ktImageClass::kLabel; }
    void VisitLineAxis(ktLineAxis&, const ktItemWeakRef&) override { slot = ktImageClass::kLineAxis; }
    void VisitLineInfinite(ktLineInfinite&, const ktItemWeakRef&) override { slot = ktImageClass::kLineInfinite; }
    void VisitLineSegment(ktLineSegment&, const ktItemWeakRef&) override { slot = ktImageClass::kLineSegment; }
    void VisitLocus(ktLocus&, const ktItemWeakRef&) override { slot = ktImageClass::kLocus; }
    void VisitEquationConstraint(ktEquationConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kEquationConstraint; }
    void VisitEquationMeasure(ktEquationMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kEquationMeasure; }
    void VisitNgon(ktNgon&, const ktItemWeakRef&) override { slot = ktImageClass::kNgon; }
    void VisitParallelAnnotation(ktParallelAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kParallelAnnotation; }
    void VisitParallelConstraint(ktParallelConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kParallelConstraint; }
    void VisitParametricCurve(ktParametricCurve&, const ktItemWeakRef&) override { slot = ktImageClass::kParametricCurve; }
    // The second way into the area and perimeter slot. Replacing the image of that slot therefore
    // changes both measures.
    void VisitPerimeterMeasure(ktPerimeterMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kAreaPerimeterMeasure; }
    // The constraint's slot is plain kPerpendicular, without the word constraint, unlike the
    // parallel and congruence pairs. Only the annotation carries its kind in the slot's name.
    void VisitPerpendicularConstraint(ktPerpendicularConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kPerpendicular; }
    void VisitPerpendicularAnnotation(ktPerpendicularAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kPerpendicularAnnotation; }
    void VisitPicture(ktPicture&, const ktItemWeakRef&) override { slot = ktImageClass::kPicture; }
    void VisitPlotBox(ktPlotBox&, const ktItemWeakRef&) override { slot = ktImageClass::kPlotBox; }
    void VisitPoint(ktPoint&, const ktItemWeakRef&) override { slot = ktImageClass::kPoint; }
    // A polar function is drawn as a parametric curve and has no slot of its own. With the shared
    // area and function slots, this is why 62 assigning methods lead to 59 different slots.
    void VisitPolarFunction(ktPolarFunction&, const ktItemWeakRef&) override { slot = ktImageClass::kParametricCurve; }
    void VisitPolygon(ktPolygon&, const ktItemWeakRef&) override { slot = ktImageClass::kPolygon; }
    // Proportional points do not use the image of ordinary points, so a change to the kPoint image
    // leaves them as they are.
    void VisitPointProportional(ktPointProportional&, const ktItemWeakRef&) override { slot = ktImageClass::kPointProportional; }
    void VisitReflection(ktReflection&, const ktItemWeakRef&) override { slot = ktImageClass::kReflection; }
    void VisitRotation(ktRotation&, const ktItemWeakRef&) override { slot = ktImageClass::kRotation; }
    void VisitTableBox(ktTableBox&, const ktItemWeakRef&) override { slot = ktImageClass::kTableBox; }
    void VisitTangency(ktTangency&, const ktItemWeakRef&) override { slot = ktImageClass::kTangency; }
    void VisitText(ktText&, const ktItemWeakRef&) override { slot = ktImageClass::kText; }
    void VisitTranslation(ktTranslation&, const ktItemWeakRef&) override { slot = ktImageClass::kTranslation; }
    void VisitVector(ktVector&, const ktItemWeakRef&) override { slot = ktImageClass::kVector; }
    void VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation&, const ktItemWeakRef&) override { slot = ktImageClass::kVectorCoefficientAnnotation; }
    void VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure&, const ktItemWeakRef&) override { slot = ktImageClass::kVectorCoefficientMeasure; }
    void VisitVectorCoefficientConstraint(ktVectorCoefficientConstraint&, const ktItemWeakRef&) override { slot = ktImageClass::kVectorCoefficientConstraint; }

    // The result of the visit, read by GetImageClass after Accept. No method sets it back to
    // kNone, so a resolver reused for a second item could report the first item's slot. Use a
    // fresh one for each item.
    ktImageClass slot = ktImageClass::kNone;
};

}  // namespace

// The returned text is a literal that lives as long as the program, so callers may keep the
// pointer and must not free it.
const char* GetImageClassName(ktImageClass slot) {
    const int index = static_cast<int>(slot);
    // A value outside the table gives an empty string and not null, so the result can be printed
    // or compared without a check. The lower bound matters as well, because an enumeration value
    // cast from an integer may be negative.
    if (index < 0 || index >= kImageClassCount) return "";
    return kImageClassNames[index];
}

// Resolves the class anew on each call and stores nothing, so the answer follows the item as it is
// now.
ktImageClass GetImageClass(const ktItemWeakRef& item) {
    const ktItemLock<ktItem> locked(item);
    // An item deleted since the reference was taken answers like a kind without an image, and
    // callers need only one test for both cases.
    if (!locked) return ktImageClass::kNone;
    ImageClassResolver resolver;
    // The lock above is held during the visit, as Accept runs on the item itself. The weak
    // reference goes along because every visitor method takes one, though this resolver ignores
    // it.
    locked->Accept(resolver, item);
    return resolver.slot;
}

// Puts an image into a slot or replaces the one there. A null image empties the slot again. The
// set shares ownership, so an image that was replaced lives on while somebody still holds the
// pointer GetImage gave out.
void ktItemImageSet::SetImage(ktImageClass slot, std::shared_ptr<ktItemImage> image) {
    const int index = static_cast<int>(slot);
    // An impossible slot is ignored silently, and the image passed in is then released with the
    // parameter unless the caller kept a pointer to it.
    if (index < 0 || index >= kImageClassCount) return;
    // The parameter was taken by value, so it can be moved on without touching the reference count
    // again.
    images_[static_cast<std::size_t>(index)] = std::move(image);
}

// Null has two meanings here, a slot out of range and a slot that nobody filled. Callers must test
// the result before drawing with it.
std::shared_ptr<ktItemImage> ktItemImageSet::GetImage(ktImageClass slot) const {
    const int index = static_cast<int>(slot);
    if (index < 0 || index >= kImageClassCount) return nullptr;
    return images_[static_cast<std::size_t>(index)];
}

// The usual way from an item to its image, joining the two steps above. A gone item and a kind
// without an image both arrive as kNone and pass through the same range check as any other slot.
std::shared_ptr<ktItemImage> ktItemImageSet::GetItemImage(const ktItemWeakRef& item) const {
    return GetImage(GetImageClass(item));
}

// Counts filled slots and not distinct objects: one image entered in two slots would count twice.
int ktItemImageSet::CountImages() const {
    int count = 0;
    // A shared pointer converts to bool here, true when it holds an image, so empty slots add 0.
    for (const auto& image : images_) count += image ? 1 : 0;
    return count;
}

// Builds a full set with new image objects on each call, so two sets never share an image. The 59
// registrations cover each name in the table once. The order of the calls has no meaning, since
// each writes to a different slot. An omission gives no error: the kind left out simply gets a
// null image from GetImage.
ktItemImageSet MakeStandardItemImages() {
    ktItemImageSet images;
    // Spelled out once for all images that take the common size. The exceptions are the point
    // image and those made without an argument.
    constexpr int size = ktItemImage::kDefaultSize;
    // Points get their own size, 5 instead of the common 2.
    images.SetImage(ktImageClass::kPoint, std::make_shared<ktPointImage>(ktItemImage::kPointSize));
    images.SetImage(ktImageClass::kPolygon, std::make_shared<ktPolygonImage>(size));
    images.SetImage(ktImageClass::kLineSegment, std::make_shared<ktLineSegmentImage>(size));
    images.SetImage(ktImageClass::kLineInfinite, std::make_shared<ktLineInfiniteImage>(size));
    images.SetImage(ktImageClass::kLineAxis, std::make_shared<ktLineAxisImage>(size));
    // Annotation, constraint and measure of one quantity are three separate images with three
    // slots, because the visitor tells the three item classes apart. Distances, angles, radii,
    // coordinates, directions and vector coefficients all follow this pattern.
    images.SetImage(ktImageClass::kDistanceAnnotation,
                    std::make_shared<ktDistanceAnnotationImage>(size));
    images.SetImage(ktImageClass::kDistanceConstraint,
                    std::make_shared<ktDistanceConstraintImage>(size));
    images.SetImage(ktImageClass::kDistanceMeasure, std::make_shared<ktDistanceMeasureImage>(size));
    images.SetImage(ktImageClass::kCircle, std::make_shared<ktCircleImage>(size));
    images.SetImage(ktImageClass::kCircleRadiusMeasure,
                    std::make_shared<ktCircleRadiusMeasureImage>(size));
    // One object serves both area and perimeter items, so it must find out from the item which of
    // the two it is drawing.
    images.SetImage(ktImageClass::kAreaPerimeterMeasure,
                    std::make_shared<ktAreaPerimeterMeasureImage>(size));
    images.SetImage(ktImageClass::kVector, std::make_shared<ktVectorImage>(size));
    // Text boxes take no size argument: the image keeps their display kind.
    images.SetImage(ktImageClass::kText, std::make_shared<ktTextImage>());
    images.SetImage(ktImageClass::kDilation, std::make_shared<ktDilationImage>(size));
    images.SetImage(ktImageClass::kRotation, std::make_shared<ktRotationImage>(size));
    images.SetImage(ktImageClass::kReflection, std::make_shared<ktReflectionImage>(size));
    images.SetImage(ktImageClass::kTranslation, std::make_shared<ktTranslationImage>(size));
    images.SetImage(ktImageClass::kTangency, std::make_shared<ktTangencyImage>(size));
    images.SetImage(ktImageClass::kAngleMeasure, std::make_shared<ktAngleMeasureImage>(size));
    // Serves both the general and the Cartesian function items that the visitor sends to this
    // slot.
    images.SetImage(ktImageClass::kFunction, std::make_shared<ktFunctionImage>(size));
    // Also receives polar functions, so this image must not assume that its item is a
    // ktParametricCurve.
    images.SetImage(ktImageClass::kParametricCurve, std::make_shared<ktParametricCurveImage>(size));
    images.SetImage(ktImageClass::kLocus, std::make_shared<ktLocusImage>(size));
    images.SetImage(ktImageClass::kEnvelope, std::make_shared<ktEnvelopeImage>(size));
    images.SetImage(ktImageClass::kArc, std::make_shared<ktArcImage>(size));
    images.SetImage(ktImageClass::kEquationConstraint, std::make_shared<ktEquationConstraintImage>(size));
    images.SetImage(ktImageClass::kEquationMeasure, std::make_shared<ktEquationMeasureImage>(size));
    images.SetImage(ktImageClass::kFunctionEquationConstraint,
                    std::make_shared<ktFunctionEquationConstraintImage>(size));
    images.SetImage(ktImageClass::kNgon, std::make_shared<ktNgonImage>(size));
    images.SetImage(ktImageClass::kCurveApproximation, std::make_shared<ktCurveApproximationImage>(size));
    images.SetImage(ktImageClass::kPicture, std::make_shared<ktPictureImage>(size));
    images.SetImage(ktImageClass::kAngleAnnotation, std::make_shared<ktAngleAnnotationImage>(size));
    images.SetImage(ktImageClass::kAngleConstraint, std::make_shared<ktAngleConstraintImage>(size));
    images.SetImage(ktImageClass::kCircleRadiusAnnotation,
                    std::make_shared<ktCircleRadiusAnnotationImage>(size));
    images.SetImage(ktImageClass::kCircleRadiusConstraint,
                    std::make_shared<ktCircleRadiusConstraintImage>(size));
    images.SetImage(ktImageClass::kCoordinateAnnotation,
                    std::make_shared<ktCoordinateAnnotationImage>(size));
    images.SetImage(ktImageClass::kCoordinateConstraint,
                    std::make_shared<ktCoordinateConstraintImage>(size));
    images.SetImage(ktImageClass::kCoordinateMeasure, std::make_shared<ktCoordinateMeasureImage>(size));
    images.SetImage(ktImageClass::kDirectionAnnotation,
                    std::make_shared<ktDirectionAnnotationImage>(size));
    images.SetImage(ktImageClass::kDirectionConstraint,
                    std::make_shared<ktDirectionConstraintImage>(size));
    images.SetImage(ktImageClass::kDirectionMeasure, std::make_shared<ktDirectionMeasureImage>(size));
    images.SetImage(ktImageClass::kVectorCoefficientAnnotation,
                    std::make_shared<ktVectorCoefficientAnnotationImage>(size));
    images.SetImage(ktImageClass::kVectorCoefficientConstraint,
                    std::make_shared<ktVectorCoefficientConstraintImage>(size));
    images.SetImage(ktImageClass::kVectorCoefficientMeasure,
                    std::make_shared<ktVectorCoefficientMeasureImage>(size));
    // Arc distances come as annotation and measure only. There is no slot for a constraint,
    // neither here nor in the visitor.
    images.SetImage(ktImageClass::kArcDistanceAnnotation,
                    std::make_shared<ktArcDistanceAnnotationImage>(size));
    images.SetImage(ktImageClass::kArcDistanceMeasure, std::make_shared<ktArcDistanceMeasureImage>(size));
    images.SetImage(ktImageClass::kLabel, std::make_shared<ktLabelImage>(size));
    // The congruence and parallel marks take no size: their ticks follow the item's font.
    images.SetImage(ktImageClass::kCongruenceAnnotation, std::make_shared<ktCongruenceAnnotationImage>());
    // No argument means that the image's own default applies, so a change to the local size
    // constant does not reach these four marks.
    images.SetImage(ktImageClass::kCongruenceConstraint, std::make_shared<ktCongruenceConstraintImage>());
    images.SetImage(ktImageClass::kParallelAnnotation, std::make_shared<ktParallelAnnotationImage>());
    images.SetImage(ktImageClass::kParallelConstraint, std::make_shared<ktParallelConstraintImage>());
    // Unlike the parallel marks just above, both perpendicular images are given the common size.
    images.SetImage(ktImageClass::kPerpendicular, std::make_shared<ktPerpendicularImage>(size));
    images.SetImage(ktImageClass::kPerpendicularAnnotation, std::make_shared<ktPerpendicularAnnotationImage>(size));
    // The size is accepted through the inherited constructor, but the mark's Draw does not use it:
    // its extent comes from the item's character width. Changing the number here would not change
    // the mark.
    images.SetImage(ktImageClass::kIncidence, std::make_shared<ktIncidenceImage>(size));
    images.SetImage(ktImageClass::kPointProportional, std::make_shared<ktPointProportionalImage>(size));
    images.SetImage(ktImageClass::kConic, std::make_shared<ktConicImage>(size));
    images.SetImage(ktImageClass::kPlotBox, std::make_shared<ktPlotBoxImage>(size));
    images.SetImage(ktImageClass::kTableBox, std::make_shared<ktTableBoxImage>(size));
    images.SetImage(ktImageClass::kExpression, std::make_shared<ktExpressionImage>(size));
    // An expression and an annotation of an expression are different item classes, so each needs
    // its own entry even though they look related.
    images.SetImage(ktImageClass::kExpressionAnnotation,
                    std::make_shared<ktExpressionAnnotationImage>(size));
    // Returned by value. The images sit behind shared pointers, so passing the set on does not
    // duplicate the image objects.
    return images;
}

}  // namespace qb
