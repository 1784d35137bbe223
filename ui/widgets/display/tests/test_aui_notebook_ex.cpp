// The program's docking notebook: tab pictures from its image list (owned or only used),
// and the lock that keeps the user from switching or closing pages while the program is
// busy, tried with real clicks on the tabs and on the close button.

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>

#include "ui/widgets/aui_notebook_ex.h"
#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb {
namespace test_aui_notebook_ex {

using screen_test_support::AwaitSettled;
using screen_test_support::ClickAt;
using screen_test_support::PumpFor;
using namespace std::chrono_literals;

// An image list that says when it is deleted.
class WatchedImageList : public wxImageList {
public:
    explicit WatchedImageList(bool& deleted) : wxImageList(16, 16, true, 2), deleted_(deleted) {
        Add(wxBitmap(16, 16));
        Add(wxBitmap(16, 16));
    }
    ~WatchedImageList() override { deleted_ = true; }

private:
    bool& deleted_;
};

class AuiNotebookExTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxS("notebook"), wxPoint(40, 40), wxSize(500, 300));
        notebook_ = new wxAuiNotebookEx(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxAUI_NB_TOP | wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_SCROLL_BUTTONS);
    }
    void TearDown() override {
        frame_->Destroy();
        PumpFor(20ms);
    }

    wxWindow* NewPage() { return new wxPanel(notebook_); }

    void ShowThreePages() {
        for (const wxChar* caption : {wxS("first"), wxS("second"), wxS("third")})
            notebook_->AddPage(NewPage(), caption, false, -1);
        notebook_->SetSelection(0);
        frame_->Show();
        frame_->Raise();
        ASSERT_TRUE(AwaitSettled(*frame_)) << "the frame did not come to rest on the display";
    }

    // A point of the tab strip over the page's tab, or over the close button of the
    // selected tab; (-1, -1) when there is none.
    wxPoint TabPoint(size_t page) const {
        wxAuiTabCtrl* tabs = notebook_->GetActiveTabCtrl();
        const wxSize size = tabs->GetClientSize();
        for (int x = 0; x < size.x; x += 2) {
            wxWindow* hit = nullptr;
            if (tabs->TabHitTest(x, size.y / 2, &hit) && hit == notebook_->GetPage(page)) {
                wxAuiTabContainerButton* button = nullptr;
                if (!tabs->ButtonHitTest(x, size.y / 2, &button)) return wxPoint(x + 6, size.y / 2);
            }
        }
        return wxPoint(-1, -1);
    }
    wxPoint CloseButtonPoint() const {
        wxAuiTabCtrl* tabs = notebook_->GetActiveTabCtrl();
        const wxSize size = tabs->GetClientSize();
        for (int x = 0; x < size.x; ++x) {
            wxAuiTabContainerButton* button = nullptr;
            if (tabs->ButtonHitTest(x, size.y / 2, &button) && button->id == wxAUI_BUTTON_CLOSE)
                return wxPoint(x + 3, size.y / 2);
        }
        return wxPoint(-1, -1);
    }
    void ClickTab(size_t page) {
        const wxPoint point = TabPoint(page);
        ASSERT_NE(point.x, -1) << "tab " << page << " is on the strip";
        ClickAt(*notebook_->GetActiveTabCtrl(), point);
    }
    void ClickClose() {
        const wxPoint point = CloseButtonPoint();
        ASSERT_NE(point.x, -1) << "the selected tab shows its close button";
        ClickAt(*notebook_->GetActiveTabCtrl(), point);
    }

    wxFrame* frame_ = nullptr;
    wxAuiNotebookEx* notebook_ = nullptr;
};

