#pragma once

// The canonical order of expressions and the orders derived from it.
//
// CanonicalComparison is the one total order the engine keeps sums in: smaller type
// tags first (so numbers lead), within a kind by value or name (CompareKind), and
// between nodes of one kind operand by operand. Products (tag 13) and powers (tag
// 16) are "composite": a composite is placed by its first operand (the first
// factor, the base), just after a node equal to that operand, so a symbol sorts
// next to its powers and the products that begin with it: x, x*y (a product whose
// first factor is x), x^2, y.
//
// ReverseCanonicalComparison is the order of product factors: the canonical order
// reversed, operands included, so the numeric coefficient is the last factor and
// like factors (x, x^2) are neighbours.
//
// CollectComparison orders the terms of a sum by how they involve an expression v:
// terms free of v first (all level), then v and its positive integer powers. A
// product is placed by its last factor.
//
// Every answer is 0 equal, 1 first after second, 2 first before second.

#include <cstdint>
#include <memory>

#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

class CanonicalComparison : public SymScalarComparison {
  public:
    int32_t Compare(const RValue& a, const RValue& b) const override;
    std::unique_ptr<SymScalarComparison> Clone() const override;

    // x against the first operand of the composite y; equal becomes "before", so x
    // sorts just before a composite that starts with it.
    int32_t CompareWithLead(const RValue& x, const RValue& y) const;
};

class ReverseCanonicalComparison : public CanonicalComparison {
  public:
    int32_t Compare(const RValue& a, const RValue& b) const override;
    std::unique_ptr<SymScalarComparison> Clone() const override;

    // x against the first operand of the composite y under this order; equal becomes
    // "after".
    int32_t CompareWithLead(const RValue& x, const RValue& y) const;
};

class CollectComparison : public SymScalarComparison {
  public:
    explicit CollectComparison(const SymScalar& x) : x_(x) {}

    int32_t Compare(const RValue& a, const RValue& b) const override;
    std::unique_ptr<SymScalarComparison> Clone() const override;

    const SymScalar& CollectExpression() const noexcept { return x_; }

  private:
    SymScalar x_;
};

// Shared, stateless instances for the hot paths.
const CanonicalComparison& TheCanonicalComparison();
const ReverseCanonicalComparison& TheReverseCanonicalComparison();

// The canonical forms that sums and products reach through their SimplifyNode:
// no operand of the node's own kind, at most one numeric operand, and the other
// operands in canonical order (sums) or reverse canonical order (products). The
// position of the number is not checked: the orders put ordinary numbers first in a
// sum and last in a product, but a folded indeterminate may meet pi either way.
bool IsCanonicalSumForm(const NaryRValue& sum);
bool IsCanonicalProductForm(const NaryRValue& product);

}  // namespace qb
