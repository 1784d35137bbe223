/*
 * Exercises the undo history of a ktDoc, in which each stored step is a whole snapshot written and
 * read through the document's DocIO object. A CommandScope opens a step and, when the outermost
 * one ends, decides whether a snapshot is stored, while an UpdateLock holds back solving and view
 * updates until it ends. The first step of a history also stores the state before it, so n steps
 * normally give n + 1 entries. The later tests make writing, reading, view updates or the step
 * itself fail, then check that the document can return to its last stored state.
 */
#include "doc/model/doc.h"
#include "doc_test_support.h"

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>

namespace qb {
namespace test_doc_undo {

using doc_test::AddTestPoint;
using doc_test::TestPointFormat;

// Keeps its own pointer to the format given to the document, so that tests can switch on its
// failures midway.
class DocUndo : public ::testing::Test {
protected:
    DocUndo() : format_(std::make_shared<TestPointFormat>()) { document_.SetDocIO(format_); }

    // One step that adds a point.
    void AddPointStep(const wxString& name, double x, double y) {
        // The scope is declared before the hold so that the hold is destroyed first: the update it
        // held back runs while the step is still open, and a failure there can keep the step from
        // being stored.
        ktDoc::CommandScope scope(&document_, name);
        ktDoc::UpdateLock hold(&document_);
        AddTestPoint(document_, x, y);
        // A step is discarded unless told otherwise; without this call the point would be added
        // but no snapshot stored.
        scope.SetDiscard(false);
    }
    std::string Text() const { return TestPointFormat::Text(document_); }
    std::vector<wxString> History() { return document_.GetCommandProcessor()->GetNames(); }

