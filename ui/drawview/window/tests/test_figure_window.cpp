#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/curves/function.h"
#include "engine/constraint/constraint_engine.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/draw/background_picture.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/notation/value_buffer_set.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"
#include "ui/widgets/display/tests/screen_test_support.h"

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
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    ktItemWeakRef Point(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }

    // Opens the view and waits until the canvas has painted the figure at least once.
    ktCanvas* OpenAndPaint() {
        ktCanvas* canvas = OpenAndPaintFirst();
        if (!canvas) return nullptr;
        // The world origin exactly in the middle of the canvas.
        ViewTransform& t = *canvas->GetTransform();
        const wxSize size = canvas->GetClientSize();
        t.SetWorldOriginOnPage(t.DeviceToPage(wxPoint(size.x / 2, size.y / 2)));
        canvas->Refresh();
        PumpEventsFor(std::chrono::milliseconds(300));
        return canvas;
    }

    // Opens the view and waits for the first paint, which places the figure.
    ktCanvas* OpenAndPaintFirst() {
        EXPECT_TRUE(view->OnCreate(&document, 0));
        ktCanvas* canvas = view->GetCanvas();
        if (!canvas) return nullptr;
        // The canvas takes its size from the frame's layout before it is first painted.
        EXPECT_TRUE(PumpEventsUntil([canvas] { return canvas->GetClientSize().x > 300; }));
        canvas->Refresh();
        EXPECT_TRUE(PumpEventsUntil([canvas] { return canvas->GetTransform()->IsResolutionSet(); }));
        return canvas;
    }

    // The frame as it appears on the screen, saved as drawview-window/<test>.png in the
    // build folder for a person to look at.
    wxImage Screenshot() {
        frame->Raise();
        PumpEventsFor(std::chrono::milliseconds(200));
        const wxRect area = frame->GetScreenRect();
        const wxBitmap bitmap = screen_test_support::ReadScreenPart(area);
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

// Every item a double click edits through a dialog has one: the text, plot and table
// editors, the curve dialogs, and the picture's (which changes nothing). Without a figure
// none opens, and none throws.
TEST(DrawViewServicesTest, EveryEditDialogIsOfferedAndNoneOpensWithoutAFigure) {
    ktDrawViewServices services;
    for (const ktEditDialogKind kind : {ktEditDialogKind::kText, ktEditDialogKind::kPlot, ktEditDialogKind::kTable,
                                        ktEditDialogKind::kPicture, ktEditDialogKind::kFunction,
                                        ktEditDialogKind::kLocus, ktEditDialogKind::kEnvelope}) {
        EXPECT_TRUE(services.HasEditDialog(kind)) << static_cast<int>(kind);
        EXPECT_FALSE(services.OpenEditDialog(kind, nullptr, ktItemWeakRef())) << static_cast<int>(kind);
    }
}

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
    // Nothing behind the figure.
    view->GetGridProperties().SetVisible(false);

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

// A function graph y = f(x) over the engine's function object, with nothing of its own.
class PlainFunctionGraph final : public ktFunction {
public:
    explicit PlainFunctionGraph(const HBGObject& curve) : ktFunction(curve, HBReal(0.0), HBReal(0.0)) {}
    int GetFunctionKind() const override { return kCartesianKind; }
};

TEST_F(FigureWindowTest, ANewFigureIsCentredOnTheCanvasAndThePaperAndTheScrollBarsReachBoth) {
    Point(1, 1);
    ktCanvas* canvas = OpenAndPaintFirst();
    ASSERT_NE(canvas, nullptr);
    PumpEventsFor(std::chrono::milliseconds(100));
    const ViewTransform& t = *canvas->GetTransform();
    // The world origin at the centre of the A4 paper and of the canvas.
    EXPECT_DOUBLE_EQ(t.GetWorldOriginOnPage().x.GetValue(), 105.0);
    EXPECT_DOUBLE_EQ(t.GetWorldOriginOnPage().y.GetValue(), 148.5);
    // (The scroll bars shown since take a little of the canvas: within their width.)
    const wxRect client = canvas->GetClientRect();
    const wxPoint origin = t.WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0)));
    EXPECT_NEAR(origin.x, client.x + (client.width - 1) / 2, 10);
    EXPECT_NEAR(origin.y, client.y + (client.height - 1) / 2, 10);
    // The first paint left nothing to undo.
    EXPECT_TRUE(document.GetCommandProcessor()->GetNames().empty());

    // The scroll range holds the paper with a tenth to spare, in millimetres.
    EXPECT_GE(canvas->GetScrollRange(wxHORIZONTAL), 231);
    EXPECT_GE(canvas->GetScrollRange(wxVERTICAL), 326);
    const int thumb = canvas->GetScrollThumb(wxHORIZONTAL);
    EXPECT_GT(thumb, 0);

    // Moving the thumb by 10 moves the view by 10 millimetres of page space.
    const double panBefore = t.GetPan().x.GetValue();
    const int position = canvas->GetScrollPos(wxHORIZONTAL);
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, position + 10, wxHORIZONTAL);
    view->OnScroll(drag);
    EXPECT_EQ(canvas->GetScrollPos(wxHORIZONTAL), position + 10);
    EXPECT_NEAR(t.GetPan().x.GetValue(), panBefore - 10.0, 1e-9);
}

