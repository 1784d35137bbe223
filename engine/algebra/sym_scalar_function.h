#pragma once

// SymScalarFunction: an expression read as a real function of one of its variables,
// for the numeric analysis (root finders, integration). Evaluating it sets the
// variable's value in place, so every expression sharing that variable sees the new
// value; the caller owns the tree for the time of the evaluation.

#include <memory>

#include "engine/algebra/numeric/hb_function.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/flat_evaluation.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class SymScalarFunction final : public HBFunction {
  public:
    // Copies of the handles, sharing their nodes.
    SymScalarFunction(const SymScalar& expression, const SymScalar& variable)
        : expression_(expression), variable_(variable) {}

    // SymScalar::SetVariableValue, with the tree refreshed by its flat form (made at
    // the first evaluation and kept: graphs evaluate one tree at many points). Every
    // evaluation polls the cancellation monitor, so a search or a graph over a typed
    // function stops when the computation is cancelled.
    HBReal Evaluate(const HBReal& x) override {
        CheckAlgebraCancel();
        if (!variable_.IsTag(NodeTag::Variable)) return HBReal(0);
        if (!flat_) flat_ = std::make_unique<FlatEvaluation>(expression_);
        AdvanceChangeCounter();
        variable_.MutableNode().SetValue(x);
        return flat_->Refresh();
    }
    std::unique_ptr<HBFunction> Clone() const override {
        return std::make_unique<SymScalarFunction>(expression_, variable_);
    }

    const SymScalar& Expression() const { return expression_; }
    const SymScalar& Variable() const { return variable_; }

  private:
    SymScalar expression_;
    SymScalar variable_;
    std::unique_ptr<FlatEvaluation> flat_;
};

}  // namespace qb
