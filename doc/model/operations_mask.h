#pragma once

// What the current selection allows to add, as one 64-bit mask with a bit per kind of
// action (the draw view maps its command ids to these bit numbers). The document
// computes it lazily: the record is out of date until the next request after a refresh.

#include <cstdint>

namespace qb {

struct ktOperationsMask {
    // Bits 0 to 31 and 32 to 63 of the mask.
    std::uint64_t mask = 0;
    bool outOfDate = true;

    // Whether the bit is set; bit numbers outside 0..63 (-1 for commands without one)
    // never test true.
    bool Allows(int bit) const { return bit >= 0 && bit < 64 && ((mask >> bit) & 1u) != 0; }
    void Set(int bit) {
        if (bit >= 0 && bit < 64) mask |= std::uint64_t{1} << bit;
    }
};

}  // namespace qb
