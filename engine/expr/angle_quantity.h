#pragma once

// Angle units and angle quantities.
//
// DegreesToRadians and RadiansToDegrees convert an angle expression between the two
// units symbolically: (pi * x) / 180 and (180 * x) / pi, built with the SymScalar
// operators (not simplified). An expression carrying assumptions is converted inside
// them by RadiansToDegrees, so the assumptions stay at the top.
//
// AngleQuantity is the angle a quantitative constraint keeps: a value and two flags,
// "measured as its supplement" and "given in degrees". Value() is the angle the
// constraint means, in radians.

#include <cstdint>

#include "engine/expr/sym_scalar.h"

namespace qb {

// (pi * x) / 180.
SymScalar DegreesToRadians(const SymScalar& x);
// (180 * x) / pi; an expression with assumptions is rebuilt around the converted
// expression, keeping its assumptions.
SymScalar RadiansToDegrees(const SymScalar& x);

class AngleQuantity {
  public:
    // Bits of the flags byte.
    static constexpr uint8_t kSupplement = 1;
    static constexpr uint8_t kDegrees = 2;

    AngleQuantity() = default;  // integer 0, no flags
    AngleQuantity(SymScalar value, uint8_t flags) : value_(std::move(value)), flags_(flags) {}

    const SymScalar& GetValue() const noexcept { return value_; }
    uint8_t Flags() const noexcept { return flags_; }
    bool IsSupplement() const noexcept { return (flags_ & kSupplement) != 0; }
    bool IsInDegrees() const noexcept { return (flags_ & kDegrees) != 0; }

    // The value in radians: (value * pi) / 180 when it is given in degrees, otherwise
    // the value itself.
    SymScalar InRadians() const;
    // The angle meant: InRadians(), or pi minus it for a supplement.
    SymScalar Value() const;

  private:
    SymScalar value_;
    uint8_t flags_ = 0;
};

}  // namespace qb
