/*
 * Checks BigRational arithmetic, ordering, reduction and byte images against exact expected parts.
 * Small cases come from tables, while random ones are compared with a Fraction computed separately
 * in 128-bit integers, so the class is not judged by its own reduction. Most checks funnel through
 * ExpectParts, which demands the exact numerator and denominator rather than an equal value, so an
 * unreduced result or a misplaced sign fails. Operands too long for that oracle are tested by
 * identities instead, such as cancelling a common factor or reading back what was written.
 */
#include "engine/numeric/big_rational.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/numeric/byte_stream.h"

namespace qb {

// Failure messages show n/d.
void PrintTo(const BigRational& r, std::ostream* os) {
    // GoogleTest finds this overload through the argument's namespace, so it has to stay in qb
    // rather than move into the nested test namespace. Narrowing character by character is enough
    // because decimal text is plain ASCII.
    const std::wstring n = r.Numerator().ToString();
    const std::wstring d = r.Denominator().ToString();
    *os << std::string(n.begin(), n.end()) << "/" << std::string(d.begin(), d.end());
}

namespace test_big_rational {

// The __extension__ marker keeps GCC and Clang from warning about a non-standard type in pedantic
// builds.
__extension__ typedef __int128 Int128;

constexpr int kEq = BigInteger::kEqual;
constexpr int kGt = BigInteger::kGreater;
constexpr int kLt = BigInteger::kLess;

BigInteger Big(std::int64_t v) { return BigInteger::FromInt64(v); }

// Expects the exact parts n/d.
void ExpectParts(const BigRational& r, std::int64_t n, std::int64_t d) {
    EXPECT_EQ(r.Numerator().Compare(Big(n)), kEq) << testing::PrintToString(r);
    EXPECT_EQ(r.Denominator().Compare(Big(d)), kEq) << testing::PrintToString(r);
}

// The oracle: n/d in lowest terms with d > 0, in 128-bit arithmetic.
struct Fraction {
    Int128 n, d;
};

// Moves the sign to the numerator, then runs Euclid's algorithm on the magnitudes. For 6/-4 it
// starts from -6/4, the pair (6, 4) goes to (4, 2) and (2, 0), and dividing by 2 gives -3/2. A
// zero numerator with d = 5 leaves a = 5 and so yields 0/1; a ends as zero only for 0/0, where the
// test avoids dividing by zero.
Fraction Lowest(Int128 n, Int128 d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Int128 a = n < 0 ? -n : n;
    Int128 b = d;
    while (b != 0) {
        const Int128 t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? Fraction{0, 1} : Fraction{n / a, d / a};
}

void ExpectFraction(const BigRational& r, Fraction f) {
    // Numerators and denominators stay within 64 bits in these tests.
    ExpectParts(r, static_cast<std::int64_t>(f.n), static_cast<std::int64_t>(f.d));
}

// A new writer for every call means the result holds this value's bytes alone and can be compared
// whole.
std::vector<std::uint8_t> Image(const BigRational& r) {
    MemoryByteWriter w;
    r.Write(w);
    return w.TakeBytes();
}

TEST(BigRational, ConstructionReducesToLowestTerms) {
    struct Case {
        std::int16_t n, d;
        std::int64_t rn, rd;
    };
    // Signs are covered in both positions. -32768 cannot be negated within 16 bits, so -32768/-2 =
    // 16384/1 checks that the sign change is not done in the argument type.
    const Case cases[] = {
        {6, -4, -3, 2},
        {0, -5, 0, 1},
        {-6, -4, 3, 2},
        {7, 1, 7, 1},
        {-32768, -2, 16384, 1},
        {12, 18, 2, 3},
        {-32768, 32767, -32768, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.d));
        ExpectParts(BigRational(c.n, c.d), c.rn, c.rd);
    }
    ExpectParts(BigRational(), 0, 1);
    // Both parts exceed 64 bits; their common factor of 2 * 10^20 and the two minus signs cancel
    // to 3/2.
    const BigRational big(BigInteger(std::wstring_view(L"-600000000000000000000")),
                          BigInteger(std::wstring_view(L"-400000000000000000000")));
    ExpectParts(big, 3, 2);
    EXPECT_TRUE(BigRational(10, 5).IsInteger());
    EXPECT_FALSE(BigRational(10, 4).IsInteger());
}

TEST(BigRational, ZeroDenominatorsAreKeptRecognisably) {
    // Not rejected: n/0 becomes (sign n) 1/0 and 0/0 stays; callers test for them.
    ExpectParts(BigRational(5, 0), 1, 0);
    ExpectParts(BigRational(-5, 0), -1, 0);
    ExpectParts(BigRational(0, 0), 0, 0);
    EXPECT_TRUE(BigRational(5, 0).HasZeroDenominator());
    EXPECT_TRUE(BigRational(0, 0).HasZeroDenominator());
    // A zero numerator alone is ordinary: 0/5 must not be mistaken for the 0/0 form.
    EXPECT_FALSE(BigRational(0, 5).HasZeroDenominator());
    // No operation on ordinary values produces one.
    EXPECT_FALSE((BigRational(1, 2) + BigRational(-1, 2)).HasZeroDenominator());
    EXPECT_FALSE((BigRational(0, 3) * BigRational(-1, 2)).HasZeroDenominator());
}

TEST(BigRational, SumsProductsAndComparisons) {
    struct Case {
        // Operands an/ad and bn/bd, then the reduced sum sn/sd and product pn/pd. For 2/3 and 3/4
        // the sum is 8/12 + 9/12 = 17/12 and the product 6/12 = 1/2.
        std::int16_t an, ad, bn, bd;
        std::int64_t sn, sd, pn, pd;
        int compare;
    };
    const Case cases[] = {
        {1, 2, 1, 3, 5, 6, 1, 6, kGt},     {1, 6, 1, 3, 1, 2, 1, 18, kLt},
        {1, 2, 3, 1, 7, 2, 3, 2, kLt},  // the integer case
        {3, 1, 1, 2, 7, 2, 3, 2, kGt},     {1, 4, 3, 4, 1, 1, 3, 16, kLt},
        {2, 3, 3, 4, 17, 12, 1, 2, kLt},   {-1, 2, -2, 1, -5, 2, 1, 1, kGt},
        {1, 3, 2, 6, 2, 3, 1, 9, kEq},     {-1, 2, 1, 3, -1, 6, -1, 6, kLt},
        {5, 7, -5, 7, 0, 1, -25, 49, kGt}, {0, 1, 0, 1, 0, 1, 0, 1, kEq},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.an) + "/" + std::to_string(c.ad) + " and " +
                     std::to_string(c.bn) + "/" + std::to_string(c.bd));
        const BigRational a(c.an, c.ad);
        const BigRational b(c.bn, c.bd);
        ExpectParts(a + b, c.sn, c.sd);
        ExpectParts(a * b, c.pn, c.pd);
        EXPECT_EQ(a.Compare(b), c.compare);
    }
}

