#pragma once

// The engine's change counter. Every expression node caches its numeric value with
// the counter value at which it was computed; a node whose stamp differs from the
// counter is stale. The counter is raised once per injection of variable values
// for an evaluation and once per construction of a conservative traversal, which
// also uses it as its pass number (visited nodes carry the pass in their stamp).
//
// One counter per thread: the background evaluation threads work on their own
// copies of the expressions, and a per-thread counter keeps "current while the
// stamp equals the counter" true within each evaluation without any locking.
// The counter wraps around (2^32 raises); a wrapped stamp can at worst make a node
// that was not touched for 2^32 raises look current.

#include <cstdint>

namespace qb {

namespace detail {
extern constinit thread_local uint32_t tChangeCounter;
extern constinit thread_local int32_t tInertMarkCounter;
}  // namespace detail

// The calling thread's counter value.
inline int32_t ChangeCounter() noexcept { return static_cast<int32_t>(detail::tChangeCounter); }

// Raises the calling thread's counter by one and returns the new value.
inline int32_t AdvanceChangeCounter() noexcept {
    return static_cast<int32_t>(++detail::tChangeCounter);
}

// A fresh marker for the inert wrappers of one rewrite (the first is 1). Per
// thread, like the change counter, so that concurrent evaluations never share one.
inline int32_t NextInertMarker() noexcept { return ++detail::tInertMarkCounter; }

}  // namespace qb