TEST_F(FigureWindowTest, AFigureFarOffThePageWidensTheScrollRange) {
    Point(0, 0);
    ktCanvas* canvas = OpenAndPaintFirst();
    ASSERT_NE(canvas, nullptr);
    const int before = canvas->GetScrollRange(wxHORIZONTAL);
    // A point 30 world units (far more than the paper's width) to the right.
    Point(30, 0);
    view->RepaintNow();
    view->UpdateScrollbars();
    EXPECT_GT(canvas->GetScrollRange(wxHORIZONTAL), before);
    const wxRect2DDouble extent = view->GetFigurePageExtent();
    EXPECT_GT(extent.m_x + extent.m_width, 210.0);
}

TEST_F(FigureWindowTest, TheScrollBarsFollowZoomAndResize) {
    Point(0, 0);
    ktCanvas* canvas = OpenAndPaintFirst();
    ASSERT_NE(canvas, nullptr);
    PumpEventsFor(std::chrono::milliseconds(100));
    const int thumb = canvas->GetScrollThumb(wxHORIZONTAL);
    ASSERT_GT(thumb, 0);

    // Zoomed in, the canvas shows fewer millimetres of the page.
    view->ZoomIn();
    const int zoomedThumb = canvas->GetScrollThumb(wxHORIZONTAL);
    EXPECT_LT(zoomedThumb, thumb);

    // A narrower canvas shows less of the page.
    const wxSize size = frame->GetClientSize();
    frame->SetClientSize(size.x / 2, size.y);
    EXPECT_TRUE(PumpEventsUntil([&] { return canvas->GetScrollThumb(wxHORIZONTAL) < zoomedThumb; }));
}

TEST_F(FigureWindowTest, TheGridAndThePageBoundaryArePaintedBehindTheFigure) {
    Point(1, 1);
    view->GetGridProperties().SetVisible(true);
    ktDisplayProperties::SetDefaultVisible(true, kPageBoundaryDisplayKind);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const wxImage shot = Screenshot();
    ASSERT_TRUE(shot.IsOk());
    const double spacing = view->GetGridSpacingX().GetValue();
    ASSERT_GT(spacing, 0.0);
    // Grid lines through the multiples of the spacing; the middle of a cell between minor
    // lines stays white.
    EXPECT_FALSE(IsWhiteAt(shot, *canvas, spacing, 0.37 * spacing));
    EXPECT_FALSE(IsWhiteAt(shot, *canvas, 0.37 * spacing, -spacing));
    const int subdivisions = std::max(1, view->GetGridSubdivisions().x);
    const double inside = 0.5 * spacing / subdivisions;
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, -spacing + inside, spacing + inside));
    // The page's edge where the paper ends.
    wxRect page;
    wxRect printable;
    ASSERT_TRUE(view->GetPageDeviceRects(page, printable));
    const wxRect client = canvas->GetClientRect();
    if (client.Contains(page.GetTopLeft())) {
        const wxPoint at = canvas->ClientToScreen(page.GetTopLeft() + wxPoint(5, 0)) - frame->GetScreenRect().GetTopLeft();
        EXPECT_LT(shot.GetRed(at.x, at.y), 240);
    }
}

