/*
 * Keeps each thread's print limit, by default the largest size_t, and throws the refusal.
 */
#include "engine/expr/text_limit.h"

#include <limits>

#include "engine/expr/algebra_exception.h"

namespace qb::detail {

thread_local std::size_t tTextLimit = std::numeric_limits<std::size_t>::max();

void ThrowTextTooLong() { throw AlgebraException("expression too large to print"); }

}  // namespace qb::detail
