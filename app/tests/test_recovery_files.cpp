// Copies kept for recovery without windows: written without touching the document or its
// file, found by the next run (not while another program that wrote them runs), reopened
// under the right name, and removed when their figure is saved or closed at the user's
// word; and the message the user reads after a failure, from its cause.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "app/shell/doc_manager.h"
#include "app/shell/event_failure.h"
#include "app/shell/recovery_files.h"
#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "engine/expr/algebra_exception.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {
namespace test_recovery_files {

namespace fs = std::filesystem;

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t ItemCount(ktDoc& document) { return document.GetItemSet()->DrawOrder().Items().size(); }

// Gives each test an empty folder of its own and answers dialogs from a script, so that nothing
// waits for a window. Every path the tests write to comes from PathOf, which lets TearDown clear
// up by removing one folder.
class RecoveryFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("qb_recovery_files_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Install hands back the runner it replaces; TearDown puts that one back, so the scripted
        // answers do not reach tests outside this fixture.
        previousRunner = ktDialogRunner::Install(runner);
    }
    void TearDown() override {
        ktDialogRunner::Install(previousRunner);
        fs::remove_all(folder);
    }
    wxString PathOf(const char* name) const { return wxString((folder / name).wstring()); }
    wxString RecoveryFolder() const { return PathOf("recovery"); }

    // A manager whose documents are copied into the test's folder; Save names the file.
    std::unique_ptr<wxDocManagerEx> MakeManager(const wxString& saveAs = wxString()) {
        auto manager = std::make_unique<wxDocManagerEx>();
        manager->RegisterStandardTemplates(false);
        // Without a folder Write refuses to make copies, as the last test of this fixture shows,
        // so it is set before any document exists.
        manager->GetRecoveryFiles().SetFolder(RecoveryFolder());
        // Captured by value because the manager keeps the chooser after this function's parameter
        // is gone.
        manager->SetFileChooser([saveAs](bool, const wxString&, const wxString&) { return saveAs; });
        return manager;
    }
    // A new document with two points, not saved.
    static ktDoc* DrawnDocument(wxDocManagerEx& manager) {
        ktDoc* document = manager.CreateDocument(wxString(), wxDocManagerEx::kDocNew);
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns a pointer.
        EXPECT_NE(document, nullptr);
        document->AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
        document->AddPoint(s_point(HBReal(3.0), HBReal(2.0)), HBReal(0.0));
        return document;
    }

    fs::path folder;
    // Tests that expect a question put the replies in its answers before the call that asks.
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
};

TEST_F(RecoveryFilesTest, TheFolderIsBesideTheUsersConfiguration) {
    wxString previous;
    // The result tells an unset variable from an empty one, so that the end of the test can
    // restore either state exactly.
    const bool hadPrevious = wxGetEnv(wxS("XDG_CONFIG_HOME"), &previous);
    wxSetEnv(wxS("XDG_CONFIG_HOME"), PathOf("config"));
    // A failed EXPECT lets the test go on to the lines that restore the environment; an ASSERT
    // would leave the changed variable to later tests.
    EXPECT_EQ(ktRecoveryFiles::DefaultFolder(), PathOf("config") + wxS("/quillaby/recovery"));
    if (hadPrevious) wxSetEnv(wxS("XDG_CONFIG_HOME"), previous);
    else wxUnsetEnv(wxS("XDG_CONFIG_HOME"));
}

