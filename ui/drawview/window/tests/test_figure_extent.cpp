// Where the figure lies, as the view measures it for fitting, scaling and the scroll bars:
// from the items themselves, whole, wherever the canvas happens to look and however large
// it is.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "doc/edit/variable_edits.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/point.h"
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "engine/expr/sym_expression.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/extent_visitor.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/window/tests/view_window_fixture.h"

namespace qb {
namespace test_figure_extent {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;

class FigureExtentTest : public drawview_window_test::ViewWindowTest {
protected:
    void SetUp() override {
        ViewWindowTest::SetUp();
        ktDisplayProperties::SetDefaultVisible(false, kPageBoundaryDisplayKind);
        view->GetGridProperties().SetVisible(false);
    }

    ViewTransform& Transform() { return *view->GetCanvas()->GetTransform(); }
    // A point whose label is hidden: the point alone marks where it is.
    ktItemWeakRef BarePoint(double x, double y) {
        const ktItemWeakRef point = Point(x, y);
        const ktItemWeakRef label = document.FindLabelForPoint(point);
        if (label.lock()) {
            EXPECT_TRUE(document.SetItemHidden(label, true));
        }
        return point;
    }
    wxSize Canvas() { return view->GetCanvasClientSize(); }

    // The canvas as the screen shows it now, kept for review.
    void Picture(const std::string& what) {
        view->RepaintNow();
        const wxSize size = Canvas();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            view->GetCanvas()->Draw(memory, false, false);
        }
        SaveForReview(bitmap.ConvertToImage(), what);
    }

    // The page rectangle of the device rectangle's first and last pixel.
    wxRect2DDouble PageRect(const wxRect& r) {
        const s_point a = Transform().DeviceToPage(r.GetTopLeft());
        const s_point b = Transform().DeviceToPage(r.GetBottomRight());
        return wxRect2DDouble(a.x.GetValue(), a.y.GetValue(), (b.x - a.x).GetValue(), (b.y - a.y).GetValue());
    }
    // The page rectangle of a world box.
    wxRect2DDouble PageBox(double left, double bottom, double right, double top) {
        const s_point a = Transform().WorldToPage(s_point(HBReal(left), HBReal(top)));
        const s_point b = Transform().WorldToPage(s_point(HBReal(right), HBReal(bottom)));
        return wxRect2DDouble(a.x.GetValue(), a.y.GetValue(), (b.x - a.x).GetValue(), (b.y - a.y).GetValue());
    }
    // Millimetres of page space in this many device pixels.
    double Millimetres(int pixels) { return Transform().DeviceToPageVector(wxSize(pixels, pixels)).x.GetValue(); }

    // What a fresh paint records for the items, with the points' positions: the figure as
    // it shows when the canvas looks at all of it.
    wxRect2DDouble PaintedFigure() {
        view->RepaintNow();
        wxRect painted;
        view->GetShapeCache().ForEach([&painted](const ktItemWeakRef&, const dvShapeSet& shapes) {
            const wxRect bounds = shapes.GetBounds();
            if (!bounds.IsEmpty()) painted = painted.IsEmpty() ? bounds : painted.Union(bounds);
        });
        return PageRect(painted);
    }

    static void ExpectNear(const wxRect2DDouble& actual, const wxRect2DDouble& expected, double tolerance,
                           const std::string& where) {
        EXPECT_NEAR(actual.m_x, expected.m_x, tolerance) << where;
        EXPECT_NEAR(actual.m_y, expected.m_y, tolerance) << where;
        EXPECT_NEAR(actual.m_x + actual.m_width, expected.m_x + expected.m_width, tolerance) << where;
        EXPECT_NEAR(actual.m_y + actual.m_height, expected.m_y + expected.m_height, tolerance) << where;
    }
};

// A small figure of labels, typeset values and a text box: measured while the canvas shows
// it all, again after the view has moved so far that none of it is on the canvas, and on a
// canvas of half the height. The extent is the same each time, and is what the paint
// records while the figure is in view.
TEST_F(FigureExtentTest, TheExtentIsTheSameWhereverTheCanvasLooksAndHoweverLargeItIs) {
    const ktItemWeakRef a = Point(-2, -1);
    const ktItemWeakRef b = Point(2, -1.5);
    document.AddLineSegment(a, b);
    // The value stands beside the segment, beyond its ends' box.
    ASSERT_TRUE(document.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false).lock());
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    // A text box on the page above the world origin (box space is the page's millimetres).
    const s_point origin = Transform().GetWorldOriginOnPage();
    const ktItemLock<ktText> text(
        document.AddText(ktBoxRect{origin.x.GetValue() - 10.0, origin.y.GetValue() - 40.0, 45.0, 15.0}));
    ASSERT_TRUE(text);
    text->SetText(wxS("A text far from the points"));
    document.SolveAndRefresh(true);
    Picture("in-view");

