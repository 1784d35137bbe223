#include "doc/items/arc.h"
#include "doc/items/label.h"
#include "doc/model/doc.h"
#include "doc/model/item_relation_index.h"
#include "doc_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace qb {
namespace test_item_relation_index {

using doc_test::AddTestPoint;
using doc_test::RecordingVisitor;
using doc_test::TestTagItem;

std::vector<const ktItem*> ChildrenOf(ktDoc& document, const ktItem* parent) {
    RecordingVisitor visitor;
    document.GetItemSet()->VisitChildrenOf(visitor, parent);
    return visitor.met;
}

std::vector<const ktItem*> ChildrenOfObject(ktDoc& document, const HBGObject& object) {
    RecordingVisitor visitor;
    document.GetItemSet()->VisitChildrenOfObject(visitor, object);
    return visitor.met;
}

std::shared_ptr<ktLabel> AddLabel(ktDoc& document, const ktItemPtr& parent) {
    auto label = std::make_shared<ktLabel>();
    if (parent) label->SetParent(parent, 0);
    document.GetItemSet()->Insert(label);
    return label;
}

TEST(ItemRelationIndex, ParentChangesAfterInsertionAreFollowed) {
    ktDoc document;
    const auto a = AddTestPoint(document, 0, 0);
    const auto b = AddTestPoint(document, 1, 0);
    // As a point's add does it: the label enters the set first, then gets its parent.
    const auto label = AddLabel(document, nullptr);
    EXPECT_TRUE(ChildrenOf(document, a.get()).empty());
    label->SetParent(a, 0);
    EXPECT_EQ(ChildrenOf(document, a.get()), std::vector<const ktItem*>{label.get()});
    EXPECT_EQ(ChildrenOfObject(document, a->GetEngineObject()), std::vector<const ktItem*>{label.get()});

    label->SetParent(b, 0);
    EXPECT_TRUE(ChildrenOf(document, a.get()).empty());
    EXPECT_EQ(ChildrenOf(document, b.get()), std::vector<const ktItem*>{label.get()});
    label->ClearParents();
    EXPECT_TRUE(ChildrenOf(document, b.get()).empty());
    EXPECT_TRUE(ChildrenOfObject(document, b->GetEngineObject()).empty());
}

TEST(ItemRelationIndex, ANewEngineObjectOfAParentReKeysItsChildren) {
    ktDoc document;
    const auto point = AddTestPoint(document, 0, 0);
    const auto label = AddLabel(document, point);
    const HBGObject old = point->GetEngineObject();
    const HBGObject replacement = document.GetEngine()->AddPoint(SymScalar(HBReal(5.0)), SymScalar(HBReal(5.0)), false);
    ASSERT_TRUE(document.GetItemSet()->ReplaceEngineObject(point, replacement));
    EXPECT_TRUE(ChildrenOfObject(document, old).empty());
    EXPECT_EQ(ChildrenOfObject(document, replacement), std::vector<const ktItem*>{label.get()});
}

// Segments and vectors are found between their ends whichever end is asked first; a line
// through the same two points, the points themselves and an item without an engine object
// are not.
TEST(ItemRelationIndex, SegmentsAndVectorsAreFoundBetweenTheirEndsAndNothingElseIs) {
    ktDoc document;
    constraint_engine& engine = *document.GetEngine();
    const auto a = AddTestPoint(document, 0.0, 0.0);
    const auto b = AddTestPoint(document, 3.0, 1.0);
    const auto c = AddTestPoint(document, 1.0, 4.0);
    const HBGObject pa = a->GetEngineObject();
    const HBGObject pb = b->GetEngineObject();
    const HBGObject pc = c->GetEngineObject();
    auto insert = [&](const HBGObject& object) {
        auto item = std::make_shared<doc_test::TestPointItem>(object);
        document.GetItemSet()->Insert(item);
        return item;
    };
    const auto segment = insert(engine.AddSegment(pa, pb, false));
    const auto vector = insert(engine.AddVector(pb, pa, false));
    const auto other = insert(engine.AddVector(pb, pc, false));
    insert(engine.AddLine(SymScalar(HBReal(1.0)), SymScalar(HBReal(-3.0)), SymScalar(HBReal(0.0)), false));
    AddLabel(document, a);
    struct Case {
        HBGObject first, second;
        std::vector<const ktItem*> expected;
    };
    const std::vector<Case> cases = {
        {pa, pb, {segment.get(), vector.get()}},
        {pb, pa, {segment.get(), vector.get()}},
        {pc, pb, {other.get()}},
        {pa, pc, {}},
    };
    for (const Case& entry : cases) {
        RecordingVisitor visitor;
        document.GetItemSet()->VisitSegmentsBetween(visitor, entry.first, entry.second);
        std::vector<const ktItem*> met = visitor.met;
        std::vector<const ktItem*> expected = entry.expected;
        std::sort(met.begin(), met.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(met, expected);
    }
}

TEST(ItemRelationIndex, ChildrenAreMetInCategoryOrderOnceAndOrphansAreSkipped) {
    ktDoc document;
    const auto point = AddTestPoint(document, 0, 0);
    const auto second = AddLabel(document, point);
    const auto first = AddLabel(document, point);
    // Two parents on the same item key the child once.
    first->SetParent(point, 1);
    // An orphan: its other parent is gone.
    const auto orphan = AddLabel(document, point);
    {
        const auto doomed = std::make_shared<TestTagItem>(4, L"doomed");
        orphan->SetParent(doomed, 1);
    }
    const std::vector<const ktItem*> children = ChildrenOf(document, point.get());
    RecordingVisitor walk;
    document.VisitItems(walk, false);
    std::vector<const ktItem*> expected;
    for (const ktItem* item : walk.met)
        if (item == first.get() || item == second.get()) expected.push_back(item);
    EXPECT_EQ(expected, (std::vector<const ktItem*>{second.get(), first.get()}));
    EXPECT_EQ(children, expected);
}

// A walk that drops an item for a lost parent drops it from the relation index as well:
// the index names only items the set still holds.
TEST(ItemRelationIndex, AnItemAWalkDropsLeavesTheIndex) {
    for (const bool search : {false, true}) {
        SCOPED_TRACE(search);
        ktDoc document;
        const auto point = AddTestPoint(document, 0, 0);
        const auto kept = AddLabel(document, point);
        const auto orphan = AddLabel(document, point);
        {
            const auto doomed = std::make_shared<TestTagItem>(4, L"doomed");
            orphan->SetParent(doomed, 1);
        }
        EXPECT_EQ(document.GetItemSet()->Relations().Size(), 2u);
        if (search) {
            EXPECT_EQ(ChildrenOf(document, point.get()), (std::vector<const ktItem*>{kept.get()}));
        } else {
            RecordingVisitor walk;
            document.GetItemSet()->Visit(walk, 0);
        }
        EXPECT_EQ(document.GetItemSet()->Relations().Size(), 1u);
        EXPECT_EQ(orphan->GetParentsObserver(), nullptr);
        std::vector<const ktItem*> children;
        document.GetItemSet()->Relations().AddChildrenOf(point.get(), children);
        EXPECT_EQ(children, (std::vector<const ktItem*>{kept.get()}));
    }
}

// A parent keeps its children in itself while it is in the set: its children are found
// whether they came before or after it, after it left the set, after the set was emptied
// and in another document once the first is gone; taking them out after their parent
// went is safe.
TEST(ItemRelationIndex, ChildrenAreFoundWhicheverWayTheirParentCameAndWent) {
    const auto sorted = [](std::vector<const ktItem*> items) {
        std::sort(items.begin(), items.end());
        return items;
    };
    std::shared_ptr<ktLabel> early;
    std::shared_ptr<ktLabel> late;
    std::shared_ptr<ktItem> point;
    {
        ktDoc document;
        point = AddTestPoint(document, 0, 0);
        document.GetItemSet()->Remove(point);
        early = AddLabel(document, point);
        document.GetItemSet()->Insert(point);
        late = AddLabel(document, point);
        const auto third = AddLabel(document, point);
        EXPECT_EQ(sorted(ChildrenOf(document, point.get())), sorted({early.get(), late.get(), third.get()}));
        document.GetItemSet()->Remove(third);
        EXPECT_EQ(sorted(ChildrenOf(document, point.get())), sorted({early.get(), late.get()}));
        // Emptied and filled again: only the new child is the point's.
        document.GetItemSet()->Clear();
        document.GetItemSet()->Insert(point);
        const auto fresh = AddLabel(document, point);
        EXPECT_EQ(ChildrenOf(document, point.get()), (std::vector<const ktItem*>{fresh.get()}));
    }
    {
        ktDoc document;
        document.GetItemSet()->Insert(point);
        const auto label = AddLabel(document, point);
        const auto other = AddLabel(document, point);
        EXPECT_EQ(sorted(ChildrenOf(document, point.get())), sorted({label.get(), other.get()}));
        // The point leaves the set: its children are still keyed under it.
        document.GetItemSet()->Remove(point);
        std::vector<const ktItem*> children;
        document.GetItemSet()->Relations().AddChildrenOf(point.get(), children);
        EXPECT_EQ(sorted(children), sorted({label.get(), other.get()}));
        document.GetItemSet()->Remove(other);
        children.clear();
        document.GetItemSet()->Relations().AddChildrenOf(point.get(), children);
        EXPECT_EQ(children, (std::vector<const ktItem*>{label.get()}));
        // Gone altogether: its last child still leaves the index cleanly.
        point.reset();
        document.GetItemSet()->Remove(label);
        EXPECT_EQ(document.GetItemSet()->Relations().Size(), 0u);
    }
}

TEST(ItemRelationIndex, RemovedItemsAreForgottenAndNoLongerReportToTheIndex) {
    ktDoc document;
    const auto point = AddTestPoint(document, 0, 0);
    const auto label = AddLabel(document, point);
    document.GetItemSet()->Remove(label);
    EXPECT_TRUE(ChildrenOf(document, point.get()).empty());
    EXPECT_EQ(label->GetParentsObserver(), nullptr);
    // A change to an item that left the set reaches no index.
    label->SetParent(point, 0);
    EXPECT_TRUE(ChildrenOf(document, point.get()).empty());
    EXPECT_EQ(document.GetItemSet()->Relations().Size(), 0u);
}

// A key holds a few items in place and more beside: whatever the count, every child is
// found under its parent and its parent's object, and a removal from the middle or the
// end of a key's items leaves exactly the others.
TEST(ItemRelationIndex, ManyChildrenOfOneParentAreFoundAndRemovedOneByOne) {
    for (const int count : {1, 2, 3, 5, 9}) {
        SCOPED_TRACE(count);
        ktDoc document;
        const auto point = AddTestPoint(document, 0, 0);
        std::vector<std::shared_ptr<ktLabel>> labels;
        for (int i = 0; i < count; ++i) labels.push_back(AddLabel(document, point));
        const auto sorted = [](std::vector<const ktItem*> items) {
            std::sort(items.begin(), items.end());
            return items;
        };
        const auto expectChildren = [&](const std::vector<std::shared_ptr<ktLabel>>& kept) {
            std::vector<const ktItem*> expected;
            for (const auto& label : kept) expected.push_back(label.get());
            EXPECT_EQ(sorted(ChildrenOf(document, point.get())), sorted(expected));
            EXPECT_EQ(sorted(ChildrenOfObject(document, point->GetEngineObject())), sorted(expected));
        };
        expectChildren(labels);
        // Every other child leaves, from the front; then the last one.
        std::vector<std::shared_ptr<ktLabel>> kept;
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0)
                document.GetItemSet()->Remove(labels[static_cast<std::size_t>(i)]);
            else
                kept.push_back(labels[static_cast<std::size_t>(i)]);
        }
        expectChildren(kept);
        if (!kept.empty()) {
            document.GetItemSet()->Remove(kept.back());
            kept.pop_back();
        }
        expectChildren(kept);
    }
}

