/*
 * Checks symbolic results from the measure that asks for them to the document that caches them.
 * Most tests build a segment of length 5 with two distance measures, one evaluated symbolically by
 * a background worker and one read as a plain number. Ending the hold solves the document and
 * starts the worker; its outcome returns as a queued event, so nothing arrives until the test
 * drains the queue. The tests then look at values, indexes, view updates and names. Workers must
 * have ended before a test is over, since they run beside it.
 */
#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "cmake/sanitizer_build.h"
#include "doc/items/values/distance.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/algebra_cancel.h"

namespace qb {
namespace test_doc_results {

// Handles every queued event, as the event loop does between two idle times.
void DrainEvents() {
    while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
}

s_point At(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

// Reads the number behind an exact value. The scalar is evaluated afresh first, so the number
// follows the present coordinates and not an earlier evaluation.
double NumberOf(const ktResult& result) {
    SymScalar value = result.GetValue().GetExpression().AsScalar();
    value.Reevaluate();
    return value.Value().GetValue();
}

std::wstring TextOf(const ktResult& result) {
    return result.GetValue().GetExpression().ToText(15);
}

// A segment AB drawn and measured in one step, as the add actions do it: engine objects
// first, then the items entered in the document's item set under a hold.
struct MeasuredSegment {
    HBGObject a;
    HBGObject b;
    std::shared_ptr<ktPoint> first;
    std::shared_ptr<ktPoint> second;
    std::shared_ptr<ktLineSegment> segment;
    // Evaluated by a worker, so its result is complete only after events have been handled.
    std::shared_ptr<ktDistanceMeasure> symbolic;
    // Gives its number at once and never has a worker in these tests.
    std::shared_ptr<ktDistanceMeasure> real;
};

class DocResultsTest : public ::testing::Test {
protected:
    // Runs after the test's own documents are gone and before environment_ is destroyed, so a
    // worker still running at this point was left behind by its document. The hook is taken out
    // first, as it may refer to variables of the finished test.
    ~DocResultsTest() override {
        ktBackgroundEvaluate::SetPassHookForTesting(nullptr);
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations()) << "a worker outlived its test";
    }

    MeasuredSegment AddMeasuredSegment(ktDoc& document) {
        MeasuredSegment figure;
        ktDoc::CommandScope step(&document, wxS("Add Distance Measure"));
        // Declared after the step so that it ends before it: the solve that closes the hold still
        // happens inside the command.
        ktDoc::UpdateLock hold(&document);
        constraint_engine& engine = *document.GetEngine();
        // With the points at (0, 0) and (3, 4) the length is exactly 5 and the midpoint is (1.5,
        // 2), the numbers the tests rely on.
        figure.a = engine.AddPoint(SymScalar(HBReal(0)), SymScalar(HBReal(0)), true);
        figure.b = engine.AddPoint(SymScalar(HBReal(3)), SymScalar(HBReal(4)), true);
        figure.first = std::make_shared<ktPoint>(figure.a);
        figure.second = std::make_shared<ktPoint>(figure.b);
        figure.segment = std::make_shared<ktLineSegment>(engine.AddSegment(figure.a, figure.b, true));
        ktDocItemSet& items = *document.GetItemSet();
        items.Insert(figure.first);
        items.Insert(figure.second);
        items.InsertWithParents(figure.segment, {figure.first, figure.second});
        figure.symbolic = std::make_shared<ktDistanceMeasure>(
            document.MakeResultRecord(ktResultOptions()), figure.first, figure.second,
            ktItemSymbolicResult::kSymbolicMode);
        figure.real = std::make_shared<ktDistanceMeasure>(
            document.MakeResultRecord(ktResultOptions()), figure.first, figure.second,
            ktItemSymbolicResult::kRealMode);
        for (const auto& measure : {figure.symbolic, figure.real}) {
            // Gives both measures the same attachment before they are entered, so the label of the
            // real one can later be checked against the midpoint.
            measure->SetAttachMode(ktAttachedItem::kConstantDistance, false);
            items.Insert(measure);
        }
        // Marked while the hold is still in force; the solve at its end sees the mark and starts
        // the symbolic measure.
        document.MarkSymbolicResultsPending();
        // Keeps the step when the scope closes. The locals end on return, so the caller already
        // finds the document solved.
        step.SetDiscard(false);
        return figure;
    }

    // Drains the event queue until the measure's evaluation is no longer under way
    // (bounded: a worker that never ends fails the test).
    static ktResult WaitForEnd(ktDistanceMeasure& measure) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        ktResult result;
        for (;;) {
            // The worker's outcome arrives as an event, so the queue has to be served inside the
            // loop; merely sleeping would wait until the deadline.
            DrainEvents();
            measure.GetResult(result, 0);
            if (result.state != ktResult::kStatePending) break;
            // On a timeout the result goes back still pending, and the caller's check of its state
            // then fails.
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::yield();
        }
        // The measure can report its end a little before the worker is gone. Waiting and draining
        // once more keeps late events out of the caller's later counts.
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        DrainEvents();
        return result;
    }

