#pragma once

// The visitor that RValue::Decompose hands an expression to. Decompose tells the
// visitor how the expression splits: n times a rest (a product whose last factor is
// a small integer), a rest plus a last term (a sum), or not at all. The trigonometric
// angle expanders are such visitors.

#include <cstdint>

#include "engine/expr/expr_fwd.h"

namespace qb {

class DecompositionVisitor {
public:
    virtual ~DecompositionVisitor() = default;

    // The expression is count times rest (count >= 0).
    virtual SymScalar Multiple(const SymScalar& rest, int16_t count) = 0;
    // The expression is rest plus last.
    virtual SymScalar Pair(const SymScalar& rest, const SymScalar& last) = 0;
    // The expression does not split.
    virtual SymScalar Single(const SymScalar& whole) = 0;
};

}  // namespace qb
