// What the segment and distance images draw for real items of a real document, on the
// recording DC (their marks are sized by the item's font, which needs the display), and
// one figure drawn into a bitmap: a polygon, its points, a segment with arrowheads and
// the measure of its length, saved as views-pixels/<test>.png for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/image.h>

#include "doc/items/attached_item.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/distance.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/regular_ngons.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_target.h"
#include "ui/views/line_images.h"
#include "ui/views/point_images.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/values/distance_images.h"

namespace qb {
namespace test_figure_drawing {

using views_test::At;
using views_test::PlaceLabel;
using views_test::Html;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward.
constexpr int kCanvas = 400;

// The x of the far end of a logged "line x1,y1 x2,y2 ..." entry.
int SecondX(const std::string& line) {
    const size_t space = line.find(' ', 5);
    return std::stoi(line.substr(space + 1));
}

// The program's own display defaults (distance marks shown, polygons hatched).
class FigureDrawingTest : public views_test::RecordedDrawingTest {
protected:
    FigureDrawingTest() : RecordedDrawingTest(kCanvas) {}

    // A real-valued measure between two points with its label exactly at the world point
    // (constant distance: no clearance added to the stored placement).
    ktItemWeakRef AddMeasure(const ktItemWeakRef& a, const ktItemWeakRef& b,
                             const s_point& label) {
        const ktItemWeakRef measure =
            document_.AddDistanceMeasure(a, b, ktItemSymbolicResult::kRealMode, nullptr, nullptr,
                                         false);
        PlaceLabel(measure, label);
        return measure;
    }
};

TEST_F(FigureDrawingTest, SegmentArrowheadsFollowThePlacement) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(4, 0), HBReal(0.0));
    const ktItemWeakRef segment = document_.AddLineSegment(a, b);
    const ktLineSegmentImage image;
    ktDisplayProperties& properties = ktItemLock<ktItem>(segment)->GetDisplayProperties();
    const std::string line = Html(properties.GetLineColor(kLineDisplayKind));

    // Character width 7: heads of half-width trunc(5.6) = 5 and length trunc(22.4) = 22.
    struct PlacementCase {
        int placement;
        std::vector<std::string> heads;
    };
    const PlacementCase cases[] = {
        {ktSegmentArrowheads::kNone, {}},
        {ktSegmentArrowheads::kStartPoint, {"polygon 192,192 214,197 214,187"}},
        {ktSegmentArrowheads::kEndPoint, {"polygon 384,192 362,187 362,197"}},
        // Straddling the midpoint (288, 192), pointing at the second end.
        {ktSegmentArrowheads::kMidPoint, {"polygon 299,192 277,187 277,197"}},
        {ktSegmentArrowheads::kStartAndEndPoints,
         {"polygon 192,192 214,197 214,187", "polygon 384,192 362,187 362,197"}},
        {5, {}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.placement);
        properties.SetArrowheadSize(c.placement);
        EXPECT_EQ(DrawRecorded(image, segment), std::set<int>{1});
        const std::vector<std::string> lines = LinesStartingWith(target_, "line ");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind("line 192,192 384,192 pen=" + line + "/", 0), 0u) << lines[0];
        const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon");
        ASSERT_EQ(polygons.size(), c.heads.size()) << target_.GetLogText();
        for (size_t i = 0; i < polygons.size(); ++i) {
            EXPECT_EQ(polygons[i].rfind(c.heads[i] + " ", 0), 0u) << polygons[i];
            // Filled in the line colour.
            EXPECT_NE(polygons[i].find("brush=" + line), std::string::npos) << polygons[i];
        }
        // Every head comes with its short shaft.
        EXPECT_EQ(lines.size(), 1 + c.heads.size());
        ExpectCallersPenAndBrush();
    }
}

