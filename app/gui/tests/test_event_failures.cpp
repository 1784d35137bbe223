// The program under failure, started as a user starts it: a command that throws leaves
// the program running with its figure back in its last good state and a copy kept for
// recovery, which the next start offers; a file that does not open gives one message and
// leaves the open figure and the window as they were.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/program_fixture.h"
#include "app/shell/app_globals.h"
#include "app/shell/app_shell.h"
#include "app/shell/doc_manager.h"
#include "app/shell/event_failure.h"
#include "app/shell/frame.h"
#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "engine/expr/algebra_exception.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {
namespace test_event_failures {

namespace fs = std::filesystem;

using gui_test::PumpFor;
using gui_test::PumpUntil;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t ItemCount(ktDoc& document) { return document.GetItemSet()->DrawOrder().Items().size(); }

class EventFailureTest : public gui_test::ProgramFixture {
protected:
    fs::path RecoveryFolder() const { return folder / "config" / "quillaby" / "recovery"; }
    std::size_t RecoveryFileCount() const {
        if (!fs::exists(RecoveryFolder())) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(RecoveryFolder()), fs::directory_iterator()));
    }

    // A command of the File menu that adds a point inside a step and then throws, sent
    // the way the menu sends its commands.
    void ChooseThrowingCommand(ktDoc& document, std::function<void()> fail) {
        wxMenuBar* bar = g_mainFrame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        wxMenu* file = bar->GetMenu(0);
        const int id = wxWindow::NewControlId();
        file->Append(id, wxS("Break Something"));
        g_mainFrame->Bind(
            wxEVT_MENU,
            [&document, fail](wxCommandEvent&) {
                ktDoc::CommandScope step(&document, wxS("Add Point"));
                document.AddPoint(s_point(HBReal(5.0), HBReal(5.0)), HBReal(0.0));
                step.SetDiscard(false);
                fail();
            },
            id);
        file->SendEvent(id);
        PumpFor(std::chrono::milliseconds(100));
    }

};

TEST_F(EventFailureTest, AThrowingCommandLeavesTheFigureRevertedAndACopyThatTheNextStartReopens) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ktDoc* document = Manager().GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    document->AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
    document->AddPoint(s_point(HBReal(4.0), HBReal(2.0)), HBReal(0.0));
    ASSERT_TRUE(document->IsModified());
    const std::size_t drawn = ItemCount(*document);
    ASSERT_GT(drawn, 0u);

    ChooseThrowingCommand(*document, [] { throw std::runtime_error("vector::_M_range_check: __n >= size()"); });

    // The program lives, with its frame, its document and the figure as before the command.
    ASSERT_EQ(g_mainFrame, frame);
    EXPECT_TRUE(frame->IsShown());
    ASSERT_EQ(Manager().GetDocumentCount(), 1u);
    EXPECT_EQ(Manager().GetCurrentDocument(), document);
    EXPECT_EQ(ItemCount(*document), drawn);
    EXPECT_EQ(document->GetCommandDepth(), 0);
    EXPECT_EQ(document->GetUpdateHolds(), 0);
    // One message that names the command and what was done, never the library's text.
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].message.ToStdString(),
              "The command \"Add Point\" could not be completed because of an unexpected error. The figure "
              "\"unnamed\" was returned to its state before the command.\n\nA copy of every figure with unsaved "
              "changes was saved for recovery; if the program ends before you save them, the next start offers "
              "to reopen the copies.");
    EXPECT_EQ(runner->shown[0].caption, wxS("Quillaby"));
    EXPECT_TRUE(runner->shown[0].style & wxICON_ERROR);
    EXPECT_FALSE(IsFailureMessagePending());
    const wxString copy = Manager().GetRecoveryFiles().GetCopyPath(*document);
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(wxFileExists(copy));
    EXPECT_EQ(wxFileName(copy).GetPath(), wxString(RecoveryFolder().wstring()));

    // The program goes on: the next command works, and undo steps over the failed one.
    wxMenuItem* newItem = frame->GetMenuBar()->FindItem(wxID_NEW);
    ASSERT_NE(newItem, nullptr);
    newItem->GetMenu()->SendEvent(wxID_NEW);
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(Manager().GetDocumentCount(), 2u);
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 2u);
    ASSERT_TRUE(document->Undo());
    EXPECT_LT(ItemCount(*document), drawn);
    ASSERT_TRUE(document->Redo());
    EXPECT_EQ(ItemCount(*document), drawn);

    // Ended without asking: the copy stays, and the next start offers it.
    Stop();
    EXPECT_EQ(RecoveryFileCount(), 2u) << "the copy and the name of its file";
    runner->shown.clear();
    runner->answers = {wxYES};
    frame = Start();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].message.ToStdString(),
              "After an internal error, copies were kept of figures whose changes were not saved:\n"
              "    a figure that was never saved\n\nDo you want to reopen them? If not, the copies are deleted.");
    EXPECT_TRUE(runner->shown[0].style & wxYES_NO);
    // The copy takes the place of the empty document: unnamed and modified, so that
    // Save asks for a name.
    ASSERT_EQ(Manager().GetDocumentCount(), 1u);
    ktDoc* recovered = Manager().GetCurrentDocument();
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(ItemCount(*recovered), drawn);
    EXPECT_TRUE(recovered->GetFilename().empty());
    EXPECT_TRUE(recovered->IsModified());
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(RecoveryFileCount(), 0u);
    EXPECT_EQ(Manager().GetFileHistory().GetCount(), 0u) << "the copy's name is no file of the user's";
}

