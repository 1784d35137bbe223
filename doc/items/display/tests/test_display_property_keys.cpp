/*
 * Pins down the numbering of the property flags, the names under which properties are kept in the
 * configuration, and the properties that apply to each display kind. Files depend on these numbers
 * and strings, so the expected values are written out literally and not computed from the code
 * under test.
 */
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qb {
namespace test_display_property_keys {

TEST(DisplayPropertyKeys, GroupsUniteIntoTheNumbersTheFilesUse) {
    // Flags 2, 3, 4, 9 and 10 add up to 4 + 8 + 16 + 512 + 1024 = 1564. Renumbering a flag would
    // change this sum and with it the meaning of stored masks.
    EXPECT_EQ((kLinePropertiesMask | kTextPropertiesMask).Bits(), 1564u);
    EXPECT_EQ(kLinePropertiesMask | kTextPropertiesMask,
              ktPropertyMask::Of({2, 3, 4, 9, 10}));
    EXPECT_EQ(kMiscPropertiesMask, ktPropertyMask::Of({14, 15, 18, 19, 21, 24, 25, 26, 28}));
    EXPECT_EQ(kArrowPropertiesMask, ktPropertyMask::Of({5, 6, 27}));
    EXPECT_EQ(kAxisPropertiesMask, ktPropertyMask::Of({12, 29, 30}));
    // Transparency belongs to both the fill and the envelope group.
    EXPECT_EQ(kFillPropertiesMask & kEnvelopePropertiesMask, PropertyFlag(kTransparencyFlag));
}

// The valid positions are 0 to 39. A position outside them throws, whereas FromBits silently drops
// the extra bits.
TEST(DisplayPropertyKeys, FlagConstantsHoldOneFlagAndRefusePositionsPastThirtyNine) {
    EXPECT_EQ(PropertyFlag(kTicCountFlag).Bits(), std::uint64_t{1} << 25);
    EXPECT_EQ(PropertyFlag(kShowSystemVariablesFlag).Bits(), std::uint64_t{1} << 39);
    EXPECT_THROW(PropertyFlag(40), std::out_of_range);
    EXPECT_THROW(PropertyFlag(-1), std::out_of_range);
}

// Flags 31 and 32 lie on the two sides of the 32-bit boundary, so a mask squeezed through a 32-bit
// integer would not come back equal.
TEST(DisplayPropertyKeys, BitsRoundTripAndDropWhatLiesPastTheFortyFlags) {
    const ktPropertyMask mask = ktPropertyMask::Of({0, 13, 31, 32, 39});
    EXPECT_EQ(ktPropertyMask::FromBits(mask.Bits()), mask);
    EXPECT_EQ(ktPropertyMask::FromBits(~std::uint64_t{0}), ktPropertyMask::All());
}

TEST(DisplayPropertyKeys, KeysJoinBaseAndSuffix) {
    // The key does not always follow the name of the constant: the line width is kept as
    // "Line.Size". A property without a suffix uses its base alone, with no dot.
    const struct {
        int flag;
        const wxChar* key;
    } cases[] = {
        {kFillColorFlag, wxS("Fill.Color")},
        {kLineWidthFlag, wxS("Line.Size")},
        {kTextFontFlag, wxS("Text.Font")},
        {kAngleModeFlag, wxS("Angle.Mode")},
        {kLineEquationStyleFlag, wxS("LineEquation.Style")},
        {kArrowheadVisibleFlag, wxS("Arrowhead.Visible")},
        {kVisibleFlag, wxS("Visible")},
        {kAxisLabelsFlag, wxS("AxisLabels")},
        {kTablePropertiesFlag, wxS("TableDisplayProperties")},
        // Not kept in the configuration.
        {kPermanentFlag, wxS("")},
        {kAxisUnitsFlag, wxS("")},
        {kShowNameFlag, wxS("")},
        {40, wxS("")},
    };
    for (const auto& c : cases) EXPECT_EQ(GetPropertyConfigKey(c.flag), c.key) << c.flag;
}

TEST(DisplayPropertyKeys, KindGroupsHaveTwoDigits) {
    EXPECT_EQ(MakeDisplayGroupPath(7), wxS("/DP_07"));
    EXPECT_EQ(MakeDisplayGroupPath(32), wxS("/DP_32"));
}

// The name does not identify a kind, nor does it tell whether properties apply. Kinds 26 and 28
// are both "Conic" with different masks, and kind 19 is "Unknown" yet has the line properties.
TEST(DisplayKinds, ApplicableMasksAndNames) {
    const struct {
        int kind;
        ktPropertyMask mask;
        const wxChar* name;
    } cases[] = {
        {0, kPointPropertiesMask, wxS("Point")},
        {1, ktPropertyMask::Of({2, 3, 4, 5, 6}), wxS("Line")},
        {4, ktPropertyMask::Of({2, 3, 4, 9, 10, 14}), wxS("Calculation (Output)")},
        {7, ktPropertyMask::Of({2, 3, 4, 19, 24}), wxS("Selection")},
        {11, ktPropertyMask::Of({2, 3, 4, 9, 10, 11, 12, 30}), wxS("Axes")},
        {16, ktPropertyMask::Of({13, 16, 17}), wxS("Math")},
        {17, ktPropertyMask(), wxS("Unknown")},
        {19, kLinePropertiesMask, wxS("Unknown")},
        {22, ktPropertyMask::Of({15, 18, 19}), wxS("Picture")},
        {24, ktPropertyMask(), wxS("Unknown")},
        {26, ktPropertyMask::Of({0, 1, 2, 3, 4, 19}), wxS("Conic")},
        {28, kLinePropertiesMask, wxS("Conic")},
        {30, ktPropertyMask::Of({22}), wxS("Plots")},
        {31, ktPropertyMask::Of({23}), wxS("Table")},
        {32, kLinePropertiesMask, wxS("Vector")},
        // Kinds come from files: numbers that are no kind apply nothing.
        {33, ktPropertyMask(), wxS("Unknown")},
        {-1, ktPropertyMask(), wxS("Unknown")},
        {1000000, ktPropertyMask(), wxS("Unknown")},
    };
    // Adds the kind to each failure message, since all rows share the same two checks.
    for (const auto& c : cases) {
        EXPECT_EQ(GetDisplayPropertyMask(c.kind), c.mask) << c.kind;
        EXPECT_EQ(GetDisplayKindName(c.kind), c.name) << c.kind;
    }
}

}  // namespace test_display_property_keys
}  // namespace qb
