#include <gtest/gtest.h>

#include <cmath>

#include <wx/image.h>

#include "doc/codec/base64.h"
#include "ui/widgets/image_ops.h"

namespace qb {
namespace test_image_ops {

// A 2 x 1 image: a black pixel and a white one.
wxImage BlackAndWhite() {
    wxImage image(2, 1);
    image.SetRGB(0, 0, 0, 0, 0);
    image.SetRGB(1, 0, 255, 255, 255);
    return image;
}

TEST(ImageOperations, DarknessBecomesOpacityInTheGivenColour) {
    wxImage image = BlackAndWhite();
    ASSERT_TRUE(ImageAlphaFromDarkness(image, 10, 20, 30, 255));
    EXPECT_EQ(image.GetAlpha(0, 0), 255);
    EXPECT_EQ(image.GetAlpha(1, 0), 0);
    EXPECT_EQ(image.GetRed(1, 0), 10);
    EXPECT_EQ(image.GetGreen(1, 0), 20);
    EXPECT_EQ(image.GetBlue(1, 0), 30);

    wxImage half = BlackAndWhite();
    ASSERT_TRUE(ImageAlphaFromDarkness(half, 0, 0, 0, 128));
    EXPECT_EQ(half.GetAlpha(0, 0), 128);
    // Luminance (30 R + 59 G + 11 B) / 100 of pure red is 76: (255 - 76) * 255 / 255.
    wxImage red(1, 1);
    red.SetRGB(0, 0, 255, 0, 0);
    ASSERT_TRUE(ImageAlphaFromDarkness(red, 0, 0, 0, 255));
    EXPECT_EQ(red.GetAlpha(0, 0), 179);
}

TEST(ImageOperations, TheKeyColourBecomesTransparentBlack) {
    wxImage image = BlackAndWhite();
    ASSERT_TRUE(ImageColourKeyToAlpha(image, 255, 255, 255));
    EXPECT_EQ(image.GetAlpha(1, 0), 0);
    EXPECT_EQ(image.GetRed(1, 0), 0);
    EXPECT_EQ(image.GetAlpha(0, 0), 255);
}

TEST(ImageOperations, TintAndBlendWeighTheFirstColourByTheWeight) {
    wxImage image = BlackAndWhite();
    ASSERT_TRUE(ImageTint(image, 255, *wxRED));
    EXPECT_EQ(image.GetRed(1, 0), 255);
    EXPECT_EQ(image.GetGreen(1, 0), 255);
    ASSERT_TRUE(ImageTint(image, 0, wxColour(10, 20, 30)));
    EXPECT_EQ(image.GetRed(0, 0), 10);
    EXPECT_EQ(image.GetBlue(1, 0), 30);

    const wxColour a(200, 100, 0);
    const wxColour b(0, 100, 200);
    EXPECT_EQ(BlendColours(255, a, b), a);
    EXPECT_EQ(BlendColours(0, a, b), b);
    const wxColour middle = BlendColours(51, a, b);  // t = 0.2
    EXPECT_EQ(middle.Red(), 40);
    EXPECT_EQ(middle.Blue(), 160);
    EXPECT_EQ(middle.Alpha(), 255);
}

TEST(ImageOperations, OperationsRefuseImagesWithoutPixels) {
    wxImage empty;
    EXPECT_FALSE(ImageAlphaFromDarkness(empty, 0, 0, 0, 255));
    EXPECT_FALSE(ImageColourKeyToAlpha(empty, 0, 0, 0));
    EXPECT_FALSE(ImageTint(empty, 0, *wxBLACK));
    wxString text = wxS("old");
    EXPECT_FALSE(ImageRgbToBase64(empty, text));
    GreyImage(empty);
    EXPECT_FALSE(empty.IsOk());
}

TEST(ImageOperations, RgbBytesGoToBase64RowByRow) {
    wxImage image(2, 1);
    image.SetRGB(0, 0, 'f', 'o', 'o');
    image.SetRGB(1, 0, 'b', 'a', 'r');
    wxString text;
    ASSERT_TRUE(ImageRgbToBase64(image, text));
    EXPECT_EQ(text, wxS("Zm9vYmFy"));
}

TEST(ImageOperations, GreyingMapsWhiteTo223AndBlackTo96) {
    wxImage image = BlackAndWhite();
    GreyImage(image);
    EXPECT_EQ(image.GetRed(0, 0), 96);
    EXPECT_EQ(image.GetGreen(0, 0), 96);
    EXPECT_EQ(image.GetRed(1, 0), 223);
    EXPECT_EQ(image.GetBlue(1, 0), 223);
    // A mid grey has the luminance 128: (192 - 128) / 2 + 128 = 160.
    wxImage grey(1, 1);
    grey.SetRGB(0, 0, 128, 128, 128);
    GreyImage(grey);
    EXPECT_EQ(grey.GetRed(0, 0), 160);
}

// The contrast of two grey levels as screens show them (sRGB relative luminance, the
// ratio (L1 + 0.05) / (L2 + 0.05)); 3 is the least a user reads a shape by.
double Linear(int level) {
    const double c = level / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Contrast(int lighter, int darker) { return (Linear(lighter) + 0.05) / (Linear(darker) + 0.05); }

// The tool pictures are drawn in a dark ink and a saturated blue on a transparent
// ground (red for stopping), shown on a light panel (246 in the usual GTK theme).
TEST(ImageOperations, GreyedPicturesStayReadableOnALightPanel) {
    struct Case {
        const char* what;
        unsigned char r, g, b;
    };
    const Case cases[] = {{"ink", 40, 40, 48}, {"blue", 30, 90, 200}, {"red", 200, 40, 40}};
    constexpr int kPanel = 246;
    for (const Case& c : cases) {
        wxImage image(1, 1);
        image.SetRGB(0, 0, c.r, c.g, c.b);
        image.InitAlpha();
        image.SetAlpha(0, 0, 200);
        GreyImage(image);
        const int level = image.GetRed(0, 0);
        EXPECT_EQ(image.GetGreen(0, 0), level) << c.what;
        EXPECT_EQ(image.GetBlue(0, 0), level) << c.what;
        EXPECT_EQ(image.GetAlpha(0, 0), 200) << c.what;
        EXPECT_GE(Contrast(kPanel, level), 3.0) << c.what << " greyed to " << level;
        // Still lighter than the colour itself: the picture reads as disabled.
        EXPECT_GT(level, (299 * c.r + 587 * c.g + 114 * c.b) / 1000) << c.what;
    }
}

}  // namespace test_image_ops
}  // namespace qb
