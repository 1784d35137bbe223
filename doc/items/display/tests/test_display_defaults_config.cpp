/*
 * Checks how the display defaults of every kind travel between memory and a configuration: the
 * keys and number forms written, and what loading makes of packed, missing or unusable entries. A
 * typical test sets the factory defaults, changes some through the static setters, saves or loads,
 * and reads the result through a block that sets nothing itself. The defaults and the toolkit's
 * current configuration are shared by the whole process, so the fixture destroys the defaults
 * around each test, and the test that installs a configuration removes it again. The last two
 * tests cover the colour and font forms alone, without the fixture.
 */
#include "doc/items/display/display_defaults_config.h"

#include "doc/items/display/config_ex.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/tests/display_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/init.h>

namespace qb {
namespace test_display_defaults_config {

using display_test_support::ExpectSameValues;
using display_test_support::NamedValue;
using display_test_support::StoredEffectiveValues;

// Each test gets a folder of its own for its configuration file, no defaults at
// the start, and none left behind.
class DisplayDefaultsConfigTest : public ::testing::Test {
protected:
    DisplayDefaultsConfigTest() {
        // The defaults outlive a test, so whatever another test in the same program left behind
        // goes first.
        DestroyDefaultDisplayProperties();
        std::string pattern = (std::filesystem::temp_directory_path() / "display-config-XXXXXX");
        // The pattern becomes a real folder name only when mkdtemp succeeds; otherwise folder_
        // stays empty and SetUp reports it.
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    }
    ~DisplayDefaultsConfigTest() override {
        DestroyDefaultDisplayProperties();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    // Checked here because a fatal assertion cannot stand in a constructor. With an empty folder_
    // the settings file would land in the working directory.
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    std::filesystem::path ConfigPath() const { return folder_ / "settings.ini"; }

    // Only the local file is asked for, so no system-wide settings mix in. Each call reads the
    // file as it is at that moment, which is why tests open a second configuration to see what was
    // really written.
    std::unique_ptr<wxFileConfig> OpenConfig() const {
        return std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString,
                                              wxString(ConfigPath().string()), wxEmptyString,
                                              wxCONFIG_USE_LOCAL_FILE);
    }

    std::unique_ptr<wxFileConfig> OpenConfigHolding(const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before the configuration reads it.
        std::ofstream(ConfigPath()) << text;
        return OpenConfig();
    }

    static long StoredNumber(const wxConfigBase& config, const wxString& key) {
        // A missing or non-numeric entry leaves -1 and fails the check, with the key in the
        // message because many calls look alike.
        long value = -1;
        EXPECT_TRUE(config.Read(key, &value)) << key;
        return value;
    }

