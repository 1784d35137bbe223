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

}  // namespace qb
