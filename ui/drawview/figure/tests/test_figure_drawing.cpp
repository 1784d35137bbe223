#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "doc/items/attached_item.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item.h"
#include "doc/items/point.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/figure/tests/figure_test_support.h"
#include "ui/drawview/figure_visitors.h"
#include "ui/views/item_image.h"

namespace qb {
namespace test_figure_drawing {

using figure_test::HeadlessFigure;

class FigureDrawingTest : public ::testing::Test, public HeadlessFigure {
protected:
    // The primitives the draw pass sent to the device.
    std::size_t DrawnPrimitives() {
        view.RecordItems(dc);
        device.ClearLog();
        view.DrawItems(dc);
        return device.GetLog().size();
    }
};

TEST_F(FigureDrawingTest, TheRecordPassDrawsNothingAndFilesEveryShownItem) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef ab = Segment(a, Point(2, 0));
    device.ClearLog();
    view.RecordItems(dc);
    EXPECT_TRUE(device.GetLog().empty());
    EXPECT_TRUE(dc.IsDrawingEnabled());
    EXPECT_TRUE(IsRecorded(a));
    EXPECT_TRUE(IsRecorded(ab));
    // The two points, the segment and the points' labels.
    EXPECT_TRUE(IsRecorded(document.FindLabelForPoint(a)));
    EXPECT_EQ(view.GetShapeCache().Size(), 5u);
    // The point's disc around its device position.
    EXPECT_TRUE(RecordedBounds(a).Contains(Device(0, 0)));
    EXPECT_TRUE(view.GetShapeCache().GetUnionRect().Contains(RecordedBounds(ab)));
}

TEST_F(FigureDrawingTest, ItemsOffTheCanvasAreRecordedButNotDrawnWhileThoseReachingIntoItAre) {
    // Far to the right of the canvas: the point, its label and the segment between them.
    const ktItemWeakRef far = Point(1000, 0);
    const ktItemWeakRef farther = Point(1002, 0);
    const ktItemWeakRef away = Segment(far, farther);
    const std::size_t offCanvas = DrawnPrimitives();
    EXPECT_EQ(offCanvas, 0u);
    // Still filed, so that the scroll bars and the extents reach them.
    EXPECT_TRUE(IsRecorded(far));
    EXPECT_TRUE(IsRecorded(away));

    // A segment from the canvas out to the far point is drawn, its visible part at least.
    const ktItemWeakRef near = Point(0, 0);
    const ktItemWeakRef across = Segment(near, far);
    view.RecordItems(dc);
    ASSERT_TRUE(view.GetShapeCache().GetUnionRect().Intersects(wxRect(0, 0, kCanvasWidth, kCanvasHeight)));
    device.ClearLog();
    view.DrawItems(dc);
    const std::size_t withNear = device.GetLog().size();
    EXPECT_GT(withNear, offCanvas);
    view.GetShapeCache().Remove(across);
    device.ClearLog();
    ktDrawView::DrawVisitor painter(&view, &dc, false, false);
    across.lock()->Accept(painter, across);
    EXPECT_FALSE(device.GetLog().empty()) << "an item the record pass did not file is drawn";
}

TEST_F(FigureDrawingTest, ASelectedItemIsDrawnOverItsHighlight) {
    const ktItemWeakRef a = Point(0, 0);
    const std::size_t plain = DrawnPrimitives();
    a.lock()->SetSelected(true);
    const std::size_t highlighted = DrawnPrimitives();
    EXPECT_GT(highlighted, plain);
    // The highlight comes first, in the selection's colour and wider than the point's pen.
    int width = 0;
    wxColour colour;
    ASSERT_TRUE(view.GetItemImage(a)->GetHighlightStyle(a, 0, &width, &colour));
    const std::string first = device.GetLog().front();
    const std::string last = device.GetLog().back();
    EXPECT_NE(first, last);

    ktDrawView::HighlightVisitor selectedOnly(&view, &dc, ktDrawView::HighlightVisitor::kSelectedOnly);
    a.lock()->Accept(selectedOnly, a);
    EXPECT_TRUE(selectedOnly.Drew());
    ktDrawView::HighlightVisitor unselectedOnly(&view, &dc, ktDrawView::HighlightVisitor::kUnselectedOnly);
    a.lock()->Accept(unselectedOnly, a);
    EXPECT_FALSE(unselectedOnly.Drew());
}

TEST_F(FigureDrawingTest, WithTheSelectedOnlyFlagUnselectedItemsLeaveNoTrace) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(2, 0);
    a.lock()->SetSelected(true);
    view.SetDrawSelectedOnly(true);
    view.RecordItems(dc);
    EXPECT_TRUE(IsRecorded(a));
    EXPECT_FALSE(IsRecorded(b));
    // And no highlight beneath the selected one: the copy shows the items as they are.
    device.ClearLog();
    view.DrawItems(dc);
    const std::size_t withFlag = device.GetLog().size();
    a.lock()->SetSelected(false);
    view.SetDrawSelectedOnly(false);
    view.RecordItems(dc);
    device.ClearLog();
    view.DrawItems(dc);
    // Both points, and both labels with one text each.
    EXPECT_EQ(device.GetLog().size(), 2 * withFlag + 2);
}

