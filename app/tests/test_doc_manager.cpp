// The document manager without windows: its templates and their order, opening files
// silently by their names, saving through the chooser, the recent files, and closing with
// the save prompt answered; and which dropped files it is handed as figures.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "app/shell/doc_manager.h"
#include "app/shell/drop_target.h"
#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {
namespace test_doc_manager {

namespace fs = std::filesystem;

class DocManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        folder = fs::temp_directory_path() / ("qb_doc_manager_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        previousRunner = ktDialogRunner::Install(runner);
    }
    void TearDown() override {
        ktDialogRunner::Install(previousRunner);
        fs::remove_all(folder);
    }
    wxString PathOf(const char* name) const { return wxString((folder / name).wstring()); }

    // A document saved as the given file by a manager of its own.
    void WriteDocumentFile(const wxString& path) {
        wxDocManagerEx writer;
        writer.RegisterStandardTemplates(false);
        writer.SetFileChooser([&](bool, const wxString&, const wxString&) { return path; });
        ktDoc* document = writer.CreateDocument(wxString(), wxDocManagerEx::kDocNew);
        ASSERT_NE(document, nullptr);
        document->AddPoint(s_point(1.0, 2.0), HBReal(0.0));
        ASSERT_TRUE(writer.SaveDocument(document, false));
    }

    fs::path folder;
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
};

TEST_F(DocManagerTest, TemplatesComeInTheirOrderAndTheWorkbooksAreHidden) {
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    ASSERT_EQ(manager.GetTemplates().size(), 3u);
    EXPECT_EQ(manager.GetTemplates()[0].filter, wxS("*.qb"));
    EXPECT_EQ(manager.GetTemplates()[0].defaultExtension, wxS("qb"));
    EXPECT_TRUE(manager.GetTemplates()[0].visible);
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(manager.GetTemplates()[i].kind, ktDocTemplate::Kind::kWorkbook);
        EXPECT_EQ(manager.GetTemplates()[i].defaultExtension, wxS("*.qbw"));
        EXPECT_FALSE(manager.GetTemplates()[i].visible);
    }
    EXPECT_EQ(manager.GetNewDocumentTemplate(), &manager.GetTemplates()[0]);
    EXPECT_EQ(manager.GetOpenDialogFilter(), wxS("Quillaby Files (*.qb)|*.qb"));
    // Opening by name finds hidden templates too.
    EXPECT_EQ(manager.FindTemplateForPath(wxS("/x/book.QBW")), &manager.GetTemplates()[1]);
    EXPECT_EQ(manager.FindTemplateForPath(wxS("/x/figure.qb")), &manager.GetTemplates()[0]);
    EXPECT_EQ(manager.FindTemplateForPath(wxS("/x/figure.xml")), nullptr);
    for (const ktDocTemplate& t : manager.GetTemplates()) {
        EXPECT_EQ(t.documentTypeName, wxS("QB Doc"));
        EXPECT_EQ(t.viewTypeName, wxS("QB View"));
    }
}

TEST_F(DocManagerTest, TheXmlSwitchPutsTheXmlTemplateFirst) {
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(true);
    ASSERT_EQ(manager.GetTemplates().size(), 4u);
    EXPECT_EQ(manager.GetNewDocumentTemplate()->defaultExtension, wxS("xml"));
    EXPECT_EQ(manager.FindTemplateForPath(wxS("a.qb")), &manager.GetTemplates()[0]);
    EXPECT_EQ(manager.GetOpenDialogFilter(),
              wxS("Quillaby Files (*.xml;*.qb)|*.xml;*.qb|Quillaby Files (*.qb)|*.qb"));
}

TEST_F(DocManagerTest, HidingAndShowingSwapWhatTheOpenDialogLists) {
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    EXPECT_TRUE(manager.ShowTemplate(wxS("*.qbw")));
    EXPECT_TRUE(manager.HideTemplate(wxS("*.qb")));
    EXPECT_EQ(manager.GetOpenDialogFilter(), wxS("Quillaby Workbook Files (*.qbw)|*.qbw"));
    EXPECT_FALSE(manager.ShowTemplate(wxS("*.png")));
}

