#pragma once

// The worker side of a background evaluation: the two result slots through which
// the owner and the worker exchange values as bytes, and the worker itself
// (ktBackgroundEvaluateThread), its thread body, and the process-wide counters that
// the cancellation monitor and the owners read.
//
// Only ktBackgroundEvaluate and ktBackgroundEvaluateCancel use this header.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "doc/model/results/background_evaluate.h"

namespace qb {

// One direction of the exchange between owner and worker. The lock guards the
// record and the result; it is never held while the handler runs, and no thread
// holds two slot locks at once.
class ktResultSlot {
public:
    // The slot's result starts in the given state. Built on the GUI thread (the
    // result's options come from the defaults).
    explicit ktResultSlot(int state);

    // Replaces the record with the value's bytes and copies the state and index
    // into the slot's result (its other fields stay). With a handler, the handler
    // then receives a private copy of the record, outside the lock.
    void Publish(ktValueHandOver handOver, int state, int index,
                 ktBackgroundEvaluate::Handler* handler);
    // When bytes are waiting, builds the value from them on the calling thread and
    // stores it as the result's value (and source when that is empty); then a copy
    // of the result.
    ktResult Take();
    void SetIndex(int index);
    // Drops the values this slot built, on the calling thread (an owner giving its
    // worker up drops what it built before the worker may end the slot elsewhere).
    void DropValues();

private:
    std::mutex mutex_;
    ktValueHandOver handOver_;
    ktResult result_;
};

class ktBackgroundEvaluateThread {
public:
    ktBackgroundEvaluateThread(std::shared_ptr<ktBackgroundEvaluate::Handler> handler,
                               const ktSimplifyOptions& options, bool angleFlag, int angleMode,
                               std::function<void(int)> passHook);
    ktBackgroundEvaluateThread(const ktBackgroundEvaluateThread&) = delete;
    ktBackgroundEvaluateThread& operator=(const ktBackgroundEvaluateThread&) = delete;
    // The owner joins or detaches the thread before it lets go.
    ~ktBackgroundEvaluateThread();

    // Starts the thread (which holds `self` until it ends). Throws std::system_error
    // when no thread can be made; the evaluation counts as running only on success.
    static void Launch(const std::shared_ptr<ktBackgroundEvaluateThread>& self);

    // Sets the stop flag and wakes the worker if it waits for a slot.
    void RequestStop();
    // Waits until the worker has published and ended its work, at most until the
    // deadline; true when it has.
    bool WaitUntilDone(std::chrono::steady_clock::time_point deadline);
    void Join();
    // Gives a worker that did not stop in time up: detaches its thread.
    void GiveUp();

    // The worker running on the calling thread, or null on any other thread.
    static ktBackgroundEvaluateThread* Current();
    // The cancellation rule: stopped, or started before the last CancelAllEvaluations
    // while inside a pass.
    bool IsCancelled() const;

    ktResultSlot& InputSlot() { return input_; }
    ktResultSlot& OutputSlot() { return output_; }

    // Process-wide state.
    static int RunningCount();
    static void CancelAll();
    static void SetMaxConcurrent(int count);
    static int MaxConcurrent();
    static int LoweredPriorityCount();
    static void SetLowerPriority(bool lower);

private:
    void Run();
    // The body proper: passes, then the one publication.
    void Evaluate();
    void PublishFinal(const ktResult& result);
    // Throws the engine's cancel exception when the monitor would answer true.
    void CheckCancelled() const;
    void PublishEmpty();
    bool WaitForSlot();
    void ReleaseSlot();
    void MarkDone();

    std::shared_ptr<ktBackgroundEvaluate::Handler> handler_;
    ktSimplifyOptions options_;
    ktResultSlot input_;
    ktResultSlot output_;
    std::atomic<bool> stop_{false};
    // Written and read by the worker alone (through the monitor on its own thread).
    bool outsidePass_ = true;
    const int generation_;
    const bool angleFlag_;
    const int angleMode_;
    std::function<void(int)> passHook_;

    std::thread thread_;
    std::mutex doneMutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
};

}  // namespace qb
