/*
 * Carries one evaluation at a time from request to result. Start ends the previous run, then
 * either stores a number at once or sends the expression as bytes through a new worker's input
 * slot. GetResult and the stop functions read the output slot back and keep a complete result in
 * stored_, which answers once no worker is held. The pass hook and angle mode are copied into a
 * worker at its start, so later changes reach only later runs.
 */
#include "doc/model/results/background_evaluate.h"

#include <atomic>
#include <mutex>
#include <system_error>

#include "doc/model/results/background_evaluate_thread.h"

namespace qb {

namespace {

std::atomic<int> g_documentAngleMode{0};
std::atomic<long long> g_stopTimeoutMs{10000};
std::atomic<bool> g_failThreadStarts{false};

std::mutex& PassHookMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(int)>& PassHookForTesting() {
    static std::function<void(int)> hook;
    return hook;
}

// Returns a copy made under the lock, so a worker calls its own hook without locking while a test
// replaces the shared one.
std::function<void(int)> CurrentPassHook() {
    std::lock_guard<std::mutex> lock(PassHookMutex());
    return PassHookForTesting();
}

std::chrono::steady_clock::time_point StopDeadline() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(g_stopTimeoutMs.load());
}

bool IsNumberExpression(const SymExpression& expression) {
    return expression.IsScalar() && expression.AsScalar()->IsNumber();
}

}  // namespace

ktBackgroundEvaluate::ktBackgroundEvaluate(bool angleFlag) : angleFlag_(angleFlag) {}

ktBackgroundEvaluate::~ktBackgroundEvaluate() { Stop(); }

void ktBackgroundEvaluate::Start(const ktValuePtr& expression, const ktSimplifyOptions& options) {
    Stop();
    // Must follow Stop, which can itself store the complete result of the run it ends; that old
    // value would otherwise answer for the new expression.
    stored_.reset();
    expression_ = expression;

    const SymExpression first = expression.GetExpression(ktValueObject::kRadianForm);
    if (first.IsEmpty()) return;
    if (IsNumberExpression(first)) {
        SetImmediateResult(expression);
        return;
    }
    StartWorker(expression, options);
}

void ktBackgroundEvaluate::StartWorker(const ktValuePtr& expression,
                                       const ktSimplifyOptions& options) {
    auto worker = std::make_shared<ktBackgroundEvaluateThread>(
        handler_, options, angleFlag_, g_documentAngleMode.load(), CurrentPassHook());
    ktResult request(expression, ktResult::kStateNone);
    request.AssignNewIndex();
    try {
        worker->InputSlot().Publish(expression.ToHandOver(), ktResult::kStateNone, request.index,
                                    nullptr);
        // Set before the launch: GetResult can then report the pending run's index, and a fast
        // worker's published index is not overwritten.
        worker->OutputSlot().SetIndex(request.index);
        if (g_failThreadStarts.load()) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        ktBackgroundEvaluateThread::Launch(worker);
    } catch (const std::exception&) {
        // No worker runs: the run ends at once with no value (never pending for
        // good), and the handler hears of it like of any other end.
        if (handler_) handler_->OnResult(request.index, ktResult::kStateNone, ktValueHandOver());
        return;
    }
    // Held only after a successful launch, so a non-null thread_ means there is a started worker
    // to stop.
    thread_ = std::move(worker);
}

void ktBackgroundEvaluate::Stop() { StopUntil(StopDeadline()); }

void ktBackgroundEvaluate::StopUntil(std::chrono::steady_clock::time_point deadline) {
    if (!thread_) return;
    // The local reference keeps the worker alive through the wait and the read, while the owner
    // already counts as idle.
    const std::shared_ptr<ktBackgroundEvaluateThread> worker = std::move(thread_);
    thread_.reset();
    worker->RequestStop();
    if (!worker->WaitUntilDone(deadline)) {
        // Given up: forget it without a result. The values this thread built go now,
        // so the worker never ends objects of this thread; the worker keeps its own
        // state alive until it ends.
        worker->OutputSlot().DropValues();
        worker->GiveUp();
        return;
    }
    worker->Join();
    try {
        // Read after the join, when nothing more can be published. A partial value, as from a stop
        // inside pass 2, is dropped and stored_ stays as it was.
        const ktResult published = worker->OutputSlot().Take();
        if (published.state == ktResult::kStateComplete) {
            stored_ = std::make_shared<ktResult>(published);
        }
    } catch (const std::exception&) {
        // Bytes that do not read back leave no result.
    }
}

