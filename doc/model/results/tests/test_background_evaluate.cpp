/*
 * Exercises background evaluation through its whole life: immediate results, runs on a worker,
 * stopping, cancelling, giving up, queueing and restarting. A pass hook runs on the worker, and
 * gates inside it hold the worker at a known pass while the test thread looks at the evaluation.
 * Results are seen by two routes, polling the evaluation and recording what the handler is given,
 * and the two may differ after a stop. Expected texts come from running the same simplification
 * passes on the test thread. Hook, timeout, worker limit and angle mode are process-wide, so the
 * fixture resets them after each test.
 */
#include "doc/model/results/background_evaluate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "cmake/sanitizer_build.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/algebra_cancel.h"

namespace qb {
namespace test_background_evaluate {

using results_test_support::Gate;
using results_test_support::RecordingHandler;
using results_test_support::WaitForEnd;
using results_test_support::WaitForNoRunningEvaluations;
using Clock = std::chrono::steady_clock;

// The full substitution with the default complexity.
ktSimplifyOptions DefaultSimplifyOptions() {
    // The limits follow the rule for substituting intermediate variables at the default complexity
    // of 15: 5 x 15 = 75 and 35 x 15 = 525.
    ktSimplifyOptions options;
    options.complexityA = 75;
    options.complexityB = 525;
    options.substituteIntermediate = 1;
    return options;
}

// The text the worker's first `passes` passes make of the text, computed here.
std::wstring TextAfterPasses(const std::wstring& text, int passes) {
    SymExpression expression = ktValuePtr(text).GetExpression(ktValueObject::kRadianForm);
    const ktSimplifyOptions options = DefaultSimplifyOptions();
    // Passes are numbered from 0, as in the hook: a count of 2 runs pass 0 and pass 1, and a count
    // of 0 leaves the expression unsimplified.
    for (int pass = 0; pass < passes; ++pass) {
        expression.MutableObject()->CopyStructure();
        expression = expression.Simplify(options.complexityA, options.complexityB, options.Flags(),
                                         pass);
    }
    return expression.ToText(15);
}

// Comparing printed radian forms lets a value made on a worker be checked against one computed
// separately, with no object shared between them.
std::wstring ResultText(const ktResult& result) {
    return result.value.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// Mathematically this is 4ab + 1, so the passes have visible work to do, and the variables a and b
// keep it from being a plain number that needs no worker.
const wchar_t kSymbolicText[] = L"(a+b)^2-(a-b)^2+sin(a)^2+cos(a)^2";

// Hooks capture gates of the test body by reference, and TearDown runs after those locals are
// gone. A test must therefore open its gates and end its workers before its body returns.
class BackgroundEvaluateTest : public ::testing::Test {
protected:
    // Puts the process-wide settings back and waits last, so that a worker left behind fails the
    // test that started it instead of disturbing the next one.
    void TearDown() override {
        ktBackgroundEvaluate::SetPassHookForTesting(nullptr);
        ktBackgroundEvaluate::FailThreadStartsForTesting(false);
        ktBackgroundEvaluate::SetMaxConcurrentWorkers(0);
        ktBackgroundEvaluate::SetStopTimeout(std::chrono::seconds(10));
        ktBackgroundEvaluate::SetAngleMode(0);
        EXPECT_TRUE(WaitForNoRunningEvaluations()) << "a worker outlived its test";
    }

    // As a member it is built before the test body and destroyed after TearDown, so the toolkit
    // and the configuration still exist while TearDown waits for workers.
    results_test_support::ResultsEnvironment environment_;
};

TEST_F(BackgroundEvaluateTest, NumberIsCompleteAtOnceWithoutAWorker) {
    ktBackgroundEvaluate evaluation;
    const ktValuePtr number(std::wstring(L"2.5"));
    evaluation.Start(number, DefaultSimplifyOptions());
    EXPECT_FALSE(evaluation.HasWorker());
    const ktResult result = evaluation.GetResult();
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    // Index -1 marks a result that no run produced; runs that go to a worker get indexes from 0
    // up.
    EXPECT_EQ(result.index, -1);
    // The very same object comes back, which shows that a plain number is passed through without
    // being simplified.
    EXPECT_TRUE(result.value.SameObject(number));
}

TEST_F(BackgroundEvaluateTest, EmptyExpressionStartsNothing) {
    ktBackgroundEvaluate evaluation;
    evaluation.Start(ktValuePtr(), DefaultSimplifyOptions());
    EXPECT_FALSE(evaluation.HasWorker());
    const ktResult result = evaluation.GetResult();
    EXPECT_EQ(result.state, ktResult::kStateNone);
    EXPECT_FALSE(result.source);
}

TEST_F(BackgroundEvaluateTest, SymbolicValueGoesFromPendingToCompleteOnAWorker) {
    auto handler = std::make_shared<RecordingHandler>();
    Gate gate;
    std::atomic<std::thread::id> workerId{};
    // Blocking pass 0 makes the pending state certain to be seen; without the gate a fast worker
    // could finish before the first GetResult.
    ktBackgroundEvaluate::SetPassHookForTesting([&](int pass) {
        if (pass == 0) {
            workerId = std::this_thread::get_id();
            gate.Wait();
        }
    });
    // Declared after the gate and the thread id that the hook uses, so it is destroyed before
    // them.
    ktBackgroundEvaluate evaluation;
    evaluation.SetHandler(handler);
    const ktValuePtr source{std::wstring(kSymbolicText)};
    evaluation.Start(source, DefaultSimplifyOptions());

    const ktResult pending = evaluation.GetResult();
    EXPECT_EQ(pending.state, ktResult::kStatePending);
    EXPECT_GE(pending.index, 0);
    EXPECT_TRUE(pending.source.SameObject(source));
    gate.Open();

    const ktResult complete = WaitForEnd(evaluation);
    EXPECT_EQ(complete.state, ktResult::kStateComplete);
    EXPECT_EQ(complete.index, pending.index);
    // A run that is left alone makes five passes, so the expected text is that of passes 0 to 4.
    EXPECT_EQ(ResultText(complete), TextAfterPasses(kSymbolicText, 5));
    EXPECT_NE(workerId.load(), std::this_thread::get_id());
    EXPECT_FALSE(evaluation.HasWorker()) << "a complete run is joined and kept";

    // The handler heard exactly once, with the same index and value.
    ASSERT_TRUE(handler->WaitForCount(1));
    const auto deliveries = handler->Take();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].index, pending.index);
    EXPECT_EQ(deliveries[0].state, ktResult::kStateComplete);
    // The delivered hand-over is wrapped in a result again so that both values are turned into
    // text in the same way.
    EXPECT_EQ(ResultText(ktResult(ktValuePtr(deliveries[0].handOver), 3)), ResultText(complete));
}

TEST_F(BackgroundEvaluateTest, StoppingGivesTheStoppedState) {
    auto handler = std::make_shared<RecordingHandler>();
    Gate entered;
    // The pass polls like engine code that runs for ever.
    ktBackgroundEvaluate::SetPassHookForTesting([&](int) {
        entered.Open();
        // The loop has no exit of its own: the worker can leave it only when CheckAlgebraCancel
        // does not return because a stop was requested.
        for (;;) {
            CheckAlgebraCancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ktBackgroundEvaluate evaluation;
    evaluation.SetHandler(handler);
    evaluation.Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
    // Waiting until the hook is entered makes sure that Stop meets a worker inside a pass and not
    // one that has yet to begin.
    ASSERT_TRUE(entered.WaitFor(std::chrono::seconds(30)));
    evaluation.Stop();
    EXPECT_FALSE(evaluation.HasWorker());
    // The owner forgets a stopped run and reads no result, while the handler below is still told
    // of the partial value.
    EXPECT_EQ(evaluation.GetResult().state, ktResult::kStateNone);
    ASSERT_TRUE(handler->WaitForCount(1));
    EXPECT_EQ(handler->Take()[0].state, ktResult::kStatePartial)
        << "stopped inside a pass: the handler sees how far it came";
}

TEST_F(BackgroundEvaluateTest, StartingAgainStopsTheFirstRunWhichStillReports) {
    auto handler = std::make_shared<RecordingHandler>();
    Gate entered;
    ktBackgroundEvaluate::SetPassHookForTesting([&](int) {
        entered.Open();
        for (;;) {
            CheckAlgebraCancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ktBackgroundEvaluate evaluation;
    evaluation.SetHandler(handler);
    evaluation.Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
    // The index is read before the restart, since afterwards GetResult speaks of the second run
    // only.
    const int firstIndex = evaluation.GetResult().index;
    ASSERT_TRUE(entered.WaitFor(std::chrono::seconds(30)));

    // The endless hook is removed before the second start so that the new run can finish; the
    // first worker is already inside the loop and leaves it when Start stops it.
    ktBackgroundEvaluate::SetPassHookForTesting(nullptr);
    evaluation.Start(ktValuePtr(std::wstring(L"x+x")), DefaultSimplifyOptions());
    const ktResult second = WaitForEnd(evaluation);
    EXPECT_EQ(second.state, ktResult::kStateComplete);
    EXPECT_GT(second.index, firstIndex);

    ASSERT_TRUE(handler->WaitForCount(2));
    const auto deliveries = handler->Take();
    // The order is fixed as well: the second run begins only after the first was stopped, so the
    // partial delivery comes before the complete one.
    EXPECT_EQ(deliveries[0].index, firstIndex);
    EXPECT_EQ(deliveries[0].state, ktResult::kStatePartial);
    EXPECT_EQ(deliveries[1].index, second.index);
    EXPECT_EQ(deliveries[1].state, ktResult::kStateComplete);
}

TEST_F(BackgroundEvaluateTest, CancelAllInsideAPassKeepsTheValueFromBeforeThatPass) {
    // The first pass does the visible work here, so cancelling inside it shows the
    // raw expression; inside the third pass, the second pass's result.
    ASSERT_NE(TextAfterPasses(kSymbolicText, 0), TextAfterPasses(kSymbolicText, 1));
    // The number of the cancelled pass equals the number of passes finished before it: 0 expects
    // the raw text, 2 expects the text after passes 0 and 1.
    for (const int cancelledPass : {0, 2}) {
        Gate inPass;
        Gate cancelled;
        ktBackgroundEvaluate::SetPassHookForTesting([&](int pass) {
            if (pass != cancelledPass) return;
            inPass.Open();
            cancelled.Wait();
            CheckAlgebraCancel();  // the next check point of engine code
        });
        ktBackgroundEvaluate evaluation;
        evaluation.Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
        ASSERT_TRUE(inPass.WaitFor(std::chrono::seconds(30)));

        // The cancel is issued while the worker waits at the gate. Opening the gate first would
        // let the worker reach its check before there was anything to cancel, and the run would go
        // on.
        CancelAllEvaluations();
        cancelled.Open();
        const ktResult partial = WaitForEnd(evaluation);
        EXPECT_EQ(partial.state, ktResult::kStatePartial) << cancelledPass;
        EXPECT_EQ(ResultText(partial), TextAfterPasses(kSymbolicText, cancelledPass)) << cancelledPass;
    }

    // An evaluation started after the command runs to the end.
    ktBackgroundEvaluate::SetPassHookForTesting(nullptr);
    // The cancel command must not stick: it applies to the evaluations running when it is given.
    ktBackgroundEvaluate later;
    later.Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
    EXPECT_EQ(WaitForEnd(later).state, ktResult::kStateComplete);
}

TEST_F(BackgroundEvaluateTest, WorkerThatIgnoresItsStopIsGivenUpAfterTheTimeout) {
    auto handler = std::make_shared<RecordingHandler>();
    Gate entered;
    Gate release;
    // A short timeout keeps the test quick; the standard ten seconds would be waited out in full,
    // because this worker does not react to the stop.
    ktBackgroundEvaluate::SetStopTimeout(std::chrono::milliseconds(200));
    ktBackgroundEvaluate::SetPassHookForTesting([&](int pass) {
        if (pass != 0) return;
        entered.Open();
        release.Wait();  // deaf to the stop flag
    });
    int index = -1;
    {
        // The inner scope ends the evaluation while both gates live on outside it, since the
        // abandoned worker is still waiting on one of them.
        ktBackgroundEvaluate evaluation;
        evaluation.SetHandler(handler);
        evaluation.Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
        index = evaluation.GetResult().index;
        ASSERT_TRUE(entered.WaitFor(std::chrono::seconds(30)));

        const auto before = Clock::now();
        evaluation.Stop();
        const auto waited = Clock::now() - before;
        // The lower bound sits a little under the 200 ms timeout to allow for timer tolerance; the
        // upper bound only shows that the wait was limited.
        EXPECT_GE(waited, std::chrono::milliseconds(150));
        EXPECT_LT(waited, std::chrono::seconds(5));
        EXPECT_FALSE(evaluation.HasWorker());
        EXPECT_EQ(evaluation.GetResult().state, ktResult::kStateNone);
    }  // the owner goes while its given-up worker still runs
    EXPECT_EQ(GetRunningEvaluationCount(), 1);
    release.Open();
    // The deliveries are taken only after the worker has ended, otherwise its late report could be
    // missed.
    ASSERT_TRUE(WaitForNoRunningEvaluations());
    // What the worker still published reached the handler only.
    const auto deliveries = handler->Take();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].index, index);
    // A stopped run must not report itself as complete, even though the hook returned normally
    // once its gate opened.
    EXPECT_NE(deliveries[0].state, ktResult::kStateComplete);
}

// Holds the worker inside the delivery of its complete result: the value is published,
// but the worker has not ended, as when a starved worker is slow to finish.
class HoldingHandler : public ktBackgroundEvaluate::Handler {
public:
    // States other than complete pass straight through. For a complete one the worker opens the
    // first gate to tell the test where it is, then stays inside this call until the second gate
    // opens.
    void OnResult(int /*index*/, int state, ktValueHandOver /*handOver*/) override {
        if (state != ktResult::kStateComplete) return;
        delivering.Open();
        release.Wait();
    }

    Gate delivering;
    Gate release;
};

TEST_F(BackgroundEvaluateTest, CompleteResultStaysWhenItsWorkerIsGivenUpWhileEnding) {
    auto handler = std::make_shared<HoldingHandler>();
    // Reading the complete result waits for the worker to end, so this timeout bounds how long the
    // first GetResult below can take.
    ktBackgroundEvaluate::SetStopTimeout(std::chrono::milliseconds(200));
    {
        ktBackgroundEvaluate evaluation;
        evaluation.SetHandler(handler);
        evaluation.Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
        ASSERT_TRUE(handler->delivering.WaitFor(std::chrono::seconds(30)));

        // Taking the complete result stops the worker, which does not end in time.
        const ktResult first = evaluation.GetResult();
        ASSERT_EQ(first.state, ktResult::kStateComplete);
        // The worker is still blocked in the handler, yet the evaluation has already let go of it
        // after the timeout.
        EXPECT_FALSE(evaluation.HasWorker());

        // Every later reading (a repaint, a save) still has that value.
        const ktResult again = evaluation.GetResult();
        EXPECT_EQ(again.state, ktResult::kStateComplete);
        EXPECT_EQ(again.index, first.index);
        EXPECT_EQ(ResultText(again), TextAfterPasses(kSymbolicText, 5));
        EXPECT_FALSE(evaluation.IsInProgress());
    }
    // The worker has to be let out of the handler here, or the wait that follows would run to its
    // limit.
    handler->release.Open();
    ASSERT_TRUE(WaitForNoRunningEvaluations());
}

TEST_F(BackgroundEvaluateTest, ThreadThatCannotStartEndsEmptyNotPending) {
    auto handler = std::make_shared<RecordingHandler>();
    ktBackgroundEvaluate::FailThreadStartsForTesting(true);
    ktBackgroundEvaluate evaluation;
    evaluation.SetHandler(handler);
    evaluation.Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
    EXPECT_FALSE(evaluation.HasWorker());
    EXPECT_EQ(evaluation.GetResult().state, ktResult::kStateNone);
    EXPECT_EQ(GetRunningEvaluationCount(), 0);
    // No waiting is needed: without a worker thread the handler is called during Start, on the
    // test thread.
    const auto deliveries = handler->Take();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].state, ktResult::kStateNone);
    // The run had received its index before the thread failed to start, so the handler can tell
    // which run ended empty.
    EXPECT_GE(deliveries[0].index, 0);
}

TEST_F(BackgroundEvaluateTest, ClosingManyRunningEvaluationsReturnsAtOnce) {
    constexpr int kCount = 40;
    // Under the sanitizers forty workers on a loaded machine take seconds to unwind: the
    // stop waits as much longer as the budget below is.
    ktBackgroundEvaluate::SetStopTimeout(std::chrono::duration_cast<std::chrono::milliseconds>(
        sanitizer_build::TimeBudget(ktBackgroundEvaluate::GetStopTimeout())));
    ktBackgroundEvaluate::SetPassHookForTesting([](int) {
        for (;;) {
            CheckAlgebraCancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::unique_ptr<ktBackgroundEvaluate>> evaluations;
    // The evaluations outnumber the cores of many machines, so some workers may still be queued
    // when the stop comes; both kinds have to end.
    for (int i = 0; i < kCount; ++i) {
        evaluations.push_back(std::make_unique<ktBackgroundEvaluate>());
        evaluations.back()->Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
    }
    EXPECT_EQ(GetRunningEvaluationCount(), kCount) << "waiting workers count as running";

    // StopMany gets plain pointers and the vector above keeps ownership, so the evaluations can
    // still be queried after the stop.
    std::vector<ktBackgroundEvaluate*> all;
    for (const auto& evaluation : evaluations) all.push_back(evaluation.get());
    const auto before = Clock::now();
    ktBackgroundEvaluate::StopMany(all);
    // The fault is a stop that waits the stop timeout, once for a worker given up or once
    // for each worker in turn: the bound is nine tenths of one timeout, so that a give-up
    // still fails, and forty workers unwinding at the lowest priority on a machine loaded
    // several times over (which took three and a half seconds) still pass.
    EXPECT_LT(Clock::now() - before, 0.9 * std::chrono::duration<double>(ktBackgroundEvaluate::GetStopTimeout()));
    // Every worker was joined: none outlives its owner.
    EXPECT_EQ(GetRunningEvaluationCount(), 0);
    for (const auto& evaluation : evaluations) {
        EXPECT_FALSE(evaluation->HasWorker());
        EXPECT_EQ(evaluation->GetResult().state, ktResult::kStateNone);
    }
}

TEST_F(BackgroundEvaluateTest, WorkerLimitQueuesEvaluationsAndStopReachesTheQueue) {
    ktBackgroundEvaluate::SetMaxConcurrentWorkers(1);
    EXPECT_EQ(ktBackgroundEvaluate::GetMaxConcurrentWorkers(), 1);
    Gate firstEntered;
    Gate release;
    std::atomic<int> passesEntered{0};
    ktBackgroundEvaluate::SetPassHookForTesting([&](int pass) {
        // Only entries into pass 0 are counted, so the counter tells how many runs have begun.
        // fetch_add returns the old value: the first run sees 0 and blocks, later runs see 1 or
        // more and go on.
        if (pass == 0 && passesEntered.fetch_add(1) == 0) {
            firstEntered.Open();
            release.Wait();
        }
    });
    ktBackgroundEvaluate first;
    ktBackgroundEvaluate queued;
    first.Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
    ASSERT_TRUE(firstEntered.WaitFor(std::chrono::seconds(30)));
    queued.Start(ktValuePtr(std::wstring(kSymbolicText)), DefaultSimplifyOptions());
    // The pause gives a wrongly admitted second worker time to reach pass 0 and raise the counter
    // to 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(passesEntered.load(), 1) << "the second waits for the only slot";
    EXPECT_EQ(queued.GetResult().state, ktResult::kStatePending);

    queued.Stop();  // never started: stops at once
    EXPECT_EQ(queued.GetResult().state, ktResult::kStateNone);

    // A queued evaluation starts when the slot frees.
    ktBackgroundEvaluate next;
    // Started while the first run still holds the only slot, so it has to queue and can complete
    // only after the gate opens.
    next.Start(ktValuePtr(std::wstring(L"x+x")), DefaultSimplifyOptions());
    release.Open();
    EXPECT_EQ(WaitForEnd(first).state, ktResult::kStateComplete);
    EXPECT_EQ(WaitForEnd(next).state, ktResult::kStateComplete);
}

TEST_F(BackgroundEvaluateTest, StopAndRestartFromTheMainThreadWhileWorkersRun) {
    constexpr int kEvaluations = 6;
    const std::wstring texts[] = {kSymbolicText, L"x+x", L"(x+1)^3-x^3", L"sin(t)^2+cos(t)^2"};
    std::vector<std::unique_ptr<ktBackgroundEvaluate>> evaluations;
    auto handler = std::make_shared<RecordingHandler>();
    for (int i = 0; i < kEvaluations; ++i) {
        // Indexes 0, 2 and 4 get the constructor flag that the degree test below also sets, so
        // both kinds of evaluation are mixed.
        evaluations.push_back(std::make_unique<ktBackgroundEvaluate>(i % 2 == 0));
        evaluations.back()->SetHandler(handler);
    }
    for (int round = 0; round < 25; ++round) {
        for (int i = 0; i < kEvaluations; ++i) {
            ktBackgroundEvaluate& evaluation = *evaluations[static_cast<std::size_t>(i)];
            // Over successive rounds one evaluation goes through start, start again, stop and
            // read. Evaluation 0, for example, starts in rounds 0 and 1, stops in round 2 and is
            // read in round 3, while its neighbours are one step ahead.
            switch ((round + i) % 4) {
                case 0:
                case 1:
                    evaluation.Start(ktValuePtr(texts[(round + i) % 4]), DefaultSimplifyOptions());
                    break;
                case 2:
                    evaluation.Stop();
                    break;
                default:
                    (void)evaluation.GetResult();
                    break;
            }
        }
    }
    // Each ends with one last start whose result is complete and right.
    for (int i = 0; i < kEvaluations; ++i) {
        evaluations[static_cast<std::size_t>(i)]->Start(ktValuePtr(texts[1]), DefaultSimplifyOptions());
    }
    for (const auto& evaluation : evaluations) {
        const ktResult result = WaitForEnd(*evaluation);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        // The text shows that the value belongs to the last start; a leftover from an earlier run
        // of another expression would differ.
        EXPECT_EQ(ResultText(result), TextAfterPasses(texts[1], 5));
    }
    evaluations.clear();
    EXPECT_EQ(GetRunningEvaluationCount(), 0);
}

TEST_F(BackgroundEvaluateTest, WorkersRunAtLoweredPriority) {
    const int before = ktBackgroundEvaluate::GetLoweredPriorityCount();
    ktBackgroundEvaluate evaluation;
    evaluation.Start(ktValuePtr(std::wstring(L"x+x")), DefaultSimplifyOptions());
    EXPECT_EQ(WaitForEnd(evaluation).state, ktResult::kStateComplete);
    // The counter is shared by the whole process and keeps its value between tests, so only the
    // difference is checked: one start, one worker, one more.
    EXPECT_EQ(ktBackgroundEvaluate::GetLoweredPriorityCount(), before + 1);
}

TEST_F(BackgroundEvaluateTest, DegreeModeDerivesTheDegreeFormOnTheWorker) {
    auto handler = std::make_shared<RecordingHandler>();
    ktBackgroundEvaluate::SetAngleMode(1);
    ktBackgroundEvaluate angle(true);
    angle.SetHandler(handler);
    // The 0*x term brings in a variable and vanishes on simplification; what remains is pi/4 +
    // pi/4 = pi/2, which is 90 degrees.
    angle.Start(ktValuePtr(std::wstring(L"pi/4+pi/4+0*x")), DefaultSimplifyOptions());
    const ktResult result = WaitForEnd(angle);
    ASSERT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_TRUE(result.value.GetAngleFlag());
    SymExpression first;
    SymExpression second;
    result.value.GetStoredForms(first, second);
    // Asserted before the text is read, because the second form is filled only when a degree form
    // was derived.
    ASSERT_FALSE(second.IsEmpty()) << "the degree form came with the bytes";
    EXPECT_EQ(second.ToText(15), L"90");
    ASSERT_TRUE(handler->WaitForCount(1));
    // The handler's copy must carry the degree form too, so a receiver does not have to derive it
    // again.
    EXPECT_NE(handler->Take()[0].handOver.second.get(), nullptr);
}

}  // namespace test_background_evaluate
}  // namespace qb
