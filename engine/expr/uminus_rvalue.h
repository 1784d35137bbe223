#pragma once

// UMinusRValue: the negation of its operand, type tag 24. Negating it again gives the
// operand back (Negate), so a double negation leaves no node behind.

#include "engine/expr/arity_rvalue.h"

namespace qb {

class UMinusRValue final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::UMinus;

    UMinusRValue() noexcept : UnaryRValue(kTag) {}
    explicit UMinusRValue(const SymScalar& operand) noexcept : UnaryRValue(kTag, operand) {}

    SymScalar Rebuild(const SymScalar& operand) const override;
    HBReal EvaluateFunction(const HBReal& operand) const override;  // -a, infinities flipped
    // A copy of the operand handle.
    SymScalar Negate() const override;
    // -(operand').
    SymScalar Derivative(const SymScalar& variable) const override;
};

}  // namespace qb
