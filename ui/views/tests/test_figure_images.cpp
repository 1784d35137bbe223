// The images of the figure's points, polygons and straight lines, drawn for real items of a
// real document on the recording DC: what each hands the toolkit (with which pen and
// brush), which layer it records into, what it leaves set on the DC, and how it picks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/regular_ngons.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_image_set.h"
#include "ui/views/output_box_images.h"
#include "ui/views/line_images.h"
#include "ui/views/point_images.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_figure_images {

using views_test::At;
using views_test::Html;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

// One world unit is 48 pixels (half an inch at 96 dots per inch); the world origin is at
// device (192, 192), y upward.
constexpr double kPixelsPerUnit = 48.0;
constexpr int kOrigin = 192;

class FigureImagesTest : private views_test::ToolkitForTest, public views_test::RecordedDrawingTest {
protected:
    FigureImagesTest() : RecordedDrawingTest(400, DCViewRect::kDCsOwn) {}
};

TEST_F(FigureImagesTest, TheTestViewMapsWorldUnitsToFortyEightPixels) {
    const wxPoint p = view_.WorldToDevicePoint(At(1, 1));
    EXPECT_EQ(p, wxPoint(kOrigin + 48, kOrigin - 48));
    EXPECT_DOUBLE_EQ(view_.WorldToDeviceVector(s_vector(HBReal(1), HBReal(0))).x.GetValue(),
                     kPixelsPerUnit);
}

TEST_F(FigureImagesTest, APointIsADiscOfItsScaledPointSizeInLayerOne) {
    const ktItemWeakRef point = document_.AddPoint(At(1, 1), HBReal(0.0));
    const ktPointImage image(ktItemImage::kPointSize);
    ktDisplayProperties& properties = ktItemLock<ktItem>(point)->GetDisplayProperties();
    properties.SetPointSize(3);
    const std::string colour = Html(properties.GetPointColor(kPointDisplayKind));

    struct ScaleCase {
        double scale;
        const char* ellipse;
    };
    const ScaleCase cases[] = {
        {1.0, "ellipse 237,141,6x6"},  // radius 3
        {2.0, "ellipse 234,138,12x12"},
        {0.5, "ellipse 239,143,2x2"},  // trunc(1.5) = 1
        {0.1, "ellipse 239,143,2x2"},  // never below 1
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.scale);
        services_->scale = HBReal(c.scale);
        EXPECT_EQ(DrawRecorded(image, point), std::set<int>{1});
        ASSERT_EQ(target_.GetLog().size(), 1u) << target_.GetLogText();
        // A 2-pixel rim of the disc's own colour, not scaled with the view.
        EXPECT_EQ(target_.GetLog()[0],
                  std::string(c.ellipse) + " pen=" + colour + "/2 brush=" + colour);
        ExpectCallersPenAndBrush();
    }
}

TEST_F(FigureImagesTest, PointsTakeThePointKindsLookAndFarPointsDrawNothing) {
    const ktItemWeakRef point = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef far = document_.AddPoint(At(5000, 0), HBReal(0.0));
    const ktPointImage image(ktItemImage::kPointSize);

    // The item's own block may say anything for other kinds: the Point kind decides.
    ktItemLock<ktItem>(point)->GetDisplayProperties().SetPointColor(ktColour(200, 0, 0));
    ktItemLock<ktItem>(point)->GetDisplayProperties().SetPointSize(3);
    DrawRecorded(image, point);
    ASSERT_EQ(target_.GetLog().size(), 1u);
    EXPECT_NE(target_.GetLog()[0].find("brush=#C80000"), std::string::npos)
        << target_.GetLog()[0];

    EXPECT_TRUE(DrawRecorded(image, far).empty()) << "culled: nothing recorded";
    EXPECT_TRUE(target_.GetLog().empty());

    // A trial value of a variable the point does not depend on leaves it where it is.
    target_.ClearLog();
    image.DrawDragged(&dc_, &view_, point, nullptr, SymScalar(2.0), HBReal(7.0));
    EXPECT_EQ(LinesStartingWith(target_, "ellipse 189,189,6x6").size(), 1u)
        << target_.GetLogText();

    // Other classes and gone items draw nothing.
    const ktItemWeakRef segment = document_.AddLineSegment(point, far);
    EXPECT_TRUE(DrawRecorded(image, segment).empty());
    EXPECT_TRUE(DrawRecorded(image, ktItemWeakRef()).empty());
    image.Draw(nullptr, &view_, point);
    image.Draw(&dc_, nullptr, point);
    EXPECT_TRUE(target_.GetLog().empty());
}

