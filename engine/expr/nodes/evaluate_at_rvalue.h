#pragma once

// EvaluateAtRValue: an expression taken where a condition holds, type tag 22. The
// condition is an equation "variable = value"; an intermediate variable evaluated at
// a point prints as its symbol at that point. The value is the expression's value.

#include "engine/expr/arity_rvalue.h"

namespace qb {

class EvaluateAtRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::EvaluateAt;

    EvaluateAtRValue() noexcept : BinaryRValue(kTag) {}
    EvaluateAtRValue(const SymScalar& expression, const SymScalar& condition) noexcept
        : BinaryRValue(kTag, expression, condition) {}

    const SymScalar& Expression() const { return Left(); }
    const SymScalar& Condition() const { return Right(); }

    SymScalar Rebuild(const SymScalar& expression, const SymScalar& condition) const override;
    // The expression's value; the condition's is ignored.
    HBReal EvaluateFunction(const HBReal& expression, const HBReal& condition) const override;
    // Printers (operator_printers.cpp). Engine text: a|b. Content MathML has no
    // element for it: the expression's content, whose value the node has.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    // The expression's derivative at the same condition; the condition itself is not
    // differentiated.
    SymScalar Derivative(const SymScalar& variable) const override;
};

}  // namespace qb
