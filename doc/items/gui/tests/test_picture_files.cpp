// Pictures in document files: a saved file carries the image so it opens without the
// source file; snapshots carry only the cache key; the mask colour survives; damaged
// data, missing sources and absurd sizes load as an empty or blank picture while the rest
// of the document loads; pictures the cache refuses are never added.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <wx/log.h>

#include "cmake/sanitizer_build.h"
#include "doc/codec/base64.h"
#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/gui/image_codec_install.h"
#include "doc/items/boxes/picture.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_picture_files {

using document_text::SnapshotText;

namespace fs = std::filesystem;

// Collects the warnings the reader logs.
class WarningCollector : public wxLog {
  public:
    std::vector<wxString> warnings;

  protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
        if (level == wxLOG_Warning) warnings.push_back(text);
    }
};

class PictureFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        InstallWxImageCodec();
        ktImageManager::Release();
        previousLog_ = wxLog::SetActiveTarget(&log_);
    }
    void TearDown() override {
        wxLog::SetActiveTarget(previousLog_);
        ktDocFileIO::SetPlainSaveAllowed(false);
        ktImageManager::Release();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    // A PNG file of the size, made through the cache's own blank image.
    wxString WritePng(const std::string& name, int width, int height) {
        ktImageManager& cache = ktImageManager::Get();
        const wxString data = cache.GetData(cache.AddBlank(width, height));
        std::vector<unsigned char> bytes(static_cast<std::size_t>(Base64::DecodedLength(static_cast<int>(data.length()))));
        int size = static_cast<int>(bytes.size());
        EXPECT_TRUE(Base64::Decode(data, bytes.data(), &size));
        const fs::path path = folder_ / name;
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, static_cast<std::size_t>(size), file);
        std::fclose(file);
        return wxString(path.wstring());
    }

    static std::vector<std::shared_ptr<ktPicture>> PicturesOf(const ktDoc& document) {
        std::vector<std::shared_ptr<ktPicture>> found;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto picture = std::dynamic_pointer_cast<ktPicture>(item)) found.push_back(picture);
        return found;
    }

    static std::size_t ItemCount(const ktDoc& document) { return document.GetItemSet()->DrawOrder().Items().size(); }

    // Reads a document text as a file would be read.
    static bool LoadText(ktDoc& document, const std::string& text) {
        ktDocFileIO io;
        ktDoc::CommandScope step(&document, wxS("Load File"));
        return io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }

    static std::string DocumentWith(const std::string& items) {
        return "<?xml version=\"1.0\"?>\n<kt app=\"Quillaby\" version=\"2.0.8\">\n"
               "<document name=\"\" id=\"1\" title=\"\">\n" +
               items + "\n</document>\n</kt>\n";
    }

    temporary_folder::TemporaryFolder folder_{"qb_picture_files_"};
    WarningCollector log_;
    wxLog* previousLog_ = nullptr;
};

