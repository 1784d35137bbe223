#pragma once

// DifferenceRValue: left minus right, type tag 15. The SymScalar subtraction builds a
// sum with a negated term instead; this kind comes only from the expression stream
// reader and from its own Rebuild.

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class DifferenceRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Difference;

    DifferenceRValue() noexcept : BinaryRValue(kTag) {}
    DifferenceRValue(const SymScalar& left, const SymScalar& right) noexcept
        : BinaryRValue(kTag, left, right) {}

    SymScalar Rebuild(const SymScalar& left, const SymScalar& right) const override;
    HBReal EvaluateFunction(const HBReal& left, const HBReal& right) const override;  // a - b
    // Printers (operator_printers.cpp): (a)-(b); the minus element.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring MathMLName() const override;  // "minus"
    // left' - right'.
    SymScalar Derivative(const SymScalar& variable) const override;
};

}  // namespace qb
