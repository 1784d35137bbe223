// The bar of tool pages: its notebook (tabs along the bottom) made on first use at its
// first page size, fitted to the width of the window the bar sits in and made as tall as the
// bar, and built by class name from a layout with its pages.

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include "ui/widgets/display/tests/screen_test_support.h"
#include "ui/widgets/tabbed_tool_bar.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {
namespace test_tabbed_tool_bar {

using screen_test_support::AwaitSettled;
using screen_test_support::PumpFor;
using screen_test_support::SavePicture;
using namespace std::chrono_literals;

// Gives each test a bar in a frame that is not shown, so sizes are checked without waiting for the
// display. The bar belongs to the frame and goes with it.
class TabbedToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxS("bar"), wxPoint(20, 20), wxSize(480, 200));
        bar_ = new wxTabbedToolBar();
        ASSERT_TRUE(bar_->Create(frame_, wxID_ANY, wxPoint(0, 0), wxSize(480, 40)));
    }
    void TearDown() override {
        frame_->Destroy();
        PumpFor(20ms);
    }

    // Has the bar lay itself out at once by sending it a size event with its present size; no real
    // resize is needed.
    void SendSize() {
        wxSizeEvent size(bar_->GetSize(), bar_->GetId());
        size.SetEventObject(bar_);
        bar_->GetEventHandler()->ProcessEvent(size);
    }

    wxFrame* frame_ = nullptr;
    wxTabbedToolBar* bar_ = nullptr;
};

TEST_F(TabbedToolBarTest, TheNotebookIsMadeOnFirstUseWithTabsAlongTheBottomAtItsFirstPageSize) {
    // This check has to come first: asking for the panel creates nothing, while GetNotebook()
    // below makes both the panel and the notebook.
    EXPECT_EQ(bar_->GetNotebookPanel(), nullptr);
    wxNotebook* notebook = bar_->GetNotebook();
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(bar_->GetNotebook(), notebook);
    EXPECT_EQ(notebook->GetParent(), bar_->GetNotebookPanel());
    EXPECT_EQ(bar_->GetNotebookPanel()->GetParent(), bar_);
    EXPECT_EQ(notebook->GetName(), wxS("notebook"));
    EXPECT_EQ(bar_->GetNotebookPanel()->GetName(), wxS("panel"));
    EXPECT_TRUE(notebook->HasFlag(wxNB_BOTTOM));
    // CalcSizeFromPage adds the room for tabs and borders to a page size, so the expected value
    // follows the platform's theme.
    EXPECT_EQ(notebook->GetSize(), notebook->CalcSizeFromPage(wxSize(wxTabbedToolBar::kInitialPageWidth,
                                                                      wxTabbedToolBar::kInitialPageHeight)));
    EXPECT_EQ(bar_->GetTabWidth(), 0);
    EXPECT_EQ(bar_->GetPageHeight(), 0);
}

TEST_F(TabbedToolBarTest, WithNoPageHeightTheNotebookIsAsWideAsTheWindowAndOnlyAsTallAsItsTabs) {
    SendSize();
    wxNotebook* notebook = bar_->GetNotebook();
    // The width comes from the frame's client area, not from the bar, as the notebook is fitted to
    // the window around it.
    const int width = frame_->GetClientSize().x;
    const wxSize expected = notebook->CalcSizeFromPage(wxSize(width, 0));
    EXPECT_EQ(notebook->GetSize(), expected);
    // The minimum width is 0, so the bar never keeps the window from being made narrower; only the
    // height is demanded.
    EXPECT_EQ(bar_->GetMinSize(), wxSize(0, expected.y));
    // Shows that the page height really counts on this platform: a page 20 pixels high must give a
    // taller notebook than one of 0.
    EXPECT_LT(expected.y, notebook->CalcSizeFromPage(wxSize(width, 20)).y);
}

