/*
 * Checks the factory values of the display kinds against a table written out by hand. Each run
 * installs a screen depth, fills the global defaults with InitFactoryDefaults and then reads them
 * back through a block that sets nothing itself, so the getters have to answer from the kind's
 * defaults. The table holds the values for deep screens, and a small function derives the ones for
 * shallow screens from it. The defaults and the depth query are shared by the whole process, so a
 * guard object in each fixture clears them around every test.
 */
#include "doc/items/display/display_properties.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_display_factory_defaults {

// What sets the kinds apart; the columns not listed are the same for all.
struct FactoryRow {
    // Equal to the row's position in kDeepScreenRows. The tests pick a row by index and then query
    // the block with this number, so a row inserted out of order would compare the wrong kinds.
    int kind;
    ktColour lineColour;
    int lineStyle;
    int lineWidth;
    ktColour fillColour;
    int fillStyle;
    ktColour pointColour;
    int pointSize;
    ktColour textColour;
    bool visible;
    int subdivisions;
    int transparency;
    bool pinned;
    bool arrowheadVisible;
};

constexpr ktColour kBlack(0, 0, 0);
constexpr ktColour kGrey(192, 192, 192);
constexpr ktColour kBlue(0, 0, 255);

// The factory values on a screen of 16 bits per pixel or more.
const FactoryRow kDeepScreenRows[kDisplayKindCount] = {
    {0, kBlack, 100, 1, kGrey, 100, kBlue, 3, kBlack, true, 0, 0, false, false},
    {1, kBlack, 100, 2, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {2, kBlack, 100, 1, kGrey, 112, kBlack, 1, kBlack, true, 0, 40, false, false},
    {3, ktColour(130, 130, 255), 100, 1, kGrey, 112, kBlack, 1, ktColour(130, 130, 255), true, 0,
     40, false, true},
    {4, ktColour(140, 140, 140), 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, true},
    {5, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {6, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {7, ktColour(255, 255, 128), 100, 2, ktColour(255, 255, 128), 100, kBlack, 1, kBlack, true, 0,
     40, false, false},
    {8, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {9, kGrey, 100, 1, kGrey, 100, kBlack, 1, kBlack, false, 0, 0, false, false},
    {10, kGrey, 101, 1, kGrey, 100, kBlack, 1, kBlack, true, 999, 0, false, false},
    {11, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, false, 0, 0, false, false},
    {12, kBlack, 101, 1, kGrey, 100, kBlack, 1, kBlack, false, 0, 0, false, false},
    {13, ktColour(255, 120, 96), 100, 2, ktColour(255, 120, 96), 100, kBlack, 1, kBlack, true, 0,
     40, false, false},
    {14, ktColour(69, 235, 99), 100, 2, ktColour(69, 235, 99), 100, kBlack, 1, kBlack, true, 0,
     40, false, false},
    {15, ktColour(255, 252, 0), 100, 2, ktColour(255, 252, 0), 100, kBlack, 1, kBlack, true, 0,
     40, false, false},
    {16, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {17, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {18, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {19, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {20, ktColour(176, 255, 176), 100, 2, ktColour(176, 255, 176), 100, kBlack, 1, kBlack, true,
     0, 40, false, false},
    {21, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 40, false, false},
    {22, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, true, false},
    {23, kBlack, 100, 1, kGrey, 100, kBlack, 1, ktColour(180, 142, 196), true, 0, 0, false, false},
    {24, ktColour(192, 165, 207), 101, 1, kGrey, 100, kBlack, 1, ktColour(180, 142, 196), true, 0,
     0, false, false},
    {25, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, true},
    {26, kBlack, 100, 2, kGrey, 106, kBlack, 1, kBlack, true, 0, 40, false, false},
    {27, kBlack, 100, 2, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {28, kBlack, 100, 2, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {29, kBlack, 100, 2, kGrey, 106, kBlack, 1, kBlack, true, 0, 40, false, false},
    {30, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {31, kBlack, 100, 1, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
    {32, kBlack, 100, 2, kGrey, 100, kBlack, 1, kBlack, true, 0, 0, false, false},
};

// On a screen of fewer than 16 bits the soft shades give way to plain colours.
FactoryRow ShallowScreenRow(int kind) {
    // Works on a copy, so the shared table keeps its deep values for the later runs at depth 16
    // and 24.
    FactoryRow row = kDeepScreenRows[kind];
    switch (kind) {
        // Only the colours assigned in a case change. Kind 3 turns blue in both line and text,
        // while kind 24 changes its line to green and keeps the text colour (180, 142, 196). Kinds
        // 7, 14 and 15 have no case, so their soft shades are expected at every depth.
        case 3: row.lineColour = row.textColour = ktColour(0, 0, 255); break;
        case 4: row.lineColour = ktColour(0, 0, 0); break;
        case 13: row.lineColour = row.fillColour = ktColour(255, 0, 0); break;
        case 20: row.lineColour = row.fillColour = ktColour(0, 255, 0); break;
        case 24: row.lineColour = ktColour(0, 255, 0); break;
        default: break;
    }
    return row;
}

// Needs the defaults to be filled already. The depth is used just for the failure message; the
// caller has chosen the row that fits it.
void ExpectFactoryRow(const FactoryRow& row, int depth) {
    const ktDisplayProperties block;
    const int k = row.kind;
    // Adds the kind and depth to every failure reported until the function returns. Without it a
    // failed check inside the loop over the kinds would not tell which kind it was.
    SCOPED_TRACE(::testing::Message() << "kind " << k << " at depth " << depth);
    EXPECT_EQ(block.GetLineColor(k), row.lineColour);
    EXPECT_EQ(block.GetLineStyle(k), row.lineStyle);
    EXPECT_EQ(block.GetLineWidth(k), row.lineWidth);
    EXPECT_EQ(block.GetFillColor(k), row.fillColour);
    EXPECT_EQ(block.GetFillStyle(k), row.fillStyle);
    EXPECT_EQ(block.GetPointColor(k), row.pointColour);
    EXPECT_EQ(block.GetPointSize(k), row.pointSize);
    EXPECT_EQ(block.GetTextColor(k), row.textColour);
    EXPECT_EQ(block.GetVisible(k), row.visible);
    EXPECT_EQ(block.GetAxisSubdivisions(k), row.subdivisions);
    EXPECT_EQ(block.GetTransparency(k), row.transparency);
    EXPECT_EQ(block.GetPinned(k), row.pinned);
    EXPECT_EQ(block.GetArrowheadVisible(k), row.arrowheadVisible);

    // The same for every kind.
    EXPECT_EQ(block.GetTextFont(k), ktFontDescription::Swiss(10));
    EXPECT_TRUE(block.GetAxisLabels(k));
    EXPECT_EQ(block.GetAxisUnits(k), 0);
    // Differs from the built-in 0 that a block answers when no defaults exist, so this check also
    // shows that the value came from the defaults. The same holds for the line equation style, the
    // tic count and the hidden symbol below.
    EXPECT_EQ(block.GetAngleMode(k), 1);
    EXPECT_EQ(block.GetLineEquationStyle(k), 0);
    EXPECT_EQ(block.GetIntVarComplexity(k), 15);
    EXPECT_EQ(block.GetDecimalDigits(k), 8);
    EXPECT_EQ(block.GetAngleDegrees(k), 0);
    EXPECT_FALSE(block.GetHideDuringDrag(k));
    EXPECT_FALSE(block.GetSmartBoardMode(k));
    EXPECT_EQ(block.GetPlotProperties(k), ktPlotProperties());
    EXPECT_EQ(block.GetTableProperties(k), ktTableProperties());
    EXPECT_EQ(block.GetArrowheadSize(k), 0);
    EXPECT_EQ(block.GetArrowheadStyle(k), 0);
    EXPECT_EQ(block.GetTicCount(k), 0);
    EXPECT_FALSE(block.GetHideSymbol(k));
    EXPECT_EQ(block.GetAngleCongruenceStyle(k), 0);

    // Every default sets every property of the block except "permanent".
    const ktPropertyMask expectedMask =
        ktPropertyMask::FromBits((std::uint64_t{1} << 31) - 1) & ~ktPropertyMask::Of({21});
    // Looks at the mask of the default block itself, because the local block has an empty one. The
    // expected mask holds flags 0 to 30 without 21, which makes 30 flags. The pointer is used
    // unchecked, so the defaults must exist and the kind must be in range.
    EXPECT_EQ(GetDefaultDisplayProperties(k)->GetPropertyMask(), expectedMask);
}

// The defaults and the depth query are global: every test starts and ends
// without defaults and with the default query.
struct FactoryDefaultsGuard {
    // Removes defaults that an earlier test in the same process may have left. The depth query is
    // put back only in the destructor.
    FactoryDefaultsGuard() { DestroyDefaultDisplayProperties(); }
    ~FactoryDefaultsGuard() {
        DestroyDefaultDisplayProperties();
        SetScreenDepthQuery({});
    }
};

class DisplayFactoryDefaultsTest : public ::testing::TestWithParam<int> {
    // The framework builds a new fixture object for each test, so this member runs before the test
    // body and again after it, even when a check has failed.
    FactoryDefaultsGuard guard_;
};

// The counterpart without a parameter, for tests that run once and not for every depth.
class DisplayFactoryDefaultsFixture : public ::testing::Test {
    FactoryDefaultsGuard guard_;
};

TEST_P(DisplayFactoryDefaultsTest, EveryKindGetsItsValues) {
    const int depth = GetParam();
    // Installed before the fill, so that the depth under test is in force from the fill to the
    // last check. The lambda holds its own copy of the depth and stays valid until the guard
    // replaces the query.
    SetScreenDepthQuery([depth] { return depth; });
    ktDisplayProperties::InitFactoryDefaults();
    for (int kind = 0; kind < kDisplayKindCount; ++kind) {
        // Depth 15 takes the shallow row and depth 16 the table row, so a threshold that is off by
        // one fails in one of the two runs.
        ExpectFactoryRow(depth < 16 ? ShallowScreenRow(kind) : kDeepScreenRows[kind], depth);
    }
}

// 15 and 16 are the two sides of the threshold.
INSTANTIATE_TEST_SUITE_P(ScreenDepths, DisplayFactoryDefaultsTest, ::testing::Values(8, 15, 16, 24));

TEST_F(DisplayFactoryDefaultsFixture, WithoutAQueryTheScreenCountsAsDeep) {
    EXPECT_GE(QueryScreenDepth(), 16);
    ktDisplayProperties::InitFactoryDefaults();
    // This is the deep line colour of kind 13. A shallow screen would give (255, 0, 0), so the
    // colour shows which side the fill took.
    EXPECT_EQ(ktDisplayProperties().GetLineColor(kErrorHighlightDisplayKind),
              ktColour(255, 120, 96));
}

// A second fill writes over defaults that already exist: the 9 becomes 3 again.
// CreateDefaultDisplayProperties, in contrast, leaves existing defaults as they are.
TEST_F(DisplayFactoryDefaultsFixture, RefillingRestoresValuesTheUserChanged) {
    ktDisplayProperties::InitFactoryDefaults();
    ktDisplayProperties::SetDefaultPointSize(9, kPointDisplayKind);
    ktDisplayProperties::InitFactoryDefaults();
    EXPECT_EQ(ktDisplayProperties().GetPointSize(kPointDisplayKind), 3);
}

}  // namespace test_display_factory_defaults
}  // namespace qb