TEST_F(DocManagerTest, ASavedDocumentReopensByNameAndEntersTheRecentFiles) {
    const wxString path = PathOf("triangle.qb");
    WriteDocumentFile(path);

    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    ktDoc* document = manager.CreateDocument(path, wxDocManagerEx::kDocSilent);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFilename(), path);
    EXPECT_FALSE(document->IsModified());
    EXPECT_GT(document->GetItemSet()->Size(), 0u);
    ASSERT_EQ(manager.GetFileHistory().GetCount(), 1u);
    EXPECT_EQ(manager.GetFileHistory().GetHistoryFile(0), path);
    // The same file again is the same document.
    EXPECT_EQ(manager.CreateDocument(path, wxDocManagerEx::kDocSilent), document);
    EXPECT_EQ(manager.GetDocumentCount(), 1u);
}

// The tools and these tests run under a console application object, not the GUI
// application class: the document services must ask it what it is without taking it for
// the GUI one (the sanitizer stops at such a cast). A save shows the busy cursor through
// them, and an unknown format's message goes to the log, not to a dialog.
TEST_F(DocManagerTest, SavingAndRefusingUnderAConsoleApplicationObjectNeedNoGuiApplication) {
    const wxAppConsole* application = wxAppConsole::GetInstance();
    ASSERT_NE(application, nullptr);
    ASSERT_EQ(dynamic_cast<const wxApp*>(application), nullptr) << "the test needs a console application object";
    const wxString path = PathOf("console.qb");
    WriteDocumentFile(path);
    EXPECT_TRUE(fs::exists(fs::path(path.ToStdWstring())));

    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    struct Collector final : wxLog {
        wxString text;
        void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text += message; }
    } log;
    wxLog* previous = wxLog::SetActiveTarget(&log);
    EXPECT_EQ(manager.CreateDocument(PathOf("picture.png"), wxDocManagerEx::kDocSilent), nullptr);
    wxLog::SetActiveTarget(previous);
    EXPECT_TRUE(runner->shown.empty());
    EXPECT_NE(log.text.Find(wxS("the format for this file is unknown")), wxNOT_FOUND) << log.text;
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(DocManagerTest, AFileThatCannotBeOpenedMakesNoDocumentAndSaysSo) {
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    EXPECT_EQ(manager.CreateDocument(PathOf("missing.qb"), wxDocManagerEx::kDocSilent), nullptr);
    EXPECT_EQ(manager.CreateDocument(PathOf("picture.png"), wxDocManagerEx::kDocSilent), nullptr);
    EXPECT_EQ(manager.GetDocumentCount(), 0u);
    EXPECT_EQ(manager.GetFileHistory().GetCount(), 0u);
}

TEST_F(DocManagerTest, SaveAsAddsTheDefaultExtensionAndACancelledChooserSavesNothing) {
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    wxString answer;
    wxString proposed;
    manager.SetFileChooser([&](bool save, const wxString&, const wxString& name) {
        EXPECT_TRUE(save);
        proposed = name;
        return answer;
    });
    ktDoc* document = manager.CreateDocument(wxString(), wxDocManagerEx::kDocNew);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(manager.SaveDocument(document, false));
    EXPECT_TRUE(proposed.EndsWith(wxS(".qb")));
    answer = PathOf("plain");
    EXPECT_TRUE(manager.SaveDocument(document, false));
    EXPECT_EQ(document->GetFilename(), PathOf("plain.qb"));
    EXPECT_TRUE(fs::exists(folder / "plain.qb"));
}

TEST_F(DocManagerTest, ACancelledSavePromptKeepsTheDocumentAndNoClosesWithoutSaving) {
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    ktDoc* first = manager.CreateDocument(wxString(), wxDocManagerEx::kDocNew);
    ktDoc* second = manager.CreateDocument(wxString(), wxDocManagerEx::kDocNew);
    ASSERT_TRUE(first && second);
    first->Modify(true);
    second->Modify(true);
    // The current (last) document is asked first: cancel keeps both.
    runner->answers = {wxCANCEL};
    EXPECT_FALSE(manager.CloseDocuments(false));
    EXPECT_EQ(manager.GetDocumentCount(), 2u);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_TRUE(runner->shown[0].message.Contains(wxS("save changes")));
    // No for both: both close, nothing is written.
    runner->answers = {wxNO, wxNO};
    EXPECT_TRUE(manager.CloseDocuments(false));
    EXPECT_EQ(manager.GetDocumentCount(), 0u);
    EXPECT_TRUE(fs::is_empty(folder));
}

