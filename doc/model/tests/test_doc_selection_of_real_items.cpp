// Selection queries over a document of the real item kinds: points, segments, infinite
// and axis lines, an incidence, a label and a distance measure, each over its engine
// object.

#include "doc/items/values/distance.h"
#include "doc/items/incidence.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace qb {
namespace test_doc_selection_of_real_items {

// Builds the whole figure in its constructor: free points A(0,0), B(4,0) and C(1,3), the segment
// AB, an infinite line, an axis line, a fourth point on the infinite line with its incidence, a
// label on A, and the distance measure from A to C. Each item enters the document's item set as it
// is made, so dependent items come after those they are built from.
class RealItemSelection : public ::testing::Test {
public:
    RealItemSelection() {
        constraint_engine& engine = *document_.GetEngine();
        a_ = Enter(std::make_shared<ktPoint>(Point(0, 0)));
        b_ = Enter(std::make_shared<ktPoint>(Point(4, 0)));
        c_ = Enter(std::make_shared<ktPoint>(Point(1, 3)));
        segment_ = Enter(std::make_shared<ktLineSegment>(engine.AddSegment(a_->GetEngineObject(), b_->GetEngineObject(), true)));
        line_ = Enter(std::make_shared<ktLineInfinite>(engine.AddLine(SymScalar(1), SymScalar(1), SymScalar(-9), true)));
        axis_ = Enter(std::make_shared<ktLineAxis>(engine.AddLine(SymScalar(0), SymScalar(1), SymScalar(0), false), 0));
        bool accepted = false;
        // The engine point is kept in a variable because both the point item and the incidence
        // need it. With the line's coefficients 1, 1, -9 it lies on the line from the start: 4.5 +
        // 4.5 - 9 = 0.
        const HBGObject onLine = Point(4.5, 4.5);
        d_ = Enter(std::make_shared<ktPoint>(onLine));
        incidence_ = Enter(std::make_shared<ktIncidence>(engine.AddIncidence(onLine, line_->GetEngineObject(), accepted)));
        label_ = std::make_shared<ktLabel>();
        // The label is constructed without a parent, so it is attached to A separately, before it
        // enters the set.
        label_->SetParent(a_, 0);
        Enter(label_);
        // Real mode is what the options test later relies on when it expects SymbolicMode to be
        // false.
        measure_ = Enter(std::make_shared<ktDistanceMeasure>(document_.MakeResultRecord(ktResultOptions()), a_, c_,
                                                             ktItemSymbolicResult::kRealMode));
        // Settles the constraints before any test body runs. It has to be an EXPECT, because the
        // fatal ASSERT macros cannot be used in a constructor.
        EXPECT_EQ(engine.ResolveConstraints(false), 0);
    }

    HBGObject Point(double x, double y) {
        return document_.GetEngine()->AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
    }
    // Hands the item back with its concrete type, so one expression both enters it in the document
    // and fills the typed member.
    template <class T>
    std::shared_ptr<T> Enter(std::shared_ptr<T> item) {
        document_.GetItemSet()->Insert(item);
        return item;
    }
    // Selects exactly these items and marks the list out of date, as a view does.
    void Select(std::initializer_list<ktItemPtr> items) {
        ktItemWeakList list(items.begin(), items.end());
        // The last argument is true here, so the previous selection is dropped and calls do not
        // accumulate.
        document_.SelectItems(list, true, true);
        document_.MarkSelectionOutOfDate();
    }

