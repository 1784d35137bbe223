// A filled circle of radius a million units seen at the deepest zoom: its outline runs
// through the window as a straight line and its fill reaches that line from the inside,
// wherever on the circle the window looks. Saved as views-pixels/HugeCircle*.png.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <wx/image.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/model/doc.h"
#include "engine/numeric/math_constants.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/item_image.h"
#include "ui/views/item_image_set.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_huge_circle {

using views_test::At;

constexpr int kCanvas = 300;
constexpr double kRadius = 1e6;
// The deepest zoom the view allows puts a letter page about 58000 pixels wide.
constexpr double kDeepZoom = 58000.0 / (8.5 * 96.0);

TEST(HugeCirclePixels, TheOutlineCrossesTheWindowWhereTheCircleDoesAndTheFillLiesInside) {
    views_test::ViewsTestSetup setup;
    ktScopedViewServices installed(std::make_shared<views_test::FakeViewServices>());
    ktDisplayProperties::InitFactoryDefaults();
    // Where on the circle the window looks, in degrees from its centre: at the top, and
    // between the points of any coarse polygon that would stand for the circle.
    for (const double degrees : {90.0, 91.0, 225.0, 333.3}) {
        SCOPED_TRACE(degrees);
        ViewTransform view;
        view.SetResolution(96, 96);
        view.SetVisibleDeviceRect(wxRect(0, 0, kCanvas, kCanvas));
        view.ZoomBy(kDeepZoom);
        // The window's middle shows the point of the circle at the angle.
        const wxPoint middle(kCanvas / 2, kCanvas / 2);
        const s_point onCircle = view.DeviceToWorld(middle);
        const double angle = degrees * kPi / 180.0;
        const s_point centreAt(onCircle.x - HBReal(kRadius * std::cos(angle)),
                               onCircle.y - HBReal(kRadius * std::sin(angle)));
        ktDoc document;
        const ktItemWeakRef centre = document.AddPoint(centreAt, HBReal(0.0));
        const ktItemWeakRef through = document.AddPoint(onCircle, HBReal(0.0));
        const ktItemWeakRef circle = document.AddCircle(centre, through);
        ASSERT_FALSE(circle.expired());
        ktItemLock<ktItem>(circle)->GetDisplayProperties().SetFillStyle(wxBRUSHSTYLE_SOLID);
        ktItemLock<ktItem>(circle)->GetDisplayProperties().SetFillColor(ktColour(0, 0, 255));
        ktItemLock<ktItem>(circle)->GetDisplayProperties().SetTransparency(0);

        views_test::ItemPicture drawing(kCanvas);
        drawing.DrawItems(view, {circle});
        const wxImage picture = drawing.Save(wxString::Format("HugeCircleAt%d", static_cast<int>(degrees)));

        // On the screen y grows downward: the outward normal at the point, in pixels.
        const double nx = std::cos(angle);
        const double ny = -std::sin(angle);
        const auto pixel = [&](double along, double out) {
            const int x = static_cast<int>(std::lround(middle.x - ny * along + nx * out));
            const int y = static_cast<int>(std::lround(middle.y + nx * along + ny * out));
            return wxPoint(x, y);
        };
        const auto isFill = [&](const wxPoint& p) {
            return picture.GetRed(p.x, p.y) == 0 && picture.GetGreen(p.x, p.y) == 0 &&
                   picture.GetBlue(p.x, p.y) == 255;
        };
        const auto isWhite = [&](const wxPoint& p) {
            return picture.GetRed(p.x, p.y) == 255 && picture.GetGreen(p.x, p.y) == 255 &&
                   picture.GetBlue(p.x, p.y) == 255;
        };
        const auto isOutline = [&](const wxPoint& p) {
            return picture.GetRed(p.x, p.y) < 100 && picture.GetGreen(p.x, p.y) < 100 &&
                   picture.GetBlue(p.x, p.y) < 100;
        };
        for (const double along : {-100.0, 0.0, 100.0}) {
            SCOPED_TRACE(along);
            // The outline within two pixels of the circle's place.
            bool outline = false;
            for (double out = -2.0; out <= 2.0; out += 0.5) outline = outline || isOutline(pixel(along, out));
            EXPECT_TRUE(outline);
            // Filled just inside and far inside, white just outside and far outside.
            for (const double inside : {-5.0, -60.0}) EXPECT_TRUE(isFill(pixel(along, inside))) << inside;
            for (const double outside : {5.0, 60.0}) EXPECT_TRUE(isWhite(pixel(along, outside))) << outside;
        }
        document.StopAllEvaluations();
        EXPECT_TRUE(views_test::WaitForNoRunningEvaluations());
    }
}

}  // namespace test_huge_circle
}  // namespace qb
