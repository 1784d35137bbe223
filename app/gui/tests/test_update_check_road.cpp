// Help > Check for Updates in the started program, against a service on the loopback
// interface: each answer gives its message, an accepted offer opens its page in the
// browser (a recording launcher here), and nothing is downloaded or run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/msgdlg.h>

#include "app/gui/tests/window_road.h"
#include "ui/dialogs/custom_dialog.h"
#include "ui/widgets/tests/loopback_http_server.h"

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
        Choose("HELP_CHECK_UPDATES");
    }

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

    Choose("HELP_CHECK_UPDATES");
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

    LoopbackHttpServer upgrade([](const LoopbackRequest&) { return Body("<ktupdate_result result=\"5\"/>"); });
    wxConfigBase::Get(false)->Write(wxS("/Updates/Server"), wxString::FromUTF8(upgrade.Address()));
    Choose("HELP_CHECK_UPDATES");
    ASSERT_EQ(runner->shown.size(), 2u);
    EXPECT_EQ(runner->shown[1].caption, wxS("Update Available"));
    EXPECT_NE(runner->shown[1].message.Find(wxS("There is a new major upgrade of Quillaby available.")), wxNOT_FOUND);
    EXPECT_NE(runner->shown[1].message.Find(wxS("<a href=\"https://quillaby.example.org/\">")), wxNOT_FOUND);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace qb::gui_test
