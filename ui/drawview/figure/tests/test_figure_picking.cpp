#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "doc/items/item.h"
#include "doc/items/line_cache_item.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/figure/tests/figure_test_support.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"

namespace qb {
namespace test_figure_picking {

using figure_test::HeadlessFigure;

// The mode in which hidden items are drawn faded and can be picked.
class HideShowMode : public ktDrawView::Mode {
public:
    int GetModeId() override { return ktDrawView::kHideShowModeId; }
};

class FigurePickingTest : public ::testing::Test, public HeadlessFigure {
protected:
    std::shared_ptr<ktItemTarget> Pick(const wxPoint& at, int flags = 0) {
        return view.PickItemTarget(at, 2, flags);
    }
    static bool Picked(const std::shared_ptr<ktItemTarget>& target, const ktItemWeakRef& item) {
        return target && SameItem(target->GetItem(), item);
    }
};

TEST_F(FigurePickingTest, APointOverASegmentWinsByCategoryAndTheSegmentElsewhere) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef ab = Segment(a, b);
    Paint();
    EXPECT_TRUE(Picked(Pick(Device(0, 0)), a));
    const auto onSegment = Pick(Device(2, 0));
    ASSERT_TRUE(Picked(onSegment, ab));
    // The target names the part hit: the segment's body.
    EXPECT_GE(onSegment->GetPart(), 0);
    EXPECT_EQ(Pick(Device(2, 2)), nullptr);
}

TEST_F(FigurePickingTest, OfTwoItemsOfOneCategoryTheTopMostIsPicked) {
    const ktItemWeakRef below = Point(1, 1);
    const ktItemWeakRef above = Point(1, 1);
    ASSERT_FALSE(SameItem(below, above));
    Paint();
    EXPECT_TRUE(Picked(Pick(Device(1, 1)), above));
}

TEST_F(FigurePickingTest, WithThePreferSelectedFlagASelectedSegmentBeatsAPoint) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef ab = Segment(a, Point(4, 0));
    ab.lock()->SetSelected(true);
    Paint();
    EXPECT_TRUE(Picked(Pick(Device(0, 0)), a));
    EXPECT_TRUE(Picked(Pick(Device(0, 0), ktDrawView::kPickPreferSelected), ab));
}

TEST_F(FigurePickingTest, AnExactHitOnASegmentBeatsAPointReachedOnlyThroughItsHighlight) {
    const ktItemWeakRef p = Point(0, 0);
    // The point's name is not in the way.
    ASSERT_TRUE(document.SetItemHidden(document.FindLabelForPoint(p), true));
    p.lock()->SetSelected(true);
    Paint();
    const auto* image = view.GetItemImage(p);
    ASSERT_NE(image, nullptr);
    int width = 0;
    ASSERT_TRUE(image->GetHighlightStyle(p, 0, &width, nullptr));
    ASSERT_GT(width, 0);
    // The first column right of the point where a pick box of 2 pixels misses the disc:
    // the box grown by the highlight width still reaches it.
    dvShapeSet disc;
    ASSERT_TRUE(view.GetShapeCache().GetShapes(p, disc));
    const wxPoint centre = Device(0, 0);
    int gap = 1;
    while (disc.HitAnyLayer(wxRect(centre.x + gap - 2, centre.y - 2, 4, 4))) ++gap;
    const wxPoint beside(centre.x + gap, centre.y);
    EXPECT_TRUE(Picked(Pick(beside), p));

    // A vertical segment through that column is hit exactly there.
    const ViewTransform& t = *view.GetTransform();
    const s_point top = t.DeviceToWorld(wxPoint(beside.x, centre.y - 40));
    const s_point bottom = t.DeviceToWorld(wxPoint(beside.x, centre.y + 40));
    const ktItemWeakRef line = Segment(Point(top.x.GetValue(), top.y.GetValue()),
                                       Point(bottom.x.GetValue(), bottom.y.GetValue()));
    Paint();
    EXPECT_TRUE(Picked(Pick(beside), line));
}