// The largest difference of one colour channel between two pictures of one size, and where.
struct PictureDifference {
    int largest = 0;
    wxPoint at{0, 0};
};

PictureDifference Compare(const wxImage& a, const wxImage& b) {
    PictureDifference difference;
    if (a.GetSize() != b.GetSize()) {
        difference.largest = 256;
        return difference;
    }
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    const std::size_t bytes = 3u * static_cast<std::size_t>(a.GetWidth()) * static_cast<std::size_t>(a.GetHeight());
    for (std::size_t i = 0; i < bytes; ++i) {
        const int d = std::abs(static_cast<int>(p[i]) - static_cast<int>(q[i]));
        if (d > difference.largest) {
            difference.largest = d;
            difference.at = wxPoint(static_cast<int>(i / 3 % static_cast<std::size_t>(a.GetWidth())),
                                    static_cast<int>(i / 3 / static_cast<std::size_t>(a.GetWidth())));
        }
    }
    return difference;
}

// The canvas's figure drawn the direct way, on white, without a kept background.
// Without the value buffers every text is drawn as text, as in copies and exports.
wxImage DrawnDirectly(ktCanvas& canvas, bool withValueBuffers = true) {
    const wxSize size = canvas.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        wxGCDC graphics(memory);
        canvas.Draw(graphics, withValueBuffers, true);
    }
    return bitmap.ConvertToImage();
}

// Keeps a painted picture for review: drawview-window/<name>.png in the build folder.
void SaveForReview(const wxImage& picture, const std::string& name) {
    wxFileName::Mkdir("drawview-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(picture.SaveFile("drawview-window/" + name + ".png", wxBITMAP_TYPE_PNG));
}

// The screen paints take the grid and the page boundary from one kept picture: pixel for
// pixel what drawing them directly on white gives, made again only when the view moves or
// the grid changes.
TEST_F(FigureWindowTest, TheKeptBackgroundLooksLikeTheBackgroundDrawnDirectly) {
    const ktItemWeakRef a = Point(-2, -1);
    const ktItemWeakRef b = Point(2.3, -0.7);
    const ktItemWeakRef c = Point(0.1, 2.2);
    document.AddLineSegment(a, b);
    document.AddLineSegment(b, c);
    document.AddCircle(c, a);
    view->GetGridProperties().SetVisible(true);
    ktDisplayProperties::SetDefaultVisible(true, kPageBoundaryDisplayKind);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const ktBackgroundPicture& kept = canvas->GetBackgroundPicture();
    const auto paint = [&] {
        const unsigned before = kept.GetPaintCount();
        view->RepaintNow();
        EXPECT_EQ(kept.GetPaintCount(), before + 1) << "the canvas painted from its kept background";
        return canvas->GetPaintBuffer().ConvertToImage();
    };

    const wxImage first = paint();
    const unsigned renders = kept.GetRenderCount();
    EXPECT_GE(renders, 1u);
    const wxImage direct = DrawnDirectly(*canvas);
    SaveForReview(first, "kept-background");
    SaveForReview(direct, "background-drawn-directly");
    const PictureDifference fromPicture = Compare(first, direct);
    EXPECT_EQ(fromPicture.largest, 0) << "at " << fromPicture.at.x << "," << fromPicture.at.y;
    // Painted again unchanged: the same picture, not drawn again.
    EXPECT_EQ(Compare(paint(), direct).largest, 0);
    EXPECT_EQ(kept.GetRenderCount(), renders);

    // The view moved by a part of a pixel and of a cell: a new picture, still the same
    // pixels as the direct drawing.
    ViewTransform& t = *canvas->GetTransform();
    t.SetWorldOriginOnPage(t.DeviceToPage(t.WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0))) + wxPoint(17, -5)));
    const wxImage moved = paint();
    EXPECT_EQ(kept.GetRenderCount(), renders + 1);
    const PictureDifference afterMove = Compare(moved, DrawnDirectly(*canvas));
    EXPECT_EQ(afterMove.largest, 0) << "at " << afterMove.at.x << "," << afterMove.at.y;
    EXPECT_GT(Compare(moved, first).largest, 0) << "the grid moved with the view";

    // A new grid tile (its pens changed) makes a new picture too.
    view->SetGridDirty();
    const wxImage regridded = paint();
    EXPECT_EQ(kept.GetRenderCount(), renders + 2);
    EXPECT_EQ(Compare(regridded, DrawnDirectly(*canvas)).largest, 0);
}

