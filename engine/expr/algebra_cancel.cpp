#include "engine/expr/algebra_cancel.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

#include "engine/expr/algebra_bound_clock.h"

namespace qb {

namespace detail {
std::atomic<AlgebraCancel*> gAlgebraCancelMonitor{nullptr};
thread_local int32_t tPollsBeforeClock = std::numeric_limits<int32_t>::max();
}  // namespace detail

namespace {

// Reading the clock costs far more than a poll: it is read once every so many polls,
// which the traversals make far more often than once a millisecond.
constexpr int32_t kPollsBetweenClockReads = 1024;

using Clock = std::chrono::steady_clock;

std::atomic<AlgebraBoundClock> gBoundClock{AlgebraBoundClock::kWallTime};

thread_local bool tBoundActive = false;
thread_local Clock::time_point tDeadline;
// The clock of this thread's bounds, chosen when the outermost one starts, so nested
// bounds never compare the deadlines of two clocks.
thread_local bool tCountsWork = false;
// The counted clock of this thread: a tick for every poll made inside a bound.
thread_local Clock::time_point tWorkClock;
// The countdown as last set: the polls made since are it minus the countdown now.
thread_local int32_t tCountdownSet = 0;

void SetCountdown(int32_t polls) {
    detail::tPollsBeforeClock = polls;
    tCountdownSet = polls;
}

// Adds the polls made since the countdown was set to the counted clock.
void AdvanceWorkClock() {
    if (!tBoundActive || !tCountsWork) return;
    const int64_t polls = int64_t{tCountdownSet} - detail::tPollsBeforeClock;
    tWorkClock += kAlgebraWorkTick * polls;
    tCountdownSet = detail::tPollsBeforeClock;
}

Clock::time_point BoundClockNow() {
    AdvanceWorkClock();
    return tCountsWork ? tWorkClock : Clock::now();
}

}  // namespace

void SetAlgebraBoundClock(AlgebraBoundClock clock) {
    gBoundClock.store(clock, std::memory_order_relaxed);
}

AlgebraBoundClock AlgebraBoundClockInUse() { return gBoundClock.load(std::memory_order_relaxed); }

void detail::CheckAlgebraTimeBound() {
    if (!tBoundActive) {
        tPollsBeforeClock = std::numeric_limits<int32_t>::max();
        return;
    }
    if (BoundClockNow() >= tDeadline) {
        SetCountdown(0);  // every later poll in the scope throws too
        throw ScopedAlgebraTimeBound::Exceeded{};
    }
    SetCountdown(kPollsBetweenClockReads);
}

ScopedAlgebraTimeBound::ScopedAlgebraTimeBound(std::chrono::steady_clock::duration limit)
    : outerActive_(tBoundActive), outerDeadline_(tDeadline) {
    if (!outerActive_) {
        tCountsWork = gBoundClock.load(std::memory_order_relaxed) == AlgebraBoundClock::kCountedWork;
    }
    const auto deadline = BoundClockNow() + limit;
    tDeadline = outerActive_ ? std::min(deadline, outerDeadline_) : deadline;
    tBoundActive = true;
    SetCountdown(0);  // the first poll reads the clock
}

ScopedAlgebraTimeBound::~ScopedAlgebraTimeBound() {
    AdvanceWorkClock();  // the work done in this scope counts for the outer one
    tBoundActive = outerActive_;
    tDeadline = outerDeadline_;
    SetCountdown(0);
}

namespace {

// Serialises installers; the polling threads only read the atomic pointer.
std::mutex& InstallMutex() {
    static std::mutex mutex;
    return mutex;
}

// The handle that keeps the installed monitor alive. A monitor still installed at
// process exit is unpublished before it is released.
struct InstalledMonitor {
    CountedRef<AlgebraCancel> handle;
    ~InstalledMonitor() { detail::gAlgebraCancelMonitor.store(nullptr, std::memory_order_release); }
};

CountedRef<AlgebraCancel>& InstalledHandle() {
    static InstalledMonitor installed;
    return installed.handle;
}

}  // namespace

void SetAlgebraCancelMonitor(const CountedRef<AlgebraCancel>& monitor) {
    CountedRef<AlgebraCancel> previous;
    {
        std::lock_guard<std::mutex> lock(InstallMutex());
        CountedRef<AlgebraCancel>& installed = InstalledHandle();
        previous = installed;
        installed = monitor;
        detail::gAlgebraCancelMonitor.store(monitor.get(), std::memory_order_release);
    }
    // `previous` releases the former monitor here, after it is no longer published.
}

void ClearAlgebraCancelMonitor() { SetAlgebraCancelMonitor(CountedRef<AlgebraCancel>()); }

}  // namespace qb