TEST_F(FigureImagesTest, APointsNewColourShowsAtItsNextDrawing) {
    const ktItemWeakRef point = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktPointImage image(ktItemImage::kPointSize);
    ktDisplayProperties& properties = ktItemLock<ktItem>(point)->GetDisplayProperties();
    // Back and forth, and through more colours than a figure's points usually have.
    const ktColour colours[] = {ktColour(200, 0, 0), ktColour(0, 0, 200), ktColour(200, 0, 0),
                                ktColour(1, 2, 3),   ktColour(4, 5, 6),   ktColour(7, 8, 9),
                                ktColour(10, 11, 12), ktColour(13, 14, 15), ktColour(16, 17, 18),
                                ktColour(19, 20, 21), ktColour(0, 0, 200)};
    for (const ktColour& colour : colours) {
        properties.SetPointColor(colour);
        const std::string html = Html(colour);
        SCOPED_TRACE(html);
        DrawRecorded(image, point);
        ASSERT_EQ(target_.GetLog().size(), 1u);
        EXPECT_NE(target_.GetLog()[0].find("pen=" + html + "/2 brush=" + html), std::string::npos)
            << target_.GetLog()[0];
        ExpectCallersPenAndBrush();
    }
}

TEST_F(FigureImagesTest, ASegmentsMidpointWinsThePickWithinHalfTheBoxPlusThree) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(4, 0), HBReal(0.0));
    const ktItemWeakRef segment = document_.AddLineSegment(a, b);
    const ktLineSegmentImage image;
    const ktItemLock<ktItem> item(segment);
    // Midpoint (288, 192); a box of width 10 has its centre at ((2x + 9) / 2, (2y + 9) / 2).
    EXPECT_EQ(image.GetCategory(item.Get(), &view_, wxRect(292, 188, 10, 10)),
              kSegmentMidpointCategory) << "8 pixels away";
    EXPECT_EQ(image.GetCategory(item.Get(), &view_, wxRect(293, 188, 10, 10)),
              ktItemCategory::kCurve) << "9 pixels away";
    EXPECT_EQ(image.GetCategory(item.Get(), &view_, wxRect(283, 187, 10, 10)),
              kSegmentMidpointCategory);
    EXPECT_EQ(image.GetCategory(nullptr, &view_, wxRect(283, 187, 10, 10)),
              ktItemCategory::kNone);
    EXPECT_EQ(image.GetCategory(item.Get(), nullptr, wxRect(283, 187, 10, 10)),
              ktItemCategory::kCurve);
}

TEST_F(FigureImagesTest, InfiniteLinesRunAcrossTheDCsViewRectangle) {
    // y = 2, on the device y = 96.
    const ktItemWeakRef line = document_.AddLineInfinite(
        s_line(s_vector(HBReal(0.0), HBReal(1.0)), HBReal(-2.0)), {});
    const ktItemWeakRef outside = document_.AddLineInfinite(
        s_line(s_vector(HBReal(0.0), HBReal(1.0)), HBReal(-100000.0)), {});
    const ktLineInfiniteImage image;

    // Without a view rectangle the DC's is (-100, -100, 100000, 100000).
    EXPECT_EQ(DrawRecorded(image, line), std::set<int>{1});
    EXPECT_EQ(LinesStartingWith(target_, "line -100,96 99899,96").size(), 1u)
        << target_.GetLogText();
    ExpectCallersPenAndBrush();

    dc_.SetViewRect(wxRect(0, 0, 400, 300));
    DrawRecorded(image, line);
    EXPECT_EQ(LinesStartingWith(target_, "line 0,96 399,96").size(), 1u) << target_.GetLogText();

    EXPECT_TRUE(DrawRecorded(image, outside).empty());
    EXPECT_TRUE(target_.GetLog().empty());
    EXPECT_EQ(services_->axisTicksDrawn, 0);
}

