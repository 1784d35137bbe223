// "Draw a circle, measure its radius and area, and the angle of two segments at its
// centre", end to end into a bitmap through the standard image set, saved as
// views-pixels/CircleWithItsMeasures.png for a person to look at.

#include <gtest/gtest.h>

#include <memory>

#include <wx/image.h>

#include "doc/items/attached_item.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/item_image.h"
#include "ui/views/item_image_set.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_measured_circle {

using views_test::At;
using views_test::PlaceLabel;

constexpr int kCircleCanvas = 400;
constexpr int kReal = ktItemSymbolicResult::kRealMode;

TEST(MeasuredCirclePixels, CircleWithItsMeasures) {
    views_test::ViewsTestSetup setup;
    ktScopedViewServices installed(std::make_shared<views_test::FakeViewServices>());
    ktDisplayProperties::InitFactoryDefaults();
    ViewTransform view;
    view.SetResolution(96, 96);
    view.SetWorldOriginOnPage(s_point(HBReal(2 * 25.4), HBReal(2 * 25.4)));
    view.SetVisibleDeviceRect(wxRect(0, 0, kCircleCanvas, kCircleCanvas));

    // The circle about the origin through (2, 0): 96 pixels about (192, 192).
    ktDoc document;
    const ktItemWeakRef centre = document.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef through = document.AddPoint(At(2, 0), HBReal(0.0));
    const ktItemWeakRef circle = document.AddCircle(centre, through);
    const ktItemWeakRef a = document.AddPoint(At(3.5, 0), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(At(2.5, 2.5), HBReal(0.0));
    const ktItemWeakRef first = document.AddLineSegment(centre, a);
    const ktItemWeakRef second = document.AddLineSegment(centre, b);
    const ktItemWeakRef radius = document.AddCircleRadiusMeasure(circle, kReal, nullptr, nullptr, false);
    const ktItemWeakRef area = document.AddAreaMeasure(circle, kReal, nullptr, nullptr, false);
    const ktItemWeakRef angle = document.AddAngleMeasure(dvAngleQuadrant(true, true), first, second,
                                                        kReal, nullptr, nullptr, false);
    ASSERT_FALSE(radius.expired() || area.expired() || angle.expired());
    PlaceLabel(radius, At(-0.6, -0.6));  // the radius turned down-left
    PlaceLabel(area, At(-1.5, 3));

    views_test::ItemPicture drawing(kCircleCanvas);
    drawing.DrawItems(view, {circle, first, second, centre, through, a, b, radius, area, angle});
    const wxImage picture = drawing.Save("CircleWithItsMeasures");

    auto isWhite = [&](int x, int y) {
        return picture.GetRed(x, y) == 255 && picture.GetGreen(x, y) == 255 &&
               picture.GetBlue(x, y) == 255;
    };
    auto inkIn = [&](int x0, int y0, int x1, int y1) {
        int ink = 0;
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) ink += isWhite(x, y) ? 0 : 1;
        }
        return ink;
    };
    // The circle's rim at its top and left, nothing just inside it (no fill by default).
    EXPECT_GT(inkIn(190, 94, 195, 99), 0) << "top of the rim";
    EXPECT_GT(inkIn(94, 190, 99, 195), 0) << "left of the rim";
    EXPECT_EQ(inkIn(110, 180, 120, 186), 0) << "inside the circle";
    // The radius line from the centre down-left, its head inside the circle at 225 degrees
    // (124, 260), and the value on the line around its label (163, 221).
    EXPECT_GT(inkIn(176, 204, 182, 210), 0) << "radius line near the centre";
    EXPECT_GT(inkIn(126, 248, 136, 258), 5) << "radius head";
    EXPECT_GT(inkIn(143, 213, 183, 229), 20) << "radius value";
    // The area's value and its filled pentagon left of it, around (120, 48).
    EXPECT_GT(inkIn(100, 40, 160, 56), 20) << "area value";
    EXPECT_GT(inkIn(60, 40, 100, 60), 30) << "area pentagon";
    // The angle's arc at 37 pixels from the vertex halfway between the arms (22.5 degrees).
    EXPECT_GT(inkIn(222, 174, 231, 183), 0) << "angle arc";
    // Far from everything: white.
    EXPECT_TRUE(isWhite(380, 380));
    EXPECT_TRUE(isWhite(20, 380));

    document.StopAllEvaluations();
    EXPECT_TRUE(views_test::WaitForNoRunningEvaluations());
}

}  // namespace test_measured_circle
}  // namespace qb
