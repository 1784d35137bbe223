#pragma once

// ktBackgroundEvaluate: the evaluation object every item with a symbolic value owns.
// Start hands the raw expression to a worker thread that runs up to five staged
// simplification passes on its own copy and publishes exactly one result, at its
// end: complete (state 3) after the fifth pass, partial (state 2, the value before
// the interrupted pass) when cancelled inside a pass, empty (state 0) when stopped
// while waiting, preparing or finishing. GetResult tells the current state at any
// moment without waiting for a running worker. The handler set with SetHandler
// receives the final result on the worker thread.
//
// Threads. The GUI thread calls every member. A worker runs only its thread body
// and the engine code it calls, on a value rebuilt from bytes (see
// ktValueHandOver). Worker state and handler are shared-owned by the owner and the
// worker, so a worker the owner gives up (after the bounded wait of Stop) is
// detached, never deleted while it runs; what it still publishes reaches only the
// handler. At most GetMaxConcurrentWorkers workers simplify at once; the others
// wait for a slot (a stop reaches them there too).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "doc/model/results/result.h"
#include "doc/model/results/value_hand_over.h"
#include "doc/model/results/value_object.h"

namespace qb {

class ktBackgroundEvaluateThread;

// The options every pass of one evaluation gets: the two complexity limits of the
// partial substitution, the assumptions switch and the substitute-intermediate
// switch (which chooses the full substitution), two more bytes that stay 0.
struct ktSimplifyOptions {
    int32_t complexityA = 0;
    int32_t complexityB = 0;
    uint8_t useAssumptions = 0;
    uint8_t substituteIntermediate = 0;
    uint8_t reserved1 = 0;
    uint8_t reserved2 = 0;

    // The flag word of the staged simplification: the assumptions switch in the low
    // byte, the substitution switch in the next.
    int32_t Flags() const {
        return int32_t{useAssumptions} | (int32_t{substituteIntermediate} << 8) |
               (int32_t{reserved1} << 16) | (int32_t{reserved2} << 24);
    }
};

class ktBackgroundEvaluate {
public:
    // Receives the one result of every worker, on the worker thread. The record's
    // buffers are private to this call: an implementation may move them on to
    // another thread (and must copy nothing it keeps on this one).
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void OnResult(int index, int state, ktValueHandOver handOver) = 0;
    };

    // The value of an angle (angle and direction measures) converts between radians
    // and degrees.
    explicit ktBackgroundEvaluate(bool angleFlag = false);
    ktBackgroundEvaluate(const ktBackgroundEvaluate&) = delete;
    ktBackgroundEvaluate& operator=(const ktBackgroundEvaluate&) = delete;
    // Stop, then releases everything.
    virtual ~ktBackgroundEvaluate();

    void SetHandler(std::shared_ptr<Handler> handler) { handler_ = std::move(handler); }
    bool GetAngleFlag() const { return angleFlag_; }
    void SetAngleFlag(bool angle) { angleFlag_ = angle; }

    // Ends a previous run, then: nothing for an empty expression; a number is
    // complete at once (no thread); anything else gets a new result index and a
    // worker. The document-wide angle mode is read now, not by the worker.
    void Start(const ktValuePtr& expression, const ktSimplifyOptions& options);
    // Stops the worker and joins it; a complete result it had published is kept.
    // A worker still running after the stop timeout is given up (see above).
    void Stop();
    // The current state: pending with the run's index while the worker runs, its
    // published result once it has ended, the kept result when idle; the source is
    // the expression last started. Joins a worker only once it has completed.
    ktResult GetResult();
    // Stop, then the value is the complete result (index -1).
    void SetImmediateResult(const ktValuePtr& value);
    // True while a worker is held (running, waiting or ended but not yet joined).
    bool HasWorker() const { return thread_ != nullptr; }
    // The latest result is neither under way (pending) nor complete: never computed,
    // stopped or cut short, so the value still has to be (re)computed.
    bool IsInProgress();
    // The expression last started or stored; empty before the first.
    const ktValuePtr& GetExpression() const { return expression_; }
    // Keeps a new expression as the source of the current result without starting a run
    // (a measurement that recomputed its symbolic value while the kept result is still
    // good, so that a later restart evaluates the current form).
    void SetExpression(const ktValuePtr& expression) { expression_ = expression; }

    // Stops many evaluations together: every stop flag is set first, then each
    // worker is joined, all within one stop timeout. Closing a document uses it so
    // that its N evaluations never wait N timeouts one after another.
    static void StopMany(std::span<ktBackgroundEvaluate* const> evaluations);

    // --- Process-wide settings ------------------------------------------------------
    // The document-wide angle mode (0 radians, 1 degrees): in degrees the worker
    // also computes the degree form of its result. Read by Start.
    static void SetAngleMode(int mode);
    static int GetAngleMode();
    // The number of workers that simplify at once; 0 or less means the hardware
    // concurrency. Waiting workers start when a slot frees.
    static void SetMaxConcurrentWorkers(int count);
    static int GetMaxConcurrentWorkers();
    // How long Stop waits for a worker before giving it up (10 s unless changed).
    static void SetStopTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds GetStopTimeout();
    // Workers run at the lowest priority so that dragging stays smooth; a stop
    // gives a worker its normal priority back so that it ends promptly. Switching
    // the lowering off (for measurements) affects workers started afterwards.
    static void SetLowerWorkerPriority(bool lower);
    // Workers whose priority was lowered, since start (the operating system may
    // refuse; the worker then runs at normal priority).
    static int GetLoweredPriorityCount();

    // --- Test seams ------------------------------------------------------------------
    // Called on the worker at the start of every pass with the pass number (0 to 4),
    // inside the pass: a test slows a pass down or blocks it. Taken by Start.
    static void SetPassHookForTesting(std::function<void(int)> hook);
    // While set, starting a worker thread fails as when the system has no thread
    // left to give.
    static void FailThreadStartsForTesting(bool fail);

private:
    // Stops the worker, waiting for it until the deadline.
    void StopUntil(std::chrono::steady_clock::time_point deadline);
    void StartWorker(const ktValuePtr& expression, const ktSimplifyOptions& options);

    bool angleFlag_ = false;
    ktValuePtr expression_;
    std::shared_ptr<Handler> handler_;
    std::shared_ptr<ktResult> stored_;
    std::shared_ptr<ktBackgroundEvaluateThread> thread_;
};

// Every evaluation started before this call stops at its next check point inside a
// pass (the "CALC_STOP" command); later ones are not affected.
void CancelAllEvaluations();
// Evaluations started and not yet ended (waiting for a slot or simplifying).
int GetRunningEvaluationCount();

}  // namespace qb
