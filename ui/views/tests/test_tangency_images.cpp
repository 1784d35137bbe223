// The tangency mark for real items of a real document on the recording DC: where the box
// stands, which dashed lines it gets, and that it leaves the caller's pen and brush.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/items/display/display_property_keys.h"
#include "doc/items/tangency.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_image_set.h"
#include "ui/views/tangency_images.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_tangency_images {

using views_test::At;
using views_test::LinesStartingWith;

void ExpectPoint(const s_point& p, double x, double y, const char* what) {
    EXPECT_NEAR(p.x.GetValue(), x, 1e-9) << what;
    EXPECT_NEAR(p.y.GetValue(), y, 1e-9) << what;
}

class TangencyImageTest : private views_test::ToolkitForTest, public views_test::RecordedDrawingTest {
protected:
    ktItemWeakRef Circle(double x, double y, double r) {
        return document_.AddCircle(document_.AddPoint(At(x, y), HBReal(0.0)),
                                   document_.AddPoint(At(x + r, y), HBReal(0.0)));
    }
    // The tangency item of the engine edge between the two items, entered as the file
    // reader would find it (the solver is not asked).
    ktItemWeakRef Tangency(const ktItemWeakRef& a, const ktItemWeakRef& b) {
        bool accepted = false;
        const HBGObject edge =
            document_.GetEngine()->AddTangency(document_.GetEngineObject(a), document_.GetEngineObject(b), accepted);
        auto item = std::make_shared<ktTangency>(edge, ktItemWeakRef());
        document_.GetItemSet()->Insert(item);
        return item;
    }
};

TEST_F(TangencyImageTest, TwoCirclesGetABoxAtTheirContactAndTwoDashedLines) {
    // Radii 2 and 1 about (0, 0) and (3, 0): they touch at (2, 0).
    const ktItemWeakRef tangency = Tangency(Circle(0, 0, 2), Circle(3, 0, 1));
    const ktItemLock<ktTangency> item(tangency);
    const ktTangencyImage::MarkGeometry geometry = ktTangencyImage::ComputeGeometry(*item, HBReal(0.5));
    ExpectPoint(geometry.corner, 2, 0, "corner");
    // The dashed line joins the centres; the piece of the tangent is as long, centred.
    ExpectPoint(geometry.joinFrom, 0, 0, "join from");
    ExpectPoint(geometry.joinTo, 3, 0, "join to");
    EXPECT_NEAR(geometry.tangentFrom.x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(geometry.tangentTo.x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(std::fabs((geometry.tangentTo - geometry.tangentFrom).y.GetValue()), 3.0, 1e-9);
    // The first leg points from the second centre towards the first: the box stands on
    // the larger circle's side.
    EXPECT_LT(geometry.firstArm.x.GetValue(), 0.0);
    ExpectPoint(geometry.box[0], 1.5, 0, "B0");
    EXPECT_NEAR(geometry.box[1].x.GetValue(), 1.5, 1e-9);
    EXPECT_NEAR(std::fabs(geometry.box[1].y.GetValue()), 0.5, 1e-9);
    EXPECT_NEAR(geometry.box[2].x.GetValue(), 2.0, 1e-9);

    // Drawn: two box sides and two dashed lines, all in layer 0, the caller's pen kept.
    target_.ClearLog();
    dc_.GetShapeSet() = dvShapeSet();
    dc_.BeginRecording(-1);
    ktTangencyImage(2).Draw(&dc_, &view_, tangency);
    dc_.EndRecording();
    EXPECT_EQ(views_test::LayersWithShapes(dc_.GetShapeSet()), std::set<int>{0});
    EXPECT_EQ(LinesStartingWith(target_, "line ").size(), 4u) << target_.GetLogText();
    EXPECT_EQ(target_.GetPen().GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(target_.GetBrush().GetColour(), wxColour(4, 5, 6));
}

TEST_F(TangencyImageTest, TheImageSetDrawsTangenciesAndAGoneItemDrawsNothing) {
    const ktItemImageSet images = MakeStandardItemImages();
    const ktItemWeakRef tangency = Tangency(Circle(0, 0, 1), Circle(5, 0, 1));
    EXPECT_TRUE(std::dynamic_pointer_cast<ktTangencyImage>(images.GetItemImage(tangency)));
    target_.ClearLog();
    ktTangencyImage(2).Draw(&dc_, &view_, ktItemWeakRef());
    ktTangencyImage(2).Draw(nullptr, &view_, tangency);
    EXPECT_TRUE(target_.GetLog().empty());
}

}  // namespace test_tangency_images
}  // namespace qb
