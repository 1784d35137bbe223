#pragma once

// The special leaves: the constant pi (RVPi), plus and minus infinity
// (RVInfiniteNumber), the indeterminate value (RVIndeterminate) and the error value
// of an expression that could not be formed (RVError).
//
// Infinity and indeterminate are numbers (they take part in the number operations,
// following fixed absorption rules: opposite infinities added, an infinity times
// zero and undefined powers give indeterminate, and indeterminate absorbs
// everything). Pi is a constant but not a number: sums and products keep it as a
// symbol. The error node is neither.

#include <cstdint>

#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class RVPi final : public RValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Pi;

    RVPi() noexcept : RValue(kTag) {}

    HBReal NumericValue() const override;
    // 1 * pi.
    bool PiMultiple(int16_t& numerator, int16_t& denominator) const override;
    int32_t SignCode() const override { return kSignNonNegative; }
    bool IsConstant() const override { return true; }

    // Printers (number_printers.cpp): the character U+03C0; the constant element
    // holding the entity &pi;.
    std::wstring ToText(int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_PRINTERS
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
};

// A new pi node.
SymScalar PiConstant();

class RVInfiniteNumber final : public RVNumeric {
  public:
    static constexpr NodeTag kTag = NodeTag::InfiniteNumber;

    // Plus infinity for a sign above 0, minus infinity otherwise.
    explicit RVInfiniteNumber(int32_t sign = 1) noexcept : RVNumeric(kTag), sign_(sign) {}

    int32_t Sign() const noexcept { return sign_; }
    bool IsPlus() const noexcept { return sign_ > 0; }
    // For the stream reader, which fills a default-constructed node.
    void SetSign(int32_t sign) noexcept { sign_ = sign; }

    // Byte image field: int32 sign (+1 or -1; the image's tag is 5 for both).
    void WritePayload(ByteWriter& out) const;
    void ReadPayload(ByteReader& in);
    // The expression byte image body: the node header, then the payload.
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

    // The infinity of the node's own sign.
    HBReal NumericValue() const override;
    SymScalar Negate() const override;
    int32_t SignCode() const override;
    bool IsInfinite() const override { return true; }

    // Printers (number_printers.cpp). Engine text: U+221E, minus infinity as (-U+221E).
    // Content MathML: the constant element holding &infin;, minus infinity as the
    // minus of it.
    std::wstring ToText(int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_PRINTERS
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    SymScalar Multiply(const SymScalar& other) const override;
    SymScalar Add(const SymScalar& other) const override;
    SymScalar Power(const SymScalar& exponent) const override;

  private:
    int32_t sign_;
};

class RVIndeterminate final : public RVNumeric {
  public:
    static constexpr NodeTag kTag = NodeTag::Indeterminate;

    RVIndeterminate() noexcept : RVNumeric(kTag) {}

    HBReal NumericValue() const override;
    // Itself.
    SymScalar Negate() const override;

    // "indeterminate" (number_printers.cpp); no content MathML (the empty text).
    std::wstring ToText(int32_t digits) const override;

    // Indeterminate absorbs every operation: each answers the node itself.
    SymScalar Multiply(const SymScalar& other) const override;
    SymScalar Add(const SymScalar& other) const override;
    SymScalar Power(const SymScalar& exponent) const override;
};

class RVError final : public RValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Error;

    // code: the parser's syntax-error code, 0 when the parse produced nothing.
    explicit RVError(int32_t code = 0) noexcept : RValue(kTag), code_(code) {}

    int32_t Code() const noexcept { return code_; }
    // For the stream reader, which fills a default-constructed node.
    void SetCode(int32_t code) noexcept { code_ = code; }

    // Byte image field: int32 code.
    void WritePayload(ByteWriter& out) const;
    void ReadPayload(ByteReader& in);
    // The expression byte image body: the node header, then the payload.
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

    // Finite 0.
    HBReal NumericValue() const override;

  private:
    int32_t code_;
};

// A new default node of a number or special-leaf tag, for the node factory and the
// stream reader: 1 integer 0, 2 rational 0/0, 3 real 0, 4 pi, 5 plus infinity,
// 6 minus infinity, 7 indeterminate, 44 error 0. Null for any other tag.
RValue* CreateNumberNode(int32_t tag);

}  // namespace qb