TEST(BigRational, AgreesWithA128BitOracle) {
    // The fixed seed repeats the same cases on every run; adding or removing a draw changes all
    // the cases after it.
    std::mt19937_64 rng(31);
    auto value = [&](std::int64_t limit) {
        // Maps a draw onto -limit to limit inclusive: for 50, the remainder modulo 101 runs from 0
        // to 100 and is shifted down by 50.
        return static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(2 * limit + 1)) - limit;
    };
    for (int i = 0; i < 4000; ++i) {
        // Up to 2^30 keeps every oracle cross product within 128 bits.
        const std::int64_t limit = i % 2 == 0 ? 50 : (std::int64_t{1} << 30);
        const std::int64_t an = value(limit), bn = value(limit);
        std::int64_t ad = value(limit), bd = value(limit);
        // Zero denominators have their own test and would break the oracle's cross products, so
        // they are replaced, once by a positive and once by a negative value.
        if (ad == 0) ad = 1;
        if (bd == 0) bd = -1;
        SCOPED_TRACE(std::to_string(an) + "/" + std::to_string(ad) + ", " + std::to_string(bn) +
                     "/" + std::to_string(bd));
        const BigRational a(Big(an), Big(ad));
        const BigRational b(Big(bn), Big(bd));
        const Fraction fa = Lowest(an, ad);
        const Fraction fb = Lowest(bn, bd);
        ExpectFraction(a, fa);
        // With parts of at most 2^30 in magnitude, the sum's numerator is at most 2^61, so
        // ExpectFraction can narrow it to 64 bits without loss.
        ExpectFraction(a + b, Lowest(fa.n * fb.d + fb.n * fa.d, fa.d * fb.d));
        ExpectFraction(a * b, Lowest(fa.n * fb.n, fa.d * fb.d));
        // Cross multiplication keeps the order only because Lowest made both denominators
        // positive: -1/2 against 1/3 compares -3 with 2.
        const Int128 l = fa.n * fb.d;
        const Int128 r = fb.n * fa.d;
        EXPECT_EQ(a.Compare(b), l == r ? kEq : (l > r ? kGt : kLt));

        const std::int64_t k = value(limit);
        // AddInteger changes its object, so it works on a copy. The expected value is n/d + k = (n
        // + k d)/d.
        BigRational shifted(a);
        shifted.AddInteger(Big(k));
        ExpectFraction(shifted, Lowest(fa.n + Int128{k} * fa.d, fa.d));
    }
}