// The children of an object are asked for long after most changes: whatever happened
// before the first question (parents changed, children removed, a parent's object
// replaced) and after it (children added, the set emptied and filled again), the answer
// is the children the items have now.
TEST(ItemRelationIndex, ChildrenOfAnObjectFollowEveryChangeBeforeAndAfterTheFirstQuestion) {
    ktDoc document;
    const auto a = AddTestPoint(document, 0, 0);
    const auto b = AddTestPoint(document, 1, 0);
    const auto moved = AddLabel(document, a);
    const auto removed = AddLabel(document, a);
    const auto stays = AddLabel(document, a);
    moved->SetParent(b, 0);
    document.GetItemSet()->Remove(removed);
    const HBGObject old = b->GetEngineObject();
    const HBGObject replacement = document.GetEngine()->AddPoint(SymScalar(HBReal(5.0)), SymScalar(HBReal(5.0)), false);
    ASSERT_TRUE(document.GetItemSet()->ReplaceEngineObject(b, replacement));

    EXPECT_EQ(ChildrenOfObject(document, a->GetEngineObject()), std::vector<const ktItem*>{stays.get()});
    EXPECT_TRUE(ChildrenOfObject(document, old).empty());
    EXPECT_EQ(ChildrenOfObject(document, replacement), std::vector<const ktItem*>{moved.get()});

    const auto added = AddLabel(document, b);
    stays->ClearParents();
    EXPECT_TRUE(ChildrenOfObject(document, a->GetEngineObject()).empty());
    EXPECT_EQ(ChildrenOfObject(document, replacement), (std::vector<const ktItem*>{moved.get(), added.get()}));

    document.GetItemSet()->Clear();
    EXPECT_TRUE(ChildrenOfObject(document, replacement).empty());
    document.GetItemSet()->Insert(a);
    const auto fresh = AddLabel(document, a);
    document.GetItemSet()->Insert(moved);
    EXPECT_EQ(ChildrenOfObject(document, a->GetEngineObject()), std::vector<const ktItem*>{fresh.get()});
    EXPECT_EQ(ChildrenOfObject(document, replacement), std::vector<const ktItem*>{moved.get()});
}

