// Attached items: parents kept weakly and in order, the behaviour that places the item
// (absent, a point offset, or one that keeps a clearance to the label box), drags that
// leave an item to follow its dragged parent, attach-mode switches that keep or move the
// drawn place, and the label that shows its parent's engine name.

#include <gtest/gtest.h>

#include <memory>

#include "doc/items/attached_item.h"
#include "doc/items/attachment_behavior.h"
#include "doc/items/item_visitor.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/tests/item_test_support.h"

namespace qb {
namespace test_attached_items {

using item_test::EngineFigure;
using item_test::MapItemLookup;

s_point P(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

// A parent with a position, a selection of its own and, when given, an engine object.
class PlacedItem : public ktItem {
  public:
    // Without an argument the parent sits at the default point, which is enough for tests that
    // look only at the parent list.
    explicit PlacedItem(s_point position = s_point()) : position_(position) {}
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override {
        visitor.Visit(*this, self);
    }
    int GetDisplayKind() const override { return 0; }
    std::wstring GetKindName() const override { return L"placed"; }
    // Answers true, so this parent counts as placed even when it has no engine object.
    bool GetPosition(s_point& position) const override {
        position = position_;
        return true;
    }
    // The flag lives in the item, so a test can select a parent that has no engine object behind
    // it.
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    HBGObject GetEngineObject() const override { return object_; }

    // The fields are public so that a test can move the parent, select it or give it an engine
    // object after something has been attached to it.
    s_point position_;
    bool selected_ = false;
    HBGObject object_;
};

// An attached item whose label box is 2 units high.
class TaggedItem : public ktAttachedItem {
  public:
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override {
        visitor.Visit(*this, self);
    }
    int GetDisplayKind() const override { return 25; }
    std::wstring GetKindName() const override { return L"tagged"; }
    // A height of 2 makes the clearance in AboveAttachment exactly 1, which keeps the expected
    // positions below in whole numbers.
    s_vector GetLabelExtent() const override { return s_vector(HBReal(0.0), HBReal(2.0)); }
};

// Places the item a distance above parent 0; in constant-clearance mode the distance is
// measured to the lower edge of the label box (half its height).
class AboveAttachment : public ktAttachedItemBehavior {
  public:
    // The copy takes over both the distance and the drag counter, and is independent of the
    // original afterwards.
    std::shared_ptr<ktAttachedItemBehavior> Clone() const override {
        return std::make_shared<AboveAttachment>(*this);
    }
    // Falls back to the origin when parent 0 is gone. Otherwise the item stands straight above the
    // parent: with the parent at (0, 0), a distance of 4 and a clearance of 1, it lies at (0, 5).
    s_point ComputePosition(const ktAttachedItem& item, bool ignoreClearance) override {
        const ktItemPtr parent = item.GetParent(0).lock();
        if (!parent) return s_point();
        return parent->GetPositionOrOrigin() +
               s_vector(HBReal(0.0), distance + Clearance(item, ignoreClearance));
    }
    // The inverse of ComputePosition in y: for the same mode and flag, computing the position
    // afterwards gives back the target's y. A target y of 5 over a parent at 0 with clearance 1
    // stores 4. The target's x is dropped, since the item stays above its parent.
    void MoveTo(const ktAttachedItem& item, const s_point& target, bool ignoreClearance) override {
        const ktItemPtr parent = item.GetParent(0).lock();
        // Without a parent there is nothing to measure from, so the stored distance is kept.
        if (!parent) return;
        distance = target.y - parent->GetPositionOrOrigin().y - Clearance(item, ignoreClearance);
    }
    void OnDragEnd(const ktAttachedItem& /*item*/) override { ++dragEnds; }
    // Takes the distance alone and leaves the drag counter. The cast yields null for another kind
    // of behaviour and for an empty pointer, and then nothing changes.
    void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) override {
        if (const auto* above = dynamic_cast<const AboveAttachment*>(other.get())) {
            distance = above->distance;
        }
    }

    // Public so that tests can set the stored number directly and tell it apart from the position
    // computed from it.
    HBReal distance{0.0};
    int dragEnds = 0;

  private:
    // The part of the height that depends on the mode: zero when the caller ignores it or in
    // constant-distance mode, otherwise half the box height, here 2 * 0.5 = 1. ComputePosition
    // adds it and MoveTo subtracts it, so both must go through this function.
    static HBReal Clearance(const ktAttachedItem& item, bool ignoreClearance) {
        if (ignoreClearance || item.GetAttachMode() == ktAttachedItem::kConstantDistance) {
            return HBReal(0.0);
        }
        return item.GetLabelExtent().y * HBReal(0.5);
    }
};

double Y(const s_point& p) { return p.y.GetValue(); }

// --- Parents ----------------------------------------------------------------------------------

TEST(AttachedItemParents, SetGrowsAndReplacesGetAnswersEmptyOutside) {
    const auto r = std::make_shared<PlacedItem>();
    const auto s = std::make_shared<PlacedItem>();
    const auto t = std::make_shared<PlacedItem>();
    TaggedItem item;
    // A new item starts in constant-clearance mode, which the placement tests below rely on. An
    // empty parent list has no missing parent.
    EXPECT_EQ(item.GetAttachMode(), ktAttachedItem::kConstantClearance);
    EXPECT_FALSE(item.HasMissingParent());
    // An index equal to the current count appends.
    item.SetParent(r, 0);
    item.SetParent(s, 1);
    ASSERT_EQ(item.GetParentCount(), 2);
    EXPECT_EQ(item.GetParent(0).lock(), r);
    EXPECT_EQ(item.GetParent(1).lock(), s);
    // An index already in use replaces that entry and leaves its neighbour alone.
    item.SetParent(t, 1);
    EXPECT_EQ(item.GetParent(0).lock(), r);
    EXPECT_EQ(item.GetParent(1).lock(), t);
    // Reading outside the list on either side gives an expired reference, so callers need no range
    // check of their own.
    EXPECT_TRUE(item.GetParent(5).expired());
    EXPECT_TRUE(item.GetParent(-1).expired());
    // A negative index is ignored on writing: the count stays 2.
    item.SetParent(s, -1);
    EXPECT_EQ(item.GetParentCount(), 2);

    // Past the end: the vector grows with empty entries, which count as missing parents.
    item.SetParent(s, 3);
    // Writing index 3 into a list of 2 makes 4 entries, and entry 2 is the gap.
    ASSERT_EQ(item.GetParentCount(), 4);
    EXPECT_TRUE(item.GetParent(2).expired());
    EXPECT_TRUE(item.HasMissingParent());
    item.ClearParents();
    EXPECT_EQ(item.GetParentCount(), 0);
}

TEST(AttachedItemParents, AGoneParentStaysListedAndIsMissing) {
    auto parent = std::make_shared<PlacedItem>();
    const auto other = std::make_shared<PlacedItem>();
    TaggedItem item;
    item.SetParent(parent, 0);
    item.SetParent(other, 1);
    // The lookup is empty, and the item is shown all the same while both parents live.
    const MapItemLookup lookup;
    EXPECT_FALSE(item.HasMissingParent());
    EXPECT_TRUE(item.IsShown(lookup, false));
    // This was the only owning pointer. The item keeps a weak reference, so the parent is
    // destroyed here.
    parent.reset();
    EXPECT_TRUE(item.HasMissingParent());
    ktItemWeakList parents;
    item.GetParents(parents, lookup);
    // The dead entry is still reported, so the position in the list continues to tell which parent
    // is meant.
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_TRUE(parents.front().expired());
    EXPECT_EQ(parents.back().lock(), other);
    EXPECT_FALSE(item.IsShown(lookup, false));
}

TEST(AttachedItemParents, SameParentsNeedsParentsAndTheSameItemsInOrder) {
    const auto a = std::make_shared<PlacedItem>();
    const auto b = std::make_shared<PlacedItem>();
    TaggedItem empty;
    TaggedItem ab;
    ab.SetParent(a, 0);
    ab.SetParent(b, 1);
    // Two empty lists do not count as the same parents; otherwise unrelated items without parents
    // would match each other.
    EXPECT_FALSE(empty.HasSameParents({}));
    EXPECT_TRUE(ab.HasSameParents({a, b}));
    EXPECT_FALSE(ab.HasSameParents({b, a}));
    // A matching beginning is not enough, the counts must agree too.
    EXPECT_FALSE(ab.HasSameParents({a}));
    // Two gone parents count as the same.
    TaggedItem gone;
    {
        // The inner scope destroys this parent and leaves the item with an expired entry.
        const auto temporary = std::make_shared<PlacedItem>();
        gone.SetParent(temporary, 0);
    }
    // The expired entry is matched by a reference that was empty from the start, so the comparison
    // goes by what the references still lead to.
    EXPECT_TRUE(gone.HasSameParents({ktItemWeakRef()}));
    EXPECT_FALSE(gone.HasSameParents({a}));
}

TEST(AttachedItemParents, ParentLinesAreLockedAsLines) {
    EngineFigure figure;
    const HBGObject lineObject = figure.Line(0, 1, -2);
    const auto line = std::make_shared<ktLineInfinite>(lineObject);
    const auto point = std::make_shared<PlacedItem>();
    TaggedItem item;
    item.SetParent(line, 0);
    item.SetParent(point, 1);
    const ktItemLock<ktLine> first = item.GetParentLine(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), line.get());
    EXPECT_EQ(item.GetParentLineObject(0), lineObject);
    // Parent 1 exists but is not a line, so the lock comes back empty, just as the line object
    // does for it and for an index outside the list.
    EXPECT_FALSE(item.GetParentLine(1));
    EXPECT_FALSE(item.GetParentLineObject(1));
    EXPECT_FALSE(item.GetParentLineObject(7));
}

// --- Placement --------------------------------------------------------------------------------

TEST(AttachedItemPlacement, WithoutABehaviourTheItemSitsAtTheOrigin) {
    // The parent is kept away from (0, 0), so an item that wrongly followed it would not pass for
    // one at the origin.
    const auto parent = std::make_shared<PlacedItem>(P(3, 4));
    TaggedItem item;
    item.SetParent(parent, 0);
    item.MoveAttachedTo(P(5, 5), false);
    item.FinishAttachedPlacement();
    item.DragBy(s_vector(), s_vector(HBReal(1.0), HBReal(1.0)), 1);
    item.SetAttachMode(ktAttachedItem::kConstantDistance, true);
    // Even the mode is refused: without a behaviour the switch has no effect and the item stays in
    // constant-clearance mode.
    EXPECT_EQ(item.GetAttachMode(), ktAttachedItem::kConstantClearance);
    EXPECT_EQ(item.GetAttachedPosition(false), s_point());
    EXPECT_EQ(item.GetPositionForAttachMode(ktAttachedItem::kConstantDistance, false), s_point());
}

TEST(AttachedItemPlacement, APointAttachmentKeepsAnOffsetFromItsParent) {
    const auto parent = std::make_shared<PlacedItem>(P(3, 4));
    TaggedItem item;
    item.SetParent(parent, 0);
    const auto behavior = std::make_shared<ktPointAttachment>();
    item.SetBehavior(behavior);
    // A default-made attachment has a zero offset, so the item lies on its parent.
    EXPECT_EQ(item.GetAttachedPosition(false), P(3, 4));
    // Stores the target minus the parent's position: (4, 6) - (3, 4) = (1, 2).
    item.MoveAttachedTo(P(4, 6), false);
    EXPECT_EQ(behavior->GetOffset(), s_vector(HBReal(1.0), HBReal(2.0)));
    // The item follows its parent.
    parent->position_ = P(-1, 0);
    // The offset (1, 2) is unchanged, so the place is (-1, 0) + (1, 2) = (0, 2).
    EXPECT_EQ(item.GetAttachedPosition(false), P(0, 2));
    // A drag moves it by the offset.
    item.DragBy(s_vector(HBReal(1.0), HBReal(1.0)), s_vector(HBReal(2.0), HBReal(4.0)), 1);
    EXPECT_EQ(item.GetAttachedPosition(false), P(1, 5));
    // Scaling multiplies the stored offset, (2, 5) to (4, 10), and does not involve the parent.
    behavior->Scale(HBReal(2.0));
    EXPECT_EQ(behavior->GetOffset(), s_vector(HBReal(4.0), HBReal(10.0)));

    // A clone is independent; CopyFrom takes the offset of point attachments only.
    const auto clone = std::static_pointer_cast<ktPointAttachment>(behavior->Clone());
    ASSERT_TRUE(clone);
    // Changing the clone must not reach the original, which would happen if the two shared their
    // offset.
    clone->SetOffset(s_vector(HBReal(9.0), HBReal(9.0)));
    EXPECT_EQ(behavior->GetOffset(), s_vector(HBReal(4.0), HBReal(10.0)));
    behavior->CopyFrom(std::make_shared<AboveAttachment>());
    EXPECT_EQ(behavior->GetOffset(), s_vector(HBReal(4.0), HBReal(10.0)));
    behavior->CopyFrom(clone);
    EXPECT_EQ(behavior->GetOffset(), s_vector(HBReal(9.0), HBReal(9.0)));
}

TEST(AttachedItemPlacement, APointAttachmentWithoutParentStaysAsItIs) {
    TaggedItem item;
    const auto behavior = std::make_shared<ktPointAttachment>(s_vector(HBReal(1.0), HBReal(1.0)));
    item.SetBehavior(behavior);
    // With no parent the answer is the origin, not the offset (1, 1) taken from the origin.
    EXPECT_EQ(item.GetAttachedPosition(false), s_point());
    item.MoveAttachedTo(P(5, 5), false);
    // The move had no parent to measure from, so the offset survives.
    EXPECT_EQ(behavior->GetOffset(), s_vector(HBReal(1.0), HBReal(1.0)));
}

TEST(AttachedItemPlacement, DraggedWithASelectedParentTheItemFollowsIt) {
    const auto parent = std::make_shared<PlacedItem>(P(0, 0));
    const auto other = std::make_shared<PlacedItem>(P(5, 5));
    TaggedItem item;
    item.SetParent(other, 0);
    // The parent that gets selected is the second one, so the test fails if just parent 0 is
    // looked at.
    item.SetParent(parent, 1);
    const auto behavior = std::make_shared<ktPointAttachment>();
    item.SetBehavior(behavior);
    const s_vector offset(HBReal(1.0), HBReal(0.0));
    // The count is the number of items being dragged. With a selected parent among several dragged
    // items, the parent moves and carries the attached item along; changing the offset as well
    // would move it twice. Dragged alone, the item moves even if its parent is selected.
    const struct {
        const char* label;
        bool parentSelected;
        int count;
        bool moves;
    } cases[] = {
        {"alone", false, 1, true},
        {"alone, parent selected", true, 1, true},
        {"with others, parents unselected", false, 3, true},
        {"with a selected parent", true, 3, false},
    };
    for (const auto& c : cases) {
        // Starts each case from a zero offset, so that an earlier case's drag cannot be mistaken
        // for this one's.
        behavior->SetOffset(s_vector());
        parent->selected_ = c.parentSelected;
        item.ApplyDrag(offset, c.count);
        // From zero, the offset equals the dragged vector (1, 0) when the drag was applied and
        // stays zero when it was not.
        EXPECT_EQ(behavior->GetOffset() == offset, c.moves) << c.label;
    }
}

TEST(AttachedItemPlacement, TheEndOfADragIsToldToTheBehaviour) {
    TaggedItem item;
    const auto behavior = std::make_shared<AboveAttachment>();
    item.SetBehavior(behavior);
    // Other event numbers pass without reaching the behaviour; the counter tells them apart from
    // the drag's end.
    item.OnDragEvent(0);
    item.OnDragEvent(2);
    EXPECT_EQ(behavior->dragEnds, 0);
    item.OnDragEvent(ktAttachedItem::kDragEndedEvent);
    EXPECT_EQ(behavior->dragEnds, 1);
}

TEST(AttachedItemPlacement, SwitchingTheAttachModeKeepsOrMovesThePlace) {
    const auto parent = std::make_shared<PlacedItem>(P(0, 0));
    TaggedItem item;
    item.SetParent(parent, 0);
    const auto behavior = std::make_shared<AboveAttachment>();
    item.SetBehavior(behavior);
    item.MoveAttachedTo(P(0, 5), false);
    // Constant clearance: 4 to the box edge, which lies 1 below the anchor.
    EXPECT_EQ(behavior->distance, HBReal(4.0));
    // Asked to ignore the clearance, the behaviour adds just the distance, 0 + 4 = 4, although the
    // item is drawn at 5.
    EXPECT_EQ(Y(item.GetAttachedPosition(true)), 4.0);

    // Keeping the place rewrites the stored distance.
    item.SetAttachMode(ktAttachedItem::kConstantDistance, true);
    EXPECT_EQ(item.GetAttachMode(), ktAttachedItem::kConstantDistance);
    EXPECT_EQ(Y(item.GetAttachedPosition(false)), 5.0);
    EXPECT_EQ(behavior->distance, HBReal(5.0));

    // Without keeping it, the numbers stay and the item moves by the clearance.
    item.SetAttachMode(ktAttachedItem::kConstantClearance, false);
    EXPECT_EQ(behavior->distance, HBReal(5.0));
    EXPECT_EQ(Y(item.GetAttachedPosition(false)), 6.0);
}

TEST(AttachedItemPlacement, ThePositionForTheOtherModeLeavesTheItemAsItWas) {
    const auto parent = std::make_shared<PlacedItem>(P(0, 0));
    TaggedItem item;
    item.SetParent(parent, 0);
    const auto behavior = std::make_shared<AboveAttachment>();
    behavior->distance = HBReal(4.0);
    item.SetBehavior(behavior);
    // Asking for the mode the item is already in gives its ordinary position.
    EXPECT_EQ(item.GetPositionForAttachMode(ktAttachedItem::kConstantClearance, false),
              item.GetAttachedPosition(false));
    // The other mode keeps the drawn place (4 + 1) whatever it is asked with.
    EXPECT_EQ(Y(item.GetPositionForAttachMode(ktAttachedItem::kConstantDistance, false)), 5.0);
    EXPECT_EQ(Y(item.GetPositionForAttachMode(ktAttachedItem::kConstantDistance, true)), 5.0);
    EXPECT_EQ(item.GetAttachMode(), ktAttachedItem::kConstantClearance);
    // Compares the pointer, so a temporary behaviour left in place after the query would show up
    // even if it held the same distance.
    EXPECT_EQ(item.GetBehavior(), behavior);
    EXPECT_EQ(behavior->distance, HBReal(4.0));
}

TEST(AttachedItemPlacement, AnItemWithTheSameParentsTakesTheOthersPlacement) {
    const auto parent = std::make_shared<PlacedItem>(P(0, 0));
    const auto elsewhere = std::make_shared<PlacedItem>(P(1, 1));
    auto source = std::make_shared<TaggedItem>();
    source->SetParent(parent, 0);
    const auto sourceBehavior = std::make_shared<AboveAttachment>();
    // The target's behaviours below start at 0, so a distance of 3 can only come from this one.
    sourceBehavior->distance = HBReal(3.0);
    source->SetBehavior(sourceBehavior);
    source->GetDisplayProperties().SetDecimalDigits(2);

    TaggedItem same;
    same.SetParent(parent, 0);
    const auto sameBehavior = std::make_shared<AboveAttachment>();
    same.SetBehavior(sameBehavior);
    // Display values are taken over in either case; the placement follows because both items hang
    // on the same parent.
    same.CopyDisplayPropertiesFrom(source);
    EXPECT_EQ(same.GetDisplayProperties().GetDecimalDigits(0), 2);
    EXPECT_EQ(sameBehavior->distance, HBReal(3.0));

    TaggedItem other;
    other.SetParent(elsewhere, 0);
    const auto otherBehavior = std::make_shared<AboveAttachment>();
    other.SetBehavior(otherBehavior);
    other.CopyDisplayPropertiesFrom(source);
    EXPECT_EQ(other.GetDisplayProperties().GetDecimalDigits(0), 2);
    // The distance was measured from a different parent, so it is not taken over, although the
    // decimal digits are.
    EXPECT_EQ(otherBehavior->distance, HBReal(0.0));
}

// --- Labels -----------------------------------------------------------------------------------

TEST(LabelItem, ShowsTheNameOfItsParentsEngineObject) {
    EngineFigure figure;
    auto point = std::make_shared<PlacedItem>(P(2, 1));
    // Added directly, with true as the last argument where the helper passes false, because this
    // test needs a point with a name.
    point->object_ = figure.engine.AddPoint(SymScalar(HBReal(2.0)), SymScalar(HBReal(1.0)), true);
    // Stops the test if there is no name: the text comparison below would otherwise pass with two
    // empty strings.
    ASSERT_FALSE(point->object_.GetNameText().empty());
    const auto label = std::make_shared<ktLabel>();
    label->SetParent(point, 0);
    label->SetBehavior(std::make_shared<ktPointAttachment>(s_vector(HBReal(0.5), HBReal(0.5))));
    EXPECT_EQ(label->GetLabelledObject(), point->object_);
    EXPECT_EQ(label->GetText(), point->object_.GetNameText());
    // The parent's place plus the attachment's offset: (2, 1) + (0.5, 0.5).
    EXPECT_EQ(label->GetAttachedPosition(false), P(2.5, 1.5));
    EXPECT_EQ(label->GetDisplayKind(), 8);
    EXPECT_EQ(label->GetCategory(), 4);
    EXPECT_EQ(label->GetKindName(), L"label");
    // The label points at its parent's engine object but does not claim it as its own.
    EXPECT_FALSE(label->GetEngineObject());

    // The label holds its parent weakly, so the text is looked up through a parent that no longer
    // exists and comes back empty.
    point.reset();
    EXPECT_FALSE(label->GetLabelledObject());
    EXPECT_TRUE(label->GetText().empty());
    EXPECT_TRUE(label->HasMissingParent());
}

TEST(LabelItem, KeepsItsOwnSelection) {
    EngineFigure figure;
    const auto point = std::make_shared<PlacedItem>();
    point->object_ = figure.Point(0, 0);
    ktLabel label;
    label.SetParent(point, 0);
    EXPECT_FALSE(label.IsSelected());
    label.SetSelected(true);
    EXPECT_TRUE(label.IsSelected());
    // Selecting the label must not pass through to the engine object it names.
    EXPECT_FALSE(point->object_.IsSelected());
}

}  // namespace test_attached_items
}  // namespace qb
