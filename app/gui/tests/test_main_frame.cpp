// The program started as it starts for a user, inside a virtual X server, with a
// configuration folder of its own: the frame with its tool bar, menus, tool panels and
// status line; the documents of the command line; shutting down and starting again.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/aui/auibook.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/display_support.h"
#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/program_environment.h"
#include "app/gui/tests/program_fixture.h"
#include "app/shell/app.h"
#include "app/shell/app_globals.h"
#include "app/shell/app_shell.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "app/shell/menu_tools.h"
#include "app/shell/tool_panel.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/angle_mode.h"
#include "doc/model/doc.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/view.h"
#include "ui/views/item_icons.h"

namespace qb {
namespace test_main_frame {

namespace fs = std::filesystem;

// This pointer exists so that its initialiser runs before main and registers the environment with
// GoogleTest, which calls its SetUp ahead of the first test and its TearDown after the last.
// GoogleTest owns the registered object, so it must not be deleted here.
const ::testing::Environment* const kMainFrameGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new gui_test::ProgramEnvironment("app_gui_tests", QB_TEST_RES_ZIP));

using gui_test::PumpFor;
using gui_test::PumpUntil;

// GetXRCID makes up a new id for a name it has not met instead of failing. A mistyped name
// therefore gives an id that no menu item or button has, and a check that expects a null item
// passes with it.
int CommandId(const char* name) { return wxXmlResource::GetXRCID(name); }

// Adds to the program fixture what the tests of a whole session need: closing the frame by its own
// close path, saving a document for the program to open, and reading back the configuration file a
// session left in the test's folder.
class MainFrameTest : public gui_test::ProgramFixture {
protected:
    // Closes the frame as the user does, then shuts the program down.
    void CloseAndStop() {
        // A frame that is already gone needs no closing, so only the shutdown remains.
        if (g_mainFrame) {
            // Close only starts the closing: wxWidgets deletes a top-level window later, from the
            // event loop. The events are therefore pumped until g_mainFrame is cleared. If a save
            // prompt vetoes the closing, the wait ends in a failed expectation, and Stop is still
            // reached because EXPECT does not return.
            g_mainFrame->Close();
            EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
        }
        Stop();
    }
    // An empty document saved under the name.
    void WriteDocument(const wxString& path) {
        // The tests write their documents before Start, so the file format is installed here and
        // not left to the program's own start.
        InstallDocumentFileFormat();
        ktDoc document;
        ASSERT_TRUE(document.OnSaveDocument(path));
    }
    // Gives the whole configuration file as text, or an empty string when it cannot be opened, so
    // a missing file shows up as failed Contains checks in the caller. Call it after the program
    // has stopped, when the session's state has been written.
    wxString ConfigText() const {
        wxFileInputStream input(wxString((folder / "config" / "quillaby" / "quillaby.conf").wstring()));
        if (!input.IsOk()) return wxString();
        wxString text;
        char buffer[4096];
        while (!input.Eof()) {
            input.Read(buffer, sizeof buffer);
            text += wxString::FromUTF8(buffer, input.LastRead());
        }
        return text;
    }

};

// Pins down the state that an empty configuration folder and no arguments lead to. The other tests
// build on it: they rely on which panels start hidden, on the select tool being pressed and on the
// one document that is already there.
TEST_F(MainFrameTest, AFreshStartShowsTheWholeFrameWithOneEmptyDocument) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetName(), wxS("ktFrame"));

    // Tool bar on top.
    const wxAuiPaneInfo& toolbar = frame->GetDockingManager().GetPane(ktFrame::kMainToolbarPane);
    ASSERT_TRUE(toolbar.IsOk());
    EXPECT_TRUE(toolbar.IsShown());
    EXPECT_TRUE(toolbar.IsToolbar());

    // Menus: tidy, without the items this platform or program does not offer, no test menu.
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->GetMenuCount(), 5u);
    EXPECT_FALSE(HasUntidySeparators(bar));
    // FindItem searches the submenus as well, so null means that the item was taken out of the
    // whole menu bar and not merely disabled or moved.
    for (const char* removed : {"SEND_TO_MATHEMATICA", "FILE_EXPORT_PDF"})
        EXPECT_EQ(bar->FindItem(CommandId(removed)), nullptr) << removed;
    // The program writes enhanced metafiles itself.
    EXPECT_NE(bar->FindItem(CommandId("FILE_EXPORT_EMF")), nullptr);
    EXPECT_EQ(bar->FindMenu(wxS("Test")), wxNOT_FOUND);
    EXPECT_NE(frame->FindItemInMenuBar(wxID_UNDO), nullptr);
    wxMenuItem* languages = bar->FindItem(CommandId("LANGUAGE_MENU"));
    ASSERT_NE(languages, nullptr);
    ASSERT_NE(languages->GetSubMenu(), nullptr);
    ASSERT_GE(languages->GetSubMenu()->GetMenuItemCount(), 1u);
    // With the test data as installed, English is the first entry, and it carries the check mark
    // although no language was ever stored.
    EXPECT_EQ(languages->GetSubMenu()->FindItemByPosition(0)->GetItemLabelText(), wxS("English"));
    EXPECT_TRUE(languages->GetSubMenu()->FindItemByPosition(0)->IsChecked());

    // Tool panels: six shown, "Calculate (Output)" and "Variables" hidden.
    for (const char* shown : {"Draw", "Constrain (Input)", "Annotate", "Construct", "Symbols", "Annotation Symbols"}) {
        // GetPane answers an unknown name with an empty pane info and not with an error, so IsOk
        // has to be asked along with IsShown to tell a missing panel from a real one.
        const wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(shown);
        EXPECT_TRUE(pane.IsOk() && pane.IsShown()) << shown;
    }
    for (const char* hidden : {"Calculate (Output)", "Variables"}) {
        const wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(hidden);
        EXPECT_TRUE(pane.IsOk() && !pane.IsShown()) << hidden;
    }
    // Six shown and two hidden panels make 6 + 2 = 8: a hidden panel has a width on record too.
    EXPECT_EQ(frame->GetPaneWidths().size(), 8u);
    ktToolPanel* drawing = frame->GetToolPanel(kDrawingToolPanelName);
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(drawing->GetRadioBox(), nullptr);
    EXPECT_EQ(drawing->GetRadioBox()->GetPressedId(), CommandId("EDIT_SELECT_MODE"));
    ktToolPanel* annotation = frame->GetToolPanel(kAnnotationToolPanelName);
    ASSERT_NE(annotation, nullptr);
    // The starting mode has its button in the drawing panel, so the annotation panel must show
    // none pressed.
    EXPECT_EQ(annotation->GetRadioBox()->GetPressedId(), wxID_NONE);

    // Status line: five fields and the angle choice.
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 5);
    wxChoice* angle = frame->GetAngleChoice();
    ASSERT_NE(angle, nullptr);
    ASSERT_EQ(angle->GetCount(), 2u);
    EXPECT_EQ(angle->GetString(0), wxS("Degrees"));
    EXPECT_EQ(angle->GetString(1), wxS("Radians"));
    EXPECT_EQ(angle->GetParent(), status);

    // One empty document on one page, its view current.
    wxDocManagerEx* manager = shell->GetDocManager();
    ASSERT_EQ(manager->GetDocumentCount(), 1u);
    EXPECT_TRUE(manager->GetCurrentDocument()->GetFilename().empty());
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 1u);
    ASSERT_NE(manager->GetCurrentView(), nullptr);
}