    // As a member it starts the toolkit before the constructor's body runs and stops it only after
    // the destructor's body, so the defaults are made and destroyed while the toolkit is up.
    wxInitializer init_;
    std::filesystem::path folder_;
};

// Values that differ from kind to kind, so a key written to the wrong group
// or read back into the wrong kind shows.
void ChangeEveryKind() {
    using P = ktDisplayProperties;
    for (int k = 0; k < kDisplayKindCount; ++k) {
        const auto shade = static_cast<unsigned char>(k);
        // The three channels differ for every kind but 0, so swapped channels show: kind 10 gets
        // 10, 20, 30.
        P::SetDefaultLineColor(ktColour(shade, 2 * shade, 3 * shade), k);
        // The style cycles through 101 to 104 while the width on the next line keeps growing: kind
        // 6 gets style 103 and width 7.
        P::SetDefaultLineStyle(101 + k % 4, k);
        P::SetDefaultLineWidth(k + 1, k);
        P::SetDefaultFillColor(ktColour(200, shade, 7), k);
        P::SetDefaultPointColor(ktColour(7, 200, shade), k);
        P::SetDefaultPointSize(k + 2, k);
        P::SetDefaultTextColor(ktColour(shade, 99, 200), k);
        // Sets every part of the font that has a sub-key. Kind 5, for example, gets size 13, the
        // name "Face 5", no underline and encoding 5.
        ktFontDescription font = ktFontDescription::Swiss(8 + k);
        font.faceName = wxString::Format(wxS("Face %d"), k);
        font.weight = font_code::kWeightBold;
        font.style = font_code::kStyleItalic;
        font.underlined = k % 2 == 0;
        font.encoding = k;
        P::SetDefaultTextFont(font, k);
        // A flag has only two values, so the flags use different divisors to tell their keys
        // apart: kind 3 is visible but not pinned, and is not hidden during a drag.
        P::SetDefaultVisible(k % 3 == 0, k);
        P::SetDefaultAxisSubdivisions(k * 10, k);
        P::SetDefaultAngleMode(k % 2, k);
        // The opposite of the angle mode set on the line above, so mixing up the two keys shows
        // for every kind.
        P::SetDefaultLineEquationStyle((k + 1) % 2, k);
        P::SetDefaultPinned(k % 5 == 0, k);
        // Starts at 2 because loading turns down 1, as a later test shows.
        P::SetDefaultIntVarComplexity(2 + k, k);
        P::SetDefaultDecimalDigits(k, k);
        // Negative for every kind after 0, so the sign has to survive the file too; kind 9 gets
        // -90.
        P::SetDefaultAngleDegrees(-k * 10, k);
        // Grows slowly enough to stay in the accepted range: kind 32 gets 96, while a later test
        // shows 150 turned down.
        P::SetDefaultTransparency(k * 3, k);
        P::SetDefaultHideDuringDrag(k % 4 == 0, k);
        P::SetDefaultSmartBoardMode(k % 6 == 0, k);
        P::SetDefaultArrowheadSize(k + 5, k);
        P::SetDefaultArrowheadStyle(k % 3, k);
        P::SetDefaultArrowheadVisible(k % 2 == 1, k);
        P::SetDefaultTicCount(k + 1, k);
        P::SetDefaultHideSymbol(k % 2 == 0, k);
        P::SetDefaultAngleCongruenceStyle(k % 4, k);
        P::SetDefaultAxisLabels(k % 7 != 0, k);

        ktPlotProperties plot;
        plot.SetAxesColour(ktColour(shade, 1, 1));
        plot.SetAxesTextColour(ktColour(1, shade, 1));
        plot.SetAxesFont(font);
        plot.SetAxesStyle(102);
        plot.SetAxesWidth(k % 5 + 1);
        // The changed curve moves on with the kind and wraps at kLayerCount, so each kind checks
        // one changed curve among curves left at their defaults.
        plot.SetLayer(k % ktPlotProperties::kLayerCount, ktColour(shade, 0, 128), k + 3, 104);
        P::SetDefaultPlotProperties(plot, k);

        ktTableProperties table;
        table.SetFontColour(ktColour(1, 1, shade));
        table.SetFont(font);
        table.SetHorizontalAlignment(k % 2 == 0 ? ktTableProperties::kAlignLeft
                                                : ktTableProperties::kAlignCentre);
        table.SetVerticalAlignment(ktTableProperties::kAlignBottom);
        table.SetShowRowLabels(k % 2 == 1);
        P::SetDefaultTableProperties(table, k);
    }
}

std::vector<std::vector<NamedValue>> StoredValuesOfEveryKind() {
    std::vector<std::vector<NamedValue>> values;
    // This block sets no property itself, so the effective values read through it are the defaults
    // of each kind.
    const ktDisplayProperties block;
    for (int k = 0; k < kDisplayKindCount; ++k) values.push_back(StoredEffectiveValues(block, k));
    return values;
}

TEST_F(DisplayDefaultsConfigTest, EveryKindSurvivesAFileRoundTrip) {
    ktDisplayProperties::InitFactoryDefaults();
    ChangeEveryKind();
    // Taken before saving, so the comparison would also reveal a save that changed the defaults.
    const auto saved = StoredValuesOfEveryKind();
    {
        auto config = OpenConfig();
        SaveDefaultDisplayProperties(*config);
        ASSERT_TRUE(config->Flush());
    }
    // Destroying the defaults and starting again from the factory values leaves the file as the
    // only place the changed values can come from.
    DestroyDefaultDisplayProperties();

    ktDisplayProperties::InitFactoryDefaults();
    auto config = OpenConfig();
    LoadDefaultDisplayProperties(*config);
    const auto loaded = StoredValuesOfEveryKind();
    for (int k = 0; k < kDisplayKindCount; ++k) {
        // The label names the kind, which tells which DP_ group to look at when a value differs.
        ExpectSameValues(loaded[k], saved[k], "kind " + std::to_string(k));
    }
}

TEST_F(DisplayDefaultsConfigTest, FileHoldsColourIntegersFontSubKeysAndPlotKeys) {
    ktDisplayProperties::InitFactoryDefaults();
    // In hexadecimal the channels are 12, 34 and 56, so the file must hold 1179648 + 13312 + 86 =
    // 1193046; three different bytes expose a wrong order.
    ktDisplayProperties::SetDefaultTextColor(ktColour(18, 52, 86), kTextDisplayKind);
    ktFontDescription font = ktFontDescription::Swiss(12);
    font.faceName = wxS("Serif Face");
    font.weight = font_code::kWeightBold;
    ktDisplayProperties::SetDefaultTextFont(font, kTextDisplayKind);
    {
        auto config = OpenConfig();
        SaveDefaultDisplayProperties(*config);
        ASSERT_TRUE(config->Flush());
    }
    const auto config = OpenConfig();
    // A group is named DP_ and the kind in two digits, so the text kind, 6, is stored under
    // /DP_06.
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_06/Text.Color")), 18 * 65536 + 52 * 256 + 86);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_00/Point.Color")), 255);  // blue points
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_06/Text.Font.PointSize")), 12);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_06/Text.Font.Family")), font_code::kFamilySwiss);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_06/Text.Font.Style")), font_code::kStyleNormal);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_06/Text.Font.Weight")), font_code::kWeightBold);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_06/Text.Font.Underlined")), 0);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_06/Text.Font.Encoding")), 0);
    EXPECT_EQ(config->Read(wxS("/DP_06/Text.Font.FaceName"), wxString()), wxS("Serif Face"));
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_10/Line.Style")), 101);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_10/Line.Size")), 1);
    // A curve's keys carry its two-digit number between dots. The axes' keys, as in the Line.Size
    // check below, follow the prefix with neither number nor dot.
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_30/PlotDisplayProperties.03.Color")), 0xFF0000);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_30/PlotDisplayProperties.06.Color")), 0xADEAEA);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_30/PlotDisplayPropertiesLine.Size")), 1);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_31/TableDisplayProperties.Horz")), 0x200);
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_31/TableDisplayProperties.ShowLabel")), 1);
    EXPECT_TRUE(config->HasEntry(wxS("/DP_31/TableDisplayPropertiesText.Font.FaceName")));
    // Axis units and permanent are not kept; the groups stop at kind 32.
    EXPECT_FALSE(config->HasGroup(wxS("/DP_33")));
    // One group for each kind and no other at the top level.
    EXPECT_EQ(config->GetNumberOfGroups(), static_cast<size_t>(kDisplayKindCount));
}

