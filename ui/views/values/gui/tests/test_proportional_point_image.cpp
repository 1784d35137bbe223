// A point held at a proportion along a path, drawn for real items of a real document on the
// recording DC: its value in layer 1, the bracketing marks in layer 0 only when the symbol
// is asked for, the marks' geometry along a segment and a circle, and the value edited in
// place through the target of the value part only. Sized by the item's font, which needs
// the display.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "doc/items/display/display_properties.h"
#include "doc/items/values/point_proportional.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_style.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/values/proportional_point_image.h"

namespace qb {
namespace test_proportional_point_image {

using views_test::At;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

double Length(const s_vector& v) { return v.Length().GetValue(); }

class ProportionalPointImageTest : public views_test::RecordedDrawingTest {
protected:
    ktItemWeakRef Point(double x, double y) { return document_.AddPoint(At(x, y), HBReal(0.0)); }
    ktItemWeakRef OnSegment(double x1, double x2, const wchar_t* value) {
        const ktItemWeakRef segment = document_.AddLineSegment(Point(x1, 0), Point(x2, 0));
        return document_.AddPointProportionality(segment, Point(1, 1), ktValuePtr(std::wstring(value)));
    }
    double CharWorld(const ktItem& item) {
        return view_.PixelsToWorldLength(GetItemCharWidth(&dc_, &view_, &item)).GetValue();
    }
};

TEST_F(ProportionalPointImageTest, WithTheSymbolHiddenOnlyTheValueIsShownAtItsLabel) {
    const ktItemWeakRef proportional = OnSegment(0, 4, L"0.25");
    const ktItemLock<ktPointProportional> item(proportional);
    ASSERT_TRUE(item);
    item->GetDisplayProperties().SetHideSymbol(true);
    const ktItemImageSet images = MakeStandardItemImages();
    const auto image = images.GetItemImage(proportional);
    ASSERT_TRUE(std::dynamic_pointer_cast<ktPointProportionalImage>(image));
    EXPECT_EQ(DrawRecorded(*image, proportional), std::set<int>{ktPointProportionalImage::kValueLayer});
    EXPECT_TRUE(LinesStartingWith(target_, "line ").empty()) << target_.GetLogText();
    // The value's top-left corner stands at the label's position.
    const wxRect value = dc_.GetShapeSet().GetLayerBounds(ktPointProportionalImage::kValueLayer);
    const wxPoint label = view_.WorldToDevicePoint(item->GetAttachedPosition(false));
    EXPECT_NEAR(value.x, label.x, 1);
    EXPECT_NEAR(value.y, label.y, 1);
    EXPECT_GT(value.width, 0);
    EXPECT_EQ(target_.GetPen().GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(target_.GetBrush().GetColour(), wxColour(4, 5, 6));
}

TEST_F(ProportionalPointImageTest, WithTheSymbolTwoTicksAcrossAndTwoArrowsInOppositeSensesBracketTheStretch) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "end point left of the start" : "start point left of the end");
        const ktItemWeakRef proportional = reversed ? OnSegment(4, 0, L"0.25") : OnSegment(0, 4, L"0.25");
        const ktItemLock<ktPointProportional> item(proportional);
        ASSERT_TRUE(item);
        item->GetDisplayProperties().SetHideSymbol(false);
        const ktPointProportionalImage image;
        EXPECT_EQ(DrawRecorded(image, proportional), (std::set<int>{0, 1}));
        // Per mark: the tick, the shaft, and the arrow's own shaft with its filled head.
        EXPECT_GE(LinesStartingWith(target_, "line ").size(), 4u) << target_.GetLogText();
        EXPECT_EQ(LinesStartingWith(target_, "polygon").size(), 2u) << target_.GetLogText();

