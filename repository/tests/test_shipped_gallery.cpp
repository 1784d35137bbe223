// The gallery the build makes for the program to ship: the seed figures filed in their
// categories, each with its pictures at three sizes, its hash and content that pastes back
// as the sample's figure. Rows are read with the sqlite3 C API; the content is pasted into a
// real document.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doc/codec/base64.h"
#include "doc/codec/md5_digest.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "repository/tests/gallery_fixture.h"

namespace qb::test_gallery {
namespace {

class ShippedGalleryTest : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        std::filesystem::copy_file(QB_SHIPPED_GALLERY, path, std::filesystem::copy_options::overwrite_existing);
    }

    static std::string Base64Of(const std::vector<unsigned char>& bytes) {
        std::string text(static_cast<size_t>(Base64::EncodedLength(static_cast<int>(bytes.size()))), '\0');
        Base64::Encode(bytes.data(), static_cast<int>(bytes.size()), text.data(), static_cast<int>(text.size()));
        return text;
    }

    // Lines at a quarter of the size are grey, not black.
    static bool HasInk(const wxImage& image) {
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) < 192 && image.GetGreen(x, y) < 192 && image.GetBlue(x, y) < 192) return true;
        return false;
    }

    // The items the sample document holds, and those its gallery content pastes.
    static size_t ItemCount(ktDoc& document) {
        struct Counter : ktItemVisitor {
            void Visit(ktItem&, const ktItemWeakRef&) override { ++count; }
            size_t count = 0;
        } counter;
        document.VisitItems(counter);
        return counter.count;
    }

    results_test_support::ResultsEnvironment environment;
};

TEST_F(ShippedGalleryTest, FilesTheSeedFiguresInTheirCategories) {
    EXPECT_EQ(Column("SELECT fullPath FROM categories ORDER BY fullPath, name"),
              (std::vector<std::string>{"/", "/", "/"}));
    EXPECT_EQ(Column("SELECT name FROM categories ORDER BY name"),
              (std::vector<std::string>{"Circles", "Samples", "Triangles"}));
    EXPECT_EQ(Column("SELECT fullPath || name FROM figures ORDER BY id"),
              (std::vector<std::string>{"/Triangles/Triangle held by its sides", "/Triangles/Measures of a triangle",
                                        "/Circles/Radius of a circle", "/Samples/Every kind of item"}));
    // Shipped figures are the program's own: the user's count starts at none.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM figures WHERE userCreated <> 0"), std::vector<std::string>{"0"});

    ktLocalFigureRepository& gallery = Open();
    ktRepositoryEntries found;
    ASSERT_TRUE(gallery.Search(found, wxS("triangle")));
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(ShippedGalleryTest, EachFigureHasItsDrawingAtThreeSizesItsHashAndContentThatPastesAsTheSample) {
    const std::vector<std::string> ids = Column("SELECT id FROM figures ORDER BY id");
    const std::vector<std::string> samples = {"constrained-triangle.qb", "triangle-measures.qb", "circle-radius.qb",
                                              "every-kind.qb"};
    ASSERT_EQ(ids.size(), samples.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(samples[i]);
        const std::string row = " FROM figures WHERE id = " + ids[i];
        const struct {
            const char* column;
            int width, height;
        } pictures[] = {{"imageData", 688, 585}, {"smallImageData", 344, 292}, {"thumbnailImageData", 172, 146}};
        for (const auto& picture : pictures) {
            const wxImage image = DecodePng(Blob(std::string("SELECT ") + picture.column + row));
            ASSERT_TRUE(image.IsOk()) << picture.column;
            EXPECT_EQ(image.GetSize(), wxSize(picture.width, picture.height)) << picture.column;
            EXPECT_TRUE(HasInk(image)) << picture.column << " shows nothing";
        }

        const std::vector<unsigned char> content = Blob("SELECT clipboardData" + row);
        ASSERT_FALSE(content.empty());
        EXPECT_EQ(Column("SELECT hashCode" + row)[0],
                  std::string(MD5DigestText(wxString::FromAscii(Base64Of(content).c_str())).utf8_str()));

        ktDoc sample;
        sample.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(sample.OnOpenDocument(wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/samples/") + samples[i]));
        ktDoc pasted;
        pasted.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(pasted.GetDocIO()->PasteData(pasted, content.data(), content.size(), false));
        EXPECT_EQ(ItemCount(pasted), ItemCount(sample));
    }
}

}  // namespace
}  // namespace qb::test_gallery
