#pragma once

// The frame of the image tests that draw real items of a real document on the recording
// DC: the view services faked, one world unit to 48 pixels with the world origin at device
// (192, 192), y upward, a square canvas, and a pen and brush of the caller's on the DC
// (colour 1, 2, 3 at width 9; colour 4, 5, 6) that an image must leave as it found them.
// The document's evaluations are stopped and waited for before the document goes.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <wx/brush.h>
#include <wx/init.h>
#include <wx/pen.h>

#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_image.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/view_services.h"

namespace qb {
namespace views_test {

// The toolkit's base started for one test, ahead of the fixture (listed as the first base):
// the headless image tests have no program-wide environment that starts it.
struct ToolkitForTest {
    wxInitializer init;
};

class RecordedDrawingTest : public ::testing::Test {
protected:
    enum class DCViewRect { kCanvas, kDCsOwn };

    // kDCsOwn leaves the DC its own view rectangle, for tests of what an image draws with it.
    explicit RecordedDrawingTest(int canvas = 400, DCViewRect viewRect = DCViewRect::kCanvas)
        : services_(std::make_shared<FakeViewServices>()), installed_(services_),
          dc_(&target_) {
        ktDisplayProperties::InitFactoryDefaults();
        view_.SetResolution(96, 96);
        view_.SetWorldOriginOnPage(s_point(HBReal(2 * 25.4), HBReal(2 * 25.4)));
        view_.SetVisibleDeviceRect(wxRect(0, 0, canvas, canvas));
        if (viewRect == DCViewRect::kCanvas) dc_.SetViewRect(wxRect(0, 0, canvas, canvas));
        dc_.SetPen(wxPen(wxColour(1, 2, 3), 9));
        dc_.SetBrush(wxBrush(wxColour(4, 5, 6)));
    }
    ~RecordedDrawingTest() override {
        document_.StopAllEvaluations();
        EXPECT_TRUE(WaitForNoRunningEvaluations());
    }

    // Draws the item with the image on a fresh recording (through the document's item
    // lookup when one is given, as the marks on other items need); the layers that got
    // shapes.
    std::set<int> DrawRecorded(const ktItemImage& image, const ktItemWeakRef& item,
                               const ktItem::ItemLookup* lookup = nullptr) {
        target_.ClearLog();
        dc_.GetShapeSet() = dvShapeSet();
        dc_.BeginRecording(-1);
        if (lookup != nullptr) {
            image.DrawWithLookup(&dc_, &view_, item, lookup);
        } else {
            image.Draw(&dc_, &view_, item);
        }
        dc_.EndRecording();
        return LayersWithShapes(dc_.GetShapeSet());
    }

    // Three points and the straight-sided polygon through them, in that order.
    struct Triangle {
        ktItemWeakRef a;
        ktItemWeakRef b;
        ktItemWeakRef c;
        ktItemWeakRef polygon;
    };
    Triangle AddTriangle(const s_point& a, const s_point& b, const s_point& c) {
        Triangle made;
        made.a = document_.AddPoint(a, HBReal(0.0));
        made.b = document_.AddPoint(b, HBReal(0.0));
        made.c = document_.AddPoint(c, HBReal(0.0));
        made.polygon = document_.AddPolygon({document_.GetEngineObject(made.a), document_.GetEngineObject(made.b),
                                             document_.GetEngineObject(made.c)},
                                            {made.a.lock(), made.b.lock(), made.c.lock()});
        return made;
    }

    void ExpectCallersPenAndBrush() const {
        EXPECT_EQ(target_.GetPen().GetColour(), wxColour(1, 2, 3));
        EXPECT_EQ(target_.GetPen().GetWidth(), 9);
        EXPECT_EQ(target_.GetBrush().GetColour(), wxColour(4, 5, 6));
    }

    ViewsTestSetup setup_;
    std::shared_ptr<FakeViewServices> services_;
    ktScopedViewServices installed_;
    ktDoc document_;
    RecordingDC target_;
    dvDC dc_;
    ViewTransform view_;
};

}  // namespace views_test
}  // namespace qb