TEST_F(TabbedToolBarTest, PagesAddedAfterALayoutGoToTheTopLeftAtTheNextSize) {
    bar_->SetPageHeight(40);
    SendSize();
    wxNotebook* notebook = bar_->GetNotebook();
    auto* page = new wxPanel(notebook, wxID_ANY, wxPoint(30, 25), wxSize(100, 30));
    notebook->AddPage(page, wxS("late"));
    // Moved again after AddPage, which may have placed the page itself, so that only the size
    // event below can bring it to the corner.
    page->Move(30, 25);
    SendSize();
    EXPECT_EQ(page->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(bar_->GetMinSize().y, notebook->GetSize().y);
}

// A layout with a bar of two pages of buttons, as the program's layouts give one.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxTabbedToolBar" name="TEST_TOOL_PAGES">
    <object class="notebookpage">
      <label>Greek</label>
      <object class="wxPanel" name="TEST_PAGE_ONE">
        <object class="wxBoxSizer">
          <object class="sizeritem"><object class="wxButton" name="TEST_ALPHA"><label>α</label></object></object>
          <object class="sizeritem"><object class="wxButton" name="TEST_BETA"><label>β</label></object></object>
        </object>
      </object>
    </object>
    <object class="notebookpage">
      <label>Signs</label>
      <selected>1</selected>
      <object class="wxPanel" name="TEST_PAGE_TWO">
        <object class="wxBoxSizer">
          <orient>wxVERTICAL</orient>
          <object class="sizeritem"><object class="wxButton" name="TEST_PLUS"><label>+</label></object></object>
          <object class="sizeritem"><object class="wxButton" name="TEST_MINUS"><label>-</label></object></object>
          <object class="sizeritem"><object class="wxButton" name="TEST_TIMES"><label>×</label></object></object>
        </object>
      </object>
    </object>
  </object>
</resource>
)";

TEST_F(TabbedToolBarTest, ALayoutMakesTheBarByItsClassNameWithItsPagesAllInView) {
    auto* document = new wxXmlDocument();
    // The labels hold Greek letters and a multiplication sign, so the text must be decoded as
    // UTF-8 whatever the locale.
    wxStringInputStream text(wxString::FromUTF8(kLayout));
    ASSERT_TRUE(document->Load(text));
    // A resource object of the test's own keeps this layout out of the shared one that other tests
    // use.
    wxXmlResourceEx resources;
    // The document passes to the resource object here, so the test does not delete it.
    ASSERT_TRUE(resources.LoadDocument(document, wxS("tool_pages.xrc")));
    wxTabbedToolBar* bar = resources.LoadTabbedToolBar(frame_, wxS("TEST_TOOL_PAGES"));
    ASSERT_NE(bar, nullptr);
    wxNotebook* notebook = bar->GetNotebook();
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(0), wxS("Greek"));
    // The second page is marked as selected in the layout, and pages count from 0.
    EXPECT_EQ(notebook->GetSelection(), 1);
    EXPECT_NE(notebook->FindWindow(XRCID("TEST_TIMES")), nullptr);
    // The fullest page decides: its three buttons stand one below the other in view.
    const int fullest = notebook->GetPage(1)->GetBestSize().y;
    // Page one has no orientation and so sets its two buttons side by side, while page two stacks
    // three. With buttons 30 pixels high that makes 30 against 90, and the bar must take 90.
    EXPECT_EQ(bar->GetPageHeight(), fullest);
    EXPECT_GE(bar->GetTabWidth(), notebook->GetPage(0)->GetBestSize().x);
    EXPECT_EQ(bar->GetMinSize().y, notebook->GetSize().y);
    {
        // Asking for an unknown name logs an error; it is silenced for this block only, so later
        // messages still show.
        const wxLogNull quiet;
        EXPECT_EQ(resources.LoadTabbedToolBar(frame_, wxS("NO_SUCH_BAR")), nullptr);
    }

    // Created by name as well.
    wxObject* made = wxCreateDynamicObject(wxS("wxTabbedToolBar"));
    // The toolkit finds the class by its registered name and returns null if there is none. The
    // object was never given a window through Create, so a plain delete is enough.
    EXPECT_NE(dynamic_cast<wxTabbedToolBar*>(made), nullptr);
    delete made;

    // The fixture's own bar makes way, leaving the loaded one alone in the frame. bar_ dangles
    // from here on, which TearDown allows for by using only the frame.
    bar_->Destroy();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 0 leaves the height to the bar's minimum size, and wxEXPAND stretches it across
    // the frame.
    sizer->Add(bar, 0, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();
    EXPECT_TRUE(AwaitSettled(*frame_));
    // True only if the button and all its parents are shown, so this also proves that its page is
    // the one on view.
    EXPECT_TRUE(notebook->FindWindow(XRCID("TEST_TIMES"))->IsShownOnScreen());
    EXPECT_TRUE(SavePicture(*frame_, wxS("tabbed-tool-bar")));
}

}  // namespace test_tabbed_tool_bar
}  // namespace qb
