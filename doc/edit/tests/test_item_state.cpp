/*
 * Checks how the document's hide, show, pin and line-drag calls act on an item and on the undo
 * history. The fixture holds one document with one point P and one stored step. The tests read the
 * entry count before a call, then compare the count, the last entry's name and the modified flag
 * after it. A call that changes something has to add one entry and return true, while a repeated,
 * refused or pointless call has to return false and add none.
 */
#include "doc/edit/hidden_items_visitor.h"
#include "doc/model/tests/doc_test_support.h"
#include "doc/model/tests/selection_test_support.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_item_state {

using selection_test::AddPointItem;
using selection_test::AddSegmentItem;

// A document whose history already holds a step, so that each further step shows as one
// more entry.
class ItemStateSteps : public ::testing::Test {
protected:
    void SetUp() override {
        document.SetDocIO(std::make_shared<doc_test::TestPointFormat>());
        {
            ktDoc::CommandScope step(&document, wxS("Add Point"));
            point = AddPointItem(document, 1, 2, L"P");
            // A step is dropped when its scope ends unless this is set to false. The inner block
            // closes the scope before the modified flag is cleared, so storing the step cannot set
            // the flag again.
            step.SetDiscard(false);
        }
        document.Modify(false);
    }
    // The per-kind defaults are static and outlive the document, so a default hidden by one test
    // would otherwise reach the next.
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // Needs a non-empty history, since back() on an empty list is undefined; the step stored in
    // SetUp provides the first entry.
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    bool Visible(const ktItemPtr& item) {
        return item->GetDisplayProperties().GetVisible(item->GetDisplayKind());
    }

    ktDoc document;
    std::shared_ptr<selection_test::TestObjectItem> point;
};

TEST_F(ItemStateSteps, HidingAndShowingAreOneNamedStepEachAndRepeatsChangeNothing) {
    const std::size_t before = Entries();
    EXPECT_TRUE(document.SetItemHidden(point, true));
    EXPECT_FALSE(Visible(point));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Hide Item"));

    // Hiding a hidden item: false, no entry.
    document.Modify(false);
    EXPECT_FALSE(document.SetItemHidden(point, true));
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_FALSE(document.IsModified());

    EXPECT_TRUE(document.SetItemHidden(point, false));
    EXPECT_TRUE(Visible(point));
    EXPECT_EQ(Entries(), before + 2);
    EXPECT_EQ(LastEntry(), wxS("Show Item"));
    EXPECT_FALSE(document.SetItemHidden(point, false));
    EXPECT_EQ(Entries(), before + 2);
}

TEST_F(ItemStateSteps, AGoneItemOpensNoStep) {
    ktItemWeakRef gone;
    {
        // Both owners have to let go for the weak reference to expire: the item set through
        // Remove, the local pointer at the end of the block.
        auto temporary = AddPointItem(document, 5, 5);
        gone = temporary;
        document.GetItemSet()->Remove(temporary);
    }
    const std::size_t before = Entries();
    EXPECT_FALSE(document.SetItemHidden(gone, true));
    EXPECT_FALSE(document.ToggleItemPinned(gone));
    EXPECT_FALSE(document.DragLine(gone, s_line(), s_point()));
    EXPECT_EQ(Entries(), before);
    // A depth of 0 shows that the early returns left no command scope open.
    EXPECT_EQ(document.GetCommandDepth(), 0);
}

TEST_F(ItemStateSteps, HidingInsideAnotherStepLeavesOnlyThatStep) {
    const std::size_t before = Entries();
    {
        // The hide opens its own step inside this one; a nested step stores nothing, so the single
        // entry carries the outer name.
        ktDoc::CommandScope add(&document, wxS("Add Point"));
        EXPECT_TRUE(document.SetItemHidden(point, true));
        add.SetDiscard(false);
    }
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Point"));
}

TEST_F(ItemStateSteps, AnItemHiddenByItsKindsDefaultCanBeShown) {
    CreateDefaultDisplayProperties();
    point->displayKind = 3;
    ktDisplayProperties::SetDefaultVisible(false, 3);
    ASSERT_FALSE(Visible(point));
    // Not a hidden item of the figure: its own block says nothing.
    EXPECT_EQ(document.CountHiddenItems(), 0);
    EXPECT_TRUE(document.SetItemHidden(point, false));
    EXPECT_TRUE(Visible(point));
    // Showing writes the visible flag into the item's own block, which then outweighs the default
    // of kind 3, still false.
    EXPECT_TRUE(point->GetDisplayProperties().HasAnyOf(ktPropertyMask::Of({kVisibleFlag})));
}

