#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/items/display_properties.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/notation/value_buffer_set.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"

namespace qb {
namespace test_figure_window {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// A figure in a draw view on the screen: a triangle, one side selected, one point hidden.
class FigureWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new TestViewFrame();
        frame->Show();
        document.SetFrameServices(services);
        view = std::make_unique<ktDrawView>();
        services->view = view.get();
    }
    void TearDown() override {
        services->view = nullptr;
        view.reset();
        frame->Destroy();
        PumpEventsFor(std::chrono::milliseconds(20));
        DestroyDefaultDisplayProperties();
    }

    ktItemWeakRef Point(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }

    // Opens the view and waits until the canvas has painted the figure at least once.
    ktCanvas* OpenAndPaint() {
        EXPECT_TRUE(view->OnCreate(&document, 0));
        ktCanvas* canvas = view->GetCanvas();
        if (!canvas) return nullptr;
        canvas->Refresh();
        EXPECT_TRUE(PumpEventsUntil([canvas] { return canvas->GetTransform()->IsResolutionSet(); }));
        // The world origin in the middle of the canvas (the first placement of a new
        // figure belongs to the page geometry).
        ViewTransform& t = *canvas->GetTransform();
        const wxSize size = canvas->GetClientSize();
        t.SetWorldOriginOnPage(t.DeviceToPage(wxPoint(size.x / 2, size.y / 2)));
        canvas->Refresh();
        PumpEventsFor(std::chrono::milliseconds(300));
        return canvas;
    }

    // The frame as it appears on the screen, saved as drawview-window/<test>.png in the
    // build folder for a person to look at.
    wxImage Screenshot() {
        frame->Raise();
        PumpEventsFor(std::chrono::milliseconds(200));
        const wxRect area = frame->GetScreenRect();
        wxBitmap bitmap(area.width, area.height, 24);
        {
            wxMemoryDC memory(bitmap);
            wxScreenDC screen;
            memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
        }
        const wxImage image = bitmap.ConvertToImage();
        wxFileName::Mkdir("drawview-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        image.SaveFile("drawview-window/" + name + ".png", wxBITMAP_TYPE_PNG);
        return image;
    }

    // Whether the screenshot is white at the world point moved by the device offset.
    bool IsWhiteAt(const wxImage& shot, ktCanvas& canvas, double x, double y, int dx = 0, int dy = 0) const {
        const wxPoint device = canvas.GetTransform()->WorldToDevicePoint(s_point(HBReal(x), HBReal(y)));
        const wxPoint screen = canvas.ClientToScreen(device + wxPoint(dx, dy));
        const wxPoint at = screen - frame->GetScreenRect().GetTopLeft();
        return shot.GetRed(at.x, at.y) > 240 && shot.GetGreen(at.x, at.y) > 240 && shot.GetBlue(at.x, at.y) > 240;
    }

    results_test_support::ResultsEnvironment environment;
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

TEST_F(FigureWindowTest, PointsAndSegmentsArePaintedHiddenItemsAreNotAndTheSelectionIsHighlighted) {
    const ktItemWeakRef a = Point(-2, -1);
    const ktItemWeakRef b = Point(2, -1);
    const ktItemWeakRef c = Point(0, 2);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    document.AddLineSegment(b, c);
    document.AddLineSegment(c, a);
    const ktItemWeakRef hidden = Point(3, 2);
    ASSERT_TRUE(document.SetItemHidden(hidden, true));
    ab.lock()->SetSelected(true);

    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const wxImage shot = Screenshot();
    ASSERT_TRUE(shot.IsOk());

    // The points and the sides are on the screen; the hidden point is not, nor recorded.
    for (const auto& [x, y] : std::initializer_list<std::pair<double, double>>{
             {-2.0, -1.0}, {2.0, -1.0}, {0.0, 2.0}, {1.0, 0.5}, {0.0, -1.0}})
        EXPECT_FALSE(IsWhiteAt(shot, *canvas, x, y)) << x << "," << y;
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, 3, 2));
    dvShapeSet shapes;
    EXPECT_FALSE(view->GetShapeCache().GetShapes(hidden, shapes));

