#pragma once

// SymbolicVariableProvider: the member of the constraint engine that hands out the
// symbols of a symbolic evaluation (free variables with the present numeric values of
// what they stand for, and intermediate variables that name long sub-expressions once
// so that later results stay small and shared).
//
// Header-only interface: the algebra layer calls the provider through it without
// linking the constraint engine.

#include <cstdint>

#include "engine/expr/sym_scalar.h"

namespace qb {

class SymbolicVariableProvider {
  public:
    virtual ~SymbolicVariableProvider() = default;

    // The expression itself when it is exactly the integer 0 or 1; otherwise a new
    // intermediate variable named phi with the next subscript, whose definition is
    // the expression and whose value is the expression's cached value. The flag is
    // stored in the intermediate variable node unchanged.
    virtual SymScalar MakeIntermediatePhi(const SymScalar& expression, int32_t flag) = 0;
};

}  // namespace qb