TEST_F(DisplayDefaultsConfigTest, AStyleKeyWithoutASizeKeyHoldsStyleAndWidthPacked) {
    ktDisplayProperties::InitFactoryDefaults();
    // The width sits above the low 12 bits and the style in them: 3 x 4096 + 102 = 12390, which
    // loading splits into width 3 and style 102.
    const int packed = 3 * 4096 + 102;
    auto config = OpenConfigHolding(
        "[DP_01]\nLine.Style=" + std::to_string(packed) + "\n"
        "[DP_02]\nLine.Style=103\nLine.Size=5\n"
        "[DP_03]\nLine.Size=6\n"
        "[DP_30]\nPlotDisplayProperties.02.Style=" + std::to_string(4 * 4096 + 101) + "\n"
        "PlotDisplayProperties.02.Color=65280\n"
        "PlotDisplayPropertiesLine.Style=" + std::to_string(2 * 4096 + 103) + "\n");
    LoadDefaultDisplayProperties(*config);
    const ktDisplayProperties block;
    EXPECT_EQ(block.GetLineStyle(1), 102);
    EXPECT_EQ(block.GetLineWidth(1), 3);
    // With a size key present the style key is taken as it stands, so 103 and 5 come through
    // unsplit.
    EXPECT_EQ(block.GetLineStyle(2), 103);
    EXPECT_EQ(block.GetLineWidth(2), 5);
    EXPECT_EQ(block.GetLineStyle(3), 100);  // only the size was stored
    EXPECT_EQ(block.GetLineWidth(3), 6);
    const ktPlotProperties plot = block.GetPlotProperties(kPlotDisplayKind);
    // 4 x 4096 + 101 = 16485 gives width 4 and style 101. The axes' 2 x 4096 + 103 = 8295 splits
    // the same way into 2 and 103.
    EXPECT_EQ(plot.GetLayerStyle(2), 101);
    EXPECT_EQ(plot.GetLayerWidth(2), 4);
    // 65280 is 255 x 256, so only the green channel is set.
    EXPECT_EQ(plot.GetLayerColour(2), ktColour(0, 255, 0));
    EXPECT_EQ(plot.GetAxesStyle(), 103);
    EXPECT_EQ(plot.GetAxesWidth(), 2);
}