// The icon markup is the process's switch: a program started again in the same process
// (as every window test starts it) starts with the markup off, as a user's does.
TEST_F(MainFrameTest, IconMarkupIsOffAtEveryStart) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(IsIconMarkupOn());
    // ProcessEvent runs the handler before it returns, so the switch can be read on the next line
    // without pumping events.
    wxCommandEvent toggle(wxEVT_MENU, CommandId("VIEW_TOGGLE_MARKUP"));
    toggle.SetEventObject(g_mainFrame);
    g_mainFrame->GetEventHandler()->ProcessEvent(toggle);
    // An ASSERT, because the check after the second start proves nothing unless the markup was
    // really on before Stop.
    ASSERT_TRUE(IsIconMarkupOn()) << "View > Icon Markup turned the markup on";
    Stop();
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(IsIconMarkupOn()) << "the markup of the session before";
}

TEST_F(MainFrameTest, TheTestSwitchAddsTheTestMenuLast) {
    ktFrame* frame = Start({wxS("-t")});
    ASSERT_NE(frame, nullptr);
    wxMenuBar* bar = frame->GetMenuBar();
    // FindMenu ignores the mnemonic mark, so "Test" matches the title "&Test". Its result is a
    // zero-based index, hence the last menu is the count less one.
    EXPECT_EQ(bar->FindMenu(wxS("Test")), static_cast<int>(bar->GetMenuCount()) - 1);
    // Alt and a key open every menu of the bar, the Test menu too: each title has a
    // mnemonic of its own.
    std::map<wxString, wxString> titleOfMnemonic;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const wxString title = bar->GetMenuLabel(i);
        const int at = title.Find('&');
        // The second condition turns down a title that ends in "&", for which Mid would give an
        // empty mnemonic.
        ASSERT_TRUE(at != wxNOT_FOUND && static_cast<size_t>(at) + 1 < title.size()) << title << " has no mnemonic";
        // Lower case, because Alt does not tell "T" from "t". "&Test" has its mark at 0, so Mid(1,
        // 1) gives "T" and the key becomes "t".
        const wxString mnemonic = title.Mid(static_cast<size_t>(at) + 1, 1).Lower();
        // emplace leaves an existing entry alone and returns false in second, so on a clash the
        // map still holds the earlier title and the message can name both menus.
        EXPECT_TRUE(titleOfMnemonic.emplace(mnemonic, title).second)
            << title << " shares its mnemonic with " << titleOfMnemonic[mnemonic];
    }
    EXPECT_EQ(bar->GetMenuLabel(bar->GetMenuCount() - 1), wxS("&Test"));
}

