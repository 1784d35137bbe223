/*
 * Checks the colour palette against a configuration installed by the fixture: what it loads, when
 * it falls back to its defaults and what it writes back, along with the helpers that read and
 * write one colour entry. The palette is shared by all callers of GetColourPalette.
 * DestroyColourPalette saves the list and drops it, so the next GetColourPalette loads from the
 * configuration again. Destroy, Reopen and Get in that order imitate leaving the program and
 * starting it anew.
 */
#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/config.h>

#include "ui/widgets/colour_palette.h"
#include "ui/widgets/config_colour_font.h"
#include "ui/widgets/tests/widgets_config_fixture.h"

namespace qb {
namespace test_colour_palette {

class ColourPaletteTest : public widgets_test_support::InstalledConfigTest {
protected:
    // Runs before the base fixture is torn down, so no palette built from this test's
    // configuration reaches the next test.
    ~ColourPaletteTest() override { DestroyColourPalette(); }
};

TEST_F(ColourPaletteTest, NothingStoredGivesTheFourteenNamedColours) {
    const ColourPalette& palette = GetColourPalette();
    ASSERT_EQ(palette.GetCount(), 14);
    EXPECT_EQ(palette.GetColour(0), wxColour(0, 0, 0));
    EXPECT_EQ(palette.GetColour(2), wxColour(165, 42, 42));
    EXPECT_EQ(palette.GetColour(9), wxColour(204, 50, 50));
    EXPECT_EQ(palette.GetColour(13), wxColour(35, 35, 142));
}

TEST_F(ColourPaletteTest, MissingEntriesAreSkippedWithoutAGap) {
    // An entry is a decimal 0xRRGGBB: 16711680 is 0xFF0000, red, and 255 is blue. With color1
    // absent, color2 moves up to index 1.
    Install("[Settings/ColorDB]\ncount=3\ncolor0=16711680\ncolor2=255\n");
    const ColourPalette& palette = GetColourPalette();
    ASSERT_EQ(palette.GetCount(), 2);
    EXPECT_EQ(palette.GetColour(0), wxColour(255, 0, 0));
    EXPECT_EQ(palette.GetColour(1), wxColour(0, 0, 255));
}

TEST_F(ColourPaletteTest, ADamagedGroupGivesTheDefaults) {
    Install("[Settings/ColorDB]\ncount=lots\ncolor0=red\n");
    EXPECT_EQ(GetColourPalette().GetCount(), 14);
}

TEST_F(ColourPaletteTest, TheListPersistsAtExitWithoutAlpha) {
    ColourPalette& palette = GetColourPalette();
    while (palette.GetCount() > 0) palette.RemoveAt(0);
    palette.Add(wxColour(1, 2, 3, 128));
    palette.Add(wxColour(4, 5, 6));
    palette.RemoveAt(7);  // beyond the end: nothing
    DestroyColourPalette();
    Reopen();
    const ColourPalette& again = GetColourPalette();
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.GetColour(0), wxColour(1, 2, 3, 255));
    EXPECT_EQ(again.GetColour(1), wxColour(4, 5, 6));
}

TEST_F(ColourPaletteTest, ShrinkingLeavesOldEntriesUnread) {
    ColourPalette& palette = GetColourPalette();
    while (palette.GetCount() > 5) palette.RemoveAt(5);
    DestroyColourPalette();
    // Reloads the five colours just saved, then cuts them to two from the end.
    GetColourPalette().RemoveAt(4);
    GetColourPalette().RemoveAt(3);
    GetColourPalette().RemoveAt(2);
    DestroyColourPalette();
    wxConfigBase& config = Reopen();
    EXPECT_EQ(config.ReadLong(wxS("/Settings/ColorDB/count"), -1), 2);
    // Left over from the first save, which wrote color0 to color4. The stored count of 2 alone
    // bounds what is read.
    EXPECT_TRUE(config.HasEntry(wxS("/Settings/ColorDB/color4")));
    EXPECT_EQ(GetColourPalette().GetCount(), 2);
}

TEST_F(ColourPaletteTest, AnEmptyPaletteIsSavedAndTheNextRunStartsWithTheDefaults) {
    ColourPalette& palette = GetColourPalette();
    while (palette.GetCount() > 0) palette.RemoveAt(0);
    DestroyColourPalette();
    // The -1 would show a count never written. A stored 0 loads as the defaults, so an emptied
    // palette does not stay empty.
    EXPECT_EQ(Reopen().ReadLong(wxS("/Settings/ColorDB/count"), -1), 0);
    EXPECT_EQ(GetColourPalette().GetCount(), 14);
}

TEST_F(ColourPaletteTest, ContainsComparesAlphaToo) {
    ColourPalette& palette = GetColourPalette();
    palette.Add(wxColour(9, 8, 7, 255));
    EXPECT_TRUE(palette.Contains(wxColour(9, 8, 7)));
    EXPECT_FALSE(palette.Contains(wxColour(9, 8, 7, 128)));
    EXPECT_FALSE(palette.Contains(wxColour()));
}

TEST_F(ColourPaletteTest, ColourEntriesKeepTheLow24BitsAtFullOpacity) {
    wxConfigBase& config = *wxConfigEx::Get(false);
    EXPECT_TRUE(WriteConfigColour(config, wxS("/G/c"), wxColour(0x12, 0x34, 0x56, 128)));
    EXPECT_EQ(config.ReadLong(wxS("/G/c"), 0), 0x123456);
    wxColour colour;
    ASSERT_TRUE(ReadConfigColour(config, wxS("/G/c"), &colour));
    EXPECT_EQ(colour, wxColour(0x12, 0x34, 0x56, 255));
    // The top byte, 0x7F, is ignored on reading.
    config.Write(wxS("/G/high"), 0x7F0A0B0CL);
    ASSERT_TRUE(ReadConfigColour(config, wxS("/G/high"), &colour));
    EXPECT_EQ(colour, wxColour(0x0A, 0x0B, 0x0C));
    colour = *wxGREEN;
    // A failed read leaves the caller's colour as it was.
    EXPECT_FALSE(ReadConfigColour(config, wxS("/G/missing"), &colour));
    EXPECT_EQ(colour, *wxGREEN);
    EXPECT_FALSE(ReadConfigColour(config, wxS("/G/c"), nullptr));
}

}  // namespace test_colour_palette
}  // namespace qb