TEST_F(FigureImagesTest, AxesRunAcrossTheCanvasAndGetTicksWhenLevelOrUpright) {
    const ktItemWeakRef horizontal = document_.AddHorizontalAxis();
    const ktItemWeakRef vertical = document_.AddVerticalAxis();
    const ktLineAxisImage image;
    // The DC's view reaches beyond the canvas; the axis spans the canvas only.
    dc_.SetViewRect(wxRect(-100, -100, 1000, 1000));

    EXPECT_EQ(DrawRecorded(image, horizontal), std::set<int>{0});
    EXPECT_EQ(LinesStartingWith(target_, "line 0,192 399,192").size(), 1u)
        << target_.GetLogText();
    EXPECT_EQ(services_->axisTicksDrawn, 1);
    EXPECT_EQ(services_->lastAxisOrientation, 1);

    EXPECT_EQ(DrawRecorded(image, vertical), std::set<int>{0});
    EXPECT_EQ(LinesStartingWith(target_, "line 192,0 192,399").size() +
                  LinesStartingWith(target_, "line 192,399 192,0").size(),
              1u) << target_.GetLogText();
    EXPECT_EQ(services_->axisTicksDrawn, 2);
    EXPECT_EQ(services_->lastAxisOrientation, 2);
    ExpectCallersPenAndBrush();

    // The infinite-line image draws no axis, at a trial value neither.
    const ktLineInfiniteImage lineImage;
    EXPECT_TRUE(DrawRecorded(lineImage, horizontal).empty());
    lineImage.DrawDragged(&dc_, &view_, horizontal, nullptr, SymScalar(2.0), HBReal(1.0));
    EXPECT_TRUE(target_.GetLog().empty());
}