TEST_F(DisplayDefaultsConfigTest, MissingUnreadableOrOutOfRangeKeysLeaveTheFactoryValues) {
    ktDisplayProperties::InitFactoryDefaults();
    // Bad entries stand beside a good one in the same group: each is passed over by itself, and
    // AngleCongruenceStyle=2 must still arrive.
    auto config = OpenConfigHolding(
        "[DP_16]\nTransparency=150\nIntVarComplexity=1\nAngleDegrees=360\nDecimalDigits=abc\n"
        "AngleCongruenceStyle=2\n"
        // Six of the seven font sub-keys: the font is not taken.
        "Text.Font.PointSize=30\nText.Font.Family=75\nText.Font.Style=93\nText.Font.Weight=92\n"
        "Text.Font.FaceName=Mono\nText.Font.Underlined=1\n"
        // A curve's style without its colour changes nothing.
        "PlotDisplayProperties.04.Style=102\nPlotDisplayProperties.04.Size=7\n"
        "TableDisplayProperties.ShowLabel=2\n");
    LoadDefaultDisplayProperties(*config);
    const ktDisplayProperties block;
    EXPECT_EQ(block.GetTransparency(kMathDisplayKind), 0);
    EXPECT_EQ(block.GetIntVarComplexity(kMathDisplayKind), 15);
    EXPECT_EQ(block.GetAngleDegrees(kMathDisplayKind), 0);
    EXPECT_EQ(block.GetDecimalDigits(kMathDisplayKind), 8);
    EXPECT_EQ(block.GetAngleCongruenceStyle(kMathDisplayKind), 2);
    // The encoding is the sub-key left out. The size of 30 and the bold weight were readable, yet
    // none of them may reach the defaults, since a font is taken whole or not at all.
    EXPECT_EQ(block.GetTextFont(kMathDisplayKind), ktFontDescription::Swiss(10));
    EXPECT_EQ(block.GetPlotProperties(kMathDisplayKind), ktPlotProperties());
    // ShowLabel=2 is neither 0 nor 1, so the factory value stays.
    EXPECT_FALSE(block.GetTableProperties(kMathDisplayKind).GetShowRowLabels());
}

TEST_F(DisplayDefaultsConfigTest, LoadingMakesTheDefaultsAndKeepsTheConfigurationsPath) {
    // InitFactoryDefaults is left out on purpose: loading has to make the defaults itself before
    // it can apply the point size.
    auto config = OpenConfigHolding("[DP_00]\nPoint.Size=4\n[Other]\nKey=1\n");
    // Loading reads from the DP_ groups, but a caller's relative keys depend on the current path,
    // so the path must be the same afterwards.
    config->SetPath(wxS("/Other"));
    LoadDefaultDisplayProperties(*config);
    EXPECT_TRUE(HasDefaultDisplayProperties());
    EXPECT_EQ(ktDisplayProperties().GetPointSize(kPointDisplayKind), 4);
    EXPECT_EQ(config->GetPath(), wxS("/Other"));
}

TEST_F(DisplayDefaultsConfigTest, TheProgramsConfigurationServesWhenNoneIsGiven) {
    ktDisplayProperties::InitFactoryDefaults();
    ktDisplayProperties::SetDefaultDecimalDigits(3, kMathDisplayKind);
    // Set returns the previous configuration, deleted here, and the released one stays installed
    // until the end of the test. The calls without an argument then find it as the current
    // configuration.
    delete wxConfigBase::Set(OpenConfig().release());
    SaveDefaultDisplayProperties();
    EXPECT_EQ(StoredNumber(*wxConfigBase::Get(false), wxS("/DP_16/DecimalDigits")), 3);

    // Puts the decimal digits back to the factory value, so the 3 checked below can only come from
    // the configuration.
    ktDisplayProperties::InitFactoryDefaults();
    LoadDefaultDisplayProperties();
    EXPECT_EQ(ktDisplayProperties().GetDecimalDigits(kMathDisplayKind), 3);
    // Removed here, while the fixture's toolkit and folder still exist, so that no later test
    // finds it.
    delete wxConfigBase::Set(nullptr);
}

