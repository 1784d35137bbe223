// The radius, area and perimeter measures and the vector, drawn for real items of a real
// document on the recording DC (their marks are sized by the item's font, which needs the
// display): what each hands the toolkit, in which layers, what it leaves set on the DC,
// and which targets their parts give.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "doc/items/attached_item.h"
#include "doc/items/circle.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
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
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_target.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/values/area_perimeter_image.h"
#include "ui/views/values/radius_images.h"
#include "ui/views/vector_images.h"

namespace qb {
namespace test_measure_images {

using views_test::At;
using views_test::PlaceLabel;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

constexpr int kReal = ktItemSymbolicResult::kRealMode;

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward. The
// items' text font has a character width of 7 pixels on the display.
class MeasureImagesTest : public views_test::RecordedDrawingTest {
protected:
    // The circle about the origin through (r, 0).
    ktItemWeakRef AddCircle(double r) {
        const ktItemWeakRef c = document_.AddPoint(At(0, 0), HBReal(0.0));
        const ktItemWeakRef p = document_.AddPoint(At(r, 0), HBReal(0.0));
        return document_.AddCircle(c, p);
    }
    ktItemWeakRef AddRadius(const ktItemWeakRef& circle, const s_point& label) {
        const ktItemWeakRef radius =
            document_.AddCircleRadiusMeasure(circle, kReal, nullptr, nullptr, false);
        PlaceLabel(radius, label);
        return radius;
    }
};

// --- Circle radius ---------------------------------------------------------------------

TEST_F(MeasureImagesTest, GoldenLogOfARadiusMeasureInsideItsCircle) {
    const ktItemWeakRef circle = AddCircle(2.0);  // 96 pixels
    const ktItemWeakRef radius = AddRadius(circle, At(1, 0));
    ASSERT_FALSE(radius.expired());
    EXPECT_EQ(DrawRecorded(ktCircleRadiusMeasureImage(), radius), (std::set<int>{0, 1}));
    // The value centred on (240, 192), 41 pixels wide; the radius broken 24.5 pixels
    // either side of it (half its width plus trunc(3.5 + 1)); one filled head of side
    // trunc(2.5 x 7) = 17 at 15 degrees on the circle, pointing outwards.
    EXPECT_EQ(target_.GetLogText(),
              "text \"m\" 220,181 pen=#000000/1 brush=transparent\n"
              "text \"0\" 227,188 pen=#000000/1 brush=transparent\n"
              "text \"=\" 240,181 pen=#000000/1 brush=transparent\n"
              "text \"2\" 254,186 pen=#000000/1 brush=transparent\n"
              "line 192,192 216,192 pen=#8C8C8C/1 brush=#8C8C8C\n"
              "line 288,192 265,192 pen=#8C8C8C/1 brush=#8C8C8C\n"
              "polygon 288,192 272,188 272,196 pen=#8C8C8C/1 brush=#8C8C8C\n");
    ExpectCallersPenAndBrush();
}

TEST_F(MeasureImagesTest, TheRadiusLineTurnsWithTheLabelAndLeavesWhenTheValueDoesNotFit) {
    const ktItemWeakRef circle = AddCircle(2.0);
    const ktItemWeakRef radius = AddRadius(circle, At(0, 1));
    const ktCircleRadiusMeasureImage image;
    // Straight up from the centre to the circle at (192, 96), head pointing up.
    DrawRecorded(image, radius);
    EXPECT_EQ(LinesStartingWith(target_, "line 192,192 192,").size(), 1u) << target_.GetLogText();
    EXPECT_EQ(LinesStartingWith(target_, "line 192,96 192,").size(), 1u) << target_.GetLogText();
    EXPECT_EQ(LinesStartingWith(target_, "polygon 192,96 ").size(), 1u) << target_.GetLogText();
    // The circle's defining point stayed where it was.
    s_point through;
    ktItemLock<ktCircleRadius>(radius)->GetRadiusEndPoint(through, 1);
    EXPECT_DOUBLE_EQ(through.x.GetValue(), 2.0);

    // Outside the circle: a leader from the nearest circle point (288, 192) towards the
    // value centred on (336, 192), the head on the circle pointing at the centre.
    PlaceLabel(radius, At(3, 0));
    DrawRecorded(image, radius);
    const std::vector<std::string> lines = LinesStartingWith(target_, "line ");
    ASSERT_EQ(lines.size(), 1u) << target_.GetLogText();
    EXPECT_EQ(lines[0].rfind("line 288,192 ", 0), 0u) << lines[0];
    EXPECT_EQ(LinesStartingWith(target_, "polygon 288,192 304,").size(), 1u)
        << target_.GetLogText();
    ExpectCallersPenAndBrush();

    // A small circle with the label inside: the value does not fit on the radius.
    const ktItemWeakRef small = AddCircle(0.4);  // 19.2 pixels
    const ktItemWeakRef smallRadius = AddRadius(small, At(0.2, 0));
    DrawRecorded(image, smallRadius);
    EXPECT_EQ(LinesStartingWith(target_, "line ").size(), 1u) << target_.GetLogText();
    EXPECT_EQ(LinesStartingWith(target_, "polygon 211,192 ").size(), 1u) << target_.GetLogText();
}

TEST_F(MeasureImagesTest, AHiddenRadiusSymbolLeavesTheValueAloneAndEveryPartNamesTheOutput) {
    const ktItemWeakRef circle = AddCircle(2.0);
    const ktItemWeakRef radius = AddRadius(circle, At(1, 0));
    ktItemLock<ktItem>(radius)->GetDisplayProperties().SetHideSymbol(true);
    const ktCircleRadiusMeasureImage image;
    EXPECT_EQ(DrawRecorded(image, radius), std::set<int>{1});
    EXPECT_TRUE(LinesStartingWith(target_, "line ").empty()) << target_.GetLogText();
    ExpectCallersPenAndBrush();

    EXPECT_EQ(image.GetEditKind(), -1);
    const wxRect bounds(10, 20, 30, 40);
    for (int part : {-1, 0, 1}) {
        const auto target = image.CreateTarget(radius, bounds, part);
        ASSERT_TRUE(std::dynamic_pointer_cast<ktOutputNameTarget>(target)) << part;
        const auto request = target->CreateEditRequest(&document_);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->GetKind(), ktEditRequest::kOutputName);
        EXPECT_EQ(request->GetRect(), bounds);
    }
    // The base image (a solver's radius) opens nothing and names no output.
    const ktCircleRadiusImage plain;
    EXPECT_EQ(plain.GetEditKind(), -1);
    EXPECT_FALSE(plain.CreateTarget(radius, bounds, 1)->CreateEditRequest(&document_));
}

TEST_F(MeasureImagesTest, RadiusImagesDrawNothingForOtherItems) {
    const ktItemWeakRef circle = AddCircle(2.0);
    const ktCircleRadiusMeasureImage image;
    EXPECT_TRUE(DrawRecorded(image, circle).empty());
    EXPECT_TRUE(DrawRecorded(image, ktItemWeakRef()).empty());
    const ktItemWeakRef radius = AddRadius(circle, At(1, 0));
    image.Draw(nullptr, &view_, radius);
    image.Draw(&dc_, nullptr, radius);
    EXPECT_TRUE(target_.GetLog().empty());
}

// --- Area and perimeter ------------------------------------------------------------------

TEST_F(MeasureImagesTest, GoldenLogsOfAreaAndPerimeterMeasures) {
    const ktItemWeakRef circle = AddCircle(1.0);
    const ktItemWeakRef area = document_.AddAreaMeasure(circle, kReal, nullptr, nullptr, false);
    const ktItemWeakRef perimeter =
        document_.AddPerimeterMeasure(circle, kReal, nullptr, nullptr, false);
    ASSERT_FALSE(area.expired());
    ASSERT_FALSE(perimeter.expired());
    PlaceLabel(area, At(2, 2));
    PlaceLabel(perimeter, At(2, -2));
    const ktAreaPerimeterMeasureImage image;
    // The value centred on (288, 96); left of it a pentagon of side 2 x 7 standing on its
    // base from V0 = (240 - 14 x 1.618, 96 + 14 x 1.538 / 2) = (217.3, 106.8), filled in
    // the Calculation kind's line colour, with the black one-pixel pen.
    EXPECT_EQ(DrawRecorded(image, area), std::set<int>{1});
    EXPECT_EQ(target_.GetLogText(),
              "polygon 217,107 213,93 224,85 236,93 231,107 pen=#000000/1 brush=#8C8C8C\n"
              "text \"m\" 240,85 pen=#000000/1 brush=transparent\n"
              "text \"0\" 247,92 pen=#000000/1 brush=transparent\n"
              "text \"=\" 260,85 pen=#000000/1 brush=transparent\n"
              "text \"3\" 274,90 pen=#000000/1 brush=transparent\n"
              "text \".\" 281,90 pen=#000000/1 brush=transparent\n"
              "text \"1\" 288,90 pen=#000000/1 brush=transparent\n"
              "text \"4\" 295,90 pen=#000000/1 brush=transparent\n"
              "text \"1\" 302,90 pen=#000000/1 brush=transparent\n"
              "text \"5\" 309,90 pen=#000000/1 brush=transparent\n"
              "text \"9\" 316,90 pen=#000000/1 brush=transparent\n"
              "text \"2\" 323,90 pen=#000000/1 brush=transparent\n"
              "text \"7\" 330,90 pen=#000000/1 brush=transparent\n");
    ExpectCallersPenAndBrush();
    // The perimeter's pentagon is outlined only; 2 pi for the unit circle.
    EXPECT_EQ(DrawRecorded(image, perimeter), std::set<int>{1});
    EXPECT_EQ(target_.GetLogText(),
              "polygon 217,299 213,285 224,277 236,285 231,299 pen=#000000/1 brush=transparent\n"
              "text \"m\" 240,277 pen=#000000/1 brush=transparent\n"
              "text \"1\" 247,284 pen=#000000/1 brush=transparent\n"
              "text \"=\" 260,277 pen=#000000/1 brush=transparent\n"
              "text \"6\" 274,282 pen=#000000/1 brush=transparent\n"
              "text \".\" 281,282 pen=#000000/1 brush=transparent\n"
              "text \"2\" 288,282 pen=#000000/1 brush=transparent\n"
              "text \"8\" 295,282 pen=#000000/1 brush=transparent\n"
              "text \"3\" 302,282 pen=#000000/1 brush=transparent\n"
              "text \"1\" 309,282 pen=#000000/1 brush=transparent\n"
              "text \"8\" 316,282 pen=#000000/1 brush=transparent\n"
              "text \"5\" 323,282 pen=#000000/1 brush=transparent\n"
              "text \"3\" 330,282 pen=#000000/1 brush=transparent\n");
    ExpectCallersPenAndBrush();
}

TEST_F(MeasureImagesTest, AShapeMeasureIsPickedOnItsSymbolAndNamesItsOutput) {
    const ktItemWeakRef circle = AddCircle(1.0);
    const ktItemWeakRef area = document_.AddAreaMeasure(circle, kReal, nullptr, nullptr, false);
    PlaceLabel(area, At(2, 0));
    const ktAreaPerimeterMeasureImage image;
    DrawRecorded(image, area);
    // The filled pentagon left of the value (centred on (288, 192)) is part of the item.
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(222, 190, 3, 3), 1));
    EXPECT_FALSE(dc_.GetShapeSet().HitLayer(wxRect(200, 190, 3, 3), 1));

    EXPECT_EQ(image.GetEditKind(), -1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ktOutputNameTarget>(
        image.CreateTarget(area, wxRect(1, 2, 3, 4), 1)));
    EXPECT_TRUE(DrawRecorded(image, circle).empty());
}

