#pragma once

// The two-operand sum and product nodes, type tags 18 and 19. The SymScalar
// arithmetic builds many-operand sums and products (sum_rvalue.h, product_rvalue.h);
// these two kinds come only from the expression stream reader and from their own
// Rebuild, and keep their two operands as they were written.

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class BinarySumRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::BinarySum;

    BinarySumRValue() noexcept : BinaryRValue(kTag) {}
    BinarySumRValue(const SymScalar& left, const SymScalar& right) noexcept
        : BinaryRValue(kTag, left, right) {}

    SymScalar Rebuild(const SymScalar& left, const SymScalar& right) const override;
    HBReal EvaluateFunction(const HBReal& left, const HBReal& right) const override;  // a + b
    // Printers (operator_printers.cpp): a+b with nothing bracketed (the operators
    // around it supply the brackets); the plus element.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring MathMLName() const override;  // "plus"
    // left' + right'.
    SymScalar Derivative(const SymScalar& variable) const override;
};

class BinaryProductRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::BinaryProduct;

    BinaryProductRValue() noexcept : BinaryRValue(kTag) {}
    BinaryProductRValue(const SymScalar& left, const SymScalar& right) noexcept
        : BinaryRValue(kTag, left, right) {}

    SymScalar Rebuild(const SymScalar& left, const SymScalar& right) const override;
    HBReal EvaluateFunction(const HBReal& left, const HBReal& right) const override;  // a * b
    // Printers (operator_printers.cpp): (a)*(b); the times element.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring MathMLName() const override;  // "times"
    // The product rule a' b + a b' (left term first); integer 0 when the product is
    // known not to depend on the variable.
    SymScalar Derivative(const SymScalar& variable) const override;
};

}  // namespace qb
