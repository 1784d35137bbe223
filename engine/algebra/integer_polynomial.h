#pragma once

// IntegerPolynomial: a dense polynomial with integer coefficients in a fixed number
// of variables, for the exact kernels whose coefficients are plain numbers. The
// expression polynomials (polynomial.h) keep every coefficient as an expression,
// which is general but pays for a node per operation; when both operands of a gcd
// are integer polynomials, the work is done here on GMP integers and only the answer
// is turned back into expressions.
//
// The representation is recursive: a polynomial of level 0 is an integer; of level
// k > 0 it is the list of its coefficients (each of level k - 1) for the powers
// 0, 1, ..., degree of variable k - 1, the last one non-zero (the zero polynomial
// has none). So variable k - 1 is the main variable of a level-k polynomial.
//
// The greatest common divisor is the heuristic one (evaluation at a large integer,
// the gcd of the images, reconstruction from its digits in that base and a trial
// division); when the few tries do not give a divisor of both, it reports failure
// and the caller takes its general route.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/algebra/gmp_integer.h"

namespace qb {

class IntegerPolynomial {
  public:
    // The zero polynomial of the level.
    explicit IntegerPolynomial(int32_t level = 0) : level_(level) {}
    // The constant of the level.
    IntegerPolynomial(int32_t level, const GmpInteger& constant);

    int32_t Level() const noexcept { return level_; }
    bool IsZero() const noexcept {
        return level_ == 0 ? constant_.IsZero() : coefficients_.empty();
    }
    // The degree in the main variable; -1 for zero. A level-0 value has degree 0.
    int32_t Degree() const noexcept;
    // The constant 1 or -1.
    bool IsUnit() const noexcept;
    // Level 0: the integer.
    const GmpInteger& Constant() const noexcept { return constant_; }
    GmpInteger& Constant() noexcept { return constant_; }
    // Level above 0: the coefficient of the power (zero of level - 1 past the degree).
    const IntegerPolynomial& Coefficient(int32_t power) const;
    const std::vector<IntegerPolynomial>& Coefficients() const noexcept { return coefficients_; }
    // Sets the coefficient of the power (level above 0), growing or trimming the list.
    void SetCoefficient(int32_t power, IntegerPolynomial coefficient);
    // The coefficient of the highest power of the main variable (level above 0).
    const IntegerPolynomial& LeadingCoefficient() const { return coefficients_.back(); }
    // The integer coefficient that leads in every variable in turn.
    const GmpInteger& LeadingInteger() const;

    friend bool operator==(const IntegerPolynomial& a, const IntegerPolynomial& b);

    // --- Arithmetic (both operands of the same level) -----------------------------
    IntegerPolynomial& operator+=(const IntegerPolynomial& other);
    IntegerPolynomial& operator-=(const IntegerPolynomial& other);
    friend IntegerPolynomial operator*(const IntegerPolynomial& a, const IntegerPolynomial& b);
    void Negate();
    void MultiplyInteger(const GmpInteger& n);
    // Divides every integer coefficient by n, which divides each of them.
    void DivideIntegerExact(const GmpInteger& n);
    // The quotient a / b when b divides a exactly; nullopt otherwise (b not zero).
    static std::optional<IntegerPolynomial> DivideExact(const IntegerPolynomial& a,
                                                        const IntegerPolynomial& b);

    // --- Integer properties -------------------------------------------------------
    // The non-negative gcd of all integer coefficients (0 for zero).
    GmpInteger IntegerContent() const;
    // The largest magnitude of an integer coefficient.
    GmpInteger MaxNorm() const;

    // The greatest common divisor of a and b (same level), with a positive leading
    // integer, by the heuristic method; nullopt when it does not settle within its
    // tries or the images grow too large.
    static std::optional<IntegerPolynomial> HeuristicGcd(const IntegerPolynomial& a,
                                                         const IntegerPolynomial& b);

  private:
    void Trim();
    // The value at main variable = xi (level - 1).
    IntegerPolynomial EvaluateMain(const GmpInteger& xi) const;
    // The polynomial of the level whose value at main variable = xi is the image,
    // with coefficients in the symmetric range of xi.
    static IntegerPolynomial Reconstruct(IntegerPolynomial image, const GmpInteger& xi,
                                         int32_t level);
    // Replaces every integer coefficient by its symmetric residue modulo xi.
    void SymmetricModulo(const GmpInteger& xi);
    void AccumulateContent(GmpInteger& content) const;
    void AccumulateMaxNorm(GmpInteger& norm) const;

    int32_t level_ = 0;
    GmpInteger constant_;
    std::vector<IntegerPolynomial> coefficients_;
};

}  // namespace qb