// A paint the window system asks for on its own (an expose) copies the picture the canvas
// kept: the invalidation bypasses the canvas's own, which every change in the program goes
// through. The copy is what drawing the figure now gives, also after each change that
// alters the picture: a change that left the kept picture marked current would show the
// old figure here.
TEST_F(FigureWindowTest, AnExposeCopiesTheKeptPictureAndEveryChangeDrawsTheFigureAgain) {
    const ktItemWeakRef a = Point(-2, -1);
    const ktItemWeakRef b = Point(2.3, -0.7);
    const ktItemWeakRef c = Point(0.1, 2.2);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    document.AddLineSegment(b, c);
    document.AddCircle(c, a);
    view->GetGridProperties().SetVisible(true);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const auto expose = [&] {
        canvas->wxPanel::Refresh(false);
        canvas->Update();
        return canvas->GetPaintBuffer().ConvertToImage();
    };
    const auto matchesDirectDrawing = [&](const wxImage& painted, const std::string& name) {
        const wxImage direct = DrawnDirectly(*canvas);
        SaveForReview(painted, "expose-" + name);
        const PictureDifference difference = Compare(painted, direct);
        EXPECT_EQ(difference.largest, 0) << name << " at " << difference.at.x << "," << difference.at.y;
    };

    view->RepaintNow();
    const unsigned draws = canvas->GetFigureDrawCount();
    wxImage before = expose();
    EXPECT_EQ(canvas->GetFigureDrawCount(), draws) << "an expose draws nothing";
    matchesDirectDrawing(before, "unchanged");

    struct Change {
        std::string name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"selection",
         [&] {
             ab.lock()->SetSelected(true);
             document.RefreshViews();
         }},
        // Hide the selection through its menu command.
        {"hidden-side",
         [&] {
             wxCommandEvent hide(wxEVT_MENU, CommandId("VIEW_HIDE"));
             view->ProcessEvent(hide);
         }},
        {"zoom", [&] { view->ZoomIn(); }},
        // The transform moved by itself, as a scroll moves it.
        {"scroll",
         [&] {
             ViewTransform& t = *canvas->GetTransform();
             t.SetWorldOriginOnPage(
                 t.DeviceToPage(t.WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0))) + wxPoint(23, -11)));
         }},
        {"resize", [&] { frame->SetSize(frame->GetSize() - wxSize(40, 30)); }},
    };
    for (const Change& change : changes) {
        const unsigned drawsBefore = canvas->GetFigureDrawCount();
        change.apply();
        PumpEventsFor(std::chrono::milliseconds(100));
        const wxImage after = expose();
        EXPECT_GT(canvas->GetFigureDrawCount(), drawsBefore) << change.name;
        EXPECT_GT(Compare(after, before).largest, 0) << change.name << " changed the picture";
        matchesDirectDrawing(after, change.name);
        before = after;
    }
}

// What the window shows is the paint's picture pixel for pixel, after a paint that drew the
// figure and after an expose that copied the kept picture: the picture reaches the window
// unscaled, unmoved and with its colours.
TEST_F(FigureWindowTest, TheWindowShowsThePaintedPicturePixelForPixel) {
    const ktItemWeakRef a = Point(-2, -1);
    const ktItemWeakRef b = Point(2.3, -0.7);
    const ktItemWeakRef c = Point(0.1, 2.2);
    document.AddLineSegment(a, b);
    document.AddLineSegment(b, c);
    document.AddCircle(c, a);
    view->GetGridProperties().SetVisible(true);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const auto shown = [&] {
        const wxImage shot = Screenshot();
        const wxPoint corner = canvas->ClientToScreen(wxPoint(0, 0)) - frame->GetScreenRect().GetTopLeft();
        return shot.GetSubImage(wxRect(corner, canvas->GetClientSize()));
    };

    view->RepaintNow();
    const wxImage painted = canvas->GetPaintBuffer().ConvertToImage();
    const PictureDifference afterPaint = Compare(shown(), painted);
    EXPECT_EQ(afterPaint.largest, 0) << "at " << afterPaint.at.x << "," << afterPaint.at.y;

    const unsigned draws = canvas->GetFigureDrawCount();
    canvas->wxPanel::Refresh(false);
    canvas->Update();
    EXPECT_EQ(canvas->GetFigureDrawCount(), draws) << "the expose copied the kept picture";
    const PictureDifference afterExpose = Compare(shown(), painted);
    EXPECT_EQ(afterExpose.largest, 0) << "at " << afterExpose.at.x << "," << afterExpose.at.y;
}