TEST_F(EventFailureTest, ASavedFigureComesBackUnderItsNameAndItsFileIsNeverWritten) {
    {
        InstallDocumentFileFormat();
        ktDoc saved;
        saved.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        ASSERT_TRUE(saved.OnSaveDocument(PathOf("kept.qb")));
    }
    const std::string onDisk = ReadBytes(folder / "kept.qb");
    Start({PathOf("kept.qb")});
    ktDoc* document = Manager().GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    document->AddPoint(s_point(HBReal(3.0), HBReal(0.0)), HBReal(0.0));
    const std::size_t drawn = ItemCount(*document);

    // One of the program's own errors is named with its text.
    ChooseThrowingCommand(*document, [] { throw AlgebraException("the expansion is too large"); });
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_TRUE(runner->shown[0].message.StartsWith(
        wxS("The command \"Add Point\" could not be completed because of an internal error (the expansion is too "
            "large). The figure \"kept.qb\" was returned to its state before the command.")))
        << runner->shown[0].message;
    EXPECT_EQ(ItemCount(*document), drawn);
    EXPECT_EQ(ReadBytes(folder / "kept.qb"), onDisk);

    Stop();
    runner->shown.clear();
    runner->answers = {wxYES};
    Start();
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_TRUE(runner->shown[0].message.Contains(wxS("\n    kept.qb\n")));
    ASSERT_EQ(Manager().GetDocumentCount(), 1u);
    ktDoc* recovered = Manager().GetCurrentDocument();
    EXPECT_EQ(recovered->GetFilename(), PathOf("kept.qb"));
    EXPECT_TRUE(recovered->IsModified());
    EXPECT_EQ(ItemCount(*recovered), drawn);
    EXPECT_EQ(ReadBytes(folder / "kept.qb"), onDisk);

    // Saved, the figure needs no copy any more, and nothing is offered next time.
    ASSERT_TRUE(Manager().SaveDocument(recovered, false));
    EXPECT_FALSE(recovered->IsModified());
    Stop();
    runner->shown.clear();
    Start();
    EXPECT_TRUE(runner->shown.empty());
    ASSERT_EQ(Manager().GetDocumentCount(), 1u);
}

