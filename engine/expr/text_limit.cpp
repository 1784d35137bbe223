#include "engine/expr/text_limit.h"

#include "engine/expr/algebra_exception.h"

namespace qb::detail {

thread_local std::size_t tTextLimit = kDefaultTextLimit;

void ThrowTextTooLong() { throw AlgebraException("expression too large to print"); }

}  // namespace qb::detail