    std::shared_ptr<TestPointFormat> format_;
    ktDoc document_;
};

TEST_F(DocUndo, StepsStoreSnapshotsAndUndoRedoRestoreThemExactly) {
    AddPointStep(wxS("Add Point"), 1, 2);
    const std::string afterFirst = Text();
    AddPointStep(wxS("Add Segment"), 3, 4);
    const std::string afterSecond = Text();
    // S0 (named by the first step), S1, S2.
    EXPECT_EQ(History(), (std::vector<wxString>{wxS("Add Point"), wxS("Add Point"), wxS("Add Segment")}));
    EXPECT_EQ(document_.GetCommandProcessor()->GetUndoLabel(), wxS("&Undo Add Segment"));

    // Three stored states allow two undos, from S2 to S1 to S0. The third undo is refused because
    // nothing lies before S0.
    ASSERT_TRUE(document_.Undo());
    EXPECT_EQ(Text(), afterFirst);
    ASSERT_TRUE(document_.Undo());
    EXPECT_EQ(Text(), "figure\n");
    EXPECT_FALSE(document_.Undo());
    ASSERT_TRUE(document_.Redo());
    ASSERT_TRUE(document_.Redo());
    EXPECT_EQ(Text(), afterSecond);
    EXPECT_FALSE(document_.Redo());
    // The rebuilt items are found through a fresh engine.
    for (const auto& item : document_.GetItemSet()->DrawOrder().Items())
        EXPECT_EQ(document_.FindItemForObject(item->GetEngineObject(), false).lock(), item);
}

TEST_F(DocUndo, SnapshotsAreKeptCompressed) {
    // Each step adds another point, so the later snapshots are long and repetitive enough to
    // shrink clearly.
    for (int i = 0; i < 40; ++i) AddPointStep(wxS("Add Point"), i, i);
    ktDocXmlCommand* current = document_.GetCommandProcessor()->GetCurrentCommand();
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->HasPlainBytes());
    EXPECT_TRUE(current->HasCompressedBytes());
    // The plain count is still known although the plain bytes themselves have been dropped.
    EXPECT_LT(current->GetCompressedCount(), current->GetPlainCount());
}

TEST_F(DocUndo, AStepThatChangedNothingLeavesNoEntry) {
    { ktDoc::CommandScope scope(&document_, wxS("Nothing")); }
    // The first step of a history still stores the state before it.
    EXPECT_EQ(History(), (std::vector<wxString>{wxS("Nothing")}));
    { ktDoc::CommandScope scope(&document_, wxS("Nothing again")); }
    // The starting state is already stored by now, so the second empty step adds nothing.
    EXPECT_EQ(History().size(), 1u);
}

TEST_F(DocUndo, OnlyTheOutermostScopeStoresUnderItsName) {
    {
        ktDoc::CommandScope outer(&document_, wxS("Construct"));
        {
            // The middle scope never clears its discard flag, and the inner one clears only its
            // own; neither adds an entry, because both end inside the outer scope.
            ktDoc::CommandScope middle(&document_, wxS("Add Point"));
            ktDoc::CommandScope inner(&document_, wxS("Add Label"));
            AddTestPoint(document_, 5, 5);
            inner.SetDiscard(false);
        }
        outer.SetDiscard(false);
    }
    // Two entries, the starting state and the result, make one undoable step in spite of the three
    // scopes.
    EXPECT_EQ(History(), (std::vector<wxString>{wxS("Construct"), wxS("Construct")}));
    EXPECT_EQ(document_.GetCommandDepth(), 0);
}

TEST_F(DocUndo, ANewStepAfterUndoCutsOffTheRedoBranch) {
    AddPointStep(wxS("One"), 1, 1);
    AddPointStep(wxS("Two"), 2, 2);
    ASSERT_TRUE(document_.Undo());
    AddPointStep(wxS("Three"), 3, 3);
    // The undo goes back to S1, and storing Three there replaces the S2 that Two had left.
    EXPECT_EQ(History(), (std::vector<wxString>{wxS("One"), wxS("One"), wxS("Three")}));
    EXPECT_FALSE(document_.GetCommandProcessor()->CanRedo());
}

TEST_F(DocUndo, ARevertingStepRestoresTheLastStoredState) {
    AddPointStep(wxS("One"), 1, 1);
    const std::string stored = Text();
    {
        ktDoc::CommandScope scope(&document_, wxS("Drag"));
        AddTestPoint(document_, 9, 9);
        scope.SetDiscard(false);
        // The revert wins over the cleared discard flag: the added point disappears and the
        // history keeps its two entries.
        scope.MarkRevert();
    }
    EXPECT_EQ(Text(), stored);
    EXPECT_EQ(History().size(), 2u);
}

TEST_F(DocUndo, ADamagedSnapshotReportsFailureAndLeavesTheDocumentAsItWas) {
    AddPointStep(wxS("One"), 1, 1);
    AddPointStep(wxS("Two"), 2, 2);
    const std::string present = Text();
    auto& processor = *document_.GetCommandProcessor();
    ktDocXmlCommand* current = processor.GetCurrentCommand();
    // The snapshot an undo would load: the state after step one.
    ktDocXmlCommand* previous = processor.GetCommand(1);
    ASSERT_NE(previous, nullptr);
    previous->CorruptCompressedByteForTesting(previous->GetCompressedCount() / 2);

    EXPECT_FALSE(document_.Undo());
    EXPECT_EQ(Text(), present);
    // The same entry is still current, so the failed undo did not move the position in the
    // history.
    EXPECT_EQ(processor.GetCurrentCommand(), current);
}

TEST_F(DocUndo, ASnapshotTheReaderRefusesLeavesTheDocumentAsItWas) {
    AddPointStep(wxS("One"), 1, 1);
    AddPointStep(wxS("Two"), 2, 2);
    const std::string present = Text();
    // Exactly one load fails: the undo's own. The load that puts the present state back must
    // succeed.
    format_->failNextLoads = 1;
    EXPECT_FALSE(document_.Undo());
    // The document was read back from the state it had; nothing was lost.
    EXPECT_EQ(Text(), present);
}

TEST_F(DocUndo, AWriterFailureStoresAnEmptyStepThatCannotBeEntered) {
    AddPointStep(wxS("One"), 1, 1);
    format_->failWrites = true;
    // The writer fails during this step, yet an entry is still made for it, only without content.
    AddPointStep(wxS("Two"), 2, 2);
    format_->failWrites = false;
    EXPECT_EQ(History().size(), 3u);
    // Going back works because the snapshot being loaded is the intact one of step One; going
    // forward again would need the empty one.
    ASSERT_TRUE(document_.Undo());
    EXPECT_FALSE(document_.Redo());
}

TEST_F(DocUndo, EachCommandRestoresIntoItsOwnDocument) {
    ktDoc other;
    // Both documents share one format object, so nothing in the format may tie a snapshot to a
    // particular document.
    other.SetDocIO(format_);
    AddPointStep(wxS("One"), 1, 1);
    {
        ktDoc::CommandScope scope(&other, wxS("Other"));
        AddTestPoint(other, 7, 7);
        scope.SetDiscard(false);
    }
    const std::string otherText = TestPointFormat::Text(other);
    ASSERT_TRUE(document_.Undo());
    EXPECT_EQ(Text(), "figure\n");
    EXPECT_EQ(TestPointFormat::Text(other), otherText);
}

TEST_F(DocUndo, ClearingTheHistoryStoresANewStartingState) {
    AddPointStep(wxS("One"), 1, 1);
    document_.ClearUndoHistory();
    EXPECT_EQ(History().size(), 0u);
    AddPointStep(wxS("Two"), 2, 2);
    // The cleared history is treated like a new one: this step stores the state holding the first
    // point and then its own result, giving two entries.
    EXPECT_EQ(History().size(), 2u);
}

// An exception that leaves a step half done: the step stores nothing, the holds let go
// without solving the half-done figure, and the catcher's revert brings back the last
// stored state, after which steps work as before.
TEST_F(DocUndo, AStepLeftByAnExceptionStoresNothingAndTheRevertRestoresTheLastStoredState) {
    AddPointStep(wxS("One"), 1, 1);
    const std::string stored = Text();
    // Read after the first step, whose own solve would otherwise be counted.
    const int solves = document_.GetSolveCount();
    try {
        ktDoc::CommandScope scope(&document_, wxS("Broken"));
        ktDoc::UpdateLock hold(&document_);
        AddTestPoint(document_, 9, 9);
        // Clears the discard flag before throwing, so it is the exception alone that keeps the
        // step out of the history.
        scope.SetDiscard(false);
        throw std::runtime_error("half done");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(document_.GetCommandDepth(), 0);
    EXPECT_EQ(document_.GetUpdateHolds(), 0);
    EXPECT_EQ(document_.GetSolveCount(), solves);
    EXPECT_EQ(History().size(), 2u);
    EXPECT_TRUE(document_.HasInterruptedStep());
    EXPECT_EQ(document_.GetInterruptedStepName(), wxS("Broken"));
    // The half-done point stays in the figure until somebody calls the revert.
    EXPECT_NE(Text(), stored);

    ASSERT_TRUE(document_.RevertAfterFailure());
    EXPECT_EQ(Text(), stored);
    EXPECT_FALSE(document_.HasInterruptedStep());
    EXPECT_FALSE(document_.RevertAfterFailure()) << "nothing left to revert";
    AddPointStep(wxS("Two"), 2, 2);
    EXPECT_EQ(History(), (std::vector<wxString>{wxS("One"), wxS("One"), wxS("Two")}));
    ASSERT_TRUE(document_.Undo());
    EXPECT_EQ(Text(), stored);
}

// Only the step the exception leaves counts: an inner step whose exception its caller
// handled inside the outer one ends the outer step normally.
TEST_F(DocUndo, AnExceptionCaughtInsideAStepLeavesTheStepToEndNormally) {
    {
        ktDoc::CommandScope outer(&document_, wxS("Outer"));
        try {
            ktDoc::CommandScope inner(&document_, wxS("Inner"));
            throw std::runtime_error("handled");
        } catch (const std::runtime_error&) {
        }
        // The exception has been handled by now, so the outer scope ends with none in flight and
        // stores as usual.
        AddTestPoint(document_, 3, 3);
        outer.SetDiscard(false);
    }
    EXPECT_FALSE(document_.HasInterruptedStep());
    EXPECT_EQ(History(), (std::vector<wxString>{wxS("Outer"), wxS("Outer")}));
}

// A step a tool keeps open across events is restored too; its own end then stores the
// restored state, not the half-done one.
TEST_F(DocUndo, AFailureWhileAStepIsHeldOpenRestoresTheLastStoredState) {
    AddPointStep(wxS("One"), 1, 1);
    const std::string stored = Text();
    auto held = std::make_shared<ktDoc::CommandScope>(&document_, wxS("Drag"));
    AddTestPoint(document_, 8, 8);
    held->SetDiscard(false);
    // No exception was thrown here; the step still open is enough for the revert to have something
    // to do.
    ASSERT_TRUE(document_.RevertAfterFailure());
    EXPECT_EQ(Text(), stored);
    held.reset();
    EXPECT_EQ(Text(), stored);
    EXPECT_EQ(document_.GetCommandDepth(), 0);
}

// A failure inside the end of a step or a hold cannot leave the destructor: the
// document keeps it for the event loop, the step counts as interrupted and stores
// nothing, and the revert brings back the last stored state.
class ThrowingViews : public ktDocFrameServices {
public:
    // Throws only while armed, so a test can first store a good step to return to.
    void UpdateAllViews(ktDoc&) override {
        if (armed) throw std::runtime_error("view update failed");
    }
    bool armed = false;
};

class ThrowingSnapshots : public TestPointFormat {
public:
    // Throws instead of reporting failure through the return value, as an allocation failing in
    // the middle of a snapshot would.
    bool WriteSnapshot(const ktDoc& document, std::vector<unsigned char>& bytes) override {
        if (armed) throw std::bad_alloc();
        return TestPointFormat::WriteSnapshot(document, bytes);
    }
    bool armed = false;
};

TEST_F(DocUndo, AFailureWhileAHoldEndsIsKeptAndTheStepStoresNothing) {
    auto views = std::make_shared<ThrowingViews>();
    document_.SetFrameServices(views);
    AddPointStep(wxS("One"), 1, 1);
    const std::string stored = Text();
    views->armed = true;
    AddPointStep(wxS("Two"), 2, 2);  // the hold's end updates the views, which throws
    views->armed = false;
    // Still only the starting state and One, although the step had cleared its discard flag.
    EXPECT_EQ(History().size(), 2u);
    EXPECT_TRUE(document_.HasInterruptedStep());
    EXPECT_EQ(document_.GetInterruptedStepName(), wxS("Two"));
    const std::exception_ptr kept = document_.TakeKeptFailure();
    ASSERT_TRUE(kept);
    EXPECT_THROW(std::rethrow_exception(kept), std::runtime_error);
    // Taking the failure hands it over and leaves nothing behind, so it cannot be reported twice.
    EXPECT_FALSE(document_.TakeKeptFailure()) << "taken once";
    ASSERT_TRUE(document_.RevertAfterFailure());
    EXPECT_EQ(Text(), stored);
}

// Works without the fixture because the document needs the throwing format. The steps here use no
// UpdateLock, so the end of a hold plays no part and the failure comes from writing the snapshot.
TEST(DocUndoFailures, AFailureWhileAStepStoresItsSnapshotIsKept) {
    auto format = std::make_shared<ThrowingSnapshots>();
    ktDoc document;
    document.SetDocIO(format);
    {
        ktDoc::CommandScope scope(&document, wxS("One"));
        doc_test::AddTestPoint(document, 1, 1);
        scope.SetDiscard(false);
    }
    const std::string stored = TestPointFormat::Text(document);
    // Armed only after the first step is stored, so there is a good state for the revert to bring
    // back.
    format->armed = true;
    {
        ktDoc::CommandScope scope(&document, wxS("Two"));
        doc_test::AddTestPoint(document, 2, 2);
        scope.SetDiscard(false);
    }
    format->armed = false;
    EXPECT_EQ(document.GetCommandDepth(), 0);
    EXPECT_TRUE(document.HasInterruptedStep());
    EXPECT_TRUE(document.TakeKeptFailure());
    ASSERT_TRUE(document.RevertAfterFailure());
    EXPECT_EQ(TestPointFormat::Text(document), stored);
}

}  // namespace test_doc_undo
}  // namespace qb
