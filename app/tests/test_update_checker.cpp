// The update check without a window: the request's address, the 30-day rule, the answer's
// reading, and checks against a service on the loopback interface that answers in every
// way a real one can (newer, same, malformed, hostile, endless, slow, silent).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/msgdlg.h>
#include <wx/sstream.h>

#include "app/shell/update_checker.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/widgets/tests/loopback_http_server.h"

namespace qb {
namespace test_update_checker {

using test_http::LoopbackHttpServer;
using test_http::LoopbackReply;
using test_http::LoopbackRequest;
using namespace std::chrono_literals;

// A configuration of its own per test, installed as the program's, and a scripted runner
// for the messages.
class UpdateCheckerTest : public ::testing::Test {
protected:
    // Both the configuration and the dialog runner are process-wide, so the ones found here are
    // kept for TearDown to put back. Neither the user's settings nor a real message box is then
    // touched by a test.
    void SetUp() override {
        // The configuration is read from an empty string in memory, so each test starts without
        // entries and no file on disk is read or written.
        wxStringInputStream empty(wxS(""));
        previousConfig_ = wxConfigBase::Set(new wxFileConfig(empty));
        previousRunner_ = ktDialogRunner::Install(runner);
        // A fixed clock keeps the day counts independent of the day the tests run. wxDateTime::Jun
        // is 5, since months count from 0.
        now = wxDateTime(15, wxDateTime::Jun, 2026, 10, 30);
    }
    // Set hands back the configuration it replaces, which is the one made in SetUp. The fixture
    // owns it, so it is deleted here, after the previous one is back in place.
    void TearDown() override {
        ktDialogRunner::Install(previousRunner_);
        delete wxConfigBase::Set(previousConfig_);
    }
    // Get(false) creates no configuration on demand. The dereference relies on SetUp having
    // installed one.
    wxConfigBase& Config() { return *wxConfigBase::Get(false); }
    // Stores the date as three separate numbers, the month from 0, and drops the time of day. For
    // example, 30 days before the fixture's date is 16 May 2026, written as 2026, 4 and 16.
    void StoreLastCheck(const wxDateTime& when) {
        Config().Write(wxS("/Updates/Year"), static_cast<long>(when.GetYear()));
        Config().Write(wxS("/Updates/Month"), static_cast<long>(when.GetMonth()));
        Config().Write(wxS("/Updates/Day"), static_cast<long>(when.GetDay()));
    }
    // Makes a checker that runs at the fixture's time and fetches over real HTTP, with only the
    // total time-out replaced. The tests make a new one for almost every check, so what one check
    // leaves for the next passes through the configuration. The lambda copies the time-out because
    // it is called after this function has returned.
    std::unique_ptr<ktUpdateChecker> Checker(std::chrono::milliseconds timeout = 3000ms) {
        auto checker = std::make_unique<ktUpdateChecker>();
        checker->SetNow(now);
        checker->SetFetcher([timeout](ktHttpRequest request) {
            request.totalTimeout = timeout;
            return FetchHttp(request);
        });
        return checker;
    }

