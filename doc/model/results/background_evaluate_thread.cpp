#include "doc/model/results/background_evaluate_thread.h"

#include <optional>
#include <system_error>

#include "engine/expr/algebra_cancel.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qb {

namespace {

// The count of evaluations under way and the slots of the workers that simplify at
// once. Never destroyed: a worker given up at shut-down may still release its slot.
struct ktWorkerScheduler {
    std::mutex mutex;
    std::condition_variable slotFreed;
    int running = 0;  // started and not ended (waiting or simplifying)
    int active = 0;   // holding a slot
    int limit = 0;    // 0: the hardware concurrency
};

ktWorkerScheduler& WorkerScheduler() {
    static ktWorkerScheduler* scheduler = new ktWorkerScheduler;
    return *scheduler;
}

int EffectiveWorkerLimit(int limit) {
    if (limit > 0) return limit;
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

// The generation of the next worker and the generation below which workers are
// cancelled inside a pass. Written on the GUI thread, read by every worker.
std::atomic<int> g_workerGeneration{0};
std::atomic<int> g_cancelThreshold{0};
std::atomic<int> g_loweredPriorityCount{0};
std::atomic<bool> g_lowerWorkerPriority{true};

thread_local ktBackgroundEvaluateThread* t_currentWorker = nullptr;

// Dragging must stay smooth while results are simplified, so a worker asks for the
// lowest priority the system has (the idle class), or else the highest nice value.
// Answers whether the lowering took effect.
bool LowerCurrentThreadPriority() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) {
        int policy = 0;
        sched_param now{};
        if (pthread_getschedparam(pthread_self(), &policy, &now) == 0 && policy == SCHED_IDLE) {
            return true;
        }
    }
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    if (setpriority(PRIO_PROCESS, tid, 19) == 0) {
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, tid);
        return errno == 0 && nice == 19;
    }
#endif
    return false;
}

// Gives a worker that must stop its normal priority back, so that ending does not
// wait until the processors have nothing else to do. Best effort: a system that
// does not let the priority rise again leaves it low.
void RestoreThreadPriority(std::thread& thread) {
#if defined(__linux__)
    if (!thread.joinable()) return;
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(thread.native_handle(), SCHED_OTHER, &param);
#else
    (void)thread;
#endif
}

void RestoreCurrentThreadPriority() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
#endif
}

}  // namespace

// --- ktResultSlot ----------------------------------------------------------------------

ktResultSlot::ktResultSlot(int state) : result_(state) {}

void ktResultSlot::Publish(ktValueHandOver handOver, int state, int index,
                           ktBackgroundEvaluate::Handler* handler) {
    std::optional<ktValueHandOver> delivered;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handOver_ = std::move(handOver);
        result_.state = state;
        result_.index = index;
        // The private copy is made under the lock: the slot's buffers are counted
        // without atomics, and the owner may take them at any moment.
        if (handler != nullptr) delivered = handOver_.PrivateCopy();
    }
    if (delivered) {
        try {
            handler->OnResult(index, state, std::move(*delivered));
        } catch (...) {
            // A handler that cannot deliver loses only the notice: the owner still
            // reads the result from this slot.
        }
    }
}

ktResult ktResultSlot::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!handOver_.IsEmpty()) {
        const ktValueHandOver waiting = std::move(handOver_);
        handOver_ = ktValueHandOver();
        const ktValuePtr value(waiting);
        result_.value = value;
        if (!result_.source) result_.source = value;
    }
    return result_;
}

void ktResultSlot::SetIndex(int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    result_.index = index;
}

void ktResultSlot::DropValues() {
    std::lock_guard<std::mutex> lock(mutex_);
    result_.value.reset();
    result_.source.reset();
}

// --- ktBackgroundEvaluateThread -----------------------------------------------------------