TEST_F(FigurePickingTest, AFilledPolygonIsPickedByItsInteriorOnlyForTheSingleTarget) {
    const ktItemWeakRef polygon = Polygon({Point(0, 0), Point(4, 0), Point(4, 4), Point(0, 4)});
    ASSERT_FALSE(polygon.expired());
    Paint();
    EXPECT_TRUE(Picked(Pick(Device(2, 2)), polygon));
    EXPECT_TRUE(view.PickClosestTargets(Device(2, 2), 10, 0).empty());
    const auto edge = view.PickClosestTargets(Device(2, 0), 10, 0);
    ASSERT_FALSE(edge.empty());
}

TEST_F(FigurePickingTest, HiddenItemsAreRecordedAndPickedOnlyInTheHideAndShowMode) {
    const ktItemWeakRef p = Point(1, 1);
    ASSERT_TRUE(document.SetItemHidden(p, true));
    Paint();
    EXPECT_FALSE(IsRecorded(p));
    EXPECT_EQ(Pick(Device(1, 1), ktDrawView::kPickHiddenItems), nullptr);

    view.PushMode(std::make_shared<HideShowMode>());
    Paint();
    EXPECT_TRUE(IsRecorded(p));
    EXPECT_EQ(Pick(Device(1, 1)), nullptr);
    EXPECT_TRUE(Picked(Pick(Device(1, 1), ktDrawView::kPickHiddenItems), p));
}

TEST_F(FigurePickingTest, AnItemNotDrawnAtTheLastPaintCannotBePicked) {
    Paint();
    const ktItemWeakRef late = Point(1, 1);
    EXPECT_EQ(Pick(Device(1, 1)), nullptr);
    Paint();
    EXPECT_TRUE(Picked(Pick(Device(1, 1)), late));
}

TEST_F(FigurePickingTest, ClosestTargetsKeepDrawingOrderAndDropWorseCategories) {
    // Drawn in this order: c (added first), the segment (below its own ends), a, b.
    const ktItemWeakRef c = Point(2, 0);
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef ab = Segment(a, b);
    Paint();
    EXPECT_TRUE(view.PickClosestTargets(Device(2, 3), 10, 0).empty());

    // A point before the segment: only the point, the segment's category is worse.
    const auto atC = view.PickClosestTargets(Device(2, 0), 10, 0);
    ASSERT_EQ(atC.size(), 1u);
    EXPECT_TRUE(SameItem(atC.front()->GetItem(), c));

    // The segment before a point: both, the segment first.
    const auto atA = view.PickClosestTargets(Device(0, 0), 10, 0);
    ASSERT_EQ(atA.size(), 2u);
    EXPECT_TRUE(SameItem(atA.front()->GetItem(), ab));
    EXPECT_TRUE(SameItem(atA.back()->GetItem(), a));
}

TEST_F(FigurePickingTest, PickingWithoutADocumentFindsNothing) {
    ktDrawView lone;
    EXPECT_EQ(lone.PickItemTarget(wxPoint(0, 0), 2, 0), nullptr);
    EXPECT_TRUE(lone.PickClosestTargets(wxPoint(0, 0), 10, 0).empty());
}

// --- Placing a new point -----------------------------------------------------------------------

TEST_F(FigurePickingTest, ANewPointGoesOntoThePointOrSegmentUnderThePointer) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef ab = Segment(a, Point(4, 0));
    Paint();
    const ViewTransform& t = *view.GetTransform();
    const auto place = [&](double x, double y) {
        const s_point world{HBReal(x), HBReal(y)};
        return view.PlacePointNear(world, t.PickBox(world, 10));
    };
    // Two pixels off the point: onto the point.
    const s_point onA = place(0.04, 0.04);
    EXPECT_DOUBLE_EQ(onA.x.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(onA.y.GetValue(), 0.0);
    // Two pixels above the segment: onto the segment, same x.
    const s_point onAB = place(2.5, 0.04);
    EXPECT_NEAR(onAB.x.GetValue(), 2.5, 1e-9);
    EXPECT_NEAR(onAB.y.GetValue(), 0.0, 1e-9);
    // Nothing near: where the pointer is.
    const s_point free = place(2.5, 3.0);
    EXPECT_DOUBLE_EQ(free.y.GetValue(), 3.0);
}