TEST_F(FigureImagesTest, APolygonIsFilledOutlinedAndClippedToTheViewRegion) {
    const auto [a, b, c, polygon] = AddTriangle(At(0, 0), At(4, 0), At(0, 3));
    ASSERT_FALSE(polygon.expired());
    const ktPolygonImage image;
    const ktDisplayProperties& properties = ktItemLock<ktItem>(polygon)->GetDisplayProperties();

    EXPECT_EQ(DrawRecorded(image, polygon), std::set<int>{1});
    const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon ");
    ASSERT_EQ(polygons.size(), 1u) << target_.GetLogText();
    // The three vertices in order (the boundary may start at any of them).
    const std::string drawn = polygons[0];
    EXPECT_NE(drawn.find("192,192"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("384,192"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("192,48"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("pen=" + Html(properties.GetLineColor(kPolygonDisplayKind))),
              std::string::npos) << drawn;
    EXPECT_NE(drawn.find("brush=" + Html(properties.GetFillColor(kPolygonDisplayKind))),
              std::string::npos) << drawn;
    ExpectCallersPenAndBrush();
    // Picked inside its region, as a solid polygon.
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(230, 150, 3, 3), 1));

    // Zoomed in, the region is cut to the view region (the view rectangle grown by 50).
    dc_.SetViewRect(wxRect(0, 0, 200, 200));
    DrawRecorded(image, polygon);
    const std::vector<std::string> clipped = LinesStartingWith(target_, "polygon ");
    ASSERT_EQ(clipped.size(), 1u);
    std::istringstream points(clipped[0].substr(8));
    std::string point;
    int count = 0;
    while (points >> point && point.find(',') != std::string::npos &&
           point.rfind("pen=", 0) != 0) {
        const int x = std::stoi(point.substr(0, point.find(',')));
        const int y = std::stoi(point.substr(point.find(',') + 1));
        EXPECT_LE(x, 250) << clipped[0];
        EXPECT_GE(y, -50) << clipped[0];
        ++count;
    }
    EXPECT_GE(count, 3);
}

TEST_F(FigureImagesTest, APolygonAtATrialValueGoesThroughItsVertices) {
    const auto [a, b, c, polygon] = AddTriangle(At(0, 0), At(4, 0), At(0, 3));
    const ktPolygonImage image;
    target_.ClearLog();
    image.DrawDragged(&dc_, &view_, polygon, nullptr, SymScalar(2.0), HBReal(5.0));
    const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon ");
    ASSERT_EQ(polygons.size(), 1u) << target_.GetLogText();
    EXPECT_NE(polygons[0].find("384,192"), std::string::npos) << polygons[0];
    // A point is no polygon.
    target_.ClearLog();
    image.DrawDragged(&dc_, &view_, a, nullptr, SymScalar(2.0), HBReal(5.0));
    EXPECT_TRUE(target_.GetLog().empty());
}

TEST_F(FigureImagesTest, PointsAndPolygonsFollowAVariableToItsTrialValue) {
    const auto [a, b, c, polygon] = AddTriangle(At(0, 0), At(4, 0), At(0, 3));
    ktItemLock<ktItem>(a)->GetDisplayProperties().SetPointSize(3);
    // The first point's x is one of the engine's variables.
    const SymScalar x = SymbolicPositionOf(document_.GetEngineObject(a).get()).X();

    const ktPointImage pointImage(ktItemImage::kPointSize);
    target_.ClearLog();
    pointImage.DrawDragged(&dc_, &view_, a, nullptr, x, HBReal(1.0));
    EXPECT_EQ(LinesStartingWith(target_, "ellipse 237,189,6x6").size(), 1u)
        << target_.GetLogText();
    ExpectCallersPenAndBrush();
    // Where a coordinate is not finite, nothing.
    target_.ClearLog();
    pointImage.DrawDragged(&dc_, &view_, a, nullptr, x, HBReal::Reciprocal(HBReal(0.0)));
    EXPECT_TRUE(target_.GetLog().empty()) << target_.GetLogText();

    const ktPolygonImage polygonImage;
    target_.ClearLog();
    polygonImage.DrawDragged(&dc_, &view_, polygon, nullptr, x, HBReal(1.0));
    const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon ");
    ASSERT_EQ(polygons.size(), 1u) << target_.GetLogText();
    EXPECT_NE(polygons[0].find("240,192"), std::string::npos) << polygons[0];
    EXPECT_EQ(polygons[0].find("192,192"), std::string::npos) << polygons[0];
    // The document's figure itself did not move.
    EXPECT_DOUBLE_EQ(ktItemLock<ktItem>(a)->GetPositionOrOrigin().x.GetValue(), 0.0);
}

TEST_F(FigureImagesTest, APolygonSideAlongAnArcFollowsTheCurveAndStraightSidesGiveTheirFirstEnd) {
    // The quarter of the circle of radius 2 about the origin from (0, -2) to (2, 0), closed
    // by two straight sides through the centre.
    const ktItemWeakRef centre = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef circle = document_.AddCircle(centre, document_.AddPoint(At(0, 2), HBReal(0.0)));
    ktItemWeakRef first = document_.AddPoint(At(0, -2), HBReal(0.0));
    ktItemWeakRef second = document_.AddPoint(At(2, 0), HBReal(0.0));
    const ktItemWeakRef arc = document_.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second);
    ASSERT_FALSE(arc.expired());
    document_.Recompute(false);
    const ktItemWeakRef polygon = document_.AddPolygon(
        std::vector<ktDoc::PolygonEdge>{{first, second, arc, 1}, {second, centre, {}, 0}, {centre, first, {}, 0}},
        {first.lock(), second.lock(), centre.lock()});
    const ktItemLock<ktPolygon> item(polygon);
    ASSERT_TRUE(item);
    // Seen whole, at a resolution of 0.01 world units.
    std::vector<s_point> outline;
    item->BuildOutline(outline, s_region(HBReal(-5.0), HBReal(-5.0), HBReal(5.0), HBReal(5.0)), HBReal(0.01));
    ASSERT_GT(outline.size(), 10u);
    // The run along the arc from one end to the other, every point on the circle, then
    // the centre as the first end of the side back to the start.
    const auto near = [](const s_point& p, double x, double y) {
        return std::abs(p.x.GetValue() - x) < 1e-9 && std::abs(p.y.GetValue() - y) < 1e-9;
    };
    EXPECT_TRUE(near(outline.front(), 0, -2));
    EXPECT_TRUE(near(outline[outline.size() - 3], 2, 0));
    EXPECT_TRUE(near(outline[outline.size() - 2], 2, 0)) << "the straight side from the arc's end";
    EXPECT_TRUE(near(outline.back(), 0, 0));
    for (std::size_t k = 0; k + 2 < outline.size(); ++k)
        EXPECT_NEAR(std::hypot(outline[k].x.GetValue(), outline[k].y.GetValue()), 2.0, 1e-9) << k;
}