TEST_F(FigureDrawingTest, ASegmentAtATrialValueAndAVectorDrawnAsASegment) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(2, 1), HBReal(0.0));
    const ktItemWeakRef segment = document_.AddLineSegment(a, b);
    const ktLineSegmentImage image;
    target_.ClearLog();
    image.DrawDragged(&dc_, &view_, segment, nullptr, SymScalar(2.0), HBReal(3.0));
    EXPECT_EQ(LinesStartingWith(target_, "line 192,192 288,144").size(), 1u)
        << target_.GetLogText();
    ExpectCallersPenAndBrush();
    // With the first end's x at 1 the segment starts one unit to the right; the engine
    // holds the second end relative to the first, so the whole segment moves.
    const SymScalar x = SymbolicPositionOf(document_.GetEngineObject(a).get()).X();
    target_.ClearLog();
    image.DrawDragged(&dc_, &view_, segment, nullptr, x, HBReal(1.0));
    EXPECT_EQ(LinesStartingWith(target_, "line 240,192 336,144").size(), 1u)
        << target_.GetLogText();

    // Vectors have a slot of their own (the arrow image); the segment image still draws
    // a vector's shaft when handed one.
    const ktItemWeakRef c = document_.AddPoint(At(4, 2), HBReal(0.0));
    const ktItemWeakRef vector = document_.AddVector(a, c);
    const ktItemImageSet images = MakeStandardItemImages();
    EXPECT_EQ(GetImageClass(vector), ktImageClass::kVector);
    EXPECT_NE(images.GetItemImage(vector), images.GetImage(ktImageClass::kLineSegment));
    EXPECT_EQ(DrawRecorded(image, vector), std::set<int>{1});
    EXPECT_EQ(LinesStartingWith(target_, "line 192,192 384,96").size(), 1u)
        << target_.GetLogText();
    // At a trial value a vector is not an engine segment: nothing.
    target_.ClearLog();
    image.DrawDragged(&dc_, &view_, vector, nullptr, SymScalar(2.0), HBReal(3.0));
    EXPECT_TRUE(target_.GetLog().empty());
}


TEST_F(FigureDrawingTest, AMeasuresDimensionLineIsBrokenAroundItsValueOnTheLabelsSide) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(4, 0), HBReal(0.0));
    const ktDistanceMeasureImage image;
    const ktItemWeakRef measure = AddMeasure(a, b, At(2, 1));
    ktDisplayProperties& properties = ktItemLock<ktItem>(measure)->GetDisplayProperties();
    const std::string heads = Html(properties.GetLineColor(kCalculationDisplayKind));

    struct SideCase {
        const char* what;
        s_point label;
        std::string y;          // of the dimension line on the device
        std::string extension;  // the first extension line, ext = 7 sqrt 2 pixels
    };
    const SideCase cases[] = {
        {"above", At(2, 1), "144", "line 192,182 192,134"},
        {"below: the mark flips", At(2, -1), "240", "line 192,202 192,250"},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceLabel(measure, c.label);
        EXPECT_EQ(DrawRecorded(image, measure), (std::set<int>{0, 1}));
        const std::vector<std::string> first = LinesStartingWith(target_, "line 192," + c.y + " ");
        const std::vector<std::string> second =
            LinesStartingWith(target_, "line 384," + c.y + " ");
        ASSERT_EQ(first.size(), 1u) << target_.GetLogText();
        ASSERT_EQ(second.size(), 1u) << target_.GetLogText();
        // Each piece stops short of the value at the middle (288).
        EXPECT_LT(SecondX(first[0]), 288 - 7) << first[0];
        EXPECT_GT(SecondX(second[0]), 288 + 7) << second[0];
        EXPECT_EQ(LinesStartingWith(target_, c.extension).size(), 1u) << target_.GetLogText();
        // Both heads at the ends, pointing outwards, filled in the Calculation colour.
        const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon ");
        ASSERT_EQ(polygons.size(), 2u) << target_.GetLogText();
        EXPECT_EQ(polygons[0].rfind("polygon 192," + c.y + " ", 0), 0u) << polygons[0];
        EXPECT_EQ(polygons[1].rfind("polygon 384," + c.y + " ", 0), 0u) << polygons[1];
        EXPECT_LT(std::stoi(polygons[0].substr(polygons[0].find(' ', 8) + 1)), 192 + 7 + 1);
        EXPECT_NE(polygons[0].find("brush=" + heads), std::string::npos) << polygons[0];
        // The value is picked as one rectangle around the label position.
        EXPECT_EQ(dc_.GetShapeSet().GetLayerShapes(1).size(), 1u);
        EXPECT_TRUE(dc_.GetShapeSet().GetLayerBounds(1).Contains(288, std::stoi(c.y)));
        ExpectCallersPenAndBrush();
    }
    // The label's size went to the item, in world units.
    const ktItemLock<ktDistance> item(measure);
    EXPECT_GT(item->GetLabelExtent().x.GetValue(), 0.0);

    // HideSymbol leaves the value alone.
    properties.SetHideSymbol(true);
    EXPECT_EQ(DrawRecorded(image, measure), std::set<int>{1});
    EXPECT_TRUE(LinesStartingWith(target_, "polygon").empty());
}