// A user tells new documents apart by their names: in the tabs, the save prompt and the
// name Save As proposes.
TEST_F(DocManagerTest, NewDocumentsAreUnnamedThenNumberedAndANameComesFreeWhenItsDocumentCloses) {
    const wxString opened = PathOf("kept.qb");
    WriteDocumentFile(opened);
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    const auto newDocument = [&] { return manager.CreateDocument(wxString(), wxDocManagerEx::kDocNew); };
    ktDoc* first = newDocument();
    ktDoc* second = newDocument();
    // An opened file goes by its file's name and takes no number.
    ktDoc* file = manager.CreateDocument(opened, wxDocManagerEx::kDocSilent);
    ktDoc* third = newDocument();
    ASSERT_TRUE(first && second && file && third);
    EXPECT_EQ(first->GetUserReadableName(), wxS("unnamed"));
    EXPECT_EQ(second->GetUserReadableName(), wxS("unnamed 2"));
    EXPECT_EQ(file->GetUserReadableName(), wxS("kept.qb"));
    EXPECT_EQ(third->GetUserReadableName(), wxS("unnamed 3"));

    // Closing "unnamed 2" gives its name to the next new document.
    ASSERT_TRUE(manager.CloseDocument(second, true));
    ktDoc* again = newDocument();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetUserReadableName(), wxS("unnamed 2"));

    third->Modify(true);
    runner->answers = {wxCANCEL};
    EXPECT_FALSE(manager.CloseDocument(third, false));
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].message, wxS("Do you want to save changes to unnamed 3?"));

    wxString proposed;
    manager.SetFileChooser([&](bool, const wxString&, const wxString& name) {
        proposed = name;
        return wxString();
    });
    EXPECT_FALSE(manager.SaveDocument(third, false));
    EXPECT_EQ(proposed, wxS("unnamed 3.qb"));
    // Saved, the document goes by its file's name, and its old name is free again.
    manager.SetFileChooser([&](bool, const wxString&, const wxString&) { return PathOf("third"); });
    ASSERT_TRUE(manager.SaveDocument(third, false));
    EXPECT_EQ(third->GetUserReadableName(), wxS("third.qb"));
    ktDoc* fourth = newDocument();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetUserReadableName(), wxS("unnamed 3"));
}

TEST_F(DocManagerTest, TheWorkbookFlagFollowsTheDocuments) {
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    ktDoc* document = manager.CreateDocument(wxString(), wxDocManagerEx::kDocNew);
    manager.UpdateWorkbookModified();
    EXPECT_FALSE(manager.IsWorkbookModified());
    document->Modify(true);
    manager.UpdateWorkbookModified();
    EXPECT_TRUE(manager.IsWorkbookModified());
    document->Modify(false);
    manager.UpdateWorkbookModified();
    EXPECT_TRUE(manager.IsWorkbookModified());
    ASSERT_TRUE(manager.CloseDocuments(true));
    manager.UpdateWorkbookModified();
    EXPECT_FALSE(manager.IsWorkbookModified());
}

