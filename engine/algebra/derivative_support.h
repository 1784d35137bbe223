#pragma once

// The derivative of an expression with respect to a variable, with fresh dependency
// marks. Node derivatives answer 0 at once for a node marked independent of the
// variable (MarkDependence), and the marks stay on the nodes from whatever variable
// was marked last; this entry point clears every mark in the tree, marks the tree
// for this variable and then asks the root for its derivative.

#include "engine/expr/sym_scalar.h"

namespace qb {

// Sets the dependency state of every node of the tree (through the definitions of
// variables and intermediate variables) back to unknown.
void ClearDependencyMarks(const SymScalar& expression);

// ClearDependencyMarks, MarkDependence for the variable, then the root's Derivative.
// Not simplified.
SymScalar DerivativeOf(const SymScalar& expression, const SymScalar& variable);

}  // namespace qb
