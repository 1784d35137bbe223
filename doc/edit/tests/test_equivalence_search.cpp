/*
 * Checks the searches that look through a document for an item already standing for given engine
 * objects, a position or a parent item. A test fills the fixture's document with named test items,
 * sends a search over them through a routing visitor, and reads the match once the walk is over;
 * an expired reference means that nothing matched. Where several items qualify, insertion order
 * matters, so the order of the Add calls is part of the expectations. The last test instead hands
 * the search to the document, which must find the item without adding to the command history.
 */
#include "doc/edit/equivalence_search.h"
#include "doc/model/tests/doc_test_support.h"
#include "doc/model/tests/selection_test_support.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_equivalence_search {

using selection_test::AddMeasureItem;
using selection_test::AddPointItem;
using selection_test::AddSegmentItem;
using selection_test::AddVectorItem;
using selection_test::NameOf;
using selection_test::RouteToCheck;
using selection_test::RoutedSearch;

// The search gathers its match during the walk, so the result is read after VisitItems returns. It
// is taken by reference because a caller may question it further, as the label test does with
// IsFound.
template <class Search>
ktItemWeakRef RunSearch(ktDoc& document, Search& search) {
    RouteToCheck<Search> route(search);
    document.VisitItems(route, false);
    return search.GetResult();
}

// Segments and vectors reach the check with the engine kind their visit stands for.
ktItemWeakRef FindSegment(ktDoc& document, const HBGObject& a, const HBGObject& b, int typeCode) {
    ktDoc::FindEquivalentLineSegmentVisitor search(&document, a, b);
    // A router of its own is needed because this Check takes an engine kind as a third argument,
    // which RunSearch has no way to supply.
    struct Route : ktItemVisitor {
        ktDoc::FindEquivalentLineSegmentVisitor& search;
        int typeCode;
        Route(ktDoc::FindEquivalentLineSegmentVisitor& s, int t) : search(s), typeCode(t) {}
        // The same code goes along with whatever item is visited, points included, so a match
        // still depends on the search inspecting the item's own object.
        void Visit(ktItem& item, const ktItemWeakRef& self) override { search.Check(item, self, typeCode); }
    } route(search, typeCode);
    document.VisitItems(route, false);
    return search.GetResult();
}

// A, B and C form a right triangle with legs 4 and 3 along the axes, and the tests take their
// distances and regions from these places. They are added before anything a test adds, so they
// come first where insertion order decides.
class EquivalenceSearch : public ::testing::Test {
protected:
    void SetUp() override {
        a = AddPointItem(document, 0, 0, L"A");
        b = AddPointItem(document, 4, 0, L"B");
        c = AddPointItem(document, 0, 3, L"C");
    }
    // The default display properties are not part of the document, so they have to be dropped here
    // for the next test to start afresh.
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktDoc document;
    std::shared_ptr<selection_test::TestObjectItem> a, b, c;
};

TEST_F(EquivalenceSearch, ASegmentIsFoundBetweenItsEndsInEitherOrderAndTheFirstWins) {
    auto ab = AddSegmentItem(document, a, b, L"AB");
    auto ba = AddSegmentItem(document, b, a, L"BA");
    // The ends are given as B, A, which is BA's own order, yet AB is expected: this shows both
    // that the order is ignored and that the earlier item is kept.
    EXPECT_EQ(NameOf(FindSegment(document, b->GetEngineObject(), a->GetEngineObject(), 11)), L"AB");
    EXPECT_EQ(NameOf(document.FindEquivalentLineSegment(a->GetEngineObject(), b->GetEngineObject())), L"(none)")
        << "test items are no segment items to the document's own visit";
    // Both ends exist as points, but no segment joins them.
    EXPECT_TRUE(FindSegment(document, a->GetEngineObject(), c->GetEngineObject(), 11).expired());
    // Only points take part: a segment's own object as an end matches nothing.
    EXPECT_TRUE(FindSegment(document, ab->GetEngineObject(), b->GetEngineObject(), 11).expired());
    // A segment object does not answer a vector search, and the reverse.
    EXPECT_TRUE(FindSegment(document, a->GetEngineObject(), b->GetEngineObject(), 14).expired());
    (void)ba;
}

