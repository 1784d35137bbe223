/*
 * Exercises how the document wraps an edit in an undoable step, holds back solving, and reports on
 * a new constraint. Each test notes the number of stored entries, runs scopes or a sample add, and
 * compares the entries, command depth and reports afterwards. Scope lifetime drives everything:
 * closing a constraint scope leads to a solve unless an outer hold or a load delays it, and the
 * result of that solve decides whether the step closes or stays open with a failure report.
 */
#include "doc/edit/equivalence_search.h"
#include "doc/model/tests/doc_test_support.h"
#include "doc/model/tests/selection_test_support.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_action_frame {

using selection_test::AddPointItem;
using selection_test::AddSegmentItem;
using selection_test::TestObjectItem;

// Every test starts with A at (0, 0) and B at (4, 0), added in one step, so checks compare against
// a baseline count instead of an absolute one.
class ActionFrame : public ::testing::Test {
protected:
    void SetUp() override {
        document.SetDocIO(std::make_shared<doc_test::TestPointFormat>());
        {
            ktDoc::CommandScope step(&document, wxS("Add Point"));
            a = AddPointItem(document, 0, 0, L"A");
            b = AddPointItem(document, 4, 0, L"B");
            step.SetDiscard(false);
        }
    }

    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // Needs at least one stored entry, since back() on an empty list is undefined.
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }

    // Fixes both points where they are and asks for a distance they cannot have.
    void OverConstrain() {
        constraint_engine* engine = document.GetEngine();
        // The flag is deliberately not checked: the conflict has to surface in the solve. A and B
        // are fixed 4 apart while the distance asks for 1.
        bool accepted = false;
        engine->AddCoordinates(a->GetEngineObject(), SymScalar(HBReal(0.0)), SymScalar(HBReal(0.0)), accepted);
        engine->AddCoordinates(b->GetEngineObject(), SymScalar(HBReal(4.0)), SymScalar(HBReal(0.0)), accepted);
        engine->AddDistance(a->GetEngineObject(), b->GetEngineObject(), SymScalar(HBReal(1.0)), accepted);
    }

    // The frame of a geometric add, with a segment between two point items: guards,
    // search (showing a hidden equivalent), step, hold, engine object, item, entry with
    // the parents, commit.
    ktItemWeakRef AddSegmentThroughTheFrame(const ktItemPtr& from, const ktItemPtr& to) {
        if (!from || !to) return {};
        const HBGObject p = from->GetEngineObject();
        const HBGObject q = to->GetEngineObject();
        if (!p.AsPoint() || !q.AsPoint()) return {};
        ktDoc::FindEquivalentLineSegmentVisitor search(&document, p, q);
        // Test items reach the check as segments; vectors are not looked at here.
        struct SegmentsOnly : ktItemVisitor {
            // Held by reference, so the match stays in the outer search object, which must outlive
            // this visitor.
            ktDoc::FindEquivalentLineSegmentVisitor& search;
            explicit SegmentsOnly(ktDoc::FindEquivalentLineSegmentVisitor& s) : search(s) {}
            void Visit(ktItem& item, const ktItemWeakRef& self) override { search.Check(item, self, 11); }
            ktItemWeakRef GetResult() const { return search.GetResult(); }
        } segments(search);
        ktItemWeakRef result = document.FindAndShowEquivalent(segments);
        // Returning before the step opens is what keeps a repeated add from leaving an entry of
        // its own.
        if (!result.expired()) return result;

        ktDoc::CommandScope step(&document, wxS("Add Line Segment"));
        // Declared after the step, so it is destroyed first: the hold is released while the step
        // is still open.
        ktDoc::UpdateLock hold(&document);
        HBGObject object = document.GetEngine()->AddSegment(p, q, false);
        // Leaves before SetDiscard(false), so a refused object does not get its step marked for
        // keeping.
        if (!object) return {};
        auto item = std::make_shared<TestObjectItem>(selection_test::kCurveCategory, object, L"segment");
        // The parents go in with the item, tying the segment to both of its points.
        document.GetItemSet()->InsertWithParents(item, {from, to});
        document.Modify(true);
        step.SetDiscard(false);
        return item;
    }

    ktDoc document;
    std::shared_ptr<TestObjectItem> a, b;
};