ktBackgroundEvaluateThread::ktBackgroundEvaluateThread(
    std::shared_ptr<ktBackgroundEvaluate::Handler> handler, const ktSimplifyOptions& options,
    bool angleFlag, int angleMode, std::function<void(int)> passHook)
    : handler_(std::move(handler)),
      options_(options),
      input_(ktResult::kStateNone),
      output_(ktResult::kStatePending),
      generation_(g_workerGeneration.fetch_add(1)),
      angleFlag_(angleFlag),
      angleMode_(angleMode),
      passHook_(std::move(passHook)) {}

ktBackgroundEvaluateThread::~ktBackgroundEvaluateThread() {
    // The owner joins or detaches first; this only guards against a thread object
    // that would end the program when destroyed joinable.
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }
}

void ktBackgroundEvaluateThread::Launch(const std::shared_ptr<ktBackgroundEvaluateThread>& self) {
    ktWorkerScheduler& scheduler = WorkerScheduler();
    {
        std::lock_guard<std::mutex> lock(scheduler.mutex);
        ++scheduler.running;
    }
    try {
        self->thread_ = std::thread([self] { self->Run(); });
    } catch (...) {
        std::lock_guard<std::mutex> lock(scheduler.mutex);
        --scheduler.running;
        throw;
    }
}

void ktBackgroundEvaluateThread::RequestStop() {
    stop_.store(true);
    RestoreThreadPriority(thread_);
    ktWorkerScheduler& scheduler = WorkerScheduler();
    // Taking the lock orders the flag before a waiting worker's next look at it.
    { std::lock_guard<std::mutex> lock(scheduler.mutex); }
    scheduler.slotFreed.notify_all();
}

bool ktBackgroundEvaluateThread::WaitUntilDone(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(doneMutex_);
    return doneChanged_.wait_until(lock, deadline, [this] { return done_; });
}

void ktBackgroundEvaluateThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void ktBackgroundEvaluateThread::GiveUp() {
    if (thread_.joinable()) thread_.detach();
}

ktBackgroundEvaluateThread* ktBackgroundEvaluateThread::Current() { return t_currentWorker; }

bool ktBackgroundEvaluateThread::IsCancelled() const {
    if (stop_.load(std::memory_order_relaxed)) return true;
    return !outsidePass_ && generation_ < g_cancelThreshold.load(std::memory_order_relaxed);
}

void ktBackgroundEvaluateThread::CheckCancelled() const {
    if (IsCancelled()) throw AlgebraCancel::Exception{};
}

int ktBackgroundEvaluateThread::RunningCount() {
    ktWorkerScheduler& scheduler = WorkerScheduler();
    std::lock_guard<std::mutex> lock(scheduler.mutex);
    return scheduler.running;
}

void ktBackgroundEvaluateThread::CancelAll() { g_cancelThreshold.store(g_workerGeneration.load()); }

void ktBackgroundEvaluateThread::SetMaxConcurrent(int count) {
    ktWorkerScheduler& scheduler = WorkerScheduler();
    {
        std::lock_guard<std::mutex> lock(scheduler.mutex);
        scheduler.limit = count > 0 ? count : 0;
    }
    scheduler.slotFreed.notify_all();
}

int ktBackgroundEvaluateThread::MaxConcurrent() {
    ktWorkerScheduler& scheduler = WorkerScheduler();
    std::lock_guard<std::mutex> lock(scheduler.mutex);
    return EffectiveWorkerLimit(scheduler.limit);
}

int ktBackgroundEvaluateThread::LoweredPriorityCount() { return g_loweredPriorityCount.load(); }

void ktBackgroundEvaluateThread::SetLowerPriority(bool lower) { g_lowerWorkerPriority.store(lower); }

bool ktBackgroundEvaluateThread::WaitForSlot() {
    ktWorkerScheduler& scheduler = WorkerScheduler();
    std::unique_lock<std::mutex> lock(scheduler.mutex);
    scheduler.slotFreed.wait(lock, [&] {
        return stop_.load() || scheduler.active < EffectiveWorkerLimit(scheduler.limit);
    });
    if (stop_.load()) return false;
    ++scheduler.active;
    return true;
}

