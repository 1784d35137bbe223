#pragma once

// Cancellation of long computations. The application installs one process-wide
// monitor; the engine polls it whenever a traversal descends into the operands of a
// node and leaves the computation by throwing AlgebraCancel::Exception, which only
// the caller that started the computation (the background evaluation) catches.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "engine/expr/counted_ref.h"

namespace qb {

// A source of cancellation. IsCancelled is called on the polling (background)
// threads, so an implementation must be cheap and safe to call from any thread.
class AlgebraCancel : public RefCountObject {
public:
    // Thrown by CheckAlgebraCancel when the installed monitor asks to stop.
    struct Exception {};

    virtual bool IsCancelled() = 0;
};

// A bound on the time this thread may spend in a computation, set for a scope: past the
// deadline the polls throw Exceeded, which only the scope's owner catches (a stage of the
// staged simplification, which then keeps its input). Bounds nest: an inner bound never
// reaches past the outer one's deadline.
class ScopedAlgebraTimeBound {
public:
    struct Exceeded {};

    explicit ScopedAlgebraTimeBound(std::chrono::steady_clock::duration limit);
    ~ScopedAlgebraTimeBound();
    ScopedAlgebraTimeBound(const ScopedAlgebraTimeBound&) = delete;
    ScopedAlgebraTimeBound& operator=(const ScopedAlgebraTimeBound&) = delete;

private:
    bool outerActive_;
    std::chrono::steady_clock::time_point outerDeadline_;
};

namespace detail {
// Polls left before this thread reads the clock for its time bound.
extern thread_local int32_t tPollsBeforeClock;
// Reads the clock when a bound is set and throws ScopedAlgebraTimeBound::Exceeded past
// its deadline; otherwise sets the next countdown.
void CheckAlgebraTimeBound();
// The installed monitor, read by polling threads. The matching counted handle that
// keeps it alive is kept by the installer (see algebra_cancel.cpp).
extern std::atomic<AlgebraCancel*> gAlgebraCancelMonitor;
}  // namespace detail

// Installs the monitor (the handle's pointee gains a count) and releases the
// previous one. Installing a null handle is the same as ClearAlgebraCancelMonitor.
// Called on the main thread at start-up; no computation may be polling the monitor
// that is being replaced, since its release may delete it.
void SetAlgebraCancelMonitor(const CountedRef<AlgebraCancel>& monitor);

// Removes the installed monitor and releases it. Called on the main thread at
// shut-down, after the background computations have stopped.
void ClearAlgebraCancelMonitor();

// The installed monitor, or null.
inline AlgebraCancel* InstalledAlgebraCancelMonitor() {
    return detail::gAlgebraCancelMonitor.load(std::memory_order_acquire);
}

// Throws AlgebraCancel::Exception when a monitor is installed and answers that the
// computation is cancelled, and ScopedAlgebraTimeBound::Exceeded past this thread's time
// bound. One atomic load and a countdown when neither is set.
inline void CheckAlgebraCancel() {
    if (--detail::tPollsBeforeClock < 0) detail::CheckAlgebraTimeBound();
    AlgebraCancel* monitor = detail::gAlgebraCancelMonitor.load(std::memory_order_acquire);
    if (monitor != nullptr && monitor->IsCancelled()) throw AlgebraCancel::Exception{};
}

}  // namespace qb
