// Regular n-gons through the document: the add action with the real engine, the parts it
// hands the n-gon, its count label's frame, the selection of its parts and the count edit.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <vector>

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/ngon.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/regular_ngons.h"

namespace qb {
namespace test_add_ngons {

// A reference whose item is gone gives an empty HBGObject instead of a call through a null
// pointer.
HBGObject GetEngineObjectOf(const ktItemWeakRef& reference) {
    const ktItemPtr item = reference.lock();
    return item ? item->GetEngineObject() : HBGObject();
}

// Googletest builds a new fixture object for each test, so items, selection and recorded steps
// start afresh. Tests compare Entries() before and after an edit to see how many steps it
// recorded.
class AddNgonTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so standing ahead of the document keeps the
    // environment alive until the document is gone.
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    // Runs before the fixture's members are destroyed, so the document still exists when the
    // default display properties go.
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    template <class Kind>
    std::size_t CountOf() {
        // The match is by dynamic_cast, so items of a class derived from Kind count too.
        std::size_t count = 0;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items())
            if (dynamic_cast<Kind*>(item.get())) ++count;
        return count;
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // Joins the names of the recorded steps, so that a failed count check can print which steps
    // were there.
    std::string Names() {
        std::string names;
        for (const wxString& name : document.GetCommandProcessor()->GetNames()) names += name.ToStdString() + "; ";
        return names;
    }
    // The pentagon about (0, 0) through (2, 0).
    ktItemWeakRef Pentagon() {
        // Both points are kept in the fixture, so a test can still refer to them after the n-gon
        // is made.
        centre = Point(0, 0);
        vertex = Point(2, 0);
        return document.AddNGon(centre, vertex, SymScalar(5), {});
    }

    ktDoc document;
    ktItemWeakRef centre;
    ktItemWeakRef vertex;
};

TEST_F(AddNgonTest, APentagonGetsItsVerticesAndSidesFromTheEngineInOneStep) {
    centre = Point(0, 0);
    vertex = Point(2, 0);
    // Read after the two points are placed, so the difference below belongs to AddNGon alone.
    const std::size_t before = Entries();
    const ktItemLock<ktNgon> ngon(document.AddNGon(centre, vertex, SymScalar(5), {}));
    ASSERT_TRUE(ngon);
    EXPECT_EQ(Entries(), before + 1) << Names();
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add N-gon"));
    // Vertex 0 is the user's point; the engine made four more and five sides.
    EXPECT_EQ(CountOf<ktPoint>(), 6u);
    EXPECT_EQ(CountOf<ktLineSegment>(), 5u);
    // The item lists four points, not five, because the user's vertex is not among them. The
    // document's six are the centre, that vertex and these four.
    EXPECT_EQ(ngon->GetPoints().size(), 4u);
    EXPECT_EQ(ngon->GetSegments().size(), 5u);
    // Half the count in whole numbers: 5 / 2 gives 2.
    EXPECT_EQ(ngon->GetLabelSegmentIndex(), 2);
    EXPECT_EQ(ngon->GetCountText(), L"5");
    EXPECT_FALSE(ngon->IsCountSymbolic());
    EXPECT_TRUE(ngon->GetCountObject());
    const ktResult result = ngon->ComputeSymbolicResult();
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    // The vertices lie on the circle of radius 2, vertex k turned by -72 k degrees.
    const std::vector<gobject*> vertices = NgonVertexObjects(ngon->GetEngineObject());
    // Stops the test here on a wrong size, since the loop below takes its angles from a count of
    // five.
    ASSERT_EQ(vertices.size(), 5u);
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        const s_point p = vertices[k]->as_point();
        // The minus sign makes the vertices run clockwise. For k = 1 the turn is -72 degrees, so
        // the expected point is about (0.618, -1.902).
        const double turn = -2.0 * 3.14159265358979 * static_cast<double>(k) / 5.0;
        EXPECT_NEAR(p.x.GetValue(), 2.0 * std::cos(turn), 1e-9) << k;
        EXPECT_NEAR(p.y.GetValue(), 2.0 * std::sin(turn), 1e-9) << k;
    }
    // The engine's new vertices are drawn in front of everything else.
    const ktItemPtr last = document.GetItemSet()->DrawOrder().Items().back();
    EXPECT_NE(dynamic_cast<ktPoint*>(last.get()), nullptr);
}

