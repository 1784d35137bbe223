/*
 * Opens, closes and reads the program's resource archive, a zip file of layouts, pictures and
 * cursors, and checks what callers get when it is missing or damaged. Opening answers with a
 * message that is empty on success; only then do layouts appear in the shared wxXmlResourceEx and
 * pictures load by their path. That open archive is state for the whole process, so the fixture
 * closes it after each test. Damaged samples are written to a temporary folder of the test's own,
 * partly from the bytes of the built archive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/wfstream.h>
#include <wx/xrc/xmlres.h>
#include <wx/zipstrm.h>

#include "ui/widgets/bitmap_button_ex.h"
#include "ui/widgets/display/tests/display_test_support.h"
#include "ui/widgets/image_fs.h"
#include "ui/widgets/resource_archive.h"

namespace qb {
namespace test_resource_archive {

using display_test_support::BuiltArchivePath;

// A folder for archives made by a test.
class ResourceArchiveTest : public ::testing::Test {
protected:
    // mkdtemp writes the final name over the X characters in pattern's own buffer. If it fails,
    // folder_ stays empty and SetUp reports it, since a constructor cannot use a fatal assertion.
    ResourceArchiveTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "res-archive-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    }
    // The archive is closed before its folder goes, as a test may have left one open. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    ~ResourceArchiveTest() override {
        CloseResourceArchive();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    wxString PathOf(const char* name) const { return wxString((folder_ / name).string()); }

    // A zip archive holding the given entries.
    wxString WriteZip(const char* name, const std::vector<std::pair<wxString, std::string>>& entries) {
        const wxString path = PathOf(name);
        wxFFileOutputStream file(path);
        wxZipOutputStream zip(file);
        for (const auto& [entry, content] : entries) {
            // Starting an entry also finishes the one before it, so the loop needs no closing call
            // of its own.
            zip.PutNextEntry(entry);
            zip.Write(content.data(), content.size());
        }
        // Close writes the zip directory at the end of the file; without it the entries could not
        // be found again.
        zip.Close();
        return path;
    }

    // Read in binary so that no byte is altered. A file that cannot be opened gives an empty
    // string, which the caller's size check catches.
    static std::string BuiltArchiveBytes() {
        std::ifstream in(std::string(BuiltArchivePath().utf8_str()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder_;
};

TEST_F(ResourceArchiveTest, TheBuiltArchiveOpensWithItsLayouts) {
    ASSERT_EQ(OpenResourceArchive(BuiltArchivePath()), wxString());
    EXPECT_EQ(OpenResourceArchivePath(), wxFileName(BuiltArchivePath()).GetAbsolutePath());
    wxXmlResource& resource = *wxXmlResourceEx::Get();
    for (const wxChar* layout : {wxS("DIALOG_ERROR"), wxS("DIALOG_ABOUT_DRAW"),
                                 wxS("FILE_ANGLE_MODE_DIFFERS_DLG"), wxS("TOOL_PANEL_DRAW"),
                                 wxS("MAIN_TOOLBAR"), wxS("MAIN_MENUBAR")}) {
        EXPECT_NE(resource.GetResourceNode(layout), nullptr) << layout;
    }
    // Closing must also take the layouts out of the shared resource object, so a name found a
    // moment ago is now unknown.
    CloseResourceArchive();
    EXPECT_EQ(resource.GetResourceNode(wxS("DIALOG_ERROR")), nullptr);
    EXPECT_TRUE(OpenResourceArchivePath().empty());
}

TEST_F(ResourceArchiveTest, AMissingArchiveGivesAClearMessage) {
    const wxString path = PathOf("res.zip");
    const wxString message = OpenResourceArchive(path);
    EXPECT_NE(message.find(wxS("missing")), wxString::npos) << message;
    EXPECT_NE(message.find(path), wxString::npos) << message;
    EXPECT_TRUE(OpenResourceArchivePath().empty());
}

TEST_F(ResourceArchiveTest, DamagedArchivesGiveAClearMessage) {
    const std::string built = BuiltArchiveBytes();
    // Keeps the edits below in range: the flipping touches bytes 200 to 259, and half of the file
    // must still be a sizeable piece.
    ASSERT_GT(built.size(), 1000u);
    // Garbage, a truncated copy, a copy with flipped bytes inside an entry, an
    // archive without layouts, and one whose layout is not XML.
    std::ofstream(folder_ / "garbage.zip", std::ios::binary) << "this is not a zip archive at all";
    // A zip file has its directory at the end, so the first half alone has lost it.
    std::ofstream(folder_ / "truncated.zip", std::ios::binary) << built.substr(0, built.size() / 2);
    std::string flipped = built;
    // XOR with a value other than zero changes each of these 60 bytes, 0x00 becoming 0x5A for
    // example, while the file keeps its length and its directory at the end.
    for (size_t i = 200; i < 260; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    std::ofstream(folder_ / "flipped.zip", std::ios::binary) << flipped;
    WriteZip("nolayouts.zip", {{wxS("images/x.png"), "not really"}});
    WriteZip("badlayout.zip", {{wxS("kt_broken.xrc"), "<resource><object class="}});

    for (const char* name : {"garbage.zip", "truncated.zip", "flipped.zip", "nolayouts.zip",
                             "badlayout.zip"}) {
        const wxString message = OpenResourceArchive(PathOf(name));
        EXPECT_NE(message.find(wxS("damaged")), wxString::npos) << name << ": " << message;
        EXPECT_NE(message.find(PathOf(name)), wxString::npos) << message;
        // A refused archive must not count as open, or later loads would go to a file already
        // known to be bad.
        EXPECT_TRUE(OpenResourceArchivePath().empty()) << name;
    }
    EXPECT_EQ(wxXmlResourceEx::Get()->GetResourceNode(wxS("DIALOG_ERROR")), nullptr);
}

TEST_F(ResourceArchiveTest, PicturesAndCursorsLoadByTheirPathInTheArchive) {
    ASSERT_EQ(OpenResourceArchive(BuiltArchivePath()), wxString());
    const wxImage image = LoadResourceImage(wxS("images/draw_point.png"));
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(24, 24));
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_TRUE(LoadResourceBitmap(wxS("images/about.png")).IsOk());
    EXPECT_FALSE(LoadResourceImage(wxS("images/none.png")).IsOk());
    // This entry exists but is a layout, so the failure comes from its content and not from its
    // path.
    EXPECT_FALSE(LoadResourceBitmap(wxS("kt_dialogs.xrc")).IsOk());

    const wxCursor pen = LoadResourceCursor(wxS("cursors/pen.png"), 2, 29);
    EXPECT_TRUE(pen.IsOk());
    EXPECT_TRUE(LoadResourceCursor(wxS("cursors/none.png"), 0, 0).IsOk());  // the arrow
}

TEST_F(ResourceArchiveTest, ImagesLoadFromFileSystemLocationsWhateverTheTypeSays) {
    ASSERT_EQ(OpenResourceArchive(BuiltArchivePath()), wxString());
    // A location is the archive's file URL, then "#zip:" and the path of the entry inside it.
    const wxString location = ResourceLocation(wxS("images/draw_circle.png"));
    EXPECT_TRUE(location.StartsWith(wxS("file:")));
    EXPECT_TRUE(location.EndsWith(wxS("#zip:images/draw_circle.png")));

    // A PNG asked for as a BMP still loads: the data decides.
    const wxBitmapFS bitmap(location, wxBITMAP_TYPE_BMP);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 24);
    wxBitmapFS missing(ResourceLocation(wxS("images/none.png")));
    EXPECT_FALSE(missing.IsOk());

    wxImageFS image;
    EXPECT_TRUE(image.LoadFile(location, wxS("image/png")));
    // The same object has just loaded a picture; a failed load must still report false.
    EXPECT_FALSE(image.LoadFile(ResourceLocation(wxS("kt_dialogs.xrc")), wxBITMAP_TYPE_ANY));
    EXPECT_FALSE(image.LoadFile(PathOf("nothing-here.png"), wxBITMAP_TYPE_ANY));
}

}  // namespace test_resource_archive
}  // namespace qb
