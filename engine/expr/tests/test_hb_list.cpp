/*
 * Checks a circular singly linked list of element pointers and an owning list of strings. The
 * pointer list is driven through insertion, removal, iteration, swapping and sorting. Elements are
 * stack or vector objects whose addresses go into the list, so results can be compared both by
 * pointer and by a small id read back in list order. Most tests that change links also walk the
 * ring by hand, since a wrong tail can go unnoticed while the ids still look right. The sort tests
 * count comparisons as well, which pins down the algorithm used and not just its result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/expr/ce_string_list.h"
#include "engine/expr/hb_list.h"

namespace qb {
namespace test_hb_list {

// Elements for the lists: ints with a key the comparison looks at.
struct Item {
    // Sorting looks only at the key; the id tells elements with equal keys apart, which is how
    // stability becomes visible.
    int key;
    int id;
};

// Three-way result: 0 for equal keys, 1 when a belongs after b, 2 when a belongs before b. Keys 5
// and 3 give 1, keys 3 and 5 give 2. There is no negative result, so a caller must not test the
// sign.
class ByKey : public HBListCore::ElementComparison {
  public:
    int32_t CompareElements(const void* a, const void* b) const override {
        ++calls;
        const int ka = static_cast<const Item*>(a)->key;
        const int kb = static_cast<const Item*>(b)->key;
        return ka == kb ? 0 : (ka > kb ? 1 : 2);
    }
    // Mutable because the comparison is a const method, yet the tests need to count its calls.
    mutable int calls = 0;
};

// Reads the ids through the list's own built-in walk, which is why the list is not const. Calling
// it restarts that walk, so it must not be used inside a Reset/Next loop over the same list.
std::vector<int> Ids(HBList<Item>& list) {
    std::vector<int> ids;
    for (Item* x = list.Reset(); x != nullptr; x = list.Next()) ids.push_back(x->id);
    return ids;
}

// The ring read the long way round: every node once from the first, then the tail's
// successor must be the first again.
void ExpectClosedRing(const HBList<Item>& list) {
    if (list.IsEmpty()) {
        EXPECT_EQ(list.Tail(), nullptr);
        return;
    }
    HBListCore::Node* node = list.FirstNode();
    // Count - 1 steps from the first node must land on the tail, so a count that disagrees with
    // the links fails here too.
    for (int i = 1; i < list.Count(); ++i) node = node->next;
    EXPECT_EQ(node, list.Tail());
    EXPECT_EQ(list.Tail()->next, list.FirstNode());
}

TEST(HBList, AddPutsFirstAndAppendPutsLast) {
    Item a{0, 1}, b{0, 2}, c{0, 3};
    HBList<Item> list;
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1}));
    EXPECT_EQ(list.Last(), &a);  // Add never moves the tail
    list.Append(&c);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(list.First(), &b);
    EXPECT_EQ(list.Last(), &c);
    // A null element is ignored: the count below is still 3.
    list.Add(nullptr);
    list.Append(nullptr);
    EXPECT_EQ(list.Count(), 3);
    ExpectClosedRing(list);
}

TEST(HBList, InsertAfterTailPutsFirstAndNullNodeAppends) {
    Item a{0, 1}, b{0, 2}, c{0, 3}, d{0, 4};
    HBList<Item> list;
    HBListCore::Node* first = list.InsertAfter(nullptr, &a);  // empty: append
    EXPECT_EQ(first, list.Tail());
    list.Append(&b);
    // In a ring the tail's successor is the first node, so inserting after the tail yields a new
    // first element while the tail stays: 1, 2 becomes 3, 1, 2.
    list.InsertAfter(list.Tail(), &c);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 1, 2}));
    list.InsertAfter(list.FirstNode(), &d);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(list.InsertAfter(list.FirstNode(), nullptr), nullptr);
    EXPECT_EQ(list.Count(), 4);
    ExpectClosedRing(list);
}

TEST(HBList, PopBackRemovesFirstNodeHoldingTheTailPointer) {
    Item a{0, 1}, b{0, 2};
    HBList<Item> list;
    list.Append(&a);
    list.Append(&b);
    list.Append(&a);
    EXPECT_EQ(list.PopBack(), &a);
    // The first of the two nodes holding a went; the tail node stays.
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1}));
    EXPECT_EQ(list.PopFront(), &b);
    EXPECT_EQ(list.PopFront(), &a);
    EXPECT_EQ(list.PopFront(), nullptr);
    EXPECT_EQ(list.PopBack(), nullptr);
    ExpectClosedRing(list);
}

TEST(HBList, RemoveIsByIdentity) {
    Item a{5, 1}, b{5, 2}, c{5, 3};
    HBList<Item> list;
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    // Same key and id as b but another address, so a removal that compared contents would wrongly
    // succeed.
    Item lookalike{5, 2};
    EXPECT_FALSE(list.Remove(&lookalike));
    EXPECT_TRUE(list.Remove(&c));  // the tail
    EXPECT_EQ(list.Last(), &b);
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_TRUE(list.Remove(&b));
    EXPECT_TRUE(list.IsEmpty());
    ExpectClosedRing(list);
}

TEST(HBList, BuiltInIterationEndsWithNullAndStaysNull) {
    Item a{0, 1}, b{0, 2};
    HBList<Item> list;
    EXPECT_EQ(list.Reset(), nullptr);
    list.Append(&a);
    list.Append(&b);
    EXPECT_EQ(list.Reset(), &a);
    EXPECT_EQ(list.Next(), &b);
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
    // A new walk restarts.
    EXPECT_EQ(list.Reset(), &a);
}

TEST(HBList, RemovingTheElementJustReturnedKeepsTheWalkGoing) {
    Item items[4] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}};
    HBList<Item> list;
    for (Item& item : items) list.Append(&item);
    std::vector<int> seen;
    for (Item* x = list.Reset(); x != nullptr; x = list.Next()) {
        seen.push_back(x->id);
        // Removes 1 and 3 while the walk stands on them. The walk must still reach 2 and 4, so its
        // position may not depend on the removed node.
        if (x->id % 2 == 1) list.Remove(x);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 4}));
}

TEST(HBList, SeparateIteratorsNest) {
    Item a{0, 1}, b{0, 2};
    HBList<Item> list;
    list.Append(&a);
    list.Append(&b);
    // A new iterator stands before the first element, so the loop starts with Next. The built-in
    // walk has a single position and could not be nested; here two elements visited inside two
    // give 4 pairs.
    HBListIterator<Item> outer(list);
    int pairs = 0;
    for (Item* x = outer.Next(); x != nullptr; x = outer.Next()) {
        HBListIterator<Item> inner(list);
        for (Item* y = inner.Next(); y != nullptr; y = inner.Next()) ++pairs;
    }
    EXPECT_EQ(pairs, 4);
    EXPECT_EQ(outer.Next(), nullptr);
    // First restarts from the list's tail, also after the walk has run out.
    EXPECT_EQ(outer.First(), &a);
    HBList<Item> empty;
    HBListIterator<Item> none(empty);
    EXPECT_EQ(none.Next(), nullptr);
    EXPECT_EQ(none.First(), nullptr);
}

TEST(HBList, SwapPositionsRelinksNodesAndMovesTheTail) {
    struct Case {
        int count, i, j;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {4, 1, 2, {1, 3, 2, 4}},  // neighbours
        {4, 0, 3, {4, 2, 3, 1}},  // first and tail
        {4, 3, 1, {1, 4, 3, 2}},  // order of the positions does not matter
        {2, 0, 1, {2, 1}},        // two elements
        {3, 1, 1, {1, 2, 3}},     // equal positions
        {3, 0, 3, {1, 2, 3}},     // out of range: nothing
    };
    for (const Case& c : cases) {
        std::vector<Item> items;
        for (int k = 1; k <= c.count; ++k) items.push_back({0, k});
        // Addresses are taken only after the vector is full, as a later push_back could reallocate
        // it and leave the list with dangling pointers.
        HBList<Item> list;
        for (Item& item : items) list.Append(&item);
        // Remembered to tell relinked nodes from exchanged contents. Swapping 0 and 3 of four
        // makes the node of element 1 the tail, so the tail pointer itself must change.
        HBListCore::Node* tailNode = list.Tail();
        list.SwapPositions(c.i, c.j);
        EXPECT_EQ(Ids(list), c.expected) << c.count << " " << c.i << " " << c.j;
        EXPECT_EQ(list.Last()->id, c.expected.back());
        // Nodes move, elements stay in their nodes.
        const bool tailMoved = c.i != c.j && c.i < c.count && c.j < c.count &&
                               (c.i == c.count - 1 || c.j == c.count - 1);
        EXPECT_EQ(list.Tail() != tailNode, tailMoved);
        ExpectClosedRing(list);
    }
}

TEST(HBList, SortOrdersAndIsStableInBothStages) {
    // Sizes cover the empty and single-element lists and both sides of the switch at 150.
    for (int n : {0, 1, 2, 5, 149, 150, 151, 600}) {
        // A fixed seed per size keeps runs repeatable. With only 17 possible keys, the larger
        // lists must contain duplicates, which the stability check needs.
        std::mt19937 rng(static_cast<unsigned>(n) + 7);
        std::vector<Item> items;
        for (int k = 0; k < n; ++k) items.push_back({static_cast<int>(rng() % 17), k});
        HBList<Item> list;
        for (Item& item : items) list.Append(&item);
        ByKey byKey;
        list.Sort(byKey);
        EXPECT_TRUE(list.IsSorted(byKey)) << n;
        EXPECT_EQ(list.Count(), n);
        ExpectClosedRing(list);
        // Equal keys keep their order of insertion.
        std::vector<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Item& a, const Item& b) { return a.key < b.key; });
        std::vector<int> expectedIds;
        for (const Item& item : expected) expectedIds.push_back(item.id);
        EXPECT_EQ(Ids(list), expectedIds) << n;
    }
}

TEST(HBList, SortSwitchesFromBubblePassesToQuicksortAt150) {
    // Reversed distinct keys: bubble passes compare n(n-1)/2 pairs; at 150 the list
    // is partitioned first. Both give the same order.
    auto sortReversed = [](int n, int& comparisons) {
        std::vector<Item> items;
        // Keys run from n down to 1, so every pair starts out of order: n = 3 gives 3, 2, 1.
        for (int k = 0; k < n; ++k) items.push_back({n - k, k});
        HBList<Item> list;
        for (Item& item : items) list.Append(&item);
        ByKey byKey;
        list.Sort(byKey);
        comparisons = byKey.calls;
        std::vector<int> keys;
        for (Item* x = list.Reset(); x != nullptr; x = list.Next()) keys.push_back(x->key);
        return keys;
    };
    int bubble = 0;
    int quick = 0;
    const std::vector<int> below = sortReversed(149, bubble);
    const std::vector<int> at = sortReversed(150, quick);
    EXPECT_TRUE(std::is_sorted(below.begin(), below.end()));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_EQ(bubble, 149 * 148 / 2);
    // One partition pass around the middle key, then bubble passes over the two
    // reversed halves of 74 and 75 elements.
    EXPECT_EQ(quick, 149 + 74 * 73 / 2 + 75 * 74 / 2);
}

TEST(HBList, SortOfAnAlreadySortedShortListMakesOnePass) {
    std::vector<Item> items;
    for (int k = 0; k < 20; ++k) items.push_back({k, k});
    HBList<Item> list;
    for (Item& item : items) list.Append(&item);
    ByKey byKey;
    list.Sort(byKey);
    // One pass over 20 elements compares 19 neighbouring pairs; without a swap no further pass
    // follows.
    EXPECT_EQ(byKey.calls, 19);
}

TEST(HBList, SortToleratesAnInconsistentOrder) {
    // Every pair compares "after": the sort must still end, keep every element and
    // leave a closed ring.
    class Contrary : public HBListCore::ElementComparison {
      public:
        int32_t CompareElements(const void*, const void*) const override { return 1; }
    };
    // One size below the switch at 150 and one above it, so both stages meet the contradictory
    // order. Waiting for a pass without swaps would never end here.
    for (int n : {10, 400}) {
        std::vector<Item> items(static_cast<size_t>(n), Item{0, 0});
        HBList<Item> list;
        for (Item& item : items) list.Append(&item);
        list.Sort(Contrary());
        EXPECT_EQ(list.Count(), n);
        ExpectClosedRing(list);
    }
}

TEST(CEStringList, OwnsCopiesAndFindsByText) {
    CEStringList list;
    list.AppendCopy(L"alpha");
    list.AppendCopy(L"beta");
    std::wstring gamma = L"gamma";
    list.AppendCopy(gamma);
    // Changing the source string afterwards shows that the list kept its own copy.
    gamma = L"changed";
    EXPECT_TRUE(list.Contains(L"gamma"));
    EXPECT_FALSE(list.Contains(L"changed"));
    ASSERT_NE(list.Find(L"beta"), nullptr);
    EXPECT_EQ(*list.Find(L"beta"), L"beta");
    EXPECT_TRUE(list.Remove(L"alpha"));
    EXPECT_FALSE(list.Remove(L"alpha"));
    // Taken after alpha was removed, so it holds beta and gamma. Both must survive DeleteAll on
    // the source, which means the copy does not share the source's strings.
    const CEStringList copy = list;
    list.DeleteAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(*copy.First(), L"beta");
}

}  // namespace test_hb_list
}  // namespace qb
