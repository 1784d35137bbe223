#pragma once

// The degree of the gcd of two polynomials' images: every atom of their coefficients
// (variable, named part, function, the inert nodes that hide roots) given a fixed
// pseudo-random value modulo a prime, the two become polynomials in the main variable
// over that field, whose gcd a few divisions give.
//
// A gcd of the polynomials divides both, so its image divides both images; while the
// leading coefficients' images are not zero, its degree is kept in the image. The
// image gcd's degree is therefore never below the true one, and an image gcd of degree
// 0 proves the two share no factor in the main variable. That is the cheap first test
// of the primitive gcd: most pairs the rational simplification meets share nothing,
// and the remainder sequence on expression coefficients spends its time proving it.

#include <cstdint>
#include <optional>

#include "engine/algebra/polynomial.h"

namespace qb {

// The degree of the image gcd, or nothing when a coefficient holds something the
// images do not read (real numbers, negative or large powers, relations) or a leading
// coefficient's image is zero.
std::optional<uint32_t> ImageGcdDegree(const Polynomial& a, const Polynomial& b);

// Whether two expressions of polynomial form (integers, sums, products and small
// non-negative integer powers over those atoms) share no factor at all, before any
// polynomial is built: for every atom both hold, their images in that atom alone (the
// other atoms given values modulo the prime) keep the degrees the expressions have in
// it and have a constant gcd, so no common factor holds any atom; and at an integer
// point the two values are coprime integers, so no integer above 1 divides both.
// False when the images cannot tell (the caller then takes the general route).
bool ImagesProveCoprime(const SymScalar& a, const SymScalar& b);

}  // namespace qb
