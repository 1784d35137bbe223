#pragma once

// DerivativeRValue: the derivative of an expression with respect to a variable,
// d/dv e, type tag 23, kept unevaluated until simplification carries it out. Its
// numeric value is 0 (an unevaluated derivative has no value of its own).

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class DerivativeRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Derivative;

    DerivativeRValue() noexcept : BinaryRValue(kTag) {}
    DerivativeRValue(const SymScalar& expression, const SymScalar& variable) noexcept
        : BinaryRValue(kTag, expression, variable) {}

    const SymScalar& Expression() const { return Left(); }
    const SymScalar& Variable() const { return Right(); }

    SymScalar Rebuild(const SymScalar& expression, const SymScalar& variable) const override;
    // 0.
    HBReal EvaluateFunction(const HBReal& expression, const HBReal& variable) const override;
    // "diff(" e "," v ")".
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring MathMLName() const override { return L"diff"; }

    // --- Algebra (engine/algebra/request_node_algebra.cpp) ---------------------------
    // A new derivative node over the expression's derivative with respect to the
    // given variable, still with respect to this node's variable.
    SymScalar Derivative(const SymScalar& variable) const override;
    // The expression's derivative with respect to the variable, simplified. Throws
    // AlgebraException(kDerivativeTooLarge) when it takes more than kDerivativeNodeBudget
    // nodes.
    SymScalar SimplifyNode() override;

  private:
    SymScalar SimplifiedDerivative() const;
};

}  // namespace qb
