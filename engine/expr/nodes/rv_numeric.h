#pragma once

// Exact number nodes: the abstract number base RVNumeric, the integer RVInteger and
// the rational RVRational. They carry the engine's exact arithmetic: a sum, product
// or power that meets numeric operands asks them to add, multiply or raise, and
// they answer with a new handle that stays exact while both sides are exact.
//
// The three number operations (Multiply, Add, Power) are asked of the operand and
// given the running total (or the exponent), so the operand's class decides the
// rule; a class that has no rule for the other kind hands the question on to it.
// The approximate and special numbers (real, infinity, indeterminate) and the
// non-number leaves (pi, error) are in rv_real.h and rv_special_numbers.h.
//
// Nodes are immutable once built (MapIntegers, for unshared copies only, aside) and
// every operation builds new nodes.

#include <cstdint>
#include <utility>

#include "engine/expr/sym_scalar.h"
#include "engine/numeric/big_integer.h"
#include "engine/numeric/big_rational.h"

namespace qb {

class ByteReader;
class ByteWriter;

class RVNumeric : public RValue {
  public:
    bool IsNumber() const override { return true; }
    // A negative number gives its negation and true, any other itself and false.
    bool ExtractNegation(SymScalar& magnitude) const override;

    // The number operations. other (exponent) holds a number node; a node that is
    // not a number leaves the result unevaluated (a product, a sum, a power).
    virtual SymScalar Multiply(const SymScalar& other) const = 0;
    virtual SymScalar Add(const SymScalar& other) const = 0;
    virtual SymScalar Power(const SymScalar& exponent) const = 0;

    // The unevaluated power of this node: 1 for an exponent exactly 0, this node
    // for exactly 1, otherwise a power node.
    SymScalar MakePower(const SymScalar& exponent) const;

    // The exact power cases. Integer n to an integer k: 0 and 1 stay themselves,
    // exponents of two 16-bit digits or more stay unevaluated.
    static SymScalar IntegerPowerInteger(const RVInteger& n, const RVInteger& k);
    // Integer n to a rational p/q: perfect powers are pulled out of the prime
    // factors (12^(1/2) = 2 * 3^(1/2)), the sign goes into a (-1)^(p/q) factor.
    static SymScalar IntegerPowerRational(const RVInteger& n, const RVRational& exponent);
    // Rational a/b to an integer k: (a^k)/(b^k) for |k| below 65536.
    static SymScalar RationalPowerInteger(const RVRational& r, const RVInteger& k);

  protected:
    explicit RVNumeric(NodeTag tag) noexcept : RValue(tag) {}
};

class RVInteger final : public RVNumeric {
  public:
    static constexpr NodeTag kTag = NodeTag::Integer;

    RVInteger() noexcept : RVNumeric(kTag) {}
    explicit RVInteger(const BigInteger& value) : RVNumeric(kTag), value_(value) {}
    explicit RVInteger(BigInteger&& value) noexcept : RVNumeric(kTag), value_(std::move(value)) {}
    explicit RVInteger(int32_t value) noexcept : RVNumeric(kTag), value_(value) {}

    const BigInteger& Value() const noexcept { return value_; }
    // For the stream reader, which fills a default-constructed node.
    void SetIntegerValue(const BigInteger& value) { value_ = value; }

    // The fields of the expression byte image after the node header: the big
    // integer. Reading a damaged image throws StreamFormatError and leaves the node
    // unchanged.
    void WritePayload(ByteWriter& out) const;
    void ReadPayload(ByteReader& in);
    // The expression byte image body: the node header, then the payload.
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

