/*
 * Tests how a block of display properties finds the value it answers for a kind. A value the block
 * has set itself, marked by a flag in its mask, comes first, then the global default of the kind,
 * then a built-in value. Around this rule the tests check range limits, copying, Resolve, which
 * turns the kind's values into the block's own, and SetAsKindDefaults, which goes the other way.
 * Further tests cover kinds out of range, the life of the global defaults, and the conversions
 * used for alpha values and configuration keys.
 */
#include "doc/items/display/display_properties.h"

#include "doc/items/tests/display_test_support.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_display_properties {

using display_test_support::AllEffectiveValues;
using display_test_support::ExpectSameValues;

// The defaults are one global array: every test starts and ends without it.
class DisplayPropertiesTest : public ::testing::Test {
protected:
    // Starts without defaults, so a test that needs them has to call
    // CreateDefaultDisplayProperties, whose blocks set nothing at first, or InitFactoryDefaults,
    // whose blocks are filled.
    DisplayPropertiesTest() { DestroyDefaultDisplayProperties(); }
    ~DisplayPropertiesTest() override {
        DestroyDefaultDisplayProperties();
        SetScreenDepthQuery({});
    }
};

// The built-in values are not the factory values: here the fill is white, the angle mode 0 and the
// tic count 1, whereas the factory gives grey, 1 and 0. A test that forgets to fill the defaults
// therefore sees other numbers.
TEST_F(DisplayPropertiesTest, WithoutDefaultsANewBlockAnswersTheBuiltInValuesForEveryKind) {
    const ktDisplayProperties block;
    for (int kind = 0; kind < kDisplayKindCount; ++kind) {
        EXPECT_EQ(block.GetLineColor(kind), stock_colour::kBlack) << kind;
        EXPECT_EQ(block.GetLineWidth(kind), 1) << kind;
        EXPECT_EQ(block.GetLineStyle(kind), 100) << kind;
        EXPECT_EQ(block.GetFillColor(kind), stock_colour::kWhite) << kind;
        EXPECT_EQ(block.GetFillStyle(kind), 100) << kind;
        EXPECT_EQ(block.GetPointColor(kind), stock_colour::kBlack) << kind;
        EXPECT_EQ(block.GetPointSize(kind), 1) << kind;
        EXPECT_EQ(block.GetTextFont(kind), ktFontDescription::Swiss(10)) << kind;
        EXPECT_TRUE(block.GetVisible(kind)) << kind;
        EXPECT_EQ(block.GetAngleMode(kind), 0) << kind;
        EXPECT_EQ(block.GetLineEquationStyle(kind), 1) << kind;
        EXPECT_EQ(block.GetIntVarComplexity(kind), 15) << kind;
        EXPECT_EQ(block.GetDecimalDigits(kind), 8) << kind;
        EXPECT_EQ(block.GetTicCount(kind), 1) << kind;
        EXPECT_TRUE(block.GetHideSymbol(kind)) << kind;
        EXPECT_TRUE(block.GetArrowheadVisible(kind)) << kind;
        EXPECT_TRUE(block.GetAxisLabels(kind)) << kind;
        EXPECT_FALSE(block.GetPermanent(kind)) << kind;
        EXPECT_EQ(block.GetPlotProperties(kind), ktPlotProperties()) << kind;
        EXPECT_EQ(block.GetTableProperties(kind), ktTableProperties()) << kind;
    }
    // Reading a value sets no flag, so after all these calls the block still has nothing of its
    // own.
    EXPECT_TRUE(block.GetPropertyMask().IsEmpty());
}

TEST_F(DisplayPropertiesTest, AfterTheFactoryDefaultsANewBlockTakesItsKindsValues) {
    ktDisplayProperties::InitFactoryDefaults();
    const ktDisplayProperties block;
    EXPECT_EQ(block.GetPointSize(kPointDisplayKind), 3);
    EXPECT_EQ(block.GetPointColor(kPointDisplayKind), stock_colour::kBlue);
    EXPECT_EQ(block.GetAngleMode(kMathDisplayKind), 1);
    // The kind's values are looked up on reading and not copied into the block, so its mask stays
    // empty.
    EXPECT_TRUE(block.GetPropertyMask().IsEmpty());
}

