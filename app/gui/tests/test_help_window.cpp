// The Help menu in the started program: the user manual opens in the help window at its
// contents, at its index and ready for a search, with pictures of each for review; help
// on a tool opens the manual at the tool's own place; without the book the user is told
// why nothing opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <wx/accel.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "app/gui/tests/display_support.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/help_controller.h"
#include "doc/items/display/config_ex.h"

namespace qb::gui_test {
namespace {

namespace fs = std::filesystem;

// The parts of the help window a test looks at.
struct HelpWindowParts {
    wxHtmlHelpWindow* window = nullptr;
    wxNotebook* navigation = nullptr;

    explicit HelpWindowParts(wxHtmlHelpController& help) : window(help.GetHelpWindow()) {
        if (window) navigation = dynamic_cast<wxNotebook*>(window->FindWindow(wxID_HTML_NOTEBOOK));
    }
    template <class Control>
    Control* Find(int id) const {
        return window ? dynamic_cast<Control*>(window->FindWindow(id)) : nullptr;
    }
    // Whether the navigation shows the page that holds the control.
    bool Shows(int controlId) const {
        wxWindow* control = window ? window->FindWindow(controlId) : nullptr;
        if (navigation == nullptr || control == nullptr) return false;
        while (control->GetParent() && control->GetParent() != navigation) control = control->GetParent();
        return navigation->GetCurrentPage() == control;
    }
    wxString OpenedPage() const { return window ? window->GetHtmlWindow()->GetOpenedPage() : wxString(); }
    wxString OpenedAnchor() const { return window ? window->GetHtmlWindow()->GetOpenedAnchor() : wxString(); }
    void Press(int buttonId) const {
        auto* button = Find<wxButton>(buttonId);
        ASSERT_NE(button, nullptr);
        wxCommandEvent pressed(wxEVT_BUTTON, buttonId);
        pressed.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(pressed);
        PumpFor(std::chrono::milliseconds(50));
    }
};

class HelpWindowTest : public WindowRoadFixture {
protected:
    void TearDown() override {
        WindowRoadFixture::TearDown();
        if (!savedDataFolder_.empty()) wxSetEnv(wxS("QB_DATA_DIR"), savedDataFolder_);
    }
    wxHtmlHelpController& Help() { return *g_mainFrame->GetHelpController(); }
    // The help window brought to the front and pictured as <name>.png for review.
    void Picture(const std::string& name) {
        ASSERT_NE(Help().GetFrame(), nullptr);
        Help().GetFrame()->Raise();
        PumpFor(std::chrono::milliseconds(250));
        wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(SaveScreenPicture("app-gui/" + name + ".png")) << name;
    }
    // The program's data from a folder of this test: the build's res.zip, and a help book
    // of the given files when there are any.
    void UseDataFolder(const std::vector<std::pair<std::string, std::string>>& bookFiles) {
        const fs::path data = folder / "data_with_book";
        fs::create_directories(data);
        fs::copy_file(std::string(QB_TEST_RES_ZIP), data / "res.zip", fs::copy_options::overwrite_existing);
        if (!bookFiles.empty()) {
            wxFFileOutputStream file(wxString((data / "help.zip").wstring()));
            wxZipOutputStream zip(file);
            for (const auto& [name, text] : bookFiles) {
                zip.PutNextEntry(wxString::FromUTF8(name.c_str()));
                zip.Write(text.data(), text.size());
            }
        }
        wxGetEnv(wxS("QB_DATA_DIR"), &savedDataFolder_);
        wxSetEnv(wxS("QB_DATA_DIR"), wxString(data.wstring()));
    }
    // Moves the pointer to the screen point and asks for help on what is under it.
    void HelpOnToolAt(const wxPoint& screen) {
        if (Help().GetFrame()) Help().GetFrame()->Close(true);
        PumpFor(std::chrono::milliseconds(50));
        wxUIActionSimulator().MouseMove(screen);
        PumpUntil([&screen] { return wxGetMousePosition() == screen; }, std::chrono::seconds(5));
        Choose("wxID_HELP_CONTEXT");
        PumpFor(std::chrono::milliseconds(100));
    }

private:
    wxString savedDataFolder_;
};

// The book the build packed: Help > Contents (also F1), Help > Index and Help > Search
// open one help window at the matching page of its navigation.
TEST_F(HelpWindowTest, TheHelpMenuOpensTheBookAtItsContentsIndexAndSearch) {
    ASSERT_NE(StartWithTriangle(), nullptr);
    std::unique_ptr<wxAcceleratorEntry> accelerator(
        g_mainFrame->GetMenuBar()->FindItem(wxID_HELP_CONTENTS)->GetAccel());
    ASSERT_NE(accelerator, nullptr);
    EXPECT_EQ(accelerator->GetKeyCode(), WXK_F1);
    EXPECT_EQ(ktDrawView::GetHelpController(), g_mainFrame->GetHelpController()) << "the views reach the frame's";

    Choose("wxID_HELP_CONTENTS");
    ASSERT_NE(Help().GetFrame(), nullptr) << "the help window opened";
    EXPECT_TRUE(Help().GetFrame()->IsShown());
    HelpWindowParts parts(Help());
    EXPECT_TRUE(parts.Shows(wxID_HTML_TREECTRL));
    auto* contents = parts.Find<wxTreeCtrl>(wxID_HTML_TREECTRL);
    ASSERT_NE(contents, nullptr);
    // The book's own entry and at least one page, each in the tree.
    ASSERT_GE(Help().GetHelpData()->GetContentsArray().size(), 2u);
    EXPECT_EQ(contents->GetCount(), Help().GetHelpData()->GetContentsArray().size());
    const wxString startPage = Help().GetHelpData()->GetBookRecArray()[0].GetStart();
    EXPECT_TRUE(parts.OpenedPage().EndsWith(wxS(":") + startPage)) << parts.OpenedPage() << " is the start page";
    Picture("help-contents");

    Choose("HELP_INDEX");
    EXPECT_EQ(Help().GetHelpWindow(), parts.window) << "the same window";
    EXPECT_TRUE(parts.Shows(wxID_HTML_INDEXLIST));
    auto* index = parts.Find<wxListBox>(wxID_HTML_INDEXLIST);
    ASSERT_NE(index, nullptr);
    // A long index starts empty, waiting for a word; "Show all" lists it.
    if (index->IsEmpty()) parts.Press(wxID_HTML_INDEXBUTTONALL);
    EXPECT_GT(index->GetCount(), 0u);
    Picture("help-index");

    Choose("HELP_SEARCH");
    EXPECT_TRUE(parts.Shows(wxID_HTML_SEARCHLIST));
    auto* words = parts.Find<wxTextCtrl>(wxID_HTML_SEARCHTEXT);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(wxWindow::FindFocus(), words) << "ready for typing";
    words->SetValue(wxS("Quillaby"));
    parts.Press(wxID_HTML_SEARCHBUTTON);
    auto* found = parts.Find<wxListBox>(wxID_HTML_SEARCHLIST);
    ASSERT_NE(found, nullptr);
    EXPECT_GT(found->GetCount(), 0u) << "pages that name the program";
    Picture("help-search");

    // The window's place and fonts are kept under /Help when it closes.
    Help().GetFrame()->Close(true);
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(Help().GetFrame(), nullptr);
    EXPECT_TRUE(wxConfigEx::Get(false)->HasEntry(wxS("/Help/hcW")));
}

const char* const kTestBookProject =
    "[OPTIONS]\nContents file=contents.hhc\nIndex file=index.hhk\nDefault topic=start.html\nTitle=Test Book\n";
const char* const kTestBookContents =
    "<html><body><ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Start\">"
    "<param name=\"Local\" value=\"start.html\"></object></ul></body></html>";
const char* const kTestBookIndex =
    "<html><body><ul>"
    "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Point tool\">"
    "<param name=\"Local\" value=\"tools.html#DRAW_POINT_MODE\"></object>"
    "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Select tool\">"
    "<param name=\"Local\" value=\"tools.html#EDIT_SELECT_MODE\"></object>"
    "</ul></body></html>";
const char* const kTestBookTools =
    "<html><body><h1>Tools</h1><a name=\"EDIT_SELECT_MODE\"></a><h2>Select</h2><p>Selects.</p>"
    "<a name=\"DRAW_POINT_MODE\"></a><h2>Point</h2><p>Places points.</p></body></html>";

// Help on Tool opens the page of the tool under the pointer at its anchor, a tool of a
// panel or of the tool bar alike; over anything else, or a tool the book does not name,
// it opens the contents.
TEST_F(HelpWindowTest, HelpOnToolOpensThePageOfTheToolUnderThePointer) {
    UseDataFolder({{"book.hhp", kTestBookProject},
                   {"contents.hhc", kTestBookContents},
                   {"index.hhk", kTestBookIndex},
                   {"start.html", "<html><body><h1>Start</h1></body></html>"},
                   {"tools.html", kTestBookTools}});
    ASSERT_NE(StartWithTriangle(), nullptr);
    // The tools' places are read once, for all the cases: the frame must have them already.
    ASSERT_TRUE(AwaitPlaced(*g_mainFrame));
    const auto centreOf = [](wxWindow* window) {
        return window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
    };
    wxWindow* pointButton = wxWindow::FindWindowById(wxXmlResource::GetXRCID("DRAW_POINT_MODE"), g_mainFrame);
    wxWindow* segmentButton = wxWindow::FindWindowById(wxXmlResource::GetXRCID("DRAW_LINE_SEGMENT_MODE"), g_mainFrame);
    wxAuiToolBar* bar = g_mainFrame->GetMainToolBar();
    ASSERT_NE(pointButton, nullptr);
    ASSERT_NE(segmentButton, nullptr);
    ASSERT_NE(bar, nullptr);
    const wxRect selectTool = bar->GetToolRect(wxXmlResource::GetXRCID("EDIT_SELECT_MODE"));
    ASSERT_FALSE(selectTool.IsEmpty());

    const struct {
        const char* where;
        wxPoint screen;
        const char* page;
        const char* anchor;
    } cases[] = {
        {"the Draw panel's point button", centreOf(pointButton), "tools.html", "DRAW_POINT_MODE"},
        {"the tool bar's select tool", bar->ClientToScreen(selectTool.GetPosition() + selectTool.GetSize() / 2),
         "tools.html", "EDIT_SELECT_MODE"},
        {"the segment button, which the book does not name", centreOf(segmentButton), "start.html", ""},
        {"the figure", centreOf(CurrentView()->GetCanvas()), "start.html", ""},
    };
    for (const auto& c : cases) {
        HelpOnToolAt(c.screen);
        HelpWindowParts parts(Help());
        ASSERT_NE(parts.window, nullptr) << c.where;
        EXPECT_TRUE(parts.OpenedPage().EndsWith(c.page)) << c.where << ": " << parts.OpenedPage();
        EXPECT_EQ(parts.OpenedAnchor(), wxString(c.anchor)) << c.where;
        EXPECT_TRUE(parts.Shows(wxID_HTML_TREECTRL)) << c.where << ": the contents beside the page";
    }
    Picture("help-on-tool");
}

// Without its book the program opens no empty help window: it says which file is missing.
TEST_F(HelpWindowTest, WithoutTheBookTheUserIsToldWhichFileIsMissing) {
    UseDataFolder({});
    ASSERT_NE(Start(), nullptr);
    for (const char* command : {"wxID_HELP_CONTENTS", "HELP_INDEX", "HELP_SEARCH", "wxID_HELP_CONTEXT"}) {
        runner->shown.clear();
        Choose(command);
        ASSERT_EQ(runner->shown.size(), 1u) << command;
        EXPECT_NE(runner->shown.front().message.Find(wxS("help.zip")), wxNOT_FOUND) << runner->shown.front().message;
        EXPECT_EQ(Help().GetFrame(), nullptr) << command;
    }
}

}  // namespace
}  // namespace qb::gui_test