TEST_F(RecoveryFilesTest, ACopyLeavesTheDocumentAndItsFileAloneAndTheNextRunFindsIt) {
    auto manager = MakeManager();
    ktDoc* document = DrawnDocument(*manager);
    ASSERT_TRUE(document->OnSaveDocument(PathOf("mine.qb")));
    const std::string onDisk = ReadBytes(folder / "mine.qb");
    // Added after the save, so the document now differs from its file: if writing a copy also
    // wrote to mine.qb, the comparison with onDisk would fail.
    document->AddPoint(s_point(HBReal(5.0), HBReal(5.0)), HBReal(0.0));
    document->Modify(true);

    ASSERT_TRUE(manager->GetRecoveryFiles().Write(*document));
    // Written again, the same copy is replaced.
    ASSERT_TRUE(manager->GetRecoveryFiles().Write(*document));
    // Unlike a save under a new name, writing a copy must leave the document's file name and its
    // modified mark as they were.
    EXPECT_EQ(document->GetFilename(), PathOf("mine.qb"));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(ReadBytes(folder / "mine.qb"), onDisk);
    const wxString copy = manager->GetRecoveryFiles().GetCopyPath(*document);
    EXPECT_TRUE(copy.StartsWith(RecoveryFolder() + wxS("/")));
    // Masking with all drops bits such as set-group-id, which a parent folder can pass on; what
    // remains must be exactly owner read, write and search (0700).
    EXPECT_EQ(fs::status(folder / "recovery").permissions() & fs::perms::all, fs::perms::owner_all)
        << "the copies hold the user's work";
    // This run's own copies are not offered to itself.
    EXPECT_TRUE(manager->GetRecoveryFiles().FindLeftCopies().empty());

    // A copy of another program that still runs is left to it (process 1 always runs).
    std::ofstream(folder / "recovery" / "1-1.qb") << "theirs";
    // A second object plays the next run within the same process. It has written nothing itself,
    // so the copy that its writer does not list is offered here.
    ktRecoveryFiles next;
    next.SetFolder(RecoveryFolder());
    const std::vector<ktRecoveryCopy> found = next.FindLeftCopies();
    // Exactly one also proves that 1-1.qb was passed over, and it guards the found[0] below.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, copy);
    EXPECT_EQ(found[0].original, PathOf("mine.qb"));

    // Reopened: under the name it had, modified, with what it held.
    auto reopening = MakeManager();
    ktDoc* recovered = reopening->OpenRecoveredDocument(found[0]);
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(recovered->GetFilename(), PathOf("mine.qb"));
    EXPECT_TRUE(recovered->IsModified());
    // The count includes the point added after the save, so the content must have come from the
    // copy and not from mine.qb.
    EXPECT_EQ(ItemCount(*recovered), ItemCount(*document));
    // Reopening a copy is no ordinary opening: it adds nothing to the list of recent files.
    EXPECT_EQ(reopening->GetFileHistory().GetCount(), 0u);
    // A second copy of a file that is open already comes back unnamed.
    ktDoc* twice = reopening->OpenRecoveredDocument(found[0]);
    ASSERT_NE(twice, nullptr);
    // The first recovered document still holds the name mine.qb; a second one with that name would
    // save over the same file.
    EXPECT_TRUE(twice->GetFilename().empty());
    EXPECT_EQ(ReadBytes(folder / "mine.qb"), onDisk);

    // A copy is a pair of files, the figure and a companion ending in .name, and both must go.
    ktRecoveryFiles::Discard(found[0]);
    EXPECT_FALSE(wxFileExists(copy));
    EXPECT_FALSE(wxFileExists(copy + wxS(".name")));
}

