#pragma once

// DivideRValue: numerator over denominator, type tag 17. The SymScalar division
// builds a product with a reciprocal power instead; quotient nodes come from the
// expression stream reader and from the layouts that show a numerator over a
// denominator.

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class DivideRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Divide;

    DivideRValue() noexcept : BinaryRValue(kTag) {}
    DivideRValue(const SymScalar& numerator, const SymScalar& denominator) noexcept
        : BinaryRValue(kTag, numerator, denominator) {}

    const SymScalar& Numerator() const { return Left(); }
    const SymScalar& Denominator() const { return Right(); }

    SymScalar Rebuild(const SymScalar& numerator, const SymScalar& denominator) const override;
    // a times the extended reciprocal of b: a quotient by zero is infinite or
    // indeterminate, never an error.
    HBReal EvaluateFunction(const HBReal& numerator, const HBReal& denominator) const override;
    // Printers (operator_printers.cpp): (a)/(b); the divide element.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring MathMLName() const override;  // "divide"
    // The quotient rule (a' b - a b') / b^2; integer 0 when the quotient is known not
    // to depend on the variable.
    SymScalar Derivative(const SymScalar& variable) const override;
    // A fraction of the numerator's and the denominator's layouts.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
};

}  // namespace qb
