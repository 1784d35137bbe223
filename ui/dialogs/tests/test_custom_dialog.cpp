// The message dialog with buttons of the caller's choosing: which buttons exist, what the
// modal loop answers, how an HTML message gets the dialog's colour, and links that open in
// the browser while the dialog stays.

#include <gtest/gtest.h>

#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/stattext.h>

#include "ui/dialogs/custom_dialog.h"

namespace qb {
namespace test_custom_dialog {

// Drives ktCustomDialog without a user: presses are synthesized events, and followed links land in
// a recording function instead of a browser. The fixture's tests build their dialogs as locals
// under a parent frame that is never shown, so the dialogs are gone before TearDown destroys it.
// Tests that inspect controls call CreateControls themselves, while those that need an answer go
// through ShowAndPress, which runs the modal loop. The browser launcher outlives any one dialog,
// so SetUp swaps it and TearDown has to put it back.
class CustomDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = new wxFrame(nullptr, wxID_ANY, wxS("parent"));
        previous = ktCustomDialog::SetBrowserLauncher([this](const wxString& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override {
        // The installed lambda captures this fixture, so it must be replaced before the fixture
        // dies; a later link click would otherwise write through a dangling pointer.
        ktCustomDialog::SetBrowserLauncher(previous);
        parent->Destroy();
    }
    // Runs the dialog's modal loop and presses the button of the id once it runs.
    int ShowAndPress(ktCustomDialog& dialog, int id) {
        // ShowModal blocks, so the press is queued first and the modal loop picks it up. Capturing
        // the dialog by reference is sound because this function does not return until that loop
        // has ended.
        wxTheApp->CallAfter([&dialog, id] {
            // wxID_CLOSE names no button here; it stands for closing the window itself, as its
            // title bar would.
            if (id == wxID_CLOSE) {
                dialog.Close();
                return;
            }
            wxCommandEvent click(wxEVT_BUTTON, id);
            click.SetEventObject(dialog.FindWindow(id));
            // The id must belong to an existing control, since the lookup is not checked for null.
            // The tests using this helper never call CreateControls, so the buttons have to be
            // there by the time the loop runs.
            dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
        });
        return dialog.ShowModal();
    }

    wxFrame* parent = nullptr;
    ktCustomDialog::BrowserLauncher previous;
    std::vector<wxString> opened;
};

TEST_F(CustomDialogTest, HasTheButtonsAskedForInOrderAndAnswersWithThePressedOne) {
    ktCustomDialog single(parent, wxS("Title"), wxS("Plain text"), wxS("OK"));
    single.CreateControls();
    ASSERT_NE(single.FindWindow(ktCustomDialog::kFirstButtonId), nullptr);
    EXPECT_EQ(single.FindWindow(ktCustomDialog::kSecondButtonId), nullptr);
    EXPECT_EQ(single.FindWindow(wxID_CANCEL), nullptr);
    // The control's name tells which kind of message was built: staticText for plain text,
    // htmlWindow for a page.
    EXPECT_NE(single.FindWindow(wxS("staticText")), nullptr);
    EXPECT_EQ(single.FindWindow(wxS("htmlWindow")), nullptr);

    ktCustomDialog three(parent, wxS("Title"), wxS("Choose"), wxS("Yes"), wxS("No"), true);
    three.CreateControls();
    auto* first = three.FindWindow(ktCustomDialog::kFirstButtonId);
    auto* second = three.FindWindow(ktCustomDialog::kSecondButtonId);
    auto* cancel = three.FindWindow(wxID_CANCEL);
    ASSERT_TRUE(first && second && cancel);
    EXPECT_EQ(first->GetLabel(), wxS("Yes"));
    EXPECT_EQ(second->GetLabel(), wxS("No"));
    EXPECT_LT(first->GetPosition().x, second->GetPosition().x);
    EXPECT_LT(second->GetPosition().x, cancel->GetPosition().x);

    // The int cast gives the braced list a single element type, without which the loop would not
    // compile. Each round takes a new dialog, so no earlier answer can carry over.
    for (const int id : {ktCustomDialog::kFirstButtonId, ktCustomDialog::kSecondButtonId, int(wxID_CANCEL)}) {
        ktCustomDialog dialog(parent, wxS("Title"), wxS("Choose"), wxS("Yes"), wxS("No"), true);
        EXPECT_EQ(ShowAndPress(dialog, id), id);
    }
    // Closing answers wxID_CANCEL even though this dialog was given no Cancel button.
    ktCustomDialog closed(parent, wxS("Title"), wxS("Plain text"), wxS("OK"));
    EXPECT_EQ(ShowAndPress(closed, wxID_CLOSE), wxID_CANCEL);
}

TEST_F(CustomDialogTest, AnHtmlMessageTakesTheDialogsColourOnceAndFitsItsPage) {
    ktCustomDialog dialog(parent, wxS("Update Error"), wxS("<p>No connection.</p>") + GetConnectionHelpText(),
                          wxS("OK"), wxString(), false, true);
    dialog.CreateControls();
    // wxC2S_HTML_SYNTAX yields the #RRGGBB form, the same spelling the body tag must carry.
    const wxString colour = dialog.GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX);
    EXPECT_TRUE(dialog.GetMessageText().StartsWith(wxS("<body bgcolor=\"") + colour + wxS("\">")));
    auto* page = dynamic_cast<wxHtmlWindow*>(dialog.FindWindow(wxS("htmlWindow")));
    ASSERT_NE(page, nullptr);
    const wxHtmlContainerCell* cell = page->GetInternalRepresentation();
    ASSERT_NE(cell, nullptr);
    // The root cell holds the extent of the laid-out page, so equal sizes mean the window shows it
    // whole with no space left over.
    EXPECT_EQ(page->GetSize(), wxSize(cell->GetWidth(), cell->GetHeight()));

    // A message that brings its own body tag must come back unchanged, with no second one put in
    // front.
    const wxString ownBody = wxS("<body bgcolor=\"#ffffff\"><p>Own page</p></body>");
    ktCustomDialog kept(parent, wxS("T"), ownBody, wxS("OK"), wxString(), false, true);
    kept.CreateControls();
    EXPECT_EQ(kept.GetMessageText(), ownBody);
}

TEST_F(CustomDialogTest, ALinkOpensInTheBrowserAndTheDialogStays) {
    ktCustomDialog dialog(parent, wxS("Update Available"),
                          wxS("<p>Please visit <a href=\"https://quillaby.example.org/\">the site</a>.</p>"),
                          wxS("OK"), wxString(), false, true);
    dialog.CreateControls();
    auto* page = dynamic_cast<wxHtmlWindow*>(dialog.FindWindow(wxS("htmlWindow")));
    ASSERT_NE(page, nullptr);
    wxHtmlLinkInfo link(wxS("https://quillaby.example.org/"));
    wxHtmlLinkEvent click(page->GetId(), link);
    click.SetEventObject(page);
    // The link event is a command event, so when the page leaves it unhandled it climbs to the
    // parent dialog.
    page->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(opened, std::vector<wxString>{wxS("https://quillaby.example.org/")});
    EXPECT_FALSE(dialog.IsModal());
    // A wxDialog starts with return code 0, so finding it still there shows that the link did not
    // answer the dialog.
    EXPECT_TRUE(dialog.GetReturnCode() == 0);
}

TEST_F(CustomDialogTest, TheUpdateErrorMessageShowsItsPageWithTheAdvice) {
    ktCustomDialog dialog(parent, wxS("Update Error"),
                          wxS("<p>Quillaby is unable to connect to the internet to check for updates. <br/>") +
                              GetConnectionHelpText() + wxS("</p>"),
                          wxS("OK"), wxString(), false, true);
    dialog.CreateControls();
    dialog.Show();
    // Show only makes painting due; the yields let those events run before the pixels are copied.
    for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
    const wxSize size = dialog.GetClientSize();
    ASSERT_GT(size.x, 100);
    ASSERT_GT(size.y, 60);
    wxBitmap picture(size);
    {
        // The inner scope destroys the memory DC before saving, which releases the bitmap selected
        // into it.
        wxMemoryDC memory(picture);
        wxClientDC screen(&dialog);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    wxFileName::Mkdir(wxS("ui-dialogs"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(picture.SaveFile(wxS("ui-dialogs/update-error.png"), wxBITMAP_TYPE_PNG));
    dialog.Hide();
}

TEST(ConnectionHelpTextTest, NamesTheProductInItsThirdPoint) {
    const wxString text = GetConnectionHelpText();
    EXPECT_TRUE(text.StartsWith(wxS("Please make sure:<br/><ul>")));
    // Including the closing list tag in the search pins this point as the last one of the list.
    EXPECT_NE(text.Find(wxS("<li>Any firewall has been set to allow Quillaby to access the internet</li></ul>")),
              wxNOT_FOUND);
}

}  // namespace test_custom_dialog
}  // namespace qb