TEST_F(AuiNotebookExTest, PagesTakeTheirPicturesFromTheListOnlyForIndexesInsideIt) {
    bool deleted = false;
    notebook_->AssignImageList(new WatchedImageList(deleted));
    const struct {
        int image;
        bool picture;
    } cases[] = {{-1, false}, {0, true}, {1, true}, {2, false}, {99, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(notebook_->AddPage(NewPage(), wxS("page"), false, c.image));
        EXPECT_EQ(notebook_->GetPageBitmap(notebook_->GetPageCount() - 1).IsOk(), c.picture) << c.image;
    }
    // A picture given later: only for a page and an index that exist.
    EXPECT_TRUE(notebook_->SetPageImage(0, 1));
    EXPECT_TRUE(notebook_->GetPageBitmap(0).IsOk());
    EXPECT_FALSE(notebook_->SetPageImage(0, 2));
    EXPECT_FALSE(notebook_->SetPageImage(notebook_->GetPageCount(), 0));
    EXPECT_FALSE(deleted);
    notebook_->FreeImageList();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(notebook_->GetImageList(), nullptr);
    EXPECT_FALSE(notebook_->SetPageImage(0, 0));
}

TEST_F(AuiNotebookExTest, AListOnlyUsedOutlivesTheNotebookAndAnOwnedOneGoesWithIt) {
    bool usedDeleted = false;
    bool ownedDeleted = false;
    WatchedImageList used(usedDeleted);
    notebook_->SetImageList(&used);
    EXPECT_FALSE(notebook_->OwnsImageList());
    notebook_->FreeImageList();
    EXPECT_FALSE(usedDeleted);

    // Handed over after being used: the same list is kept, now owned.
    auto* owned = new WatchedImageList(ownedDeleted);
    notebook_->SetImageList(owned);
    notebook_->AssignImageList(owned);
    EXPECT_FALSE(ownedDeleted);
    EXPECT_TRUE(notebook_->OwnsImageList());
    // Another list in its place frees it.
    notebook_->SetImageList(&used);
    EXPECT_TRUE(ownedDeleted);
    notebook_->SetImageList(nullptr);
    EXPECT_FALSE(usedDeleted);

    ownedDeleted = false;
    notebook_->AssignImageList(new WatchedImageList(ownedDeleted));
    frame_->Destroy();
    frame_ = new wxFrame(nullptr, wxID_ANY, wxS("next"));
    PumpFor(50ms);
    EXPECT_TRUE(ownedDeleted);
}

TEST_F(AuiNotebookExTest, WhileLockedClicksOnTabsAndOnTheCloseButtonChangeNothing) {
    ShowThreePages();
    int closesSeen = 0;
    notebook_->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, [&](wxAuiNotebookEvent& event) {
        // Handlers of the notebook itself hear of no refused close either.
        ++closesSeen;
        event.Skip();
    });

    notebook_->SetLocked(true);
    ClickTab(2);
    EXPECT_EQ(notebook_->GetSelection(), 0);
    ClickClose();
    EXPECT_EQ(notebook_->GetPageCount(), 3u);
    EXPECT_EQ(closesSeen, 0) << "a refused close goes no further";

    notebook_->SetLocked(false);
    ClickTab(2);
    EXPECT_EQ(notebook_->GetSelection(), 2);
    ClickClose();
    EXPECT_EQ(notebook_->GetPageCount(), 2u);
    EXPECT_EQ(closesSeen, 1);
}

TEST_F(AuiNotebookExTest, TheLockLeavesTheEventsOfANotebookInsideAPageAlone) {
    ShowThreePages();
    auto* inner = new wxAuiNotebookEx(notebook_->GetPage(0), wxID_ANY, wxPoint(0, 0), wxSize(300, 150));
    inner->AddPage(new wxPanel(inner), wxS("a"), true, -1);
    inner->AddPage(new wxPanel(inner), wxS("b"), false, -1);
    PumpFor(100ms);
    notebook_->SetLocked(true);
    inner->SetSelection(1);
    EXPECT_EQ(inner->GetSelection(), 1);
}

}  // namespace test_aui_notebook_ex
}  // namespace qb
