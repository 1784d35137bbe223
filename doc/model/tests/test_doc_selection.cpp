/*
 * Runs the selection queries of a ktDoc on a small figure of test items: points A and B and the
 * segment AB. Selecting an item and rebuilding the list that the queries read are separate steps,
 * so SelectItems alone leaves the answers stale until something marks the list out of date. The
 * Select helper does both and adds to whatever is selected already, which is why tests call
 * DeselectAll before a fresh combination. Expected answers are compared by item name, since the
 * order in which items come back is part of what is checked.
 */
#include "doc/model/selection_list.h"
#include "selection_test_support.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_doc_selection {

using selection_test::AddMeasureItem;
using selection_test::AddPointItem;
using selection_test::AddSegmentItem;
using selection_test::NameOf;

// Counts through a reference because the document takes ownership of the manager, leaving the test
// only its own int to read.
class RecordingSelectionManager : public ktItemManager {
public:
    explicit RecordingSelectionManager(int& cleared) : cleared_(cleared) {}
    void OnSelectionCleared(ktDoc&) override { ++cleared_; }

private:
    int& cleared_;
};

// A point A, a point B and the segment AB between them.
class DocSelection : public ::testing::Test {
protected:
    // The points must exist before the segment that is built on them.
    void SetUp() override {
        a = AddPointItem(document, 0, 0, L"A");
        b = AddPointItem(document, 4, 0, L"B");
        ab = AddSegmentItem(document, a, b, L"AB");
    }

    // The final false keeps the earlier selection, so successive calls accumulate: Select({a}) and
    // then Select({ab}) leaves two items selected. Without the mark the queries would go on
    // answering from the old list.
    void Select(std::initializer_list<ktItemPtr> items) {
        document.SelectItems(ktItemWeakList(items.begin(), items.end()), true, false);
        document.MarkSelectionOutOfDate();
    }

    ktDoc document;
    std::shared_ptr<selection_test::TestObjectItem> a, b, ab;
};

TEST_F(DocSelection, QueriesAnswerFromTheOldListUntilSomethingMarksIt) {
    EXPECT_EQ(document.GetSelectionCount(), 0);
    // Primary 1 is the code of an empty selection.
    EXPECT_EQ(document.GetSelectionType().primary, 1);
    document.SelectItems({a, b}, true, false);
    // Nothing marked the list: it still answers the empty selection.
    EXPECT_EQ(document.GetSelectionCount(), 0);
    // Refreshing the views is one of the things that brings the list up to date, so the same query
    // now gives 2.
    document.RefreshViews();
    EXPECT_EQ(document.GetSelectionCount(), 2);
}

TEST_F(DocSelection, TheListFollowsTheItemSetOrderNotTheOrderOfSelecting) {
    ktItemWeakRef first, second;
    // The segment (a curve) comes before the points (category order, highest first).
    for (const bool pointFirst : {true, false}) {
        // Clears the pair left by the previous round; otherwise the second round would start with
        // both items selected and its order of selecting would prove nothing.
        document.DeselectAll();
        if (pointFirst) {
            Select({a});
            Select({ab});
        } else {
            Select({ab});
            Select({a});
        }
        ASSERT_TRUE(document.GetTwoSelections(first, second));
        EXPECT_EQ(NameOf(first), L"AB");
        EXPECT_EQ(NameOf(second), L"A");
    }
}

TEST_F(DocSelection, OneSelectedSegmentCountsAsItsTwoEndPoints) {
    Select({ab});
    ktItemWeakRef first, second, single;
    // The same selection satisfies both queries: as a single item it is AB itself, as a pair it is
    // A and B.
    ASSERT_TRUE(document.GetSingleSelection(single));
    EXPECT_EQ(NameOf(single), L"AB");
    ASSERT_TRUE(document.GetTwoSelections(first, second));
    EXPECT_EQ(NameOf(first), L"A");
    EXPECT_EQ(NameOf(second), L"B");

    // One point alone is no pair.
    document.DeselectAll();
    Select({a});
    EXPECT_FALSE(document.GetTwoSelections(first, second));
}

TEST_F(DocSelection, ASegmentAndAnotherItemGiveThreeWithTheEndPointsInTheSegmentsPlace) {
    auto c = AddPointItem(document, 0, 3, L"C");
    ktItemWeakRef first, second, third;
    // Segment first in the list: its ends, then the other item.
    Select({c, ab});
    // C is passed to Select first, yet AB precedes it in the list, so the ends A and B fill the
    // first two places.
    ASSERT_TRUE(document.GetThreeSelections(first, second, third));
    EXPECT_EQ(NameOf(first) + NameOf(second) + NameOf(third), L"ABC");

    // An item of a higher category comes first: the other item, then the ends.
    document.DeselectAll();
    auto measure = AddMeasureItem(document, {});
    Select({measure, ab});
    ASSERT_TRUE(document.GetThreeSelections(first, second, third));
    EXPECT_EQ(NameOf(first) + NameOf(second) + NameOf(third), L"measureAB");

    // Two segments, or two points, are no three.
    document.DeselectAll();
    Select({a, c});
    // Neither item is a segment, so nothing expands to supply a third.
    EXPECT_FALSE(document.GetThreeSelections(first, second, third));
    // Three items are three, in list order.
    Select({b});
    // B joins A and C, which are still selected, and takes its place between them although it was
    // selected last.
    ASSERT_TRUE(document.GetThreeSelections(first, second, third));
    EXPECT_EQ(NameOf(first) + NameOf(second) + NameOf(third), L"ABC");
}