TEST_F(EquivalenceSearch, AVectorMatchesInTheOppositeDirectionToo) {
    AddVectorItem(document, a, c);
    // The vector was added from A to C and is asked for from C to A.
    EXPECT_EQ(NameOf(FindSegment(document, c->GetEngineObject(), a->GetEngineObject(), 14)), L"vector");
}

TEST_F(EquivalenceSearch, TheHiddenPointSearchIsStrictAndTheLastMatchWins) {
    auto near1 = AddPointItem(document, 1.0, 1.0, L"P1");
    auto near2 = AddPointItem(document, 1.05, 0.95, L"P2");
    // V sits exactly on the target but stays visible, so it must not be taken even though it was
    // added last.
    auto visible = AddPointItem(document, 1.0, 1.0, L"V");
    for (const auto& item : {near1, near2}) {
        // The properties are changed in a copy, so the item turns hidden only when
        // SetDisplayProperties hands the copy back.
        ktDisplayProperties hidden = item->GetDisplayProperties();
        hidden.SetVisible(false);
        item->SetDisplayProperties(hidden);
    }
    const s_point target(HBReal(1.0), HBReal(1.0));
    {
        ktDoc::FindEquivalentHiddenPointVisitor search(target, HBReal(0.1));
        // P1 differs by 0 and P2 by 0.05 in each direction, all below 0.1. P2 wins as the later
        // match although P1 is nearer.
        EXPECT_EQ(NameOf(RunSearch(document, search)), L"P2");
    }
    {
        // Tolerance 0 never matches: the differences must be strictly below it.
        ktDoc::FindEquivalentHiddenPointVisitor search(target, HBReal(0.0));
        // P1 lies exactly on the target, and its difference of 0 is still not below 0.
        EXPECT_TRUE(RunSearch(document, search).expired());
    }
    {
        // P2 lies 0.05 off in both directions: a tolerance of exactly 0.05 excludes it.
        ktDoc::FindEquivalentHiddenPointVisitor search(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.05));
        EXPECT_EQ(NameOf(RunSearch(document, search)), L"P1");
    }
    (void)visible;
}

TEST_F(EquivalenceSearch, ParentObjectSearchesLookAtTheFirstParentOnly) {
    auto measureOfA = AddMeasureItem(document, {a}, L"area of A");
    // A is a parent here too, but in second place, so this item counts as a measure of B.
    auto measureOfBThenA = AddMeasureItem(document, {b, a}, L"area of B");
    {
        ktDoc::FindEquivalentAreaVisitor search(&document, a->GetEngineObject());
        EXPECT_EQ(NameOf(RunSearch(document, search)), L"area of A");
    }
    {
        ktDoc::FindEquivalentAreaVisitor search(&document, c->GetEngineObject());
        // C is a point of the document, but no measure has it as a parent.
        EXPECT_TRUE(RunSearch(document, search).expired());
    }
    {
        // A default-constructed engine object as the wanted parent must not match the items at
        // hand.
        ktDoc::FindEquivalentPerimeterVisitor search(&document, HBGObject());
        EXPECT_TRUE(RunSearch(document, search).expired());
    }
    {
        // A coordinate search wants a point; a vector search a vector.
        ktDoc::FindEquivalentCoordinateVisitor points(&document, b->GetEngineObject());
        EXPECT_EQ(NameOf(RunSearch(document, points)), L"area of B");
        ktDoc::FindEquivalentVectorVisitor vectors(&document, b->GetEngineObject());
        // B is the first parent of an item, as the search before has just shown, but being a point
        // it is refused as a vector.
        EXPECT_TRUE(RunSearch(document, vectors).expired());
    }
    (void)measureOfA;
    (void)measureOfBThenA;
}

TEST_F(EquivalenceSearch, ADistanceItemMatchesItsTwoParentsInEitherOrder) {
    // With a single parent this item cannot answer for a pair. The second search below asks for A
    // and B, and must accept neither this item, which has only A, nor CB, which has only B.
    AddMeasureItem(document, {a}, L"one parent");
    AddMeasureItem(document, {c, b}, L"CB");
    ktDoc::FindEquivalentDistanceVisitor search(&document, b->GetEngineObject(), c->GetEngineObject());
    EXPECT_EQ(NameOf(RunSearch(document, search)), L"CB");
    ktDoc::FindEquivalentDistanceVisitor other(&document, a->GetEngineObject(), b->GetEngineObject());
    EXPECT_TRUE(RunSearch(document, other).expired());
}

