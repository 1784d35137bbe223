// The picture cache on the toolkit's images (headless): keys, the three ways in, their
// data, refusals of damaged and oversized pictures (an oversized one by its header, never
// decoded), the rotated copy; and the picture box that shows a cached image (aspect rule,
// fit to the image).

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/utils.h>

#include "cmake/sanitizer_build.h"
#include "doc/codec/base64.h"
#include "doc/items/gui/wx_image_codec.h"
#include "doc/items/boxes/picture.h"

namespace qb {
namespace test_picture_cache {

// A fresh cache with the toolkit codec and a fixed clock for every test.
class PictureCacheTest : public ::testing::Test {
  protected:
    PictureCacheTest() {
        InstallWxImageCodec();
        ktImageManager::Release();
        ktImageManager::SetClock([] { return wxString(wxS("14:03:22")); });
    }
    ~PictureCacheTest() override {
        ktImageManager::Release();
        ktImageManager::SetClock(nullptr);
        for (const wxString& path : files_) wxRemoveFile(path);
    }

    // A file in the temporary folder holding the bytes.
    wxString WriteFile(const wxString& name, const std::vector<unsigned char>& bytes) {
        const wxString path = wxFileName(wxFileName::GetTempDir(), wxString::Format(wxS("qb_%lu_%s"), wxGetProcessId(), name)).GetFullPath();
        wxFFile file(path, wxS("wb"));
        file.Write(bytes.data(), bytes.size());
        files_.push_back(path);
        return path;
    }

    static std::vector<unsigned char> Png(int width, int height) {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 10, 200, 30);
        wxMemoryOutputStream stream;
        image.SaveFile(stream, wxBITMAP_TYPE_PNG);
        std::vector<unsigned char> bytes(stream.GetLength());
        stream.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }

    static wxString Encode(const std::vector<unsigned char>& bytes) {
        return Base64::EncodeBytes(bytes.data(), static_cast<int>(bytes.size()));
    }

    static std::vector<unsigned char> Decode(const wxString& text) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(Base64::DecodedLength(static_cast<int>(text.length()))));
        int size = static_cast<int>(bytes.size());
        Base64::Decode(text, bytes.data(), &size);
        bytes.resize(static_cast<std::size_t>(size));
        return bytes;
    }

    static bool IsPng(const std::vector<unsigned char>& bytes) {
        return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    }

    ktImageManager& cache() { return ktImageManager::Get(); }

    wxInitializer init_;
    std::vector<wxString> files_;
};

TEST_F(PictureCacheTest, KeysAreTheTimeAndACounterThatMovesOnlyOnSuccess) {
    const wxString data = Encode(Png(4, 2));
    const wxString first = cache().AddBase64(data, wxS("a"));
    EXPECT_EQ(first, wxS("14:03:22:00000000"));
    EXPECT_TRUE(cache().AddBase64(wxS("not a picture at all"), wxString()).empty());
    const wxString second = cache().AddBase64(data, wxS("b"));
    EXPECT_EQ(second, wxS("14:03:22:00000001"));  // added in the same second, yet distinct
    EXPECT_EQ(cache().GetCount(), 2u);
    EXPECT_TRUE(cache().Contains(first));
    EXPECT_FALSE(cache().Contains(wxString()));
    EXPECT_FALSE(cache().Contains(wxS("14:03:22:00000002")));
}

TEST_F(PictureCacheTest, AFileKeepsItsOwnBytesAndPath) {
    const std::vector<unsigned char> png = Png(6, 3);
    const wxString path = WriteFile(wxS("picture.png"), png);
    const wxString key = cache().AddFile(path);
    ASSERT_FALSE(key.empty()) << cache().GetLastError();
    EXPECT_EQ(cache().GetSource(key), path);
    EXPECT_EQ(Decode(cache().GetData(key)), png);
    const ktCachedImagePtr image = cache().GetImage(key);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 6);
    EXPECT_EQ(image->GetHeight(), 3);
}

TEST_F(PictureCacheTest, AnImageFromMemoryIsCopiedAsPng) {
    const wxImageEx pasted(wxImage(5, 7));
    const wxString key = cache().AddImage(pasted);
    ASSERT_FALSE(key.empty());
    EXPECT_TRUE(cache().GetSource(key).empty());
    EXPECT_TRUE(IsPng(Decode(cache().GetData(key))));
    EXPECT_NE(cache().GetImage(key).get(), static_cast<const ktCachedImage*>(&pasted));
    EXPECT_EQ(cache().GetImage(key)->GetHeight(), 7);
}