TEST_F(FigureWindowTest, CirclesAFunctionGraphAndAnArcArePaintedAndHiddenOnesAreNot) {
    // A circle of radius 1 about (-2, 0), a hidden one about (2.5, 1.5), the graph of
    // y = x^2 / 4 and the upper half of the circle of radius 1.5 about (2, -2) as an arc.
    const ktItemWeakRef circle = document.AddCircle(Point(-2, 0), Point(-2, 1));
    const ktItemWeakRef hidden = document.AddCircle(Point(2.5, 1.5), Point(2.5, 2));
    ASSERT_TRUE(document.SetItemHidden(hidden, true));
    const SymScalar x(L"x", HBReal(0.0));
    const HBGObject curve = document.GetEngine()->AddFunction(x * x / SymScalar(4.0), x);
    auto graphItem = std::make_shared<PlainFunctionGraph>(curve);
    document.GetItemSet()->Insert(graphItem);
    const ktItemWeakRef graph = graphItem;
    // Drawing a function gives the graph its equation, without which the graph has no
    // construction and the figure cannot be solved.
    ktValuePtr equation(SymExpression(x * x / SymScalar(4.0)));
    ASSERT_FALSE(document.AddFunctionEquationConstraint(graph, equation, 0).expired());
    const ktItemWeakRef support = document.AddCircle(Point(2, -2), Point(2, -3.5));
    ktItemWeakRef from = Point(3.5, -2);
    ktItemWeakRef to = Point(0.5, -2);
    const ktItemWeakRef arc = document.AddArc(support, HBReal(0.0), HBReal(0.0), from, to);
    ASSERT_TRUE(arc.lock());
    // Ends already on the circle solve: no conflict is left for the view's dialog.
    EXPECT_FALSE(document.TakeFailureReport());
    EXPECT_EQ(document.GetCommandDepth(), 0);
    ASSERT_TRUE(document.SetItemHidden(support, true));
    document.SolveAndRefresh(true);
    view->GetGridProperties().SetVisible(false);
    ktDisplayProperties::SetDefaultVisible(false, kPageBoundaryDisplayKind);

    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const wxImage shot = Screenshot();
    ASSERT_TRUE(shot.IsOk());

    // The circle's rim, not its centre (no fill by default).
    EXPECT_FALSE(IsWhiteAt(shot, *canvas, -3, 0));
    EXPECT_FALSE(IsWhiteAt(shot, *canvas, -2, -1));
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, -2, 0.5));
    // The graph.
    for (const double at : {-3.0, -1.0, 1.5}) EXPECT_FALSE(IsWhiteAt(shot, *canvas, at, at * at / 4)) << at;
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, 0, 1));
    // The arc over the top of its hidden circle, nothing below.
    EXPECT_FALSE(IsWhiteAt(shot, *canvas, 2, -0.5));
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, 2 - 1.5 * std::sqrt(0.5), -2 - 1.5 * std::sqrt(0.5)));
    // The hidden circle is neither painted nor recorded.
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, 3, 1.5));
    EXPECT_TRUE(IsWhiteAt(shot, *canvas, 2.5, 1));
    dvShapeSet shapes;
    EXPECT_FALSE(view->GetShapeCache().GetShapes(hidden, shapes));

    // What is painted is picked: the graph opens the function dialog.
    const wxPoint onGraph = canvas->GetTransform()->WorldToDevicePoint(s_point(HBReal(-1.0), HBReal(0.25)));
    const auto target = view->PickItemTarget(onGraph, 2, 0);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(SameItem(target->GetItem(), graph));
    EXPECT_FALSE(target->IsEditableInPlace());
    const wxPoint onArc = canvas->GetTransform()->WorldToDevicePoint(s_point(HBReal(2.0), HBReal(-0.5)));
    const auto arcTarget = view->PickItemTarget(onArc, 2, 0);
    ASSERT_NE(arcTarget, nullptr);
    EXPECT_TRUE(SameItem(arcTarget->GetItem(), arc));
    (void)circle;
}

