// The circle image drawn for real circles of a real document on the recording DC: the
// box it hands the clipping routine, its fill and outline, the outline-only trial drawing
// and the whole-pixel arc of the curve-tracing mode.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <wx/app.h>

#include "doc/items/circle.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/regular_ngons.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/circle_images.h"
#include "ui/views/item_image_set.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_circle_images {

using views_test::At;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward.
class CircleImageTest : private views_test::ToolkitForTest, public views_test::RecordedDrawingTest {
protected:
    ktItemWeakRef AddCircle(const s_point& centre, const s_point& through) {
        const ktItemWeakRef c = document_.AddPoint(centre, HBReal(0.0));
        const ktItemWeakRef p = document_.AddPoint(through, HBReal(0.0));
        centre_ = c;
        return document_.AddCircle(c, p);
    }

    std::set<int> DrawRecorded(const ktItemWeakRef& item) {
        return RecordedDrawingTest::DrawRecorded(image_, item);
    }

    const ktCircleImage image_{};
    ktItemWeakRef centre_;
};

TEST_F(CircleImageTest, GoldenLogOfAFilledCircleInLayerOne) {
    const ktItemWeakRef circle = AddCircle(At(0, 0), At(0.6, 0.8));  // radius 1: 48 pixels
    ASSERT_FALSE(circle.expired());
    EXPECT_EQ(DrawRecorded(circle), std::set<int>{1});
    // The Circle kind's defaults: a 2-pixel line and no fill.
    EXPECT_EQ(target_.GetLogText(), "ellipse 144,144,96x96 pen=#000000/2 brush=transparent\n");
    ExpectCallersPenAndBrush();
    EXPECT_FALSE(dc_.GetShapeSet().HitLayer(wxRect(190, 190, 4, 4), 1)) << "only its rim";
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(142, 190, 4, 4), 1));

    // A filled disc is picked inside, not only on its rim.
    ktItemLock<ktItem>(circle)->GetDisplayProperties().SetFillStyle(wxBRUSHSTYLE_SOLID);
    DrawRecorded(circle);
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(190, 190, 4, 4), 1));
    EXPECT_FALSE(dc_.GetShapeSet().HitLayer(wxRect(100, 100, 4, 4), 1));
}

TEST_F(CircleImageTest, TransparencyAndPenFollowTheItemAndTheZoom) {
    const ktItemWeakRef circle = AddCircle(At(0, 0), At(1, 0));
    ktDisplayProperties& properties = ktItemLock<ktItem>(circle)->GetDisplayProperties();
    properties.SetFillColor(ktColour(10, 20, 30));
    properties.SetLineWidth(2);
    properties.SetFillStyle(wxBRUSHSTYLE_SOLID);
    struct Case {
        int transparency;
        double scale;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1.0, "ellipse 144,144,96x96 pen=#000000/2 brush=#0A141E\n"},
        {100, 1.0, "ellipse 144,144,96x96 pen=#000000/2 brush=#0A141E00\n"},
        {0, 2.5, "ellipse 144,144,96x96 pen=#000000/5 brush=#0A141E\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        properties.SetTransparency(c.transparency);
        services_->scale = HBReal(c.scale);
        DrawRecorded(circle);
        EXPECT_EQ(target_.GetLogText(), c.expected);
    }
}

TEST_F(CircleImageTest, ACircleLargerThanTheViewIsClippedNotDropped) {
    // Radius 10 units: 480 pixels about the origin, reaching past every edge of the view.
    const ktItemWeakRef circle = AddCircle(At(0, 0), At(10, 0));
    ktDisplayProperties& properties = ktItemLock<ktItem>(circle)->GetDisplayProperties();
    properties.SetFillColor(ktColour(10, 20, 30));
    properties.SetFillStyle(wxBRUSHSTYLE_SOLID);
    EXPECT_FALSE(DrawRecorded(circle).empty());
    EXPECT_TRUE(LinesStartingWith(target_, "ellipse ").empty()) << target_.GetLogText();
    // The filled interior covers the view as one clipped polygon.
    EXPECT_EQ(LinesStartingWith(target_, "polygon ").size(), 1u) << target_.GetLogText();
    ExpectCallersPenAndBrush();

    // Unfilled, the interior leaves no ink: it is filed for picking but not drawn.
    properties.SetFillStyle(wxBRUSHSTYLE_TRANSPARENT);
    EXPECT_FALSE(DrawRecorded(circle).empty());
    EXPECT_TRUE(LinesStartingWith(target_, "polygon ").empty()) << target_.GetLogText();
    ExpectCallersPenAndBrush();
}

