// Requests against a server on the loopback interface: complete answers, refusals and
// every way a service can fail the program (slow, silent, endless, not a web address).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/widgets/http_client.h"
#include "ui/widgets/tests/loopback_http_server.h"

namespace qb {
namespace {

using test_http::LoopbackHttpServer;
using test_http::LoopbackReply;
using test_http::LoopbackRequest;
using namespace std::chrono_literals;
using Failure = ktHttpAnswer::Failure;

// The two requests differ in kind only by their body: a request with none goes out as GET, one
// with a body as POST with the form content type. The query and the percent escape must reach the
// server exactly as given.
TEST(HttpClientTest, AGetReturnsTheBodyAndAPostSendsItsBodyAndType) {
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        LoopbackReply reply;
        reply.body = request.method == "POST" ? "posted " + request.body : "<ok/>";
        return reply;
    });
    ktHttpRequest get;
    get.url = server.Address() + "/a/b.php?x=1&y=2";
    const ktHttpAnswer got = FetchHttp(get);
    ASSERT_TRUE(got.Ok()) << got.detail;
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "<ok/>");

    ktHttpRequest post;
    post.url = server.Address() + "/submit";
    post.body = "name=a+b&tag=%2E";
    const ktHttpAnswer posted = FetchHttp(post);
    ASSERT_TRUE(posted.Ok()) << posted.detail;
    EXPECT_EQ(posted.body, "posted name=a+b&tag=%2E");

    // The server keeps requests in order of arrival, so index 0 is the GET and index 1 the POST.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/a/b.php?x=1&y=2");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_NE(requests[1].headers.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
}

// One way a service can fail: the reply the server gives and the failure FetchHttp must report for
// it. The name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct FailureCase {
    const char* name;
    LoopbackReply reply;
    Failure expected;
};

class HttpFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpFailureTest, EndsWithinItsLimitsAndSaysWhy) {
    const FailureCase& c = GetParam();
    LoopbackHttpServer server([&](const LoopbackRequest&) { return c.reply; });
    ktHttpRequest request;
    request.url = server.Address() + "/x";
    // Both limits are set well inside what the failing replies need: the slow one waits 3000 ms
    // against 700 ms, and the endless one offers 104,857,600 bytes against 65,536.
    request.totalTimeout = 700ms;
    request.maxAnswerBytes = 64 * 1024;
    const auto started = std::chrono::steady_clock::now();
    const ktHttpAnswer answer = FetchHttp(request);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(answer.failure, c.expected) << answer.detail;
    // Holds even where the server did send something: the 404 and 500 replies carry a body, and
    // the oversized one has delivered part of its bytes before it is cut off.
    EXPECT_TRUE(answer.body.empty());
    EXPECT_LT(took, 5s);
    EXPECT_FALSE(DescribeHttpFailure(answer, request).empty());
}

// Builds a reply for the failure table. A zero delay, false and a zero endless count give an
// ordinary answer with the given status.
LoopbackReply Reply(int status, std::chrono::milliseconds delay, bool close, std::size_t endless) {
    LoopbackReply reply;
    reply.status = status;
    reply.body = "<answer/>";
    reply.delay = delay;
    reply.closeWithoutAnswer = close;
    reply.endlessBytes = endless;
    return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Services, HttpFailureTest,
    ::testing::Values(FailureCase{"NotFound", Reply(404, 0ms, false, 0), Failure::kStatus},
                      FailureCase{"ServerError", Reply(500, 0ms, false, 0), Failure::kStatus},
                      FailureCase{"Slow", Reply(200, 3000ms, false, 0), Failure::kTimedOut},
                      FailureCase{"ClosedConnection", Reply(200, 0ms, true, 0), Failure::kConnection},
                      FailureCase{"HundredMegabytes", Reply(200, 0ms, false, std::size_t{100} << 20),
                                  Failure::kTooLarge}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The address is refused by its scheme before any transfer. An empty string and a bare path have
// no scheme and are refused in the same way.
TEST(HttpClientTest, OnlyWebAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "/etc/passwd"}) {
        ktHttpRequest request;
        request.url = url;
        EXPECT_EQ(FetchHttp(request).failure, Failure::kBadAddress) << url;
    }
}

// The scheme rule must hold for each hop, not just for the address the caller gave: otherwise a
// web server could point the client at a local file.
TEST(HttpClientTest, ARedirectIsFollowedOnlyToAnotherWebAddress) {
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        LoopbackReply reply;
        if (request.target == "/to-file") {
            reply.status = 302;
            reply.extraHeaders = "Location: file:///etc/passwd\r\n";
        } else if (request.target == "/to-web") {
            reply.status = 302;
            // A relative target, resolved against the server's own address, so the second request
            // comes back to the same handler and gets the plain reply.
            reply.extraHeaders = "Location: /landed\r\n";
        } else {
            reply.body = "landed";
        }
        return reply;
    });
    ktHttpRequest toFile;
    toFile.url = server.Address() + "/to-file";
    const ktHttpAnswer refused = FetchHttp(toFile);
    EXPECT_FALSE(refused.Ok());
    EXPECT_TRUE(refused.body.empty());
    ktHttpRequest toWeb;
    toWeb.url = server.Address() + "/to-web";
    EXPECT_EQ(FetchHttp(toWeb).body, "landed");
}

