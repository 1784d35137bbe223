// Help > Check for Updates in the started program, against a service on the loopback
// interface: each answer gives its message, an accepted offer opens its page in the
// browser (a recording launcher here), and nothing is downloaded or run. The request runs
// off the GUI thread: while a silent service is asked the window works on, and Cancel
// ends the wait.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include "app/gui/tests/display_support.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/frame.h"
#include "app/shell/update_checker.h"
#include "doc/items/line_items.h"
#include "ui/dialogs/custom_dialog.h"
#include "ui/widgets/tests/loopback_http_server.h"
#include "ui/widgets/tests/request_progress_probe.h"

namespace qb::gui_test {
namespace {

using test_http::LoopbackHttpServer;
using test_http::LoopbackReply;
using test_http::LoopbackRequest;

class UpdateCheckRoadTest : public WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        previousLauncher_ = ktCustomDialog::SetBrowserLauncher([this](const wxString& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override {
        ktCustomDialog::SetBrowserLauncher(previousLauncher_);
        WindowRoadFixture::TearDown();
    }
    // Starts the program asking the server, and chooses the command from the Help menu.
    void CheckAgainst(const LoopbackHttpServer& server) {
        ASSERT_NE(Start(), nullptr);
        wxConfigBase::Get(false)->Write(wxS("/Updates/Server"), wxString::FromUTF8(server.Address()));
        ChooseCheck();
    }
    // The command chosen, and its answer awaited: the progress window gone, the report made.
    void ChooseCheck() {
        Choose("HELP_CHECK_UPDATES");
        ASSERT_TRUE(PumpUntil([] { return test_http::ShownProgressWindow() == nullptr; }, std::chrono::seconds(10)));
    }
    static wxString StatusLine() { return g_mainFrame->GetStatusBar()->GetStatusText(0); }

    std::vector<wxString> opened;

private:
    ktCustomDialog::BrowserLauncher previousLauncher_;
};

LoopbackReply Body(const std::string& body) {
    LoopbackReply reply;
    reply.body = body;
    return reply;
}

TEST_F(UpdateCheckRoadTest, AnAcceptedOfferOpensTheUpdatesPageAndADeclinedOneNothing) {
    LoopbackHttpServer server([](const LoopbackRequest&) {
        return Body("<ktupdate_result result=\"2\" url=\"https://dl.example.test/quillaby-2.0.9.deb\" size=\"10\"/>");
    });
    runner->answers = {wxNO, wxYES};
    CheckAgainst(server);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].caption, wxS("Update Available"));
    EXPECT_TRUE(opened.empty());

    ChooseCheck();
    EXPECT_EQ(server.Requests().size(), 2u) << "the menu asks every time";
    EXPECT_EQ(opened, std::vector<wxString>{wxS("https://dl.example.test/quillaby-2.0.9.deb")});
}

TEST_F(UpdateCheckRoadTest, AnOfferOfSomethingThatIsNoWebAddressIsRefusedWithAReason) {
    LoopbackHttpServer server(
        [](const LoopbackRequest&) { return Body("<ktupdate_result result=\"2\" url=\"file:///tmp/setup.sh\"/>"); });
    runner->answers = {wxYES};
    CheckAgainst(server);
    ASSERT_EQ(runner->shown.size(), 2u);
    EXPECT_EQ(runner->shown[1].caption, wxS("Update Error"));
    EXPECT_NE(runner->shown[1].message.Find(wxS("is not a web address")), wxNOT_FOUND);
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateCheckRoadTest, NoAnswerGivesTheConnectionAdviceAndAMajorUpgradeItsLink) {
    LoopbackHttpServer silent([](const LoopbackRequest&) {
        LoopbackReply reply;
        reply.closeWithoutAnswer = true;
        return reply;
    });
    CheckAgainst(silent);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].caption, wxS("Update Error"));
    EXPECT_NE(runner->shown[0].message.Find(wxS("Quillaby is unable to connect to the internet to check for updates.")),
              wxNOT_FOUND);
    EXPECT_NE(runner->shown[0].message.Find(GetConnectionHelpText()), wxNOT_FOUND);
    EXPECT_NE(runner->shown[0].message.Find(wxS("</ul></p><p>The program could not connect to the service.</p>")),
              wxNOT_FOUND)
        << "the cause is named after the advice";

    LoopbackHttpServer upgrade([](const LoopbackRequest&) { return Body("<ktupdate_result result=\"5\"/>"); });
    wxConfigBase::Get(false)->Write(wxS("/Updates/Server"), wxString::FromUTF8(upgrade.Address()));
    ChooseCheck();
    ASSERT_EQ(runner->shown.size(), 2u);
    EXPECT_EQ(runner->shown[1].caption, wxS("Update Available"));
    EXPECT_NE(runner->shown[1].message.Find(wxS("There is a new major upgrade of Quillaby available.")), wxNOT_FOUND);
    EXPECT_NE(runner->shown[1].message.Find(wxS("<a href=\"https://quillaby.example.org/\">")), wxNOT_FOUND);
    EXPECT_TRUE(opened.empty());
}

