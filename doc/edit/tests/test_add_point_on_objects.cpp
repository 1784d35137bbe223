/*
 * Places points through AddPointOnObjects with two, one or no engine objects and checks what ties
 * them down. The evidence is the number of ktIncidence items in the draw order, and for a crossing
 * also the solved position. The fixture's helpers add points and segments to a fresh document and
 * hand over their engine objects, as the call takes those and not item references.
 */
#include <gtest/gtest.h>

#include <vector>

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/incidence.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"

namespace qb {
namespace test_add_point_on_objects {

// The point a drawing tool places on what lay under the pointer.
class AddPointOnObjects : public ::testing::Test {
protected:
    // Declared ahead of the document, so it is destroyed after it.
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    static s_point At(double x, double y) { return s_point(HBReal(x), HBReal(y)); }
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(At(x, y), HBReal(0.0)); }
    // Adds two new end points each time, which count towards CountOf<ktPoint>().
    ktItemWeakRef Segment(double x0, double y0, double x1, double y1) {
        return document.AddLineSegment(Point(x0, y0), Point(x1, y1));
    }
    // The item must still exist, as the lock is followed without a check.
    static HBGObject ObjectOf(const ktItemWeakRef& item) { return item.lock()->GetEngineObject(); }
    template <class Item>
    std::size_t CountOf() {
        std::size_t count = 0;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items())
            if (dynamic_cast<Item*>(item.get())) ++count;
        return count;
    }

    ktDoc document;
};

TEST_F(AddPointOnObjects, AtTheCrossingOfTwoSegmentsThePointLiesOnBoth) {
    const ktItemWeakRef rising = Segment(0, 0, 4, 4);
    const ktItemWeakRef falling = Segment(0, 4, 4, 0);
    // Starts slightly off the crossing, at (2.01, 1.98), so reaching (2, 2) shows that the point
    // was moved.
    const ktItemWeakRef point = document.AddPointOnObjects(At(2.01, 1.98), HBReal(0.1), ObjectOf(rising), ObjectOf(falling));
    ASSERT_FALSE(point.expired());
    EXPECT_EQ(CountOf<ktIncidence>(), 2u);
    // Solved onto both: the crossing.
    const s_point where = point.lock()->GetPositionOrOrigin();
    EXPECT_NEAR(where.x.GetValue(), 2.0, 1e-6);
    EXPECT_NEAR(where.y.GetValue(), 2.0, 1e-6);
}

TEST_F(AddPointOnObjects, OnAParallelSegmentAndLineOnlyTheInfiniteLineHoldsIt) {
    const ktItemWeakRef segment = Segment(0, 0, 4, 0);
    const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0)), {});
    ASSERT_FALSE(line.expired());
    const ktItemWeakRef point = document.AddPointOnObjects(At(2, 0), HBReal(0.0), ObjectOf(segment), ObjectOf(line));
    ASSERT_FALSE(point.expired());
    // Two objects are passed but one incidence is made.
    ASSERT_EQ(CountOf<ktIncidence>(), 1u);
}

TEST_F(AddPointOnObjects, OnOneObjectOrNoneItIsAPlainPointOrOneIncidence) {
    const ktItemWeakRef segment = Segment(0, 0, 4, 0);
    ASSERT_FALSE(document.AddPointOnObjects(At(1, 1), HBReal(0.0), HBGObject(), HBGObject()).expired());
    EXPECT_EQ(CountOf<ktIncidence>(), 0u);
    ASSERT_FALSE(document.AddPointOnObjects(At(2, 0), HBReal(0.0), ObjectOf(segment), HBGObject()).expired());
    EXPECT_EQ(CountOf<ktIncidence>(), 1u);
    // Two ends of the segment plus the two points placed here.
    EXPECT_EQ(CountOf<ktPoint>(), 4u);
}

}  // namespace test_add_point_on_objects
}  // namespace qb
