/*
 * Checks how the flags 0 to 39 are spread over the mask's two words, and that setting, clearing,
 * union, intersection and complement keep to that range. The tests build their own masks and share
 * nothing, so they can run in any order.
 */
#include "doc/items/display/property_mask.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_property_mask {

TEST(PropertyMask, FlagsLandInTheirWordAndBit) {
    // The cases sit on both sides of the word boundary: 31 is the top bit of word 0, 32 the lowest
    // bit of word 1, and 39 gives 1 << (39 - 32) = 0x80.
    const struct { int flag; int word; std::uint32_t bits; } cases[] = {
        {0, 0, 1u}, {31, 0, 0x80000000u}, {32, 1, 1u}, {39, 1, 0x80u},
    };
    for (const auto& c : cases) {
        const ktPropertyMask mask = ktPropertyMask::Of({c.flag});
        EXPECT_EQ(mask.Word(c.word), c.bits) << c.flag;
        EXPECT_EQ(mask.Word(1 - c.word), 0u) << c.flag;
        EXPECT_TRUE(mask.Test(c.flag));
    }
}

TEST(PropertyMask, FlagsOutsideTheFortyAreIgnored) {
    ktPropertyMask mask;
    mask.Set(40);
    mask.Set(-1);
    EXPECT_TRUE(mask.IsEmpty());
    EXPECT_FALSE(ktPropertyMask::All().Test(40));
}

TEST(PropertyMask, ComplementStaysWithinTheFortyFlags) {
    const ktPropertyMask none;
    EXPECT_EQ(~none, ktPropertyMask::All());
    EXPECT_TRUE((~ktPropertyMask::All()).IsEmpty());
    const ktPropertyMask some = ktPropertyMask::Of({2, 3, 4, 35});
    EXPECT_FALSE((~some).Test(35));
    EXPECT_TRUE((~some).Test(39));
}

TEST(PropertyMask, UnionIntersectionAndCommonTest) {
    const ktPropertyMask line = ktPropertyMask::Of({2, 3, 4});
    const ktPropertyMask text = ktPropertyMask::Of({9, 10});
    EXPECT_FALSE(line.Intersects(text));
    EXPECT_TRUE((line | text).Intersects(text));
    EXPECT_EQ((line | text) & text, text);
    ktPropertyMask mask = line;
    mask.Clear(3);
    EXPECT_EQ(mask, ktPropertyMask::Of({2, 4}));
}

}  // namespace test_property_mask
}  // namespace qb
