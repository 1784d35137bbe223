#pragma once

// A set of the 40 display-property flags of a display block, kept as two 32-bit
// words: flag n is bit n mod 32 of word n / 32. A block's mask says which
// properties it sets itself; everything else comes from its kind's defaults.
// Everything is constexpr so that the named flag groups can be compile-time
// constants shared by every part of the program.

#include <cstdint>
#include <initializer_list>

namespace qb {

class ktPropertyMask {
public:
    static constexpr int kFlagCount = 40;

    // An empty mask.
    constexpr ktPropertyMask() = default;
    // Every one of the 40 flags.
    static constexpr ktPropertyMask All() {
        ktPropertyMask mask;
        mask.words_[0] = 0xFFFFFFFFu;
        mask.words_[1] = kHighWordBits;
        return mask;
    }
    // The mask holding exactly the listed flags.
    static constexpr ktPropertyMask Of(std::initializer_list<int> flags) {
        ktPropertyMask mask;
        for (int flag : flags) mask.Set(flag);
        return mask;
    }
    // The mask whose flag n is bit n of `bits`; bits above the 40 flags are dropped.
    static constexpr ktPropertyMask FromBits(std::uint64_t bits) {
        ktPropertyMask mask;
        mask.words_[0] = static_cast<std::uint32_t>(bits);
        mask.words_[1] = static_cast<std::uint32_t>(bits >> 32) & kHighWordBits;
        return mask;
    }

    // Flags outside 0 to 39 are ignored by the setters and never tested true.
    constexpr void Set(int flag) {
        if (IsFlag(flag)) words_[flag / 32] |= Bit(flag);
    }
    constexpr void Clear(int flag) {
        if (IsFlag(flag)) words_[flag / 32] &= ~Bit(flag);
    }
    constexpr bool Test(int flag) const {
        return IsFlag(flag) && (words_[flag / 32] & Bit(flag)) != 0;
    }
    constexpr bool IsEmpty() const { return words_[0] == 0 && words_[1] == 0; }
    constexpr void ClearAll() { words_[0] = words_[1] = 0; }

    // True when the two masks share at least one flag.
    constexpr bool Intersects(const ktPropertyMask& other) const {
        return (words_[0] & other.words_[0]) != 0 || (words_[1] & other.words_[1]) != 0;
    }

    constexpr ktPropertyMask operator|(const ktPropertyMask& other) const {
        ktPropertyMask result = *this;
        return result |= other;
    }
    constexpr ktPropertyMask operator&(const ktPropertyMask& other) const {
        ktPropertyMask result = *this;
        return result &= other;
    }
    // The complement within the 40 flags.
    constexpr ktPropertyMask operator~() const {
        ktPropertyMask result;
        result.words_[0] = ~words_[0];
        result.words_[1] = ~words_[1] & kHighWordBits;
        return result;
    }
    constexpr ktPropertyMask& operator|=(const ktPropertyMask& other) {
        words_[0] |= other.words_[0];
        words_[1] |= other.words_[1];
        return *this;
    }
    constexpr ktPropertyMask& operator&=(const ktPropertyMask& other) {
        words_[0] &= other.words_[0];
        words_[1] &= other.words_[1];
        return *this;
    }
    constexpr bool operator==(const ktPropertyMask& other) const = default;

    constexpr std::uint32_t Word(int index) const { return words_[index]; }
    // The 40 flags as one number, flag n as bit n (the form the dialogs' keys use).
    constexpr std::uint64_t Bits() const {
        return (static_cast<std::uint64_t>(words_[1]) << 32) | words_[0];
    }

private:
    // The bits of the second word that stand for flags 32 to 39.
    static constexpr std::uint32_t kHighWordBits = 0xFFu;

    static constexpr bool IsFlag(int flag) { return flag >= 0 && flag < kFlagCount; }
    static constexpr std::uint32_t Bit(int flag) { return 1u << (flag % 32); }

    std::uint32_t words_[2] = {0, 0};
};

}  // namespace qb
