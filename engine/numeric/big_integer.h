#pragma once

// BigInteger: the exact integer of the symbolic engine (integer coefficients,
// exact powers, binomial coefficients, gcds, the decimal text of exact numbers).
//
// Sign-magnitude in base 65536: a flags byte, a 16-bit digit count and the digits,
// least significant first. Flags: bit 0 is the sign (1 = negative); bits 1 to 3 a
// special code (0 = ordinary number, 4 = overflow); bits 4 to 7 are carried along
// and written with the byte but never interpreted.
//
// Values are kept trimmed (at least one digit, no leading zero digit) and a zero
// is never negative. A result that would need 65535 digits or more is not
// computed: it gets the overflow code, which then wins in sums and products and
// makes the value compare greater than every ordinary one. Division by zero gives
// the quotient 0. Nothing here throws on arithmetic; malformed decimal text and
// damaged byte images are rejected with an exception.
//
// Up to four digits (64 bits) are held inline, so the small numbers that make up
// nearly all of the engine's coefficients never touch the heap.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/numeric/hbreal.h"

namespace qb {

class ByteReader;
class ByteWriter;

// Decimal text that is not an optional '-' followed by decimal digits.
class DecimalTextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class BigInteger {
public:
    using Digit = std::uint16_t;

    static constexpr std::uint8_t kSignBit = 0x01;
    static constexpr std::uint8_t kSpecialBits = 0x0E;
    static constexpr int kOverflowCode = 4;
    // Largest digit count a value can hold (the count is 16 bits).
    static constexpr std::size_t kMaxDigits = 65535;

    // Results of the comparisons.
    static constexpr int kEqual = 0;
    static constexpr int kGreater = 1;
    static constexpr int kLess = 2;

    // Zero.
    BigInteger() noexcept : inline_{0, 0, 0, 0} {}
    // One digit holding |value|, negative when value is.
    explicit BigInteger(std::int16_t value) noexcept;
    // One digit with the given sign (a zero digit stays non-negative).
    BigInteger(Digit digit, bool negative) noexcept;
    explicit BigInteger(std::int32_t value) noexcept;
    // Decimal text: an optional '-' then decimal digits; the empty text is 0.
    // Anything else throws DecimalTextError. A number too long for 65535 digits
    // gives 1 with the overflow code (keeping the sign).
    explicit BigInteger(std::wstring_view text);

    // The text rule above without the exception: nullopt for malformed text.
    static std::optional<BigInteger> FromText(std::wstring_view text);
    static BigInteger FromInt64(std::int64_t value) noexcept;
    // Digits least significant first, trimmed. Throws std::length_error beyond
    // kMaxDigits digits.
    static BigInteger FromDigits(std::span<const Digit> digits, bool negative);

    BigInteger(const BigInteger& other);
    BigInteger(BigInteger&& other) noexcept;
    BigInteger& operator=(const BigInteger& other);
    BigInteger& operator=(BigInteger&& other) noexcept;
    ~BigInteger() {
        if (!IsInline()) delete[] heap_;
    }

    // --- Inspection -------------------------------------------------------------
    std::uint8_t Flags() const { return flags_; }
    bool IsNegative() const { return (flags_ & kSignBit) != 0; }
    int SpecialCode() const { return (flags_ & kSpecialBits) >> 1; }
    bool IsSpecial() const { return (flags_ & kSpecialBits) != 0; }
    // An ordinary zero (the engine's exact-zero test).
    bool IsZero() const { return !IsSpecial() && count_ == 1 && Data()[0] == 0; }
    // An ordinary value with magnitude 1 (either sign).
    bool IsUnitMagnitude() const { return !IsSpecial() && count_ == 1 && Data()[0] == 1; }
    bool IsEven() const { return (Data()[0] & 1) == 0; }
    std::size_t Count() const { return count_; }
    Digit DigitAt(std::size_t i) const { return Data()[i]; }
    std::span<const Digit> Digits() const { return {Data(), count_}; }

    // Sets the special code (0 to 7) keeping sign and digits.
    void SetSpecialCode(int code) {
        flags_ = static_cast<std::uint8_t>((flags_ & ~kSpecialBits) | ((code & 7) << 1));
    }

    // --- Comparisons (kEqual, kGreater, kLess) ------------------------------------
    // Magnitudes: more digits is greater, else digit by digit from the top.
    int CompareMagnitude(const BigInteger& other) const;
    // Signed. A special value is greater than every ordinary one; two special
    // values compare by their codes.
    int Compare(const BigInteger& other) const;
    // kGreater with two digits or more, else digit 0 against v.
    int CompareMagnitudeSmall(Digit v) const;
    // Signed against a small value; a special value is greater.
    int CompareSmall(std::int16_t v) const;
    bool operator==(const BigInteger& other) const { return Compare(other) == kEqual; }

