#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/polygon.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"

namespace qb {
namespace test_add_polygons {

// The polygon tool's add: the sides it drew are selected and the engine is asked whether
// they close a loop.
class AddPolygonFromSides : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // Selects the sides as the tool does, then adds.
    ktItemWeakRef AddFromSides(const std::vector<ktItemWeakRef>& sides) {
        document.DeselectAll();
        for (const ktItemWeakRef& side : sides)
            if (const ktItemPtr item = side.lock()) item->SetSelected(true);
        document.MarkSelectionOutOfDate();
        const ktItemWeakRef polygon = document.AddPolygon(sides);
        document.DeselectAll();
        return polygon;
    }
    std::size_t PolygonCount() {
        std::size_t count = 0;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items())
            if (dynamic_cast<ktPolygon*>(item.get())) ++count;
        return count;
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }

    ktDoc document;
};

TEST_F(AddPolygonFromSides, ThreeSidesClosingALoopMakeThePolygonInOneStep) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef c = Point(0, 3);
    const std::vector<ktItemWeakRef> sides = {document.AddLineSegment(a, b), document.AddLineSegment(b, c),
                                              document.AddLineSegment(c, a)};
    const std::size_t before = Entries();
    const ktItemWeakRef polygon = AddFromSides(sides);
    ASSERT_FALSE(polygon.expired());
    EXPECT_EQ(PolygonCount(), 1u);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Polygon"));
}

TEST_F(AddPolygonFromSides, SidesThatDoNotCloseMakeNothingAndRecordNothing) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef c = Point(0, 3);
    const ktItemWeakRef d = Point(5, 5);
    const std::vector<ktItemWeakRef> open = {document.AddLineSegment(a, b), document.AddLineSegment(b, c),
                                             document.AddLineSegment(c, d)};
    const std::size_t before = Entries();
    EXPECT_TRUE(AddFromSides(open).expired());
    EXPECT_TRUE(AddFromSides({open[0], open[1]}).expired());
    EXPECT_EQ(PolygonCount(), 0u);
    EXPECT_EQ(Entries(), before);
}

// The outline the polygon view fills: one point per straight side; a side along an arc
// runs along the circle, sampled finer the finer the resolution, inside the visible region
// only; without a region or a resolution the arc side is a straight side too.
TEST_F(AddPolygonFromSides, TheOutlineFollowsACurvedSideAtTheViewsResolution) {
    // The quarter of the circle of radius 2 about the origin from (0, -2) to (2, 0), closed
    // by two straight sides through the centre.
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef circle = document.AddCircle(centre, Point(0, 2));
    ktItemWeakRef first = Point(0, -2);
    ktItemWeakRef second = Point(2, 0);
    const ktItemWeakRef arc = document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second);
    ASSERT_FALSE(arc.expired());
    document.Recompute(false);
    const ktItemLock<ktPolygon> curved(document.AddPolygon(
        std::vector<ktDoc::PolygonEdge>{{first, second, arc, 1}, {second, centre, {}, 0}, {centre, first, {}, 0}},
        {first.lock(), second.lock(), centre.lock()}));
    const ktItemLock<ktPolygon> straight(document.AddPolygon(
        std::list<HBGObject>{document.GetEngineObject(Point(5, 5)), document.GetEngineObject(Point(8, 5)),
                             document.GetEngineObject(Point(8, 9))},
        {}));
    ASSERT_TRUE(curved && straight);
    document.Recompute(false);

    const s_region whole(HBReal(-10.0), HBReal(-10.0), HBReal(10.0), HBReal(10.0));
    // Only the part of the arc with x below 1 lies in this region.
    const s_region left(HBReal(-10.0), HBReal(-10.0), HBReal(1.0), HBReal(10.0));
    // Within the resolution: a piece cut at the region's edge ends on its chord.
    const auto onCircle = [](const s_point& p, double pixel) {
        return std::abs(std::hypot(p.x.GetValue(), p.y.GetValue()) - 2.0) <= pixel;
    };
    const struct {
        const char* name;
        const ktPolygon* polygon;
        s_region region;
        double pixel;
        std::size_t fewest;
        std::size_t most;
    } cases[] = {
        {"straight sides", straight.Get(), whole, 0.01, 3, 3},
        {"no region", curved.Get(), s_region(), 0.01, 3, 3},
        {"no resolution", curved.Get(), whole, 0.0, 3, 3},
        {"coarse", curved.Get(), whole, 0.1, 6, 200},
        {"fine", curved.Get(), whole, 0.001, 30, 20000},
        {"half visible", curved.Get(), left, 0.001, 6, 20000},
    };
    std::size_t coarse = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<s_point> outline;
        c.polygon->BuildOutline(outline, c.region, HBReal(c.pixel));
        EXPECT_GE(outline.size(), c.fewest);
        EXPECT_LE(outline.size(), c.most);
        if (c.polygon != curved.Get() || outline.size() <= 3) continue;
        // From the arc's start along the circle to its end, then the centre.
        EXPECT_NEAR(outline.front().x.GetValue(), 0.0, 1e-9);
        EXPECT_NEAR(outline.front().y.GetValue(), -2.0, 1e-9);
        EXPECT_NEAR(outline.back().x.GetValue(), 0.0, 1e-9);
        EXPECT_NEAR(outline.back().y.GetValue(), 0.0, 1e-9);
        for (std::size_t k = 0; k + 2 < outline.size(); ++k) EXPECT_TRUE(onCircle(outline[k], c.pixel)) << k;
        // Between the arc's ends only what lies in the region.
        for (std::size_t k = 1; k + 3 < outline.size(); ++k)
            EXPECT_LE(outline[k].x.GetValue(), c.region.right.GetValue() + 1e-9) << k;
        if (std::string(c.name) == "coarse") coarse = outline.size();
        if (std::string(c.name) == "fine") {
            EXPECT_GT(outline.size(), coarse);
        }
    }
}

}  // namespace test_add_polygons
}  // namespace qb