TEST_F(AddNgonTest, SelectedVertexPointsLetGoOfTheNgonAndCanThenBeDeletedAlone) {
    centre = Point(0, 0);
    vertex = Point(2, 0);
    // The weak reference is kept beside the lock because the detach and delete calls take the
    // reference, while the checks go through the item.
    const ktItemWeakRef made = document.AddNGon(centre, vertex, SymScalar(5), {});
    const ktItemLock<ktNgon> ngon(made);
    ASSERT_TRUE(ngon);
    const ktItemWeakRef second = ngon->GetPoints().front();
    // A bare pointer is enough, as it is compared for identity and not followed. The check below
    // ties it to index 1: the item's first point is the engine's vertex after the user's own.
    const gobject* secondObject = second.lock()->GetEngineObject().get();
    ASSERT_EQ(NgonVertexObjects(ngon->GetEngineObject())[1], secondObject);

    // Clears whatever is selected first, so that this one vertex is the point the detach finds.
    document.DeselectAll();
    second.lock()->SetSelected(true);
    document.DetachSelectedPoints(made);
    // The vertex list is fetched again after the detach; a list taken earlier would still hold the
    // old pointers.
    const std::vector<gobject*> vertices = NgonVertexObjects(ngon->GetEngineObject());
    EXPECT_EQ(std::count(vertices.begin(), vertices.end(), secondObject), 0);

    // Anything but an n-gon lets go of nothing.
    document.DetachSelectedPoints(centre);

    // With the n-gon selected its parts may go too: the selection is deleted.
    ngon->SetSelected(true);
    document.DeleteCollectionSelection(made);
    // The point goes with the n-gon although the engine no longer had it among the vertices.
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(CountOf<ktNgon>(), 0u);
}

TEST_F(AddNgonTest, TheSameCentreAndVertexGiveTheExistingNgonAndNoStep) {
    const ktItemWeakRef first = Pentagon();
    const std::size_t before = Entries();
    // The count plays no part in the match: 7 is asked for, yet the n-gon made with 5 comes back.
    EXPECT_TRUE(SameItem(document.AddNGon(centre, vertex, SymScalar(7), {}), first));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(CountOf<ktNgon>(), 1u);
    // The other order is another n-gon.
    const ktItemLock<ktNgon> swapped(document.AddNGon(vertex, centre, SymScalar(4), {}));
    ASSERT_TRUE(swapped);
    // FindOwner turns the bare item pointer back into a reference, which is what SameItem
    // compares.
    EXPECT_FALSE(SameItem(ktItemWeakRef(document.GetItemSet()->FindOwner(swapped.Get())), first));
    // IsBetween depends on the order of its arguments, centre first, in line with the swapped pair
    // making an n-gon of its own.
    EXPECT_TRUE(ktItemLock<ktNgon>(first)->IsBetween(GetEngineObjectOf(centre), GetEngineObjectOf(vertex)));
    EXPECT_FALSE(ktItemLock<ktNgon>(first)->IsBetween(GetEngineObjectOf(vertex), GetEngineObjectOf(centre)));
}

TEST_F(AddNgonTest, InputsThatAreNotTwoPointsMakeNothingAndRecordNothing) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef segment = document.AddLineSegment(a, b);
    // Taken once the points and the segment exist, so any later growth could come only from the
    // refused calls.
    const std::size_t before = Entries();
    struct Case {
        ktItemWeakRef centre;
        ktItemWeakRef vertex;
    };
    // A segment stands in for the vertex, then for the centre, and an empty reference does the
    // same in either place.
    const std::vector<Case> cases = {{a, segment}, {segment, b}, {a, ktItemWeakRef()}, {ktItemWeakRef(), b}};
    for (const Case& c : cases) EXPECT_TRUE(document.AddNGon(c.centre, c.vertex, SymScalar(5), {}).expired());
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(CountOf<ktNgon>(), 0u);
}

TEST_F(AddNgonTest, GivenVertexPointsAreTiedAsVerticesInListOrderWithoutNewPoints) {
    const ktItemWeakRef c = Point(0, 0);
    const ktItemWeakRef v0 = Point(1, 0);
    // Vertex 1 of a triangle is turned by -120 degrees, which from (1, 0) gives (-0.5, -0.866);
    // vertex 2 at -240 degrees is its mirror image above the axis. The given points therefore
    // already lie where the vertices belong.
    const ktItemWeakRef v1 = Point(-0.5, -0.8660254037844386);
    const ktItemWeakRef v2 = Point(-0.5, 0.8660254037844386);
    const std::size_t points = CountOf<ktPoint>();
    // The list starts with v0 itself, the same point as the vertex argument.
    const ktItemLock<ktNgon> ngon(document.AddNGon(c, v0, SymScalar(3), {v0, v1, v2}));
    ASSERT_TRUE(ngon);
    EXPECT_EQ(CountOf<ktPoint>(), points);
    const std::vector<gobject*> vertices = NgonVertexObjects(ngon->GetEngineObject());
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0], GetEngineObjectOf(v0).get());
    EXPECT_EQ(vertices[1], GetEngineObjectOf(v1).get());
    EXPECT_EQ(vertices[2], GetEngineObjectOf(v2).get());
    // The order does not matter here, but the members do: v2 and v1 match, while a set with v0 in
    // place of v2 fails.
    EXPECT_TRUE(ngon->HasSamePoints({v2, v1}));
    EXPECT_FALSE(ngon->HasSamePoints({v1, v0}));
}