TEST_F(MainFrameTest, NamedFilesOpenInOrderInsteadOfAnEmptyDocument) {
    // Both files must be on disk before Start, which opens them while it handles its arguments.
    WriteDocument(PathOf("first.qb"));
    WriteDocument(PathOf("second.qb"));
    // Relative to the folder the program started in.
    ktFrame* frame = Start({wxS("first.qb"), PathOf("second.qb")});
    ASSERT_NE(frame, nullptr);
    wxDocManagerEx* manager = shell->GetDocManager();
    const std::vector<ktDoc*> documents = manager->GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    // The first file was named without a folder, yet its document carries the full path, the same
    // form as the second one.
    EXPECT_EQ(documents[0]->GetFilename(), PathOf("first.qb"));
    EXPECT_EQ(documents[1]->GetFilename(), PathOf("second.qb"));
    ASSERT_EQ(frame->GetNotebook()->GetPageCount(), 2u);
    EXPECT_EQ(frame->GetNotebook()->GetPageText(0), wxS("first.qb"));
    EXPECT_EQ(frame->GetNotebook()->GetPageText(1), wxS("second.qb"));
}

// Runs two sessions on one configuration folder. The first changes the size, a panel and the angle
// mode and is closed properly; the file it leaves is checked, and then a second start without
// arguments must show the same state, which can only have come from that file.
TEST_F(MainFrameTest, ShuttingDownWritesTheStateAndTheNextStartRestoresTheFrame) {
    WriteDocument(PathOf("kept.qb"));
    ktFrame* frame = Start({PathOf("kept.qb")});
    ASSERT_NE(frame, nullptr);
    // A maximised frame would not keep the size given next, so it is restored first.
    frame->Maximize(false);
    ASSERT_TRUE(gui_test::PlaceAndSettle(*frame, wxRect(frame->GetPosition(), wxSize(900, 700))));
    // The size is read back and not taken to be 900 by 700, since the window manager has the last
    // word on it. The stored text and the second start are compared with this value.
    const wxSize size = frame->GetSize();
    EXPECT_TRUE(frame->ShowToolPane(CommandId("VIEW_TOOL_PANEL_SYMBOLS"), false));
    frame->GetAngleChoice()->SetSelection(1);
    // SetSelection changes the control without sending an event, so the event a user's choice
    // would cause is sent by hand. Its integer is the index of the entry: 1 is "Radians".
    wxCommandEvent choose(wxEVT_CHOICE, CommandId("ANGLE_MODE_CHANGE"));
    choose.SetInt(1);
    choose.SetEventObject(frame->GetAngleChoice());
    frame->GetAngleChoice()->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(GetAngleMode(), kRadiansAngleMode);
    // The stored text is read only after this call, because the state is written while the program
    // closes.
    CloseAndStop();

    const wxString stored = ConfigText();
    EXPECT_TRUE(stored.Contains(wxString::Format(wxS("Frame.Width=%d"), size.x))) << stored;
    EXPECT_TRUE(stored.Contains(wxString::Format(wxS("Frame.Height=%d"), size.y)));
    EXPECT_TRUE(stored.Contains(wxS("Frame.AngleMode=RADIANS")));
    EXPECT_TRUE(stored.Contains(wxS("file1=") + PathOf("kept.qb")));
    EXPECT_TRUE(stored.Contains(wxS("[Perspectives/Current2]")));
    EXPECT_TRUE(stored.Contains(wxS("[DP_00]")));

    // The next start: same size, the hidden panel still hidden, the angle mode and the
    // recent files back.
    frame = Start();
    // No file was named this time, so the recent file found below comes from the configuration and
    // not from the command line.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSize(), size);
    EXPECT_FALSE(frame->GetDockingManager().GetPane(wxS("Symbols")).IsShown());
    EXPECT_TRUE(frame->GetDockingManager().GetPane(wxS("Draw")).IsShown());
    EXPECT_EQ(frame->GetAngleChoice()->GetSelection(), 1);
    wxFileHistory& history = shell->GetDocManager()->GetFileHistory();
    ASSERT_EQ(history.GetCount(), 1u);
    EXPECT_EQ(history.GetHistoryFile(0), PathOf("kept.qb"));
    wxMenuItem* recent = frame->GetMenuBar()->FindItem(CommandId("RECENT_FILES"));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->GetSubMenu()->GetMenuItemCount(), 1u);
    // The tool panels keep the widths they have in this run.
    for (const auto& [name, width] : frame->GetPaneWidths())
        EXPECT_EQ(frame->GetDockingManager().GetPane(name).best_size.x, width) << name;
}