TEST_F(EquivalenceSearch, TheLabelOfAPointIsTheFirstWhoseParentItIs) {
    AddMeasureItem(document, {b}, L"label of B");
    AddMeasureItem(document, {a}, L"label of A");
    AddMeasureItem(document, {a}, L"second label of A");
    // The point is passed as an item, not as its engine object as in the parent searches above.
    ktDoc::FindLabelForPointVisitor search(&document, a);
    EXPECT_EQ(NameOf(RunSearch(document, search)), L"label of A");
    EXPECT_TRUE(search.IsFound());
    ktDoc::FindLabelForPointVisitor none(&document, c);
    EXPECT_TRUE(RunSearch(document, none).expired());
    // IsFound has to agree with the reference: false whenever the result is expired.
    EXPECT_FALSE(none.IsFound());
}

TEST_F(EquivalenceSearch, TheNearestPointToTheMiddleOfARegionWinsAndTiesKeepTheFirst) {
    auto twin = AddPointItem(document, 0, 3, L"C twin");
    {
        // Middle (0.5, 2.5): C and its twin are equally near; A is outside.
        ktDoc::FindPointVisitor search(s_region(HBReal(-1.0), HBReal(1.0), HBReal(2.0), HBReal(4.0)));
        EXPECT_EQ(NameOf(RunSearch(document, search)), L"C");
    }
    {
        ktDoc::FindPointVisitor search(s_region(HBReal(10.0), HBReal(10.0), HBReal(11.0), HBReal(11.0)));
        // The region is a limit and not just a centre to measure from: with no point inside, the
        // nearest one outside is not offered.
        EXPECT_TRUE(RunSearch(document, search).expired());
    }
    {
        // Both A (distance 2) and B (distance 2.06) lie inside; A is nearer.
        ktDoc::FindPointVisitor search(s_region(HBReal(-1.0), HBReal(-1.0), HBReal(5.0), HBReal(1.0)));
        // By these corners the middle is (2, 0), and A at x = 0 and B at x = 4 both lie 2 from it,
        // so A is kept as the point added first.
        EXPECT_EQ(NameOf(RunSearch(document, search)), L"A");
    }
    // This visitor yields a number instead of an item, so RunSearch does not fit and the walk is
    // written out. C and its twin share the place (0, 3), which makes 2.
    ktDoc::GetEquivalentPointCountVisitor count(c->GetEngineObject());
    RouteToCheck<ktDoc::GetEquivalentPointCountVisitor> route(count);
    document.VisitItems(route, false);
    EXPECT_EQ(count.GetCount(), 2);
    (void)twin;
}

TEST_F(EquivalenceSearch, FindAndShowReturnsAVisibleEquivalentWithoutAnEntry) {
    document.SetDocIO(std::make_shared<doc_test::TestPointFormat>());
    auto measure = AddMeasureItem(document, {a}, L"area");
    {
        ktDoc::CommandScope step(&document, wxS("Add Area Measure"));
        step.SetDiscard(false);
    }
    // Counted after the scope above has closed, so that whatever it recorded belongs to the
    // baseline and a difference can come only from the two searches.
    const std::size_t entries = document.GetCommandProcessor()->GetCount();
    // Here the document does the walking, so the search has to bring its own routing to Check.
    RoutedSearch<ktDoc::FindEquivalentAreaVisitor> search(&document, a->GetEngineObject());
    EXPECT_EQ(document.FindAndShowEquivalent(search).lock(), measure);
    RoutedSearch<ktDoc::FindEquivalentAreaVisitor> nothing(&document, c->GetEngineObject());
    EXPECT_TRUE(document.FindAndShowEquivalent(nothing).expired());
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), entries);
    EXPECT_FALSE(document.IsModified());
}

}  // namespace test_equivalence_search
}  // namespace qb
