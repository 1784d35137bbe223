#pragma once

// Morphers: strategy objects that turn one expression into another, usually simpler,
// one. A morpher's Morph builds the candidate from a copy and never changes its
// argument; TryMorph keeps the candidate only when it lowers the complexity score, and
// TryMorphThroughout tries the morpher on every operand that stands directly under a
// non-polynomial node before trying it on the whole expression.
//
// TryMorph is the one place that catches AlgebraException (an expansion above its size
// limit, an operation this build lacks): the tried rewrite counts as no improvement and
// the expression keeps its value. The cancellation exception (AlgebraCancel::Exception)
// passes through every morpher.

#include <cstdint>

#include "engine/algebra/functional.h"

namespace qb {

class ExpressionMorpher {
  public:
    ExpressionMorpher() = default;
    ExpressionMorpher(const ExpressionMorpher&) = delete;
    ExpressionMorpher& operator=(const ExpressionMorpher&) = delete;
    virtual ~ExpressionMorpher() = default;

    // The rewritten copy; in is never changed.
    virtual SymScalar Morph(const SymScalar& in) const = 0;
    // Whether the morpher is worth trying on this expression. Default true.
    virtual bool Applies(const SymScalar&) const { return true; }
    // Whether the morpher multiplies expressions out. Default false.
    virtual bool IsExpanding() const { return false; }
    // The complexity score (SymScalar::ComputeComplexity), the same for every morpher.
    virtual int32_t Complexity(const SymScalar& s) const;
    // The most nodes (node_budget.h) building one candidate may make when it has to beat
    // this complexity score; 0 for no bound. A morpher that multiplies out or brings
    // sums over a common denominator builds candidates hundreds of times the size of
    // what it must beat before they lose; past the bound TryMorph gives the candidate up.
    virtual std::uint64_t CandidateNodeBudget(int32_t) const { return 0; }

    // s becomes Morph(s) when that lowers the complexity score strictly; an either-or
    // node has its branches tried instead (the second only when the first did not
    // change). Returns whether s changed. An AlgebraException, or a candidate that
    // passes its node budget, leaves s as it was.
    bool TryMorph(SymScalar& s) const;
    // When Applies(s): TryMorph on every operand directly under a non-polynomial node,
    // bottom-up, then on s itself. s must be a tree its caller holds alone
    // (SymScalar::CopyStructure): the operands are replaced in place. Always false.
    bool TryMorphThroughout(SymScalar& s) const;

  private:
    // Morph(s), throwing AlgebraException when it makes more than `budget` nodes.
    SymScalar MorphWithinBudget(const SymScalar& s, std::uint64_t budget) const;
};

// A private copy of in: interior nodes unshared, leaves shared, so in-place rewrites of
// the copy reach no other expression.
SymScalar Canonicalized(const SymScalar& in);

// Simplify of the handle's node (SimplifyOperands, then SimplifyNode).
SymScalar Simplified(const SymScalar& in);

// The shared shape of most Morph bodies: a private copy of in, rewritten in place by
// the functional, then simplified.
SymScalar RewriteWith(SymScalarFunctional& functional, const SymScalar& in);
SymScalar RewriteWith(SymScalarFunctional&& functional, const SymScalar& in);
// As RewriteWith without the final simplification (the removal of choice nodes).
SymScalar RewriteWithoutSimplify(SymScalarFunctional& functional, const SymScalar& in);
SymScalar RewriteWithoutSimplify(SymScalarFunctional&& functional, const SymScalar& in);

// Bottom-up over every operand directly under a non-polynomial node: each becomes the
// morpher's TryMorph of it.
class RecursiveTrySimplificationFunctional final : public NonPolyRecurseFirstSymScalarFunctional {
  public:
    explicit RecursiveTrySimplificationFunctional(const ExpressionMorpher& morpher)
        : morpher_(morpher) {}
    void Visit(SymScalar& s) override { morpher_.TryMorph(s); }

  private:
    const ExpressionMorpher& morpher_;
};

// Every node, bottom-up, becomes the morpher's Morph of it, without Applies or
// complexity tests (the special morphers used with it return other kinds unchanged).
class RecursiveApplyMorpherFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    RecursiveApplyMorpherFunctional(const ExpressionMorpher& morpher, bool descend)
        : morpher_(morpher), descend_(descend) {}
    bool DescendIntoDefinitions() const override { return descend_; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override { s = morpher_.Morph(s); }

  private:
    const ExpressionMorpher& morpher_;
    bool descend_;
};

}  // namespace qb
