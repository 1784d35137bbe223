/*
 * Checks the set that owns a document's items and the orders it keeps them in. One index sorts by
 * category and then by entry, another is the drawing order, and a lookup leads from an engine
 * object to its item. The tests enter, remove and reorder items, then compare complete walks with
 * the expected lists, since a walk shows both membership and order. Much of the care goes to
 * lifetimes: items whose parent is gone, items shared by two documents, and items removed while a
 * walk is under way. The last tests cover engine order, axes and text parsing.
 */
#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "doc_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <memory>
#include <vector>

namespace qb {
namespace test_doc_item_set {

using doc_test::AddTestPoint;
using doc_test::RecordingVisitor;
using doc_test::TestPointItem;
using doc_test::TestTagItem;

// Returns the items met, in order. Mode 0 walks by category, 1 in drawing order and 2 in the
// reverse of the drawing order; another number such as 7 meets nothing. The pointers own nothing,
// so the caller must keep the items alive while comparing.
std::vector<const ktItem*> Walk(ktDoc& document, int mode) {
    RecordingVisitor visitor;
    document.VisitItemsInOrder(visitor, mode);
    return visitor.met;
}

TEST(DocItemSet, VisitsByCategoryHighestFirstAndInDrawingOrder) {
    ktDoc document;
    const auto point = AddTestPoint(document, 0, 0);
    const auto segment = std::make_shared<TestTagItem>(6, L"segment");
    const auto measure = std::make_shared<TestTagItem>(9, L"measure");
    document.GetItemSet()->Insert(segment);
    document.GetItemSet()->Insert(measure);

    // The entry order was point, segment, measure, so here the category walk happens to equal the
    // reversed drawing order of mode 2. Other tests below tell the two apart.
    EXPECT_EQ(Walk(document, 0), (std::vector<const ktItem*>{measure.get(), segment.get(), point.get()}));
    EXPECT_EQ(Walk(document, 1), (std::vector<const ktItem*>{point.get(), segment.get(), measure.get()}));
    EXPECT_EQ(Walk(document, 2), (std::vector<const ktItem*>{measure.get(), segment.get(), point.get()}));
    EXPECT_TRUE(Walk(document, 7).empty());
}

TEST(DocItemSet, SecondItemOfOneEngineObjectIsOwnedButNotFound) {
    ktDoc document;
    const auto first = AddTestPoint(document, 1, 2);
    const auto second = std::make_shared<TestPointItem>(first->GetEngineObject());
    // The return value tells whether the lookup took the item. False does not mean rejected: the
    // set still owns the second item, which is why the walk below meets two.
    EXPECT_FALSE(document.GetItemSet()->Insert(second));
    EXPECT_EQ(document.FindItemForObject(first->GetEngineObject(), true).lock(), first);
    EXPECT_EQ(Walk(document, 1).size(), 2u);

    // Removing the second leaves the first findable.
    document.GetItemSet()->Remove(second);
    // Removing by item must not clear the lookup entry of the shared engine object, because that
    // entry belongs to the first item.
    EXPECT_EQ(document.FindItemForObject(first->GetEngineObject(), false).lock(), first);
}

// Enough items for long runs of neighbours in the lookup table and several growths: a
// removal must leave every other item findable, and a removed item can come back.
TEST(DocItemSet, TheLookupFindsEveryItemThroughGrowthAndRemovals) {
    ktDoc document;
    std::vector<std::shared_ptr<TestPointItem>> points;
    // Lays the points on a grid 37 wide, so no two coincide: number 36 is at (36, 0) and number 37
    // at (0, 1).
    for (int i = 0; i < 600; ++i) points.push_back(AddTestPoint(document, i % 37, i / 37));
    ktDocItemSet& set = *document.GetItemSet();
    // Removes numbers 0, 3, 6 and so on, 200 of the 600, which leaves the 400 entries checked
    // next.
    for (std::size_t i = 0; i < points.size(); i += 3) set.Remove(points[i]);
    EXPECT_EQ(set.Lookup().Size(), 400u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A removed item must give an expired reference, not a neighbour that was moved into its
        // slot.
        const std::shared_ptr<ktItem> expected = i % 3 == 0 ? nullptr : points[i];
        EXPECT_EQ(set.FindByObject(points[i]->GetEngineObject()).lock(), expected) << i;
    }
    // Each engine object is free again after the removal, so every insertion is expected to report
    // true.
    for (std::size_t i = 0; i < points.size(); i += 3) EXPECT_TRUE(set.Insert(points[i])) << i;
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(set.FindByObject(points[i]->GetEngineObject()).lock(), points[i]) << i;
}

TEST(DocItemSet, InsertBeforeAnAbsentAnchorLeavesTheItemOutOfTheDrawingOrder) {
    ktDoc document;
    const auto outsider = std::make_shared<TestTagItem>(4, L"outsider");
    const auto item = std::make_shared<TestTagItem>(4, L"label");
    // The second argument is the item to be drawn just after the new one. The outsider was never
    // entered, so there is no place to put the label in the drawing order, yet the category index
    // takes it all the same.
    document.GetItemSet()->Insert(item, outsider);
    EXPECT_TRUE(Walk(document, 1).empty());
    EXPECT_EQ(Walk(document, 0).size(), 1u);
}

TEST(DocItemSet, ItemsMadeFromParentsAreDrawnBelowThem) {
    ktDoc document;
    const auto a = AddTestPoint(document, 0, 0);
    const auto b = AddTestPoint(document, 1, 0);
    const auto segment = std::make_shared<TestTagItem>(6, L"segment");
    // The parents are named as b, a but drawn as a, b. The segment must go below the lowest of
    // them, in front of a, and not merely in front of the first one named.
    document.GetItemSet()->InsertWithParents(segment, {b, a});
    EXPECT_EQ(Walk(document, 1), (std::vector<const ktItem*>{segment.get(), a.get(), b.get()}));
}

// Draw-order moves: which items move, the mode, and the order that results (by tag).
struct ReorderCase {
    // Indexes into the starting order a, b, c, d, e.
    std::vector<int> moved;
    // 0 moves to the front, 1 forward by one, 2 to the back and 3 backward by one. The front is
    // the end of the list, as what is drawn last lies on top.
    int mode;
    std::wstring expected;
};

class DocItemSetReorder : public ::testing::TestWithParam<ReorderCase> {};

// Several items move as one block and keep their order among themselves. Moving b and c forward by
// one steps the pair over d and gives adbce; moving them one at a time from the left would let b
// just change places with c.
TEST_P(DocItemSetReorder, MovesKeepTheGroupsOrder) {
    ktDoc document;
    std::vector<std::shared_ptr<TestTagItem>> items;
    for (const wchar_t* tag : {L"a", L"b", L"c", L"d", L"e"}) {
        items.push_back(std::make_shared<TestTagItem>(4, tag));
        document.GetItemSet()->Insert(items.back());
    }
    ktItemWeakList moved;
    for (int index : GetParam().moved) moved.push_back(items[index]);
    document.GetItemSet()->Reorder(moved, GetParam().mode);
    // Reorder uses up the caller's list, so a caller that needs the selection afterwards must keep
    // its own copy.
    EXPECT_TRUE(moved.empty());

    std::wstring order;
    // The cast holds because this test enters nothing but TestTagItem objects.
    for (const auto& item : document.GetItemSet()->DrawOrder().Items())
        order += static_cast<const TestTagItem&>(*item).Tag();
    EXPECT_EQ(order, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, DocItemSetReorder,
                         ::testing::Values(ReorderCase{{4}, 1, L"abcde"},     // last forward: no change
                                           ReorderCase{{0}, 3, L"abcde"},     // first backward: no change
                                           ReorderCase{{1, 3, 4}, 2, L"bdeac"},  // three to the back, in order
                                           ReorderCase{{0, 2}, 0, L"bdeac"},  // two to the front, in order
                                           ReorderCase{{1, 2}, 1, L"adbce"},  // a pair forward by one
                                           ReorderCase{{2, 3}, 3, L"acdbe"}));  // a pair backward by one

TEST(DocItemSet, AnItemWhoseParentWentIsSkippedThenDropped) {
    ktDoc document;
    auto parent = std::make_shared<TestTagItem>(6, L"line");
    const auto label = std::make_shared<TestTagItem>(4, L"label", parent);
    std::weak_ptr<ktItem> watch = label;
    document.GetItemSet()->Insert(parent);
    document.GetItemSet()->Insert(label);

    document.GetItemSet()->Remove(parent);
    // Both owners have to let go, the set above and this variable here; while either held the
    // parent, the label would still count as having one.
    parent.reset();
    EXPECT_TRUE(Walk(document, 0).empty());
    // The category walk just done dropped the label from its own index. The drawing order is
    // cleaned separately, by a walk of its own.
    EXPECT_EQ(document.GetItemSet()->Size(), 0u);
    // Still owned by the drawing order until a walk of it drops it too.
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(Walk(document, 1).empty());
    EXPECT_TRUE(document.GetItemSet()->DrawOrder().Items().empty());
}

// An item keeps its places in the set's indexes itself. A copy of it is another item, in
// no set until entered; an item entered in two documents is kept by each on its own, and
// one document going leaves the other's indexes whole.
TEST(DocItemSet, CopiesAndItemsOfTwoDocumentsAreKeptApart) {
    ktDoc kept;
    const auto a = std::make_shared<TestTagItem>(4, L"a");
    const auto b = std::make_shared<TestTagItem>(6, L"b");
    kept.GetItemSet()->Insert(a);
    // Copied while a is in a set. The copy must not bring a's places in the indexes along, or the
    // set would take it for an item it owns.
    const auto copy = std::make_shared<TestTagItem>(*a);
    EXPECT_EQ(kept.GetItemSet()->FindOwner(copy.get()), nullptr);
    {
        ktDoc other;
        other.GetItemSet()->Insert(b);
        other.GetItemSet()->Insert(a);
        // The copy goes below b in the drawing order but after a in the category walk, since both
        // have category 4 and a was entered earlier. The two walks of this document therefore
        // differ.
        other.GetItemSet()->Insert(copy, b);
        // Here b is entered in a second document at other places than in the first, so one shared
        // record of its places would spoil one of the walks below.
        kept.GetItemSet()->Insert(b, a);
        EXPECT_EQ(Walk(kept, 0), (std::vector<const ktItem*>{b.get(), a.get()}));
        EXPECT_EQ(Walk(kept, 1), (std::vector<const ktItem*>{b.get(), a.get()}));
        EXPECT_EQ(Walk(other, 0), (std::vector<const ktItem*>{b.get(), a.get(), copy.get()}));
        EXPECT_EQ(Walk(other, 1), (std::vector<const ktItem*>{copy.get(), b.get(), a.get()}));
        // Leaving one document must not touch the item's places in the other.
        other.GetItemSet()->Remove(a);
        EXPECT_EQ(other.GetItemSet()->FindOwner(a.get()), nullptr);
        EXPECT_EQ(kept.GetItemSet()->FindOwner(a.get()), a);
        EXPECT_EQ(other.GetItemSet()->FindOwner(copy.get()), copy);
    }
    // The other document is gone by now, while a and b live on here with their places unchanged.
    // Mode 2 gives the drawing order b, a reversed.
    EXPECT_EQ(Walk(kept, 2), (std::vector<const ktItem*>{a.get(), b.get()}));
    // The copy was in the document that went, and must be free to enter this one as if new.
    kept.GetItemSet()->Insert(copy, b);
    EXPECT_EQ(Walk(kept, 1), (std::vector<const ktItem*>{copy.get(), b.get(), a.get()}));
    kept.GetItemSet()->Remove(b);
    EXPECT_EQ(Walk(kept, 0), (std::vector<const ktItem*>{a.get(), copy.get()}));
    EXPECT_EQ(Walk(kept, 1), (std::vector<const ktItem*>{copy.get(), a.get()}));
    EXPECT_EQ(kept.GetItemSet()->FindOwner(b.get()), nullptr);
}

// Removals leave gaps that the set closes from time to time: the walk must keep the
// order of category, then entry, through them, and the owners of the items left must
// still be found.
TEST(DocItemSet, RemovalsKeepTheWalkByCategoryThenEntryOrder) {
    ktDoc document;
    ktDocItemSet& set = *document.GetItemSet();
    std::vector<std::shared_ptr<ktItem>> items;
    for (int i = 0; i < 40; ++i) {
        // Numbers divisible by 3 get category 9, those with remainder 1 get 4 and the rest get 6.
        // The categories are mixed on entry, so the walk has to sort them.
        items.push_back(std::make_shared<TestTagItem>(i % 3 == 0 ? 9 : (i % 3 == 1 ? 4 : 6), L"item"));
        set.Insert(items.back());
    }
    std::vector<std::shared_ptr<ktItem>> removed;
    // Most of category 4 and a few of the others, from the front, the middle and the end.
    for (int i = 0; i < 40; ++i) {
        // Takes out 15 of the 40: twelve of category 4, number 0 of category 9, and numbers 20 and
        // 38 of category 6. Number 22 stays as the one early item of category 4.
        if ((i % 3 == 1 && i != 22) || i == 0 || i == 20 || i == 38) {
            set.Remove(items[static_cast<std::size_t>(i)]);
            removed.push_back(items[static_cast<std::size_t>(i)]);
        }
    }
    // Entered after the gaps arose, it must still come last, behind number 22, and not fill a
    // place freed earlier in its category.
    const auto late = std::make_shared<TestTagItem>(4, L"late");
    set.Insert(late);
    items.push_back(late);

    std::vector<const ktItem*> expected;
    // Builds the expected walk the slow way, by filtering the entry list once for each category.
    // It holds 26 items: 13 of category 9, 11 of category 6, and number 22 and the late one of
    // category 4.
    for (const int category : {9, 6, 4})
        for (const auto& item : items)
            if (item->GetCategory() == category &&
                std::find(removed.begin(), removed.end(), item) == removed.end())
                expected.push_back(item.get());
    EXPECT_EQ(Walk(document, 0), expected);
    EXPECT_EQ(set.Size(), expected.size());
    for (const ktItem* item : expected) EXPECT_EQ(set.FindOwner(item).get(), item);
    for (const auto& item : removed) EXPECT_EQ(set.FindOwner(item.get()), nullptr);
}

// A walk meets the items that were there when it started, as a copy taken then would:
// items its visitor removes are not met (unless entered again), items it enters are not,
// and an item it removes lives until the walk ends. A nested walk's changes count alike.
TEST(DocItemSet, AWalkMeetsTheItemsOfItsStartWhateverItsVisitorChanges) {
    ktDoc document;
    ktDocItemSet& set = *document.GetItemSet();
    // Weak references, so that the set alone keeps the items alive and expiry shows when it lets
    // go of them.
    std::map<std::wstring, std::weak_ptr<ktItem>> items;
    for (const auto& [category, tag] : std::vector<std::pair<int, std::wstring>>{
             {9, L"a"}, {6, L"b"}, {6, L"c"}, {6, L"g"}, {4, L"d"}, {4, L"e"}, {4, L"h"}}) {
        const auto item = std::make_shared<TestTagItem>(category, tag);
        set.Insert(item);
        items[tag] = item;
    }
    const auto remove = [&](const std::wstring& tag) { set.Remove(items[tag].lock()); };
    struct ChangingVisitor : ktItemVisitor {
        // Runs after the item has been noted, so an item that removes itself is still among those
        // met.
        std::function<void(const std::wstring&)> change;
        std::vector<std::wstring> met;
        void Visit(ktItem& item, const ktItemWeakRef&) override {
            met.push_back(item.GetKindName());
            change(met.back());
        }
    } visitor;
    std::vector<std::wstring> nested;
    bool removedLivesOn = false;
    visitor.change = [&](const std::wstring& tag) {
        if (tag == L"a") {
            // A walk inside the walk, before any change, which removes an item.
            ChangingVisitor inner;
            inner.change = [&](const std::wstring& innerTag) {
                // The removal happens at g, before the inner walk gets to h. Neither this walk nor
                // the outer one, which is still at a, may meet h afterwards.
                if (innerTag == L"g") remove(L"h");
            };
            set.Visit(inner, 0);
            nested = inner.met;
        }
        if (tag == L"b") {
            remove(L"b");
            remove(L"c");
            // Holds d across its removal so that the same item can be entered again. The running
            // walk then meets it at its old place before e, while later walks find it at its new
            // place after e.
            const auto d = items[L"d"].lock();
            remove(L"d");
            set.Insert(d);
            set.Insert(std::make_shared<TestTagItem>(9, L"late"));
            set.Insert(std::make_shared<TestTagItem>(4, L"later"));
        }
        // At e, the last item met, the items removed by the outer and the inner walk must both
        // still exist. They may go once the outer walk ends, as the expiry checks below require.
        if (tag == L"e") removedLivesOn = !items[L"b"].expired() && !items[L"h"].expired();
    };
    set.Visit(visitor, 0);
    EXPECT_EQ(nested, (std::vector<std::wstring>{L"a", L"b", L"c", L"g", L"d", L"e"}));
    EXPECT_EQ(visitor.met, (std::vector<std::wstring>{L"a", L"b", L"g", L"d", L"e"}));
    EXPECT_TRUE(removedLivesOn);
    EXPECT_TRUE(items[L"b"].expired());
    EXPECT_TRUE(items[L"c"].expired());
    EXPECT_TRUE(items[L"h"].expired());

    ChangingVisitor after;
    after.change = [](const std::wstring&) {};
    set.Visit(after, 0);
    // A fresh walk shows the lasting order: late follows a in category 9, and in category 4 the
    // re-entered d comes after e but before later.
    EXPECT_EQ(after.met, (std::vector<std::wstring>{L"a", L"late", L"g", L"e", L"d", L"later"}));
}

TEST(DocItemSet, ClearEmptiesTheIndexesAndDropsTheEngine) {
    ktDoc document;
    std::weak_ptr<ktItem> point = AddTestPoint(document, 3, 4);
    document.Clear();
    // The test keeps a weak reference only, so expiry proves that none of the set's indexes still
    // holds the point.
    EXPECT_TRUE(point.expired());
    EXPECT_FALSE(document.HasEngine());
    EXPECT_EQ(document.GetItemSet()->Lookup().Size(), 0u);
}

TEST(DocItemSet, EngineOrderAndDrawPositions) {
    ktDoc document;
    const auto a = AddTestPoint(document, 0, 0);
    const auto b = AddTestPoint(document, 1, 1);
    std::map<std::shared_ptr<ktItem>, int> positions;
    document.GetDrawOrderPositions(positions);
    EXPECT_EQ(positions[a], 0);
    EXPECT_EQ(positions[b], 1);

    // A place of -1 would mean the point has none, so the test stops here before using the number.
    const int before = document.GetEngineOrder(*a);
    ASSERT_GE(before, 0);
    const int other = document.GetEngineOrder(*b);
    EXPECT_TRUE(document.SetEngineOrder(*a, other));
    EXPECT_EQ(document.GetEngineOrder(*a), other);
    // Moving a to b's place puts b at a's old one, so no two objects end up sharing a place.
    EXPECT_EQ(document.GetEngineOrder(*b), before);
    EXPECT_FALSE(document.SetEngineOrder(*a, -1));
}

TEST(DocItemSet, AxesAreFoundByTheirType) {
    ktDoc document;
    ktItemWeakRef first, second;
    document.GetAxes(first, second);
    EXPECT_TRUE(first.expired() && second.expired());
    constraint_engine& engine = *document.GetEngine();
    const auto xAxis = std::make_shared<ktLineAxis>(engine.AddLine(SymScalar(0), SymScalar(1), SymScalar(0), false), 0);
    const auto yAxis = std::make_shared<ktLineAxis>(engine.AddLine(SymScalar(1), SymScalar(0), SymScalar(0), false), 1);
    // The y axis is entered first on purpose: the results must follow the type given to the
    // constructor, 0 or 1, and not the order of entry.
    document.GetItemSet()->Insert(yAxis);
    document.GetItemSet()->Insert(xAxis);
    document.GetAxes(first, second);
    EXPECT_EQ(first.lock(), xAxis);
    EXPECT_EQ(second.lock(), yAxis);
}

TEST(DocItemSet, ParsingServices) {
    HBReal number;
    EXPECT_TRUE(ktDoc::ParseNumber(wxS("2*3+1"), number));
    EXPECT_DOUBLE_EQ(number.GetValue(), 7.0);
    // A variable has no number to give, so this is refused although it is a well-formed
    // expression.
    EXPECT_FALSE(ktDoc::ParseNumber(wxS("x"), number));
    SymScalar name;
    EXPECT_TRUE(ktDoc::ParseVariableName(wxS("x"), name));
    // A sum is an expression and not a single name; the same text is accepted by ParseExpression
    // below.
    EXPECT_FALSE(ktDoc::ParseVariableName(wxS("x+y"), name));
    SymScalar value;
    EXPECT_TRUE(ktDoc::ParseExpression(wxS("x+y"), value, 1));
    // Malformed text must come back as false from all three parsers, with no exception reaching
    // the caller.
    for (const wxString text : {wxS("(("), wxS("1+"), wxS("")}) {
        EXPECT_FALSE(ktDoc::ParseNumber(text, number)) << text;
        EXPECT_FALSE(ktDoc::ParseVariableName(text, name)) << text;
        EXPECT_FALSE(ktDoc::ParseExpression(text, value, 1)) << text;
    }
}

}  // namespace test_doc_item_set
}  // namespace qb
