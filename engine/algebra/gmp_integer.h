#pragma once

// GmpInteger and GmpRational: owned GMP numbers with value semantics, for the exact
// kernels that run many integer operations in a row (polynomial gcds, determinants).
// The engine's BigInteger keeps its own digit layout and special codes; these kernels
// convert once on the way in and once on the way out, and work on GMP in between.

#include <gmp.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/numeric/big_integer.h"

namespace qb {

class GmpInteger {
  public:
    GmpInteger() noexcept { mpz_init(value_); }
    explicit GmpInteger(long v) noexcept { mpz_init_set_si(value_, v); }
    // The value of an ordinary BigInteger (its special code is not looked at).
    explicit GmpInteger(const BigInteger& n) {
        mpz_init(value_);
        const std::span<const BigInteger::Digit> digits = n.Digits();
        mpz_import(value_, digits.size(), -1, sizeof(BigInteger::Digit), 0, 0, digits.data());
        if (n.IsNegative()) mpz_neg(value_, value_);
    }
    GmpInteger(const GmpInteger& other) noexcept { mpz_init_set(value_, other.value_); }
    GmpInteger(GmpInteger&& other) noexcept {
        mpz_init(value_);
        mpz_swap(value_, other.value_);
    }
    GmpInteger& operator=(const GmpInteger& other) noexcept {
        mpz_set(value_, other.value_);
        return *this;
    }
    GmpInteger& operator=(GmpInteger&& other) noexcept {
        mpz_swap(value_, other.value_);
        return *this;
    }
    ~GmpInteger() { mpz_clear(value_); }

    mpz_ptr get() noexcept { return value_; }
    mpz_srcptr get() const noexcept { return value_; }

    bool IsZero() const noexcept { return mpz_sgn(value_) == 0; }
    int Sign() const noexcept { return mpz_sgn(value_); }
    size_t Bits() const noexcept { return mpz_sizeinbase(value_, 2); }

    // The engine's integer of the same value. Throws std::length_error for a value
    // too long for BigInteger (65535 digits of 16 bits).
    BigInteger ToBigInteger() const {
        std::vector<BigInteger::Digit> digits((mpz_sizeinbase(value_, 2) + 15) / 16 + 1);
        size_t count = 0;
        mpz_export(digits.data(), &count, -1, sizeof(BigInteger::Digit), 0, 0, value_);
        digits.resize(count == 0 ? 1 : count);
        if (count == 0) digits[0] = 0;
        return BigInteger::FromDigits(digits, mpz_sgn(value_) < 0);
    }

    friend bool operator==(const GmpInteger& a, const GmpInteger& b) noexcept {
        return mpz_cmp(a.value_, b.value_) == 0;
    }

  private:
    mpz_t value_;
};

// An owned GMP rational in lowest terms, for exact kernels over rational numbers.
class GmpRational {
  public:
    GmpRational() noexcept { mpq_init(value_); }
    GmpRational(const GmpRational& other) noexcept {
        mpq_init(value_);
        mpq_set(value_, other.value_);
    }
    GmpRational(GmpRational&& other) noexcept {
        mpq_init(value_);
        mpq_swap(value_, other.value_);
    }
    GmpRational& operator=(const GmpRational& other) noexcept {
        mpq_set(value_, other.value_);
        return *this;
    }
    GmpRational& operator=(GmpRational&& other) noexcept {
        mpq_swap(value_, other.value_);
        return *this;
    }
    ~GmpRational() { mpq_clear(value_); }

    mpq_ptr get() noexcept { return value_; }
    mpq_srcptr get() const noexcept { return value_; }
    bool IsZero() const noexcept { return mpq_sgn(value_) == 0; }

  private:
    mpq_t value_;
};

}  // namespace qb