// Follows one property through the three levels. The math kind first answers its default 5, kind 0
// has no default of its own and falls back to 8, and after the setter the block's own 3 hides the
// 5.
TEST_F(DisplayPropertiesTest, OwnValueWinsOverKindDefaultWhichWinsOverBuiltIn) {
    CreateDefaultDisplayProperties();
    ktDisplayProperties::SetDefaultDecimalDigits(5, kMathDisplayKind);
    ktDisplayProperties block;
    EXPECT_EQ(block.GetDecimalDigits(kMathDisplayKind), 5);
    EXPECT_EQ(block.GetDecimalDigits(kPointDisplayKind), 8);  // kind 0 sets nothing
    block.SetDecimalDigits(3);
    EXPECT_EQ(block.GetDecimalDigits(kMathDisplayKind), 3);
    EXPECT_TRUE(block.GetPropertyMask().Test(kDecimalDigitsFlag));
    // One shared flag is enough for HasAnyOf; the block does not need the whole group.
    EXPECT_TRUE(block.HasAnyOf(kMathPropertiesMask));
    EXPECT_FALSE(block.HasAnyOf(kLinePropertiesMask));
}

TEST_F(DisplayPropertiesTest, SettersWithARangeIgnoreValuesOutsideIt) {
    ktDisplayProperties block;
    // Refused values are tried first, while the mask is still empty. A setter that stored a
    // clamped value, or marked the flag without storing anything, would show up in the check of
    // the mask.
    block.SetTransparency(101);
    block.SetTransparency(-1);
    block.SetIntVarComplexity(1);
    block.SetIntVarComplexity(101);
    block.SetAngleDegrees(360);
    block.SetAngleDegrees(-360);
    EXPECT_TRUE(block.GetPropertyMask().IsEmpty());
    EXPECT_EQ(block.GetTransparency(0), 0);
    EXPECT_EQ(block.GetIntVarComplexity(0), 15);

    // The limits themselves are accepted: -359 and 359 are stored, although -360 and 360 were
    // refused. Zero comes last and must replace the 359, so it counts as a real value and not as
    // "not set".
    const struct {
        int degrees;
    } edges[] = {{-359}, {359}, {0}};
    for (const auto& edge : edges) {
        block.SetAngleDegrees(edge.degrees);
        EXPECT_EQ(block.GetAngleDegrees(0), edge.degrees);
    }
    block.SetTransparency(100);
    block.SetIntVarComplexity(2);
    EXPECT_EQ(block.GetTransparency(0), 100);
    EXPECT_EQ(block.GetIntVarComplexity(0), 2);
}

// Sets one of the two properties at a time. If they shared a flag, setting the table would make
// the block answer its own smart board mode instead of the kind's default, which is true here.
TEST_F(DisplayPropertiesTest, TablePropertiesAndSmartBoardModeHaveFlagsOfTheirOwn) {
    CreateDefaultDisplayProperties();
    ktDisplayProperties::SetDefaultSmartBoardMode(true, kSelectionDisplayKind);
    ktDisplayProperties block;
    ktTableProperties table;
    table.SetShowRowLabels(false);
    block.SetTableProperties(table);
    EXPECT_EQ(block.GetPropertyMask(), ktPropertyMask::Of({kTablePropertiesFlag}));
    EXPECT_TRUE(block.GetSmartBoardMode(kSelectionDisplayKind));
    EXPECT_FALSE(block.GetTableProperties(kSelectionDisplayKind).GetShowRowLabels());

    ktDisplayProperties other;
    other.SetSmartBoardMode(false);
    EXPECT_EQ(other.GetPropertyMask(), ktPropertyMask::Of({kSmartBoardModeFlag}));
    // Neither this block nor the kind's default has set a table, so the answer comes from a table
    // block in its initial state, where row labels are on.
    EXPECT_TRUE(other.GetTableProperties(kSelectionDisplayKind).GetShowRowLabels());
}

TEST_F(DisplayPropertiesTest, PenAndBrushSettersMarkTheirOwnFlags) {
    ktDisplayProperties block;
    block.SetLineColor(ktColour(1, 2, 3));
    EXPECT_EQ(block.GetPropertyMask(), ktPropertyMask::Of({kLineColorFlag}));
    block.SetLineWidth(4);
    block.SetFillStyle(112);
    EXPECT_EQ(block.GetPropertyMask(),
              ktPropertyMask::Of({kLineColorFlag, kLineWidthFlag, kFillStyleFlag}));
    // Setting the fill style leaves the fill colour unmarked, so the colour still comes from the
    // built-in white while the style is the block's own 112.
    EXPECT_EQ(block.GetFillColor(0), stock_colour::kWhite);
    EXPECT_EQ(block.GetFillStyle(0), 112);
}

