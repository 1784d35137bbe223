// A save never leaves a damaged or empty file where a good one was: a process killed
// at any moment of writing a large document leaves either the old file or the new one.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/log.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/xml_parser.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"
#include "doc/file/tests/temporary_folder_support.h"

namespace qb {
namespace test_atomic_save {

namespace fs = std::filesystem;

// Many free points, entered without undo steps so that building the figure stays cheap.
void FillWithPoints(ktDoc& document, int count) {
    for (int i = 0; i < count; ++i) {
        const HBGObject object =
            document.GetEngine()->AddPoint(SymScalar(HBReal(i * 0.5)), SymScalar(HBReal(i % 37)), false);
        document.GetItemSet()->Insert(std::make_shared<ktPoint>(object));
    }
}

// The file inflates within the limit and is one well-formed document text.
bool IsWholeDocument(const wxString& path) {
    std::vector<unsigned char> text;
    wxString error;
    if (!ktDocFileIO::ReadFileText(path, true, text, error)) return false;
    ktXMLParser check;
    return check.ParseMemory(text.data(), text.size());
}

TEST(DocumentAtomicSave, AKilledSaveLeavesTheOldOrTheNewFileNeverADamagedOne) {
    InstallDocumentFileFormat();
    const fs::path folder = fs::temp_directory_path() / ("qb_atomic_save_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const wxString path((folder / "large.qb").wstring());

    ktDoc document;
    FillWithPoints(document, 2500);
    ASSERT_TRUE(document.OnSaveDocument(path));
    ASSERT_TRUE(IsWholeDocument(path));

    // Kill moments from "at once" to "well into the write"; how long one save takes is
    // measured so that the moments spread over it whatever the machine.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(document.OnSaveDocument(path));
    const auto saveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    int killedMidway = 0;
    for (int step = 0; step <= 12; ++step) {
        SCOPED_TRACE(step);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            wxLogNull quiet;
            for (;;) document.OnSaveDocument(path);
        }
        ::usleep(static_cast<useconds_t>(saveMicroseconds * step / 4));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++killedMidway;
        EXPECT_TRUE(IsWholeDocument(path));
    }
    EXPECT_EQ(killedMidway, 13);
    // No temporary file of the killed saves is left beside the document.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"large.qb"});
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

class DocumentSavePermissions : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        // The document was made before the format was installed: it takes the format here.
        document_.SetDocIO(std::make_shared<ktDocFileIO>());
        document_.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }
    static fs::perms Permissions(const fs::path& path) { return fs::status(path).permissions(); }

    temporary_folder::TemporaryFolder folder_{"qb_save_permissions_", false};
    ktDoc document_;
};

// A replaced file keeps who may read and write it; a new one gets the user's defaults.
TEST_F(DocumentSavePermissions, SavingKeepsTheReplacedFilesMode) {
    const fs::path path = folder_ / "shared.qb";
    ASSERT_TRUE(document_.OnSaveDocument(PathOf("shared.qb")));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(Permissions(path)), 0666 & ~mask);
    for (const fs::perms mode : {fs::perms(0640), fs::perms(0604), fs::perms(0660)}) {
        fs::permissions(path, mode);
        ASSERT_TRUE(document_.OnSaveDocument(PathOf("shared.qb")));
        EXPECT_EQ(Permissions(path), mode);
        EXPECT_TRUE(IsWholeDocument(PathOf("shared.qb")));
    }
}

// A read-only file in a folder the user may write is not replaced unless asked to, and
// then it stays read-only.
TEST_F(DocumentSavePermissions, AReadOnlyFileIsReplacedOnlyWhenAsked) {
    const fs::path path = folder_ / "locked.qb";
    ASSERT_TRUE(document_.OnSaveDocument(PathOf("locked.qb")));
    fs::permissions(path, fs::perms(0444));
    const auto before = fs::last_write_time(path);
    document_.AddPoint(s_point(HBReal(5.0), HBReal(5.0)), HBReal(0.0));
    EXPECT_TRUE(ktDoc::IsReadOnlyFile(PathOf("locked.qb")));
    EXPECT_FALSE(document_.OnSaveDocument(PathOf("locked.qb")));
    EXPECT_TRUE(document_.WasRefusedAsReadOnly());
    EXPECT_EQ(fs::last_write_time(path), before);
    EXPECT_TRUE(document_.IsModified());

    EXPECT_TRUE(document_.OnSaveDocument(PathOf("locked.qb"), true));
    EXPECT_FALSE(document_.WasRefusedAsReadOnly());
    EXPECT_EQ(Permissions(path), fs::perms(0444));
    EXPECT_FALSE(document_.IsModified());
    ktDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(PathOf("locked.qb")));
    EXPECT_EQ(reopened.GetItemSet()->DrawOrder().Items().size(), 4u);  // two points, two labels
    EXPECT_FALSE(ktDoc::IsReadOnlyFile(PathOf("new.qb")));
}

// A save that fails part-way (the format refuses a plain-text save) leaves neither the
// target nor a temporary file.
TEST_F(DocumentSavePermissions, AFailedSaveLeavesNothingBehind) {
    ktDocFileIO::SetPlainSaveAllowed(false);
    EXPECT_FALSE(document_.OnSaveDocument(PathOf("plain.xml")));
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace test_atomic_save
}  // namespace qb