    // --- Arithmetic ---------------------------------------------------------------
    BigInteger& operator+=(const BigInteger& other);
    BigInteger& operator-=(const BigInteger& other);
    BigInteger& operator*=(const BigInteger& other);
    friend BigInteger operator+(BigInteger a, const BigInteger& b) {
        a += b;
        return a;
    }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) {
        a -= b;
        return a;
    }
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    BigInteger operator-() const {
        BigInteger r(*this);
        r.Negate();
        return r;
    }
    // Flips the sign of a non-zero value.
    void Negate() {
        if (count_ > 1 || Data()[0] != 0) flags_ ^= kSignBit;
    }

    // Truncating division. Quotient and remainder both take the sign
    // sign(a) xor sign(b) (so 7 / -2 gives -3 remainder -1): |q| and |r| are
    // the quotient and remainder of the magnitudes; callers use r only to test
    // divisibility. A special a gives (a, b), a special b gives (b, a). Division
    // by zero gives the quotient 0 and the remainder a. q and r may be a or b but
    // must be two different objects.
    static void DivideWithRemainder(const BigInteger& a, const BigInteger& b, BigInteger& q,
                                    BigInteger& r);
    static BigInteger Quotient(const BigInteger& a, const BigInteger& b);
    // Non-negative greatest common divisor; Gcd(0, b) = |b|. A special operand is
    // returned as the result.
    static BigInteger Gcd(BigInteger a, BigInteger b);
    // a / Gcd(a, b) * b (negative when exactly one operand is).
    static BigInteger Lcm(const BigInteger& a, const BigInteger& b);
    // This to the power e; e = 0 gives 1.
    BigInteger Power(std::uint16_t e) const;
    // n over k for n = this. The sign of n is ignored; an n of two digits or more
    // gives 1 with the overflow code; n < k gives 0.
    BigInteger Binomial(std::uint16_t k) const;

    // --- Magnitude operations (the sign is kept) ------------------------------------
    void MultiplySmall(Digit m);
    // Divides the magnitude by m and returns the remainder. m = 0 gives 0.
    Digit DivideSmall(Digit m);
    void Double();
    void Halve();

    // --- Conversions ----------------------------------------------------------------
    // Exact sum of digit * 65536^i as a double (rounded as it accumulates);
    // indeterminate for 61 digits or more. Special codes are not looked at.
    HBReal ToReal() const;
    // Digit 0 with the sign, wrapped to 16 bits (check FitsSmallInt first).
    std::int16_t ToSmallInt() const;
    // One digit below 0x8000.
    bool FitsSmallInt() const { return count_ == 1 && Data()[0] < 0x8000; }
    // Decimal text, "-" in front of a negative value. A special value prints its digits.
    std::wstring ToString() const;

    // Byte form: flags byte, int32 digit count, the digits as 16-bit fields least
    // significant first. Read throws StreamFormatError for a count outside
    // 0..65535 or a short image and then leaves the value unchanged; a count of 0
    // reads as zero, leading zero digits are trimmed and a zero is non-negative.
    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;

private:
    static constexpr std::uint32_t kInlineDigits = 4;

    bool IsInline() const { return capacity_ <= kInlineDigits; }
    Digit* Data() { return IsInline() ? inline_ : heap_; }
    const Digit* Data() const { return IsInline() ? inline_ : heap_; }

    // Room for n digits; the current digits are kept when keep is set.
    void Reserve(std::size_t n, bool keep);
    // Sets the count to n (n <= capacity) and drops leading zero digits.
    void SetTrimmedCount(std::size_t n);
    void ClearZeroSign() {
        if (count_ == 1 && Data()[0] == 0) flags_ &= static_cast<std::uint8_t>(~kSignBit);
    }
    void SetNegative(bool negative) {
        flags_ = negative ? (flags_ | kSignBit) : (flags_ & static_cast<std::uint8_t>(~kSignBit));
    }
    void SetZero() {
        count_ = 1;
        Data()[0] = 0;
    }
    // Appends a top digit, or marks overflow when the count is already at its limit.
    void AppendDigit(Digit d);
    void SetUInt64(std::uint64_t magnitude);
    std::uint64_t LowUInt64() const;

    // this += other taken with the given sign (the special codes win as in +=).
    void AddSigned(const BigInteger& other, bool otherNegative);
    void AddMagnitude(const BigInteger& other);
    // |this| -= |other|; requires |this| >= |other|.
    void SubtractMagnitude(const BigInteger& other);
    // |this| = |other| - |this|; requires |other| >= |this|.
    void SubtractMagnitudeFrom(const BigInteger& other);
    // out = a * b by the rules of *=; out must be neither a nor b.
    static void MultiplyInto(const BigInteger& a, const BigInteger& b, BigInteger& out);
    // |this| = |this| * m + add for a 32-bit m and add.
    void MultiplyAddWord(std::uint32_t m, std::uint32_t add);
    // Shifts the magnitude by whole bits.
    void ShiftRightBits(std::size_t bits);
    void ShiftLeftBits(std::size_t bits);
    std::size_t TrailingZeroBits() const;

    static std::optional<BigInteger> ParseDecimal(std::wstring_view text);

    std::uint8_t flags_ = 0;
    std::uint16_t count_ = 1;
    std::uint32_t capacity_ = kInlineDigits;
    union {
        Digit inline_[kInlineDigits];
        Digit* heap_;
    };
};

}  // namespace qb
