#pragma once

// Full expansion of an expression for the sum and product algebra: every node of the
// polynomial skeleton (sums, products, powers with positive integer exponents) is
// replaced bottom-up by its Expand, then the whole is simplified. The expression is
// copied first (CopyStructure), so no tree that shares its nodes is rewritten.

#include "engine/expr/sym_scalar.h"

namespace qb {

SymScalar ExpandedCopy(const SymScalar& x);

}  // namespace qb
