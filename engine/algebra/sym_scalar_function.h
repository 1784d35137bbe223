#pragma once

// SymScalarFunction: an expression read as a real function of one of its variables,
// for the numeric analysis (root finders, integration). Evaluating it sets the
// variable's value in place, so every expression sharing that variable sees the new
// value; the caller owns the tree for the time of the evaluation.

#include <memory>

#include "engine/algebra/numeric/hb_function.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/evaluation_program.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class SymScalarFunction final : public HBFunction {
  public:
    // Copies of the handles, sharing their nodes.
    SymScalarFunction(const SymScalar& expression, const SymScalar& variable)
        : expression_(expression), variable_(variable) {}

    // SymScalar::SetVariableValue, with the tree evaluated by its compiled program
    // (made at the first evaluation and kept: graphs evaluate one tree at many
    // points, and the searches of the numeric analysis tens of times). Every
    // evaluation polls the cancellation monitor, so a search or a graph over a typed
    // function stops when the computation is cancelled.
    HBReal Evaluate(const HBReal& x) override {
        CheckAlgebraCancel();
        if (!variable_.IsTag(NodeTag::Variable)) return HBReal(0);
        if (!program_) program_ = std::make_unique<EvaluationProgram>(expression_);
        AdvanceChangeCounter();
        variable_.MutableNode().SetValue(x);
        return program_->Run();
    }
    std::unique_ptr<HBFunction> Clone() const override {
        return std::make_unique<SymScalarFunction>(expression_, variable_);
    }

    const SymScalar& Expression() const { return expression_; }
    const SymScalar& Variable() const { return variable_; }

  private:
    SymScalar expression_;
    SymScalar variable_;
    std::unique_ptr<EvaluationProgram> program_;
};

}  // namespace qb
