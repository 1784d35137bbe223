#pragma once

// Simplification under assumptions: absolute values, signums, arctangents of tangents,
// powers of zero and piecewise expressions are replaced by the branch that holds with
// the current values of the figure, and the condition that makes the branch valid is
// recorded as an assumption. The result depends on the current values: the same
// expression simplifies differently once the figure moves a sign across zero.

#include "engine/algebra/functional.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

// Each shared node once per pass, intermediate-variable definitions not entered. The
// gathered entries are assumption nodes (operand > 0 or operand < 0) and, from
// piecewise expressions, the conditions of the chosen pieces.
class SimplifyWithAssumptionsFunctional final : public ConservativeRecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
    const SymScalarList& Gathered() const noexcept { return gathered_; }
    SymScalarList& Gathered() noexcept { return gathered_; }

  private:
    // Adds the assumption "operand > 0" (kind 0) or "operand < 0" (kind 1) on a
    // private copy of the operand.
    void Assume(const SymScalar& operand, int32_t kind);
    // The branch of arctan(u) when u is (or reads as) a tangent; empty when it is not,
    // or when its angle lies beyond three quarter turns.
    SymScalar ArcTangentBranch(const SymScalar& u);

    SymScalarList gathered_;
};

// sin(w)/cos(w) as tan(w) and cos(w)/sin(w) as tan(pi/2 - w), the other factors kept;
// any other expression comes back as it is.
SymScalar AsTangent(const SymScalar& x);

// The expression with its sign-dependent constructs resolved, wrapped with the
// assumptions that hold variables (each once) in an expression-with-assumptions node;
// attached tells whether such a node was made. in is not changed.
SymScalar SimplifyUnderAssumptions(const SymScalar& in, bool& attached);

}  // namespace qb
