#pragma once

// Small expression helpers shared by the polynomial routines: the expression
// services applied to a copy of a handle, so that the caller's handle stays as it is.

#include <cstdint>

#include "engine/algebra/morpher.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/rvalue.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/big_integer.h"

namespace qb::polynomial_support {

// The node simplification of s (a new handle; s's own tree is not rewritten).
using ::qb::Simplified;

// The expansion of a private copy of s (with the expansion's operand limit).
inline SymScalar Expanded(SymScalar s) { return s.Expand(); }

// A copy of s with its interior unshared.
inline SymScalar Canonical(SymScalar s) {
    s.CopyStructure();
    return s;
}

inline SymScalar IntegerOf(const BigInteger& n) { return SymScalar(new RVInteger(n)); }
inline SymScalar IntegerOf(uint32_t n) {
    return SymScalar(new RVInteger(BigInteger(static_cast<int32_t>(n))));
}

}  // namespace qb::polynomial_support
