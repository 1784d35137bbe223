#pragma once

// RVReal: an approximate number, one HBReal (finite, an infinity or indeterminate).
// A real operand turns every number operation into real arithmetic on the numeric
// values, whatever the other side is.

#include "engine/expr/nodes/rv_numeric.h"

namespace qb {

class RVReal final : public RVNumeric {
  public:
    static constexpr NodeTag kTag = NodeTag::Real;

    // Finite 0.
    RVReal() noexcept : RVNumeric(kTag) {}
    explicit RVReal(const HBReal& value) noexcept : RVNumeric(kTag), value_(value) {}

    HBReal Value() const noexcept { return value_; }
    // For the stream reader, which fills a default-constructed node.
    void SetRealValue(const HBReal& value) noexcept { value_ = value; }

    // Byte image fields: int32 HBReal kind, float64 value. A kind outside 0..3
    // throws StreamFormatError and leaves the node unchanged.
    void WritePayload(ByteWriter& out) const;
    void ReadPayload(ByteReader& in);
    // The expression byte image body: the node header, then the payload.
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

    HBReal NumericValue() const override { return value_; }
    SymScalar Negate() const override;
    // Within 1e-08 of 1 (of 0): approximate values count as exact ones there.
    bool IsOne() const override;
    bool IsZero() const override;
    // Against another real: 0 for the same kind and exactly the same value, else 2
    // when the other's value is greater, else 1 (no tolerance).
    int32_t CompareKind(const RValue& other) const override;
    int32_t SignCode() const override;
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // Printers (number_printers.cpp). Engine text: the value with the given significant
    // digits, in brackets unless the value field is at least 0, (-0.5). Content MathML:
    // the real element with the value, <cn type = 'real'>-0.5</cn>.
    std::wstring ToText(int32_t digits) const override;
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    SymScalar Multiply(const SymScalar& other) const override;
    SymScalar Add(const SymScalar& other) const override;
    SymScalar Power(const SymScalar& exponent) const override;

  private:
    HBReal value_;
};

}  // namespace qb
