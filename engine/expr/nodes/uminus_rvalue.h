#pragma once

// UMinusRValue: the negation of its operand, type tag 24. Negating it again gives the
// operand back (Negate), so a double negation leaves no node behind.

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class UMinusRValue final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::UMinus;

    UMinusRValue() noexcept : UnaryRValue(kTag) {}
    explicit UMinusRValue(const SymScalar& operand) noexcept : UnaryRValue(kTag, operand) {}

    SymScalar Rebuild(const SymScalar& operand) const override;
    HBReal EvaluateFunction(const HBReal& operand) const override;  // -a, infinities flipped
    // Printers (operator_printers.cpp): -(a); own name "-"; the minus element.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring OwnName() const override;
    std::wstring MathMLName() const override;  // "minus"
    // A copy of the operand handle.
    SymScalar Negate() const override;
    // -(operand').
    SymScalar Derivative(const SymScalar& variable) const override;
};

}  // namespace qb