TEST(ItemRelationIndex, AnItemThatOutlivesItsDocumentChangesSafely) {
    std::shared_ptr<ktLabel> survivor;
    {
        ktDoc document;
        const auto point = AddTestPoint(document, 0, 0);
        survivor = AddLabel(document, point);
        EXPECT_NE(survivor->GetParentsObserver(), nullptr);
    }
    EXPECT_EQ(survivor->GetParentsObserver(), nullptr);
    survivor->ClearParents();
    EXPECT_EQ(survivor->GetParentCount(), 0);
}

TEST(ItemRelationIndex, ClearingTheSetLetsGoOfEveryItem) {
    ktDoc document;
    const auto point = AddTestPoint(document, 0, 0);
    const auto label = AddLabel(document, point);
    document.GetItemSet()->Clear();
    EXPECT_EQ(label->GetParentsObserver(), nullptr);
    EXPECT_EQ(document.GetItemSet()->Relations().Size(), 0u);
    EXPECT_TRUE(ChildrenOf(document, point.get()).empty());
}

// --- The draw order's index and keys ----------------------------------------------------

std::vector<std::wstring> DrawnTags(const ktDocDrawOrderList& order) {
    std::vector<std::wstring> tags;
    for (const auto& item : order.Items()) tags.push_back(item ? item->GetKindName() : L"(null)");
    return tags;
}

