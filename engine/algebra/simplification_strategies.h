#pragma once

// The named simplification strategies. Each is a morpher (morpher.h) whose Morph builds
// a candidate from a copy of its argument; the composite ones try their steps with
// TryMorph, so each step stays only where it lowers the complexity score.
//
//   RationalSimplifyMorpher            one fraction, common factors cancelled
//   RecursiveRationalSimplifyMorpher   the same at every node, bottom-up
//   FactorLiteMorpher                  every sum over its common denominator
//   ExpCombineMorpher                  products and powers of exponentials combined
//   SinSquaredRemovalMorpher(k)        even powers of the kind k through sin^2+cos^2=1
//   TrigSimplifyMorpher                expand angles, multiply out, cancel, combine
//   ExpandAndSinSquaredRemovalMorpher  multiply out after removing squares of two kinds
//   QuickSimplifyMorpher               the last one tried on every function argument
//   FullSimplifyMorpher                all of the above in turn
//
// QuickTrigSimplify and StandardSimplify are the composite routines of the staged
// simplification.
//
// The morphers that multiply out, bring sums over a common denominator or expand angles
// bound the nodes a candidate may make (ExpressionMorpher::CandidateNodeBudget) in
// proportion to the complexity score it has to beat.

#include "engine/algebra/morpher.h"

namespace qb {

class RationalSimplifyMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override;
};

class RecursiveRationalSimplifyMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override;
    std::uint64_t CandidateNodeBudget(int32_t complexity) const override;
};

class FactorLiteMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override;
    std::uint64_t CandidateNodeBudget(int32_t complexity) const override;
};

// Applies to expressions with an exponential.
class ExpCombineMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override;
    bool Applies(const SymScalar& s) const override;
};

// The trigonometric morphers.
class TrigExpressionMorpher : public ExpressionMorpher {};

// Applies to expressions with a sine or a cosine (tangents alone do not count).
class TrigSimplifyMorpher final : public TrigExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override;
    bool Applies(const SymScalar& s) const override;
    std::uint64_t CandidateNodeBudget(int32_t complexity) const override;
};

// kind: Sin, Cos, Sinh or Cosh. Applies to expressions with a node of that kind.
class SinSquaredRemovalMorpher final : public TrigExpressionMorpher {
  public:
    explicit SinSquaredRemovalMorpher(NodeTag kind) : kind_(kind) {}
    SymScalar Morph(const SymScalar& in) const override;
    bool Applies(const SymScalar& s) const override;

  private:
    NodeTag kind_;
};

// Simplify; with a node of either kind, expand numerator and denominator, remove the
// squares of those kinds and simplify; split improper fractional powers of sums; expand.
class ExpandAndSinSquaredRemovalMorpher final : public ExpressionMorpher {
  public:
    ExpandAndSinSquaredRemovalMorpher(NodeTag first, NodeTag second)
        : first_(first), second_(second) {}
    SymScalar Morph(const SymScalar& in) const override;
    bool IsExpanding() const override { return true; }
    std::uint64_t CandidateNodeBudget(int32_t complexity) const override;

  private:
    NodeTag first_;
    NodeTag second_;
};

class QuickSimplifyMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override;
};

class FullSimplifyMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override;
};

// Expansion with sine and hyperbolic cosine squares removed, tried on every function
// argument, then the trigonometric simplification tried on the whole.
SymScalar QuickTrigSimplify(const SymScalar& in);

// The standard sequence of the staged simplification: absolute values combined,
// rational simplification at every node and of the whole, choice and if-zero nodes
// removed, light factorisation, expansion with cosine and hyperbolic sine squares
// removed on every argument, square roots of negative quantities combined, and an
// expression (or equation with right side 0) in the variables X and Y collected as a
// polynomial in them.
SymScalar StandardSimplify(const SymScalar& in);

}  // namespace qb
