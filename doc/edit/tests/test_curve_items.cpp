// Items drawn along other curves in a real document: arcs graphed over the right
// parameter range, their line caches, and the undo of their adds.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/arc.h"
#include "doc/items/circle.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/math_constants.h"

#include <cmath>

#include <gtest/gtest.h>

namespace qb {
namespace test_curve_items {

class CurveItems : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    // The circle of radius 2 about the origin, through (0, 2).
    ktItemWeakRef Circle() { return document.AddCircle(Point(0, 0), Point(0, 2)); }

    ktDoc document;
};

// --- Arcs ----------------------------------------------------------------------------------

TEST_F(CurveItems, AQuarterArcOfACircleRunsForwardPastThePeriod) {
    const ktItemWeakRef circle = Circle();
    // Point 1 at the parameter 3 pi / 2, point 2 at 0: the quarter below and to the right,
    // not the three quarters from 0 to 3 pi / 2.
    ktItemWeakRef first = Point(0, -2);
    ktItemWeakRef second = Point(2, 0);
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second));
    ASSERT_TRUE(arc);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Arc"));
    document.Recompute(false);

    const std::unique_ptr<Graph> graph = arc->CreateGraph();
    ASSERT_TRUE(graph);
    const HBRealInterval range = graph->GetSampleRange();
    EXPECT_NEAR(range.lower.GetValue(), 1.5 * kPi, 1e-9);
    EXPECT_NEAR(range.upper.GetValue(), 2 * kPi, 1e-9);
    // The middle of the arc is the point at 7 pi / 4.
    const HBReal middle((range.lower.GetValue() + range.upper.GetValue()) / 2);
    EXPECT_NEAR(graph->X(middle).GetValue(), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(graph->Y(middle).GetValue(), -std::sqrt(2.0), 1e-9);

    // The arc's kind and the positions of its ends.
    EXPECT_EQ(arc->GetKindName(), L"arc");
    EXPECT_EQ(arc->GetCategory(), 5);
    EXPECT_EQ(arc->GetDisplayKind(), 1);
    s_point end;
    ASSERT_TRUE(arc->GetPoint2Position(end));
    EXPECT_NEAR(end.x.GetValue(), 2.0, 1e-9);
    EXPECT_EQ(arc->GetEngineObject()->type_code(), 28);
}

TEST_F(CurveItems, ArcEndsGivenAsNothingBecomeNewPointsOnTheCurve) {
    const ktItemWeakRef circle = Circle();
    ktItemWeakRef first;
    ktItemWeakRef second;
    // A circle's parameter is the angle: the ends land at angles 0 and pi / 2.
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(kPi / 2), first, second));
    ASSERT_TRUE(arc);
    ASSERT_TRUE(first.lock() && second.lock());
    document.Recompute(false);
    const std::unique_ptr<Graph> graph = arc->CreateGraph();
    ASSERT_TRUE(graph);
    EXPECT_NEAR(graph->GetSampleRange().lower.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(graph->GetSampleRange().upper.GetValue(), kPi / 2, 1e-9);
}

TEST_F(CurveItems, AnArcWithoutItsEndOrWithANumberForAVariableHasNoGraph) {
    const ktItemWeakRef circle = Circle();
    ktItemWeakRef first = Point(0, -2);
    ktItemWeakRef second = Point(2, 0);
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second));
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->CreateGraphWithValue(SymScalar(3), HBReal(1.0)), nullptr);
    const SymScalar variable(std::wstring(L"k"), HBReal(0.0));
    EXPECT_NE(arc->CreateGraphWithValue(variable, HBReal(1.0)), nullptr);
    // The same arc over an end item that is gone.
    ktArc orphan(arc->GetEngineObject(), circle, ktItemWeakRef(), second);
    EXPECT_EQ(orphan.CreateGraph(), nullptr);
    s_point untouched(HBReal(7.0), HBReal(7.0));
    EXPECT_FALSE(orphan.GetPoint1Position(untouched));
    EXPECT_EQ(untouched.x.GetValue(), 7.0);
    // A curve without an engine object makes no arc and no step.
    const std::size_t entries = document.GetCommandProcessor()->GetCount();
    EXPECT_TRUE(document.AddArc(ktItemWeakRef(), HBReal(0.0), HBReal(1.0), first, second).expired());
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), entries);
}

TEST_F(CurveItems, ASolveMarksTheLineCacheOutOfDateAndKeepsItsPieces) {
    const ktItemWeakRef circle = Circle();
    ktItemWeakRef first = Point(0, -2);
    ktItemWeakRef second = Point(2, 0);
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second));
    ASSERT_TRUE(arc);
    EXPECT_FALSE(arc->IsCacheValid());
    ktLineCacheList pieces(1);
    pieces[0].end = s_point(HBReal(1.0), HBReal(0.0));
    arc->SetCache(pieces);
    EXPECT_TRUE(arc->IsCacheValid());
    // Setting the item's own list only marks it valid.
    arc->InvalidateCache();
    ktLineCacheList own;
    arc->GetCache(own);
    ASSERT_EQ(own.size(), 1u);
    document.Recompute(false);
    EXPECT_FALSE(arc->IsCacheValid());
    arc->GetCache(own);
    EXPECT_EQ(own.size(), 1u);
}

}  // namespace test_curve_items
}  // namespace qb
