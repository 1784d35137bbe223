#pragma once

// Angle constants in double precision, shared by the numeric and symbolic code.

#include <numbers>

namespace qb {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = std::numbers::pi / 2;
inline constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace qb