TEST_F(DisplayDefaultsConfigTest, NothingIsSavedWithoutDefaults) {
    auto config = OpenConfig();
    // Saving must not make defaults just to have something to write, nor leave empty groups
    // behind.
    SaveDefaultDisplayProperties(*config);
    EXPECT_EQ(config->GetNumberOfGroups(), 0u);
    EXPECT_EQ(config->GetNumberOfEntries(), 0u);
}

TEST_F(DisplayDefaultsConfigTest, OneKindsPlotAndTableKeysAlone) {
    ktDisplayProperties::InitFactoryDefaults();
    ktTableProperties table;
    table.SetVerticalAlignment(ktTableProperties::kAlignTop);
    ktDisplayProperties::SetDefaultTableProperties(table, kTableDisplayKind);
    auto config = OpenConfig();
    SaveTableDisplayDefaults(*config, kTableDisplayKind);
    SavePlotDisplayDefaults(*config, 40);  // no kind: nothing
    EXPECT_EQ(config->GetNumberOfGroups(), 1u);
    // Top alignment is stored as 0, which is a real entry: if the key were missing, StoredNumber
    // would fail and give -1.
    EXPECT_EQ(StoredNumber(*config, wxS("/DP_31/TableDisplayProperties.Vert")), 0);

    // Drops the top alignment from memory, so the load has to bring it back from the
    // configuration.
    ktDisplayProperties::InitFactoryDefaults();
    LoadTableDisplayDefaults(*config, kTableDisplayKind);
    EXPECT_EQ(ktDisplayProperties().GetTableProperties(kTableDisplayKind).GetVerticalAlignment(),
              ktTableProperties::kAlignTop);
}

TEST(DisplayConfigForms, ColourReaderFailsOnAbsentKeysAndTakesFullOpacity) {
    wxInitializer init;
    wxFileConfig config(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    // The alpha of 4 is not the opaque 255, so the comparison after the failed read shows that the
    // alpha too was left alone.
    ktColour colour(1, 2, 3, 4);
    EXPECT_FALSE(wxConfigEx::ReadColour(config, wxS("/G/Missing"), colour));
    EXPECT_EQ(colour, ktColour(1, 2, 3, 4));
    // The stored integer has no room for the alpha: the 9 is dropped, 0x123456 is written, and the
    // colour comes back with 255.
    wxConfigEx::WriteColour(config, wxS("/G/Colour"), ktColour(0x12, 0x34, 0x56, 9));
    EXPECT_EQ(config.ReadLong(wxS("/G/Colour"), 0), 0x123456);
    ASSERT_TRUE(wxConfigEx::ReadColour(config, wxS("/G/Colour"), colour));
    EXPECT_EQ(colour, ktColour(0x12, 0x34, 0x56, 255));
}

TEST(DisplayConfigForms, FontReaderStopsAtTheFirstMissingSubKey) {
    wxInitializer init;
    wxFileConfig config(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    // The face name, underline and encoding all differ from what a new description holds, so a
    // sub-key lost on the way would break the equality below.
    ktFontDescription written = ktFontDescription::Swiss(11);
    written.faceName = wxS("Sans");
    written.underlined = true;
    written.encoding = 5;
    wxConfigEx::WriteFont(config, wxS("/G/Font"), written);
    ktFontDescription read;
    ASSERT_TRUE(wxConfigEx::ReadFont(config, wxS("/G/Font"), read));
    EXPECT_EQ(read, written);

    // The reader applies what it read before the gap and reports the failure.
    config.DeleteEntry(wxS("/G/Font.FaceName"));
    ktFontDescription partial;
    EXPECT_FALSE(wxConfigEx::ReadFont(config, wxS("/G/Font"), partial));
    // The size comes before the face name in the reading order, so it has already been applied
    // when the gap is met.
    EXPECT_EQ(partial.pointSize, 11);
    EXPECT_EQ(partial.weight, font_code::kWeightNormal);
    // The stored font is underlined, so false here shows that the reader stopped at the face name.
    // The font is not marked as set either, since that needs every sub-key.
    EXPECT_FALSE(partial.underlined);
    EXPECT_FALSE(partial.IsOk());
}

}  // namespace test_display_defaults_config
}  // namespace qb