    // Shared with the installed runner, so a test can queue answers in it and read afterwards what
    // was shown.
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    wxDateTime now;

private:
    wxConfigBase* previousConfig_ = nullptr;
    std::shared_ptr<ktDialogRunner> previousRunner_;
};

TEST_F(UpdateCheckerTest, TheRequestNamesTheVersionAndPlatformAndMarksTestRequests) {
    Config().Write(wxS("/Updates/Server"), wxS("https://updates.example.test/"));
    // Only the exact value "1" adds "&d=1". An absent entry, an empty one, "0" and "11" all leave
    // the address as it is for ordinary users.
    const struct {
        std::optional<const char*> updateTest;
        const char* tail;
    } cases[] = {{std::nullopt, "&platform=1"}, {"1", "&platform=1&d=1"}, {"0", "&platform=1"},
                 {"11", "&platform=1"},         {"", "&platform=1"}};
    for (const auto& c : cases) {
        // The entry of the previous case has to go first, or the case without a value would still
        // see it.
        Config().DeleteEntry(wxS("/update_test"));
        if (c.updateTest) Config().Write(wxS("/update_test"), wxString::FromUTF8(*c.updateTest));
        wxString url;
        ASSERT_TRUE(Checker()->BuildRequest(url));
        EXPECT_EQ(url, wxS("https://updates.example.test/updates/checkForUpdates.php?major=2&minor=0&build=8") +
                           wxString::FromUTF8(c.tail))
            << c.updateTest.value_or("(absent)");
    }
    // Without a stored server the built-in address is used, and it has to be https. A stored
    // address with the file scheme is refused, with BuildRequest returning false.
    Config().DeleteEntry(wxS("/Updates/Server"));
    wxString url;
    ASSERT_TRUE(Checker()->BuildRequest(url));
    EXPECT_TRUE(url.StartsWith(wxS("https://"))) << url;
    Config().Write(wxS("/Updates/Server"), wxS("file:///etc"));
    EXPECT_FALSE(Checker()->BuildRequest(url));
}

TEST_F(UpdateCheckerTest, TheQuietCheckIsDueThirtyWholeDaysAfterTheLastOne) {
    EXPECT_TRUE(Checker()->IsDue()) << "never checked";
    // The limit lies between 29 and 30 days: 17 May is too recent for 15 June, 16 May is due.
    const struct {
        int daysAgo;
        bool due;
    } cases[] = {{0, false}, {29, false}, {30, true}, {400, true}};
    for (const auto& c : cases) {
        StoreLastCheck(now - wxDateSpan::Days(c.daysAgo));
        EXPECT_EQ(Checker()->IsDue(), c.due) << c.daysAgo << " days ago";
    }
    Config().Write(wxS("/Updates/Month"), 12L);  // months run from 0 to 11
    EXPECT_TRUE(Checker()->IsDue());
}

TEST_F(UpdateCheckerTest, TheStartUpCheckAsksOnlyWhenDueAndTheMenuCheckAlways) {
    LoopbackHttpServer server([](const LoopbackRequest&) {
        LoopbackReply reply;
        reply.body = "<ktupdate_result result=\"1\"/>";
        return reply;
    });
    Config().Write(wxS("/Updates/Server"), wxString::FromUTF8(server.Address()));
    // One day short of due, so the start-up check must return without contacting the server.
    StoreLastCheck(now - wxDateSpan::Days(29));
    EXPECT_FALSE(Checker()->Check(ktUpdateChecker::kStartupCheck));
    EXPECT_TRUE(server.Requests().empty());

    // The stored date is still 29 days old, so this request goes out although the quiet check is
    // not due. The return value is false because result 1 offers nothing to download.
    EXPECT_FALSE(Checker()->Check(ktUpdateChecker::kMenuCheck | ktUpdateChecker::kForceRequest));
    // An assertion that ends the test, since the next line reads the first element.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/updates/checkForUpdates.php?major=2&minor=0&build=8&platform=1");
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].caption, wxS("Up to Date"));
    EXPECT_EQ(runner->shown[0].message, wxS("You are currently using the most recent version of Quillaby."));
    // The request's date and the version that made it are kept, the month from 0.
    long year = 0, month = -1, day = 0, build = 0;
    EXPECT_TRUE(Config().Read(wxS("/Updates/Year"), &year) && Config().Read(wxS("/Updates/Month"), &month) &&
                Config().Read(wxS("/Updates/Day"), &day) && Config().Read(wxS("/Updates/build"), &build));
    EXPECT_EQ(year, 2026);
    EXPECT_EQ(month, 5);
    EXPECT_EQ(day, 15);
    EXPECT_EQ(build, 8);

    // The same answer at start-up, when due, is not spoken of.
    StoreLastCheck(now - wxDateSpan::Days(30));
    EXPECT_FALSE(Checker()->Check(ktUpdateChecker::kStartupCheck));
    // The second request shows that the check was made, and the unchanged count of messages that
    // it stayed quiet.
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(runner->shown.size(), 1u);
}

TEST_F(UpdateCheckerTest, AnOfferIsAskedAboutAndOnlyYesAsksForTheUpdate) {
    LoopbackHttpServer server([](const LoopbackRequest&) {
        LoopbackReply reply;
        reply.body = "<?xml version=\"1.0\"?><ktupdate_result result=\"2\" url=\"https://dl.example.test/q-2.0.9.deb\""
                     " size=\"1234567\" hash=\"0123456789abcdef0123456789abcdef\"/>";
        return reply;
    });
    Config().Write(wxS("/Updates/Server"), wxString::FromUTF8(server.Address()));
    // The first round finds no stored date and is due for that reason. Check then stores today's
    // date, so each round ends by setting it back 31 days, without which the second round would
    // send no request.
    for (const int answer : {wxNO, wxYES}) {
        runner->answers.push_back(answer);
        auto checker = Checker();
        // Check returns true only when the user says yes, but the address, size and hash are kept
        // after either answer.
        EXPECT_EQ(checker->Check(ktUpdateChecker::kStartupCheck), answer == wxYES);
        EXPECT_EQ(checker->GetUpdateUrl(), wxS("https://dl.example.test/q-2.0.9.deb"));
        EXPECT_EQ(checker->GetSize(), wxLongLong(1234567));
        EXPECT_EQ(checker->GetHash(), wxS("0123456789abcdef0123456789abcdef"));
        ASSERT_FALSE(runner->shown.empty());
        EXPECT_EQ(runner->shown.back().caption, wxS("Update Available"));
        EXPECT_EQ(runner->shown.back().message,
                  wxS("There is a new update of Quillaby available.  Would you like to download it now?"));
        EXPECT_EQ(runner->shown.back().style, wxYES_NO | wxICON_QUESTION);
        // What Check found is what the later question about the stored result sees.
        EXPECT_TRUE(checker->Check(ktUpdateChecker::kAskStoredResult));
        StoreLastCheck(now - wxDateSpan::Days(31));
    }
}

