#pragma once

// HBRealReevaluateFunctional: recomputes the cached numeric values held in the
// handles of an expression tree, bottom-up, from the values of its leaves. Each
// intermediate variable is entered once per functional (its definition and symbol
// included), so a variable shared by several expressions is recomputed once when
// the same functional object is applied to all of them.
//
// Used where a decision depends on the current numeric signs of sub-expressions (the
// simplification of the two-argument arc tangent).

#include "engine/algebra/functional.h"

namespace qb {

class HBRealReevaluateFunctional final : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
  public:
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    // The handle's value := its node's NumericValue (from the operand handles, which
    // were visited first).
    void Visit(SymScalar& s) override;
    // An intermediate variable met again is only revalued, not entered.
    void OnRevisit(SymScalar& s) override { Visit(s); }
};

}  // namespace qb