    HBReal NumericValue() const override;
    SymScalar Negate() const override;
    bool IsMinusOne() const override;
    bool IsOne() const override;
    bool IsZero() const override;
    // Against another integer: the integer order (0 equal, 1 greater, 2 less).
    int32_t CompareKind(const RValue& other) const override;
    // Against an integer: this / g, other / g, factor g for g = gcd.
    SymScalar CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag) override;
    BigInteger NumeratorGcd() const override;
    void MapIntegers(IntegerTransformer& transformer) override;
    int32_t SignCode() const override;
    // -32767 to 32767.
    bool FitsSmallInt(int16_t& value) const override;
    int16_t LeadingSign() const override;
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // Printers (number_printers.cpp). Engine text: the decimal value, a negative one
    // in brackets, (-5). Content MathML: the integer element, <cn type = 'integer'>-5</cn>.
    std::wstring ToText(int32_t digits) const override;
    // Java: the decimal value (system_printers_numbers.cpp).
    std::wstring ToJava() const override;
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    SymScalar Multiply(const SymScalar& other) const override;
    SymScalar Add(const SymScalar& other) const override;
    SymScalar Power(const SymScalar& exponent) const override;

  private:
    BigInteger value_;
};

class RVRational final : public RVNumeric {
  public:
    static constexpr NodeTag kTag = NodeTag::Rational;

    // 0/0, a state only the stream reader fills in.
    RVRational();
    // Reduced.
    RVRational(int16_t numerator, int16_t denominator);
    RVRational(const BigInteger& numerator, const BigInteger& denominator);
    // Copied unchanged (not reduced again).
    explicit RVRational(const BigRational& value) : RVNumeric(kTag), value_(value) {}

    const BigRational& Value() const noexcept { return value_; }
    const BigInteger& Numerator() const noexcept { return value_.Numerator(); }
    const BigInteger& Denominator() const noexcept { return value_.Denominator(); }
    // For the stream reader, which fills a default-constructed node.
    void SetRationalValue(const BigRational& value) { value_ = value; }

    // Byte image fields: numerator, then denominator (reduced when read).
    void WritePayload(ByteWriter& out) const;
    void ReadPayload(ByteReader& in);
    // The expression byte image body: the node header, then the payload.
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

    // An integer node when the denominator is 1, else a new rational holding the
    // value unchanged: how arithmetic results enter the tree.
    static SymScalar MakeNode(const BigRational& value);

    // Both parts fit a 16-bit int (-32767 to 32767): true and the two values.
    bool SmallNumeratorDenominator(int16_t& numerator, int16_t& denominator) const;

    // Rational to a rational power: (a^s) / (b^s), fully simplified.
    SymScalar RationalPowerRational(const SymScalar& exponent) const;

    HBReal NumericValue() const override;
    SymScalar Negate() const override;
    bool IsHalf() const override;
    bool IsMinusHalf() const override;
    // Against another rational: the rational order.
    int32_t CompareKind(const RValue& other) const override;
    BigInteger DenominatorLcm() const override;
    int32_t SignCode() const override;
    void SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator,
                                   bool combineSums) const override;
    int16_t LeadingSign() const override;
    // A fraction of the numerator's decimal text (with its sign) and the denominator's.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // Printers (number_printers.cpp). Engine text: numerator "/" denominator, a
    // negative value in brackets, (-1/2). Content MathML: the rational element with
    // numerator, <sep/> and denominator, the sign on the numerator.
    std::wstring ToText(int32_t digits) const override;
    // Java: the decimal value (system_printers_numbers.cpp).
    std::wstring ToJava() const override;
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    SymScalar Multiply(const SymScalar& other) const override;
    SymScalar Add(const SymScalar& other) const override;
    SymScalar Power(const SymScalar& exponent) const override;

  private:
    BigRational value_;
};

// The number node of a handle or node (tags 1, 2, 3, 5, 7), or null. Sums and
// products fold their numeric operands through it.
const RVNumeric* AsNumeric(const RValue& node) noexcept;
inline const RVNumeric* AsNumeric(const SymScalar& s) noexcept {
    return s.IsEmpty() ? nullptr : AsNumeric(s.Node());
}

// The greatest common factor of a and b: integer 1 when either is one; otherwise
// the simplified factor that a's CancelCommonFactor finds on unshared copies (the
// gcd for two integers).
SymScalar CommonFactor(const SymScalar& a, const SymScalar& b);

// The handle's cached value is below 1e-08 in magnitude (finite values only).
bool IsNumericallyZero(const SymScalar& a);

}  // namespace qb
