/*
 * Loads tool bars, a menu bar and a notebook from XRC resources and checks the objects that come
 * out. Tool bars go through LoadToolBar, which registers and switches on the named handler they
 * need; the menu bar and the notebook use the loader directly. Items are looked up by XRCID, the
 * number the resource system gives to a name in the layout.
 */
#include <gtest/gtest.h>

#include <memory>

#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/xrc/xmlres.h>

#include "ui/widgets/display/tests/display_test_support.h"
#include "ui/widgets/xrc_handlers.h"

namespace qb {
namespace test_xrc_bars {

class XrcBarsTest : public display_test_support::ArchiveWindowTest {
protected:
    wxAuiToolBar* LoadToolBar(const wxChar* name) {
        // The handler is added, switched off with the other named ones and switched on again by
        // name, so enabling is tested too. This must come before LoadObject, which picks among the
        // handlers enabled at that moment.
        Resources().AddNamedHandler(new wxAuiToolbarXmlHandler, wxS("AUI_TOOLBAR_HANDLER"));
        Resources().DisableNamedHandlers();
        EXPECT_TRUE(Resources().EnableNamedHandler(wxS("AUI_TOOLBAR_HANDLER")));
        // The object is asked for under the class name wxToolBar; the cast gives null if anything
        // but a wxAuiToolBar was built for it.
        return dynamic_cast<wxAuiToolBar*>(Resources().LoadObject(frame_, name, wxS("wxToolBar")));
    }
};

TEST_F(XrcBarsTest, TheMainToolBarIsADockableToolBarWithItsTools) {
    wxAuiToolBar* bar = LoadToolBar(wxS("MAIN_TOOLBAR"));
    ASSERT_NE(bar, nullptr);
    // Six tools, a separator and the zoom choice as a control.
    EXPECT_EQ(bar->GetToolCount(), 8u);
    wxAuiToolBarItem* open = bar->FindTool(XRCID("FILE_OPEN"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetKind(), wxITEM_NORMAL);
    EXPECT_EQ(open->GetShortHelp(), wxS("Open a figure"));
    EXPECT_TRUE(open->GetBitmapBundle().IsOk());
    EXPECT_EQ(bar->FindTool(XRCID("FILE_NEW"))->GetLongHelp(), wxS("Starts a new, empty figure"));
    EXPECT_FALSE(bar->GetToolEnabled(XRCID("EDIT_UNDO")));
    EXPECT_TRUE(bar->GetToolEnabled(XRCID("FILE_SAVE")));
    // "toggle" wins over "radio".
    EXPECT_EQ(bar->FindTool(XRCID("VIEW_ZOOM_MODE"))->GetKind(), wxITEM_CHECK);
    EXPECT_EQ(bar->FindTool(XRCID("VIEW_GRID"))->GetKind(), wxITEM_RADIO);
    auto* zoom = dynamic_cast<wxChoice*>(bar->FindWindow(XRCID("VIEW_ZOOM_CHOICE")));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetStringSelection(), wxS("100%"));
    // FindWindow searched the child windows; FindControl searches the bar's own items, so the
    // choice must be known to both.
    ASSERT_NE(bar->FindControl(XRCID("VIEW_ZOOM_CHOICE")), nullptr);
    // The default style, handed to the tool bar unchanged.
    EXPECT_EQ(bar->GetWindowStyleFlag() & 0xFFFF, 64);
}

TEST_F(XrcBarsTest, AToolBarWithoutToolsComesBackEmpty) {
    wxAuiToolBar* bar = LoadToolBar(wxS("EMPTY_TOOLBAR"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetToolCount(), 0u);
}

TEST_F(XrcBarsTest, TheMenuBarLoadsWithItsNamedMenus) {
    // A menu bar loaded without a parent frame belongs to the caller.
    std::unique_ptr<wxMenuBar> bar(Resources().LoadMenuBar(wxS("MAIN_MENUBAR")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMenuCount(), 3u);
    wxMenu* submenu = nullptr;
    // The second argument receives the menu that holds the item, not the item's own submenu, which
    // is asked for below.
    wxMenuItem* recent = bar->FindItem(XRCID("RECENT_FILES"), &submenu);
    ASSERT_NE(recent, nullptr);
    EXPECT_NE(recent->GetSubMenu(), nullptr);
    EXPECT_NE(bar->FindItem(XRCID("LANGUAGE_MENU")), nullptr);
    EXPECT_NE(bar->FindItem(XRCID("FILE_EXPORT_PDF")), nullptr);
    EXPECT_TRUE(bar->FindItem(XRCID("FILE_NEW"))->GetBitmap().IsOk());
}

TEST_F(XrcBarsTest, ANotebookLoadsByNameFromInsideAnotherLayout) {
    wxWindow* window = Resources().LoadNotebook(frame_, wxS("SETTINGS_NOTEBOOK"));
    auto* notebook = dynamic_cast<wxNotebook*>(window);
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetParent(), frame_);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(0), wxS("Results"));
    EXPECT_EQ(Resources().LoadNotebook(frame_, wxS("NO_SUCH_NOTEBOOK")), nullptr);
}

}  // namespace test_xrc_bars
}  // namespace qb