TEST_F(FigureDrawingTest, StoringAnItemTwiceKeepsItsFirstShapes) {
    const ktItemWeakRef a = Point(0, 0);
    ktDrawView::ItemShapeCache cache;
    dvShapeSet first;
    first.StartRecording(0);
    first.AddSolidRect(wxRect(0, 0, 5, 5));
    first.StopRecording();
    dvShapeSet second;
    second.StartRecording(0);
    second.AddSolidRect(wxRect(100, 100, 5, 5));
    second.StopRecording();
    cache.Store(a, first);
    cache.Store(a, second);
    dvShapeSet kept;
    ASSERT_TRUE(cache.GetShapes(a, kept));
    EXPECT_EQ(kept.GetBounds(), wxRect(0, 0, 5, 5));
    // Only the first counts toward the union.
    EXPECT_EQ(cache.GetUnionRect(), wxRect(0, 0, 5, 5));
    // A gone item is neither stored nor found.
    ktItemWeakRef gone;
    {
        auto temporary = std::make_shared<ktPoint>(HBGObject());
        gone = temporary;
    }
    cache.Store(gone, first);
    EXPECT_FALSE(cache.GetShapes(gone, kept));
    EXPECT_EQ(cache.Size(), 1u);
    cache.Remove(a);
    EXPECT_FALSE(cache.GetShapes(a, kept));
}

// One recorded layer holding a square of side 5 at (x, y).
dvShapeSet SquareAt(int x, int y) {
    dvShapeSet shapes;
    shapes.StartRecording(0);
    shapes.AddSolidRect(wxRect(x, y, 5, 5));
    shapes.StopRecording();
    return shapes;
}

TEST_F(FigureDrawingTest, AnItemMadeWhereAGoneItemLayIsNotGivenItsShapes) {
    // Both items are built in the same storage, so the second has the first's address.
    alignas(ktPoint) unsigned char storage[sizeof(ktPoint)];
    const auto destroyOnly = [](ktPoint* point) { point->~ktPoint(); };
    ktDrawView::ItemShapeCache cache;
    std::shared_ptr<ktPoint> first(new (storage) ktPoint(HBGObject()), destroyOnly);
    const ktItemWeakRef gone = first;
    cache.Store(gone, SquareAt(0, 0));
    first.reset();
    const std::shared_ptr<ktPoint> second(new (storage) ktPoint(HBGObject()), destroyOnly);
    const ktItemWeakRef fresh = second;
    ASSERT_EQ(static_cast<const void*>(second.get()), static_cast<const void*>(storage));
    dvShapeSet found;
    EXPECT_FALSE(cache.GetShapes(fresh, found));
    EXPECT_EQ(cache.FindShapes(fresh), nullptr);
    EXPECT_FALSE(cache.ShowsNothingIn(fresh, wxRect(100, 100, 10, 10)));
    cache.Store(fresh, SquareAt(40, 40));
    ASSERT_TRUE(cache.GetShapes(fresh, found));
    EXPECT_EQ(found.GetBounds(), wxRect(40, 40, 5, 5));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_TRUE(cache.ShowsNothingIn(fresh, wxRect(0, 0, 10, 10)));
    EXPECT_FALSE(cache.ShowsNothingIn(fresh, wxRect(38, 38, 10, 10)));
}

