#pragma once

// GCDRValue: gcd(a, b), type tag 49: a request for the greatest common divisor of two
// expressions, carried out by its node simplification. Its numeric value is 1.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"

namespace qb {

class GCDRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::GCD;

    GCDRValue() noexcept : BinaryRValue(kTag) {}
    GCDRValue(const SymScalar& a, const SymScalar& b) noexcept : BinaryRValue(kTag, a, b) {}

    SymScalar Rebuild(const SymScalar& a, const SymScalar& b) const override;
    // 1.
    HBReal EvaluateFunction(const HBReal& a, const HBReal& b) const override;
    // "gcd(" a "," b ")", so that a request not carried out yet shows as what it is.
    std::wstring ToText(int32_t digits) const override;
    std::wstring MathMLName() const override { return L"gcd"; }

    // Both operands expanded, then their common factor (engine/algebra/
    // request_node_algebra.cpp). May throw AlgebraException for an expansion beyond
    // the size limit.
    SymScalar SimplifyNode() override;
};

}  // namespace qb
