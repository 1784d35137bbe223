// The sample documents the project ships (samples/): each is made here by the program's own
// actions, label placements and writer, and the shipped file must open and hold the same
// figure with its labels where the program placed them. With QB_WRITE_SAMPLES set, the test
// writes the files afresh into the source tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <wx/filename.h>
#include <wx/utils.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/angle_quadrant.h"
#include "doc/items/attached_item.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/notation/layout/mui_string.h"
#include "ui/drawview/generators/distance_generator.h"
#include "ui/drawview/generators/measure_generators.h"
#include "ui/views/item_image_set.h"

namespace qb {
namespace test_sample_documents {

// A triangle with its three sides measured and the area of the polygon through it.
void BuildTriangleWithMeasures(ktDoc& document) {
    const ktItemWeakRef a = document.AddPoint(s_point(-3.0, -2.0), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(s_point(4.0, -2.0), HBReal(0.0));
    const ktItemWeakRef c = document.AddPoint(s_point(0.0, 3.0), HBReal(0.0));
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef bc = document.AddLineSegment(b, c);
    const ktItemWeakRef ca = document.AddLineSegment(c, a);
    ASSERT_TRUE(!ab.expired() && !bc.expired() && !ca.expired());
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        const ktItemWeakRef measure = document.AddDistanceMeasure(first, second, 1, nullptr, nullptr, false);
        ASSERT_FALSE(measure.expired());
        // Placed as the distance command places it: away from the triangle.
        ktDrawView::DistanceGenerator::PlaceDistance(document, measure, nullptr);
    }
}

// A circle through a point, with its radius measured.
void BuildCircleWithRadius(ktDoc& document) {
    const ktItemWeakRef centre = document.AddPoint(s_point(0.0, 0.0), HBReal(0.0));
    const ktItemWeakRef rim = document.AddPoint(s_point(3.0, 4.0), HBReal(0.0));
    const ktItemWeakRef circle = document.AddCircle(centre, rim);
    ASSERT_FALSE(circle.expired());
    const ktItemWeakRef radius = document.AddCircleRadiusMeasure(circle, 1, nullptr, nullptr, false);
    ASSERT_FALSE(radius.expired());
    // Placed as the radius command places it: halfway along a radius, off the centre.
    ktDrawView::CircleRadiusMeasureGenerator(1).Place(nullptr, radius);
}

// A triangle held by three distance constraints (5, 4 and 3, so its corner at C is a right
// angle), with the area of the polygon on it measured symbolically.
void BuildConstrainedTriangle(ktDoc& document) {
    const ktItemWeakRef a = document.AddPoint(s_point(-2.5, -1.0), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(s_point(2.5, -1.0), HBReal(0.0));
    const ktItemWeakRef c = document.AddPoint(s_point(0.5, 1.5), HBReal(0.0));
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
        ASSERT_FALSE(document.AddLineSegment(first, second).expired());
    const struct {
        ktItemWeakRef first, second;
        const wchar_t* value;
    } sides[] = {{a, b, L"5"}, {b, c, L"3"}, {c, a, L"4"}};
    for (const auto& side : sides) {
        const ktItemWeakRef constraint = document.AddDistanceConstraint(side.first, side.second,
                                                                        ktValuePtr(std::wstring(side.value)));
        ASSERT_FALSE(constraint.expired());
        // Placed as the constraint command places it: away from the triangle.
        ktDrawView::DistanceGenerator::PlaceDistance(document, constraint, nullptr);
    }
    const ktItemWeakRef triangle = document.AddPolygon(std::vector<ktDoc::PolygonEdge>{
        {a, b, ktItemWeakRef(), 0}, {b, c, ktItemWeakRef(), 0}, {c, a, ktItemWeakRef(), 0}}, {});
    ASSERT_FALSE(triangle.expired());
    ASSERT_FALSE(document.AddAreaMeasure(triangle, 0, nullptr, nullptr, false).expired());
}

ktValuePtr Value(const wchar_t* text) { return ktValuePtr(std::wstring(text)); }
MUIRef Name(const wchar_t* text) { return MUIRef(new MUIString(text)); }

// The figure of every kind the program draws, one small group each, laid out in a grid of
// five columns (x about -8, -4, 0, 4, 8) and three rows (y about 4, 0, -4) so that all of
// it fits the window of a new user. Constraints hold values the figure already has, so the
// solver leaves every point where it was put.
void BuildGallery(ktDoc& document) {
    const auto point = [&](double x, double y) { return document.AddPoint(s_point(x, y), HBReal(0.0)); };
    const auto segment = [&](const ktItemWeakRef& from, const ktItemWeakRef& to) {
        const ktItemWeakRef made = document.AddLineSegment(from, to);
        EXPECT_FALSE(made.expired());
        return made;
    };
    const auto made = [](const ktItemWeakRef& item, const char* what) { EXPECT_FALSE(item.expired()) << what; };
    // A label put where it reads clearly, as a user drags it there.
    const auto labelAt = [](const ktItemWeakRef& item, double x, double y) {
        const ktItemLock<ktAttachedItem> label(item);
        ASSERT_TRUE(label);
        label->SetAttachMode(ktAttachedItem::kConstantDistance, false);
        label->MoveAttachedTo(s_point(x, y), false);
    };

    // Angles: three rays from one corner, at 0, 45 and 90 degrees.
    const ktItemWeakRef corner = point(-9.5, 3.0);
    const ktItemWeakRef ray0 = segment(corner, point(-7.0, 3.0));
    const ktItemWeakRef ray45 = segment(corner, point(-7.7, 4.8));
    const ktItemWeakRef ray90 = segment(corner, point(-9.5, 5.5));
    made(document.AddAngleMeasure(dvAngleQuadrant(true, true), ray0, ray45, 1, nullptr, nullptr, false), "angle measure");
    made(document.AddAngleAnnotation(dvAngleQuadrant(true, true), ray45, ray90, Name(L"α")), "angle annotation");
    made(document.AddAngleConstraint(dvAngleQuadrant(true, true), ray0, ray90, Value(L"pi/2")), "angle constraint");

    // Distances on a triangle: measured, named and held.
    const ktItemWeakRef a = point(-5.5, 3.0);
    const ktItemWeakRef b = point(-2.5, 3.0);
    const ktItemWeakRef c = point(-4.0, 5.0);
    segment(a, b);
    segment(b, c);
    segment(c, a);
    const ktItemWeakRef distances[] = {
        document.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false),
        document.AddDistanceAnnotation(b, c, Name(L"d")),
        document.AddDistanceConstraint(c, a, Value(L"5/2")),
    };
    for (const ktItemWeakRef& distance : distances) {
        made(distance, "distance");
        ktDrawView::DistanceGenerator::PlaceDistance(document, distance, nullptr);
    }

    // Circles with their radii.
    const ktItemWeakRef centre = point(0.0, 4.0);
    const ktItemWeakRef inner = document.AddCircle(centre, point(0.8, 4.0));
    const ktItemWeakRef outer = document.AddCircle(centre, point(-1.5, 4.0));
    const ktItemWeakRef radius = document.AddCircleRadiusMeasure(inner, 1, nullptr, nullptr, false);
    made(radius, "radius measure");
    ktDrawView::CircleRadiusMeasureGenerator(1).Place(nullptr, radius);
    made(document.AddCircleRadiusAnnotation(outer, Name(L"r")), "radius annotation");

    // Arcs of a circle held at its radius, one measured along, one named.
    const ktItemWeakRef hub = point(4.0, 3.5);
    ktItemWeakRef east = point(5.5, 3.5);
    const ktItemWeakRef rim = document.AddCircle(hub, east);
    made(document.AddCircleRadiusConstraint(rim, Value(L"3/2")), "radius constraint");
    ktItemWeakRef north = point(4.0, 5.0);
    const ktItemWeakRef quarter = document.AddArc(rim, HBReal(0.0), HBReal(0.0), east, north);
    made(quarter, "arc");
    const ktItemWeakRef along = document.AddArcDistanceMeasure(quarter, 1, nullptr, nullptr, false);
    made(along, "arc distance measure");
    labelAt(along, 5.6, 5.2);
    ktItemWeakRef west = point(2.5, 3.5);
    const ktItemWeakRef second = document.AddArc(rim, HBReal(0.0), HBReal(0.0), north, west);
    made(second, "second arc");
    const ktItemWeakRef named = document.AddArcDistanceAnnotation(second, Name(L"s"));
    made(named, "arc distance annotation");
    labelAt(named, 2.4, 5.2);

    // Conics: an ellipse and a narrow parabola.
    made(document.AddEllipse(point(6.8, 4.4), point(8.2, 4.4), point(7.5, 5.2)), "ellipse");
    made(document.AddParabola(point(9.4, 2.75), point(9.4, 2.7)), "parabola");

    // Coordinates of three points.
    made(document.AddCoordinateMeasure(point(-9.0, 1.0), 1, nullptr, nullptr, false), "coordinate measure");
    made(document.AddCoordinateAnnotation(point(-9.0, -0.2), Name(L"P")), "coordinate annotation");
    made(document.AddCoordinateConstraint(point(-9.0, -1.4), Value(L"(-9,-7/5)")), "coordinate constraint");

    // Directions and slopes of straight items.
    const ktItemWeakRef rising = segment(point(-5.8, -1.2), point(-4.0, -0.3));
    const ktItemWeakRef slanted = segment(point(-5.8, 0.2), point(-4.0, 1.1));
    const ktItemWeakRef upright = segment(point(-2.8, -1.2), point(-2.8, 1.2));
    made(document.AddDirectionMeasure(rising, true, 1, nullptr, nullptr, false), "direction measure");
    made(document.AddDirectionAnnotation(slanted, false, Name(L"m")), "slope annotation");
    made(document.AddDirectionConstraint(upright, 1, Value(L"pi/2")), "direction constraint");
    const ktItemWeakRef equation = document.AddEquationMeasure(upright, 1, 1, nullptr, nullptr, 0, false);
    made(equation, "equation measure");
    labelAt(equation, -2.8, -1.7);

    // Vectors and their coefficients.
    const ktItemWeakRef v1 = document.AddVector(point(-1.6, -1.2), point(0.2, -0.6));
    const ktItemWeakRef v2 = document.AddVector(point(-1.6, 0.3), point(0.2, 0.9));
    const ktItemWeakRef v3 = document.AddVector(point(1.0, -1.2), point(1.0, 1.2));
    made(document.AddCoefficientMeasure(v1, 1, nullptr, nullptr, false), "coefficient measure");
    made(document.AddCoefficientAnnotation(v2, Name(L"v")), "coefficient annotation");
    made(document.AddCoefficientConstraint(v3, Value(L"(0,12/5)")), "coefficient constraint");

    // Transforms of single points: a quarter turn, a doubling, a shift and a mirror.
    const ktItemWeakRef pivot = point(2.8, -0.8);
    made(document.AddRotation({point(3.6, -0.8)}, pivot, Value(L"pi/2")), "rotation");
    made(document.AddDilation({point(3.2, -1.2)}, pivot, Value(L"2")), "dilation");
    const ktItemWeakRef shift = document.AddVector(point(4.2, 1.2), point(5.0, 1.2));
    made(document.AddTranslation({point(4.2, 0.6)}, shift), "translation");
    const ktItemWeakRef mirror = segment(point(5.6, -1.4), point(5.6, 0.4));
    made(document.AddReflection({point(5.1, -0.5)}, mirror), "reflection");

    // Parallel sides, a side congruent to one of them, and one side marked of each. (The
    // engine has no plan for one pair held both parallel and congruent.)
    const ktItemWeakRef low = segment(point(7.0, -1.2), point(8.6, -1.2));
    const ktItemWeakRef high = segment(point(7.4, 1.0), point(9.0, 1.0));
    made(document.AddParallelConstraint(low, high, false), "parallel constraint");
    const ktItemWeakRef twin = segment(point(7.2, -0.6), point(7.2 + 0.8 * std::sqrt(3.0), 0.2));
    made(document.AddCongruenceConstraint(low, twin, false), "congruence constraint");
    const ktItemWeakRef side = segment(point(9.6, -1.2), point(9.6, 1.0));
    made(document.AddCongruenceAnnotation(side), "congruence annotation");
    made(document.AddParallelAnnotation(side), "parallel annotation");

    // Right angles, held and marked.
    const ktItemWeakRef foot = point(-9.6, -5.6);
    made(document.AddPerpendicularConstraint(segment(foot, point(-7.6, -5.6)), segment(foot, point(-9.6, -3.6))),
         "perpendicular constraint");
    const ktItemWeakRef knee = point(-8.6, -4.6);
    made(document.AddPerpendicularAnnotation(segment(knee, point(-7.4, -4.6)), segment(knee, point(-8.6, -3.4))),
         "perpendicular annotation");

    // A circle resting on a line, a point on the circle, and a point a third along a side.
    const ktItemWeakRef wheel = document.AddCircle(point(-4.0, -3.4), point(-3.0, -3.4));
    const ktItemWeakRef ground = segment(point(-5.6, -4.4), point(-2.4, -4.4));
    made(document.AddTangency(ground, wheel, {}), "tangency");
    made(document.AddIncidence(point(-4.0, -2.4), wheel), "incidence");
    const ktItemWeakRef track = segment(point(-5.6, -5.6), point(-2.6, -5.6));
    const ktItemWeakRef share = document.AddPointProportionality(track, point(-4.6, -5.6), Value(L"1/3"));
    made(share, "proportional point");
    if (const auto item = ktItemLock<ktItem>(share)) item->GetDisplayProperties().SetHideSymbol(false);

    // A graph, a polar curve and a parametric curve.
    const auto curve = [&](int kind, const wchar_t* variable, const wchar_t* first, const wchar_t* second,
                           double start, double end) {
        ktDoc::FunctionDefinition definition;
        definition.kind = kind;
        EXPECT_TRUE(ktDoc::ParseVariableName(variable, definition.variable));
        EXPECT_TRUE(ktDoc::ParseExpression(first, definition.first, 0));
        if (second != nullptr) {
            EXPECT_TRUE(ktDoc::ParseExpression(second, definition.second, 0));
        }
        definition.start = HBReal(start);
        definition.end = HBReal(end);
        const ktItemWeakRef function = document.AddFunction(definition);
        EXPECT_FALSE(function.expired()) << first;
        return function;
    };
    const ktItemWeakRef graph =
        curve(ktDoc::FunctionDefinition::kGraph, L"x", L"(x+1)^2/2-5.6", nullptr, -2.6, 0.4);
    curve(ktDoc::FunctionDefinition::kParametric, L"t", L"1.4+0.5*cos(3*t)", L"-4+1.2*sin(2*t)", 0.0, 6.2832);
    ktItemWeakRef from;
    ktItemWeakRef to;
    made(document.AddCurveApproximation(graph, HBReal(-2.4), HBReal(0.2), SymScalar(HBReal(4.0)), from, to),
         "curve approximation");

    // A locus: a point led along a parabola by a variable.
    SymScalar u;
    EXPECT_TRUE(ktDoc::ParseVariableName(wxS("u"), u));
    const ktItemWeakRef traced = point(4.0, -5.0);
    const ktItemWeakRef leash = document.AddCoordinateConstraint(traced, Value(L"(4+u,-5+u^2)"));
    made(leash, "traced point");
    labelAt(leash, 4.0, -2.6);
    made(document.AddLocus(traced, u, HBReal(-1.2), HBReal(1.2), ktDoc::LocusRange::kSetVariableRange), "locus");

    // A polygon with its perimeter and a regular pentagon with its area.
    const ktItemWeakRef p = point(7.0, -5.6);
    const ktItemWeakRef q = point(8.6, -5.6);
    const ktItemWeakRef r = point(7.4, -3.6);
    const ktItemWeakRef polygon = document.AddPolygon(std::vector<ktDoc::PolygonEdge>{
        {p, q, ktItemWeakRef(), 0}, {q, r, ktItemWeakRef(), 0}, {r, p, ktItemWeakRef(), 0}}, {});
    made(polygon, "polygon");
    made(document.AddPerimeterMeasure(polygon, 1, nullptr, nullptr, false), "perimeter measure");
    const ktItemWeakRef pentagon = document.AddNGonItem(point(9.2, -3.4), point(9.2, -2.6), SymScalar(HBReal(5.0)));
    made(pentagon, "n-gon");
    const ktItemWeakRef area = document.AddAreaMeasure(pentagon, 1, nullptr, nullptr, false);
    made(area, "area measure");
    labelAt(area, 9.0, -1.95);

    // A figure the engine cannot solve would open with its curves and arcs unplaced.
    EXPECT_EQ(document.GetEngine()->ResolveConstraints(false), kGraphSolved) << "the sample of every kind solves";
}

// The images the sample of every kind must reach, one item at least each.
const char* const kImagesOfTheSample[] = {
    "ktAngleAnnotationImage",
    "ktAngleConstraintImage",
    "ktAngleMeasureImage",
    "ktArcDistanceAnnotationImage",
    "ktArcDistanceMeasureImage",
    "ktArcImage",
    "ktAreaPerimeterMeasureImage",
    "ktCircleImage",
    "ktCircleRadiusAnnotationImage",
    "ktCircleRadiusConstraintImage",
    "ktCircleRadiusMeasureImage",
    "ktCongruenceAnnotationImage",
    "ktCongruenceConstraintImage",
    "ktConicImage",
    "ktCoordinateAnnotationImage",
    "ktCoordinateConstraintImage",
    "ktCoordinateMeasureImage",
    "ktCurveApproximationImage",
    "ktDilationImage",
    "ktDirectionAnnotationImage",
    "ktDirectionConstraintImage",
    "ktDirectionMeasureImage",
    "ktDistanceAnnotationImage",
    "ktDistanceConstraintImage",
    "ktDistanceMeasureImage",
    "ktEquationMeasureImage",
    "ktFunctionImage",
    "ktIncidenceImage",
    "ktLabelImage",
    "ktLineSegmentImage",
    "ktLocusImage",
    "ktNgonImage",
    "ktParallelAnnotationImage",
    "ktParallelConstraintImage",
    "ktParametricCurveImage",
    "ktPerpendicularAnnotationImage",
    "ktPerpendicularImage",
    "ktPointImage",
    "ktPointProportionalImage",
    "ktPolygonImage",
    "ktReflectionImage",
    "ktRotationImage",
    "ktTangencyImage",
    "ktTranslationImage",
    "ktVectorCoefficientAnnotationImage",
    "ktVectorCoefficientConstraintImage",
    "ktVectorCoefficientMeasureImage",
    "ktVectorImage",
};

struct Sample {
    const char* file;
    std::function<void(ktDoc&)> build;
};

wxString SamplePath(const char* file) {
    return wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/samples/") + wxString::FromUTF8(file);
}

TEST(AppSampleDocuments, EveryShippedSampleOpensWithTheFigureItWasMadeFrom) {
    InstallDocumentFileFormat();
    const Sample samples[] = {
        {"triangle-measures.qb", BuildTriangleWithMeasures},
        {"circle-radius.qb", BuildCircleWithRadius},
        {"constrained-triangle.qb", BuildConstrainedTriangle},
        {"every-kind.qb", BuildGallery},
    };
    for (const Sample& sample : samples) {
        ktDoc made;
        sample.build(made);
        const wxString path = SamplePath(sample.file);
        if (wxGetEnv(wxS("QB_WRITE_SAMPLES"), nullptr)) {
            ASSERT_TRUE(made.OnSaveDocument(path)) << sample.file;
        }

        ktDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path)) << sample.file;
        EXPECT_EQ(opened.GetItemSet()->Size(), made.GetItemSet()->Size()) << sample.file;
        EXPECT_FALSE(opened.IsModified());
        // Every label where the program put it, as the file stores it. The reader may
        // enter items in another order (transforms enter their images after them), so
        // the labels are compared as sorted lists of kind and position.
        const auto labelsOf = [](const ktDoc& document) {
            std::vector<std::tuple<std::wstring, long long, long long>> labels;
            for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
                const auto label = std::dynamic_pointer_cast<ktAttachedItem>(item);
                if (!label) continue;
                const s_point at = label->GetAttachedPosition(true);
                labels.emplace_back(label->GetKindName(), std::llround(at.x.GetValue() * 1e6),
                                    std::llround(at.y.GetValue() * 1e6));
            }
            std::sort(labels.begin(), labels.end());
            return labels;
        };
        EXPECT_EQ(opened.GetItemSet()->DrawOrder().Items().size(), made.GetItemSet()->DrawOrder().Items().size())
            << sample.file;
        EXPECT_EQ(labelsOf(opened), labelsOf(made)) << sample.file;
    }
}

// The sample of every kind holds an item of each image the figure's kinds are drawn by,
// and every item of it has an image to be drawn by.
TEST(AppSampleDocuments, TheSampleOfEveryKindHoldsAnItemOfEachImage) {
    InstallDocumentFileFormat();
    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(SamplePath("every-kind.qb")));
    const ktItemImageSet images = MakeStandardItemImages();
    std::set<std::string> drawnBy;
    for (const ktItemPtr& item : opened.GetItemSet()->DrawOrder().Items()) {
        const ktImageClass slot = GetImageClass(item);
        if (slot == ktImageClass::kNone) continue;
        drawnBy.insert(GetImageClassName(slot));
        EXPECT_TRUE(images.GetImage(slot)) << GetImageClassName(slot);
    }
    for (const char* image : kImagesOfTheSample)
        EXPECT_TRUE(drawnBy.count(image)) << image << " has no item in the sample";
}

}  // namespace test_sample_documents
}  // namespace qb
