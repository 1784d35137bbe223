#pragma once

// ImplicitizeRValue: implicitize(x, y, t), type tag 53: a request handed to the
// implicitisation of the simplification strategies, which eliminate the parameter t
// from the curve (x(t), y(t)). Every producer (the parser, the MathML reader, the
// curve objects) builds the operands in that order. Its numeric value is the first
// operand's.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"

namespace qb {

class ImplicitizeRValue final : public TernaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Implicitize;

    ImplicitizeRValue() noexcept : TernaryRValue(kTag) {}
    ImplicitizeRValue(const SymScalar& a, const SymScalar& b, const SymScalar& c) noexcept
        : TernaryRValue(kTag, a, b, c) {}

    SymScalar Rebuild(const SymScalar& a, const SymScalar& b, const SymScalar& c) const override;
    // a.
    HBReal EvaluateFunction(const HBReal& a, const HBReal& b, const HBReal& c) const override;

    // "implicitize(" a "," b "," c ")"; Mathematica Implicitize[...]; Derive the whole
    // call quoted.
    std::wstring ToText(int32_t digits) const override;
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring ToNSpire(int32_t option) const override;
    std::wstring MathMLName() const override { return L"Implicitize"; }
    // implicitize(a,b,c) as a row.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // An unevaluated derivative node of this node.
    SymScalar Derivative(const SymScalar& variable) const override;
};

}  // namespace qb