    // A point counts by its position, not by the mark drawn around it.
    const wxRect2DDouble painted = PaintedFigure();
    const wxRect2DDouble inView = view->GetFigurePageExtent();
    const double pixel = Millimetres(1);
    ExpectNear(inView, painted, 4 * pixel, "in view");

    struct Move {
        const char* name;
        std::function<void()> apply;
    };
    const wxSize size = frame->GetClientSize();
    const std::vector<Move> moves = {
        {"panned off the canvas", [&] { Transform().Pan(s_vector(HBReal(-3.0 * size.x * pixel), HBReal(0.0))); }},
        {"panned half off", [&] { Transform().Pan(s_vector(HBReal(2.5 * size.x * pixel), HBReal(0.4 * size.y * pixel))); }},
        {"a shorter canvas",
         [&] {
             frame->SetClientSize(size.x, size.y / 2);
             PumpEventsUntil([&] { return Canvas().y < size.y * 2 / 3; });
         }},
    };
    for (const Move& move : moves) {
        move.apply();
        view->RepaintNow();
        ExpectNear(view->GetFigurePageExtent(), inView, 2 * pixel, move.name);
    }
    Picture("moved-away");
}

// A circle far larger than the canvas, which shows only a part of its rim: measured by the
// square around it, not where the canvas cuts it.
TEST_F(FigureExtentTest, ACircleLargerThanTheCanvasIsMeasuredWhole) {
    const ktItemWeakRef centre = BarePoint(0, 0);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const double radius = 4 * Transform().DeviceToWorldVector(Canvas()).x.GetValue();
    document.AddCircle(centre, BarePoint(radius, 0));
    document.SolveAndRefresh(true);
    view->RepaintNow();
    ExpectNear(view->GetFigurePageExtent(), PageBox(-radius, -radius, radius, radius), 2 * Millimetres(1), "circle");
    // Inside the canvas it is what the canvas shows of it, at most the canvas.
    const wxRect visible = view->GetVisibleFigureExtent();
    EXPECT_TRUE(wxRect(Canvas()).Contains(visible));
    EXPECT_FALSE(visible.IsEmpty());

    // The world extent spans the same square.
    const wxRect2DDouble world = view->GetFigureWorldExtent();
    const double unit = Transform().DeviceToWorldVector(wxSize(2, 2)).x.GetValue();
    EXPECT_NEAR(world.m_x, -radius, unit);
    EXPECT_NEAR(world.m_y, -radius, unit);
    EXPECT_NEAR(world.m_width, 2 * radius, 2 * unit);
    EXPECT_NEAR(world.m_height, 2 * radius, 2 * unit);

    // Zoom to fit shows the whole circle, a tenth to spare; so does scale to fit.
    for (const bool scale : {false, true}) {
        if (scale) {
            view->ZoomIn();
            view->ScaleGeometryToFit();
        } else {
            view->ZoomToFit();
        }
        view->RepaintNow();
        const wxPoint left = Transform().WorldToDevicePoint(s_point(HBReal(-radius), HBReal(radius)));
        const wxPoint right = Transform().WorldToDevicePoint(s_point(HBReal(radius), HBReal(-radius)));
        const wxRect square(left, right);
        EXPECT_TRUE(wxRect(Canvas()).Contains(square)) << scale;
        const double share =
            std::max(static_cast<double>(square.width) / Canvas().x, static_cast<double>(square.height) / Canvas().y);
        EXPECT_NEAR(share, 1 / 1.1, 0.02) << scale;
        Picture(scale ? "scaled-to-fit" : "zoomed-to-fit");
    }
}

// An ellipse counts by the box around it, its foci and its point inside.
TEST_F(FigureExtentTest, AnEllipseCountsByTheBoxAroundIt) {
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    // Foci (-3, 0) and (3, 0) through (0, 4): semi-axes 5 and 4.
    ASSERT_TRUE(document.AddEllipse(BarePoint(-3, 0), BarePoint(3, 0), BarePoint(0, 4)).lock());
    document.SolveAndRefresh(true);
    view->ZoomOut();
    ExpectNear(view->GetFigurePageExtent(), PageBox(-5, -4, 5, 4), 2 * Millimetres(1), "ellipse");
    Picture("ellipse");
}