TEST_F(DisplayPropertiesTest, CopiesCarryValuesAndMask) {
    ktDisplayProperties block;
    block.SetTextColor(ktColour(10, 20, 30));
    block.SetPermanent(true);
    ktPlotProperties plot;
    plot.SetTitle(wxS("Heights"));
    block.SetPlotProperties(plot);
    ktDisplayProperties copy(block);
    ktDisplayProperties assigned;
    // Gives the target a flag that the source lacks. Assignment has to replace the mask as a
    // whole; merging the two masks would leave the visible flag set and the comparison below would
    // fail.
    assigned.SetVisible(false);
    assigned = block;
    for (const ktDisplayProperties* other : {&copy, &assigned}) {
        EXPECT_EQ(other->GetPropertyMask(), block.GetPropertyMask());
        ExpectSameValues(AllEffectiveValues(*other, 0), AllEffectiveValues(block, 0), "copy");
        EXPECT_EQ(other->GetPlotProperties(0).GetTitle(), wxS("Heights"));
    }
}

TEST_F(DisplayPropertiesTest, CopiesKeepTheirOwnPlotAndTableBlocks) {
    ktDisplayProperties block;
    ktPlotProperties plot;
    plot.SetTitle(wxS("Heights"));
    block.SetPlotProperties(plot);
    ktTableProperties table;
    table.SetShowRowLabels(false);
    block.SetTableProperties(table);
    ktDisplayProperties copy(block);
    // Reuses the local objects already handed to the first block. That the block still answers
    // "Heights" at the end shows that it depends neither on the caller's object nor on the copy's.
    plot.SetTitle(wxS("Widths"));
    copy.SetPlotProperties(plot);
    table.SetShowRowLabels(true);
    copy.SetTableProperties(table);
    EXPECT_EQ(block.GetPlotProperties(kPlotDisplayKind).GetTitle(), wxS("Heights"));
    EXPECT_FALSE(block.GetTableProperties(kTableDisplayKind).GetShowRowLabels());
    EXPECT_EQ(copy.GetPlotProperties(kPlotDisplayKind).GetTitle(), wxS("Widths"));
    EXPECT_TRUE(copy.GetTableProperties(kTableDisplayKind).GetShowRowLabels());
    // A block whose mask comes to hold the flags without a value of its own answers the
    // default-made blocks.
    ktDisplayProperties resolved;
    // No defaults exist in this test, so the kind has no plot block that could be taken over.
    resolved.Resolve(kPlotDisplayKind);
    EXPECT_EQ(resolved.GetPlotProperties(kPlotDisplayKind), ktPlotProperties());
}

// Resolve lets the kind win even over a value the block has set: width 9 becomes 2. The mask is
// replaced as well, by the set of properties that apply to the kind, whatever was marked before.
TEST_F(DisplayPropertiesTest, ResolveTakesKindValuesAndTheApplicableMask) {
    ktDisplayProperties::InitFactoryDefaults();
    ktDisplayProperties block;
    block.SetLineWidth(9);  // replaced by the kind's value
    block.Resolve(kSelectionDisplayKind);
    EXPECT_EQ(block.GetPropertyMask(), GetDisplayPropertyMask(kSelectionDisplayKind));
    EXPECT_EQ(block.GetLineWidth(kSelectionDisplayKind), 2);
    EXPECT_EQ(block.GetLineColor(kSelectionDisplayKind), ktColour(255, 255, 128));
    EXPECT_EQ(block.GetTransparency(kSelectionDisplayKind), 40);
    // The values now belong to the block: they outlive the defaults.
    DestroyDefaultDisplayProperties();
    EXPECT_EQ(block.GetLineColor(kSelectionDisplayKind), ktColour(255, 255, 128));
}

// Plot properties are the exception to that replacement. The title set on the block survives
// Resolve, although the filled defaults hold a plot block for this kind too.
TEST_F(DisplayPropertiesTest, ResolveKeepsTheStoredPlotProperties) {
    ktDisplayProperties::InitFactoryDefaults();
    ktPlotProperties mine;
    mine.SetTitle(wxS("Mine"));
    ktDisplayProperties block;
    block.SetPlotProperties(mine);
    block.Resolve(kPlotDisplayKind);
    EXPECT_EQ(block.GetPropertyMask(), ktPropertyMask::Of({kPlotPropertiesFlag}));
    EXPECT_EQ(block.GetPlotProperties(kPlotDisplayKind).GetTitle(), wxS("Mine"));
}