    // Declared ahead of the document so that it is constructed first and destroyed last; the item
    // pointers below are released before the document goes.
    results_test_support::ResultsEnvironment environment_;
    ktDoc document_;
    std::shared_ptr<ktPoint> a_, b_, c_, d_;
    std::shared_ptr<ktLineSegment> segment_;
    std::shared_ptr<ktLineInfinite> line_;
    std::shared_ptr<ktLineAxis> axis_;
    std::shared_ptr<ktIncidence> incidence_;
    std::shared_ptr<ktLabel> label_;
    std::shared_ptr<ktDistanceMeasure> measure_;
};

TEST_F(RealItemSelection, SelectionCodesOfRealItems) {
    const struct {
        const char* what;
        std::function<std::vector<ktItemPtr>(RealItemSelection&)> items;
        int primary;
        int secondary;
    } cases[] = {
        {"nothing", [](RealItemSelection&) { return std::vector<ktItemPtr>{}; }, 1, 0},
        {"one point", [](RealItemSelection& t) { return std::vector<ktItemPtr>{t.a_}; }, 2, 0},
        {"one segment", [](RealItemSelection& t) { return std::vector<ktItemPtr>{t.segment_}; }, 3, 11},
        {"one infinite line", [](RealItemSelection& t) { return std::vector<ktItemPtr>{t.line_}; }, 3, 0},
        {"two points", [](RealItemSelection& t) { return std::vector<ktItemPtr>{t.a_, t.b_}; }, 11, 0},
        {"three points", [](RealItemSelection& t) { return std::vector<ktItemPtr>{t.a_, t.b_, t.c_}; }, 16, 0},
        {"a point and a line", [](RealItemSelection& t) { return std::vector<ktItemPtr>{t.c_, t.line_}; }, 19, 0},
        {"two lines", [](RealItemSelection& t) { return std::vector<ktItemPtr>{t.segment_, t.line_}; }, 12, 28},
    };
    for (const auto& c : cases) {
        const std::vector<ktItemPtr> items = c.items(*this);
        ktItemWeakList list(items.begin(), items.end());
        // Replacing the selection lets the cases run one after another without a DeselectAll
        // between them.
        document_.SelectItems(list, true, true);
        document_.MarkSelectionOutOfDate();
        const ktSelectionType type = document_.GetSelectionType();
        EXPECT_EQ(type.primary, c.primary) << c.what;
        EXPECT_EQ(type.secondary, c.secondary) << c.what;
        // The count is of selected items, so one segment counts as 1 even though the pair query
        // answers with its two ends.
        EXPECT_EQ(document_.GetSelectionCount(), static_cast<int>(items.size())) << c.what;
    }
}

TEST_F(RealItemSelection, ASelectedSegmentStandsForItsEndPoints) {
    Select({segment_});
    ktItemWeakRef first, second, third;
    ASSERT_TRUE(document_.GetTwoSelections(first, second));
    // Either order of the ends is accepted; only their identity is checked.
    EXPECT_TRUE((first.lock() == a_ && second.lock() == b_) || (first.lock() == b_ && second.lock() == a_));

    Select({segment_, c_});
    ASSERT_TRUE(document_.GetThreeSelections(first, second, third));
    // Comparing sets ignores the order, and since three elements are expected it also shows that
    // no point came back twice.
    std::set<ktItemPtr> three{first.lock(), second.lock(), third.lock()};
    EXPECT_EQ(three, (std::set<ktItemPtr>{a_, b_, c_}));
}

TEST_F(RealItemSelection, SelectAllLeavesTheAxisAloneAndDeselectAllClearsEverything) {
    document_.SelectAll();
    for (const ktItemPtr& item : std::vector<ktItemPtr>{a_, b_, c_, d_, segment_, line_, incidence_, label_, measure_})
        EXPECT_TRUE(item->IsSelected()) << item->GetCategory();
    EXPECT_FALSE(axis_->IsSelected());
    // Set directly on the item rather than through the document's highlight call; DeselectAll must
    // find and clear it all the same.
    measure_->SetHighlightKind(13);
    document_.DeselectAll();
    EXPECT_EQ(document_.GetSelectionCount(), 0);
    EXPECT_EQ(measure_->GetHighlightKind(), -1);
    EXPECT_FALSE(label_->IsSelected());
}

TEST_F(RealItemSelection, PointAndOtherAndTheSingleResultsOptions) {
    Select({c_, line_});
    ktItemWeakRef point, other;
    ASSERT_TRUE(document_.GetPointAndOtherSelection(point, other));
    EXPECT_EQ(point.lock(), c_);
    EXPECT_EQ(other.lock(), line_);
    Select({a_, b_});
    EXPECT_FALSE(document_.GetPointAndOtherSelection(point, other));

    Select({measure_});
    ktResultOptions options;
    ASSERT_TRUE(document_.GetSelectionResultOptions(options));
    // The measure was made from default options, so this answer reflects its mode.
    EXPECT_FALSE(options.SymbolicMode) << "the measure is in real mode";
    Select({a_});
    // A single selected item is not enough: a point carries no result to give options for.
    EXPECT_FALSE(document_.GetSelectionResultOptions(options));
}

// A manager that records the removal hooks and, like a set manager that rebuilds a group,
// changes something before the removal.
class ChangingRemovalManager : public ktItemManager {
public:
    void BeforeRemoval(ktDoc&, const ktItemWeakList& items, const std::shared_ptr<ktDocCommandScope>& step) override {
        log.push_back(L"before " + std::to_wstring(items.size()));
        // The step may be null, so it is checked first. Clearing the discard flag is how a manager
        // declares that it changed something and that the step must be stored.
        if (step) step->SetDiscard(false);
    }
    void AfterRemoval(ktDoc&) override { log.push_back(L"after"); }
    std::vector<std::wstring> log;
};

TEST_F(RealItemSelection, RemovalHooksReachTheManagersAndAChangeKeepsTheStep) {
    auto manager = std::make_unique<ChangingRemovalManager>();
    // Taken before the move, since the document owns the manager afterwards. Moving the unique_ptr
    // does not move the object, so the reference stays valid while the document holds it.
    ChangingRemovalManager& recorder = *manager;
    document_.AddItemManager(std::move(manager));
    const std::size_t before = document_.GetCommandProcessor()->GetCount();
    {
        // The hook takes the step as a shared pointer. It ends at the closing brace of this block,
        // so the history count must be read after it.
        auto step = std::make_shared<ktDocCommandScope>(&document_, wxS("Remove Items"));
        // The test only sends the notifications and does not take the points out of the set
        // itself.
        document_.NotifyItemsRemoving(ktItemWeakList{a_, b_}, step);
        document_.NotifyItemsRemoved();
    }
    EXPECT_EQ(recorder.log, (std::vector<std::wstring>{L"before 2", L"after"}));
    // The manager's change was stored as the step (after the first step's starting state).
    EXPECT_EQ(document_.GetCommandProcessor()->GetCount(), before + 2);
}

// The select mode sets the selected axis lines aside while it works on the selection and
// selects them again afterwards; the other items keep their selection throughout.
TEST_F(RealItemSelection, TheAxesAreSetAsideAndSelectedAgain) {
    const struct {
        bool axisSelected;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axisSelected);
        Select({a_, segment_});
        // Changes the flag on the item directly, which is why the list is marked afterwards.
        axis_->SetSelected(c.axisSelected);
        document_.MarkSelectionOutOfDate();
        // This is 3 when the axis is selected along with A and the segment, and 2 when it is not.
        const int before = document_.GetSelectionCount();
        document_.SyncAxesSelection(false);
        EXPECT_FALSE(axis_->IsSelected());
        EXPECT_TRUE(a_->IsSelected() && segment_->IsSelected());
        // The selection list is marked out of date when an axis was set aside.
        EXPECT_EQ(document_.GetSelectionCount(), 2);
        document_.SyncAxesSelection(true);
        // Only an axis that was set aside comes back; in the second round it was never selected
        // and must stay that way.
        EXPECT_EQ(axis_->IsSelected(), c.axisSelected);
        EXPECT_EQ(document_.GetSelectionCount(), before);
    }
}

}  // namespace test_doc_selection_of_real_items
}  // namespace qb