// The numbers along the axes come from kept pictures on the screen: the paint is pixel for
// pixel what drawing them as text gives, in every unit and at zooms where the numbers are
// small, large and too large for a picture; each number is measured once while the zoom
// lasts.
TEST_F(FigureWindowTest, AxisNumbersFromPicturesLookLikeNumbersDrawnAsText) {
    document.AddAxes();
    document.AddLineSegment(Point(-2, -1), Point(2.3, 0.7));
    view->GetAxesProperties().SetVisible(true);
    view->GetGridProperties().SetVisible(true);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const std::shared_ptr<ktValueBufferSet> pictures = canvas->GetValueBufferSet();
    ASSERT_NE(pictures, nullptr);
    ktItemWeakRef x;
    ktItemWeakRef y;
    document.GetAxes(x, y);
    struct Case {
        const char* name;
        int units;  // 0 decimal, 1 degrees, 2 multiples of pi
        double zoom;
    };
    const Case cases[] = {{"decimal", 0, 1.0},  {"degrees", 1, 1.0},       {"pi", 2, 1.0},
                          {"decimal-zoom-3", 0, 3.0}, {"pi-zoom-3", 2, 3.0}, {"decimal-zoom-25", 0, 25.0}};
    double zoom = 1.0;
    for (const Case& c : cases) {
        for (const ktItemWeakRef& axis : {x, y}) axis.lock()->GetDisplayProperties().SetAxisUnits(c.units);
        canvas->GetTransform()->ZoomBy(c.zoom / zoom);
        zoom = c.zoom;
        view->RepaintNow();
        const wxImage screen = canvas->GetPaintBuffer().ConvertToImage();
        const std::size_t measured = pictures->TextCount();
        EXPECT_GT(measured, 4u) << c.name << ": the numbers are kept with their extents";
        view->RepaintNow();
        EXPECT_EQ(pictures->TextCount(), measured) << c.name << ": a second paint measures nothing new";
        const wxImage asText = DrawnDirectly(*canvas, false);
        SaveForReview(screen, std::string("axis-numbers-") + c.name);
        const PictureDifference difference = Compare(screen, asText);
        EXPECT_EQ(difference.largest, 0) << c.name << " at " << difference.at.x << "," << difference.at.y;
    }
}

// Grid, axes with their ticks and numbers, the page's edge and a measured figure, painted
// at three zooms and after pans by whole pixels (as scrolling and dragging the view move
// it): every screen paint shows the pixels that drawing the figure directly gives, however
// much of the background the canvas kept from the paint before.
TEST_F(FigureWindowTest, GridAxesAndPageLookTheSameWhenPaintedAfterZoomsAndPans) {
    document.AddAxes();
    const ktItemWeakRef a = Point(-2, -1);
    const ktItemWeakRef b = Point(2.3, -0.7);
    const ktItemWeakRef c = Point(0.1, 2.2);
    document.AddLineSegment(a, b);
    document.AddLineSegment(b, c);
    document.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false);
    view->GetAxesProperties().SetVisible(true);
    view->GetGridProperties().SetVisible(true);
    ktDisplayProperties::SetDefaultVisible(true, kPageBoundaryDisplayKind);
    view->SyncAxisItems();
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    ViewTransform& t = *canvas->GetTransform();
    const auto panBy = [&t](const wxSize& pixels) { t.Pan(t.DeviceToPageVector(pixels)); };
    // Small steps as a drag makes them, one larger than a grid cell, and back.
    const wxSize pans[] = {{1, 0}, {1, 0}, {0, -1}, {-7, 3}, {60, -45}, {-55, 43}};
    const ktBackgroundPicture& kept = canvas->GetBackgroundPicture();
    double zoom = 1.0;
    for (const double wanted : {1.0, 3.0, 100.0}) {
        t.ZoomBy(wanted / zoom);
        zoom = wanted;
        const std::string at = "zoom-" + std::to_string(static_cast<int>(zoom));
        for (std::size_t step = 0; step <= std::size(pans); ++step) {
            if (step > 0) panBy(pans[step - 1]);
            const unsigned moves = kept.GetMoveCount();
            view->RepaintNow();
            // A pan by a pixel moves the kept background rather than drawing all of it.
            if (step == 1) {
                EXPECT_EQ(kept.GetMoveCount(), moves + 1) << at;
            }
            const wxImage screen = canvas->GetPaintBuffer().ConvertToImage();
            const wxImage direct = DrawnDirectly(*canvas);
            if (step == 0 || step == std::size(pans)) SaveForReview(screen, "background-" + at + "-pan-" + std::to_string(step));
            const PictureDifference difference = Compare(screen, direct);
            EXPECT_EQ(difference.largest, 0)
                << at << " after pan " << step << " at " << difference.at.x << "," << difference.at.y;
        }
    }
}