TEST_F(PictureCacheTest, DamagedMissingOrOversizedPicturesAreRefusedAndNothingIsStored) {
    const wxString junk = WriteFile(wxS("junk.png"), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    const wxString wide = WriteFile(wxS("wide.png"), Png(ktImageManager::kMaximumSide + 1, 1));
    const struct {
        const char* what;
        std::function<wxString()> add;
    } cases[] = {
        {"junk file", [&] { return cache().AddFile(junk); }},
        {"missing file", [&] { return cache().AddFile(junk + wxS(".gone")); }},
        {"a folder", [&] { return cache().AddFile(wxFileName::GetTempDir()); }},
        {"too wide", [&] { return cache().AddFile(wide); }},
        {"junk bytes as data", [&] { return cache().AddBase64(Encode({1, 2, 3, 4, 5, 6}), wxString()); }},
        {"no data", [&] { return cache().AddBase64(wxString(), wxString()); }},
        {"an empty image", [&] { return cache().AddImage(wxImageEx()); }},
        {"a huge blank", [&] { return cache().AddBlank(100000, 100000); }},
        {"a blank of no size", [&] { return cache().AddBlank(0, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.add().empty());
        EXPECT_FALSE(cache().GetLastError().empty());
    }
    EXPECT_EQ(cache().GetCount(), 0u);
}

// Little-endian and big-endian numbers for the crafted headers below.
std::string Le(unsigned value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}
std::string Be(unsigned value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// Tiny files whose headers declare sizes that would take gigabytes to decode.
struct CraftedPicture {
    const char* what;
    std::string bytes;
    long long width, height;
};

std::vector<CraftedPicture> CraftedPictures() {
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + Be(13, 4) + "IHDR" + Be(26000, 4) + Be(26000, 4) +
                            std::string("\x08\x06\0\0\0", 5) + Be(0, 4) + Be(0, 4) + "IDAT" + Be(0, 4);
    const std::string jpeg = std::string("\xff\xd8", 2) + "\xff\xe0" + Be(16, 2) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14) +
                             "\xff\xc0" + Be(17, 2) + "\x08" + Be(60000, 2) + Be(60000, 2) + "\x03" +
                             std::string("\1\x22\0\2\x11\1\3\x11\1", 9) + "\xff\xd9";
    const std::string gifFrame = "\x2c" + Le(0, 2) + Le(0, 2) + Le(65535, 2) + Le(65535, 2) + std::string("\0\2\0", 3);
    // Five frames each within the side limit, together above the pixel limit: the reader
    // decodes them all.
    std::string gifFrames = "GIF89a" + Le(4000, 2) + Le(4000, 2) + std::string("\0\0\0", 3);
    for (int i = 0; i < 5; ++i)
        gifFrames += "\x21\xf9" + std::string("\4\0\0\0\0\0", 6) + "\x2c" + Le(0, 2) + Le(0, 2) + Le(4000, 2) +
                     Le(4000, 2) + std::string("\0\2\2\x4c\1\0", 6);
    const std::string bmp = "BM" + Le(62, 4) + Le(0, 4) + Le(54, 4) + Le(40, 4) + Le(30000, 4) +
                            Le(static_cast<unsigned>(-30000), 4) + Le(1, 2) + Le(24, 2) + std::string(24, '\0') +
                            std::string(8, '\0');
    const std::string tiffLe = std::string("II*\0", 4) + Le(8, 4) + Le(2, 2) + Le(256, 2) + Le(4, 2) + Le(1, 4) +
                               Le(100000, 4) + Le(257, 2) + Le(4, 2) + Le(1, 4) + Le(100000, 4) + Le(0, 4);
    // Big-endian, with the sides as SHORT values (left in the value field).
    const std::string tiffBe = std::string("MM\0*", 4) + Be(8, 4) + Be(2, 2) + Be(256, 2) + Be(3, 2) + Be(1, 4) +
                               Be(16385, 2) + Be(0, 2) + Be(257, 2) + Be(3, 2) + Be(1, 4) + Be(16385, 2) + Be(0, 2) +
                               Be(0, 4);
    return {
        {"PNG", png, 26000, 26000},
        {"JPEG", jpeg, 60000, 60000},
        {"GIF frame", "GIF89a" + Le(1, 2) + Le(1, 2) + std::string("\0\0\0", 3) + gifFrame + "\x3b", 65535, 65535},
        {"GIF frames", gifFrames + "\x3b", 4000, 4000},
        {"BMP", bmp, 30000, 30000},
        {"TIFF", tiffLe, 100000, 100000},
        {"TIFF big-endian", tiffBe, 16385, 16385},
        {"PCX", std::string("\x0a\x05\x01\x08", 4) + Le(0, 2) + Le(0, 2) + Le(65534, 2) + Le(65534, 2) +
                    std::string(116, '\0'), 65535, 65535},
        {"XPM", "/* XPM */\nstatic const char *huge[] = {\n\"40000 40000 1 1\",\n\"a c #ffffff\",\n", 40000, 40000},
    };
}

// A codec that counts the decodes it is asked for.
class CountingCodec final : public ktImageCodec {
  public:
    ktCachedImagePtr Decode(const std::vector<unsigned char>& bytes) const override {
        ++decodes;
        return inner.Decode(bytes);
    }
    std::vector<unsigned char> EncodePng(const ktCachedImage& image) const override { return inner.EncodePng(image); }
    ktCachedImagePtr Rotate(const ktCachedImage& image, int degrees) const override { return inner.Rotate(image, degrees); }
    ktCachedImagePtr MakeBlank(int width, int height) const override { return inner.MakeBlank(width, height); }

    ktWxImageCodec inner;
    mutable int decodes = 0;
};

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(PictureCacheTest, APictureDeclaringAHugeSizeIsRefusedFromItsHeaderBeforeAnyDecode) {
    const auto counting = std::make_shared<CountingCodec>();
    ktImageManager::SetCodec(counting);
    for (const CraftedPicture& c : CraftedPictures()) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        ktPictureHeader header;
        ASSERT_TRUE(ReadPictureHeader(bytes.data(), bytes.size(), header));
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);

        const long peakBefore = PeakKilobytes();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(cache().AddBase64(Encode(bytes), wxString()).empty());
        EXPECT_TRUE(cache().AddFile(WriteFile(wxString::FromUTF8(c.what) + wxS(".picture"), bytes)).empty());
        wxString refusal;
        EXPECT_FALSE(ReadCheckedPicture(bytes, refusal).IsOk());
        EXPECT_LE(std::chrono::steady_clock::now() - start,
                  sanitizer_build::TimeBudget(std::chrono::milliseconds(100)));
        EXPECT_LE(PeakKilobytes() - peakBefore, 64 * 1024 * sanitizer_build::kMemoryFactor);

        EXPECT_EQ(counting->decodes, 0);
        // The user is told the size the picture claims and the limits it breaks.
        const wxString declared = wxString::Format(wxS("%lld x %lld pixels"), c.width, c.height);
        for (const wxString& error : {cache().GetLastError(), refusal}) {
            EXPECT_NE(error.Find(declared), wxNOT_FOUND) << error;
            EXPECT_NE(error.Find(wxS("16384 pixels a side and 67108864 pixels in all")), wxNOT_FOUND) << error;
        }
    }
    EXPECT_EQ(cache().GetCount(), 0u);
    InstallWxImageCodec();
}

TEST_F(PictureCacheTest, EveryFormatTheToolkitWritesIsSizedByItsHeaderAndRead) {
    wxImage image(7, 5);
    image.SetRGB(wxRect(0, 0, 7, 5), 200, 30, 30);
    image.SetRGB(wxRect(0, 0, 3, 2), 10, 30, 250);
    // The GIF writer takes only pictures that carry their palette.
    const unsigned char red[] = {200, 10}, green[] = {30, 30}, blue[] = {30, 250};
    image.SetPalette(wxPalette(2, red, green, blue));
    const struct {
        wxBitmapType type;
        ktPictureFormat format;
    } cases[] = {
        {wxBITMAP_TYPE_PNG, ktPictureFormat::kPng},   {wxBITMAP_TYPE_JPEG, ktPictureFormat::kJpeg},
        {wxBITMAP_TYPE_GIF, ktPictureFormat::kGif},   {wxBITMAP_TYPE_BMP, ktPictureFormat::kBmp},
        {wxBITMAP_TYPE_TIFF, ktPictureFormat::kTiff}, {wxBITMAP_TYPE_PCX, ktPictureFormat::kPcx},
        {wxBITMAP_TYPE_XPM, ktPictureFormat::kXpm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        wxMemoryOutputStream stream;
        ASSERT_TRUE(image.SaveFile(stream, c.type));
        std::vector<unsigned char> bytes(stream.GetLength());
        stream.CopyTo(bytes.data(), bytes.size());
        ktPictureHeader header;
        ASSERT_TRUE(ReadPictureHeader(bytes.data(), bytes.size(), header));
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.width, 7);
        EXPECT_EQ(header.height, 5);
        const wxString key = cache().AddBase64(Encode(bytes), wxString());
        ASSERT_FALSE(key.empty()) << cache().GetLastError();
        EXPECT_EQ(cache().GetImage(key)->GetWidth(), 7);
    }
}

TEST_F(PictureCacheTest, WithoutACodecAddsFailWithAReason) {
    const std::shared_ptr<const ktImageCodec> codec = ktImageManager::GetCodec();
    ktImageManager::SetCodec(nullptr);
    EXPECT_TRUE(cache().AddBase64(Encode(Png(2, 2)), wxString()).empty());
    EXPECT_FALSE(cache().GetLastError().empty());
    ktImageManager::SetCodec(codec);
}

TEST_F(PictureCacheTest, OneRotatedCopyIsKeptPerPicture) {
    const wxString key = cache().AddBase64(Encode(Png(8, 4)), wxString());
    EXPECT_EQ(cache().GetImage(key, 0), cache().GetImage(key));
    const ktCachedImagePtr turned = cache().GetImage(key, 30);
    ASSERT_TRUE(turned && turned->IsOk());
    EXPECT_EQ(cache().GetImage(key, 30), turned);
    EXPECT_EQ(cache().GetRotationCount(), 1);
    cache().GetImage(key, 45);
    cache().GetImage(key, 30);
    EXPECT_EQ(cache().GetRotationCount(), 3);
    // A quarter turn stands the wide picture upright.
    const ktCachedImagePtr upright = cache().GetImage(key, 90);
    EXPECT_GT(upright->GetHeight(), upright->GetWidth());
    EXPECT_FALSE(cache().GetImage(wxS("no such key"), 30));
}

TEST_F(PictureCacheTest, DataMadeOnDemandIsPngThatReadsBack) {
    const wxString key = cache().AddBlank(3, 2);
    ASSERT_FALSE(key.empty());
    const wxString data = cache().GetData(key);
    ASSERT_TRUE(IsPng(Decode(data)));
    const wxString again = cache().AddBase64(data, wxString());
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(cache().GetImage(again)->GetWidth(), 3);
    EXPECT_TRUE(cache().GetData(wxS("no such key")).empty());
}

TEST_F(PictureCacheTest, APictureTakesTheImagesAspectAndFitsItsBox) {
    struct Case {
        int imageWidth, imageHeight;
        ktBoxRect box;
        double width, height;
    };
    const Case cases[] = {
        {40, 10, {0, 0, 20, 20}, 20, 5},   // wider: the width stays
        {10, 40, {0, 0, 20, 20}, 5, 20},   // taller: the height stays
        {20, 10, {0, 0, 30, 15}, 30, 15},  // the same ratio: unchanged
        {20, 10, {0, 0, 0, 15}, 0, 15},    // an empty box: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageWidth * 100 + c.imageHeight);
        ktPicture picture(c.box);
        ASSERT_TRUE(picture.SetImageFromData(Encode(Png(c.imageWidth, c.imageHeight)), wxS("source.png")));
        EXPECT_EQ(picture.GetAspectMode(), ktResizeableBox::kAspectByEdge);
        EXPECT_DOUBLE_EQ(picture.GetAspectRatio(), static_cast<double>(c.imageWidth) / c.imageHeight);
        picture.FitToImage();
        EXPECT_DOUBLE_EQ(picture.GetRect().width, c.width);
        EXPECT_DOUBLE_EQ(picture.GetRect().height, c.height);
        EXPECT_EQ(picture.GetPath(), wxS("source.png"));
    }
}

TEST_F(PictureCacheTest, APictureWhoseImageIsRefusedKeepsItsAspectRule) {
    ktPicture picture({0, 0, 30, 10});
    EXPECT_FALSE(picture.SetImageFromData(Encode({9, 9, 9}), wxString()));
    EXPECT_FALSE(picture.SetImageFromFile(wxS("/nonexistent/picture.png")));
    EXPECT_DOUBLE_EQ(picture.GetAspectRatio(), 3.0);
    EXPECT_FALSE(picture.GetImage());
    EXPECT_TRUE(picture.GetImageData().empty());
    // A key the cache does not hold shows nothing.
    picture.SetKey(wxS("10:00:00:0000ffff"));
    EXPECT_FALSE(picture.GetImage());
}

TEST_F(PictureCacheTest, TheMaskColourReachesTheCachedImage) {
    ktPicture picture({0, 0, 4, 4});
    ASSERT_TRUE(picture.SetImageFromData(Encode(Png(4, 4)), wxString()));
    picture.SetMaskColour(ktColour(10, 200, 30));
    const ktCachedImagePtr image = picture.GetImage();
    ASSERT_TRUE(image->HasMask());
    EXPECT_EQ(image->GetMaskColour().ToRgbInteger(), ktColour(10, 200, 30).ToRgbInteger());
}

}  // namespace test_picture_cache
}  // namespace qb