TEST_F(FigurePickingTest, HighlightPlacementSelectsWhatTheNewPointWouldLieOn) {
    const ktItemWeakRef ab = Segment(Point(0, 0), Point(4, 0));
    const ktItemWeakRef cd = Segment(Point(2, -2), Point(2, 2));
    Paint();
    const ViewTransform& t = *view.GetTransform();
    const s_point crossing{HBReal(2.0), HBReal(0.0)};
    const auto targets = view.PickClosestTargets(Device(2, 0), 10, 0);
    view.HighlightPlacement(targets, t.PickBox(crossing, 10), ktDrawView::kSnapDrawingMask);
    EXPECT_TRUE(ab.lock()->IsSelected());
    EXPECT_TRUE(cd.lock()->IsSelected());
    // And the new point goes to the crossing.
    const s_point placed = view.PlacePoint(view.PickClosestTargets(Device(2, 0), 10, 0),
                                           s_point(HBReal(2.03), HBReal(0.02)),
                                           t.PickBox(crossing, 10), nullptr, false);
    EXPECT_NEAR(placed.x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(placed.y.GetValue(), 0.0, 1e-9);
}

// With the graph snap a point near a function graph goes to the nearest point of the drawn
// graph, and the line of the drawn piece there is handed out; without it the document
// projects the point onto the graph straight down (x kept), far off on a steep graph.
TEST_F(FigurePickingTest, PlacePointSnapsOntoTheDrawnFunctionGraphWhenAllowed) {
    ktDoc::FunctionDefinition definition;
    definition.variable = SymScalar(std::wstring(L"x"), HBReal(0.0));
    definition.first = definition.variable * definition.variable;
    const ktItemWeakRef graph = document.AddFunction(definition);
    Paint();
    ASSERT_TRUE(ktItemLock<ktLineCacheItem>(graph)->IsCacheValid());
    const ViewTransform& t = *view.GetTransform();
    // 4 pixels off the graph at (1, 1), across it (slope 2).
    const double across = 4.0 / 48.0 / std::sqrt(5.0);
    const s_point pointer(HBReal(1.0 - 2 * across), HBReal(1.0 + across));
    const s_region region = t.PickBox(pointer, 10);
    const ktDrawView::TargetList targets = view.PickClosestTargets(t.WorldToDevicePoint(pointer), 10, 0);
    ASSERT_FALSE(targets.empty());
    const s_line untouched(s_vector(HBReal(1.0), HBReal(0.0)), HBReal(5.0));
    const struct {
        const char* name;
        bool allow;
        bool withOutput;
        double x;  // where the point goes
        bool guideWritten;
    } cases[] = {
        {"graph snap", true, true, 1.0, true},
        {"graph snap, no output", true, false, 1.0, false},
        {"no graph snap", false, true, 1.0 - 2 * across, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_line guide = untouched;
        const s_point placed = view.PlacePoint(targets, pointer, region, c.withOutput ? &guide : nullptr, c.allow);
        const double x = placed.x.GetValue();
        // The drawn graph is a polyline of pieces a few pixels long: within half a pixel.
        EXPECT_NEAR(x, c.x, 0.01);
        EXPECT_NEAR(placed.y.GetValue(), x * x, 0.01);
        if (c.guideWritten) {
            guide.Normalize();
            // Along the tangent (1, 2) at (1, 1).
            EXPECT_NEAR(guide.n.x.GetValue() + 2 * guide.n.y.GetValue(), 0.0, 0.02);
            EXPECT_NEAR(SignedDistance(s_point(HBReal(1.0), HBReal(1.0)), guide).GetValue(), 0.0, 0.002);
        } else {
            EXPECT_EQ(guide.c.GetValue(), 5.0) << "the snap output is left alone";
        }
    }
}

}  // namespace test_figure_picking
}  // namespace qb