TEST_F(FigureDrawingTest, AfterAClearItemsStoredInAnotherOrderKeepTheirOwnShapes) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(1, 0);
    const ktItemWeakRef c = Point(2, 0);
    ktDrawView::ItemShapeCache cache;
    cache.Store(a, SquareAt(0, 0));
    cache.Store(b, SquareAt(10, 0));
    cache.Clear();
    // b now lies where a lay before the clear: a is not found there, and storing it
    // takes nothing from b.
    cache.Store(b, SquareAt(30, 0));
    EXPECT_EQ(cache.FindShapes(a), nullptr);
    EXPECT_FALSE(cache.ShowsNothingIn(a, wxRect(0, 0, 5, 5)));
    cache.Store(c, SquareAt(50, 0));
    cache.Store(a, SquareAt(70, 0));
    EXPECT_EQ(cache.Size(), 3u);
    dvShapeSet found;
    ASSERT_TRUE(cache.GetShapes(a, found));
    EXPECT_EQ(found.GetBounds(), wxRect(70, 0, 5, 5));
    ASSERT_TRUE(cache.GetShapes(b, found));
    EXPECT_EQ(found.GetBounds(), wxRect(30, 0, 5, 5));
    ASSERT_TRUE(cache.GetShapes(c, found));
    EXPECT_EQ(found.GetBounds(), wxRect(50, 0, 5, 5));
    // Stored a second time within one paint, an item keeps its first shapes.
    cache.Store(b, SquareAt(90, 0));
    ASSERT_TRUE(cache.GetShapes(b, found));
    EXPECT_EQ(found.GetBounds(), wxRect(30, 0, 5, 5));
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.LayersMeetingRect(wxRect(0, 0, 100, 5)).size(), 3u);
}

TEST_F(FigureDrawingTest, AnItemRemovedAndStoredAgainHasItsNewShapesListedOnceInDrawingOrder) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(1, 0);
    ktDrawView::ItemShapeCache cache;
    cache.Store(a, SquareAt(0, 0));
    cache.Store(b, SquareAt(10, 0));
    // As a label is placed again: its old shapes go and its new ones come.
    cache.Remove(a);
    EXPECT_EQ(cache.Size(), 1u);
    cache.Store(a, SquareAt(20, 0));
    EXPECT_EQ(cache.Size(), 2u);
    dvShapeSet found;
    ASSERT_TRUE(cache.GetShapes(a, found));
    EXPECT_EQ(found.GetBounds(), wxRect(20, 0, 5, 5));
    const auto meeting = cache.LayersMeetingRect(wxRect(0, 0, 30, 5));
    ASSERT_EQ(meeting.size(), 2u);
    EXPECT_TRUE(SameItem(meeting[0].first, b));
    EXPECT_TRUE(SameItem(meeting[1].first, a));
    EXPECT_TRUE(cache.LayersMeetingRect(wxRect(0, 0, 5, 5)).empty());
    int visited = 0;
    cache.ForEach([&visited](const ktItemWeakRef&, const dvShapeSet&) { ++visited; });
    EXPECT_EQ(visited, 2);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_FALSE(cache.GetShapes(b, found));
}

