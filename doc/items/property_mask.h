#pragma once

// A set of the 40 display-property flags of a display block, kept as two 32-bit
// words: flag n is bit n mod 32 of word n / 32. A block's mask says which
// properties it sets itself; everything else comes from its kind's defaults.

#include <cstdint>
#include <initializer_list>

namespace qb {

class ktPropertyMask {
public:
    static constexpr int kFlagCount = 40;

    // An empty mask.
    ktPropertyMask() = default;
    // Every one of the 40 flags.
    static ktPropertyMask All();
    // The mask holding exactly the listed flags.
    static ktPropertyMask Of(std::initializer_list<int> flags);

    // Flags outside 0 to 39 are ignored by the setters and never tested true.
    void Set(int flag);
    void Clear(int flag);
    bool Test(int flag) const;
    bool IsEmpty() const { return words_[0] == 0 && words_[1] == 0; }
    void ClearAll() { words_[0] = words_[1] = 0; }

    // True when the two masks share at least one flag.
    bool Intersects(const ktPropertyMask& other) const;

    ktPropertyMask operator|(const ktPropertyMask& other) const;
    ktPropertyMask operator&(const ktPropertyMask& other) const;
    // The complement within the 40 flags.
    ktPropertyMask operator~() const;
    ktPropertyMask& operator|=(const ktPropertyMask& other);
    ktPropertyMask& operator&=(const ktPropertyMask& other);
    bool operator==(const ktPropertyMask& other) const = default;

    std::uint32_t Word(int index) const { return words_[index]; }

private:
    std::uint32_t words_[2] = {0, 0};
};

}  // namespace qb
