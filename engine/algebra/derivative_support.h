#pragma once

// The derivative of an expression node with respect to a variable, with fresh
// dependency marks. Node derivatives answer 0 at once for a node marked independent
// of the variable (MarkDependence), and the marks stay on the nodes from whatever
// variable was marked last; this entry point clears every mark in the tree
// (ClearDependenciesFunctional), marks the tree for this variable and then asks the
// root for its derivative. Unlike SymScalar::Differentiate it takes the expression as
// it is: nothing is simplified and no intermediate-variable definition is evaluated.

#include <cstdint>

#include "engine/expr/sym_scalar.h"

namespace qb {

// The most one derivative may make, taken and simplified (a derivative request, and
// SymScalar::Differentiate), counted as node_budget.h counts, and its refusal. The
// derivatives of the figures and formulas in the project's tests make at most some
// 17,000; at this budget a refused derivative costs about a tenth of a second.
inline constexpr std::uint64_t kDerivativeNodeBudget = 200'000;
inline constexpr const char* kDerivativeTooLarge = "the derivative is too large to compute";

// Not simplified.
SymScalar DerivativeOf(const SymScalar& expression, const SymScalar& variable);

}  // namespace qb
