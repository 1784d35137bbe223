#include "engine/expr/stack_depth.h"

#include <pthread.h>

#include <algorithm>

#include "engine/expr/algebra_exception.h"

namespace qb {

namespace detail {

thread_local uintptr_t tStackFloor = 0;

namespace {

// What must stay free below the deepest check: the frames between two checks (a
// printer's string building, a simplification rule's locals, sanitizer redzones) and
// the unwinding of the exception. A quarter of the stack, at most 1 MiB.
constexpr uintptr_t kMaxReserve = uintptr_t{1} << 20;

}  // namespace

uintptr_t ComputeStackFloor() noexcept {
    uintptr_t low = 0;
    uintptr_t size = 0;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* address = nullptr;
        size_t bytes = 0;
        if (pthread_attr_getstack(&attributes, &address, &bytes) == 0) {
            low = reinterpret_cast<uintptr_t>(address);
            size = bytes;
        }
        pthread_attr_destroy(&attributes);
    }
    if (size == 0) {
        // Unknown stack: assume 1 MiB below the current frame is ours.
        const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        size = uintptr_t{1} << 20;
        low = here > size ? here - size : 0;
    }
    tStackFloor = low + std::min(size / 4, kMaxReserve);
    return tStackFloor;
}

void ThrowStackDepthExceeded() { throw AlgebraException("expression nested too deeply"); }

}  // namespace detail

}  // namespace qb