// Copying with a kind keeps the source's own values, unlike Resolve: point size 7 stays although
// the kind's default is 3, and only the colour, which the source never set, comes from the kind.
// The mask becomes the kind's, and the permanent mark is not carried over.
TEST_F(DisplayPropertiesTest, ResolvedCopyTakesEffectiveValuesButNotPermanent) {
    ktDisplayProperties::InitFactoryDefaults();
    ktDisplayProperties source;
    source.SetPermanent(true);
    source.SetPointSize(7);
    const ktDisplayProperties resolved(source, kPointDisplayKind);
    EXPECT_EQ(resolved.GetPropertyMask(), GetDisplayPropertyMask(kPointDisplayKind));
    EXPECT_EQ(resolved.GetPointSize(kPointDisplayKind), 7);
    EXPECT_EQ(resolved.GetPointColor(kPointDisplayKind), stock_colour::kBlue);
    EXPECT_FALSE(resolved.GetPermanent(kPointDisplayKind));

    ktPlotProperties mine;
    mine.SetAxesWidth(3);
    source.SetPlotProperties(mine);
    const ktDisplayProperties plotCopy(source, kPlotDisplayKind);
    EXPECT_EQ(plotCopy.GetPlotProperties(kPlotDisplayKind), mine);
}

// The four properties set from the tic count to the congruence style are held back, so the kind
// keeps its factory 0, false, false and 0. Everything else set here reaches the defaults.
TEST_F(DisplayPropertiesTest, SetAsKindDefaultsCopiesAllButTheAnnotationMarks) {
    ktDisplayProperties::InitFactoryDefaults();
    ktDisplayProperties block;
    block.SetLineColor(ktColour(9, 8, 7));
    block.SetDecimalDigits(4);
    block.SetSmartBoardMode(true);
    block.SetTicCount(5);
    block.SetHideSymbol(true);
    block.SetArrowheadVisible(true);
    block.SetAngleCongruenceStyle(2);
    ktTableProperties table;
    table.SetHorizontalAlignment(0);
    block.SetTableProperties(table);
    block.SetAsKindDefaults(kSelectionDisplayKind);

    // Sets nothing itself, so each value read below comes from the defaults of the kind asked for.
    const ktDisplayProperties fresh;
    EXPECT_EQ(fresh.GetLineColor(kSelectionDisplayKind), ktColour(9, 8, 7));
    EXPECT_EQ(fresh.GetDecimalDigits(kSelectionDisplayKind), 4);
    EXPECT_TRUE(fresh.GetSmartBoardMode(kSelectionDisplayKind));
    EXPECT_EQ(fresh.GetTableProperties(kSelectionDisplayKind).GetHorizontalAlignment(), 0);
    // Kept from the factory values.
    EXPECT_EQ(fresh.GetTicCount(kSelectionDisplayKind), 0);
    EXPECT_FALSE(fresh.GetHideSymbol(kSelectionDisplayKind));
    EXPECT_FALSE(fresh.GetArrowheadVisible(kSelectionDisplayKind));
    EXPECT_EQ(fresh.GetAngleCongruenceStyle(kSelectionDisplayKind), 0);
    // Other kinds are untouched.
    EXPECT_EQ(fresh.GetLineColor(kLineDisplayKind), stock_colour::kBlack);
}

// The comparisons take no kind from the caller. Each compares effective values as seen through a
// fixed kind, so an unset value equals a set one when it matches that kind's default.
TEST_F(DisplayPropertiesTest, ComparisonsLookAtTheirKinds) {
    ktDisplayProperties::InitFactoryDefaults();
    ktDisplayProperties a;
    ktDisplayProperties b;
    EXPECT_FALSE(a.LineEquationStyleDiffers(b));
    b.SetLineEquationStyle(0);  // the factory value of kind 4
    EXPECT_FALSE(a.LineEquationStyleDiffers(b));
    b.SetLineEquationStyle(1);
    EXPECT_TRUE(a.LineEquationStyleDiffers(b));
    // The other block is unset and answers 40 through kind 21. Through a kind whose factory
    // transparency is 0, such as kind 0, the two would differ.
    a.SetTransparency(40);  // kind 21's factory value
    EXPECT_FALSE(a.TransparencyDiffers(b));
    a.SetTransparency(10);
    EXPECT_TRUE(a.TransparencyDiffers(b));
}