TEST_F(FigureDrawingTest, AShortSegmentGetsItsArrowheadsOutsideOrNoMarkAtAll) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(0.25, 0), HBReal(0.0));  // 12 pixels
    const ktDistanceMeasureImage image;
    const ktItemWeakRef measure = AddMeasure(a, b, At(0.125, 1));

    // The dimension line moves 2 ext (2 x 9.9 pixels) towards the points: y = 164.
    EXPECT_EQ(DrawRecorded(image, measure), (std::set<int>{0, 1}));
    EXPECT_EQ(LinesStartingWith(target_, "line 178,164 192,164").size(), 1u)
        << target_.GetLogText();
    EXPECT_EQ(LinesStartingWith(target_, "line 204,164 218,164").size(), 1u)
        << target_.GetLogText();
    EXPECT_TRUE(LinesStartingWith(target_, "line 192,164 204,164").empty())
        << "no line between the heads";
    const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon ");
    ASSERT_EQ(polygons.size(), 2u) << target_.GetLogText();
    // Pointing inwards: the first head's base lies left of its tip.
    EXPECT_EQ(polygons[0].rfind("polygon 192,164 18", 0), 0u) << polygons[0];
    EXPECT_EQ(polygons[1].rfind("polygon 204,164 21", 0), 0u) << polygons[1];
    // Extension lines from ext off the points to ext beyond the moved line.
    EXPECT_EQ(LinesStartingWith(target_, "line 192,182 192,154").size(), 1u)
        << target_.GetLogText();

    // With the label on the segment there is no room for either layout: the value alone.
    PlaceLabel(measure, At(0.125, 0));
    EXPECT_EQ(DrawRecorded(image, measure), std::set<int>{1});
    EXPECT_TRUE(LinesStartingWith(target_, "polygon").empty()) << target_.GetLogText();
}

TEST_F(FigureDrawingTest, AMeasuredSegmentIsContinuedToTheMark) {
    const ktItemWeakRef p = document_.AddPoint(At(2, 2), HBReal(0.0));
    const ktItemWeakRef s = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef t = document_.AddPoint(At(1, 0), HBReal(0.0));
    const ktItemWeakRef segment = document_.AddLineSegment(s, t);
    const ktItemWeakRef measure =
        document_.AddDistanceMeasure(p, segment, ktItemSymbolicResult::kRealMode, nullptr,
                                     nullptr, false);
    ASSERT_FALSE(measure.expired());
    PlaceLabel(measure, At(3, 1));
    const ktDistanceMeasureImage image;
    DrawRecorded(image, measure);
    // The foot (2, 0) lies beyond the segment's end (1, 0): the segment runs on from
    // there to ext beyond the dimension line at x = 3 (device 336 + 9.9).
    EXPECT_EQ(LinesStartingWith(target_, "line 240,192 346,192").size(), 1u)
        << target_.GetLogText();

    // With the foot on the segment (y = -2, device 288) nothing continues it.
    const ktItemWeakRef u = document_.AddPoint(At(0, -2), HBReal(0.0));
    const ktItemWeakRef v = document_.AddPoint(At(3, -2), HBReal(0.0));
    const ktItemWeakRef other = document_.AddLineSegment(u, v);
    const ktItemWeakRef q = document_.AddPoint(At(1, -3.5), HBReal(0.0));
    const ktItemWeakRef inside =
        document_.AddDistanceMeasure(q, other, ktItemSymbolicResult::kRealMode, nullptr,
                                     nullptr, false);
    ASSERT_NE(inside.lock(), measure.lock());
    PlaceLabel(inside, At(2, -3));
    EXPECT_EQ(DrawRecorded(image, inside), (std::set<int>{0, 1}));
    for (const std::string& line : LinesStartingWith(target_, "line ")) {
        const size_t first = line.find(",288 ");
        EXPECT_FALSE(first != std::string::npos &&
                     line.find(",288 ", first + 1) != std::string::npos)
            << "a piece along the measured segment: " << line;
    }
}