TEST_F(PictureFilesTest, ASavedPictureOpensWithoutItsSourceFileOrTheCache) {
    const wxString source = WritePng("photo.png", 40, 20);
    ktDoc original;
    ktItemWeakRef added;
    {
        ktDoc::CommandScope step(&original, wxS("Add Picture"));
        added = original.AddPictureFromFile(ktBoxRect{5, 6, 30, 30}, source);
        step.SetDiscard(false);
    }
    ASSERT_TRUE(added.lock());
    ktItemLock<ktPicture>(added)->SetMaskColour(ktColour(1, 2, 3));
    ktItemLock<ktPicture>(added)->GetDisplayProperties().SetPinned(true);
    // Fitted to the picture's 2 : 1 shape.
    EXPECT_DOUBLE_EQ(ktItemLock<ktPicture>(added)->GetRect().height, 15.0);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("figure.qb")));

    // Another run, on another machine: no cache entry, no source file.
    ktImageManager::Release();
    fs::remove(folder_ / "photo.png");
    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("figure.qb")));
    const auto pictures = PicturesOf(opened);
    ASSERT_EQ(pictures.size(), 1u);
    const ktPicture& picture = *pictures.front();
    const ktCachedImagePtr image = picture.GetImage();
    ASSERT_TRUE(image && image->IsOk());
    EXPECT_EQ(image->GetWidth(), 40);
    EXPECT_EQ(image->GetHeight(), 20);
    EXPECT_EQ(picture.GetPath(), source);
    EXPECT_DOUBLE_EQ(picture.GetRect().x, 5.0);
    EXPECT_DOUBLE_EQ(picture.GetRect().y, 6.0);
    EXPECT_DOUBLE_EQ(picture.GetRect().width, 30.0);
    EXPECT_DOUBLE_EQ(picture.GetRect().height, 15.0);
    EXPECT_DOUBLE_EQ(picture.GetAspectRatio(), 2.0);
    ASSERT_TRUE(image->HasMask());
    EXPECT_EQ(image->GetMaskColour().ToRgbInteger(), 0x010203);
    EXPECT_TRUE(picture.GetDisplayProperties().GetPinned(picture.GetDisplayKind()));
    EXPECT_TRUE(log_.warnings.empty());
}

TEST_F(PictureFilesTest, SnapshotsCarryTheKeyAndUndoRedoKeepsTheImage) {
    const wxString source = WritePng("photo.png", 8, 8);
    ktDoc document;
    {
        ktDoc::CommandScope step(&document, wxS("Add Picture"));
        ASSERT_TRUE(document.AddPictureFromFile(ktBoxRect{0, 0, 10, 10}, source).lock());
        step.SetDiscard(false);
    }
    const std::string text = SnapshotText(document);
    EXPECT_NE(text.find("<picture x=\""), std::string::npos) << text;
    EXPECT_EQ(text.find("CDATA"), std::string::npos) << text;
    const std::size_t entries = ktImageManager::Get().GetCount();
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(PicturesOf(document).empty());
    ASSERT_TRUE(document.Redo());
    const auto pictures = PicturesOf(document);
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_TRUE(pictures.front()->GetImage());
    EXPECT_EQ(pictures.front()->GetImage()->GetWidth(), 8);
    // The image came back by its key: nothing was read again.
    EXPECT_EQ(ktImageManager::Get().GetCount(), entries);
}

TEST_F(PictureFilesTest, DamagedDataLoadsAsAnEmptyPictureWithAWarningAndTheRestIntact) {
    const std::string text = DocumentWith(
        "<point x=\"1\" y=\"2\" id=\"11\" index=\"0\"/>\n"
        "<picture x=\"1\" y=\"1\" width=\"10\" height=\"10\" source_width=\"4\" source_height=\"4\" "
        "path=\"\" key=\"gone\"><![CDATA[ bm90IGEgcGljdHVyZQ== ]]></picture>\n"
        "<point x=\"3\" y=\"4\" id=\"12\" index=\"1\"/>");
    ktDoc document;
    ASSERT_TRUE(LoadText(document, text));
    const auto pictures = PicturesOf(document);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_FALSE(pictures.front()->GetImage());
    std::size_t points = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (std::dynamic_pointer_cast<ktPoint>(item)) ++points;
    EXPECT_EQ(points, 2u);
    ASSERT_EQ(log_.warnings.size(), 1u);
    EXPECT_NE(log_.warnings.front().find(wxS("picture")), wxString::npos);
}

