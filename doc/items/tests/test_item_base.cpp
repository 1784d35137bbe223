// The item base: defaults, dragging, display-block copies, selection through the engine
// object's bit, and the visibility rule (visible, defined, parents shown, incidences only
// near the selection).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "doc/items/tests/item_test_support.h"

namespace qb {
namespace test_item_base {

using item_test::EngineFigure;
using item_test::MapItemLookup;

// An item with whatever parents, engine object and flags a case needs.
class ProbeItem : public ktItem {
  public:
    // Goes straight to the generic visit, so a visitor receives a probe as a plain ktItem.
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override {
        visitor.Visit(*this, self);
    }
    int GetDisplayKind() const override { return 0; }
    std::wstring GetKindName() const override { return L"probe"; }

    // Replaces whatever the caller's list held instead of appending. The references are copied
    // unlocked, so an expired parent is still listed and IsShown has to notice it. The lookup is
    // unused because the parents are held directly.
    void GetParents(ktItemWeakList& parents, const ItemLookup& /*lookup*/) const override {
        parents.assign(parents_.begin(), parents_.end());
    }
    HBGObject GetEngineObject() const override { return object_; }
    bool IsIncidence() const override { return incidence_; }
    bool IsMultiConstraint() const override { return multi_; }
    // Only records what DragBy hands on, so a test can read the translation and count afterwards.
    void ApplyDrag(const s_vector& translation, int count) override {
        lastDrag_ = translation;
        lastCount_ = count;
    }
    int HasResult() const override { return result_; }
    int GetValueMode() const override { return valueMode_; }