// Contrasts a scope that never receives an item with one that does; only the second may add an
// entry.
TEST_F(ActionFrame, AConstraintScopeStoresItsStepOnlyWhenAnItemWasSet) {
    const std::size_t before = Entries();
    const int solves = document.GetSolveCount();
    {
        ktDoc::ConstraintScope scope(&document, wxS("Add Distance Constraint"));
        EXPECT_EQ(document.GetConstraintScopeCount(), 1);
        EXPECT_EQ(document.GetUpdateHolds(), 1);
    }
    EXPECT_EQ(Entries(), before);
    // Even the scope without an item ends in exactly one solve, because its hold is released on
    // closing.
    EXPECT_EQ(document.GetSolveCount(), solves + 1);
    EXPECT_EQ(document.GetCommandDepth(), 0);
    EXPECT_FALSE(document.GetPendingReport());

    {
        ktDoc::ConstraintScope scope(&document, wxS("Add Distance Constraint"));
        scope.SetItem(a);
        EXPECT_TRUE(document.AreSymbolicResultsPending());
    }
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Distance Constraint"));
    EXPECT_EQ(document.GetConstraintScopeCount(), 0);
    EXPECT_FALSE(document.GetPendingReport());
    EXPECT_FALSE(document.GetFailureReport());
}

// The inner scope names b and the outer one a; the surviving report must carry a.
TEST_F(ActionFrame, NestedConstraintScopesLeaveOneReportWithTheOutermostItem) {
    const std::size_t before = Entries();
    {
        ktDoc::CommandScope construction(&document, wxS("Construction"));
        // This outer hold outlasts both constraint scopes, which is why their report can still be
        // seen as pending after they close.
        ktDoc::UpdateLock hold(&document);
        {
            ktDoc::ConstraintScope outer(&document, wxS("Add Congruence Constraint"));
            outer.SetItem(a);
            {
                ktDoc::ConstraintScope inner(&document, wxS("Add Congruence Constraint"));
                inner.SetItem(b);
            }
            // Closing the inner scope must not produce a report while the outer one is still open.
            EXPECT_FALSE(document.GetPendingReport());
        }
        // The construction's hold is still taken: the report waits for its solve.
        ASSERT_TRUE(document.GetPendingReport());
        EXPECT_EQ(document.GetPendingReport()->item.lock(), a);
        EXPECT_EQ(document.GetConstraintScopeCount(), 0);
        // The enclosing step decides whether an entry is stored.
        construction.SetDiscard(false);
    }
    EXPECT_FALSE(document.GetPendingReport());
    EXPECT_EQ(document.GetCommandDepth(), 0);
    // Three nested scopes add one entry, named after the outermost step.
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Construction"));
}

TEST_F(ActionFrame, AnOverConstrainingStepStaysOpenUntilTheFailureReportIsReleased) {
    const std::size_t before = Entries();
    {
        ktDoc::ConstraintScope scope(&document, wxS("Add Distance Constraint"));
        OverConstrain();
        scope.SetItem(b);
    }
    // The solve failed: the report became the failure report and keeps the step open.
    ASSERT_TRUE(document.GetFailureReport());
    EXPECT_FALSE(document.GetPendingReport());
    EXPECT_EQ(document.GetFailureReport()->item.lock(), b);
    // Depth 1 with an unchanged entry count shows that the step outlived its scope, held by the
    // report.
    EXPECT_EQ(document.GetCommandDepth(), 1);
    EXPECT_EQ(Entries(), before);

    // The conflict is resolved inside the same step; releasing the report closes it.
    std::shared_ptr<ktDoc::ConstraintReport> report = document.TakeFailureReport();
    EXPECT_FALSE(document.GetFailureReport());
    // Taking the report left this pointer as its owner, so the reset destroys it and thereby ends
    // the step: depth falls from 1 to 0 and the entry is stored.
    report.reset();
    EXPECT_EQ(document.GetCommandDepth(), 0);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Distance Constraint"));

    // A failed solve without a pending report leaves the failure report as it was.
    document.SolveAndRefresh(false);
    EXPECT_FALSE(document.GetFailureReport());
}