std::shared_ptr<TestTagItem> Tag(const std::wstring& tag) { return std::make_shared<TestTagItem>(4, tag); }

TEST(DrawOrderKeys, ManyInsertionsIntoOneGapKeepTheOrder) {
    ktDocDrawOrderList order;
    const auto first = Tag(L"first");
    const auto last = Tag(L"last");
    order.Append(first);
    order.Append(last);
    std::vector<std::wstring> expected{L"first"};
    // More insertions into the same gap than its keys allow without renumbering.
    for (int i = 0; i < 100; ++i) {
        const std::wstring tag = L"mid" + std::to_wstring(i);
        order.InsertBefore(Tag(tag), last.get());
        expected.push_back(tag);
    }
    for (int i = 0; i < 40; ++i) {
        const std::wstring tag = L"front" + std::to_wstring(i);
        order.InsertBefore(Tag(tag), first.get());
        expected.insert(expected.begin() + i, tag);
    }
    expected.push_back(L"last");
    EXPECT_EQ(DrawnTags(order), expected);
}

TEST(DrawOrderKeys, ItemsASolveRefreshesAreToldThroughEveryChangeOfTheList) {
    ktDocDrawOrderList order;
    const auto arc = std::make_shared<ktArc>(HBGObject(), ktItemWeakRef(), ktItemWeakRef(), ktItemWeakRef());
    const auto a = Tag(L"a");
    const auto b = Tag(L"b");
    order.Append(a);
    order.Append(b);
    EXPECT_FALSE(order.HoldsItemsRefreshedBySolve()) << "tags only";
    order.InsertBefore(arc, b.get());
    // Drawn twice by mistake: one removal takes both entries.
    order.Append(arc);
    EXPECT_TRUE(order.HoldsItemsRefreshedBySolve());
    const std::vector<ktDocDrawOrderList::DrawKey> keys{{b.get(), 1}, {arc.get(), 2}, {a.get(), 3}};
    order.SortByKeys(keys);
    order.BringToFront(arc);
    order.MoveBy(arc, -1);
    EXPECT_TRUE(order.HoldsItemsRefreshedBySolve()) << "moved and sorted";
    order.Remove(arc.get());
    EXPECT_FALSE(order.HoldsItemsRefreshedBySolve()) << "removed";
    order.Append(arc);
    order.Clear();
    EXPECT_FALSE(order.HoldsItemsRefreshedBySolve()) << "cleared";
    order.Append(arc);
    EXPECT_TRUE(order.HoldsItemsRefreshedBySolve()) << "entered again";
}

