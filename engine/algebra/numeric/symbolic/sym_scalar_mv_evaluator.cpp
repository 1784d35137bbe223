/*
 * Evaluates a square system and its matrix of partial derivatives at a given point. The
 * derivatives are built once, at construction; evaluation writes the point into the shared
 * variable nodes first and then runs the compiled programs, which read those nodes.
 */
#include "engine/algebra/numeric/symbolic/sym_scalar_mv_evaluator.h"

#include <algorithm>

#include "engine/expr/algebra_cancel.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

namespace {

// The derivative by the variable, simplified on its own (private) tree.
SymScalar SimplifiedDerivative(const SymScalar& function, const SymScalar& variable) {
    SymScalar d = function.Differentiate(variable);
    d.CopyStructure();
    return d.MutableNode().Simplify();
}

}  // namespace

SymScalarMVEvaluator::SymScalarMVEvaluator(const SymScalarList& functions,
                                           const SymScalarList& variables) {
    const int32_t n = std::min(functions.Count(), variables.Count());
    functionCount_ = n;
    variableCount_ = n;
    variables_.reserve(n);
    functions_.reserve(n);
    for (int32_t i = 0; i < n; ++i) {
        variables_.push_back(*variables.At(i));
        functions_.push_back(*functions.At(i));
    }
    // The cast makes the product a std::size_t, so n * n cannot overflow int32_t.
    jacobian_.reserve(static_cast<std::size_t>(n) * n);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            jacobian_.push_back(SimplifiedDerivative(functions_[i], variables_[j]));
        }
    }
}

void SymScalarMVEvaluator::Evaluate(std::span<const HBReal> x, std::span<HBReal> f,
                                    std::span<HBReal> jacobian) {
    CheckAlgebraCancel();
    const auto n = static_cast<std::size_t>(variableCount_);
    AdvanceChangeCounter();
    // A short x leaves the remaining variables at their earlier values.
    for (std::size_t i = 0; i < n && i < x.size(); ++i) {
        if (variables_[i].IsTag(NodeTag::Variable)) variables_[i].MutableNode().SetValue(x[i]);
    }
    // Functions go first, so Jacobian entry (i, j) is program n + i * n + j: with n = 2, entry (1,
    // 0) is program 4.
    if (programs_.empty()) {
        programs_.reserve(functions_.size() + jacobian_.size());
        for (const SymScalar& function : functions_) programs_.emplace_back(function);
        for (const SymScalar& entry : jacobian_) programs_.emplace_back(entry);
    }
    for (std::size_t i = 0; i < n && i < f.size(); ++i) f[i] = programs_[i].Run();
    // An empty jacobian span skips the derivative programs altogether.
    for (std::size_t k = 0; k < jacobian_.size() && k < jacobian.size(); ++k) {
        jacobian[k] = programs_[functions_.size() + k].Run();
    }
}

}  // namespace qb
