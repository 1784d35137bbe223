#pragma once

// InertRValue: inert(e), type tag 43: a wrapper that hides its operand's kind from the
// polynomial algorithms (roots, real numbers, absolute values ... are treated as
// atoms while a rewrite works on the polynomial skeleton). The marker names the
// wrapping pass that made it, so that pass removes exactly its own wrappers. The
// marker is not part of the byte image; a node read back carries marker 0, which no
// pass uses (passes take markers from 1 on).

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"

namespace qb {

class InertRValue final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Inert;

    InertRValue() noexcept : UnaryRValue(kTag) {}
    InertRValue(const SymScalar& expression, int32_t marker) noexcept
        : UnaryRValue(kTag, expression), marker_(marker) {}

    int32_t Marker() const { return marker_; }

    // Keeps the marker.
    SymScalar Rebuild(const SymScalar& expression) const override;
    // The operand's value.
    HBReal EvaluateFunction(const HBReal& x) const override { return x; }
    std::wstring OwnName() const override { return L"inert"; }
    // "inert(" e ")".
    std::wstring ToText(int32_t digits) const override;
    // MathML has no element for the wrapper: the operand's content.
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

  private:
    int32_t marker_ = 0;
};

}  // namespace qb