    // Weak references do not keep a parent alive; a test that wants a live parent must hold a
    // shared pointer to it elsewhere.
    std::vector<ktItemWeakRef> parents_;
    // Empty until a test assigns it. While it is empty, SetSelected has no effect, yet the item
    // can still be shown.
    HBGObject object_;
    bool incidence_ = false;
    bool multi_ = false;
    // Neither (7, 7) nor the count of -1 is a value the drag test expects, so a drag that never
    // arrives cannot pass for one that did, not even for a zero drag.
    s_vector lastDrag_{HBReal(7.0), HBReal(7.0)};
    int lastCount_ = -1;
    int result_ = 0;
    int valueMode_ = 0;
};

// Returns shared ownership because the parent lists and locks work on weak references, which need
// a shared owner. Display properties are touched only for a hidden probe; a visible one relies on
// the default.
std::shared_ptr<ProbeItem> MakeProbe(bool visible = true) {
    auto item = std::make_shared<ProbeItem>();
    if (!visible) item->GetDisplayProperties().SetVisible(false);
    return item;
}

TEST(ItemBase, AFreshItemIsUnhighlightedUnselectedAndShown) {
    const auto item = MakeProbe();
    const MapItemLookup lookup;
    // -1 is the value for no highlight, so 0 must not be read as "none".
    EXPECT_EQ(item->GetHighlightKind(), -1);
    EXPECT_FALSE(item->IsSelected());
    EXPECT_FALSE(item->IsAnchorSet());
    EXPECT_TRUE(item->IsShown(lookup, false));
    EXPECT_EQ(item->GetCategory(), 99);
    EXPECT_EQ(item->GetDrawCategory(), 99);
    EXPECT_FALSE(item->IsAnnotation());
    EXPECT_FALSE(item->IsMeasurement());
    EXPECT_FALSE(item->IsValueConstraint());
    // Setting the selection of an item without an engine object changes nothing.
    item->SetSelected(true);
    EXPECT_FALSE(item->IsSelected());
}

TEST(ItemBase, DragByPassesTheDifferenceAndTheCount) {
    const auto item = MakeProbe();
    // The translation is the second point minus the first: (4, -1) - (1, 2) = (3, -3). Swapped
    // operands would give (-3, 3) and fail.
    item->DragBy(s_vector(HBReal(1.0), HBReal(2.0)), s_vector(HBReal(4.0), HBReal(-1.0)), 3);
    EXPECT_EQ(item->lastDrag_, s_vector(HBReal(3.0), HBReal(-3.0)));
    EXPECT_EQ(item->lastCount_, 3);
    const s_vector same(HBReal(5.0), HBReal(5.0));
    // A drag over no distance must still reach ApplyDrag. If it were skipped, lastDrag_ would keep
    // (3, -3) from the call before.
    item->DragBy(same, same, 1);
    EXPECT_EQ(item->lastDrag_, s_vector());
}

TEST(ItemBase, ConversionOffersFollowResultAndValueMode) {
    const struct {
        // Without a result nothing is offered, whatever the mode. With one, mode 0 offers the
        // constraint and the real number, and mode 1 offers only the symbolic form.
        int result, mode;
        bool toConstraint, toReal, toSymbolic;
    } cases[] = {
        {0, 0, false, false, false},
        {0, 1, false, false, false},
        {1, 0, true, true, false},
        {1, 1, false, false, true},
    };
    for (const auto& c : cases) {
        ProbeItem item;
        item.result_ = c.result;
        item.valueMode_ = c.mode;
        // The two numbers are printed without a separator, so a failure marked "10" means result 1
        // and mode 0.
        EXPECT_EQ(item.CanConvertToConstraint(), c.toConstraint) << c.result << c.mode;
        EXPECT_EQ(item.CanConvertToReal(), c.toReal) << c.result << c.mode;
        EXPECT_EQ(item.CanConvertToSymbolic(), c.toSymbolic) << c.result << c.mode;
    }
}

TEST(ItemBase, CopyDisplayPropertiesTakesTheOtherBlockAndIgnoresNull) {
    // The source is hidden while the target starts visible, so the visibility check can tell a
    // copied block from an untouched one.
    const auto source = MakeProbe(false);
    source->GetDisplayProperties().SetDecimalDigits(3);
    const auto target = MakeProbe();
    // Tried before the real copy, while the target is still visible; a null source has to leave
    // its block as it was.
    target->CopyDisplayPropertiesFrom(nullptr);
    EXPECT_TRUE(target->GetDisplayProperties().GetVisible(0));
    target->CopyDisplayPropertiesFrom(source);
    EXPECT_FALSE(target->GetDisplayProperties().GetVisible(0));
    EXPECT_EQ(target->GetDisplayProperties().GetDecimalDigits(0), 3);
}

TEST(ItemBase, CopiesCarryHighlightAnchorAndFlags) {
    // The values set here differ from a fresh item's, which has highlight -1 and no anchor, so a
    // copy that fell back to defaults would fail.
    ProbeItem item;
    item.SetHighlightKind(4);
    item.SetAnchorPoint(s_point(HBReal(2.0), HBReal(3.0)));
    item.SetConflictHighlight(true);
    const ProbeItem copy(item);
    EXPECT_EQ(copy.GetHighlightKind(), 4);
    EXPECT_TRUE(copy.IsAnchorSet());
    EXPECT_EQ(copy.GetAnchor(), s_point(HBReal(2.0), HBReal(3.0)));
    EXPECT_TRUE(copy.GetConflictHighlight());
}

TEST(ItemBase, AnAnnotationLabelDefaultsToAnEmptyString) {
    const ktAnnotation annotation;
    const MUIRef label = annotation.GetLabel();
    // Has to stop the test on a null label, because the next line dereferences it.
    ASSERT_TRUE(label.get() != nullptr);
    EXPECT_TRUE(label->ToLinearText().empty());
}

TEST(ItemBase, EngineHandleFunctionsReadTheObjectOrDefaults) {
    EngineFigure figure;
    const HBGObject point = figure.Point(2.0, -1.0);
    EXPECT_EQ(GetPointPosition(point), s_point(HBReal(2.0), HBReal(-1.0)));
    // An empty handle yields a default-constructed point, so callers cannot tell it from a real
    // point at that position.
    EXPECT_EQ(GetPointPosition(HBGObject()), s_point());
    const s_line none = GetLinePosition(HBGObject());
    EXPECT_EQ(none.n, s_line().n);
}

TEST(ItemBase, SelectionIsTheEngineObjectsSelectionBit) {
    // Declared before the item and therefore destroyed after it, so the figure outlasts the item's
    // handle to its point.
    EngineFigure figure;
    const auto item = MakeProbe();
    // The object must be assigned before SetSelected, which has nowhere to store the selection
    // without one.
    item->object_ = figure.Point(0.0, 0.0);
    EXPECT_FALSE(item->IsSelected());
    item->SetSelected(true);
    EXPECT_TRUE(item->IsSelected());
    // Asking the handle directly shows that the state lives in the engine object and not in a flag
    // of the item.
    EXPECT_TRUE(item->object_.IsSelected());
    item->SetSelected(false);
    EXPECT_FALSE(item->object_.IsSelected());
}

// --- Visibility -------------------------------------------------------------------------

// The parts of one visibility case: the item's own visibility, its parents (each alive or
// expired, visible or hidden, selected or not), whether it is a multi-constraint set or an
// incidence, and its own selection and conflict flag.
struct ParentSpec {
    // When false, the test keeps no shared pointer to the parent, so the item's reference has
    // expired by the time IsShown runs.
    bool alive = true;
    bool visible = true;
    bool selected = false;
};

// The rows below fill these fields by position. Reordering the bool fields would still compile but
// would silently change what each row tests.
struct ShownCase {
    const char* label;
    bool visible;
    bool ignoreVisible;
    std::vector<ParentSpec> parents;
    bool multi;
    bool incidence;
    bool selected;
    bool conflict;
    bool expected;
};

// An ordinary item needs all its parents shown, a set needs at least one. An incidence needs its
// parents shown and, in addition, a selected parent, its own selection or the conflict flag.
TEST(ItemBaseShown, TheRulesOfIsShown) {
    const ParentSpec shown{true, true, false};
    const ParentSpec hidden{true, false, false};
    const ParentSpec expired{false, true, false};
    const ParentSpec selected{true, true, true};
    // With no parents an ordinary item is shown, as no parent fails, but a set is hidden, as no
    // member passes. In the last row both a selected parent and the conflict flag speak for
    // showing the incidence, and the hidden parent still overrules them.
    const ShownCase cases[] = {
        {"no parents", true, false, {}, false, false, false, false, true},
        {"invisible", false, false, {}, false, false, false, false, false},
        {"invisible but ignored", false, true, {shown}, false, false, false, false, true},
        {"all parents shown", true, false, {shown, shown}, false, false, false, false, true},
        {"one parent hidden", true, false, {shown, hidden}, false, false, false, false, false},
        {"one parent expired", true, false, {shown, expired}, false, false, false, false, false},
        {"set: one shown, one expired",
         true,
         false,
         {expired, shown},
         true,
         false,
         false,
         false,
         true},
        {"set: all hidden", true, false, {hidden, expired}, true, false, false, false, false},
        {"set: no members", true, false, {}, true, false, false, false, false},
        {"incidence, nothing selected",
         true,
         false,
         {shown, shown},
         false,
         true,
         false,
         false,
         false},
        {"incidence, a parent selected",
         true,
         false,
         {shown, selected},
         false,
         true,
         false,
         false,
         true},
        {"incidence, itself selected", true, false, {shown, shown}, false, true, true, false, true},
        {"incidence, conflict shown", true, false, {shown, shown}, false, true, false, true, true},
        {"incidence, parent hidden",
         true,
         false,
         {hidden, selected},
         false,
         true,
         false,
         true,
         false},
    };
    for (const ShownCase& c : cases) {
        // Figure, item and owners are new for each row, so no selection or flag carries over from
        // the row before.
        EngineFigure figure;
        const MapItemLookup lookup;
        // Holds the only lasting shared pointers to the parents, so it must live until IsShown has
        // been checked.
        std::vector<std::shared_ptr<ProbeItem>> alive;
        const auto item = MakeProbe(c.visible);
        for (const ParentSpec& spec : c.parents) {
            auto parent = MakeProbe(spec.visible);
            // Selection is stored in the engine object, so only a parent to be selected gets one,
            // and gets it before SetSelected.
            if (spec.selected) {
                parent->object_ = figure.Point(1.0, 1.0);
                parent->SetSelected(true);
            }
            item->parents_.push_back(parent);
            // A parent not stored here dies at the end of this pass, which leaves an expired
            // reference in parents_.
            if (spec.alive) alive.push_back(parent);
        }
        item->multi_ = c.multi;
        item->incidence_ = c.incidence;
        if (c.selected) {
            item->object_ = figure.Point(2.0, 1.0);
            item->SetSelected(true);
        }
        item->SetConflictHighlight(c.conflict);
        EXPECT_EQ(item->IsShown(lookup, c.ignoreVisible), c.expected) << c.label;
    }
}

TEST(ItemBaseShown, AnObjectTheEngineNoLongerHasHidesItsItem) {
    EngineFigure figure;
    const MapItemLookup lookup;
    const auto item = MakeProbe();
    item->object_ = figure.Point(0.0, 0.0);
    EXPECT_TRUE(item->IsShown(lookup, false));
    // The item's handle is not emptied, so the cleared flag alone hides the item. The last check
    // shows that ignoring visibility does not bring it back.
    item->object_->set_flag2(gflag2::kExists, false);
    EXPECT_FALSE(item->IsShown(lookup, false));
    EXPECT_FALSE(item->IsShown(lookup, true));
}

// --- References ---------------------------------------------------------------------------

TEST(ItemReferences, ATypedLockKeepsTheItemAndCastsIt) {
    // Not const, because the test later drops this pointer, the only shared owner besides the
    // lock.
    auto item = MakeProbe();
    const ktItemWeakRef reference = item;
    {
        const ktItemLock<ProbeItem> lock(reference);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock.Get(), item.get());
        item.reset();
        // The lock still owns the item.
        EXPECT_FALSE(reference.expired());
        EXPECT_EQ(lock->GetKindName(), L"probe");
    }
    // The lock went out of scope with the block, and with it the last owner.
    EXPECT_TRUE(reference.expired());
    // For an expired reference both the typed pointer and the shared pointer are empty, unlike a
    // lock that fails only on the class.
    const ktItemLock<ktItem> gone(reference);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(gone.GetShared());
}

TEST(ItemReferences, ALockOfAnotherClassIsEmptyButKeepsTheItem) {
    // The probe is a base-class object and no OtherItem, so the downward cast fails while
    // GetShared still returns the item.
    class OtherItem : public ProbeItem {};
    const auto item = MakeProbe();
    const ktItemLock<OtherItem> lock(item);
    EXPECT_FALSE(lock);
    EXPECT_EQ(lock.GetShared(), item);
}

}  // namespace test_item_base
}  // namespace qb
