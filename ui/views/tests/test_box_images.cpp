// Box images on the recording DC: the content rectangle that picks the whole box, the
// frame and handles of a selected box on their layers, the handle targets that grab the
// edges a drag then moves, the highlight per part, and the faded picture bitmap.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <wx/app.h>
#include <wx/image.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/gui/wx_image_codec.h"
#include "doc/items/boxes/picture.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/box_images.h"
#include "ui/views/item_image_set.h"
#include "ui/views/pin_button.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_box_images {

using views_test::LayersWithShapes;

// 96 pixels per inch, no zoom or pan: the box (25.4, 25.4, 50.8, 25.4) in page millimetres
// spans the device pixels (96, 96) to (288, 192).
class BoxImageTest : public ::testing::Test {
protected:
    BoxImageTest()
        : services_(std::make_shared<views_test::FakeViewServices>()), installed_(services_), dc_(&target_),
          picture_(std::make_shared<ktPicture>(ktBoxRect{25.4, 25.4, 50.8, 25.4})) {
        ktDisplayProperties::InitFactoryDefaults();
        view_.SetResolution(96, 96);
        view_.SetVisibleDeviceRect(wxRect(0, 0, 400, 400));
        dc_.SetViewRect(wxRect(0, 0, 400, 400));
    }

    std::set<int> DrawRecorded() {
        dc_.GetShapeSet() = dvShapeSet();
        dc_.BeginRecording(-1);
        image_.Draw(&dc_, &view_, picture_);
        dc_.EndRecording();
        return LayersWithShapes(dc_.GetShapeSet());
    }

    wxInitializer init_;
    views_test::ViewsTestSetup setup_;
    std::shared_ptr<views_test::FakeViewServices> services_;
    ktScopedViewServices installed_;
    RecordingDC target_;
    dvDC dc_;
    ViewTransform view_;
    const ktPictureImage image_{};
    std::shared_ptr<ktPicture> picture_;
};

TEST_F(BoxImageTest, TheWholeBoxPicksAndOnlyASelectedBoxShowsHandles) {
    EXPECT_EQ(BoxDeviceRect(*picture_, view_), wxRect(96, 96, 193, 97));
    EXPECT_EQ(DrawRecorded(), std::set<int>{ktBoxLayer::kWhole});
    // Inside, where a picture without an image draws nothing, the box still picks.
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(190, 140, 3, 3), ktBoxLayer::kWhole));
    EXPECT_FALSE(dc_.GetShapeSet().HitAnyLayer(wxRect(20, 20, 3, 3)));

    picture_->SetSelected(true);
    // The eight handles and the pin button.
    const std::set<int> handles = {16, 17, 18, 20, 21, 22, 24, 25, 26, 32};
    EXPECT_EQ(DrawRecorded(), handles);
    // The bottom-right handle is centred on the corner pixel.
    EXPECT_EQ(dc_.GetShapeSet().GetLayerBounds(ktBoxLayer::kBottomRight).GetTopLeft(), wxPoint(285, 189));

    picture_->SetShowHandles(false);
    EXPECT_EQ(DrawRecorded(), std::set<int>{ktBoxLayer::kWhole});
}

TEST_F(BoxImageTest, AHandleTargetGrabsItsEdges) {
    const struct {
        int layer;
        int mask;
    } cases[] = {
        {16, 15}, {17, 1}, {18, 2}, {20, 4}, {21, 5}, {22, 6}, {24, 8}, {25, 9}, {26, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const auto target = image_.CreateTarget(picture_, wxRect(), c.layer);
        target->SelectItem(true);
        EXPECT_EQ(picture_->GetGrabMask(), c.mask);
        EXPECT_TRUE(target->IsItemSelected());
        EXPECT_FALSE(target->IsEditableInPlace());
        target->SelectItem(false);
        EXPECT_EQ(picture_->GetGrabMask(), 0);
        EXPECT_FALSE(target->IsItemSelected());
    }
    EXPECT_EQ(BoxGrabMaskOfLayer(19), 0);
    // The pin button grabs nothing: its target pins the box.
    EXPECT_TRUE(std::dynamic_pointer_cast<ktPinTarget>(image_.CreateTarget(picture_, wxRect(), ktBoxLayer::kPin)));
    EXPECT_EQ(BoxGrabMaskOfLayer(ktBoxLayer::kPin), 0);
}

TEST_F(BoxImageTest, DraggingTheBottomRightHandleResizesTheDrawnBox) {
    DrawRecorded();
    image_.CreateTarget(picture_, wxRect(), ktBoxLayer::kBottomRight)->SelectItem(true);
    // One inch right and down on the page.
    picture_->DragBoxBy(s_point(), s_point(HBReal(25.4), HBReal(25.4)), 1);
    EXPECT_EQ(BoxDeviceRect(*picture_, view_), wxRect(96, 96, 289, 193));
    // Grabbed as a whole, it moves instead.
    picture_->SetSelected(true);
    picture_->DragBoxBy(s_point(), s_point(HBReal(25.4), HBReal(0.0)), 1);
    EXPECT_EQ(BoxDeviceRect(*picture_, view_), wxRect(192, 96, 289, 193));
}

TEST_F(BoxImageTest, OnlyTheWholeBoxOrTheGrabbedHandleIsHighlighted) {
    int width = 0;
    wxColour colour;
    EXPECT_FALSE(image_.GetHighlightStyle(picture_, ktBoxLayer::kWhole, &width, &colour));
    picture_->SetGrabMask(10);
    EXPECT_TRUE(image_.GetHighlightStyle(picture_, ktBoxLayer::kWhole, &width, &colour));
    EXPECT_TRUE(image_.GetHighlightStyle(picture_, ktBoxLayer::kBottomRight, &width, &colour));
    EXPECT_FALSE(image_.GetHighlightStyle(picture_, ktBoxLayer::kTopLeft, &width, &colour));
    EXPECT_GT(width, 0);
}

TEST_F(BoxImageTest, PicturesAreRegisteredAndFadeByTheirTransparency) {
    EXPECT_TRUE(std::dynamic_pointer_cast<ktPictureImage>(MakeStandardItemImages().GetItemImage(picture_)));

    const wxImageEx opaque(wxImage(4, 2));
    const wxImage faded = ktPictureImage::MakeDrawnImage(opaque, wxSize(8, 6), 40);
    ASSERT_EQ(faded.GetSize(), wxSize(8, 6));
    ASSERT_TRUE(faded.HasAlpha());
    EXPECT_EQ(faded.GetAlpha(0, 0), 153);
    EXPECT_EQ(faded.GetAlpha(7, 5), 153);

    wxImage withAlpha(2, 2);
    withAlpha.InitAlpha();
    withAlpha.SetAlpha(0, 0, 200);
    const wxImage scaled = ktPictureImage::MakeDrawnImage(wxImageEx(withAlpha), wxSize(2, 2), 40);
    EXPECT_EQ(scaled.GetAlpha(0, 0), 120);
}

}  // namespace test_box_images
}  // namespace qb
