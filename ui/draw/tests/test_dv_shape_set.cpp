/*
 * Checks a shape set from recording to picking, with no drawing context, so results come as layer
 * numbers, bounding boxes and hit answers. Shapes are accepted between StartRecording and
 * StopRecording and go to the current layer, which SetLayer switches; layers are read back after
 * the stop. The hit tests build shapes directly and probe them with small pick rectangles placed
 * just on or just off an edge. The last tests cover sharing between copies and the comparison of
 * two sets under an offset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ui/draw/dv_shape_set.h"

namespace qb {
namespace test_dv_shape_set {

// A right triangle whose long edge lies on the diagonal x = y. Points with x greater than y, such
// as (7, 2), are inside; (1, 7) lies in the empty half of its bounding box.
const wxPoint kTrianglePoints[3] = {{0, 0}, {10, 0}, {10, 10}};

TEST(DrawShapeSetRecording, ShapesOutsideARecordingAreDropped) {
    dvShapeSet set;
    set.AddSegment(0, 0, 5, 5, 1);
    // Choosing a layer before recording starts must not create it, and the empty layer 0 started
    // next is not filed by stopping either.
    set.SetLayer(3);
    set.StartRecording(0);
    set.StopRecording();
    EXPECT_TRUE(set.GetLayers().empty());
    set.AddSolidRect(wxRect(0, 0, 4, 4));  // after stopping
    EXPECT_TRUE(set.GetLayers().empty());
    EXPECT_EQ(set.GetBounds(), wxRect(0, 0, 0, 0));
}

TEST(DrawShapeSetRecording, LayersKeepTheirShapesAcrossSwitches) {
    dvShapeSet set;
    set.StartRecording(0);
    set.AddSegment(0, 0, 10, 0, 1);
    set.SetLayer(2);
    set.AddCircle(50, 50, 5, 1);
    set.SetLayer(2);  // the current layer: nothing happens
    // Layer 0 is taken up again with the segment it already holds, so the rectangle added next
    // becomes its second shape.
    set.SetLayer(0);
    set.AddSolidRect(wxRect(20, 20, 5, 5));
    set.SetLayer(5);
    set.SetLayer(0);  // files an empty layer 5
    set.StopRecording();

    EXPECT_EQ(set.GetLayers(), (std::set<int>{0, 2, 5}));
    const dvShapeSet::ShapeList layer0 = set.GetLayerShapes(0);
    ASSERT_EQ(layer0.size(), 2u);
    EXPECT_NE(dynamic_cast<dvShapeSet::Segment*>(layer0[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<dvShapeSet::SolidRect*>(layer0[1].get()), nullptr);
    ASSERT_EQ(set.GetLayerShapes(2).size(), 1u);
    EXPECT_TRUE(set.GetLayerShapes(5).empty());
    // A circle's box reaches out by radius plus pen width: 50 - 5 - 1 = 44, and 2 * (5 + 1) = 12
    // across.
    EXPECT_EQ(set.GetLayerBounds(2), wxRect(44, 44, 12, 12));
    EXPECT_EQ(set.GetLayerBounds(7), wxRect(0, 0, 0, 0));
    // The union over the layers runs from -1, the segment's start less its pen width, to 55, the
    // circle's last pixel: 57 pixels each way.
    EXPECT_EQ(set.GetBounds(), wxRect(-1, -1, 57, 57));
    // Starting again discards every earlier shape.
    set.StartRecording(1);
    set.StopRecording();
    EXPECT_TRUE(set.GetLayers().empty());
}

TEST(DrawShapeSetRecording, LayersRecordedFromTheHighestDownAreEachFoundUnderTheirNumber) {
    dvShapeSet set;
    set.StartRecording(4);
    set.AddSolidRect(wxRect(40, 0, 5, 5));
    set.SetLayer(1);
    set.AddSolidRect(wxRect(10, 0, 5, 5));
    set.SetLayer(3);
    set.AddSolidRect(wxRect(30, 0, 5, 5));
    // Layer 4 was filed first and is now reopened after lower ones. Its second rectangle must join
    // the first, giving rows 0 to 14 and so a height of 15.
    set.SetLayer(4);
    set.AddSolidRect(wxRect(40, 10, 5, 5));
    set.SetLayer(0);
    set.AddSolidRect(wxRect(0, 0, 5, 5));
    set.StopRecording();

    EXPECT_EQ(set.GetLayers(), (std::set<int>{0, 1, 3, 4}));
    for (const int layer : {0, 1, 3}) {
        ASSERT_EQ(set.GetLayerShapes(layer).size(), 1u) << layer;
        EXPECT_EQ(set.GetLayerBounds(layer), wxRect(10 * layer, 0, 5, 5)) << layer;
    }
    EXPECT_EQ(set.GetLayerShapes(4).size(), 2u);
    EXPECT_EQ(set.GetLayerBounds(4), wxRect(40, 0, 5, 15));
    // Layer 3's rectangle covers x 30 to 34, so this pick hits it and must miss layer 1, at x 10
    // to 14.
    EXPECT_TRUE(set.HitLayer(wxRect(31, 1, 1, 1), 3));
    EXPECT_FALSE(set.HitLayer(wxRect(31, 1, 1, 1), 1));
    EXPECT_TRUE(set.GetLayerShapes(2).empty());
}

// The draw view takes each item's shapes over from the one set it records every item
// with: what one item filed must neither stay behind for the next item nor change with it.
TEST(DrawShapeSetRecording, ShapesTakenOverLeaveTheNextRecordingItsOwn) {
    dvShapeSet recorder;
    recorder.StartRecording(0);
    recorder.AddSegment(0, 0, 10, 0, 1);
    recorder.SetLayer(2);
    recorder.AddCircle(50, 50, 5, 1);
    recorder.StopRecording();
    const dvShapeSet first = std::move(recorder);

    // The set is used again after being moved from, so starting a recording has to work on
    // whatever state the move left.
    recorder.StartRecording(1);
    recorder.AddSolidRect(wxRect(20, 20, 5, 5));
    recorder.StopRecording();

    EXPECT_EQ(recorder.GetLayers(), (std::set<int>{1}));
    EXPECT_EQ(recorder.GetBounds(), wxRect(20, 20, 5, 5));
    EXPECT_EQ(first.GetLayers(), (std::set<int>{0, 2}));
    EXPECT_EQ(first.GetLayerShapes(0).size(), 1u);
    EXPECT_EQ(first.GetLayerBounds(2), wxRect(44, 44, 12, 12));
}

TEST(DrawShapeSetRecording, ZeroWidthRectAddsNoBoundsAndCollapseMakesOneRect) {
    dvShapeSet set;
    set.StartRecording(0);
    set.AddSolidRect(wxRect(5, 5, 0, 10));
    set.StopRecording();
    EXPECT_EQ(set.GetLayerBounds(0), wxRect(0, 0, 0, 0));

    set.StartRecording(0);
    set.AddSolidRect(wxRect(0, 0, 5, 5));
    set.AddSolidRect(wxRect(10, 10, 5, 5));
    // Collapsing happens while recording is still on. The boxes 0 to 4 and 10 to 14 become one
    // solid rectangle from 0 to 14.
    set.CollapseToBounds();
    set.StopRecording();
    ASSERT_EQ(set.GetLayerShapes(0).size(), 1u);
    EXPECT_EQ(set.GetLayerBounds(0), wxRect(0, 0, 15, 15));
    EXPECT_TRUE(set.HitLayer(wxRect(7, 7, 1, 1), 0));  // the gap between the two is now hit
}

TEST(DrawShapeSetHits, SegmentPickGrowsByThePenWidth) {
    // With pen width 1, a line one pixel below the pick row 10 still counts as hit, and one two
    // pixels below does not.
    const dvShapeSet::Segment near(0, 11, 20, 11, 1);
    const dvShapeSet::Segment far(0, 12, 20, 12, 1);
    EXPECT_TRUE(near.IntersectsRect(wxRect(10, 10, 1, 1), false));
    EXPECT_FALSE(far.IntersectsRect(wxRect(10, 10, 1, 1), false));
    EXPECT_EQ(near.GetBounds(), wxRect(-1, 10, 23, 3));
}

TEST(DrawShapeSetHits, PolygonKinds) {
    const dvShapeSet::Polygon closed(3, kTrianglePoints, 0, 0, 1);
    const dvShapeSet::PolyLine open(3, kTrianglePoints, 0, 0, 1);
    const dvShapeSet::SolidPolygon solid(3, kTrianglePoints, 0, 0, 1);
    // The closed polygon stores its first point again at the end, which gives it the closing edge
    // that the polyline lacks.
    EXPECT_EQ(closed.GetPointCount(), 4);
    EXPECT_EQ(open.GetPointCount(), 3);
    // Polygon boxes are not grown by the pen width, unlike those of segments and circles: 0 to 10
    // gives 11.
    EXPECT_EQ(closed.GetBounds(), wxRect(0, 0, 11, 11));
    const wxRect onClosingEdge(4, 4, 2, 2);  // the edge from (10, 10) back to (0, 0)
    EXPECT_TRUE(closed.IntersectsRect(onClosingEdge, false));
    EXPECT_FALSE(open.IntersectsRect(onClosingEdge, false));
    // Inside the filled triangle, away from its edges.
    const wxRect inside(7, 2, 1, 1);
    EXPECT_TRUE(solid.IntersectsRect(inside, false));
    // With true as second argument a filled shape answers for its outline alone, so a pick in its
    // interior misses.
    EXPECT_FALSE(solid.IntersectsRect(inside, true));
    EXPECT_FALSE(closed.IntersectsRect(inside, false));
    EXPECT_TRUE(solid.IntersectsRect(wxRect(9, 3, 2, 2), true));  // touches the right edge
    // Here no corner of the pick lies inside the triangle, so testing the pick's corners alone
    // would miss this case.
    EXPECT_TRUE(solid.IntersectsRect(wxRect(-5, -5, 30, 30), false));  // holds it whole
    EXPECT_FALSE(solid.IntersectsRect(wxRect(1, 7, 2, 2), false));  // the empty half
}

TEST(DrawShapeSetHits, CirclesDiscsAndArcs) {
    const dvShapeSet::Circle outline(0, 0, 50, 1);
    const dvShapeSet::SolidCircle disc(0, 0, 50, 1);
    const wxRect centrePick(-2, -2, 4, 4);
    EXPECT_FALSE(outline.IntersectsRect(centrePick, false));
    EXPECT_TRUE(disc.IntersectsRect(centrePick, false));
    EXPECT_FALSE(disc.IntersectsRect(centrePick, true));
    EXPECT_EQ(outline.GetBounds(), wxRect(-51, -51, 102, 102));

    // An arc whose ends coincide is a full circle.
    const dvShapeSet::Arc full(10, 0, 10, 0, 0, 0, 1);
    EXPECT_EQ(full.GetBounds(), wxRect(-11, -11, 22, 22));
    // Screen y grows downward, so the pick at y 9 to 10 lies on the bottom of the circle of radius
    // 10.
    EXPECT_TRUE(full.IntersectsRect(wxRect(-1, 9, 2, 2), false));  // the lower half
    // Arcs run counter-clockwise on the screen from the first point to the second: from 3 o'clock
    // over the top to 9 o'clock.
    const dvShapeSet::Arc upper(10, 0, -10, 0, 0, 0, 1);
    EXPECT_FALSE(upper.IntersectsRect(wxRect(-1, 9, 2, 2), false));
    EXPECT_TRUE(upper.IntersectsRect(wxRect(-1, -11, 2, 2), false));
}

TEST(DrawShapeSetOffset, CopiesShareTheMovedShapes) {
    dvShapeSet set;
    set.StartRecording(0);
    set.AddSolidPolygon(3, kTrianglePoints, 0, 0, 1);
    set.StopRecording();
    // Copying the set copies no shapes. Offset moves the shared shapes in place, so the copy's
    // bounds and hits move too, even though it is const.
    const dvShapeSet copy = set;
    EXPECT_EQ(copy.GetLayerBounds(0), wxRect(0, 0, 11, 11));
    set.Offset(5, -3);
    EXPECT_EQ(set.GetLayerBounds(0), wxRect(5, -3, 11, 11));
    EXPECT_EQ(copy.GetLayerBounds(0), wxRect(5, -3, 11, 11));
    EXPECT_TRUE(copy.HitLayer(wxRect(12, -1, 1, 1), 0));   // (7, 2) moved
    EXPECT_FALSE(copy.HitLayer(wxRect(6, 4, 1, 1), 0));    // (1, 7) moved: the empty half
    // Layer -1 asks about every layer at once, while a layer that does not exist is simply not
    // hit.
    EXPECT_TRUE(copy.HitLayer(wxRect(12, -1, 1, 1), -1));
    EXPECT_FALSE(copy.HitLayer(wxRect(12, -1, 1, 1), 4));
    EXPECT_EQ(copy.GetLayersHit(wxRect(12, -1, 1, 1)), std::set<int>{0});
}

// A kept drawing is reused moved only when every shape is the other's moved by the same
// offset, kind for kind and width for width; kinds that cannot tell never match.
TEST(DrawShapeSetComparing, AMovedCopyHasEveryShapeMovedAlike) {
    const auto record = [](const wxPoint& at, int width, bool withCircle) {
        dvShapeSet set;
        set.StartRecording(0);
        set.AddSegment(at.x, at.y, at.x + 40, at.y, width);
        set.AddSolidRect(wxRect(at.x + 5, at.y + 3, 20, 12));
        if (withCircle) set.AddCircle(at.x, at.y, 4, 1);
        set.StopRecording();
        return set;
    };
    const dvShapeSet first = record(wxPoint(10, 20), 2, false);
    struct Case {
        const char* name;
        dvShapeSet other;
        wxPoint offset;
        bool moved;
    };
    // The moved row checks (13, 18) - (10, 20) = (3, -2). The rows after it spoil one thing each:
    // the offset claimed, the segment's width, or the number of shapes.
    const Case cases[] = {
        {"same place", record(wxPoint(10, 20), 2, false), wxPoint(0, 0), true},
        {"moved", record(wxPoint(13, 18), 2, false), wxPoint(3, -2), true},
        {"moved by another offset", record(wxPoint(13, 18), 2, false), wxPoint(3, -1), false},
        {"another width", record(wxPoint(10, 20), 3, false), wxPoint(0, 0), false},
        {"a shape more", record(wxPoint(10, 20), 2, true), wxPoint(0, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.other.IsMovedCopyOf(first, c.offset), c.moved) << c.name;
    // A circle cannot tell: the same set with one is never a copy.
    const dvShapeSet circled = record(wxPoint(10, 20), 2, true);
    EXPECT_FALSE(circled.IsMovedCopyOf(record(wxPoint(10, 20), 2, true), wxPoint(0, 0)));
}

}  // namespace test_dv_shape_set
}  // namespace qb