    // Drags the point's engine object as the drag action does, under a hold.
    static void Drag(ktDoc& document, const HBGObject& point, double dx, double dy) {
        ktDoc::UpdateLock hold(&document);
        constraint_engine& engine = *document.GetEngine();
        // The marks choose what DragSelection moves. They are cleared again below, so that the
        // next operation does not find the point still marked.
        engine.MarkForRemoval(point);
        ASSERT_TRUE(engine.DragSelection(s_vector(HBReal(dx), HBReal(dy))));
        engine.ClearRemovalMarks();
    }

    results_test_support::ResultsEnvironment environment_;
};

TEST_F(DocResultsTest, MeasuredSegmentShowsItsLengthAndEvaluatesTheExactDistance) {
    ktDoc document;
    const MeasuredSegment figure = AddMeasuredSegment(document);
    // Puts the label on the segment's midpoint; the drag test uses the same placement to see
    // whether it follows.
    figure.real->MoveAttachedTo(At(1.5, 2), false);

    ktResult real;
    figure.real->GetResult(real, 0);
    EXPECT_EQ(real.state, ktResult::kStateComplete);
    EXPECT_NEAR(NumberOf(real), 5.0, 1e-9);
    EXPECT_FALSE(figure.real->GetEvaluation().HasWorker()) << "real mode starts nothing";

    ktResult started;
    figure.symbolic->GetResult(started, 0);
    // Pending at the measure means waiting to be started, whereas the pending state of a result
    // means that a worker is busy. Here the first is over, whatever the second says.
    EXPECT_FALSE(figure.symbolic->IsPending()) << "the solve after the step started it";
    // An index of -1 stands for no evaluation. The number given at the start must come back with
    // the finished result, as it is also the key in the document's cache.
    ASSERT_NE(started.index, -1);

    // Read before the events are drained, so that the increase can be put down to the arriving
    // result.
    const int viewUpdates = document.GetViewUpdateCount();
    const ktResult done = WaitForEnd(*figure.symbolic);
    ASSERT_EQ(done.state, ktResult::kStateComplete);
    EXPECT_EQ(done.index, started.index);
    EXPECT_NEAR(NumberOf(done), 5.0, 1e-9);
    EXPECT_GT(document.GetViewUpdateCount(), viewUpdates) << "the finished result redrew the views";

    // The same value the engine's own simplification gives for its exact distance.
    ktBackgroundEvaluate reference;
    // Uses the options the generator builds from default result options, as for the measure. With
    // other options the same distance could come out in another form and the texts would differ.
    reference.Start(ktValuePtr(SymExpression(document.GetEngine()->MeasureDistance(figure.a, figure.b))),
                    ktResultGenerator::BuildSimplifyOptions(ktResultOptions()));
    const ktResult expected = results_test_support::WaitForEnd(reference);
    ASSERT_EQ(expected.state, ktResult::kStateComplete);
    EXPECT_EQ(TextOf(done), TextOf(expected));

    // The document cached it under its index.
    const ktResult cached = document.GetCachedResult(done.index);
    EXPECT_EQ(cached.state, ktResult::kStateComplete);
    EXPECT_EQ(TextOf(cached), TextOf(done));
}

TEST_F(DocResultsTest, DragMovesTheNumberAtOnceAndOnlyANewStructureReevaluates) {
    ktDoc document;
    const MeasuredSegment figure = AddMeasuredSegment(document);
    figure.real->MoveAttachedTo(At(1.5, 2), false);
    const ktResult first = WaitForEnd(*figure.symbolic);
    ASSERT_EQ(first.state, ktResult::kStateComplete);

    // Moves B from (3, 4) to (4, 4). The length becomes the root of 32, about 5.657, and the
    // midpoint moves from (1.5, 2) to (2, 2).
    Drag(document, figure.b, 1, 0);
    ktResult real;
    figure.real->GetResult(real, 0);
    EXPECT_NEAR(NumberOf(real), std::sqrt(32.0), 1e-9) << "B is at (4, 4)";
    const s_point label = figure.real->GetAttachedPosition(false);
    EXPECT_NEAR(label.x.GetValue(), 2.0, 1e-9) << "the label stays on the moved midpoint";
    EXPECT_NEAR(label.y.GetValue(), 2.0, 1e-9);

    EXPECT_FALSE(figure.symbolic->GetEvaluation().HasWorker()) << "a drag restarts nothing";
    EXPECT_FALSE(document.HasStaleSymbolicResults());
    ktResult afterDrag;
    figure.symbolic->GetResult(afterDrag, 0);
    // The same index and text show that the exact expression was kept: a drag changes the
    // coordinates but not how the distance is built from them.
    EXPECT_EQ(afterDrag.index, first.index);
    EXPECT_EQ(TextOf(afterDrag), TextOf(first));

    // A constraint changes the figure's structure: the exact distance is asked again.
    {
        ktDoc::UpdateLock hold(&document);
        // Ties the distance to the symbol d with the value 5. The solve at the end of the hold
        // then asks for the exact distance again, which is now simply d.
        ASSERT_TRUE(document.GetEngine()->AddDistanceHandle(figure.a, figure.b,
                                                            SymScalar(L"d", HBReal(5))));
    }
    const ktResult second = WaitForEnd(*figure.symbolic);
    ASSERT_EQ(second.state, ktResult::kStateComplete);
    // A new evaluation gets a new index, so it cannot overwrite the earlier value in the cache.
    EXPECT_NE(second.index, first.index);
    EXPECT_EQ(TextOf(second), L"d");
    EXPECT_EQ(document.GetCachedResult(first.index).state, ktResult::kStateComplete)
        << "the earlier value stays cached";
}

TEST_F(DocResultsTest, OnlyCompleteResultsAreCachedButEveryResultRedraws) {
    ktDoc document;
    const ktValuePtr value(std::wstring(L"x+1"));
    const struct {
        int index;
        int state;
        // To be cached, a result must be complete and have an index: the last case is complete but
        // has -1, and is shown without being stored.
        bool cached;
    } cases[] = {{7, ktResult::kStatePartial, false}, {8, ktResult::kStateNone, false},
                 {9, ktResult::kStateComplete, true}, {-1, ktResult::kStateComplete, false}};
    for (const auto& c : cases) {
        const int views = document.GetViewUpdateCount();
        // The queue takes ownership of the event. The value is handed over separately for each
        // case, so the loop can use it again.
        document.QueueEvent(new ktResultChangedEvent(c.index, c.state, value.ToHandOver()));
        EXPECT_EQ(document.GetViewUpdateCount(), views) << "nothing before the event loop";
        DrainEvents();
        EXPECT_EQ(document.GetViewUpdateCount(), views + 1) << c.index;
        // Asking for an index that was not stored is allowed and gives a result whose state is not
        // complete.
        EXPECT_EQ(document.GetCachedResult(c.index).state == ktResult::kStateComplete, c.cached)
            << c.index;
    }
    // A later value under the same index replaces the earlier.
    document.QueueEvent(new ktResultChangedEvent(9, ktResult::kStateComplete,
                                                 ktValuePtr(std::wstring(L"y")).ToHandOver()));
    DrainEvents();
    EXPECT_EQ(TextOf(document.GetCachedResult(9)), L"y");
    // One entry in all: the second value for 9 replaced the first, and the cases that were not to
    // be cached added nothing.
    EXPECT_EQ(document.GetResultCache().Count(), 1u);
}

TEST_F(DocResultsTest, OutputNamesAreUniqueAndRenamesRespectTheNamesInUse) {
    ktDoc document;
    const MeasuredSegment figure = AddMeasuredSegment(document);
    const std::wstring symbolicName = figure.symbolic->GetResultGenerator().GetOutputName().GetText();
    const std::wstring realName = figure.real->GetResultGenerator().GetOutputName().GetText();
    EXPECT_FALSE(symbolicName.empty());
    EXPECT_NE(symbolicName, realName);

    // Clears the modified mark left by adding the figure, so the check after the rename shows the
    // rename's own effect.
    document.Modify(false);
    EXPECT_TRUE(document.RenameResult(figure.symbolic, wxS("r")));
    EXPECT_EQ(figure.symbolic->GetResultGenerator().GetOutputName().GetText(), L"r");
    EXPECT_TRUE(document.IsModified());
    ktResult result;
    figure.symbolic->GetResult(result, 0);
    EXPECT_EQ(result.name.GetText(), L"r");

    const struct {
        const wchar_t* name;
        const char* why;
    } refused[] = {{L"r", "its own name"}, {L"", "an empty name"}, {L"A", "a point's name"}};
    for (const auto& c : refused) {
        // Asking for the name it already has counts as refused too, so false does not always mean
        // that another item holds the name.
        EXPECT_FALSE(document.RenameResult(figure.symbolic, wxString(c.name))) << c.why;
    }
    EXPECT_FALSE(document.RenameResult(figure.real, wxS("r"))) << "held by the other measure";
    EXPECT_EQ(figure.real->GetResultGenerator().GetOutputName().GetText(), realName);

    // The old name is free again, and items without a result rename their object.
    EXPECT_TRUE(document.GetResultManager()->ReserveName(HBName(symbolicName)));
    // A point has no result to name, so the request goes to its engine object, as the next check
    // shows.
    EXPECT_TRUE(document.RenameResult(figure.first, wxS("P")));
    EXPECT_EQ(figure.a.GetNameText(), L"P");
    // An expired reference is answered with false.
    EXPECT_FALSE(document.RenameResult(ktItemWeakRef(), wxS("q")));
    EXPECT_FALSE(document.RenameInExpressions(wxS("r"), wxS("s"))) << "no expression uses it";
}

TEST_F(DocResultsTest, TheDocumentsSizeLevelDecidesWhatIsTooBigForTheCanvas) {
    ktDoc document;
    const MeasuredSegment figure = AddMeasuredSegment(document);
    // The value has to be complete first, as its size is what the level is compared with.
    ASSERT_EQ(WaitForEnd(*figure.symbolic).state, ktResult::kStateComplete);
    // The same finished value is too big at level 0 and fits at level 6, so the choice is made
    // when the result is read and not when it is evaluated.
    for (const auto& [level, tooBig] : {std::pair{0, true}, std::pair{6, false}}) {
        document.SetResultSizeLevel(level);
        ktResult result;
        figure.symbolic->GetResult(result, 0);
        EXPECT_EQ(result.options.TooBig, tooBig) << level;
    }
    // The reset names no document: the level outlasts this one, and later tests in the same
    // process would otherwise start with 6.
    ktDoc::ResetResultSizeLevelForTesting();
}

TEST_F(DocResultsTest, ForcedUpdateRestartsEveryMeasureAndFindingChangesNothing) {
    ktDoc document;
    const MeasuredSegment figure = AddMeasuredSegment(document);
    const ktResult first = WaitForEnd(*figure.symbolic);
    ASSERT_EQ(first.state, ktResult::kStateComplete);
    EXPECT_FALSE(document.HasStaleSymbolicResults());
    EXPECT_FALSE(document.UpdateSymbolicResults(false)) << "nothing is stale";

    // Makes the result stale by hand, without any change to the figure, so that looking for stale
    // results and updating them can be tested apart.
    figure.symbolic->SetPending();
    EXPECT_TRUE(document.HasStaleSymbolicResults());
    EXPECT_TRUE(figure.symbolic->IsPending()) << "finding only looks";
    EXPECT_FALSE(figure.symbolic->GetEvaluation().HasWorker());

    EXPECT_TRUE(document.UpdateSymbolicResults(true));
    const ktResult again = WaitForEnd(*figure.symbolic);
    // The restart shows in the new index alone, as the unchanged figure yields the same text.
    EXPECT_NE(again.index, first.index);
    EXPECT_EQ(TextOf(again), TextOf(first));
}

TEST_F(DocResultsTest, ClosingADocumentStopsItsEvaluationsAndDeliversNothing) {
    // Declared before the document so that it outlives it; the worker opens it through a
    // reference.
    results_test_support::Gate entered;
    // Keeps the worker busy for good. The loop has no exit of its own, so it ends only when
    // CheckAlgebraCancel leaves it by an exception after a stop was asked for.
    ktBackgroundEvaluate::SetPassHookForTesting([&](int) {
        entered.Open();
        for (;;) {
            CheckAlgebraCancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    auto document = std::make_unique<ktDoc>();
    const MeasuredSegment figure = AddMeasuredSegment(*document);
    // Makes sure that the worker is really inside the loop. Closing earlier could stop it before
    // it had begun and would test nothing.
    ASSERT_TRUE(entered.WaitFor(std::chrono::seconds(30)));
    ASSERT_TRUE(figure.symbolic->GetEvaluation().HasWorker());

    const auto start = std::chrono::steady_clock::now();
    // The figure still shares ownership of the measures, so they outlive the document. The stop
    // must therefore come from closing the document and not from the destruction of a measure.
    document.reset();
    // Under the sanitizers the budget stays below the time a stop waits before it gives a
    // worker up, so that a give-up still fails.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::min(sanitizer_build::TimeBudget(std::chrono::seconds(5)),
                       0.9 * std::chrono::duration<double>(ktBackgroundEvaluate::GetStopTimeout())));
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    // An event queued now would be addressed to a document that no longer exists.
    EXPECT_FALSE(wxAppConsole::GetInstance()->HasPendingEvents()) << "no event is made for a closed document";
}

}  // namespace test_doc_results
}  // namespace qb
