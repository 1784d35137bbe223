#pragma once

// The answers of one derivative, substitution or evaluation at a value for the operands
// it meets more than once.
//
// Simplification shares repeated parts (shared_node_memo.h), so the values a figure
// builds hold nodes reached along many paths: a chain of n steps that each use the step
// below twice reaches its bottom along 2^n paths. These walks answer each node from its
// operands' answers, and asking a shared operand anew on every path costs time
// exponential in such a chain. The bases that walk operand lists (n-ary and fixed-arity
// nodes, products, powers, functions, intermediate variables) ask through these helpers
// instead: an operand that has more than one owner is answered once per walk and its
// answer handed back when it is met again, so its result shares as its input did.
//
// A walk's memo opens with the first helper call on the thread and closes when that
// call returns; calls within it join it. An entry holds its operand, so no node met
// during the walk is freed and its address taken by another while the entry exists.
// An entry answers only a call with the same arguments (the same variable node, the
// same replacement node and keep flag, the same value): a nested walk with other
// arguments computes its own answers.

#include "engine/expr/sym_scalar.h"

namespace qb {

SymScalar DerivativeOfOperand(const SymScalar& operand, const SymScalar& variable);
SymScalar SubstitutionInOperand(const SymScalar& operand, const SymScalar& variable,
                                const SymScalar& replacement, bool keep);
HBReal OperandValueWith(const SymScalar& operand, const SymScalar& variable, const HBReal& value);

}  // namespace qb
