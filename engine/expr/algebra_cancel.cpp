#include "engine/expr/algebra_cancel.h"

#include <mutex>

namespace qb {

namespace detail {
std::atomic<AlgebraCancel*> gAlgebraCancelMonitor{nullptr};
}  // namespace detail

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
