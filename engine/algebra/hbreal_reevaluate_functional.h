#pragma once

// HBRealReevaluateFunctional: recomputes the cached numeric values held in the
// handles of an expression tree, bottom-up, from the values of its leaves. Each
// intermediate variable is entered once per functional (its definition and symbol
// included), so a variable shared by several expressions is recomputed once when
// the same functional object is applied to all of them.
//
// Any other node with more than one owner is entered once per functional too: its
// operand handles are its own, so once they are revalued, every further handle on the
// node only reads the node's value again. A chain of n steps that each use the step
// below twice is revalued in n steps, not 2^n. The functional holds the nodes it
// entered, so none of them is freed and its address taken by another while it lives.
//
// Used where a decision depends on the current numeric signs of sub-expressions (the
// simplification of the two-argument arc tangent).

#include <unordered_set>
#include <vector>

#include "engine/algebra/functional.h"

namespace qb {

class HBRealReevaluateFunctional final : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
  public:
    void Apply(SymScalar& s) override;
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    // The handle's value := its node's NumericValue (from the operand handles, which
    // were visited first).
    void Visit(SymScalar& s) override;
    // An intermediate variable met again is only revalued, not entered.
    void OnRevisit(SymScalar& s) override { Visit(s); }

  private:
    std::unordered_set<const RValue*> entered_;  // shared nodes other than variables
    std::vector<SymScalar> held_;
};

}  // namespace qb