void ktBackgroundEvaluateThread::ReleaseSlot() {
    ktWorkerScheduler& scheduler = WorkerScheduler();
    {
        std::lock_guard<std::mutex> lock(scheduler.mutex);
        --scheduler.active;
    }
    scheduler.slotFreed.notify_all();
}

void ktBackgroundEvaluateThread::MarkDone() {
    {
        std::lock_guard<std::mutex> lock(doneMutex_);
        done_ = true;
    }
    doneChanged_.notify_all();
}

void ktBackgroundEvaluateThread::Run() {
    t_currentWorker = this;
    if (g_lowerWorkerPriority.load() && LowerCurrentThreadPriority()) {
        g_loweredPriorityCount.fetch_add(1);
        // A stop that came before the lowering found nothing to restore.
        if (stop_.load()) RestoreCurrentThreadPriority();
    }
    if (WaitForSlot()) {
        Evaluate();
        ReleaseSlot();
    } else {
        PublishEmpty();  // stopped while waiting for a slot
    }
    t_currentWorker = nullptr;
    {
        ktWorkerScheduler& scheduler = WorkerScheduler();
        std::lock_guard<std::mutex> lock(scheduler.mutex);
        --scheduler.running;
    }
    MarkDone();
}

void ktBackgroundEvaluateThread::Evaluate() {
    std::optional<ktResult> result;
    SymExpression expression;
    try {
        result = input_.Take();  // the value is rebuilt from bytes on this thread
        expression = result->value.GetExpression(ktValueObject::kRadianForm);
    } catch (...) {  // cancelled, or bytes that do not read back
        PublishEmpty();
        return;
    }
    if (expression.IsEmpty()) {
        PublishEmpty();
        return;
    }

    ktResult& r = *result;
    try {
        for (int pass = 0; pass < 5; ++pass) {
            r.value = ktValuePtr(std::make_shared<ktValueObject>(
                expression, r.value.GetAngleFlag(), ktValueObject::kRadianForm));
            if (!r.source) r.source = r.value;
            r.state = ktResult::kStatePartial;
            outsidePass_ = false;
            CheckCancelled();
            if (passHook_) passHook_(pass);
            if (SymExpressionObject* object = expression.MutableObject()) object->CopyStructure();
            expression = expression.Simplify(options_.complexityA, options_.complexityB,
                                             options_.Flags(), pass);
            outsidePass_ = true;
        }
        r.value = ktValuePtr(std::make_shared<ktValueObject>(expression, r.value.GetAngleFlag(),
                                                             ktValueObject::kRadianForm));
        if (!r.source) r.source = r.value;
        r.state = ktResult::kStateComplete;
    } catch (const AlgebraCancel::Exception&) {
        outsidePass_ = true;  // r keeps the value from before the interrupted pass
    } catch (...) {
        // An engine failure the stage did not absorb (a missing service, memory)
        // ends the run like a cancellation: the last completed pass is shown.
        outsidePass_ = true;
    }
    PublishFinal(r);
}

void ktBackgroundEvaluateThread::PublishFinal(const ktResult& result) {
    ktValueHandOver handOver;
    int state = result.state;
    int index = result.index;
    try {
        const ktValuePtr& value = result.value;
        value.SetAngleFlag(angleFlag_);
        // The document shows degrees: derive that form here rather than on the GUI
        // thread.
        if (angleMode_ == 1) (void)value.GetExpression(ktValueObject::kDegreeForm);
        handOver = value.ToHandOver();
    } catch (...) {  // cancelled while finishing, or the value cannot be written
        handOver = ktValueHandOver();
        state = ktResult::kStateNone;
        index = -1;
    }
    output_.Publish(std::move(handOver), state, index, handler_.get());
}

void ktBackgroundEvaluateThread::PublishEmpty() {
    output_.Publish(ktValueHandOver(), ktResult::kStateNone, -1, handler_.get());
}

}  // namespace qb