// The service takes the connection and never answers. The check waits behind its
// progress window while the frame goes on: its canvas repaints, a timer fires and View >
// Axes does its work; Cancel ends the request within half a second (the service sees the
// connection dropped), the status line says so, and no message about the service shows.
TEST_F(UpdateCheckRoadTest, ACheckOfASilentServiceLeavesTheWindowWorkingAndEndsOnCancel) {
    using Clock = std::chrono::steady_clock;
    test_http::SilentLoopbackServer server;
    ktDoc* document = StartWithEmptyDocument();
    ASSERT_NE(document, nullptr);
    wxConfigBase::Get(false)->Write(wxS("/Updates/Server"), wxString::FromUTF8(server.Address()));
    wxWindow* canvas = CurrentView()->GetCanvas();
    int paints = 0;
    canvas->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    int ticks = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });

    // The command ends while the silent service is asked.
    Choose("HELP_CHECK_UPDATES");
    ktRequestProgressWindow* progress = test_http::ShownProgressWindow();
    ASSERT_NE(progress, nullptr) << "the command waited for the service";
    EXPECT_EQ(progress->GetParent(), g_mainFrame);
    EXPECT_EQ(progress->GetMessage(), wxS("Asking the update service whether a newer version exists..."));

    paints = 0;
    ticker.Start(20);
    canvas->Refresh();
    // Drawn and ticking: how soon depends on the machine's load, so waited for, not timed.
    PumpUntil([&] { return paints > 0 && ticks >= 5; }, std::chrono::seconds(10));
    // The progress window over the frame, for review (update-check/ in the build folder).
    wxFileName::Mkdir(wxS("update-check"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(SaveScreenPicture("update-check/waiting.png"));
    EXPECT_GT(paints, 0) << "the canvas was not drawn while the check waited";
    EXPECT_GE(ticks, 5) << "the timer did not fire while the check waited";
    Choose("VIEW_AXES");
    EXPECT_EQ(AllOf<ktLineAxis>(*document).size(), 2u) << "the menu did not answer while the check waited";
    ASSERT_EQ(test_http::ShownProgressWindow(), progress) << "the check should still be waiting";
    ASSERT_TRUE(PumpUntil([&server] { return server.Accepted() == 1u; }, std::chrono::seconds(3)));

    // Timed up to the moment the request lets the service go: how soon the event loop
    // then shows the end depends on the machine's load, not on the program.
    const Clock::time_point pressed = Clock::now();
    test_http::PressCancel(*progress);
    ASSERT_TRUE(PumpUntil([] { return StatusLine() == ktBackgroundUpdateCheck::CancelledText(); },
                          std::chrono::seconds(3)));
    const std::optional<Clock::time_point> dropped = server.DroppedAt(0);
    ASSERT_TRUE(dropped.has_value()) << "the connection outlived the cancelled request";
    EXPECT_LT(*dropped - pressed, std::chrono::milliseconds(500));
    EXPECT_EQ(StatusLine(), wxS("The update check was cancelled."));
    EXPECT_EQ(test_http::ShownProgressWindow(), nullptr);
    EXPECT_TRUE(runner->shown.empty()) << "a cancelled check shows no message";
    ticker.Stop();
}

}  // namespace
}  // namespace qb::gui_test