TEST(DrawOrderKeys, AnItemGoesBeforeWhicheverAnchorIsDrawnFirst) {
    struct Case {
        const char* name;
        std::vector<int> anchors;  // indexes into a, b, c (drawn in that order); -1 empty
        std::vector<std::wstring> drawn;
    };
    const std::vector<Case> cases = {
        {"anchors in drawing order", {0, 2}, {L"new", L"a", L"b", L"c"}},
        {"anchors against drawing order", {2, 1}, {L"a", L"new", L"b", L"c"}},
        {"an empty anchor is no anchor", {-1, 2}, {L"a", L"b", L"new", L"c"}},
        {"no anchor drawn: appended", {-1}, {L"a", L"b", L"c", L"new"}},
    };
    for (const Case& c : cases) {
        ktDocDrawOrderList order;
        const std::vector<std::shared_ptr<ktItem>> drawn{Tag(L"a"), Tag(L"b"), Tag(L"c")};
        for (const auto& item : drawn) order.Append(item);
        std::vector<std::shared_ptr<ktItem>> anchors;
        for (const int index : c.anchors)
            anchors.push_back(index < 0 ? nullptr : drawn[static_cast<std::size_t>(index)]);
        order.InsertBeforeFirstOf(Tag(L"new"), anchors);
        EXPECT_EQ(DrawnTags(order), c.drawn) << c.name;
    }
}

TEST(DrawOrderKeys, PlacesStayRightThroughSortingMovingAndRemoving) {
    ktDocDrawOrderList order;
    const auto a = Tag(L"a");
    const auto b = Tag(L"b");
    const auto c = Tag(L"c");
    for (const auto& item : {a, b, c}) order.Append(item);
    order.SortByIndex({{c.get(), 0}, {a.get(), 1}});
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"c", L"a", L"b"}));
    // After the sort, the first of a and b is a.
    order.InsertBeforeFirstOf(Tag(L"x"), {b, a});
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"c", L"x", L"a", L"b"}));
    order.MoveBy(c, 2);
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"x", L"a", L"c", L"b"}));
    std::vector<std::shared_ptr<ktItem>> alive{a, b};
    order.Reorder(alive, 2);
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"a", L"b", L"x", L"c"}));
    order.Remove(b.get());
    EXPECT_FALSE(order.Contains(b.get()));
    order.InsertBefore(Tag(L"y"), c.get());
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"a", L"x", L"y", L"c"}));
}

// An item drawn twice by mistake, and an item drawn by two lists: each list finds every
// entry of it and places others before its first.
TEST(DrawOrderKeys, ItemsDrawnTwiceOrByTwoListsKeepAllTheirEntries) {
    ktDocDrawOrderList order;
    ktDocDrawOrderList other;
    const auto a = Tag(L"a");
    const auto b = Tag(L"b");
    for (const auto& item : {a, b, a}) order.Append(item);
    other.Append(b);
    other.Append(a);
    order.MoveBy(a, 1);
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"b", L"a", L"a"}));
    order.InsertBefore(Tag(L"x"), a.get());
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"b", L"x", L"a", L"a"}));
    order.BringToFront(b);
    order.InsertBeforeFirstOf(Tag(L"y"), {b, a});
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"x", L"y", L"a", L"a", L"b"}));
    order.Remove(a.get());
    EXPECT_FALSE(order.Contains(a.get()));
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"x", L"y", L"b"}));
    other.InsertBefore(Tag(L"z"), a.get());
    EXPECT_EQ(DrawnTags(other), (std::vector<std::wstring>{L"b", L"z", L"a"}));
    order.Append(a);
    order.InsertBefore(Tag(L"w"), a.get());
    EXPECT_EQ(DrawnTags(order), (std::vector<std::wstring>{L"x", L"y", L"b", L"w", L"a"}));
}

