#pragma once

// FactorList: the prime factors of a positive integer by trial division with the
// first 100 primes (2 to 541), in increasing order as found, then at most one
// remaining cofactor of multiplicity 1 (a prime, or a product of primes above 541).
// Raising the list term by term to a proper fraction a/b pulls every perfect power
// out of a root: for 12 and 1/2, 2 * 3^(1/2).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/numeric/big_integer.h"

namespace qb {

namespace detail {
template <std::size_t N>
constexpr std::array<uint16_t, N> FirstPrimes() {
    std::array<uint16_t, N> primes{};
    std::size_t count = 0;
    for (uint32_t candidate = 2; count < N; ++candidate) {
        bool prime = true;
        for (std::size_t i = 0; i < count && primes[i] * primes[i] <= candidate; ++i) {
            if (candidate % primes[i] == 0) {
                prime = false;
                break;
            }
        }
        if (prime) primes[count++] = static_cast<uint16_t>(candidate);
    }
    return primes;
}
}  // namespace detail

// The primes tried by the factorisation, in increasing order.
inline constexpr std::array<uint16_t, 100> SmallPrimes = detail::FirstPrimes<100>();
static_assert(SmallPrimes.front() == 2 && SmallPrimes.back() == 541);

class FactorList {
  public:
    struct Term {
        BigInteger factor;
        // 32 bits: a power of 2 near the integer size limit has about a million.
        uint32_t multiplicity;
    };

    // The factors of |n|. The list of 1 is the single term (1, 1); an integer
    // that is 0 or carries a special code is not factored (one term, itself).
    explicit FactorList(const BigInteger& n);

    std::span<const Term> Terms() const noexcept { return terms_; }

    // The product over the terms (p, e) of p^(a * e / b): an integer exponent when
    // b divides e, else a rational one; a product is given its node simplification,
    // which multiplies out the numeric factors. Callers pass the proper part of a
    // rational exponent, 1 <= a < b; b = 0 throws std::invalid_argument.
    SymScalar Power(uint16_t a, uint16_t b) const;

  private:
    // Divides SmallPrimes[index] out of m as often as it goes and records it.
    // True when the factorisation is finished (m below the prime, or below its
    // square, so what is left is 1 or a prime).
    bool TryPrime(BigInteger& m, std::size_t index);

    std::vector<Term> terms_;
};

}  // namespace qb