// A recent file that is gone since: choosing it says so in one message and takes it off
// the list; the document that is open stays.
TEST_F(MainFrameTest, ARecentFileThatIsGoneIsNamedAndTakenOffTheList) {
    WriteDocument(PathOf("gone.qb"));
    ktFrame* frame = Start({PathOf("gone.qb")});
    ASSERT_NE(frame, nullptr);
    wxFileHistory& history = Manager().GetFileHistory();
    // Opening the file from the command line has put it on the recent list, which gives the test
    // its entry to choose.
    ASSERT_EQ(history.GetCount(), 1u);
    // The file goes only after it was opened: the document stays open in the program while its
    // path leads nowhere.
    ASSERT_TRUE(wxRemoveFile(PathOf("gone.qb")));
    const std::size_t openBefore = Manager().GetDocuments().size();

    wxMenuItem* recent = frame->GetMenuBar()->FindItem(CommandId("RECENT_FILES"));
    ASSERT_NE(recent, nullptr);
    ASSERT_NE(recent->GetSubMenu(), nullptr);
    // wxID_FILE1 is the id of the first entry of a wxFileHistory menu, here the only one.
    recent->GetSubMenu()->SendEvent(wxID_FILE1);
    PumpFor(std::chrono::milliseconds(50));

    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_TRUE(runner->shown.front().message.Contains(PathOf("gone.qb"))) << runner->shown.front().message;
    EXPECT_EQ(history.GetCount(), 0u);
    EXPECT_EQ(Manager().GetDocuments().size(), openBefore);
}