TEST_F(CircleImageTest, ATrialValueDrawsTheOutlineWhereTheCentreWouldBe) {
    const ktItemWeakRef circle = AddCircle(At(0, 0), At(1, 0));
    const SymScalar x = SymbolicPositionOf(document_.GetEngineObject(centre_).get()).X();
    target_.ClearLog();
    image_.DrawDragged(&dc_, &view_, circle, nullptr, x, HBReal(1.0));
    // The through-point is held relative to the centre: the whole circle moves a unit.
    ktItemLock<ktItem>(circle)->GetDisplayProperties().SetFillStyle(wxBRUSHSTYLE_SOLID);
    target_.ClearLog();
    image_.DrawDragged(&dc_, &view_, circle, nullptr, x, HBReal(1.0));
    EXPECT_EQ(target_.GetLogText(), "ellipse 192,144,96x96 pen=#000000/2 brush=transparent\n");
    ExpectCallersPenAndBrush();
    // Not finite there: nothing.
    target_.ClearLog();
    image_.DrawDragged(&dc_, &view_, circle, nullptr, x, HBReal::Reciprocal(HBReal(0.0)));
    EXPECT_TRUE(target_.GetLog().empty()) << target_.GetLogText();
    // The figure itself stayed.
    EXPECT_DOUBLE_EQ(ktItemLock<ktItem>(centre_)->GetPositionOrOrigin().x.GetValue(), 0.0);
}

TEST_F(CircleImageTest, TheTracedArcUsesTheWholePixelBox) {
    // 10.6 device pixels of radius: the box is trunc(21.2) = 21 wide, its corner rounded.
    const ktItemWeakRef circle = AddCircle(At(0, 0), At(10.6 / 48.0, 0));
    target_.ClearLog();
    dc_.GetShapeSet() = dvShapeSet();
    dc_.BeginRecording(-1);
    ktCircleImage::DrawArcBetweenAngles(&dc_, &view_, circle, 30.0, 390.0);
    dc_.EndRecording();
    EXPECT_EQ(target_.GetLogText(),
              "elliptic-arc 181,181,21x21 30 390 pen=#000000/2 brush=transparent\n");
    EXPECT_EQ(LayersWithShapes(dc_.GetShapeSet()), std::set<int>{1});
    ExpectCallersPenAndBrush();
}

TEST_F(CircleImageTest, NothingForOtherClassesGoneItemsOrMissingDCs) {
    const ktItemWeakRef circle = AddCircle(At(0, 0), At(1, 0));
    EXPECT_TRUE(DrawRecorded(centre_).empty());
    EXPECT_TRUE(DrawRecorded(ktItemWeakRef()).empty());
    image_.Draw(nullptr, &view_, circle);
    image_.Draw(&dc_, nullptr, circle);
    image_.DrawDragged(&dc_, &view_, centre_, nullptr, SymScalar(2.0), HBReal(1.0));
    ktCircleImage::DrawArcBetweenAngles(&dc_, &view_, centre_, 0.0, 90.0);
    EXPECT_TRUE(target_.GetLog().empty()) << target_.GetLogText();
    EXPECT_EQ(image_.GetEditKind(), -1);
}

TEST_F(CircleImageTest, TheStandardSetDrawsCircles) {
    const ktItemWeakRef circle = AddCircle(At(0, 0), At(1, 0));
    const ktItemImageSet images = MakeStandardItemImages();
    const auto image = images.GetItemImage(circle);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(dynamic_cast<const ktCircleImage*>(image.get()), nullptr);
    EXPECT_EQ(image->GetSize(), ktItemImage::kDefaultSize);
}

}  // namespace test_circle_images
}  // namespace qb