TEST_F(DocSelection, PointAndOtherNeedsExactlyOnePointAmongTwo) {
    ktItemWeakRef point, other;
    Select({a, b});
    EXPECT_FALSE(document.GetPointAndOtherSelection(point, other));
    // A failed query leaves the fresh reference empty.
    EXPECT_TRUE(point.expired());

    document.DeselectAll();
    auto c = AddPointItem(document, 0, 3, L"C");
    // BC does not end in A, so the A in the answer can only be the selected point.
    auto bc = AddSegmentItem(document, b, c, L"BC");
    Select({a, bc});
    ASSERT_TRUE(document.GetPointAndOtherSelection(point, other));
    EXPECT_EQ(NameOf(point), L"A");
    EXPECT_EQ(NameOf(other), L"BC");
}

TEST_F(DocSelection, DeselectAllClearsSelectionAndHighlightTellsTheManagersAndRefreshes) {
    int cleared = 0;
    document.AddItemManager(std::make_unique<RecordingSelectionManager>(cleared));
    document.SelectAll();
    // No explicit mark is needed here: after SelectAll the count is already current.
    EXPECT_EQ(document.GetSelectionCount(), 3);
    document.HighlightItems({a, ab}, 5);
    EXPECT_EQ(a->GetHighlightKind(), 5);

    // Read after the highlighting, so that only the refresh made by DeselectAll can raise it.
    const int updates = document.GetViewUpdateCount();
    document.DeselectAll();
    EXPECT_EQ(cleared, 1);
    EXPECT_GT(document.GetViewUpdateCount(), updates);
    EXPECT_EQ(document.GetSelectionCount(), 0);
    for (const auto& item : {a, b, ab}) {
        EXPECT_FALSE(item->IsSelected());
        EXPECT_EQ(item->GetHighlightKind(), -1);
    }
}

TEST_F(DocSelection, HighlightsAreSetPerItemAndClearedTogether) {
    document.HighlightItems({b}, 2);
    EXPECT_EQ(b->GetHighlightKind(), 2);
    // -1 stands for no highlight.
    EXPECT_EQ(a->GetHighlightKind(), -1);
    document.ClearHighlight();
    EXPECT_EQ(b->GetHighlightKind(), -1);
    // Selection is untouched by highlighting.
    Select({a});
    document.HighlightItems({a}, 1);
    document.ClearHighlight();
    EXPECT_TRUE(a->IsSelected());
}

TEST_F(DocSelection, ItemsThatWentAreSkippedAndTheTypeIsRecomputed) {
    auto c = AddPointItem(document, 0, 3, L"C");
    Select({c, a});
    EXPECT_EQ(document.GetSelectionType().primary, 40);
    document.GetItemSet()->Remove(c);
    // The test's own pointer would keep the point alive after its removal from the set; only once
    // it is dropped do the list's weak references expire.
    c.reset();
    // The list is not rebuilt yet: the gone item is skipped by the visits.
    int visited = 0;
    struct Counter : ktItemVisitor {
        int& count;
        explicit Counter(int& c) : count(c) {}
        void Visit(ktItem&, const ktItemWeakRef&) override { ++count; }
    } counter(visited);
    document.GetSelectionList()->Visit(counter);
    EXPECT_EQ(visited, 1);
    document.RefreshViews();
    EXPECT_EQ(document.GetSelectionCount(), 1);
    // The type code changes from 40 for the pair to 34 for the one item left, so it is not carried
    // over from the earlier list.
    EXPECT_EQ(document.GetSelectionType().primary, 34);
}

TEST_F(DocSelection, TheSingleResultCarriesTheItemsModeAndIgnoresModeAndNameWhenSet) {
    auto measure = AddMeasureItem(document, {a, b});
    measure->hasResult = true;
    measure->valueMode = 1;
    // Deliberately contradicts valueMode, to show that the reported flag comes from the item's
    // mode.
    measure->result.SymbolicMode = true;
    ktResultOptions options;
    EXPECT_FALSE(document.GetSelectionResultOptions(options));
    Select({measure});
    ASSERT_TRUE(document.GetSelectionResultOptions(options));
    // A numeric measure's options say so, whatever the item stored.
    EXPECT_FALSE(options.SymbolicMode);

    // Differing only in the mode and the name: nothing is given to the item.
    ktResultOptions same = options;
    same.SymbolicMode = true;
    same.name = HBName(L"other");
    // True says that a single result was there to address, not that anything was written; the
    // unchanged outputNameSets shows that.
    EXPECT_TRUE(document.SetSelectionResultOptions(same));
    EXPECT_EQ(measure->outputNameSets, 0);

    ktResultOptions changed = options;
    // Flipping ShowName guarantees a real difference whatever the default is, so exactly one write
    // is expected.
    changed.ShowName = !options.ShowName;
    EXPECT_TRUE(document.SetSelectionResultOptions(changed));
    EXPECT_EQ(measure->outputNameSets, 1);
    EXPECT_EQ(measure->result.ShowName, changed.ShowName);
    ASSERT_TRUE(document.GetSelectionResultOptions(options));
    EXPECT_EQ(options.ShowName, changed.ShowName);

    // Two selected items have no single result.
    Select({a});
    // The measure is still selected, so adding A makes two items, and both the getter and the
    // setter refuse.
    EXPECT_FALSE(document.GetSelectionResultOptions(options));
    EXPECT_FALSE(document.SetSelectionResultOptions(changed));
}

TEST_F(DocSelection, TheResultSizeLevelMarksTheSelectionOutOfDate) {
    document.SelectItems({a}, true, false);
    EXPECT_EQ(document.GetSelectionCount(), 0);
    // Picks a level that differs from the current one: 2 becomes 3, and anything else becomes 2.
    document.SetResultSizeLevel(document.GetResultSizeLevel() == 2 ? 3 : 2);
    EXPECT_EQ(document.GetSelectionCount(), 1);
}

}  // namespace test_doc_selection
}  // namespace qb
