#pragma once

// IfZeroRValue: a choice on a test value, type tag 54: the second operand where the
// test is zero, the third otherwise. Numerically the test counts as zero below 1e-8
// in magnitude; symbolically only an exactly zero test selects the second operand.

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class IfZeroRValue final : public TernaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::IfZero;

    IfZeroRValue() noexcept : TernaryRValue(kTag) {}
    IfZeroRValue(const SymScalar& test, const SymScalar& whenZero,
                 const SymScalar& otherwise) noexcept
        : TernaryRValue(kTag, test, whenZero, otherwise) {}

    const SymScalar& Test() const { return Operand(0); }
    const SymScalar& WhenZero() const { return Operand(1); }
    const SymScalar& Otherwise() const { return Operand(2); }

    SymScalar Rebuild(const SymScalar& test, const SymScalar& whenZero,
                      const SymScalar& otherwise) const override;
    // whenZero when |test| < 1e-8, else otherwise.
    HBReal EvaluateFunction(const HBReal& test, const HBReal& whenZero,
                            const HBReal& otherwise) const override;
    // The same choice over the two values' derivatives; the test stays.
    SymScalar Derivative(const SymScalar& variable) const override;
    // An exactly zero test: the second operand, simplified. Otherwise this node (a
    // non-zero test does not select the third operand).
    SymScalar SimplifyNode() override;
    // The layout of the third operand, the value when the test is not zero.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
    // Printers (operator_printers.cpp): the text and content of the third operand
    // alone, like the layout.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    std::wstring MathMLName() const override;  // "IfZero", unused by the writer
};

}  // namespace qb