TEST_F(FigureDrawingTest, AHiddenItemIsFadedToFortyPercentOfItsOpacityInTheHideAndShowMode) {
    EXPECT_EQ(ktDrawView::DrawVisitor::CombineTransparency(255, 60), 60);
    // Half transparent already: 100 - 40 x 50 / 100.
    EXPECT_EQ(ktDrawView::DrawVisitor::CombineTransparency(TransparencyToAlpha(50), 60), 80);

    ktDisplayProperties own;
    own.SetPointColor(ktColour(10, 20, 30));
    own.SetTransparency(25);
    const ktDisplayProperties faded = ktDrawView::DrawVisitor::MakeFadedProperties(own, kPointDisplayKind);
    const ktColour point = faded.GetPointColor(kPointDisplayKind);
    EXPECT_EQ(point.Red(), 10);
    EXPECT_EQ(point.Blue(), 30);
    EXPECT_EQ(point.Alpha(), TransparencyToAlpha(60));
    // 100 - (100 - T) x 40 / 100, T the block's transparency for the kind.
    const int ownTransparency = ktDisplayProperties(own, kPointDisplayKind).GetTransparency(kPointDisplayKind);
    EXPECT_EQ(faded.GetTransparency(kPointDisplayKind), 100 - (100 - ownTransparency) * 40 / 100);
}

TEST_F(FigureDrawingTest, ADistancePlacedWithConstantClearanceKeepsConstantDistanceOnceDrawn) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef measure = document.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false);
    const ktItemLock<ktAttachedItem> attached(measure);
    ASSERT_TRUE(attached);
    ASSERT_EQ(attached->GetAttachMode(), ktAttachedItem::kConstantClearance);
    const s_point before = attached->GetPositionOrOrigin();
    view.RecordItems(dc);
    EXPECT_EQ(attached->GetAttachMode(), ktAttachedItem::kConstantDistance);
    const s_point after = attached->GetPositionOrOrigin();
    EXPECT_NEAR(after.x.GetValue(), before.x.GetValue(), 1e-9);
    EXPECT_NEAR(after.y.GetValue(), before.y.GetValue(), 1e-9);
    EXPECT_TRUE(IsRecorded(measure));
}

TEST_F(FigureDrawingTest, ImagesOfItems) {
    const ktItemWeakRef a = Point(0, 0);
    EXPECT_NE(view.GetItemImage(a), nullptr);
    EXPECT_EQ(view.GetItemImage(a), view.GetItemImages().GetItemImage(a).get());
    ktItemWeakRef gone;
    {
        auto temporary = std::make_shared<ktPoint>(HBGObject());
        gone = temporary;
    }
    EXPECT_EQ(view.GetItemImage(gone), nullptr);
}

TEST_F(FigureDrawingTest, RedrawingOneItemRecordsItAgainAndDrawsItOnTop) {
    const ktItemWeakRef a = Point(0, 0);
    Paint();
    view.GetShapeCache().Remove(a);
    ASSERT_FALSE(IsRecorded(a));
    device.ClearLog();
    view.RedrawItem(&dc, a);
    EXPECT_TRUE(IsRecorded(a));
    EXPECT_FALSE(device.GetLog().empty());
    // Nothing without a dc.
    view.RedrawItem(nullptr, a);
}

// --- Drawing and recording in one pass -------------------------------------------------------

// The figures the screen's paint draws in one pass: marked items (recorded first, their
// highlight beneath them), a value placed at its first drawing, and axes (the items up
// to the last one recorded before the background).
enum class OnePassFigure { kPlain, kMarked, kWithAxesFirst, kWithAxesBetween };