// Curves without an end count near the rest of the figure: fitting the figure a second
// time changes nothing.
TEST_F(FigureExtentTest, CurvesWithoutAnEndCountNearTheFigureSoFittingTwiceChangesNothing) {
    const ktItemWeakRef left = BarePoint(-1, 0);
    const ktItemWeakRef right = BarePoint(1, 0);
    ASSERT_TRUE(document.AddHyperbola(left, right, BarePoint(0.5, 0)).lock());
    ASSERT_TRUE(document.AddParabola(BarePoint(0, 1), BarePoint(0, 0.5)).lock());
    ktDoc::FunctionDefinition graph;
    const SymScalar x(L"x", HBReal(0.0));
    graph.variable = x;
    graph.first = x * x / SymScalar(4.0) - SymScalar(2.0);
    ASSERT_TRUE(document.AddFunction(graph).lock());
    document.SolveAndRefresh(true);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);

    view->ZoomToFit();
    view->RepaintNow();
    const double zoom = view->GetZoom();
    const s_vector pan = Transform().GetPan();
    Picture("fitted-once");
    view->ZoomToFit();
    view->RepaintNow();
    EXPECT_NEAR(view->GetZoom() / zoom, 1.0, 0.02);
    EXPECT_NEAR(Transform().GetPan().x.GetValue(), pan.x.GetValue(), Millimetres(3));
    EXPECT_NEAR(Transform().GetPan().y.GetValue(), pan.y.GetValue(), Millimetres(3));
    // The foci and the parabola's points are in view.
    for (const double fx : {-1.0, 1.0}) {
        EXPECT_TRUE(wxRect(Canvas()).Contains(Transform().WorldToDevicePoint(s_point(HBReal(fx), HBReal(0.0)))));
    }
    Picture("fitted-twice");
}

// The scroll bars reach a circle lying far beyond the page: scrolled to the end, the
// canvas shows the circle's far edge.
TEST_F(FigureExtentTest, ScrolledToTheEndTheCanvasShowsTheFarEdgeOfACircleBeyondThePage) {
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    // The centre three canvas widths right of the canvas, the radius a canvas width.
    const s_vector across = Transform().DeviceToWorldVector(Canvas());
    const double radius = across.x.GetValue();
    const s_point middle = Transform().DeviceToWorld(wxPoint(Canvas().x / 2, Canvas().y / 2));
    const double cx = middle.x.GetValue() + 3 * radius;
    const double cy = middle.y.GetValue();
    document.AddCircle(Point(cx, cy), Point(cx, cy + radius));
    document.SolveAndRefresh(true);
    view->RepaintNow();
    view->UpdateScrollbars();

    const int end = canvas->GetScrollRange(wxHORIZONTAL) - canvas->GetScrollThumb(wxHORIZONTAL);
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, end, wxHORIZONTAL);
    view->OnScroll(drag);
    const wxPoint farEdge = Transform().WorldToDevicePoint(s_point(HBReal(cx + radius), HBReal(cy)));
    EXPECT_GE(farEdge.x, 0);
    EXPECT_LT(farEdge.x, Canvas().x);
    Picture("scrolled-to-the-end");
}

// The filters: hidden items count nowhere, a selection query counts only the selection,
// and what lies inside the canvas is cut at its edge.
TEST_F(FigureExtentTest, HiddenItemsCountNowhereAndASelectionCountsAlone) {
    const ktItemWeakRef near = BarePoint(0, 0);
    const ktItemWeakRef far = BarePoint(0.5, 0.5);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const wxPoint nearPixel = Transform().WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0)));
    const wxPoint farPixel = Transform().WorldToDevicePoint(s_point(HBReal(0.5), HBReal(0.5)));
    EXPECT_EQ(view->GetSelectionDeviceExtent(), wxRect(0, 0, 0, 0));

    document.SelectItems({near}, true, true);
    EXPECT_EQ(view->GetSelectionDeviceExtent(), wxRect(nearPixel, wxSize(1, 1)));
    document.DeselectAll();

    ASSERT_TRUE(document.SetItemHidden(far, true));
    const wxRect2DDouble extent = view->GetFigurePageExtent();
    EXPECT_EQ(extent.m_width, 0);
    EXPECT_EQ(extent.m_height, 0);
    const s_point onPage = Transform().DeviceToPage(nearPixel);
    EXPECT_NEAR(extent.m_x, onPage.x.GetValue(), 1e-9);

    // Off the canvas, a point is in the figure but not inside the canvas.
    ASSERT_TRUE(document.SetItemHidden(far, false));
    Transform().Pan(Transform().DeviceToPageVector(wxSize(farPixel.x - nearPixel.x + Canvas().x, 0)));
    const wxPoint farNow = Transform().WorldToDevicePoint(s_point(HBReal(0.5), HBReal(0.5)));
    ASSERT_FALSE(wxRect(Canvas()).Contains(farNow));
    EXPECT_TRUE(view->GetVisibleFigureExtent().IsEmpty());
    EXPECT_GT(view->GetFigurePageExtent().m_width, 0);
}