TEST_F(MainFrameTest, TheToolPanelsShowTheCurrentMode) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    awxRadioButtonBox* drawing = frame->GetToolPanel(kDrawingToolPanelName)->GetRadioBox();
    awxRadioButtonBox* annotation = frame->GetToolPanel(kAnnotationToolPanelName)->GetRadioBox();
    // Sends one notice to both panels, as a mode change concerns both: the panel that owns the
    // mode's button presses it, and the other must release its own. With code 1 the value is a
    // mode, with code 0 the buttons are released, and other codes are ignored.
    const auto notify = [&](int code, int mode) {
        ktToolPanelNotice notice;
        notice.code = code;
        notice.value = mode;
        frame->NotifyToolPanel(kDrawingToolPanelName, notice);
        frame->NotifyToolPanel(kAnnotationToolPanelName, notice);
    };
    notify(1, 5);
    EXPECT_EQ(drawing->GetPressedId(), CommandId("DRAW_LINE_SEGMENT_MODE"));
    EXPECT_EQ(annotation->GetPressedId(), wxID_NONE);
    notify(1, kExpressionAnnotationModeId);
    EXPECT_EQ(drawing->GetPressedId(), wxID_NONE);
    EXPECT_EQ(annotation->GetPressedId(), CommandId("DRAW_EXPRESSION_ANNOTATION_MODE"));
    // Zero is a real mode, the select tool, and does not mean "no mode"; releasing the buttons has
    // a code of its own.
    notify(1, 0);
    EXPECT_EQ(drawing->GetPressedId(), CommandId("EDIT_SELECT_MODE"));
    notify(1, 1);  // the drag mode has no button
    EXPECT_EQ(drawing->GetPressedId(), wxID_NONE);
    notify(1, 4);
    notify(0, 0);
    EXPECT_EQ(drawing->GetPressedId(), wxID_NONE);
    notify(7, 4);  // unknown kinds change nothing
    EXPECT_EQ(drawing->GetPressedId(), wxID_NONE);
}

TEST_F(MainFrameTest, PanelCommandsFindTheirPanesWhateverTheMenuSays) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    wxMenuItem* item = frame->GetMenuBar()->FindItem(CommandId("VIEW_TOOL_PANEL_CALCULATIONS"));
    ASSERT_NE(item, nullptr);
    // A translated label must not matter.
    item->SetItemLabel(wxS("Berechnen (Ausgabe)"));
    wxCommandEvent show(wxEVT_MENU, CommandId("VIEW_TOOL_PANEL_CALCULATIONS"));
    // The integer stands for the check state the menu item would have after the click: 1 shows the
    // panel and 0 hides it. "Calculate (Output)" starts hidden and "Draw" starts shown, so both
    // commands have to change something to pass.
    show.SetInt(1);
    frame->GetEventHandler()->ProcessEvent(show);
    EXPECT_TRUE(frame->GetDockingManager().GetPane(wxS("Calculate (Output)")).IsShown());
    wxCommandEvent hide(wxEVT_MENU, CommandId("VIEW_TOOL_PANEL_DRAWING"));
    hide.SetInt(0);
    frame->GetEventHandler()->ProcessEvent(hide);
    EXPECT_FALSE(frame->GetDockingManager().GetPane(wxS("Draw")).IsShown());
}

TEST_F(MainFrameTest, ACancelledSavePromptKeepsTheFrameOpen) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    wxDocManagerEx* manager = shell->GetDocManager();
    ASSERT_NE(manager->CreateDocument(wxString(), wxDocManagerEx::kDocNew), nullptr);
    // Index 0 is the empty document from the start and index 1 the one just created. Only a
    // modified document makes the program ask about saving.
    manager->GetDocuments()[1]->Modify(true);
    // The runner gives these answers in place of a dialog, so the prompt does not wait for a user.
    runner->answers = {wxCANCEL};
    frame->Close();
    // The frame would be deleted from the event loop, so events are pumped before the test
    // concludes that it stayed.
    PumpFor(std::chrono::milliseconds(100));
    ASSERT_EQ(g_mainFrame, frame);
    // Cancelling keeps both documents, the unmodified one included, and not just the one that was
    // asked about.
    EXPECT_EQ(manager->GetDocumentCount(), 2u);
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 2u);
    // The document is still modified, so closing asks again; "No" drops the changes and lets
    // CloseAndStop finish.
    runner->answers = {wxNO};
    CloseAndStop();
    EXPECT_EQ(g_mainFrame, nullptr);
}

TEST_F(MainFrameTest, ANotebookTabsCloseButtonClosesItsDocument) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    wxDocManagerEx* manager = shell->GetDocManager();
    ASSERT_NE(manager->CreateDocument(wxString(), wxDocManagerEx::kDocNew), nullptr);
    ASSERT_EQ(frame->GetNotebook()->GetPageCount(), 2u);
    ktDoc* second = manager->GetDocuments()[1];
    second->Modify(true);
    wxAuiNotebook* notebook = frame->GetNotebook();
    // Sends the event that the close button of the selected tab causes. The selection is read at
    // each call, and it is the new document's page, since creating a document brings its page to
    // the front.
    const auto pressClose = [&] {
        wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, notebook->GetId());
        close.SetSelection(notebook->GetSelection());
        close.SetEventObject(notebook);
        notebook->GetEventHandler()->ProcessEvent(close);
        PumpFor(std::chrono::milliseconds(50));
    };
    runner->answers = {wxCANCEL};
    pressClose();
    EXPECT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(manager->GetDocumentCount(), 2u);
    runner->answers = {wxNO};
    pressClose();
    EXPECT_EQ(notebook->GetPageCount(), 1u);
    ASSERT_EQ(manager->GetDocumentCount(), 1u);
    // The closed document may be destroyed by now, so its pointer is only compared and must not be
    // dereferenced.
    EXPECT_NE(manager->GetDocuments()[0], second);
}

