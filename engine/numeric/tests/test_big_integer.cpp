/*
 * Checks BigInteger against results obtained without it. Operands that fit are built from 16-bit
 * digits and compared with 128-bit integer arithmetic; longer ones are held to algebraic
 * identities, to products made of one-digit steps and to a separate decimal conversion. Random
 * operands come from generators with fixed seeds, so a failing round can be repeated. Tables cover
 * text, byte images and number theory, and the last tests push values past the digit limit and
 * follow the special code through later operations.
 */
#include "engine/numeric/big_integer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/numeric/byte_stream.h"

namespace qb {

// Failure messages show the decimal value.
void PrintTo(const BigInteger& b, std::ostream* os) {
    // gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace
    // of BigInteger. Narrowing character by character loses nothing for digits and a minus sign.
    const std::wstring text = b.ToString();
    *os << std::string(text.begin(), text.end());
    if (b.IsSpecial()) *os << " (special " << b.SpecialCode() << ")";
}

namespace test_big_integer {

// The __extension__ prefix lets GCC and Clang accept the 128-bit types without a pedantic warning.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

using Digits = std::vector<BigInteger::Digit>;

constexpr int kEq = BigInteger::kEqual;
constexpr int kGt = BigInteger::kGreater;
constexpr int kLt = BigInteger::kLess;

// --- Oracle helpers: built on digits and 128-bit arithmetic, not on the class --------

UInt128 Magnitude(Int128 v) { return v < 0 ? UInt128{0} - static_cast<UInt128>(v) : v; }

// Splits the magnitude into 16-bit digits, least significant first: 65536 becomes {0, 1}. Zero
// yields an empty list, so FromDigits has to read that as 0. Magnitude negates in unsigned
// arithmetic, which keeps even the lowest Int128 from overflowing.
BigInteger Big(Int128 v) {
    Digits d;
    for (UInt128 m = Magnitude(v); m != 0; m >>= 16) d.push_back(static_cast<std::uint16_t>(m));
    return BigInteger::FromDigits(d, v < 0);
}

// The value when it is ordinary and fits 127 bits.
std::optional<Int128> Small(const BigInteger& b) {
    // Eight digits are 128 bits, and the test of bit 127 below removes the upper half, so neither
    // the conversion to signed nor the negation can overflow. The value -2^127 is refused along
    // with the larger ones.
    if (b.IsSpecial() || b.Count() > 8) return std::nullopt;
    UInt128 m = 0;
    for (std::size_t i = b.Count(); i-- > 0;) m = (m << 16) | b.DigitAt(i);
    if (m >> 127) return std::nullopt;
    const auto v = static_cast<Int128>(m);
    return b.IsNegative() ? -v : v;
}

std::string Text(Int128 v) {
    // The loop below would produce no character for 0. Other values are built from the last digit
    // backwards with the sign appended, and the reversal puts both in order.
    if (v == 0) return "0";
    std::string s;
    for (UInt128 m = Magnitude(v); m != 0; m /= 10) s.push_back(static_cast<char>('0' + m % 10));
    if (v < 0) s.push_back('-');
    std::reverse(s.begin(), s.end());
    return s;
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Decimal text of a value's digits by schoolbook base conversion (independent of
// the class's own conversion).
std::string DigitsToDecimal(const BigInteger& b) {
    // Horner's rule from the top digit: multiply the groups by 65536, then add the next digit as
    // the first carry. The largest step is 9999 * 65536 + 65535 = 655359999, which fits 32 bits.
    // Digits {0, 1} pass through {1} and end as groups {5536, 6}.
    std::vector<std::uint32_t> dec{0};  // base 10^4, least significant first
    for (std::size_t i = b.Count(); i-- > 0;) {
        std::uint32_t carry = b.DigitAt(i);
        for (auto& g : dec) {
            const std::uint32_t t = g * 65536 + carry;
            g = t % 10000;
            carry = t / 10000;
        }
        for (; carry != 0; carry /= 10000) dec.push_back(carry % 10000);
    }
    // Only the top group is printed without padding. The others are filled to four characters, so
    // groups {5536, 6} read 65536 and a lower group of 42 reads 0042.
    std::string s = std::to_string(dec.back());
    for (std::size_t i = dec.size() - 1; i-- > 0;) {
        const std::string g = std::to_string(dec[i]);
        s += std::string(4 - g.size(), '0') + g;
    }
    return (b.IsNegative() ? "-" : "") + s;
}

// Expects an optional minus and then decimal digits, with a magnitude below 2^127; it reads the
// literals of the tables and does not examine the characters.
Int128 Parse(const char* text) {
    bool neg = *text == '-';
    UInt128 m = 0;
    for (const char* p = text + (neg ? 1 : 0); *p != 0; ++p) m = m * 10 + (*p - '0');
    return neg ? -static_cast<Int128>(m) : static_cast<Int128>(m);
}

BigInteger B(const char* text) { return Big(Parse(text)); }

// The fatal assertion leaves only this function, which is enough to keep an empty optional from
// being dereferenced; the calling test goes on. Values are compared as text because standard
// streams cannot print 128-bit integers.
void ExpectValue(const BigInteger& b, Int128 expected) {
    const std::optional<Int128> v = Small(b);
    ASSERT_TRUE(v.has_value()) << "special or too large";
    EXPECT_EQ(Text(*v), Text(expected));
    if (expected == 0) {
        EXPECT_FALSE(b.IsNegative()) << "a zero must not be negative";
    }
    // Trimmed: no leading zero digit.
    EXPECT_TRUE(b.Count() == 1 || b.DigitAt(b.Count() - 1) != 0);
}

// The bytes that Write produces, used both for exact comparison and as input for Read.
std::vector<std::uint8_t> Image(const BigInteger& b) {
    MemoryByteWriter w;
    b.Write(w);
    return w.TakeBytes();
}

// Random operands whose digits favour the carry and borrow edges (0, 0x8000, 0xFFFF).
class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    std::uint16_t Digit() {
        // Three of the six outcomes are edge digits, so about half of all digits are 0, 0xFFFF or
        // 0x8000. An even draw over 16 bits would give one of them about 3 times in 65536.
        switch (rng_() % 6) {
            case 0:
                return 0;
            case 1:
                return 0xFFFF;
            case 2:
                return 0x8000;
            default:
                return static_cast<std::uint16_t>(rng_());
        }
    }
    // The top digit may be 0, so the value can turn out shorter than drawn, or zero. Tests that
    // divide by such a value check for zero first.
    BigInteger Value(std::size_t max_digits) {
        Digits d(1 + rng_() % max_digits);
        for (auto& x : d) x = Digit();
        return BigInteger::FromDigits(d, rng_() % 2 == 0);
    }
    // Draws the bit length first, so short and long operands mix, and masks the digits to it.
    // max_bits must not exceed 127: the value has to stay non-negative as a signed integer before
    // the sign is chosen.
    Int128 Value128(int max_bits) {
        const int bits = 1 + static_cast<int>(rng_() % static_cast<std::uint64_t>(max_bits));
        UInt128 m = 0;
        for (int i = 0; i < 8; ++i) m = (m << 16) | Digit();
        m &= (UInt128{1} << bits) - 1;
        const auto v = static_cast<Int128>(m);
        return rng_() % 2 == 0 ? -v : v;
    }
    std::uint64_t Next() { return rng_(); }

private:
    std::mt19937_64 rng_;
};

// --- Construction -------------------------------------------------------------------

TEST(BigIntegerConstruct, DigitsAndSignOfTheSmallConstructors) {
    struct Case {
        std::int32_t value;
        Digits digits;
        bool negative;
    };
    // INT32_MIN is the edge of this table: its magnitude 2^31 has no positive 32-bit counterpart,
    // yet it must come out as digits 0 and 0x8000.
    const Case cases[] = {
        {0, {0}, false},
        {1, {1}, false},
        {-1, {1}, true},
        {65535, {0xFFFF}, false},
        {65536, {0, 1}, false},
        {-65536, {0, 1}, true},
        {INT32_MAX, {0xFFFF, 0x7FFF}, false},
        {INT32_MIN, {0, 0x8000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const BigInteger b(c.value);
        EXPECT_EQ(Digits(b.Digits().begin(), b.Digits().end()), c.digits);
        EXPECT_EQ(b.IsNegative(), c.negative);
        // With the sign bit masked off nothing may remain, so a fresh value carries no special
        // code.
        EXPECT_EQ(b.Flags() & ~BigInteger::kSignBit, 0);
    }
    // The magnitude 32768 fits one digit although no std::int16_t holds it as a positive number.
    // The checks after it cover the explicit sign flag, which zero drops, and the trimming of high
    // zero digits.
    const BigInteger minShort(std::int16_t{-32768});
    EXPECT_EQ(minShort.Count(), 1u);
    EXPECT_EQ(minShort.DigitAt(0), 0x8000);
    EXPECT_TRUE(minShort.IsNegative());
    EXPECT_FALSE(BigInteger(0, true).IsNegative());
    EXPECT_TRUE(BigInteger(7, true).IsNegative());
    ExpectValue(BigInteger::FromInt64(INT64_MIN), INT64_MIN);
    ExpectValue(BigInteger::FromInt64(INT64_MAX), INT64_MAX);
    ExpectValue(BigInteger::FromDigits(Digits{5, 0, 0}, true), -5);
    ExpectValue(BigInteger::FromDigits(Digits{}, true), 0);
}

// Follows one value through copy, move and assignment. After the tripling, a, moved and target
// hold it in turn, so the later comparisons are against three times big.
TEST(BigIntegerConstruct, CopiesAndMovesOwnTheirDigits) {
    Operands r(7);
    const BigInteger big = r.Value(40);
    const BigInteger small(std::int32_t{-12345});

    BigInteger a(big);
    a.MultiplySmall(3);
    EXPECT_NE(a.Compare(big), kEq);  // the copy did not share digits

    BigInteger moved(std::move(a));
    BigInteger target(small);
    target = moved;  // small to heap
    EXPECT_EQ(target, moved);
    target = small;  // heap buffer reused for a small value
    EXPECT_EQ(target, small);
    target = std::move(moved);
    EXPECT_EQ(target.Compare(big * BigInteger(std::int16_t{3})), kEq);
    // Self-assignment through a second name: an assignment that released its buffer before copying
    // would lose the digits here.
    const BigInteger& self = target;
    target = self;
    EXPECT_EQ(target.Compare(big * BigInteger(std::int16_t{3})), kEq);
    BigInteger inlineMoved(std::move(target));
    target = BigInteger(std::int16_t{9});  // moved-from objects are usable
    EXPECT_EQ(target.ToSmallInt(), 9);
}

// --- Arithmetic against 128-bit integers ------------------------------------------

TEST(BigIntegerArithmetic, CarryBorrowAndSignEdges) {
    // 65535 + 1 carries out of the single digit both operands have, and 4294967295 + 1 ripples
    // through two digits into a third. The reversed order makes the carry run past the end of the
    // shorter left operand.
    ExpectValue(B("65535") + B("1"), 65536);
    EXPECT_EQ((B("4294967295") + B("1")).Count(), 3u);
    ExpectValue(B("1") + B("4294967295"), Parse("4294967296"));
    ExpectValue(B("5") - B("7"), -2);
    ExpectValue(B("-5") + B("5"), 0);
    ExpectValue(B("5") + B("-5"), 0);
    ExpectValue(B("-3") * B("0"), 0);
    ExpectValue(B("0") * B("-3"), 0);
    ExpectValue(B("-65536") - B("-65536"), 0);
    // 2^64 is a 1 above four zero digits, so subtracting 1 borrows through all four and the top
    // digit disappears.
    ExpectValue(B("18446744073709551616") - B("1"), Parse("18446744073709551615"));
    ExpectValue(B("-1") - B("18446744073709551615"), -Parse("18446744073709551616"));
    ExpectValue(-B("0"), 0);
    BigInteger x = B("123456789012345678901234567890");
    // The operand is the object being changed, so the digits are read while they are overwritten;
    // the doubling and squaring below do the same. The square is about 4e40, beyond 127 bits, and
    // is therefore checked as text.
    x -= *&x;
    ExpectValue(x, 0);
    x = B("-99999999999999999999");
    x += x;
    ExpectValue(x, -Parse("199999999999999999998"));
    x *= x;
    EXPECT_EQ(x.ToString(), L"39999999999999999999200000000000000000004");
}

TEST(BigIntegerArithmetic, DivisionFollowsTheSignRuleOfTheQuotientAndRemainder) {
    // Both parts take sign(a) xor sign(b); their magnitudes are those of |a| / |b|.
    struct Case {
        const char *a, *b, *q, *r;
    };
    // The sign rule differs from C++ for negative divisors: 7 / -2 gives -3 and remainder -1, so q
    // b + r is 6 - 1 = 5 and not 7. The last row is built as (2^63 + 1)(2^63 - 1) + 5.
    const Case cases[] = {
        {"100000000000000000000", "3", "33333333333333333333", "1"},
        {"-7", "2", "-3", "-1"},
        {"7", "-2", "-3", "-1"},
        {"-7", "-2", "3", "1"},
        {"6", "-3", "-2", "0"},
        {"7", "0", "0", "7"},  // division by zero: quotient 0, the dividend remains
        {"-7", "0", "0", "-7"},
        {"3", "70000", "0", "3"},
        {"-3", "70000", "0", "-3"},
        {"0", "-70000", "0", "0"},
        // A divisor whose top digit is 32768 or more needs no normalisation.
        {"85070591730234615865843651857942052868", "9223372036854775809", "9223372036854775807",
         "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        BigInteger q, r;
        BigInteger::DivideWithRemainder(B(c.a), B(c.b), q, r);
        ExpectValue(q, Parse(c.q));
        ExpectValue(r, Parse(c.r));
        ExpectValue(BigInteger::Quotient(B(c.a), B(c.b)), Parse(c.q));
    }
}

TEST(BigIntegerArithmetic, DivisionCorrectionStepsOfTheLongDivision) {
    // Operands found to take the rare paths: the estimated quotient digit corrected
    // twice, and one still too large (the divisor is added back).
    const char* cases[][2] = {
        {"0xffff00017fff7fff", "0xffff000180000001"},
        {"0x18000000000002017ffffffff", "0x1800000016f84"},
        {"0x10000fffe7fff00017757", "0x80007fffde16"},
        {"0x80007fff7ffffffe0000ffff", "0x80000001ffff0000"},
        {"0xfffe00010000fffffffffffeffff", "0x7fff0000ffff"},
        {"0x7fff7fff00008000ffff0001", "0x1000100017fff"},
        {"0xe5e8ffff0653fffffffe", "0x8000ffff"},
        {"0x2ea5f0b680000001000000010000", "0x100018000ffff"},
        {"0xfffe000000007fffffff", "0x8000ffff8000"},
        {"0x7ffffffe7fff00000001a6c00001", "0x8000ffff0000"},
    };
    // Skips the 0x prefix and reads lower-case digits. The longest operand has 28 of them, 112
    // bits, so the signed result is positive.
    auto hex = [](const char* s) {
        UInt128 m = 0;
        for (const char* p = s + 2; *p != 0; ++p) {
            m = m * 16 + static_cast<unsigned>(*p <= '9' ? *p - '0' : *p - 'a' + 10);
        }
        return static_cast<Int128>(m);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " / " + c[1]);
        const Int128 u = hex(c[0]);
        const Int128 v = hex(c[1]);
        BigInteger q, r;
        BigInteger::DivideWithRemainder(Big(u), Big(v), q, r);
        // All operands are positive, so the built-in division serves as the reference without any
        // adjustment of signs.
        ExpectValue(q, u / v);
        ExpectValue(r, u % v);
    }
}

TEST(BigIntegerArithmetic, AgreesWithInt128OnRandomOperands) {
    Operands rnd(2024);
    for (int i = 0; i < 4000; ++i) {
        // Products of 62-bit operands stay below 2^124 and fit the reference type. With 126 bits
        // only the sum is formed, which stays below 2^127; that branch also exercises += on a
        // copy.
        const int bits = i % 2 == 0 ? 62 : 126;
        const Int128 a = rnd.Value128(bits);
        const Int128 b = rnd.Value128(bits);
        const BigInteger ba = Big(a);
        const BigInteger bb = Big(b);
        SCOPED_TRACE(Text(a) + " op " + Text(b));

        if (bits == 62) {
            ExpectValue(ba + bb, a + b);
            ExpectValue(ba - bb, a - b);
            ExpectValue(ba * bb, a * b);
        } else {
            BigInteger s(ba);
            s += bb;
            ExpectValue(s, a + b);
        }
        if (b != 0) {
            BigInteger q, r;
            BigInteger::DivideWithRemainder(ba, bb, q, r);
            const bool negative = (a < 0) != (b < 0);
            // The reference divides magnitudes and applies the sign afterwards, because the
            // built-in remainder follows the dividend alone while the class gives both parts the
            // combined sign.
            const auto qm = static_cast<Int128>(Magnitude(a) / Magnitude(b));
            const auto rm = static_cast<Int128>(Magnitude(a) % Magnitude(b));
            ExpectValue(q, negative ? -qm : qm);
            ExpectValue(r, negative ? -rm : rm);
        }
        const int expected = a == b ? kEq : (a > b ? kGt : kLt);
        EXPECT_EQ(ba.Compare(bb), expected);
        const int magnitude =
            Magnitude(a) == Magnitude(b) ? kEq : (Magnitude(a) > Magnitude(b) ? kGt : kLt);
        EXPECT_EQ(ba.CompareMagnitude(bb), magnitude);
        const auto v = static_cast<std::int16_t>(rnd.Next());
        const int small = a == v ? kEq : (a > v ? kGt : kLt);
        EXPECT_EQ(ba.CompareSmall(v), small);
        EXPECT_EQ(ba.ToString(), Wide(Text(a)));
        ExpectValue(BigInteger(Wide(Text(a))), a);
        // Below 2^53 each integer is exactly a double, so plain equality is valid; beyond that the
        // comparison would depend on how ToReal rounds.
        if (Magnitude(a) < (UInt128{1} << 53)) {
            EXPECT_EQ(ba.ToReal().GetValue(), static_cast<double>(a));
        }
    }
}

TEST(BigIntegerArithmetic, CompareSmallAndMagnitudeSmall) {
    EXPECT_EQ(B("70000").CompareMagnitudeSmall(5), kGt);
    EXPECT_EQ(B("-5").CompareMagnitudeSmall(5), kEq);
    EXPECT_EQ(B("-5").CompareSmall(-5), kEq);
    EXPECT_EQ(B("-5").CompareSmall(-6), kGt);
    EXPECT_EQ(B("-5").CompareSmall(0), kLt);
    EXPECT_EQ(B("-32768").CompareSmall(-32768), kEq);
    // 70000 has the digits {4464, 1}. Judged by the low digit alone, -4464 would rank above
    // -32768, so the digit count has to enter the comparison.
    EXPECT_EQ(B("-70000").CompareSmall(-32768), kLt);
    EXPECT_EQ(B("0").CompareSmall(0), kEq);
    EXPECT_EQ(B("3").CompareSmall(-3), kGt);
}

// --- Identities on large operands --------------------------------------------------

TEST(BigIntegerIdentities, HoldForRandomOperandsOfUpTo300Digits) {
    Operands rnd(99);
    const BigInteger one(std::int16_t{1});
    for (int i = 0; i < 3000; ++i) {
        // 62 digits of 16 bits is about 300 decimal digits.
        const BigInteger a = rnd.Value(62);
        // One round in four draws a divisor of at most three digits, which mixes division of long
        // by short operands with that of operands of similar length.
        const BigInteger b = rnd.Value(i % 4 == 0 ? 3 : 62);
        const BigInteger c = rnd.Value(20);
        SCOPED_TRACE(i);

        EXPECT_EQ(a + b - b, a);
        EXPECT_EQ(a + b, b + a);
        EXPECT_EQ(a - b, -(b - a));
        EXPECT_EQ(a * b, b * a);
        EXPECT_EQ((a + b) * c, a * c + b * c);
        // Ties subtraction to ordering: the sign of a - b must agree with a direct comparison,
        // also when both are equal and the difference is zero.
        EXPECT_EQ((a - b).Compare(BigInteger()), a.Compare(b));
        EXPECT_EQ((a + one).Compare(a), kGt);

        if (!b.IsZero()) {
            BigInteger q, r;
            // The product has the combined sign of a and b, and dividing by b applies the sign of
            // b again, so the quotient must equal a with its own sign.
            BigInteger::DivideWithRemainder(a * b, b, q, r);
            EXPECT_EQ(q, a);
            EXPECT_TRUE(r.IsZero());

            BigInteger::DivideWithRemainder(a, b, q, r);
            EXPECT_EQ(r.CompareMagnitude(b), kLt);
            // |q| |b| + |r| = |a|, with the sign rule on both parts.
            BigInteger qa(q), ba(b), ra(r), aa(a);
            for (BigInteger* x : {&qa, &ba, &ra, &aa}) {
                if (x->IsNegative()) x->Negate();
            }
            EXPECT_EQ(qa * ba + ra, aa);
            const bool negative = a.IsNegative() != b.IsNegative();
            // Zero is exempt because it carries no sign, even where the rule would make the part
            // negative.
            EXPECT_TRUE(q.IsZero() || q.IsNegative() == negative);
            EXPECT_TRUE(r.IsZero() || r.IsNegative() == negative);
            // For a positive divisor both parts carry the sign of a, so the identity also holds
            // with signs. For a negative divisor and a non-zero remainder it does not.
            if (!b.IsNegative()) {
                EXPECT_EQ(q * b + r, a);
            }
        }

        // The shared factor c gives the operands a common divisor that random numbers alone would
        // seldom have.
        const BigInteger g = BigInteger::Gcd(a * c, b * c);
        EXPECT_FALSE(g.IsNegative());
        if (!g.IsZero()) {
            BigInteger q, r;
            BigInteger::DivideWithRemainder(a * c, g, q, r);
            EXPECT_TRUE(r.IsZero());
            // Kept as a copy because the next division overwrites q.
            const BigInteger x = q;
            BigInteger::DivideWithRemainder(b * c, g, q, r);
            EXPECT_TRUE(r.IsZero());
            // Dividing both numbers by their greatest common divisor leaves coprime cofactors. A
            // divisor that is too small would show here: 12 and 18 divided by 3 leave 4 and 6,
            // whose gcd is 2.
            EXPECT_EQ(BigInteger::Gcd(x, q).CompareSmall(1), kEq);
            // c divides the gcd of the two multiples of c.
            if (!c.IsZero()) {
                BigInteger::DivideWithRemainder(g, c, q, r);
                EXPECT_TRUE(r.IsZero());
            }
        }

        const std::wstring text = a.ToString();
        // The round trip below would miss a mistake made alike in printing and parsing, so each
        // tenth value is also compared with the separate conversion.
        if (i % 10 == 0) {
            EXPECT_EQ(text, Wide(DigitsToDecimal(a)));
        }
        EXPECT_EQ(BigInteger(text), a);

        // Read starts from a non-zero value, so old digits that survived would be noticed, and the
        // empty remainder shows that it consumed the whole image.
        BigInteger back(std::int16_t{77});
        const std::vector<std::uint8_t> bytes = Image(a);
        MemoryByteReader in(bytes);
        back.Read(in);
        EXPECT_EQ(back, a);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

// Products of up to four 64-bit words are multiplied on words loaded from the digits: every
// pair of lengths from 1 to 18 digits (each side of every word's end), with top digits
// of all sizes and all-ones digits for the longest carries, against a product made of
// one-digit steps (a times each digit of b, shifted in by Horner's rule).
TEST(BigIntegerArithmetic, ShortProductsAgreeWithOneDigitStepsAcrossEveryWordBoundary) {
    Operands rnd(7);
    // Works on magnitudes and sets the sign at the end. The shift by one digit is made as 256
    // times 256, since 65536 is one more than a digit can hold. For b = {5, 2} the sum goes from
    // 2a to 2a * 65536 + 5a.
    const auto reference = [](const BigInteger& a, const BigInteger& b) {
        BigInteger sum;
        for (std::size_t i = b.Count(); i-- > 0;) {
            sum.MultiplySmall(256);
            sum.MultiplySmall(256);
            BigInteger row = a;
            if (row.IsNegative()) row.Negate();
            row.MultiplySmall(b.DigitAt(i));
            sum += row;
        }
        if (a.IsNegative() != b.IsNegative()) sum.Negate();
        return sum;
    };
    for (std::size_t n = 1; n <= 18; ++n) {
        for (std::size_t m = 1; m <= 18; ++m) {
            for (int round = 0; round < 4; ++round) {
                Digits da(n);
                Digits db(m);
                // Round 0 fills both operands with ones, round 1 sets the top digit of a to 1,
                // round 2 makes a negative and round 3 makes b negative. Zero top digits are
                // replaced below because trimming would shorten the operand and miss the intended
                // pair of lengths.
                for (auto& x : da) x = round == 0 ? 0xFFFF : rnd.Digit();
                for (auto& x : db) x = round == 0 ? 0xFFFF : rnd.Digit();
                da.back() = round == 1 ? 1 : (da.back() == 0 ? 0x1234 : da.back());
                db.back() = db.back() == 0 ? 0x4321 : db.back();
                const BigInteger a = BigInteger::FromDigits(da, round == 2);
                const BigInteger b = BigInteger::FromDigits(db, round == 3);
                SCOPED_TRACE(std::to_string(n) + " by " + std::to_string(m) + " digits, round " +
                             std::to_string(round));
                const BigInteger product = a * b;
                EXPECT_EQ(product, reference(a, b));
                // Trimmed: n + m digits or one fewer, the top one not zero.
                EXPECT_GE(product.Count() + 1, n + m);
                EXPECT_NE(product.DigitAt(product.Count() - 1), 0);
                // The in-place form writes its result over its own left operand, so it is compared
                // with the product that left a unchanged.
                BigInteger inPlace = a;
                inPlace *= b;
                EXPECT_EQ(inPlace, product);
            }
        }
    }
}

TEST(BigIntegerIdentities, HoldForOperandsOfThousandsOfDigits) {
    // Long enough that every working buffer of the products, divisions, gcds and
    // text conversions lives on the heap.
    Operands rnd(4242);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const BigInteger a = rnd.Value(700);
        const BigInteger b = rnd.Value(400);
        const BigInteger c = rnd.Value(300);
        // Both b and c serve as divisors or as factors of one below, so a round with a zero among
        // them is skipped.
        if (b.IsZero() || c.IsZero()) continue;

        BigInteger q, r;
        BigInteger::DivideWithRemainder(a * b, b, q, r);
        EXPECT_EQ(q, a);
        EXPECT_TRUE(r.IsZero());
        BigInteger::DivideWithRemainder(a, b, q, r);
        EXPECT_EQ(r.CompareMagnitude(b), kLt);
        BigInteger bm(b);
        // With the divisor made positive, q * bm + r = a holds for either sign of a, and no
        // absolute values are needed.
        if (bm.IsNegative()) bm.Negate();
        BigInteger::DivideWithRemainder(a, bm, q, r);
        EXPECT_EQ(q * bm + r, a);

        const BigInteger g = BigInteger::Gcd(a * c, b * c);
        BigInteger::DivideWithRemainder(g, c, q, r);
        EXPECT_TRUE(r.IsZero());
        BigInteger::DivideWithRemainder(a * c, g, q, r);
        EXPECT_TRUE(r.IsZero());

        const std::wstring text = a.ToString();
        EXPECT_EQ(text, Wide(DigitsToDecimal(a)));
        EXPECT_EQ(BigInteger(text), a);
    }
}

// --- Gcd, lcm, powers, binomials -----------------------------------------------------

TEST(BigIntegerNumberTheory, GcdAndLcm) {
    // Signs are ignored and 0 is neutral, so gcd(0, 5) is 5 and gcd(0, 0) is 0. 2^126 - 1 factors
    // as (2^63 - 1)(2^63 + 1), which makes the second operand the whole gcd. In the row with 65537
    // the first number is 3 * 2^64 + 1 and leaves remainder 4, hence gcd 1.
    const char* gcd[][3] = {
        {"12", "18", "6"},
        {"0", "5", "5"},
        {"5", "0", "5"},
        {"0", "0", "0"},
        {"-4", "6", "2"},
        {"-4", "-6", "2"},
        {"1", "-123456789012345678901", "1"},
        {"-123456789012345678901", "1", "1"},
        {"85070591730234615865843651857942052863", "9223372036854775809",
         "9223372036854775809"},                 // 2^126 - 1 and 2^63 + 1
        {"55340232221128654848", "3", "3"},      // 3 * 2^64 against one digit
        {"55340232221128654849", "65537", "1"},  // a Euclidean step first
        {"1329227995784915872903807060280344576", "1180591620717411303424",
         "1180591620717411303424"},  // 2^120 and 2^70
    };
    for (const auto& c : gcd) {
        SCOPED_TRACE(std::string(c[0]) + ", " + c[1]);
        ExpectValue(BigInteger::Gcd(B(c[0]), B(c[1])), Parse(c[2]));
    }
    ExpectValue(BigInteger::Lcm(B("4"), B("6")), 12);
    // Unlike the gcd, the lcm keeps a sign: one negative operand makes it negative.
    ExpectValue(BigInteger::Lcm(B("-4"), B("6")), -12);
    ExpectValue(BigInteger::Lcm(B("1"), B("-9")), -9);
    ExpectValue(BigInteger::Lcm(B("18446744073709551616"), B("6")), Parse("55340232221128654848"));
}

TEST(BigIntegerNumberTheory, Powers) {
    EXPECT_EQ(B("2").Power(100).ToString(), L"1267650600228229401496703205376");
    for (const char* base : {"0", "1", "-5", "123456789012345678901234567890"}) {
        // An exponent of 0 gives 1 for each base here, 0 included.
        ExpectValue(B(base).Power(0), 1);
    }
    ExpectValue(B("-3").Power(3), -27);
    ExpectValue(B("-2").Power(64), Parse("18446744073709551616"));
    ExpectValue(B("-2").Power(125), -(Int128{1} << 125));
    ExpectValue(B("0").Power(5), 0);
    // 65535 is the largest 16-bit exponent, and being odd it leaves -1 negative in the next line.
    ExpectValue(B("1").Power(65535), 1);
    ExpectValue(B("-1").Power(65535), -1);
    // A power of ten is a 1 followed by k zeros, so results of up to 1001 decimal digits can be
    // checked without a reference computation.
    for (std::uint16_t k : {1, 4, 9, 10, 100, 1000}) {
        EXPECT_EQ(B("10").Power(k).ToString(), L"1" + std::wstring(k, L'0'));
    }
}

TEST(BigIntegerNumberTheory, BinomialsAgreeWithPascalsTriangle) {
    // row holds the entries for the current n, and k runs one past n to cover the zero there. Row
    // 125 sums to 2^125, so its entries fit the 127 bits that ExpectValue can compare.
    std::vector<UInt128> row{1};
    for (std::uint16_t n = 0; n <= 125; ++n) {
        for (std::uint16_t k = 0; k <= n + 1; ++k) {
            const UInt128 expected = k <= n ? row[k] : 0;
            ExpectValue(BigInteger(std::int16_t(n)).Binomial(k), static_cast<Int128>(expected));
        }
        // The two ends keep their initial 1 and the loop fills the inside from neighbouring pairs:
        // {1, 2, 1} becomes {1, 3, 3, 1}.
        std::vector<UInt128> next(n + 2, 1);
        for (std::size_t k = 1; k <= n; ++k) next[k] = row[k - 1] + row[k];
        row = next;
    }
    ExpectValue(B("10").Binomial(3), 120);
    ExpectValue(B("5").Binomial(7), 0);
    ExpectValue(B("-10").Binomial(3), 120);  // the sign of n is ignored
    ExpectValue(B("65535").Binomial(2), Int128{65535} * 65534 / 2);
    // 65536 is the first n that needs a second digit. The result is then the overflow code over
    // the digit 1, not the binomial.
    const BigInteger large = B("65536").Binomial(2);
    EXPECT_EQ(large.SpecialCode(), BigInteger::kOverflowCode);
    EXPECT_EQ(large.DigitAt(0), 1);
}

// --- Conversions -----------------------------------------------------------------------

TEST(BigIntegerConversions, ToReal) {
    EXPECT_EQ(B("18446744073709551616").ToReal().GetValue(), 18446744073709551616.0);
    EXPECT_EQ(B("-18446744073709551616").ToReal().GetValue(), -18446744073709551616.0);
    EXPECT_EQ(B("0").ToReal().GetValue(), 0.0);
    EXPECT_TRUE(B("0").ToReal().IsFinite());

    // The top digit contributes bit 15 above 59 lower digits, so the value is 2^(59 * 16 + 15).
    // One digit more, 2^960 below, comes back indeterminate although a double reaches nearly
    // 2^1024.
    Digits sixty(60, 0);
    sixty.back() = 0x8000;  // 2^959
    const HBReal big = BigInteger::FromDigits(sixty, false).ToReal();
    EXPECT_TRUE(big.IsFinite());
    EXPECT_EQ(big.GetValue(), std::ldexp(1.0, 959));
    Digits sixtyOne(61, 0);
    sixtyOne.back() = 1;
    EXPECT_TRUE(BigInteger::FromDigits(sixtyOne, false).ToReal().IsIndeterminate());
}

TEST(BigIntegerConversions, SmallIntegers) {
    struct Case {
        const char* value;
        bool fits;
        std::int16_t small;
    };
    // The fitting range is symmetric, so -32768 is reported as not fitting although a std::int16_t
    // could hold it. The conversion still returns the low 16 bits in that case: 32768 gives -32768
    // and 65536 gives 0.
    const Case cases[] = {
        {"0", true, 0},           {"32767", true, 32767},    {"-32767", true, -32767},
        {"32768", false, -32768}, {"-32768", false, -32768}, {"65536", false, 0},
        {"-1", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(B(c.value).FitsSmallInt(), c.fits);
        EXPECT_EQ(B(c.value).ToSmallInt(), c.small);
    }
}

TEST(BigIntegerText, PrintsAndParsesDecimal) {
    const char* printed[][2] = {
        {"0", "0"},
        {"-10000", "-10000"},
        {"100020003", "100020003"},  // inner zeros of every group are kept
        {"1000000000", "1000000000"},
        {"1000000000000000001", "1000000000000000001"},
        {"-999999999", "-999999999"},
    };
    for (const auto& c : printed) EXPECT_EQ(B(c[0]).ToString(), Wide(c[1]));

    struct Parsed {
        const wchar_t* text;
        Int128 value;
    };
    // Leading zeros are dropped after the sign. The last row is -(2^127 - 1), the largest
    // magnitude the reference type can check.
    const Parsed parsed[] = {
        {L"-0042", -42},
        {L"", 0},
        {L"000", 0},
        {L"-0", 0},  // a zero never carries the sign
        {L"65536", 65536},
        {L"-170141183460469231731687303715884105727",
         -Parse("170141183460469231731687303715884105727")},
    };
    for (const Parsed& c : parsed) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        ExpectValue(BigInteger(std::wstring_view(c.text)), c.value);
        ASSERT_TRUE(BigInteger::FromText(c.text).has_value());
    }
}

TEST(BigIntegerText, RejectsMalformedText) {
    // Only ASCII digits count: the escapes are an Arabic-Indic three and a fullwidth one and two,
    // which are digits in Unicode. The last entry is built from a list so that the embedded null
    // stays inside the string.
    const std::wstring bad[] = {
        L"12a",
        L" 1",
        L"1 ",
        L"+1",
        L"-",
        L"--1",
        L"1-2",
        L"1.5",
        L"0x10",
        L"\x0663",
        L"\xFF11\xFF12",
        L"1e5",
        std::wstring{L'1', L'\0', L'2'},
    };
    for (const std::wstring& text : bad) {
        SCOPED_TRACE(testing::PrintToString(text));
        // The same text is refused in two ways: FromText returns an empty optional and the
        // constructor throws.
        EXPECT_FALSE(BigInteger::FromText(text).has_value());
        EXPECT_THROW(BigInteger{text}, DecimalTextError);
    }
}

TEST(BigIntegerText, NumbersTooLongForTheDigitCountOverflow) {
    // 65535 digits of 16 bits stay below 2^1048560, a number of 315649 decimal digits, so 315654
    // nines cannot fit. The sign is still kept on the overflowed value.
    const std::wstring huge = L"-" + std::wstring(315654, L'9');
    const BigInteger b(huge);
    EXPECT_EQ(b.SpecialCode(), BigInteger::kOverflowCode);
    EXPECT_TRUE(b.IsNegative());
    // Leading zeros do not count.
    ExpectValue(BigInteger(std::wstring(400000, L'0') + L"12"), 12);
}

// --- Byte form -------------------------------------------------------------------------

TEST(BigIntegerStream, ByteExactImages) {
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        BigInteger value;
        Bytes bytes;
    };
    BigInteger overflow(std::int16_t{-3});
    overflow.SetSpecialCode(BigInteger::kOverflowCode);
    // An image is a flag byte, a 32-bit little-endian digit count and the digits, lowest first and
    // each little-endian. -4660 is -0x1234 and ends in 34 12 after flag 01; the overflow code adds
    // 0x08 to the flag, giving 09 for the negative value.
    const Case cases[] = {
        {B("0"), {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {B("5"), {0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00}},
        {B("-65536"), {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}},
        {B("4294967295"), {0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {B("-4660"), {0x01, 0x01, 0x00, 0x00, 0x00, 0x34, 0x12}},
        {overflow, {0x09, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Image(c.value), c.bytes);
        MemoryByteReader in(c.bytes);
        BigInteger back;
        back.Read(in);
        // Flags are compared directly because a value with a special code has no ordinary number
        // to compare.
        EXPECT_EQ(back.Flags(), c.value.Flags());
        EXPECT_EQ(Image(back), c.bytes);
    }
    // The unused flag bits are kept as they were read.
    const Bytes odd = {0xF0, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00};
    MemoryByteReader in(odd);
    BigInteger b;
    b.Read(in);
    EXPECT_EQ(b.Flags(), 0xF0);
    EXPECT_EQ(b.ToSmallInt(), 7);
    EXPECT_EQ(Image(b), odd);
}

TEST(BigIntegerStream, NormalisesDegenerateImages) {
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        Bytes bytes;
        Int128 value;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x00, 0x00}, 0},                           // count 0
        {{0x01, 0x00, 0x00, 0x00, 0x00}, 0},                           // count 0, negative
        {{0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, 0},               // negative zero
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x05, 0x00, 0, 0, 0, 0}, -5},  // leading zero digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        MemoryByteReader in(c.bytes);
        // The old value 99 must vanish even when the image announces no digits, and trimming must
        // not leave announced bytes unread.
        BigInteger b(std::int16_t{99});
        b.Read(in);
        ExpectValue(b, c.value);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(BigIntegerStream, RejectsDamagedImages) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes valid = Image(B("-123456789012345678901234567890"));
    // Cuts the image at each length short of the whole, so the end falls in turn before the flag,
    // inside the count and inside a digit. Read has to throw without touching the target.
    for (std::size_t n = 0; n < valid.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
        MemoryByteReader in(cut);
        BigInteger b(std::int16_t{42});
        EXPECT_THROW(b.Read(in), StreamFormatError);
        EXPECT_EQ(b.ToSmallInt(), 42);  // unchanged
    }
    // A count must be refused when it lies outside 0 to 65535 or exceeds the digits present, and
    // the old value must survive, so nothing may be stored before the image has been accepted.
    const Bytes hostile[] = {
        {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00},  // count -1
        {0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00},  // count 65536
        {0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00},  // 65537: low 16 bits would read as 1
        {0x00, 0xFF, 0xFF, 0xFF, 0x7F},              // count 2^31 - 1
        {0x00, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00},  // 65535 digits announced, one present
    };
    for (const Bytes& bytes : hostile) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        MemoryByteReader in(bytes);
        BigInteger b(std::int16_t{42});
        EXPECT_THROW(b.Read(in), StreamFormatError);
        EXPECT_EQ(b.ToSmallInt(), 42);
    }
}

// --- Overflow and special codes ----------------------------------------------------------

TEST(BigIntegerSpecial, OverflowIsMarkedAndPropagates) {
    // The digit counts add up to 65535, which is where multiplication gives up, and the opposite
    // signs show that the marked result still takes the sign of the product.
    const BigInteger x = BigInteger::FromDigits(Digits(32768, 0x1234), false);
    const BigInteger y = BigInteger::FromDigits(Digits(32767, 0x4321), true);
    const BigInteger ordinary = B("123456789");

    // A product that could need 65535 digits is not computed.
    const BigInteger product = x * y;
    EXPECT_EQ(product.SpecialCode(), BigInteger::kOverflowCode);
    EXPECT_TRUE(product.IsNegative());
    EXPECT_EQ(product.Count(), x.Count());  // keeps the digits it had
    // The limit is on the sum of the digit counts.
    const BigInteger two = B("65536");
    // The name two refers to the digit count of 65536. 65532 + 2 = 65534 is still multiplied,
    // while 65533 + 2 = 65535 is marked as overflow.
    EXPECT_EQ((BigInteger::FromDigits(Digits(65532, 7), false) * two).SpecialCode(), 0);
    EXPECT_EQ((BigInteger::FromDigits(Digits(65533, 7), false) * two).SpecialCode(),
              BigInteger::kOverflowCode);

    // A special value ranks above an ordinary one even though this one is negative. Between two
    // special values the code decides: the same digits with code 2 rank lower, and equal codes
    // compare equal.
    EXPECT_EQ(product.Compare(x * B("65536")), kGt);
    EXPECT_EQ(product.Compare(ordinary), kGt);
    EXPECT_EQ(ordinary.Compare(product), kLt);
    BigInteger other(product);
    other.SetSpecialCode(2);
    EXPECT_EQ(product.Compare(other), kGt);
    EXPECT_EQ(product.Compare(product - ordinary), kEq);
    EXPECT_EQ(product.CompareSmall(32767), kGt);
    EXPECT_FALSE(product.IsZero());

    // The special operand wins; the other keeps its digits and sign.
    const BigInteger sum = ordinary + product;
    EXPECT_EQ(sum.SpecialCode(), BigInteger::kOverflowCode);
    EXPECT_EQ(sum.Count(), ordinary.Count());
    EXPECT_EQ((product + ordinary).Count(), product.Count());
    EXPECT_EQ((ordinary * product).SpecialCode(), BigInteger::kOverflowCode);
    EXPECT_TRUE((ordinary * product).IsNegative());
    EXPECT_EQ(product.Power(3).SpecialCode(), BigInteger::kOverflowCode);

    BigInteger q, r;
    // In both orders the remainder has the magnitude of the ordinary operand, whether it was the
    // divisor, as here, or the dividend, as in the second call.
    BigInteger::DivideWithRemainder(product, ordinary, q, r);
    EXPECT_TRUE(q.IsSpecial());
    EXPECT_EQ(r.CompareMagnitude(ordinary), kEq);
    BigInteger::DivideWithRemainder(ordinary, product, q, r);
    EXPECT_TRUE(q.IsSpecial());
    EXPECT_EQ(r.CompareMagnitude(ordinary), kEq);
    // Gcd with a special operand terminates and hands it back.
    EXPECT_TRUE(BigInteger::Gcd(product, ordinary).IsSpecial());
    EXPECT_TRUE(BigInteger::Gcd(ordinary, product).IsSpecial());
    EXPECT_FALSE(BigInteger::Gcd(product, ordinary).IsNegative());
}

TEST(BigIntegerSpecial, GrowthPastTheDigitCountOverflows) {
    // The largest magnitude the class can hold, with all bits of 65535 digits set. Adding 1 would
    // need another digit, while adding 0 must leave it ordinary.
    const BigInteger full = BigInteger::FromDigits(Digits(65535, 0xFFFF), false);
    const BigInteger one(std::int16_t{1});
    EXPECT_EQ((full + one).SpecialCode(), BigInteger::kOverflowCode);
    EXPECT_EQ((full - B("-1")).SpecialCode(), BigInteger::kOverflowCode);
    EXPECT_EQ((full + B("0")).SpecialCode(), 0);
    BigInteger doubled(full);
    doubled.Double();
    EXPECT_EQ(doubled.SpecialCode(), BigInteger::kOverflowCode);
    BigInteger scaled(full);
    scaled.MultiplySmall(3);
    EXPECT_EQ(scaled.SpecialCode(), BigInteger::kOverflowCode);
    // The product would fit, but 65535 + 1 digits exceed the limit on the sum of the counts, so it
    // is marked all the same.
    EXPECT_EQ((full * one).SpecialCode(), BigInteger::kOverflowCode);
    ExpectValue(full - full, 0);
}

TEST(BigIntegerMagnitude, SmallStepsKeepTheSign) {
    // Doubling carries between the digits: 0xFFFF becomes 0xFFFE with carry 1, and the upper 1
    // becomes 3, which is 3 * 65536 + 65534 = 262142.
    BigInteger x = B("-131071");  // digits (0xFFFF, 1)
    x.Double();
    ExpectValue(x, -262142);
    x.Halve();
    ExpectValue(x, -131071);
    // The return value is the remainder of the magnitude, 131071 = 13107 * 10 + 1, and stays
    // positive while x keeps its minus sign.
    EXPECT_EQ(x.DivideSmall(10), 1);
    ExpectValue(x, -13107);
    x.MultiplySmall(65535);
    ExpectValue(x, -Int128{13107} * 65535);
    EXPECT_EQ(x.DivideSmall(0), 0);  // division by zero gives 0
    ExpectValue(x, 0);
    x = B("-1");
    // The magnitude 1 halves to 0, and the minus sign has to go with it; ExpectValue fails on a
    // negative zero.
    x.Halve();
    ExpectValue(x, 0);
}

}  // namespace test_big_integer
}  // namespace qb