// The axes are copied with the kept background while nothing marks them. Marked axes
// (found, selected) are drawn in their place with their highlight beneath them; a new style
// makes the kept picture again; axes added after the figure are drawn above it, the kept
// picture mended where the figure meets them. Every paint, and a pan after it, shows the
// pixels of drawing the figure directly.
TEST_F(FigureWindowTest, KeptAxesLookTheSameWhenMarkedRestyledOrAboveTheFigure) {
    // A segment and a point close to the axes, drawn before them: the axes come after.
    const ktItemWeakRef a = Point(0.8, -0.4);
    const ktItemWeakRef b = Point(1.3, 0.5);
    document.AddLineSegment(a, b);
    Point(-0.6, 0.05);
    document.AddAxes();
    view->GetAxesProperties().SetVisible(true);
    view->GetGridProperties().SetVisible(true);
    view->SyncAxisItems();
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    ktItemWeakRef x;
    ktItemWeakRef y;
    document.GetAxes(x, y);
    ASSERT_FALSE(x.expired());
    ASSERT_FALSE(y.expired());
    ViewTransform& t = *canvas->GetTransform();
    const ktBackgroundPicture& kept = canvas->GetBackgroundPicture();

    struct Case {
        const char* name;
        std::function<void()> change;
        bool axesKept;         // the axes come from the kept picture
        bool pictureRemade;    // the change makes the kept picture again
    };
    const Case cases[] = {
        {"above-the-figure", [] {}, true, false},
        {"found", [&] { x.lock()->SetHighlightKind(kFoundHighlightDisplayKind); }, false, true},
        {"unmarked", [&] { x.lock()->SetHighlightKind(-1); }, true, true},
        {"selected", [&] { document.SelectItems({y}, true, true); }, false, true},
        {"deselected", [&] { document.SelectItems({y}, false, true); }, true, true},
        {"recoloured", [&] { x.lock()->GetDisplayProperties().SetLineColor(ktColour(200, 30, 30)); }, true, true},
        {"degrees", [&] { y.lock()->GetDisplayProperties().SetAxisUnits(1); }, true, true},
        {"zoom-3", [&] { t.ZoomBy(3.0); }, true, true},
    };
    for (const Case& c : cases) {
        c.change();
        const unsigned layers = kept.GetLayerPaintCount();
        const unsigned renders = kept.GetRenderCount();
        view->RepaintNow();
        EXPECT_EQ(kept.GetLayerPaintCount() > layers, c.axesKept) << c.name;
        EXPECT_EQ(kept.GetRenderCount() > renders, c.pictureRemade) << c.name;
        const wxImage screen = canvas->GetPaintBuffer().ConvertToImage();
        SaveForReview(screen, std::string("kept-axes-") + c.name);
        const PictureDifference difference = Compare(screen, DrawnDirectly(*canvas));
        EXPECT_EQ(difference.largest, 0) << c.name << " at " << difference.at.x << "," << difference.at.y;
        // A second paint copies the picture as it is.
        const unsigned made = kept.GetRenderCount();
        view->RepaintNow();
        EXPECT_EQ(kept.GetRenderCount(), made) << c.name << ": an unchanged view draws no new picture";
        // A pan by two pixels moves the picture, axes and all.
        t.Pan(t.DeviceToPageVector(wxSize(2, -1)));
        view->RepaintNow();
        const PictureDifference panned = Compare(canvas->GetPaintBuffer().ConvertToImage(), DrawnDirectly(*canvas));
        EXPECT_EQ(panned.largest, 0) << c.name << " after a pan at " << panned.at.x << "," << panned.at.y;
    }
}