TEST_F(FigureDrawingTest, ValueTargetsAndEditsOfTheThreeRoles) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(4, 0), HBReal(0.0));
    const auto annotation = std::make_shared<ktDistanceAnnotation>(a, b, MUIRef());
    const auto constraint = std::make_shared<ktDistanceConstraint>(HBGObject(), a, b, ktValuePtr());
    const ktItemWeakRef measure = AddMeasure(a, b, At(2, 1));
    const ktDistanceAnnotationImage annotationImage;
    const ktDistanceConstraintImage constraintImage;
    const ktDistanceMeasureImage measureImage;
    const ktDistanceImage plainImage;
    const wxRect bounds(10, 20, 30, 40);

    EXPECT_EQ(annotationImage.GetEditKind(), 1);
    EXPECT_EQ(constraintImage.GetEditKind(), 1);
    EXPECT_EQ(measureImage.GetEditKind(), -1);
    EXPECT_EQ(plainImage.GetEditKind(), -1);
    EXPECT_EQ(plainImage.GetDisplayFlags(), 0);
    EXPECT_EQ(annotationImage.GetDisplayFlags(), 2);
    EXPECT_EQ(constraintImage.GetDisplayFlags(), 2);
    EXPECT_EQ(measureImage.GetDisplayFlags(), 3);

    // The mark (part 0) hands out no request; the value (part 1) the one made with it.
    const auto annotationValue = annotationImage.CreateTarget(annotation, bounds, 1);
    ASSERT_TRUE(annotationValue);
    const auto annotationRequest = annotationValue->CreateEditRequest(&document_);
    ASSERT_TRUE(annotationRequest);
    EXPECT_EQ(annotationRequest->GetKind(), ktEditRequest::kAnnotation);
    EXPECT_EQ(annotationRequest->GetRect(), bounds);
    EXPECT_TRUE(annotationRequest->GetText().empty());
    EXPECT_FALSE(annotationImage.CreateTarget(annotation, bounds, 0)->CreateEditRequest(&document_));

    const auto constraintValue = constraintImage.CreateTarget(constraint, bounds, 1);
    ASSERT_TRUE(constraintValue);
    const auto constraintRequest = constraintValue->CreateEditRequest(&document_);
    ASSERT_TRUE(constraintRequest);
    EXPECT_EQ(constraintRequest->GetKind(), ktEditRequest::kSymbolic);
    EXPECT_EQ(constraintRequest->GetText(), wxString(constraint->GetValueText()));
    EXPECT_FALSE(constraintImage.CreateTarget(constraint, bounds, 0)->CreateEditRequest(&document_));

    // Items of another class get no target from them.
    EXPECT_FALSE(annotationImage.CreateTarget(a, bounds, 1));
    EXPECT_FALSE(constraintImage.CreateTarget(measure, bounds, 1));

    // The measure's every part edits its output name.
    for (int part : {0, 1}) {
        const auto target = measureImage.CreateTarget(measure, bounds, part);
        ASSERT_TRUE(target);
        const auto request = target->CreateEditRequest(&document_);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->GetKind(), ktEditRequest::kOutputName);
    }

    // A constraint's value is a length: positive, a number, not too large.
    services_->answer = kMessageAnswerOk;
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"5"), true),
              ktItemImage::kAcceptEdit);
    EXPECT_TRUE(services_->messages.empty());
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"-3"), true),
              ktItemImage::kRefuseAndKeepEditing);
    ASSERT_EQ(services_->messages.size(), 1u);
    EXPECT_EQ(services_->messages[0].caption, wxString("Input Error"));
    EXPECT_EQ(annotationImage.ValidateEdit(&document_, annotation, views_test::Parse(L"-3"), true),
              ktItemImage::kAcceptEdit);
}