// Keys given as a read gives them, in order, the last of an item counting: the list ends
// up as the sort by a table of the keys leaves it, whether its entries are in the items'
// records or (items recorded by another list first) in its own tables.
TEST(DrawOrderKeys, SortingByGivenKeysOrdersAsATableOfTheKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<wchar_t, int>> keys;  // tag, key; 'x' is an item not on the list
        std::wstring drawn;
    };
    const std::vector<Case> cases = {
        {"already in order", {{'a', 0}, {'b', 1}, {'c', 2}, {'d', 3}, {'e', 4}}, L"abcde"},
        {"dense keys against the present order", {{'a', 4}, {'b', 3}, {'c', 2}, {'d', 1}, {'e', 0}}, L"edcba"},
        {"equal keys keep the present order", {{'e', 1}, {'d', 0}, {'c', 1}, {'b', 0}, {'a', 1}}, L"bdace"},
        {"items given no key go last in their order", {{'d', 1}, {'b', 2}}, L"dbace"},
        {"a later key replaces an earlier one", {{'a', 0}, {'b', 1}, {'c', 2}, {'d', 3}, {'e', 4}, {'a', 9}}, L"bcdea"},
        {"sparse and negative keys", {{'a', 1000000}, {'b', -5}, {'c', 7}, {'d', -2000000000}, {'e', INT_MAX}}, L"dbcae"},
        {"the largest key ties with none", {{'a', INT_MAX}, {'c', 0}}, L"cabde"},
        {"a key of an item not on the list", {{'x', 0}, {'e', 1}}, L"eabcd"},
    };
    for (const bool recordedElsewhere : {false, true}) {
        for (const Case& c : cases) {
            std::map<wchar_t, std::shared_ptr<TestTagItem>> items;
            for (const wchar_t tag : std::wstring(L"abcdex")) items[tag] = Tag(std::wstring(1, tag));
            ktDocDrawOrderList elsewhere;
            ktDocDrawOrderList order;
            for (const wchar_t tag : std::wstring(L"abcde")) {
                if (recordedElsewhere) elsewhere.Append(items[tag]);
                order.Append(items[tag]);
            }
            std::vector<ktDocDrawOrderList::DrawKey> keys;
            for (const auto& [tag, key] : c.keys) keys.emplace_back(items[tag].get(), key);
            order.SortByKeys(keys);
            std::wstring drawn;
            for (const std::wstring& tag : DrawnTags(order)) drawn += tag;
            EXPECT_EQ(drawn, c.drawn) << c.name << (recordedElsewhere ? " (recorded elsewhere)" : "");
        }
    }
}

// Many items with many equal keys, against the sort by a table; afterwards the list finds
// its items' places and sorts again.
TEST(DrawOrderKeys, SortingByGivenKeysLeavesThePlacesRight) {
    constexpr int kItems = 300;
    ktDocDrawOrderList byKeys;
    ktDocDrawOrderList byTable;
    std::vector<std::shared_ptr<TestTagItem>> items;
    std::vector<ktDocDrawOrderList::DrawKey> keys;
    ktAddressMap<const ktItem*, int> table;
    for (int i = 0; i < kItems; ++i) {
        const std::wstring tag = std::to_wstring(i);
        items.push_back(Tag(tag));
        byKeys.Append(items.back());
        const auto twin = Tag(tag);
        byTable.Append(twin);
        // Every third item is given none.
        if (i % 3 == 2) continue;
        keys.emplace_back(items.back().get(), (i * 7) % 40);
        table[twin.get()] = (i * 7) % 40;
    }
    byKeys.SortByKeys(keys);
    byTable.SortByIndex(table);
    EXPECT_EQ(DrawnTags(byKeys), DrawnTags(byTable));

    const auto first = byKeys.Items().front();
    const auto last = byKeys.Items().back();
    byKeys.InsertBeforeFirstOf(Tag(L"new"), {last, first});
    EXPECT_EQ(DrawnTags(byKeys).front(), L"new");
    byKeys.MoveBy(first, 2);
    EXPECT_EQ(DrawnTags(byKeys)[3], first->GetKindName());

    // Sorted again by the reverse of the entry order: every item took its keys afresh.
    std::vector<ktDocDrawOrderList::DrawKey> reverse;
    for (int i = 0; i < kItems; ++i) reverse.emplace_back(items[static_cast<std::size_t>(i)].get(), kItems - i);
    byKeys.SortByKeys(reverse);
    std::vector<std::wstring> expected;
    for (int i = kItems - 1; i >= 0; --i) expected.push_back(std::to_wstring(i));
    expected.emplace_back(L"new");
    EXPECT_EQ(DrawnTags(byKeys), expected);
}

}  // namespace test_item_relation_index
}  // namespace qb