TEST_F(PictureFilesTest, WithoutDataTheKeyThenTheFileThenABlankOfTheSourceSize) {
    const wxString source = WritePng("kept.png", 6, 3);
    const wxString cachedKey = ktImageManager::Get().AddBlank(7, 7);
    struct Case {
        const char* what;
        std::string attributes;
        int width, height;  // 0: no image
    };
    const Case cases[] = {
        {"cached key", "source_width=\"7\" source_height=\"7\" path=\"\" key=\"" + cachedKey.ToStdString() + "\"", 7, 7},
        // Keys are unique only within a session: a cached image of another size is not this picture.
        {"a cached key of another size", "source_width=\"3\" source_height=\"9\" path=\"\" key=\"" + cachedKey.ToStdString() + "\"", 3, 9},
        {"source file", "source_width=\"6\" source_height=\"3\" path=\"" + source.ToStdString() + "\" key=\"gone\"", 6, 3},
        {"blank", "source_width=\"5\" source_height=\"2\" path=\"/nonexistent/x.png\" key=\"gone\"", 5, 2},
        {"a folder as path", "source_width=\"5\" source_height=\"2\" path=\"/tmp\" key=\"gone\"", 5, 2},
        {"no source size", "source_width=\"0\" source_height=\"2\" path=\"\" key=\"gone\"", 0, 0},
        {"absurd source size", "source_width=\"100000\" source_height=\"100000\" path=\"\" key=\"gone\"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened as a file the user chose: the only reading that may use the source file.
        const fs::path path = folder_ / "case.xml";
        const std::string text = DocumentWith("<picture x=\"0\" y=\"0\" width=\"4\" height=\"4\" " + c.attributes + "/>");
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        ktDoc document;
        ASSERT_TRUE(document.OnOpenDocument(wxString(path.wstring())));
        const auto pictures = PicturesOf(document);
        ASSERT_EQ(pictures.size(), 1u);
        const ktCachedImagePtr image = pictures.front()->GetImage();
        if (c.width == 0) {
            EXPECT_FALSE(image);
        } else {
            ASSERT_TRUE(image);
            EXPECT_EQ(image->GetWidth(), c.width);
            EXPECT_EQ(image->GetHeight(), c.height);
        }
    }
}

TEST_F(PictureFilesTest, PastedDataAndSnapshotsNeverReadTheFileTheyName) {
    const wxString source = WritePng("private.png", 6, 3);
    const std::string text = DocumentWith("<picture x=\"0\" y=\"0\" width=\"4\" height=\"4\" source_width=\"6\" "
                                          "source_height=\"3\" path=\"" + source.ToStdString() + "\" key=\"gone\"/>");
    ktDoc document;
    ktDocFileIO io;
    {
        ktDoc::CommandScope step(&document, wxS("Paste"));
        ASSERT_TRUE(io.PasteData(document, reinterpret_cast<const unsigned char*>(text.data()), text.size(), true));
        step.SetDiscard(false);
    }
    ktDoc restored;
    ASSERT_TRUE(LoadText(restored, text));
    for (const ktDoc* read : {&document, &restored}) {
        const auto pictures = PicturesOf(*read);
        ASSERT_EQ(pictures.size(), 1u);
        // A blank of the size, not the named file.
        EXPECT_TRUE(pictures.front()->GetPath().empty());
        ASSERT_TRUE(pictures.front()->GetImage());
        EXPECT_EQ(pictures.front()->GetImage()->GetWidth(), 6);
    }
}

// A figure of the online collection is opened from a file of ours, but its author chose
// the picture paths it names: it takes a picture from its own folder only, never one
// elsewhere on the user's machine, however the path reaches there.
TEST_F(PictureFilesTest, ACollectionFigureReadsPicturesOnlyFromItsOwnFolder) {
    const fs::path own = folder_ / "figure";
    fs::create_directories(own);
    const wxString inside = WritePng("figure/inside.png", 6, 3);
    const wxString outside = WritePng("private.png", 6, 3);
    fs::create_symlink(folder_ / "private.png", own / "link.png");
    struct Case {
        const char* what;
        std::string path;
        bool read;
    };
    const Case cases[] = {
        {"its own folder", inside.ToStdString(), true},
        {"relative, in its own folder", "inside.png", true},
        {"elsewhere", outside.ToStdString(), false},
        {"relative, out of its folder", "../private.png", false},
        {"through its folder and out", (own / ".." / "private.png").string(), false},
        {"a link in its folder to a file elsewhere", "link.png", false},
        {"its folder itself", own.string(), false},
    };
    for (const bool imported : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (imported ? ", imported" : ", the user's own file"));
            ktImageManager::Release();
            const fs::path path = own / "figure.xml";
            const std::string text = DocumentWith("<picture x=\"0\" y=\"0\" width=\"4\" height=\"4\" "
                                                  "source_width=\"6\" source_height=\"3\" path=\"" + c.path +
                                                  "\" key=\"gone\"/>");
            FILE* file = std::fopen(path.c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
            ktDoc document;
            document.SetCollectionImport(imported);
            ASSERT_TRUE(document.OnOpenDocument(wxString(path.wstring())));
            const auto pictures = PicturesOf(document);
            ASSERT_EQ(pictures.size(), 1u);
            ASSERT_TRUE(pictures.front()->GetImage()) << "a blank of the size at least";
            if (imported) {
                EXPECT_EQ(!pictures.front()->GetPath().empty(), c.read);
            } else if (fs::path(c.path).is_absolute() && fs::is_regular_file(c.path)) {
                // The user's own file may name pictures anywhere, as before.
                EXPECT_FALSE(pictures.front()->GetPath().empty());
            }
        }
    }
}

