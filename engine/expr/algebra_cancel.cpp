#include "engine/expr/algebra_cancel.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace qb {

namespace detail {
std::atomic<AlgebraCancel*> gAlgebraCancelMonitor{nullptr};
thread_local int32_t tPollsBeforeClock = std::numeric_limits<int32_t>::max();
}  // namespace detail

namespace {

// Reading the clock costs far more than a poll: it is read once every so many polls,
// which the traversals make far more often than once a millisecond.
constexpr int32_t kPollsBetweenClockReads = 1024;

thread_local bool tBoundActive = false;
thread_local std::chrono::steady_clock::time_point tDeadline;

}  // namespace

void detail::CheckAlgebraTimeBound() {
    if (!tBoundActive) {
        tPollsBeforeClock = std::numeric_limits<int32_t>::max();
        return;
    }
    if (std::chrono::steady_clock::now() >= tDeadline) {
        tPollsBeforeClock = 0;  // every later poll in the scope throws too
        throw ScopedAlgebraTimeBound::Exceeded{};
    }
    tPollsBeforeClock = kPollsBetweenClockReads;
}

ScopedAlgebraTimeBound::ScopedAlgebraTimeBound(std::chrono::steady_clock::duration limit)
    : outerActive_(tBoundActive), outerDeadline_(tDeadline) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    tDeadline = outerActive_ ? std::min(deadline, outerDeadline_) : deadline;
    tBoundActive = true;
    detail::tPollsBeforeClock = 0;  // the first poll reads the clock
}

ScopedAlgebraTimeBound::~ScopedAlgebraTimeBound() {
    tBoundActive = outerActive_;
    tDeadline = outerDeadline_;
    detail::tPollsBeforeClock = 0;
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