TEST(BigRational, ReductionOfLargeCommonFactors) {
    // (a c) / (b c) reduces to the same parts as a / b, whatever c.
    std::mt19937_64 rng(5);
    auto big = [&](std::size_t max_digits) {
        std::vector<BigInteger::Digit> d(1 + rng() % max_digits);
        for (auto& x : d) x = static_cast<BigInteger::Digit>(rng());
        return BigInteger::FromDigits(d, rng() % 2 == 0);
    };
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const BigInteger a = big(30);
        BigInteger b = big(30);
        // A zero divisor would give the n/0 form, which has no lowest terms to check.
        if (b.IsZero()) b = BigInteger(std::int16_t{7});
        const BigInteger c = big(20);
        // Scaling by zero would turn the second fraction into 0/0, which does not reduce to a/b. A
        // negative c is kept, since the sign must cancel too.
        if (c.IsZero()) continue;
        const BigRational direct(a, b);
        const BigRational scaled(a * c, b * c);
        EXPECT_EQ(scaled.Numerator(), direct.Numerator());
        EXPECT_EQ(scaled.Denominator(), direct.Denominator());
        EXPECT_FALSE(direct.Denominator().IsNegative());
        // Equal parts alone would also pass if both fractions missed the same factor; a gcd of 1
        // rules that out. It holds for zero as well, since 0/1 has gcd 1.
        EXPECT_EQ(BigInteger::Gcd(direct.Numerator(), direct.Denominator()).CompareSmall(1), kEq);
        // The value is kept: n b = a d.
        EXPECT_EQ(direct.Numerator() * b, a * direct.Denominator());
    }
}

TEST(BigRational, ByteImages) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes threeQuarters = {0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00,
                                 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00};
    EXPECT_EQ(Image(BigRational(3, 4)), threeQuarters);
    const Bytes minusHalf = {0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
                             0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00};
    EXPECT_EQ(Image(BigRational(-1, 2)), minusHalf);

    const BigRational value(BigInteger(std::wstring_view(L"-98765432109876543210987654321")),
                            BigInteger(std::wstring_view(L"12345678901234567890")));
    const Bytes bytes = Image(value);
    MemoryByteReader in(bytes);
    BigRational back;
    back.Read(in);
    EXPECT_EQ(back.Compare(value), kEq);
    // Writing the value read back must reproduce the same bytes, which is stricter than comparing
    // equal.
    EXPECT_EQ(Image(back), bytes);
}

TEST(BigRational, DamagedImagesAreReducedOrRejected) {
    using Bytes = std::vector<std::uint8_t>;
    // 6 / -4 as written by no writer: read back in lowest terms.
    const Bytes unreduced = {0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00,
                             0x01, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00};
    MemoryByteReader in(unreduced);
    BigRational r;
    r.Read(in);
    ExpectParts(r, -3, 2);

    // Tries every proper prefix, from no bytes up to all but the last one.
    for (std::size_t n = 0; n < unreduced.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes cut(unreduced.begin(), unreduced.begin() + static_cast<std::ptrdiff_t>(n));
        MemoryByteReader partial(cut);
        // 5/7 shares no part with -3/2, so a Read that stored anything before throwing would show
        // up below. The target must keep its old value even when the input ends late in the image.
        BigRational kept(5, 7);
        EXPECT_THROW(kept.Read(partial), StreamFormatError);
        ExpectParts(kept, 5, 7);
    }
}

}  // namespace test_big_rational
}  // namespace qb