TEST_F(DisplayPropertiesTest, KindsOutsideTheThirtyThreeNeverReachTheDefaults) {
    ktDisplayProperties::InitFactoryDefaults();
    // Includes the numbers just outside both ends, -1 and 33, since the kind is used to select one
    // of 33 default blocks.
    for (int kind : {-1, 33, 1000000, -2147483647}) {
        ktDisplayProperties::SetDefaultPointSize(12, kind);
        ktDisplayProperties::SetDefaultVisible(false, kind);
        const ktDisplayProperties block;
        EXPECT_EQ(block.GetPointSize(kind), 1) << kind;  // built-in
        EXPECT_TRUE(block.GetVisible(kind)) << kind;
        EXPECT_EQ(block.GetDecimalDigits(kind), 8) << kind;
        EXPECT_EQ(GetDefaultDisplayProperties(kind), nullptr) << kind;

        ktDisplayProperties resolved;
        resolved.SetPointSize(4);
        // No property applies to such a kind, so the mask ends up empty and even the point size
        // set a line earlier is no longer marked.
        resolved.Resolve(kind);
        EXPECT_TRUE(resolved.GetPropertyMask().IsEmpty()) << kind;
        resolved.SetAsKindDefaults(kind);
    }
    // Nothing of the above reached a real kind.
    const ktDisplayProperties block;
    // The factory point sizes are 1 and 3, so a 12 could only come from one of the calls above
    // landing on a real kind.
    for (int kind = 0; kind < kDisplayKindCount; ++kind) {
        EXPECT_NE(block.GetPointSize(kind), 12) << kind;
    }
}

// One block is used throughout and answers 6, then 1 once the defaults are gone, because it looks
// them up at each call and keeps no copy. A setter called without defaults does not create them
// again.
TEST_F(DisplayPropertiesTest, DefaultsAreCreatedOnceAndDestroyedCompletely) {
    CreateDefaultDisplayProperties();
    ktDisplayProperties::SetDefaultPointSize(6, kPointDisplayKind);
    CreateDefaultDisplayProperties();  // does nothing
    const ktDisplayProperties block;
    EXPECT_EQ(block.GetPointSize(kPointDisplayKind), 6);
    DestroyDefaultDisplayProperties();
    EXPECT_FALSE(HasDefaultDisplayProperties());
    EXPECT_EQ(block.GetPointSize(kPointDisplayKind), 1);
    ktDisplayProperties::SetDefaultPointSize(6, kPointDisplayKind);  // nothing to set
    EXPECT_EQ(block.GetPointSize(kPointDisplayKind), 1);
}

TEST(DisplayPropertyConversions, TransparencyAndAlpha) {
    // The results are cut off, not rounded. 40 percent leaves 60 percent of 255, which is 153, and
    // 99 percent leaves 2.55, which gives 2.
    const struct {
        int percent;
        int alpha;
    } toAlpha[] = {{0, 255}, {40, 153}, {100, 0}, {1, 252}, {99, 2}};
    for (const auto& c : toAlpha) EXPECT_EQ(TransparencyToAlpha(c.percent), c.alpha) << c.percent;

    // The way back also cuts off: alpha 128 is 49.8 percent transparent and gives 49. Alpha 254
    // gives 0 percent, which converts to 255, so an alpha value need not survive a round trip.
    const struct {
        int alpha;
        int percent;
    } toPercent[] = {{255, 0}, {153, 40}, {0, 100}, {254, 0}, {128, 49}};
    for (const auto& c : toPercent) EXPECT_EQ(AlphaToTransparency(c.alpha), c.percent) << c.alpha;
}

TEST(DisplayPropertyConversions, DialogKeysSpellTheMaskLowestFlagsFirst) {
    EXPECT_EQ(FormatTwoDigits(5), wxS("05"));
    EXPECT_EQ(FormatTwoDigits(31), wxS("31"));
    EXPECT_EQ(MakeDisplayConfigKey(5, ktPropertyMask::Of({0})), wxS("05.1000000000"));
    // Each hex digit stands for four flags, the lowest four first, and within a digit the lowest
    // flag counts 1. The united groups hold flags 2, 3, 4, 9 and 10: 2 and 3 give 4 + 8 = c, 4
    // gives 1, and 9 and 10 give 2 + 4 = 6.
    EXPECT_EQ(MakeDisplayConfigKey(11, kLinePropertiesMask | kTextPropertiesMask),
              wxS("11.c160000000"));
    EXPECT_EQ(MakeDisplayConfigKey(0, ktPropertyMask::Of({39})), wxS("00.0000000008"));
    EXPECT_EQ(MakeDisplayConfigKey(0, ktPropertyMask::All()), wxS("00.ffffffffff"));
    EXPECT_EQ(MakeDisplayConfigKey(3, ktPropertyMask::Of({4}), wxS("Width")),
              wxS("03.0100000000.Width"));
}

}  // namespace test_display_properties
}  // namespace qb