TEST_F(PictureFilesTest, AnEmbeddedPictureDeclaringAHugeSizeOpensEmptyAtOnceWithTheLimitNamed) {
    // A PNG of a few bytes whose header declares 16385 x 16385 pixels (about 1 GiB decoded).
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0x40, 0x01, 0, 0, 0x40, 0x01, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    const std::string data = Base64::EncodeBytes(png, static_cast<int>(sizeof png)).ToStdString();
    const std::string text = DocumentWith(
        "<picture x=\"1\" y=\"1\" width=\"10\" height=\"10\" source_width=\"16385\" source_height=\"16385\" "
        "path=\"\" key=\"huge\"><![CDATA[" + data + "]]></picture>\n"
        "<point x=\"3\" y=\"4\" id=\"12\" index=\"0\"/>");
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    ktDoc document;
    ASSERT_TRUE(LoadText(document, text));
    EXPECT_LE(std::chrono::steady_clock::now() - start,
              sanitizer_build::TimeBudget(std::chrono::milliseconds(100)));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LE(after.ru_maxrss - before.ru_maxrss, 64 * 1024 * sanitizer_build::kMemoryFactor);
    const auto pictures = PicturesOf(document);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_FALSE(pictures.front()->GetImage());
    ASSERT_EQ(log_.warnings.size(), 1u);
    EXPECT_NE(log_.warnings.front().Find(wxS("16385 x 16385 pixels")), wxNOT_FOUND) << log_.warnings.front();
    EXPECT_NE(log_.warnings.front().Find(wxS("at most 16384 pixels a side")), wxNOT_FOUND) << log_.warnings.front();
}

TEST_F(PictureFilesTest, APictureTheCacheRefusesIsNotAdded) {
    const fs::path junk = folder_ / "junk.png";
    FILE* file = std::fopen(junk.c_str(), "wb");
    std::fputs("this is no picture", file);
    std::fclose(file);
    ktDoc document;
    document.Modify(false);
    EXPECT_FALSE(document.AddPictureFromFile(ktBoxRect{0, 0, 10, 10}, wxString(junk.wstring())).lock());
    EXPECT_FALSE(document.AddPictureFromFile(ktBoxRect{0, 0, 10, 10}, PathOf("missing.png")).lock());
    EXPECT_EQ(ItemCount(document), 0u);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(ktImageManager::Get().GetCount(), 0u);
}

}  // namespace test_picture_files
}  // namespace qb
