/*
 * Checks when a document solves and refreshes its views, by reading its counters. An UpdateLock
 * defers both until the outermost one ends, a LoadLock suppresses solving, and the revert flag and
 * the symbolic hold each switch off one part of that work. The inner braces in the tests matter: a
 * lock acts when its scope closes, so counts are read on either side of that point.
 */
#include "doc/model/doc.h"
#include "doc_test_support.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_doc_holds {

TEST(DocHolds, NestedHoldsSolveOnceWhenTheOutermostEnds) {
    ktDoc document;
    doc_test::AddTestPoint(document, 1, 1);
    {
        ktDoc::UpdateLock outer(&document);
        {
            // Its end leaves the outer hold in place, so both counters must still be zero
            // afterwards.
            ktDoc::UpdateLock inner(&document);
        }
        EXPECT_EQ(document.GetSolveCount(), 0);
        EXPECT_EQ(document.GetViewUpdateCount(), 0);
    }
    EXPECT_EQ(document.GetSolveCount(), 1);
    EXPECT_EQ(document.GetViewUpdateCount(), 1);
}

TEST(DocHolds, ReleasingAHoldNeverTakenDoesNothing) {
    ktDoc document;
    // The count stays at zero instead of reaching -1; otherwise the hold taken below would bring
    // it to 0 and hold nothing.
    document.ResumeUpdates();
    EXPECT_EQ(document.GetUpdateHolds(), 0);
    EXPECT_EQ(document.GetSolveCount(), 0);
    document.SuspendUpdates();
    EXPECT_EQ(document.GetUpdateHolds(), 1);
}

TEST(DocHolds, NothingIsSolvedWhileLoading) {
    ktDoc document;
    {
        ktDoc::LoadLock load(&document);
        EXPECT_TRUE(document.IsLoading());
        document.SolveAndRefresh(false);
        document.MarkSymbolicResultsPending();
        EXPECT_FALSE(document.Recompute(false));
        EXPECT_FALSE(document.CheckEngine());
    }
    // Ending the load does not catch up on the solve or the mark refused during it.
    EXPECT_FALSE(document.IsLoading());
    EXPECT_EQ(document.GetSolveCount(), 0);
    EXPECT_FALSE(document.AreSymbolicResultsPending());
}

TEST(DocHolds, ARevertingStepSkipsTheSolveButStillUpdatesTheViews) {
    ktDoc document;
    document.SetRevertOnEnd();
    {
        ktDoc::UpdateLock hold(&document);
    }
    EXPECT_EQ(document.GetSolveCount(), 0);
    EXPECT_EQ(document.GetViewUpdateCount(), 1);
}

TEST(DocHolds, TheSymbolicHoldKeepsResultsFromBeingMarkedOrRecomputed) {
    ktDoc document;
    document.SetSymbolicHold(true);
    document.MarkSymbolicResultsPending();
    EXPECT_FALSE(document.AreSymbolicResultsPending());
    EXPECT_FALSE(document.Recompute(true));
    EXPECT_FALSE(document.UpdateSymbolicResults(true));
    document.SetSymbolicHold(false);
    document.MarkSymbolicResultsPending();
    EXPECT_TRUE(document.AreSymbolicResultsPending());
    // A solve that completes clears the pending mark.
    document.SolveAndRefresh(false);
    EXPECT_FALSE(document.AreSymbolicResultsPending());
}

}  // namespace test_doc_holds
}  // namespace qb