// --- Vectors -----------------------------------------------------------------------------

TEST_F(MeasureImagesTest, GoldenLogOfAVectorAndItsShortForm) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(2, 1), HBReal(0.0));
    const ktItemWeakRef vector = document_.AddVector(a, b);
    ASSERT_FALSE(vector.expired());
    const ktVectorImage image;
    // The shaft, then the arrow routine's shaft and its head: half-width trunc(0.8 x 7) = 5,
    // length trunc(3.2 x 7) = 22, filled in the Vector kind's line colour.
    EXPECT_EQ(DrawRecorded(image, vector), std::set<int>{1});
    EXPECT_EQ(target_.GetLogText(),
              "line 192,192 288,144 pen=#000000/2 brush=#000000\n"
              "line 192,192 288,144 pen=#000000/2 brush=#000000\n"
              "polygon 288,144 266,149 271,158 pen=#000000/2 brush=#000000\n");
    ExpectCallersPenAndBrush();

    // Shorter on the screen than the 22-pixel head: the shaft alone.
    const ktItemWeakRef c = document_.AddPoint(At(0.3, 0), HBReal(0.0));
    const ktItemWeakRef shortVector = document_.AddVector(a, c);
    DrawRecorded(image, shortVector);
    EXPECT_EQ(target_.GetLogText(), "line 192,192 206,192 pen=#000000/2 brush=#000000\n");
    EXPECT_EQ(image.GetEditKind(), -1);
}

