// The program's link control: its look (blue and underlined, red under the mouse, purple
// once visited, a hand cursor), its size (the label's extent), and what a click opens: web,
// FTP and mail addresses only, each handed to the browser as one argument.

#include <gtest/gtest.h>

#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "ui/widgets/display/tests/screen_test_support.h"
#include "ui/widgets/hyperlink.h"
#include "ui/widgets/hyperlink_fs.h"

namespace qb {
namespace test_hyperlink {

using screen_test_support::AwaitSettled;
using screen_test_support::ClickAt;
using screen_test_support::PumpFor;
using screen_test_support::SavePicture;
using namespace std::chrono_literals;

// Swaps the program's URL launcher for one that only records, so clicks in these tests start no
// browser. opened_ keeps the addresses in the order they were handed over.
class HyperLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUrlLauncher returns the launcher it replaces, which TearDown puts back. The recorder
        // captures this fixture, so it must not stay installed once the test is over.
        previous_ = SetUrlLauncher([this](const wxString& url) {
            opened_.push_back(url);
            return true;
        });
        frame_ = new wxFrame(nullptr, wxID_ANY, wxS("link"), wxPoint(30, 30), wxSize(360, 120));
        panel_ = new wxPanel(frame_);
    }
    void TearDown() override {
        // Destroy() on a frame only queues it for deletion; the pumping afterwards gives the event
        // loop time to delete it before the next test.
        frame_->Destroy();
        PumpFor(20ms);
        SetUrlLauncher(previous_);
    }

    // The panel is the parent and so deletes the link; tests keep a plain pointer and never free
    // it.
    wxHyperLink* MakeLink(const wxString& label) {
        return new wxHyperLink(panel_, wxID_ANY, label, wxPoint(20, 20));
    }
    void Show() {
        frame_->Show();
        frame_->Raise();
        ASSERT_TRUE(AwaitSettled(*frame_)) << "the frame did not come to rest on the display";
    }
    // Runs the link's handlers at once, with no pointer movement and no need for the frame to be
    // on screen. Only the event type is set, so the position stays at its default.
    static void Send(wxHyperLink& link, wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(&link);
        link.GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame_ = nullptr;
    wxPanel* panel_ = nullptr;
    std::vector<wxString> opened_;
    UrlLauncher previous_;
};

TEST_F(HyperLinkTest, StartsAsABlueUnderlinedLabelWithNoTargetAsLargeAsItsText) {
    wxHyperLink* link = MakeLink(wxS("https://quillaby.example.org/"));
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_TRUE(link->GetURL().empty());
    EXPECT_FALSE(link->IsVisited());
    EXPECT_FALSE(link->HasFlag(wxBORDER_SUNKEN));
    EXPECT_EQ(wxHyperLink::HoverColour(), wxColour(255, 0, 0));
    EXPECT_EQ(wxHyperLink::VisitedColour(), wxColour(176, 0, 255));

    // The expected extent is measured afresh with the link's own font, so no pixel size is tied to
    // the fonts of one machine.
    wxClientDC dc(link);
    dc.SetFont(link->GetFont());
    const wxSize extent = dc.GetTextExtent(link->GetLabel());
    EXPECT_EQ(link->GetBestSize(), extent);
    EXPECT_EQ(link->GetSize(), extent);
    // The extent was measured once, when the control was made.
    link->SetLabel(wxS("a much longer label than before"));
    EXPECT_EQ(link->GetBestSize(), extent);
    EXPECT_TRUE(wxClassInfo::FindClass(wxS("wxHyperLink"))->IsKindOf(wxCLASSINFO(wxControl)));
}

TEST_F(HyperLinkTest, TurnsRedUnderTheMouseAndAfterAClickStaysPurple) {
    wxHyperLink* link = MakeLink(wxS("https://quillaby.example.org/"));
    // The simulated events would work on a hidden frame, but the click further down goes to a
    // place on the display.
    Show();
    // Before a click, leaving makes it blue again.
    Send(*link, wxEVT_ENTER_WINDOW);
    EXPECT_EQ(link->GetForegroundColour(), wxHyperLink::HoverColour());
    Send(*link, wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(link->GetForegroundColour(), wxHyperLink::LinkColour());
    EXPECT_TRUE(opened_.empty());

    // A real click on its text.
    ClickAt(*link, wxPoint(link->GetSize().x / 2, link->GetSize().y / 2));
    EXPECT_TRUE(link->IsVisited());
    EXPECT_EQ(link->GetForegroundColour(), wxHyperLink::VisitedColour());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], wxS("https://quillaby.example.org/")) << "without a target the label opens";
    // Passing the mouse over it once more shows that leaving goes back to purple, not to the blue
    // seen before the click.
    Send(*link, wxEVT_ENTER_WINDOW);
    Send(*link, wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(link->GetForegroundColour(), wxHyperLink::VisitedColour());
    EXPECT_TRUE(SavePicture(*frame_, wxS("hyperlink-visited")));
}

TEST_F(HyperLinkTest, AClickOpensOnlyWebFtpAndMailAddressesAndMarksTheLinkVisitedAnyway) {
    const struct {
        const wxChar* target;
        bool opens;
    } cases[] = {
        {wxS("http://quillaby.example.org/help"), true},
        {wxS("https://quillaby.example.org/"), true},
        {wxS("ftp://files.example.org/figures"), true},
        {wxS("mailto:figures@example.org"), true},
        {wxS("HTTP://quillaby.example.org/"), false},
        {wxS("Https://quillaby.example.org/"), false},
        {wxS("file:///etc/passwd"), false},
        {wxS("javascript:alert(1)"), false},
        {wxS("quillaby.example.org"), false},
        {wxS("http://"), false},
        {wxS("https://example.org/a b;rm -rf ~"), true},
    };
    // The label is no address, so whatever is recorded can only have come from the target. The
    // frame stays hidden, as the events are sent straight to the link.
    wxHyperLink* link = MakeLink(wxS("Figures"));
    for (const auto& c : cases) {
        opened_.clear();
        link->SetURL(c.target);
        Send(*link, wxEVT_LEFT_DOWN);
        EXPECT_TRUE(link->IsVisited());
        // Handed over whole, as one argument: nothing of it is read as a command line.
        EXPECT_EQ(opened_, c.opens ? std::vector<wxString>{c.target} : std::vector<wxString>{}) << c.target;
    }
    // A double click opens it too.
    opened_.clear();
    link->SetURL(wxS("https://quillaby.example.org/"));
    Send(*link, wxEVT_LEFT_DCLICK);
    EXPECT_EQ(opened_.size(), 1u);
}

}  // namespace test_hyperlink
}  // namespace qb
