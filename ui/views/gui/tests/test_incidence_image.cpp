// The incidence mark of a point on a circle, drawn for real items of a real document on the
// recording DC: a bow-tie along the circle's tangent at the point, three character widths
// long on either side of it and as wide across. The mark is sized by the item's font, which
// needs the display.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "doc/items/display/display_properties.h"
#include "doc/items/incidence.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/incidence_image.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_style.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_incidence_image {

using views_test::At;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

class IncidenceImageTest : public views_test::RecordedDrawingTest {
protected:
};

TEST_F(IncidenceImageTest, APointOnACircleGetsABowTieAlongTheTangent) {
    const ktItemWeakRef circle = document_.AddCircle(document_.AddPoint(At(0, 0), HBReal(0.0)),
                                                     document_.AddPoint(At(2, 0), HBReal(0.0)));
    const ktItemWeakRef point = document_.AddPoint(At(0, 2), HBReal(0.0));
    const ktItemWeakRef incidence = document_.AddIncidence(point, circle);
    const ktItemLock<ktIncidence> item(incidence);
    ASSERT_TRUE(item);
    const ktItemImageSet images = MakeStandardItemImages();
    const auto image = images.GetItemImage(incidence);
    ASSERT_TRUE(std::dynamic_pointer_cast<ktIncidenceImage>(image));

    target_.ClearLog();
    dc_.BeginRecording(-1);
    image->Draw(&dc_, &view_, incidence);
    dc_.EndRecording();
    EXPECT_EQ(LayersWithShapes(dc_.GetShapeSet()), std::set<int>{0});
    EXPECT_EQ(LinesStartingWith(target_, "line ").size(), 4u) << target_.GetLogText();
    // At the top of the circle the tangent is horizontal: 2 s along it, s across, s being
    // three character widths, centred on the point.
    const int s = 3 * GetItemCharWidth(&dc_, &view_, item.Get());
    // The recorded shapes are as wide as the pen on every side.
    const wxRect bounds = dc_.GetShapeSet().GetLayerBounds(0);
    EXPECT_NEAR(bounds.width, 2 * s, 5);
    EXPECT_NEAR(bounds.height, s, 5);
    const wxPoint at = view_.WorldToDevicePoint(At(0, 2));
    EXPECT_NEAR(bounds.x + bounds.width / 2.0, at.x, 2);
    EXPECT_NEAR(bounds.y + bounds.height / 2.0, at.y, 2);
    // The diagonals cross at the point itself.
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(at.x - 1, at.y - 1, 3, 3), 0));
    EXPECT_EQ(target_.GetPen().GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(target_.GetBrush().GetColour(), wxColour(4, 5, 6));

    // A symbol of an item that is gone is not valid and draws nothing.
    EXPECT_FALSE(ktIncidenceImage::DeviceSymbol(ktItemWeakRef(), view_, 24).IsValid());
    target_.ClearLog();
    image->Draw(&dc_, &view_, point);
    EXPECT_TRUE(target_.GetLog().empty());
}

}  // namespace test_incidence_image
}  // namespace qb
