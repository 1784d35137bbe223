/*
 * Runs the selection finders and the system variable handler against real documents. The finder
 * tests build a small figure, send a finder through the document's VisitItems and examine the weak
 * references it gathered. The handler tests register quantities under variables, then ask which
 * expressions are accepted and which display items exist per category. Both fixtures hold a
 * results environment and drop the default display properties in TearDown, which runs before the
 * fixture's members are destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/draw_view.h"
#include "ui/modes/selection_finders.h"
#include "ui/modes/system_variable_handler.h"

namespace qb {
namespace test_selection_finders {

// Gives each test a fresh document, along with helpers to add points and to collect the parents
// found for one item.
class SelectionParentFinder : public ::testing::Test {
protected:
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // Builds a new finder for each call, so the parents of one item cannot mix with those of an
    // earlier query. The list is returned by value and outlives the finder.
    ktItemWeakList ParentsOf(const ktItemWeakRef& item) {
        SecondarySelectionParentFinder finder(&document, item);
        document.VisitItems(finder, false);
        return finder.GetResult();
    }
    // Looks for the item at any position, so the tests do not depend on the order in which the
    // document is visited.
    static bool Holds(const ktItemWeakList& list, const ktItemWeakRef& item) {
        return std::any_of(list.begin(), list.end(), [&](const ktItemWeakRef& entry) { return SameItem(entry, item); });
    }

    // Declared before the document, so it is constructed first and destroyed after it.
    results_test_support::ResultsEnvironment environment;
    ktDoc document;
};

TEST_F(SelectionParentFinder, AFreePointHasNoParents) {
    const ktItemWeakRef a = Point(0, 0);
    EXPECT_TRUE(ParentsOf(a).empty());
}

// The test adds no label itself: adding the point is enough for FindLabelForPoint to return one.
TEST_F(SelectionParentFinder, APointsLabelHasThePoint) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef label = document.FindLabelForPoint(a);
    ASSERT_FALSE(label.expired());
    const ktItemWeakList parents = ParentsOf(label);
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_TRUE(SameItem(parents.front(), a));
}

// The expected six parents are the three corners and the three sides. As the count is exact, the
// polygon that was measured must not be among them. The segment from c to the outside point shares
// one corner with the triangle, which is not enough to make it a side.
TEST_F(SelectionParentFinder, ATrianglesPerimeterHasItsVerticesAndTheSidesBetweenThem) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(3, 4);
    const ktItemWeakRef outside = Point(8, 8);
    // Sides drawn on their own, and one segment to a point outside the triangle.
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef bc = document.AddLineSegment(b, c);
    const ktItemWeakRef ca = document.AddLineSegment(c, a);
    const ktItemWeakRef away = document.AddLineSegment(c, outside);
    std::list<HBGObject> corners;
    // AddPolygon takes engine objects where AddLineSegment takes document items, so the corners
    // are looked up first.
    for (const ktItemWeakRef& corner : {a, b, c}) corners.push_back(document.GetEngineObject(corner));
    const ktItemWeakRef triangle = document.AddPolygon(corners, {});
    const ktItemWeakRef perimeter = document.AddPerimeterMeasure(triangle, 1, nullptr, nullptr, false);
    ASSERT_FALSE(perimeter.expired());

    const ktItemWeakList parents = ParentsOf(perimeter);
    EXPECT_EQ(parents.size(), 6u);
    for (const ktItemWeakRef& expected : {a, b, c, ab, bc, ca}) EXPECT_TRUE(Holds(parents, expected));
    EXPECT_FALSE(Holds(parents, away));
    EXPECT_FALSE(Holds(parents, outside));
}

// A circle has no vertices to offer, and the two points that define it are not reported in their
// place.
TEST_F(SelectionParentFinder, APerimeterOfACircleHighlightsNothing) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef through = Point(1, 0);
    const ktItemWeakRef circle = document.AddCircle(centre, through);
    const ktItemWeakRef perimeter = document.AddPerimeterMeasure(circle, 1, nullptr, nullptr, false);
    ASSERT_FALSE(perimeter.expired());
    EXPECT_TRUE(ParentsOf(perimeter).empty());
}

TEST_F(SelectionParentFinder, TheSegmentFinderWantsBothEnds) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(1, 0);
    const ktItemWeakRef c = Point(2, 0);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    document.AddLineSegment(b, c);
    // The finder is given raw pointers, so both points must stay in the document while it is in
    // use. The segment from b to c touches only one of them and must be left out.
    SegmentFinder finder({document.GetEngineObject(a).get(), document.GetEngineObject(b).get()});
    document.VisitItems(finder, false);
    ASSERT_EQ(finder.GetResult().size(), 1u);
    EXPECT_TRUE(SameItem(finder.GetResult().front(), ab));
}

// --- System variables ---------------------------------------------------------------------

class SelectSystemVariables : public ::testing::Test {
protected:
    void TearDown() override { DestroyDefaultDisplayProperties(); }
    // Every variable gets the value 1, so only the name can tell two of them apart.
    static SymScalar Variable(const wchar_t* name) { return SymScalar(name, HBReal(1.0)); }

    results_test_support::ResultsEnvironment environment;
};

// The first call leaves d0 and d1, the second r0 and d1. That d1 is still accepted comes from its
// place in the second expression, not from the first call. The variables are found inside sums and
// products alike.
TEST_F(SelectSystemVariables, SettingTheVariablesTwiceKeepsOnlyTheSecondExpressions) {
    ktSystemVariableHandler handler;
    handler.SetVariables(Variable(L"d0") + Variable(L"d1"));
    handler.SetVariables(Variable(L"r0") * Variable(L"d1"));
    EXPECT_TRUE(handler.Accepts(Variable(L"r0")));
    EXPECT_TRUE(handler.Accepts(Variable(L"d1")));
    EXPECT_FALSE(handler.Accepts(Variable(L"d0")));
    // An expression counts when it shares a variable.
    EXPECT_TRUE(handler.Accepts(Variable(L"r0") + SymScalar(2)));
}

TEST_F(SelectSystemVariables, ReportsNeedAViewWithADocumentAndClearForgetsThem) {
    ktDoc document;
    const ktItemWeakRef a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
    const HBGObject pa = document.GetEngineObject(a);
    const HBGObject pb = document.GetEngineObject(b);

    // Without a view there is no document to show a label in, so the report leaves no display
    // item.
    ktSystemVariableHandler alone;
    alone.AddDistance(pa, pb, Variable(L"d0"));
    EXPECT_TRUE(alone.GetDisplayItems().empty());

    ktDrawView view;
    view.SetDocument(&document);
    ktSystemVariableHandler handler(&view);
    handler.AddDistance(pa, pb, Variable(L"d0"));
    handler.AddDirectionBetweenPoints(pa, pb, Variable(L"t0"));
    // The display items are keyed by category, so a count of 1 says that the category is present,
    // not how many labels it holds.
    ASSERT_EQ(handler.GetDisplayItems().count(L"distance"), 1u);
    ASSERT_EQ(handler.GetDisplayItems().count(L"angle"), 1u);
    handler.Clear();
    EXPECT_TRUE(handler.GetDisplayItems().empty());
    EXPECT_FALSE(handler.Accepts(Variable(L"d0")));
    // Detaches the view while the document still exists. The locals then go in reverse order:
    // handler, view, document.
    view.SetDocument(nullptr);
}

// Each row adds at most one measure to the same figure and states how many labels the handler
// should still create: 1 where the quantity is not yet shown, 0 where the measure already shows
// it.
TEST_F(SelectSystemVariables, NoLabelWhereTheFigureMeasuresTheSameQuantityAlready) {
    constexpr int kReal = ktItemSymbolicResult::kRealMode;
    // The figure: points A (0, 0), B (3, 4) and C (-2, 1), the circle about A through B and
    // the segment from A to B.
    struct Figure {
        // A reference, so each row's function adds its measure to the document of the running
        // case.
        ktDoc& document;
        ktItemWeakRef a, b, c, circle, segment;
    };
    struct Case {
        const char* what;
        std::function<void(Figure&)> measure;
        // Labels of the distance A-B, the direction A-B, the circle's radius and B's
        // coordinates.
        std::size_t distance, angle, radius, coordinate;
    };
    // The distance counts in either direction, from A to B or from B to A. Measuring the circle's
    // radius removes two labels, since that radius is also the distance from A to B, here 5. The
    // reverse does not hold: a measured distance leaves the radius label in place. Coordinates
    // count only for the point concerned, so those of A leave B's label alone.
    const Case cases[] = {
        {"nothing measured", [](Figure&) {}, 1, 1, 1, 1},
        {"the distance from A to B",
         [](Figure& f) { f.document.AddDistanceMeasure(f.a, f.b, kReal, nullptr, nullptr, false); }, 0, 1, 1, 1},
        {"the distance from B to A",
         [](Figure& f) { f.document.AddDistanceMeasure(f.b, f.a, kReal, nullptr, nullptr, false); }, 0, 1, 1, 1},
        {"the distance from A to C",
         [](Figure& f) { f.document.AddDistanceMeasure(f.a, f.c, kReal, nullptr, nullptr, false); }, 1, 1, 1, 1},
        {"the radius of the circle about A through B",
         [](Figure& f) { f.document.AddCircleRadiusMeasure(f.circle, kReal, nullptr, nullptr, false); }, 0, 1, 0, 1},
        {"the coordinates of B",
         [](Figure& f) { f.document.AddCoordinateMeasure(f.b, kReal, nullptr, nullptr, false); }, 1, 1, 1, 0},
        {"the coordinates of A",
         [](Figure& f) { f.document.AddCoordinateMeasure(f.a, kReal, nullptr, nullptr, false); }, 1, 1, 1, 1},
        {"the direction of the segment from A to B",
         [](Figure& f) { f.document.AddDirectionMeasure(f.segment, true, kReal, nullptr, nullptr, false); }, 1, 0, 1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case keeps the measure of one row from suppressing labels in the
        // next.
        ktDoc document;
        Figure figure{document, {}, {}, {}, {}, {}};
        figure.a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        figure.b = document.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
        figure.c = document.AddPoint(s_point(HBReal(-2.0), HBReal(1.0)), HBReal(0.0));
        figure.circle = document.AddCircle(figure.a, figure.b);
        figure.segment = document.AddLineSegment(figure.a, figure.b);
        ASSERT_FALSE(figure.circle.expired());
        ASSERT_FALSE(figure.segment.expired());
        c.measure(figure);
        // Runs after the measure is added and before the handler is asked, so the labels are
        // decided on the solved figure.
        document.SolveAndRefresh(true);

        ktDrawView view;
        view.SetDocument(&document);
        ktSystemVariableHandler handler(&view);
        const HBGObject pa = document.GetEngineObject(figure.a);
        const HBGObject pb = document.GetEngineObject(figure.b);
        // These four reports are the same in every case, so a difference in the counts can come
        // only from the measure added above.
        handler.AddDistance(pa, pb, Variable(L"d0"));
        handler.AddDirectionBetweenPoints(pa, pb, Variable(L"t0"));
        handler.AddRadius(document.GetEngineObject(figure.circle), Variable(L"r0"));
        handler.AddCoordinates(pb, SymVector(Variable(L"x0"), Variable(L"y0"), false));
        // A category without an entry counts as zero, so a suppressed label need not leave an
        // empty list behind.
        const auto count = [&](const wchar_t* category) {
            const auto found = handler.GetDisplayItems().find(category);
            return found == handler.GetDisplayItems().end() ? std::size_t{0} : found->second.size();
        };
        EXPECT_EQ(count(L"distance"), c.distance);
        EXPECT_EQ(count(L"angle"), c.angle);
        EXPECT_EQ(count(L"radius"), c.radius);
        EXPECT_EQ(count(L"coordinate"), c.coordinate);
        view.SetDocument(nullptr);
    }
}

}  // namespace test_selection_finders
}  // namespace qb
