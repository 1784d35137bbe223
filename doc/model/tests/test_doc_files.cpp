/*
 * Checks how a document is saved to disk and opened again. A DocFiles test gets a fresh temporary
 * folder and a document whose reading and writing go through a TestPointFormat, which records the
 * compression asked for and can be told to fail. Saves are judged by the bytes left in the folder
 * as well as by the document's own name. The load that succeeds is fed from the format's in-memory
 * table, and a recording frame catches the message and busy-cursor calls.
 */
#include "doc/model/doc.h"
#include "doc_test_support.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

namespace qb {
namespace test_doc_files {

using doc_test::AddTestPoint;
using doc_test::TestPointFormat;

// The last extension decides and its case does not matter: figure.xml.bak and figure.notxml are
// compressed, FIGURE.XML is not, and the dot in the folder b.c changes nothing.
TEST(DocFileNames, CompressionFollowsTheExtension) {
    const struct { const wchar_t* name; bool compressed; } cases[] = {
        {L"figure.xml", false}, {L"FIGURE.XML", false}, {L"a/b.c/figure.Xml", false},
        {L"figure.xml.bak", true}, {L"figure.notxml", true}, {L"figure", true}, {L"figure.qbf", true},
    };
    for (const auto& c : cases) EXPECT_EQ(ktDoc::IsCompressedFileName(c.name), c.compressed) << c.name;
}

// A folder of its own for each test, removed afterwards.
class DocFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/doc_files_XXXXXX";
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array
        // and holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        document_.SetDocIO(format_);
    }
    void TearDown() override {
        // Write permission comes back first, since the entries of a read-only folder cannot be
        // deleted.
        chmod(folder_.c_str(), 0700);
        wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
    }
    wxString Path(const wxString& name) const { return wxString(folder_) + wxS("/") + name; }
    static std::string Contents(const wxString& path) {
        wxFFile file(path, "rb");
        std::string text(static_cast<std::size_t>(file.Length()), '\0');
        file.Read(text.data(), text.size());
        return text;
    }
    static void WriteFile(const wxString& path, const std::string& text) {
        // Closed by its destructor, so the text is in the file when the function returns.
        wxFFile file(path, "wb");
        file.Write(text.data(), text.size());
    }

    std::string folder_;
    std::shared_ptr<TestPointFormat> format_ = std::make_shared<TestPointFormat>();
    ktDoc document_;
};

TEST_F(DocFiles, SavingWritesTheDocumentAndTakesItsName) {
    AddTestPoint(document_, 1, 2);
    const wxString path = Path(wxS("figure.xml"));
    ASSERT_TRUE(document_.OnSaveDocument(path));
    EXPECT_EQ(Contents(path), TestPointFormat::Text(document_));
    EXPECT_EQ(document_.GetFilename(), path);
    EXPECT_FALSE(format_->lastSaveCompressed);
    EXPECT_TRUE(document_.IsSavedYet());
}

TEST_F(DocFiles, AWriterThatFailsHalfwayLeavesTheOldFileUntouched) {
    const wxString path = Path(wxS("figure.qbf"));
    WriteFile(path, "the old figure");
    // A name other than the target, so the last name check can tell a failed save from one that
    // took the new name.
    document_.SetFilename(Path(wxS("old.qbf")), false);
    AddTestPoint(document_, 1, 2);
    format_->failSaveHalfway = true;
    EXPECT_FALSE(document_.OnSaveDocument(path));
    EXPECT_EQ(Contents(path), "the old figure");
    EXPECT_EQ(document_.GetFilename(), Path(wxS("old.qbf")));
    // No temporary file is left behind.
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(wxString(folder_), &files), 1u);
}

TEST_F(DocFiles, SavingIntoAFolderThatCannotBeWrittenFails) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const wxString path = Path(wxS("figure.xml"));
    WriteFile(path, "the old figure");
    // Without write permission no new file can be created in the folder, though the existing one
    // can still be read.
    chmod(folder_.c_str(), 0500);
    AddTestPoint(document_, 1, 2);
    EXPECT_FALSE(document_.OnSaveDocument(path));
    chmod(folder_.c_str(), 0700);
    EXPECT_EQ(Contents(path), "the old figure");
}

TEST_F(DocFiles, SavingWhereAFileStandsForTheFolderFails) {
    // Cannot be written by anyone, root included.
    WriteFile(Path(wxS("plain")), "not a folder");
    AddTestPoint(document_, 1, 2);
    EXPECT_FALSE(document_.OnSaveDocument(Path(wxS("plain/figure.xml"))));
    EXPECT_EQ(Contents(Path(wxS("plain"))), "not a folder");
}

TEST_F(DocFiles, SavingIntoAMissingFolderFails) {
    AddTestPoint(document_, 1, 2);
    // The save does not create the folder, and the document stays without a name.
    EXPECT_FALSE(document_.OnSaveDocument(Path(wxS("missing/figure.xml"))));
    EXPECT_TRUE(document_.GetFilename().empty());
}

// Records what the document asks of the program around it.
class RecordingFrame : public ktDocFrameServices {
public:
    void ShowMessage(const wxString& message, const wxString& caption) override {
        messages.push_back(caption + wxS(": ") + message);
    }
    void BeginBusyCursor() override { ++busy; }
    void EndBusyCursor() override { --busy; }
    std::vector<wxString> messages;
    // Begin adds one and end takes one away, so zero after a call means the two were balanced.
    int busy = 0;
};

TEST_F(DocFiles, OpeningLeavesOneEntryThatCannotBeUndone) {
    const wxString path = Path(wxS("figure.qbf"));
    // Served by the test format under this path; the test puts no such file in the folder.
    format_->files[path] = "figure\npoint 1 2\npoint 3 4\n";
    AddTestPoint(document_, 9, 9);  // a step before the load must not survive
    ASSERT_TRUE(document_.OnOpenDocument(path));
    EXPECT_TRUE(format_->lastLoadCompressed);
    EXPECT_EQ(document_.GetCommandProcessor()->GetNames(), (std::vector<wxString>{wxS("Load File")}));
    EXPECT_FALSE(document_.GetCommandProcessor()->CanUndo());
    EXPECT_FALSE(document_.GetCommandProcessor()->CanRedo());
    EXPECT_EQ(document_.GetFilename(), path);
    EXPECT_FALSE(document_.IsModified());
    EXPECT_FALSE(document_.IsOpeningFile());
}

TEST_F(DocFiles, AFileThatCannotBeReadGivesTheMessageAndNoEntry) {
    auto frame = std::make_shared<RecordingFrame>();
    document_.SetFrameServices(frame);
    EXPECT_FALSE(document_.OnOpenDocument(Path(wxS("absent.qbf"))));
    EXPECT_EQ(frame->messages, (std::vector<wxString>{wxS("File error: Sorry, could not open this file.")}));
    EXPECT_EQ(frame->busy, 0);
    EXPECT_EQ(document_.GetCommandProcessor()->GetCount(), 0u);
}

}  // namespace test_doc_files
}  // namespace qb
