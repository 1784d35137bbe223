#pragma once

// ExpressionDeepCopier: an unshared copy of an expression, made node by node.
//
// Every variable and intermediate variable gets a fresh node that keeps all its
// fields (a variable's fixed flag and range included), interior nodes are rebuilt
// (keeping their kind's fields, a sign code stored on them and a solve's current
// solution), and numbers, pi and error leaves stay shared (they are never changed in
// place).
// A node met several times is copied once: sharing inside the copied expression is
// kept, so a variable used in many places (also inside the definitions of
// intermediate variables) is one fresh node in the copy, and a chain of shared
// intermediate variables is copied in time linear in its distinct nodes.
//
// Copies made through one copier share their fresh nodes: copying the symbol and the
// definition of an intermediate variable with one copier keeps a variable that
// occurs in both as one node. Each copied handle keeps the cached value of the
// handle it was copied from.
//
// An expression with assumptions (tag 46) has its expression and every assumption
// copied by the same copier, so a variable used in both stays one node.
//
// The DeepCopy of every node kind with operands is the copy of the node through this
// copier (DeepCopyExpression).

#include <unordered_map>

#include "engine/expr/sym_scalar.h"

namespace qb {

class ExpressionDeepCopier {
  public:
    ExpressionDeepCopier() = default;
    ExpressionDeepCopier(const ExpressionDeepCopier&) = delete;
    ExpressionDeepCopier& operator=(const ExpressionDeepCopier&) = delete;

    // The copy of x; an empty handle gives an empty handle. Throws AlgebraException
    // for an expression that contains itself (a cycle through definitions).
    SymScalar Copy(const SymScalar& x);

  private:
    SymScalar CopyNode(const SymScalar& x);
    SymScalar CopyOperands(const SymScalar& x);
    SymScalar CopyWithAssumptions(const SymScalar& x);
    static bool IsSharedLeaf(const SymScalar& x);

    // Each node met, by its copy; an empty copy while the node's own copy is being made.
    std::unordered_map<const RValue*, SymScalar> copies_;
};

// One-shot: ExpressionDeepCopier().Copy(x).
SymScalar DeepCopyExpression(const SymScalar& x);

// The node's DeepCopy: DeepCopyExpression of a handle on the node that caches the
// node's cached value, so the node is not asked for its value (a solve would run its
// root search, an integral its quadrature).
SymScalar DeepCopyNode(const RValue& node);

}  // namespace qb
