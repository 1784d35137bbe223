#pragma once

// ListRValue: an ordered list of expressions, type tag 14. The order is the order
// the list was built in (it is what the list shows); lists are never sorted or
// folded. The expression parser builds them element by element (AppendOperand on a
// node it holds alone).

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class SymScalarList;

class ListRValue final : public NaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::List;

    ListRValue() noexcept : NaryRValue(kTag) {}
    explicit ListRValue(OperandList operands) noexcept : NaryRValue(kTag, std::move(operands)) {}
    ListRValue(const SymScalar& a, const SymScalar& b) : NaryRValue(kTag, a, b) {}
    // Copies of the list's handles, in order.
    explicit ListRValue(const SymScalarList& elements);

    SymScalar MakeLike(OperandList operands) const override;
    std::wstring MathMLName() const override;    // "list"
    SymScalar IdentityElement() const override;  // integer 0
    // Engine text (nary_printers.cpp): the operands in braces joined by ",", {x,y}.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
};

}  // namespace qb