        ktPointProportionalImage::MarkPoints start;
        ktPointProportionalImage::MarkPoints point;
        ktPointProportionalImage::ComputeMarks(&dc_, &view_, item.Get(), start, point);
        const double u = CharWorld(*item);
        EXPECT_NEAR(start.base.x.GetValue(), reversed ? 4.0 : 0.0, 1e-9);
        EXPECT_NEAR(point.base.x.GetValue(), reversed ? 3.0 : 1.0, 1e-9);
        // Ticks three characters long straight across the segment, both to one side.
        const s_vector startTick = start.tickEnd - start.base;
        const s_vector pointTick = point.tickEnd - point.base;
        EXPECT_NEAR(std::fabs(startTick.y.GetValue()), 3 * u, 1e-9);
        EXPECT_NEAR(startTick.x.GetValue(), 0.0, 1e-9);
        EXPECT_GT(startTick.y.GetValue() * pointTick.y.GetValue(), 0.0);
        // Arrows two characters long along the segment, pointing apart.
        const s_vector startArrow = start.arrowTip - start.tickMiddle;
        const s_vector pointArrow = point.arrowTip - point.tickMiddle;
        EXPECT_NEAR(Length(startArrow), 2 * u, 1e-9);
        EXPECT_NEAR(startArrow.y.GetValue(), 0.0, 1e-9);
        EXPECT_LT(startArrow.x.GetValue() * pointArrow.x.GetValue(), 0.0);
        // Along the path's normal, against it when the path runs right to left.
        EXPECT_EQ(Dot(startTick, item->GetStartNormal()).GetValue() > 0.0, !reversed);
    }
}

TEST_F(ProportionalPointImageTest, OnACircleTheStartArrowTurnsCounterClockwiseFromTheTick) {
    const ktItemWeakRef circle = document_.AddCircle(Point(0, 0), Point(2, 0));
    const ktItemWeakRef proportional =
        document_.AddPointProportionality(circle, Point(0, 2), ktValuePtr(std::wstring(L"0.25")));
    const ktItemLock<ktPointProportional> item(proportional);
    ASSERT_TRUE(item);
    ktPointProportionalImage::MarkPoints start;
    ktPointProportionalImage::MarkPoints point;
    ktPointProportionalImage::ComputeMarks(&dc_, &view_, item.Get(), start, point);
    EXPECT_TRUE(ktPointProportionalImage::ChooseArrowSide(*item, start, point));
    const s_vector d1 = item->GetStartNormal();
    const s_vector n1(-d1.y, d1.x);
    EXPECT_GT(Dot(start.arrowTip - start.tickMiddle, n1).GetValue(), 0.0);
}

TEST_F(ProportionalPointImageTest, TheValuePartIsEditedAsAScalarAndTheMarksGiveNoRequest) {
    const ktItemWeakRef proportional = OnSegment(0, 4, L"0.25");
    const ktItemLock<ktPointProportional> item(proportional);
    ASSERT_TRUE(item);
    const ktPointProportionalImage image;
    EXPECT_EQ(image.GetEditKind(), ktPointProportionalImage::kValueLayer);
    const wxRect bounds(10, 20, 30, 12);
    for (const int part : {ktPointProportionalImage::kValueLayer, -1}) {
        const auto request = image.CreateTarget(proportional, bounds, part)->Edit(&document_, &view_);
        ASSERT_TRUE(request) << part;
        EXPECT_EQ(request->GetKind(), ktEditRequest::kSymbolic);
        EXPECT_EQ(request->GetText(), wxString(item->GetValueText()));
        EXPECT_EQ(request->GetRect(), bounds);
    }
    EXPECT_FALSE(image.CreateTarget(proportional, bounds, ktPointProportionalImage::kMarkLayer)->Edit(&document_, &view_));
    EXPECT_FALSE(image.CreateTarget(ktItemWeakRef(), bounds, 1));

    EXPECT_EQ(image.ValidateEdit(&document_, proportional, views_test::Parse(L"0.5"), false), ktItemImage::kAcceptEdit);
    EXPECT_NE(image.ValidateEdit(&document_, proportional, views_test::Parse(L"x = 1"), false), ktItemImage::kAcceptEdit);
}

}  // namespace test_proportional_point_image
}  // namespace qb
