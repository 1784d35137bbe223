#include <gtest/gtest.h>

#include <vector>

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/display_properties.h"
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

}  // namespace test_add_polygons
}  // namespace qb