TEST_F(AddNgonTest, SelectingTheNgonFreesItsPartsAndDeselectingMakesThemPermanentAgain) {
    const ktItemLock<ktNgon> ngon(Pentagon());
    ASSERT_TRUE(ngon);
    // Looks the parts up anew on each call, so the same lambda serves before, during and after the
    // selection.
    const auto permanentParts = [&]() {
        int permanent = 0;
        for (const auto* parts : {&ngon->GetPoints(), &ngon->GetSegments()})
            for (const ktItemWeakRef& part : *parts) {
                const ktItemPtr item = part.lock();
                // The permanent flag is kept by display kind, so it is asked for with the item's
                // own kind. A part that is gone is not counted.
                if (item && item->GetDisplayProperties().GetPermanent(item->GetDisplayKind())) ++permanent;
            }
        return permanent;
    };
    // Four engine-made points and five sides.
    EXPECT_EQ(permanentParts(), 9);
    ngon->SetSelected(true);
    EXPECT_TRUE(ngon->IsSelected());
    // Selecting the whole figure selects its two portions as well, the count label and the
    // outline.
    EXPECT_TRUE(ngon->IsCountSelected());
    EXPECT_TRUE(ngon->IsPolylineSelected());
    EXPECT_EQ(permanentParts(), 0);
    ngon->SetSelected(false);
    EXPECT_FALSE(ngon->IsSelected());
    EXPECT_EQ(permanentParts(), 9);
    // The user's own points are no parts of the figure.
    const ktItemPtr through = vertex.lock();
    EXPECT_FALSE(through->GetDisplayProperties().GetPermanent(through->GetDisplayKind()));
}

TEST_F(AddNgonTest, TheCountLabelSitsOutsideTheMarkedSideBetweenTheFirstAndLastVertex) {
    const ktItemLock<ktNgon> ngon(Pentagon());
    ASSERT_TRUE(ngon);
    s_point first;
    s_point last;
    ASSERT_TRUE(ngon->GetEndPoints(first, last));
    const std::vector<gobject*> vertices = NgonVertexObjects(ngon->GetEngineObject());
    EXPECT_NEAR(first.x.GetValue(), vertices.front()->as_point().x.GetValue(), 1e-12);
    EXPECT_NEAR(last.y.GetValue(), vertices.back()->as_point().y.GetValue(), 1e-12);
    // Moved off the side by one unit: the label goes away from the centre.
    const s_point middle((first.x + last.x) * HBReal(0.5), (first.y + last.y) * HBReal(0.5));
    // The mode is set before the behaviour is fetched, because the normal distance is set on the
    // two-point attachment expected below.
    ngon->SetAttachMode(ktAttachedItem::kConstantDistance, false);
    auto* behaviour = dynamic_cast<ktTwoPointAttachment*>(ngon->GetBehavior().get());
    ASSERT_NE(behaviour, nullptr);
    behaviour->SetNormalDistance(HBReal(1.0));
    const s_point label = ngon->GetAttachedPosition(false);
    const double fromCentre = std::hypot(label.x.GetValue(), label.y.GetValue());
    const double middleFromCentre = std::hypot(middle.x.GetValue(), middle.y.GetValue());
    // The centre is the origin, so hypot gives distances from it. The ends are (2, 0) and about
    // (0.618, 1.902), their middle is 1.618 away, and the label must be at 2.618. A label moved
    // inwards would be at 0.618.
    EXPECT_NEAR(fromCentre, middleFromCentre + 1.0, 1e-9);
}

