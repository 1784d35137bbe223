#pragma once

// SymAngleValue: the value that angle and direction constraints carry, a symbolic
// angle in radians with two flag bits (bit 0 the first flag, bit 1 the second) whose
// meaning belongs to the edge that holds it.
//
// Header-only so that the graph's angle and direction edges can hold it without
// linking the engine.

#include <cstdint>

#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class SymAngleValue {
  public:
    SymAngleValue() = default;
    SymAngleValue(SymScalar value, bool first, bool second)
        : value_(std::move(value)),
          flags_(static_cast<uint8_t>((first ? 1u : 0u) | (second ? 2u : 0u))) {}

    const SymScalar& Value() const noexcept { return value_; }
    void SetValue(SymScalar value) { value_ = std::move(value); }
    bool FirstFlag() const noexcept { return (flags_ & 1u) != 0; }
    bool SecondFlag() const noexcept { return (flags_ & 2u) != 0; }
    uint8_t Flags() const noexcept { return flags_; }

    // (cos t, sin t) of the value's cached number t.
    s_vector UnitVector() const {
        const HBReal t = value_.Value();
        return s_vector(HBReal::Cos(t), HBReal::Sin(t));
    }

  private:
    SymScalar value_;
    uint8_t flags_ = 0;
};

}  // namespace qb