// The service's answers that are no offer: what the result becomes, and whether the
// check counts as made (the date stored).
struct AnswerCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    LoopbackReply reply;
    // -1 for an answer that arrived but could not be read, 0 when no usable answer was fetched.
    int result;
    // An unreadable answer still counts as a check and starts a new 30-day wait. A failed fetch
    // stores nothing, so the next start-up tries again.
    bool dateStored;
};

class UpdateAnswerTest : public UpdateCheckerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UpdateAnswerTest, GivesItsResultWithinTheTimeOutAndShowsNothingAtStartUp) {
    const AnswerCase& c = GetParam();
    LoopbackHttpServer server([&](const LoopbackRequest&) { return c.reply; });
    Config().Write(wxS("/Updates/Server"), wxString::FromUTF8(server.Address()));
    // 600 ms is well below the 3000 ms delay of the slow case, which therefore has to end by
    // time-out. The 5 s limit below leaves room for a loaded machine.
    auto checker = Checker(600ms);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(checker->Check(ktUpdateChecker::kStartupCheck));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(checker->GetResult(), c.result);
    // The configuration began empty, so the entry can only come from this check.
    EXPECT_EQ(Config().HasEntry(wxS("/Updates/Year")), c.dateStored);
    EXPECT_TRUE(runner->shown.empty());
}

LoopbackReply Answer(const std::string& body, int status = 200, std::chrono::milliseconds delay = 0ms,
                     bool close = false, std::size_t endless = 0) {
    LoopbackReply reply;
    reply.body = body;
    reply.status = status;
    reply.delay = delay;
    reply.closeWithoutAnswer = close;
    reply.endlessBytes = endless;
    return reply;
}

// The slow case and the server error both carry result 2 in their bodies. Ending with 0 shows that
// a late body, or one sent with status 500, is not taken as an offer.
INSTANTIATE_TEST_SUITE_P(
    Service, UpdateAnswerTest,
    ::testing::Values(
        AnswerCase{"SameVersion", Answer("<ktupdate_result result=\"1\"/>"), 1, true},
        AnswerCase{"MalformedXml", Answer("<ktupdate_result result=\"2\""), -1, true},
        AnswerCase{"NoResultElement", Answer("<html><body>maintenance</body></html>"), -1, true},
        AnswerCase{"ResultNotANumber", Answer("<ktupdate_result result=\"2x\" url=\"https://a/b\"/>"), -1, true},
        AnswerCase{"DoctypeWithAnExternalEntity",
                   Answer("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                          "<ktupdate_result result=\"2\" url=\"&x;\"/>"),
                   -1, true},
        AnswerCase{"HundredMegabytes", Answer("", 200, 0ms, false, std::size_t{100} << 20), 0, false},
        AnswerCase{"Slow", Answer("<ktupdate_result result=\"2\"/>", 200, 3000ms), 0, false},
        AnswerCase{"ClosedConnection", Answer("", 200, 0ms, true), 0, false},
        AnswerCase{"ServerError", Answer("<ktupdate_result result=\"2\"/>", 500), 0, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Parses text directly, without a request. Each attribute stands alone: "12abc" leaves the size at
// 0 but keeps result 2, and a missing result leaves -1 but keeps the address.
TEST_F(UpdateCheckerTest, AnAnswersAttributesAreReadAsTheyAreOrLeftAsReset) {
    const struct {
        const char* text;
        int result;
        long long size;
        const char* url;
    } cases[] = {
        {"<ktupdate_result result=\"5\" url=\"u\" size=\"42\"/>", 5, 42, "u"},
        {"<ktupdate_result result=\"2\" size=\"12abc\"/>", 2, 0, ""},
        {"<ktupdate_result url=\"only\"/>", -1, 0, "only"},
        {"<other result=\"2\"/>", -1, 0, ""},
        {"", -1, 0, ""},
    };
    for (const auto& c : cases) {
        // A new checker per case, so that no value from the case before can pass for a reset one.
        ktUpdateChecker checker;
        checker.ParseAnswer(wxString::FromUTF8(c.text));
        EXPECT_EQ(checker.GetResult(), c.result) << c.text;
        EXPECT_EQ(checker.GetSize(), wxLongLong(c.size)) << c.text;
        EXPECT_EQ(checker.GetUpdateUrl(), wxString::FromUTF8(c.url)) << c.text;
    }
}

}  // namespace test_update_checker
}  // namespace qb