TEST_F(FigureImagesTest, TheStandardSetHoldsTheFigureAndDistanceImages) {
    const ktItemImageSet images = MakeStandardItemImages();
    for (ktImageClass slot :
         {ktImageClass::kPoint, ktImageClass::kPolygon, ktImageClass::kLineSegment,
          ktImageClass::kLineInfinite, ktImageClass::kLineAxis, ktImageClass::kDistanceAnnotation,
          ktImageClass::kDistanceConstraint, ktImageClass::kDistanceMeasure}) {
        SCOPED_TRACE(GetImageClassName(slot));
        EXPECT_NE(images.GetImage(slot), nullptr);
    }
    EXPECT_EQ(images.GetImage(ktImageClass::kPoint)->GetSize(), ktItemImage::kPointSize);
    EXPECT_EQ(images.GetImage(ktImageClass::kLineSegment)->GetSize(), ktItemImage::kDefaultSize);
    EXPECT_EQ(images.CountImages(), 59);
    EXPECT_NE(std::dynamic_pointer_cast<ktPlotBoxImage>(images.GetImage(ktImageClass::kPlotBox)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ktTableBoxImage>(images.GetImage(ktImageClass::kTableBox)), nullptr);
    for (ktImageClass slot : {ktImageClass::kRotation, ktImageClass::kDilation, ktImageClass::kReflection,
                              ktImageClass::kTranslation})
        EXPECT_NE(images.GetImage(slot), nullptr) << GetImageClassName(slot);
    EXPECT_NE(images.GetImage(ktImageClass::kTangency), nullptr);
    EXPECT_NE(images.GetImage(ktImageClass::kNgon), nullptr);
    EXPECT_NE(images.GetImage(ktImageClass::kText), nullptr);
    EXPECT_NE(images.GetImage(ktImageClass::kPicture), nullptr);
    EXPECT_NE(images.GetImage(ktImageClass::kCurveApproximation), nullptr);
    for (ktImageClass slot : {ktImageClass::kEquationConstraint, ktImageClass::kEquationMeasure,
                              ktImageClass::kFunctionEquationConstraint})
        EXPECT_NE(images.GetImage(slot), nullptr) << GetImageClassName(slot);
    for (ktImageClass slot : {ktImageClass::kLabel, ktImageClass::kConic, ktImageClass::kIncidence,
                              ktImageClass::kPointProportional, ktImageClass::kPerpendicular,
                              ktImageClass::kPerpendicularAnnotation, ktImageClass::kCongruenceAnnotation,
                              ktImageClass::kCongruenceConstraint, ktImageClass::kParallelAnnotation,
                              ktImageClass::kParallelConstraint})
        EXPECT_NE(images.GetImage(slot), nullptr) << GetImageClassName(slot);
    for (ktImageClass slot : {ktImageClass::kExpression, ktImageClass::kExpressionAnnotation})
        EXPECT_NE(images.GetImage(slot), nullptr) << GetImageClassName(slot);
}

}  // namespace test_figure_images
}  // namespace qb

namespace qb {
namespace test_figure_images {

TEST_F(FigureImagesTest, GoldenLogsOfPointLineAxisAndPolygon) {
    ktDisplayProperties::InitFactoryDefaults();
    const auto [a, b, c, polygon] = AddTriangle(At(0, 0), At(4, 0), At(0, 3));
    const ktItemWeakRef line = document_.AddLineInfinite(
        s_line(s_vector(HBReal(1.0), HBReal(0.0)), HBReal(-1.0)), {});  // x = 1
    const ktItemWeakRef axis = document_.AddHorizontalAxis();
    dc_.SetViewRect(wxRect(0, 0, 400, 400));
    std::string log;
    for (const auto& [image, item] :
         std::vector<std::pair<std::shared_ptr<ktItemImage>, ktItemWeakRef>>{
             {std::make_shared<ktPointImage>(ktItemImage::kPointSize), c},
             {std::make_shared<ktLineInfiniteImage>(), line},
             {std::make_shared<ktLineAxisImage>(), axis},
             {std::make_shared<ktPolygonImage>(), polygon}}) {
        DrawRecorded(*image, item);
        log += target_.GetLogText();
    }
    // The vertex (0, 3) as a disc of radius 3 with its 2-pixel rim; the line x = 1 and
    // the axis across the view; the polygon in the line pen, filled with the hatch colour
    // at the alpha of transparency 40 ((100 - 40) x 255 / 100 = 0x99).
    EXPECT_EQ(log,
              "ellipse 189,45,6x6 pen=#0000FF/2 brush=#0000FF\n"
              "line 240,0 240,399 pen=#000000/2 brush=#040506\n"
              "line 0,192 399,192 pen=#000000/1 brush=#040506\n"
              "polygon 192,192 384,192 192,48 pen=#000000/1 brush=#C0C0C099\n");
    EXPECT_EQ(services_->lastAxisOrientation, 1);
    ExpectCallersPenAndBrush();
}

}  // namespace test_figure_images
}  // namespace qb