// A point far beyond any pixel the device can address: the extent stays a rectangle of
// finite size and zooming to fit leaves a usable view.
TEST_F(FigureExtentTest, APointBeyondThePixelRangeIsMeasuredWithoutOverflow) {
    BarePoint(0, 0);
    BarePoint(1e15, -1e15);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    const wxRect2DDouble extent = view->GetFigurePageExtent();
    EXPECT_TRUE(std::isfinite(extent.m_width) && std::isfinite(extent.m_height));
    EXPECT_GT(extent.m_width, 0);
    EXPECT_GT(extent.m_height, 0);
    view->ZoomToFit();
    view->UpdateScrollbars();
    EXPECT_TRUE(std::isfinite(view->GetZoom()));
    EXPECT_GT(view->GetZoom(), 0);
    EXPECT_GE(canvas->GetScrollRange(wxHORIZONTAL), 0);
}

// The figure's extent is kept while neither the figure nor the view changes, and follows
// every kind of change of the figure: a point and a label dragged with the mouse, undo,
// redo, a variable's new value, an item hidden. A figure of two points held apart by the
// variable k and a third point joined to the first, their labels shown.
class KeptFigureExtentTest : public FigureExtentTest {
protected:
    void SetUp() override {
        FigureExtentTest::SetUp();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        const ktItemWeakRef a = Point(0, 0);
        const ktItemWeakRef b = Point(2, 0);
        const ktItemWeakRef c = Point(1, 1);
        SymScalar k;
        ASSERT_TRUE(ktDoc::ParseVariableName(wxS("k"), k));
        ASSERT_FALSE(document.AddDistanceConstraint(a, b, ktValuePtr(SymExpression(k))).expired());
        document.AddLineSegment(a, c);
        document.Recompute(false);
        document.GetVariables().Refresh();
        ASSERT_NE(OpenAndPaint(), nullptr);
        view->RepaintNow();
    }

    // The extent measured afresh, as the view measured it before it kept it.
    wxRect2DDouble Fresh() {
        ktDrawView::ExtentVisitor visitor(view.get(), &document, false, false);
        const wxRect r = visitor.Measure();
        return r.IsEmpty() ? wxRect2DDouble(0, 0, 0, 0) : PageRect(r);
    }
    unsigned Measures() const { return view->GetFigureExtentCache().GetMeasureCount(); }
    static bool Same(const wxRect2DDouble& p, const wxRect2DDouble& q) {
        return p.m_x == q.m_x && p.m_y == q.m_y && p.m_width == q.m_width && p.m_height == q.m_height;
    }

    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    static wxMouseEvent MouseAt(wxEventType type, const wxPoint& at, bool left) {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = left;
        return event;
    }
    // The left button pressed there, moved in steps by the offset, and released, the view
    // idling between the steps as it does under the user's hand.
    void Drag(const wxPoint& from, const wxPoint& by) {
        view->RepaintNow();
        wxMouseEvent hover = MouseAt(wxEVT_MOTION, from, false);
        Send(hover);
        wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, from, true);
        Send(down);
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step) {
            wxMouseEvent move = MouseAt(wxEVT_MOTION, from + wxPoint(by.x * step / kSteps, by.y * step / kSteps), true);
            Send(move);
            PumpEventsFor(std::chrono::milliseconds(30));
        }
        wxMouseEvent up = MouseAt(wxEVT_LEFT_UP, from + by, false);
        Send(up);
        PumpEventsFor(std::chrono::milliseconds(20));
    }
    void Choose(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        view->ProcessEvent(event);
    }
    // Where the item shows on the canvas, from the last paint.
    wxPoint Centre(const ktItemWeakRef& item) {
        view->RepaintNow();
        const dvShapeSet* shapes = view->GetShapeCache().FindShapes(item);
        if (!shapes) return wxPoint();
        const wxRect r = shapes->GetBounds();
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    // The third point, joined to the first; found afresh, since undo and redo read the
    // figure back as new items.
    ktItemWeakRef C() {
        int points = 0;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (dynamic_cast<ktPoint*>(item.get()) && ++points == 3) return item;
        return ktItemWeakRef();
    }
    wxPoint PixelOf(const ktItemWeakRef& point) {
        s_point position;
        const ktItemPtr item = point.lock();
        if (!item || !item->GetPosition(position)) return wxPoint();
        return Transform().WorldToDevicePoint(position);
    }

};