TEST_F(ActionFrame, WhileLoadingThePendingReportWaits) {
    {
        // The load lock encloses the constraint scope, so the scope closes while loading is still
        // in progress.
        ktDoc::LoadLock load(&document);
        {
            ktDoc::ConstraintScope scope(&document, wxS("Add Distance Constraint"));
            scope.SetItem(a);
        }
        EXPECT_TRUE(document.GetPendingReport());
    }
    // The first solve after the load lock is gone settles the report and lets its step close.
    document.SolveAndRefresh(false);
    EXPECT_FALSE(document.GetPendingReport());
    EXPECT_EQ(document.GetCommandDepth(), 0);
}

TEST_F(ActionFrame, AnAddWhoseEquivalentExistsReturnsItAndAddsNothing) {
    const ktItemWeakRef made = AddSegmentThroughTheFrame(a, b);
    ASSERT_FALSE(made.expired());
    const std::size_t items = document.GetItemSet()->Size();
    const std::size_t entries = Entries();
    // B to A is the same segment.
    EXPECT_EQ(AddSegmentThroughTheFrame(b, a).lock(), made.lock());
    // Item and entry counts are both compared, since an add could leave one unchanged and still
    // alter the other.
    EXPECT_EQ(document.GetItemSet()->Size(), items);
    EXPECT_EQ(Entries(), entries);
}

// Covers both situations of the show: with no step open, and inside a step the caller already has
// open.
TEST_F(ActionFrame, AHiddenEquivalentIsShownAgainAsTheOnlyChange) {
    const ktItemWeakRef made = AddSegmentThroughTheFrame(a, b);
    ASSERT_TRUE(document.SetItemHidden(made, true));
    // Counted after the first hide, so that hide is not part of the later differences.
    const std::size_t entries = Entries();

    // Alone, the show is a step of its own.
    EXPECT_EQ(AddSegmentThroughTheFrame(a, b).lock(), made.lock());
    const ktItemPtr segment = made.lock();
    EXPECT_TRUE(segment->GetDisplayProperties().GetVisible(segment->GetDisplayKind()));
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(LastEntry(), wxS("Show Item"));

    // Inside a caller's step it leaves no entry of its own.
    ASSERT_TRUE(document.SetItemHidden(made, true));
    {
        ktDoc::CommandScope mode(&document, wxS("Add Line Segment"));
        EXPECT_EQ(AddSegmentThroughTheFrame(a, b).lock(), made.lock());
        mode.SetDiscard(false);
    }
    // The three entries are the lone show, the second hide and the enclosing add step; the nested
    // show contributes none.
    EXPECT_EQ(Entries(), entries + 3);
    EXPECT_EQ(LastEntry(), wxS("Add Line Segment"));
}

// The null item is stopped by the pointer check, the segment by AsPoint() on its engine object;
// both come before the search and the step.
TEST_F(ActionFrame, AnAddWithDeadOrWrongKindInputsChangesNothing) {
    auto c = AddPointItem(document, 1, 1, L"C");
    auto segment = AddSegmentItem(document, a, c);
    // Taken after C and the extra segment exist, so only the refused adds are measured.
    const std::size_t entries = Entries();
    const int solves = document.GetSolveCount();
    EXPECT_TRUE(AddSegmentThroughTheFrame(a, nullptr).expired());
    EXPECT_TRUE(AddSegmentThroughTheFrame(a, segment).expired());
    EXPECT_EQ(Entries(), entries);
    // An equal solve count shows that the refusals did not even take and release a hold.
    EXPECT_EQ(document.GetSolveCount(), solves);
}

}  // namespace test_action_frame
}  // namespace qb
