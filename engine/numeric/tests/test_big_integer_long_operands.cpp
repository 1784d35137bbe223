// Long operands go through GMP; these tests check every long path digit for digit
// against GMP's own integers (mpz, reached through decimal text only) on both
// sides of the thresholds, with the class's sign rules applied on top.

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/numeric/big_integer.h"

namespace qb {
namespace test_big_integer_long_operands {

// An mpz value with its own lifetime.
class Mpz {
  public:
    Mpz() { mpz_init(v_); }
    explicit Mpz(const BigInteger& b) : Mpz() {
        const std::wstring w = b.ToString();
        const std::string text(w.begin(), w.end());
        mpz_set_str(v_, text.c_str(), 10);
    }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    ~Mpz() { mpz_clear(v_); }
    mpz_ptr get() { return v_; }

    std::string Text() const {
        std::string s(mpz_sizeinbase(v_, 10) + 2, '\0');
        mpz_get_str(s.data(), 10, v_);
        s.resize(s.find('\0'));
        return s;
    }

  private:
    mpz_t v_;
};

std::string Narrow(const BigInteger& b) {
    const std::wstring w = b.ToString();
    return {w.begin(), w.end()};
}

// A random value with exactly `digits` 16-bit digits (top digit non-zero).
BigInteger RandomDigits(std::mt19937_64& rng, std::size_t digits, bool negative) {
    std::vector<BigInteger::Digit> d(digits);
    for (auto& x : d) x = static_cast<BigInteger::Digit>(rng());
    if (d.back() == 0) d.back() = 1;
    // Runs of all-ones and of zeros exercise the carry and normalisation paths.
    if (digits > 8 && rng() % 4 == 0) std::fill(d.begin() + 2, d.begin() + 6, 0xFFFF);
    if (digits > 8 && rng() % 4 == 0) std::fill(d.begin() + 1, d.begin() + 5, 0);
    return BigInteger::FromDigits(d, negative);
}

TEST(BigIntegerLongOperands, ProductsQuotientsAndGcdsAgreeWithGmpAcrossTheThresholds) {
    std::mt19937_64 rng(20261213);
    const std::size_t sizes[] = {1, 3, 8, 15, 16, 17, 23, 24, 25, 40, 47, 48, 49, 90, 300, 1200};
    for (std::size_t n : sizes) {
        for (std::size_t m : sizes) {
            SCOPED_TRACE(testing::Message() << n << " x " << m);
            const BigInteger a = RandomDigits(rng, n, rng() % 2 == 0);
            const BigInteger b = RandomDigits(rng, m, rng() % 2 == 0);
            Mpz za(a), zb(b), want;

            mpz_mul(want.get(), za.get(), zb.get());
            EXPECT_EQ(Narrow(a * b), want.Text());
            mpz_mul(want.get(), za.get(), za.get());
            EXPECT_EQ(Narrow(a * a), want.Text());

            // Truncating division: the quotient and the remainder both take the sign
            // sign(a) xor sign(b), on the quotient and remainder of the magnitudes.
            BigInteger q, r;
            BigInteger::DivideWithRemainder(a, b, q, r);
            Mpz qa, ra;
            mpz_abs(za.get(), za.get());
            mpz_abs(zb.get(), zb.get());
            mpz_tdiv_qr(qa.get(), ra.get(), za.get(), zb.get());
            if (a.IsNegative() != b.IsNegative()) {
                mpz_neg(qa.get(), qa.get());
                mpz_neg(ra.get(), ra.get());
            }
            EXPECT_EQ(Narrow(q), qa.Text());
            EXPECT_EQ(Narrow(r), ra.Text());

            // Gcd of values with a large common factor and factors of two.
            const BigInteger c =
                RandomDigits(rng, 1 + n / 3, false) * BigInteger(std::int32_t{4096});
            const BigInteger x = a * c;
            const BigInteger y = b * c;
            Mpz zx(x), zy(y);
            mpz_gcd(want.get(), zx.get(), zy.get());
            EXPECT_EQ(Narrow(BigInteger::Gcd(x, y)), want.Text());
        }
    }
}

TEST(BigIntegerLongOperands, DecimalTextRoundTripsAtEveryLength) {
    std::mt19937_64 rng(7);
    for (std::size_t len = 1; len < 420; len += 1 + len / 8) {
        SCOPED_TRACE(len);
        std::string text(len, '0');
        for (char& ch : text) ch = static_cast<char>('0' + rng() % 10);
        text[0] = static_cast<char>('1' + rng() % 9);
        const std::string signed_text = (len % 2 == 0 ? "-" : "") + text;
        const BigInteger v(std::wstring(signed_text.begin(), signed_text.end()));
        EXPECT_EQ(Narrow(v), signed_text);
        // Leading zeros are read and dropped.
        const std::string padded = "000" + text;
        EXPECT_EQ(Narrow(BigInteger(std::wstring(padded.begin(), padded.end()))), text);
    }
    // A long power of ten, and the longest text that still fits the digit count.
    const BigInteger ten = BigInteger(std::int16_t{10}).Power(5000);
    EXPECT_EQ(Narrow(ten), "1" + std::string(5000, '0'));
    Mpz top;
    mpz_ui_pow_ui(top.get(), 2, 16 * 65535);
    mpz_sub_ui(top.get(), top.get(), 1);
    const std::string most = top.Text();
    const BigInteger largest(std::wstring(most.begin(), most.end()));
    EXPECT_FALSE(largest.IsSpecial());
    EXPECT_EQ(largest.Count(), 65535u);
    mpz_add_ui(top.get(), top.get(), 1);
    const std::string beyond = top.Text();
    const BigInteger over(std::wstring(beyond.begin(), beyond.end()));
    EXPECT_EQ(over.SpecialCode(), BigInteger::kOverflowCode);
    EXPECT_EQ(Narrow(over), "1");
}

TEST(BigIntegerLongOperands, LargeExactPowersAreQuick) {
    // 32767^65535 has 61,439 digits: well inside the digit count, and squared by GMP.
    const BigInteger p = BigInteger(std::int16_t{32767}).Power(65535);
    EXPECT_FALSE(p.IsSpecial());
    Mpz want;
    mpz_ui_pow_ui(want.get(), 32767, 65535);
    EXPECT_EQ(Narrow(p), want.Text());
}

}  // namespace test_big_integer_long_operands
}  // namespace qb
