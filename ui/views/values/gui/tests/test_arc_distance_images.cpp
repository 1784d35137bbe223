// The arc length annotation and measure drawn for real arcs of a real document on the
// recording DC: the concentric mark of an arc on a circle (broken around the value, kept
// outside the circle, tails and inward heads beyond the arc's ends), the offset copy of an
// arc on a function graph, the value's placement, and the targets of their parts.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/image.h>

#include "doc/items/arc.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/attached_item.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/numeric/math_constants.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_target.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/values/arc_distance_images.h"

namespace qb {
namespace test_arc_distance_images {

using views_test::At;
using views_test::PlaceLabel;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

constexpr int kReal = ktItemSymbolicResult::kRealMode;

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward; a
// character width of 7 pixels.
class ArcDistanceImageTest : public views_test::RecordedDrawingTest {
protected:
    // The quarter of the circle of radius 2 about the origin from (2, 0) counter-clockwise
    // to (0, 2).
    ktItemWeakRef QuarterArc() {
        const ktItemWeakRef c = document_.AddPoint(At(0, 0), HBReal(0.0));
        ktItemWeakRef first = document_.AddPoint(At(2, 0), HBReal(0.0));
        ktItemWeakRef second = document_.AddPoint(At(0, 2), HBReal(0.0));
        const ktItemWeakRef circle = document_.AddCircle(c, first);
        return document_.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second);
    }
};

TEST_F(ArcDistanceImageTest, TheMarkOfACircleArcFollowsTheLabel) {
    const ktItemWeakRef arc = QuarterArc();
    ASSERT_FALSE(arc.expired());
    const ktItemWeakRef measure = document_.AddArcDistanceMeasure(arc, kReal, nullptr, nullptr, false);
    ASSERT_TRUE(ktItemLock<ktArcDistanceMeasure>(measure));
    const ktArcDistanceMeasureImage image;
    struct Case {
        const char* name;
        s_point label;
        std::size_t arcs;
        std::string firstArc;  // the start of the first arc's log line
    };
    // Outside the circle within the arc: the mark circle through the label (radius
    // 2.5 sqrt 2 = 170 pixels), broken around the value. Inside the circle: 28 pixels
    // outside it (radius 124), drawn whole. Turned beyond the first end: two tails of 0.1
    // radian beyond the ends, 28 pixels out.
    for (const Case& c : {Case{"outside", At(2.5, 2.5), 2, "arc 362,192 "},
                          Case{"inside", At(0.7, 0.7), 1, "arc 316,192 192,68 about 192,192"},
                          Case{"beyond", At(2, -1.5), 2, "arc 315,204 316,192 about 192,192"}}) {
        SCOPED_TRACE(c.name);
        PlaceLabel(measure, c.label);
        EXPECT_EQ(DrawRecorded(image, measure), (std::set<int>{0, 1}));
        const std::vector<std::string> arcs = LinesStartingWith(target_, "arc ");
        ASSERT_EQ(arcs.size(), c.arcs) << target_.GetLogText();
        EXPECT_EQ(arcs[0].rfind(c.firstArc, 0), 0u) << target_.GetLogText();
        // Two radial extension lines and two heads; no straight mark.
        EXPECT_EQ(LinesStartingWith(target_, "line ").size(), 2u) << target_.GetLogText();
        EXPECT_EQ(LinesStartingWith(target_, "polygon ").size(), 2u) << target_.GetLogText();
        EXPECT_EQ(target_.GetPen().GetColour(), wxColour(1, 2, 3));
        EXPECT_EQ(target_.GetBrush().GetColour(), wxColour(4, 5, 6));
    }
    // The outer arc leaves the value's box empty: the value is hit, the gap is not the mark.
    PlaceLabel(measure, At(2.5, 2.5));
    DrawRecorded(image, measure);
    const wxRect value = dc_.GetShapeSet().GetLayerBounds(1);
    const wxPoint centre(value.x + value.width / 2, value.y + value.height / 2);
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(centre.x - 1, centre.y - 1, 3, 3), 1));
    EXPECT_FALSE(dc_.GetShapeSet().HitLayer(wxRect(centre.x - 1, centre.y - 1, 3, 3), 0));
    // Any click on a measure names its output.
    EXPECT_EQ(image.GetEditKind(), -1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ktOutputNameTarget>(image.CreateTarget(measure, wxRect(), 0)));
}

TEST_F(ArcDistanceImageTest, AnAnnotationShowsAndEditsItsText) {
    const ktItemWeakRef arc = QuarterArc();
    const ktItemWeakRef annotation =
        document_.AddArcDistanceAnnotation(arc, MUIRef(new MUIString(L"s")));
    ASSERT_TRUE(ktItemLock<ktArcDistanceAnnotation>(annotation));
    PlaceLabel(annotation, At(2.5, 2.5));
    const ktArcDistanceAnnotationImage image;
    EXPECT_EQ(DrawRecorded(image, annotation), (std::set<int>{0, 1}));
    EXPECT_EQ(LinesStartingWith(target_, "text \"s\"").size(), 1u) << target_.GetLogText();
    // The mark in the annotation's own kind.
    const ktItemLock<ktItem> item(annotation);
    const std::string own =
        views_test::Html(item->GetDisplayProperties().GetLineColor(item->GetDisplayKind()));
    for (const std::string& line : LinesStartingWith(target_, "arc ")) {
        EXPECT_NE(line.find("pen=" + own), std::string::npos) << line;
    }
    EXPECT_EQ(image.GetEditKind(), 1);
    const auto target = image.CreateTarget(annotation, wxRect(1, 2, 3, 4), 1);
    ASSERT_TRUE(std::dynamic_pointer_cast<ktArcDistanceAnnotationTarget>(target));
    const auto request = target->CreateEditRequest(&document_);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetKind(), ktEditRequest::kAnnotation);
    EXPECT_EQ(request->GetText(), wxString("s"));
    EXPECT_FALSE(image.CreateTarget(annotation, wxRect(), 0)->CreateEditRequest(&document_))
        << "the mark leaves the part to edit to the view";
    EXPECT_FALSE(image.CreateTarget(arc, wxRect(), 1));
}