TEST_F(AddNgonTest, ASymbolicCountIsShownAsItsTextAndMarksTheMiddleSide) {
    struct Case {
        double value;
        int labelIndex;
    };
    // The marked side follows the count's number: n / 2 from 2 on, else 1.
    for (const Case& c : std::vector<Case>{{7.0, 3}, {6.9, 3}, {1.0, 1}, {0.0, 1}, {2.0, 1}, {4.0, 2}}) {
        // A symbol named n that carries a number: the text comes from the symbol, the marked side
        // from the number.
        const SymScalar count(std::wstring(L"n"), HBReal(c.value));
        // Built without engine objects, so the index can come from the count alone. For 7 and 6.9
        // it is 3; for 1 and 0, halving would give 0, and the lower limit makes it 1.
        const ktNgon item(HBGObject(), HBGObject(), &document, count, ktItemWeakRef(), ktItemWeakRef());
        EXPECT_EQ(item.GetLabelSegmentIndex(), c.labelIndex) << c.value;
    }
    const ktNgon unbuilt(HBGObject(), HBGObject(), &document, SymScalar(5), ktItemWeakRef(), ktItemWeakRef());
    s_point a;
    s_point b;
    EXPECT_FALSE(unbuilt.GetEndPoints(a, b));
    // The text is 0 although 5 was passed in, so before the engine has built the n-gon the passed
    // count is not what is shown.
    EXPECT_EQ(unbuilt.GetCountText(), L"0");

    const SymScalar n(std::wstring(L"n"), HBReal(6.0));
    const ktItemLock<ktNgon> ngon(document.AddNGon(Point(0, 0), Point(1, 0), n, {}));
    ASSERT_TRUE(ngon);
    EXPECT_TRUE(ngon->IsCountSymbolic());
    EXPECT_EQ(ngon->GetCountText(), n.ToText(15));
    // The engine builds from the symbol's number, 6, while the label keeps the symbol's text.
    EXPECT_EQ(NgonVertexObjects(ngon->GetEngineObject()).size(), 6u);
}

TEST_F(AddNgonTest, ANewCountRebuildsVerticesAndSidesInOneStep) {
    const ktItemLock<ktNgon> ngon(Pentagon());
    ASSERT_TRUE(ngon);
    const std::size_t before = Entries();
    // The item survives the edit: the lock taken before it is used for the checks after it.
    document.SetNGonValue(document.GetItemSet()->FindOwner(ngon.Get()), SymExpression(SymScalar(7)), true);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Set N-gon Value"));
    EXPECT_EQ(ngon->GetCountText(), L"7");
    EXPECT_EQ(NgonVertexObjects(ngon->GetEngineObject()).size(), 7u);
    EXPECT_EQ(CountOf<ktLineSegment>(), 7u);
    // One fewer than the seven vertices, since vertex 0 stays the user's point.
    EXPECT_EQ(ngon->GetPoints().size(), 6u);
    EXPECT_EQ(ngon->GetSegments().size(), 7u);
    // Fewer sides take points and sides away again.
    document.SetNGonValue(document.GetItemSet()->FindOwner(ngon.Get()), SymExpression(SymScalar(4)), true);
    // The centre, the user's vertex and three engine-made points; the three surplus ones have left
    // the document.
    EXPECT_EQ(CountOf<ktPoint>(), 5u);
    EXPECT_EQ(CountOf<ktLineSegment>(), 4u);
    // The same count, or no scalar, changes nothing and records nothing.
    const std::size_t settled = Entries();
    document.SetNGonValue(document.GetItemSet()->FindOwner(ngon.Get()), SymExpression(SymScalar(4)), true);
    // A default SymExpression holds no scalar, so there is no count to set.
    document.SetNGonValue(document.GetItemSet()->FindOwner(ngon.Get()), SymExpression(), true);
    EXPECT_EQ(Entries(), settled);
}

// The polygon's own position, where its area and perimeter labels are kept.
TEST_F(AddNgonTest, APolygonsPositionIsTheMeanOfItsVertices) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef c = Point(2, 3);
    // The polygon gets the engine objects and the items of the same three points, listed in the
    // same order.
    const ktItemLock<ktPolygon> triangle(
        document.AddPolygon({GetEngineObjectOf(a), GetEngineObjectOf(b), GetEngineObjectOf(c)},
                            {a.lock(), b.lock(), c.lock()}));
    ASSERT_TRUE(triangle);
    s_point position;
    ASSERT_TRUE(triangle->GetPosition(position));
    // The mean of the corners: (0 + 4 + 2) / 3 = 2 and (0 + 0 + 3) / 3 = 1.
    EXPECT_NEAR(position.x.GetValue(), 2.0, 1e-12);
    EXPECT_NEAR(position.y.GetValue(), 1.0, 1e-12);
    // Without a polygon object there is no position.
    const ktPolygon empty{HBGObject()};
    EXPECT_FALSE(empty.GetPosition(position));
    // Here the engine object exists but is a point, so having an object is not enough for a
    // position.
    const ktPolygon other{GetEngineObjectOf(a)};
    EXPECT_FALSE(other.GetPosition(position));
}

}  // namespace test_add_ngons
}  // namespace qb