// The port comes from a server that is destroyed at the end of the inner block. The number was
// valid a moment ago and nobody listens on it now, so the connection is refused rather than left
// waiting.
TEST(HttpClientTest, ARefusedPortIsAConnectionFailure) {
    int port = 0;
    {
        LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackReply{}; });
        port = server.Port();
    }
    ktHttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    EXPECT_EQ(FetchHttp(request).failure, Failure::kConnection);
}

// The reply is held back for 5000 ms and the cancel comes after 200 ms. Ending under 3 s therefore
// shows that the transfer did not wait for the answer.
TEST(HttpClientTest, ACancelledRequestStopsAtOnce) {
    LoopbackHttpServer server([](const LoopbackRequest&) { return Reply(200, 5000ms, false, 0); });
    std::atomic<bool> cancel{false};
    ktHttpRequest request;
    request.url = server.Address() + "/slow";
    // The request holds only a pointer, so the flag must outlive FetchHttp and is set from another
    // thread while it runs.
    request.cancel = &cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(200ms);
        cancel = true;
    });
    const auto started = std::chrono::steady_clock::now();
    const ktHttpAnswer answer = FetchHttp(request);
    // Joined before the checks, since destroying a thread that is still joinable ends the program.
    canceller.join();
    EXPECT_EQ(answer.failure, Failure::kCancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

// A server that takes the connection and never answers: the Cancel button's case. The
// transfer ends within half a second of the cancel, wherever it waits, and closes its
// connection as it ends (the window tests time a Cancel by that close).
TEST(HttpClientTest, ACancelledRequestToASilentServerEndsWithinHalfASecond) {
    test_http::SilentLoopbackServer server;
    // The waits place the cancel at different stages: 0 ms may strike before a connection exists,
    // while 300 ms and 1200 ms fall in the silent wait after it. That is why at least two
    // connections, not three, are expected below.
    for (const auto wait : {0ms, 300ms, 1200ms}) {
        std::atomic<bool> cancel{false};
        ktHttpRequest request;
        request.url = server.Address() + "/silent";
        request.cancel = &cancel;
        std::chrono::steady_clock::time_point cancelledAt;
        std::thread canceller([&] {
            std::this_thread::sleep_for(wait);
            // Taken before the flag is set, so the measured time cannot come out too short. The
            // join below orders this write before the read in the main thread.
            cancelledAt = std::chrono::steady_clock::now();
            cancel = true;
        });
        const ktHttpAnswer answer = FetchHttp(request);
        const auto ended = std::chrono::steady_clock::now();
        canceller.join();
        EXPECT_EQ(answer.failure, Failure::kCancelled) << answer.detail;
        EXPECT_LT(ended - cancelledAt, 500ms) << "cancelled after " << wait.count() << " ms";
        EXPECT_EQ(DescribeHttpFailure(answer, request), wxS("The request was cancelled."));
    }
    EXPECT_GE(server.Accepted(), 2u) << "the later cancels came while the connection stood";
    // One deadline for all connections: the second is counted from here, not afresh for each. The
    // server may notice a close slightly after the client's transfer has returned, hence the
    // polling.
    const auto ended = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < server.Accepted(); ++i) {
        while (!server.DroppedAt(i) && std::chrono::steady_clock::now() - ended < 1s)
            std::this_thread::sleep_for(5ms);
        EXPECT_TRUE(server.DroppedAt(i).has_value()) << "connection " << i << " outlived its cancelled transfer";
    }
}

// A time-out names the limit that ran out: the connection's when none was made, the whole
// exchange's when the service took the connection and said nothing.
TEST(HttpClientTest, ATimeOutNamesTheLimitThatRanOut) {
    test_http::SilentLoopbackServer silent;
    test_http::UnreachableLoopbackPort unreachable;
    // Each server is tried with either limit the shorter one. The silent service accepts the
    // connection, so its connect limit is met and the total decides in both rows. For the
    // unreachable port the shorter limit wins: 300 ms of 3000 ms gives kConnectTimedOut, but 1000
    // ms total under a 3000 ms connect limit gives kTimedOut. The messages turn milliseconds into
    // seconds, 900 into 0.9, and 1000 into a singular "1 second".
    const struct {
        const char* name;
        std::string url;
        std::chrono::milliseconds connect;
        std::chrono::milliseconds total;
        Failure failure;
        const wchar_t* message;
    } cases[] = {
        {"silent", silent.Address(), 300ms, 900ms, Failure::kTimedOut, L"The service did not answer within 0.9 seconds."},
        {"silent, whole limit first", silent.Address(), 2000ms, 600ms, Failure::kTimedOut,
         L"The service did not answer within 0.6 seconds."},
        {"unreachable", unreachable.Address(), 300ms, 3000ms, Failure::kConnectTimedOut,
         L"The service could not be reached within 0.3 seconds."},
        {"unreachable, whole limit first", unreachable.Address(), 3000ms, 1000ms, Failure::kTimedOut,
         L"The service did not answer within 1 second."},
    };
    for (const auto& c : cases) {
        ktHttpRequest request;
        request.url = c.url + "/x";
        request.connectTimeout = c.connect;
        request.totalTimeout = c.total;
        const auto started = std::chrono::steady_clock::now();
        const ktHttpAnswer answer = FetchHttp(request);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::max(c.connect, c.total) + 1s) << c.name;
        EXPECT_EQ(answer.failure, c.failure) << c.name << ": " << answer.detail;
        EXPECT_EQ(DescribeHttpFailure(answer, request), wxString(c.message)) << c.name;
    }
}

}  // namespace
}  // namespace qb
