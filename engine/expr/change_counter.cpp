/*
 * Defines both per-thread counters; constinit rules out dynamic initialization.
 */
#include "engine/expr/change_counter.h"

namespace qb::detail {

constinit thread_local uint32_t tChangeCounter = 0;
constinit thread_local int32_t tInertMarkCounter = 0;

}  // namespace qb::detail
