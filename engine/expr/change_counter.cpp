#include "engine/expr/change_counter.h"

namespace qb::detail {

constinit thread_local uint32_t tChangeCounter = 0;

}  // namespace qb::detail
