#pragma once

// Stack safety of the recursive tree operations. Printers, copies, comparisons,
// expansion, simplification and the traversals recurse once per level of the tree,
// and a tree built through the API can be far deeper than the thread's stack allows.
// Each of them calls CheckStackDepth where it descends into operands: when less than a
// reserve of the calling thread's stack is left, it throws AlgebraException (the
// operation fails cleanly, as for any other limit) instead of letting the stack
// overflow. The check measures the stack actually left rather than counting levels,
// so it holds whatever the frame sizes (optimised, debug or sanitizer builds) and on
// threads with smaller stacks.
//
// Destruction never needs it: nodes are released through a work list (RValue::Destroy).

#include <cstdint>

namespace qb {

namespace detail {
// The lowest stack address the checked operations may reach on this thread: the
// thread's stack end plus the reserve. Computed on first use.
extern thread_local uintptr_t tStackFloor;
uintptr_t ComputeStackFloor() noexcept;
[[noreturn]] void ThrowStackDepthExceeded();
}  // namespace detail

// Throws AlgebraException("expression nested too deeply") when the calling thread's
// stack is nearly used up. A few instructions otherwise.
inline void CheckStackDepth() {
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    uintptr_t floor = detail::tStackFloor;
    if (floor == 0) floor = detail::ComputeStackFloor();
    if (here < floor) detail::ThrowStackDepthExceeded();
}

}  // namespace qb