class FigureDrawnInOnePassTest : public FigureDrawingTest,
                                 public ::testing::WithParamInterface<OnePassFigure> {
protected:
    void Build(OnePassFigure figure) {
        if (figure == OnePassFigure::kWithAxesFirst) document.AddAxes();
        const ktItemWeakRef a = Point(0, 0);
        const ktItemWeakRef b = Point(3, 0);
        const ktItemWeakRef c = Point(1, 2);
        const ktItemWeakRef ab = Segment(a, b);
        const ktItemWeakRef bc = Segment(b, c);
        if (figure == OnePassFigure::kWithAxesBetween) document.AddAxes();
        document.AddCircle(a, c);
        document.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false);
        Polygon({a, b, c});
        const ktItemWeakRef hidden = Segment(a, c);
        ASSERT_TRUE(document.SetItemHidden(hidden, true));
        if (figure == OnePassFigure::kMarked) {
            a.lock()->SetSelected(true);
            bc.lock()->SetHighlightKind(kFoundHighlightDisplayKind);
            document.FindLabelForPoint(b).lock()->SetSelected(true);
        }
    }
    // Every filed item in filing order, with its layers and bounds.
    std::vector<std::pair<const ktItem*, std::string>> Filed() const {
        std::vector<std::pair<const ktItem*, std::string>> filed;
        view.GetShapeCache().ForEach([&filed](const ktItemWeakRef& item, const dvShapeSet& shapes) {
            std::string layers;
            for (const int layer : shapes.GetLayers()) {
                const wxRect bounds = shapes.GetLayerBounds(layer);
                layers += std::to_string(layer) + ":" + std::to_string(bounds.x) + "," +
                          std::to_string(bounds.y) + "," + std::to_string(bounds.width) + "," +
                          std::to_string(bounds.height) + " ";
            }
            filed.emplace_back(item.lock().get(), layers);
        });
        return filed;
    }
};

TEST_P(FigureDrawnInOnePassTest, DrawsAndFilesWhatTheRecordPassAndTheDrawPassDo) {
    Build(GetParam());
    // A screen's device starts with a pen and a brush (the recording one with none).
    device.SetPen(*wxBLACK_PEN);
    device.SetBrush(*wxWHITE_BRUSH);
    // Twice: the first paint also places the measure's value.
    for (int paint = 0; paint < 2; ++paint) {
        device.ClearLog();
        view.RecordItemsBeforeAxes(dc);
        view.DrawItems(dc);
        const std::vector<std::string> drawnInOnePass = device.GetLog();
        const auto filedInOnePass = Filed();

        view.RecordItems(dc);
        device.ClearLog();
        view.DrawItems(dc);
        EXPECT_EQ(drawnInOnePass, device.GetLog()) << "paint " << paint;
        EXPECT_EQ(filedInOnePass, Filed()) << "paint " << paint;
        EXPECT_GE(filedInOnePass.size(), 10u);
    }
}

INSTANTIATE_TEST_SUITE_P(Figures, FigureDrawnInOnePassTest,
                         ::testing::Values(OnePassFigure::kPlain, OnePassFigure::kMarked,
                                           OnePassFigure::kWithAxesFirst,
                                           OnePassFigure::kWithAxesBetween));

TEST_F(FigureDrawingTest,
       TheRecordPassBeforeTheBackgroundFilesTheItemsUpToTheLastAxisWhileTheFigureFitsTheView) {
    const ktItemWeakRef a = Point(0, 0);
    document.AddAxes();
    const ktItemWeakRef b = Point(3, 0);
    view.RecordItemsBeforeAxes(dc);
    EXPECT_TRUE(IsRecorded(a));
    EXPECT_FALSE(IsRecorded(b));
    ktItemWeakRef horizontal;
    ktItemWeakRef vertical;
    document.GetAxes(horizontal, vertical);
    EXPECT_TRUE(IsRecorded(horizontal));
    EXPECT_TRUE(IsRecorded(vertical));
    view.DrawItems(dc);
    EXPECT_TRUE(IsRecorded(b));

    // Once the figure reaches beyond the view, the items off it are passed by unrecorded
    // no more: every item is recorded before the background.
    const ktItemWeakRef far = Point(1000, 0);
    view.RecordItemsBeforeAxes(dc);
    view.DrawItems(dc);
    view.RecordItemsBeforeAxes(dc);
    EXPECT_TRUE(IsRecorded(b));
    EXPECT_TRUE(IsRecorded(far));
}

}  // namespace test_figure_drawing
}  // namespace qb