// A save clears the document's modified flag and may rename it: the workbook flag takes in
// the change first and follows a new name, while a cancelled or same-name save leaves it as
// the documents left it.
TEST_F(DocManagerTest, ASaveKeepsTheWorkbookFlagThatItsChangeOrItsNewNameSets) {
    WriteDocumentFile(PathOf("kept.qb"));
    const struct {
        const char* name;
        bool modified;
        bool saveAs;
        const char* chosen;  // what the chooser answers; empty: cancelled
        bool saved;
        bool workbookModified;
    } cases[] = {
        {"a changed figure saved under its name", true, false, "", true, true},
        {"an unchanged figure saved under its name", false, false, "", true, false},
        {"an unchanged figure saved under a new name", false, true, "renamed.qb", true, true},
        {"an unchanged figure saved as under its own name", false, true, "kept.qb", true, false},
        {"a Save As the user cancels", false, true, "", false, false},
        {"a changed figure's Save As the user cancels", true, true, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxDocManagerEx manager;
        manager.RegisterStandardTemplates(false);
        const wxString chosen = *c.chosen ? PathOf(c.chosen) : wxString();
        manager.SetFileChooser([&chosen](bool, const wxString&, const wxString&) { return chosen; });
        ktDoc* document = manager.CreateDocument(PathOf("kept.qb"), wxDocManagerEx::kDocSilent);
        ASSERT_NE(document, nullptr);
        manager.ClearWorkbookModified();
        document->Modify(c.modified);
        EXPECT_EQ(manager.SaveDocument(document, c.saveAs), c.saved);
        EXPECT_EQ(manager.IsWorkbookModified(), c.workbookModified);
    }
}

// The frame follows the current document's Undo and Redo through the listener.
TEST_F(DocManagerTest, TheListenerHearsOfTheCurrentDocumentAndItsHistoryOnly) {
    wxDocManagerEx manager;
    manager.RegisterStandardTemplates(false);
    int told = 0;
    manager.SetCurrentDocumentListener([&told] { ++told; });
    const auto addPointStep = [](ktDoc& document) {
        ktDoc::CommandScope step(&document, wxS("Add Point"));
        document.AddPoint(s_point(1.0, 2.0), HBReal(0.0));
        step.SetDiscard(false);
    };
    ktDoc* first = manager.CreateDocument(wxString(), wxDocManagerEx::kDocNew);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(told, 1);
    ktDoc* second = manager.CreateDocument(wxString(), wxDocManagerEx::kDocNew);
    ASSERT_EQ(manager.GetCurrentDocument(), second);
    EXPECT_EQ(told, 2);
    addPointStep(*second);
    EXPECT_GE(told, 3);
    EXPECT_TRUE(second->GetCommandProcessor()->GetUndoLabel().Contains(wxS("Add Point")));
    // A document that is not current changes nothing the frame shows.
    told = 0;
    addPointStep(*first);
    EXPECT_EQ(told, 0);
    ASSERT_TRUE(second->Undo());
    EXPECT_EQ(told, 1);
    // Closing tells, down to the last document.
    told = 0;
    ASSERT_TRUE(manager.CloseDocument(second, true));
    EXPECT_EQ(told, 1);
    ASSERT_TRUE(manager.CloseDocument(first, true));
    EXPECT_EQ(told, 2);
    EXPECT_EQ(manager.GetCurrentDocument(), nullptr);
    manager.SetCurrentDocumentListener(nullptr);
}

// What a file dropped on the window is taken for: only these names reach the document
// manager as figures; the picture extensions go into the current figure.
TEST(DroppedFileKind, GoesByTheExtensionInAnyLetterCase) {
    using Kind = ktDropTarget::Kind;
    const struct {
        const char* path;
        Kind kind;
    } cases[] = {
        {"/home/u/A.PNG", Kind::kPicture},   {"b.gif", Kind::kPicture},         {"c.Jpg", Kind::kPicture},
        {"d.bmp", Kind::kPicture},           {"e.TIFF", Kind::kPicture},        {"f.xml", Kind::kFigure},
        {"/a.b/g.XTW", Kind::kFigure},       {"h.qb", Kind::kFigure},           {"i.QBW", Kind::kFigure},
        {"photo.jpeg", Kind::kOther},        {"scan.tif", Kind::kOther},        {"notes.txt", Kind::kOther},
        {"README", Kind::kOther},            {"/a.png/README", Kind::kOther},   {"archive.xml.gz", Kind::kOther},
    };
    for (const auto& c : cases) EXPECT_EQ(ktDropTarget::Classify(wxString::FromUTF8(c.path)), c.kind) << c.path;
}

}  // namespace test_doc_manager
}  // namespace qb