void ktBackgroundEvaluate::StopMany(std::span<ktBackgroundEvaluate* const> evaluations) {
    for (ktBackgroundEvaluate* evaluation : evaluations) {
        if (evaluation != nullptr && evaluation->thread_) evaluation->thread_->RequestStop();
    }
    const auto deadline = StopDeadline();
    for (ktBackgroundEvaluate* evaluation : evaluations) {
        // The deadline is shared, yet a worker that finished in time is still joined and read
        // after it has passed, because the wait checks the done flag before giving up.
        if (evaluation != nullptr) evaluation->StopUntil(deadline);
    }
}

ktResult ktBackgroundEvaluate::GetResult() {
    ktResult result;
    if (thread_) {
        try {
            result = thread_->OutputSlot().Take();
            // Partial and empty results leave the worker held, so its slot answers again on the
            // next call.
            if (result.state == ktResult::kStateComplete) {
                // The run is over with this value: keep it before the worker goes. A
                // worker slow to end after publishing (starved under load) is given up
                // by the stop, and a given-up worker leaves nothing to read back.
                stored_ = std::make_shared<ktResult>(result);
                Stop();
            }
        } catch (const std::exception&) {
            Stop();
            result = ktResult();
        }
    } else if (stored_) {
        result = *stored_;
    }
    // The slot's source was rebuilt from bytes; callers get the owner's own expression instead,
    // including one set later by SetExpression.
    if (expression_) result.source = expression_;
    return result;
}

// Not a passive query: GetResult may store a complete result and join its worker on the way.
bool ktBackgroundEvaluate::IsInProgress() {
    const int state = GetResult().state;
    return state != ktResult::kStatePending && state != ktResult::kStateComplete;
}

void ktBackgroundEvaluate::SetImmediateResult(const ktValuePtr& value) {
    // Stops first, since the stop could otherwise overwrite the new value with the old run's
    // result.
    Stop();
    stored_ = std::make_shared<ktResult>(value, ktResult::kStateComplete);
}

void ktBackgroundEvaluate::SetAngleMode(int mode) { g_documentAngleMode.store(mode); }

int ktBackgroundEvaluate::GetAngleMode() { return g_documentAngleMode.load(); }

void ktBackgroundEvaluate::SetMaxConcurrentWorkers(int count) {
    ktBackgroundEvaluateThread::SetMaxConcurrent(count);
}

int ktBackgroundEvaluate::GetMaxConcurrentWorkers() {
    return ktBackgroundEvaluateThread::MaxConcurrent();
}

void ktBackgroundEvaluate::SetStopTimeout(std::chrono::milliseconds timeout) {
    g_stopTimeoutMs.store(timeout.count());
}

std::chrono::milliseconds ktBackgroundEvaluate::GetStopTimeout() {
    return std::chrono::milliseconds(g_stopTimeoutMs.load());
}

void ktBackgroundEvaluate::SetLowerWorkerPriority(bool lower) {
    ktBackgroundEvaluateThread::SetLowerPriority(lower);
}

int ktBackgroundEvaluate::GetLoweredPriorityCount() {
    return ktBackgroundEvaluateThread::LoweredPriorityCount();
}

void ktBackgroundEvaluate::SetPassHookForTesting(std::function<void(int)> hook) {
    std::lock_guard<std::mutex> lock(PassHookMutex());
    PassHookForTesting() = std::move(hook);
}

void ktBackgroundEvaluate::FailThreadStartsForTesting(bool fail) { g_failThreadStarts.store(fail); }

// Only raises a threshold and does not wait: if the next worker would be number 7, workers 0 to 6
// are cancelled.
void CancelAllEvaluations() { ktBackgroundEvaluateThread::CancelAll(); }

// Workers that were given up still count until their thread body ends.
int GetRunningEvaluationCount() { return ktBackgroundEvaluateThread::RunningCount(); }

}  // namespace qb
