/*
 * Set algebra on two 32-bit words, where only the low 8 bits of the second carry flags. The
 * single-flag calls pass one range check, while the full mask and the complement trim the second
 * word, so its upper 24 bits stay zero. The whole-word equality and the empty test in the header
 * rely on that.
 */
#include "doc/items/property_mask.h"

namespace qb {

namespace {
// The bits of the second word that stand for flags 32 to 39.
constexpr std::uint32_t kPropertyMaskHighWordBits = 0xFFu;

bool IsPropertyFlag(int flag) { return flag >= 0 && flag < ktPropertyMask::kFlagCount; }
}  // namespace

ktPropertyMask ktPropertyMask::All() {
    ktPropertyMask mask;
    mask.words_[0] = 0xFFFFFFFFu;
    mask.words_[1] = kPropertyMaskHighWordBits;
    return mask;
}

ktPropertyMask ktPropertyMask::Of(std::initializer_list<int> flags) {
    ktPropertyMask mask;
    for (int flag : flags) mask.Set(flag);
    return mask;
}

void ktPropertyMask::Set(int flag) {
    // The range check comes first because a negative flag would give a bad index and shift. Flag
    // 35 lands in word 35 / 32 = 1 at bit 35 % 32 = 3, which is the value 8.
    if (IsPropertyFlag(flag)) words_[flag / 32] |= 1u << (flag % 32);
}

void ktPropertyMask::Clear(int flag) {
    if (IsPropertyFlag(flag)) words_[flag / 32] &= ~(1u << (flag % 32));
}

bool ktPropertyMask::Test(int flag) const {
    return IsPropertyFlag(flag) && (words_[flag / 32] & (1u << (flag % 32))) != 0;
}

bool ktPropertyMask::Intersects(const ktPropertyMask& other) const {
    return (words_[0] & other.words_[0]) != 0 || (words_[1] & other.words_[1]) != 0;
}

ktPropertyMask ktPropertyMask::operator|(const ktPropertyMask& other) const {
    ktPropertyMask result = *this;
    return result |= other;
}

ktPropertyMask ktPropertyMask::operator&(const ktPropertyMask& other) const {
    ktPropertyMask result = *this;
    return result &= other;
}

ktPropertyMask ktPropertyMask::operator~() const {
    ktPropertyMask result;
    result.words_[0] = ~words_[0];
    // Untrimmed, the complement of an empty mask would hold 0xFFFFFFFF here and differ from All(),
    // whose second word is 0xFF.
    result.words_[1] = ~words_[1] & kPropertyMaskHighWordBits;
    return result;
}

ktPropertyMask& ktPropertyMask::operator|=(const ktPropertyMask& other) {
    words_[0] |= other.words_[0];
    words_[1] |= other.words_[1];
    return *this;
}

ktPropertyMask& ktPropertyMask::operator&=(const ktPropertyMask& other) {
    words_[0] &= other.words_[0];
    words_[1] &= other.words_[1];
    return *this;
}

}  // namespace qb
