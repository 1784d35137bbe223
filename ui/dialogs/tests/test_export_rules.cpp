// The arithmetic of exported pictures: types and extensions, the typed resolution, the
// picture's size and its cap, the resolution a written file carries, the region exported
// without a marquee, an EPS file's bounding box and the shortened path of the dialog.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/mstream.h>

#include "ui/dialogs/export_rules.h"

namespace qb::export_rules {
namespace {

TEST(ExportRules, ExtensionsNameTheirTypeInAnyCaseAndTheLongSpellings) {
    const struct {
        const char* extension;
        int type;
    } cases[] = {{"bmp", kBmp}, {"JPG", kJpeg}, {"jpeg", kJpeg}, {"tif", kTiff}, {"TIFF", kTiff}, {"png", kPng},
                 {"PNG", kPng}, {"xpm", kXpm},  {"gif", -1},     {"", -1},       {"pngx", -1}};
    for (const auto& c : cases) EXPECT_EQ(TypeIndexOfExtension(c.extension), c.type) << c.extension;
    EXPECT_EQ(TypeExtension(kPng), "png");
    EXPECT_TRUE(TypeExtension(5).empty());
    EXPECT_EQ(TypeDescription(kJpeg), "JPEG file (*.jpg)");
}

TEST(ExportRules, APathTakesItsTypesExtensionUnlessItAlreadyNamesTheType) {
    const struct {
        const char* path;
        int type;
        const char* expected;
    } cases[] = {{"/tmp/a", kPng, "/tmp/a.png"},         {"/tmp/a.bmp", kPng, "/tmp/a.png"},
                 {"/tmp/a.PNG", kPng, "/tmp/a.PNG"},     {"/tmp/photo.jpeg", kJpeg, "/tmp/photo.jpeg"},
                 {"/tmp/v1.2/a", kTiff, "/tmp/v1.2/a.tif"}, {"", kPng, ""}};
    for (const auto& c : cases) EXPECT_EQ(WithTypeExtension(c.path, c.type), c.expected) << c.path;
}

TEST(ExportRules, AResolutionIsAWholeNumberFromOneToTenThousand) {
    const struct {
        const char* text;
        bool valid;
        int dpi;
    } cases[] = {{"72", true, 72},   {"1", true, 1},     {"10000", true, 10000}, {" 300 ", true, 300},
                 {"0", false, 0},    {"10001", false, 0}, {"-5", false, 0},      {"abc", false, 0},
                 {"7.5", false, 0},  {"", false, 0},     {"99999999999999", false, 0}};
    for (const auto& c : cases) {
        int dpi = 0;
        EXPECT_EQ(ParseDpi(c.text, dpi), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(dpi, c.dpi) << c.text;
        }
    }
}

TEST(ExportRules, APicturesSizeGrowsWithTheResolution) {
    // 100 mm at 254 dots per inch: 10 pixels a millimetre, plus the one pixel of the edge.
    EXPECT_EQ(PixelSizeOfPageRegion(100.0, 50.0, 254.0), wxSize(1001, 501));
    for (const double dpi : {72.0, 96.0, 150.0, 300.0}) {
        const wxSize once = PixelSizeOfPageRegion(123.4, 56.7, dpi);
        const wxSize twice = PixelSizeOfPageRegion(123.4, 56.7, 2 * dpi);
        EXPECT_NEAR(twice.x, 2 * once.x, 1) << dpi;
        EXPECT_NEAR(twice.y, 2 * once.y, 1) << dpi;
    }
}

TEST(ExportRules, ThePixelCapBoundsEachSideAndTheWhole) {
    EXPECT_TRUE(FitsPixelCap(wxSize(4961, 7016)));  // A4 at 600 dots per inch
    EXPECT_TRUE(FitsPixelCap(wxSize(kMaximumPixelSide, 100)));
    EXPECT_FALSE(FitsPixelCap(wxSize(kMaximumPixelSide + 1, 100)));
    EXPECT_FALSE(FitsPixelCap(wxSize(20000, 20000)));
    EXPECT_FALSE(FitsPixelCap(wxSize(0, 10)));
    // A4 at the largest resolution the dialog takes.
    EXPECT_FALSE(FitsPixelCap(PixelSizeOfPageRegion(210.0, 297.0, kMaximumDpi)));
}

TEST(ExportRules, AMarqueeOnePixelThickGrowsByAPixelOnEverySide) {
    EXPECT_EQ(GrowThinMarquee(wxRect(10, 20, 50, 1)), wxRect(9, 19, 52, 3));
    EXPECT_EQ(GrowThinMarquee(wxRect(10, 20, 1, 1)), wxRect(9, 19, 3, 3));
    EXPECT_EQ(GrowThinMarquee(wxRect(10, 20, 50, 2)), wxRect(10, 20, 50, 2));
}

TEST(ExportRules, TheRegionWithoutAMarqueeIsTheFigureWithATenthToSpare) {
    const wxRect client(0, 0, 800, 600);
    EXPECT_EQ(ExportRectOfExtent(client, wxRect()), client);
    EXPECT_EQ(ExportRectOfExtent(client, client), client);
    EXPECT_EQ(ExportRectOfExtent(client, wxRect(100, 100, 200, 50)), wxRect(80, 80, 240, 90));
    // Clipped to the canvas first, then grown by a tenth of what is left.
    EXPECT_EQ(ExportRectOfExtent(client, wxRect(700, 100, 300, 100)), wxRect(690, 90, 120, 120));
}

TEST(ExportRules, AnEpsBoundingBoxCountsPointsFromThePagesFoot) {
    // A 200 by 100 pixel marquee at the canvas's top-left, half a point a pixel, on a page
    // 842 points high.
    const EpsBoundingBox box = EpsBoundingBoxOf(wxRect(0, 0, 200, 100), 0.5, 842);
    EXPECT_EQ(box.x0, 0);
    EXPECT_EQ(box.y0, 792);
    EXPECT_EQ(box.x1, 99);
    EXPECT_EQ(box.y1, 841);
    EXPECT_EQ(EpsBoundingBoxLine(box), "%%BoundingBox: 0 792 99 841");
    // The canvas fits the page by its tighter direction.
    EXPECT_DOUBLE_EQ(EpsFitScale(wxSize(595, 842), wxSize(210, 297), wxSize(210, 297), wxSize(1190, 842)), 0.5);
    EXPECT_DOUBLE_EQ(EpsFitScale(wxSize(595, 842), wxSize(210, 297), wxSize(210, 297), wxSize(0, 842)), 0.0);
}

TEST(ExportRules, ALongPathIsShortenedInTheMiddle) {
    const auto measure = [](const wxString& text) { return 7 * static_cast<int>(text.length()); };
    const wxString path = "/home/someone/pictures/a-long-folder-name/figure.png";
    EXPECT_EQ(ShortenPathToFit(path, 1000, measure), path);
    const wxString shortened = ShortenPathToFit(path, 140, measure);
    EXPECT_LT(measure(shortened), 140);
    EXPECT_TRUE(shortened.StartsWith("/home"));
    EXPECT_TRUE(shortened.EndsWith(".png"));
    EXPECT_NE(shortened.Find("..."), wxNOT_FOUND);
    // Nothing fits: nothing is shown.
    EXPECT_TRUE(ShortenPathToFit(path, 20, measure).empty());
}

// The pixels per metre of a PNG file's physical-size chunk; -1 without one.
long PngPixelsPerMetre(const std::vector<unsigned char>& png) {
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
                                (uint32_t{png[at + 2]} << 8) | png[at + 3];
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        if (type == "pHYs" && png[at + 16] == 1)
            return static_cast<long>((uint32_t{png[at + 8]} << 24) | (uint32_t{png[at + 9]} << 16) |
                                     (uint32_t{png[at + 10]} << 8) | png[at + 11]);
        at += 12 + length;
    }
    return -1;
}

TEST(ExportRules, AWrittenPictureCarriesItsResolution) {
    for (const int dpi : {72, 96, 300}) {
        wxImage image(4, 4);
        SetResolutionOptions(image, dpi, kPng);
        wxMemoryOutputStream out;
        ASSERT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
        std::vector<unsigned char> bytes(out.GetSize());
        out.CopyTo(bytes.data(), bytes.size());
        // trunc(dpi / 25.4 x 1000)
        EXPECT_EQ(PngPixelsPerMetre(bytes), static_cast<long>(dpi / 25.4 * 1000.0)) << dpi;
    }
    wxImage jpeg(4, 4);
    SetResolutionOptions(jpeg, 150.7, kJpeg);
    EXPECT_EQ(jpeg.GetOptionInt(wxIMAGE_OPTION_QUALITY), 100);
    EXPECT_EQ(jpeg.GetOptionInt(wxIMAGE_OPTION_RESOLUTION), 150);
    wxImage tiff(4, 4);
    SetResolutionOptions(tiff, 96, kTiff);
    EXPECT_EQ(tiff.GetOptionInt(wxIMAGE_OPTION_TIFF_COMPRESSION), 1);
}

}  // namespace
}  // namespace qb::export_rules