    // The selected side carries a highlight wider than the side itself: just off the line
    // it is coloured, where beside an unselected side the page is white.
    int width = 0;
    ASSERT_TRUE(view->GetItemImage(ab)->GetHighlightStyle(ab, 0, &width, nullptr));
    ASSERT_GE(width, 1);
    EXPECT_FALSE(IsWhiteAt(shot, *canvas, 0.0, -1.0, 0, 1));
    EXPECT_FALSE(IsWhiteAt(shot, *canvas, 0.0, -1.0, 0, -1));
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, 0.0, -1.0, 0, 2 * width + 6));
    // The unselected side from (2, -1) to (0, 2) at its midpoint, two pixels to the right.
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, 1.0, 0.5, 2 + width, 0));

    // What is on the screen is what the pick finds.
    const wxPoint atC = canvas->GetTransform()->WorldToDevicePoint(s_point(HBReal(0.0), HBReal(2.0)));
    const auto target = view->PickItemTarget(atC, 2, 0);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(SameItem(target->GetItem(), c));
}

TEST_F(FigureWindowTest, AFigureWithAxesIsPaintedWithTicksOnBothAxes) {
    document.AddAxes();
    Point(1, 1);
    view->GetAxesProperties().SetVisible(true);

    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const wxImage shot = Screenshot();
    ASSERT_TRUE(shot.IsOk());

    // Both axes left the parameters of their ticks, spaced wide enough to be drawn.
    const auto& records = view->GetTickRecords();
    ASSERT_EQ(records.count(ktDrawView::kHorizontalAxisTicks), 1u);
    ASSERT_EQ(records.count(ktDrawView::kVerticalAxisTicks), 1u);
    const ktDrawView::TickRecord& across = records.at(ktDrawView::kHorizontalAxisTicks);
    EXPECT_GE(across.majorDev, 5);
    EXPECT_EQ(across.placement, ktDrawView::kLabelBelow);
    EXPECT_TRUE(across.showLabels);
    const double major = across.major.GetValue();
    ASSERT_GT(major, 0.0);

    // A major tick crosses the horizontal axis at its first spacing, where half way to
    // the next one the page beside the axis is white (no minor ticks by default).
    EXPECT_FALSE(IsWhiteAt(shot, *canvas, major, 0.0, 0, -1));
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, 1.5 * major, 0.0, 0, -1));
    // And one crosses the vertical axis.
    const double up = records.at(ktDrawView::kVerticalAxisTicks).major.GetValue();
    EXPECT_FALSE(IsWhiteAt(shot, *canvas, 0.0, up, 1, 0));
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, 0.0, 1.5 * up, 1, 0));
}

TEST_F(FigureWindowTest, FrozenTicksKeepTheirSpacingThroughAZoom) {
    document.AddAxes();
    view->GetAxesProperties().SetVisible(true);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(view->GetTickRecords().count(ktDrawView::kHorizontalAxisTicks), 1u);
    const double before = view->GetTickRecords().at(ktDrawView::kHorizontalAxisTicks).major.GetValue();
    const auto paintZoomed = [&](double factor) {
        canvas->GetTransform()->ZoomBy(factor);
        view->RepaintNow();
        PumpEventsFor(std::chrono::milliseconds(200));
        return view->GetTickRecords().at(ktDrawView::kHorizontalAxisTicks).major.GetValue();
    };
    // Frozen (an export repeating the screen): the stored spacing is drawn again.
    view->SetTicksFrozen(true);
    EXPECT_EQ(paintZoomed(8.0), before);
    // Thawed: the spacing follows the zoom.
    view->SetTicksFrozen(false);
    EXPECT_LT(paintZoomed(1.0), before);
}

TEST_F(FigureWindowTest, TheScreenKeepsTheTypesetValuesOfItsPaintsUntilTheViewZooms) {
    const ktItemWeakRef a = Point(0, 0);
    document.AddDistanceMeasure(a, Point(3, 0), 1, nullptr, nullptr, false);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const std::shared_ptr<ktValueBufferSet> values = canvas->GetValueBufferSet();
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(PumpEventsUntil([&] { return values->Size() == 1; }));

    // Screen paints draw from the set; copies and exports typeset afresh.
    wxBitmap bitmap(50, 50, 24);
    wxMemoryDC memory(bitmap);
    EXPECT_EQ(canvas->CreateDC(&memory, true, true)->GetValueBufferSet(), values);
    EXPECT_EQ(canvas->CreateDC(&memory, false, true)->GetValueBufferSet(), nullptr);
    memory.SelectObject(wxNullBitmap);

    canvas->GetTransform()->ZoomBy(2.0);
    EXPECT_EQ(values->Size(), 0u);
    canvas->Refresh();
    EXPECT_TRUE(PumpEventsUntil([&] { return values->Size() == 1; }));
}

}  // namespace test_figure_window
}  // namespace qb