TEST_F(EventFailureTest, DeclinedCopiesAreDeletedAndAnEmptyFigureTakesTheirPlace) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ktDoc* document = Manager().GetCurrentDocument();
    document->AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
    ChooseThrowingCommand(*document, [] { throw std::bad_alloc(); });
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_TRUE(runner->shown[0].message.StartsWith(
        wxS("The command \"Add Point\" could not be completed because of a lack of memory.")));
    ASSERT_EQ(RecoveryFileCount(), 2u);

    Stop();
    runner->shown.clear();
    runner->answers = {wxNO};
    Start();
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(RecoveryFileCount(), 0u);
    ASSERT_EQ(Manager().GetDocumentCount(), 1u);
    EXPECT_EQ(ItemCount(*Manager().GetCurrentDocument()), 0u) << "a new, empty figure";
}

// A failure thrown where it cannot leave (the end of a step or a hold, inside a
// destructor) is kept by the document and handled when the handler ends.
TEST_F(EventFailureTest, AFailureTheDocumentKeptIsHandledWhenTheHandlerEnds) {
    ASSERT_NE(Start(), nullptr);
    ktDoc* document = Manager().GetCurrentDocument();
    document->AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
    const std::size_t drawn = ItemCount(*document);
    ChooseThrowingCommand(*document, [document] {
        document->KeepFailure(std::make_exception_ptr(AlgebraException("the solve ran out of steps")));
    });
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_TRUE(runner->shown[0].message.StartsWith(
        wxS("The command \"Add Point\" could not be completed because of an internal error (the solve ran out of "
            "steps). The figure \"unnamed\" was returned to its state before the command.")))
        << runner->shown[0].message;
    EXPECT_EQ(ItemCount(*document), drawn);
    EXPECT_FALSE(document->TakeKeptFailure());
}

// A deferred call runs outside any event handler: its exception is caught as well, the
// calls still waiting run, and one message tells of it.
TEST_F(EventFailureTest, AThrowingDeferredCallIsCaughtAndTheCallsAfterItStillRun) {
    ASSERT_NE(Start(), nullptr);
    ktDoc* document = Manager().GetCurrentDocument();
    document->AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
    const std::size_t drawn = ItemCount(*document);
    bool laterCallRan = false;
    wxTheApp->CallAfter([] { throw std::logic_error("basic_string::_M_construct null not valid"); });
    wxTheApp->CallAfter([&laterCallRan] { laterCallRan = true; });
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(laterCallRan);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_TRUE(runner->shown[0].message.StartsWith(
        wxS("The last action could not be completed because of an unexpected error.\n\nA copy of every figure")))
        << runner->shown[0].message;
    EXPECT_EQ(ItemCount(*document), drawn);
    EXPECT_EQ(RecoveryFileCount(), 2u);

    // The same failure at once again (as a drawing that fails in every paint would) is
    // not told again: the user can go on and save.
    wxTheApp->CallAfter([] { throw std::logic_error("basic_string::_M_construct null not valid"); });
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(runner->shown.size(), 1u);
}

// A file that does not open, chosen in the Open dialog: one message naming it and the
// reason; no page is added and the open figure stays as it was.
TEST_F(EventFailureTest, OpeningAFileThatIsNoDocumentShowsOneMessageAndChangesNothing) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ktDoc* document = Manager().GetCurrentDocument();
    document->AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
    const std::size_t drawn = ItemCount(*document);
    for (const char* name : {"letter.qb", "empty.qb"}) {
        SCOPED_TRACE(name);
        {
            std::ofstream out(folder / name, std::ios::binary);
            if (std::string(name) == "letter.qb") out << "Dear reader,\nthis is no figure.\n";
        }
        runner->shown.clear();
        const wxString path = PathOf(name);
        Manager().SetFileChooser([path](bool, const wxString&, const wxString&) { return path; });
        wxMenuItem* open = frame->GetMenuBar()->FindItem(wxID_OPEN);
        ASSERT_NE(open, nullptr);
        open->GetMenu()->SendEvent(wxID_OPEN);
        PumpFor(std::chrono::milliseconds(100));
        ASSERT_EQ(runner->shown.size(), 1u);
        EXPECT_TRUE(runner->shown[0].message.StartsWith(wxS("The file \"") +
                                                        wxString::FromUTF8(name) + wxS("\" ")))
            << runner->shown[0].message;
        EXPECT_EQ(Manager().GetDocumentCount(), 1u);
        EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 1u);
        EXPECT_EQ(Manager().GetCurrentDocument(), document);
        EXPECT_EQ(ItemCount(*document), drawn);
        EXPECT_TRUE(document->GetFilename().empty());
        EXPECT_EQ(Manager().GetFileHistory().GetCount(), 0u);
    }
}