TEST_F(MeasureImagesTest, AVectorAtATrialValueFollowsItsEnds) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(2, 1), HBReal(0.0));
    const ktItemWeakRef vector = document_.AddVector(a, b);
    const ktVectorImage image;
    const SymScalar x = SymbolicPositionOf(document_.GetEngineObject(a).get()).X();
    target_.ClearLog();
    image.DrawDragged(&dc_, &view_, vector, nullptr, x, HBReal(1.0));
    EXPECT_EQ(LinesStartingWith(target_, "line 240,192 ").size(), 2u) << target_.GetLogText();
    ExpectCallersPenAndBrush();
    target_.ClearLog();
    image.DrawDragged(&dc_, &view_, vector, nullptr, x, HBReal::Reciprocal(HBReal(0.0)));
    EXPECT_TRUE(target_.GetLog().empty()) << target_.GetLogText();
    // A segment is no vector.
    const ktItemWeakRef segment =
        document_.AddLineSegment(a, document_.AddPoint(At(-1, 1), HBReal(0.0)));
    EXPECT_TRUE(DrawRecorded(image, segment).empty());
}

TEST_F(MeasureImagesTest, TheStandardSetDrawsRadiiShapeMeasuresAndVectors) {
    const ktItemWeakRef circle = AddCircle(1.0);
    const ktItemWeakRef radius = AddRadius(circle, At(0.5, 0));
    const ktItemWeakRef area = document_.AddAreaMeasure(circle, kReal, nullptr, nullptr, false);
    const ktItemWeakRef perimeter =
        document_.AddPerimeterMeasure(circle, kReal, nullptr, nullptr, false);
    const ktItemWeakRef vector = document_.AddVector(document_.AddPoint(At(0, 0), HBReal(0.0)),
                                                     document_.AddPoint(At(1, 1), HBReal(0.0)));
    const ktItemImageSet images = MakeStandardItemImages();
    EXPECT_TRUE(dynamic_cast<const ktCircleRadiusMeasureImage*>(images.GetItemImage(radius).get()));
    EXPECT_TRUE(dynamic_cast<const ktAreaPerimeterMeasureImage*>(images.GetItemImage(area).get()));
    EXPECT_EQ(images.GetItemImage(area), images.GetItemImage(perimeter));
    EXPECT_TRUE(dynamic_cast<const ktVectorImage*>(images.GetItemImage(vector).get()));
}

}  // namespace test_measure_images
}  // namespace qb