// Axes added after a figure that crosses them all along: mending a few places would not
// do, so the axes are kept in a clear picture of their own and laid over the figure at
// their turn. At every zoom, and after pans that move both kept pictures, the paint shows
// the pixels of drawing the figure directly; the picture of the axes is made again only
// when the view changed.
TEST_F(FigureWindowTest, AxesKeptOverAFigureThatCrossesThemLookTheSame) {
    // A zigzag across the x axis, its segments measured, and one segment along each axis.
    ktItemWeakRef previous = Point(-5.5, -1.5);
    for (int i = 1; i <= 11; ++i) {
        const ktItemWeakRef next = Point(-5.5 + i, i % 2 == 1 ? 1.5 : -1.5);
        document.AddLineSegment(previous, next);
        document.AddDistanceMeasure(previous, next, 1, nullptr, nullptr, false);
        previous = next;
    }
    document.AddLineSegment(Point(-3, 0), Point(3, 0));
    document.AddLineSegment(Point(0, -2.5), Point(0, 2.5));
    document.AddAxes();
    view->GetAxesProperties().SetVisible(true);
    view->GetGridProperties().SetVisible(true);
    view->SyncAxisItems();
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    ViewTransform& t = *canvas->GetTransform();
    const ktBackgroundPicture& kept = canvas->GetBackgroundPicture();
    const wxSize pans[] = {{1, 0}, {0, -1}, {-9, 4}, {70, -50}};
    double zoom = 1.0;
    for (const double wanted : {1.0, 3.0, 12.0, 40.0, 100.0}) {
        t.ZoomBy(wanted / zoom);
        zoom = wanted;
        const std::string at = "zoom-" + std::to_string(static_cast<int>(zoom));
        const unsigned laid = kept.GetOverPaintCount();
        const unsigned drawings = view->GetFigureDrawingCount();
        view->RepaintNow();
        // Once for each drawing of the figure (a second when labels that would cover each
        // other were moved).
        ASSERT_GT(view->GetFigureDrawingCount(), drawings) << at;
        EXPECT_EQ(kept.GetOverPaintCount(), laid + (view->GetFigureDrawingCount() - drawings))
            << at << ": the axes are laid over the figure";
        const wxImage screen = canvas->GetPaintBuffer().ConvertToImage();
        SaveForReview(screen, "axes-over-the-figure-" + at);
        const PictureDifference difference = Compare(screen, DrawnDirectly(*canvas));
        EXPECT_EQ(difference.largest, 0) << at << " at " << difference.at.x << "," << difference.at.y;
        const unsigned made = kept.GetRenderCount();
        view->RepaintNow();
        EXPECT_EQ(kept.GetRenderCount(), made) << at << ": an unchanged view draws no new picture";
        // Laid again unchanged, the picture of the axes is copied where it is opaque; from
        // then on the background is not copied beneath those parts.
        for (int paint = 2; paint <= 3; ++paint) {
            if (paint == 3) view->RepaintNow();
            const PictureDifference again =
                Compare(canvas->GetPaintBuffer().ConvertToImage(), DrawnDirectly(*canvas));
            EXPECT_EQ(again.largest, 0) << at << " paint " << paint << " at " << again.at.x << "," << again.at.y;
        }
        for (const wxSize& pan : pans) {
            t.Pan(t.DeviceToPageVector(pan));
            const unsigned moves = kept.GetMoveCount();
            view->RepaintNow();
            EXPECT_GT(kept.GetMoveCount(), moves) << at << ": a pan moves the kept pictures";
            const PictureDifference panned =
                Compare(canvas->GetPaintBuffer().ConvertToImage(), DrawnDirectly(*canvas));
            EXPECT_EQ(panned.largest, 0) << at << " after a pan by " << pan.x << "," << pan.y << " at "
                                         << panned.at.x << "," << panned.at.y;
        }
        // Back to the origin in the middle for the next zoom.
        wxSize back;
        for (const wxSize& pan : pans) back -= pan;
        t.Pan(t.DeviceToPageVector(back));
    }
}

}  // namespace test_figure_window
}  // namespace qb