// A language whose two catalogues are installed is offered, and the stored one is used:
// its menu item is checked, the texts are translated, and numbers keep the decimal point.
TEST_F(MainFrameTest, AnInstalledLanguageIsListedCheckedAndUsed) {
    wxString dataDir;
    wxGetEnv(wxS("QB_DATA_DIR"), &dataDir);
    const fs::path data = folder / "data";
    fs::create_directories(data / "locale" / "de");
    // "xx" is no language code wxWidgets knows. It gets the same two catalogues as "de", so if it
    // is left out of the menu, that is not for want of a file.
    fs::create_directories(data / "locale" / "xx");
    // QB_DATA_DIR will point the program at this folder for all its data, so the resources have to
    // be here beside the catalogues.
    fs::copy_file(std::string(QB_TEST_RES_ZIP), data / "res.zip");
    const fs::path po = folder / "de.po";
    {
        // The inner block closes the file, so its text is fully on disk before msgfmt reads it.
        // The entry with the empty msgid is the gettext header, which states the character set.
        wxFFile file(wxString(po.wstring()), wxS("w"));
        file.Write(wxS("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                       "msgid \"Degrees\"\nmsgstr \"Grad\"\n"));
    }
    for (const char* language : {"de", "xx"}) {
        for (const char* catalog : {"TK.mo", "wx.mo"}) {
            // Runs the gettext tool msgfmt, which must be on the PATH. The quotes keep a folder
            // name with spaces in one piece.
            const std::string command = "msgfmt -o '" + (data / "locale" / language / catalog).string() + "' '" +
                                        po.string() + "'";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
    }
    {
        // The program has not run in this test yet, so its configuration folder is made by hand.
        // The language is stored as the number of the wxLanguage constant.
        fs::create_directories(folder / "config" / "quillaby");
        wxFFile config(wxString((folder / "config" / "quillaby" / "quillaby.conf").wstring()), wxS("w"));
        config.Write(wxString::Format(wxS("Locale=%d\n"), static_cast<int>(wxLANGUAGE_GERMAN)));
    }
    wxSetEnv(wxS("QB_DATA_DIR"), wxString(data.wstring()));
    ktFrame* frame = Start();
    // Put back before the ASSERT, which would otherwise leave the test early with the variable
    // still pointing at this test's folder.
    wxSetEnv(wxS("QB_DATA_DIR"), dataDir);
    ASSERT_NE(frame, nullptr);
    wxMenu* languages = frame->GetMenuBar()->FindItem(CommandId("LANGUAGE_MENU"))->GetSubMenu();
    // English, which needs no catalogue, and German make two; "xx" is not listed.
    ASSERT_EQ(languages->GetMenuItemCount(), 2u);
    EXPECT_EQ(languages->FindItemByPosition(0)->GetItemLabelText(), wxS("English"));
    EXPECT_EQ(languages->FindItemByPosition(0)->GetId(), CommandId("LANGUAGE_01"));
    EXPECT_EQ(languages->FindItemByPosition(1)->GetItemLabelText(), wxS("German"));
    EXPECT_EQ(languages->FindItemByPosition(1)->GetId(), CommandId("LANGUAGE_02"));
    EXPECT_TRUE(languages->FindItemByPosition(1)->IsChecked());
    EXPECT_EQ(frame->GetAngleChoice()->GetString(0), wxS("Grad"));
    // German writes 2,5. The point shows that only the texts follow the language, while number
    // formatting stays as it was.
    EXPECT_EQ(wxString::Format(wxS("%.1f"), 2.5), wxS("2.5"));
}

}  // namespace test_main_frame
}  // namespace qb