// A file that opens with parts left out: after File > Open one warning tells what was
// left out, in the program's sentences, and the figure read is shown.
TEST_F(EventFailureTest, OpeningADamagedFileWarnsWhatWasLeftOut) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const std::string text =
        "<?xml version=\"1.0\"?><kt app=\"Quillaby\"><document name=\"damaged.qb\">"
        "<point id=\"1\" x=\"0\" y=\"1e400\"/><line_segment id=\"5\" pt1=\"1\" pt2=\"9\"/>"
        "</document></kt>";
    {
        // Compressed as the program saves documents.
        std::vector<unsigned char> packed(compressBound(static_cast<uLong>(text.size())));
        uLongf size = static_cast<uLongf>(packed.size());
        ASSERT_EQ(compress(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                           static_cast<uLong>(text.size())),
                  Z_OK);
        std::ofstream out(folder / "damaged.qb", std::ios::binary);
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(size));
    }
    runner->shown.clear();
    const wxString path = PathOf("damaged.qb");
    Manager().SetFileChooser([path](bool, const wxString&, const wxString&) { return path; });
    frame->GetMenuBar()->FindItem(wxID_OPEN)->GetMenu()->SendEvent(wxID_OPEN);
    PumpFor(std::chrono::milliseconds(100));
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].message, wxS("Parts of \"damaged.qb\" could not be read as written:\n"
                                            "1 item referred to objects that do not exist and was left out.\n"
                                            "1 coordinate was not a number and was set to 0."));
    EXPECT_NE(runner->shown[0].style & wxICON_WARNING, 0);
    ktDoc* opened = Manager().GetCurrentDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetFilename(), path);
    EXPECT_EQ(ItemCount(*opened), 2u);  // the point and its label
}

// Saving over a read-only file asks first: No leaves the file as it was, Yes replaces it
// and it stays read-only.
TEST_F(EventFailureTest, SavingOverAReadOnlyFileAsksFirst) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ktDoc* document = Manager().GetCurrentDocument();
    document->AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
    const wxString path = PathOf("locked.qb");
    Manager().SetFileChooser([path](bool, const wxString&, const wxString&) { return path; });
    {
        std::ofstream out(folder / "locked.qb", std::ios::binary);
        out << "old";
    }
    std::filesystem::permissions(folder / "locked.qb", std::filesystem::perms(0444));
    for (const int answer : {wxNO, wxYES}) {
        SCOPED_TRACE(answer);
        runner->shown.clear();
        runner->answers.push_back(answer);
        frame->GetMenuBar()->FindItem(wxID_SAVEAS)->GetMenu()->SendEvent(wxID_SAVEAS);
        PumpFor(std::chrono::milliseconds(100));
        ASSERT_EQ(runner->shown.size(), 1u);
        EXPECT_EQ(runner->shown[0].message,
                  wxS("The file \"locked.qb\" is read-only. Do you want to replace it anyway?"));
        std::ifstream in(folder / "locked.qb", std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content == "old", answer == wxNO);
        EXPECT_EQ(std::filesystem::status(folder / "locked.qb").permissions(), std::filesystem::perms(0444));
    }
}

}  // namespace test_event_failures
}  // namespace qb
