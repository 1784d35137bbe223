/*
 * Follows a finished value from a background evaluation to the GUI thread and into the cache. An
 * evaluation reports to a poster, which queues an event for its target; the target sees it once
 * pending events are processed. The remaining tests cover the links of that path: values stored by
 * index, events that survive cloning, and indexes that stay unique when threads draw them at the
 * same time. The delivery test has to wait for the worker before it drains the queue.
 */
#include "doc/model/results/result_cache.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "doc/model/results/result_event.h"
#include "doc/model/results/tests/results_test_support.h"

namespace qb {
namespace test_result_cache {

class ResultDeliveryTest : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment_;
};

std::wstring ValueText(const ktResult& result) {
    return result.value.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

TEST_F(ResultDeliveryTest, CacheKeepsCompleteValuesByIndex) {
    ktResultCache cache;
    // The cache takes a hand-over made from the value, not the value itself, and a find builds a
    // complete result from it.
    cache.Store(5, ktValuePtr(std::wstring(L"x+1")).ToHandOver());
    const ktResult found = cache.Find(5);
    EXPECT_EQ(found.state, ktResult::kStateComplete);
    EXPECT_EQ(found.index, 5);
    // A cached result has no separate input, so source and value are one object.
    EXPECT_TRUE(found.source.SameObject(found.value));
    EXPECT_EQ(ValueText(found), ktValuePtr(std::wstring(L"x+1")).GetExpression().ToText(15));

    // A later value under the same index replaces the earlier.
    cache.Store(5, ktValuePtr(std::wstring(L"y")).ToHandOver());
    EXPECT_EQ(ValueText(cache.Find(5)), L"y");
    EXPECT_EQ(cache.Count(), 1u);

    // Each find is a value of its own.
    EXPECT_FALSE(cache.Find(5).value.SameObject(cache.Find(5).value));
}

TEST_F(ResultDeliveryTest, NoIndexIsNeverStoredNorFound) {
    ktResultCache cache;
    cache.Store(-1, ktValuePtr(std::wstring(L"x")).ToHandOver());
    EXPECT_EQ(cache.Count(), 0u);
    // -1 was refused by the store, 0 and 7 were not stored. A miss reports index -1, not the index
    // asked for, so callers can recognise it by index, state or empty value.
    for (const int index : {-1, 0, 7}) {
        const ktResult missing = cache.Find(index);
        EXPECT_EQ(missing.state, ktResult::kStateNone) << index;
        EXPECT_EQ(missing.index, -1) << index;
        EXPECT_FALSE(missing.value) << index;
    }
}

// Keeps the result events it receives on the GUI thread.
class RecordingTarget : public wxEvtHandler {
public:
    RecordingTarget() { Bind(ktEVT_RESULT_CHANGED, &RecordingTarget::OnResultChanged, this); }
    // The result is copied into the list because the event itself does not outlive its handling.
    void OnResultChanged(ktResultChangedEvent& event) { results.push_back(event.GetResult()); }
    std::vector<ktResult> results;
};

// What the event loop does between two idle times: every queued event is handled.
void DrainEvents() {
    // A failed ASSERT leaves only this helper, not the calling test. It guards the loop below,
    // which reads the application instance and runs until the queue is empty, including events
    // queued by handlers.
    ASSERT_NE(wxAppConsole::GetInstance(), nullptr);
    while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
}

TEST_F(ResultDeliveryTest, FinishedEvaluationsArriveAsEventsOnTheTarget) {
    RecordingTarget target;
    // Shared ownership: the evaluation uses the poster as its handler, while the test keeps its
    // own pointer to clear the target later.
    auto poster = std::make_shared<ktResultEventPoster>(&target);
    ktBackgroundEvaluate evaluation;
    evaluation.SetHandler(poster);
    evaluation.Start(ktValuePtr(std::wstring(L"x+x")), ktSimplifyOptions{75, 525, 0, 1, 0, 0});
    const ktResult direct = results_test_support::WaitForEnd(evaluation);
    // The checks below rely on the event having been queued by the time no evaluation is running.
    // Without this wait the queue could still be empty when it is drained.
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    EXPECT_TRUE(target.results.empty()) << "nothing is handled before the event loop runs";

    DrainEvents();
    ASSERT_EQ(target.results.size(), 1u);
    const ktResult& delivered = target.results[0];
    EXPECT_EQ(delivered.index, direct.index);
    EXPECT_EQ(delivered.state, ktResult::kStateComplete);
    EXPECT_EQ(ValueText(delivered), ValueText(direct));
    // The delivered value is equal in text but a separate object, so the receiver shares no value
    // object with the evaluation that produced it.
    EXPECT_FALSE(delivered.value.SameObject(direct.value));

    // Once the target is cleared (the document closes), nothing more is posted.
    poster->ClearTarget();
    evaluation.Start(ktValuePtr(std::wstring(L"y+y")), ktSimplifyOptions{75, 525, 0, 1, 0, 0});
    // Clearing the target stops delivery, not work: the evaluation still runs to completion.
    EXPECT_EQ(results_test_support::WaitForEnd(evaluation).state, ktResult::kStateComplete);
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    EXPECT_FALSE(wxAppConsole::GetInstance()->HasPendingEvents());
    EXPECT_EQ(target.results.size(), 1u);
}

TEST_F(ResultDeliveryTest, EventCopiesCarryIndexStateAndValue) {
    const ktResultChangedEvent event(4, ktResult::kStatePartial,
                                     ktValuePtr(std::wstring(L"a*b")).ToHandOver());
    // wxWidgets may clone an event to queue it, so a clone has to keep the derived type, the event
    // type and the payload. A clone sliced to a base class would fail the cast below.
    std::unique_ptr<wxEvent> clone(event.Clone());
    auto* copy = dynamic_cast<ktResultChangedEvent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEventType(), ktEVT_RESULT_CHANGED);
    const ktResult result = copy->GetResult();
    EXPECT_EQ(result.index, 4);
    EXPECT_EQ(result.state, ktResult::kStatePartial);
    EXPECT_TRUE(result.source.SameObject(result.value));
    EXPECT_EQ(ValueText(result), ktValuePtr(std::wstring(L"a*b")).GetExpression().ToText(15));

    // An empty hand-over is a valid payload and comes out as an empty value.
    const ktResultChangedEvent empty(-1, ktResult::kStateNone, ktValueHandOver());
    EXPECT_FALSE(empty.GetResult().value);
}

TEST_F(ResultDeliveryTest, IndexesAreUniqueAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    // Sized in full before the threads start, since they hold references to the inner lists. Each
    // thread writes to its own list, which leaves the source of the indexes as the thing they
    // share.
    std::vector<std::vector<ktResult>> results(kThreads, std::vector<ktResult>(kPerThread));
    std::vector<std::thread> threads;
    for (auto& list : results) {
        threads.emplace_back([&list] {
            for (ktResult& result : list) result.AssignNewIndex();
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<int> indexes;
    for (const auto& list : results) {
        for (const ktResult& result : list) indexes.insert(result.index);
    }
    // The set drops duplicates: 4 threads with 200 results each must leave 800 entries, and a
    // single index given twice would make it 799.
    EXPECT_EQ(indexes.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // The set is ordered, so its first entry is the smallest index. Negative ones are ruled out
    // because -1 marks a result without an index.
    EXPECT_GE(*indexes.begin(), 0);
}

}  // namespace test_result_cache
}  // namespace qb