TEST_F(ItemStateSteps, PinningTwiceUnpinsEachTimeAsANamedStep) {
    const std::size_t before = Entries();
    EXPECT_TRUE(document.ToggleItemPinned(point));
    EXPECT_TRUE(point->GetDisplayProperties().GetPinned(0));
    EXPECT_EQ(LastEntry(), wxS("Pin item"));
    EXPECT_TRUE(document.ToggleItemPinned(point));
    EXPECT_FALSE(point->GetDisplayProperties().GetPinned(0));
    EXPECT_EQ(LastEntry(), wxS("Unpin item"));
    EXPECT_EQ(Entries(), before + 2);
    EXPECT_TRUE(document.IsModified());
}

TEST_F(ItemStateSteps, HiddenItemsAreThoseHiddenByTheirOwnSettingAndShowingResetsThem) {
    CreateDefaultDisplayProperties();
    auto q = AddPointItem(document, 3, 3, L"Q");
    auto r = AddPointItem(document, 4, 4, L"R");
    auto byKind = AddPointItem(document, 5, 5, L"S");
    byKind->displayKind = 7;
    ktDisplayProperties::SetDefaultVisible(false, 7);
    document.SetItemHidden(q, true);
    document.SetItemHidden(r, true);
    document.SetItemHidden(r, false);  // shown again by its own setting: not hidden
    // Only Q counts: R has an own setting that says visible, and S is hidden by the default of
    // kind 7 alone.
    EXPECT_EQ(document.CountHiddenItems(), 1);

    ktDoc::HiddenItemsVisitor showing(true);
    document.VisitItems(showing, false);
    ASSERT_EQ(showing.GetCount(), 1);
    EXPECT_EQ(showing.GetItems().front().lock(), q);
    // Q follows its kind again (visible by default) and no longer counts.
    EXPECT_TRUE(Visible(q));
    // The visitor clears the own flag instead of setting it to visible, unlike SetItemHidden(item,
    // false), which leaves a flag behind.
    EXPECT_FALSE(q->GetDisplayProperties().HasAnyOf(ktPropertyMask::Of({kVisibleFlag})));
    EXPECT_EQ(document.CountHiddenItems(), 0);
}

TEST_F(ItemStateSteps, DraggingAnInfiniteLineMovesItAndStoresOneStep) {
    // The coefficients 0, 1, 0 stand for 0x + 1y + 0 = 0, the line y = 0.
    HBGObject lineObject =
        document.GetEngine()->AddLine(SymScalar(HBReal(0.0)), SymScalar(HBReal(1.0)), SymScalar(HBReal(0.0)), false);
    ASSERT_TRUE(lineObject);
    auto line = std::make_shared<selection_test::TestObjectItem>(selection_test::kCurveCategory, lineObject, L"l");
    document.GetItemSet()->Insert(line);
    const std::size_t before = Entries();
    const int solves = document.GetSolveCount();

    // From y = 0 to y = 2.
    const s_line target(HBReal(0.0), HBReal(1.0), HBReal(-2.0));
    ASSERT_TRUE(document.DragLine(line, target, s_point(HBReal(0.0), HBReal(2.0))));
    EXPECT_GT(document.GetSolveCount(), solves);
    const s_line moved = GetLinePosition(lineObject);
    // Measured at (3, 2), away from the drag point (0, 2), so a line that had turned about the
    // drag point would fail: 0*3 + 1*2 - 2 = 0 holds only if it stayed horizontal.
    EXPECT_NEAR(SignedDistance(s_point(HBReal(3.0), HBReal(2.0)), moved).GetValue(), 0.0, 1e-9);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Drag Selection"));
    EXPECT_TRUE(document.IsModified());
}

TEST_F(ItemStateSteps, ARefusedLineDragChangesNothingAndLeavesNoEntry) {
    auto q = AddPointItem(document, 5, 0, L"Q");
    auto segment = AddSegmentItem(document, point, q);
    const std::size_t before = Entries();
    // Cleared after the items are added, so a flag found set at the end could come only from the
    // drag.
    document.Modify(false);
    // A segment is no infinite line: the engine refuses to move it.
    EXPECT_FALSE(document.DragLine(segment, s_line(), s_point()));
    EXPECT_EQ(Entries(), before);
    EXPECT_FALSE(document.IsModified());
}

}  // namespace test_item_state
}  // namespace qb