TEST_F(KeptFigureExtentTest, TheKeptExtentFollowsEveryKindOfChange) {
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"a point dragged", [&] { Drag(PixelOf(C()), wxPoint(150, -90)); }},
        {"undone", [&] { Choose(wxID_UNDO); }},
        {"redone", [&] { Choose(wxID_REDO); }},
        {"a label dragged", [&] { Drag(Centre(document.FindLabelForPoint(C())), wxPoint(-40, -60)); }},
        {"a variable's new value",
         [&] { EXPECT_TRUE(ktVariableEditor(document, L"k").SetValue(7.0, ktRangeRule::kExtend, wxS("Set k"))); }},
        {"an item hidden",
         [&] {
             document.SelectItems({C()}, true, true);
             Choose(CommandId("VIEW_HIDE"));
         }},
    };
    for (const Change& change : changes) {
        const wxRect2DDouble before = view->GetFigurePageExtent();
        // Asked again with nothing changed, it is not measured again.
        const unsigned kept = Measures();
        EXPECT_TRUE(Same(view->GetFigurePageExtent(), before)) << change.name;
        EXPECT_EQ(Measures(), kept) << change.name;

        change.apply();
        const wxRect2DDouble after = view->GetFigurePageExtent();
        EXPECT_FALSE(Same(after, before)) << change.name << ": the change moved nothing";
        EXPECT_TRUE(Same(after, Fresh())) << change.name;
        EXPECT_GT(Measures(), kept) << change.name;
    }
    Picture("after-every-change");
}

// The scroll bars and zoom to fit, after the figure grew beyond the canvas, take the
// figure as it is now: scrolled to the end, the canvas shows the point that went off it;
// fitted, it shows every point.
TEST_F(KeptFigureExtentTest, ScrollingAndFittingAfterAChangeTakeTheFigureAsItIsNow) {
    ktCanvas* canvas = view->GetCanvas();
    view->UpdateScrollbars();
    const unsigned kept = Measures();
    // k from 2 to 40: one of its two points goes far beyond the canvas, left or right.
    ASSERT_TRUE(ktVariableEditor(document, L"k").SetValue(40.0, ktRangeRule::kExtend, wxS("Set k")));
    ktItemWeakRef gone;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        const wxPoint at = dynamic_cast<ktPoint*>(item.get()) ? PixelOf(item) : wxPoint();
        if (at.x < 0 || at.x >= Canvas().x) gone = item;
    }
    ASSERT_TRUE(gone.lock()) << "no point went off the canvas";
    const bool right = PixelOf(gone).x >= Canvas().x;

    view->UpdateScrollbars();
    EXPECT_GT(Measures(), kept);
    const int end = right ? canvas->GetScrollRange(wxHORIZONTAL) - canvas->GetScrollThumb(wxHORIZONTAL) : 0;
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, end, wxHORIZONTAL);
    view->OnScroll(drag);
    EXPECT_TRUE(wxRect(Canvas()).Contains(PixelOf(gone)));
    Picture("scrolled-to-the-point-gone");

    const double zoom = view->GetZoom();
    Choose(CommandId("VIEW_ZOOM_FIT"));
    EXPECT_LT(view->GetZoom(), zoom);
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (dynamic_cast<ktPoint*>(item.get())) {
            EXPECT_TRUE(wxRect(Canvas()).Contains(PixelOf(item)));
        }
    Picture("fitted-after-k-grew");
}

}  // namespace test_figure_extent
}  // namespace qb