TEST_F(FigureDrawingTest, AnAnnotationWithoutTextStillDrawsItsMark) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(4, 0), HBReal(0.0));
    const auto annotation = std::make_shared<ktDistanceAnnotation>(a, b, MUIRef());
    PlaceLabel(annotation, At(2, 1));
    const ktDistanceAnnotationImage image;
    EXPECT_EQ(LayersWithShapes(dc_.GetShapeSet()).count(0), 0u);
    DrawRecorded(image, annotation);
    EXPECT_EQ(LayersWithShapes(dc_.GetShapeSet()).count(0), 1u);
    // The heads take the annotation's own line colour.
    const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon ");
    ASSERT_EQ(polygons.size(), 2u) << target_.GetLogText();
    EXPECT_NE(polygons[0].find("brush=" + Html(annotation->GetDisplayProperties().GetLineColor(
                                                  kAnnotationDisplayKind))),
              std::string::npos);
    ExpectCallersPenAndBrush();
}

// "Draw a segment, then measure its length", end to end into a bitmap.
TEST_F(FigureDrawingTest, SegmentAndItsLength) {
    const auto [a, b, c, polygon] = AddTriangle(At(0, 0), At(4, 0), At(1, 3));
    const ktItemWeakRef segment = document_.AddLineSegment(a, b);
    ktItemLock<ktItem>(segment)->GetDisplayProperties().SetArrowheadSize(
        ktSegmentArrowheads::kStartAndEndPoints);
    ktItemLock<ktItem>(segment)->GetDisplayProperties().SetLineWidth(2);
    for (const ktItemWeakRef& point : {a, b, c}) {
        ktItemLock<ktItem>(point)->GetDisplayProperties().SetPointSize(4);
    }
    const ktItemWeakRef measure = AddMeasure(a, b, At(2, -1));

    views_test::ItemPicture drawing(kCanvas);
    // In draw order: the region below its sides, the segment, its points, the measure.
    drawing.DrawItems(view_, {polygon, segment, a, b, c, measure});
    const wxImage picture = drawing.Save("SegmentAndItsLength");

    auto isWhite = [&](int x, int y) {
        return picture.GetRed(x, y) == 255 && picture.GetGreen(x, y) == 255 &&
               picture.GetBlue(x, y) == 255;
    };
    auto colourAt = [&](int x, int y) {
        return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
    };
    const ktDisplayProperties& pointLook = ktItemLock<ktItem>(a)->GetDisplayProperties();
    const wxColour pointColour = ToWxColour(pointLook.GetPointColor(kPointDisplayKind));
    // The end points' discs, the vertex above.
    EXPECT_EQ(colourAt(192, 192), pointColour);
    EXPECT_EQ(colourAt(384, 192), pointColour);
    EXPECT_EQ(colourAt(240, 48), pointColour);
    // The segment between them, and its arrowheads filled just inside the ends.
    const wxColour segmentColour = ToWxColour(
        ktItemLock<ktItem>(segment)->GetDisplayProperties().GetLineColor(kLineDisplayKind));
    EXPECT_EQ(colourAt(300, 192), segmentColour);
    EXPECT_EQ(colourAt(206, 190), segmentColour) << "start head";
    EXPECT_EQ(colourAt(370, 194), segmentColour) << "end head";
    // The polygon's (hatched) fill inside, white outside.
    int fill = 0;
    for (int x = 220; x < 240; ++x) {
        for (int y = 140; y < 160; ++y) fill += isWhite(x, y) ? 0 : 1;
    }
    EXPECT_GT(fill, 20);
    EXPECT_TRUE(isWhite(100, 100));
    // The dimension line below the segment, broken around the value at (288, 240).
    EXPECT_FALSE(isWhite(210, 240));
    EXPECT_FALSE(isWhite(366, 240));
    int ink = 0;
    for (int x = 250; x < 330; ++x) {
        for (int y = 228; y < 254; ++y) ink += isWhite(x, y) ? 0 : 1;
    }
    EXPECT_GT(ink, 20) << "the typeset value";
    EXPECT_TRUE(isWhite(288, 300));
}

}  // namespace test_figure_drawing
}  // namespace qb

