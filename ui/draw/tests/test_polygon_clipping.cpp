/*
 * Checks the clipping of polygons and polylines to a rectangular region, from the single edge up
 * to the whole shape. A region yields four edges, each of which can tell its inner side and be
 * crossed with a segment. Polygon clipping gives one closed outline without repeating its first
 * point, while polyline clipping gives a list of pieces. Results are compared point by point, so
 * the order of the points counts as well as their position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/draw/polygon_clipping.h"

namespace qb {
namespace test_polygon_clipping {

s_point P(double x, double y) { return {HBReal(x), HBReal(y)}; }

// The region 0..100 in both directions.
s_region ClipTestRegion() { return s_region(P(0, 0), P(100, 100)); }

// The size check leaves this helper before an index could run past the end, but the calling test
// goes on. Points are compared with a small tolerance because crossings are computed by division.
void ExpectPoints(const RealPointList& actual, const std::vector<std::pair<double, double>>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x.GetValue(), expected[i].first, 1e-9) << i;
        EXPECT_NEAR(actual[i].y.GetValue(), expected[i].second, 1e-9) << i;
    }
}

TEST(DrawPolygonClipping, EdgesKeepTheInnerSide) {
    const auto edges = RegionClipEdges(ClipTestRegion());
    // top, bottom, left, right
    EXPECT_TRUE(IsInsideClipEdge(P(50, 100), edges[0]));  // on the border counts as inside
    EXPECT_FALSE(IsInsideClipEdge(P(50, 101), edges[0]));
    EXPECT_FALSE(IsInsideClipEdge(P(50, -1), edges[1]));
    EXPECT_FALSE(IsInsideClipEdge(P(-1, 50), edges[2]));
    EXPECT_FALSE(IsInsideClipEdge(P(101, 50), edges[3]));
    EXPECT_TRUE(IsInsideClipEdge(P(100, 50), edges[3]));
    // An infinite coordinate counts by its sign.
    EXPECT_FALSE(IsInsideClipEdge(s_point(HBReal(HBReal::Kind::PlusInfinity), HBReal(50.0)), edges[3]));
}

TEST(DrawPolygonClipping, CrossingOfSegmentAndEdge) {
    const auto edges = RegionClipEdges(ClipTestRegion());
    s_point crossing;
    // The segment meets the line x = 100 halfway, at the region's corner (100, 100).
    EXPECT_TRUE(IntersectSegmentWithLine(P(50, 50), P(150, 150), edges[3], crossing));
    EXPECT_NEAR(crossing.x.GetValue(), 100, 1e-9);
    EXPECT_NEAR(crossing.y.GetValue(), 100, 1e-9);
    // Extended, this segment would reach x = 100, but it ends at 20. The crossing must lie on the
    // segment itself.
    EXPECT_FALSE(IntersectSegmentWithLine(P(10, 50), P(20, 60), edges[3], crossing));  // short
    EXPECT_FALSE(IntersectSegmentWithLine(P(10, 50), P(10, 60), edges[3], crossing));  // parallel
}

TEST(DrawPolygonClipping, PolygonTable) {
    struct Case {
        const char* name;
        RealPointList polygon;
        std::vector<std::pair<double, double>> expected;
    };
    // For the far vertex, the side from (10, 10) rises 40 over a run of 1e7 - 10, and the border
    // is 90 along that run, which gives the small offset from y = 10. A polygon that covers the
    // region comes back as the region's four corners, starting at (100, 100) and not at a corner
    // chosen by the input.
    const std::vector<Case> cases = {
        {"inside, unchanged", {P(10, 10), P(90, 10), P(50, 90)}, {{10, 10}, {90, 10}, {50, 90}}},
        {"on the border counts as inside", {P(0, 0), P(100, 0), P(100, 100)},
         {{0, 0}, {100, 0}, {100, 100}}},
        {"one vertex far right becomes two on the border",
         {P(10, 10), P(1e7, 50), P(10, 90)},
         {{10, 10}, {100, 10.0 + 40.0 * 90.0 / (1e7 - 10)}, {100, 90.0 - 40.0 * 90.0 / (1e7 - 10)}, {10, 90}}},
        {"wholly outside", {P(200, 200), P(300, 200), P(250, 300)}, {}},
        {"covers the region",
         {P(-1e6, -1e6), P(1e6, -1e6), P(1e6, 1e6), P(-1e6, 1e6)},
         {{100, 100}, {0, 100}, {0, 0}, {100, 0}}},
    };
    // The trace adds the case's name to a failure reported inside the helper.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPoints(ClipPolygonToRegion(c.polygon, ClipTestRegion()), c.expected);
    }
}

TEST(DrawPolygonClipping, PolylineSplitsIntoVisibleStretches) {
    const s_region region = ClipTestRegion();
    // In, out beyond the right edge, back in: two pieces, each ending on the border.
    const RealPieceList pieces =
        ClipPolylineToRegion({P(50, 20), P(150, 20), P(150, 80), P(50, 80)}, region);
    // Clipping may leave pieces of no or one point. They draw nothing, so the test counts just
    // those with at least one segment.
    RealPieceList drawn;
    for (const RealPointList& piece : pieces)
        if (piece.size() >= 2) drawn.push_back(piece);
    ASSERT_EQ(drawn.size(), 2u);
    ExpectPoints(drawn[0], {{50, 20}, {100, 20}});
    ExpectPoints(drawn[1], {{100, 80}, {50, 80}});

    // Crossing the whole region: one segment between the two border crossings.
    const RealPieceList across = ClipPolylineToRegion({P(-50, 50), P(150, 50)}, region);
    RealPieceList visible;
    for (const RealPointList& piece : across)
        if (piece.size() >= 2) visible.push_back(piece);
    ASSERT_EQ(visible.size(), 1u);
    ExpectPoints(visible[0], {{0, 50}, {100, 50}});

    // Wholly outside: nothing with two points.
    for (const RealPointList& piece : ClipPolylineToRegion({P(-50, -50), P(-10, 200)}, region))
        EXPECT_LT(piece.size(), 2u);
}

TEST(DrawPolygonClipping, SplitOneEdgeKeepsOneEmptyPieceWhenNeverInside) {
    const auto edges = RegionClipEdges(ClipTestRegion());
    RealPieceList out;
    // Both points lie beyond the right edge. The output still holds one piece, so a caller must
    // check a piece's size before using its points.
    SplitPolylineByLine({P(150, 0), P(160, 10)}, edges[3], out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].empty());
}

}  // namespace test_polygon_clipping
}  // namespace qb