// Three documents with copies leave by different ways: one is saved, one is closed with the answer
// No, and one is closed by force. Only the last keeps its copy, because there the user never
// decided about the changes.
TEST_F(RecoveryFilesTest, SavingOrClosingAtTheUsersWordRemovesTheCopyAClosingWithoutAskingKeepsIt) {
    auto manager = MakeManager(PathOf("saved.qb"));
    ktDoc* saved = DrawnDocument(*manager);
    ktDoc* closed = DrawnDocument(*manager);
    ktDoc* forced = DrawnDocument(*manager);
    for (ktDoc* document : {saved, closed, forced}) ASSERT_TRUE(manager->GetRecoveryFiles().Write(*document));
    // The paths are asked for while all three documents are open, since the checks run after two
    // of them have been closed.
    const wxString savedCopy = manager->GetRecoveryFiles().GetCopyPath(*saved);
    const wxString closedCopy = manager->GetRecoveryFiles().GetCopyPath(*closed);
    const wxString forcedCopy = manager->GetRecoveryFiles().GetCopyPath(*forced);

    // The document has no file yet, so its name comes from the chooser, which answers saved.qb.
    ASSERT_TRUE(manager->SaveDocument(saved, false));
    EXPECT_FALSE(wxFileExists(savedCopy));
    runner->answers = {wxNO};  // close without saving
    ASSERT_TRUE(manager->CloseDocument(closed, false));
    EXPECT_FALSE(wxFileExists(closedCopy));
    // With true the manager closes without asking, so the copy is the only remaining trace of the
    // figure.
    ASSERT_TRUE(manager->CloseDocument(forced, true));
    EXPECT_TRUE(wxFileExists(forcedCopy));

    ktRecoveryFiles next;
    next.SetFolder(RecoveryFolder());
    const std::vector<ktRecoveryCopy> left = next.FindLeftCopies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].path, forcedCopy);
    EXPECT_TRUE(left[0].original.empty()) << "never saved";
}

// Built directly and not by MakeManager, which would set a folder. Write reports this by returning
// false, and the search returns an empty list.
TEST_F(RecoveryFilesTest, WithoutAFolderNothingIsWrittenOrFound) {
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    ktDoc* document = DrawnDocument(manager);
    EXPECT_FALSE(manager.GetRecoveryFiles().Write(*document));
    EXPECT_TRUE(manager.GetRecoveryFiles().FindLeftCopies().empty());
}

TEST(FailureMessages, TheCauseIsTheProgramsOwnTextOrAPlainWord) {
    const struct {
        // An exception_ptr holds a thrown value of any type, so one table covers the program's own
        // exceptions, library ones and even a plain int, which has no text to show.
        std::exception_ptr error;
        const char* cause;
    } cases[] = {
        {std::make_exception_ptr(AlgebraException("the expansion is too large")),
         "an internal error (the expansion is too large)"},
        {std::make_exception_ptr(NotImplementedError("limits of sums")), "an internal error (not implemented: limits of sums)"},
        {std::make_exception_ptr(std::bad_alloc()), "a lack of memory"},
        // A library's text is no sentence for the user.
        {std::make_exception_ptr(std::out_of_range("vector::_M_range_check: __n (which is 3) >= this->size()")),
         "an unexpected error"},
        {std::make_exception_ptr(42), "an unexpected error"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribeFailureCause(c.error), wxString::FromUTF8(c.cause));
}

// Composed twice: from an empty outcome, which speaks only of the last action, and from a full
// one, where the command is named, each reverted figure gets its own sentence in the order given,
// and the copies follow in separate paragraphs.
TEST(FailureMessages, TheMessageNamesTheCommandTheRevertedFiguresAndTheCopies) {
    ktFailureOutcome outcome;
    EXPECT_EQ(ComposeFailureMessage(wxS("an unexpected error"), outcome),
              wxS("The last action could not be completed because of an unexpected error."));
    outcome.command = wxS("Add Circle");
    outcome.reverted = {wxS("a.qb"), wxS("unnamed")};
    // The numbers themselves do not appear in the message; written and failed copies each bring
    // their own paragraph, so both can show together.
    outcome.copiesWritten = 2;
    outcome.copiesFailed = 1;
    EXPECT_EQ(ComposeFailureMessage(wxS("a lack of memory"), outcome),
              wxS("The command \"Add Circle\" could not be completed because of a lack of memory. The figure \"a.qb\" "
                  "was returned to its state before the command. The figure \"unnamed\" was returned to its state "
                  "before the command.\n\nA copy of every figure with unsaved changes was saved for recovery; if the "
                  "program ends before you save them, the next start offers to reopen the copies.\n\nSome figures "
                  "could not be copied for recovery: save your work now."));
}

}  // namespace test_recovery_files
}  // namespace qb