TEST_F(ArcDistanceImageTest, AnArcOnAGraphIsMarkedByItsOffsetCopy) {
    ktDoc::FunctionDefinition definition;
    definition.kind = ktDoc::FunctionDefinition::kGraph;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("x"), definition.variable));
    ASSERT_TRUE(ktDoc::ParseExpression(wxS("x^2/4"), definition.first, 0));
    definition.start = HBReal(-3.0);
    definition.end = HBReal(3.0);
    const ktItemWeakRef graph = document_.AddFunction(definition);
    ASSERT_FALSE(graph.expired());
    ktItemWeakRef first;
    ktItemWeakRef second;
    const ktItemWeakRef arc = document_.AddArc(graph, HBReal(-2.0), HBReal(2.0), first, second);
    ASSERT_FALSE(arc.expired());
    const ktItemWeakRef measure = document_.AddArcDistanceMeasure(arc, kReal, nullptr, nullptr, false);
    ASSERT_FALSE(measure.expired());
    // One unit below the bottom of the parabola.
    PlaceLabel(measure, At(0, -1));
    const ktArcDistanceMeasureImage image;
    EXPECT_EQ(DrawRecorded(image, measure), (std::set<int>{0, 1}));
    EXPECT_TRUE(LinesStartingWith(target_, "arc ").empty());
    EXPECT_EQ(LinesStartingWith(target_, "polygon ").size(), 2u) << target_.GetLogText();
    // The copy passes through the label a unit below the vertex (device (192, 240)): the
    // mark is hit there and not a unit above the vertex.
    EXPECT_GT(LinesStartingWith(target_, "line ").size(), 10u) << target_.GetLogText();
    const dvShapeSet& shapes = dc_.GetShapeSet();
    bool hitBelow = false;
    for (int x = 150; x <= 230 && !hitBelow; x += 2) hitBelow = shapes.HitLayer(wxRect(x, 238, 3, 5), 0);
    EXPECT_TRUE(hitBelow);
    EXPECT_FALSE(shapes.HitLayer(wxRect(190, 142, 5, 5), 0));
}

TEST_F(ArcDistanceImageTest, TheStandardSetDrawsArcLengths) {
    const ktItemImageSet images = MakeStandardItemImages();
    EXPECT_TRUE(dynamic_cast<const ktArcDistanceMeasureImage*>(
        images.GetImage(ktImageClass::kArcDistanceMeasure).get()));
    EXPECT_TRUE(dynamic_cast<const ktArcDistanceAnnotationImage*>(
        images.GetImage(ktImageClass::kArcDistanceAnnotation).get()));
    const ktArcDistanceMeasureImage image;
    EXPECT_TRUE(DrawRecorded(image, ktItemWeakRef()).empty());
}

TEST_F(ArcDistanceImageTest, ArcLengthsOnACirclePicture) {
    const ktItemWeakRef arc = QuarterArc();
    const ktItemWeakRef measure = document_.AddArcDistanceMeasure(arc, kReal, nullptr, nullptr, false);
    PlaceLabel(measure, At(2.2, 2.2));
    ktItemWeakRef first = document_.AddPoint(At(-2, 0), HBReal(0.0));
    ktItemWeakRef second;
    const ktItemLock<ktArcDistance> quarter(measure);
    ASSERT_TRUE(quarter);
    const ktItemWeakRef circle = ktItemLock<ktArc>(quarter->GetArc())->GetCurve();
    const ktItemWeakRef lower = document_.AddArc(circle, HBReal(0.0), HBReal(1.5 * kPi), first, second);
    const ktItemWeakRef annotation = document_.AddArcDistanceAnnotation(lower, MUIRef(new MUIString(L"s")));
    ASSERT_FALSE(lower.expired() || annotation.expired());
    PlaceLabel(annotation, At(-2.3, -2.3));

    constexpr int canvas = 400;
    views_test::ItemPicture drawing(canvas);
    drawing.DrawItems(view_, {circle, arc, lower, measure, annotation});
    const wxImage picture = drawing.Save("ArcLengths");
    // The measure's extension line runs along the x axis from just outside the circle
    // (x = 192 + 96 + 7) to beyond its mark arc; nothing is drawn inside the circle there.
    int ink = 0;
    for (int x = 296; x < 340; ++x) ink += picture.GetRed(x, 192) < 200 ? 1 : 0;
    EXPECT_GT(ink, 30);
    int inside = 0;
    for (int x = 200; x < 280; ++x) inside += picture.GetRed(x, 192) < 200 ? 1 : 0;
    EXPECT_EQ(inside, 0);
}

}  // namespace test_arc_distance_images
}  // namespace qb
