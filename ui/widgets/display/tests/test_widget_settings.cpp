/*
 * Checks how fonts are stored in the configuration and how a bitmap is filled with one colour. The
 * font tests go through the fixture's installed configuration: one writes a font, reopens the
 * configuration and reads it back, while the others install hand-written entries to see what an
 * incomplete or odd set does to the font passed in. The colour test needs no configuration and
 * uses a plain TEST.
 */
#include <gtest/gtest.h>

#include <string>

#include <wx/bitmap.h>
#include <wx/config.h>
#include <wx/font.h>
#include <wx/image.h>

#include "ui/widgets/colour_palette.h"
#include "ui/widgets/config_colour_font.h"
#include "ui/widgets/tests/widgets_config_fixture.h"

namespace qb {
namespace test_widget_settings {

using WidgetSettingsTest = widgets_test_support::InstalledConfigTest;

TEST_F(WidgetSettingsTest, FontsPersistAsSevenEntries) {
    wxConfigBase* config = wxConfigEx::Get(false);
    config->SetPath(wxS("/DP_03"));
    const wxFont written(wxFontInfo(13).Family(wxFONTFAMILY_ROMAN).Italic().Bold().Underlined());
    ASSERT_TRUE(WriteConfigFont(*config, wxS("Text"), written));
    // Bold is stored as 92, not as the toolkit's own value of 700, and comes back as
    // wxFONTWEIGHT_BOLD below.
    EXPECT_EQ(config->ReadLong(wxS("Text.Weight"), 0), 92);
    // Writing must leave the caller's current path as it was.
    EXPECT_EQ(config->GetPath(), wxS("/DP_03"));

    config = &Reopen();
    config->SetPath(wxS("/DP_03"));
    wxFont read(wxFontInfo(8));
    ASSERT_TRUE(ReadConfigFont(*config, wxS("Text"), &read));
    EXPECT_EQ(read.GetPointSize(), 13);
    EXPECT_EQ(read.GetFamily(), wxFONTFAMILY_ROMAN);
    EXPECT_EQ(read.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(read.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(read.GetUnderlined());
    EXPECT_FALSE(ReadConfigFont(*config, wxS("Text"), nullptr));
}

TEST_F(WidgetSettingsTest, AFontReadStopsAtTheFirstMissingEntry) {
    wxConfigBase& config = Install("[G]\nF.PointSize=17\nF.Family=72\nF.Weight=92\n");
    config.SetPath(wxS("/G"));
    wxFont font(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Italic());
    // False does not mean untouched: the size has gone from 9 to 17 and the family from Swiss to
    // Roman before the missing entry ends the read.
    EXPECT_FALSE(ReadConfigFont(config, wxS("F"), &font));
    EXPECT_EQ(font.GetPointSize(), 17);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_ROMAN);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);  // its own: ".Style" is missing
    EXPECT_NE(font.GetWeight(), wxFONTWEIGHT_BOLD);  // read after the missing entry
}

TEST_F(WidgetSettingsTest, AnEmptyOrUnknownFaceNameLeavesAUsableFont) {
    // The toolkit turns a font with a face it does not know into an invalid one,
    // which would break every text drawn with it; such a font keeps its own face.
    for (const char* face : {"", "No Such Face 12345"}) {
        wxConfigBase& config = Install(
            (std::string("[G]\nF.PointSize=15\nF.Family=74\nF.Style=90\nF.Weight=90\n"
                         "F.FaceName=") + face + "\nF.Underlined=0\nF.Encoding=0\n").c_str());
        wxFont read(wxFontInfo(12));
        // Taken before the read, which changes the font in place.
        const wxString ownFace = read.GetFaceName();
        EXPECT_TRUE(ReadConfigFont(config, wxS("/G/F"), &read)) << face;
        ASSERT_TRUE(read.IsOk()) << face;
        EXPECT_EQ(read.GetPointSize(), 15);
        EXPECT_EQ(read.GetFaceName(), ownFace);
    }
}

TEST(ColourSwatches, FillTheWholeBitmap) {
    wxBitmap swatch(16, 12, 24);
    FillBitmapWithColour(swatch, wxColour(204, 50, 50));
    const wxImage image = swatch.ConvertToImage();
    // Pixel (15, 11) is the last of a 16 by 12 bitmap, so a fill that stops one short shows up.
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(15, 11), wxPoint(8, 6)}) {
        EXPECT_EQ(image.GetRed(p.x, p.y), 204);
        EXPECT_EQ(image.GetGreen(p.x, p.y), 50);
        EXPECT_EQ(image.GetBlue(p.x, p.y), 50);
    }
}

}  // namespace test_widget_settings
}  // namespace qb
