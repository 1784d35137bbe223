#pragma once

// EitherOrRValue: two equivalent forms of one value, type tag 52. Its value is the
// first form's; text, layout and the removal of the choice use the simpler form
// (PreferredBranch).

#include <cstdint>

#include "engine/expr/arity_rvalue.h"

namespace qb {

class EitherOrRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::EitherOr;

    EitherOrRValue() noexcept : BinaryRValue(kTag) {}
    EitherOrRValue(const SymScalar& first, const SymScalar& second) noexcept
        : BinaryRValue(kTag, first, second) {}

    SymScalar Rebuild(const SymScalar& first, const SymScalar& second) const override;
    // The first form's value.
    HBReal EvaluateFunction(const HBReal& first, const HBReal& second) const override;
    // Both forms differentiated.
    SymScalar Derivative(const SymScalar& variable) const override;
    // The layout of the preferred form.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
    // Printers (operator_printers.cpp): the text and content of the preferred form.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    // The first form when it has strictly fewer nodes (SymScalar::NodeCount) than the
    // second, otherwise the second (a tie picks the second).
    SymScalar PreferredBranch() const;
};

}  // namespace qb