namespace qb {
namespace test_figure_drawing {

// Everything the segment and measure images hand the toolkit for one small figure, line by
// line: a change here is a change of the picture.
TEST_F(FigureDrawingTest, GoldenLogsOfASegmentAndItsMeasure) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(4, 0), HBReal(0.0));
    const ktItemWeakRef segment = document_.AddLineSegment(a, b);
    ktItemLock<ktItem>(segment)->GetDisplayProperties().SetArrowheadSize(
        ktSegmentArrowheads::kStartAndEndPoints);
    const ktItemWeakRef measure = AddMeasure(a, b, At(2, -1));
    dc_.SetViewRect(wxRect(0, 0, kCanvas, kCanvas));

    // The shaft, then each head with its short shaft: half-width 5 and length 22 for a
    // character width of 7, filled in the line colour.
    DrawRecorded(ktLineSegmentImage(), segment);
    EXPECT_EQ(target_.GetLogText(),
              "line 192,192 384,192 pen=#000000/2 brush=#040506\n"
              "line 214,192 192,192 pen=#000000/2 brush=#000000\n"
              "polygon 192,192 214,197 214,187 pen=#000000/2 brush=#000000\n"
              "line 362,192 384,192 pen=#000000/2 brush=#000000\n"
              "polygon 384,192 362,187 362,197 pen=#000000/2 brush=#000000\n");

    // The value centred on (288, 240); the dimension line broken 24.5 pixels either side
    // of it (half the value's width plus trunc(3.5 + 1)); extension lines from 7 sqrt 2
    // pixels off the points to as far beyond the line; heads of side 7 at 30 degrees.
    DrawRecorded(ktDistanceMeasureImage(), measure);
    EXPECT_EQ(target_.GetLogText(),
              "text \"m\" 268,229 pen=#000000/1 brush=transparent\n"
              "text \"0\" 275,236 pen=#000000/1 brush=transparent\n"
              "text \"=\" 288,229 pen=#000000/1 brush=transparent\n"
              "text \"4\" 302,234 pen=#000000/1 brush=transparent\n"
              "line 192,240 264,240 pen=#8C8C8C/1 brush=#8C8C8C\n"
              "line 384,240 313,240 pen=#8C8C8C/1 brush=#8C8C8C\n"
              "line 192,202 192,250 pen=#8C8C8C/1 brush=#8C8C8C\n"
              "line 384,202 384,250 pen=#8C8C8C/1 brush=#8C8C8C\n"
              "polygon 192,240 198,244 198,237 pen=#8C8C8C/1 brush=#8C8C8C\n"
              "polygon 384,240 378,237 378,244 pen=#8C8C8C/1 brush=#8C8C8C\n");
    ExpectCallersPenAndBrush();
}

}  // namespace test_figure_drawing
}  // namespace qb

namespace qb {
namespace test_figure_drawing {

TEST_F(FigureDrawingTest, ASolverDistanceShowsItsValueFromTheLabelPositionDown) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(4, 0), HBReal(0.0));
    const SymScalar x = SymbolicPositionOf(document_.GetEngineObject(b).get()).X();
    const auto distance = std::make_shared<ktSystemVariableDistance>(a, b, x);
    PlaceLabel(distance, At(2, -1));
    const ktDistanceImage image;
    DrawRecorded(image, distance);
    // Flags 0: the value's top-left corner at the label position (288, 240).
    const wxRect value = dc_.GetShapeSet().GetLayerBounds(1);
    EXPECT_EQ(value.GetTopLeft(), wxPoint(288, 240)) << target_.GetLogText();
    EXPECT_EQ(image.GetEditKind(), -1);
    EXPECT_FALSE(image.CreateTarget(distance, value, 1)->CreateEditRequest(&document_));
}

TEST_F(FigureDrawingTest, TheRecordedSegmentIsPickedAlongItsLength) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(4, 0), HBReal(0.0));
    const ktItemWeakRef segment = document_.AddLineSegment(a, b);
    DrawRecorded(ktLineSegmentImage(), segment);
    const dvShapeSet& shapes = dc_.GetShapeSet();
    EXPECT_TRUE(shapes.HitLayer(wxRect(250, 190, 5, 5), 1));
    EXPECT_FALSE(shapes.HitLayer(wxRect(250, 170, 5, 5), 1));
    EXPECT_EQ(shapes.GetLayersHit(wxRect(250, 190, 5, 5)), std::set<int>{1});
}

}  // namespace test_figure_drawing
}  // namespace qb
