#pragma once

// SymScalarMVEvaluator: a square system of expressions in as many variables, with the
// Jacobian of simplified partial derivatives, for Newton's method (newton_solver.h).
// Evaluating sets the variables' values in place: every expression sharing those
// variable nodes sees the new values, and they keep them afterwards.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/algebra/numeric/newton_solver.h"
#include "engine/expr/evaluation_program.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class SymScalarList;

class SymScalarMVEvaluator final : public MVEvaluator {
  public:
    // n = the shorter list's length: the first n functions and the first n variables,
    // in list order. Jacobian entry (i, j) is dF_i/dV_j, simplified.
    SymScalarMVEvaluator(const SymScalarList& functions, const SymScalarList& variables);

    // Sets the variables to x (one raise of the change counter), then the n function
    // values and the n * n Jacobian values, row-major, each by a program compiled at
    // the first evaluation (Newton's method evaluates the system at every step).
    // Polls the cancellation monitor.
    void Evaluate(std::span<const HBReal> x, std::span<HBReal> f,
                  std::span<HBReal> jacobian) override;
    int32_t Dimension() const override { return variableCount_; }
    int32_t FunctionCount() const override { return functionCount_; }

    const SymScalar& JacobianEntry(int32_t i, int32_t j) const {
        return jacobian_[static_cast<std::size_t>(i * variableCount_ + j)];
    }

  private:
    int32_t functionCount_ = 0;
    int32_t variableCount_ = 0;
    std::vector<SymScalar> variables_;
    std::vector<SymScalar> functions_;
    std::vector<SymScalar> jacobian_;
    // The functions' programs, then the Jacobian entries'.
    std::vector<EvaluationProgram> programs_;
};

}  // namespace qb
