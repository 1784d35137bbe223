#pragma once

// Long-operand kernels of BigInteger on GMP's low-level (mpn) layer.
//
// BigInteger keeps its own representation (16-bit digits, least significant
// first) and its own rules for signs, special codes and overflow; only the
// magnitude arithmetic of long operands is handed to GMP, whose subquadratic
// algorithms (Karatsuba, Toom-Cook, FFT, divide and conquer division and radix
// conversion) take over where schoolbook methods become slow. The digits are
// copied into GMP limbs and back, which is linear and cheap next to the work.
//
// Every function works on magnitudes only, takes trimmed operands (no leading
// zero digit) and writes exactly the digit counts its caller reserved.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qb::gmp_kernels {

using Digit = std::uint16_t;

// Operands at least this long (in 16-bit digits) go through GMP: below it the
// copy into limbs costs more than the schoolbook loops save.
inline constexpr std::size_t kMultiplyThreshold = 8;
inline constexpr std::size_t kDivideThreshold = 8;
inline constexpr std::size_t kGcdThreshold = 8;
inline constexpr std::size_t kTextThreshold = 32;

// r[0, n + m) = a[0, n) * b[0, m) for n >= m >= 1; r overlaps neither.
void Multiply(const Digit* a, std::size_t n, const Digit* b, std::size_t m, Digit* r);

// q[0, un - vn + 1) = u / v and r[0, vn) = u mod v, for un >= vn >= 1 and a
// non-zero top digit of v. q and r overlap neither u nor v.
void Divide(const Digit* u, std::size_t un, const Digit* v, std::size_t vn, Digit* q, Digit* r);

// The greatest common divisor of two odd values (trimmed digits), as digits
// least significant first (trimmed).
std::vector<Digit> OddGcd(const Digit* a, std::size_t an, const Digit* b, std::size_t bn);

// The decimal digits ('0'..'9') of the magnitude, without leading zeros ("0"
// for zero).
std::string ToDecimal(const Digit* d, std::size_t n);

// The digits of the magnitude written by the decimal digits text[0, len) (each
// '0'..'9', len >= 1), trimmed.
std::vector<Digit> FromDecimal(const wchar_t* text, std::size_t len);

}  // namespace qb::gmp_kernels
